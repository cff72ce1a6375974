// The group "Element grouping Commands": groups of elements and groups, their members, the group
// of each element and the Suspend Groups mode.

#include "Vexal/Commands/ElementGroupingCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/UndoSteps.hpp"

#include <functional>

namespace {

// Why the host refused a group: too few members, a member in a group already, or neither.
GS::UniString GetGroupCreationErrorText(const GS::Array<API_Guid>& members)
{
    // The count is of the identifiers CreateGroup could read, not of the entries sent: three
    // entries of which only one carries an "elementId" or "groupId" leave one member and end in
    // this text.
    if (members.GetSize() < 2)
        return "At least two elements or groups are required to create a group.";
    // The search stops at the first member found in a group, so the text doesn't say which member
    // it was. Child groups are looked up in the same way as elements.
    for (const API_Guid& member : members) {
        // Declared inside the loop so that each lookup starts from the null identifier and cannot
        // see the group found for an earlier member.
        API_Guid group = APINULLGuid;
        // A lookup that fails is not reported. Such a member merely doesn't count as grouped, and
        // the host's own error code still reaches the caller through CreateGroup.
        if (HostElementGroupGet(&member, &group) == NoError && group != APINULLGuid)
            return "Failed to create group. One or more elements are already part of an existing group.";
    }
    // Reached when the member count is sufficient and no member was found in a group, for example
    // when the parent group is what the host objected to.
    return "Failed to create group.";
}

// One answer per item of the request's list, in order: an item without its identifier object
// answers "<member> is missing", the others what answer gives for the identifier. A list that is
// missing, not a list or holds anything but objects is refused for the whole request.
GS::ObjectState AnswerEachItem(const GS::ObjectState& parameters, const char* listName, const char* idMember, const char* answerName,
                               const std::function<GS::ObjectState(const API_Guid&)>& answer)
{
    // Read as a list of objects in one go, which is why one unreadable entry refuses the request
    // here, while an object without its identifier only costs its own answer further down.
    GS::Array<GS::ObjectState> items;
    if (!parameters.Get(listName, items))
        return CreateErrorResponse(APIERR_BADPARS, GS::UniString("Invalid or missing '") + listName + "' parameter.");
    // Built once, as the text depends only on idMember and not on the item. For "groupId" it reads
    // "groupId is missing".
    const GS::ObjectState missing = CreateErrorResponse(APIERR_BADPARS, GS::UniString(idMember) + " is missing");
    GS::ObjectState response;
    // The inner lambda drops the item's object and passes on only the identifier, which is all the
    // two callers need. It holds answer by reference, so it must not be called after this function
    // returns.
    response.Add(answerName, AnswerEachIdentifiedItem(items, idMember, missing,
                                                      [&answer](const API_Guid& guid, const GS::ObjectState&) { return answer(guid); }));
    return response;
}

// Makes one group from one item of "elementGroups" and answers either its "groupId" or an error
// object. Failures are returned and not thrown, so Execute can push the answer as it is and go on
// with the next item.
GS::ObjectState CreateGroup(const GS::ObjectState& item)
{
    GS::Array<GS::ObjectState> entries;
    // An empty list is refused before the host is asked, so the caller gets APIERR_BADPARS with a
    // text about the list, not the text about needing two members.
    if (!item.Get("elements", entries) || entries.IsEmpty())
        return CreateErrorResponse(APIERR_BADPARS, "Elements array is missing or empty.");
    GS::Array<API_Guid> members;
    for (const GS::ObjectState& entry : entries) {
        GS::ObjectState id;
        // "elementId" is tried first and "groupId" only if that fails, so an entry carrying both
        // counts once, as the element. An entry with neither adds no member, which can bring the
        // list below two.
        if (entry.Get("elementId", id) || entry.Get("groupId", id))
            members.Push(GetGuidFromObjectState(id));
    }
    // The null identifier stands for "no parent" from here on and is turned into a null pointer
    // for the host below. The new group is then not nested under a parent named by the item.
    const API_Guid parent = GetGuidFromField(item, "parentGroupId");
    API_Guid group = APINULLGuid;
    // The code in the answer is the host's. The text is worked out only after a refusal, by asking
    // the host about the members again, so a successful creation costs no extra lookups.
    if (const GSErrCode err = HostGroupCreate(&members, &group, parent != APINULLGuid ? &parent : nullptr); err != NoError)
        return CreateErrorResponse(err, GetGroupCreationErrorText(members));
    return CreateIdObjectState("groupId", group);
}

}  // namespace

CreateGroupsCommand::CreateGroupsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateGroupsCommand::GetCommandName() const
{
    return "CreateGroups";
}

GS::Optional<GS::UniString> CreateGroupsCommand::GetInputSchema() const
{
    // "#/ElementOrGroupIds" and "#/GroupId" are references to definitions that this text doesn't
    // contain, so their names must match the shared definitions exactly.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "elementGroups": {
            "type": "array",
            "description": "A list of element groups to create.",
            "items": {
                "type": "object",
                "description": "The parameters for creating a single group",
                "properties": {
                    "elements": {
                        "$ref": "#/ElementOrGroupIds",
                        "description": "The elements or child groups to be grouped."
                    },
                    "parentGroupId": {
                        "$ref": "#/GroupId",
                        "description": "Optional parent group ID to nest this group under."
                    }
                },
                "additionalProperties": false,
                "required": [
                    "elements"
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "elementGroups"
    ]
})");
}

// There is no OrErrorSchema around this one, unlike in the other commands of the group: Execute
// answers with "groupGuids" whatever happens, and failures appear inside the list.
GS::Optional<GS::UniString> CreateGroupsCommand::GetDocumentedResponseSchema() const
{
    return OneRequiredMemberSchema("groupGuids", ListSchema("GroupIdOrError", "The results of the group creation operations."));
}

GS::ObjectState CreateGroupsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    const GS::Array<GS::ObjectState> items = GetObjectListFromField(parameters, "elementGroups");
    GS::Array<GS::ObjectState> results;
    // The first lambda does the work and pushes one result for each item in request order, which
    // lets the caller match results to items by position. The second only turns an error code into
    // the object used for a failed item and ignores the index it is given.
    RunItemsInUndoStep(
        "Create Element Groups", items.GetSize(), results,
        [&] {
            // Groups made by earlier items exist when later ones run. With the items [A, B] and
            // [B, C], a refusal of the second is explained by B being in the group just made for
            // the first.
            for (const GS::ObjectState& item : items)
                results.Push(CreateGroup(item));
        },
        [](UIndex, GSErrCode code) { return CreateErrorResponse(code, "Failed to create group."); });
    // The list is added after the undo step has ended, so it also holds whatever that call put
    // into results.
    GS::ObjectState response;
    response.Add("groupGuids", results);
    return response;
}

GetGroupsOfElementsCommand::GetGroupsOfElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetGroupsOfElementsCommand::GetCommandName() const
{
    return "GetGroupsOfElements";
}

GS::Optional<GS::UniString> GetGroupsOfElementsCommand::GetInputSchema() const
{
    return OneMemberSchema("elements", "Elements");
}

GS::Optional<GS::UniString> GetGroupsOfElementsCommand::GetDocumentedResponseSchema() const
{
    // The outer error alternative covers a refused list, the inner "OrError" items cover single
    // elements.
    return OrErrorSchema(OneRequiredMemberSchema(
        "groupGuids", ListSchema("GroupIdOrError", "The identifier of the group that directly contains each given element, or an error "
                                                   "for elements that are not part of any group.")));
}

GS::ObjectState GetGroupsOfElementsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // Only the lookup of one element is written here; reading the list, missing identifiers and
    // the order of the answers are left to AnswerEachItem.
    return AnswerEachItem(parameters, "elements", "elementId", "groupGuids", [](const API_Guid& element) {
        API_Guid group = APINULLGuid;
        if (const GSErrCode err = HostElementGroupGet(&element, &group); err != NoError)
            return CreateErrorResponse(err, "Failed to get the group of the element.");
        // The host reports success with a null identifier for an ungrouped element. There is no
        // host code to pass on in that case, so APIERR_GENERAL is used and the text tells it apart
        // from a failed lookup.
        if (group == APINULLGuid)
            return CreateErrorResponse(APIERR_GENERAL, "The element is not part of any group.");
        return CreateIdObjectState("groupId", group);
    });
}

GetElementsOfGroupsCommand::GetElementsOfGroupsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetElementsOfGroupsCommand::GetCommandName() const
{
    return "GetElementsOfGroups";
}

GS::Optional<GS::UniString> GetElementsOfGroupsCommand::GetInputSchema() const
{
    return OneRequiredMemberSchema("groups", ListSchema("GroupIdArrayItem", "The groups to get the elements of."));
}

GS::Optional<GS::UniString> GetElementsOfGroupsCommand::GetDocumentedResponseSchema() const
{
    return OrErrorSchema(OneRequiredMemberSchema(
        "elementsOfGroups", ListSchema("ElementsWrapperOrError", "The elements directly contained by each given group, or an error.")));
}

GS::ObjectState GetElementsOfGroupsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // The counterpart of GetGroupsOfElements, one level deep as well: a child group appears as a
    // member and is not opened. To walk a nested group, a caller has to send the child's
    // identifier in a further request.
    return AnswerEachItem(parameters, "groups", "groupId", "elementsOfGroups", [](const API_Guid& group) {
        GS::Array<API_Guid> members;
        if (const GSErrCode err = HostGroupElementsGet(&group, &members); err != NoError)
            return CreateErrorResponse(err, "Failed to get the elements of the group.");
        GS::ObjectState result;
        // Each group's members are wrapped in an object of their own, so that a list and an error
        // can stand side by side in "elementsOfGroups".
        result.Add("elements", CreateElementIdList(members));
        return result;
    });
}

GetSuspendGroupsModeCommand::GetSuspendGroupsModeCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetSuspendGroupsModeCommand::GetCommandName() const
{
    return "GetSuspendGroupsMode";
}

GS::Optional<GS::UniString> GetSuspendGroupsModeCommand::GetDocumentedResponseSchema() const
{
    return OrErrorSchema(OneRequiredMemberSchema("suspendGroups", R"({
            "type": "boolean",
            "description": "True if the Suspend Groups mode is currently on."
        })"));
}

// Takes no input, which is why the class overrides no input schema and the parameters are ignored.
GS::ObjectState GetSuspendGroupsModeCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    bool suspended = false;
    // On failure the answer is the error alone, without "suspendGroups", so a caller cannot
    // mistake the initial false for the real mode.
    if (const GSErrCode err = HostSuspendGroupsModeGet(&suspended); err != NoError)
        return CreateErrorResponse(err, "Failed to get the Suspend Groups mode.");
    return GS::ObjectState("suspendGroups", suspended);
}

SetSuspendGroupsModeCommand::SetSuspendGroupsModeCommand() : CommandBase(kUsesCommonSchema) {}

GS::String SetSuspendGroupsModeCommand::GetCommandName() const
{
    return "SetSuspendGroupsMode";
}

GS::Optional<GS::UniString> SetSuspendGroupsModeCommand::GetInputSchema() const
{
    return OneRequiredMemberSchema("suspendGroups", R"({
            "type": "boolean",
            "description": "Turn the Suspend Groups mode on or off."
        })");
}

GS::Optional<GS::UniString> SetSuspendGroupsModeCommand::GetDocumentedResponseSchema() const
{
    return OrErrorSchema(OneMemberSchema("executionResult", "ExecutionResult"));
}

GS::ObjectState SetSuspendGroupsModeCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    bool suspended = false;
    // The mode is left untouched if the value is absent or not readable as a boolean; the initial
    // false is never used as a default.
    if (!parameters.Get("suspendGroups", suspended))
        return CreateErrorResponse(APIERR_BADPARS, "Invalid or missing 'suspendGroups' parameter.");
    const GSErrCode err = HostSuspendGroupsModeSet(suspended);
    // A host refusal is reported inside "executionResult", while an unreadable parameter gives a
    // plain error response. Callers have to expect both shapes, and the response schema allows for
    // both.
    return GS::ObjectState("executionResult", err == NoError ? CreateSuccessfulExecutionResult()
                                                             : CreateFailedExecutionResult(err, "Failed to set the Suspend Groups mode."));
}
