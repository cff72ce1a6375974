#pragma once

// IFC records of the host interface: export translators, the save record of an IFC export, the
// IFC properties the host keeps on elements, and the identity of an element's IFC object.

#include "ApiTypes.hpp"
#include "Records/Common.hpp"

#include "GSRoot/HashSet.hpp"
#include "GSRoot/HashTable.hpp"
#include "GSRoot/MemoryHandles.hpp"
#include "GSRoot/UniString.hpp"

#include <cstddef>
#include <functional>
#include <utility>

namespace IO {
class Location;
}

// One IFC translator. The identifier handle belongs to the host; a translator with a null handle
// means none.
struct API_IFCTranslatorIdentifier {
    GSHandle innerReference;
    API_UniCharBuffer256 name;
};

// File types of a project save.
inline constexpr Int32 APIFType_IfcFile = 35;

struct API_FileSavePars {
    Int32 fileTypeID;
    const IO::Location* file;
};

// What an IFC export writes, handed with a save of file type 35.
struct API_SavePars_Ifc {
    Int32 fileFormat;  // 0 plain .ifc text; the host offers no other
    API_IFCTranslatorIdentifier translator;
    Int32 elementsToExport;  // 1 the entire model, 0 what the 3D window shows
    Int32 reserved[8];
};

enum API_IFCPropertyKind : Int32 {
    API_IFCPropertySingleValueKind = 0,
    API_IFCPropertyListValueKind = 1,
    API_IFCPropertyBoundedValueKind = 2,
    API_IFCPropertyEnumeratedValueKind = 3,
    API_IFCPropertyTableValueKind = 4,
};

enum API_IFCPropertyPrimitiveType : Int32 {
    API_IFCPropertyIntegerValue = 0,
    API_IFCPropertyRealValue = 1,
    API_IFCPropertyBooleanValue = 2,
    API_IFCPropertyLogicalValue = 3,  // 0 unknown, 1 false, 2 true
    API_IFCPropertyStringValue = 4,
};

// One value: its IFC type ("IfcReal", "IfcLabel", ...) and the primitive that holds it.
struct API_IFCPropertyValue {
    API_UniCharBuffer256 valueType;
    API_IFCPropertyPrimitiveType primitiveType;
    Int64 intValue;
    double doubleValue;
    bool boolValue;
    Int32 logicalValue;
    API_UniCharBuffer256 stringValue;
    // An optional value left out (a bound not given): the other fields are not read.
    bool absent;
};

// The most values a property record carries in each of its lists.
inline constexpr Int32 API_IFCPropertyMaxValues = 16;

// One IFC property of an element, with the values of its kind.
struct API_IFCProperty {
    API_UniCharBuffer256 propertySetName;
    API_UniCharBuffer256 propertyName;
    API_UniCharBuffer256 description;
    API_IFCPropertyKind kind;
    API_IFCPropertyValue nominalValue;  // single kind
    // List and enumerated kinds: their values; table kind: the defining column. The first
    // valueCount entries are used.
    Int32 valueCount;
    API_IFCPropertyValue values[API_IFCPropertyMaxValues];
    // Table kind: the defined column, the first definedValueCount entries.
    Int32 definedValueCount;
    API_IFCPropertyValue definedValues[API_IFCPropertyMaxValues];
    // Bounded kind; a bound or set point not given is absent.
    API_IFCPropertyValue lowerBoundValue;
    API_IFCPropertyValue upperBoundValue;
    API_IFCPropertyValue setPointValue;
};

// The host's identity of an element's IFC object; an add-on only copies and compares it.
struct API_IFCObjectID {
    API_Guid value;

    friend bool operator==(const API_IFCObjectID& a, const API_IFCObjectID& b) = default;
};

// The texts the host answers about an IFC object.
enum API_IFCObjectText : Int32 {
    API_IFCObjectGlobalId = 0,          // its IFC GlobalId (22 characters)
    API_IFCObjectExternalGlobalId = 1,  // the GlobalId of the IFC object it was imported from
    API_IFCObjectEntityType = 2,        // its IFC entity ("IfcWall")
    API_IFCObjectTypeObjectType = 3,    // the IFC entity of its type object ("IfcWallType")
};

// The IFC relations of the project as one export translator sees them: four tables from text to
// text and one set of text pairs. What each holds is the host's; an add-on makes them empty,
// lets the host fill them and hands them back whole.
struct IfcRelationTextPairHash {
    std::size_t operator()(const std::pair<GS::UniString, GS::UniString>& pair) const noexcept
    {
        const std::size_t first = std::hash<GS::UniString>{}(pair.first);
        return first ^ (std::hash<GS::UniString>{}(pair.second) + 0x9E3779B97F4A7C15ull + (first << 6) + (first >> 2));
    }
};

struct IfcRelationTables {
    GS::HashTable<GS::UniString, GS::UniString> containment;  // an object's container, up to the project
    GS::HashTable<GS::UniString, GS::UniString> types;
    GS::HashTable<GS::UniString, GS::UniString> groups;
    GS::HashSet<std::pair<GS::UniString, GS::UniString>, IfcRelationTextPairHash> connections;
    GS::HashTable<GS::UniString, GS::UniString> spaces;
};

// The host's relations kept by the name of the model they came from.
using IfcRelationTablesByModel = GS::HashTable<GS::UniString, IfcRelationTables>;

// Called by the host while it imports a BCF file, with the host's table of relations to fill and
// the data the caller handed in with it.
using IfcRelationTablesProvider = GSErrCode (*)(IfcRelationTablesByModel* relations, void* data);
