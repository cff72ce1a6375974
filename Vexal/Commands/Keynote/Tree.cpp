// Keynotes read: the manager and root folder every keynote command starts from, the records of
// folders and items, the searches of the tree, and the commands "GetKeynoteTree" and
// "GetKeynoteAutoTexts".

#include "Vexal/Commands/KeynoteCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Commands/Keynote/KeynoteBatch.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

#include <array>
#include <type_traits>

using ACAPI::Keynote::KeynoteFolder;
using ACAPI::Keynote::KeynoteItem;
using ACAPI::Keynote::KeynoteManager;
using Selector = ACAPI::Keynote::KeynoteManager::AutoTextTokenSelector;

namespace {

// One row ties a field's request name to its host selector and its answer member.
// ParseKeynoteContentField uses the first two, ExecuteGetKeynoteAutoTexts the last two, so a field
// added to the table reaches both.
struct ContentField {
    const char* name;
    Selector selector;
    const char* tokenMember;
};

// In the order of a label's text when a request names no fields.
constexpr std::array<ContentField, 4> kContentFields = {{
    {"Key", Selector::Key, "keyToken"},
    {"Title", Selector::Title, "titleToken"},
    {"Description", Selector::Description, "descriptionToken"},
    {"Reference", Selector::Reference, "referenceToken"},
}};

}  // namespace

// Two steps can fail, reading the add-on's identifier and creating the manager with it. Both leave
// their code in err, so the single exit at the end reports whichever came first.
GS::Optional<KeynoteManager> GetKeynoteManager(GS::ObjectState& error)
{
    API_Guid addOnGuid = APINULLGuid;
    GSErrCode err = HostAddOnGuidGet(&addOnGuid);
    if (err == NoError) {
        // Not const, so that the manager can be moved out of the result; moving from a const one
        // would ask for a copy.
        ACAPI::Result<KeynoteManager> manager = KeynoteManager::Create(addOnGuid);
        if (manager.IsOk())
            return std::move(manager.Unwrap());
        // Replaces the NoError left by the first step; without it the error answer would carry a
        // success code.
        err = manager.UnwrapErr().kind;
    }
    error = CreateErrorResponse(err, "Failed to get Keynote Manager.");
    return std::nullopt;
}

GS::Optional<KeynoteFolder> GetKeynoteRootFolder(const KeynoteManager& manager, GS::ObjectState& error)
{
    // The error answer carries the host's own code, so a caller can tell why the root could not be
    // read.
    ACAPI::Result<KeynoteFolder> root = manager.GetRootFolder();
    if (root.IsErr()) {
        error = CreateErrorResponse(root.UnwrapErr().kind, "Failed to get keynote root folder.");
        return std::nullopt;
    }
    return std::move(root.Unwrap());
}

namespace {

// The members a folder's and an item's records share, in their order; items add a description.
template <typename Entry>
void AddKeynoteTexts(const char* idMember, const Entry& entry, GS::ObjectState& object)
{
    object.Add(idMember, GS::ObjectState("guid", APIGuidToString(entry.GetId())));
    object.Add("key", entry.GetKey());
    object.Add("title", entry.GetTitle());
    // Decided at compile time: for a folder this branch is not instantiated, so KeynoteFolder
    // needs no GetDescription for the template to compile.
    if constexpr (std::is_same_v<Entry, KeynoteItem>)
        object.Add("description", entry.GetDescription());
    object.Add("reference", entry.GetReference());
    object.Add("uiText", entry.GetUIText());
}

}  // namespace

void KeynoteItemToObjectState(const KeynoteItem& item, GS::ObjectState& object)
{
    AddKeynoteTexts("keynoteItemId", item, object);
}

namespace {

// The folder's sub-folders (each with its content) and items, in the host's order, as the two
// lists. A content the host cannot list fails the whole record: an empty list in its place would
// pass for a folder that holds nothing.
GSErrCode AddKeynoteFolderContent(const KeynoteFolder& folder, const char* subFoldersMember, const char* itemsMember, GS::ObjectState& object)
{
    // Both lists are fetched before a record is built, so a folder whose items cannot be listed
    // costs no walk through its sub-folders first.
    const ACAPI::Result<std::vector<KeynoteFolder>> subFolders = folder.GetDirectSubFolders();
    if (subFolders.IsErr())
        return subFolders.UnwrapErr().kind;
    const ACAPI::Result<std::vector<KeynoteItem>> items = folder.GetDirectItems();
    if (items.IsErr())
        return items.UnwrapErr().kind;
    GS::Array<GS::ObjectState> subFolderRecords;
    for (const KeynoteFolder& subFolder : subFolders.Unwrap()) {
        GS::ObjectState record;
        // The recursion closes here, as KeynoteFolderToObjectState calls this function again for
        // the sub-folder. A failure climbs through every level: if the root holds A, A holds B and
        // B's items cannot be listed, A's record is dropped too and the root's call returns B's
        // code.
        if (const GSErrCode err = KeynoteFolderToObjectState(subFolder, record); err != NoError)
            return err;
        subFolderRecords.Push(std::move(record));
    }
    GS::Array<GS::ObjectState> itemRecords;
    for (const KeynoteItem& item : items.Unwrap()) {
        GS::ObjectState record;
        KeynoteItemToObjectState(item, record);
        itemRecords.Push(std::move(record));
    }
    // Both lists are added even when empty, so an empty folder shows two empty lists. They are
    // added last, so a failure leaves object without either of them.
    object.Add(subFoldersMember, subFolderRecords);
    object.Add(itemsMember, itemRecords);
    return NoError;
}

}  // namespace

// The texts go in before the content is tried, which is why a failed object holds texts but no
// lists. Callers have to check the code before using it.
GSErrCode KeynoteFolderToObjectState(const KeynoteFolder& folder, GS::ObjectState& object)
{
    AddKeynoteTexts("keynoteFolderId", folder, object);
    return AddKeynoteFolderContent(folder, "subFolders", "items", object);
}

GS::Optional<KeynoteFolder> FindKeynoteFolder(const KeynoteFolder& start, const API_Guid& identifier)
{
    // The start folder counts as a match itself, so searching from the root with the root's own
    // identifier gives the root.
    if (start.GetId() == identifier)
        return start;
    const ACAPI::Result<std::vector<KeynoteFolder>> subFolders = start.GetDirectSubFolders();
    // Ends this branch only: the caller's loop goes on with the next sibling. An empty result
    // therefore does not prove that the folder does not exist.
    if (subFolders.IsErr())
        return std::nullopt;
    for (const KeynoteFolder& subFolder : subFolders.Unwrap())
        if (GS::Optional<KeynoteFolder> found = FindKeynoteFolder(subFolder, identifier))
            return found;
    return std::nullopt;
}

GS::Optional<std::pair<KeynoteFolder, KeynoteItem>> FindKeynoteItem(const KeynoteFolder& start, const API_Guid& identifier)
{
    // A failed item list is passed over, not returned, because the sub-folders may still be
    // readable. An item in A/B is found even when A's own items cannot be listed.
    const ACAPI::Result<std::vector<KeynoteItem>> items = start.GetDirectItems();
    if (items.IsOk())
        for (const KeynoteItem& item : items.Unwrap())
            if (item.GetId() == identifier)
                return std::make_pair(start, item);
    const ACAPI::Result<std::vector<KeynoteFolder>> subFolders = start.GetDirectSubFolders();
    if (subFolders.IsErr())
        return std::nullopt;
    // The first match ends the search at every level, and the pair is handed up unchanged, so its
    // folder stays the direct holder and not the folder the search began with.
    for (const KeynoteFolder& subFolder : subFolders.Unwrap())
        if (auto found = FindKeynoteItem(subFolder, identifier))
            return found;
    return std::nullopt;
}

GS::Optional<Selector> ParseKeynoteContentField(const GS::UniString& name)
{
    // The whole name has to be equal: "Key" gives a selector, while "key" and an empty text run
    // through the table and give nothing.
    for (const ContentField& field : kContentFields)
        if (name == field.name)
            return field.selector;
    return std::nullopt;
}

GS::Optional<KeynoteFolder> GetParentKeynoteFolder(const KeynoteFolder& root, const GS::ObjectState& item)
{
    GS::ObjectState parentId;
    if (!item.Contains("parentFolderId"))
        return root;
    // The member's presence decides, not its content. A parentFolderId that is malformed or
    // matches no folder gives nothing and does not fall back to the root, so the caller can report
    // it instead of creating in the wrong place.
    static_cast<void>(item.Get("parentFolderId", parentId));
    return FindKeynoteFolder(root, GetGuidFromObjectState(parentId));
}

// ---- "GetKeynoteTree"

GetKeynoteTreeCommand::GetKeynoteTreeCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetKeynoteTreeCommand::GetCommandName() const
{
    return "GetKeynoteTree";
}

GS::Optional<GS::UniString> GetKeynoteTreeCommand::GetInputSchema() const
{
    // No input schema, since the body ignores its parameters.
    return {};
}

GS::Optional<GS::UniString> GetKeynoteTreeCommand::GetDocumentedResponseSchema() const
{
    // The two member names have to stay equal to those ExecuteGetKeynoteTree passes to
    // AddKeynoteFolderContent, as the schema requires both and admits no others.
    return OrErrorSchema(R"({
    "type": "object",
    "properties": {
        "foldersInRoot": )" + ListSchema("KeynoteFolderDetails", "The top-level keynote folders with their content recursively. The technical root folder itself is not included.") + R"(,
        "itemsInRoot": )" + ListSchema("KeynoteItemDetails", "The keynote items located directly in the technical root folder.") + R"(
    },
    "additionalProperties": false,
    "required": [
        "foldersInRoot",
        "itemsInRoot"
    ]
})");
}

GS::ObjectState ExecuteGetKeynoteTree(const GS::ObjectState& /*parameters*/)
{
    GS::ObjectState error;
    const GS::Optional<KeynoteManager> manager = GetKeynoteManager(error);
    if (!manager.has_value())
        return error;
    const GS::Optional<KeynoteFolder> root = GetKeynoteRootFolder(*manager, error);
    if (!root.has_value())
        return error;
    GS::ObjectState answer;
    // The root's content is written straight into the answer under its own member names, bypassing
    // KeynoteFolderToObjectState, so the root's identifier and texts do not appear. On failure the
    // partly built answer is discarded and only the error goes out.
    if (const GSErrCode err = AddKeynoteFolderContent(*root, "foldersInRoot", "itemsInRoot", answer); err != NoError)
        return CreateErrorResponse(err, "Failed to get the content of a keynote folder.");
    return answer;
}

// ---- "GetKeynoteAutoTexts"

GetKeynoteAutoTextsCommand::GetKeynoteAutoTextsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetKeynoteAutoTextsCommand::GetCommandName() const
{
    return "GetKeynoteAutoTexts";
}

GS::Optional<GS::UniString> GetKeynoteAutoTextsCommand::GetInputSchema() const
{
    return OneRequiredMemberSchema("keynoteItems", ListSchema("KeynoteItemIdArrayItem", "The keynote items to get the autotext tokens for."));
}

GS::Optional<GS::UniString> GetKeynoteAutoTextsCommand::GetDocumentedResponseSchema() const
{
    return OrErrorSchema(OneMemberSchema("autoTexts", "KeynoteAutoTextTokensOrErrors"));
}

// Only reads, so it does without RunKeynoteBatch and its undo step, but takes its list through the
// same reader and so refuses a bad one with the same message.
GS::ObjectState ExecuteGetKeynoteAutoTexts(const GS::ObjectState& parameters)
{
    GS::ObjectState error;
    const GS::Optional<KeynoteManager> manager = GetKeynoteManager(error);
    if (!manager.has_value())
        return error;
    GS::Array<GS::ObjectState> items;
    if (!ReadKeynoteRequestList(parameters, "keynoteItems", items, error))
        return error;
    GS::Array<GS::ObjectState> autoTexts;
    for (const GS::ObjectState& item : items) {
        const API_Guid identifier = GetGuidFromField(item, "keynoteItemId");
        GS::ObjectState tokens;
        // Turns false at the first refused token and stays so for this item. If only the title is
        // refused, three tokens are collected and then dropped in favour of the error entry.
        bool allGiven = true;
        // Every token is asked for, also after one was refused.
        for (const ContentField& field : kContentFields) {
            const ACAPI::Result<GS::UniString> token = manager->GetAutoTextTokenFor(identifier, field.selector);
            if (token.IsOk())
                tokens.Add(field.tokenMember, token.Unwrap());
            allGiven = allGiven && token.IsOk();
        }
        // Each item pushes exactly one entry, tokens or error, so the entry at a position belongs
        // to the request's item at that position.
        autoTexts.Push(allGiven ? tokens : CreateErrorResponse(APIERR_BADPARS, "Failed to get autotext tokens for the keynote item."));
    }
    GS::ObjectState answer;
    answer.Add("autoTexts", autoTexts);
    return answer;
}
