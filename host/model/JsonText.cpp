/*
 * Reads JSON by a quick path for plain texts and by the JSON library for the rest, and words the
 * library's errors as plain phrases. PlainJsonReader goes over the text once and hands each value
 * to its Target, which builds either a library document (ReadPlainJsonText) or the flat list of
 * PlainJsonValues. A false from it leaves a half-built result that must be dropped; ParseJsonText
 * can then read the same text or give the reason it cannot. The remaining functions read single
 * members and GUIDs and reword exceptions met while a document is used.
 */
#include "model/JsonText.hpp"

#include "JSONConversion/NlohmannBridge.hpp"

#include <algorithm>
#include <cstdint>
#include <regex>
#include <vector>

namespace HostModel {

namespace {

using Json = nlohmann::ordered_json;

// Follows a parse to the value where it stops, to name that value's member.
class MemberPath final : public nlohmann::json_sax<Json> {
public:
    // What a value is does not matter for the path, only that it has passed, so the plain kinds
    // are all counted alike.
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
        // The name stays until the next key of the same object, so when the parse stops it is that
        // of the member in progress.
        levels_.back().key = name;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception&) override
    {
        // False ends the parse at once, which leaves levels_ as it stood at the failure for Path
        // to read.
        token_ = token;
        return false;
    }

    // The member of the value the parse stopped at: "a.b[2].c", empty at the top.
    std::string Path() const
    {
        std::string path;
        // For {"a": {"b": [1, 2, 1e999]}} the levels are key a, key b and a list with 2 items
        // passed, giving "a.b[2]". For [1, {"x": 1e999}] the list has already counted the open
        // object, so 2 - 1 gives "[1].x".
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
    // One object or list that is still open: an object uses key, a list uses items.
    struct Level {
        bool array;
        std::size_t items = 0;
        std::string key;
    };

    bool Value()
    {
        // Only a list counts its values; in an object the key tells the place.
        if (!levels_.empty() && levels_.back().array)
            ++levels_.back().items;
        return true;
    }
    bool Open(bool array)
    {
        // The new object or list is itself an item of the list around it, so it is counted before
        // its own level goes on top.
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
    // The tag is cut only where the message begins with it: "[json.exception.type_error.302] type
    // must be string" becomes "type must be string". Other messages come back whole.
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
    // A kind not in the table is still named, by the library's own word.
    return "a " + kind;
}

// How the quick reader builds the JSON library's document: in place, member by member.
struct LibraryDocument {
    using Value = Json;
    static void SetObject(Json& value) { value = Json::object(); }
    static void SetArray(Json& value) { value = Json::array(); }
    // A name given twice keeps its first place and takes its last value, as in the library: merged
    // when the object closes, so that no member costs a search of those before it.
    static Json& NewMember(Json& object, std::string_view name) { return JSON::AppendMember(object, std::string(name)); }
    static Json& NewItem(Json& array)
    {
        // The reference holds until the next item is added to the same list. The reader is done
        // with an item before it adds another.
        array.push_back(Json());
        return array.back();
    }
    static void Close(Json& value)
    {
        if (value.is_object())
            JSON::MergeRepeatedMembers(value);
    }
    static void SetText(Json& value, std::string_view text) { value = std::string(text); }
    // As the library reads them: a whole number with a sign is signed, one without unsigned.
    static void SetNumber(Json& value, bool negative, std::uint64_t number)
    {
        // The reader passes 18 digits at most, so the number fits a signed 64-bit integer and its
        // negation cannot overflow.
        if (negative)
            value = -static_cast<std::int64_t>(number);
        else
            value = number;
    }
    static void SetBoolean(Json& value, bool boolean) { value = boolean; }
    static void SetNull(Json& value) { value = nullptr; }
};

// How it lists the values in place: a value is its entry in the list.
struct ValueList {
    using Entry = PlainJsonValues::Entry;
    // An index and not a reference, because adding entries can move the vector's storage while the
    // objects and lists around them are still being read.
    struct Value {
        std::vector<Entry>* entries;
        std::size_t index;
        Entry& Get() const { return (*entries)[index]; }
    };
    static void SetObject(Value& value) { value.Get().kind = Entry::Kind::Object; }
    static void SetArray(Value& value) { value.Get().kind = Entry::Kind::Array; }
    static Value NewMember(Value& object, std::string_view name)
    {
        // The parent's entry is not touched: a child belongs to it by lying between its index and
        // its end.
        object.entries->push_back(Entry{});
        object.entries->back().name = name;
        return Value{object.entries, object.entries->size() - 1};
    }
    static Value NewItem(Value& array)
    {
        array.entries->push_back(Entry{});
        return Value{array.entries, array.entries->size() - 1};
    }
    // Called once all that lies inside has been added, so end is the index just past it. For {"a":
    // [1, 2], "b": 3} the object is entry 0, a is 1, its items are 2 and 3 and b is 4; a gets end
    // 4 and the object end 5.
    static void Close(Value& value) { value.Get().end = static_cast<std::uint32_t>(value.entries->size()); }
    static void SetText(Value& value, std::string_view text)
    {
        value.Get().kind = Entry::Kind::Text;
        value.Get().text = text;
    }
    static void SetNumber(Value& value, bool negative, std::uint64_t number)
    {
        const auto whole = static_cast<std::int64_t>(number);
        value.Get().kind = Entry::Kind::Number;
        value.Get().number = negative ? -whole : whole;
    }
    static void SetBoolean(Value& value, bool boolean)
    {
        value.Get().kind = Entry::Kind::Boolean;
        value.Get().boolean = boolean;
    }
    static void SetNull(Value& value) { value.Get().kind = Entry::Kind::Null; }
};

// A reader of the JSON most requests are, straight into the target: objects, lists, texts of
// printable ASCII without escapes, whole numbers of up to 18 digits, true, false and null. It
// gives up on anything else, and the library's parser reads that text instead. Both targets take
// the same texts.
template <typename Target>
class PlainJsonReader {
public:
    using Value = typename Target::Value;

    PlainJsonReader(std::string_view text, int deepest) : at_(text.data()), end_(text.data() + text.size()), deepest_(deepest) {}

    // Only space may follow the one value; anything else makes the reader give up, as in "1 2".
    bool Read(Value& document)
    {
        SkipSpace();
        if (!ReadValue(document, 0))
            return false;
        SkipSpace();
        return at_ == end_;
    }

private:
    void SkipSpace()
    {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t'))
            ++at_;
    }

    bool Take(char c)
    {
        if (at_ == end_ || *at_ != c)
            return false;
        ++at_;
        return true;
    }

    bool Word(std::string_view word)
    {
        // The length is compared first so that the view never reaches past the end of the text.
        if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }

    // Gives the characters between the quotes as a view into the text being read, without copying
    // them. On false the position may already have moved, which is harmless as the whole reading
    // is given up then.
    bool Text(std::string_view& out)
    {
        if (!Take('"'))
            return false;
        const char* start = at_;
        while (at_ != end_ && *at_ != '"') {
            const auto c = static_cast<unsigned char>(*at_);
            // A backslash would need decoding and a byte from 0x80 up would need its UTF-8
            // checked; both are left to the library, as are control characters.
            if (c < 0x20 || c >= 0x80 || c == '\\')
                return false;
            ++at_;
        }
        if (at_ == end_)
            return false;
        out = std::string_view(start, static_cast<std::size_t>(at_ - start));
        ++at_;
        return true;
    }

    bool Number(Value& value)
    {
        const bool negative = Take('-');
        const char* start = at_;
        while (at_ != end_ && *at_ >= '0' && *at_ <= '9')
            ++at_;
        const auto digits = at_ - start;
        // No digits at all also catches a character that starts no value, since ReadValue sends
        // everything unknown here. Eighteen digits stay below 2^63, and a leading zero as in "01"
        // is not JSON, while "0" alone is.
        if (digits == 0 || digits > 18 || (digits > 1 && *start == '0'))
            return false;
        // The digits so far are just the start of a fraction or a number with an exponent, which
        // the library has to read.
        if (at_ != end_ && (*at_ == '.' || *at_ == 'e' || *at_ == 'E'))
            return false;
        std::uint64_t number = 0;
        for (const char* digit = start; digit != at_; ++digit)
            number = number * 10 + static_cast<std::uint64_t>(*digit - '0');
        Target::SetNumber(value, negative, number);
        return true;
    }

    // The members or items up to the closing character, each read by readOne; depth counts this
    // level.
    template <typename ReadOne>
    bool Sequence(char closing, int depth, ReadOne readOne)
    {
        // The outermost object or list has depth 1, so with deepest 1 the text [1] is read and
        // [[1]] is not. This also bounds the recursion.
        if (depth > deepest_)
            return false;
        // Steps over the opening character, which ReadValue has seen but not taken.
        ++at_;
        SkipSpace();
        if (Take(closing))
            return true;
        // After a comma another member or item has to follow, so "[1,]" fails in readOne; the
        // empty case has been dealt with above.
        do {
            SkipSpace();
            if (!readOne())
                return false;
            SkipSpace();
        } while (Take(','));
        return Take(closing);
    }

    bool ReadValue(Value& value, int depth)
    {
        if (at_ == end_)
            return false;
        switch (*at_) {
            case '{':
                Target::SetObject(value);
                return Sequence('}', depth + 1, [&] {
                    std::string_view name;
                    if (!Text(name))
                        return false;
                    SkipSpace();
                    if (!Take(':'))
                        return false;
                    SkipSpace();
                    // decltype(auto) keeps what the target returns: a reference into the library's
                    // document, so that the member is filled in place, or the small handle of the
                    // value list by value.
                    decltype(auto) member = Target::NewMember(value, name);
                    return ReadValue(member, depth + 1);
                }) && Close(value);
            case '[':
                Target::SetArray(value);
                return Sequence(']', depth + 1, [&] {
                    decltype(auto) item = Target::NewItem(value);
                    return ReadValue(item, depth + 1);
                }) && Close(value);
            case '"': {
                std::string_view text;
                if (!Text(text))
                    return false;
                Target::SetText(value, text);
                return true;
            }
            // The value is set before the word is checked; a wrong word makes the whole reading
            // fail, so the early value is never used.
            case 't': Target::SetBoolean(value, true); return Word("true");
            case 'f': Target::SetBoolean(value, false); return Word("false");
            case 'n': Target::SetNull(value); return Word("null");
            default: return Number(value);
        }
    }

    // Answers true so that it can be chained after Sequence: the target closes only objects and
    // lists that were read to their end.
    static bool Close(Value& value)
    {
        Target::Close(value);
        return true;
    }

    const char* at_;
    const char* end_;
    const int deepest_;
};

}  // namespace

// Fills document as it goes, so after a false it may hold part of the text.
bool ReadPlainJsonText(std::string_view text, int deepest, Json& document)
{
    return PlainJsonReader<LibraryDocument>(text, deepest).Read(document);
}

bool PlainJsonValues::Read(std::string_view text, int deepest)
{
    entries_.clear();
    // A value takes a few characters of text at least: room for a request's entries at once.
    entries_.reserve(std::min<std::size_t>(text.size() / 8 + 8, 4096));
    // The document itself is entry 0, and everything inside it follows in text order.
    entries_.push_back(Entry{});
    ValueList::Value top{&entries_, 0};
    return PlainJsonReader<ValueList>(text, deepest).Read(top);
}

// Looks only at the object's own members, not at what lies inside them. The time it takes grows
// with their number.
std::size_t PlainJsonValues::Member(std::size_t object, std::string_view name) const
{
    std::size_t found = kNone;
    if (entries_[object].kind != Entry::Kind::Object)
        return found;
    for (std::size_t at = object + 1; at < entries_[object].end; at = Next(at)) {
        // The search goes on after a match, so of a name given twice the last value counts, as in
        // the library's document.
        if (entries_[at].name == name)
            found = at;
    }
    return found;
}

// Builds the value with all it contains, calling itself for each member or item, so its depth is
// that of the JSON that was read.
GS::ObjectStateValue PlainJsonValues::ToObjectStateValue(std::size_t index) const
{
    const Entry& entry = entries_[index];
    switch (entry.kind) {
        case Entry::Kind::Null: return GS::ObjectStateValue();
        case Entry::Kind::Boolean: return GS::ObjectStateValue(entry.boolean);
        case Entry::Kind::Number: return GS::ObjectStateValue(static_cast<Int64>(entry.number));
        case Entry::Kind::Text: return GS::ObjectStateValue(GS::UniString(entry.text, CC_UTF8));
        case Entry::Kind::Object: {
            // Added in text order: a repeated name keeps its first place and its last value.
            GS::ObjectState object;
            for (std::size_t at = index + 1; at < entry.end; at = Next(at))
                object.Add(GS::String(entries_[at].name), ToObjectStateValue(at));
            return GS::ObjectStateValue(std::move(object));
        }
        case Entry::Kind::Array: {
            // The entries hold no item count, so the list is walked once to count its own items
            // and once to convert them.
            std::size_t count = 0;
            for (std::size_t at = index + 1; at < entry.end; at = Next(at))
                ++count;
            std::vector<GS::ObjectStateValue> items;
            items.reserve(count);
            for (std::size_t at = index + 1; at < entry.end; at = Next(at))
                items.push_back(ToObjectStateValue(at));
            return GS::ObjectStateValue(std::move(items));
        }
    }
    return GS::ObjectStateValue();
}

bool ParseJsonText(std::string_view text, Json& document, std::string& reason)
{
    try {
        // The assignment happens only after a complete parse, so on failure document keeps its old
        // value.
        document = JSON::ParseOrderedJson(text);
        return true;
    } catch (const Json::out_of_range&) {
        // The one failure the parse names no place for: a number beyond the range of a double.
        MemberPath path;
        // Parses the text a second time, now just to follow the path; its answer is not needed.
        // For {"a": [1, 1e999]} the reason names the number 1e999 in "a[1]", and for a lone number
        // no member is named.
        Json::sax_parse(text.begin(), text.end(), &path);
        reason = "holds the number " + path.Token() + (path.Path().empty() ? "" : " in \"" + path.Path() + "\"") +
                 ", which is out of range (numbers go up to about 1.8e308)";
    } catch (const Json::exception& exception) {
        reason = "is not valid JSON: " + Untagged(exception.what());
    }
    return false;
}

// A member left out is fine and leaves text as it was, so the caller can put a default there
// first. A member that is there but no text, null included, answers false.
bool ReadOptionalText(const Json& object, const char* member, std::string& text)
{
    if (!object.contains(member))
        return true;
    if (!object[member].is_string())
        return false;
    text = object[member].get<std::string>();
    return true;
}

std::string PlainJsonError(const Json::exception& exception)
{
    // Kept in a variable because the matches found below point into it.
    const std::string message = Untagged(exception.what());
    std::smatch found;
    // The second word is what the value is, the first what was wanted: "type must be string, but
    // is number" becomes "a value is a number where a text belongs". Each pattern has to fit the
    // whole message.
    if (std::regex_match(message, found, std::regex("type must be (\\w+), but is (\\w+)")))
        return "a value is " + KindOfValue(found[2].str()) + " where " + KindOfValue(found[1].str()) + " belongs";
    // Covers the library's errors for a member or item asked of a plain value: "cannot use
    // operator[] with a string argument with number" gives "a value is a number where an object or
    // a list belongs".
    if (std::regex_match(message, found, std::regex("cannot use \\S+ with (?:a \\w+ argument with )?(\\w+)")))
        return "a value is " + KindOfValue(found[1].str()) + " where an object or a list belongs";
    if (std::regex_match(message, found, std::regex("key '(.*)' not found")))
        return "the member \"" + found[1].str() + "\" is missing";
    if (std::regex_match(message, std::regex("array index \\d+ is out of range")))
        return "a list has fewer items than it needs";
    // A message of another form is passed on in the library's words, without its tag.
    return "a value does not fit: " + message;
}

std::string GuidJsonText(const API_Guid& guid)
{
    return APIGuid2GSGuid(guid).ToString().ToStdString();
}

// Takes texts only. A value that is no GUID leaves guid untouched; the null GUID is stored in it
// and still answers false, so that it cannot pass for an identifier.
bool ReadGuidJsonText(const nlohmann::ordered_json& value, API_Guid& guid)
{
    GS::Guid read;
    if (!value.is_string() || !read.ConvertFromString(value.get<std::string>().c_str()))
        return false;
    guid = GSGuid2APIGuid(read);
    return guid != APINULLGuid;
}

}  // namespace HostModel
