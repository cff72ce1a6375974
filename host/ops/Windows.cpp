// Host operations of the windows and their views.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"
#include "ops/WindowModel.hpp"

namespace HostImplementation {

using DevHost::TheHost;

// Bringing the 3D window to the front, or rebuilding its view, builds its model anew (see
// Host::RequestWindowModel for when).
void BuildWindowModel(DevHost::Host& host)
{
    host.RequestWindowModel();
}

namespace {

bool FrontIs3D(const DevHost::Host& host)
{
    const HostModel::Database* front = host.project.FindDatabase(host.project.frontWindow);
    return front != nullptr && front->type == HostModel::WindowType::Model3D;
}

}  // namespace

GSErrCode HostCurrentWindowGet(API_Token, API_WindowInfo* window)
{
    if (window == nullptr)
        return APIERR_BADPARS;
    const HostModel::Database* front = TheHost().project.FindDatabase(TheHost().project.frontWindow);
    if (front == nullptr)
        return APIERR_GENERAL;
    ZeroFill(*window);
    window->typeID = static_cast<API_WindowTypeID>(front->type);
    window->databaseUnId = front->guid;
    return NoError;
}

GSErrCode HostCurrentWindowSet(API_Token, const API_WindowInfo* window)
{
    if (window == nullptr)
        return APIERR_BADPARS;
    DevHost::Host& host = TheHost();
    HostModel::Project& project = host.project;
    // The floor plan and the 3D window are unique: their type names them. Others are named by
    // their database.
    const HostModel::Database* target = nullptr;
    if (window->typeID == APIWind_FloorPlanID || window->typeID == APIWind_3DModelID)
        target = project.FindDatabaseOfType(static_cast<HostModel::WindowType>(window->typeID));
    else
        target = project.FindDatabase(window->databaseUnId);
    if (target == nullptr)
        return APIERR_BADPARS;
    // The 3D window coming to the front generates its model when it has none or was behind.
    const bool comesToFront = !FrontIs3D(host);
    // The window in front shows the current database.
    project.frontWindow = target->guid;
    project.currentDatabase = target->guid;
    if (target->type == HostModel::WindowType::Model3D && (comesToFront || host.windowModel == nullptr))
        BuildWindowModel(host);
    return NoError;
}

GSErrCode HostViewRebuild(API_Token, bool regenerate)
{
    DevHost::Host& host = TheHost();
    host.viewRebuilds.push_back({regenerate, host.project.frontWindow});
    if (FrontIs3D(host))
        BuildWindowModel(host);
    return NoError;
}

}  // namespace HostImplementation
