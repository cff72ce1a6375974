/*
 * Turns a request item that names a section element and a preset into witness points for an
 * associative dimension, plus a default direction of its line. CollectSectionDimensionPoints
 * drives the work: it loads the section and its parent, resolves the preset name, checks the
 * parent's type against the preset table and then appends the points through
 * AddSectionWitnessPoint. The table is indexed by the enumerator's value, so its order and the
 * enumeration must change together. Failures come back as message texts, an empty one meaning
 * success, and all checks run before the first point is appended.
 */
#include "Vexal/Framework/SectionDimensionPresets.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/JsonReaders.hpp"

#include "GSRoot/Array.hpp"

#include <array>
#include <iterator>

namespace {

// One row of the preset table: the name clients send, the parent types it accepts, and the
// direction handed out with its points.
struct PresetInfo {
    const char* name;
    // A preset that accepts a single type repeats it, so the parent check can compare both slots
    // without a count.
    std::array<API_ElemTypeID, 2> parentTypes;
    const char* parentKind;  // as the wrong-parent message names it
    API_Coord direction;
};

// In the order of the preset codes.
constexpr PresetInfo kPresets[] = {
    {"WallCompositeFaces", {API_WallID, API_WallID}, "wall", {1, 0}},
    {"WallSkinBorders", {API_WallID, API_WallID}, "wall", {1, 0}},
    {"SlabCompositeFaces", {API_SlabID, API_SlabID}, "slab", {0, 1}},
    {"SlabSkinBorders", {API_SlabID, API_SlabID}, "slab", {0, 1}},
    {"BeamOrColumnRefLineEndPoints", {API_BeamID, API_ColumnID}, "beam or column", {1, 0}},
    {"BeamOrColumnBoundingBoxCorners", {API_BeamID, API_ColumnID}, "beam or column", {1, 2}},
    {"DoorWindowWallHoleCorners", {API_WindowID, API_DoorID}, "door or window", {1, 0}},
    {"DoorWindowModelHotspots", {API_WindowID, API_DoorID}, "door or window", {1, 0}},
};

// Needs one of the declared enumerators, since the index is not checked. Both sources here keep to
// that: the initial WallCompositeFaces and the codes from ParseSectionDimensionPreset.
const PresetInfo& InfoOf(SectionDimensionPreset preset)
{
    return kPresets[static_cast<Int32>(preset)];
}

bool GetBool(const GS::ObjectState& item, const char* member, bool fallback)
{
    bool value = fallback;
    // The fallback is returned explicitly on a failed read, so the result does not depend on what
    // Get left in value.
    return item.Get(member, value) ? value : fallback;
}

// The five points of the composite faces presets.
void AddCompositeFaces(std::vector<AssociativeDimensionPoint>& points, const API_Guid& section)
{
    // Four points of node type 130 that differ only in status, in this order; the fifth, below,
    // has type 131 and status 0.
    for (const Int16 status : {Int16(256), Int16(1024), Int16(512), Int16(768)})
        AddSectionWitnessPoint(points, section, true, 130, status, 0, 0, 0);
    AddSectionWitnessPoint(points, section, true, 131, 0, 0, 0, 0);
}

}  // namespace

void AddSectionWitnessPoint(std::vector<AssociativeDimensionPoint>& points, const API_Guid& sectionElement, bool line, Int16 nodeType,
                            Int16 nodeStatus, UInt32 nodeId, Int32 inIndex, Int8 special)
{
    // The braces follow the field order of AssociativeDimensionPoint, which differs from the
    // parameter order: inIndex and special come before the node fields here but last in the
    // signature.
    points.push_back(AssociativeDimensionPoint{sectionElement, API_SectElemID, line, inIndex, special, nodeType, nodeStatus, nodeId});
}

// On a message the two records must not be used: when the section itself fails, parent has not
// even been zeroed.
GS::UniString LoadSectionElement(const API_Guid& guid, API_Element& section, API_Element& parent)
{
    ZeroFill(section);
    section.header.guid = guid;
    // The type check comes before sectElem is read, because only a section element carries a
    // parentGuid there.
    if (HostElementGet(&section, 0) != NoError || section.header.typeID != API_SectElemID)
        return "The referenced 'sectionElementId' is not a valid section element.";
    ZeroFill(parent);
    parent.header.guid = section.sectElem.parentGuid;
    // A null parent identifier is refused without asking the host.
    if (parent.header.guid == APINULLGuid || HostElementGet(&parent, 0) != NoError)
        return "Failed to load the parent element for the referenced section element.";
    return {};
}

GS::UniString ParseSectionDimensionPreset(const GS::UniString& text, SectionDimensionPreset& preset)
{
    // The position in the table becomes the enumerator: "SlabSkinBorders" is found at position 3,
    // the value of SlabSkinBorders. The comparison is exact, and preset stays untouched when no
    // name matches.
    for (std::size_t code = 0; code < std::size(kPresets); ++code)
        if (text == kPresets[code].name) {
            preset = static_cast<SectionDimensionPreset>(code);
            return {};
        }
    return "Invalid 'preset' value for section associative dimension.";
}

GS::UniString CollectSectionDimensionPoints(const GS::ObjectState& item, std::vector<AssociativeDimensionPoint>& points,
                                            API_Coord& defaultDirection)
{
    if (!item.Contains("sectionElementId"))
        return "Missing required field 'sectionElementId'.";
    API_Element section;
    API_Element parent;
    if (GS::UniString message = LoadSectionElement(GetGuidFromField(item, "sectionElementId"), section, parent); !message.IsEmpty())
        return message;
    GS::UniString presetName;
    if (!item.Get("preset", presetName))
        return "Missing required field 'preset'.";
    SectionDimensionPreset preset = SectionDimensionPreset::WallCompositeFaces;
    if (GS::UniString message = ParseSectionDimensionPreset(presetName, preset); !message.IsEmpty())
        return message;
    const PresetInfo& info = InfoOf(preset);
    const API_ElemTypeID parentType = parent.header.typeID;
    // For example, a beam preset accepts a section cut from a beam or a column, while one cut from
    // a wall gets the message naming "beam or column".
    if (parentType != info.parentTypes[0] && parentType != info.parentTypes[1])
        return GS::UniString("The '") + info.name + "' preset requires a " + info.parentKind + " section element.";
    const bool skinBorders = preset == SectionDimensionPreset::WallSkinBorders || preset == SectionDimensionPreset::SlabSkinBorders;
    GS::Array<Int32> skinBorderIndices;
    // The member is read for the two skin border presets alone; the others ignore it.
    if (skinBorders && (!item.Get("skinBorderIndices", skinBorderIndices) || skinBorderIndices.IsEmpty()))
        return GS::UniString("The '") + info.name + "' preset requires a non-empty 'skinBorderIndices' array.";

    // Nothing can be refused from here on, which is what keeps points and defaultDirection
    // unchanged whenever a message is returned.
    const API_Guid& guid = section.header.guid;
    switch (preset) {
        case SectionDimensionPreset::WallCompositeFaces:
        case SectionDimensionPreset::SlabCompositeFaces: AddCompositeFaces(points, guid); break;
        case SectionDimensionPreset::WallSkinBorders:
        case SectionDimensionPreset::SlabSkinBorders:
            // One point per given index, in the order given and with repeats kept; the index
            // travels as the node id.
            for (const Int32 index : skinBorderIndices)
                AddSectionWitnessPoint(points, guid, true, 130, 1280, static_cast<UInt32>(index), 0, 0);
            break;
        case SectionDimensionPreset::BeamOrColumnRefLineEndPoints:
            AddSectionWitnessPoint(points, guid, false, 0, 0, 0x1003F2, 0, 0);
            AddSectionWitnessPoint(points, guid, false, 0, 0, 0x2007E4, 0, 0);
            break;
        case SectionDimensionPreset::BeamOrColumnBoundingBoxCorners: {
            // The plane picks the base and the size choice adds 2. With beginPlane false and
            // totalSizePlane true the base is 0x7E0001 + 2 = 0x7E0003.
            const UInt32 base = (GetBool(item, "beginPlane", true) ? 0x3F0000u : 0x7E0001u) + (GetBool(item, "totalSizePlane", false) ? 2u : 0u);
            // Nine offsets, each one of 0, 48, 16 plus one of 0, 12, 4. They are multiples of 4,
            // so adding them never disturbs the two low bits set in base: 0x7E0003 + 12 =
            // 0x7E000F.
            for (const UInt32 k : {0u, 12u, 4u, 48u, 60u, 52u, 16u, 28u, 20u})
                AddSectionWitnessPoint(points, guid, false, 0, 0, base + k, 0, 0);
            break;
        }
        case SectionDimensionPreset::DoorWindowWallHoleCorners: {
            // The starting status selects the set, and steps of 2 keep to it: 2, 4, 6, 8 by
            // default, 3, 5, 7, 9 with placeOnTop.
            const Int16 first = GetBool(item, "placeOnTop", false) ? 3 : 2;
            for (Int16 s = first; s <= first + 6; s += 2)
                AddSectionWitnessPoint(points, guid, false, 2100, s, 0, 0, 0);
            break;
        }
        case SectionDimensionPreset::DoorWindowModelHotspots:
            AddSectionWitnessPoint(points, guid, false, 0, 0, 11111, 0, 0);
            AddSectionWitnessPoint(points, guid, false, 0, 0, 11113, 0, 0);
            break;
    }
    defaultDirection = info.direction;
    return {};
}
