// The group "Element grouping Commands": groups of elements and groups, their members, the group
// of each element and the Suspend Groups mode.

#include "Vexal/Commands/ElementGroupingCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/UndoSteps.hpp"

namespace {

GS::Array<GS::ObjectState> ObjectList(const GS::ObjectState& parameters, const char* name)
{
    GS::Array<GS::ObjectState> list;
    if (!parameters.Get(name, list))
        list.Clear();
    return list;
}

// Why the host refused a group: too few members, a member in a group already, or neither.
GS::UniString GetGroupCreationErrorText(const GS::Array<API_Guid>& members)
{
    if (members.GetSize() < 2)
        return "At least two elements or groups are required to create a group.";
    for (const API_Guid& member : members) {
        API_Guid group = APINULLGuid;
        if (HostElementGroupGet(&member, &group) == NoError && group != APINULLGuid)
            return "Failed to create group. One or more elements are already part of an existing group.";
    }
    return "Failed to create group.";
}

GS::ObjectState CreateGroup(const GS::ObjectState& item)
{
    GS::Array<GS::ObjectState> entries;
    if (!item.Get("elements", entries) || entries.IsEmpty())
        return CreateErrorResponse(APIERR_BADPARS, "Elements array is missing or empty.");
    GS::Array<API_Guid> members;
    for (const GS::ObjectState& entry : entries) {
        GS::ObjectState id;
        if (entry.Get("elementId", id) || entry.Get("groupId", id))
            members.Push(GetGuidFromObjectState(id));
    }
    const API_Guid parent = GetGuidFromField(item, "parentGroupId");
    API_Guid group = APINULLGuid;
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

GS::Optional<GS::UniString> CreateGroupsCommand::GetDocumentedResponseSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "groupGuids": {
            "type": "array",
            "description": "The results of the group creation operations.",
            "items": {
                "$ref": "#/GroupIdOrError"
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "groupGuids"
    ]
})");
}

GS::ObjectState CreateGroupsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    const GS::Array<GS::ObjectState> items = ObjectList(parameters, "elementGroups");
    GS::Array<GS::ObjectState> results;
    RunItemsInUndoStep(
        "Create Element Groups", items.GetSize(), results,
        [&] {
            for (const GS::ObjectState& item : items)
                results.Push(CreateGroup(item));
        },
        [](UIndex, GSErrCode code) { return CreateErrorResponse(code, "Failed to create group."); });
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
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "elements": {
            "$ref": "#/Elements"
        }
    },
    "additionalProperties": false,
    "required": [
        "elements"
    ]
})");
}

GS::Optional<GS::UniString> GetGroupsOfElementsCommand::GetDocumentedResponseSchema() const
{
    return GS::UniString(R"({
    "oneOf": [
        {
            "type": "object",
            "properties": {
                "groupGuids": {
                    "type": "array",
                    "description": "The identifier of the group that directly contains each given element, or an error for elements that are not part of any group.",
                    "items": {
                        "$ref": "#/GroupIdOrError"
                    }
                }
            },
            "additionalProperties": false,
            "required": [
                "groupGuids"
            ]
        },
        {
            "$ref": "#/ErrorItem"
        }
    ]
})");
}

GS::ObjectState GetGroupsOfElementsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::Array<GS::ObjectState> items;
    if (!parameters.Get("elements", items))
        return CreateErrorResponse(APIERR_BADPARS, "Invalid or missing 'elements' parameter.");
    GS::Array<GS::ObjectState> results;
    for (const GS::ObjectState& item : items) {
        GS::ObjectState elementId;
        if (!item.Get("elementId", elementId)) {
            results.Push(CreateErrorResponse(APIERR_BADPARS, "elementId is missing"));
            continue;
        }
        const API_Guid element = GetGuidFromObjectState(elementId);
        API_Guid group = APINULLGuid;
        if (const GSErrCode err = HostElementGroupGet(&element, &group); err != NoError)
            results.Push(CreateErrorResponse(err, "Failed to get the group of the element."));
        else if (group == APINULLGuid)
            results.Push(CreateErrorResponse(APIERR_GENERAL, "The element is not part of any group."));
        else
            results.Push(CreateIdObjectState("groupId", group));
    }
    GS::ObjectState response;
    response.Add("groupGuids", results);
    return response;
}

GetElementsOfGroupsCommand::GetElementsOfGroupsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetElementsOfGroupsCommand::GetCommandName() const
{
    return "GetElementsOfGroups";
}

GS::Optional<GS::UniString> GetElementsOfGroupsCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "groups": {
            "type": "array",
            "description": "The groups to get the elements of.",
            "items": {
                "$ref": "#/GroupIdArrayItem"
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "groups"
    ]
})");
}

GS::Optional<GS::UniString> GetElementsOfGroupsCommand::GetDocumentedResponseSchema() const
{
    return GS::UniString(R"({
    "oneOf": [
        {
            "type": "object",
            "properties": {
                "elementsOfGroups": {
                    "type": "array",
                    "description": "The elements directly contained by each given group, or an error.",
                    "items": {
                        "$ref": "#/ElementsWrapperOrError"
                    }
                }
            },
            "additionalProperties": false,
            "required": [
                "elementsOfGroups"
            ]
        },
        {
            "$ref": "#/ErrorItem"
        }
    ]
})");
}

GS::ObjectState GetElementsOfGroupsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::Array<GS::ObjectState> items;
    if (!parameters.Get("groups", items))
        return CreateErrorResponse(APIERR_BADPARS, "Invalid or missing 'groups' parameter.");
    GS::Array<GS::ObjectState> results;
    for (const GS::ObjectState& item : items) {
        GS::ObjectState groupId;
        if (!item.Get("groupId", groupId)) {
            results.Push(CreateErrorResponse(APIERR_BADPARS, "groupId is missing"));
            continue;
        }
        const API_Guid group = GetGuidFromObjectState(groupId);
        GS::Array<API_Guid> members;
        if (const GSErrCode err = HostGroupElementsGet(&group, &members); err != NoError) {
            results.Push(CreateErrorResponse(err, "Failed to get the elements of the group."));
            continue;
        }
        GS::Array<GS::ObjectState> elements;
        for (const API_Guid& member : members)
            elements.Push(CreateIdObjectState("elementId", member));
        GS::ObjectState result;
        result.Add("elements", elements);
        results.Push(result);
    }
    GS::ObjectState response;
    response.Add("elementsOfGroups", results);
    return response;
}

GetSuspendGroupsModeCommand::GetSuspendGroupsModeCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetSuspendGroupsModeCommand::GetCommandName() const
{
    return "GetSuspendGroupsMode";
}

GS::Optional<GS::UniString> GetSuspendGroupsModeCommand::GetDocumentedResponseSchema() const
{
    return GS::UniString(R"({
    "oneOf": [
        {
            "type": "object",
            "properties": {
                "suspendGroups": {
                    "type": "boolean",
                    "description": "True if the Suspend Groups mode is currently on."
                }
            },
            "additionalProperties": false,
            "required": [
                "suspendGroups"
            ]
        },
        {
            "$ref": "#/ErrorItem"
        }
    ]
})");
}

GS::ObjectState GetSuspendGroupsModeCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    bool suspended = false;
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
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "suspendGroups": {
            "type": "boolean",
            "description": "Turn the Suspend Groups mode on or off."
        }
    },
    "additionalProperties": false,
    "required": [
        "suspendGroups"
    ]
})");
}

GS::Optional<GS::UniString> SetSuspendGroupsModeCommand::GetDocumentedResponseSchema() const
{
    return GS::UniString(R"({
    "oneOf": [
        {
            "type": "object",
            "properties": {
                "executionResult": {
                    "$ref": "#/ExecutionResult"
                }
            },
            "additionalProperties": false,
            "required": [
                "executionResult"
            ]
        },
        {
            "$ref": "#/ErrorItem"
        }
    ]
})");
}

GS::ObjectState SetSuspendGroupsModeCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    bool suspended = false;
    if (!parameters.Get("suspendGroups", suspended))
        return CreateErrorResponse(APIERR_BADPARS, "Invalid or missing 'suspendGroups' parameter.");
    const GSErrCode err = HostSuspendGroupsModeSet(suspended);
    return GS::ObjectState("executionResult", err == NoError ? CreateSuccessfulExecutionResult()
                                                             : CreateFailedExecutionResult(err, "Failed to set the Suspend Groups mode."));
}
