/*
 * Checks the parameters and responses of add-on commands against the JSON schemas those commands
 * give. CompileFor turns a schema, merged with the command's definitions document, into a
 * validator schema and, where only simple keywords occur, also into a TreeSchema; the result or
 * the error is kept until Clear. CheckInput and ResponseMatches try the TreeSchema first, walking
 * the host's own values without converting them to JSON. On a mismatch CheckInput still asks the
 * validator, for the wording of the findings, while ResponseMatches takes the tree's verdict
 * either way. Without a TreeSchema both go to the validator.
 */
#include "server/SchemaCheck.hpp"

#include "JSONConversion/NlohmannBridge.hpp"

#include <algorithm>
#include <vector>

#include <valijson/adapters/nlohmann_json_adapter.hpp>
#include <valijson/schema.hpp>
#include <valijson/schema_parser.hpp>
#include <valijson/validation_results.hpp>
#include <valijson/validator.hpp>

namespace DevHost {

// A schema of the keywords most answers use: "type", "properties", "required",
// "additionalProperties" and "items", read as the validator reads them with strict types.
struct TreeSchema {
    // One bit per type, so that a list of types fits one mask: ["string", "null"] becomes 16 | 1 =
    // 17.
    enum TypeBit : unsigned { kNull = 1, kBoolean = 2, kInteger = 4, kNumber = 8, kString = 16, kObject = 32, kArray = 64 };
    enum class Extra { Any, None, Checked };

    unsigned types = 0;  // none: any type
    std::vector<std::pair<GS::String, TreeSchema>> properties;
    std::vector<GS::String> required;
    Extra extra = Extra::Any;  // members "properties" does not name
    // Set only when extra is Checked. A pointer, as a TreeSchema cannot hold another one as a
    // plain member.
    std::unique_ptr<TreeSchema> extraSchema;
    std::unique_ptr<TreeSchema> items;
};

namespace {

// Answers nothing for an unknown name or a value that is no text, which makes ReadTreeSchema give
// the schema up.
std::optional<unsigned> TypeBitOf(const nlohmann::json& name)
{
    static const std::pair<const char*, unsigned> kNames[] = {
        {"null", TreeSchema::kNull},     {"boolean", TreeSchema::kBoolean}, {"integer", TreeSchema::kInteger},
        {"number", TreeSchema::kNumber}, {"string", TreeSchema::kString},   {"object", TreeSchema::kObject},
        {"array", TreeSchema::kArray}};
    if (name.is_string()) {
        for (const auto& [text, bit] : kNames) {
            if (name.get_ref<const std::string&>() == text)
                return bit;
        }
    }
    return std::nullopt;
}

// False when the schema uses anything else (references, bounds, lists of choices, ...): those
// schemas are left to the validator whole.
bool ReadTreeSchema(const nlohmann::json& document, TreeSchema& schema)
{
    // A boolean or a list standing where a schema is expected ends here at any depth, so "items"
    // given as a list is left to the validator too.
    if (!document.is_object())
        return false;
    for (const auto& [keyword, value] : document.items()) {
        // These only describe and never decide a match, so passing over them leaves the verdict
        // the same.
        if (keyword == "description" || keyword == "title" || keyword == "$comment" || keyword == "default" ||
            keyword == "examples") {
            continue;
        } else if (keyword == "type") {
            if (value.is_array()) {
                if (value.empty())
                    return false;
                for (const nlohmann::json& name : value) {
                    const auto bit = TypeBitOf(name);
                    if (!bit)
                        return false;
                    schema.types |= *bit;
                }
            } else {
                const auto bit = TypeBitOf(value);
                if (!bit)
                    return false;
                schema.types = *bit;
            }
        } else if (keyword == "properties") {
            if (!value.is_object())
                return false;
            for (const auto& [name, member] : value.items()) {
                // The recursion adds only to vectors inside the new entry, so the reference from
                // back() stays valid while it runs.
                schema.properties.emplace_back(GS::String(name), TreeSchema());
                if (!ReadTreeSchema(member, schema.properties.back().second))
                    return false;
            }
        } else if (keyword == "required") {
            if (!value.is_array())
                return false;
            for (const nlohmann::json& name : value) {
                if (!name.is_string())
                    return false;
                schema.required.emplace_back(name.get_ref<const std::string&>());
            }
        } else if (keyword == "additionalProperties") {
            if (value.is_boolean()) {
                schema.extra = value.get<bool>() ? TreeSchema::Extra::Any : TreeSchema::Extra::None;
            } else {
                schema.extra = TreeSchema::Extra::Checked;
                schema.extraSchema = std::make_unique<TreeSchema>();
                if (!ReadTreeSchema(value, *schema.extraSchema))
                    return false;
            }
        } else if (keyword == "items") {
            schema.items = std::make_unique<TreeSchema>();
            if (!ReadTreeSchema(value, *schema.items))
                return false;
        } else {
            // One keyword not handled above gives up the whole document: passing over it could
            // accept what the validator refuses. The schema may be half filled by now, so the
            // caller must drop it. A "date" format ends here as well, since KeepFormatsToTexts has
            // turned it into an "allOf".
            return false;
        }
    }
    return true;
}

// Declared ahead because it and ObjectMatches call each other, one level of the value deeper each
// time round.
bool TreeMatches(const TreeSchema& schema, const GS::ObjectStateValue& value);

// The validator reads the value of every "format" as a text, and throws for an object or a list
// with members, where such a value should merely be one of the wrong type. It checks only the
// formats "date", "time" and "date-time" and takes any other as met, so those others are dropped
// and the three are asked of texts alone. Data ("enum", "const", "default", "examples") is left
// as it stands.
void KeepFormatsToTexts(nlohmann::json& schema)
{
    if (schema.is_array()) {
        for (nlohmann::json& item : schema)
            KeepFormatsToTexts(item);
        return;
    }
    if (!schema.is_object())
        return;
    // Members go first, so that this pass does not meet the "format" it puts into "allOf" below
    // and wrap it again. For the same reason a document should go through here only once.
    for (auto& [keyword, value] : schema.items()) {
        if (keyword != "enum" && keyword != "const" && keyword != "default" && keyword != "examples")
            KeepFormatsToTexts(value);
    }
    const auto format = schema.find("format");
    if (format == schema.end() || !format->is_string())
        return;
    // Copied, because the erase below destroys the text that format points to.
    const std::string name = format->get<std::string>();
    schema.erase(format);
    if (name != "date" && name != "time" && name != "date-time")
        return;
    // Creates a null member when there is no "allOf" yet; a list already there keeps its entries
    // and gains one.
    nlohmann::json& allOf = schema["allOf"];
    if (allOf.is_null())
        allOf = nlohmann::json::array();
    // {"format": "date"} becomes {"allOf": [{"anyOf": [{"not": {"type": "string"}}, {"format":
    // "date"}]}]}: the number 5 passes by the first choice, while a text has to meet the second.
    if (allOf.is_array())
        allOf.push_back({{"anyOf", {{{"not", {{"type", "string"}}}}, {{"format", name}}}}});
}

// The member of that name, searched from the given place on and then from the start: answers
// name their members mostly in the order their schemas do, so the search rarely goes far.
const GS::ObjectStateValue* MemberFrom(const std::vector<GS::ObjectState::Member>& members, const GS::String& name,
                                       std::size_t& from)
{
    const std::size_t count = members.size();
    for (std::size_t step = 0; step < count; ++step) {
        // Wraps round without a division: with 4 members and from 3, the steps look at 3, 0, 1 and
        // 2. When nothing is found, from stays where it was.
        const std::size_t at = from + step < count ? from + step : from + step - count;
        if (members[at].first == name) {
            from = at + 1 < count ? at + 1 : 0;
            return &members[at].second;
        }
    }
    return nullptr;
}

// Expects the value to be known as an object already; the schema's own "type" is not looked at
// here, so callers test it themselves.
bool ObjectMatches(const TreeSchema& schema, const GS::ObjectState& object)
{
    const std::vector<GS::ObjectState::Member>& members = object.GetMembers();
    std::size_t from = 0;
    for (const GS::String& name : schema.required) {
        if (MemberFrom(members, name, from) == nullptr)
            return false;
    }
    // The properties have an order of their own, so their search starts afresh.
    from = 0;
    for (const auto& [name, propertySchema] : schema.properties) {
        const GS::ObjectStateValue* member = MemberFrom(members, name, from);
        // An absent member is no mismatch here; only "required" asks for presence.
        if (member != nullptr && !TreeMatches(propertySchema, *member))
            return false;
    }
    if (schema.extra == TreeSchema::Extra::Any)
        return true;
    for (const auto& [name, member] : object.GetMembers()) {
        const bool named = std::any_of(schema.properties.begin(), schema.properties.end(),
                                       [&](const auto& property) { return property.first == name; });
        if (named)
            continue;
        // None is tested first, so extraSchema is followed only when extra is Checked and the
        // pointer is set.
        if (schema.extra == TreeSchema::Extra::None || !TreeMatches(*schema.extraSchema, member))
            return false;
    }
    return true;
}

unsigned TypeBitsOf(const GS::ObjectStateValue& value)
{
    using Type = GS::ObjectStateValue::Type;
    switch (value.GetType()) {
        case Type::Null: return TreeSchema::kNull;
        case Type::Boolean: return TreeSchema::kBoolean;
        // A whole number carries both bits, so it meets "integer" and "number" alike. A Double
        // carries only kNumber and fails "integer" even when its value is whole, such as 2.0.
        case Type::Integer: return TreeSchema::kInteger | TreeSchema::kNumber;
        case Type::Double: return TreeSchema::kNumber;
        case Type::Text: return TreeSchema::kString;
        case Type::Object: return TreeSchema::kObject;
        case Type::Array: return TreeSchema::kArray;
    }
    return 0;
}

bool TreeMatches(const TreeSchema& schema, const GS::ObjectStateValue& value)
{
    // With types 17 (text or null), a Double gives 17 & 8 = 0 and fails. Types 0 names no type and
    // lets the value through to the checks below.
    if (schema.types != 0 && (schema.types & TypeBitsOf(value)) == 0)
        return false;
    if (value.GetType() == GS::ObjectStateValue::Type::Object)
        return ObjectMatches(schema, value.GetObject());
    // "properties" and "items" bind only objects and lists: a text under a schema with "items" but
    // no "type" matches.
    if (value.GetType() == GS::ObjectStateValue::Type::Array && schema.items != nullptr) {
        for (const GS::ObjectStateValue& item : value.GetItems()) {
            if (!TreeMatches(*schema.items, item))
                return false;
        }
    }
    return true;
}

}  // namespace

SchemaChecker::SchemaChecker() = default;
SchemaChecker::~SchemaChecker() = default;

// Entries are keyed by the command's address, so they must not outlive the command: a new one at
// the same address would get the old schema. References from CompileFor end here. The parsed
// definitions stay, being keyed by their own text.
void SchemaChecker::Clear()
{
    compiled_.clear();
}

const SchemaChecker::Compiled& SchemaChecker::CompileFor(const API_AddOnCommand& command, bool input)
{
    const auto key = std::make_pair(&command, input);
    auto found = compiled_.find(key);
    if (found != compiled_.end())
        return found->second;
    // The entry exists before anything can fail, so a failure is kept too and not tried again
    // until Clear.
    Compiled& compiled = compiled_[key];

    const GS::Optional<GS::UniString> schemaText = input ? command.GetInputSchema() : command.GetCheckedResponseSchema();
    if (!schemaText.has_value())
        return compiled;
    // Set before parsing, so that a schema that turns out unusable still counts as given and its
    // error gets reported.
    compiled.given = true;
    try {
        nlohmann::json document = nlohmann::json::parse(schemaText->ToUtf8());
        if (!document.is_object()) {
            compiled.error = "its schema is not a JSON object";
            return compiled;
        }
        KeepFormatsToTexts(document);
        // References "#/Name" resolve against the definitions document, so the schema is checked
        // as one document: the definitions with the schema's own keywords beside them.
        if (const GS::Optional<GS::UniString> definitionsText = command.GetDefinitionsDocument(); definitionsText.has_value()) {
            const std::string text = definitionsText->ToUtf8();
            // Commands with the same definitions text share one parsed document. If parsing
            // throws, the slot stays null and the next command with that text parses again and
            // gets the error itself.
            auto& definitions = definitions_[text];
            if (definitions == nullptr) {
                nlohmann::json parsed = nlohmann::json::parse(text);
                KeepFormatsToTexts(parsed);
                definitions = std::make_shared<const nlohmann::json>(std::move(parsed));
            }
            // A copy, as the parsed definitions are shared; where both have a keyword, the
            // command's own schema wins.
            nlohmann::json merged = *definitions;
            for (const auto& [name, value] : document.items())
                merged[name] = value;
            document = std::move(merged);
        }
        auto schema = std::make_shared<valijson::Schema>();
        valijson::SchemaParser parser;
        valijson::adapters::NlohmannJsonAdapter adapter(document);
        parser.populateSchema(adapter, *schema);
        compiled.schema = std::move(schema);
        // Kept only when the whole document could be read, because a partly read tree would match
        // too much.
        auto treeSchema = std::make_shared<TreeSchema>();
        if (ReadTreeSchema(document, *treeSchema))
            compiled.treeSchema = std::move(treeSchema);
    } catch (const std::exception& exception) {
        compiled.error = std::string("its schema cannot be used: ") + exception.what();
    }
    return compiled;
}

// Answers nothing when the value matches or there is no schema, otherwise what is wrong. An
// unusable schema fails any value with its own error.
std::optional<std::string> SchemaChecker::Check(const Compiled& compiled, const nlohmann::json& value)
{
    if (!compiled.error.empty())
        return compiled.error;
    if (compiled.schema == nullptr)
        return std::nullopt;
    valijson::Validator validator;
    valijson::ValidationResults results;
    valijson::adapters::NlohmannJsonAdapter target(value);
    if (validator.validate(*compiled.schema, target, &results))
        return std::nullopt;
    // The innermost findings come first and say most; a few of them are enough.
    std::string text;
    valijson::ValidationResults::Error error;
    // At most three findings, joined as "where: what; where: what".
    for (int shown = 0; shown < 3 && results.popError(error); ++shown) {
        std::string where;
        for (const std::string& part : error.context)
            where += part;
        if (!text.empty())
            text += "; ";
        text += where + ": " + error.description;
    }
    return text;
}

std::optional<std::string> SchemaChecker::CheckInput(const API_AddOnCommand& command, const GS::ObjectStateValue& parameters)
{
    const Compiled& compiled = CompileFor(command, true);
    // A match on the tree itself is the validator's verdict too; only what is wrong needs the
    // validator's words.
    if (compiled.error.empty() && compiled.treeSchema != nullptr && TreeMatches(*compiled.treeSchema, parameters))
        return std::nullopt;
    return Check(compiled, JSON::ToPlainJson(parameters));
}

// Also true for a schema that cannot be used: CheckInput then answers with its error. The first
// question about a command compiles its schema.
bool SchemaChecker::ChecksInput(const API_AddOnCommand& command)
{
    return CompileFor(command, true).given;
}

bool SchemaChecker::ResponseMatches(const API_AddOnCommand& command, const GS::ObjectState& response)
{
    const Compiled& compiled = CompileFor(command, false);
    // An unusable schema counts as a mismatch, whereas a command without one accepts any response.
    if (!compiled.error.empty())
        return false;
    // The response is an object by its C++ type, so the type test TreeMatches would make is done
    // here by hand: a schema of type "array" gives 64 & 32 = 0 and fails.
    if (compiled.treeSchema != nullptr)
        return (compiled.treeSchema->types == 0 || (compiled.treeSchema->types & TreeSchema::kObject) != 0) &&
               ObjectMatches(*compiled.treeSchema, response);
    if (compiled.schema == nullptr)
        return true;
    // Only whether it matches counts here, so the check stops at the first finding.
    const nlohmann::json value = JSON::ToPlainJson(response);
    valijson::Validator validator;
    valijson::adapters::NlohmannJsonAdapter target(value);
    return validator.validate(*compiled.schema, target, nullptr);
}

}  // namespace DevHost
