#pragma once

// The project's properties: groups (built-in and custom), the definitions in them, and the values
// that elements and attributes hold beside their definitions' defaults. Texts are UTF-8.
//
// Availability: a built-in definition is available for every element; a custom one for the
// elements classified with one of the items it lists. Attributes carry no classifications: every
// definition is available for them. The host computes no expressions: a property whose definition
// is expression-based has no value (not evaluated) unless the owner holds one of its own.

#include "ApiTypes.hpp"
#include "Records/Properties.hpp"
#include "model/Classifications.hpp"
#include "model/IdentifiedList.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace HostModel {

struct PropertyVariant {
    API_VariantType type = API_PropertyUndefinedValueType;
    Int32 integer = 0;
    double real = 0.0;
    bool boolean = false;
    std::string text;
    API_Guid guid{};

    friend bool operator==(const PropertyVariant&, const PropertyVariant&) = default;
};

// A value: its status and, while it is normal, one variant for a single value or choice and any
// number for a list or a multiple choice (a choice is the key of an enumeration value).
struct PropertyValue {
    API_VariantStatus status = API_VariantStatusNull;
    std::vector<PropertyVariant> variants;

    friend bool operator==(const PropertyValue&, const PropertyValue&) = default;
};

struct PropertyEnumValue {
    API_Guid key{};
    std::string displayValue;
    std::optional<std::string> nonLocalizedValue;
};

struct PropertyGroup {
    API_Guid guid{};
    API_PropertyGroupType kind = API_PropertyCustomGroupType;
    std::string name;
    std::string description;
};

struct PropertyDefinition {
    API_Guid guid{};
    API_Guid group{};
    API_PropertyDefinitionType kind = API_PropertyCustomDefinitionType;
    std::string name;
    std::string description;
    API_PropertyCollectionType collection = API_PropertySingleCollectionType;
    API_VariantType valueType = API_PropertyStringValueType;
    API_PropertyMeasureType measure = API_PropertyDefaultMeasureType;
    PropertyValue defaultValue;
    bool expressionBased = false;
    std::vector<std::string> expressions;
    std::vector<API_Guid> availability;  // classification items
    std::vector<PropertyEnumValue> enumValues;
    bool editable = true;

    bool IsBuiltIn() const { return kind != API_PropertyCustomDefinitionType; }
    bool IsEnumeration() const
    {
        return collection == API_PropertySingleChoiceEnumerationCollectionType ||
               collection == API_PropertyMultipleChoiceEnumerationCollectionType;
    }
    bool HoldsOneVariant() const
    {
        return collection == API_PropertySingleCollectionType || collection == API_PropertySingleChoiceEnumerationCollectionType;
    }
    // The type of the variants of its values: GUIDs (keys) for enumerations.
    API_VariantType VariantType() const { return IsEnumeration() ? API_PropertyGuidValueType : valueType; }
};

// Whether a value can be one of the definition's: a normal one with as many variants as its
// collection takes, each of its variant type; any other status without variants.
bool ValueFitsDefinition(const PropertyValue& value, const PropertyDefinition& definition);

// What an owner's property holds.
struct OwnerProperty {
    API_PropertyStatus status = API_Property_NotAvailable;
    PropertyValue value;
    bool isDefault = true;
};

// The property of an owner (an element, an attribute, a tool's defaults) that holds these values
// of its own (none: no values at all), when the definition is available for it.
OwnerProperty PropertyOfOwner(const std::map<API_Guid, PropertyValue>* held, const PropertyDefinition& definition, bool available);

class PropertyStore {
public:
    const std::vector<PropertyGroup>& Groups() const { return groups_.All(); }
    const PropertyGroup* FindGroup(const API_Guid& guid) const;
    void AddGroup(PropertyGroup group) { groups_.Add(std::move(group)); }
    // Removes the group with its definitions and their values.
    bool RemoveGroup(const API_Guid& guid);

    const std::vector<PropertyDefinition>& Definitions() const { return definitions_.All(); }
    std::vector<const PropertyDefinition*> DefinitionsOfGroup(const API_Guid& group) const;
    const PropertyDefinition* FindDefinition(const API_Guid& guid) const;
    PropertyDefinition* FindDefinition(const API_Guid& guid);
    void AddDefinition(PropertyDefinition definition) { definitions_.Add(std::move(definition)); }
    // Removes the definition and the values owners hold of it.
    bool RemoveDefinition(const API_Guid& guid);

    // The property of an element, available by the element's classifications; none for an
    // unknown definition.
    std::optional<OwnerProperty> ElementProperty(const API_Guid& element, const ClassificationStore& classifications,
                                                 const API_Guid& definition) const;
    std::optional<OwnerProperty> AttributeProperty(const API_Guid& attribute, const API_Guid& definition) const;
    // A value of the owner's own, or (none) back to the definition's default.
    void SetElementValue(const API_Guid& element, const API_Guid& definition, std::optional<PropertyValue> value);
    void SetAttributeValue(const API_Guid& attribute, const API_Guid& definition, std::optional<PropertyValue> value);

    using OwnerValues = std::map<API_Guid, std::map<API_Guid, PropertyValue>>;  // owner to definition to value
    const OwnerValues& ElementValues() const { return elementValues_; }
    const OwnerValues& AttributeValues() const { return attributeValues_; }

    friend bool PropertiesFromJson(const nlohmann::ordered_json& document, PropertyStore& store, std::string& error);

private:
    IdentifiedList<PropertyGroup> groups_;
    IdentifiedList<PropertyDefinition> definitions_;
    OwnerValues elementValues_;
    OwnerValues attributeValues_;
};

// Whether a built-in or custom definition is available for an owner classified with the items.
bool IsAvailableFor(const PropertyDefinition& definition, const std::vector<API_Guid>& classificationItems);

// The host records and the model.
API_PropertyGroup PropertyGroupToRecord(const PropertyGroup& group);
API_PropertyDefinition PropertyDefinitionToRecord(const PropertyDefinition& definition);
PropertyDefinition PropertyDefinitionFromRecord(const API_PropertyDefinition& record);
// A record's value takes the member its definition's collection names: the single variant or the list.
PropertyValue PropertyValueFromRecord(const API_PropertyValue& record, const PropertyDefinition& definition);
API_PropertyValue PropertyValueToRecord(const PropertyValue& value, const PropertyDefinition& definition);
API_Property PropertyToRecord(const PropertyDefinition& definition, const OwnerProperty& property);

// A value in the project file, as members of an entry: "value" for a normal value (a number,
// integer, text, boolean or GUID text by the value type; a list of them for a list; the chosen
// key as a GUID text, or a list of keys for a multiple choice), else "status" ("userUndefined" or
// "null").
void PropertyValueToJson(const PropertyValue& value, const PropertyDefinition& definition, nlohmann::ordered_json& entry);
bool PropertyValueFromJson(const nlohmann::ordered_json& entry, const PropertyDefinition& definition, PropertyValue& value,
                           std::string& error);

// The project file's "properties": {"groups": [{"guid", "kind" ("BuiltIn", "Custom"), "name",
// "description"}], "definitions": [{"guid", "group", "kind" ("StaticBuiltIn", "DynamicBuiltIn",
// "Custom"), "name", "description", "collectionType", "valueType", "measureType" (the words of the
// host's enumerations), "editable", "defaultValue" (a value entry, see above), "expressions" (only
// for a computed default), "availability" [item GUIDs], "enumValues" [{"key", "displayValue",
// "nonLocalizedValue"?}]}], "elements": [{"element", "values": [{"definition", a value}]}],
// "attributes": [{"attribute", "values": [...]}]}. The values of owners that hasElement or
// hasAttribute do not know are not written (an owner deleted while its values are kept for an
// undo); a file may name owners the project does not have, whose values no one reads.
nlohmann::ordered_json PropertiesToJson(const PropertyStore& store, const std::function<bool(const API_Guid&)>& hasElement,
                                        const std::function<bool(const API_Guid&)>& hasAttribute);
bool PropertiesFromJson(const nlohmann::ordered_json& document, PropertyStore& store, std::string& error);

}  // namespace HostModel
