#pragma once

// The project's IFC side: the export translators and the IFC properties kept on elements.

#include "ApiTypes.hpp"
#include "Records/Ifc.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace HostModel {

struct IfcTranslator {
    std::string id;  // what the translator's identifier handle holds
    std::string name;
};

struct IfcValue {
    std::string valueType;  // "IfcReal", "IfcLabel", ...
    API_IFCPropertyPrimitiveType primitive = API_IFCPropertyStringValue;
    Int64 integer = 0;
    double real = 0.0;
    bool boolean = false;
    Int32 logical = 0;
    std::string text;
};

struct IfcProperty {
    std::string propertySet;
    std::string name;
    std::string description;
    API_IFCPropertyKind kind = API_IFCPropertySingleValueKind;
    bool stored = true;  // kept on the element itself, not derived from its type
    IfcValue nominal;    // the single kind's value
    // The values of the other kinds, kept as the project file has them.
    nlohmann::ordered_json values;
};

struct ElementIfcProperties {
    API_Guid element{};
    std::vector<IfcProperty> properties;
};

struct IfcData {
    std::vector<IfcTranslator> translators;
    std::vector<ElementIfcProperties> elements;

    const std::vector<IfcProperty>* PropertiesOf(const API_Guid& element) const;
    // Replaces the property of the same set and name, or adds it at the end.
    void Put(const API_Guid& element, const IfcProperty& property);
};

// The project file's "ifc": {"translators": [{"id", "name"}], "elementProperties": [{"element",
// "properties": [...]}]}.
nlohmann::ordered_json IfcToJson(const IfcData& ifc);
bool IfcFromJson(const nlohmann::ordered_json& document, IfcData& ifc, std::string& error);

const char* IfcPropertyKindName(API_IFCPropertyKind kind);

}  // namespace HostModel
