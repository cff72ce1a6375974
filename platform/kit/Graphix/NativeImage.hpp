#pragma once

// NewDisplay::NativeImage: a picture of the host's graphics kit that the host renders into and
// the caller encodes as PNG or JPEG. Its pixels are four bytes each (red, green, blue, alpha),
// row after row from the top; they are allocated when the renderer first asks for them, so an
// image of a size the renderer refuses never takes its memory.

#include "GSRoot/Definitions.hpp"
#include "GSRoot/MemoryChannels.hpp"

#include <vector>

namespace NewDisplay {

class NativeImage {
public:
    // The encoding values of the host's kit.
    enum class Encoding : Int32 { JPEG = 0, PNG = 1 };

    // Pixel data, when given, is width * height four-byte pixels.
    NativeImage(UInt32 width, UInt32 height, UInt32 bitDepth, const void* pixels, double resolutionFactor = 1.0);

    UInt32 GetWidth() const { return width_; }
    UInt32 GetHeight() const { return height_; }
    UInt32 GetBitDepth() const { return bitDepth_; }
    double GetResolutionFactor() const { return resolutionFactor_; }

    // The pixels for the renderer, made white and opaque the first time; nullptr when there is
    // no memory for them or the image has no area.
    UInt8* GetPixelsForRendering();
    bool HasPixels() const { return !pixels_.empty(); }
    const UInt8* GetPixels() const { return pixels_.data(); }

    // Appends the encoded picture to the channel; false when the image holds no pixels or the
    // encoder fails (nothing is written then).
    bool Encode(GS::MemoryOChannel32& channel, Encoding encoding) const;

private:
    UInt32 width_;
    UInt32 height_;
    UInt32 bitDepth_;
    double resolutionFactor_;
    std::vector<UInt8> pixels_;
};

}  // namespace NewDisplay
