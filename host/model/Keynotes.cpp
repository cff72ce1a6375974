/*
 * Converts the keynote tree to and from JSON and looks up its folders and items by identifier.
 * Lookups walk depth first from the root through AnyFolder and hand back pointers into the tree
 * itself, so changing a list of children can invalidate them. Reading goes through one Reader,
 * whose set of identifiers spans folders and items alike, and builds a separate tree that replaces
 * the caller's only after the whole document has passed.
 */
#include "model/Keynotes.hpp"

#include <algorithm>
#include <set>

namespace HostModel {

using Json = nlohmann::ordered_json;

namespace {

// Indexed in step with autoTextTokens by both ItemToJson and Reader::Item, so the order must stay
// the same as there, with one name per token.
constexpr const char* kTokenMembers[] = {"key", "title", "description", "reference"};

std::string GuidText(const API_Guid& guid)
{
    return APIGuid2GSGuid(guid).ToString().ToStdString();
}

// Visits the folder and every folder below it, parents first, until visit answers true.
template <typename Folder, typename Visit>
bool AnyFolder(Folder& folder, const Visit& visit)
{
    // A true answer ends the whole walk at once, so what a caller's visit recorded last is the
    // match.
    if (visit(folder))
        return true;
    for (auto& child : folder.folders)
        if (AnyFolder(child, visit))
            return true;
    return false;
}

Json ItemToJson(const KeynoteItem& item)
{
    Json tokens = Json::object();
    for (std::size_t i = 0; i < item.autoTextTokens.size(); ++i)
        tokens[kTokenMembers[i]] = item.autoTextTokens[i];
    return {{"guid", GuidText(item.guid)}, {"key", item.key},           {"title", item.title},
            {"description", item.description}, {"reference", item.reference}, {"autoTextTokens", tokens}};
}

Json FolderToJson(const KeynoteFolder& folder)
{
    Json folders = Json::array();
    for (const KeynoteFolder& child : folder.folders)
        folders.push_back(FolderToJson(child));
    Json items = Json::array();
    for (const KeynoteItem& item : folder.items)
        items.push_back(ItemToJson(item));
    return {{"guid", GuidText(folder.guid)}, {"key", folder.key}, {"title", folder.title}, {"reference", folder.reference},
            {"folders", folders},            {"items", items}};
}

// Shares one set of identifiers and one error text over the whole recursion, so a Reader serves a
// single document: a second one would find the identifiers of the first already taken.
class Reader {
public:
    explicit Reader(std::string& error) : error_(error) {}

    bool Folder(const Json& entry, const std::string& where, KeynoteFolder& folder)
    {
        // Guid insists on its member while Text accepts an absent one, so an entry with nothing
        // but a "guid" reads as a folder with empty texts.
        if (!entry.is_object() || !Guid(entry, folder.guid) || !Text(entry, "key", folder.key) || !Text(entry, "title", folder.title) ||
            !Text(entry, "reference", folder.reference))
            return Fail(where + " needs a \"guid\" and the texts \"key\", \"title\" and \"reference\".");
        if (!guids_.insert(folder.guid).second)
            return Fail(where + " repeats the identifier of another keynote folder or item.");
        const Json folders = entry.value("folders", Json::array());
        const Json items = entry.value("items", Json::array());
        if (!folders.is_array() || !items.is_array())
            return Fail(where + " has \"folders\" or \"items\" that are not lists.");
        for (std::size_t i = 0; i < folders.size(); ++i) {
            KeynoteFolder child;
            // Positions count from 1 and are appended to the parent's, which gives messages
            // starting like "The keynotes' root folder, folder 2, item 1".
            if (!Folder(folders[i], where + ", folder " + std::to_string(i + 1), child))
                return false;
            folder.folders.push_back(std::move(child));
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            KeynoteItem item;
            if (!Item(items[i], where + ", item " + std::to_string(i + 1), item))
                return false;
            folder.items.push_back(std::move(item));
        }
        return true;
    }

    // Answers false so that a failing check can set the message and return in one statement.
    bool Fail(const std::string& message)
    {
        error_ = message;
        return false;
    }

private:
    bool Item(const Json& entry, const std::string& where, KeynoteItem& item)
    {
        if (!entry.is_object() || !Guid(entry, item.guid) || !Text(entry, "key", item.key) || !Text(entry, "title", item.title) ||
            !Text(entry, "description", item.description) || !Text(entry, "reference", item.reference))
            return Fail(where + " needs a \"guid\" and the texts \"key\", \"title\", \"description\" and \"reference\".");
        if (!guids_.insert(item.guid).second)
            return Fail(where + " repeats the identifier of another keynote folder or item.");
        // The defaults are built from the identifier, so this must follow Guid. Text then
        // overwrites just the tokens the file gives: with only "title" present, the other three
        // stay default.
        item.autoTextTokens = DefaultKeynoteTokens(item.guid);
        const Json tokens = entry.value("autoTextTokens", Json::object());
        bool tokensRead = tokens.is_object();
        for (std::size_t i = 0; tokensRead && i < item.autoTextTokens.size(); ++i)
            tokensRead = Text(tokens, kTokenMembers[i], item.autoTextTokens[i]);
        if (!tokensRead)
            return Fail(where + " has \"autoTextTokens\" that are not texts of \"key\", \"title\", \"description\" and \"reference\".");
        return true;
    }

    static bool Guid(const Json& entry, API_Guid& guid)
    {
        if (!entry.contains("guid") || !entry["guid"].is_string())
            return false;
        GS::Guid parsed;
        // The null identifier counts as unreadable, like a text that does not convert.
        if (!parsed.ConvertFromString(entry["guid"].get<std::string>().c_str()) || parsed.IsNull())
            return false;
        guid = GSGuid2APIGuid(parsed);
        return true;
    }

    // A text member; absent leaves the text as it is.
    static bool Text(const Json& entry, const char* member, std::string& text)
    {
        if (!entry.contains(member))
            return true;
        if (!entry[member].is_string())
            return false;
        text = entry[member].get<std::string>();
        return true;
    }

    std::string& error_;
    std::set<API_Guid> guids_;
};

}  // namespace

// Embeds the item's identifier rather than its key or title, so editing those fields leaves the
// tokens valid as they stand.
std::array<std::string, 4> DefaultKeynoteTokens(const API_Guid& item)
{
    const std::string guid = GuidText(item);
    return {"<KeynoteKey:" + guid + ">", "<KeynoteTitle:" + guid + ">", "<KeynoteDescription:" + guid + ">",
            "<KeynoteReference:" + guid + ">"};
}

std::string KeynoteUIText(const std::string& key, const std::string& title)
{
    // With one of the two empty the sum is just the other, without a stray separator: "A1" and ""
    // give "A1", while "A1" and "Walls" give "A1 - Walls".
    if (key.empty() || title.empty())
        return key + title;
    return key + " - " + title;
}

KeynoteTree::KeynoteTree()
{
    root_.guid = GSGuid2APIGuid(GS::Guid::Generate());
}

KeynoteFolder* KeynoteTree::FindFolder(const API_Guid& guid)
{
    KeynoteFolder* found = nullptr;
    AnyFolder(root_, [&](KeynoteFolder& folder) {
        // Each visit overwrites the result, which ends as the match or as null from the last miss.
        found = folder.guid == guid ? &folder : nullptr;
        return found != nullptr;
    });
    return found;
}

namespace {

// The folder among start and those below it whose list of children holds one with the identifier.
template <typename Child>
KeynoteFolder* FolderHolding(KeynoteFolder& start, std::vector<Child> KeynoteFolder::*children, const API_Guid& guid)
{
    KeynoteFolder* holder = nullptr;
    AnyFolder(start, [&](KeynoteFolder& candidate) {
        // The member pointer selects folders or items, so one search serves ParentOf and HolderOf.
        // The start folder's own identifier is not compared, which is why the root has no parent.
        const std::vector<Child>& list = candidate.*children;
        holder = std::any_of(list.begin(), list.end(), [&guid](const Child& child) { return child.guid == guid; }) ? &candidate : nullptr;
        return holder != nullptr;
    });
    return holder;
}

}  // namespace

KeynoteFolder* KeynoteTree::ParentOf(const API_Guid& folder)
{
    return FolderHolding(root_, &KeynoteFolder::folders, folder);
}

KeynoteFolder* KeynoteTree::HolderOf(const API_Guid& item)
{
    return FolderHolding(root_, &KeynoteFolder::items, item);
}

KeynoteItem* KeynoteTree::FindItem(const API_Guid& guid)
{
    KeynoteFolder* holder = HolderOf(guid);
    if (holder == nullptr)
        return nullptr;
    for (KeynoteItem& item : holder->items)
        if (item.guid == guid)
            return &item;
    return nullptr;
}

bool KeynoteTree::Contains(const API_Guid& guid) const
{
    // The finders are not const because they hand out pointers for changing; here these are merely
    // compared with null, so the tree stays untouched.
    KeynoteTree& tree = const_cast<KeynoteTree&>(*this);
    return tree.FindFolder(guid) != nullptr || tree.FindItem(guid) != nullptr;
}

Json KeynotesToJson(const KeynoteTree& tree)
{
    return FolderToJson(tree.Root());
}

bool KeynotesFromJson(const Json& document, KeynoteTree& tree, std::string& error)
{
    Reader reader(error);
    KeynoteTree result;
    // Drops the identifier the constructor generated; the root's must come from the document.
    result.root_ = KeynoteFolder{};
    if (!reader.Folder(document, "The keynotes' root folder", result.root_))
        return false;
    tree = std::move(result);
    return true;
}

}  // namespace HostModel
