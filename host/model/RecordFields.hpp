#pragma once

// Reading and writing host records as JSON members, field by field, from a table per record
// type. The project file and the control interface use the same tables, so a record reads
// back exactly as it was written.

#include "Records/Attributes.hpp"
#include "Records/Elements.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace HostModel {

using Json = nlohmann::ordered_json;

enum class FieldKind {
    Bool, Int8, Int16, UInt16, Int32, UInt32, UInt64, Double, Guid, Coord, Coord3D, Color, Box, OverriddenAttribute, OverriddenPen, Text8, Text16,
    // One member of every entry of a table of roof levels: a list of 16 numbers.
    RoofLevelColumn,
};

struct RecordField {
    const char* name;
    std::size_t offset;
    FieldKind kind;
    std::size_t size;  // bytes of the field (for texts, the buffer)
};

template <typename T>
constexpr FieldKind KindOf();
template <> constexpr FieldKind KindOf<bool>() { return FieldKind::Bool; }
template <> constexpr FieldKind KindOf<Int8>() { return FieldKind::Int8; }
template <> constexpr FieldKind KindOf<Int16>() { return FieldKind::Int16; }
template <> constexpr FieldKind KindOf<UInt16>() { return FieldKind::UInt16; }
template <> constexpr FieldKind KindOf<Int32>() { return FieldKind::Int32; }
template <> constexpr FieldKind KindOf<UInt32>() { return FieldKind::UInt32; }
template <> constexpr FieldKind KindOf<UInt64>() { return FieldKind::UInt64; }
template <> constexpr FieldKind KindOf<double>() { return FieldKind::Double; }
template <> constexpr FieldKind KindOf<API_Guid>() { return FieldKind::Guid; }
template <> constexpr FieldKind KindOf<API_Coord>() { return FieldKind::Coord; }
template <> constexpr FieldKind KindOf<API_Coord3D>() { return FieldKind::Coord3D; }
template <> constexpr FieldKind KindOf<API_RGBColor>() { return FieldKind::Color; }
template <> constexpr FieldKind KindOf<API_Box>() { return FieldKind::Box; }
template <> constexpr FieldKind KindOf<API_OverriddenAttribute>() { return FieldKind::OverriddenAttribute; }
template <> constexpr FieldKind KindOf<API_OverriddenPen>() { return FieldKind::OverriddenPen; }
template <> constexpr FieldKind KindOf<char[256]>() { return FieldKind::Text8; }
template <> constexpr FieldKind KindOf<GS::uchar_t[256]>() { return FieldKind::Text16; }
template <> constexpr FieldKind KindOf<API_ElemTypeID>() { return FieldKind::Int32; }
template <> constexpr FieldKind KindOf<API_AttrTypeID>() { return FieldKind::Int32; }
template <> constexpr FieldKind KindOf<API_LtypTypeID>() { return FieldKind::Int32; }
template <> constexpr FieldKind KindOf<API_LtypItemID>() { return FieldKind::Int32; }
template <> constexpr FieldKind KindOf<API_CoverFillTransformationTypeID>() { return FieldKind::Int32; }
template <> constexpr FieldKind KindOf<API_HatchOrientationTypeID>() { return FieldKind::Int32; }

#define OMBRAVO_RECORD_FIELD(Record, jsonName, member)                                                \
    ::HostModel::RecordField                                                                         \
    {                                                                                                \
        jsonName, offsetof(Record, member),                                                          \
            ::HostModel::KindOf<std::remove_cvref_t<decltype(std::declval<Record&>().member)>>(), \
            sizeof(std::declval<Record&>().member)                                                   \
    }

// Writes every field of the table as a member of the object.
void WriteFields(const void* record, const std::vector<RecordField>& fields, Json& object);
// Reads the members the object has; a member of the wrong shape is an error (false, with the
// field named), a missing one leaves the field as it was.
bool ReadFields(const Json& object, const std::vector<RecordField>& fields, void* record, std::string& error);

}  // namespace HostModel
