// The group "Solid Element Operation Commands": links through which an operator element cuts,
// intersects or adds to a target element, created, removed and listed from both sides.

#include "Vexal/Commands/SolidElementOperationCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/UndoSteps.hpp"

#include <functional>
#include <optional>

namespace {

// Creating and removing links share one path: each Execute hands ChangeEachLink a small function,
// which is run on every item of "solidLinks" inside one undo step, and each host code becomes one
// execution result. Listing goes the other way: SolidLinksOfElement asks the host for the
// operators and then the targets of an element, and ReadLink turns each pair into an answer
// object. This table joins the two sides, since the name conversions search it in both directions,
// so one row serves reading and writing of an operation.
constexpr std::pair<const char*, GSType> kSolidOperations[] = {
    {"Subtraction", APISolid_Subtraction},
    {"SubtractionUpwards", APISolid_SubtractionUpwards},
    {"SubtractionDownwards", APISolid_SubtractionDownwards},
    {"Intersection", APISolid_Intersection},
    {"Addition", APISolid_Addition},
};

// Runs the link operation on each item inside one undo step: one execution result per item.
GS::ObjectState ChangeEachLink(const GS::ObjectState& parameters, const char* title, const char* failure,
                               const std::function<GSErrCode(const GS::ObjectState&, const API_Guid&, const API_Guid&)>& change)
{
    const GS::Array<GS::ObjectState> items = GetObjectListFromField(parameters, "solidLinks");
    GS::Array<GS::ObjectState> results;
    // The last function builds a result from a code alone, with the same text as a failing host
    // call. It ignores the index because the message is the same for every item.
    RunItemsInUndoStep(
        GS::UniString(title), items.GetSize(), results,
        [&] {
            for (const GS::ObjectState& item : items) {
                GS::ObjectState targetId;
                GS::ObjectState operatorId;
                // Both identifiers must be present before the host is called. Pushing a failure
                // before continuing keeps the results in step with the items: when the second of
                // three links lacks its operatorId, there are still three results and the second
                // carries APIERR_BADPARS.
                if (!item.Get("targetId", targetId) || !item.Get("operatorId", operatorId)) {
                    results.Push(CreateFailedExecutionResult(APIERR_BADPARS, "targetId or operatorId is missing."));
                    continue;
                }
                // The whole item is passed along with the two identifiers so that creation can
                // read its operation and flags, which removal ignores. A failing link does not end
                // the loop, so the links after it are still tried.
                const GSErrCode err = change(item, GetGuidFromObjectState(targetId), GetGuidFromObjectState(operatorId));
                results.Push(err == NoError ? CreateSuccessfulExecutionResult() : CreateFailedExecutionResult(err, failure));
            }
        },
        [failure](UIndex, GSErrCode code) { return CreateFailedExecutionResult(code, failure); });
    GS::ObjectState response;
    response.Add("executionResults", results);
    return response;
}

// One link as seen from one side: the other element under its role, the operation and flags.
// A link whose operation or flags cannot be read is answered as the error.
std::optional<GS::ObjectState> ReadLink(const API_Guid& target, const API_Guid& operatorElement, const char* otherRole,
                                        const API_Guid& other, GS::ObjectState& error)
{
    GSType operation = APISolid_Subtraction;
    UInt32 flags = 0;
    // The error object is filled only on the paths that return nullopt, so callers must look at it
    // only when no link came back.
    if (const GSErrCode err = HostSolidLinkOperationGet(&target, &operatorElement, &operation); err != NoError) {
        error = CreateErrorResponse(err, "Failed to get the operation of a solid element link.");
        return std::nullopt;
    }
    if (const GSErrCode err = HostSolidLinkFlagsGet(&target, &operatorElement, &flags); err != NoError) {
        error = CreateErrorResponse(err, "Failed to get the flags of a solid element link.");
        return std::nullopt;
    }
    // Only the other element is written, since the caller already knows the one it asked about.
    // The role is the member name: "operatorId" when the given element is the target, "targetId"
    // when it is the operator.
    GS::ObjectState link = CreateIdObjectState(otherRole, other);
    link.Add("operation", SolidOperationToString(operation));
    link.Add("linkFlags", WriteSolidLinkFlags(flags));
    return link;
}

// Gives either both lists or a single error object, never a mixture. One unreadable link discards
// the links already gathered for this element, but the other elements of the request are not
// affected.
GS::ObjectState SolidLinksOfElement(const API_Guid& element)
{
    GS::Array<GS::ObjectState> asTarget;
    GS::Array<GS::ObjectState> asOperator;
    // The null identifier never reaches the host here; such an element is answered with two empty
    // lists instead of an error.
    if (element != APINULLGuid) {
        GS::ObjectState error;
        GS::Array<API_Guid> operators;
        // An element whose links cannot be listed keeps that list empty.
        if (HostSolidLinkOperatorsGet(&element, &operators) == NoError)
            for (const API_Guid& operatorElement : operators) {
                // ReadLink takes the target first, so the given element comes first here and
                // second in the loop over targets. Swapping them would ask the host about the link
                // in the opposite direction.
                const std::optional<GS::ObjectState> link = ReadLink(element, operatorElement, "operatorId", operatorElement, error);
                if (!link)
                    return error;
                asTarget.Push(*link);
            }
        GS::Array<API_Guid> targets;
        // This query runs even when the operators could not be listed, so one side can be filled
        // while the other stays empty. An element that is cut by one element and cuts another
        // appears in both lists.
        if (HostSolidLinkTargetsGet(&element, &targets) == NoError)
            for (const API_Guid& target : targets) {
                const std::optional<GS::ObjectState> link = ReadLink(target, element, "targetId", target, error);
                if (!link)
                    return error;
                asOperator.Push(*link);
            }
    }
    // Both members are added even when their lists are empty, because the response schema requires
    // both.
    GS::ObjectState links;
    links.Add("solidLinksWithTheGivenTarget", asTarget);
    links.Add("solidLinksWithTheGivenOperator", asOperator);
    return links;
}

// The placeholder stands in two places, as a property and among the required members. Both must
// get the same name, since additional properties are not allowed.
const char* const kLinkSchema = R"({
                        "type": "object",
                        "properties": {
                            "%ROLE%": {
                                "$ref": "#/ElementId"
                            },
                            "operation": {
                                "$ref": "#/SolidOperationType"
                            },
                            "linkFlags": {
                                "$ref": "#/SolidLinkFlags"
                            }
                        },
                        "additionalProperties": false,
                        "required": [
                            "%ROLE%",
                            "operation",
                            "linkFlags"
                        ]
                    })";

// {"solidLinks": [{"targetId", "operatorId", then the further properties}]}, the further
// required members after the two identifiers.
GS::UniString SolidLinksInputSchema(const char* description, const char* furtherProperties, const char* furtherRequired)
{
    // The schema is joined as plain text. Each further part has to begin with its own comma,
    // because it follows a finished member, and two empty parts still leave valid JSON. The
    // description lands between quotes without escaping, so it must hold no quote or backslash.
    // The first piece is made a UniString so that + joins strings and not pointers.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "solidLinks": {
            "type": "array",
            "description": ")") +
           description + R"(",
            "items": {
                "type": "object",
                "properties": {
                    "targetId": {
                        "$ref": "#/ElementId",
                        "description": "The element to be cut or modified."
                    },
                    "operatorId": {
                        "$ref": "#/ElementId",
                        "description": "The element performing the operation."
                    })" +
           furtherProperties + R"(
                },
                "additionalProperties": false,
                "required": [
                    "targetId",
                    "operatorId")" +
           furtherRequired + R"(
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "solidLinks"
    ]
})";
}

GS::UniString LinkSchema(const char* role)
{
    std::string schema = kLinkSchema;
    // Each search starts again from the beginning and ends when no placeholder is left, so a role
    // must not itself contain the placeholder. The 6 is the length of "%ROLE%". For "targetId" the
    // loop replaces twice and the third search finds nothing.
    for (std::size_t at = schema.find("%ROLE%"); at != std::string::npos; at = schema.find("%ROLE%"))
        schema.replace(at, 6, role);
    return GS::UniString(schema.c_str(), CC_UTF8);
}

}  // namespace

// The name has to equal a table entry as a whole. "Intersect" matches no row and so comes back as
// APISolid_Subtraction, with no sign to the caller that the name was unknown.
GSType SolidOperationFromString(const GS::UniString& name)
{
    for (const auto& [text, code] : kSolidOperations)
        if (name == GS::UniString(text))
            return code;
    return APISolid_Subtraction;
}

GS::UniString SolidOperationToString(GSType operation)
{
    for (const auto& [text, code] : kSolidOperations)
        if (operation == code)
            return text;
    return "Subtraction";
}

UInt32 ReadSolidLinkFlags(const GS::ObjectState& flags)
{
    UInt32 bits = 0;
    bool on = false;
    // A member that is absent and one that is false have the same effect: the bit stays clear.
    // With only "skipPolygonHoles" set to true, the result is APISolidFlag_SkipPolygonHoles alone.
    if (flags.Get("inheritOperatorAttributes", on) && on)
        bits |= APISolidFlag_OperatorAttrib;
    on = false;
    if (flags.Get("skipPolygonHoles", on) && on)
        bits |= APISolidFlag_SkipPolygonHoles;
    return bits;
}

// Bits other than these two are not shown in the answer, so reading the written object back yields
// only these two.
GS::ObjectState WriteSolidLinkFlags(UInt32 flags)
{
    return GS::ObjectState("inheritOperatorAttributes", (flags & APISolidFlag_OperatorAttrib) != 0, "skipPolygonHoles",
                           (flags & APISolidFlag_SkipPolygonHoles) != 0);
}

CreateSolidElementLinksCommand::CreateSolidElementLinksCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateSolidElementLinksCommand::GetCommandName() const
{
    return "CreateSolidElementLinks";
}

GS::Optional<GS::UniString> CreateSolidElementLinksCommand::GetInputSchema() const
{
    // Both fragments open with a comma because they continue lists that SolidLinksInputSchema has
    // begun. The operation is required, while linkFlags may be left out, which Execute treats as
    // no flags.
    return SolidLinksInputSchema("List of solid element operation links to create.", R"(,
                    "operation": {
                        "$ref": "#/SolidOperationType"
                    },
                    "linkFlags": {
                        "$ref": "#/SolidLinkFlags"
                    })",
                                 R"(,
                    "operation")");
}

GS::Optional<GS::UniString> CreateSolidElementLinksCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("executionResults", "ExecutionResults");
}

GS::ObjectState CreateSolidElementLinksCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return ChangeEachLink(parameters, "CreateSolidElementLinks", "Failed to create solid element link.",
                          [](const GS::ObjectState& item, const API_Guid& target, const API_Guid& operatorElement) {
                              // The result of Get is not checked, so this starting text stands for
                              // an item that brings no operation.
                              GS::UniString operation("Subtraction");
                              item.Get("operation", operation);
                              GS::ObjectState flags;
                              const UInt32 bits = item.Get("linkFlags", flags) ? ReadSolidLinkFlags(flags) : 0;
                              // The text is turned into its host code only here, and an unknown
                              // name goes to the host as a subtraction instead of failing the
                              // item.
                              return HostSolidLinkCreate(&target, &operatorElement, SolidOperationFromString(operation), bits);
                          });
}

RemoveSolidElementLinksCommand::RemoveSolidElementLinksCommand() : CommandBase(kUsesCommonSchema) {}

GS::String RemoveSolidElementLinksCommand::GetCommandName() const
{
    return "RemoveSolidElementLinks";
}

GS::Optional<GS::UniString> RemoveSolidElementLinksCommand::GetInputSchema() const
{
    // With empty further parts, an item consists of the two identifiers and nothing else; an
    // operation or flags would fall outside this schema.
    return SolidLinksInputSchema("List of solid element operation links to remove.", "", "");
}

GS::Optional<GS::UniString> RemoveSolidElementLinksCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("executionResults", "ExecutionResults");
}

GS::ObjectState RemoveSolidElementLinksCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return ChangeEachLink(parameters, "RemoveSolidElementLinks", "Failed to remove solid element link.",
                          [](const GS::ObjectState&, const API_Guid& target, const API_Guid& operatorElement) {
                              // The pair of target and operator, in this order, is all the host
                              // needs to find the link; its operation and flags play no part.
                              return HostSolidLinkRemove(&target, &operatorElement);
                          });
}

GetSolidElementLinksCommand::GetSolidElementLinksCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetSolidElementLinksCommand::GetCommandName() const
{
    return "GetSolidElementLinks";
}

GS::Optional<GS::UniString> GetSolidElementLinksCommand::GetInputSchema() const
{
    return OneMemberSchema("elements", "Elements", "Elements to query. Returns all solid links where each element is a target or an operator.");
}

GS::Optional<GS::UniString> GetSolidElementLinksCommand::GetDocumentedResponseSchema() const
{
    // The two alternatives mirror what SolidLinksOfElement can return: an object with both lists,
    // or an error in its place. The links of the target list name an operatorId and those of the
    // operator list a targetId, matching the roles passed to ReadLink.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "solidLinks": {
            "type": "array",
            "description": "For each input element, the solid links where it acts as target and where it acts as operator.",
            "items": {
                "oneOf": [
                    {
                        "type": "object",
                        "properties": {
                            "solidLinksWithTheGivenTarget": {
                                "type": "array",
                                "description": "Links where the given element is the target (being cut or modified).",
                                "items": )") +
           LinkSchema("operatorId") + R"(
                            },
                            "solidLinksWithTheGivenOperator": {
                                "type": "array",
                                "description": "Links where the given element is the operator (performing the cut).",
                                "items": )" +
           LinkSchema("targetId") + R"(
                            }
                        },
                        "additionalProperties": false,
                        "required": [
                            "solidLinksWithTheGivenTarget",
                            "solidLinksWithTheGivenOperator"
                        ]
                    },
                    {
                        "$ref": "#/ErrorItem"
                    }
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "solidLinks"
    ]
})";
}

GS::ObjectState GetSolidElementLinksCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    const GS::Array<GS::ObjectState> items = GetObjectListFromField(parameters, "elements");
    GS::Array<GS::ObjectState> links;
    // One answer is pushed per requested element, in request order, so callers can match them by
    // position. Nothing is changed in the project, so no undo step is opened.
    for (const GS::ObjectState& item : items)
        links.Push(SolidLinksOfElement(GetElementGuidFromObjectState(item)));
    GS::ObjectState response;
    response.Add("solidLinks", links);
    return response;
}
