#pragma once

// GS::UniString: Unicode text kept as UTF-16 units, used for every name, message and schema text.

#include "GSRoot/Definitions.hpp"
#include "GSRoot/String.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace GS {

class UniString {
public:
    UniString() = default;
    // 8-bit text in the given character code.
    UniString(const char* text, GSCharCode charCode = CC_Default);
    UniString(const char* bytes, USize byteCount, GSCharCode charCode);
    UniString(std::string_view text, GSCharCode charCode);
    UniString(const char16_t* text);
    UniString(std::u16string text) : units_(std::move(text)) {}
    UniString(const String& text) : UniString(text.ToCStr(), CC_Default) {}

    USize GetLength() const { return static_cast<USize>(units_.size()); }
    bool IsEmpty() const { return units_.empty(); }
    char16_t operator[](UIndex index) const { return units_[index]; }
    const char16_t* ToUStr() const { return units_.c_str(); }
    const std::u16string& ToU16String() const { return units_; }

    // The whole text in the given 8-bit character code.
    std::string ToCStr(GSCharCode charCode = CC_Default) const;
    std::string ToUtf8() const { return ToCStr(CC_UTF8); }
    String ToString() const { return String(ToCStr(CC_Default)); }

    // Copies the text into a fixed buffer of bufferSize bytes: at most bufferSize - 1 bytes, never
    // splitting a character, always terminated. Answers the number of bytes written before the NUL.
    USize CopyToCharBuffer(char* buffer, USize bufferSize, GSCharCode charCode = CC_Default) const;

    UniString GetSubstring(UIndex from, USize length) const;
    bool BeginsWith(const UniString& prefix) const;
    // Compares texts in the order of their UTF-16 units; CaseInsensitive folds the letters of
    // Latin, Greek and Cyrillic (where upper and lower case differ by one fixed step) first.
    enum CaseComparison : Int32 { CaseSensitive = 0, CaseInsensitive = 1 };
    enum class CompareResult { Less, Equal, Greater };
    CompareResult Compare(const UniString& other, CaseComparison caseComparison = CaseSensitive) const;
    bool Contains(const UniString& part) const;
    bool Contains(char16_t unit) const { return units_.find(unit) != std::u16string::npos; }
    // A hash of the text's UTF-16 units that is the same in every process and build, so that
    // names made from it (folders, keys in files) can be found again.
    UInt32 GenerateHashValue() const;
    void Append(const UniString& other) { units_ += other.units_; }
    void Clear() { units_.clear(); }

    UniString& operator+=(const UniString& other)
    {
        units_ += other.units_;
        return *this;
    }
    friend UniString operator+(UniString a, const UniString& b) { return a += b; }
    friend UniString operator+(UniString a, const char* b) { return a += UniString(b); }
    friend UniString operator+(const char* a, const UniString& b) { return UniString(a) += b; }

    friend bool operator==(const UniString& a, const UniString& b) = default;
    friend auto operator<=>(const UniString& a, const UniString& b) = default;

private:
    std::u16string units_;
};

// UTF-8 <-> UTF-16 conversions; malformed input becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace GS

template <>
struct std::hash<GS::UniString> {
    std::size_t operator()(const GS::UniString& s) const noexcept { return std::hash<std::u16string>{}(s.ToU16String()); }
};
