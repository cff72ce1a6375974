#pragma once

// Basic records of the host's programming interface: error codes, the add-on token, the
// registration context and the host's identifier record.

#include "GSRoot/Definitions.hpp"
#include "GSRoot/Guid.hpp"

#include <array>
#include <cstring>
#include <functional>
#include <type_traits>

// Host error codes. Anything else a host operation answers is passed on as it is.
inline constexpr GSErrCode APIERR_GENERAL = static_cast<GSErrCode>(0x81060001);
inline constexpr GSErrCode APIERR_MEMFULL = static_cast<GSErrCode>(0x81060002);
inline constexpr GSErrCode APIERR_NOTFOUND = static_cast<GSErrCode>(0x81060065);
inline constexpr GSErrCode APIERR_BADPARS = static_cast<GSErrCode>(0x81060068);
// A name that names nothing of its kind (a design option set, say).
inline constexpr GSErrCode APIERR_BADNAME = static_cast<GSErrCode>(0x81060067);
// A polygon the host cannot take: fewer than three distinct points, or no area.
inline constexpr GSErrCode APIERR_IRREGULARPOLY = static_cast<GSErrCode>(0x81060388);
inline constexpr GSErrCode APIERR_ATTREXIST = static_cast<GSErrCode>(0x8106012D);
inline constexpr GSErrCode APIERR_NOTOFFERED = static_cast<GSErrCode>(0x81060387);
// An element type that does not fit (a favourite of another tool).
inline constexpr GSErrCode APIERR_BADELEMENTTYPE = static_cast<GSErrCode>(0x81060389);
// Refusals of the host itself (a name taken twice, a call at the wrong time).
inline constexpr GSErrCode APIERR_REFUSEDCMD = static_cast<GSErrCode>(0x810600CB);
inline constexpr GSErrCode APIERR_NAMEALREADYUSED = static_cast<GSErrCode>(0x81060131);
// No project is open (after one was closed).
inline constexpr GSErrCode APIERR_NOPLAN = static_cast<GSErrCode>(0x81060003);
// Nothing is selected.
inline constexpr GSErrCode APIERR_NOSEL = static_cast<GSErrCode>(0x810600CE);
// A property that does not apply: missing from the host's answer, or without a value.
inline constexpr GSErrCode APIERR_BADPROPERTY = static_cast<GSErrCode>(0x81060134);

// Opaque pointers the host hands to the add-on: the token (at Initialize) that every host
// operation takes first, and the registration context (at RegisterMenus).
struct API_TokenTag;
using API_Token = const API_TokenTag*;
struct API_RegistrationContextTag;
using API_RegistrationContext = const API_RegistrationContextTag*;

// The host's 128-bit identifier record; same bytes as GS::Guid.
// Plain data (no member initialisers), so that records holding it stay trivial; API_Guid{} is null.
struct API_Guid {
    UInt32 time_low;
    UInt16 time_mid;
    UInt16 time_hi_and_version;
    std::array<UInt8, 8> clock_seq_and_node;

    friend bool operator==(const API_Guid& a, const API_Guid& b) = default;
    friend auto operator<=>(const API_Guid& a, const API_Guid& b) = default;
};
static_assert(sizeof(API_Guid) == 16);

inline constexpr API_Guid APINULLGuid{};

// Host records are filled with zero bytes before use, all of them: for a union of records that
// is more than value-initialisation promises.
template <typename Record>
void ZeroFill(Record& record)
{
    static_assert(std::is_trivially_copyable_v<Record>);
    std::memset(static_cast<void*>(&record), 0, sizeof record);
}

inline API_Guid GSGuid2APIGuid(const GS::Guid& guid)
{
    return API_Guid{guid.data1, guid.data2, guid.data3, guid.data4};
}

inline GS::Guid APIGuid2GSGuid(const API_Guid& guid)
{
    GS::Guid result;
    result.data1 = guid.time_low;
    result.data2 = guid.time_mid;
    result.data3 = guid.time_hi_and_version;
    result.data4 = guid.clock_seq_and_node;
    return result;
}

// Text form "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX"; an unreadable text gives the null identifier.
inline API_Guid APIGuidFromString(const char* text)
{
    return GSGuid2APIGuid(GS::Guid(text));
}
inline API_Guid APIGuidFromString(const GS::UniString& text)
{
    return GSGuid2APIGuid(GS::Guid(text));
}
inline GS::UniString APIGuidToString(const API_Guid& guid)
{
    return APIGuid2GSGuid(guid).ToUniString();
}

template <>
struct std::hash<API_Guid> {
    std::size_t operator()(const API_Guid& g) const noexcept { return std::hash<GS::Guid>{}(APIGuid2GSGuid(g)); }
};
