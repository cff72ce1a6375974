#include "JSONConversion/JSONConversion.hpp"

#include "JSONConversion/NlohmannBridge.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace JSON {

using Json = nlohmann::ordered_json;

bool ExceedsNestingDepth(std::string_view text, int limit)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

namespace {

template <typename J>
J ToJsonOf(const GS::ObjectStateValue& value);

template <typename J>
J ToJsonOf(const GS::ObjectState& state)
{
    J object = J::object();
    auto& members = object.template get_ref<typename J::object_t&>();
    for (const auto& [name, value] : state.GetMembers()) {
        // A tree's names differ from each other: the ordered document takes each at its end
        // without looking for it first.
        if constexpr (std::is_same_v<J, Json>)
            members.emplace_back(name.ToStdString(), ToJsonOf<J>(value));
        else
            members.emplace(name.ToStdString(), ToJsonOf<J>(value));
    }
    return object;
}

template <typename J>
J ToJsonOf(const GS::ObjectStateValue& value)
{
    using Type = GS::ObjectStateValue::Type;
    switch (value.GetType()) {
        case Type::Null: return J(nullptr);
        case Type::Boolean: return J(value.GetBool());
        case Type::Integer: return J(value.GetInteger());
        case Type::Double: return J(value.GetDouble());
        case Type::Text: return J(value.GetText().ToUtf8());
        case Type::Object: return ToJsonOf<J>(value.GetObject());
        case Type::Array: {
            J array = J::array();
            for (const GS::ObjectStateValue& item : value.GetItems())
                array.push_back(ToJsonOf<J>(item));
            return array;
        }
    }
    return J(nullptr);
}

}  // namespace

Json ToJson(const GS::ObjectState& state) { return ToJsonOf<Json>(state); }
Json ToJson(const GS::ObjectStateValue& value) { return ToJsonOf<Json>(value); }
nlohmann::json ToPlainJson(const GS::ObjectState& state) { return ToJsonOf<nlohmann::json>(state); }
nlohmann::json ToPlainJson(const GS::ObjectStateValue& value) { return ToJsonOf<nlohmann::json>(value); }

GS::ObjectStateValue ToObjectStateValue(const Json& value)
{
    switch (value.type()) {
        case Json::value_t::null:
        case Json::value_t::discarded: return GS::ObjectStateValue();
        case Json::value_t::boolean: return GS::ObjectStateValue(value.get<bool>());
        case Json::value_t::number_integer: return GS::ObjectStateValue(value.get<Int64>());
        case Json::value_t::number_unsigned: {
            const auto number = value.get<UInt64>();
            if (number > static_cast<UInt64>(std::numeric_limits<Int64>::max()))
                return GS::ObjectStateValue(static_cast<double>(number));
            return GS::ObjectStateValue(static_cast<Int64>(number));
        }
        case Json::value_t::number_float: return GS::ObjectStateValue(value.get<double>());
        case Json::value_t::string: return GS::ObjectStateValue(GS::UniString(value.get_ref<const std::string&>(), CC_UTF8));
        case Json::value_t::object: {
            GS::ObjectState object;
            for (const auto& [name, member] : value.items())
                object.Add(GS::String(name), ToObjectStateValue(member));
            return GS::ObjectStateValue(std::move(object));
        }
        case Json::value_t::array: {
            std::vector<GS::ObjectStateValue> items;
            items.reserve(value.size());
            for (const Json& item : value)
                items.push_back(ToObjectStateValue(item));
            return GS::ObjectStateValue(std::move(items));
        }
        case Json::value_t::binary: return GS::ObjectStateValue();
    }
    return GS::ObjectStateValue();
}

bool ToObjectState(const Json& value, GS::ObjectState& out)
{
    if (!value.is_object())
        return false;
    GS::ObjectStateValue converted = ToObjectStateValue(value);
    out = std::move(converted.GetObject());
    return true;
}

namespace {

// Up to this many members a walk over the names finds a repeated one sooner than a table does.
constexpr std::size_t kFewMembers = 16;

// The library's own parse finds each new member's name among those before it, which makes an
// object of n members cost n * n / 2 comparisons. This builds the same document from the
// parser's events with every member appended at its object's end, and repeated names merged
// once the object is complete.
class OrderedDocumentBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit OrderedDocumentBuilder(Json& document) : document_(document) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(number_integer_t value) { return Put(value); }
    bool number_unsigned(number_unsigned_t value) { return Put(value); }
    bool number_float(number_float_t value, const string_t&) { return Put(value); }
    bool string(string_t& value) { return Put(std::move(value)); }
    bool binary(binary_t& value) { return Put(Json::binary(value)); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool key(string_t& name)
    {
        member_ = &AppendMember(*open_.back(), std::move(name));
        return true;
    }
    bool end_object()
    {
        MergeRepeatedMembers(*open_.back());
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array()
    {
        open_.pop_back();
        return true;
    }
    // As the library's parse: the failure is thrown as the parser made it.
    template <typename Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& failure)
    {
        throw failure;
    }

private:
    // The value goes where the text has it: the document, the open list's end, or the member
    // just named. Only the innermost open object or list grows, so those around it stay put.
    template <typename Value>
    Json& Place(Value&& value)
    {
        if (open_.empty()) {
            document_ = Json(std::forward<Value>(value));
            return document_;
        }
        Json& container = *open_.back();
        if (container.is_array()) {
            container.get_ref<Json::array_t&>().emplace_back(std::forward<Value>(value));
            return container.get_ref<Json::array_t&>().back();
        }
        *member_ = Json(std::forward<Value>(value));
        return *member_;
    }
    template <typename Value>
    bool Put(Value&& value)
    {
        Place(std::forward<Value>(value));
        return true;
    }
    bool Open(Json&& empty)
    {
        open_.push_back(&Place(std::move(empty)));
        return true;
    }

    Json& document_;
    std::vector<Json*> open_;
    Json* member_ = nullptr;
};

}  // namespace

Json& AppendMember(Json& object, std::string name)
{
    auto& members = object.get_ref<Json::object_t&>();
    members.emplace_back(std::move(name), nullptr);
    return members.back().second;
}

void MergeRepeatedMembers(Json& object)
{
    // The members as the list they are kept in (the object's own [] takes names).
    Json::object_t::Container& members = object.get_ref<Json::object_t&>();
    const std::size_t count = members.size();
    if (count < 2)
        return;
    // Positions of members whose name came before, in order; their values go to the first.
    std::vector<std::size_t> repeated;
    const auto repeat = [&](std::size_t first, std::size_t at) {
        members[first].second = std::move(members[at].second);
        repeated.push_back(at);
    };
    if (count <= kFewMembers) {
        for (std::size_t at = 1; at < count; ++at) {
            for (std::size_t before = 0; before < at; ++before) {
                if (members[before].first == members[at].first) {
                    repeat(before, at);
                    break;
                }
            }
        }
    } else {
        // The names stay where they are until the merge is done.
        std::unordered_map<std::string_view, std::size_t> first;
        first.reserve(count);
        for (std::size_t at = 0; at < count; ++at) {
            const auto [found, added] = first.emplace(members[at].first, at);
            if (!added)
                repeat(found->second, at);
        }
    }
    if (repeated.empty())
        return;
    Json::object_t::Container kept;
    kept.reserve(count - repeated.size());
    std::size_t next = 0;
    for (std::size_t at = 0; at < count; ++at) {
        if (next < repeated.size() && repeated[next] == at)
            ++next;
        else
            kept.emplace_back(members[at].first, std::move(members[at].second));
    }
    members = std::move(kept);
}

Json ParseOrderedJson(std::string_view text)
{
    Json document;
    OrderedDocumentBuilder builder(document);
    Json::sax_parse(text.begin(), text.end(), &builder);
    return document;
}

bool ParseObjectState(std::string_view text, GS::ObjectState& out, std::string* error)
{
    if (ExceedsNestingDepth(text, kMaxNestingDepth)) {
        if (error != nullptr)
            *error = "JSON nests deeper than " + std::to_string(kMaxNestingDepth) + " levels.";
        return false;
    }
    Json parsed;
    try {
        parsed = ParseOrderedJson(text);
    } catch (const std::exception& exception) {
        if (error != nullptr)
            *error = exception.what();
        return false;
    }
    if (!parsed.is_object()) {
        if (error != nullptr)
            *error = "JSON text is not an object.";
        return false;
    }
    return ToObjectState(parsed, out);
}

namespace {

// Writes at the end of a string through a pointer, the string growing by doubling, so that each
// piece costs a bounds check and a copy; the string is cut to what was written at the end.
class TextWriter {
public:
    explicit TextWriter(std::string& out) : out_(out), used_(out.size()) {}
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;
    ~TextWriter() { out_.resize(used_); }

    void Put(char c)
    {
        *Room(1) = c;
        ++used_;
    }
    void Put(std::string_view text)
    {
        if (!text.empty())
            std::memcpy(Room(text.size()), text.data(), text.size());
        used_ += text.size();
    }
    // Room for count characters at the end, which Wrote then takes into the text.
    char* Room(std::size_t count)
    {
        if (out_.size() - used_ < count)
            Grow(count);
        return out_.data() + used_;
    }
    void Wrote(std::size_t count) { used_ += count; }

private:
    void Grow(std::size_t count) { out_.resize(std::max(out_.size() * 2, used_ + count + 256)); }

    std::string& out_;
    std::size_t used_;
};

// The text the JSON library writes for these values, without building its tree first: texts of
// ASCII characters, numbers and structure are written here; any other text goes through the
// library's own writer, so every byte stays as it writes it.
void AppendJsonText(const GS::ObjectStateValue& value, TextWriter& out);

void AppendEscapedAscii(const std::u16string& units, TextWriter& out)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out.Put('"');
    for (const char16_t unit : units) {
        const char c = static_cast<char>(unit);
        switch (c) {
            case '\b': out.Put("\\b"); break;
            case '\t': out.Put("\\t"); break;
            case '\n': out.Put("\\n"); break;
            case '\f': out.Put("\\f"); break;
            case '\r': out.Put("\\r"); break;
            case '"': out.Put("\\\""); break;
            case '\\': out.Put("\\\\"); break;
            default:
                if (unit <= 0x1F) {
                    out.Put("\\u00");
                    out.Put(kHex[unit >> 4]);
                    out.Put(kHex[unit & 0xF]);
                } else {
                    out.Put(c);
                }
        }
    }
    out.Put('"');
}

void AppendText(const GS::UniString& text, TextWriter& out)
{
    const std::u16string& units = text.ToU16String();
    for (const char16_t unit : units) {
        if (unit >= 0x80) {
            out.Put(Json(text.ToUtf8()).dump(-1, ' ', false, Json::error_handler_t::replace));
            return;
        }
    }
    AppendEscapedAscii(units, out);
}

// Whether the name is written as it is: printable ASCII without quotes or backslashes. Eight
// characters are looked at a time, as one word.
bool IsPlainName(const std::string& name)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    // High bits where a byte of the word is below the given byte (for bytes below 0x80).
    const auto below = [](std::uint64_t word, std::uint64_t limit) { return (word - limit * kOnes) & ~word & kHighs; };
    const auto equal = [&](std::uint64_t word, std::uint64_t byte) { return below(word ^ (byte * kOnes), 1); };
    std::size_t at = 0;
    for (; at + 8 <= name.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, name.data() + at, 8);
        if (((word & kHighs) | below(word, 0x20) | equal(word, '"') | equal(word, '\\')) != 0)
            return false;
    }
    for (; at < name.size(); ++at) {
        const auto unit = static_cast<unsigned char>(name[at]);
        if (unit < 0x20 || unit >= 0x80 || unit == '"' || unit == '\\')
            return false;
    }
    return true;
}

// The name in quotes and the colon after it.
void AppendName(const std::string& name, TextWriter& out)
{
    if (!IsPlainName(name)) {
        out.Put(Json(name).dump(-1, ' ', false, Json::error_handler_t::replace));
        out.Put(':');
        return;
    }
    char* at = out.Room(name.size() + 3);
    at[0] = '"';
    std::memcpy(at + 1, name.data(), name.size());
    at[name.size() + 1] = '"';
    at[name.size() + 2] = ':';
    out.Wrote(name.size() + 3);
}

void AppendJsonText(const GS::ObjectState& state, TextWriter& out)
{
    out.Put('{');
    bool first = true;
    for (const auto& [name, member] : state.GetMembers()) {
        if (!first)
            out.Put(',');
        first = false;
        AppendName(name.ToStdString(), out);
        AppendJsonText(member, out);
    }
    out.Put('}');
}

void AppendJsonText(const GS::ObjectStateValue& value, TextWriter& out)
{
    using Type = GS::ObjectStateValue::Type;
    switch (value.GetType()) {
        case Type::Null: out.Put("null"); return;
        case Type::Boolean: out.Put(value.GetBool() ? std::string_view("true") : std::string_view("false")); return;
        case Type::Integer: {
            constexpr std::size_t kDigits = 24;
            char* at = out.Room(kDigits);
            out.Wrote(static_cast<std::size_t>(std::to_chars(at, at + kDigits, value.GetInteger()).ptr - at));
            return;
        }
        case Type::Double: {
            const double number = value.GetDouble();
            if (!std::isfinite(number)) {
                out.Put("null");
                return;
            }
            constexpr std::size_t kDigits = 64;
            char* at = out.Room(kDigits);
            out.Wrote(static_cast<std::size_t>(nlohmann::detail::to_chars(at, at + kDigits, number) - at));
            return;
        }
        case Type::Text: AppendText(value.GetText(), out); return;
        case Type::Object: AppendJsonText(value.GetObject(), out); return;
        case Type::Array: {
            out.Put('[');
            bool first = true;
            for (const GS::ObjectStateValue& item : value.GetItems()) {
                if (!first)
                    out.Put(',');
                first = false;
                AppendJsonText(item, out);
            }
            out.Put(']');
            return;
        }
    }
    out.Put("null");
}

}  // namespace

void AppendCompactText(const GS::ObjectState& state, std::string& out)
{
    TextWriter writer(out);
    AppendJsonText(state, writer);
}

std::string SerializeObjectState(const GS::ObjectState& state, int indent)
{
    if (indent < 0) {
        std::string text;
        AppendCompactText(state, text);
        return text;
    }
    // Invalid UTF-8 cannot arise from UniString, but never throw from here.
    return ToJson(state).dump(indent, ' ', false, Json::error_handler_t::replace);
}

GS::UniString CreateFromObjectState(const GS::ObjectState& state, bool formatted)
{
    return GS::UniString(SerializeObjectState(state, formatted ? 4 : -1).c_str(), CC_UTF8);
}

}  // namespace JSON
