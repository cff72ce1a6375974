/*
 * Turns bytes into Base64 text and back, three bytes to four characters; what Base64Encode writes,
 * Base64Decode reads back to the same bytes.
 */
#include "model/Base64.hpp"

#include "GSRoot/Definitions.hpp"

namespace HostModel {

std::string Base64Encode(const std::string& bytes)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // A char may be signed, so each byte goes through UInt8 first; a negative one would spread
        // ones over the higher bits.
        const UInt32 n = (UInt32(UInt8(bytes[i])) << 16) | (UInt32(UInt8(bytes[i + 1])) << 8) | UInt8(bytes[i + 2]);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += alphabet[(n >> 6) & 63];
        out += alphabet[n & 63];
    }
    // One or two bytes are left; the missing ones become '='. A lone 'M' (77) gives the indices 19
    // and 16, so "TQ==".
    if (i < bytes.size()) {
        UInt32 n = UInt32(UInt8(bytes[i])) << 16;
        if (i + 1 < bytes.size())
            n |= UInt32(UInt8(bytes[i + 1])) << 8;
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

bool Base64Decode(const std::string& text, std::string& bytes)
{
    bytes.clear();
    UInt32 accumulator = 0;
    int bits = 0;
    for (char c : text) {
        int value;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '+')
            value = 62;
        else if (c == '/')
            value = 63;
        else if (c == '=')
            break;
        else
            return false;
        accumulator = (accumulator << 6) | UInt32(value);
        bits += 6;
        // A byte is written once 8 bits are there. "TQ==" brings 12 bits: 77 goes out and the last
        // 4 are dropped.
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((accumulator >> bits) & 0xFF);
        }
    }
    return true;
}

}  // namespace HostModel
