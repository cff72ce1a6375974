// The Windows build of the kit has no PNG or JPEG encoder yet: Debian ships libpng and
// libjpeg-turbo for Linux only, so every encoding fails here and the commands that encode
// answer their encoding error.

#include "Graphix/ImageEncoders.hpp"

namespace NewDisplay::ImageEncoders {

bool EncodePng(const UInt8* /*pixels*/, UInt32 /*width*/, UInt32 /*height*/, std::vector<char>& /*out*/)
{
    return false;
}

bool EncodeJpeg(const UInt8* /*pixels*/, UInt32 /*width*/, UInt32 /*height*/, std::vector<char>& /*out*/)
{
    return false;
}

}  // namespace NewDisplay::ImageEncoders
