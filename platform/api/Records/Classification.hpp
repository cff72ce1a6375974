#pragma once

// Classification records of the host interface: a classification system and one of its items,
// as an add-on hands them over to be created. The texts stay the caller's; the host reads them
// during the call (a null text reads as empty) and writes the new identifier into the record.

#include "ApiTypes.hpp"

#include "GSRoot/UniString.hpp"

struct API_ClassificationSystem {
    API_Guid guid;
    const GS::UniString* name;
    const GS::UniString* description;
    const GS::UniString* source;
    const GS::UniString* editionVersion;
    // The edition's date: the year in the low 16 bits, the month in the next 8, the day in the
    // high 8 (API_MakeClassificationDate); 0 for a part not given.
    UInt32 editionDate;
};

struct API_ClassificationItem {
    API_Guid guid;
    const GS::UniString* id;  // the user's identifier of the item ("Ss_25_10"), unique in its system
    const GS::UniString* name;
    const GS::UniString* description;
};

constexpr UInt32 API_MakeClassificationDate(UInt32 year, UInt32 month, UInt32 day)
{
    return (year & 0xFFFFu) | ((month & 0xFFu) << 16) | ((day & 0xFFu) << 24);
}
constexpr UInt32 API_ClassificationDateYear(UInt32 date)
{
    return date & 0xFFFFu;
}
constexpr UInt32 API_ClassificationDateMonth(UInt32 date)
{
    return (date >> 16) & 0xFFu;
}
constexpr UInt32 API_ClassificationDateDay(UInt32 date)
{
    return date >> 24;
}
