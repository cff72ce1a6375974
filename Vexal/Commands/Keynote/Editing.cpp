// Keynotes changed: folders and items created under their parents, their texts changed, and
// folders (with their content) and items deleted, each request in one undo step.

#include "Vexal/Commands/KeynoteCommands.hpp"

#include "Vexal/Commands/Keynote/KeynoteBatch.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

#include <algorithm>
#include <type_traits>

using ACAPI::Keynote::KeynoteFolder;
using ACAPI::Keynote::KeynoteItem;
using ACAPI::Keynote::KeynoteManager;

namespace {

using KeynoteRoot = GS::Optional<KeynoteFolder>;

// Builds the failure shape used by the modify and delete bodies, whose lists are documented as
// execution results. The create bodies use CreateErrorResponse instead, because their lists hold
// either an id or an error.
GS::ObjectState FailedResult(GSErrCode code, const char* message)
{
    return CreateFailedExecutionResult(code, GS::UniString(message));
}

// Matches the signature the batch description takes, so the same function serves CreateFolder for
// a host refusal and is handed to the batch in ExecuteCreateKeynoteFolders. The five functions
// after it are paired with their commands in the same way.
GS::ObjectState FolderNotCreated(GSErrCode code)
{
    return CreateErrorResponse(code, "Failed to create the keynote folder.");
}

// Also answers when the item was created but one of its texts was refused, so this message does
// not prove that nothing was added.
GS::ObjectState ItemNotCreated(GSErrCode code)
{
    return CreateErrorResponse(code, "Failed to create the keynote item.");
}

// ModifyFolder passes a general code here rather than the host's own, since several setters may
// have failed for one folder.
GS::ObjectState FolderNotModified(GSErrCode code)
{
    return FailedResult(code, "Failed to modify the keynote folder.");
}

GS::ObjectState ItemNotModified(GSErrCode code)
{
    return FailedResult(code, "Failed to modify the keynote item.");
}

// Covers both a failed listing of the siblings and a refused removal; the code is the host's in
// either case.
GS::ObjectState FolderNotDeleted(GSErrCode code)
{
    return FailedResult(code, "Failed to delete the keynote folder.");
}

GS::ObjectState ItemNotDeleted(GSErrCode code)
{
    return FailedResult(code, "Failed to delete the keynote item.");
}

// A text member of a request item and the setter that changes it on the folder or item.
template <typename Target>
struct TextSetter {
    const char* member;
    // A pointer to a member function, so one loop can serve folders and items alike. Each setter
    // in a table must take a single text and answer a Result without a value.
    ACAPI::Result<void> (Target::*set)(const GS::UniString&);
};

// Decides what happens to the texts that follow a refused one. CreateItem stops; the two modify
// bodies go on and apply what they can.
enum class AfterRefusal { Stop, GoOn };

// Sets, in order, the texts the item gives as texts (the others are left out). Answers the code
// of the first refusal, 0 when none; after a refusal the rest is set only with GoOn.
template <typename Target, std::size_t Count>
GSErrCode SetGivenTexts(Target& target, const GS::ObjectState& item, const TextSetter<Target> (&setters)[Count], AfterRefusal after)
{
    // Holds only the first refusal. With GoOn, if the key is refused and the title accepted, the
    // title is changed and the key's code is answered; with Stop, the title would never be tried.
    GSErrCode first = NoError;
    for (const TextSetter<Target>& setter : setters) {
        GS::UniString text;
        // A member that is absent, or is not a text, leaves the present value alone. This is what
        // makes "only provided fields are changed" true for the modify commands.
        if (!item.Get(setter.member, text))
            continue;
        const ACAPI::Result<void> set = (target.*setter.set)(text);
        if (set.IsErr() && first == NoError) {
            // The condition above keeps a later refusal from overwriting this code. Stop can be
            // tested inside it because, with Stop, the first refusal is also the last one reached.
            first = set.UnwrapErr().kind;
            if (after == AfterRefusal::Stop)
                break;
        }
    }
    return first;
}

// The order is the order of the calls, so the key is changed before the title and the reference.
// The member names must match those in the input schema of ModifyKeynoteFolders, which is closed
// to others.
constexpr TextSetter<KeynoteFolder> kFolderSetters[] = {
    {"key", &KeynoteFolder::SetKey},
    {"title", &KeynoteFolder::SetTitle},
    {"reference", &KeynoteFolder::SetReference},
};
// Has no key entry, because AddItem has already given the new item its key.
constexpr TextSetter<KeynoteItem> kNewItemSetters[] = {
    {"title", &KeynoteItem::SetTitle},
    {"description", &KeynoteItem::SetDescription},
    {"reference", &KeynoteItem::SetReference},
};
// Differs from the table for new items by its key entry, since an existing item can be given
// another key.
constexpr TextSetter<KeynoteItem> kItemSetters[] = {
    {"key", &KeynoteItem::SetKey},
    {"title", &KeynoteItem::SetTitle},
    {"description", &KeynoteItem::SetDescription},
    {"reference", &KeynoteItem::SetReference},
};

// The host removes the first child with the key (and title) it is given; when a sibling shares
// them, it could take that one in the target's place, so nothing is removed then. The code of a
// listing that fails, 0 when the target alone has them.
template <typename Child>
GSErrCode FindSiblingLike(const ACAPI::Result<std::vector<Child>>& siblings, const Child& target, bool& found)
{
    // On a failed listing found is left untouched, so callers set it beforehand and must look at
    // the returned code before they trust it.
    if (siblings.IsErr())
        return siblings.UnwrapErr().kind;
    // Example: the target is a folder with key "A" and title "Walls". A sibling "A"/"Doors" does
    // not count, while a second "A"/"Walls" does. For items, a sibling with key "A" counts
    // whatever its title.
    found = std::any_of(siblings.Unwrap().begin(), siblings.Unwrap().end(), [&target](const Child& sibling) {
        // The list comes from the target's own parent and so includes the target itself; without
        // the id test every deletion would be refused as ambiguous.
        if (sibling.GetId() == target.GetId() || sibling.GetKey() != target.GetKey())
            return false;
        // The comparison mirrors the arguments of the removal calls: RemoveSubFolder takes a key
        // and a title, RemoveItem a key alone. If either call changes, this test has to change
        // with it.
        if constexpr (std::is_same_v<Child, KeynoteFolder>)
            return sibling.GetTitle() == target.GetTitle();
        else
            return true;
    });
    return NoError;
}

// Dereferences root without a check, as all the bodies here do, so a body may only be run once the
// root folder has been obtained.
GS::ObjectState CreateFolder(const GS::ObjectState& item, const KeynoteRoot& root)
{
    GS::UniString key;
    GS::UniString title;
    // Both texts are needed for AddSubFolder. An empty text that is present passes this test and
    // is left to the host to accept or refuse.
    if (!item.Get("key", key) || !item.Get("title", title))
        return CreateErrorResponse(APIERR_BADPARS, "Missing 'key' or 'title' parameter.");
    // Uses the folder named by parentFolderId, or the root when the member is left out, as the
    // schema documents. No folder at all comes back when a parent cannot be found, and nothing is
    // created then.
    GS::Optional<KeynoteFolder> parent = GetParentKeynoteFolder(*root, item);
    if (!parent.has_value())
        return CreateErrorResponse(APIERR_BADPARS, "Failed to find the parent folder.");
    const ACAPI::Result<KeynoteFolder> created = parent->AddSubFolder(key, title);
    if (created.IsErr())
        return FolderNotCreated(created.UnwrapErr().kind);
    // Answers the id under the name that the modify and delete commands read, so a result can be
    // passed on to them.
    return CreateIdObjectState("keynoteFolderId", created.Unwrap().GetId());
}

// Works in two host steps: the item is added with its key alone, then its optional texts are set
// on it. Only the key is therefore required.
GS::ObjectState CreateItem(const GS::ObjectState& item, const KeynoteRoot& root)
{
    GS::UniString key;
    if (!item.Get("key", key))
        return CreateErrorResponse(APIERR_BADPARS, "Missing 'key' parameter.");
    GS::Optional<KeynoteFolder> parent = GetParentKeynoteFolder(*root, item);
    if (!parent.has_value())
        return CreateErrorResponse(APIERR_BADPARS, "Failed to find the parent folder.");
    // Not const, unlike the result in CreateFolder, because the setters below change the item held
    // inside it.
    ACAPI::Result<KeynoteItem> created = parent->AddItem(key);
    if (created.IsErr())
        return ItemNotCreated(created.UnwrapErr().kind);
    // A text the host refuses is reported: the item stays, but without what was asked of it.
    if (const GSErrCode err = SetGivenTexts(created.Unwrap(), item, kNewItemSetters, AfterRefusal::Stop); err != NoError)
        return ItemNotCreated(err);
    return CreateIdObjectState("keynoteItemId", created.Unwrap().GetId());
}

// Applies the given texts one by one, so a failed answer can still mean that some of them were
// changed. An entry with an id and no texts succeeds without changing anything.
GS::ObjectState ModifyFolder(const GS::ObjectState& item, const KeynoteRoot& root)
{
    if (!item.Contains("keynoteFolderId"))
        return FailedResult(APIERR_BADPARS, "Missing 'keynoteFolderId' parameter.");
    GS::Optional<KeynoteFolder> folder = FindKeynoteFolder(*root, GetGuidFromField(item, "keynoteFolderId"));
    if (!folder.has_value())
        return FailedResult(APIERR_BADPARS, "Failed to find the keynote folder.");
    // Only whether something was refused matters here; the particular code is replaced by the
    // general one.
    if (SetGivenTexts(*folder, item, kFolderSetters, AfterRefusal::GoOn) != NoError)
        return FolderNotModified(APIERR_GENERAL);
    return CreateSuccessfulExecutionResult();
}

GS::ObjectState ModifyItem(const GS::ObjectState& item, const KeynoteRoot& root)
{
    if (!item.Contains("keynoteItemId"))
        return FailedResult(APIERR_BADPARS, "Missing 'keynoteItemId' parameter.");
    // The lookup yields the folder that holds the item together with the item. Only the second
    // part is needed here, while DeleteItem uses both.
    auto found = FindKeynoteItem(*root, GetGuidFromField(item, "keynoteItemId"));
    if (!found.has_value())
        return FailedResult(APIERR_BADPARS, "Failed to find the keynote item.");
    if (SetGivenTexts(found->second, item, kItemSetters, AfterRefusal::GoOn) != NoError)
        return ItemNotModified(APIERR_GENERAL);
    return CreateSuccessfulExecutionResult();
}

// Deletes through the parent, since the host removes a child by key and title and not by id. Hence
// the order: find the folder, get its parent, make sure key and title single it out, then remove.
GS::ObjectState DeleteFolder(const GS::ObjectState& item, const KeynoteRoot& root)
{
    const API_Guid identifier = GetGuidFromField(item, "keynoteFolderId");
    // Tested before the lookup, so that the root gets a message of its own; everything below
    // relies on a folder that sits in a parent.
    if (identifier == root->GetId())
        return FailedResult(APIERR_BADPARS, "The root folder cannot be deleted.");
    const GS::Optional<KeynoteFolder> folder = FindKeynoteFolder(*root, identifier);
    if (!folder.has_value())
        return FailedResult(APIERR_BADPARS, "Failed to find the keynote folder.");
    // Kept non-const because the parent inside it is both listed and then changed by the removal.
    ACAPI::Result<KeynoteFolder> parent = folder->GetParentFolder();
    if (parent.IsErr())
        return FailedResult(parent.UnwrapErr().kind, "Failed to get the parent of the keynote folder.");
    bool sharedWithSibling = false;
    if (const GSErrCode err = FindSiblingLike(parent.Unwrap().GetDirectSubFolders(), *folder, sharedWithSibling); err != NoError)
        return FolderNotDeleted(err);
    // Example: two sibling folders "01"/"Concrete" can each be refused here. Giving one of them
    // another key or title through ModifyKeynoteFolders makes them distinct, and the deletion can
    // then go ahead.
    if (sharedWithSibling)
        return FailedResult(APIERR_BADPARS, "Another keynote folder in the same parent has the same key and title.");
    const ACAPI::Result<void> removed = parent.Unwrap().RemoveSubFolder(folder->GetKey(), folder->GetTitle());
    if (removed.IsErr())
        return FolderNotDeleted(removed.UnwrapErr().kind);
    return CreateSuccessfulExecutionResult();
}

// Needs no separate step for the parent, as the lookup already brings the holding folder along.
GS::ObjectState DeleteItem(const GS::ObjectState& item, const KeynoteRoot& root)
{
    auto found = FindKeynoteItem(*root, GetGuidFromField(item, "keynoteItemId"));
    if (!found.has_value())
        return FailedResult(APIERR_BADPARS, "Failed to find the keynote item.");
    // Bound by reference, so the removal below acts on the folder inside found and not on a
    // further copy. The folder comes first and the item second.
    auto& [holder, target] = *found;
    bool sharedWithSibling = false;
    if (const GSErrCode err = FindSiblingLike(holder.GetDirectItems(), target, sharedWithSibling); err != NoError)
        return ItemNotDeleted(err);
    if (sharedWithSibling)
        return FailedResult(APIERR_BADPARS, "Another keynote item in the same folder has the same key.");
    const ACAPI::Result<void> removed = holder.RemoveItem(target.GetKey());
    if (removed.IsErr())
        return ItemNotDeleted(removed.UnwrapErr().kind);
    return CreateSuccessfulExecutionResult();
}

// A batch whose items each get their entry from the root folder alone.
GS::ObjectState RunRootBatch(const GS::ObjectState& parameters, const KeynoteBatch& batch,
                             GS::ObjectState (*body)(const GS::ObjectState&, const KeynoteRoot&))
{
    // Adapts a two-argument body to the three arguments the batch passes, dropping the manager.
    // The function pointer is captured by value, so the lambda does not depend on this function's
    // parameter.
    return RunKeynoteBatch(parameters, batch,
                           [body](const GS::ObjectState& item, const KeynoteManager&, const KeynoteRoot& root) { return body(item, root); });
}

// The input schema of a batch: one required list of items, each an object whose members the
// properties text gives, closed, with the required ones listed.
GS::UniString BatchInputSchema(const char* arrayMember, const char* description, const GS::UniString& properties, const char* required)
{
    // Starting from a UniString makes every + a joining of texts; two bare literals could not be
    // added. The pieces go in unescaped, so a description must not hold a double quote, and
    // required must bring its own quotes and commas, as in "key", "title".
    return OneRequiredMemberSchema(arrayMember, GS::UniString(R"({
            "type": "array",
            "description": ")") + description + R"(",
            "items": {
                "type": "object",
                "properties": {)" + properties + R"(
                },
                "additionalProperties": false,
                "required": [)" + required + R"(]
            }
        })");
}

// Ends with a comma, so another property has to follow it. It is left out of the required lists,
// which lets GetParentKeynoteFolder fall back to the root.
constexpr const char* kParentFolderId = R"(
                    "parentFolderId": {
                        "$ref": "#/KeynoteFolderId",
                        "description": "The parent folder. Optional; defaults to the root folder."
                    },)";

// Writes one text property. The comma after it is dropped only for the last, because JSON allows
// none before the closing brace; a property added at the end must take over the true.
GS::UniString TextProperty(const char* member, const char* description, bool last = false)
{
    return GS::UniString(R"(
                    ")") + member + R"(": {
                        "type": "string",
                        "description": ")" + description + R"("
                    })" + (last ? "" : ",");
}

}  // namespace

// ---- "CreateKeynoteFolders"

CreateKeynoteFoldersCommand::CreateKeynoteFoldersCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateKeynoteFoldersCommand::GetCommandName() const
{
    return "CreateKeynoteFolders";
}

GS::Optional<GS::UniString> CreateKeynoteFoldersCommand::GetInputSchema() const
{
    // Offers no reference, and CreateFolder sets none. A folder gets its reference afterwards
    // through ModifyKeynoteFolders.
    const GS::UniString properties = GS::UniString(kParentFolderId) + TextProperty("key", "The key of the new folder.") +
                                     TextProperty("title", "The title of the new folder.", true);
    return BatchInputSchema("foldersData", "Array of data to create keynote folders.", properties, R"("key", "title")");
}

GS::Optional<GS::UniString> CreateKeynoteFoldersCommand::GetDocumentedResponseSchema() const
{
    // The member name has to equal the second entry of the batch description in the execute
    // function below, or the documented response would differ from the real one.
    return OrErrorSchema(OneMemberSchema("keynoteFolderIdsOrErrors", "KeynoteFolderIdsOrErrors"));
}

GS::ObjectState ExecuteCreateKeynoteFolders(const GS::ObjectState& parameters)
{
    // The first name must be the array member of the input schema and the second the member of the
    // response schema; the third labels the request. CreateFolder is then run with each entry.
    return RunRootBatch(parameters, {"foldersData", "keynoteFolderIdsOrErrors", "Create Keynote Folders", true, FolderNotCreated}, CreateFolder);
}

// ---- "CreateKeynoteItems"

CreateKeynoteItemsCommand::CreateKeynoteItemsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateKeynoteItemsCommand::GetCommandName() const
{
    return "CreateKeynoteItems";
}

GS::Optional<GS::UniString> CreateKeynoteItemsCommand::GetInputSchema() const
{
    // The optional texts are the ones in kNewItemSetters. A new text needs an entry in both
    // places: missing here, the closed schema rejects it; missing there, it is ignored.
    const GS::UniString properties = GS::UniString(kParentFolderId) + TextProperty("key", "The key of the new item.") +
                                     TextProperty("title", "The title of the new item.") +
                                     TextProperty("description", "The description of the new item.") +
                                     TextProperty("reference", "The reference of the new item.", true);
    return BatchInputSchema("itemsData", "Array of data to create keynote items.", properties, R"("key")");
}

GS::Optional<GS::UniString> CreateKeynoteItemsCommand::GetDocumentedResponseSchema() const
{
    return OrErrorSchema(OneMemberSchema("keynoteItemIdsOrErrors", "KeynoteItemIdsOrErrors"));
}

GS::ObjectState ExecuteCreateKeynoteItems(const GS::ObjectState& parameters)
{
    return RunRootBatch(parameters, {"itemsData", "keynoteItemIdsOrErrors", "Create Keynote Items", true, ItemNotCreated}, CreateItem);
}

// ---- "ModifyKeynoteFolders"

ModifyKeynoteFoldersCommand::ModifyKeynoteFoldersCommand() : CommandBase(kUsesCommonSchema) {}

GS::String ModifyKeynoteFoldersCommand::GetCommandName() const
{
    return "ModifyKeynoteFolders";
}

GS::Optional<GS::UniString> ModifyKeynoteFoldersCommand::GetInputSchema() const
{
    // There is no parent member, and the schema is closed, so a folder can be renamed but not
    // moved with this command.
    const GS::UniString properties = GS::UniString(R"(
                    "keynoteFolderId": {
                        "$ref": "#/KeynoteFolderId"
                    },)") + TextProperty("key", "The new key of the folder.") +
                                     TextProperty("title", "The new title of the folder.") +
                                     TextProperty("reference", "The new reference of the folder.", true);
    return BatchInputSchema("foldersData", "Array of data to modify keynote folders. Only provided fields are changed.",
                            properties, R"("keynoteFolderId")");
}

GS::Optional<GS::UniString> ModifyKeynoteFoldersCommand::GetDocumentedResponseSchema() const
{
    return OrErrorSchema(OneMemberSchema("executionResults", "ExecutionResults"));
}

GS::ObjectState ExecuteModifyKeynoteFolders(const GS::ObjectState& parameters)
{
    // Shares the array name foldersData with the create command, but answers execution results
    // instead of ids.
    return RunRootBatch(parameters, {"foldersData", "executionResults", "Modify Keynote Folders", true, FolderNotModified}, ModifyFolder);
}

// ---- "ModifyKeynoteItems"

ModifyKeynoteItemsCommand::ModifyKeynoteItemsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String ModifyKeynoteItemsCommand::GetCommandName() const
{
    return "ModifyKeynoteItems";
}

GS::Optional<GS::UniString> ModifyKeynoteItemsCommand::GetInputSchema() const
{
    // Lists the same four texts as kItemSetters, with only the id required; the id selects the
    // item and is never changed.
    const GS::UniString properties = GS::UniString(R"(
                    "keynoteItemId": {
                        "$ref": "#/KeynoteItemId"
                    },)") + TextProperty("key", "The new key of the item.") +
                                     TextProperty("title", "The new title of the item.") +
                                     TextProperty("description", "The new description of the item.") +
                                     TextProperty("reference", "The new reference of the item.", true);
    return BatchInputSchema("itemsData", "Array of data to modify keynote items. Only provided fields are changed.",
                            properties, R"("keynoteItemId")");
}

GS::Optional<GS::UniString> ModifyKeynoteItemsCommand::GetDocumentedResponseSchema() const
{
    return OrErrorSchema(OneMemberSchema("executionResults", "ExecutionResults"));
}

GS::ObjectState ExecuteModifyKeynoteItems(const GS::ObjectState& parameters)
{
    return RunRootBatch(parameters, {"itemsData", "executionResults", "Modify Keynote Items", true, ItemNotModified}, ModifyItem);
}

// ---- "DeleteKeynoteFolders"

DeleteKeynoteFoldersCommand::DeleteKeynoteFoldersCommand() : CommandBase(kUsesCommonSchema) {}

GS::String DeleteKeynoteFoldersCommand::GetCommandName() const
{
    return "DeleteKeynoteFolders";
}

GS::Optional<GS::UniString> DeleteKeynoteFoldersCommand::GetInputSchema() const
{
    // The entries must be objects with a keynoteFolderId member, not bare ids, because
    // DeleteFolder reads the id from that member.
    return OneRequiredMemberSchema("keynoteFolderIds", ListSchema("KeynoteFolderIdArrayItem", "The keynote folders to delete."));
}

GS::Optional<GS::UniString> DeleteKeynoteFoldersCommand::GetDocumentedResponseSchema() const
{
    return OrErrorSchema(OneMemberSchema("executionResults", "ExecutionResults"));
}

GS::ObjectState ExecuteDeleteKeynoteFolders(const GS::ObjectState& parameters)
{
    // The list of ids itself serves as the batch's item array, so each folder gets its own result
    // and one that is refused is reported in its own place.
    return RunRootBatch(parameters, {"keynoteFolderIds", "executionResults", "Delete Keynote Folders", true, FolderNotDeleted}, DeleteFolder);
}

// ---- "DeleteKeynoteItems"

DeleteKeynoteItemsCommand::DeleteKeynoteItemsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String DeleteKeynoteItemsCommand::GetCommandName() const
{
    return "DeleteKeynoteItems";
}

GS::Optional<GS::UniString> DeleteKeynoteItemsCommand::GetInputSchema() const
{
    // As with folders, each entry is an object, here with the keynoteItemId member that DeleteItem
    // reads.
    return OneRequiredMemberSchema("keynoteItemIds", ListSchema("KeynoteItemIdArrayItem", "The keynote items to delete."));
}

GS::Optional<GS::UniString> DeleteKeynoteItemsCommand::GetDocumentedResponseSchema() const
{
    return OrErrorSchema(OneMemberSchema("executionResults", "ExecutionResults"));
}

GS::ObjectState ExecuteDeleteKeynoteItems(const GS::ObjectState& parameters)
{
    // Shared keys are judged per item at the time it is handled, against the items its folder
    // holds then.
    return RunRootBatch(parameters, {"keynoteItemIds", "executionResults", "Delete Keynote Items", true, ItemNotDeleted}, DeleteItem);
}
