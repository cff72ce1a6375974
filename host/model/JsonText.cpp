#include "model/JsonText.hpp"

#include <regex>
#include <vector>

namespace HostModel {

namespace {

using Json = nlohmann::ordered_json;

// Follows a parse to the value where it stops, to name that value's member.
class MemberPath final : public nlohmann::json_sax<Json> {
public:
    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool key(string_t& name) override
    {
        levels_.back().key = name;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception&) override
    {
        token_ = token;
        return false;
    }

    // The member of the value the parse stopped at: "a.b[2].c", empty at the top.
    std::string Path() const
    {
        std::string path;
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            const Level& level = levels_[i];
            if (level.array) {
                // A level below holds the item in progress; the last one, the item that failed.
                const std::size_t item = i + 1 < levels_.size() ? level.items - 1 : level.items;
                path += "[" + std::to_string(item) + "]";
            } else {
                path += (path.empty() ? "" : ".") + level.key;
            }
        }
        return path;
    }
    const std::string& Token() const { return token_; }

private:
    struct Level {
        bool array;
        std::size_t items = 0;
        std::string key;
    };

    bool Value()
    {
        if (!levels_.empty() && levels_.back().array)
            ++levels_.back().items;
        return true;
    }
    bool Open(bool array)
    {
        Value();
        levels_.push_back({array, 0, {}});
        return true;
    }
    bool Close()
    {
        levels_.pop_back();
        return true;
    }

    std::vector<Level> levels_;
    std::string token_;
};

// The library's message without its "[json.exception.kind.number] " tag.
std::string Untagged(const std::string& message)
{
    const std::size_t end = message.find("] ");
    return message.rfind("[json.exception.", 0) == 0 && end != std::string::npos ? message.substr(end + 2) : message;
}

// The library's name of a kind of value, as the host's messages name it.
std::string KindOfValue(const std::string& kind)
{
    static const std::pair<const char*, const char*> kinds[] = {
        {"string", "a text"}, {"number", "a number"}, {"boolean", "a boolean"}, {"array", "a list"},
        {"object", "an object"}, {"null", "null"},     {"binary", "binary data"}, {"discarded", "nothing"}};
    for (const auto& [name, phrase] : kinds)
        if (kind == name)
            return phrase;
    return "a " + kind;
}

}  // namespace

bool ParseJsonText(std::string_view text, Json& document, std::string& reason)
{
    try {
        document = Json::parse(text.begin(), text.end());
        return true;
    } catch (const Json::out_of_range&) {
        // The one failure the parse names no place for: a number beyond the range of a double.
        MemberPath path;
        Json::sax_parse(text.begin(), text.end(), &path);
        reason = "holds the number " + path.Token() + (path.Path().empty() ? "" : " in \"" + path.Path() + "\"") +
                 ", which is out of range (numbers go up to about 1.8e308)";
    } catch (const Json::exception& exception) {
        reason = "is not valid JSON: " + Untagged(exception.what());
    }
    return false;
}

std::string PlainJsonError(const Json::exception& exception)
{
    const std::string message = Untagged(exception.what());
    std::smatch found;
    if (std::regex_match(message, found, std::regex("type must be (\\w+), but is (\\w+)")))
        return "a value is " + KindOfValue(found[2].str()) + " where " + KindOfValue(found[1].str()) + " belongs";
    if (std::regex_match(message, found, std::regex("cannot use \\S+ with (?:a \\w+ argument with )?(\\w+)")))
        return "a value is " + KindOfValue(found[1].str()) + " where an object or a list belongs";
    if (std::regex_match(message, found, std::regex("key '(.*)' not found")))
        return "the member \"" + found[1].str() + "\" is missing";
    if (std::regex_match(message, std::regex("array index \\d+ is out of range")))
        return "a list has fewer items than it needs";
    return "a value does not fit: " + message;
}

}  // namespace HostModel
