#pragma once

// The property value types by their names on the wire.

#include "GSRoot/HashTable.hpp"
#include "GSRoot/UniString.hpp"

enum class PropertyValueType : Int32 {
    Number,
    Integer,
    String,
    Boolean,
    Guid,
    Length,
    Area,
    Volume,
    Angle,
    SingleEnum,
    MultiEnum,
    NumberList,
    IntegerList,
    StringList,
    BooleanList,
    LengthList,
    AreaList,
    VolumeList,
    AngleList,
};

class PropertyValueTypeTableType {
public:
    PropertyValueTypeTableType();
    const GS::HashTable<GS::UniString, PropertyValueType>& Entries() const { return entries_; }

private:
    GS::HashTable<GS::UniString, PropertyValueType> entries_;
};

// Defined with the add-on's other load-time objects (Src/AddOnStatics.cpp).
extern const PropertyValueTypeTableType PropertyValueTypeTable;
