/*
 * Supplies the record and memo a new element starts from and carries them, with their settings, to
 * and from JSON. Of copies the kept record or builds one with BuiltInToolDefaults; settings and
 * markers lie in maps of their own under the same type key. ToolDefaultsToJson joins the three
 * into one entry per tool, and ToolDefaultsFromJson takes the entry apart again, giving
 * ElementFromJson a copy without the settings members. Both readers build a separate result and
 * assign it last, so a failure leaves the caller's object untouched.
 */
#include "model/ToolDefaults.hpp"

#include "GSRoot/Guid.hpp"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace HostModel {

namespace {

constexpr API_AttributeIndex kDefaultLayer = 1;  // every project's first layer

// A beam or column segment of a basic cross section of the first building material (both
// segment records begin alike).
API_Element Segment(API_ElemTypeID type, double width, double height)
{
    API_Element segment;
    ZeroFill(segment);
    segment.header.typeID = type;
    // Column segments are written through the beam segment as well. The assertion below keeps this
    // valid: the build stops if the two records ever hold the data at different offsets.
    API_AssemblySegmentData& data = segment.beamSegment.assemblySegmentData;
    static_assert(offsetof(API_BeamSegmentType, assemblySegmentData) == offsetof(API_ColumnSegmentType, assemblySegmentData));
    data.modelElemStructureType = 0;
    data.buildingMaterial = 1;
    data.nominalWidth = width;
    data.nominalHeight = height;
    return segment;
}

void SetSolidFillPens(API_HatchType& hatch)
{
    hatch.contPen = 1;
    hatch.fillPen = 1;
    hatch.fillBGPen = 0;
    hatch.fillInd = 1;
    hatch.ltypeInd = 1;
}

std::string GuidText(const API_Guid& guid)
{
    return APIGuid2GSGuid(guid).ToString().ToStdString();
}

// guid is written only after the text has parsed, so on false it keeps its old value. The contains
// test comes first because operator[] on a const object must not be asked for a missing key.
bool ReadGuid(const nlohmann::ordered_json& object, const char* member, API_Guid& guid)
{
    GS::Guid parsed;
    if (!object.contains(member) || !object[member].is_string() || !parsed.ConvertFromString(object[member].get<std::string>().c_str()))
        return false;
    guid = GSGuid2APIGuid(parsed);
    return true;
}

void CopyText(std::u16string_view text, API_UniCharBuffer256& buffer)
{
    // Clearing everything first and copying at most 255 units leaves a closing zero in a buffer of
    // 256, even when the text is cut.
    std::fill(std::begin(buffer), std::end(buffer), u'\0');
    std::copy_n(text.begin(), std::min<std::size_t>(text.size(), 255), buffer);
}

// Shared by the list check in ToolSettingsFromJson and by WithoutToolSettings. A new settings
// member has to be named here too, or it would reach ElementFromJson as part of the record.
constexpr const char* kSettingsMembers[] = {"classifications", "categoryValues", "properties"};

}  // namespace

void ToolSettingsToJson(const ToolSettings& settings, const PropertyStore& properties, nlohmann::ordered_json& entry)
{
    if (!settings.classifications.empty()) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const API_ClassificationPair& pair : settings.classifications)
            list.push_back({{"system", GuidText(pair.system)}, {"item", GuidText(pair.item)}});
        entry["classifications"] = std::move(list);
    }
    if (!settings.categoryValues.empty()) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const API_ElemCategoryValue& value : settings.categoryValues)
            list.push_back({{"category", GuidText(value.category.guid)}, {"value", GuidText(value.guid)}});
        entry["categoryValues"] = std::move(list);
    }
    if (!settings.properties.empty()) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        // A value whose definition the store does not have is left out, since PropertyValueToJson
        // needs the definition. If that happens to all of them, the list is written empty.
        for (const auto& [guid, value] : settings.properties)
            if (const PropertyDefinition* definition = properties.FindDefinition(guid)) {
                nlohmann::ordered_json property = {{"definition", GuidText(guid)}};
                PropertyValueToJson(value, *definition, property);
                list.push_back(std::move(property));
            }
        entry["properties"] = std::move(list);
    }
}

// The messages are the rest of a sentence: ToolDefaultsFromJson puts, say, "Tool default 2 "
// before them and a full stop after.
bool ToolSettingsFromJson(const nlohmann::ordered_json& entry, const PropertyStore& properties, ToolSettings& settings,
                          std::string& error)
{
    ToolSettings result;
    for (const char* member : kSettingsMembers)
        if (entry.contains(member) && !entry[member].is_array()) {
            error = std::string("member \"") + member + "\" is not a list";
            return false;
        }
    if (entry.contains("classifications"))
        for (const auto& pair : entry["classifications"]) {
            API_ClassificationPair read{};
            if (!pair.is_object() || !ReadGuid(pair, "system", read.system) || !ReadGuid(pair, "item", read.item)) {
                error = "has a classification that is not {\"system\", \"item\"} identifiers";
                return false;
            }
            // The last entry of a system wins and stands at the end: systems A, B, A leave B and
            // then the second A. Category values below follow the same rule by category.
            std::erase_if(result.classifications, [&](const API_ClassificationPair& kept) { return kept.system == read.system; });
            result.classifications.push_back(read);
        }
    if (entry.contains("categoryValues"))
        for (const auto& value : entry["categoryValues"]) {
            API_ElemCategoryValue read{};
            if (!value.is_object() || !ReadGuid(value, "category", read.category.guid) || !ReadGuid(value, "value", read.guid)) {
                error = "has a category value that is not {\"category\", \"value\"} identifiers";
                return false;
            }
            std::erase_if(result.categoryValues, [&](const API_ElemCategoryValue& kept) { return kept.category.guid == read.category.guid; });
            result.categoryValues.push_back(read);
        }
    if (entry.contains("properties"))
        for (const auto& property : entry["properties"]) {
            API_Guid guid{};
            const PropertyDefinition* definition = nullptr;
            if (property.is_object() && ReadGuid(property, "definition", guid))
                definition = properties.FindDefinition(guid);
            std::string why;
            // The null test must come first: it keeps properties[guid] from making a slot for an
            // unknown definition. The slot is made before its value is read, but on failure the
            // whole result is dropped. A repeated definition is read into the same slot.
            if (definition == nullptr || !PropertyValueFromJson(property, *definition, result.properties[guid], why)) {
                error = "has a property that is not {\"definition\", \"value\"} with a definition of the project and a value of it";
                return false;
            }
        }
    settings = std::move(result);
    return true;
}

nlohmann::ordered_json WithoutToolSettings(const nlohmann::ordered_json& entry)
{
    nlohmann::ordered_json rest = entry;
    // Erasing by key throws on anything but an object, so another kind of value is passed on
    // unchanged for ElementFromJson to judge.
    if (rest.is_object())
        for (const char* member : kSettingsMembers)
            rest.erase(member);
    return rest;
}

// Starts from an all-zero record, so a field that no case mentions is zero. A type without a case
// gets just its type and the default layer.
Element BuiltInToolDefaults(API_ElemTypeID type)
{
    Element defaults;
    ZeroFill(defaults.record);
    API_Element& record = defaults.record;
    record.header.typeID = type;
    record.header.layer = kDefaultLayer;
    switch (type) {
        case API_HatchID:
            SetSolidFillPens(record.hatch);
            record.hatch.penWeight = 0.25;
            record.hatch.fillCategory = 0;
            break;
        case API_TextID:
            record.text.size = 2.5;
            record.text.pen = 1;
            record.text.anchor = 0;
            record.text.just = 0;
            record.text.spacingFactor = 1.0;
            record.text.nonBreaking = true;
            break;
        case API_PictureID:
            record.picture.anchorPoint = 4;
            record.picture.storageFormat = 5;
            break;
        case API_DrawingID:
            record.drawing.anchorPoint = 4;
            record.drawing.useOwnOrigoAsAnchor = true;
            record.drawing.ratio = 1.0;
            record.drawing.border = true;
            record.drawing.borderPen = 1;
            break;
        case API_MeshID:
            record.mesh.skirt = 2;
            record.mesh.skirtLevel = -1.0;
            record.mesh.buildingMaterial = 1;
            break;
        case API_SlabID:
            record.slab.thickness = 0.3;
            record.slab.referencePlaneLocation = 0;
            record.slab.buildingMaterial = 1;
            record.slab.pen = 1;
            record.slab.floorFillPen = 1;
            record.slab.floorFillInd = 1;
            break;
        case API_ZoneID:
            record.zone.roomHeight = 2.7;
            break;
        case API_LabelID:
            record.label.labelClass = API_TextLabelClass;
            record.label.hasLeaderLine = true;
            record.label.text.size = 2.5;
            record.label.text.pen = 1;
            record.label.text.spacingFactor = 1.0;
            record.label.text.nonBreaking = true;
            break;
        case API_WallID:
            record.wall.thickness = 0.3;
            record.wall.height = 3.0;
            record.wall.referenceLineLocation = 1;
            record.wall.buildingMaterial = 1;
            record.wall.contPen = 1;
            record.wall.contLtype = 1;
            break;
        case API_ColumnID:
            record.column.height = 3.0;
            record.column.coreAnchor = 4;
            // The cross section goes into the memo as one segment, not into the column record; the
            // beam below does likewise with 0.3 by 0.5.
            defaults.memo.subElements.push_back(Segment(API_ColumnSegmentID, 0.3, 0.3));
            break;
        case API_BeamID:
            record.beam.anchorPoint = 4;
            defaults.memo.subElements.push_back(Segment(API_BeamSegmentID, 0.3, 0.5));
            break;
        case API_StairID:
            record.stair.height = 3.0;
            record.stair.width = 1.2;
            // The stair's numbers hang together: 17 risers share the height 3.0 (about 0.176 each)
            // and have 16 treads between them, so the run is 16 * 0.28 = 4.48. When one changes,
            // the riser height, endC and the base line have to follow.
            record.stair.riserNum = 17;
            record.stair.riserHeight = 3.0 / 17;
            record.stair.treadDepth = 0.28;
            record.stair.endC = API_Coord{16 * 0.28, 0.0};
            // A straight flight: the base line from the first riser to the last.
            defaults.memo.coords = {API_Coord{0, 0}, API_Coord{0, 0}, API_Coord{16 * 0.28, 0.0}};
            // Coordinates count from 1, so the first point is a filler. The single ring ends at
            // index 2, and the polygon accordingly has 2 coordinates, 1 ring and no arcs.
            defaults.memo.ringEnds = {0, 2};
            record.stair.baseLine = API_Polygon{2, 1, 0};
            break;
        case API_DimensionID:
            record.dimension.direction = API_Coord{1.0, 0.0};
            record.dimension.defNote = API_NoteType{1, 1, 2.0, 0.0};
            record.dimension.defWitnessVal = 0.5;
            record.dimension.defWitnessForm = 1;
            record.dimension.linePen = 1;
            break;
        case API_WindowID:
            record.window.openingBase.width = 1.2;
            record.window.openingBase.height = 1.5;
            record.window.openingBase.lower = 0.9;
            break;
        case API_DoorID:
            record.door.openingBase.width = 0.9;
            record.door.openingBase.height = 2.1;
            break;
        case API_OpeningID:
            // Placed by the bottom centre of its profile, its altitude above the home story; the
            // profile stands upright across the model's y axis.
            record.opening.width = 1.0;
            record.opening.height = 1.0;
            record.opening.verticalPlacementMode = 1;
            record.opening.anchor = 7;
            // The axes form a right-handed set: the cross product of axisX (-1, 0, 0) and axisY
            // (0, 0, 1) is (0, 1, 0), which is axisZ. A change to one must keep that.
            record.opening.axisX = API_Coord3D{-1, 0, 0};
            record.opening.axisY = API_Coord3D{0, 0, 1};
            record.opening.axisZ = API_Coord3D{0, 1, 0};
            break;
        case API_ObjectID:
        case API_LampID:
            record.object.xRatio = 1.0;
            record.object.yRatio = 1.0;
            record.object.pen = 1;
            record.object.useObjPens = true;
            record.object.useObjLtypes = true;
            record.object.useObjMaterials = true;
            record.object.visibility.showOnHome = true;
            record.object.lightColor = API_RGBColor{1.0, 1.0, 1.0};
            // This is the one value besides the type in which a lamp differs from an object.
            // DefaultMarkerOf falls back on the object case, so changes here reach markers too.
            record.object.lightIsOn = type == API_LampID;
            break;
        case API_CutPlaneID:
            CopyText(u"Section", record.cutPlane.name);
            record.cutPlane.limitedDepth = true;
            break;
        case API_InteriorElevationID:
            CopyText(u"Interior Elevation", record.interiorElevation.name);
            record.interiorElevation.depth = 1.0;
            break;
        default: break;
    }
    // Worked out last, from what the cases put into the memo, so that the header agrees with it: a
    // column or beam has its segment and gets true.
    record.header.hasMemo = defaults.memo.HasPolygon() || !defaults.memo.subElements.empty();
    return defaults;
}

// The answer is a copy, so changing it does not alter the tool until it is given to Set. The
// identifier is cleared here because Set stores the record as given.
Element ToolDefaults::Of(API_ElemTypeID type) const
{
    const auto found = kept_.find(type);
    Element defaults = found != kept_.end() ? found->second : BuiltInToolDefaults(type);
    defaults.record.header.guid = APINULLGuid;
    return defaults;
}

void ToolDefaults::Set(const Element& defaults)
{
    kept_[defaults.record.header.typeID] = defaults;
}

const Element* ToolDefaults::MarkerOf(API_ElemTypeID type) const
{
    const auto found = markers_.find(type);
    return found != markers_.end() ? &found->second : nullptr;
}

// Does not ask HasMainMarker: a type without a marker would get an object record as well, so the
// type has to be tested first.
Element ToolDefaults::DefaultMarkerOf(API_ElemTypeID type) const
{
    if (const Element* kept = MarkerOf(type))
        return *kept;
    return BuiltInToolDefaults(API_ObjectID);
}

bool HasMainMarker(API_ElemTypeID type)
{
    return type == API_DoorID || type == API_WindowID || type == API_CutPlaneID || type == API_InteriorElevationID;
}

// Looking up leaves settings_ as it is, unlike SettingsForChange, which makes an entry. The static
// empty object gives the returned reference something that outlives the call.
const ToolSettings& ToolDefaults::SettingsOf(API_ElemTypeID type) const
{
    static const ToolSettings none;
    const auto found = settings_.find(type);
    return found != settings_.end() ? found->second : none;
}

nlohmann::ordered_json ToolDefaultsToJson(const ToolDefaults& defaults, const PropertyStore& properties)
{
    // Serves as a sorted set of types: the list comes out in type order, and a tool found by more
    // than one loop gives one entry.
    std::map<API_ElemTypeID, bool> tools;
    for (const auto& [type, element] : defaults.Kept())
        tools[type] = true;
    for (const auto& [type, settings] : defaults.KeptSettings())
        if (!settings.Empty())
            tools[type] = true;
    for (const auto& [type, element] : defaults.Kept())
        if (defaults.MarkerOf(type) != nullptr)
            tools[type] = true;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& [type, kept] : tools) {
        // Of also answers for a tool with settings but no kept record. Its built-in record is then
        // written out, and reading the file back makes it a kept one.
        nlohmann::ordered_json entry = ElementToJson(defaults.Of(type));
        ToolSettingsToJson(defaults.SettingsOf(type), properties, entry);
        if (const Element* marker = defaults.MarkerOf(type))
            entry["marker"] = ElementToJson(*marker);
        list.push_back(std::move(entry));
    }
    return list;
}

bool ToolDefaultsFromJson(const nlohmann::ordered_json& document, const PropertyStore& properties, ToolDefaults& defaults,
                          std::string& error)
{
    if (!document.is_array()) {
        error = "The project's \"toolDefaults\" is not a list.";
        return false;
    }
    ToolDefaults result;
    for (std::size_t i = 0; i < document.size(); ++i) {
        Element element;
        ToolSettings settings;
        std::string why;
        // The settings are read only when the record was, so why holds the message of the reader
        // that failed.
        if (!ElementFromJson(WithoutToolSettings(document[i]), element, why) || !ToolSettingsFromJson(document[i], properties, settings, why)) {
            error = "Tool default " + std::to_string(i + 1) + " " + why + ".";
            return false;
        }
        // Set would silently overwrite the earlier entry, so a repeat is caught before it.
        if (result.Kept().count(element.record.header.typeID) != 0) {
            error = "Tool default " + std::to_string(i + 1) + " repeats the tool of an earlier one.";
            return false;
        }
        result.Set(element);
        if (document[i].contains("marker")) {
            Element marker;
            if (!ElementFromJson(document[i]["marker"], marker, why)) {
                error = "Tool default " + std::to_string(i + 1) + "'s marker " + why + ".";
                return false;
            }
            // DefaultMarkerOf hands a kept marker on without clearing its identifier, so it is
            // cleared on the way in.
            marker.record.header.guid = APINULLGuid;
            result.SetMarker(element.record.header.typeID, marker);
        }
        if (!settings.Empty())
            result.SettingsForChange(element.record.header.typeID) = std::move(settings);
    }
    defaults = std::move(result);
    return true;
}

}  // namespace HostModel
