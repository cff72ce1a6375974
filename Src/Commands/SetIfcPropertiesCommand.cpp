/*
 * Supplies the command's name and the two JSON schemas that describe its request and its answer;
 * the request carries a flat list of values, each naming its own element, property set and
 * property.
 */
#include "Src/Commands/SetIfcPropertiesCommand.hpp"

namespace Ombravo {

namespace {

// Only guid, propertySet and name are required in an item, and the last two may not be empty. The
// schema does not tie text and number together, so an item with both or with neither still passes
// it.
constexpr const char* kInputSchema = R"({
	"type": "object",
	"properties": {
		"values": {
			"type": "array",
			"description": "The properties to write, each a number or a text.",
			"items": {
				"type": "object",
				"properties": {
					"guid": {"type": "string", "description": "The element's identifier."},
					"propertySet": {"type": "string", "minLength": 1, "description": "The property set."},
					"name": {"type": "string", "minLength": 1, "description": "The property's name."},
					"text": {"type": "string", "description": "Written as an IfcLabel."},
					"number": {"type": "number", "description": "Written as an IfcReal."}
				},
				"additionalProperties": false,
				"required": ["guid", "propertySet", "name"]
			}
		}
	},
	"additionalProperties": false,
	"required": ["values"]
})";

// Here success speaks for the undo step as a whole, so a caller has to look in results, matched by
// position, for the outcome of a single value.
constexpr const char* kResponseSchema = R"({
	"type": "object",
	"properties": {
		"success": {"type": "boolean", "description": "Whether the undo step ran."},
		"results": {"type": "array", "description": "One result per value, in order."},
		"error": {"type": "object", "description": "Why nothing was written."}
	}
})";

}  // namespace

GS::String SetIfcPropertiesCommand::GetCommandName() const
{
    return GS::String("SetIfcProperties");
}

GS::Optional<GS::UniString> SetIfcPropertiesCommand::GetInputSchema() const
{
    return GS::UniString(kInputSchema);
}

GS::Optional<GS::UniString> SetIfcPropertiesCommand::GetCheckedResponseSchema() const
{
    return GS::UniString(kResponseSchema);
}

}  // namespace Ombravo
