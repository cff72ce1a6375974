#pragma once

// Base64 text of bytes, as the host's XML kit writes it: standard alphabet with padding, and a
// line feed after every 76 characters of text (none after the last line).

#include "GSRoot/UniString.hpp"

class Base64Converter {
public:
    static constexpr USize kLineLength = 76;

    // Replaces text; false only when there is no memory for it.
    static bool Encode(const char* bytes, USize size, GS::UniString& text);
};
