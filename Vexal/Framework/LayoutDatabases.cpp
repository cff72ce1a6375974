/*
 * Asks the host for its layout and master layout lists and answers identifiers or a completed
 * record. A lookup by name runs through one template that fetches records in list order until a
 * name equals the wanted one. A new layout is found by difference: take ListLayoutDatabaseIds
 * before creating it, then hand that list to FindNewLayoutDatabaseId.
 */
#include "Vexal/Framework/LayoutDatabases.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/DatabaseExecution.hpp"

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
    // A list that fails and a name that is absent give the same empty answer.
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
    // Converted by the same call as in FindLayoutDatabaseByName, so identifiers from both can be
    // compared.
    for (const API_Guid& unId : layouts)
        ids.Push(GetDatabaseIdFromInfo(DatabaseOfType(APIWind_LayoutID, unId)));
    return ids;
}

GS::Optional<API_Guid> FindNewLayoutDatabaseId(const GS::Array<API_Guid>& listedBefore)
{
    // With an empty earlier list, the first layout listed counts as new.
    for (const API_Guid& id : ListLayoutDatabaseIds())
        if (!listedBefore.Contains(id))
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
