// The host's quick reader of request text: whatever it reads, it reads into the very document
// the JSON library builds (the same kinds of numbers too), or in place into the value tree that
// document converts into; anything else it leaves to the library.

#include "JSONConversion/NlohmannBridge.hpp"
#include "model/JsonText.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kDeepest = 512;

// Equal values of equal kinds all the way down: 1 (unsigned) and -1 (signed) differ in kind.
bool SameDocument(const Json& a, const Json& b)
{
    if (a.type() != b.type())
        return false;
    if (a.is_object()) {
        if (a.size() != b.size())
            return false;
        for (auto left = a.begin(), right = b.begin(); left != a.end(); ++left, ++right) {
            if (left.key() != right.key() || !SameDocument(left.value(), right.value()))
                return false;
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!SameDocument(a[i], b[i]))
                return false;
        }
        return true;
    }
    return a == b;
}

std::optional<Json> LibraryDocument(const std::string& text)
{
    try {
        return Json::parse(text);
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

// True when the quick reader took the text; then the library reads the same document from it,
// and the reading in place takes it too, into the values of that document.
bool ReadsAsTheLibrary(const std::string& text)
{
    Json quick;
    HostModel::PlainJsonValues values;
    const bool tookValues = values.Read(text, kDeepest);
    if (!HostModel::ReadPlainJsonText(text, kDeepest, quick)) {
        EXPECT_FALSE(tookValues) << "only the reading in place took: " << text;
        return false;
    }
    EXPECT_TRUE(tookValues) << "only the reader into the document took: " << text;
    if (!tookValues)
        return true;
    const GS::ObjectStateValue tree = values.ToObjectStateValue(HostModel::PlainJsonValues::kTop);
    const std::optional<Json> library = LibraryDocument(text);
    EXPECT_TRUE(library.has_value()) << "the library refuses what the quick reader took: " << text;
    if (library.has_value()) {
        EXPECT_TRUE(SameDocument(quick, *library)) << text << "\n" << quick.dump() << "\n" << library->dump();
        EXPECT_TRUE(tree == JSON::ToObjectStateValue(*library)) << text << "\n" << JSON::ToJson(tree).dump();
    }
    return true;
}

TEST(JsonTextTest, QuickReaderBuildsTheLibrarysDocument)
{
    struct Case {
        std::string text;
        bool quick;  // read by the quick reader rather than the library
    };
    const Case cases[] = {
        {R"({"command": "API.ExecuteAddOnCommand", "parameters": {"addOnCommandId": {"commandNamespace": "Ombravo", "commandName": "GetPlace"}}})", true},
        {"{\"command\":\"API.IsAlive\"}", true},
        {" \t\r\n{ \"a\" : [ 1 , -2 , 0 , -0 , true , false , null , [ ] , { } ] }\n ", true},
        {R"({"a": 1, "b": 2, "a": 3})", true},  // a name given twice: first place, last value
        {R"({"a": {"x": 1}, "b": [], "a": {"y": [2, {"a": null, "a": "z"}]}})", true},
        {R"({"big": 999999999999999999, "small": -999999999999999999, "": "~ !#$%&'()*+,-./:;<=>?@[]^_`{|}"})", true},
        {R"([{"x": [[["deep"]]]}])", true},
        {R"("just a text")", true},
        {"17", true},
        // Left to the library (which reads or refuses them).
        {R"({"n": 1.5})", false},
        {R"({"n": 1e3})", false},
        {R"({"n": 9999999999999999999})", false},
        {R"({"n": 01})", false},
        {R"({"t": "tab\tinside"})", false},
        {R"({"t": "esc\"aped"})", false},
        {"{\"t\": \"\xc3\xa9\"}", false},
        {"\xef\xbb\xbf{}", false},
        {R"({"a": 1,})", false},
        {R"([1, 2)", false},
        {R"({"a" 1})", false},
        {R"({"a": tru})", false},
        {R"({"a": nul, "b": 1})", false},
        {R"({} {})", false},
        {"", false},
        {"-", false},
        {std::string(kDeepest, '[') + std::string(kDeepest, ']'), true},
        {std::string(kDeepest + 1, '[') + std::string(kDeepest + 1, ']'), false},
        {"{\"a\":" + std::string(kDeepest, '[') + std::string(kDeepest, ']') + "}", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadsAsTheLibrary(c.text), c.quick) << c.text.substr(0, 80);
}

// Texts a byte or two away from requests: the quick reader never takes one into a document the
// library would not build.
TEST(JsonTextTest, QuickReaderAgreesOnDamagedRequests)
{
    const std::string seeds[] = {
        R"({"command": "API.ExecuteAddOnCommand", "parameters": {"addOnCommandId": {"commandNamespace": "Ombravo", "commandName": "X"}, "addOnCommandParameters": {"ids": [1, -20, 300], "on": true, "off": null}}})",
        R"([{"a": [], "b": {}}, -0, 12, "x"])",
    };
    const std::string bytes = " \t\n{}[]\",:-0123456789.eEtrufalsn\\x\x01\x7f\xc3";
    std::mt19937 random(11);
    int quick = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string text = seeds[round % 2];
        for (int change = 0; change < 1 + round % 3; ++change) {
            const std::size_t at = random() % text.size();
            const char byte = bytes[random() % bytes.size()];
            switch (random() % 3) {
                case 0: text.erase(at, 1); break;
                case 1: text.insert(at, 1, byte); break;
                default: text[at] = byte;
            }
        }
        if (ReadsAsTheLibrary(text))
            ++quick;
    }
    EXPECT_GT(quick, 100) << "the quick reader takes hardly any of them";
}

// An object of n members whose names repeat: every third name is one given before, at first a few
// places back and later far back, so both the short walk and the table of names are used.
std::string ObjectWithRepeats(int members, const std::string& value)
{
    std::string text = "{";
    for (int i = 0; i < members; ++i) {
        const int name = i % 3 == 2 ? (i * 7) % (i / 2 + 1) : i;
        text += (i > 0 ? ", \"m" : "\"m") + std::to_string(name) + "\": " + (i % 5 == 0 ? value : std::to_string(i));
    }
    return text + "}";
}

// The long way (any text the quick reader leaves, project files) builds the library's document as
// well: members in text order, a repeated name at its first place with its last value, at every
// depth; and a text it refuses, it refuses with the library's reason.
TEST(JsonTextTest, ParsedTextIsTheLibrarysDocument)
{
    const std::string texts[] = {
        R"({"f": 1.5, "a": 1, "b": {"x": "\u00e9", "x": [2.5, {"y": 1, "y": null}]}, "a": true})",
        ObjectWithRepeats(12, "1.5"),
        ObjectWithRepeats(200, R"({"inner": 0.5, "inner": [1, 2]})"),
        "[" + ObjectWithRepeats(40, "[1e3]") + ", " + ObjectWithRepeats(3, "-0.0") + "]",
        R"({"": 1.5, "": {"": 2}})",
        R"([1.5, "\n", [], {}, null, -9999999999999999999, 18446744073709551615])",
        "2.5",
        // Refused.
        R"({"f": 1.5, "a": })",
        R"({"f": 1.5)",
        R"({"f": 1.5} x)",
        "{\"t\": \"\xff\"}",
        R"({"n": 1e999})",
        "",
    };
    for (const std::string& text : texts) {
        Json document;
        std::string reason;
        const bool parsed = HostModel::ParseJsonText(text, document, reason);
        std::string libraryReason;
        try {
            const Json library = Json::parse(text);
            ASSERT_TRUE(parsed) << text << ": " << reason;
            EXPECT_TRUE(SameDocument(document, library)) << text << "\n" << document.dump() << "\n" << library.dump();
        } catch (const Json::exception& exception) {
            EXPECT_FALSE(parsed) << text;
            libraryReason = exception.what();
        }
        if (!parsed && reason.find("out of range") == std::string::npos) {
            EXPECT_NE(libraryReason.find(reason.substr(reason.find(": ") + 2)), std::string::npos) << reason << " / " << libraryReason;
        }
    }
}

}  // namespace
