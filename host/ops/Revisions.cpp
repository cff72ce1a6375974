// Host operations of revision management, against the project's revision store. Each list read
// clears the caller's list first; a record the store lacks is not found.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

namespace HostImplementation {

using DevHost::TheHost;

namespace {

// The reference is to the live store of the current project, looked up anew at each call, and it
// is const: the operations here read revisions and never change them.
const HostModel::RevisionStore& Store()
{
    return TheHost().project.revisions;
}

// The conversion goes through a C string, so a text holding a NUL character would end there.
GS::UniString Text(const std::string& utf8)
{
    return GS::UniString(utf8.c_str(), CC_UTF8);
}

// Only the values are converted to host texts; the keys go into the table as the store holds them.
API_RVMCustomData CustomDataOf(const HostModel::RevisionCustomData& data)
{
    API_RVMCustomData table;
    for (const auto& [key, value] : data)
        table.Add(key, Text(value));
    return table;
}

// The record is a copy, so what the caller does to it does not reach the store, and later changes
// of the store do not show in it.
API_RVMChange ChangeRecord(const HostModel::RevisionChange& change)
{
    API_RVMChange record;
    record.id = Text(change.id);
    record.description = Text(change.description);
    record.lastModifiedTime = change.lastModifiedTime;
    record.modifiedByUser = Text(change.modifiedByUser);
    record.isIssued = change.issued;
    record.isArchived = change.archived;
    record.customData = CustomDataOf(change.customData);
    return record;
}

// The document revisions of the issue are not part of this record; a caller gets them by a
// separate call with the GUID set here.
API_RVMIssue IssueRecord(const HostModel::RevisionIssue& issue)
{
    API_RVMIssue record;
    record.guid = issue.guid;
    record.id = Text(issue.id);
    record.description = Text(issue.description);
    record.issueTime = issue.issueTime;
    record.issuedByUser = Text(issue.issuedByUser);
    record.overrideRevisionIDOfAllIncludedLayouts = issue.overrideRevisionIdOfAllIncludedLayouts;
    record.createNewRevisionInAllIncludedLayouts = issue.createNewRevisionInAllIncludedLayouts;
    record.isIssued = issue.issued;
    record.markersVisibleSinceIndex = issue.markersVisibleSinceIndex;
    record.customData = CustomDataOf(issue.customData);
    return record;
}

// The changes of the revision are left out of the record and are read by a separate call. The
// layout's details are those kept with the revision, not looked up from the project's layout.
API_RVMDocumentRevision DocumentRevisionRecord(const HostModel::DocumentRevision& revision)
{
    API_RVMDocumentRevision record;
    record.guid = revision.guid;
    record.id = Text(revision.id);
    record.finalId = Text(revision.finalId);
    record.ownerId = revision.ownerId;
    record.status = revision.status;
    const HostModel::RevisionLayoutInfo& layout = revision.layout;
    // This is a reference into the record, so filling it fills the record that is returned; a copy
    // would leave the layout part at its defaults.
    API_RVMLayoutInfo& info = record.layoutInfo;
    info.id = Text(layout.id);
    info.databaseGuid = layout.database;
    info.name = Text(layout.name);
    info.masterLayoutName = Text(layout.masterLayoutName);
    info.width = layout.width;
    info.height = layout.height;
    info.subsetId = Text(layout.subsetId);
    info.subsetName = Text(layout.subsetName);
    info.ownerId = layout.ownerId;
    info.customData = CustomDataOf(layout.customData);
    return record;
}

// The changes of the ids, in their order; false when the store lacks one.
bool ChangesOf(const std::vector<std::string>& ids, GS::Array<API_RVMChange>& changes)
{
    changes.Clear();
    // An id given twice is answered twice, and an empty list succeeds with no changes. The walk
    // stops at the first id the store lacks: for A, X, B without X, the result is false and B is
    // not looked up. Callers turn false into APIERR_NOTFOUND.
    for (const std::string& id : ids) {
        const HostModel::RevisionChange* change = Store().FindChange(id);
        if (change == nullptr)
            return false;
        changes.Push(ChangeRecord(*change));
    }
    return true;
}

}  // namespace

GSErrCode HostRevisionIssueList(API_Token, GS::Array<API_RVMIssue>* issues)
{
    if (issues == nullptr)
        return APIERR_BADPARS;
    issues->Clear();
    for (const HostModel::RevisionIssue& issue : Store().issues)
        issues->Push(IssueRecord(issue));
    return NoError;
}

GSErrCode HostRevisionIssueDocumentRevisionsGet(API_Token, const API_Guid* issue, GS::Array<API_RVMDocumentRevision>* revisions)
{
    if (issue == nullptr || revisions == nullptr)
        return APIERR_BADPARS;
    // Clearing comes before the lookup, so an unknown issue leaves the caller with an empty list
    // and not with the results of an earlier call.
    revisions->Clear();
    const HostModel::RevisionIssue* found = Store().FindIssue(*issue);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    // The lookup is dereferenced without a test: the store must hold a document revision for each
    // GUID an issue lists. Code that removes a revision has to take it out of the issues too.
    for (const API_Guid& guid : found->documentRevisions)
        revisions->Push(DocumentRevisionRecord(*Store().FindDocumentRevision(guid)));
    return NoError;
}

GSErrCode HostRevisionChangeList(API_Token, GS::Array<API_RVMChange>* changes)
{
    if (changes == nullptr)
        return APIERR_BADPARS;
    changes->Clear();
    for (const HostModel::RevisionChange& change : Store().changes)
        changes->Push(ChangeRecord(change));
    return NoError;
}

GSErrCode HostRevisionChangeFirstIssueGet(API_Token, const API_RVMChange* change, API_RVMIssue* issue)
{
    if (change == nullptr || issue == nullptr)
        return APIERR_BADPARS;
    // Only the id of the caller's record is read, converted back to the UTF-8 form in which the
    // store keeps ids. The other fields may be empty or out of date.
    const HostModel::RevisionChange* found = Store().FindChange(change->id.ToUtf8());
    if (found == nullptr)
        return APIERR_NOTFOUND;
    *issue = API_RVMIssue();
    // A change whose first issue is null, or names no issue in the store, is no error: the caller
    // gets the default record with NoError. APIERR_NOTFOUND is kept for an unknown change.
    if (const HostModel::RevisionIssue* first = Store().FindIssue(found->firstIssue); found->firstIssue != APINULLGuid && first != nullptr)
        *issue = IssueRecord(*first);
    return NoError;
}

GSErrCode HostDocumentRevisionList(API_Token, GS::Array<API_RVMDocumentRevision>* revisions)
{
    if (revisions == nullptr)
        return APIERR_BADPARS;
    revisions->Clear();
    for (const HostModel::DocumentRevision& revision : Store().documentRevisions)
        revisions->Push(DocumentRevisionRecord(revision));
    return NoError;
}

GSErrCode HostDocumentRevisionChangesGet(API_Token, const API_Guid* revision, GS::Array<API_RVMChange>* changes)
{
    if (revision == nullptr || changes == nullptr)
        return APIERR_BADPARS;
    // The list is emptied here although ChangesOf clears it too, because an unknown revision
    // returns before ChangesOf is reached.
    changes->Clear();
    const HostModel::DocumentRevision* found = Store().FindDocumentRevision(*revision);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    return ChangesOf(found->changes, *changes) ? NoError : APIERR_NOTFOUND;
}

// A layout of the project without document revisions has no changes; anything else that is no
// layout, the null GUID included, is not found.
GSErrCode HostLayoutCurrentRevisionChangesGet(API_Token, const API_Guid* layoutDatabase, GS::Array<API_RVMChange>* changes)
{
    if (layoutDatabase == nullptr || changes == nullptr)
        return APIERR_BADPARS;
    changes->Clear();
    // The database is checked before the revisions are asked, since the lookup of the current
    // revision gives nullptr for a layout without revisions and could not tell it from a GUID that
    // is no layout.
    const HostModel::Database* database = TheHost().project.FindDatabase(*layoutDatabase);
    if (database == nullptr || database->type != HostModel::WindowType::Layout)
        return APIERR_NOTFOUND;
    // Only the changes of the layout's current revision are given, not those of its earlier ones.
    const HostModel::DocumentRevision* current = Store().CurrentRevisionOf(*layoutDatabase);
    if (current == nullptr)
        return NoError;
    return ChangesOf(current->changes, *changes) ? NoError : APIERR_NOTFOUND;
}

// An element of the project that takes part in no change has none; an element the project
// lacks is not found.
GSErrCode HostElementRevisionChangeIdsGet(API_Token, const API_Guid* element, GS::Array<GS::UniString>* changeIds)
{
    if (element == nullptr || changeIds == nullptr)
        return APIERR_BADPARS;
    changeIds->Clear();
    // The element is looked for in the whole project, not just in the current database. This test
    // is what separates an unknown element from one without an entry in elementChanges.
    if (!TheHost().project.elements.Contains(*element))
        return APIERR_NOTFOUND;
    // The ids are passed on as stored, without checking that the store has a change for each. To
    // get the full records, a caller hands them to the read of changes by id.
    if (const auto found = Store().elementChanges.find(*element); found != Store().elementChanges.end())
        for (const std::string& id : found->second)
            changeIds->Push(Text(id));
    return NoError;
}

GSErrCode HostRevisionChangesGetById(API_Token, const GS::Array<GS::UniString>* changeIds, GS::Array<API_RVMChange>* changes)
{
    if (changeIds == nullptr || changes == nullptr)
        return APIERR_BADPARS;
    // The ids are turned into UTF-8 first, so that this call can share ChangesOf with the reads
    // that start from a revision. One unknown id makes the whole call answer APIERR_NOTFOUND.
    std::vector<std::string> ids;
    for (const GS::UniString& id : *changeIds)
        ids.push_back(id.ToUtf8());
    return ChangesOf(ids, *changes) ? NoError : APIERR_NOTFOUND;
}

}  // namespace HostImplementation
