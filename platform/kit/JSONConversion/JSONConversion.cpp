#include "JSONConversion/JSONConversion.hpp"

#include "JSONConversion/NlohmannBridge.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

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
    for (const auto& [name, value] : state.GetMembers())
        object[name.ToStdString()] = ToJsonOf<J>(value);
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

bool ParseObjectState(std::string_view text, GS::ObjectState& out, std::string* error)
{
    if (ExceedsNestingDepth(text, kMaxNestingDepth)) {
        if (error != nullptr)
            *error = "JSON nests deeper than " + std::to_string(kMaxNestingDepth) + " levels.";
        return false;
    }
    Json parsed;
    try {
        parsed = Json::parse(text.begin(), text.end());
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
