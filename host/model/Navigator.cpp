/*
 * Keeps the navigator as one flat list of items, from which the trees of the four maps are worked
 * out through parent identifiers. ParentOf is the base of the tree: it hangs top-level items under
 * their map's root, and ChildrenOf, IsWithin, Move and Remove all follow it. The order of the list
 * is also the order of children, so moving an item means moving it in the list. NavigatorFromJson
 * reads items one by one and checks the parents once all are in, as the walks up the tree rely on
 * parents that never form a ring. Databases and stories must be in the project before that.
 */
#include "model/Navigator.hpp"

#include "model/JsonText.hpp"
#include "model/Project.hpp"

#include <algorithm>
#include <set>
#include <utility>

namespace HostModel {

namespace {

using Json = nlohmann::ordered_json;

// Read in both directions, by number for writing and by name for reading. The names stand in
// project files, so changing one makes files that hold the old name fail to load.
constexpr std::pair<API_NavigatorItemTypeID, const char*> kItemTypes[] = {
    {API_UndefinedNavItem, "UndefinedItem"},
    {API_ProjectNavItem, "ProjectItem"},
    {API_StoryNavItem, "StoryItem"},
    {API_SectionNavItem, "SectionItem"},
    {API_DetailDrawingNavItem, "DetailDrawingItem"},
    {API_PerspectiveNavItem, "PerspectiveItem"},
    {API_AxonometryNavItem, "AxonometryItem"},
    {API_ListNavItem, "ListItem"},
    {API_ScheduleNavItem, "ScheduleItem"},
    {API_TocNavItem, "TocItem"},
    {API_CameraNavItem, "CameraItem"},
    {API_CameraSetNavItem, "CameraSetItem"},
    {API_InfoNavItem, "InfoItem"},
    {API_HelpNavItem, "HelpItem"},
    {API_LayoutNavItem, "LayoutItem"},
    {API_MasterLayoutNavItem, "MasterLayoutItem"},
    {API_BookNavItem, "BookItem"},
    {API_MasterFolderNavItem, "MasterFolderItem"},
    {API_SubSetNavItem, "SubSetItem"},
    {API_TextListNavItem, "TextListItem"},
    {API_ElevationNavItem, "ElevationItem"},
    {API_InteriorElevationNavItem, "InteriorElevationItem"},
    {API_WorksheetDrawingNavItem, "WorksheetDrawingItem"},
    {API_DocumentFrom3DNavItem, "DocumentFrom3DItem"},
    {API_FolderNavItem, "FolderItem"},
    {API_DrawingNavItem, "DrawingItem"},
};

constexpr std::pair<API_NavigatorMapID, const char*> kMaps[] = {
    {API_ProjectMap, "ProjectMap"},
    {API_PublicViewMap, "PublicViewMap"},
    {API_LayoutMap, "LayoutBook"},
    {API_PublisherSets, "PublisherSets"},
};

// Fills one item from its JSON value, or gives false with `error` set and the item perhaps half
// filled. The type is settled before the story and database checks, which depend on it.
bool ReadItem(const Json& value, const Project& project, NavigatorItem& item, const std::string& where, std::string& error)
{
    if (!value.is_object() || !value.contains("guid") || !ReadGuidJsonText(value["guid"], item.guid)) {
        error = where + " needs a \"guid\".";
        return false;
    }
    // A missing member is no error and leaves the value as it was; only a member of another kind
    // gives false.
    auto text = [&value](const char* member, std::string& out) {
        if (!value.contains(member))
            return true;
        if (!value[member].is_string())
            return false;
        out = value[member].get<std::string>();
        return true;
    };
    std::string typeName;
    // An item that names no map belongs to the Project Map. The type has no such default, so an
    // item without one is refused below.
    std::string mapName = "ProjectMap";
    if (!text("name", item.name) || !text("id", item.id) || !text("type", typeName) || !text("map", mapName)) {
        error = where + " has a \"name\", \"id\", \"type\" or \"map\" that is no text.";
        return false;
    }
    const auto type = NavigatorItemTypeFromName(typeName);
    if (!type) {
        error = where + " has an unknown type \"" + typeName + "\".";
        return false;
    }
    item.type = *type;
    const auto map = std::find_if(std::begin(kMaps), std::end(kMaps), [&mapName](const auto& entry) { return mapName == entry.second; });
    if (map == std::end(kMaps)) {
        error = where + " is in an unknown map \"" + mapName + "\".";
        return false;
    }
    item.map = map->first;
    if (item.type == API_StoryNavItem) {
        // A missing index counts as 0, which must still be the index of a story of the project.
        const Json story = value.value("storyIndex", Json(0));
        const bool known = story.is_number_integer() &&
                           std::any_of(project.stories.begin(), project.stories.end(),
                                       [&story](const Story& s) { return s.index == story.get<Int64>(); });
        if (!known) {
            error = where + " is a story item of no story of the project.";
            return false;
        }
        // Narrowed only after the full 64-bit number has matched a story, so a number too large
        // cannot wrap round to a valid index.
        item.storyIndex = static_cast<Int16>(story.get<Int64>());
    }
    // An identifier is accepted only if the project already has that database, which is why
    // databases are read first.
    if (value.contains("database")) {
        if (!ReadGuidJsonText(value["database"], item.database) || project.FindDatabase(item.database) == nullptr) {
            error = where + " shows no database of the project.";
            return false;
        }
        if (IsNavigatorContainer(item.type)) {
            error = where + " holds other items and shows no database.";
            return false;
        }
    }
    for (const auto& [member, flag] : {std::pair{"customId", &item.customId}, std::pair{"customName", &item.customName},
                                       std::pair{"independent", &item.independent}}) {
        if (!value.contains(member))
            continue;
        if (!value[member].is_boolean()) {
            error = where + " has a \"" + member + "\" that is no boolean.";
            return false;
        }
        *flag = value[member].get<bool>();
    }
    // Only the form is checked here. The parent may come later in the list, so ParentsAreValid
    // looks for it when all items are in.
    if (value.contains("parent") && !ReadGuidJsonText(value["parent"], item.parent)) {
        error = where + " has a \"parent\" that is no identifier.";
        return false;
    }
    return true;
}

// Every parent is another item of the same map, and following parents never comes back.
bool ParentsAreValid(const Navigator& navigator, std::string& error)
{
    for (std::size_t i = 0; i < navigator.items.size(); ++i) {
        const NavigatorItem& item = navigator.items[i];
        if (item.parent == APINULLGuid)
            continue;
        const std::string where = "Navigator item " + std::to_string(i + 1);
        // Looking at each item against its direct parent is enough to keep a whole chain in one
        // map, as every item gets its turn.
        const NavigatorItem* parent = navigator.Find(item.parent);
        if (parent == nullptr || parent->map != item.map) {
            error = where + " has a parent that is no item of its map.";
            return false;
        }
        // The count catches a ring that the item itself is not part of. With three items where A
        // is under B, B under C and C under B, the walk from A never meets A again, but stops at
        // the fourth step.
        std::size_t steps = 0;
        for (const NavigatorItem* up = parent; up != nullptr; up = up->parent == APINULLGuid ? nullptr : navigator.Find(up->parent)) {
            if (up->guid == item.guid || ++steps > navigator.items.size()) {
                error = where + " is among its own parents.";
                return false;
            }
        }
    }
    return true;
}

}  // namespace

const NavigatorItem* Navigator::Find(const API_Guid& guid) const
{
    // A search through the whole list. The pointer goes stale as soon as items are added, moved or
    // removed.
    const auto found = std::find_if(items.begin(), items.end(), [&guid](const NavigatorItem& item) { return item.guid == guid; });
    return found == items.end() ? nullptr : &*found;
}

NavigatorItem* Navigator::Find(const API_Guid& guid)
{
    // Casting const away is allowed because this overload runs only on a navigator that is itself
    // not const.
    return const_cast<NavigatorItem*>(std::as_const(*this).Find(guid));
}

std::optional<NavigatorSet> Navigator::Set(API_NavigatorMapID map, std::size_t index) const
{
    // Counts the top-level items of the map. For maps other than the Publisher Sets the loop stops
    // at the first one, so index 0 gives the single set and index 1 gives nothing.
    std::size_t seen = 0;
    for (const NavigatorItem& item : items) {
        if (item.map != map || item.parent != APINULLGuid)
            continue;
        if (seen++ == index)
            return NavigatorSet{map, item.name, item.guid};
        if (map != API_PublisherSets)
            break;
    }
    return std::nullopt;
}

bool Navigator::IsSetRoot(const NavigatorItem& item) const
{
    if (item.parent != APINULLGuid)
        return false;
    if (item.map == API_PublisherSets)
        return true;
    // In the other maps, only the first top-level item is the root; later ones are held by it.
    const std::optional<NavigatorSet> set = Set(item.map, 0);
    return set.has_value() && set->root == item.guid;
}

API_Guid Navigator::ParentOf(const NavigatorItem& item) const
{
    // A root answers its own null parent, which is where walks up the tree end. With top-level
    // items A and B in the Layout Book, in that order, B's parent is A and A has none.
    if (item.parent != APINULLGuid || IsSetRoot(item))
        return item.parent;
    const std::optional<NavigatorSet> set = Set(item.map, 0);
    return set.has_value() ? set->root : APINULLGuid;
}

std::vector<const NavigatorItem*> Navigator::ChildrenOf(const API_Guid& guid) const
{
    std::vector<const NavigatorItem*> children;
    // Asked with the null identifier, this gives the set roots, the only items ParentOf finds no
    // parent for.
    for (const NavigatorItem& item : items)
        if (item.guid != guid && ParentOf(item) == guid)
            children.push_back(&item);
    return children;
}

// Follows ParentOf rather than the stored parent, so a top-level item counts as within its map's
// root. An unknown item is within nothing.
bool Navigator::IsWithin(const API_Guid& item, const API_Guid& ancestor) const
{
    // Parents never come back round (the project file is checked), so the walk ends.
    for (const NavigatorItem* up = Find(item); up != nullptr;) {
        if (up->guid == ancestor)
            return true;
        const API_Guid parent = ParentOf(*up);
        up = parent == APINULLGuid ? nullptr : Find(parent);
    }
    return false;
}

bool Navigator::Move(const API_Guid& guid, const API_Guid& parentGuid, const API_Guid* previous)
{
    const NavigatorItem* item = Find(guid);
    const NavigatorItem* parent = Find(parentGuid);
    // Set roots stay put, since the map's other top-level items hang on them. IsWithin also covers
    // the case where the new parent is the item itself, which would cut the branch off in a ring.
    if (item == nullptr || parent == nullptr || parent->map != item->map || IsSetRoot(*item) || IsWithin(parentGuid, guid))
        return false;
    if (previous != nullptr) {
        // The item cannot follow itself: it is taken out of the list before its new place is
        // looked up.
        const NavigatorItem* sibling = Find(*previous);
        if (sibling == nullptr || sibling == item || ParentOf(*sibling) != parentGuid)
            return false;
    }
    // Looks the place up afresh on each use, because erasing shifts the list and makes earlier
    // pointers and iterators wrong.
    const auto at = [this](const API_Guid& g) {
        return std::find_if(items.begin(), items.end(), [&g](const NavigatorItem& i) { return i.guid == g; });
    };
    // Copied before it is erased; `item` must not be used after that.
    NavigatorItem moved = *at(guid);
    items.erase(at(guid));
    moved.parent = parentGuid;
    // Other children may lie anywhere in the list, so the end of the whole list is the one place
    // sure to make it the last child. Moving [P, A, B, C] with A after C gives [P, B, C, A].
    items.insert(previous != nullptr ? std::next(at(*previous)) : items.end(), std::move(moved));
    return true;
}

void Navigator::Remove(const API_Guid& guid)
{
    // Everything to go is collected first, since IsWithin needs the chain of parents whole.
    // Removing the root of a map with a single set takes that map's other top-level items with it,
    // as they count as its children.
    std::vector<API_Guid> gone;
    for (const NavigatorItem& item : items)
        if (IsWithin(item.guid, guid))
            gone.push_back(item.guid);
    std::erase_if(items, [&gone](const NavigatorItem& item) { return std::find(gone.begin(), gone.end(), item.guid) != gone.end(); });
}

const char* NavigatorItemTypeName(API_NavigatorItemTypeID type)
{
    for (const auto& [number, name] : kItemTypes)
        if (number == type)
            return name;
    // This word is in no table entry, so an item written with it would be refused when read back.
    return "UnknownItem";
}

// The match is exact, upper and lower case included.
std::optional<API_NavigatorItemTypeID> NavigatorItemTypeFromName(const std::string& name)
{
    for (const auto& [number, text] : kItemTypes)
        if (name == text)
            return number;
    return std::nullopt;
}

// ReadItem uses this to refuse a database on items that only hold others. A type not listed here
// may name one, so a new container type has to be added.
bool IsNavigatorContainer(API_NavigatorItemTypeID type)
{
    switch (type) {
        case API_UndefinedNavItem:
        case API_ProjectNavItem:
        case API_CameraSetNavItem:
        case API_InfoNavItem:
        case API_HelpNavItem:
        case API_BookNavItem:
        case API_MasterFolderNavItem:
        case API_SubSetNavItem:
        case API_FolderNavItem: return true;
        default: return false;
    }
}

API_Guid AddDatabaseWithItem(Project& project, const Database& database, NavigatorItem item)
{
    project.databases.push_back(database);
    // Replaces whatever identifier and database the caller set. The map, type and parent are taken
    // as given and not checked.
    item.guid = GSGuid2APIGuid(GS::Guid::Generate());
    item.database = database.guid;
    project.navigator.items.push_back(std::move(item));
    return database.guid;
}

bool NavigatorFromJson(const Json& document, Project& project, std::string& error)
{
    // Emptied first, so a project without this member ends with no items and still counts as read.
    // After a failure, the items read so far remain.
    project.navigator = Navigator();
    if (!document.contains("navigator"))
        return true;
    const Json& navigator = document["navigator"];
    if (!navigator.is_object() || (navigator.contains("items") && !navigator["items"].is_array())) {
        error = "The project's \"navigator\" must be an object with a list \"items\".";
        return false;
    }
    std::set<API_Guid> seen;
    for (const Json& value : navigator.value("items", Json::array())) {
        const std::string where = "Navigator item " + std::to_string(project.navigator.items.size() + 1);
        NavigatorItem item;
        if (!ReadItem(value, project, item, where, error))
            return false;
        // Identifiers must be unique because Find stops at the first match, and a second item with
        // the same one could never be reached.
        if (!seen.insert(item.guid).second) {
            error = where + " repeats the identifier of another item.";
            return false;
        }
        project.navigator.items.push_back(std::move(item));
    }
    // Left until all items are read, as a child may stand before its parent.
    return ParentsAreValid(project.navigator, error);
}

// Leaves out a null database or parent and flags that are false; reading gives those the same
// values by default.
void NavigatorToJson(const Navigator& navigator, Json& document)
{
    Json items = Json::array();
    for (const NavigatorItem& item : navigator.items) {
        Json out = {{"guid", GuidJsonText(item.guid)}, {"name", item.name}, {"id", item.id}, {"type", NavigatorItemTypeName(item.type)}};
        for (const auto& [map, name] : kMaps)
            if (map == item.map)
                out["map"] = name;
        if (item.type == API_StoryNavItem)
            out["storyIndex"] = item.storyIndex;
        if (item.database != APINULLGuid)
            out["database"] = GuidJsonText(item.database);
        // The stored parent is written, not the one ParentOf works out, so top-level items stay
        // top-level when read back.
        if (item.parent != APINULLGuid)
            out["parent"] = GuidJsonText(item.parent);
        for (const auto& [member, flag] : {std::pair{"customId", item.customId}, std::pair{"customName", item.customName},
                                           std::pair{"independent", item.independent}})
            if (flag)
                out[member] = true;
        items.push_back(std::move(out));
    }
    document["navigator"] = {{"items", items}};
}

}  // namespace HostModel
