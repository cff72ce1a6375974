#include "model/Ifc.hpp"

#include <algorithm>

namespace HostModel {

using Json = nlohmann::ordered_json;

namespace {

constexpr std::pair<API_IFCPropertyKind, const char*> kKinds[] = {
    {API_IFCPropertySingleValueKind, "single"},         {API_IFCPropertyListValueKind, "list"},
    {API_IFCPropertyBoundedValueKind, "bounded"},       {API_IFCPropertyEnumeratedValueKind, "enumerated"},
    {API_IFCPropertyTableValueKind, "table"},
};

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
    switch (value.primitive) {
        case API_IFCPropertyIntegerValue: out["value"] = value.integer; break;
        case API_IFCPropertyRealValue: out["value"] = value.real; break;
        case API_IFCPropertyBooleanValue: out["value"] = value.boolean; break;
        case API_IFCPropertyLogicalValue: out["value"] = value.logical; break;
        case API_IFCPropertyStringValue: out["value"] = value.text; break;
    }
    return out;
}

bool ValueFromJson(const Json& in, IfcValue& value, std::string& error)
{
    if (!in.is_object() || !in.contains("valueType") || !in["valueType"].is_string() || !in.contains("primitive") ||
        !in["primitive"].is_string() || !in.contains("value")) {
        error = "its nominal value needs \"valueType\", \"primitive\" and \"value\"";
        return false;
    }
    value.valueType = in["valueType"].get<std::string>();
    const std::string primitive = in["primitive"].get<std::string>();
    const Json& v = in["value"];
    bool ok = false;
    for (const auto& [kind, name] : kPrimitives) {
        if (primitive != name)
            continue;
        value.primitive = kind;
        switch (kind) {
            case API_IFCPropertyIntegerValue: ok = v.is_number_integer(); if (ok) value.integer = v.get<Int64>(); break;
            case API_IFCPropertyRealValue: ok = v.is_number(); if (ok) value.real = v.get<double>(); break;
            case API_IFCPropertyBooleanValue: ok = v.is_boolean(); if (ok) value.boolean = v.get<bool>(); break;
            case API_IFCPropertyLogicalValue:
                ok = v.is_number_integer() && v.get<Int64>() >= 0 && v.get<Int64>() <= 2;
                if (ok)
                    value.logical = v.get<Int32>();
                break;
            case API_IFCPropertyStringValue: ok = v.is_string(); if (ok) value.text = v.get<std::string>(); break;
        }
    }
    if (!ok)
        error = "its nominal value does not hold a " + primitive + " value";
    return ok;
}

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
    property.stored = in.value("stored", true);
    const std::string kind = in["kind"].get<std::string>();
    bool known = false;
    for (const auto& [value, name] : kKinds)
        if (kind == name) {
            property.kind = value;
            known = true;
        }
    if (!known) {
        error = "has the unknown kind \"" + kind + "\"";
        return false;
    }
    if (property.kind == API_IFCPropertySingleValueKind)
        return ValueFromJson(in.contains("nominalValue") ? in["nominalValue"] : Json(), property.nominal, error);
    property.values = in.value("values", Json());
    return true;
}

}  // namespace

const char* IfcPropertyKindName(API_IFCPropertyKind kind)
{
    for (const auto& [value, name] : kKinds)
        if (value == kind)
            return name;
    return "unknown";
}

const std::vector<IfcProperty>* IfcData::PropertiesOf(const API_Guid& element) const
{
    for (const ElementIfcProperties& entry : elements)
        if (entry.element == element)
            return &entry.properties;
    return nullptr;
}

void IfcData::Put(const API_Guid& element, const IfcProperty& property)
{
    auto entry = std::find_if(elements.begin(), elements.end(), [&](const ElementIfcProperties& e) { return e.element == element; });
    if (entry == elements.end()) {
        elements.push_back({element, {}});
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
            if (property.kind == API_IFCPropertySingleValueKind)
                out["nominalValue"] = ValueToJson(property.nominal);
            else if (!property.values.is_null())
                out["values"] = property.values;
            properties.push_back(out);
        }
        elements.push_back({{"element", GuidText(entry.element)}, {"properties", properties}});
    }
    return {{"translators", translators}, {"elementProperties", elements}};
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
            if (!PropertyFromJson(entry["properties"][p], property, why)) {
                error = where + ", property " + std::to_string(p + 1) + " " + why + ".";
                return false;
            }
            properties.properties.push_back(std::move(property));
        }
        result.elements.push_back(std::move(properties));
    }
    ifc = std::move(result);
    return true;
}

}  // namespace HostModel
