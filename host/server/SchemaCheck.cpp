#include "server/SchemaCheck.hpp"

#include <valijson/adapters/nlohmann_json_adapter.hpp>
#include <valijson/schema.hpp>
#include <valijson/schema_parser.hpp>
#include <valijson/validation_results.hpp>
#include <valijson/validator.hpp>

namespace DevHost {

SchemaChecker::SchemaChecker() = default;
SchemaChecker::~SchemaChecker() = default;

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
    Compiled& compiled = compiled_[key];

    const GS::Optional<GS::UniString> schemaText = input ? command.GetInputSchema() : command.GetCheckedResponseSchema();
    if (!schemaText.has_value())
        return compiled;
    compiled.given = true;
    try {
        nlohmann::json document = nlohmann::json::parse(schemaText->ToUtf8());
        if (!document.is_object()) {
            compiled.error = "its schema is not a JSON object";
            return compiled;
        }
        // References "#/Name" resolve against the definitions document, so the schema is checked
        // as one document: the definitions with the schema's own keywords beside them.
        if (const GS::Optional<GS::UniString> definitionsText = command.GetDefinitionsDocument(); definitionsText.has_value()) {
            const std::string text = definitionsText->ToUtf8();
            auto& definitions = definitions_[text];
            if (definitions == nullptr)
                definitions = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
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
    } catch (const std::exception& exception) {
        compiled.error = std::string("its schema cannot be used: ") + exception.what();
    }
    return compiled;
}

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

std::optional<std::string> SchemaChecker::CheckInput(const API_AddOnCommand& command, const nlohmann::json& parameters)
{
    return Check(CompileFor(command, true), parameters);
}

std::optional<std::string> SchemaChecker::CheckResponse(const API_AddOnCommand& command, const nlohmann::json& response)
{
    return Check(CompileFor(command, false), response);
}

bool SchemaChecker::ChecksResponse(const API_AddOnCommand& command)
{
    return CompileFor(command, false).given;
}

}  // namespace DevHost
