#pragma once

// UTF-8 and the UTF-16 wide texts of the Windows calls (wchar_t is 16 bits there).

#include "GSRoot/UniString.hpp"

#include <string>
#include <string_view>

namespace IO::Windows {

inline std::wstring WideText(std::string_view utf8)
{
    const std::u16string units = GS::Utf8ToUtf16(utf8);
    return std::wstring(units.begin(), units.end());
}

inline std::string Utf8Text(std::wstring_view wide)
{
    return GS::Utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

}  // namespace IO::Windows
