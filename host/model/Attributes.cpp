#include "model/Attributes.hpp"

#include "model/Base64.hpp"
#include "model/RecordFields.hpp"

#include "GSRoot/UniString.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace DevHost {
Int32 HostMajorVersion();
}

namespace HostModel {

namespace {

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
};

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

bool HoldsDomainFlag(const API_MEPSystemType& system, API_MEPDomainID domain)
{
    switch (domain) {
        case API_MEPVentilationDomain: return system.isForVentilation;
        case API_MEPPipingDomain: return system.isForPiping;
        case API_MEPCableCarrierDomain: return system.isForCableCarrier;
    }
    return false;
}

bool* MEPDomainFlag(API_MEPSystemType& system, API_MEPDomainID domain)
{
    switch (domain) {
        case API_MEPVentilationDomain: return &system.isForVentilation;
        case API_MEPPipingDomain: return &system.isForPiping;
        case API_MEPCableCarrierDomain: return &system.isForCableCarrier;
    }
    return nullptr;
}

#define F(Record, member) OMBRAVO_RECORD_FIELD(Record, #member, member)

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
    static const std::vector<RecordField> lineType = {
        F(API_LinetypeType, defineScale), F(API_LinetypeType, period), F(API_LinetypeType, height),
        F(API_LinetypeType, type), F(API_LinetypeType, nItems)};
    static const std::vector<RecordField> zoneCategory = {
        F(API_ZoneCatType, code), F(API_ZoneCatType, stampName), F(API_ZoneCatType, stampMainGuid),
        F(API_ZoneCatType, stampRevisionGuid), F(API_ZoneCatType, color)};
    static const std::vector<RecordField> mepSystem = {
        F(API_MEPSystemType, contourPen), F(API_MEPSystemType, fillPen), F(API_MEPSystemType, fillBackgroundPen),
        F(API_MEPSystemType, centerLinePen), F(API_MEPSystemType, fillIndex), F(API_MEPSystemType, centerLineTypeIndex)};
    static const std::vector<RecordField> none;
    switch (type) {
        case API_LayerID: return layer;
        case API_MaterialID: return surface;
        case API_BuildingMaterialID: return buildingMaterial;
        case API_LinetypeID: return lineType;
        case API_ZoneCatID: return zoneCategory;
        case API_MEPSystemID: return mepSystem;
        default: return none;
    }
}

#undef F

// The layers of a layer combination; the layers themselves are read first.
bool ReadLayerStates(const nlohmann::ordered_json& item, const AttributeStore& read, std::vector<LayerState>& states)
{
    const auto layers = item.find("layers");
    if (layers == item.end())
        return true;
    if (!layers->is_array())
        return false;
    for (const auto& layer : *layers) {
        if (!layer.is_object() || !layer.contains("index") || !layer["index"].is_number_integer() ||
            read.Find(API_LayerID, layer["index"].get<API_AttributeIndex>()) == nullptr)
            return false;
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

bool CoordMember(const nlohmann::ordered_json& item, const char* name, API_Coord& out)
{
    const auto found = item.find(name);
    if (found == item.end())
        return true;
    return found->is_object() && NumberMember(*found, "x", out.x) && NumberMember(*found, "y", out.y);
}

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

}  // namespace

void ClearRecordPointers(API_Attribute& record)
{
    record.header.uniStringNamePtr = nullptr;
    switch (record.header.typeID) {
        case API_MaterialID: record.material.texture.fileLoc = nullptr; break;
        case API_BuildingMaterialID:
            record.buildingMaterial.id = nullptr;
            record.buildingMaterial.manufacturer = nullptr;
            record.buildingMaterial.description = nullptr;
            break;
        default: break;
    }
}

std::vector<std::string> MEPSystemDomainNames(const API_MEPSystemType& system)
{
    std::vector<std::string> names;
    for (const auto& [domain, name] : kMEPDomains) {
        if (MEPDomainsAreFlags() ? HoldsDomainFlag(system, domain) : system.domain == domain)
            names.emplace_back(name);
    }
    return names;
}

bool SetMEPSystemDomains(const std::vector<std::string>& names, API_MEPSystemType& system)
{
    if (!MEPDomainsAreFlags() && names.size() > 1)
        return false;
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

const Attribute* AttributeStore::Find(API_AttrTypeID type, API_AttributeIndex index) const
{
    for (const Attribute& attribute : attributes_)
        if (attribute.record.header.typeID == type && attribute.record.header.index == index)
            return &attribute;
    return nullptr;
}

Attribute* AttributeStore::Find(API_AttrTypeID type, API_AttributeIndex index)
{
    return const_cast<Attribute*>(static_cast<const AttributeStore*>(this)->Find(type, index));
}

const Attribute* AttributeStore::FindByGuid(const API_Guid& guid) const
{
    for (const Attribute& attribute : attributes_)
        if (attribute.record.header.guid == guid)
            return &attribute;
    return nullptr;
}

const Attribute* AttributeStore::FindByName(API_AttrTypeID type, const std::string& name) const
{
    for (const Attribute& attribute : attributes_)
        if (attribute.record.header.typeID == type && attribute.name == name)
            return &attribute;
    return nullptr;
}

std::vector<const Attribute*> AttributeStore::OfType(API_AttrTypeID type) const
{
    std::vector<const Attribute*> result;
    for (const Attribute& attribute : attributes_)
        if (attribute.record.header.typeID == type)
            result.push_back(&attribute);
    return result;
}

bool AttributeStore::Remove(API_AttrTypeID type, API_AttributeIndex index)
{
    const auto found = std::find_if(attributes_.begin(), attributes_.end(), [&](const Attribute& attribute) {
        return attribute.record.header.typeID == type && attribute.record.header.index == index;
    });
    if (found == attributes_.end())
        return false;
    attributes_.erase(found);
    if (type == API_LayerID) {
        for (Attribute& combination : attributes_) {
            if (combination.record.header.typeID != API_LayerCombID)
                continue;
            std::erase_if(combination.layerStates, [index](const LayerState& state) { return state.layer == index; });
            combination.record.layerComb.layerCount = static_cast<Int32>(combination.layerStates.size());
        }
    }
    return true;
}

const Attribute& AttributeStore::Add(Attribute attribute)
{
    ClearRecordPointers(attribute.record);
    API_Attr_Head& header = attribute.record.header;
    if (header.index <= 0) {
        API_AttributeIndex highest = 0;
        for (const Attribute* other : OfType(header.typeID))
            highest = std::max(highest, other->record.header.index);
        header.index = highest + 1;
    }
    if (header.guid == APINULLGuid)
        header.guid = GSGuid2APIGuid(GS::Guid::Generate());
    std::memset(header.name, 0, sizeof header.name);
    GS::UniString(attribute.name.c_str(), CC_UTF8).CopyToCharBuffer(header.name, sizeof header.name, CC_UTF8);
    if (header.typeID == API_LayerCombID)
        attribute.record.layerComb.layerCount = static_cast<Int32>(attribute.layerStates.size());
    attributes_.push_back(std::move(attribute));
    return attributes_.back();
}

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
            if (list.type == API_LayerID) {
                item["hidden"] = (header.flags & APILay_Hidden) != 0;
                item["locked"] = (header.flags & APILay_Locked) != 0;
                item["wireframe"] = (header.flags & APILay_ForceToWire) != 0;
            }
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
            if (list.type == API_LinetypeID) {
                item["fixedScale"] = (header.flags & APILine_FixScale) != 0;
                item["scaleWithPlan"] = (header.flags & APILine_ScaleWithPlan) != 0;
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
            items.push_back(item);
        }
        out[list.member] = items;
    }
    return out;
}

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
            if (!item.is_object() || !item.contains("index") || !item["index"].is_number_integer() || !item.contains("name") ||
                !item["name"].is_string()) {
                error = where + " needs an integer \"index\" and a text \"name\".";
                return false;
            }
            Attribute attribute;
            ZeroFill(attribute.record);
            API_Attr_Head& header = attribute.record.header;
            header.typeID = list.type;
            header.index = item["index"].get<API_AttributeIndex>();
            attribute.name = item["name"].get<std::string>();
            if (item.contains("guid")) {
                GS::Guid guid;
                if (!item["guid"].is_string() || !guid.ConvertFromString(item["guid"].get<std::string>().c_str())) {
                    error = where + " has an unreadable \"guid\".";
                    return false;
                }
                header.guid = GSGuid2APIGuid(guid);
            }
            if (list.type == API_LayerID) {
                header.flags = (item.value("hidden", false) ? APILay_Hidden : 0) | (item.value("locked", false) ? APILay_Locked : 0) |
                               (item.value("wireframe", false) ? APILay_ForceToWire : 0);
            }
            if (list.type == API_LayerCombID && !ReadLayerStates(item, result, attribute.layerStates)) {
                error = where + " needs \"layers\" of layers of the project, each with an integer \"index\".";
                return false;
            }
            if (list.type == API_LinetypeID) {
                header.flags = (item.value("fixedScale", false) ? APILine_FixScale : 0) |
                               (item.value("scaleWithPlan", false) ? APILine_ScaleWithPlan : 0);
                if (!ReadLineItems(item, attribute)) {
                    error = where + " has unreadable \"dashItems\" or \"lineItems\".";
                    return false;
                }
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
            std::string fieldError;
            if (!ReadFields(item, FieldsOf(list.type), &attribute.record, fieldError)) {
                error = where + ": " + fieldError + ".";
                return false;
            }
            if (result.Find(list.type, header.index) != nullptr) {
                error = where + " repeats the index " + std::to_string(header.index) + ".";
                return false;
            }
            result.Add(std::move(attribute));
        }
    }
    attributes = std::move(result);
    return true;
}

}  // namespace HostModel
