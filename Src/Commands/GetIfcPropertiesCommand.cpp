/*
 * Supplies the name and the two schemas of the command that reads IFC properties; its Execute is
 * defined in IfcPropertyCommands.PerVersion.cpp, where the host version picks between reading and
 * refusing.
 */
#include "Src/Commands/GetIfcPropertiesCommand.hpp"

namespace Ombravo {

namespace {

// A guid is required in each entry, but the array has no minimum length, so an empty elements list
// still fits this schema.
constexpr const char* kInputSchema = R"({
	"type": "object",
	"properties": {
		"elements": {
			"type": "array",
			"description": "The elements whose IFC properties to read.",
			"items": {
				"type": "object",
				"properties": {
					"guid": {"type": "string", "description": "The element's identifier."}
				},
				"required": ["guid"]
			}
		}
	},
	"additionalProperties": false,
	"required": ["elements"]
})";

constexpr const char* kResponseSchema = R"({
	"type": "object",
	"properties": {
		"success": {"type": "boolean", "description": "Whether the properties were read."},
		"elements": {"type": "array", "description": "One entry per element asked for, in order: its properties, or why they could not be read."},
		"error": {"type": "object", "description": "Why nothing was read."}
	}
})";

}  // namespace

GS::String GetIfcPropertiesCommand::GetCommandName() const
{
    return GS::String("GetIfcProperties");
}

GS::Optional<GS::UniString> GetIfcPropertiesCommand::GetInputSchema() const
{
    return GS::UniString(kInputSchema);
}

GS::Optional<GS::UniString> GetIfcPropertiesCommand::GetCheckedResponseSchema() const
{
    return GS::UniString(kResponseSchema);
}

}  // namespace Ombravo
