#pragma once

// JSON text as the host reads it from clients and project files, with what is wrong with it said
// in plain words rather than in the JSON library's own exception texts.

#include "ApiTypes.hpp"
#include "GSRoot/ObjectState.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace HostModel {

// False with the reason when the text is no JSON: where the syntax breaks, or which member holds
// a number beyond what a double holds (1e999). The reason follows the text's name: "The request "
// + reason.
bool ParseJsonText(std::string_view text, nlohmann::ordered_json& document, std::string& reason);

// Reads the JSON most requests are (objects, lists, texts of printable ASCII without escapes,
// whole numbers, true, false, null), nested at most deepest levels, quickly into the document
// the library's parser would build; false for any other text, which ParseJsonText reads and
// explains instead.
bool ReadPlainJsonText(std::string_view text, int deepest, nlohmann::ordered_json& document);
// The same texts read in place, without building anything: an entry per value in text order, each
// object or list followed by the entries of its members or items; names and texts point into the
// text, which must outlive the entries.
class PlainJsonValues {
public:
    struct Entry {
        enum class Kind : unsigned char { Null, Boolean, Number, Text, Object, Array };
        Kind kind = Kind::Null;
        bool boolean = false;
        std::int64_t number = 0;
        std::string_view name;  // of a member
        std::string_view text;
        std::uint32_t end = 0;  // of an object or list: the entry after its last member or item
    };
    static constexpr std::size_t kTop = 0;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // False for any text ReadPlainJsonText does not take.
    bool Read(std::string_view text, int deepest);

    const Entry& At(std::size_t index) const { return entries_[index]; }
    // The member of that name as the library's document keeps it (a repeated name: its last
    // value); kNone when the object has none, or the entry is no object.
    std::size_t Member(std::size_t object, std::string_view name) const;
    // The value tree JSON::ToObjectStateValue makes of the document's value.
    GS::ObjectStateValue ToObjectStateValue(std::size_t index) const;

private:
    std::size_t Next(std::size_t index) const
    {
        const Entry& entry = entries_[index];
        return entry.kind == Entry::Kind::Object || entry.kind == Entry::Kind::Array ? entry.end : index + 1;
    }
    std::vector<Entry> entries_;
};

// The text member of a record into text when the record has it (text untouched otherwise); false
// when the member is there but no text.
bool ReadOptionalText(const nlohmann::ordered_json& object, const char* member, std::string& text);
// An identifier as project files write it (upper-case text), and read back from such a text:
// false for anything else, the null identifier included.
std::string GuidJsonText(const API_Guid& guid);
bool ReadGuidJsonText(const nlohmann::ordered_json& value, API_Guid& guid);

// What a failure of the JSON library while reading a parsed document means, as a phrase: a value
// of the wrong kind, a missing member, a list too short.
std::string PlainJsonError(const nlohmann::ordered_json::exception& exception);

}  // namespace HostModel
