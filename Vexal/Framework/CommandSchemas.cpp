#include "Vexal/Framework/CommandSchemas.hpp"

GS::UniString OneMemberSchema(const char* member, const char* definition)
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        ")") + member + R"(": {
            "$ref": "#/)" + definition + R"("
        }
    },
    "additionalProperties": false,
    "required": [
        ")" + member + R"("
    ]
})";
}
