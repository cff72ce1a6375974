// The host's check of command answers against their response schemas: whatever path the check
// takes (the answer tree itself, or the schema validator on a JSON copy of it), its verdict is
// the validator's.

#include "AddOnCommand.hpp"
#include "JSONConversion/NlohmannBridge.hpp"
#include "server/SchemaCheck.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <valijson/adapters/nlohmann_json_adapter.hpp>
#include <valijson/schema.hpp>
#include <valijson/schema_parser.hpp>
#include <valijson/validator.hpp>

#include <string>
#include <vector>

namespace {

class SchemaCommand : public API_AddOnCommand {
public:
    SchemaCommand(std::string schema, std::string definitions) : schema_(std::move(schema)), definitions_(std::move(definitions)) {}
    GS::String GetCommandName() const override { return "Answer"; }
    GS::String GetCommandNamespace() const override { return "Test"; }
    GS::Optional<GS::UniString> GetDefinitionsDocument() const override
    {
        if (definitions_.empty())
            return {};
        return GS::UniString(definitions_.c_str(), CC_UTF8);
    }
    GS::Optional<GS::UniString> GetInputSchema() const override { return {}; }
    GS::Optional<GS::UniString> GetCheckedResponseSchema() const override { return GS::UniString(schema_.c_str(), CC_UTF8); }
    Int32 GetExecutionMode() const override { return 1; }
    bool ShowsProcessWindow() const override { return false; }
    GS::ObjectState Execute(const GS::ObjectState&, GS::ProcessControl&) const override { return {}; }
    void ReportSchemaViolation(const GS::ObjectState&) const override {}

private:
    std::string schema_;
    std::string definitions_;
};

// The validator's verdict on the answer as JSON, with the schema merged into its definitions as
// the host does.
bool ValidatorVerdict(const std::string& schemaText, const std::string& definitionsText, const GS::ObjectState& answer)
{
    nlohmann::json document = nlohmann::json::parse(schemaText);
    if (!definitionsText.empty()) {
        nlohmann::json merged = nlohmann::json::parse(definitionsText);
        for (const auto& [name, value] : document.items())
            merged[name] = value;
        document = std::move(merged);
    }
    valijson::Schema schema;
    valijson::SchemaParser parser;
    valijson::adapters::NlohmannJsonAdapter schemaAdapter(document);
    parser.populateSchema(schemaAdapter, schema);
    const nlohmann::json value = JSON::ToPlainJson(answer);
    valijson::Validator validator;
    valijson::adapters::NlohmannJsonAdapter target(value);
    return validator.validate(schema, target, nullptr);
}

GS::ObjectState Answer(const char* json)
{
    GS::ObjectState answer;
    EXPECT_TRUE(JSON::ToObjectState(nlohmann::ordered_json::parse(json), answer)) << json;
    return answer;
}

TEST(AnswerSchemaCheckTest, JudgesAsTheValidatorDoes)
{
    struct Case {
        const char* schema;
        const char* answer;
        bool matches;
        const char* definitions = "";
    };
    const char* const kPlace = R"({"type": "object", "properties": {
        "success": {"type": "boolean", "description": "read"}, "north": {"type": "number"},
        "zone": {"type": "integer"}, "name": {"type": ["string", "null"]},
        "date": {"type": "object", "properties": {"year": {"type": "integer"}}, "required": ["year"]}}})";
    const char* const kClosed = R"({"type": "object", "properties": {"a": {"type": "integer"}}, "additionalProperties": false})";
    const char* const kExtraChecked = R"({"properties": {"a": {}}, "additionalProperties": {"type": "string"}})";
    const char* const kList = R"({"type": "object", "required": ["items"], "properties": {"items": {"type": "array",
        "items": {"type": "object", "properties": {"id": {"type": "string"}}, "required": ["id"]}}}})";
    const Case cases[] = {
        {kPlace, R"({"success": true, "north": 0.5, "zone": 60, "name": "Here", "date": {"year": 2026}})", true},
        {kPlace, R"({"success": true})", true},                 // members left out
        {kPlace, R"({"success": true, "other": [1, {}]})", true},  // members the schema does not name
        {kPlace, R"({"north": 1})", true},                      // an integer is a number
        {kPlace, R"({"zone": 1.0})", false},                    // a double is no integer, whatever its value
        {kPlace, R"({"name": null})", true},
        {kPlace, R"({"name": 3})", false},
        {kPlace, R"({"success": 1})", false},
        {kPlace, R"({"date": {"month": 1}})", false},  // "required" one level down
        {kPlace, R"({"date": []})", false},
        {kClosed, R"({"a": 1})", true},
        {kClosed, R"({"a": 1, "b": 2})", false},
        {kClosed, R"({})", true},
        {kExtraChecked, R"({"a": 1, "b": "text"})", true},
        {kExtraChecked, R"({"a": 1, "b": 2})", false},
        {kList, R"({"items": [{"id": "x"}, {"id": "y", "more": 1}]})", true},
        {kList, R"({"items": [{"id": "x"}, {"name": "y"}]})", false},
        {kList, R"({"items": []})", true},
        {kList, R"({"items": {"id": "x"}})", false},
        {kList, R"({})", false},
        {R"({"type": "array"})", R"({})", false},  // the answer is always an object
        {R"({"type": ["array", "object"]})", R"({})", true},
        // Keywords beyond the few above: the validator judges.
        {R"({"properties": {"n": {"type": "integer", "minimum": 1}}})", R"({"n": 0})", false},
        {R"({"properties": {"n": {"enum": ["a", "b"]}}})", R"({"n": "b"})", true},
        {R"({"properties": {"n": {"type": "array", "items": [{"type": "string"}]}}})", R"({"n": [1]})", false},
        {R"({"properties": {"n": {"$ref": "#/Count"}}})", R"({"n": "three"})", false, R"({"Count": {"type": "integer"}})"},
        {R"({"properties": {"n": {"$ref": "#/Count"}}})", R"({"n": 3})", true, R"({"Count": {"type": "integer"}})"},
    };
    for (const Case& c : cases) {
        const GS::ObjectState answer = Answer(c.answer);
        SchemaCommand command(c.schema, c.definitions);
        DevHost::SchemaChecker checker;
        EXPECT_EQ(ValidatorVerdict(c.schema, c.definitions, answer), c.matches) << c.schema << " " << c.answer;
        EXPECT_EQ(checker.ResponseMatches(command, answer), c.matches) << c.schema << " " << c.answer;
    }
}

// A "format" judges texts only: a value of another type matches or not by its "type" alone, where
// the validator by itself throws for an object or a list.
TEST(AnswerSchemaCheckTest, FormatsJudgeTextsAndLeaveOtherValuesToTheirType)
{
    struct Case {
        const char* answer;
        bool matches;
    };
    const char* const kSchema = R"({"type": "object", "properties": {
        "id": {"type": "string", "format": "uuid"},
        "day": {"type": ["string", "object", "array"], "format": "date"},
        "data": {"enum": [{"format": "date"}]}}})";
    const Case cases[] = {
        {R"({"id": "0B7A1D9C-3E55-4F7B-9C2A-5D1E8F3A6B40"})", true},
        {R"({"id": {"x": 1}})", false},
        {R"({"id": [1]})", false},
        {R"({"id": 5})", false},
        {R"({"day": "2022-07-18"})", true},
        {R"({"day": "2022-13-18"})", false},  // the format still judges a text
        {R"({"day": {"year": 2022}})", true},
        {R"({"day": ["2022-13-18"]})", true},
        {R"({"data": {"format": "date"}})", true},  // data that looks like a keyword stays data
        {R"({"data": {}})", false},
    };
    SchemaCommand command(kSchema, "");
    DevHost::SchemaChecker checker;
    for (const Case& c : cases)
        EXPECT_EQ(checker.ResponseMatches(command, Answer(c.answer)), c.matches) << c.answer;
}

// A schema the validator cannot read makes every answer a violation.
TEST(AnswerSchemaCheckTest, UnreadableSchemaFailsEveryAnswer)
{
    SchemaCommand command(R"([1, 2])", "");
    DevHost::SchemaChecker checker;
    EXPECT_FALSE(checker.ResponseMatches(command, GS::ObjectState("a", 1)));
}

}  // namespace
