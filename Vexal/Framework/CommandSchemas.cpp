/*
 * Builds JSON schema texts by splicing names and nested schemas into raw string templates. The
 * results are plain texts, so one can be nested in another, as OneMemberSchema does through
 * OneRequiredMemberSchema. Nothing is escaped or parsed here: a quote or backslash in an argument
 * must already be escaped for JSON.
 */
#include "Vexal/Framework/CommandSchemas.hpp"

GS::UniString OneRequiredMemberSchema(const char* member, const GS::UniString& memberSchema)
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        ")") + member + R"(": )" + memberSchema + R"(
    },
    "additionalProperties": false,
    "required": [
        ")" + member + R"("
    ]
})";
}

GS::UniString OneMemberSchema(const char* member, const char* definition, const char* description)
{
    GS::UniString memberSchema = GS::UniString(R"({
            "$ref": "#/)") + definition + "\"";
    // The comma travels with the description, so leaving the description out leaves no trailing
    // comma, which JSON forbids.
    if (description != nullptr)
        memberSchema += GS::UniString(R"(,
            "description": ")") + description + "\"";
    return OneRequiredMemberSchema(member, memberSchema + R"(
        })");
}

GS::UniString ListSchema(const char* itemDefinition, const char* description)
{
    return GS::UniString(R"({
            "type": "array",
            "description": ")") + description + R"(",
            "items": {
                "$ref": "#/)" + itemDefinition + R"("
            }
        })";
}

GS::UniString DefinitionSchema(const char* definition)
{
    return GS::UniString(R"({
    "$ref": "#/)") + definition + R"("
})";
}

// "oneOf" accepts a value that matches exactly one branch, so the given schema must not itself
// accept an error item.
GS::UniString OrErrorSchema(const GS::UniString& schema)
{
    return GS::UniString(R"({
    "oneOf": [
)") + schema + R"(,
        {
            "$ref": "#/ErrorItem"
        }
    ]
})";
}
