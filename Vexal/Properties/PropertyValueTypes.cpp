/*
 * Translates between the words of the property commands and the host's enumeration numbers. For
 * requests, a table built in the constructor maps each data-type word to its collection, value and
 * measure type, and Find looks words up in it. For answers, four functions use the enumeration
 * number as an index into a fixed array of words, through one shared range check.
 */
#include "Vexal/Properties/PropertyValueTypes.hpp"

#include <array>
#include <cstddef>

namespace {

// Takes the number as an index and gives the empty text outside the array, so an unexpected host
// value cannot read past it. With three words, 2 gives the last one, while -1 and 3 give the empty
// text.
template <std::size_t Count>
GS::UniString WordOf(const std::array<GS::UniString, Count>& words, Int32 value)
{
    if (value < 0 || static_cast<std::size_t>(value) >= Count)
        return GS::UniString();
    return words[static_cast<std::size_t>(value)];
}

}  // namespace

PropertyValueTypeTableType::PropertyValueTypeTableType()
{
    struct Entry {
        const char* word;
        PropertyDataType type;
    };
    constexpr API_PropertyCollectionType Single = API_PropertySingleCollectionType;
    constexpr API_PropertyCollectionType List = API_PropertyListCollectionType;
    constexpr API_VariantType Real = API_PropertyRealValueType;
    // Each row gives the collection, the value type and the measure, in the order of the struct's
    // fields. Length, area, volume and angle are reals told apart by the measure alone; the other
    // rows carry the default measure.
    static constexpr Entry kEntries[] = {
        {"number", {Single, Real, API_PropertyDefaultMeasureType}},
        {"integer", {Single, API_PropertyIntegerValueType, API_PropertyDefaultMeasureType}},
        {"string", {Single, API_PropertyStringValueType, API_PropertyDefaultMeasureType}},
        {"boolean", {Single, API_PropertyBooleanValueType, API_PropertyDefaultMeasureType}},
        {"guid", {Single, API_PropertyGuidValueType, API_PropertyDefaultMeasureType}},
        {"length", {Single, Real, API_PropertyLengthMeasureType}},
        {"area", {Single, Real, API_PropertyAreaMeasureType}},
        {"volume", {Single, Real, API_PropertyVolumeMeasureType}},
        {"angle", {Single, Real, API_PropertyAngleMeasureType}},
        {"singleEnum", {API_PropertySingleChoiceEnumerationCollectionType, API_PropertyStringValueType, API_PropertyDefaultMeasureType}},
        {"multiEnum", {API_PropertyMultipleChoiceEnumerationCollectionType, API_PropertyStringValueType, API_PropertyDefaultMeasureType}},
        {"numberList", {List, Real, API_PropertyDefaultMeasureType}},
        {"integerList", {List, API_PropertyIntegerValueType, API_PropertyDefaultMeasureType}},
        {"stringList", {List, API_PropertyStringValueType, API_PropertyDefaultMeasureType}},
        {"booleanList", {List, API_PropertyBooleanValueType, API_PropertyDefaultMeasureType}},
        {"lengthList", {List, Real, API_PropertyLengthMeasureType}},
        {"areaList", {List, Real, API_PropertyAreaMeasureType}},
        {"volumeList", {List, Real, API_PropertyVolumeMeasureType}},
        {"angleList", {List, Real, API_PropertyAngleMeasureType}},
    };
    for (const Entry& entry : kEntries)
        entries_.Add(GS::UniString(entry.word), entry.type);
}

// Answers a copy of the row, so the result does not depend on the table. A word with other
// capitals, such as "Number", is not found and gives no value.
std::optional<PropertyDataType> PropertyValueTypeTableType::Find(const GS::UniString& word) const
{
    if (const PropertyDataType* type = entries_.GetPtr(word))
        return *type;
    return std::nullopt;
}

GS::UniString GetPropertyDefinitionTypeName(Int32 definitionType)
{
    // The place of a word is the host's number for it: 0 gives "StaticBuiltIn", 2 gives "Custom".
    // A word put in between would shift the ones after it.
    static const std::array<GS::UniString, 3> kWords = {GS::UniString("StaticBuiltIn"), GS::UniString("DynamicBuiltIn"),
                                                         GS::UniString("Custom")};
    return WordOf(kWords, definitionType);
}

GS::UniString GetPropertyCollectionTypeName(Int32 collectionType)
{
    static const std::array<GS::UniString, 5> kWords = {GS::UniString("Undefined"), GS::UniString("Single"), GS::UniString("List"),
                                                         GS::UniString("SingleChoiceEnumeration"),
                                                         GS::UniString("MultipleChoiceEnumeration")};
    return WordOf(kWords, collectionType);
}

GS::UniString GetPropertyValueTypeName(Int32 valueType)
{
    // Built on the first call and kept for later ones.
    static const std::array<GS::UniString, 6> kWords = {GS::UniString("Undefined"), GS::UniString("Integer"), GS::UniString("Real"),
                                                         GS::UniString("String"),    GS::UniString("Boolean"), GS::UniString("Guid")};
    return WordOf(kWords, valueType);
}

GS::UniString GetPropertyMeasureTypeName(Int32 measureType)
{
    static const std::array<GS::UniString, 6> kWords = {GS::UniString("Undefined"), GS::UniString("Default"), GS::UniString("Length"),
                                                         GS::UniString("Area"),      GS::UniString("Volume"),  GS::UniString("Angle")};
    return WordOf(kWords, measureType);
}
