#pragma once

// GS::Guid: a 128-bit identifier. Its text form is upper-case 8-4-4-4-12; input in any case,
// with or without braces. Guids order by their bytes in text order, so sorting identifiers and
// sorting their texts agree.

#include "GSRoot/Definitions.hpp"
#include "GSRoot/UniString.hpp"

#include <array>
#include <compare>
#include <functional>

namespace GS {

class Guid {
public:
    UInt32 data1 = 0;
    UInt16 data2 = 0;
    UInt16 data3 = 0;
    std::array<UInt8, 8> data4{};

    Guid() = default;
    // Parses the text; an unreadable text gives the null identifier.
    explicit Guid(const char* text);
    explicit Guid(const UniString& text);

    // Answers false and leaves the identifier unchanged when the text is not an identifier.
    bool ConvertFromString(const char* text);
    bool ConvertFromString(const UniString& text);
    UniString ToUniString() const;
    String ToString() const;

    bool IsNull() const;
    void Clear() { *this = Guid(); }
    static Guid Generate();

    friend bool operator==(const Guid& a, const Guid& b) = default;
    friend std::strong_ordering operator<=>(const Guid& a, const Guid& b) = default;
};

inline const Guid NULLGuid{};

}  // namespace GS

template <>
struct std::hash<GS::Guid> {
    std::size_t operator()(const GS::Guid& g) const noexcept
    {
        std::size_t h = (static_cast<std::size_t>(g.data1) << 32) ^ (static_cast<std::size_t>(g.data2) << 16) ^ g.data3;
        for (UInt8 b : g.data4)
            h = h * 1099511628211ull ^ b;
        return h;
    }
};
