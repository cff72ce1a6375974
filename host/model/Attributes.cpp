/*
 * Stores project attributes by type and index, and converts the whole store to project JSON and
 * back. Each type has its own table keyed by index; lookups by name and by GUID lead to those keys
 * and are updated by Remember and Forget when attributes are added, replaced or removed. Both
 * conversions walk kLists: plain record members go through the tables of FieldsOf, header flags
 * through kFlagMembers, and parts of varying length through functions of their own. Loading builds
 * a separate store in kLists order and replaces the caller's at the very end, so a failed load
 * leaves it as it was.
 */
#include "model/Attributes.hpp"

#include "model/Base64.hpp"
#include "model/ProfileDrawings.hpp"
#include "model/RecordFields.hpp"

#include "GSRoot/UniString.hpp"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace DevHost {
Int32 HostMajorVersion();
}

namespace HostModel {

namespace {

// One row ties an attribute type to its list in the project file. The order of the rows matters
// when loading: layers must stand before layerCombinations, because ReadLayerStates looks each
// layer up in the store built so far. A type without a row is neither saved nor loaded, and
// IsKeptAttributeType answers false for it.
struct AttributeList {
    API_AttrTypeID type;
    const char* member;
};

// The attribute types the project file holds, under these members of "attributes".
constexpr AttributeList kLists[] = {
    {API_LayerID, "layers"},
    {API_LayerCombID, "layerCombinations"},
    {API_MaterialID, "surfaces"},
    {API_BuildingMaterialID, "buildingMaterials"},
    {API_LinetypeID, "lineTypes"},
    {API_ZoneCatID, "zoneCategories"},
    {API_MEPSystemID, "mepSystems"},
    {API_FilltypeID, "fills"},
    {API_CompWallID, "composites"},
    {API_ProfileID, "profiles"},
    {API_PenTableID, "penTables"},
    {API_OperationProfileID, "operationProfiles"},
};

// The names are the texts stored under "domains", so a project file that holds a name no longer
// listed here fails to load. The order is also the one in which MEPSystemDomainNames lists them.
constexpr std::pair<API_MEPDomainID, const char*> kMEPDomains[] = {
    {API_MEPVentilationDomain, "Ventilation"},
    {API_MEPPipingDomain, "Piping"},
    {API_MEPCableCarrierDomain, "CableCarrier"},
};

// Archicad 27 and 28 keep MEP system domains as flags.
bool MEPDomainsAreFlags()
{
    return DevHost::HostMajorVersion() <= 28;
}

// A value outside the three cases counts as not set. The flags count only where MEPDomainsAreFlags
// holds; other hosts are read through system.domain.
bool HoldsDomainFlag(const API_MEPSystemType& system, API_MEPDomainID domain)
{
    switch (domain) {
        case API_MEPVentilationDomain: return system.isForVentilation;
        case API_MEPPipingDomain: return system.isForPiping;
        case API_MEPCableCarrierDomain: return system.isForCableCarrier;
    }
    return false;
}

// Gives the place of a domain's flag so that SetMEPSystemDomains can write to it. That caller
// passes only domains found in kMEPDomains and dereferences the result directly, so a new row
// there needs a case here as well.
bool* MEPDomainFlag(API_MEPSystemType& system, API_MEPDomainID domain)
{
    switch (domain) {
        case API_MEPVentilationDomain: return &system.isForVentilation;
        case API_MEPPipingDomain: return &system.isForPiping;
        case API_MEPCableCarrierDomain: return &system.isForCableCarrier;
    }
    return nullptr;
}

// Takes a field's JSON name from the spelling of the SDK member, so "conClassId" in the file is
// the conClassId of API_LayerType. Members of the nested texture record are given names of their
// own instead, since the spelling would carry the dot along.
#define F(Record, member) OMBRAVO_RECORD_FIELD(Record, #member, member)

// Lists the fixed record members that WriteFields and ReadFields copy for a type. One table serves
// both directions, so a member added here is saved and loaded alike. The vectors are static and
// built on the first call, so the returned reference stays valid. Types without a case, such as
// layer combinations and operation profiles, get the empty table.
const std::vector<RecordField>& FieldsOf(API_AttrTypeID type)
{
    static const std::vector<RecordField> layer = {F(API_LayerType, conClassId)};
    static const std::vector<RecordField> surface = {
        F(API_MaterialType, mtype),       F(API_MaterialType, ambientPc),   F(API_MaterialType, diffusePc),
        F(API_MaterialType, specularPc),  F(API_MaterialType, transpPc),    F(API_MaterialType, shine),
        F(API_MaterialType, transpAtt),   F(API_MaterialType, emissionAtt), F(API_MaterialType, surfaceRGB),
        F(API_MaterialType, specularRGB), F(API_MaterialType, emissionRGB), F(API_MaterialType, ifill),
        OMBRAVO_RECORD_FIELD(API_MaterialType, "textureName", texture.texName),
        OMBRAVO_RECORD_FIELD(API_MaterialType, "textureStatus", texture.status),
        OMBRAVO_RECORD_FIELD(API_MaterialType, "textureXSize", texture.xSize),
        OMBRAVO_RECORD_FIELD(API_MaterialType, "textureYSize", texture.ySize),
        OMBRAVO_RECORD_FIELD(API_MaterialType, "textureRotation", texture.rotAng)};
    static const std::vector<RecordField> buildingMaterial = {
        F(API_BuildingMaterialType, cutFill), F(API_BuildingMaterialType, cutMaterial),
        F(API_BuildingMaterialType, cutFillPen), F(API_BuildingMaterialType, cutFillBackgroundPen),
        F(API_BuildingMaterialType, connPriority), F(API_BuildingMaterialType, cutFillOrientation),
        F(API_BuildingMaterialType, thermalConductivity), F(API_BuildingMaterialType, density),
        F(API_BuildingMaterialType, heatCapacity), F(API_BuildingMaterialType, embodiedEnergy),
        F(API_BuildingMaterialType, embodiedCarbon), F(API_BuildingMaterialType, showUncutLines),
        F(API_BuildingMaterialType, doNotParticipateInCollisionDetection)};
    // nItems is read and written as a plain number; ReadLineItems does not derive it from the
    // lists it fills.
    static const std::vector<RecordField> lineType = {
        F(API_LinetypeType, defineScale), F(API_LinetypeType, period), F(API_LinetypeType, height),
        F(API_LinetypeType, type), F(API_LinetypeType, nItems)};
    static const std::vector<RecordField> zoneCategory = {
        F(API_ZoneCatType, code), F(API_ZoneCatType, stampName), F(API_ZoneCatType, stampMainGuid),
        F(API_ZoneCatType, stampRevisionGuid), F(API_ZoneCatType, color)};
    static const std::vector<RecordField> mepSystem = {
        F(API_MEPSystemType, contourPen), F(API_MEPSystemType, fillPen), F(API_MEPSystemType, fillBackgroundPen),
        F(API_MEPSystemType, centerLinePen), F(API_MEPSystemType, fillIndex), F(API_MEPSystemType, centerLineTypeIndex)};
    // The subtype and the bit pattern are not in this table because WriteFillParts and
    // ReadFillParts handle them, one with a range check and the other as hexadecimal text.
    static const std::vector<RecordField> fill = {
        F(API_FillType, hXSpac), F(API_FillType, hYSpac), F(API_FillType, hAngle), F(API_FillType, linNumb),
        F(API_FillType, hotNumb), F(API_FillType, arcNumb), F(API_FillType, c1), F(API_FillType, c2),
        OMBRAVO_RECORD_FIELD(API_FillType, "textureName", texture.texName),
        OMBRAVO_RECORD_FIELD(API_FillType, "textureStatus", texture.status),
        OMBRAVO_RECORD_FIELD(API_FillType, "textureXSize", texture.xSize),
        OMBRAVO_RECORD_FIELD(API_FillType, "textureYSize", texture.ySize),
        OMBRAVO_RECORD_FIELD(API_FillType, "textureRotation", texture.rotAng), F(API_FillType, percent)};
    static const std::vector<RecordField> composite = {F(API_CompWallType, totalThick), F(API_CompWallType, nComps)};
    static const std::vector<RecordField> profile = {
        F(API_ProfileAttrType, wallType), F(API_ProfileAttrType, beamType), F(API_ProfileAttrType, coluType),
        F(API_ProfileAttrType, handrailType), F(API_ProfileAttrType, otherGDLObjectType)};
    static const std::vector<RecordField> penTable = {F(API_PenTableType, inUseForModel), F(API_PenTableType, inUseForLayout)};
    static const std::vector<RecordField> none;
    switch (type) {
        case API_LayerID: return layer;
        case API_MaterialID: return surface;
        case API_BuildingMaterialID: return buildingMaterial;
        case API_LinetypeID: return lineType;
        case API_ZoneCatID: return zoneCategory;
        case API_MEPSystemID: return mepSystem;
        case API_FilltypeID: return fill;
        case API_CompWallID: return composite;
        case API_ProfileID: return profile;
        case API_PenTableID: return penTable;
        default: return none;
    }
}

#undef F

// The layers of a layer combination; the layers themselves are read first.
bool ReadLayerStates(const nlohmann::ordered_json& item, const AttributeStore& read, std::vector<LayerState>& states)
{
    const auto layers = item.find("layers");
    // A combination without the list is accepted and gets no layer states.
    if (layers == item.end())
        return true;
    if (!layers->is_array())
        return false;
    for (const auto& layer : *layers) {
        // A combination that names a layer missing from the project is refused. The tests run from
        // left to right, so get is reached only for an index that exists and is an integer.
        if (!layer.is_object() || !layer.contains("index") || !layer["index"].is_number_integer() ||
            read.Find(API_LayerID, layer["index"].get<API_AttributeIndex>()) == nullptr)
            return false;
        // A flag that is missing or is not a boolean counts as off here, unlike in ReadFlags,
        // which refuses a value of another type.
        const auto flag = [&layer](const char* name, Int32 bit) {
            return layer.contains(name) && layer[name].is_boolean() && layer[name].get<bool>() ? bit : 0;
        };
        LayerState state;
        state.layer = layer["index"].get<API_AttributeIndex>();
        state.flags = flag("hidden", APILay_Hidden) | flag("locked", APILay_Locked) | flag("wireframe", APILay_ForceToWire);
        if (layer.contains("intersectionGroup")) {
            if (!layer["intersectionGroup"].is_number_integer())
                return false;
            state.intersectionGroup = layer["intersectionGroup"].get<Int32>();
        }
        states.push_back(state);
    }
    return true;
}

nlohmann::ordered_json CoordToJson(const API_Coord& c)
{
    return {{"x", c.x}, {"y", c.y}};
}

// Reads an optional number: a missing member succeeds and leaves out as it was, while a member of
// another type fails. The default is therefore whatever out holds before the call, which is 0 for
// the zero-filled records read here. Integers are accepted too, so 2 is read as 2.0.
bool NumberMember(const nlohmann::ordered_json& item, const char* name, double& out)
{
    const auto found = item.find(name);
    if (found == item.end())
        return true;
    if (!found->is_number())
        return false;
    out = found->get<double>();
    return true;
}

// Follows the rule of NumberMember for a point: it may be missing, but a present value must be an
// object. Either coordinate can be left out and keeps its old value, so an object with only "x" of
// 3, read into a zeroed point, gives (3, 0).
bool CoordMember(const nlohmann::ordered_json& item, const char* name, API_Coord& out)
{
    const auto found = item.find(name);
    if (found == item.end())
        return true;
    return found->is_object() && NumberMember(*found, "x", out.x) && NumberMember(*found, "y", out.y);
}

// Both lists are written even when they are empty. ReadLineItems treats an empty list and a
// missing one alike.
void WriteLineItems(const Attribute& attribute, nlohmann::ordered_json& item)
{
    nlohmann::ordered_json dashes = nlohmann::ordered_json::array();
    for (const API_DashItems& dash : attribute.dashItems)
        dashes.push_back({{"dash", dash.dash}, {"gap", dash.gap}});
    nlohmann::ordered_json drawn = nlohmann::ordered_json::array();
    for (const API_LineItems& line : attribute.lineItems)
        drawn.push_back({{"itemType", static_cast<Int32>(line.itemType)},
                         {"centerOffset", line.centerOffset},
                         {"length", line.length},
                         {"begPosition", CoordToJson(line.begPosition)},
                         {"endPosition", CoordToJson(line.endPosition)},
                         {"radius", line.radius},
                         {"begAngle", line.begAngle},
                         {"endAngle", line.endAngle}});
    item["dashItems"] = dashes;
    item["lineItems"] = drawn;
}

// Appends to the lists of attribute, so they must be empty at the start; AttributesFromJson passes
// a fresh one. On false the lists can still hold the entries before the bad one, and the caller
// drops the whole attribute.
bool ReadLineItems(const nlohmann::ordered_json& item, Attribute& attribute)
{
    if (const auto dashes = item.find("dashItems"); dashes != item.end()) {
        if (!dashes->is_array())
            return false;
        for (const auto& entry : *dashes) {
            API_DashItems dash{};
            if (!entry.is_object() || !NumberMember(entry, "dash", dash.dash) || !NumberMember(entry, "gap", dash.gap))
                return false;
            attribute.dashItems.push_back(dash);
        }
    }
    if (const auto drawn = item.find("lineItems"); drawn != item.end()) {
        if (!drawn->is_array())
            return false;
        for (const auto& entry : *drawn) {
            API_LineItems line;
            // Members that the entry does not name stay 0 this way instead of holding leftover
            // memory.
            ZeroFill(line);
            if (!entry.is_object())
                return false;
            if (entry.contains("itemType")) {
                if (!entry["itemType"].is_number_integer())
                    return false;
                line.itemType = static_cast<API_LtypItemID>(entry["itemType"].get<Int32>());
            }
            if (!NumberMember(entry, "centerOffset", line.centerOffset) || !NumberMember(entry, "length", line.length) ||
                !CoordMember(entry, "begPosition", line.begPosition) || !CoordMember(entry, "endPosition", line.endPosition) ||
                !NumberMember(entry, "radius", line.radius) || !NumberMember(entry, "begAngle", line.begAngle) ||
                !NumberMember(entry, "endAngle", line.endAngle))
                return false;
            attribute.lineItems.push_back(line);
        }
    }
    return true;
}

// The text counterpart of NumberMember. As a missing member leaves out alone, the texts of a
// building material stay empty when the file lacks them.
bool TextMember(const nlohmann::ordered_json& item, const char* name, std::string& out)
{
    const auto found = item.find(name);
    if (found == item.end())
        return true;
    if (!found->is_string())
        return false;
    out = found->get<std::string>();
    return true;
}

// The header flags the project file names, per type.
struct FlagMember {
    API_AttrTypeID type;
    const char* member;
    // The mask within header.flags; WriteFlags tests it, and ReadFlags sets or clears it.
    Int32 bit;
};

// One member name can stand for different bits: "scaleWithPlan" is APILine_ScaleWithPlan for a
// line type and APIFill_ScaleWithPlan for a fill, so a row counts only for its own type. Layer
// combinations have no rows because their flags belong to the single layer states.
constexpr FlagMember kFlagMembers[] = {
    {API_LayerID, "hidden", APILay_Hidden},
    {API_LayerID, "locked", APILay_Locked},
    {API_LayerID, "wireframe", APILay_ForceToWire},
    {API_LinetypeID, "fixedScale", APILine_FixScale},
    {API_LinetypeID, "scaleWithPlan", APILine_ScaleWithPlan},
    {API_FilltypeID, "scaleWithPlan", APIFill_ScaleWithPlan},
    {API_FilltypeID, "forWalls", APIFill_ForWalls},
    {API_FilltypeID, "forDraft", APIFill_ForDraft},
    {API_FilltypeID, "forCover", APIFill_ForCover},
    {API_CompWallID, "forWall", APICWall_ForWall},
    {API_CompWallID, "forSlab", APICWall_ForSlab},
    {API_CompWallID, "forRoof", APICWall_ForRoof},
    {API_CompWallID, "forShell", APICWall_ForShell},
};

// Writes every named flag of the type as true or false, so one that is off appears in the file
// too. Bits without a row are not saved.
void WriteFlags(API_AttrTypeID type, Int32 flags, nlohmann::ordered_json& item)
{
    for (const FlagMember& flag : kFlagMembers)
        if (flag.type == type)
            item[flag.member] = (flags & flag.bit) != 0;
}

bool ReadFlags(API_AttrTypeID type, const nlohmann::ordered_json& item, Int32& flags)
{
    for (const FlagMember& flag : kFlagMembers) {
        // A flag missing from the file keeps the bit it had, which is off for the zeroed header
        // that AttributesFromJson passes.
        if (flag.type != type || !item.contains(flag.member))
            continue;
        if (!item[flag.member].is_boolean())
            return false;
        // Only the named bit changes: true sets it with OR, false clears it with the inverted
        // mask. With flags of binary 101 and a bit of binary 100, false leaves 001.
        flags = item[flag.member].get<bool>() ? (flags | flag.bit) : (flags & ~flag.bit);
    }
    return true;
}

// The bit pattern of a fill as 16 hexadecimal digits, the first pattern line first.
std::string BitPatternText(const UInt8 (&pattern)[8])
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const UInt8 byte : pattern) {
        // The high half of the byte comes first: 0xA5 gives 10 and then 5, which makes "A5".
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0xF]);
    }
    return text;
}

// Reverses BitPatternText and accepts small letters as well. The length is checked first so that
// each of the eight bytes has its two digits. When a digit is bad, the bytes before it have
// already been written to pattern, so the result is to be dropped.
bool ReadBitPattern(const std::string& text, UInt8 (&pattern)[8])
{
    if (text.size() != 16)
        return false;
    for (std::size_t i = 0; i < 8; ++i) {
        unsigned value = 0;
        for (const char c : text.substr(i * 2, 2)) {
            const char* digits = "0123456789ABCDEF";
            const char* found = std::strchr(digits, std::toupper(static_cast<unsigned char>(c)));
            // strchr also finds the closing zero of digits, so without the test of c a zero
            // character in the text would pass as a digit of value 16.
            if (c == 0 || found == nullptr)
                return false;
            // For "A5" value goes from 0 to 10, and then to 10 * 16 + 5 = 165.
            value = value * 16 + static_cast<unsigned>(found - digits);
        }
        pattern[i] = static_cast<UInt8>(value);
    }
    return true;
}

// Ties the JSON names of the base64 members to the byte strings of FillParts through pointers to
// members. The writer and the reader loop over the same rows, so a further byte string needs only
// its row here.
const std::pair<const char*, std::string FillParts::*> kFillBytes[] = {
    {"symbolFills", &FillParts::symbolFills},
    {"symbolSubPolys", &FillParts::symbolSubPolys},
    {"symbolFillCoords", &FillParts::symbolFillCoords},
    {"symbolFillArcs", &FillParts::symbolFillArcs},
};

// Writes the parts of a fill that FieldsOf leaves out. The lengths form one list for the whole
// fill and are not nested in the line items; each line keeps its own lengthCount and firstLength
// as they stand in the record.
void WriteFillParts(const Attribute& attribute, nlohmann::ordered_json& item)
{
    const FillParts& fill = attribute.fill;
    item["subType"] = static_cast<Int32>(attribute.record.filltype.subType);
    item["bitPattern"] = BitPatternText(attribute.record.filltype.bitPat);
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    for (const API_FillLine& line : fill.lineItems)
        lines.push_back({{"frequency", line.lFreq},
                         {"direction", line.lDir},
                         {"offsetLine", line.lOffsetLine},
                         {"offset", CoordToJson(line.lOffset)},
                         {"lengthCount", line.lPartNumb},
                         {"firstLength", line.lPartOffs}});
    item["lineItems"] = lines;
    item["lineLengths"] = fill.lineLengths;
    nlohmann::ordered_json hotspots = nlohmann::ordered_json::array();
    for (const API_Coord& hotspot : fill.hotspots)
        hotspots.push_back(CoordToJson(hotspot));
    item["hotspots"] = hotspots;
    nlohmann::ordered_json symbolLines = nlohmann::ordered_json::array();
    for (const API_SFill_Line& line : fill.symbolLines)
        symbolLines.push_back({{"begin", CoordToJson(line.begC)}, {"end", CoordToJson(line.endC)}});
    item["symbolLines"] = symbolLines;
    nlohmann::ordered_json symbolArcs = nlohmann::ordered_json::array();
    for (const API_SFill_Arc& arc : fill.symbolArcs)
        symbolArcs.push_back({{"begin", CoordToJson(arc.begC)}, {"origin", CoordToJson(arc.origC)}, {"angle", arc.angle}});
    item["symbolArcs"] = symbolArcs;
    // Empty byte strings are left out of the file; ReadFillParts then decodes an empty text in
    // their place.
    for (const auto& [member, bytes] : kFillBytes)
        if (!(fill.*bytes).empty())
            item[member] = Base64Encode(fill.*bytes);
}

// Reads each entry of a list member with read; a missing list is empty.
template <typename Entry, typename Reader>
bool ReadList(const nlohmann::ordered_json& item, const char* name, std::vector<Entry>& entries, Reader read)
{
    const auto list = item.find(name);
    if (list == item.end())
        return true;
    if (!list->is_array())
        return false;
    for (const auto& value : *list) {
        // A fresh zeroed entry for each value means that read has to set only what the value
        // holds, and nothing carries over from the entry before.
        Entry entry;
        ZeroFill(entry);
        // The first refused value ends the reading, and the entries before it stay in the list.
        // Callers pass the failure on, so the partly filled list is not used.
        if (!read(value, entry))
            return false;
        entries.push_back(entry);
    }
    return true;
}

// Reads an optional whole number from low to high, both ends included. The value stays in 64 bits
// until it has passed the range, so callers can cast it to a smaller type without loss: a
// lengthCount of 70000 is refused, where a bare cast to 16 bits would give 4464. A number written
// as 2.0 is refused too, because it is parsed as floating point.
bool IntegerMember(const nlohmann::ordered_json& item, const char* name, Int64 low, Int64 high, Int64& out)
{
    const auto found = item.find(name);
    if (found == item.end())
        return true;
    if (!found->is_number_integer() || found->get<Int64>() < low || found->get<Int64>() > high)
        return false;
    out = found->get<Int64>();
    return true;
}

// Fills the subtype and bit pattern in the record and the lists in attribute.fill. Every part is
// optional, but a present part of the wrong form fails the whole fill. The caller has zeroed the
// record, so a missing "bitPattern" leaves eight zero bytes.
bool ReadFillParts(const nlohmann::ordered_json& item, Attribute& attribute)
{
    FillParts& fill = attribute.fill;
    API_FillType& record = attribute.record.filltype;
    // Starting from the record's own value keeps the subtype when the file names none.
    Int64 subType = record.subType;
    if (!IntegerMember(item, "subType", APIFill_Vector, APIFill_Image, subType))
        return false;
    record.subType = static_cast<API_FillSubtype>(subType);
    if (const auto pattern = item.find("bitPattern");
        pattern != item.end() && !(pattern->is_string() && ReadBitPattern(pattern->get<std::string>(), record.bitPat)))
        return false;
    const bool lines = ReadList(item, "lineItems", fill.lineItems, [](const nlohmann::ordered_json& entry, API_FillLine& line) {
        Int64 count = 0;
        Int64 first = 0;
        if (!entry.is_object() || !NumberMember(entry, "frequency", line.lFreq) || !NumberMember(entry, "direction", line.lDir) ||
            !NumberMember(entry, "offsetLine", line.lOffsetLine) || !CoordMember(entry, "offset", line.lOffset) ||
            !IntegerMember(entry, "lengthCount", 0, UINT16_MAX, count) || !IntegerMember(entry, "firstLength", INT32_MIN, INT32_MAX, first))
            return false;
        line.lPartNumb = static_cast<UInt16>(count);
        line.lPartOffs = static_cast<Int32>(first);
        return true;
    });
    const bool lengths = ReadList(item, "lineLengths", fill.lineLengths, [](const nlohmann::ordered_json& entry, double& length) {
        if (!entry.is_number())
            return false;
        length = entry.get<double>();
        return true;
    });
    const bool hotspots = ReadList(item, "hotspots", fill.hotspots, [](const nlohmann::ordered_json& entry, API_Coord& hotspot) {
        return entry.is_object() && NumberMember(entry, "x", hotspot.x) && NumberMember(entry, "y", hotspot.y);
    });
    const bool symbolLines = ReadList(item, "symbolLines", fill.symbolLines, [](const nlohmann::ordered_json& entry, API_SFill_Line& line) {
        return entry.is_object() && CoordMember(entry, "begin", line.begC) && CoordMember(entry, "end", line.endC);
    });
    const bool symbolArcs = ReadList(item, "symbolArcs", fill.symbolArcs, [](const nlohmann::ordered_json& entry, API_SFill_Arc& arc) {
        return entry.is_object() && CoordMember(entry, "begin", arc.begC) && CoordMember(entry, "origin", arc.origC) &&
               NumberMember(entry, "angle", arc.angle);
    });
    // All five lists have been read by now, whichever of them failed, and one test covers them
    // together.
    if (!(lines && lengths && hotspots && symbolLines && symbolArcs))
        return false;
    for (const auto& [member, bytes] : kFillBytes) {
        // The text is made anew for each member, so that a missing one does not take over the text
        // of the member before it.
        std::string text;
        if (!TextMember(item, member, text) || !Base64Decode(text, fill.*bytes))
            return false;
    }
    return true;
}

// Skins and separators are written as two lists side by side, in their stored order. The
// totalThick and nComps of the record go through FieldsOf and are not worked out from these lists.
void WriteComposite(const Attribute& attribute, nlohmann::ordered_json& item)
{
    nlohmann::ordered_json skins = nlohmann::ordered_json::array();
    for (const API_CWallComponent& skin : attribute.skins)
        skins.push_back({{"buildingMaterial", skin.buildingMaterial}, {"framePen", skin.framePen}, {"flags", skin.flagBits}, {"thickness", skin.fillThick}});
    item["skins"] = skins;
    nlohmann::ordered_json separators = nlohmann::ordered_json::array();
    for (const API_CWallLineComponent& separator : attribute.separators)
        separators.push_back({{"lineType", separator.ltypeInd}, {"linePen", separator.linePen}, {"flags", separator.flagBits}});
    item["separators"] = separators;
}

// Both lists are read before the answer is given. nComps is not known yet at this point, since
// AttributesFromJson calls ReadFields later.
bool ReadComposite(const nlohmann::ordered_json& item, Attribute& attribute)
{
    const bool skins = ReadList(item, "skins", attribute.skins, [](const nlohmann::ordered_json& entry, API_CWallComponent& skin) {
        Int64 material = 0;
        Int64 pen = 0;
        Int64 flags = 0;
        // The limits are those of the types cast to below. A number missing from the entry becomes
        // 0 through the start values above.
        if (!entry.is_object() || !IntegerMember(entry, "buildingMaterial", INT32_MIN, INT32_MAX, material) ||
            !IntegerMember(entry, "framePen", INT16_MIN, INT16_MAX, pen) || !IntegerMember(entry, "flags", INT16_MIN, INT16_MAX, flags) ||
            !NumberMember(entry, "thickness", skin.fillThick))
            return false;
        skin.buildingMaterial = static_cast<API_AttributeIndex>(material);
        skin.framePen = static_cast<Int16>(pen);
        skin.flagBits = static_cast<Int16>(flags);
        return true;
    });
    const bool separators = ReadList(item, "separators", attribute.separators, [](const nlohmann::ordered_json& entry, API_CWallLineComponent& separator) {
        Int64 lineType = 0;
        Int64 pen = 0;
        Int64 flags = 0;
        if (!entry.is_object() || !IntegerMember(entry, "lineType", INT32_MIN, INT32_MAX, lineType) ||
            !IntegerMember(entry, "linePen", INT16_MIN, INT16_MAX, pen) || !IntegerMember(entry, "flags", INT16_MIN, INT16_MAX, flags))
            return false;
        separator.ltypeInd = static_cast<API_AttributeIndex>(lineType);
        separator.linePen = static_cast<Int16>(pen);
        separator.flagBits = static_cast<Int16>(flags);
        return true;
    });
    return skins && separators;
}

void WritePens(const Attribute& attribute, nlohmann::ordered_json& item)
{
    nlohmann::ordered_json pens = nlohmann::ordered_json::array();
    // The description is a fixed array. strnlen stops at its end even if it holds no zero byte, so
    // the copied text cannot run past it.
    for (const API_Pen& pen : attribute.pens)
        pens.push_back({{"index", pen.index},
                        {"color", {{"red", pen.rgb.f_red}, {"green", pen.rgb.f_green}, {"blue", pen.rgb.f_blue}}},
                        {"width", pen.width},
                        {"description", std::string(pen.description, strnlen(pen.description, sizeof pen.description))}});
    item["pens"] = pens;
}

// Takes the pens in list order without judging their numbers; AttributesFromJson calls
// PenNumberingProblem for that afterwards.
bool ReadPens(const nlohmann::ordered_json& item, Attribute& attribute)
{
    return ReadList(item, "pens", attribute.pens, [](const nlohmann::ordered_json& entry, API_Pen& pen) {
        Int64 index = 0;
        std::string description;
        // The description must be shorter than its array so that a zero byte remains behind it.
        // That byte comes from the zero fill in ReadList, because the memcpy below copies only the
        // text itself.
        if (!entry.is_object() || !IntegerMember(entry, "index", INT16_MIN, INT16_MAX, index) || !NumberMember(entry, "width", pen.width) ||
            !TextMember(entry, "description", description) || description.size() >= sizeof pen.description)
            return false;
        // Without a color the pen keeps the zeros it started with, which is black.
        if (const auto color = entry.find("color"); color != entry.end()) {
            if (!color->is_object() || !NumberMember(*color, "red", pen.rgb.f_red) || !NumberMember(*color, "green", pen.rgb.f_green) ||
                !NumberMember(*color, "blue", pen.rgb.f_blue))
                return false;
        }
        pen.index = static_cast<Int16>(index);
        std::memcpy(pen.description, description.data(), description.size());
        return true;
    });
}

// Why the pens are not numbered 1, 2, 3, ... in list order, at most 255 of them; nothing when they are.
std::optional<std::string> PenNumberingProblem(const std::vector<API_Pen>& pens)
{
    constexpr std::size_t kMostPens = 255;
    // The size is tested first because it bounds position, so position + 1 fits Int16 in the
    // comparison below.
    if (pens.size() > kMostPens)
        return "has " + std::to_string(pens.size()) + " pens; a pen table holds pens 1 to 255 in order.";
    // An empty list holds no wrong pen and passes. For pens 1, 2 and 4 the third stands at
    // position 2 and gives "has pen 4 in place of pen 3"; the caller puts the name of the table in
    // front.
    for (std::size_t position = 0; position < pens.size(); ++position) {
        if (pens[position].index != static_cast<Int16>(position + 1))
            return "has pen " + std::to_string(pens[position].index) + " in place of pen " + std::to_string(position + 1) +
                   "; a pen table holds pens 1 to 255 in order.";
    }
    return std::nullopt;
}

}  // namespace

// Sets the pointers that a record brings from its caller to null, since a stored record can
// outlive the memory they point to. The texts of a building material are kept in the strings of
// Attribute instead. header.typeID has to be right before the call: the record is a union, and the
// type picks the member whose pointers are cleared.
void ClearRecordPointers(API_Attribute& record)
{
    record.header.uniStringNamePtr = nullptr;
    switch (record.header.typeID) {
        case API_MaterialID: record.material.texture.fileLoc = nullptr; break;
        case API_FilltypeID: record.filltype.texture.fileLoc = nullptr; break;
        case API_BuildingMaterialID:
            record.buildingMaterial.id = nullptr;
            record.buildingMaterial.manufacturer = nullptr;
            record.buildingMaterial.description = nullptr;
            break;
        default: break;
    }
}

// Depending on the host version this reads the three flags, which can give up to three names, or
// compares the single system.domain, which gives at most one.
std::vector<std::string> MEPSystemDomainNames(const API_MEPSystemType& system)
{
    std::vector<std::string> names;
    for (const auto& [domain, name] : kMEPDomains) {
        if (MEPDomainsAreFlags() ? HoldsDomainFlag(system, domain) : system.domain == domain)
            names.emplace_back(name);
    }
    return names;
}

// Replaces the domains of system by the named ones. Where the host has a single domain value, more
// than one name is refused at once and system stays untouched. An unknown name is refused only in
// the loop, after the old domains are gone and earlier names are set, so system is not to be used
// after that result. An empty list succeeds and leaves no domain set.
bool SetMEPSystemDomains(const std::vector<std::string>& names, API_MEPSystemType& system)
{
    if (!MEPDomainsAreFlags() && names.size() > 1)
        return false;
    // Both forms are reset, whichever one the host uses, so that no earlier domain stays beside
    // the new ones.
    system.domain = 0;
    system.isForVentilation = system.isForPiping = system.isForCableCarrier = false;
    for (const std::string& name : names) {
        const auto known = std::find_if(std::begin(kMEPDomains), std::end(kMEPDomains), [&](const auto& d) { return name == d.second; });
        if (known == std::end(kMEPDomains))
            return false;
        if (MEPDomainsAreFlags())
            *MEPDomainFlag(system, known->first) = true;
        else
            system.domain = known->first;
    }
    return true;
}

bool IsKeptAttributeType(API_AttrTypeID type)
{
    return std::any_of(std::begin(kLists), std::end(kLists), [type](const AttributeList& list) { return list.type == type; });
}

// The value of the type is itself the position in tables_, and byName_ is indexed in the same way.
// A type outside the range gives null, so this test has to come before a type from outside is used
// as a position in either of them.
AttributeStore::Table* AttributeStore::TableOf(API_AttrTypeID type)
{
    return type >= API_LayerID && type <= API_BuildingMaterialID ? &tables_[static_cast<std::size_t>(type)] : nullptr;
}

const AttributeStore::Table* AttributeStore::TableOf(API_AttrTypeID type) const
{
    // The cast only lets both versions share one range test; the table comes back as const.
    return const_cast<AttributeStore*>(this)->TableOf(type);
}

// An unknown type and an unused index both give null, so callers cannot tell the two apart.
const Attribute* AttributeStore::Find(API_AttrTypeID type, API_AttributeIndex index) const
{
    const Table* table = TableOf(type);
    if (table == nullptr)
        return nullptr;
    const auto found = table->find(index);
    return found != table->end() ? &found->second : nullptr;
}

// Changing the name or GUID through this pointer does not update byName_ and byGuid_, which would
// go on leading from the old values. Replace changes them together with the attribute.
Attribute* AttributeStore::Find(API_AttrTypeID type, API_AttributeIndex index)
{
    return const_cast<Attribute*>(static_cast<const AttributeStore*>(this)->Find(type, index));
}

const Attribute* AttributeStore::FindByGuid(const API_Guid& guid) const
{
    // byGuid_ holds a type and an index and no pointer, so the attribute itself is fetched through
    // Find.
    const auto found = byGuid_.find(guid);
    return found != byGuid_.end() ? Find(found->second.first, found->second.second) : nullptr;
}

const Attribute* AttributeStore::FindByName(API_AttrTypeID type, const std::string& name) const
{
    if (TableOf(type) == nullptr)
        return nullptr;
    // Several attributes of a type can share a name, so the lowest index wins: with "Wall" at 7
    // and at 3 the result is the one at 3, in whatever order they were added.
    const Attribute* first = nullptr;
    const auto [begin, end] = byName_[static_cast<std::size_t>(type)].equal_range(name);
    for (auto at = begin; at != end; ++at) {
        const Attribute* named = Find(type, at->second);
        // The entry is compared with the attribute it leads to, so one whose attribute is gone or
        // has another name by now is passed over.
        if (named != nullptr && named->name == name && (first == nullptr || named->record.header.index < first->record.header.index))
            first = named;
    }
    return first;
}

// The result is in table order, by rising index. Add relies on the same order when it takes the
// last key as the highest one. An unknown type gives an empty list.
std::vector<const Attribute*> AttributeStore::OfType(API_AttrTypeID type) const
{
    std::vector<const Attribute*> result;
    if (const Table* table = TableOf(type)) {
        result.reserve(table->size());
        for (const auto& [index, attribute] : *table)
            result.push_back(&attribute);
    }
    return result;
}

std::size_t AttributeStore::Count(API_AttrTypeID type) const
{
    const Table* table = TableOf(type);
    return table != nullptr ? table->size() : 0;
}

// Goes through the types in the order of their values, and by index within each. The pointers lead
// into the tables, so a pointer is no longer usable once its attribute has been removed.
std::vector<const Attribute*> AttributeStore::All() const
{
    std::vector<const Attribute*> result;
    for (const Table& table : tables_)
        for (const auto& [index, attribute] : table)
            result.push_back(&attribute);
    return result;
}

// Enters an attribute into the lookups by name and GUID. Names gather one entry per attribute,
// while a GUID has a single entry that a later attribute with the same GUID takes over. The type,
// index and GUID must be final by now, which is why Add calls this last.
void AttributeStore::Remember(const Attribute& attribute)
{
    const API_Attr_Head& header = attribute.record.header;
    byName_[static_cast<std::size_t>(header.typeID)].emplace(attribute.name, header.index);
    byGuid_[header.guid] = {header.typeID, header.index};
}

// Takes out the entries made by Remember, finding them through the attribute's present name, index
// and GUID. It must therefore run before any of these change and before the attribute is erased.
void AttributeStore::Forget(const Attribute& attribute)
{
    const API_Attr_Head& header = attribute.record.header;
    auto& names = byName_[static_cast<std::size_t>(header.typeID)];
    const auto [begin, end] = names.equal_range(attribute.name);
    for (auto at = begin; at != end; ++at) {
        // Other attributes can share the name, so only the entry with this index goes. The loop
        // has to end here because erase makes the iterator invalid.
        if (at->second == header.index) {
            names.erase(at);
            break;
        }
    }
    byGuid_.erase(header.guid);
}

bool AttributeStore::Remove(API_AttrTypeID type, API_AttributeIndex index)
{
    Table* table = TableOf(type);
    // The empty iterator only stands in when there is no table. The test below checks table first
    // and so does not compare it.
    const auto found = table != nullptr ? table->find(index) : Table::iterator();
    if (table == nullptr || found == table->end())
        return false;
    // Forget reads the attribute, so it comes before the erase that destroys it.
    Forget(found->second);
    table->erase(found);
    // A removed layer leaves every layer combination too. Otherwise a combination would be saved
    // with an index that ReadLayerStates cannot find, and the project would not load again.
    // layerCount is set again to match the shortened list.
    if (type == API_LayerID) {
        for (auto& [combinationIndex, combination] : tables_[API_LayerCombID]) {
            std::erase_if(combination.layerStates, [index](const LayerState& state) { return state.layer == index; });
            combination.record.layerComb.layerCount = static_cast<Int32>(combination.layerStates.size());
        }
    }
    return true;
}

// Completes the header of the attribute and files it under its type and index. An index already in
// use is replaced, not refused, so a caller that minds has to look first, as AttributesFromJson
// does. header.typeID must lie in the range of TableOf. The returned reference leads to the stored
// attribute, where the caller can read the index and GUID it was given.
const Attribute& AttributeStore::Add(Attribute attribute)
{
    ClearRecordPointers(attribute.record);
    API_Attr_Head& header = attribute.record.header;
    Table& table = *TableOf(header.typeID);
    // A new index is one past the highest, so gaps are not filled: with 1, 2 and 7 in use the next
    // is 8. An empty table starts at 1.
    if (header.index <= 0)
        header.index = table.empty() ? 1 : table.rbegin()->first + 1;
    if (header.guid == APINULLGuid)
        header.guid = GSGuid2APIGuid(GS::Guid::Generate());
    // header.name is rebuilt from the UTF-8 name within the size of its array. The full text stays
    // in attribute.name, which is what the lookups and the project file use.
    std::memset(header.name, 0, sizeof header.name);
    GS::UniString(attribute.name.c_str(), CC_UTF8).CopyToCharBuffer(header.name, sizeof header.name, CC_UTF8);
    if (header.typeID == API_LayerCombID)
        attribute.record.layerComb.layerCount = static_cast<Int32>(attribute.layerStates.size());
    // The index is copied out because header refers into attribute, which is moved from below.
    const API_AttributeIndex index = header.index;
    // The attribute in this place must be forgotten while it still exists. Once it is overwritten
    // its name and GUID are lost, and their entries would lead to the new attribute.
    if (const auto taken = table.find(index); taken != table.end())
        Forget(taken->second);
    Attribute& kept = table.insert_or_assign(index, std::move(attribute)).first->second;
    Remember(kept);
    return kept;
}

// Changes a stored attribute in its place. The table key stays the same, so changed must carry the
// type and index of kept, or the lookups would lead elsewhere. Unlike Add, this does not clear
// record pointers, rebuild header.name or count layers, so changed must arrive complete.
void AttributeStore::Replace(Attribute& kept, Attribute changed)
{
    Forget(kept);
    kept = std::move(changed);
    Remember(kept);
}

// Writes a list for every row of kLists, an empty one where the type has no attributes. Each item
// starts with its index, GUID, name and flags, and the branches add what only one type has.
// Operation profiles have neither flags, fields nor a branch, so those first three members are all
// that is saved of them.
nlohmann::ordered_json AttributesToJson(const AttributeStore& attributes)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const AttributeList& list : kLists) {
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        for (const Attribute* attribute : attributes.OfType(list.type)) {
            const API_Attr_Head& header = attribute->record.header;
            nlohmann::ordered_json item = {{"index", header.index},
                                           {"guid", APIGuid2GSGuid(header.guid).ToString().ToStdString()},
                                           {"name", attribute->name}};
            WriteFlags(list.type, header.flags, item);
            if (list.type == API_LayerCombID) {
                nlohmann::ordered_json layers = nlohmann::ordered_json::array();
                for (const LayerState& state : attribute->layerStates)
                    layers.push_back({{"index", state.layer},
                                      {"hidden", (state.flags & APILay_Hidden) != 0},
                                      {"locked", (state.flags & APILay_Locked) != 0},
                                      {"wireframe", (state.flags & APILay_ForceToWire) != 0},
                                      {"intersectionGroup", state.intersectionGroup}});
                item["layers"] = layers;
            }
            if (list.type == API_BuildingMaterialID) {
                item["id"] = attribute->identifier;
                item["manufacturer"] = attribute->manufacturer;
                item["description"] = attribute->description;
            }
            if (list.type == API_MEPSystemID)
                item["domains"] = MEPSystemDomainNames(attribute->record.mepSystem);
            WriteFields(&attribute->record, FieldsOf(list.type), item);
            if (list.type == API_LinetypeID)
                WriteLineItems(*attribute, item);
            if (list.type == API_ZoneCatID)
                item["stampParameters"] = Base64Encode(attribute->stampParameters);
            if (list.type == API_FilltypeID)
                WriteFillParts(*attribute, item);
            if (list.type == API_CompWallID)
                WriteComposite(*attribute, item);
            if (list.type == API_PenTableID)
                WritePens(*attribute, item);
            if (list.type == API_ProfileID) {
                item["drawing"] = ProfileDrawingToJson(attribute->profileDrawing);
                item["parameterNames"] = ParameterNamesToJson(attribute->parameterNames);
            }
            items.push_back(item);
        }
        out[list.member] = items;
    }
    return out;
}

// Every item needs an index and a name; a list missing from the document is skipped. On false,
// error names the list and the place of the bad item in it, counted from 1.
bool AttributesFromJson(const nlohmann::ordered_json& document, AttributeStore& attributes, std::string& error)
{
    AttributeStore result;
    if (!document.is_object()) {
        error = "The project's \"attributes\" is not an object.";
        return false;
    }
    for (const AttributeList& list : kLists) {
        const auto items = document.find(list.member);
        if (items == document.end())
            continue;
        if (!items->is_array()) {
            error = std::string("The project's attributes \"") + list.member + "\" are not a list.";
            return false;
        }
        for (std::size_t i = 0; i < items->size(); ++i) {
            const auto& item = (*items)[i];
            const std::string where = std::string("Attribute ") + std::to_string(i + 1) + " of \"" + list.member + "\"";
            // The index is compared as Int64 before it is narrowed, so 4294967297 is refused and
            // not taken for 1. It has to be at least 1 because Add treats 0 and below as a request
            // for a new number.
            if (!item.is_object() || !item.contains("index") || !item["index"].is_number_integer() || !item.contains("name") ||
                !item["name"].is_string() || item["index"].get<Int64>() < 1 || item["index"].get<Int64>() > INT32_MAX) {
                error = where + " needs an integer \"index\" from 1 and a text \"name\".";
                return false;
            }
            Attribute attribute;
            // Zeroing comes before the header is filled in, as it would wipe out the type and
            // index. Members that the file does not name then have a known value.
            ZeroFill(attribute.record);
            API_Attr_Head& header = attribute.record.header;
            header.typeID = list.type;
            header.index = item["index"].get<API_AttributeIndex>();
            attribute.name = item["name"].get<std::string>();
            // Without a "guid" the header keeps the null GUID of the zero fill, and Add generates
            // one.
            if (item.contains("guid")) {
                GS::Guid guid;
                if (!item["guid"].is_string() || !guid.ConvertFromString(item["guid"].get<std::string>().c_str())) {
                    error = where + " has an unreadable \"guid\".";
                    return false;
                }
                header.guid = GSGuid2APIGuid(guid);
            }
            if (!ReadFlags(list.type, item, header.flags)) {
                error = where + " has a flag that is no boolean.";
                return false;
            }
            if (list.type == API_LayerCombID && !ReadLayerStates(item, result, attribute.layerStates)) {
                error = where + " needs \"layers\" of layers of the project, each with an integer \"index\".";
                return false;
            }
            if (list.type == API_LinetypeID && !ReadLineItems(item, attribute)) {
                error = where + " has unreadable \"dashItems\" or \"lineItems\".";
                return false;
            }
            if (list.type == API_BuildingMaterialID &&
                !(TextMember(item, "id", attribute.identifier) && TextMember(item, "manufacturer", attribute.manufacturer) &&
                  TextMember(item, "description", attribute.description))) {
                error = where + " needs texts for \"id\", \"manufacturer\" and \"description\".";
                return false;
            }
            if (list.type == API_ZoneCatID) {
                std::string parameters;
                if (!TextMember(item, "stampParameters", parameters) || !Base64Decode(parameters, attribute.stampParameters)) {
                    error = where + " has \"stampParameters\" that are not base64.";
                    return false;
                }
            }
            if (list.type == API_MEPSystemID && item.contains("domains")) {
                const auto& domains = item["domains"];
                std::vector<std::string> names;
                // Every domain has to be a text before the names are collected, because get throws
                // on a value of another type.
                const bool texts = domains.is_array() && std::all_of(domains.begin(), domains.end(), [](const auto& d) { return d.is_string(); });
                if (texts)
                    for (const auto& domain : domains)
                        names.push_back(domain.get<std::string>());
                if (!texts || !SetMEPSystemDomains(names, attribute.record.mepSystem)) {
                    error = where + " needs \"domains\" from \"Ventilation\", \"Piping\" and \"CableCarrier\"" +
                            (MEPDomainsAreFlags() ? "." : ", one of them in this host version.");
                    return false;
                }
            }
            if (list.type == API_FilltypeID && !ReadFillParts(item, attribute)) {
                error = where + " has an unreadable fill pattern (\"subType\" 0 to 6, \"bitPattern\" of 16 hexadecimal digits, the "
                                "line items, lengths, hotspots, symbol lines and arcs, base64 symbol parts).";
                return false;
            }
            if (list.type == API_CompWallID && !ReadComposite(item, attribute)) {
                error = where + " has unreadable \"skins\" or \"separators\".";
                return false;
            }
            if (list.type == API_PenTableID && !ReadPens(item, attribute)) {
                error = where + " has unreadable \"pens\" (an \"index\", a \"color\", a \"width\" and a \"description\" of at most 127 bytes each).";
                return false;
            }
            if (list.type == API_PenTableID) {
                // The pen table commands find pen n at position n - 1 of the list.
                if (const std::optional<std::string> problem = PenNumberingProblem(attribute.pens)) {
                    error = "The pen table \"" + attribute.name + "\" (" + where + ") " + *problem;
                    return false;
                }
            }
            if (list.type == API_ProfileID) {
                std::string drawingError;
                // The tests stop at the first failure, so drawingError belongs to the part that
                // could not be read.
                if ((item.contains("drawing") && !ProfileDrawingFromJson(item["drawing"], attribute.profileDrawing, drawingError)) ||
                    (item.contains("parameterNames") && !ParameterNamesFromJson(item["parameterNames"], attribute.parameterNames, drawingError))) {
                    error = where + " has an unreadable drawing: " + drawingError + ".";
                    return false;
                }
            }
            std::string fieldError;
            if (!ReadFields(item, FieldsOf(list.type), &attribute.record, fieldError)) {
                error = where + ": " + fieldError + ".";
                return false;
            }
            // Add would replace the earlier attribute without a word, so a repeat is refused here.
            // Only the same type is searched: a layer 1 and a surface 1 can stand side by side.
            if (result.Find(list.type, header.index) != nullptr) {
                error = where + " repeats the index " + std::to_string(header.index) + ".";
                return false;
            }
            // GUIDs are compared across all types, as byGuid_ is one table for the whole store.
            // The null GUID is exempt because Add gives each such attribute a GUID of its own.
            if (header.guid != APINULLGuid && result.FindByGuid(header.guid) != nullptr) {
                error = where + " repeats the identifier of another attribute.";
                return false;
            }
            result.Add(std::move(attribute));
        }
    }
    attributes = std::move(result);
    return true;
}

}  // namespace HostModel
