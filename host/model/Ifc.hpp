#pragma once

// The project's IFC side: the export translators, the IFC properties of elements, and the IFC
// identity of elements (their GlobalIds and IFC types).

#include "ApiTypes.hpp"
#include "Records/Ifc.hpp"
#include "model/Elements.hpp"
#include "model/IfcRelations.hpp"

#include <nlohmann/json.hpp>

#include <optional>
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
    bool absent = false;  // an optional value left out
};

struct IfcProperty {
    std::string propertySet;
    std::string name;
    std::string description;
    API_IFCPropertyKind kind = API_IFCPropertySingleValueKind;
    bool stored = true;  // kept on the element itself, not derived from its type
    IfcValue nominal;    // the single kind's value
    // List and enumerated kinds: their values; table kind: the defining column.
    std::vector<IfcValue> values;
    std::vector<IfcValue> definedValues;  // table kind
    // Bounded kind; absent when not given.
    IfcValue lowerBound;
    IfcValue upperBound;
    IfcValue setPoint;
};

struct ElementIfcProperties {
    API_Guid element{};
    std::vector<IfcProperty> properties;
};

// What an element's IFC identity holds beyond what follows from the element itself. Without an
// entry an element's GlobalId is its own GUID, it has no external GlobalId, and its IFC types
// follow from its element type.
struct ElementIfcIdentity {
    API_Guid element{};
    API_Guid globalId{};    // null: the element's GUID
    API_Guid externalId{};  // the GlobalId of the IFC object it was imported from; null: none
    std::optional<std::string> ifcType;
    std::optional<std::string> typeObjectIfcType;  // empty: no type object
};

struct IfcData {
    std::vector<IfcTranslator> translators;
    std::vector<ElementIfcProperties> elements;
    std::vector<ElementIfcIdentity> identities;
    // The relations each translator sees, and those BCF imports were handed, in the order stored.
    std::vector<TranslatorRelations> relations;
    std::vector<ModelRelations> importedRelations;

    const std::vector<IfcProperty>* PropertiesOf(const API_Guid& element) const;
    // Replaces the property of the same set and name, or adds it at the end.
    void Put(const API_Guid& element, const IfcProperty& property);
    const ElementIfcIdentity* IdentityOf(const API_Guid& element) const;
};

// The most values a property of the project keeps in one list: what a host record carries.
inline constexpr std::size_t kMaxIfcPropertyValues = API_IFCPropertyMaxValues;

// The project file's "ifc": {"translators": [{"id", "name"}], "elementProperties": [{"element",
// "properties": [...]}], "elementIdentities": [{"element", "globalId", "externalId", "ifcType",
// "typeObjectIfcType"}, each but "element" optional]}. A property's values: "nominalValue" for
// the single kind; "values": [value, ...] for the list and enumerated kinds, {"lowerBound",
// "upperBound", "setPoint"} (each optional) for the bounded kind, {"defining": [...], "defined":
// [...]} for the table kind. A value is {"valueType", "primitive", "value"}; "primitive" may be
// left out of a list's values ("value"'s JSON type says it), and a "value" of null is a value
// left out. "relations": [{"translator", "tables"}] and "importedRelations": [{"model", "tables"}]
// (IfcRelationsToJson), each written only when it has entries.
nlohmann::ordered_json IfcToJson(const IfcData& ifc);
bool IfcFromJson(const nlohmann::ordered_json& document, IfcData& ifc, std::string& error);

const char* IfcPropertyKindName(API_IFCPropertyKind kind);

// Whether an element has an IFC object: the model's building elements do, drafting and view
// elements and whatever lies in a layout, worksheet or detail do not.
bool HasIfcObject(const Element& element);
// The IFC entity of an element type and of its type object ("IfcWall", "IfcWallType"); the
// type object's is empty for types that have none.
struct IfcEntities {
    const char* entity;
    const char* typeObject;
};
IfcEntities IfcEntitiesOf(API_ElemTypeID type);

struct ElementIfcIds {
    API_Guid globalId{};
    API_Guid externalId{};  // null: none
};
ElementIfcIds IfcIdsOf(const IfcData& ifc, const Element& element);
std::string IfcTypeOf(const IfcData& ifc, const Element& element);
std::string IfcTypeObjectTypeOf(const IfcData& ifc, const Element& element);

// A GlobalId in IFC's text form: 22 characters of the IFC base-64 alphabet for the 128 bits
// in text order. Reading answers false for anything else.
std::string IfcGlobalIdText(const API_Guid& guid);
bool IfcGlobalIdFromText(const std::string& text, API_Guid& guid);

}  // namespace HostModel
