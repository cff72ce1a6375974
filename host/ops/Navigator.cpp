// Host operations of the navigator: its items, and opening the views they stand for.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

#include <algorithm>
#include <cstring>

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

}  // namespace

GSErrCode HostNavigatorItemGet(API_Token token, const API_Guid* guid, API_NavigatorItem* item)
{
    if (guid == nullptr || item == nullptr)
        return APIERR_BADPARS;
    const HostModel::Project& project = TheHost().project;
    const HostModel::NavigatorItem* found = project.navigator.Find(*guid);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    ZeroFill(*item);
    item->guid = found->guid;
    CopyText(found->name, item->uName);
    GS::UniString(found->id.c_str(), CC_UTF8).CopyToCharBuffer(item->uiId, sizeof item->uiId, CC_Default);
    item->itemType = found->type;
    item->mapId = found->map;
    item->floorNum = found->type == API_StoryNavItem ? found->storyIndex : 0;
    if (const HostModel::Database* database = DatabaseOf(project, *found)) {
        item->db.typeID = static_cast<API_WindowTypeID>(database->type);
        item->db.databaseUnId = database->guid;
        HostDatabaseInfoGet(token, &item->db);
        if (found->type == API_StoryNavItem)
            item->db.index = found->storyIndex;
    }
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

}  // namespace HostImplementation
