#include "Vexal/Properties/PropertyValueTypes.hpp"

PropertyValueTypeTableType::PropertyValueTypeTableType()
{
    static constexpr const char* kNames[] = {
        "number",      "integer",     "string",     "boolean",     "guid",        "length",   "area",
        "volume",      "angle",       "singleEnum", "multiEnum",   "numberList",  "integerList",
        "stringList",  "booleanList", "lengthList", "areaList",    "volumeList",  "angleList",
    };
    Int32 value = 0;
    for (const char* name : kNames)
        entries_.Add(GS::UniString(name), static_cast<PropertyValueType>(value++));
}
