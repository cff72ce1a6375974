#include "JSONConversion/JSONConversion.hpp"

#include "JSONConversion/NlohmannBridge.hpp"

#include <charconv>
#include <cmath>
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

// The text the JSON library writes for these values, without building its tree first: texts of
// ASCII characters, numbers and structure are written here; any other text goes through the
// library's own writer, so every byte stays as it writes it.
void AppendJsonText(const GS::ObjectStateValue& value, std::string& out);

void AppendEscapedAscii(const std::u16string& units, std::string& out)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (const char16_t unit : units) {
        const char c = static_cast<char>(unit);
        switch (c) {
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default:
                if (unit <= 0x1F) {
                    out += "\\u00";
                    out.push_back(kHex[unit >> 4]);
                    out.push_back(kHex[unit & 0xF]);
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
}

void AppendText(const GS::UniString& text, std::string& out)
{
    const std::u16string& units = text.ToU16String();
    for (const char16_t unit : units) {
        if (unit >= 0x80) {
            out += Json(text.ToUtf8()).dump(-1, ' ', false, Json::error_handler_t::replace);
            return;
        }
    }
    AppendEscapedAscii(units, out);
}

void AppendName(const std::string& name, std::string& out)
{
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x80 || c == '"' || c == '\\') {
            out += Json(name).dump(-1, ' ', false, Json::error_handler_t::replace);
            return;
        }
    }
    out.push_back('"');
    out += name;
    out.push_back('"');
}

void AppendJsonText(const GS::ObjectState& state, std::string& out)
{
    out.push_back('{');
    bool first = true;
    for (const auto& [name, member] : state.GetMembers()) {
        if (!first)
            out.push_back(',');
        first = false;
        AppendName(name.ToStdString(), out);
        out.push_back(':');
        AppendJsonText(member, out);
    }
    out.push_back('}');
}

void AppendJsonText(const GS::ObjectStateValue& value, std::string& out)
{
    using Type = GS::ObjectStateValue::Type;
    switch (value.GetType()) {
        case Type::Null: out += "null"; return;
        case Type::Boolean: out += value.GetBool() ? "true" : "false"; return;
        case Type::Integer: {
            char digits[24];
            const auto written = std::to_chars(std::begin(digits), std::end(digits), value.GetInteger());
            out.append(digits, static_cast<std::size_t>(written.ptr - digits));
            return;
        }
        case Type::Double: {
            const double number = value.GetDouble();
            if (!std::isfinite(number)) {
                out += "null";
                return;
            }
            char digits[64];
            const char* end = nlohmann::detail::to_chars(std::begin(digits), std::end(digits), number);
            out.append(digits, static_cast<std::size_t>(end - digits));
            return;
        }
        case Type::Text: AppendText(value.GetText(), out); return;
        case Type::Object: AppendJsonText(value.GetObject(), out); return;
        case Type::Array: {
            out.push_back('[');
            bool first = true;
            for (const GS::ObjectStateValue& item : value.GetItems()) {
                if (!first)
                    out.push_back(',');
                first = false;
                AppendJsonText(item, out);
            }
            out.push_back(']');
            return;
        }
    }
    out += "null";
}

}  // namespace

void AppendCompactText(const GS::ObjectState& state, std::string& out)
{
    AppendJsonText(state, out);
}

std::string SerializeObjectState(const GS::ObjectState& state, int indent)
{
    if (indent < 0) {
        std::string text;
        AppendJsonText(state, text);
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
