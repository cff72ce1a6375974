// Host operations of the databases: the current one, their records, switching between them.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

#include <algorithm>
#include <cstring>

namespace HostImplementation {

using DevHost::TheHost;

namespace {

void CopyName(const std::string& utf8, API_UniCharBuffer256& buffer)
{
    const std::u16string units = GS::Utf8ToUtf16(utf8);
    std::memset(buffer, 0, sizeof buffer);
    std::memcpy(buffer, units.data(), std::min<std::size_t>(units.size(), 255) * sizeof(char16_t));
}

void Fill(const HostModel::Database& database, API_DatabaseInfo& info)
{
    ZeroFill(info);
    info.typeID = static_cast<API_WindowTypeID>(database.type);
    info.databaseUnId = database.guid;
    CopyName(database.name, info.name);
    CopyName(database.referenceId, info.ref);
}

// The floor plan and the 3D model are named by their type; the others by their identifier.
const HostModel::Database* Named(const API_DatabaseInfo& info)
{
    const HostModel::Project& project = TheHost().project;
    if (info.typeID == APIWind_FloorPlanID || info.typeID == APIWind_3DModelID)
        return project.FindDatabaseOfType(static_cast<HostModel::WindowType>(info.typeID));
    const HostModel::Database* database = project.FindDatabase(info.databaseUnId);
    if (database == nullptr || (info.typeID != API_ZombieWindowID && static_cast<Int32>(database->type) != info.typeID))
        return nullptr;
    return database;
}

}  // namespace

GSErrCode HostCurrentDatabaseGet(API_Token, API_DatabaseInfo* database)
{
    if (database == nullptr)
        return APIERR_BADPARS;
    const HostModel::Database* current = TheHost().project.FindDatabase(TheHost().project.currentDatabase);
    if (current == nullptr)
        return APIERR_GENERAL;
    Fill(*current, *database);
    return NoError;
}

GSErrCode HostDatabaseInfoGet(API_Token, API_DatabaseInfo* database)
{
    if (database == nullptr)
        return APIERR_BADPARS;
    const HostModel::Database* found = Named(*database);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    Fill(*found, *database);
    return NoError;
}

GSErrCode HostDatabaseMakeCurrent(API_Token, const API_DatabaseInfo* database)
{
    if (database == nullptr)
        return APIERR_BADPARS;
    const HostModel::Database* found = Named(*database);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    TheHost().project.currentDatabase = found->guid;
    return NoError;
}

}  // namespace HostImplementation
