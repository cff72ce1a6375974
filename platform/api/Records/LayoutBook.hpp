#pragma once

// Records of the Layout Book: the settings of a layout or master layout with its custom data,
// and a subset.

#include "ApiTypes.hpp"
#include "Records/Common.hpp"

#include "GSRoot/HashTable.hpp"
#include "GSRoot/MemoryHandles.hpp"
#include "GSRoot/UniString.hpp"

#include <new>
#include <type_traits>

// The values of a layout's custom info fields, by the field's key.
using API_LayoutCustomData = GS::HashTable<API_Guid, GS::UniString>;

// A custom data table lives in the kit's pointer memory, so that whichever side made it the
// other can free it: a table a settings read hands out is the caller's.
inline API_LayoutCustomData* NewLayoutCustomData()
{
    GSPtr block = BMAllocatePtr(static_cast<GSSize>(sizeof(API_LayoutCustomData)), 0, 0);
    if (block == nullptr)
        return nullptr;
    return new (block) API_LayoutCustomData();
}

// Destroys the table, frees its memory and nulls the pointer; a null pointer is ignored.
inline void DeleteLayoutCustomData(API_LayoutCustomData*& table)
{
    if (table == nullptr)
        return;
    table->~API_LayoutCustomData();
    GSPtr block = reinterpret_cast<GSPtr>(table);
    BMKillPtr(&block);
    table = nullptr;
}

// Lengths in metres of paper.
struct API_LayoutInfo {
    API_UniCharBuffer256 layoutName;
    double sizeX;
    double sizeY;
    double leftMargin;
    double topMargin;
    double rightMargin;
    double bottomMargin;
    char customLayoutNumber[256];  // in the host's default character code
    bool customLayoutNumbering;
    bool doNotIncludeInNumbering;
    bool showMasterBelow;
    API_LayoutCustomData* customData;  // may be null
};
static_assert(std::is_trivially_copyable_v<API_LayoutInfo>);

// The numbering styles of a subset's IDs.
enum API_NumberingStyle : Int32 {
    API_NS_Undefined = 0,
    API_NS_abc = 1,
    API_NS_ABC = 2,
    API_NS_1 = 3,
    API_NS_01 = 4,
    API_NS_001 = 5,
    API_NS_0001 = 6,
    API_NS_noID = 8,
};

struct API_SubSet {
    API_UniCharBuffer128 name;
    API_UniCharBuffer128 ownPrefix;
    API_UniCharBuffer128 customNumber;
    API_NumberingStyle numberingStyle;
    Int32 startAt;
    bool continueNumbering;
    bool useUpperPrefix;
    bool addOwnPrefix;
    bool customNumbering;
};
static_assert(std::is_trivially_copyable_v<API_SubSet>);
