// The group "Project Commands": the project's identity and its project information fields.

#include "Vexal/Commands/ProjectCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"

#include "IO/Location.hpp"

namespace {

// The host's code for a request that lacks what it needs, as the project info commands answer it.
constexpr GSErrCode kInvalidInputParameters = -7003;

// Has to stay equal to the prefix that "CreateProjectInfoFields" puts before a new field's GUID.
// If the two differed, the fields made there would drop out of the listing.
const GS::UniString kCustomFieldPrefix("autotext-");

// The groups of the built-in fields, in the order a key is tested against them.
const GS::Array<GS::UniString>& ProjectInfoKeyPrefixes()
{
    // Built on the first call and handed out by reference afterwards. One match is enough for a
    // key to be listed, so the order affects how soon a match is found and not the outcome.
    static const GS::Array<GS::UniString> prefixes = {
        GS::UniString("PROJECT"), GS::UniString("KEYWORD"),  GS::UniString("NOTES"),          GS::UniString("SITE"),
        GS::UniString("BUILDING"), GS::UniString("CONTACT"), GS::UniString("CAD_TECHNICIAN"), GS::UniString("CLIENT"),
    };
    return prefixes;
}

// Frees the four objects that the host hands over through the info structure. It takes the
// structure by reference so that the pointers are nulled in the caller's copy, and deleting a null
// pointer does nothing, so a partly filled structure or a second call is harmless.
void DeleteProjectInfoObjects(API_ProjectInfo& info)
{
    delete info.location;
    delete info.teamworkLocation;
    delete info.projectPath;
    delete info.projectName;
    info.location = info.teamworkLocation = nullptr;
    info.projectPath = info.projectName = nullptr;
}

}  // namespace

// Every key after "autotext-" is listed, the custom fields' ("autotext-" and a GUID's text)
// among them, so that a client reads back the fields it made with "CreateProjectInfoFields".
bool IsListedProjectInfoKey(const GS::UniString& key)
{
    if (key.BeginsWith(kCustomFieldPrefix))
        return true;
    // The groups are prefixes and not whole keys, so one entry covers a family: "CLIENT_NAME"
    // fails the first seven tests and matches "CLIENT". A key such as "LAYOUT" matches none of the
    // eight and is not listed.
    for (const GS::UniString& prefix : ProjectInfoKeyPrefixes())
        if (key.BeginsWith(prefix))
            return true;
    return false;
}

GetProjectInfoCommand::GetProjectInfoCommand() : CommandBase(kWithoutCommonSchema) {}

GS::String GetProjectInfoCommand::GetCommandName() const
{
    return "GetProjectInfo";
}

GS::Optional<GS::UniString> GetProjectInfoCommand::GetDocumentedResponseSchema() const
{
    // Just the two flags are required, because Execute leaves out the location, path and name of
    // an untitled project, and also any of them that the host does not supply.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "isUntitled": {
            "type": "boolean",
            "description": "True if the project has not been saved yet."
        },
        "isTeamwork": {
            "type": "boolean",
            "description": "True if the project is shared through the teamwork server."
        },
        "projectLocation": {
            "type": "string",
            "description": "The location of the project file.",
            "minLength": 1
        },
        "projectPath": {
            "type": "string",
            "description": "The path of the project.",
            "minLength": 1
        },
        "projectName": {
            "type": "string",
            "description": "The name of the project.",
            "minLength": 1
        }
    },
    "additionalProperties": false,
    "required": [
        "isUntitled",
        "isTeamwork"
    ]
})");
}

GS::ObjectState GetProjectInfoCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    API_ProjectInfo info;
    // The cleanup below deletes whatever these pointers hold, so they have to be null before the
    // host gets a chance to fail.
    ZeroFill(info);
    // Set up before the host call so that the error return also frees anything the host had
    // already allocated.
    const ScopeExitAction releaseInfo([&info]() { DeleteProjectInfoObjects(info); });
    if (const GSErrCode err = HostProjectInfoGet(&info); err != NoError)
        return CreateErrorResponse(err, GS::UniString("Failed to retrieve project information. Check the opened project!"));

    GS::ObjectState response("isUntitled", info.isUntitled, "isTeamwork", info.isTeamwork);
    // An untitled project has no saved file to point to, so its answer consists of the two flags
    // alone.
    if (!info.isUntitled) {
        GS::UniString location;
        // The location is an object that has to be turned into text, which can fail. In that case
        // the key is left out and the command still succeeds, with the path and the name handled
        // independently.
        if (info.location != nullptr && info.location->ToDisplayText(&location) == NoError)
            response.Add("projectLocation", location);
        if (info.projectPath != nullptr)
            response.Add("projectPath", *info.projectPath);
        if (info.projectName != nullptr)
            response.Add("projectName", *info.projectName);
    }
    return response;
}

GetProjectInfoFieldsCommand::GetProjectInfoFieldsCommand() : CommandBase(kWithoutCommonSchema) {}

GS::String GetProjectInfoFieldsCommand::GetCommandName() const
{
    return "GetProjectInfoFields";
}

GS::Optional<GS::UniString> GetProjectInfoFieldsCommand::GetDocumentedResponseSchema() const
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

GS::ObjectState GetProjectInfoFieldsCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    GS::Array<GS::Array<GS::UniString>> rows;
    // The host fills one row per autotext, each an array of strings read by position below.
    if (const GSErrCode err = HostAutoTextList(&rows, APIAutoText_ProjectInfo); err != NoError)
        return CreateErrorResponse(err, GS::UniString("Failed to retrieve project information fields."));

    GS::ObjectState response;
    const auto addField = response.AddList<GS::ObjectState>("fields");
    for (const GS::Array<GS::UniString>& row : rows) {
        // The size is checked before the three indexes are used, so a short row is skipped instead
        // of being read past its end. Longer rows are accepted and their extra columns ignored.
        if (row.GetSize() < 3)
            continue;  // not a row of {display name, key, value}
        const GS::UniString& name = row[0];
        const GS::UniString& key = row[1];
        const GS::UniString& value = row[2];
        // The answer is keyed differently from the row: the row {"Client", "CLIENT", "Example"}
        // becomes the id "CLIENT", the name "Client" and the value "Example". The id is what
        // "SetProjectInfoField" expects back.
        if (IsListedProjectInfoKey(key))
            addField(GS::ObjectState("projectInfoId", key, "projectInfoName", name, "projectInfoValue", value));
    }
    return response;
}

SetProjectInfoFieldCommand::SetProjectInfoFieldCommand() : CommandBase(kWithoutCommonSchema) {}

GS::String SetProjectInfoFieldCommand::GetCommandName() const
{
    return "SetProjectInfoField";
}

GS::Optional<GS::UniString> SetProjectInfoFieldCommand::GetInputSchema() const
{
    // The value has no minimum length, unlike the id, because an empty string is a meaningful
    // request here.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "projectInfoId": {
            "type": "string",
            "description": "The id of the project info field.",
            "minLength": 1
        },
        "projectInfoValue": {
            "type": "string",
            "description": "The new value of the project info field. An empty string clears the field."
        }
    },
    "additionalProperties": false,
    "required": [
        "projectInfoId",
        "projectInfoValue"
    ]
})");
}

GS::ObjectState SetProjectInfoFieldCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::UniString key;
    GS::UniString value;
    // Both keys have to be present. A missing value is an error and is not taken as a request to
    // clear the field, which needs an explicit empty string.
    if (!parameters.Get("projectInfoId", key) || !parameters.Get("projectInfoValue", value))
        return CreateErrorResponse(kInvalidInputParameters, GS::UniString("Invalid input parameters."));

    // Clearing is passed to the host as a null value pointer, not as a pointer to an empty string.
    // So "" reaches the host as nullptr, and "Main Street 1" as the address of that text.
    if (value.IsEmpty()) {
        if (const GSErrCode err = HostAutoTextValueSet(&key, nullptr); err != NoError)
            return CreateErrorResponse(err, GS::UniString("Failed to clear project information field."));
    } else if (const GSErrCode err = HostAutoTextValueSet(&key, &value); err != NoError) {
        return CreateErrorResponse(err, GS::UniString("Failed to set project information field."));
    }
    // Success carries no data: an empty object is the whole answer, while failures are reported
    // through the error response.
    return GS::ObjectState();
}
