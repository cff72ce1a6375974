/*
 * Moves plain records to and from JSON by walking a table of fields, each with a member name, a
 * byte offset, a kind and a size. Writing and reading each have one switch over the kinds, and the
 * two cases of a kind must agree on member names and memory type for a record to read back. Both
 * address the record through an untyped pointer, so the table has to belong to the record's actual
 * type. Reading changes the record in place, field after field, and stops at the first member that
 * does not fit.
 */
#include "model/RecordFields.hpp"

#include "GSRoot/UniString.hpp"

#include <cstring>
#include <limits>

namespace HostModel {

namespace {

// T must match the field's kind: nothing here knows the record's real layout, so a wrong T would
// touch bytes of the wrong width.
template <typename T>
T& At(void* record, std::size_t offset)
{
    return *reinterpret_cast<T*>(static_cast<char*>(record) + offset);
}

template <typename T>
const T& At(const void* record, std::size_t offset)
{
    return *reinterpret_cast<const T*>(static_cast<const char*>(record) + offset);
}

std::string GuidText(const API_Guid& guid)
{
    return APIGuid2GSGuid(guid).ToString().ToStdString();
}

// Takes whole numbers as well as fractions, so 3 reads as 3.0; out keeps its value when the member
// is no number.
bool ReadNumber(const Json& value, double& out)
{
    if (!value.is_number())
        return false;
    out = value.get<double>();
    return true;
}

// The range is checked in Int64 before narrowing, so 300 for an Int8 field (at most 127) is
// refused and not cut to 44. A 3.0 is refused too, since JSON holds it as a floating-point number.
// Integer must have a range that fits Int64: the maximum of UInt64 would become -1 in the cast,
// and ReadFields therefore handles that kind itself.
template <typename Integer>
bool ReadInteger(const Json& value, Integer& out)
{
    if (!value.is_number_integer())
        return false;
    const auto number = value.get<Int64>();
    if (number < std::numeric_limits<Integer>::min() || number > static_cast<Int64>(std::numeric_limits<Integer>::max()))
        return false;
    out = static_cast<Integer>(number);
    return true;
}

// Each member is optional and is stored as soon as it is read: {"x": 1} sets x and leaves y alone,
// and a bad y after a good x leaves x already changed. Names not asked for are ignored.
bool ReadCoordMembers(const Json& value, std::initializer_list<std::pair<const char*, double*>> members)
{
    if (!value.is_object())
        return false;
    for (const auto& [name, target] : members) {
        const auto found = value.find(name);
        if (found != value.end() && !ReadNumber(*found, *target))
            return false;
    }
    return true;
}

}  // namespace

void WriteFields(const void* record, const std::vector<RecordField>& fields, Json& object)
{
    for (const RecordField& field : fields) {
        // Creates the member, or reuses one of the same name, whose value is then replaced. New
        // members follow the order of the table, because ordered_json keeps insertion order.
        Json& member = object[field.name];
        switch (field.kind) {
            case FieldKind::Bool: member = At<bool>(record, field.offset); break;
            case FieldKind::Int8: member = At<Int8>(record, field.offset); break;
            case FieldKind::Int16: member = At<Int16>(record, field.offset); break;
            case FieldKind::UInt16: member = At<UInt16>(record, field.offset); break;
            // Enumeration fields come this way too, as KindOf gives their types the kind Int32.
            case FieldKind::Int32: member = At<Int32>(record, field.offset); break;
            case FieldKind::UInt32: member = At<UInt32>(record, field.offset); break;
            case FieldKind::UInt64: member = At<UInt64>(record, field.offset); break;
            case FieldKind::Double: member = At<double>(record, field.offset); break;
            case FieldKind::Guid: member = GuidText(At<API_Guid>(record, field.offset)); break;
            case FieldKind::Coord: {
                const auto& c = At<API_Coord>(record, field.offset);
                member = {{"x", c.x}, {"y", c.y}};
                break;
            }
            case FieldKind::Coord3D: {
                const auto& c = At<API_Coord3D>(record, field.offset);
                member = {{"x", c.x}, {"y", c.y}, {"z", c.z}};
                break;
            }
            case FieldKind::Color: {
                const auto& c = At<API_RGBColor>(record, field.offset);
                member = {{"red", c.f_red}, {"green", c.f_green}, {"blue", c.f_blue}};
                break;
            }
            case FieldKind::Box: {
                const auto& b = At<API_Box>(record, field.offset);
                member = {{"xMin", b.xMin}, {"yMin", b.yMin}, {"xMax", b.xMax}, {"yMax", b.yMax}};
                break;
            }
            case FieldKind::OverriddenAttribute: {
                const auto& o = At<API_OverriddenAttribute>(record, field.offset);
                member = {{"overridden", o.overridden}, {"attributeIndex", o.attributeIndex}};
                break;
            }
            case FieldKind::OverriddenPen: {
                const auto& o = At<API_OverriddenPen>(record, field.offset);
                member = {{"overridden", o.overridden}, {"penIndex", o.penIndex}};
                break;
            }
            case FieldKind::RoofLevelColumn: {
                member = Json::array();
                // The offset is that of the member in the first roof level, and each step adds the
                // size of a whole level, so entry 2 is read at offset + 2 *
                // sizeof(API_RoofLevelData). All 16 entries are written, whether the roof uses
                // them or not.
                for (std::size_t i = 0; i < 16; ++i)
                    member.push_back(At<double>(record, field.offset + i * sizeof(API_RoofLevelData)));
                break;
            }
            case FieldKind::Text8: {
                const char* text = &At<char>(record, field.offset);
                // The length is bounded by the buffer, so a text that fills it without a
                // terminator is not read past its end.
                member = std::string(text, strnlen(text, field.size));
                break;
            }
            case FieldKind::Text16: {
                const auto* text = &At<GS::uchar_t>(record, field.offset);
                std::size_t length = 0;
                // field.size counts bytes while length counts 16-bit units: a 512-byte buffer
                // gives at most 256 units.
                while (length < field.size / sizeof(GS::uchar_t) && text[length] != 0)
                    ++length;
                member = GS::Utf16ToUtf8(std::u16string_view(text, length));
                break;
            }
        }
    }
}

// Fields before a failing one are already stored, so a caller that needs all or nothing has to
// read into a copy. Members that the table does not name are ignored.
bool ReadFields(const Json& object, const std::vector<RecordField>& fields, void* record, std::string& error)
{
    for (const RecordField& field : fields) {
        const auto found = object.find(field.name);
        if (found == object.end())
            continue;
        const Json& value = *found;
        // Starting from false makes a kind without a case below an error instead of a silent skip.
        bool ok = false;
        switch (field.kind) {
            case FieldKind::Bool:
                ok = value.is_boolean();
                if (ok)
                    At<bool>(record, field.offset) = value.get<bool>();
                break;
            case FieldKind::Int8: ok = ReadInteger(value, At<Int8>(record, field.offset)); break;
            case FieldKind::Int16: ok = ReadInteger(value, At<Int16>(record, field.offset)); break;
            case FieldKind::UInt16: ok = ReadInteger(value, At<UInt16>(record, field.offset)); break;
            case FieldKind::Int32: ok = ReadInteger(value, At<Int32>(record, field.offset)); break;
            case FieldKind::UInt32: ok = ReadInteger(value, At<UInt32>(record, field.offset)); break;
            case FieldKind::UInt64:
                // A non-negative number is held as unsigned when parsed from text, but may be held
                // as signed when the JSON was built in code, so both forms are taken.
                ok = value.is_number_unsigned() || (value.is_number_integer() && value.get<Int64>() >= 0);
                if (ok)
                    At<UInt64>(record, field.offset) = value.get<UInt64>();
                break;
            case FieldKind::Double: ok = ReadNumber(value, At<double>(record, field.offset)); break;
            case FieldKind::Guid: {
                GS::Guid guid;
                // The kind is checked first because get throws on a value that is no string. The
                // field is written only if the text also converts.
                ok = value.is_string() && guid.ConvertFromString(value.get<std::string>().c_str());
                if (ok)
                    At<API_Guid>(record, field.offset) = GSGuid2APIGuid(guid);
                break;
            }
            case FieldKind::Coord: {
                auto& c = At<API_Coord>(record, field.offset);
                ok = ReadCoordMembers(value, {{"x", &c.x}, {"y", &c.y}});
                break;
            }
            case FieldKind::Coord3D: {
                auto& c = At<API_Coord3D>(record, field.offset);
                ok = ReadCoordMembers(value, {{"x", &c.x}, {"y", &c.y}, {"z", &c.z}});
                break;
            }
            case FieldKind::Color: {
                auto& c = At<API_RGBColor>(record, field.offset);
                ok = ReadCoordMembers(value, {{"red", &c.f_red}, {"green", &c.f_green}, {"blue", &c.f_blue}});
                break;
            }
            case FieldKind::Box: {
                auto& b = At<API_Box>(record, field.offset);
                ok = ReadCoordMembers(value, {{"xMin", &b.xMin}, {"yMin", &b.yMin}, {"xMax", &b.xMax}, {"yMax", &b.yMax}});
                break;
            }
            case FieldKind::OverriddenAttribute: {
                auto& o = At<API_OverriddenAttribute>(record, field.offset);
                ok = value.is_object();
                // Both members may be absent and then keep their values. The contains test has to
                // come before [], which must not be given a missing name on a const Json.
                if (ok && value.contains("overridden")) {
                    ok = value["overridden"].is_boolean();
                    if (ok)
                        o.overridden = value["overridden"].get<bool>();
                }
                if (ok && value.contains("attributeIndex"))
                    ok = ReadInteger(value["attributeIndex"], o.attributeIndex);
                break;
            }
            case FieldKind::OverriddenPen: {
                auto& o = At<API_OverriddenPen>(record, field.offset);
                ok = value.is_object();
                if (ok && value.contains("overridden")) {
                    ok = value["overridden"].is_boolean();
                    if (ok)
                        o.overridden = value["overridden"].get<bool>();
                }
                if (ok && value.contains("penIndex"))
                    ok = ReadInteger(value["penIndex"], o.penIndex);
                break;
            }
            case FieldKind::RoofLevelColumn: {
                // A shorter list fills the first levels and leaves the others as they were; a
                // longer one is refused, as it would write past the 16 entries.
                ok = value.is_array() && value.size() <= 16;
                for (std::size_t i = 0; ok && i < value.size(); ++i)
                    ok = ReadNumber(value[i], At<double>(record, field.offset + i * sizeof(API_RoofLevelData)));
                break;
            }
            case FieldKind::Text8: {
                ok = value.is_string();
                if (ok) {
                    char* text = &At<char>(record, field.offset);
                    // Clearing the whole buffer removes the tail of a longer text that stood there
                    // before.
                    std::memset(text, 0, field.size);
                    GS::UniString(value.get<std::string>().c_str(), CC_UTF8).CopyToCharBuffer(text, static_cast<USize>(field.size), CC_UTF8);
                }
                break;
            }
            case FieldKind::Text16: {
                ok = value.is_string();
                if (ok) {
                    auto* text = &At<GS::uchar_t>(record, field.offset);
                    const std::size_t capacity = field.size / sizeof(GS::uchar_t);
                    std::memset(text, 0, field.size);
                    const std::u16string units = GS::Utf8ToUtf16(value.get<std::string>());
                    // One unit is held back so that the zero from the memset stays as terminator:
                    // of a 300-unit text, a 256-unit buffer takes the first 255.
                    std::memcpy(text, units.data(), std::min(units.size(), capacity - 1) * sizeof(GS::uchar_t));
                }
                break;
            }
        }
        if (!ok) {
            error = std::string("member \"") + field.name + "\" has the wrong shape";
            return false;
        }
    }
    return true;
}

}  // namespace HostModel
