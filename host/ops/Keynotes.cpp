// Host operations of the keynote interface: the project's keynote tree read, changed inside undo
// steps, and the autotext tokens of its items.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

#include <algorithm>

namespace HostImplementation {

using DevHost::TheHost;

namespace {

// Only the pointer is passed, not the length, so the text ends at the first zero byte.
GS::UniString Text(const std::string& utf8)
{
    return GS::UniString(utf8.c_str(), CC_UTF8);
}

// What the host hands out of a folder or an item; folders have no description.
template <typename Entry>
API_KeynoteRecord RecordOf(const Entry& entry)
{
    API_KeynoteRecord record{};
    record.guid = entry.guid;
    record.key = Text(entry.key);
    record.title = Text(entry.title);
    // The test is settled when the template is compiled. For a folder the assignment drops out,
    // and the description stays as the empty record above left it.
    if constexpr (requires { entry.description; })
        record.description = Text(entry.description);
    record.reference = Text(entry.reference);
    // The display text is worked out from key and title on each call and not stored, so a changed
    // key or title shows in the next record taken.
    record.uiText = Text(HostModel::KeynoteUIText(entry.key, entry.title));
    return record;
}

// Hands out the project's own tree by reference: what a caller changes through it is changed in
// the project at once.
HostModel::KeynoteTree& Tree()
{
    return TheHost().project.keynotes;
}

// The folder or item a change names (found by find), when the change may be made: its
// arguments are given and an undo step is open. Null, with the reason in err, otherwise.
template <typename Entry>
Entry* ToChange(bool argumentsGiven, const API_Guid* addOnGuid, const API_Guid* guid, Entry* (HostModel::KeynoteTree::*find)(const API_Guid&),
                GSErrCode& err)
{
    // Bad arguments are reported ahead of a closed undo step, so a null guid without an open step
    // gives APIERR_BADPARS and not APIERR_REFUSEDCMD.
    err = !argumentsGiven || addOnGuid == nullptr || guid == nullptr ? APIERR_BADPARS : TheHost().undoStepOpen ? NoError : APIERR_REFUSEDCMD;
    if (err != NoError)
        return nullptr;
    // The guid is dereferenced only after the null test above. Taking the lookup as a member
    // pointer lets one template serve both FindFolder and FindItem, and that argument also fixes
    // Entry.
    Entry* found = (Tree().*find)(*guid);
    err = found == nullptr ? APIERR_NOTFOUND : NoError;
    return found;
}

// The records of a folder's children of one kind, in order.
template <typename Child>
GSErrCode ListChildren(const API_Guid* addOnGuid, const API_Guid* folder, GS::Array<API_KeynoteRecord>* records,
                       std::vector<Child> HostModel::KeynoteFolder::*children)
{
    if (addOnGuid == nullptr || folder == nullptr || records == nullptr)
        return APIERR_BADPARS;
    const HostModel::KeynoteFolder* found = Tree().FindFolder(*folder);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    // Cleared only once the folder is found, so a refused call leaves the caller's array as it
    // was. A folder without children gives an empty array and NoError.
    records->Clear();
    // The member pointer picks either the subfolders or the items. Only direct children are
    // listed; a caller walks deeper by asking again with a child's guid.
    for (const Child& child : found->*children)
        records->Push(RecordOf(child));
    return NoError;
}

// Takes out one entry per call: with two matching children the first goes and the second stays.
// The order of the rest is kept.
template <typename Child, typename Matches>
GSErrCode RemoveFirst(std::vector<Child>& children, const Matches& matches)
{
    const auto first = std::find_if(children.begin(), children.end(), matches);
    if (first == children.end())
        return APIERR_NOTFOUND;
    // Children are held by value, so erasing a folder also destroys the subfolders and items
    // inside it. Pointers to later siblings are no longer valid afterwards.
    children.erase(first);
    return NoError;
}

// The text of a folder or item a setter changes; null for a field it has not.
template <typename Entry>
std::string* FieldOf(Entry& entry, API_KeynoteField field)
{
    // There is no default case; a value outside the four fields falls through to the null return
    // below, which SetText turns into APIERR_BADPARS.
    switch (field) {
        case API_KeynoteField::Key: return &entry.key;
        case API_KeynoteField::Title: return &entry.title;
        case API_KeynoteField::Reference: return &entry.reference;
        case API_KeynoteField::Description:
            if constexpr (requires { entry.description; })
                return &entry.description;
            else
                return nullptr;
    }
    return nullptr;
}

// Writes the one field and nothing else, so the guid and an item's tokens stay as they are. An
// empty text is accepted, and the new key is not compared with those of its siblings.
template <typename Entry>
GSErrCode SetText(Entry& entry, API_KeynoteField field, const GS::UniString& text)
{
    std::string* kept = FieldOf(entry, field);
    if (kept == nullptr)
        return APIERR_BADPARS;
    *kept = text.ToUtf8();
    return NoError;
}

}  // namespace

// Keeps no state: it only checks that an identifier was given, and the operations below repeat
// that check themselves.
GSErrCode HostKeynoteManagerOpen(API_Token, const API_Guid* addOnGuid)
{
    return addOnGuid == nullptr ? APIERR_BADPARS : NoError;
}

GSErrCode HostKeynoteRootFolderGet(API_Token, const API_Guid* addOnGuid, API_KeynoteRecord* root)
{
    if (addOnGuid == nullptr || root == nullptr)
        return APIERR_BADPARS;
    *root = RecordOf(Tree().Root());
    return NoError;
}

GSErrCode HostKeynoteSubFoldersGet(API_Token, const API_Guid* addOnGuid, const API_Guid* folder, GS::Array<API_KeynoteRecord>* subFolders)
{
    return ListChildren(addOnGuid, folder, subFolders, &HostModel::KeynoteFolder::folders);
}

GSErrCode HostKeynoteItemsGet(API_Token, const API_Guid* addOnGuid, const API_Guid* folder, GS::Array<API_KeynoteRecord>* items)
{
    return ListChildren(addOnGuid, folder, items, &HostModel::KeynoteFolder::items);
}

GSErrCode HostKeynoteParentFolderGet(API_Token, const API_Guid* addOnGuid, const API_Guid* folder, API_KeynoteRecord* parent)
{
    if (addOnGuid == nullptr || folder == nullptr || parent == nullptr)
        return APIERR_BADPARS;
    const HostModel::KeynoteFolder* found = Tree().ParentOf(*folder);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    *parent = RecordOf(*found);
    return NoError;
}

GSErrCode HostKeynoteSubFolderAdd(API_Token, const API_Guid* addOnGuid, const API_Guid* parent, const GS::UniString* key,
                                  const GS::UniString* title, API_KeynoteRecord* created)
{
    GSErrCode err = NoError;
    // The operation's own pointers are folded into one flag, so a missing key, title or output
    // record is refused before the tree is searched.
    HostModel::KeynoteFolder* holder =
        ToChange(key != nullptr && title != nullptr && created != nullptr, addOnGuid, parent, &HostModel::KeynoteTree::FindFolder, err);
    if (holder == nullptr)
        return err;
    HostModel::KeynoteFolder folder;
    // The new identifier reaches the caller in the returned record and is what later calls use to
    // name this folder.
    folder.guid = GSGuid2APIGuid(GS::Guid::Generate());
    folder.key = key->ToUtf8();
    folder.title = title->ToUtf8();
    // The local folder is moved from here, so the record is taken from the stored one. Growing the
    // vector may relocate the sibling folders, so pointers to them must not be kept across this
    // step.
    holder->folders.push_back(std::move(folder));
    *created = RecordOf(holder->folders.back());
    return NoError;
}

// Only the key is given at creation; title, description and reference are filled in afterwards
// through HostKeynoteItemTextSet.
GSErrCode HostKeynoteItemAdd(API_Token, const API_Guid* addOnGuid, const API_Guid* parent, const GS::UniString* key, API_KeynoteRecord* created)
{
    GSErrCode err = NoError;
    HostModel::KeynoteFolder* holder =
        ToChange(key != nullptr && created != nullptr, addOnGuid, parent, &HostModel::KeynoteTree::FindFolder, err);
    if (holder == nullptr)
        return err;
    HostModel::KeynoteItem item;
    item.guid = GSGuid2APIGuid(GS::Guid::Generate());
    item.key = key->ToUtf8();
    // The tokens are made from the guid, so it has to be assigned first.
    item.autoTextTokens = HostModel::DefaultKeynoteTokens(item.guid);
    holder->items.push_back(std::move(item));
    *created = RecordOf(holder->items.back());
    return NoError;
}

// The folder must be a direct child of the parent, and both key and title must match exactly, case
// included. Adding does not refuse duplicates, so equal folders need one call each.
GSErrCode HostKeynoteSubFolderRemove(API_Token, const API_Guid* addOnGuid, const API_Guid* parent, const GS::UniString* key,
                                     const GS::UniString* title)
{
    GSErrCode err = NoError;
    HostModel::KeynoteFolder* holder =
        ToChange(key != nullptr && title != nullptr, addOnGuid, parent, &HostModel::KeynoteTree::FindFolder, err);
    if (holder == nullptr)
        return err;
    const std::string wantedKey = key->ToUtf8();
    const std::string wantedTitle = title->ToUtf8();
    return RemoveFirst(holder->folders,
                       [&](const HostModel::KeynoteFolder& folder) { return folder.key == wantedKey && folder.title == wantedTitle; });
}

GSErrCode HostKeynoteItemRemove(API_Token, const API_Guid* addOnGuid, const API_Guid* parent, const GS::UniString* key)
{
    GSErrCode err = NoError;
    HostModel::KeynoteFolder* holder = ToChange(key != nullptr, addOnGuid, parent, &HostModel::KeynoteTree::FindFolder, err);
    if (holder == nullptr)
        return err;
    const std::string wantedKey = key->ToUtf8();
    // Looks at the parent's own items and not at those of its subfolders.
    return RemoveFirst(holder->items, [&](const HostModel::KeynoteItem& item) { return item.key == wantedKey; });
}

// Asking for the description field gives APIERR_BADPARS, since a folder has none, but only after
// the folder has been found.
GSErrCode HostKeynoteFolderTextSet(API_Token, const API_Guid* addOnGuid, const API_Guid* folder, API_KeynoteField field, const GS::UniString* text)
{
    GSErrCode err = NoError;
    HostModel::KeynoteFolder* found = ToChange(text != nullptr, addOnGuid, folder, &HostModel::KeynoteTree::FindFolder, err);
    return found == nullptr ? err : SetText(*found, field, *text);
}

GSErrCode HostKeynoteItemTextSet(API_Token, const API_Guid* addOnGuid, const API_Guid* item, API_KeynoteField field, const GS::UniString* text)
{
    GSErrCode err = NoError;
    HostModel::KeynoteItem* found = ToChange(text != nullptr, addOnGuid, item, &HostModel::KeynoteTree::FindItem, err);
    return found == nullptr ? err : SetText(*found, field, *text);
}

// A read, so it needs no open undo step, unlike the setters.
GSErrCode HostKeynoteAutoTextTokenGet(API_Token, const API_Guid* addOnGuid, const API_Guid* item, API_KeynoteField field, GS::UniString* token)
{
    if (addOnGuid == nullptr || item == nullptr || token == nullptr)
        return APIERR_BADPARS;
    const HostModel::KeynoteItem* found = Tree().FindItem(*item);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    // The field's numeric value is the position of its token, so the tokens must be kept in the
    // order of the enumerators. A negative value would become a huge index and fail the same bound
    // test.
    const auto index = static_cast<std::size_t>(field);
    if (index >= found->autoTextTokens.size())
        return APIERR_BADPARS;
    *token = Text(found->autoTextTokens[index]);
    return NoError;
}

}  // namespace HostImplementation
