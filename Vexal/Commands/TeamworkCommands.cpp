// The group "Teamwork Commands": sending and receiving changes of a shared project, and
// reserving and releasing its elements.

#include "Vexal/Commands/TeamworkCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

#include <map>

namespace {

// Each command makes one main host call for the whole request and turns its error code into a
// single execution result, so a list of elements succeeds or fails as one answer. Reserving and
// releasing first gather their identifiers through GetElementGuids, while sending and receiving
// ignore their parameters. Reserving alone reports more, namely who holds the elements in
// conflict, and so nests its result under a member. The other three return the execution result
// itself as the response, which is what this shared schema describes.
constexpr const char* kExecutionResultSchema = R"({
    "$ref": "#/ExecutionResult"
})";

// The request's elements in their order; an item without an identifier gives the null one,
// which goes to the host like any other.
GS::Array<API_Guid> GetElementGuids(const GS::ObjectState& parameters)
{
    // The result of Get is not checked: a request without "elements" leaves the array empty, and
    // the empty list is still passed on to the host.
    GS::Array<GS::ObjectState> elements;
    parameters.Get("elements", elements);
    return elements.Transform(GetElementGuidFromObjectState);
}

}  // namespace

TeamworkSendCommand::TeamworkSendCommand() : CommandBase(kWithoutCommonSchema) {}

GS::String TeamworkSendCommand::GetCommandName() const
{
    return "TeamworkSend";
}

GS::Optional<GS::UniString> TeamworkSendCommand::GetDocumentedResponseSchema() const
{
    return GS::UniString(kExecutionResultSchema);
}

GS::ObjectState TeamworkSendCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    // The host takes the comment by address, so it needs a named object here. Nothing from the
    // request reaches it.
    const GS::UniString comment;
    if (const GSErrCode err = HostTeamworkSend(&comment); err != NoError)
        return CreateFailedExecutionResult(err, GS::UniString("Failed to send changes."));
    return CreateSuccessfulExecutionResult();
}

TeamworkReceiveCommand::TeamworkReceiveCommand() : CommandBase(kWithoutCommonSchema) {}

GS::String TeamworkReceiveCommand::GetCommandName() const
{
    return "TeamworkReceive";
}

GS::Optional<GS::UniString> TeamworkReceiveCommand::GetDocumentedResponseSchema() const
{
    return GS::UniString(kExecutionResultSchema);
}

GS::ObjectState TeamworkReceiveCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    if (const GSErrCode err = HostTeamworkReceive(); err != NoError)
        return CreateFailedExecutionResult(err, GS::UniString("Failed to receive changes."));
    return CreateSuccessfulExecutionResult();
}

ReserveElementsCommand::ReserveElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String ReserveElementsCommand::GetCommandName() const
{
    return "ReserveElements";
}

GS::Optional<GS::UniString> ReserveElementsCommand::GetInputSchema() const
{
    return OneMemberSchema("elements", "Elements");
}

GS::Optional<GS::UniString> ReserveElementsCommand::GetDocumentedResponseSchema() const
{
    // Only "executionResult" is required. Execute leaves "conflicts" out both when the reservation
    // fails and when nobody else holds any of the elements.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "executionResult": {
            "$ref": "#/ExecutionResult"
        },
        "conflicts": {
            "type": "array",
            "description": "The requested elements other users hold.",
            "items": {
                "type": "object",
                "properties": {
                    "elementId": {
                        "$ref": "#/ElementId"
                    },
                    "user": {
                        "type": "object",
                        "properties": {
                            "userId": {
                                "type": "number"
                            },
                            "userName": {
                                "type": "string"
                            }
                        },
                        "additionalProperties": false,
                        "required": [
                            "userId",
                            "userName"
                        ]
                    }
                },
                "additionalProperties": false,
                "required": [
                    "elementId",
                    "user"
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "executionResult"
    ]
})");
}

GS::ObjectState ReserveElementsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    const GS::Array<API_Guid> elements = GetElementGuids(parameters);
    // The host fills this table with the elements held by others, each mapped to the number of its
    // holder. It is read only after the call has succeeded.
    GS::HashTable<API_Guid, Int16> conflicts;
    if (const GSErrCode err = HostTeamworkElementsReserve(&elements, &conflicts, false); err != NoError)
        return GS::ObjectState("executionResult", CreateFailedExecutionResult(err, GS::UniString("Failed to reserve elements.")));

    // Success here means that the host call went through, not that every element was reserved. A
    // caller has to look at "conflicts" as well to learn which elements were held by someone else.
    GS::ObjectState response("executionResult", CreateSuccessfulExecutionResult());
    if (conflicts.IsEmpty())
        return response;

    // Names are kept per user, so someone holding several elements has one entry. With three
    // conflicts, two of them with user 4, the map ends up with two names.
    std::map<Int16, GS::UniString> userNames;
    // Indexing creates the entry before the host writes into it, so every user in the conflicts
    // has one by the time the answer is built.
    for (const auto& [element, userId] : conflicts)
        HostTeamworkUserNameGet(userId, &userNames[userId]);  // a user without a name keeps the empty one

    // The list is added only after the check for an empty table, so "conflicts" is never present
    // without entries. The returned function appends one object per call.
    const auto addConflict = response.AddList<GS::ObjectState>("conflicts");
    for (const auto& [element, userId] : conflicts) {
        GS::ObjectState conflict = CreateIdObjectState("elementId", element);
        // The user number is widened from Int16 to Int32 before it is written. The name lookup
        // finds the entry made by the loop above and does not ask the host again.
        conflict.Add("user", GS::ObjectState("userId", static_cast<Int32>(userId), "userName", userNames[userId]));
        addConflict(conflict);
    }
    return response;
}

ReleaseElementsCommand::ReleaseElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String ReleaseElementsCommand::GetCommandName() const
{
    return "ReleaseElements";
}

GS::Optional<GS::UniString> ReleaseElementsCommand::GetInputSchema() const
{
    return OneMemberSchema("elements", "Elements");
}

GS::Optional<GS::UniString> ReleaseElementsCommand::GetDocumentedResponseSchema() const
{
    return GS::UniString(kExecutionResultSchema);
}

GS::ObjectState ReleaseElementsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    const GS::Array<API_Guid> elements = GetElementGuids(parameters);
    // One code covers the whole list, so a failure does not tell the caller which element caused
    // it.
    if (const GSErrCode err = HostTeamworkElementsRelease(&elements, false); err != NoError)
        return CreateFailedExecutionResult(err, GS::UniString("Failed to release elements."));
    return CreateSuccessfulExecutionResult();
}
