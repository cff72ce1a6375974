/*
 * Keeps a picture's pixels in one vector and hands them to the PNG or JPEG encoder. The vector
 * stays empty until pixels are supplied or asked for, and both allocation and encoding test that
 * emptiness.
 */
#include "Graphix/NativeImage.hpp"

#include "Graphix/ImageEncoders.hpp"

#include <cstring>
#include <new>
#include <stdexcept>

namespace NewDisplay {

NativeImage::NativeImage(UInt32 width, UInt32 height, UInt32 bitDepth, const void* pixels, double resolutionFactor)
    : width_(width), height_(height), bitDepth_(bitDepth), resolutionFactor_(resolutionFactor)
{
    // Called for its allocation: it sizes pixels_ to width * height * 4, the number of bytes then
    // read from the caller's buffer. If it fails, the image stays empty.
    if (pixels != nullptr && GetPixelsForRendering() != nullptr)
        std::memcpy(pixels_.data(), pixels, pixels_.size());
}

UInt8* NativeImage::GetPixelsForRendering()
{
    if (pixels_.empty() && width_ > 0 && height_ > 0) {
        try {
            // The cast makes the product std::size_t: 40000 by 40000 pixels need 6400000000 bytes,
            // more than 32 bits hold.
            pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0xFF);
        } catch (const std::bad_alloc&) {
            return nullptr;
        } catch (const std::length_error&) {
            return nullptr;
        }
    }
    return pixels_.empty() ? nullptr : pixels_.data();
}

bool NativeImage::Encode(GS::MemoryOChannel32& channel, Encoding encoding) const
{
    if (pixels_.empty())
        return false;
    std::vector<char> bytes;
    bool encoded = false;
    try {
        encoded = encoding == Encoding::PNG    ? ImageEncoders::EncodePng(pixels_.data(), width_, height_, bytes)
                  : encoding == Encoding::JPEG ? ImageEncoders::EncodeJpeg(pixels_.data(), width_, height_, bytes)
                                               : false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!encoded)
        return false;
    channel.Write(bytes.data(), static_cast<USize>(bytes.size()));
    return true;
}

}  // namespace NewDisplay
