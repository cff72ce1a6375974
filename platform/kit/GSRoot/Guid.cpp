#include "GSRoot/Guid.hpp"

#include <cstdio>
#include <cstring>
#include <random>

namespace GS {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool Parse(const char* text, Guid& out)
{
    if (text == nullptr)
        return false;
    std::size_t length = std::strlen(text);
    if (length == 38 && text[0] == '{' && text[37] == '}') {
        ++text;
        length = 36;
    }
    if (length != 36)
        return false;
    UInt8 bytes[16];
    int byteIndex = 0;
    for (std::size_t i = 0; i < 36;) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-')
                return false;
            ++i;
            continue;
        }
        const int high = HexValue(text[i]);
        const int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[byteIndex++] = static_cast<UInt8>(high * 16 + low);
        i += 2;
    }
    out.data1 = (UInt32(bytes[0]) << 24) | (UInt32(bytes[1]) << 16) | (UInt32(bytes[2]) << 8) | bytes[3];
    out.data2 = static_cast<UInt16>((bytes[4] << 8) | bytes[5]);
    out.data3 = static_cast<UInt16>((bytes[6] << 8) | bytes[7]);
    std::memcpy(out.data4.data(), bytes + 8, 8);
    return true;
}

}  // namespace

Guid::Guid(const char* text)
{
    ConvertFromString(text);
}

Guid::Guid(const UniString& text)
{
    ConvertFromString(text);
}

bool Guid::ConvertFromString(const char* text)
{
    Guid parsed;
    if (!Parse(text, parsed))
        return false;
    *this = parsed;
    return true;
}

bool Guid::ConvertFromString(const UniString& text)
{
    return ConvertFromString(text.ToCStr(CC_UTF8).c_str());
}

String Guid::ToString() const
{
    char text[40];
    std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", data1, data2, data3,
                  data4[0], data4[1], data4[2], data4[3], data4[4], data4[5], data4[6], data4[7]);
    return String(text);
}

UniString Guid::ToUniString() const
{
    return UniString(ToString().ToCStr(), CC_UTF8);
}

bool Guid::IsNull() const
{
    return *this == Guid();
}

Guid Guid::Generate()
{
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    Guid g;
    const UInt64 a = engine();
    const UInt64 b = engine();
    g.data1 = static_cast<UInt32>(a >> 32);
    g.data2 = static_cast<UInt16>(a >> 16);
    g.data3 = static_cast<UInt16>((a & 0x0FFF) | 0x4000);  // version 4
    for (int i = 0; i < 8; ++i)
        g.data4[i] = static_cast<UInt8>(b >> (8 * i));
    g.data4[0] = static_cast<UInt8>((g.data4[0] & 0x3F) | 0x80);  // variant 1
    return g;
}

}  // namespace GS
