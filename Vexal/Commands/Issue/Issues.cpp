// The group "Issue Management Commands": issues with their comments and attached elements.

#include "Vexal/Commands/IssueManagementCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/BatchExecution.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/UndoSteps.hpp"

#include <array>
#include <utility>

namespace {

// The host kit's error value of its value-tree readers: what the commands that answer an
// execution result give rejected input, and every failed attach or detach.
constexpr GSErrCode kReaderError = -7003;

// The position is the host's status value: both conversions below cast between index and
// API_MarkUpCommentStatusID, so "Warning" at index 1 stands for value 1. Reordering or inserting
// names changes what is stored and reported.
constexpr std::array<const char*, 3> kStatusNames = {"Error", "Warning", "Info"};
// As with the status names, the index is cast straight to the host's component type, so "Deletion"
// is value 2. The order must follow the host's enumeration.
constexpr std::array<const char*, 4> kElementTypeNames = {"Creation", "Highlight", "Deletion", "Modification"};

// For the commands documented as answering an execution result. Commands that return data use
// CreateErrorResponse with APIERR_BADPARS for the same situation.
GS::ObjectState InvalidInput()
{
    return CreateFailedExecutionResult(kReaderError, "Invalid input parameters.");
}

// The change's own code as the one result of its undo step: a successful result, or the failed
// result with the code (kReaderError in place of any code when the command says so).
GS::ObjectState ChangeResult(const char* title, const char* failure, bool readerErrorOnFailure, const std::function<GSErrCode()>& change)
{
    // The commands capture their locals by reference in change. That works because the result is
    // needed right here, so the change has run before those locals go out of scope.
    const GSErrCode err = RunOneResultUndoStep(GS::UniString(title), change);
    // The flag decides which code the caller sees. If the host refuses with APIERR_BADPARS,
    // deleting an issue reports APIERR_BADPARS, while attaching elements, which sets the flag,
    // reports -7003.
    if (err != NoError)
        return CreateFailedExecutionResult(readerErrorOnFailure ? kReaderError : err, GS::UniString(failure));
    return CreateSuccessfulExecutionResult();
}

// "elements" as element identifiers in order (the null one for an item without "elementId");
// false when the list is missing or unreadable.
bool ReadElements(const GS::ObjectState& parameters, GS::Array<API_Guid>& elements)
{
    GS::Array<GS::ObjectState> items;
    // The reader returns a text that is empty on success, so a non-empty one means the list could
    // not be read. The output array is then left as it was.
    if (!ReadRequiredArrayField(parameters, "elements", items).IsEmpty())
        return false;
    elements = GetGuidsFromObjectStates(items, GetElementGuidFromObjectState);
    return true;
}

// Both arguments are pasted in as raw JSON without escaping or checking: properties as
// comma-separated members, required as comma-separated quoted names. Passing "name" in its quotes
// gives "required": ["name"].
GS::UniString ClosedObjectSchema(const GS::UniString& properties, const GS::UniString& required)
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {)") + properties + R"(
    },
    "additionalProperties": false,
    "required": [)" + required + R"(]
})";
}

// Ends without a comma. Whatever follows it in IssueIdSchema has to bring its own, so that the
// schema stays valid JSON when nothing follows.
constexpr const char* kIssueIdMember = R"(
        "issueId": {
            "$ref": "#/IssueId"
        })";

// Both additions must be empty or begin with a comma, because they are appended after "issueId".
// With , "text" as moreRequired the schema ends in "required": ["issueId", "text"], and with an
// empty one it ends in ["issueId"].
GS::UniString IssueIdSchema(const GS::UniString& moreProperties, const char* moreRequired)
{
    return ClosedObjectSchema(GS::UniString(kIssueIdMember) + moreProperties, GS::UniString(R"("issueId")") + moreRequired);
}

GS::UniString ExecutionResultSchema()
{
    return DefinitionSchema("ExecutionResult");
}

// Begins with a comma because it continues the members after "issueId". It cannot stand first in
// an object.
constexpr const char* kElementsMember = R"(,
        "elements": {
            "$ref": "#/Elements"
        })";
// Also starts with a comma, so it can follow "issueId" directly, as for listing attached elements,
// or follow the elements member, as for attaching.
constexpr const char* kTypeMember = R"(,
        "type": {
            "$ref": "#/IssueElementType"
        })";

}  // namespace

// Turns the matching index into the host value, so "Info" gives 2. A text outside the table,
// including the empty one of a comment without "status", is not rejected but becomes
// APIComment_Unknown.
API_MarkUpCommentStatusID ParseIssueCommentStatus(const GS::UniString& text)
{
    for (std::size_t i = 0; i < kStatusNames.size(); ++i)
        if (text == GS::UniString(kStatusNames[i]))
            return static_cast<API_MarkUpCommentStatusID>(i);
    return APIComment_Unknown;
}

// The reverse of ParseIssueCommentStatus. Values outside the table, such as -1 or 3, give
// "Unknown" and never index past the array.
GS::UniString GetIssueCommentStatusName(Int32 status)
{
    // The sign is tested before the cast, because a negative value turns into a huge unsigned one.
    if (status >= 0 && static_cast<std::size_t>(status) < kStatusNames.size())
        return GS::UniString(kStatusNames[static_cast<std::size_t>(status)]);
    return GS::UniString("Unknown");
}

// Works like the status parser but has no unknown value to fall back on: a text outside the table
// is taken as Creation. Callers get no sign of this, so a mistyped type acts on the Creation
// group.
API_MarkUpComponentTypeID ParseIssueElementType(const GS::UniString& text)
{
    for (std::size_t i = 0; i < kElementTypeNames.size(); ++i)
        if (text == GS::UniString(kElementTypeNames[i]))
            return static_cast<API_MarkUpComponentTypeID>(i);
    return APIMarkUpComponent_Creation;
}

// ---- CreateIssue

CreateIssueCommand::CreateIssueCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateIssueCommand::GetCommandName() const
{
    return "CreateIssue";
}

GS::Optional<GS::UniString> CreateIssueCommand::GetInputSchema() const
{
    // Only "name" is required, so Execute has to cope with a missing parent and a missing tag
    // text.
    return ClosedObjectSchema(R"(
        "name": {
            "type": "string",
            "description": "The name of the issue."
        },
        "parentIssueId": {
            "$ref": "#/IssueId"
        },
        "tagText": {
            "type": "string",
            "description": "Tag text of the issue, optional."
        })",
                              R"("name")");
}

GS::Optional<GS::UniString> CreateIssueCommand::GetDocumentedResponseSchema() const
{
    // The answer is either the new identifier or an error object, not an execution result, which
    // is why Execute uses CreateErrorResponse.
    return OrErrorSchema(OneMemberSchema("issueId", "IssueId"));
}

// The input is checked before the undo step opens. The new issue's identifier comes back through
// the same record that describes it to the host.
GS::ObjectState CreateIssueCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::UniString tagText;
    // The tag text is optional, so the outcome of the read is dropped on purpose and the text
    // stays empty when none is given.
    static_cast<void>(parameters.Get("tagText", tagText));
    GS::UniString name;
    if (!parameters.Get("name", name))
        return CreateErrorResponse(APIERR_BADPARS, "Invalid input parameters.");

    // Value-initialised, so fields not set below go to the host as zero. That includes parentGuid,
    // which stays the null GUID when no parent is named.
    API_MarkUpType issue{};
    issue.name = name;
    if (GS::ObjectState parent; parameters.Get("parentIssueId", parent))
        issue.parentGuid = GetGuidFromObjectState(parent);
    issue.tagText = tagText;
    // Set for every new issue, whether or not a tag text was given.
    issue.isTagTextElemVisible = true;
    // The record is captured by reference, so the guid the host writes into it is there to be read
    // after the step. Capturing a copy would lose it.
    const GSErrCode err = RunOneResultUndoStep("Create issue", [&] { return HostMarkUpCreate(&issue); });
    if (err != NoError)
        return CreateErrorResponse(err, "Failed to create issue.");
    return CreateIdObjectState("issueId", issue.guid);
}

// ---- DeleteIssue

DeleteIssueCommand::DeleteIssueCommand() : CommandBase(kUsesCommonSchema) {}

GS::String DeleteIssueCommand::GetCommandName() const
{
    return "DeleteIssue";
}

GS::Optional<GS::UniString> DeleteIssueCommand::GetInputSchema() const
{
    // Starts with a comma to follow "issueId". The empty second argument keeps "acceptAllElements"
    // optional.
    return IssueIdSchema(R"(,
        "acceptAllElements": {
            "type": "boolean",
            "description": "Accept all creation/deletion/modification of the deleted issue. By default false."
        })",
                         "");
}

GS::Optional<GS::UniString> DeleteIssueCommand::GetDocumentedResponseSchema() const
{
    return ExecutionResultSchema();
}

GS::ObjectState DeleteIssueCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::ObjectState issueId;
    // Without an identifier there is nothing to delete, so the call ends before the undo step and
    // before the optional switch is read.
    if (!parameters.Get("issueId", issueId))
        return InvalidInput();
    // The initial value is the default promised in the schema, and a missing switch is not an
    // error.
    bool acceptAll = false;
    static_cast<void>(parameters.Get("acceptAllElements", acceptAll));
    const API_Guid issue = GetGuidFromObjectState(issueId);
    // The flag is false here, so the host's own code reaches the caller when deleting fails.
    return ChangeResult("Delete issue", "Failed to delete issue.", false, [&] { return HostMarkUpDelete(&issue, acceptAll); });
}

// ---- GetIssues

GetIssuesCommand::GetIssuesCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetIssuesCommand::GetCommandName() const
{
    return "GetIssues";
}

GS::Optional<GS::UniString> GetIssuesCommand::GetInputSchema() const
{
    // The command takes no input, so there is no schema, and Execute ignores its parameters.
    return {};
}

GS::Optional<GS::UniString> GetIssuesCommand::GetDocumentedResponseSchema() const
{
    // Every listed member is required, so Execute adds all eight to each entry, also for an issue
    // without a parent or a tag text element. A member added there has to be added here too,
    // because additional ones are ruled out.
    return OrErrorSchema(OneRequiredMemberSchema("issues", R"({
            "type": "array",
            "description": "A list of existing issues.",
            "items": {
                "type": "object",
                "properties": {
                    "issueId": {
                        "$ref": "#/IssueId"
                    },
                    "name": {
                        "type": "string",
                        "description": "Issue name"
                    },
                    "parentIssueId": {
                        "$ref": "#/IssueId"
                    },
                    "creaTime": {
                        "type": "integer",
                        "description": "Issue creation time"
                    },
                    "modiTime": {
                        "type": "integer",
                        "description": "Issue modification time"
                    },
                    "tagText": {
                        "type": "string",
                        "description": "Issue tag text - labels"
                    },
                    "tagTextElementId": {
                        "$ref": "#/ElementId"
                    },
                    "isTagTextElemVisible": {
                        "type": "boolean",
                        "description": "The visibility of the attached tag text element"
                    }
                },
                "additionalProperties": false,
                "required": [
                    "issueId",
                    "name",
                    "parentIssueId",
                    "creaTime",
                    "modiTime",
                    "tagText",
                    "tagTextElementId",
                    "isTagTextElemVisible"
                ]
            }
        })"));
}

GS::ObjectState GetIssuesCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    GS::Array<API_MarkUpType> issues;
    // Listing changes nothing, so it runs without an undo step. A failure answers an error, which
    // keeps it distinct from a project without issues, whose answer is an empty list.
    if (const GSErrCode err = HostMarkUpList(&APINULLGuid, &issues); err != NoError)
        return CreateErrorResponse(err, "Failed to retrive issues.");
    GS::Array<GS::ObjectState> entries;
    for (const API_MarkUpType& issue : issues) {
        GS::ObjectState entry = CreateIdObjectState("issueId", issue.guid);
        entry.Add("name", issue.name);
        // CreateIdObjectState begins a new object around its identifier, so a further identifier
        // in the same entry is nested by hand in the same {"guid": ...} form. It is added even
        // when the issue has no parent, because the schema requires it.
        entry.Add("parentIssueId", GS::ObjectState("guid", APIGuidToString(issue.parentGuid)));
        // The times go out as the host's 32-bit values.
        entry.Add("creaTime", static_cast<Int32>(issue.creaTime));
        // Narrowed like the creation time above, and documented as a plain integer.
        entry.Add("modiTime", static_cast<Int32>(issue.modiTime));
        entry.Add("tagText", issue.tagText);
        // Written whether or not a tag text element exists, so readers have to recognise the null
        // GUID.
        entry.Add("tagTextElementId", GS::ObjectState("guid", APIGuidToString(issue.tagTextElemGuid)));
        entry.Add("isTagTextElemVisible", issue.isTagTextElemVisible);
        // The entry is not used again, so it is moved into the list, which spares copying its
        // texts.
        entries.Push(std::move(entry));
    }
    return GS::ObjectState("issues", entries);
}

// ---- AddCommentToIssue

AddCommentToIssueCommand::AddCommentToIssueCommand() : CommandBase(kUsesCommonSchema) {}

GS::String AddCommentToIssueCommand::GetCommandName() const
{
    return "AddCommentToIssue";
}

GS::Optional<GS::UniString> AddCommentToIssueCommand::GetInputSchema() const
{
    // "author" and "status" are left out of the required names, so Execute supplies a value for
    // each when it is missing.
    return IssueIdSchema(R"(,
        "author": {
            "type": "string",
            "description": "The author of the new comment."
        },
        "status": {
            "$ref": "#/IssueCommentStatus"
        },
        "text": {
            "type": "string",
            "description": "Comment text to add."
        })",
                         R"(, "text")");
}

GS::Optional<GS::UniString> AddCommentToIssueCommand::GetDocumentedResponseSchema() const
{
    return ExecutionResultSchema();
}

GS::ObjectState AddCommentToIssueCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // The value a comment gets when the caller names no author.
    GS::UniString author("API");
    static_cast<void>(parameters.Get("author", author));
    // Stays empty when no status is given, and ParseIssueCommentStatus then turns it into
    // APIComment_Unknown.
    GS::UniString status;
    static_cast<void>(parameters.Get("status", status));
    GS::ObjectState issueId;
    GS::UniString text;
    if (!parameters.Get("issueId", issueId) || !parameters.Get("text", text))
        return InvalidInput();

    // Value-initialised, so guid and creaTime, which are not set here, go to the host as zero.
    API_MarkUpCommentType comment{};
    comment.author = author;
    comment.text = text;
    comment.status = ParseIssueCommentStatus(status);
    const API_Guid issue = GetGuidFromObjectState(issueId);
    // Opens the undo step only after the record is complete. The flag is false, so a failure
    // carries the host's code.
    return ChangeResult("Add comment", "Failed to create a comment.", false, [&] { return HostMarkUpCommentAdd(&issue, &comment); });
}

// ---- GetCommentsFromIssue

GetCommentsFromIssueCommand::GetCommentsFromIssueCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetCommentsFromIssueCommand::GetCommandName() const
{
    return "GetCommentsFromIssue";
}

GS::Optional<GS::UniString> GetCommentsFromIssueCommand::GetInputSchema() const
{
    // Both additions are empty, so the schema has "issueId" as its one member and its one required
    // name.
    return IssueIdSchema("", "");
}

GS::Optional<GS::UniString> GetCommentsFromIssueCommand::GetDocumentedResponseSchema() const
{
    // Mirrors the entries built in Execute member by member. The status is a name here and not the
    // host's number.
    return OrErrorSchema(OneRequiredMemberSchema("comments", R"({
            "type": "array",
            "description": "A list of existing comments.",
            "items": {
                "type": "object",
                "properties": {
                    "guid": {
                        "$ref": "#/Guid",
                        "description": "Comment identifier"
                    },
                    "author": {
                        "type": "string",
                        "description": "Comment author"
                    },
                    "text": {
                        "type": "string",
                        "description": "Comment text"
                    },
                    "status": {
                        "$ref": "#/IssueCommentStatus"
                    },
                    "creaTime": {
                        "type": "integer",
                        "description": "Comment creation time"
                    }
                },
                "additionalProperties": false,
                "required": [
                    "guid",
                    "author",
                    "text",
                    "status",
                    "creaTime"
                ]
            }
        })"));
}

// Reads only, so there is no undo step, and failures are error objects to match OrErrorSchema in
// the documented response.
GS::ObjectState GetCommentsFromIssueCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::ObjectState issueId;
    if (!parameters.Get("issueId", issueId))
        return CreateErrorResponse(APIERR_BADPARS, "Invalid input parameters.");
    const API_Guid issue = GetGuidFromObjectState(issueId);
    GS::Array<API_MarkUpCommentType> comments;
    if (const GSErrCode err = HostMarkUpCommentsGet(&issue, &comments); err != NoError)
        return CreateErrorResponse(err, "Failed to get comments for the given issue.");
    GS::Array<GS::ObjectState> entries;
    for (const API_MarkUpCommentType& comment : comments) {
        // The comment's own identifier stands directly under "guid" as text, not nested in an
        // object as the issue identifiers are.
        GS::ObjectState entry("guid", APIGuidToString(comment.guid));
        entry.Add("author", comment.author);
        entry.Add("text", comment.text);
        // Turns the stored number back into the name AddCommentToIssue accepts. A comment added
        // without a status therefore reads back as "Unknown", as does one whose value lies outside
        // the table.
        entry.Add("status", GetIssueCommentStatusName(comment.status));
        // Sent as a 32-bit value, in the same form as the issue times in GetIssues.
        entry.Add("creaTime", static_cast<Int32>(comment.creaTime));
        entries.Push(std::move(entry));
    }
    // An issue without comments gives an empty list and not an error.
    return GS::ObjectState("comments", entries);
}

// ---- AttachElementsToIssue

AttachElementsToIssueCommand::AttachElementsToIssueCommand() : CommandBase(kUsesCommonSchema) {}

GS::String AttachElementsToIssueCommand::GetCommandName() const
{
    return "AttachElementsToIssue";
}

GS::Optional<GS::UniString> AttachElementsToIssueCommand::GetInputSchema() const
{
    // The first fragment is wrapped in GS::UniString because two plain character pointers cannot
    // be added. Each fragment brings its leading comma, so they join up after "issueId".
    return IssueIdSchema(GS::UniString(kElementsMember) + kTypeMember, R"(, "elements", "type")");
}

GS::Optional<GS::UniString> AttachElementsToIssueCommand::GetDocumentedResponseSchema() const
{
    return ExecutionResultSchema();
}

GS::ObjectState AttachElementsToIssueCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::UniString type;
    GS::ObjectState issueId;
    GS::Array<API_Guid> elements;
    // All three inputs are read before anything is changed, and the first one missing ends the
    // call.
    if (!parameters.Get("type", type) || !parameters.Get("issueId", issueId) || !ReadElements(parameters, elements))
        return InvalidInput();
    const API_Guid issue = GetGuidFromObjectState(issueId);
    // A type text outside the four known names is not rejected here: it arrives as Creation.
    const API_MarkUpComponentTypeID kind = ParseIssueElementType(type);
    // The flag is true, so whatever code the host gives on failure, the caller sees kReaderError.
    // The original code is lost at this point.
    return ChangeResult("Attach elements", "Failed to attach elements.", true,
                        [&] { return HostMarkUpElementsAttach(&issue, &elements, kind, 0); });
}

// ---- DetachElementsFromIssue

DetachElementsFromIssueCommand::DetachElementsFromIssueCommand() : CommandBase(kUsesCommonSchema) {}

GS::String DetachElementsFromIssueCommand::GetCommandName() const
{
    return "DetachElementsFromIssue";
}

GS::Optional<GS::UniString> DetachElementsFromIssueCommand::GetInputSchema() const
{
    // Detaching takes no "type": the host call gets only the issue and the elements.
    return IssueIdSchema(kElementsMember, R"(, "elements")");
}

GS::Optional<GS::UniString> DetachElementsFromIssueCommand::GetDocumentedResponseSchema() const
{
    return ExecutionResultSchema();
}

GS::ObjectState DetachElementsFromIssueCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::ObjectState issueId;
    GS::Array<API_Guid> elements;
    // The same checks as for attaching, without the type. An item lacking "elementId" passes them
    // as a null GUID and is handed to the host.
    if (!parameters.Get("issueId", issueId) || !ReadElements(parameters, elements))
        return InvalidInput();
    const API_Guid issue = GetGuidFromObjectState(issueId);
    // The flag is true as for attaching, so both directions report failures with the same code.
    return ChangeResult("Detach elements", "Failed to detach elements.", true, [&] { return HostMarkUpElementsDetach(&issue, &elements); });
}

// ---- GetElementsAttachedToIssue

GetElementsAttachedToIssueCommand::GetElementsAttachedToIssueCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetElementsAttachedToIssueCommand::GetCommandName() const
{
    return "GetElementsAttachedToIssue";
}

GS::Optional<GS::UniString> GetElementsAttachedToIssueCommand::GetInputSchema() const
{
    // The type member follows "issueId" directly, which works because it begins with a comma.
    return IssueIdSchema(kTypeMember, R"(, "type")");
}

GS::Optional<GS::UniString> GetElementsAttachedToIssueCommand::GetDocumentedResponseSchema() const
{
    return OrErrorSchema(OneMemberSchema("elements", "Elements"));
}

// A query that changes nothing, so it opens no undo step. Missing input answers APIERR_BADPARS in
// an error object, not the kReaderError result of the attach and detach commands.
GS::ObjectState GetElementsAttachedToIssueCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::UniString type;
    GS::ObjectState issueId;
    if (!parameters.Get("type", type) || !parameters.Get("issueId", issueId))
        return CreateErrorResponse(APIERR_BADPARS, "Invalid input parameters.");
    const API_Guid issue = GetGuidFromObjectState(issueId);
    GS::Array<API_Guid> elements;
    // One type is asked for per call, so a caller who wants the elements of all four types has to
    // call four times. An unknown type name lists the Creation elements.
    if (const GSErrCode err = HostMarkUpAttachedElementsGet(&issue, ParseIssueElementType(type), &elements); err != NoError)
        return CreateErrorResponse(err, "Failed to retrieve attached elements.");
    // The list is under the same "elements" key that AttachElementsToIssue and
    // DetachElementsFromIssue read.
    return GS::ObjectState("elements", CreateElementIdList(elements));
}
