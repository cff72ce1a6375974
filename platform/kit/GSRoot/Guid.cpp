/*
 * Converts 128-bit identifiers to and from text and makes random ones. Reading goes through Parse,
 * which checks the whole text before it writes a result; the constructors and both
 * ConvertFromString forms end there. Writing goes through ToString, which the UniString form
 * wraps. Generate draws from an engine of its own in each thread, so it needs no lock.
 */
#include "GSRoot/Guid.hpp"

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
    // 38 is the 36 characters of the plain form plus two braces; one brace alone fails the length
    // test below.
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
        // Each group has an even number of digits, so pairs never straddle a proper hyphen. "7F"
        // gives 7 * 16 + 15 = 127.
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
    // Parsed aside, so a failure leaves this identifier as it was.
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
    // Written by hand: the text of every element's identifier is made in bulk (model exports,
    // project files), and a formatted print costs several times as much.
    constexpr char kDigits[] = "0123456789ABCDEF";
    char text[36];
    std::size_t at = 0;
    // Writes the highest digit first: put(0x1A2B, 4) shifts by 12, 8, 4 and 0 and gives "1A2B".
    const auto put = [&](UInt64 value, int digits) {
        for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
            text[at++] = kDigits[(value >> shift) & 0xF];
    };
    put(data1, 8);
    text[at++] = '-';
    put(data2, 4);
    text[at++] = '-';
    put(data3, 4);
    text[at++] = '-';
    for (std::size_t i = 0; i < 8; ++i) {
        if (i == 2)
            text[at++] = '-';
        put(data4[i], 2);
    }
    // The 32 digits and 4 hyphens fill the buffer with no terminator, so the length is passed
    // along.
    return String(std::string_view(text, sizeof text));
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
    // Keeps 12 random bits under the version digit: low bits 0xABCD become 0x4BCD.
    g.data3 = static_cast<UInt16>((a & 0x0FFF) | 0x4000);  // version 4
    for (int i = 0; i < 8; ++i)
        g.data4[i] = static_cast<UInt8>(b >> (8 * i));
    g.data4[0] = static_cast<UInt8>((g.data4[0] & 0x3F) | 0x80);  // variant 1
    return g;
}

}  // namespace GS
