// Host operations of the navigator: its items, and opening the views they stand for.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"
#include "ops/ParameterLists.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace HostImplementation {

using DevHost::TheHost;

namespace {

void CopyText(const std::string& utf8, API_UniCharBuffer256& buffer)
{
    const std::u16string units = GS::Utf8ToUtf16(utf8);
    std::memset(buffer, 0, sizeof buffer);
    std::memcpy(buffer, units.data(), std::min<std::size_t>(units.size(), 255) * sizeof(char16_t));
}

// The database an item's view shows; null for containers and views of nothing in the project.
const HostModel::Database* DatabaseOf(const HostModel::Project& project, const HostModel::NavigatorItem& item)
{
    if (HostModel::IsNavigatorContainer(item.type))
        return nullptr;
    if (item.database != APINULLGuid)
        return project.FindDatabase(item.database);
    switch (item.type) {
        case API_StoryNavItem: return project.FindDatabaseOfType(HostModel::WindowType::FloorPlan);
        case API_PerspectiveNavItem:
        case API_AxonometryNavItem: return project.FindDatabaseOfType(HostModel::WindowType::Model3D);
        default: return nullptr;
    }
}

void FillItemRecord(API_Token token, const HostModel::NavigatorItem& found, API_NavigatorItem& item)
{
    const HostModel::Project& project = TheHost().project;
    ZeroFill(item);
    item.guid = found.guid;
    CopyText(found.name, item.uName);
    GS::UniString(found.id.c_str(), CC_UTF8).CopyToCharBuffer(item.uiId, sizeof item.uiId, CC_Default);
    item.itemType = found.type;
    item.mapId = found.map;
    item.floorNum = found.type == API_StoryNavItem ? found.storyIndex : 0;
    item.customUiId = found.customId;
    item.customName = found.customName;
    item.isIndependent = found.independent;
    if (const HostModel::Database* database = DatabaseOf(project, found)) {
        item.db.typeID = static_cast<API_WindowTypeID>(database->type);
        item.db.databaseUnId = database->guid;
        HostDatabaseInfoGet(token, &item.db);
        if (found.type == API_StoryNavItem)
            item.db.index = found.storyIndex;
    }
}

// The View Map item a new item goes under: a folder or the map's root; none, or the null
// identifier, places it at the root.
GSErrCode ViewMapParent(const API_Guid* given, API_Guid& parent)
{
    parent = APINULLGuid;
    if (given == nullptr || *given == APINULLGuid)
        return NoError;
    const HostModel::Navigator& navigator = TheHost().project.navigator;
    const HostModel::NavigatorItem* item = navigator.Find(*given);
    if (item == nullptr)
        return APIERR_NOTFOUND;
    if (item->map != API_PublicViewMap || !HostModel::IsNavigatorContainer(item->type))
        return APIERR_BADPARS;
    // Top-level items already sit under the root.
    if (!navigator.IsSetRoot(*item))
        parent = item->guid;
    return NoError;
}

}  // namespace

GSErrCode HostNavigatorItemGet(API_Token token, const API_Guid* guid, API_NavigatorItem* item)
{
    if (guid == nullptr || item == nullptr)
        return APIERR_BADPARS;
    const HostModel::NavigatorItem* found = TheHost().project.navigator.Find(*guid);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    FillItemRecord(token, *found, *item);
    return NoError;
}

// Opens the item's view in front: a story item shows the floor plan on its story.
GSErrCode HostNavigatorViewOpen(API_Token token, const char* navigatorItemGuid)
{
    if (navigatorItemGuid == nullptr)
        return APIERR_BADPARS;
    GS::Guid parsed;
    if (!parsed.ConvertFromString(navigatorItemGuid))
        return APIERR_BADPARS;
    DevHost::Host& host = TheHost();
    const HostModel::NavigatorItem* item = host.project.navigator.Find(GSGuid2APIGuid(parsed));
    if (item == nullptr)
        return APIERR_NOTFOUND;
    if (HostModel::IsNavigatorContainer(item->type))
        return APIERR_BADPARS;
    const HostModel::Database* database = DatabaseOf(host.project, *item);
    if (database == nullptr)
        return APIERR_GENERAL;
    if (item->type == API_StoryNavItem) {
        // The story may have gone since the item was made.
        const auto& stories = host.project.stories;
        if (std::none_of(stories.begin(), stories.end(), [item](const HostModel::Story& story) { return story.index == item->storyIndex; }))
            return APIERR_NOTFOUND;
        host.project.currentStory = item->storyIndex;
    }
    API_WindowInfo window;
    ZeroFill(window);
    window.typeID = static_cast<API_WindowTypeID>(database->type);
    window.databaseUnId = database->guid;
    return HostCurrentWindowSet(token, &window);
}

GSErrCode HostNavigatorSetGet(API_Token, API_NavigatorSet* set, Int32* index)
{
    if (set == nullptr || index == nullptr || *index < 0)
        return APIERR_BADPARS;
    const std::optional<HostModel::NavigatorSet> found = TheHost().project.navigator.Set(set->mapId, static_cast<std::size_t>(*index));
    if (!found.has_value())
        return APIERR_NOTFOUND;
    CopyText(found->name, set->name);
    set->rootGuid = found->root;
    return NoError;
}

GSErrCode HostNavigatorItemChildrenGet(API_Token token, const API_NavigatorItem* parent, GS::Array<API_NavigatorItem>* children)
{
    if (parent == nullptr || children == nullptr)
        return APIERR_BADPARS;
    const HostModel::Navigator& navigator = TheHost().project.navigator;
    const HostModel::NavigatorItem* found = navigator.Find(parent->guid);
    if (found == nullptr || found->map != parent->mapId)
        return APIERR_NOTFOUND;
    children->Clear();
    for (const HostModel::NavigatorItem* child : navigator.ChildrenOf(found->guid)) {
        API_NavigatorItem record;
        FillItemRecord(token, *child, record);
        children->Push(record);
    }
    return NoError;
}

// No item goes under itself or what it holds, so the tree never closes on itself.
GSErrCode HostNavigatorItemMove(API_Token, const API_Guid* item, const API_Guid* parent, const API_Guid* previous)
{
    if (item == nullptr || parent == nullptr)
        return APIERR_BADPARS;
    HostModel::Navigator& navigator = TheHost().project.navigator;
    if (navigator.Find(*item) == nullptr || navigator.Find(*parent) == nullptr)
        return APIERR_NOTFOUND;
    return navigator.Move(*item, *parent, previous) ? NoError : APIERR_BADPARS;
}

// Takes the name, the ID text and the three flags.
GSErrCode HostNavigatorItemChange(API_Token, const API_NavigatorItem* item)
{
    if (item == nullptr)
        return APIERR_BADPARS;
    HostModel::NavigatorItem* found = TheHost().project.navigator.Find(item->guid);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    const std::string name = Utf8TextOf(item->uName);
    if (name.empty())
        return APIERR_BADPARS;
    found->name = name;
    found->id = std::string(GS::UniString(item->uiId, CC_Default).ToCStr(CC_UTF8));
    found->customId = item->customUiId;
    found->customName = item->customName;
    found->independent = item->isIndependent;
    return NoError;
}

// Roots of sets stay; subsets go with their subset settings.
GSErrCode HostNavigatorItemDelete(API_Token, const API_NavigatorItem* item, Int32 /*flags*/)
{
    if (item == nullptr)
        return APIERR_BADPARS;
    HostModel::Project& project = TheHost().project;
    const HostModel::NavigatorItem* found = project.navigator.Find(item->guid);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    if (project.navigator.IsSetRoot(*found))
        return APIERR_BADPARS;
    const API_Guid guid = found->guid;
    for (const HostModel::NavigatorItem& gone : project.navigator.items)
        if (project.navigator.IsWithin(gone.guid, guid))
            project.layoutBook.subsets.erase(gone.guid);
    project.navigator.Remove(guid);
    return NoError;
}

// Layouts and master layouts only: their items, what is drawn on them and their settings go
// with them. A master layout that a layout is drawn on stays.
GSErrCode HostDatabaseDelete(API_Token, const API_DatabaseInfo* database)
{
    if (database == nullptr)
        return APIERR_BADPARS;
    HostModel::Project& project = TheHost().project;
    const HostModel::Database* found = project.FindDatabase(database->databaseUnId);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    if (found->type != HostModel::WindowType::Layout && found->type != HostModel::WindowType::MasterLayout)
        return APIERR_BADPARS;
    const API_Guid guid = found->guid;
    for (const auto& [layout, settings] : project.layoutBook.settings)
        if (settings.master == guid && project.FindDatabase(layout) != nullptr)
            return APIERR_BADPARS;
    std::vector<API_Guid> drawn;
    for (const HostModel::Element& element : project.elements.All())
        if (element.database == guid)
            drawn.push_back(element.record.header.guid);
    project.elements.Remove(drawn);
    std::vector<API_Guid> items;
    for (const HostModel::NavigatorItem& item : project.navigator.items)
        if (item.database == guid)
            items.push_back(item.guid);
    for (const API_Guid& item : items)
        project.navigator.Remove(item);
    project.layoutBook.settings.erase(guid);
    std::erase_if(project.databases, [&guid](const HostModel::Database& d) { return d.guid == guid; });
    if (const HostModel::Database* floorPlan = project.FindDatabaseOfType(HostModel::WindowType::FloorPlan);
        project.currentDatabase == guid && floorPlan != nullptr)
        project.currentDatabase = floorPlan->guid;
    return NoError;
}

// A clone of a Project Map view in the View Map: it shows the same database and follows its
// source's name and settings until it is made independent.
GSErrCode HostNavigatorItemCloneToViewMap(API_Token, const API_Guid* source, const API_Guid* parent, API_Guid* created)
{
    if (source == nullptr || created == nullptr)
        return APIERR_BADPARS;
    HostModel::Navigator& navigator = TheHost().project.navigator;
    const HostModel::NavigatorItem* found = navigator.Find(*source);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    if (found->map != API_ProjectMap || HostModel::IsNavigatorContainer(found->type))
        return APIERR_BADPARS;
    HostModel::NavigatorItem clone = *found;
    if (const GSErrCode placed = ViewMapParent(parent, clone.parent); placed != NoError)
        return placed;
    clone.guid = GSGuid2APIGuid(GS::Guid::Generate());
    clone.map = API_PublicViewMap;
    clone.customId = clone.customName = clone.independent = false;
    *created = clone.guid;
    navigator.items.push_back(std::move(clone));
    return NoError;
}

// A new View Map item after the previous one or last under the parent; the identifier is
// written into the record. The development host makes folders only, which need no view
// settings.
GSErrCode HostNavigatorViewItemCreate(API_Token, API_NavigatorItem* item, const API_NavigatorView* view, const API_Guid* parent,
                                      const API_Guid* previous)
{
    if (item == nullptr || view != nullptr || item->itemType != API_FolderNavItem || item->mapId != API_PublicViewMap)
        return APIERR_BADPARS;
    HostModel::NavigatorItem folder;
    folder.name = Utf8TextOf(item->uName);
    if (folder.name.empty())
        return APIERR_BADPARS;
    if (const GSErrCode placed = ViewMapParent(parent, folder.parent); placed != NoError)
        return placed;
    folder.guid = GSGuid2APIGuid(GS::Guid::Generate());
    folder.type = API_FolderNavItem;
    folder.map = API_PublicViewMap;
    folder.customName = item->customName;
    HostModel::Navigator& navigator = TheHost().project.navigator;
    navigator.items.push_back(folder);
    if (previous != nullptr) {
        const API_Guid under = navigator.ParentOf(navigator.items.back());
        if (!navigator.Move(folder.guid, under, previous)) {
            navigator.Remove(folder.guid);
            return APIERR_BADPARS;
        }
    }
    item->guid = folder.guid;
    return NoError;
}

}  // namespace HostImplementation
