/*
 * Wraps a std::string so that a null pointer becomes empty text, and lets that string do the
 * comparing, ordering and hashing, byte by byte and case-sensitively.
 */
#pragma once

// GS::String: 8-bit text (command names, namespaces, member names).

#include "GSRoot/Definitions.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace GS {

class String {
public:
    String() = default;
    String(const char* text) : text_(text != nullptr ? text : "") {}
    String(std::string text) : text_(std::move(text)) {}
    // Copies the view, so the text may hold NUL bytes and need not outlive the call.
    String(std::string_view text) : text_(text) {}

    const char* ToCStr() const { return text_.c_str(); }
    const std::string& ToStdString() const { return text_; }
    USize GetLength() const { return static_cast<USize>(text_.size()); }
    bool IsEmpty() const { return text_.empty(); }

    String& operator+=(const String& other)
    {
        text_ += other.text_;
        return *this;
    }
    // The left side is taken by value, so appending to it leaves the caller's string unchanged.
    friend String operator+(String a, const String& b) { return a += b; }

    friend bool operator==(const String& a, const String& b) = default;
    friend auto operator<=>(const String& a, const String& b) = default;

private:
    std::string text_;
};

}  // namespace GS

template <>
struct std::hash<GS::String> {
    // Hashes the same bytes that == compares, as unordered containers require.
    std::size_t operator()(const GS::String& s) const noexcept { return std::hash<std::string>{}(s.ToStdString()); }
};
