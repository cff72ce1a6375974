#pragma once

// Basic types shared by the host, its kits and every add-on.

#include <cstddef>
#include <cstdint>

using Int8 = std::int8_t;
using UInt8 = std::uint8_t;
using Int16 = std::int16_t;
using UInt16 = std::uint16_t;
using Int32 = std::int32_t;
using UInt32 = std::uint32_t;
using Int64 = std::int64_t;
using UInt64 = std::uint64_t;
using USize = std::uint32_t;
using UIndex = std::uint32_t;
using GSSize = std::int64_t;

// Host error codes travel as signed 32-bit numbers; 0 is success.
using GSErrCode = Int32;
constexpr GSErrCode NoError = 0;

// Four-character codes ('FILE', 'STRS', ...) read as a big-endian 32-bit number.
using GSType = UInt32;
constexpr GSType MakeFourCharCode(const char (&code)[5])
{
    return (static_cast<GSType>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<GSType>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<GSType>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<GSType>(static_cast<unsigned char>(code[3]));
}

using GSResID = Int32;

// Character codes of 8-bit text. Code 99 is UTF-8; the default code (0) is UTF-8 on this host
// too, but the two stay separate conversions so code can say which one it means.
enum GSCharCode : Int32 {
    CC_Default = 0,
    CC_UTF8 = 99,
};

namespace GS {
using uchar_t = char16_t;
}
