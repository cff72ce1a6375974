// The group "Design Options Commands": construction, names and schemas, the same in every build.

#include "Vexal/Commands/DesignOptionsCommands.hpp"

#include "Vexal/Framework/CommandSchemas.hpp"

namespace {

// {"type": "object", "properties": {list: {"type": "array", "items": itemSchema}}, closed, list
// required}: the one list member of a request or an answer.
GS::UniString ItemListSchema(const char* list, const GS::UniString& itemSchema)
{
    // itemSchema is pasted in as text, so it must be one complete JSON value. Given {"type":
    // "string"}, the member becomes an array whose "items" is that object.
    return OneRequiredMemberSchema(list, GS::UniString(R"({
            "type": "array",
            "items": )") + itemSchema + R"(
        })");
}

// The active options of a combination, as a request gives them and a query answers them.
const char* const kActiveDesignOptionsSchema = R"({
                    "type": "array",
                    "description": "The list of active design options in the combination.",
                    "items": {
                        "$ref": "#/DesignOptionIdArrayItem"
                    }
                })";

}  // namespace

// Takes no input: the class overrides no GetInputSchema, and its Execute passes no parameters on
// to the query.
GetDesignOptionsCommand::GetDesignOptionsCommand() : CommandBase(kUsesCommonSchema) {}

// The name equals the first argument of the class's OMBRAVO_GENERAL_COMMAND_CLASS row in the
// header, as it does for the other commands here, so a rename has to touch both places.
GS::String GetDesignOptionsCommand::GetCommandName() const
{
    return "GetDesignOptions";
}

GS::Optional<GS::UniString> GetDesignOptionsCommand::GetDocumentedResponseSchema() const
{
    // The list name must stay the same as the member that the GetDesignOptions body hands to
    // AnswerListQuery, because nothing ties the two strings together at compile time.
    return ItemListSchema("designOptions", DefinitionSchema("DesignOptionDetails"));
}

// The response schema below points to "#/GuidId" and "#/DesignOptionIdArrayItem", which its own
// text does not define, hence the common schema.
GetDesignOptionSetsCommand::GetDesignOptionSetsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetDesignOptionSetsCommand::GetCommandName() const
{
    return "GetDesignOptionSets";
}

GS::Optional<GS::UniString> GetDesignOptionSetsCommand::GetDocumentedResponseSchema() const
{
    // All three members are required because NamedEntryWithOptions writes all three or returns an
    // error instead. The options are listed by id alone; their details come from GetDesignOptions.
    return ItemListSchema("designOptionSets", R"({
                "type": "object",
                "properties": {
                    "designOptionSetId": {
                        "$ref": "#/GuidId",
                        "description": "The guid identifier of the design option set."
                    },
                    "name": {
                        "type": "string",
                        "description": "The name of the design option set."
                    },
                    "designOptions": {
                        "type": "array",
                        "description": "The list of design options in the set.",
                        "items": {
                            "$ref": "#/DesignOptionIdArrayItem"
                        }
                    }
                },
                "additionalProperties": false,
                "required": [
                    "designOptionSetId",
                    "name",
                    "designOptions"
                ]
            })");
}

// Like the other two list queries, it has no input schema and ignores whatever the request holds.
GetDesignOptionCombinationsCommand::GetDesignOptionCombinationsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetDesignOptionCombinationsCommand::GetCommandName() const
{
    return "GetDesignOptionCombinations";
}

GS::Optional<GS::UniString> GetDesignOptionCombinationsCommand::GetDocumentedResponseSchema() const
{
    // One schema covers two bodies. From Archicad 29 on each entry carries activeDesignOptions,
    // while earlier builds answer with names and no active options, so that member is described
    // but left out of "required". Making it required would contradict the older answer.
    return ItemListSchema("designOptionCombinations", R"({
                "type": "object",
                "properties": {
                    "designOptionCombinationId": {
                        "$ref": "#/GuidId",
                        "description": "The guid identifier of the design option combination."
                    },
                    "name": {
                        "type": "string",
                        "description": "The name of the design option combination."
                    },
                    "activeDesignOptions": {
                        "type": "array",
                        "description": "The list of active design options in the combination. Available from Archicad 29.",
                        "items": {
                            "$ref": "#/DesignOptionIdArrayItem"
                        }
                    }
                },
                "additionalProperties": false,
                "required": [
                    "designOptionCombinationId",
                    "name"
                ]
            })");
}

GetElementsOfDesignOptionsCommand::GetElementsOfDesignOptionsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetElementsOfDesignOptionsCommand::GetCommandName() const
{
    return "GetElementsOfDesignOptions";
}

GS::Optional<GS::UniString> GetElementsOfDesignOptionsCommand::GetInputSchema() const
{
    // Each item is an object holding designOptionId, the field the body reads, and not a bare guid
    // string.
    return ItemListSchema("designOptions", DefinitionSchema("DesignOptionIdArrayItem"));
}

GS::Optional<GS::UniString> GetElementsOfDesignOptionsCommand::GetDocumentedResponseSchema() const
{
    // The items allow an error because the body answers each option separately: with one known and
    // one unknown id, the list holds an elements entry followed by an error object.
    return ItemListSchema("elementsOfDesignOptions", DefinitionSchema("ElementsOfDesignOptionOrError"));
}

GetDesignOptionForElementsCommand::GetDesignOptionForElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetDesignOptionForElementsCommand::GetCommandName() const
{
    return "GetDesignOptionForElements";
}

GS::Optional<GS::UniString> GetDesignOptionForElementsCommand::GetInputSchema() const
{
    // The member name "elements" is the one the body reads; without it the whole request is
    // answered with a bad parameter error.
    return OneMemberSchema("elements", "Elements");
}

// An entry whose element's design option cannot be read is an error object.
GS::Optional<GS::UniString> GetDesignOptionForElementsCommand::GetDocumentedResponseSchema() const
{
    // The enum holds exactly the four words DesignOptionOfElement can write, so a new word there
    // must be added here too. Only elementId and type are required, since designOption is written
    // for "LinkedToDesignOption" alone. An error object has neither required member, which is why
    // the item schema is wrapped in OrErrorSchema.
    return ItemListSchema("designOptionForElements", OrErrorSchema(R"({
                "type": "object",
                "properties": {
                    "elementId": {
                        "$ref": "#/ElementId",
                        "description": "The identifier of the element."
                    },
                    "type": {
                        "type": "string",
                        "description": "The type of the associated design option.",
                        "enum": [
                            "NotExistingElement",
                            "MissingDesignOption",
                            "NotLinkedToAnyDesignOption",
                            "LinkedToDesignOption"
                        ]
                    },
                    "designOption": {
                        "$ref": "#/DesignOptionDetails"
                    }
                },
                "additionalProperties": false,
                "required": [
                    "elementId",
                    "type"
                ]
            })"));
}

CreateDesignOptionSetsCommand::CreateDesignOptionSetsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateDesignOptionSetsCommand::GetCommandName() const
{
    return "CreateDesignOptionSets";
}

GS::Optional<GS::UniString> CreateDesignOptionSetsCommand::GetInputSchema() const
{
    // The items are bare strings, the names of the sets, and not objects: {"designOptionSets":
    // ["Facade", "Roof"]} fits. The other create commands take an object for each item.
    return ItemListSchema("designOptionSets", R"({
                "type": "string"
            })");
}

GS::Optional<GS::UniString> CreateDesignOptionSetsCommand::GetDocumentedResponseSchema() const
{
    // The answer gives execution results and no guids. Later requests can still reach a new set,
    // because CreateDesignOptions and MoveDesignOptionsToAnotherSet refer to sets by name.
    return OneMemberSchema("executionResults", "ExecutionResults");
}

CreateDesignOptionsCommand::CreateDesignOptionsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateDesignOptionsCommand::GetCommandName() const
{
    return "CreateDesignOptions";
}

GS::Optional<GS::UniString> CreateDesignOptionsCommand::GetInputSchema() const
{
    // The "id" here is a plain string supplied by the caller, unlike the guid-based designOptionId
    // that the other commands use to refer to an existing option. The owner set is given by name,
    // and all three members are required, so an option cannot be requested without a set.
    return ItemListSchema("designOptions", R"({
                "type": "object",
                "properties": {
                    "name": {
                        "type": "string",
                        "description": "The name of the design option."
                    },
                    "id": {
                        "type": "string",
                        "description": "The string id of the design option."
                    },
                    "ownerSetName": {
                        "type": "string",
                        "description": "The name of the owner design option set."
                    }
                },
                "additionalProperties": false,
                "required": [
                    "name",
                    "id",
                    "ownerSetName"
                ]
            })");
}

GS::Optional<GS::UniString> CreateDesignOptionsCommand::GetDocumentedResponseSchema() const
{
    // Unlike set creation, this answers with ids, which are what the combination and move commands
    // need to refer to the new options. An item that fails has an error in place of its id.
    return OneMemberSchema("designOptionIdsOrErrors", "DesignOptionIdsOrErrors");
}

CreateDesignOptionCombinationsCommand::CreateDesignOptionCombinationsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateDesignOptionCombinationsCommand::GetCommandName() const
{
    return "CreateDesignOptionCombinations";
}

GS::Optional<GS::UniString> CreateDesignOptionCombinationsCommand::GetInputSchema() const
{
    // The first literal is made a GS::UniString because kActiveDesignOptionsSchema is a plain char
    // pointer, and two char pointers cannot be added. The shared text supplies the whole value
    // after "activeDesignOptions":, so the literal that follows starts by closing "properties".
    // The member is required but has no minimum length, so an empty array fits the schema.
    return ItemListSchema("designOptionCombinations", GS::UniString(R"({
                "type": "object",
                "properties": {
                    "name": {
                        "type": "string",
                        "description": "The name of the design option combination."
                    },
                    "activeDesignOptions": )") + kActiveDesignOptionsSchema + R"(
                },
                "additionalProperties": false,
                "required": [
                    "name",
                    "activeDesignOptions"
                ]
            })");
}

GS::Optional<GS::UniString> CreateDesignOptionCombinationsCommand::GetDocumentedResponseSchema() const
{
    // The new combinations are answered by id, the form in which
    // SetActiveDesignOptionsInCombinations expects them.
    return OneMemberSchema("designOptionCombinationIdsOrErrors", "DesignOptionCombinationIdsOrErrors");
}

SetActiveDesignOptionsInCombinationsCommand::SetActiveDesignOptionsInCombinationsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String SetActiveDesignOptionsInCombinationsCommand::GetCommandName() const
{
    return "SetActiveDesignOptionsInCombinations";
}

GS::Optional<GS::UniString> SetActiveDesignOptionsInCombinationsCommand::GetInputSchema() const
{
    // Pairs an existing combination with a list of options. The list uses the same schema text as
    // the creation request, so a change to kActiveDesignOptionsSchema alters both commands at
    // once. Both members are required, so leaving out the list does not fit the schema, whereas an
    // empty list does.
    return ItemListSchema("activeDesignOptionsInCombinations", GS::UniString(R"({
                "type": "object",
                "properties": {
                    "designOptionCombinationId": {
                        "$ref": "#/DesignOptionCombinationId"
                    },
                    "activeDesignOptions": )") + kActiveDesignOptionsSchema + R"(
                },
                "additionalProperties": false,
                "required": [
                    "designOptionCombinationId",
                    "activeDesignOptions"
                ]
            })");
}

GS::Optional<GS::UniString> SetActiveDesignOptionsInCombinationsCommand::GetDocumentedResponseSchema() const
{
    // No ids are returned, since the request already names the combinations by theirs.
    return OneMemberSchema("executionResults", "ExecutionResults");
}

MoveElementsToDesignOptionsCommand::MoveElementsToDesignOptionsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String MoveElementsToDesignOptionsCommand::GetCommandName() const
{
    return "MoveElementsToDesignOptions";
}

GS::Optional<GS::UniString> MoveElementsToDesignOptionsCommand::GetInputSchema() const
{
    // designOptionId is required even when an element goes back to the main model: that wish is
    // expressed with the null guid, not by omitting the member. This differs from
    // GetElementsOfDesignOptions, where a null guid is answered as a bad parameter. Each pair
    // carries its own target, so one request can send elements to different options.
    return ItemListSchema("elementDesignOptionPairs", R"({
                "type": "object",
                "properties": {
                    "elementId": {
                        "$ref": "#/ElementId"
                    },
                    "designOptionId": {
                        "$ref": "#/DesignOptionId",
                        "description": "The identifier of the design option to move the element into. Use NULLGuid to remove the element from any design option and move it to the main model."
                    }
                },
                "additionalProperties": false,
                "required": [
                    "elementId",
                    "designOptionId"
                ]
            })");
}

GS::Optional<GS::UniString> MoveElementsToDesignOptionsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("executionResults", "ExecutionResults");
}

MoveDesignOptionsToAnotherSetCommand::MoveDesignOptionsToAnotherSetCommand() : CommandBase(kUsesCommonSchema) {}

GS::String MoveDesignOptionsToAnotherSetCommand::GetCommandName() const
{
    return "MoveDesignOptionsToAnotherSet";
}

GS::Optional<GS::UniString> MoveDesignOptionsToAnotherSetCommand::GetInputSchema() const
{
    // The two halves of a pair are identified differently: the option by its id, the target set by
    // its name. A set guid taken from GetDesignOptionSets would pass as a string here, but the
    // member is meant for the "name" of that answer.
    return ItemListSchema("designOptionAndSetPairs", R"({
                "type": "object",
                "properties": {
                    "designOptionId": {
                        "$ref": "#/DesignOptionId",
                        "description": "The identifier of the design option to move."
                    },
                    "setName": {
                        "type": "string"
                    }
                },
                "additionalProperties": false,
                "required": [
                    "designOptionId",
                    "setName"
                ]
            })");
}

GS::Optional<GS::UniString> MoveDesignOptionsToAnotherSetCommand::GetDocumentedResponseSchema() const
{
    // The option keeps being addressed by the id in the request, so the answer reports only the
    // outcome, in the same form as the other move command.
    return OneMemberSchema("executionResults", "ExecutionResults");
}
