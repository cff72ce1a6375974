// The group "Revision Management Commands": read-only views of the host's revision issues,
// document revisions and changes. Every host list is a local the command owns, released when
// the command returns on any path. A read the host refuses is answered as an error, never as
// a missing member or an empty list, which would read as "none".

#include "Vexal/Commands/RevisionManagementCommands.hpp"

#include "GSRoot/Time.hpp"
#include "HostOperations.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

#include <utility>

namespace {

// Each of these messages serves both the failed read of a list and a failed record within it; the
// error code that goes with it carries the detail.
constexpr const char* kIssuesUnreadable = "Failed to retrive issues.";
constexpr const char* kChangesUnreadable = "Failed to retrive changes.";
constexpr const char* kRevisionsUnreadable = "Failed to retrive revisions.";
constexpr const char* kLayoutChangesUnreadable = "Failed to retrive changes of layout.";
constexpr const char* kElementChangesUnreadable = "Failed to retrive changes of elements.";

// The single place where times become text, which keeps issue times and modification times in the
// same form.
GS::UniString TimeText(GSTime time)
{
    return TIGetTimeString(time, 0);
}

// The name of a teamwork user; a user the host does not know has the empty name.
GS::UniString UserName(Int16 userId)
{
    GS::UniString name;
    // The code is dropped on purpose: an owner without a known name does not fail the layout or
    // revision that refers to him.
    static_cast<void>(HostTeamworkUserNameGet(userId, &name));
    return name;
}

// Identifiers are answered as an object with a "guid" member, not as a bare text; this helper
// keeps that shape the same for issues, revisions and databases.
GS::ObjectState GuidObject(const API_Guid& guid)
{
    return GS::ObjectState("guid", APIGuidToString(guid));
}

// Adds "customSchemeData" when the table has entries.
void AddCustomSchemeData(GS::ObjectState& object, const API_RVMCustomData& table)
{
    // An absent member therefore means an empty table. With two entries the member is a list of
    // two objects, each with its key as guid text and its value.
    if (table.IsEmpty())
        return;
    GS::Array<GS::ObjectState> entries;
    for (const auto& [key, value] : table)
        entries.Push(GS::ObjectState("customSchemeKey", APIGuidToString(key), "customSchemeValue", value));
    object.Add("customSchemeData", entries);
}

// One change object per change, or the host's code of the first one that cannot be written.
GSErrCode ChangeObjects(const GS::Array<API_RVMChange>& changes, GS::Array<GS::ObjectState>& objects)
{
    // On failure the array keeps the objects made so far, so a caller has to discard it when the
    // code is not NoError, as ChangesEntry does.
    for (const API_RVMChange& change : changes) {
        GS::ObjectState object;
        if (const GSErrCode err = RevisionChangeToObjectState(change, object); err != NoError)
            return err;
        // The object is made anew in each pass, so nothing reads it after the move.
        objects.Push(std::move(object));
    }
    return NoError;
}

// {"revisionChanges": [...]} of the changes, or the error object with the message.
GS::ObjectState ChangesEntry(const GS::Array<API_RVMChange>& changes, const char* message)
{
    // No changes give an empty "revisionChanges" list, which is a valid answer; one change that
    // cannot be written turns the whole entry into an error.
    GS::Array<GS::ObjectState> objects;
    if (const GSErrCode err = ChangeObjects(changes, objects); err != NoError)
        return CreateErrorResponse(err, message);
    return GS::ObjectState("revisionChanges", objects);
}

// Has the form ListAnswer expects of its writer: fill the object and return a code. After a
// failure the object is half filled and must not be answered.
GSErrCode IssueObject(const API_RVMIssue& issue, GS::ObjectState& object)
{
    object.Add("revisionIssueId", GuidObject(issue.guid));
    object.Add("id", issue.id);
    object.Add("description", issue.description);
    object.Add("issueTime", TimeText(issue.issueTime));
    object.Add("issuedByUser", issue.issuedByUser);
    object.Add("overrideRevisionIDOfAllIncludedLayouts", issue.overrideRevisionIDOfAllIncludedLayouts);
    object.Add("createNewRevisionInAllIncludedLayouts", issue.createNewRevisionInAllIncludedLayouts);
    object.Add("markersVisibleSinceIndex", issue.markersVisibleSinceIndex);
    object.Add("isIssued", issue.isIssued);
    // The issue record does not hold its document revisions, so each issue costs a further host
    // call. A refusal is passed on at once; carrying on would leave the member out, just as for an
    // issue without revisions.
    GS::Array<API_RVMDocumentRevision> revisions;
    if (const GSErrCode err = HostRevisionIssueDocumentRevisionsGet(&issue.guid, &revisions); err != NoError)
        return err;
    if (!revisions.IsEmpty()) {
        GS::Array<GS::ObjectState> references;
        // Only the identifiers are given here. The full records come from GetDocumentRevisions,
        // whose "revisionId" has the same form and can be matched with these.
        for (const API_RVMDocumentRevision& revision : revisions)
            references.Push(GS::ObjectState("revisionId", GuidObject(revision.guid)));
        object.Add("documentRevisions", references);
    }
    AddCustomSchemeData(object, issue.customData);
    return NoError;
}

// Returns the object directly because nothing in it can fail: the fields come from the record at
// hand, and an owner without a name gives an empty text.
GS::ObjectState LayoutInfoObject(const API_RVMLayoutInfo& layout)
{
    GS::ObjectState object;
    object.Add("id", layout.id);
    object.Add("databaseId", GuidObject(layout.databaseGuid));
    object.Add("name", layout.name);
    object.Add("masterLayoutName", layout.masterLayoutName);
    object.Add("width", layout.width);
    object.Add("height", layout.height);
    object.Add("subsetId", layout.subsetId);
    object.Add("subsetName", layout.subsetName);
    object.Add("ownerUser", UserName(layout.ownerId));
    AddCustomSchemeData(object, layout.customData);
    return object;
}

// Combines the revision's own fields, the ids of its changes and its layout. The changes alone
// need the host again, and their failure is the only one reported.
GSErrCode DocumentRevisionObject(const API_RVMDocumentRevision& revision, GS::ObjectState& object)
{
    object.Add("revisionId", GuidObject(revision.guid));
    object.Add("id", revision.id);
    object.Add("finalId", revision.finalId);
    object.Add("ownerUser", UserName(revision.ownerId));
    // Just two words are answered: status 0 gives "Actual" and any other number gives "Issued".
    object.Add("status", revision.status != 0 ? "Issued" : "Actual");
    GS::Array<API_RVMChange> changes;
    if (const GSErrCode err = HostDocumentRevisionChangesGet(&revision.guid, &changes); err != NoError)
        return err;
    if (!changes.IsEmpty()) {
        // A change is referred to by its id text and not by a guid object. It is the "id" that
        // GetRevisionChanges answers, so the two answers can be joined on it.
        GS::Array<GS::ObjectState> ids;
        for (const API_RVMChange& change : changes)
            ids.Push(GS::ObjectState("id", change.id));
        object.Add("changes", ids);
    }
    object.Add("layoutInfo", LayoutInfoObject(revision.layoutInfo));
    return NoError;
}

// {member: one object per record}, or the whole answer the error object with the message.
template <typename Record, typename Write>
GS::ObjectState ListAnswer(const char* member, const GS::Array<Record>& records, const char* message, Write write)
{
    // All or nothing: if the third of five records fails, the two finished objects are dropped and
    // the answer is the error object alone. An empty record list is no error and gives the member
    // with an empty list.
    GS::Array<GS::ObjectState> objects;
    for (const Record& record : records) {
        GS::ObjectState object;
        // Any callable that takes a record and an object to fill and returns a GSErrCode fits
        // here; the three list commands pass plain functions.
        if (const GSErrCode err = write(record, object); err != NoError)
            return CreateErrorResponse(err, message);
        objects.Push(std::move(object));
    }
    return GS::ObjectState(member, objects);
}

// Shared by the layout and the element command, whose entries have the same form: a
// "revisionChanges" list or an error.
constexpr const char* kEntitiesSchema = R"({
    "type": "array",
    "items": {"$ref": "#/RevisionChangesOfEntities"}
})";

}  // namespace

// Stands outside the unnamed namespace, so other sources can link to it. It is used for the
// project-wide list and for the entries of layouts and elements, so a member added here appears in
// all three answers. The object is incomplete if the code is not NoError.
GSErrCode RevisionChangeToObjectState(const API_RVMChange& change, GS::ObjectState& object)
{
    object.Add("id", change.id);
    object.Add("description", change.description);
    object.Add("lastModifiedTime", TimeText(change.lastModifiedTime));
    object.Add("modifiedByUser", change.modifiedByUser);
    object.Add("isIssued", change.isIssued);
    object.Add("isArchived", change.isArchived);
    // The first issue is not part of the change record, so each change written costs one more host
    // call.
    API_RVMIssue firstIssue;
    if (const GSErrCode err = HostRevisionChangeFirstIssueGet(&change, &firstIssue); err != NoError)
        return err;
    // A null guid is taken to mean that there is no first issue, and the member is left out;
    // answering the null guid would look like a reference to an issue.
    if (firstIssue.guid != APINULLGuid)
        object.Add("firstRevisionIssueId", GuidObject(firstIssue.guid));
    AddCustomSchemeData(object, change.customData);
    return NoError;
}

// ---- GetRevisionIssues

GetRevisionIssuesCommand::GetRevisionIssuesCommand() : CommandBase(kUsesCommonSchema) {}

// Declared in the class and defaulted here, so the destructor's code is generated in this source
// and not in each one that includes the header.
GetRevisionIssuesCommand::~GetRevisionIssuesCommand() = default;

GS::String GetRevisionIssuesCommand::GetCommandName() const
{
    return "GetRevisionIssues";
}

// Takes no input. The list is read first and each record completed afterwards, and a failure in
// either stage gives an error object with the same message.
GS::ObjectState GetRevisionIssuesCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    GS::Array<API_RVMIssue> issues;
    if (const GSErrCode err = HostRevisionIssueList(&issues); err != NoError)
        return CreateErrorResponse(err, kIssuesUnreadable);
    return ListAnswer("revisionIssues", issues, kIssuesUnreadable, IssueObject);
}

GS::Optional<GS::UniString> GetRevisionIssuesCommand::GetDocumentedResponseSchema() const
{
    // The member name must match the one Execute hands to ListAnswer, since the two are written
    // separately.
    return OneRequiredMemberSchema("revisionIssues", ListSchema("RevisionIssue", "The revision issues of the project."));
}

// ---- GetRevisionChanges

GetRevisionChangesCommand::GetRevisionChangesCommand() : CommandBase(kUsesCommonSchema) {}

GetRevisionChangesCommand::~GetRevisionChangesCommand() = default;

GS::String GetRevisionChangesCommand::GetCommandName() const
{
    return "GetRevisionChanges";
}

// Passes the shared change writer directly, so a change looks the same here as in the answers for
// layouts and elements.
GS::ObjectState GetRevisionChangesCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    GS::Array<API_RVMChange> changes;
    if (const GSErrCode err = HostRevisionChangeList(&changes); err != NoError)
        return CreateErrorResponse(err, kChangesUnreadable);
    return ListAnswer("revisionChanges", changes, kChangesUnreadable, RevisionChangeToObjectState);
}

GS::Optional<GS::UniString> GetRevisionChangesCommand::GetDocumentedResponseSchema() const
{
    return OneRequiredMemberSchema("revisionChanges", ListSchema("RevisionChange", "The revision changes of the project."));
}

// ---- GetDocumentRevisions

GetDocumentRevisionsCommand::GetDocumentRevisionsCommand() : CommandBase(kUsesCommonSchema) {}

GetDocumentRevisionsCommand::~GetDocumentRevisionsCommand() = default;

GS::String GetDocumentRevisionsCommand::GetCommandName() const
{
    return "GetDocumentRevisions";
}

// Costs one host call for the list and one per revision for its changes; a revision whose changes
// cannot be read fails the whole answer.
GS::ObjectState GetDocumentRevisionsCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    GS::Array<API_RVMDocumentRevision> revisions;
    if (const GSErrCode err = HostDocumentRevisionList(&revisions); err != NoError)
        return CreateErrorResponse(err, kRevisionsUnreadable);
    return ListAnswer("documentRevisions", revisions, kRevisionsUnreadable, DocumentRevisionObject);
}

GS::Optional<GS::UniString> GetDocumentRevisionsCommand::GetDocumentedResponseSchema() const
{
    return OneRequiredMemberSchema("documentRevisions", ListSchema("DocumentRevision", "The document revisions of the layouts."));
}

// ---- GetCurrentRevisionChangesOfLayouts

GetCurrentRevisionChangesOfLayoutsCommand::GetCurrentRevisionChangesOfLayoutsCommand() : CommandBase(kUsesCommonSchema) {}

GetCurrentRevisionChangesOfLayoutsCommand::~GetCurrentRevisionChangesOfLayoutsCommand() = default;

GS::String GetCurrentRevisionChangesOfLayoutsCommand::GetCommandName() const
{
    return "GetCurrentRevisionChangesOfLayouts";
}

GS::Optional<GS::UniString> GetCurrentRevisionChangesOfLayoutsCommand::GetInputSchema() const
{
    return OneMemberSchema("layoutDatabaseIds", "Databases");
}

// A layout item without "databaseId" asks the host for the null identifier.
GS::ObjectState GetCurrentRevisionChangesOfLayoutsCommand::Execute(const GS::ObjectState& parameters,
                                                                   GS::ProcessControl& /*processControl*/) const
{
    // Gets one entry per identifier in the order of the identifiers. A refusal stays with its
    // layout: if the second of three is refused, the first and third still carry their changes.
    GS::Array<GS::ObjectState> entries;
    for (const API_Guid& database :
         GetGuidsFromObjectStates(GetObjectListFromField(parameters, "layoutDatabaseIds"), GetDatabaseGuidFromObjectState)) {
        // Declared inside the loop, so each layout starts with an empty list and no changes of the
        // previous one can slip into its entry.
        GS::Array<API_RVMChange> changes;
        if (const GSErrCode err = HostLayoutCurrentRevisionChangesGet(&database, &changes); err != NoError)
            entries.Push(CreateErrorResponse(err, kLayoutChangesUnreadable));
        else
            entries.Push(ChangesEntry(changes, kLayoutChangesUnreadable));
    }
    return GS::ObjectState("currentRevisionChangesOfLayouts", entries);
}

GS::Optional<GS::UniString> GetCurrentRevisionChangesOfLayoutsCommand::GetDocumentedResponseSchema() const
{
    return OneRequiredMemberSchema("currentRevisionChangesOfLayouts", kEntitiesSchema);
}

// ---- GetRevisionChangesOfElements

GetRevisionChangesOfElementsCommand::GetRevisionChangesOfElementsCommand() : CommandBase(kUsesCommonSchema) {}

GetRevisionChangesOfElementsCommand::~GetRevisionChangesOfElementsCommand() = default;

GS::String GetRevisionChangesOfElementsCommand::GetCommandName() const
{
    return "GetRevisionChangesOfElements";
}

GS::Optional<GS::UniString> GetRevisionChangesOfElementsCommand::GetInputSchema() const
{
    return OneMemberSchema("elements", "Elements");
}

// Reaches the changes in two steps, as the host answers an element with change ids only and the
// records have to be fetched by those ids. Each element gets its own entry, and a failure in
// either step stays with it.
GS::ObjectState GetRevisionChangesOfElementsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::Array<GS::ObjectState> entries;
    for (const API_Guid& element : GetGuidsFromObjectStates(GetObjectListFromField(parameters, "elements"), GetElementGuidFromObjectState)) {
        GS::Array<GS::UniString> ids;
        GS::Array<API_RVMChange> changes;
        // The second call runs only if the first succeeded, because || stops at the first true
        // operand. The variable err then holds the code of the step that failed, and it is still
        // in scope in both branches.
        if (GSErrCode err = HostElementRevisionChangeIdsGet(&element, &ids); err != NoError ||
                                                                             (err = HostRevisionChangesGetById(&ids, &changes)) != NoError)
            entries.Push(CreateErrorResponse(err, kElementChangesUnreadable));
        else
            entries.Push(ChangesEntry(changes, kElementChangesUnreadable));
    }
    return GS::ObjectState("revisionChangesOfElements", entries);
}

GS::Optional<GS::UniString> GetRevisionChangesOfElementsCommand::GetDocumentedResponseSchema() const
{
    // Uses the same item schema as the layout command; only the member name differs, and it has to
    // match the one Execute answers with.
    return OneRequiredMemberSchema("revisionChangesOfElements", kEntitiesSchema);
}
