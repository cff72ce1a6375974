/*
 * Holds the rules for an element's IFC identity, entities and properties, and converts them to and
 * from the project's JSON. Questions about an element look for an entry under its identifier first
 * and fall back to what its own identifier or type gives. Reading runs from IfcFromJson down to
 * single values; the inner readers return false with part of a sentence, which the callers
 * complete with the entry's position. The result is gathered apart and replaces the caller's data
 * at the very end, so a failed read changes nothing but the error. Turning GlobalIds into text and
 * back stands on its own and uses no stored data.
 */
#include "model/Ifc.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <utility>

namespace HostModel {

using Json = nlohmann::ordered_json;

namespace {

// Used for writing and for reading, so a name changed here no longer matches existing projects. A
// new kind also needs its case in KindValuesFromJson and KindValuesToJson; without one its values
// would be written as null and skipped on reading.
constexpr std::pair<API_IFCPropertyKind, const char*> kKinds[] = {
    {API_IFCPropertySingleValueKind, "single"},         {API_IFCPropertyListValueKind, "list"},
    {API_IFCPropertyBoundedValueKind, "bounded"},       {API_IFCPropertyEnumeratedValueKind, "enumerated"},
    {API_IFCPropertyTableValueKind, "table"},
};

// The names appear as "primitive" in the project file. PrimitiveOfJson returns names from this
// same set, and ValueFromJson compares against them letter for letter.
constexpr std::pair<API_IFCPropertyPrimitiveType, const char*> kPrimitives[] = {
    {API_IFCPropertyIntegerValue, "integer"}, {API_IFCPropertyRealValue, "real"},
    {API_IFCPropertyBooleanValue, "boolean"}, {API_IFCPropertyLogicalValue, "logical"},
    {API_IFCPropertyStringValue, "text"},
};

const char* PrimitiveName(API_IFCPropertyPrimitiveType primitive)
{
    for (const auto& [value, name] : kPrimitives)
        if (value == primitive)
            return name;
    return "text";
}

std::string GuidText(const API_Guid& guid)
{
    return APIGuid2GSGuid(guid).ToString().ToStdString();
}

Json ValueToJson(const IfcValue& value)
{
    Json out = {{"valueType", value.valueType}, {"primitive", PrimitiveName(value.primitive)}};
    // An absent value still carries its type and primitive, with null in place of the value, so
    // that reading can restore both.
    if (value.absent) {
        out["value"] = nullptr;
        return out;
    }
    switch (value.primitive) {
        case API_IFCPropertyIntegerValue: out["value"] = value.integer; break;
        case API_IFCPropertyRealValue: out["value"] = value.real; break;
        case API_IFCPropertyBooleanValue: out["value"] = value.boolean; break;
        case API_IFCPropertyLogicalValue: out["value"] = value.logical; break;
        case API_IFCPropertyStringValue: out["value"] = value.text; break;
    }
    return out;
}

// The primitive a value's JSON type says, for values written without one.
const char* PrimitiveOfJson(const Json& v)
{
    if (v.is_boolean())
        return "boolean";
    // Must come before the test for any number, which integers pass too: 3 gives "integer", 3.0
    // gives "real". A logical is never inferred, so 2 without a primitive is read as an integer.
    if (v.is_number_integer())
        return "integer";
    if (v.is_number())
        return "real";
    // Null ends here as well, so a null without a primitive becomes an absent text. Lists and
    // objects also end here and are then refused by ValueFromJson, as they hold no string.
    return "text";
}

// what: how the error names the value ("its nominal value", "its value 2", ...).
bool ValueFromJson(const Json& in, IfcValue& value, std::string& error, const std::string& what = "its nominal value",
                   bool primitiveOptional = false)
{
    // A "primitive" that is not a text counts as missing: it is inferred where that is allowed and
    // refused elsewhere.
    const bool hasPrimitive = in.is_object() && in.contains("primitive") && in["primitive"].is_string();
    // "value" has to be present even for an absent value, which is expressed by null and not by
    // leaving the member out. The object test comes first because the lookups behind it need an
    // object.
    if (!in.is_object() || !in.contains("valueType") || !in["valueType"].is_string() || (!hasPrimitive && !primitiveOptional) ||
        !in.contains("value")) {
        error = what + (primitiveOptional ? " needs \"valueType\" and \"value\"" : " needs \"valueType\", \"primitive\" and \"value\"");
        return false;
    }
    value.valueType = in["valueType"].get<std::string>();
    const Json& v = in["value"];
    const std::string primitive = hasPrimitive ? in["primitive"].get<std::string>() : PrimitiveOfJson(v);
    if (v.is_null()) {
        // A value left out keeps the primitive it was given as.
        value.absent = true;
        // The primitive is checked even though there is no value to store, so a misspelt one is
        // refused here too.
        for (const auto& [kind, name] : kPrimitives) {
            if (primitive == name) {
                value.primitive = kind;
                return true;
            }
        }
        error = what + " has the unknown primitive \"" + primitive + "\"";
        return false;
    }
    // Stays false when no name in the table matches, so an unknown primitive with a value gets the
    // same message as a value of the wrong type.
    bool ok = false;
    for (const auto& [kind, name] : kPrimitives) {
        if (primitive != name)
            continue;
        value.primitive = kind;
        switch (kind) {
            case API_IFCPropertyIntegerValue: ok = v.is_number_integer(); if (ok) value.integer = v.get<Int64>(); break;
            // Whole numbers are accepted as reals, so 3 becomes 3.0. The reverse does not hold:
            // 3.0 given as "integer" is refused.
            case API_IFCPropertyRealValue: ok = v.is_number(); if (ok) value.real = v.get<double>(); break;
            case API_IFCPropertyBooleanValue: ok = v.is_boolean(); if (ok) value.boolean = v.get<bool>(); break;
            case API_IFCPropertyLogicalValue:
                // The range is tested at 64 bits, before the value is narrowed to 32. Otherwise
                // 4294967296 would wrap to 0 and pass as a valid logical.
                ok = v.is_number_integer() && v.get<Int64>() >= 0 && v.get<Int64>() <= 2;
                if (ok)
                    value.logical = v.get<Int32>();
                break;
            case API_IFCPropertyStringValue: ok = v.is_string(); if (ok) value.text = v.get<std::string>(); break;
        }
    }
    if (!ok)
        error = what + " does not hold a " + primitive + " value";
    return ok;
}

Json ValuesToJson(const std::vector<IfcValue>& values)
{
    Json list = Json::array();
    for (const IfcValue& value : values)
        list.push_back(ValueToJson(value));
    return list;
}

// what: the values' name ("value", "defining value").
bool ValuesFromJson(const Json& in, const std::string& what, std::vector<IfcValue>& values, std::string& error)
{
    // Values are appended as they are read, so after a failure the list may hold those before the
    // bad one. IfcFromJson then discards the whole result.
    if (!in.is_array()) {
        error = "needs its " + what + "s as a list";
        return false;
    }
    // The limit applies to one list at a time: a table's defining and defined values are counted
    // separately.
    if (in.size() > kMaxIfcPropertyValues) {
        error = "has more than " + std::to_string(kMaxIfcPropertyValues) + " " + what + "s";
        return false;
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        IfcValue value;
        // The phrase passed along makes the message read as "has value 2, which does not hold a
        // real value", counting from 1. The last argument lets these values omit their primitive.
        if (!ValueFromJson(in[i], value, error, "has " + what + " " + std::to_string(i + 1) + ", which", true))
            return false;
        values.push_back(std::move(value));
    }
    return true;
}

// The values of the kinds other than single.
bool KindValuesFromJson(const Json& in, IfcProperty& property, std::string& error)
{
    switch (property.kind) {
        case API_IFCPropertyListValueKind:
        // A missing "values" reads as an empty list, so the property is accepted with no values.
        case API_IFCPropertyEnumeratedValueKind: return ValuesFromJson(in.value("values", Json::array()), "value", property.values, error);
        case API_IFCPropertyBoundedValueKind: {
            // A missing "values" reads as an empty object, which leaves all three bounds absent.
            const Json bounds = in.value("values", Json::object());
            if (!bounds.is_object()) {
                error = "needs its bounds as {\"lowerBound\", \"upperBound\", \"setPoint\"}";
                return false;
            }
            for (const auto& [name, value] : {std::pair{"lowerBound", &property.lowerBound}, std::pair{"upperBound", &property.upperBound},
                                               std::pair{"setPoint", &property.setPoint}}) {
                // Any of the three may be left out. A bound that is present but null also becomes
                // absent, through ValueFromJson, and keeps its type and primitive.
                value->absent = !bounds.contains(name);
                if (!value->absent && !ValueFromJson(bounds[name], *value, error, std::string("has a \"") + name + "\", which", true))
                    return false;
            }
            return true;
        }
        case API_IFCPropertyTableValueKind: {
            const Json table = in.value("values", Json::object());
            if (!table.is_object()) {
                error = "needs its table as {\"defining\", \"defined\"}";
                return false;
            }
            // The defining values share the field that lists and enumerations use; only the
            // defined ones have a field of their own. The second list is not read when the first
            // fails, so the error describes the first failure.
            return ValuesFromJson(table.value("defining", Json::array()), "defining value", property.values, error) &&
                   ValuesFromJson(table.value("defined", Json::array()), "defined value", property.definedValues, error);
        }
        // Single values do not come this way: PropertyFromJson reads them from "nominalValue"
        // before calling here.
        default: return true;
    }
}

// The shape depends on the kind: a list for lists and enumerations, an object for bounds and
// tables. KindValuesFromJson expects the same shapes, so the two must change together.
Json KindValuesToJson(const IfcProperty& property)
{
    switch (property.kind) {
        case API_IFCPropertyListValueKind:
        case API_IFCPropertyEnumeratedValueKind: return ValuesToJson(property.values);
        case API_IFCPropertyBoundedValueKind: {
            Json bounds = Json::object();
            // An absent bound is left out altogether, so its type and primitive are not kept,
            // unlike an absent value in a list, which is written as null.
            for (const auto& [name, value] : {std::pair{"lowerBound", &property.lowerBound}, std::pair{"upperBound", &property.upperBound},
                                               std::pair{"setPoint", &property.setPoint}})
                if (!value->absent)
                    bounds[name] = ValueToJson(*value);
            return bounds;
        }
        case API_IFCPropertyTableValueKind:
            return {{"defining", ValuesToJson(property.values)}, {"defined", ValuesToJson(property.definedValues)}};
        default: return Json();
    }
}

// On failure the property may be partly filled. The caller must drop it, as IfcFromJson does.
bool PropertyFromJson(const Json& in, IfcProperty& property, std::string& error)
{
    if (!in.is_object() || !in.contains("propertySet") || !in["propertySet"].is_string() || !in.contains("name") ||
        !in["name"].is_string() || !in.contains("kind") || !in["kind"].is_string()) {
        error = "needs the texts \"propertySet\", \"name\" and \"kind\"";
        return false;
    }
    property.propertySet = in["propertySet"].get<std::string>();
    property.name = in["name"].get<std::string>();
    property.description = in.value("description", std::string());
    // A property that does not say whether it is stored counts as stored.
    property.stored = in.value("stored", true);
    const std::string kind = in["kind"].get<std::string>();
    bool known = false;
    // The kind has to be settled before the values are read, because it decides which member holds
    // them and in what shape.
    for (const auto& [value, name] : kKinds)
        if (kind == name) {
            property.kind = value;
            known = true;
        }
    if (!known) {
        error = "has the unknown kind \"" + kind + "\"";
        return false;
    }
    // A missing "nominalValue" is passed on as null, which ValueFromJson refuses as not being an
    // object. A single value must name its primitive, while the values of the other kinds may have
    // it inferred.
    if (property.kind == API_IFCPropertySingleValueKind)
        return ValueFromJson(in.contains("nominalValue") ? in["nominalValue"] : Json(), property.nominal, error);
    return KindValuesFromJson(in, property, error);
}

bool IdentityFromJson(const Json& in, ElementIfcIdentity& identity, std::string& error)
{
    // A missing member succeeds and leaves the field as it was; one that is present but is not a
    // readable identifier fails. This is why "element", which is required, is also tested for
    // presence below.
    const auto guid = [&in](const char* name, API_Guid& value) {
        if (!in.contains(name))
            return true;
        GS::Guid parsed;
        if (!in[name].is_string() || !parsed.ConvertFromString(in[name].get<std::string>().c_str()))
            return false;
        value = GSGuid2APIGuid(parsed);
        return true;
    };
    // The optional keeps a text that is missing apart from one that is empty. An empty one is a
    // set value, and IfcTypeOf then returns it in place of the default.
    const auto text = [&in](const char* name, std::optional<std::string>& value) {
        if (!in.contains(name))
            return true;
        if (!in[name].is_string())
            return false;
        value = in[name].get<std::string>();
        return true;
    };
    // The order matters: the object test shields the lookups in the two helpers, and the element
    // is compared with the null identifier after it has been parsed.
    if (!in.is_object() || !in.contains("element") || !guid("element", identity.element) || identity.element == APINULLGuid ||
        !guid("globalId", identity.globalId) || !guid("externalId", identity.externalId) || !text("ifcType", identity.ifcType) ||
        !text("typeObjectIfcType", identity.typeObjectIfcType)) {
        error = "needs an \"element\" identifier, may have the identifiers \"globalId\" and \"externalId\" and the texts "
                "\"ifcType\" and \"typeObjectIfcType\"";
        return false;
    }
    return true;
}

// Null identifiers and unset texts are left out. IdentityFromJson accepts their absence, so they
// come back as the defaults of a new identity.
Json IdentityToJson(const ElementIfcIdentity& identity)
{
    Json out = {{"element", GuidText(identity.element)}};
    if (identity.globalId != APINULLGuid)
        out["globalId"] = GuidText(identity.globalId);
    if (identity.externalId != APINULLGuid)
        out["externalId"] = GuidText(identity.externalId);
    if (identity.ifcType)
        out["ifcType"] = *identity.ifcType;
    if (identity.typeObjectIfcType)
        out["typeObjectIfcType"] = *identity.typeObjectIfcType;
    return out;
}

// IFC's base-64 alphabet of GlobalIds.
constexpr char kGlobalIdDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";

// Gives the bytes with the most significant first, whatever the machine's byte order: a time_low
// of 0x12345678 yields 12, 34, 56, 78. Copying the structure's memory instead would reverse the
// integer fields on a little-endian machine and change the GlobalId text. IfcGlobalIdFromText puts
// the fields together in the same order.
std::array<UInt8, 16> BytesOf(const API_Guid& guid)
{
    return {UInt8(guid.time_low >> 24),          UInt8(guid.time_low >> 16), UInt8(guid.time_low >> 8), UInt8(guid.time_low),
            UInt8(guid.time_mid >> 8),           UInt8(guid.time_mid),       UInt8(guid.time_hi_and_version >> 8),
            UInt8(guid.time_hi_and_version),     guid.clock_seq_and_node[0], guid.clock_seq_and_node[1],
            guid.clock_seq_and_node[2],          guid.clock_seq_and_node[3], guid.clock_seq_and_node[4],
            guid.clock_seq_and_node[5],          guid.clock_seq_and_node[6], guid.clock_seq_and_node[7]};
}


}  // namespace

const char* IfcPropertyKindName(API_IFCPropertyKind kind)
{
    for (const auto& [value, name] : kKinds)
        if (value == kind)
            return name;
    // This name is not in the table, so PropertyFromJson would refuse a property written with it.
    return "unknown";
}

// Walks the list from the start, so the cost grows with the number of identities. The pointer
// leads into the vector and may dangle once identities are added or removed.
const ElementIfcIdentity* IfcData::IdentityOf(const API_Guid& element) const
{
    for (const ElementIfcIdentity& identity : identities)
        if (identity.element == element)
            return &identity;
    return nullptr;
}

bool HasIfcObject(const Element& element)
{
    // An element that names a database has no IFC object, whatever its type.
    if (element.database != APINULLGuid)
        return false;
    switch (element.record.header.typeID) {
        case API_DimensionID:
        case API_RadialDimensionID:
        case API_LevelDimensionID:
        case API_AngleDimensionID:
        case API_TextID:
        case API_LabelID:
        case API_HatchID:
        case API_LineID:
        case API_PolyLineID:
        case API_ArcID:
        case API_CircleID:
        case API_SplineID:
        case API_HotspotID:
        case API_CutPlaneID:
        case API_CameraID:
        case API_CamSetID:
        case API_GroupID:
        case API_SectElemID:
        case API_DrawingID:
        case API_PictureID:
        case API_DetailID:
        case API_ElevationID:
        case API_InteriorElevationID:
        case API_WorksheetID:
        case API_HotlinkID:
        case API_ChangeMarkerID: return false;
        // A type not listed above counts as having an object, which suits IfcEntitiesOf, where an
        // unknown type becomes a proxy.
        default: return true;
    }
}

// Does not ask HasIfcObject: a line or a text gets the proxy entities here too, so a caller that
// cares must ask first.
IfcEntities IfcEntitiesOf(API_ElemTypeID type)
{
    switch (type) {
        case API_WallID: return {"IfcWall", "IfcWallType"};
        case API_ColumnID: return {"IfcColumn", "IfcColumnType"};
        case API_BeamID: return {"IfcBeam", "IfcBeamType"};
        case API_WindowID:
        case API_SkylightID: return {"IfcWindow", "IfcWindowType"};
        case API_DoorID: return {"IfcDoor", "IfcDoorType"};
        case API_ObjectID: return {"IfcFurnishingElement", "IfcFurnishingElementType"};
        case API_LampID: return {"IfcLightFixture", "IfcLightFixtureType"};
        case API_SlabID: return {"IfcSlab", "IfcSlabType"};
        case API_RoofID: return {"IfcRoof", "IfcRoofType"};
        case API_MeshID: return {"IfcGeographicElement", "IfcGeographicElementType"};
        case API_ZoneID: return {"IfcSpace", "IfcSpaceType"};
        case API_CurtainWallID: return {"IfcCurtainWall", "IfcCurtainWallType"};
        case API_StairID: return {"IfcStair", "IfcStairType"};
        case API_RailingID: return {"IfcRailing", "IfcRailingType"};
        // Openings have no type object, so IfcTypeObjectTypeOf returns an empty text for them
        // unless an identity sets one.
        case API_OpeningID: return {"IfcOpeningElement", ""};
        default: return {"IfcBuildingElementProxy", "IfcBuildingElementProxyType"};
    }
}

// Without an identity the element's own identifier serves as the GlobalId and the external one is
// null. An identity that holds just an external identifier keeps the element's own as GlobalId.
ElementIfcIds IfcIdsOf(const IfcData& ifc, const Element& element)
{
    ElementIfcIds ids{element.record.header.guid, APINULLGuid};
    if (const ElementIfcIdentity* identity = ifc.IdentityOf(element.record.header.guid)) {
        if (identity->globalId != APINULLGuid)
            ids.globalId = identity->globalId;
        ids.externalId = identity->externalId;
    }
    return ids;
}

std::string IfcTypeOf(const IfcData& ifc, const Element& element)
{
    const ElementIfcIdentity* identity = ifc.IdentityOf(element.record.header.guid);
    return identity != nullptr && identity->ifcType ? *identity->ifcType : IfcEntitiesOf(element.record.header.typeID).entity;
}

// Decided apart from IfcTypeOf: a wall whose identity sets just ifcType to "IfcBeam" still gets
// "IfcWallType" here.
std::string IfcTypeObjectTypeOf(const IfcData& ifc, const Element& element)
{
    const ElementIfcIdentity* identity = ifc.IdentityOf(element.record.header.guid);
    return identity != nullptr && identity->typeObjectIfcType ? *identity->typeObjectIfcType
                                                              : IfcEntitiesOf(element.record.header.typeID).typeObject;
}

// The 128 bits as one number written in base 64: two digits' worth (4 values) first, then 21
// digits of 6 bits each.
std::string IfcGlobalIdText(const API_Guid& guid)
{
    const std::array<UInt8, 16> bytes = BytesOf(guid);
    UInt64 high = 0;
    UInt64 low = 0;
    // Gathers bytes 0 to 7 in high and 8 to 15 in low, so the pair acts as one 128-bit number.
    for (std::size_t i = 0; i < 8; ++i) {
        high = (high << 8) | bytes[i];
        low = (low << 8) | bytes[i + 8];
    }
    std::string text(22, '0');
    // Fills the text from its last digit to its first. The decrement sits in the test because an
    // unsigned index cannot go below zero.
    for (std::size_t i = 22; i-- > 0;) {
        text[i] = kGlobalIdDigits[low & 0x3F];
        // Shifts the pair right by 6: the lowest 6 bits of high move to the top of low, hence 58,
        // which is 64 - 6. This has to happen before high itself is shifted, or those bits are
        // lost. If the number is 64, the first round writes '0' and leaves 1, the second writes
        // '1', and the text ends in "10".
        low = (low >> 6) | (high << 58);
        high >>= 6;
    }
    return text;
}

// The reverse of IfcGlobalIdText. The identifier is written after the whole text has passed, so on
// false it is unchanged.
bool IfcGlobalIdFromText(const std::string& text, API_Guid& guid)
{
    if (text.size() != 22)
        return false;
    UInt64 high = 0;
    UInt64 low = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* digit = std::strchr(kGlobalIdDigits, text[i]);
        // strchr also finds the terminating zero, so a zero character inside the text needs its
        // own test. The first digit may be at most 3, because 22 digits of 6 bits make 132 bits, 4
        // more than fit: a text starting with '4' is refused where its top bit would otherwise
        // drop out.
        if (text[i] == '\0' || digit == nullptr || (i == 0 && digit - kGlobalIdDigits > 3))
            return false;
        // Shifts the pair left by 6. High takes the top 6 bits of low before low is shifted and
        // receives the new digit.
        high = (high << 6) | (low >> 58);
        low = (low << 6) | static_cast<UInt64>(digit - kGlobalIdDigits);
    }
    std::array<UInt8, 16> bytes{};
    // Takes bytes from the low end of each half: the first round fills bytes 7 and 15, the last
    // fills 0 and 8.
    for (std::size_t i = 0; i < 8; ++i) {
        bytes[7 - i] = UInt8(high >> (8 * i));
        bytes[15 - i] = UInt8(low >> (8 * i));
    }
    // The casts come before the shifts because a byte is promoted to a signed int, and one of 0x80
    // or more shifted by 24 would not fit in it.
    guid.time_low = (UInt32(bytes[0]) << 24) | (UInt32(bytes[1]) << 16) | (UInt32(bytes[2]) << 8) | bytes[3];
    guid.time_mid = UInt16((bytes[4] << 8) | bytes[5]);
    guid.time_hi_and_version = UInt16((bytes[6] << 8) | bytes[7]);
    std::copy(bytes.begin() + 8, bytes.end(), guid.clock_seq_and_node.begin());
    return true;
}

// Null means that the element has no entry; an entry without properties gives a pointer to an
// empty list. A later Put may move the entries and leave the pointer dangling.
const std::vector<IfcProperty>* IfcData::PropertiesOf(const API_Guid& element) const
{
    for (const ElementIfcProperties& entry : elements)
        if (entry.element == element)
            return &entry.properties;
    return nullptr;
}

// A property is identified by its set and name together, so the same name in another set is a
// separate one. Replacing overwrites kind, values and description and keeps the property's place
// in the list.
void IfcData::Put(const API_Guid& element, const IfcProperty& property)
{
    auto entry = std::find_if(elements.begin(), elements.end(), [&](const ElementIfcProperties& e) { return e.element == element; });
    if (entry == elements.end()) {
        elements.push_back({element, {}});
        // The iterator is taken anew because push_back may have moved the vector's storage.
        entry = elements.end() - 1;
    }
    for (IfcProperty& kept : entry->properties) {
        if (kept.propertySet == property.propertySet && kept.name == property.name) {
            kept = property;
            return;
        }
    }
    entry->properties.push_back(property);
}

namespace {

// A list of {owner: text, "tables": relations}.
template <typename Entry>
bool ReadRelationsList(const Json& document, const char* member, const char* owner, std::vector<Entry>& list, std::string& error)
{
    // A project without this member is read as having an empty list.
    const Json entries = document.value(member, Json::array());
    if (!entries.is_array()) {
        error = std::string("The project's IFC \"") + member + "\" must be a list.";
        return false;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Json& entry = entries[i];
        const std::string where = std::string("IFC ") + member + " entry " + std::to_string(i + 1);
        if (!entry.is_object() || !entry.contains(owner) || !entry[owner].is_string() || !entry.contains("tables")) {
            error = where + " needs the text \"" + owner + "\" and \"tables\".";
            return false;
        }
        Entry read;
        // The choice is made at compile time because the branch not taken names a field that the
        // other entry type need not have. A further entry type would fall into the branch for
        // models.
        if constexpr (std::is_same_v<Entry, TranslatorRelations>)
            read.translator = entry[owner].get<std::string>();
        else
            read.model = entry[owner].get<std::string>();
        if (!IfcRelationsFromJson(entry["tables"], read.relations, error)) {
            // The reader of the tables has put its message in error; the position is added in
            // front of it.
            error = where + ": " + error;
            return false;
        }
        list.push_back(std::move(read));
    }
    return true;
}

}  // namespace

Json IfcToJson(const IfcData& ifc)
{
    Json translators = Json::array();
    for (const IfcTranslator& translator : ifc.translators)
        translators.push_back({{"id", translator.id}, {"name", translator.name}});
    Json elements = Json::array();
    for (const ElementIfcProperties& entry : ifc.elements) {
        Json properties = Json::array();
        for (const IfcProperty& property : entry.properties) {
            Json out = {{"propertySet", property.propertySet},
                        {"name", property.name},
                        {"description", property.description},
                        {"kind", IfcPropertyKindName(property.kind)},
                        {"stored", property.stored}};
            // The member's name follows the kind, as PropertyFromJson expects: "nominalValue" for
            // a single value, "values" for the rest.
            if (property.kind == API_IFCPropertySingleValueKind)
                out["nominalValue"] = ValueToJson(property.nominal);
            else
                out["values"] = KindValuesToJson(property);
            properties.push_back(out);
        }
        elements.push_back({{"element", GuidText(entry.element)}, {"properties", properties}});
    }
    Json identities = Json::array();
    for (const ElementIfcIdentity& identity : ifc.identities)
        identities.push_back(IdentityToJson(identity));
    Json out = {{"translators", translators}, {"elementProperties", elements}, {"elementIdentities", identities}};
    // The two lists of relations are written just when they hold something, while the three lists
    // before them appear even when empty. ReadRelationsList takes a missing member as an empty
    // list, so nothing is lost.
    if (!ifc.relations.empty()) {
        Json relations = Json::array();
        for (const TranslatorRelations& entry : ifc.relations)
            relations.push_back({{"translator", entry.translator}, {"tables", IfcRelationsToJson(entry.relations)}});
        out["relations"] = relations;
    }
    if (!ifc.importedRelations.empty()) {
        Json imported = Json::array();
        for (const ModelRelations& entry : ifc.importedRelations)
            imported.push_back({{"model", entry.model}, {"tables", IfcRelationsToJson(entry.relations)}});
        out["importedRelations"] = imported;
    }
    return out;
}

bool IfcFromJson(const Json& document, IfcData& ifc, std::string& error)
{
    IfcData result;
    if (!document.is_object()) {
        error = "The project's \"ifc\" is not an object.";
        return false;
    }
    const Json translators = document.value("translators", Json::array());
    const Json elements = document.value("elementProperties", Json::array());
    if (!translators.is_array() || !elements.is_array()) {
        error = "The project's IFC translators and element properties must be lists.";
        return false;
    }
    for (std::size_t i = 0; i < translators.size(); ++i) {
        const Json& entry = translators[i];
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string() || !entry.contains("name") ||
            !entry["name"].is_string() || entry["id"].get<std::string>().empty()) {
            error = "IFC translator " + std::to_string(i + 1) + " needs the texts \"id\" (not empty) and \"name\".";
            return false;
        }
        const std::string id = entry["id"].get<std::string>();
        // Relations refer to a translator by this identifier, so two alike would make the
        // reference ambiguous.
        if (std::any_of(result.translators.begin(), result.translators.end(), [&id](const IfcTranslator& t) { return t.id == id; })) {
            error = "IFC translator " + std::to_string(i + 1) + " repeats the identifier of another.";
            return false;
        }
        result.translators.push_back({id, entry["name"].get<std::string>()});
    }
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Json& entry = elements[i];
        const std::string where = "IFC properties entry " + std::to_string(i + 1);
        GS::Guid guid;
        if (!entry.is_object() || !entry.contains("element") || !entry["element"].is_string() ||
            !guid.ConvertFromString(entry["element"].get<std::string>().c_str()) || !entry.contains("properties") ||
            !entry["properties"].is_array()) {
            error = where + " needs an \"element\" identifier and a list of \"properties\".";
            return false;
        }
        ElementIfcProperties properties{GSGuid2APIGuid(guid), {}};
        for (std::size_t p = 0; p < entry["properties"].size(); ++p) {
            IfcProperty property;
            std::string why;
            // A fresh text receives the property's message, so error is written just once, with
            // the entry and property numbers, as in "IFC properties entry 2, property 1 has the
            // unknown kind".
            if (!PropertyFromJson(entry["properties"][p], property, why)) {
                error = where + ", property " + std::to_string(p + 1) + " " + why + ".";
                return false;
            }
            properties.properties.push_back(std::move(property));
        }
        result.elements.push_back(std::move(properties));
    }
    const Json identities = document.value("elementIdentities", Json::array());
    if (!identities.is_array()) {
        error = "The project's IFC element identities must be a list.";
        return false;
    }
    for (std::size_t i = 0; i < identities.size(); ++i) {
        ElementIfcIdentity identity;
        std::string why;
        if (!IdentityFromJson(identities[i], identity, why)) {
            error = "IFC identity " + std::to_string(i + 1) + " " + why + ".";
            return false;
        }
        // Looks among the identities read so far, so the later of two is reported. IdentityOf
        // stops at the first match and would never reach a second.
        if (result.IdentityOf(identity.element) != nullptr) {
            error = "IFC identity " + std::to_string(i + 1) + " repeats the element of another.";
            return false;
        }
        result.identities.push_back(std::move(identity));
    }
    // The second list is not read when the first fails, and the error is already a full sentence.
    if (!ReadRelationsList(document, "relations", "translator", result.relations, error) ||
        !ReadRelationsList(document, "importedRelations", "model", result.importedRelations, error))
        return false;
    // Can run only after both the translators and the relations are read. Imported relations are
    // not checked in this way, since they name a model and not a translator.
    for (const TranslatorRelations& entry : result.relations)
        if (std::none_of(result.translators.begin(), result.translators.end(), [&](const IfcTranslator& t) { return t.id == entry.translator; })) {
            error = "The IFC relations of '" + entry.translator + "' belong to no translator of the project.";
            return false;
        }
    ifc = std::move(result);
    return true;
}

}  // namespace HostModel
