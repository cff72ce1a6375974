#pragma once

// The words of the property commands: the data-type words by which a request names the
// collection, value and measure types of a property, and the words by which an answer names the
// host's property enumerations.

#include "Records/Properties.hpp"

#include "GSRoot/HashTable.hpp"
#include "GSRoot/UniString.hpp"

#include <optional>

// The host's types of a property, as one data-type word names them.
struct PropertyDataType {
    API_PropertyCollectionType collectionType;
    API_VariantType valueType;
    API_PropertyMeasureType measureType;
};

// The data-type words ("number", "lengthList", "singleEnum", ... and "guid"), compared exactly.
class PropertyValueTypeTableType {
public:
    PropertyValueTypeTableType();
    std::optional<PropertyDataType> Find(const GS::UniString& word) const;
    const GS::HashTable<GS::UniString, PropertyDataType>& Entries() const { return entries_; }

private:
    GS::HashTable<GS::UniString, PropertyDataType> entries_;
};

// Defined with the add-on's other load-time objects (Src/AddOnStatics.cpp).
extern const PropertyValueTypeTableType PropertyValueTypeTable;

// The word of a host enumeration value; the empty text for a value the enumeration does not have.
GS::UniString GetPropertyDefinitionTypeName(Int32 definitionType);
GS::UniString GetPropertyCollectionTypeName(Int32 collectionType);
GS::UniString GetPropertyValueTypeName(Int32 valueType);
GS::UniString GetPropertyMeasureTypeName(Int32 measureType);
