#pragma once

// Property records of the host interface: groups, definitions, values and the property of an
// owner (an element, an attribute, a tool's defaults or a favourite), and the interface through
// which the host asks an add-on for the signs and separators of a value text it parses.
//
// Unlike most host records these carry texts and lists (kit containers), as a favourite does;
// they are value-initialised ({}), never zero-filled.

#include "ApiTypes.hpp"

#include "GSRoot/Array.hpp"
#include "GSRoot/Optional.hpp"
#include "GSRoot/UniString.hpp"

enum API_PropertyDefinitionType : Int32 {
    API_PropertyStaticBuiltInDefinitionType = 0,
    API_PropertyDynamicBuiltInDefinitionType = 1,
    API_PropertyCustomDefinitionType = 2,
};

enum API_PropertyGroupType : Int32 {
    API_PropertyBuiltInGroupType = 0,
    API_PropertyCustomGroupType = 2,
};

enum API_PropertyCollectionType : Int32 {
    API_PropertyUndefinedCollectionType = 0,
    API_PropertySingleCollectionType = 1,
    API_PropertyListCollectionType = 2,
    API_PropertySingleChoiceEnumerationCollectionType = 3,
    API_PropertyMultipleChoiceEnumerationCollectionType = 4,
};

enum API_VariantType : Int32 {
    API_PropertyUndefinedValueType = 0,
    API_PropertyIntegerValueType = 1,
    API_PropertyRealValueType = 2,
    API_PropertyStringValueType = 3,
    API_PropertyBooleanValueType = 4,
    API_PropertyGuidValueType = 5,
};

enum API_PropertyMeasureType : Int32 {
    API_PropertyUndefinedMeasureType = 0,
    API_PropertyDefaultMeasureType = 1,
    API_PropertyLengthMeasureType = 2,  // metres
    API_PropertyAreaMeasureType = 3,    // square metres
    API_PropertyVolumeMeasureType = 4,  // cubic metres
    API_PropertyAngleMeasureType = 5,   // radians, counter-clockwise from the x axis
};

enum API_VariantStatus : Int32 {
    API_VariantStatusNull = 0,
    API_VariantStatusUserUndefined = 1,
    API_VariantStatusNormal = 2,
};

// Whether an owner's property carries a value: only one that has a value does.
enum API_PropertyStatus : Int32 {
    API_Property_NotAvailable = 0,
    API_Property_NotEvaluated = 1,
    API_Property_HasValue = 2,
};

// One value; only the member its type names is meaningful.
struct API_Variant {
    API_VariantType type;
    Int32 intValue;
    double doubleValue;
    bool boolValue;
    GS::UniString uniStringValue;
    API_Guid guidValue;
};

// A value of a property: one variant (a single value, or the key of the chosen enumeration value)
// or a list of them (list values, or the keys of the chosen values), by the definition's
// collection type.
struct API_PropertyValue {
    API_VariantStatus variantStatus;
    API_Variant singleVariant;
    GS::Array<API_Variant> listVariant;
};

// A possible value of an enumeration property: its key (a GUID), the text shown, and a text of
// no language when it has one.
struct API_SingleEnumerationVariant {
    API_Variant keyVariant;
    API_Variant displayVariant;
    GS::Optional<GS::UniString> nonLocalizedValue;
};

struct API_PropertyDefaultValue {
    API_PropertyValue basicValue;
    GS::Array<GS::UniString> propertyExpressions;
    bool hasExpression;  // the value is computed from the expressions
};

struct API_PropertyDefinition {
    API_PropertyDefinitionType definitionType;
    API_Guid guid;
    API_Guid groupGuid;
    GS::UniString name;
    GS::UniString description;
    API_PropertyCollectionType collectionType;
    API_VariantType valueType;
    API_PropertyMeasureType measureType;
    API_PropertyDefaultValue defaultValue;
    // The classification items the property is available for (custom properties).
    GS::Array<API_Guid> availability;
    GS::Array<API_SingleEnumerationVariant> possibleEnumValues;
    bool canValueBeEditable;
};

// A property of an owner: the definition, whether it has a value, the value, and whether that
// is the definition's default (setting such a property clears what was set before).
struct API_Property {
    API_PropertyDefinition definition;
    API_PropertyStatus status;
    API_PropertyValue value;
    bool isDefault;
};

struct API_PropertyGroup {
    API_PropertyGroupType groupType;
    API_Guid guid;
    GS::UniString name;
    GS::UniString description;
};

// What an add-on lends the host while the host parses a value text for it: the signs of angles
// and bearings and the separators of numbers, as the add-on's users write them. The option slots
// ask nothing of the host's parse when they answer 0.
class API_PropertyConversionUtilsInterface {
public:
    virtual ~API_PropertyConversionUtilsInterface() = default;
    virtual const GS::UniString& GetDegreeSign() const = 0;
    virtual const GS::UniString& GetDegreeSignVariant() const = 0;
    virtual const GS::UniString& GetMinuteSign() const = 0;
    virtual const GS::UniString& GetSecondSign() const = 0;
    virtual const GS::UniString& GetGradianSign() const = 0;
    virtual const GS::UniString& GetRadianSign() const = 0;
    virtual const GS::UniString& GetNorthSign() const = 0;
    virtual const GS::UniString& GetSouthSign() const = 0;
    virtual const GS::UniString& GetEastSign() const = 0;
    virtual const GS::UniString& GetWestSign() const = 0;
    virtual GS::uchar_t GetDecimalSeparator() const = 0;
    virtual GS::UniString GetDigitGroupSeparator() const = 0;
    virtual Int32 GetOption1() const = 0;
    virtual Int32 GetOption2() const = 0;
    virtual Int32 GetOption3() const = 0;
    virtual Int32 GetOption4() const = 0;
};

// Property values of owners: which definitions an element's list of definitions holds.
enum API_PropertyDefinitionFilter : Int32 {
    API_PropertyDefinitionFilter_All = 0,
    API_PropertyDefinitionFilter_UserDefined = 1,
    API_PropertyDefinitionFilter_BuiltIn = 2,
};
