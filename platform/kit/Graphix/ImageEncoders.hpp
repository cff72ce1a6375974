#pragma once

// The platform's PNG and JPEG encoders behind NewDisplay::NativeImage::Encode: four-byte pixels
// (red, green, blue, alpha) in, the file's bytes out. False when the encoder fails.

#include "GSRoot/Definitions.hpp"

#include <vector>

namespace NewDisplay::ImageEncoders {

bool EncodePng(const UInt8* pixels, UInt32 width, UInt32 height, std::vector<char>& out);
bool EncodeJpeg(const UInt8* pixels, UInt32 width, UInt32 height, std::vector<char>& out);

}  // namespace NewDisplay::ImageEncoders
