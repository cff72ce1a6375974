/*
 * Encodes bytes in groups of three, each giving four characters, and builds the lines in a local
 * string, so the caller's text is replaced only after the last group.
 */
#include "GSXMLUtils/Base64Converter.hpp"

#include <new>
#include <string>

bool Base64Converter::Encode(const char* bytes, USize size, GS::UniString& text)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    try {
        std::u16string out;
        const std::size_t characters = (static_cast<std::size_t>(size) + 2) / 3 * 4;
        out.reserve(characters + characters / kLineLength);
        USize onLine = 0;
        // The feed goes in before the 77th character of a line, not after the 76th, so a full last
        // line gets none: 57 bytes give 76 characters without a feed, 58 give 80 with one.
        auto put = [&out, &onLine](char c) {
            if (onLine == kLineLength) {
                out.push_back(u'\n');
                onLine = 0;
            }
            out.push_back(static_cast<char16_t>(c));
            ++onLine;
        };
        for (USize i = 0; i < size; i += 3) {
            const USize left = size - i;
            // Through UInt8 first: a negative char would otherwise spread its sign into the other
            // bytes of triple.
            const UInt32 a = static_cast<UInt8>(bytes[i]);
            const UInt32 b = left > 1 ? static_cast<UInt8>(bytes[i + 1]) : 0;
            const UInt32 c = left > 2 ? static_cast<UInt8>(bytes[i + 2]) : 0;
            const UInt32 triple = (a << 16) | (b << 8) | c;
            put(kAlphabet[(triple >> 18) & 0x3F]);
            put(kAlphabet[(triple >> 12) & 0x3F]);
            put(left > 1 ? kAlphabet[(triple >> 6) & 0x3F] : '=');
            put(left > 2 ? kAlphabet[triple & 0x3F] : '=');
        }
        text = GS::UniString(std::move(out));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
