#include "Vexal/Framework/LayoutDatabases.hpp"

#include "HostOperations.hpp"
#include "Records/LayoutBook.hpp"
#include "Records/Navigator.hpp"
#include "Vexal/Framework/DatabaseExecution.hpp"

#include <unordered_set>

namespace {

API_DatabaseInfo DatabaseOfType(API_WindowTypeID type, const API_Guid& unId)
{
    API_DatabaseInfo database;
    ZeroFill(database);
    database.typeID = type;
    database.databaseUnId = unId;
    return database;
}

// The first database of the host's list, completed as the type, whose name is the given one.
template <typename List>
GS::Optional<API_DatabaseInfo> FindByName(const List& list, API_WindowTypeID type, const GS::UniString& name)
{
    GS::Array<API_Guid> ids;
    if (list(&ids) != NoError)
        return std::nullopt;
    for (const API_Guid& id : ids) {
        API_DatabaseInfo database = DatabaseOfType(type, id);
        if (HostDatabaseInfoGet(&database) != NoError)
            continue;
        if (GS::UniString(database.name) == name)
            return database;
    }
    return std::nullopt;
}

}  // namespace

GS::Array<API_Guid> ListLayoutDatabaseIds()
{
    GS::Array<API_Guid> ids;
    GS::Array<API_Guid> layouts;
    if (HostLayoutDatabaseList(&layouts) != NoError)
        return ids;
    for (const API_Guid& unId : layouts)
        ids.Push(GetDatabaseIdFromInfo(DatabaseOfType(APIWind_LayoutID, unId)));
    return ids;
}

GS::Optional<API_Guid> FindNewLayoutDatabaseId(const GS::Array<API_Guid>& listedBefore)
{
    // A set, so that the look-up costs the two lists' length rather than their product.
    const std::unordered_set<API_Guid> before(listedBefore.begin(), listedBefore.end());
    for (const API_Guid& id : ListLayoutDatabaseIds())
        if (!before.contains(id))
            return id;
    return std::nullopt;
}

GS::Optional<API_Guid> FindLayoutDatabaseByName(const GS::UniString& name)
{
    const GS::Optional<API_DatabaseInfo> found = FindByName(HostLayoutDatabaseList, APIWind_LayoutID, name);
    if (!found.has_value())
        return std::nullopt;
    return GetDatabaseIdFromInfo(*found);
}

GS::Optional<API_DatabaseInfo> FindMasterLayoutDatabaseByName(const GS::UniString& name)
{
    return FindByName(HostMasterLayoutDatabaseList, APIWind_MasterLayoutID, name);
}

bool IsMasterLayoutDatabase(const API_Guid& database)
{
    API_NavigatorItem pattern;
    ZeroFill(pattern);
    pattern.mapId = API_LayoutMap;
    pattern.itemType = API_MasterLayoutNavItem;
    pattern.db.databaseUnId = database;
    GS::Array<API_NavigatorItem> items;
    if (HostNavigatorItemSearch(&pattern, &items) != NoError)
        return false;
    for (const API_NavigatorItem& item : items)
        if (item.itemType == API_MasterLayoutNavItem)
            return true;
    return false;
}

GS::HashTable<GS::UniString, GS::UniString> ReadLayoutCustomScheme(GSErrCode* readError)
{
    GS::HashTable<GS::UniString, GS::UniString> table;
    API_LayoutBookCustomScheme scheme;
    const GSErrCode err = HostLayoutBookCustomSchemeGet(&scheme);
    if (readError != nullptr)
        *readError = err;
    if (err != NoError)
        return table;
    for (const auto& [key, name] : scheme.customFieldNames)
        table.Put(APIGuidToString(key), name);
    return table;
}
