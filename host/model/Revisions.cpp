/*
 * Looks up, reads and writes the project's revision records: changes, document revisions, issues,
 * and the changes tied to elements. These records name each other by id or GUID, and the reader
 * refuses a document in which a name leads nowhere or is given twice. It therefore reads the lists
 * in the order of their references, so that each can be checked against what is already in the
 * result. FieldReader gathers the outcome of all members of one record into a single flag, which
 * the reader tests once per record before adding it. The caller's store is replaced only after
 * everything has passed.
 */
#include "model/Revisions.hpp"

#include "model/JsonText.hpp"

#include <algorithm>
#include <limits>

namespace HostModel {

using Json = nlohmann::ordered_json;

namespace {

// Reads the members of one record; the first member that is missing or of the wrong kind makes
// the record unusable, and what is left out of an optional member keeps its default.
class FieldReader {
public:
    // A record that is no object starts out failed, so every later read does nothing and a single
    // Ok() at the end is enough.
    explicit FieldReader(const Json& record) : record_(record), ok_(record.is_object()) {}

    bool Ok() const { return ok_; }

    void Text(const char* name, std::string& value, bool required = false)
    {
        // The value is assigned only after the kind has been checked, because get throws on the
        // wrong kind. The same pattern serves the other readers below.
        if (const Json* member = Find(name, required); member != nullptr)
            Check(member->is_string()) ? void(value = member->get<std::string>()) : void();
    }
    void Flag(const char* name, bool& value)
    {
        if (const Json* member = Find(name, false); member != nullptr)
            Check(member->is_boolean()) ? void(value = member->get<bool>()) : void();
    }
    void Number(const char* name, double& value)
    {
        if (const Json* member = Find(name, false); member != nullptr)
            Check(member->is_number()) ? void(value = member->get<double>()) : void();
    }
    template <typename Integer>
    void Whole(const char* name, Integer& value)
    {
        // The kind test comes first, so get is reached only for integers. The limits of Integer
        // are compared as Int64, so its range has to fit there; a number outside it fails the
        // record and is not narrowed.
        if (const Json* member = Find(name, false); member != nullptr &&
            Check(member->is_number_integer() && member->get<Int64>() >= static_cast<Int64>(std::numeric_limits<Integer>::min()) &&
                  member->get<Int64>() <= static_cast<Int64>(std::numeric_limits<Integer>::max())))
            value = static_cast<Integer>(member->get<Int64>());
    }
    void Guid(const char* name, API_Guid& value, bool required)
    {
        if (const Json* member = Find(name, required); member != nullptr)
            Check(ReadGuidJsonText(*member, value));
    }
    void CustomData(RevisionCustomData& data)
    {
        if (const Json* list = Find("customData", false); list != nullptr)
            Check(ReadKeyedTexts(*list, "value", data));
    }
    // A list of texts or of identifiers.
    template <typename Value, typename ReadOne>
    void List(const char* name, std::vector<Value>& values, ReadOne readOne)
    {
        // A missing list leaves values as it was and is no error.
        const Json* list = Find(name, false);
        if (list == nullptr || !Check(list->is_array()))
            return;
        for (const Json& entry : *list) {
            Value value{};
            // Entries before a bad one stay in values, so the result may be used only when Ok()
            // holds.
            if (!Check(readOne(entry, value)))
                return;
            values.push_back(std::move(value));
        }
    }

private:
    // Gives null both for a record that has already failed and for an absent member, so callers
    // need only test the pointer. Absence fails the record only when the member is required.
    const Json* Find(const char* name, bool required)
    {
        if (!ok_)
            return nullptr;
        if (!record_.contains(name)) {
            ok_ = !required;
            return nullptr;
        }
        return &record_[name];
    }
    // Failure sticks: once ok_ is false, no later member that fits can set it back.
    bool Check(bool fits)
    {
        ok_ = ok_ && fits;
        return ok_;
    }

    // Only a reference is kept, so the JSON must outlive the reader.
    const Json& record_;
    bool ok_;
};

// Reads one entry for FieldReader::List, which needs a function that reports a wrong kind by
// returning false.
bool ReadText(const Json& value, std::string& text)
{
    if (!value.is_string())
        return false;
    text = value.get<std::string>();
    return true;
}

// The name "value" has to stay the same as in FieldReader::CustomData, or written data would not
// read back.
Json CustomDataToJson(const RevisionCustomData& data)
{
    return KeyedTextsToJson(data, "value");
}

Json GuidsToJson(const std::vector<API_Guid>& guids)
{
    // An empty vector has to come out as [], since a null would fail the list check when read
    // back.
    Json list = Json::array();
    for (const API_Guid& guid : guids)
        list.push_back(GuidJsonText(guid));
    return list;
}

// An absent list gives null and leaves ok alone, so it counts as empty. A member of another kind
// clears ok, and since ok is passed from call to call, one test after the last call covers all the
// lists.
const Json* ListOf(const Json& document, const char* name, bool& ok)
{
    if (!document.contains(name))
        return nullptr;
    ok = ok && document[name].is_array();
    return ok ? &document[name] : nullptr;
}

// Returns false so that a caller can set the message and leave in one statement.
bool Fail(std::string& error, const std::string& what)
{
    error = "The project's revisions: " + what;
    return false;
}

}  // namespace

// A linear search that gives null when nothing matches. The pointer leads into the vector and is
// no longer valid once issues grows or is replaced; the same holds for the other lookups in their
// own vectors.
const RevisionIssue* RevisionStore::FindIssue(const API_Guid& guid) const
{
    const auto found = std::find_if(issues.begin(), issues.end(), [&guid](const RevisionIssue& i) { return i.guid == guid; });
    return found == issues.end() ? nullptr : &*found;
}

const DocumentRevision* RevisionStore::FindDocumentRevision(const API_Guid& guid) const
{
    const auto found =
        std::find_if(documentRevisions.begin(), documentRevisions.end(), [&guid](const DocumentRevision& r) { return r.guid == guid; });
    return found == documentRevisions.end() ? nullptr : &*found;
}

const RevisionChange* RevisionStore::FindChange(const std::string& id) const
{
    const auto found = std::find_if(changes.begin(), changes.end(), [&id](const RevisionChange& c) { return c.id == id; });
    return found == changes.end() ? nullptr : &*found;
}

// Searches from the back, so the revision added last wins: with revisions A of layout 1, B of
// layout 2 and C of layout 1, layout 1 gives C. The order of documentRevisions therefore carries
// meaning and has to survive saving. Null means that the layout has no revision.
const DocumentRevision* RevisionStore::CurrentRevisionOf(const API_Guid& layoutDatabase) const
{
    const auto found = std::find_if(documentRevisions.rbegin(), documentRevisions.rend(),
                                    [&layoutDatabase](const DocumentRevision& r) { return r.layout.database == layoutDatabase; });
    return found == documentRevisions.rend() ? nullptr : &*found;
}

bool RevisionsFromJson(const Json& document, RevisionStore& store, std::string& error)
{
    RevisionStore result;
    if (!document.is_object())
        return Fail(error, "\"revisions\" is not an object.");
    bool listsOk = true;
    const Json* issues = ListOf(document, "issues", listsOk);
    const Json* revisions = ListOf(document, "documentRevisions", listsOk);
    const Json* changes = ListOf(document, "changes", listsOk);
    const Json* elementChanges = ListOf(document, "elementChanges", listsOk);
    if (!listsOk)
        return Fail(error, "\"issues\", \"documentRevisions\", \"changes\" and \"elementChanges\" must be lists.");

    const auto readGuid = [](const Json& value, API_Guid& guid) { return ReadGuidJsonText(value, guid); };
    // Changes come first because document revisions and element changes refer to them by id. Their
    // own reference to a first issue has to wait until the issues are read.
    for (std::size_t i = 0; changes != nullptr && i < changes->size(); ++i) {
        RevisionChange change;
        FieldReader record((*changes)[i]);
        record.Text("id", change.id, true);
        record.Text("description", change.description);
        record.Whole("lastModifiedTime", change.lastModifiedTime);
        record.Text("modifiedByUser", change.modifiedByUser);
        record.Flag("isIssued", change.issued);
        record.Flag("isArchived", change.archived);
        record.CustomData(change.customData);
        record.Guid("firstIssue", change.firstIssue, false);
        // The new change is not in the result yet, so finding its id means that an earlier entry
        // has it. Messages count from 1: the entry at index 0 is "change 1".
        if (!record.Ok() || change.id.empty() || result.FindChange(change.id) != nullptr)
            return Fail(error, "change " + std::to_string(i + 1) + " needs an id of its own and members of the right kind.");
        result.changes.push_back(std::move(change));
    }
    // Looks only at the result so far, so it may be called only after all changes are in. An empty
    // list passes.
    const auto knownChanges = [&result](const std::vector<std::string>& ids) {
        return std::all_of(ids.begin(), ids.end(), [&result](const std::string& id) { return result.FindChange(id) != nullptr; });
    };
    for (std::size_t i = 0; revisions != nullptr && i < revisions->size(); ++i) {
        DocumentRevision revision;
        FieldReader record((*revisions)[i]);
        record.Guid("guid", revision.guid, true);
        record.Text("id", revision.id);
        record.Text("finalId", revision.finalId);
        record.Whole("ownerId", revision.ownerId);
        record.Whole("status", revision.status);
        record.List("changes", revision.changes, ReadText);
        // The layout is required, and its presence is tested before [] is used on the const JSON.
        // Its own kind needs no test here, as a FieldReader on anything but an object fails.
        bool layoutOk = (*revisions)[i].is_object() && (*revisions)[i].contains("layout");
        if (layoutOk) {
            RevisionLayoutInfo& layout = revision.layout;
            FieldReader info((*revisions)[i]["layout"]);
            info.Text("id", layout.id);
            // Required because CurrentRevisionOf matches a revision to its layout by this
            // database.
            info.Guid("database", layout.database, true);
            info.Text("name", layout.name);
            info.Text("masterLayoutName", layout.masterLayoutName);
            info.Number("width", layout.width);
            info.Number("height", layout.height);
            info.Text("subsetId", layout.subsetId);
            info.Text("subsetName", layout.subsetName);
            info.Whole("ownerId", layout.ownerId);
            info.CustomData(layout.customData);
            layoutOk = info.Ok();
        }
        // Ok() is tested first, so the GUID is compared with the earlier ones only if it was
        // really read.
        if (!record.Ok() || !layoutOk || result.FindDocumentRevision(revision.guid) != nullptr || !knownChanges(revision.changes))
            return Fail(error, "document revision " + std::to_string(i + 1) +
                                   " needs a GUID of its own, a layout with its database, members of the right kind and changes of the store.");
        result.documentRevisions.push_back(std::move(revision));
    }
    for (std::size_t i = 0; issues != nullptr && i < issues->size(); ++i) {
        RevisionIssue issue;
        FieldReader record((*issues)[i]);
        record.Guid("guid", issue.guid, true);
        record.Text("id", issue.id);
        record.Text("description", issue.description);
        record.Whole("issueTime", issue.issueTime);
        record.Text("issuedByUser", issue.issuedByUser);
        record.Flag("overrideRevisionIdOfAllIncludedLayouts", issue.overrideRevisionIdOfAllIncludedLayouts);
        record.Flag("createNewRevisionInAllIncludedLayouts", issue.createNewRevisionInAllIncludedLayouts);
        record.Flag("isIssued", issue.issued);
        record.Whole("markersVisibleSinceIndex", issue.markersVisibleSinceIndex);
        record.CustomData(issue.customData);
        record.List("documentRevisions", issue.documentRevisions, readGuid);
        // Works because all document revisions are in the result by now; an issue with none passes
        // as well.
        const bool revisionsKnown = std::all_of(issue.documentRevisions.begin(), issue.documentRevisions.end(),
                                                [&result](const API_Guid& r) { return result.FindDocumentRevision(r) != nullptr; });
        if (!record.Ok() || result.FindIssue(issue.guid) != nullptr || !revisionsKnown)
            return Fail(error, "issue " + std::to_string(i + 1) +
                                   " needs a GUID of its own, members of the right kind and document revisions of the store.");
        result.issues.push_back(std::move(issue));
    }
    // Changes and issues refer to each other in a circle through the document revisions, so this
    // link can be checked only once both lists are complete. A null GUID stands for no first issue
    // and is skipped.
    for (const RevisionChange& change : result.changes)
        if (change.firstIssue != APINULLGuid && result.FindIssue(change.firstIssue) == nullptr)
            return Fail(error, "change \"" + change.id + "\" names a first issue the store lacks.");
    for (std::size_t i = 0; elementChanges != nullptr && i < elementChanges->size(); ++i) {
        API_Guid element{};
        std::vector<std::string> ids;
        FieldReader record((*elementChanges)[i]);
        record.Guid("element", element, true);
        record.List("changes", ids, ReadText);
        // The order of the tests matters: emplace moves ids away, so it must come after
        // knownChanges has looked at them. Its second result is false when the element is already
        // there, which refuses an element listed twice.
        if (!record.Ok() || !knownChanges(ids) || !result.elementChanges.emplace(element, std::move(ids)).second)
            return Fail(error, "element changes " + std::to_string(i + 1) + " need an element named once and changes of the store.");
    }
    // The one place where the caller's store changes; each failure above returns before it.
    store = std::move(result);
    return true;
}

// Writes the lists in the stored order, which keeps the last revision of a layout last. Member
// names have to match those in RevisionsFromJson.
Json RevisionsToJson(const RevisionStore& store)
{
    Json issues = Json::array();
    for (const RevisionIssue& issue : store.issues)
        issues.push_back({{"guid", GuidJsonText(issue.guid)},
                          {"id", issue.id},
                          {"description", issue.description},
                          {"issueTime", issue.issueTime},
                          {"issuedByUser", issue.issuedByUser},
                          {"overrideRevisionIdOfAllIncludedLayouts", issue.overrideRevisionIdOfAllIncludedLayouts},
                          {"createNewRevisionInAllIncludedLayouts", issue.createNewRevisionInAllIncludedLayouts},
                          {"isIssued", issue.issued},
                          {"markersVisibleSinceIndex", issue.markersVisibleSinceIndex},
                          {"customData", CustomDataToJson(issue.customData)},
                          {"documentRevisions", GuidsToJson(issue.documentRevisions)}});
    Json revisions = Json::array();
    for (const DocumentRevision& revision : store.documentRevisions) {
        const RevisionLayoutInfo& layout = revision.layout;
        revisions.push_back({{"guid", GuidJsonText(revision.guid)},
                             {"id", revision.id},
                             {"finalId", revision.finalId},
                             {"ownerId", revision.ownerId},
                             {"status", revision.status},
                             {"changes", revision.changes},
                             {"layout",
                              {{"id", layout.id},
                               {"database", GuidJsonText(layout.database)},
                               {"name", layout.name},
                               {"masterLayoutName", layout.masterLayoutName},
                               {"width", layout.width},
                               {"height", layout.height},
                               {"subsetId", layout.subsetId},
                               {"subsetName", layout.subsetName},
                               {"ownerId", layout.ownerId},
                               {"customData", CustomDataToJson(layout.customData)}}}});
    }
    Json changes = Json::array();
    for (const RevisionChange& change : store.changes) {
        Json out = {{"id", change.id},
                    {"description", change.description},
                    {"lastModifiedTime", change.lastModifiedTime},
                    {"modifiedByUser", change.modifiedByUser},
                    {"isIssued", change.issued},
                    {"isArchived", change.archived},
                    {"customData", CustomDataToJson(change.customData)}};
        // A change without a first issue leaves the member out, and the reader takes it as
        // optional.
        if (change.firstIssue != APINULLGuid)
            out["firstIssue"] = GuidJsonText(change.firstIssue);
        changes.push_back(std::move(out));
    }
    Json elementChanges = Json::array();
    // Each element becomes one entry with all its change ids, as the reader refuses a second entry
    // for the same element.
    for (const auto& [element, ids] : store.elementChanges)
        elementChanges.push_back({{"element", GuidJsonText(element)}, {"changes", ids}});
    return {{"issues", issues}, {"documentRevisions", revisions}, {"changes", changes}, {"elementChanges", elementChanges}};
}

}  // namespace HostModel
