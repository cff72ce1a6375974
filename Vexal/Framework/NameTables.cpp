/*
 * Translates between host numbers and their wire words through constant tables, each read in both
 * directions. The exported functions pair one table with the scans NumberOf (word to number) and
 * NameOf (number to word), passing along the default or fallback for a miss. Element types depart
 * from this when printing: their word is fetched by index, which the compile-time checks beside
 * that table make valid. Nothing here changes at run time, so calls may come in any order.
 */
#include "Vexal/Framework/NameTables.hpp"

#include <cstddef>
#include <iterator>

namespace {

// The name points to a string literal, so an entry owns nothing and the tables can be compile-time
// constants.
struct NameEntry {
    Int32 number;
    const char* name;
};

// Whole-text, case-sensitive comparison of a request word with a table word (plain ASCII), unit
// by unit, so no conversion can make two different texts equal.
bool IsWord(const GS::UniString& text, const char* word)
{
    const std::u16string& units = text.ToU16String();
    std::size_t i = 0;
    for (; word[i] != '\0'; ++i) {
        // The size test comes first, so a text shorter than the word is never read past its end:
        // "Top" against "TopLeft" stops at i = 3. The step through unsigned char keeps a negative
        // char from being sign-extended.
        if (i >= units.size() || units[i] != static_cast<char16_t>(static_cast<unsigned char>(word[i])))
            return false;
    }
    // Rejects a text that merely starts with the word: "TopLeft" against "Top" leaves i at 3 while
    // the size is 7.
    return i == units.size();
}

template <std::size_t Count>
Int32 NumberOf(const NameEntry (&table)[Count], const GS::UniString& name, Int32 defaultNumber)
{
    for (const NameEntry& entry : table) {
        if (IsWord(name, entry.name))
            return entry.number;
    }
    return defaultNumber;
}

// Compares the stored number instead of indexing, so a table may have gaps or any order. If a
// number were listed twice, the first entry would win.
template <std::size_t Count>
GS::UniString NameOf(const NameEntry (&table)[Count], Int32 number, const char* fallback)
{
    for (const NameEntry& entry : table) {
        if (entry.number == number)
            return GS::UniString(entry.name, CC_UTF8);
    }
    return GS::UniString(fallback, CC_UTF8);
}

// Each row of the included list becomes one entry, and #name turns the row's token into the wire
// word, so renaming a row changes what requests must send.
constexpr NameEntry ElementTypeNames[] = {
#define ELEMENT_TYPE(number, name) {number, #name},
#include "Records/ElementTypes.def"
#undef ELEMENT_TYPE
};

// The type number is the position in the table plus one, so printing can index it.
constexpr bool NumberedInOrder()
{
    for (std::size_t i = 0; i < std::size(ElementTypeNames); ++i) {
        if (ElementTypeNames[i].number != static_cast<Int32>(i + 1))
            return false;
    }
    return true;
}
// Both checks are needed: the count keeps an index below API_LastElemType inside the table, and
// the order makes that index hit the right entry. A missing, repeated or swapped row stops the
// build.
static_assert(std::size(ElementTypeNames) == API_LastElemType);
static_assert(NumberedInOrder());

// Numbers run row by row, three to a row: 5 is row 1, column 2, "MiddleRight".
constexpr NameEntry AnchorPointNames[] = {
    {0, "TopLeft"},    {1, "TopCenter"},  {2, "TopRight"},
    {3, "MiddleLeft"}, {4, "Center"},     {5, "MiddleRight"},
    {6, "BottomLeft"}, {7, "BottomCenter"}, {8, "BottomRight"},
};
constexpr Int32 CenterAnchor = 4;

constexpr NameEntry CoverFillTransformationTypeNames[] = {
    {API_CoverFillTransfType_Global, "Global"},
    {API_CoverFillTransfType_Rotated, "Rotated"},
    {API_CoverFillTransfType_Distorted, "Distorted"},
};

constexpr NameEntry HatchOrientationTypeNames[] = {
    {API_HatchOrientation_Global, "Global"},
    {API_HatchOrientation_Rotated, "Rotated"},
    {API_HatchOrientation_Distorted, "Distorted"},
    {API_HatchOrientation_Centered, "Centered"},
};

constexpr NameEntry SlabReferencePlaneNames[] = {
    {0, "Top"}, {1, "CoreTop"}, {2, "CoreBottom"}, {3, "Bottom"},
};

// Each core line is its plain counterpart plus 3, as "Center" 1 and "CoreCenter" 4.
constexpr NameEntry WallReferenceLineNames[] = {
    {0, "Outside"}, {1, "Center"}, {2, "Inside"}, {3, "CoreOutside"}, {4, "CoreCenter"}, {5, "CoreInside"},
};

constexpr NameEntry ZoneRelationNames[] = {
    {0, "Boundary"}, {1, "ReduceArea"}, {2, "None"}, {3, "SubtractFromZone"},
};

}  // namespace

API_ElemTypeID GetElementTypeFromName(const GS::UniString& name)
{
    return static_cast<API_ElemTypeID>(NumberOf(ElementTypeNames, name, API_ZombieElemID));
}

GS::UniString GetElementTypeName(API_ElemTypeID type)
{
    const Int32 number = static_cast<Int32>(type);
    // Must precede the indexing below: 0 would otherwise read entry -1.
    if (number < 1 || number > API_LastElemType)
        return GS::UniString("Unknown", CC_UTF8);
    return GS::UniString(ElementTypeNames[number - 1].name, CC_UTF8);
}

Int32 GetAnchorPointFromName(const GS::UniString& name, Int32 defaultAnchor)
{
    return NumberOf(AnchorPointNames, name, defaultAnchor);
}

Int32 GetAnchorPointFromNameOrCenter(const GS::UniString& name)
{
    return GetAnchorPointFromName(name, CenterAnchor);
}

GS::UniString GetAnchorPointName(Int32 anchor)
{
    return NameOf(AnchorPointNames, anchor, "Center");
}

API_CoverFillTransformationTypeID GetCoverFillTransformationTypeFromName(const GS::UniString& name,
                                                                         API_CoverFillTransformationTypeID defaultType)
{
    // The default travels through the scan as an Int32 and is cast back unchanged, whether or not
    // the table lists it.
    return static_cast<API_CoverFillTransformationTypeID>(NumberOf(CoverFillTransformationTypeNames, name, defaultType));
}

GS::UniString GetCoverFillTransformationTypeName(API_CoverFillTransformationTypeID type)
{
    return NameOf(CoverFillTransformationTypeNames, type, "Global");
}

API_HatchOrientationTypeID GetHatchOrientationTypeFromName(const GS::UniString& name, API_HatchOrientationTypeID defaultType)
{
    return static_cast<API_HatchOrientationTypeID>(NumberOf(HatchOrientationTypeNames, name, defaultType));
}

GS::UniString GetHatchOrientationTypeName(API_HatchOrientationTypeID type)
{
    return NameOf(HatchOrientationTypeNames, type, "Global");
}

Int32 GetSlabReferencePlaneFromName(const GS::UniString& name, Int32 defaultPlane)
{
    return NumberOf(SlabReferencePlaneNames, name, defaultPlane);
}

GS::UniString GetSlabReferencePlaneName(Int32 plane)
{
    return NameOf(SlabReferencePlaneNames, plane, "Top");
}

Int32 GetWallReferenceLineFromName(const GS::UniString& name, Int32 defaultLine)
{
    return NumberOf(WallReferenceLineNames, name, defaultLine);
}

GS::UniString GetWallReferenceLineName(Int32 line)
{
    return NameOf(WallReferenceLineNames, line, "Outside");
}

Int32 GetZoneRelationFromName(const GS::UniString& name, Int32 defaultRelation)
{
    return NumberOf(ZoneRelationNames, name, defaultRelation);
}

GS::UniString GetZoneRelationName(Int32 relation)
{
    // A fallback word hides the unknown number: 9 prints as "Boundary", which parses back as 0.
    return NameOf(ZoneRelationNames, relation, "Boundary");
}
