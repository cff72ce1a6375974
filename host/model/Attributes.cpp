#include "model/Attributes.hpp"

#include "model/RecordFields.hpp"

#include "GSRoot/UniString.hpp"

#include <algorithm>
#include <cstring>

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
};

#define F(Record, member) OMBRAVO_RECORD_FIELD(Record, #member, member)

const std::vector<RecordField>& FieldsOf(API_AttrTypeID type)
{
    static const std::vector<RecordField> layer = {F(API_LayerType, conClassId)};
    static const std::vector<RecordField> surface = {
        F(API_MaterialType, mtype),       F(API_MaterialType, ambientPc),   F(API_MaterialType, diffusePc),
        F(API_MaterialType, specularPc),  F(API_MaterialType, transpPc),    F(API_MaterialType, shine),
        F(API_MaterialType, transpAtt),   F(API_MaterialType, emissionAtt), F(API_MaterialType, surfaceRGB),
        F(API_MaterialType, specularRGB), F(API_MaterialType, emissionRGB)};
    static const std::vector<RecordField> buildingMaterial = {
        F(API_BuildingMaterialType, cutFill), F(API_BuildingMaterialType, cutMaterial),
        F(API_BuildingMaterialType, cutFillPen), F(API_BuildingMaterialType, cutFillBackgroundPen),
        F(API_BuildingMaterialType, connPriority)};
    static const std::vector<RecordField> none;
    switch (type) {
        case API_LayerID: return layer;
        case API_MaterialID: return surface;
        case API_BuildingMaterialID: return buildingMaterial;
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

}  // namespace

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

const Attribute& AttributeStore::Add(Attribute attribute)
{
    API_Attr_Head& header = attribute.record.header;
    if (header.index <= 0) {
        API_AttributeIndex highest = 0;
        for (const Attribute* other : OfType(header.typeID))
            highest = std::max(highest, other->record.header.index);
        header.index = highest + 1;
    }
    if (header.guid == APINULLGuid)
        header.guid = GSGuid2APIGuid(GS::Guid::Generate());
    header.uniStringNamePtr = nullptr;
    std::memset(header.name, 0, sizeof header.name);
    GS::UniString(attribute.name.c_str(), CC_UTF8).CopyToCharBuffer(header.name, sizeof header.name, CC_UTF8);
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
            WriteFields(&attribute->record, FieldsOf(list.type), item);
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
