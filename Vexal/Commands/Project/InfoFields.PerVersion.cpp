// The group "Project Commands": creating and deleting custom project information fields. Built
// once per host version: the Archicad 30 build checks the request alike but changes no field.

#include "Vexal/Commands/ProjectCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

#include "GSRoot/Guid.hpp"

namespace {

// Whether this build creates and deletes fields through the host's autotext operations.
constexpr bool kCustomFieldsAreChanged = OMBRAVO_HOST_VERSION < 30;

// Serves both directions: it is put before the GUID when a field is created, and looked for before
// one is deleted. Keys already handed to clients begin with it, so changing it would make deletion
// refuse them.
const GS::UniString kCustomFieldPrefix("autotext-");

// Handles one item of the batch and answers either with the field as created or with an error
// object. It reports failure through its return value alone, so that the caller can go on with the
// next item.
GS::ObjectState CreateProjectInfoField(const GS::ObjectState& item)
{
    GS::UniString name;
    if (!item.Get("projectInfoName", name) || name.IsEmpty())
        return CreateErrorResponse(APIERR_BADPARS, GS::UniString("projectInfoName is missing or empty."));
    GS::UniString value;
    // The result of Get is left unchecked because the value is optional in the schema.
    item.Get("projectInfoValue", value);

    // With host version 29 the constant is true and the creating branch is used; with 30 it is
    // false and the item is refused after its name has been checked. This is not a template, so
    // the discarded branch is still fully compiled, and the host operations it names have to be
    // declared in both builds.
    if constexpr (!kCustomFieldsAreChanged) {
        return CreateErrorResponse(
            APIERR_NOTOFFERED,
            GS::UniString("TODO: this function was not migrated to ZA30 yet. Failed to create project information field."));
    } else {
        // The GUID is made here and not by the host, so the field's key can be worked out without
        // asking for it afterwards.
        const API_Guid guid = GSGuid2APIGuid(GS::Guid::Generate());
        // The host takes plain characters, and the std::string owns them, so the pointer from
        // c_str() stays valid during the call.
        const std::string hostName = name.ToCStr(CC_Default);
        if (const GSErrCode err = HostAutoTextCreate(&guid, hostName.c_str()); err != NoError)
            return CreateErrorResponse(err, GS::UniString("Failed to create project information field."));

        // Creation takes the bare GUID, but setting the value takes the full key. The field has to
        // exist first, so this step follows the creation.
        const GS::UniString key = kCustomFieldPrefix + APIGuidToString(guid);
        if (const GSErrCode err = HostAutoTextValueSet(&key, &value); err != NoError)
            return CreateErrorResponse(err, GS::UniString("Failed to set the initial value of the project information field."));
        // The key returned here is the id to use later for setting or deleting the field. It has
        // the same three members as the entries of "GetProjectInfoFields".
        return GS::ObjectState("projectInfoId", key, "projectInfoName", name, "projectInfoValue", value);
    }
}

// Deletes one field by its key and answers with an execution result of its own, so a refused key
// does not stop the rest of the batch.
GS::ObjectState DeleteProjectInfoField(const GS::UniString& key)
{
    // In a build for version 30 or later the answer is APIERR_NOTOFFERED whatever the key is,
    // since the prefix is tested in the other branch.
    if constexpr (!kCustomFieldsAreChanged) {
        return CreateFailedExecutionResult(
            APIERR_NOTOFFERED, GS::UniString("TODO: this function was not migrated to ZA30 yet. Failed to delete project info field."));
    } else {
        // Built-in fields are stopped before the host is called: "CLIENT" gives APIERR_BADPARS,
        // while a key that starts with "autotext-" goes on to the host.
        if (!key.BeginsWith(kCustomFieldPrefix))
            return CreateFailedExecutionResult(
                APIERR_BADPARS, GS::UniString("Only custom project info fields (ids starting with 'autotext-') can be deleted."));
        const std::string hostKey = key.ToCStr(CC_Default);
        if (const GSErrCode err = HostAutoTextDelete(hostKey.c_str()); err != NoError)
            return CreateFailedExecutionResult(err, GS::UniString("Failed to delete project info field."));
        return CreateSuccessfulExecutionResult();
    }
}

}  // namespace

CreateProjectInfoFieldsCommand::CreateProjectInfoFieldsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateProjectInfoFieldsCommand::GetCommandName() const
{
    return "CreateProjectInfoFields";
}

GS::Optional<GS::UniString> CreateProjectInfoFieldsCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "projectInfoFields": {
            "type": "array",
            "description": "Array of custom project info fields to create.",
            "items": {
                "type": "object",
                "properties": {
                    "projectInfoName": {
                        "type": "string",
                        "description": "Display name of the project info field.",
                        "minLength": 1
                    },
                    "projectInfoValue": {
                        "type": "string",
                        "description": "Initial value of the project info field."
                    }
                },
                "additionalProperties": false,
                "required": [
                    "projectInfoName"
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "projectInfoFields"
    ]
})");
}

GS::Optional<GS::UniString> CreateProjectInfoFieldsCommand::GetDocumentedResponseSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "fields": {
            "$ref": "#/ProjectInfoFields"
        }
    },
    "additionalProperties": false,
    "required": [
        "fields"
    ]
})");
}

GS::ObjectState CreateProjectInfoFieldsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::Array<GS::ObjectState> items;
    // An empty array is refused as well as a missing one, so no undo step is started for a batch
    // with nothing in it.
    if (!parameters.Get("projectInfoFields", items) || items.IsEmpty())
        return CreateErrorResponse(APIERR_BADPARS, GS::UniString("projectInfoFields is missing or empty."));

    GS::ObjectState response;
    // The adder writes into response, so response has to outlive it and the body that uses it.
    const auto addField = response.AddList<GS::ObjectState>("fields");
    // One undo step for the whole batch; each item answers for itself, so the step is kept
    // whatever the items gave. A step the host refuses made nothing, and says so.
    const GS::UniString title("CreateProjectInfoFields");
    // The body captures the items, the adder and the response behind it by reference, so it can be
    // run only while Execute is still active.
    const API_UndoableCommandBody body = [&]() -> GSErrCode {
        // One entry is added per item, in the order of the request, errors included. If the second
        // of three items has no name, the list still has three entries with the error in second
        // place, so a client can match them by position.
        for (const GS::ObjectState& item : items)
            addField(CreateProjectInfoField(item));
        return NoError;
    };
    // An error from the step itself replaces the whole answer, and entries already collected in
    // response are dropped with it.
    if (const GSErrCode err = HostUndoableCommandRun(&title, &body); err != NoError)
        return CreateErrorResponse(err, GS::UniString("Failed to create project information fields."));
    return response;
}

DeleteProjectInfoFieldsCommand::DeleteProjectInfoFieldsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String DeleteProjectInfoFieldsCommand::GetCommandName() const
{
    return "DeleteProjectInfoFields";
}

GS::Optional<GS::UniString> DeleteProjectInfoFieldsCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "projectInfoIds": {
            "type": "array",
            "description": "List of project info field ids to delete. Only custom fields (ids starting with 'autotext-') can be deleted.",
            "items": {
                "type": "string"
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "projectInfoIds"
    ]
})");
}

GS::Optional<GS::UniString> DeleteProjectInfoFieldsCommand::GetDocumentedResponseSchema() const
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

GS::ObjectState DeleteProjectInfoFieldsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::Array<GS::UniString> keys;
    // As with creation, the request has to name at least one field before an undo step is opened.
    if (!parameters.Get("projectInfoIds", keys) || keys.IsEmpty())
        return CreateErrorResponse(APIERR_BADPARS, GS::UniString("projectInfoIds is missing or empty."));

    GS::ObjectState response;
    const auto addResult = response.AddList<GS::ObjectState>("executionResults");
    const GS::UniString title("DeleteProjectInfoFields");
    // Returns NoError even when some keys were refused, because any other code would report the
    // whole step as failed and hide the individual results.
    const API_UndoableCommandBody body = [&]() -> GSErrCode {
        // A key given twice is tried twice and gets two results, which keeps the results in line
        // with the ids of the request.
        for (const GS::UniString& key : keys)
            addResult(DeleteProjectInfoField(key));
        return NoError;
    };
    // This error concerns the undo step as a whole. Failures of single keys are found in
    // "executionResults" instead.
    if (const GSErrCode err = HostUndoableCommandRun(&title, &body); err != NoError)
        return CreateErrorResponse(err, GS::UniString("Failed to delete project info fields."));
    return response;
}
