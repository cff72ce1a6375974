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
    // The floor plan's index is the story it shows.
    if (database.type == HostModel::WindowType::FloorPlan)
        info.index = TheHost().project.currentStory;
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
    HostModel::Project& project = TheHost().project;
    // The floor plan stands on the story the record's index names.
    if (found->type == HostModel::WindowType::FloorPlan) {
        if (!project.stories.empty()) {
            const bool known = std::any_of(project.stories.begin(), project.stories.end(),
                                           [database](const HostModel::Story& story) { return story.index == database->index; });
            if (!known)
                return APIERR_BADPARS;
            project.currentStory = static_cast<Int16>(database->index);
        }
    }
    project.currentDatabase = found->guid;
    return NoError;
}

// An independent database of the types an add-on may make; the source element of a linked
// view is not taken. A layout made this way has no master and goes to the Layout Book's
// default place. A 3D Document starts from what the 3D window shows and the defaults.
GSErrCode HostDatabaseCreate(API_Token, API_DatabaseInfo* database, const API_Guid* sourceElement, Int32 /*flags*/)
{
    if (database == nullptr || sourceElement != nullptr)
        return APIERR_BADPARS;
    switch (database->typeID) {
        case APIWind_DetailID:
        case APIWind_LayoutID:
        case APIWind_MasterLayoutID:
        case APIWind_WorksheetID:
        case APIWind_DocumentFrom3DID: break;
        default: return APIERR_BADPARS;
    }
    auto text = [](const API_UniCharBuffer256& buffer) {
        std::size_t length = 0;
        while (length < 256 && buffer[length] != u'\0')
            ++length;
        return GS::Utf16ToUtf8(std::u16string_view(buffer, length));
    };
    HostModel::Database created;
    created.guid = GSGuid2APIGuid(GS::Guid::Generate());
    created.type = static_cast<HostModel::WindowType>(database->typeID);
    created.name = text(database->name);
    created.referenceId = text(database->ref);
    if (created.name.empty())
        return APIERR_BADPARS;
    HostModel::Project& project = TheHost().project;
    // It comes with the navigator item that opens it, and a layout's or master's settings.
    HostModel::AddCreatedDatabase(project, created);
    if (created.type == HostModel::WindowType::Document3D)
        project.documents3D.documents.push_back(HostModel::NewDocument3D(project, created.guid));
    Fill(created, *database);
    return NoError;
}

}  // namespace HostImplementation
