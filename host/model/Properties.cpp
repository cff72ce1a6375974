/*
 * Holds the logic of the property store: groups, their definitions and the values elements and
 * attributes hold, and turns these into API records or the project's JSON and back. Values are
 * kept per owner and then per definition, and only where an owner has one of its own; otherwise
 * the definition's default is handed out when the property is asked for. A definition decides
 * whether its value is one variant or a list, so the value converters take it along. Reading JSON
 * goes groups, definitions, then values, since each step looks up what the previous one added.
 * Removal runs the same chain: a group takes its definitions with it, and a definition takes its
 * values.
 */
#include "model/Properties.hpp"

#include "model/JsonText.hpp"

#include <algorithm>
#include <iterator>
#include <limits>
#include <tuple>
#include <utility>

namespace HostModel {

using Json = nlohmann::ordered_json;

namespace {

std::string GuidText(const API_Guid& guid)
{
    return APIGuid2GSGuid(guid).ToString().ToStdString();
}

// False for anything but a string that parses as a GUID, and guid then keeps what it had. The null
// GUID passes here, so callers that need a real identifier compare with APINULLGuid themselves.
bool ParseGuid(const Json& value, API_Guid& guid)
{
    GS::Guid parsed;
    if (!value.is_string() || !parsed.ConvertFromString(value.get<std::string>().c_str()))
        return false;
    guid = GSGuid2APIGuid(parsed);
    return true;
}

std::string Utf8(const GS::UniString& text)
{
    return text.ToUtf8();
}

// The encoding is named because a plain char pointer does not tell how its bytes are to be read;
// the model's texts are UTF-8.
GS::UniString Uni(const std::string& text)
{
    return GS::UniString(text.c_str(), CC_UTF8);
}

// One row of the tables below, which pair an API enum value with the word that stands for it in
// the project's JSON. WordOf and ReadWord search the same table, so a word that is written can be
// read back. Changing a word makes documents that hold the old one unreadable.
template <typename Enum>
struct Word {
    Enum value;
    const char* word;
};

// The first row of each table is also what WordOf falls back to for a value that has no row, so
// the order of the rows matters there.
constexpr Word<API_PropertyGroupType> kGroupKinds[] = {
    {API_PropertyBuiltInGroupType, "BuiltIn"},
    {API_PropertyCustomGroupType, "Custom"},
};
constexpr Word<API_PropertyDefinitionType> kDefinitionKinds[] = {
    {API_PropertyStaticBuiltInDefinitionType, "StaticBuiltIn"},
    {API_PropertyDynamicBuiltInDefinitionType, "DynamicBuiltIn"},
    {API_PropertyCustomDefinitionType, "Custom"},
};
constexpr Word<API_PropertyCollectionType> kCollections[] = {
    {API_PropertyUndefinedCollectionType, "Undefined"},
    {API_PropertySingleCollectionType, "Single"},
    {API_PropertyListCollectionType, "List"},
    {API_PropertySingleChoiceEnumerationCollectionType, "SingleChoiceEnumeration"},
    {API_PropertyMultipleChoiceEnumerationCollectionType, "MultipleChoiceEnumeration"},
};
constexpr Word<API_VariantType> kValueTypes[] = {
    {API_PropertyUndefinedValueType, "Undefined"}, {API_PropertyIntegerValueType, "Integer"},
    {API_PropertyRealValueType, "Real"},           {API_PropertyStringValueType, "String"},
    {API_PropertyBooleanValueType, "Boolean"},     {API_PropertyGuidValueType, "Guid"},
};
constexpr Word<API_PropertyMeasureType> kMeasures[] = {
    {API_PropertyUndefinedMeasureType, "Undefined"}, {API_PropertyDefaultMeasureType, "Default"},
    {API_PropertyLengthMeasureType, "Length"},       {API_PropertyAreaMeasureType, "Area"},
    {API_PropertyVolumeMeasureType, "Volume"},       {API_PropertyAngleMeasureType, "Angle"},
};
// These words start in lower case, unlike those of the other tables, and ReadWord compares
// exactly: "Normal" is not a status.
constexpr Word<API_VariantStatus> kStatuses[] = {
    {API_VariantStatusNull, "null"},
    {API_VariantStatusUserUndefined, "userUndefined"},
    {API_VariantStatusNormal, "normal"},
};

// Searches row by row and gives the first row's word for an unlisted value, so the result is never
// null. An unlisted measure type, for instance, is written as "Undefined".
template <typename Enum, std::size_t N>
const char* WordOf(const Word<Enum> (&words)[N], Enum value)
{
    for (const Word<Enum>& word : words)
        if (word.value == value)
            return word.word;
    return words[0].word;
}

// Finds the enum value of a word by exact comparison. A missing member, one that is not a string
// and an unknown word all give false and leave value as it was, so a caller can set a default
// beforehand, as PropertyValueFromJson does with the status.
template <typename Enum, std::size_t N>
bool ReadWord(const Word<Enum> (&words)[N], const Json& object, const char* member, Enum& value)
{
    if (!object.contains(member) || !object[member].is_string())
        return false;
    for (const Word<Enum>& word : words)
        if (object[member].get<std::string>() == word.word) {
            value = word.value;
            return true;
        }
    return false;
}

// Writes just the bare value, without its type: the reader takes the type from the definition. A
// variant of undefined type becomes JSON null.
Json VariantToJson(const PropertyVariant& variant)
{
    switch (variant.type) {
        case API_PropertyIntegerValueType: return variant.integer;
        case API_PropertyRealValueType: return variant.real;
        case API_PropertyStringValueType: return variant.text;
        case API_PropertyBooleanValueType: return variant.boolean;
        case API_PropertyGuidValueType: return GuidText(variant.guid);
        case API_PropertyUndefinedValueType: break;
    }
    return nullptr;
}

// Reads a bare JSON value as the type the caller expects. The variant is reset first, so after a
// failure it holds the type but not the old contents. No text is turned into a number or the other
// way round: "5" is refused for an integer. An undefined type accepts nothing.
bool VariantFromJson(const Json& value, API_VariantType type, PropertyVariant& variant)
{
    variant = PropertyVariant{};
    variant.type = type;
    switch (type) {
        case API_PropertyIntegerValueType:
            // The range is checked in 64 bits before the cast, so 2147483648, one above the
            // largest Int32, is refused instead of wrapping to a negative number. A number with a
            // fraction part, even 5.0, is not an integer for the JSON library and is refused too.
            if (!value.is_number_integer() || value.get<Int64>() < std::numeric_limits<Int32>::min() ||
                value.get<Int64>() > std::numeric_limits<Int32>::max())
                return false;
            variant.integer = static_cast<Int32>(value.get<Int64>());
            return true;
        case API_PropertyRealValueType:
            // Whole numbers count as well, so 3 is read as 3.0 and the document need not write the
            // decimal point.
            if (!value.is_number())
                return false;
            variant.real = value.get<double>();
            return true;
        case API_PropertyStringValueType:
            if (!value.is_string())
                return false;
            variant.text = value.get<std::string>();
            return true;
        case API_PropertyBooleanValueType:
            if (!value.is_boolean())
                return false;
            variant.boolean = value.get<bool>();
            return true;
        case API_PropertyGuidValueType: return ParseGuid(value, variant.guid);
        case API_PropertyUndefinedValueType: break;
    }
    return false;
}

// Copies every member whatever the type is; those that do not belong to the type just carry what
// the variant has there.
API_Variant VariantToRecord(const PropertyVariant& variant)
{
    API_Variant record{};
    record.type = variant.type;
    record.intValue = variant.integer;
    record.doubleValue = variant.real;
    record.boolValue = variant.boolean;
    record.uniStringValue = Uni(variant.text);
    record.guidValue = variant.guid;
    return record;
}

// Takes over only the member that the type names. Whatever the caller left in the record's other
// members is dropped and does not get into the store.
PropertyVariant VariantFromRecord(const API_Variant& record)
{
    PropertyVariant variant;
    variant.type = record.type;
    switch (record.type) {
        case API_PropertyIntegerValueType: variant.integer = record.intValue; break;
        case API_PropertyRealValueType: variant.real = record.doubleValue; break;
        case API_PropertyStringValueType: variant.text = Utf8(record.uniStringValue); break;
        case API_PropertyBooleanValueType: variant.boolean = record.boolValue; break;
        case API_PropertyGuidValueType: variant.guid = record.guidValue; break;
        case API_PropertyUndefinedValueType: break;
    }
    return variant;
}

// A missing member is an empty list and succeeds; a member of another kind fails. Items are
// appended, so guids should come in empty, and on a failure it keeps those read before the bad
// one.
bool ReadGuidList(const Json& object, const char* member, std::vector<API_Guid>& guids)
{
    if (!object.contains(member))
        return true;
    if (!object[member].is_array())
        return false;
    for (const Json& item : object[member]) {
        API_Guid guid{};
        if (!ParseGuid(item, guid))
            return false;
        guids.push_back(guid);
    }
    return true;
}

// The "name" is tested with contains before it is read because it is required, while "description"
// may be missing. Whether the GUID is used already is not known here; PropertiesFromJson checks
// that against the groups read so far.
bool GroupFromJson(const Json& entry, PropertyGroup& group)
{
    return entry.is_object() && entry.contains("guid") && ParseGuid(entry["guid"], group.guid) && group.guid != APINULLGuid &&
           ReadWord(kGroupKinds, entry, "kind", group.kind) && entry.contains("name") && ReadOptionalText(entry, "name", group.name) &&
           ReadOptionalText(entry, "description", group.description);
}

// Works like ReadGuidList: no member means no values, and one bad item fails the whole list. Each
// item needs its "key" and "displayValue".
bool EnumValuesFromJson(const Json& entry, std::vector<PropertyEnumValue>& values)
{
    if (!entry.contains("enumValues"))
        return true;
    if (!entry["enumValues"].is_array())
        return false;
    for (const Json& item : entry["enumValues"]) {
        PropertyEnumValue value;
        if (!item.is_object() || !item.contains("key") || !ParseGuid(item["key"], value.key) || !item.contains("displayValue") ||
            !ReadOptionalText(item, "displayValue", value.displayValue))
            return false;
        // The optional stays unset when the member is missing, which differs from an empty text:
        // PropertiesToJson writes the member back only when it is set.
        if (item.contains("nonLocalizedValue")) {
            if (!item["nonLocalizedValue"].is_string())
                return false;
            value.nonLocalizedValue = item["nonLocalizedValue"].get<std::string>();
        }
        values.push_back(std::move(value));
    }
    return true;
}

// The members of a definition but its default value; the error names what is wrong.
bool DefinitionFromJson(const Json& entry, PropertyDefinition& definition, std::string& error)
{
    // The error is set ahead of the checks, so that each of the many conditions can simply return
    // false. It therefore holds text after a success as well and means something only when the
    // result is false. The texts continue a sentence that the caller begins, as in "Property
    // definition 3 has a member of the wrong kind."
    error = "is not a definition with a \"guid\", \"group\", \"kind\", \"name\", \"collectionType\", \"valueType\" and \"measureType\"";
    if (!entry.is_object() || !entry.contains("guid") || !ParseGuid(entry["guid"], definition.guid) || definition.guid == APINULLGuid ||
        !entry.contains("group") || !ParseGuid(entry["group"], definition.group) || !ReadWord(kDefinitionKinds, entry, "kind", definition.kind) ||
        !entry.contains("name") || !ReadOptionalText(entry, "name", definition.name) || !ReadWord(kCollections, entry, "collectionType", definition.collection) ||
        !ReadWord(kValueTypes, entry, "valueType", definition.valueType) || !ReadWord(kMeasures, entry, "measureType", definition.measure))
        return false;
    error = "has a member of the wrong kind";
    if (!ReadOptionalText(entry, "description", definition.description) || (entry.contains("editable") && !entry["editable"].is_boolean()) ||
        !ReadGuidList(entry, "availability", definition.availability) || !EnumValuesFromJson(entry, definition.enumValues))
        return false;
    // Its kind was checked above, so value() finds a boolean or nothing here; a definition that
    // does not say is editable.
    definition.editable = entry.value("editable", true);
    // The presence of the member makes the definition expression-based. An empty list is refused,
    // since it would say so without giving an expression.
    if (entry.contains("expressions")) {
        if (!entry["expressions"].is_array() || entry["expressions"].empty())
            return false;
        for (const Json& expression : entry["expressions"]) {
            if (!expression.is_string())
                return false;
            definition.expressions.push_back(expression.get<std::string>());
        }
        definition.expressionBased = true;
    }
    // Comes after the other members because PropertyValueFromJson asks the definition for its
    // variant type and whether it holds one variant or a list. Without the member the default
    // value stays as PropertyDefinition creates it.
    if (entry.contains("defaultValue")) {
        if (!entry["defaultValue"].is_object())
            return false;
        std::string why;
        if (!PropertyValueFromJson(entry["defaultValue"], definition, definition.defaultValue, why)) {
            error = "has a default value that " + why;
            return false;
        }
    }
    return true;
}

// The values of one kind of owner: [{ownerMember, "values": [{"definition", value}]}].
bool OwnerValuesFromJson(const Json& list, const char* ownerMember, const PropertyStore& store, PropertyStore::OwnerValues& values,
                         std::string& error)
{
    if (!list.is_array()) {
        error = "is not a list";
        return false;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        API_Guid owner{};
        // Entries are counted from 1 in messages. The text is only a beginning: each failure below
        // appends its reason, and the caller puts the member's name in front, giving for example:
        // The properties' "elements" has an entry 2 that has a value of no definition of the
        // project.
        error = "has an entry " + std::to_string(i + 1) + " that ";
        // An owner may have just one entry. A second one is refused and not merged with the first.
        if (!entry.is_object() || !entry.contains(ownerMember) || !ParseGuid(entry[ownerMember], owner) || owner == APINULLGuid ||
            !entry.contains("values") || !entry["values"].is_array() || values.contains(owner)) {
            error += std::string("is not {\"") + ownerMember + "\", \"values\"} of an owner of its own";
            return false;
        }
        // This creates the owner's map even when its "values" list is empty, so a later entry of
        // the same owner is still recognised as a repeat.
        std::map<API_Guid, PropertyValue>& held = values[owner];
        for (const Json& item : entry["values"]) {
            API_Guid definitionGuid{};
            const PropertyDefinition* definition = nullptr;
            // A malformed item and an unknown GUID both leave definition null and share one
            // message. The lookup needs the store's definitions to be complete by now.
            if (item.is_object() && item.contains("definition") && ParseGuid(item["definition"], definitionGuid))
                definition = store.FindDefinition(definitionGuid);
            if (definition == nullptr) {
                error += "has a value of no definition of the project";
                return false;
            }
            std::string why;
            // When an owner's list names a definition twice, the later value replaces the earlier
            // one.
            if (!PropertyValueFromJson(item, *definition, held[definitionGuid], why)) {
                error += "has a value that " + why;
                return false;
            }
        }
    }
    return true;
}

// Writes the values in the form OwnerValuesFromJson reads. The caller's hasOwner decides which
// owners still exist: values of the others stay in the store but are not written.
Json OwnerValuesToJson(const PropertyStore::OwnerValues& values, const char* ownerMember, const PropertyStore& store,
                       const std::function<bool(const API_Guid&)>& hasOwner)
{
    Json list = Json::array();
    for (const auto& [owner, held] : values) {
        if (held.empty() || !hasOwner(owner))
            continue;
        Json entries = Json::array();
        for (const auto& [definitionGuid, value] : held) {
            Json item = {{"definition", GuidText(definitionGuid)}};
            // The lookup is dereferenced at once, so every value held must belong to a definition
            // in the store. RemoveDefinition keeps this by dropping the values along with the
            // definition; a caller of the setters must name one that exists.
            PropertyValueToJson(value, *store.FindDefinition(definitionGuid), item);
            entries.push_back(std::move(item));
        }
        list.push_back({{ownerMember, GuidText(owner)}, {"values", std::move(entries)}});
    }
    return list;
}

// Null when the owner holds nothing, which PropertyOfOwner takes as "use the default". The pointer
// leads into the store, so it must not outlive a change to that owner's values.
const std::map<API_Guid, PropertyValue>* HeldBy(const PropertyStore::OwnerValues& values, const API_Guid& owner)
{
    const auto held = values.find(owner);
    return held == values.end() ? nullptr : &held->second;
}

// With a value it sets or replaces the owner's own one; with none it takes that away, so the owner
// shows the default again. Taking away what was never held does nothing.
void SetOwnerValue(PropertyStore::OwnerValues& values, const API_Guid& owner, const API_Guid& definition, std::optional<PropertyValue> value)
{
    if (value.has_value()) {
        values[owner][definition] = std::move(*value);
        return;
    }
    // Uses find and not operator[], which would add an empty map for an owner that holds nothing.
    // An owner whose last value goes is removed entirely.
    if (const auto held = values.find(owner); held != values.end()) {
        held->second.erase(definition);
        if (held->second.empty())
            values.erase(held);
    }
}

}  // namespace

// Tells whether a value has the shape its definition asks for. A status other than normal must
// come without variants. A normal value needs a defined collection and type, and each variant must
// have the definition's type. A single integer thus fits with one integer and not with two, while
// a list may have any length, even none, as all_of is true for an empty range. Whether an
// enumeration's key is among the possible values is not checked.
bool ValueFitsDefinition(const PropertyValue& value, const PropertyDefinition& definition)
{
    if (value.status != API_VariantStatusNormal)
        return value.variants.empty();
    if (definition.collection == API_PropertyUndefinedCollectionType || definition.VariantType() == API_PropertyUndefinedValueType)
        return false;
    if (definition.HoldsOneVariant() && value.variants.size() != 1)
        return false;
    return std::all_of(value.variants.begin(), value.variants.end(),
                       [&](const PropertyVariant& variant) { return variant.type == definition.VariantType(); });
}

const PropertyGroup* PropertyStore::FindGroup(const API_Guid& guid) const
{
    return groups_.Find(guid);
}

// Removes the group along with its definitions and, through RemoveDefinition, their values. An
// unknown group gives false and changes nothing. The definitions can still be found after the
// group is gone because DefinitionsOfGroup compares the GUID each definition keeps.
bool PropertyStore::RemoveGroup(const API_Guid& guid)
{
    if (!groups_.Remove(guid))
        return false;
    // The GUIDs are copied before anything is removed: DefinitionsOfGroup returns pointers into
    // the store, and RemoveDefinition destroys what they point to.
    std::vector<API_Guid> held;
    for (const PropertyDefinition* definition : DefinitionsOfGroup(guid))
        held.push_back(definition->guid);
    for (const API_Guid& definition : held)
        RemoveDefinition(definition);
    return true;
}

// Goes through all definitions, so its cost grows with their total number and not with the group's
// size. The pointers are good only until the definitions change.
std::vector<const PropertyDefinition*> PropertyStore::DefinitionsOfGroup(const API_Guid& group) const
{
    std::vector<const PropertyDefinition*> found;
    definitions_.ForEach([&](const PropertyDefinition& definition) {
        if (definition.group == group)
            found.push_back(&definition);
    });
    return found;
}

const PropertyDefinition* PropertyStore::FindDefinition(const API_Guid& guid) const
{
    return definitions_.Find(guid);
}

PropertyDefinition* PropertyStore::FindDefinition(const API_Guid& guid)
{
    return definitions_.Find(guid);
}

bool PropertyStore::RemoveDefinition(const API_Guid& guid)
{
    if (!definitions_.Remove(guid))
        return false;
    // Both maps are swept, as a definition may have values on elements and on attributes. The loop
    // steps by hand because erasing an owner invalidates its iterator: erase returns the next one,
    // and std::next is used when the owner stays.
    for (OwnerValues* values : {&elementValues_, &attributeValues_})
        for (auto held = values->begin(); held != values->end();) {
            held->second.erase(guid);
            held = held->second.empty() ? values->erase(held) : std::next(held);
        }
    return true;
}

// Decides what an owner shows, in a fixed order: not available, own value, default. Availability
// comes first, so a value the owner still holds is not shown while the definition is unavailable
// to it; it stays in the store and appears again once the definition is available.
OwnerProperty PropertyOfOwner(const std::map<API_Guid, PropertyValue>* held, const PropertyDefinition& definition, bool available)
{
    OwnerProperty property;
    if (!available)
        return property;
    if (held != nullptr)
        if (const auto value = held->find(definition.guid); value != held->end()) {
            property.status = API_Property_HasValue;
            property.value = value->second;
            property.isDefault = false;
            return property;
        }
    // Expressions are not evaluated here. A definition that has them reports "not evaluated",
    // together with its basic default value.
    property.status = definition.expressionBased ? API_Property_NotEvaluated : API_Property_HasValue;
    property.value = definition.defaultValue;
    return property;
}

// Empty when the definition is unknown. A definition that exists but is not available for the
// element still gives a result, with the status telling so.
std::optional<OwnerProperty> PropertyStore::ElementProperty(const API_Guid& element, const ClassificationStore& classifications,
                                                            const API_Guid& definition) const
{
    const PropertyDefinition* found = FindDefinition(definition);
    if (found == nullptr)
        return std::nullopt;
    // An element without classifications is given this empty list, so just the built-in
    // definitions are available to it. Being a named constant, it lets the reference below bind to
    // either list without a copy. The element is searched for one by one, which counts when many
    // elements are asked in turn.
    static const std::vector<API_Guid> unclassified;
    const std::vector<ElementClassifications>& classified = classifications.Elements();
    const auto entry = std::find_if(classified.begin(), classified.end(), [&](const ElementClassifications& e) { return e.element == element; });
    const std::vector<API_Guid>& items = entry == classified.end() ? unclassified : entry->items;
    return PropertyOfOwner(HeldBy(elementValues_, element), *found, IsAvailableFor(*found, items));
}

// Attributes have no classifications here, so a definition's availability list is not consulted
// and every definition counts as available.
std::optional<OwnerProperty> PropertyStore::AttributeProperty(const API_Guid& attribute, const API_Guid& definition) const
{
    const PropertyDefinition* found = FindDefinition(definition);
    if (found == nullptr)
        return std::nullopt;
    return PropertyOfOwner(HeldBy(attributeValues_, attribute), *found, true);
}

// Stores the value without checking it or the definition; ValueFitsDefinition is there for callers
// to test the shape beforehand.
void PropertyStore::SetElementValue(const API_Guid& element, const API_Guid& definition, std::optional<PropertyValue> value)
{
    SetOwnerValue(elementValues_, element, definition, std::move(value));
}

void PropertyStore::SetAttributeValue(const API_Guid& attribute, const API_Guid& definition, std::optional<PropertyValue> value)
{
    SetOwnerValue(attributeValues_, attribute, definition, std::move(value));
}

// Built-in definitions are available everywhere. Others need at least one of the owner's items in
// their availability list: with availability {A, B}, items {C, B} match through B, while {C} or no
// items at all do not. Items are compared by GUID alone, so a parent or child of a listed item
// does not count.
bool IsAvailableFor(const PropertyDefinition& definition, const std::vector<API_Guid>& classificationItems)
{
    if (definition.IsBuiltIn())
        return true;
    return std::any_of(classificationItems.begin(), classificationItems.end(), [&](const API_Guid& item) {
        return std::find(definition.availability.begin(), definition.availability.end(), item) != definition.availability.end();
    });
}

API_PropertyGroup PropertyGroupToRecord(const PropertyGroup& group)
{
    API_PropertyGroup record{};
    record.groupType = group.kind;
    record.guid = group.guid;
    record.name = Uni(group.name);
    record.description = Uni(group.description);
    return record;
}

// The default value goes out in two parts, the basic value and the expressions, and hasExpression
// tells whether the latter count.
API_PropertyDefinition PropertyDefinitionToRecord(const PropertyDefinition& definition)
{
    API_PropertyDefinition record{};
    record.definitionType = definition.kind;
    record.guid = definition.guid;
    record.groupGuid = definition.group;
    record.name = Uni(definition.name);
    record.description = Uni(definition.description);
    record.collectionType = definition.collection;
    record.valueType = definition.valueType;
    record.measureType = definition.measure;
    record.defaultValue.basicValue = PropertyValueToRecord(definition.defaultValue, definition);
    for (const std::string& expression : definition.expressions)
        record.defaultValue.propertyExpressions.Push(Uni(expression));
    record.defaultValue.hasExpression = definition.expressionBased;
    for (const API_Guid& item : definition.availability)
        record.availability.Push(item);
    for (const PropertyEnumValue& value : definition.enumValues) {
        // PushNew adds the entry and returns a reference to it, so it is filled in place. The
        // display text goes into uniStringValue whatever the value type is, and
        // PropertyDefinitionFromRecord reads it from there.
        API_SingleEnumerationVariant& entry = record.possibleEnumValues.PushNew();
        entry.keyVariant.type = API_PropertyGuidValueType;
        entry.keyVariant.guidValue = value.key;
        entry.displayVariant.type = definition.valueType;
        entry.displayVariant.uniStringValue = Uni(value.displayValue);
        if (value.nonLocalizedValue.has_value())
            entry.nonLocalizedValue = Uni(*value.nonLocalizedValue);
    }
    record.canValueBeEditable = definition.editable;
    return record;
}

// The reverse of PropertyDefinitionToRecord. It takes the record as it is: identifiers, the group
// and the default value's shape are not checked here.
PropertyDefinition PropertyDefinitionFromRecord(const API_PropertyDefinition& record)
{
    PropertyDefinition definition;
    definition.kind = record.definitionType;
    definition.guid = record.guid;
    definition.group = record.groupGuid;
    definition.name = Utf8(record.name);
    definition.description = Utf8(record.description);
    definition.collection = record.collectionType;
    definition.valueType = record.valueType;
    definition.measure = record.measureType;
    // Must follow the collection and value types above: the conversion asks this half-filled
    // definition whether it holds one variant and picks singleVariant or listVariant accordingly.
    definition.defaultValue = PropertyValueFromRecord(record.defaultValue.basicValue, definition);
    definition.expressionBased = record.defaultValue.hasExpression;
    for (const GS::UniString& expression : record.defaultValue.propertyExpressions)
        definition.expressions.push_back(Utf8(expression));
    for (const API_Guid& item : record.availability)
        definition.availability.push_back(item);
    for (const API_SingleEnumerationVariant& entry : record.possibleEnumValues) {
        PropertyEnumValue value;
        value.key = entry.keyVariant.guidValue;
        value.displayValue = Utf8(entry.displayVariant.uniStringValue);
        if (entry.nonLocalizedValue.has_value())
            value.nonLocalizedValue = Utf8(*entry.nonLocalizedValue);
        definition.enumValues.push_back(std::move(value));
    }
    definition.editable = record.canValueBeEditable;
    return definition;
}

PropertyValue PropertyValueFromRecord(const API_PropertyValue& record, const PropertyDefinition& definition)
{
    PropertyValue value;
    value.status = record.variantStatus;
    // Variants that the record carries beside another status are ignored, which gives the empty
    // list that ValueFitsDefinition asks for in that case.
    if (value.status != API_VariantStatusNormal)
        return value;
    if (definition.HoldsOneVariant())
        value.variants.push_back(VariantFromRecord(record.singleVariant));
    else
        for (const API_Variant& variant : record.listVariant)
            value.variants.push_back(VariantFromRecord(variant));
    return value;
}

API_PropertyValue PropertyValueToRecord(const PropertyValue& value, const PropertyDefinition& definition)
{
    API_PropertyValue record{};
    record.variantStatus = value.status;
    // The type is set even when no variant follows, so that a record without a value still tells
    // which type belongs there. For one variant, the assignment below replaces the whole member,
    // its type included.
    record.singleVariant.type = definition.VariantType();
    if (definition.HoldsOneVariant()) {
        if (!value.variants.empty())
            record.singleVariant = VariantToRecord(value.variants.front());
    } else {
        for (const PropertyVariant& variant : value.variants)
            record.listVariant.Push(VariantToRecord(variant));
    }
    return record;
}

API_Property PropertyToRecord(const PropertyDefinition& definition, const OwnerProperty& property)
{
    API_Property record{};
    record.definition = PropertyDefinitionToRecord(definition);
    record.status = property.status;
    record.value = PropertyValueToRecord(property.value, definition);
    record.isDefault = property.isDefault;
    return record;
}

// Writes either "status" or "value", never both. A normal status is left out, and
// PropertyValueFromJson takes its absence as normal. So a single integer 5 becomes {"value": 5},
// and an undefined one {"status": "userUndefined"}.
void PropertyValueToJson(const PropertyValue& value, const PropertyDefinition& definition, Json& entry)
{
    if (value.status != API_VariantStatusNormal) {
        entry["status"] = WordOf(kStatuses, value.status);
        return;
    }
    if (definition.HoldsOneVariant()) {
        entry["value"] = value.variants.empty() ? Json() : VariantToJson(value.variants.front());
        return;
    }
    Json list = Json::array();
    for (const PropertyVariant& variant : value.variants)
        list.push_back(VariantToJson(variant));
    entry["value"] = std::move(list);
}

// Reads into a local value and moves it out at the end, so the caller's value is unchanged after a
// failure. As in DefinitionFromJson, the error may hold text after a success.
bool PropertyValueFromJson(const Json& entry, const PropertyDefinition& definition, PropertyValue& value, std::string& error)
{
    PropertyValue read;
    read.status = API_VariantStatusNormal;
    if (entry.contains("status") && !ReadWord(kStatuses, entry, "status", read.status)) {
        error = "has an unknown \"status\"";
        return false;
    }
    // A "value" beside such a status is refused and not dropped silently, since the two contradict
    // each other.
    if (read.status != API_VariantStatusNormal) {
        if (entry.contains("value")) {
            error = "has a \"value\" beside a status that holds none";
            return false;
        }
        value = std::move(read);
        return true;
    }
    error = "does not fit its definition";
    if (!entry.contains("value"))
        return false;
    const Json& given = entry["value"];
    if (definition.HoldsOneVariant()) {
        // The new variant is appended first and filled in place. If it cannot be read, the
        // half-filled list is discarded together with the local value.
        if (!VariantFromJson(given, definition.VariantType(), read.variants.emplace_back()))
            return false;
    } else {
        // A list definition needs an array even for one item, [5] and not 5. An empty array is a
        // valid value without items.
        if (!given.is_array())
            return false;
        for (const Json& item : given)
            if (!VariantFromJson(item, definition.VariantType(), read.variants.emplace_back()))
                return false;
    }
    value = std::move(read);
    return true;
}

// The two callbacks let the caller leave out the values of elements and attributes that are gone,
// so saving needs no cleanup of the store.
Json PropertiesToJson(const PropertyStore& store, const std::function<bool(const API_Guid&)>& hasElement,
                      const std::function<bool(const API_Guid&)>& hasAttribute)
{
    Json groups = Json::array();
    for (const PropertyGroup& group : store.Groups())
        groups.push_back({{"guid", GuidText(group.guid)},
                          {"kind", WordOf(kGroupKinds, group.kind)},
                          {"name", group.name},
                          {"description", group.description}});
    Json definitions = Json::array();
    for (const PropertyDefinition& definition : store.Definitions()) {
        Json entry = {{"guid", GuidText(definition.guid)},
                      {"group", GuidText(definition.group)},
                      {"kind", WordOf(kDefinitionKinds, definition.kind)},
                      {"name", definition.name},
                      {"description", definition.description},
                      {"collectionType", WordOf(kCollections, definition.collection)},
                      {"valueType", WordOf(kValueTypes, definition.valueType)},
                      {"measureType", WordOf(kMeasures, definition.measure)},
                      {"editable", definition.editable}};
        // Starts as an empty object because PropertyValueToJson only adds members to the entry it
        // is given.
        Json defaultValue = Json::object();
        PropertyValueToJson(definition.defaultValue, definition, defaultValue);
        entry["defaultValue"] = std::move(defaultValue);
        if (definition.expressionBased)
            entry["expressions"] = definition.expressions;
        Json availability = Json::array();
        for (const API_Guid& item : definition.availability)
            availability.push_back(GuidText(item));
        entry["availability"] = std::move(availability);
        Json enumValues = Json::array();
        for (const PropertyEnumValue& value : definition.enumValues) {
            Json item = {{"key", GuidText(value.key)}, {"displayValue", value.displayValue}};
            if (value.nonLocalizedValue.has_value())
                item["nonLocalizedValue"] = *value.nonLocalizedValue;
            enumValues.push_back(std::move(item));
        }
        entry["enumValues"] = std::move(enumValues);
        definitions.push_back(std::move(entry));
    }
    return {{"groups", std::move(groups)},
            {"definitions", std::move(definitions)},
            {"elements", OwnerValuesToJson(store.ElementValues(), "element", store, hasElement)},
            {"attributes", OwnerValuesToJson(store.AttributeValues(), "attribute", store, hasAttribute)}};
}

// Reads everything into a new store and replaces the caller's at the very end, so a document that
// fails halfway leaves the old properties as they were. Missing lists count as empty. Whether
// owners and availability items exist in the project is not checked here.
bool PropertiesFromJson(const Json& document, PropertyStore& store, std::string& error)
{
    PropertyStore result;
    if (!document.is_object()) {
        error = "The project's \"properties\" is not an object.";
        return false;
    }
    // The kinds are checked up front, so the loops below can index the groups and definitions as
    // arrays.
    for (const char* member : {"groups", "definitions", "elements", "attributes"})
        if (document.contains(member) && !document[member].is_array()) {
            error = std::string("The properties' \"") + member + "\" is not a list.";
            return false;
        }
    // Stands in for a missing member. operator[] on a const JSON object must not be used with a
    // key that is absent, and both branches being const objects lets the reference bind without
    // copying the list.
    const Json none = Json::array();
    const Json& groups = document.contains("groups") ? document["groups"] : none;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        PropertyGroup group;
        if (!GroupFromJson(groups[i], group) || result.FindGroup(group.guid) != nullptr) {
            error = "Property group " + std::to_string(i + 1) +
                    " is not a group with a \"guid\" of its own, a \"kind\" (\"BuiltIn\" or \"Custom\") and a \"name\".";
            return false;
        }
        result.AddGroup(std::move(group));
    }
    const Json& definitions = document.contains("definitions") ? document["definitions"] : none;
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        PropertyDefinition definition;
        std::string why;
        const std::string name = "Property definition " + std::to_string(i + 1);
        if (!DefinitionFromJson(definitions[i], definition, why)) {
            error = name + " " + why + ".";
            return false;
        }
        // The group must be among those just read, so no definition enters the store without its
        // group.
        if (result.FindDefinition(definition.guid) != nullptr || result.FindGroup(definition.group) == nullptr) {
            error = name + " needs an identifier of its own and a group of the project.";
            return false;
        }
        result.AddDefinition(std::move(definition));
    }
    // Both lists have the same form and differ in their names and in the map they fill. The maps
    // are written directly while result is also passed for lookups; this works because
    // FindDefinition looks only at the definitions, which do not change any more.
    for (const auto& [member, owners, values] : {std::tuple{"elements", "element", &result.elementValues_},
                                                 std::tuple{"attributes", "attribute", &result.attributeValues_}}) {
        std::string why;
        if (document.contains(member) && !OwnerValuesFromJson(document[member], owners, result, *values, why)) {
            error = std::string("The properties' \"") + member + "\" " + why + ".";
            return false;
        }
    }
    store = std::move(result);
    return true;
}

}  // namespace HostModel
