// PNG through libpng and JPEG through libjpeg-turbo. Both report errors by longjmp: the
// functions that set the jump point hold no objects with destructors, so nothing is skipped.

#include "Graphix/ImageEncoders.hpp"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace NewDisplay::ImageEncoders {

namespace {

// libpng writes through this callback; a failed append ends the encoding through png_error.
void AppendPngBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<char>*>(png_get_io_ptr(png));
    try {
        out->insert(out->end(), reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + length);
    } catch (...) {
        png_error(png, "out of memory");
    }
}

void FlushNothing(png_structp) {}

// Runs the whole PNG write; false when libpng gave up.
bool WritePng(png_structp png, png_infop info, const UInt8* pixels, UInt32 width, UInt32 height, std::vector<char>* out)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, AppendPngBytes, FlushNothing);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (UInt32 row = 0; row < height; ++row)
        png_write_row(png, const_cast<png_bytep>(pixels + static_cast<std::size_t>(row) * width * 4));
    png_write_end(png, info);
    return true;
}

struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void JumpOnJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
}

void SilenceJpegMessages(j_common_ptr, int) {}

// Runs the whole JPEG write into memory libjpeg allocates (*buffer, freed by the caller); false
// when libjpeg gave up. Alpha is dropped: JPEG has none.
bool WriteJpeg(jpeg_compress_struct* jpeg, JpegFailure* failure, const UInt8* pixels, UInt32 width, UInt32 height,
               unsigned char** buffer, unsigned long* size, JSAMPLE* row)
{
    jpeg->err = jpeg_std_error(&failure->manager);
    failure->manager.error_exit = JumpOnJpegError;
    failure->manager.emit_message = SilenceJpegMessages;
    if (setjmp(failure->jump)) {
        jpeg_destroy_compress(jpeg);
        return false;
    }
    jpeg_create_compress(jpeg);
    jpeg_mem_dest(jpeg, buffer, size);
    jpeg->image_width = width;
    jpeg->image_height = height;
    jpeg->input_components = 3;
    jpeg->in_color_space = JCS_RGB;
    jpeg_set_defaults(jpeg);
    jpeg_set_quality(jpeg, 90, TRUE);
    jpeg_start_compress(jpeg, TRUE);
    while (jpeg->next_scanline < jpeg->image_height) {
        const UInt8* source = pixels + static_cast<std::size_t>(jpeg->next_scanline) * width * 4;
        for (UInt32 x = 0; x < width; ++x)
            std::memcpy(row + static_cast<std::size_t>(x) * 3, source + static_cast<std::size_t>(x) * 4, 3);
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(jpeg, rows, 1);
    }
    jpeg_finish_compress(jpeg);
    jpeg_destroy_compress(jpeg);
    return true;
}

}  // namespace

bool EncodePng(const UInt8* pixels, UInt32 width, UInt32 height, std::vector<char>& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    const bool written = info != nullptr && WritePng(png, info, pixels, width, height, &out);
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    return written;
}

bool EncodeJpeg(const UInt8* pixels, UInt32 width, UInt32 height, std::vector<char>& out)
{
    jpeg_compress_struct jpeg;
    std::memset(&jpeg, 0, sizeof jpeg);
    JpegFailure failure;
    std::memset(&failure, 0, sizeof failure);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    auto* row = static_cast<JSAMPLE*>(std::malloc(static_cast<std::size_t>(width) * 3));
    if (row == nullptr)
        return false;
    const bool written = WriteJpeg(&jpeg, &failure, pixels, width, height, &buffer, &size, row);
    std::free(row);
    if (written)
        out.assign(reinterpret_cast<const char*>(buffer), reinterpret_cast<const char*>(buffer) + size);
    std::free(buffer);
    return written;
}

}  // namespace NewDisplay::ImageEncoders
