/*
 * Builds JSON schema texts from raw strings that name shared definitions by "$ref", so each text
 * can be resolved only together with the document that holds those definitions.
 */
#include "Vexal/Framework/CommonSchemas.hpp"

GS::UniString ElementsInputSchema(const char* description)
{
    // The piece begins with its own comma and follows the "$ref" value directly, so leaving it
    // empty still gives valid JSON. The description goes in as it stands and must already be fit
    // for a JSON string.
    const GS::UniString described =
        description != nullptr ? GS::UniString(",\n            \"description\": \"") + description + "\"" : GS::UniString();
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "elements": {
            "$ref": "#/Elements")") +
           described + R"(
        }
    },
    "additionalProperties": false,
    "required": [
        "elements"
    ]
})";
}

GS::UniString ExecutionResultsResponseSchema()
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "executionResults": {
            "$ref": "#/ExecutionResults"
        }
    },
    "additionalProperties": false,
    "required": [
        "executionResults"
    ]
})");
}

GS::UniString ExecutionResultResponseSchema()
{
    return GS::UniString(R"({
    "$ref": "#/ExecutionResult"
})");
}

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
