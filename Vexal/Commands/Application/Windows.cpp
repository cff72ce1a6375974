// "ChangeWindow": brings a navigator item's view, or a window of a type, to the front.

#include "Vexal/Commands/ApplicationCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/DatabaseExecution.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

#include <algorithm>
#include <string>

namespace {

// Containers and folders of the navigator: they have no view to open.
constexpr API_NavigatorItemTypeID kItemTypesWithoutView[] = {
    API_UndefinedNavItem, API_ProjectNavItem,      API_CameraSetNavItem, API_InfoNavItem,   API_HelpNavItem,
    API_BookNavItem,      API_MasterFolderNavItem, API_SubSetNavItem,    API_FolderNavItem,
};

bool HasView(API_NavigatorItemTypeID type)
{
    return std::find(std::begin(kItemTypesWithoutView), std::end(kItemTypesWithoutView), type) == std::end(kItemTypesWithoutView);
}

GS::ObjectState Failed(GSErrCode code, const char* message)
{
    return CreateFailedExecutionResult(code, GS::UniString(message));
}

GS::ObjectState OpenNavigatorItemView(const GS::ObjectState& navigatorItemId)
{
    const API_Guid guid = GetGuidFromObjectState(navigatorItemId);
    if (guid == APINULLGuid)
        return Failed(APIERR_BADPARS, "navigatorItemId is corrupt or missing");
    API_NavigatorItem item;
    ZeroFill(item);
    if (const GSErrCode err = HostNavigatorItemGet(&guid, &item); err != NoError)
        return Failed(err, "Failed to get navigator item from guid");
    if (!HasView(item.itemType))
        return Failed(APIERR_BADPARS, "navigatorItemId must be a view or viewpoint; got a container or folder");
    const std::string guidText = APIGuidToString(guid).ToCStr(CC_Default);
    if (const GSErrCode err = HostNavigatorViewOpen(guidText.c_str()); err != NoError)
        return Failed(err, "Failed to activate the view");
    return CreateSuccessfulExecutionResult();
}

// The floor plan on the story asked for. Reading the floor plan's database fills in the story
// it shows now, so the story asked for goes into the record again before it is made current.
// Whether that switch worked is not looked at: bringing the window to the front decides.
GS::ObjectState OpenFloorPlanOnStory(Int32 storyIndex)
{
    API_DatabaseInfo floorPlan;
    ZeroFill(floorPlan);
    floorPlan.typeID = APIWind_FloorPlanID;
    floorPlan.index = storyIndex;
    if (HostDatabaseInfoGet(&floorPlan) == NoError) {
        floorPlan.index = storyIndex;
        HostDatabaseMakeCurrent(&floorPlan);
    }
    API_WindowInfo window;
    ZeroFill(window);
    window.typeID = APIWind_FloorPlanID;
    window.index = storyIndex;
    window.databaseUnId = floorPlan.databaseUnId;
    if (const GSErrCode err = HostCurrentWindowSet(&window); err != NoError)
        return Failed(err, "Failed to change active story.");
    return CreateSuccessfulExecutionResult();
}

}  // namespace

ChangeWindowCommand::ChangeWindowCommand() : CommandBase(kUsesCommonSchema) {}

GS::String ChangeWindowCommand::GetCommandName() const
{
    return "ChangeWindow";
}

GS::Optional<GS::UniString> ChangeWindowCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "$ref": "#/NavigatorItemIdOrDatabaseIdAndWindowType"
})");
}

GS::Optional<GS::UniString> ChangeWindowCommand::GetDocumentedResponseSchema() const
{
    return GS::UniString(R"({
    "$ref": "#/ExecutionResult"
})");
}

GS::ObjectState ChangeWindowCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // A navigator item names its view completely: whatever else the request says is not read.
    if (GS::ObjectState navigatorItemId; parameters.Get("navigatorItemId", navigatorItemId))
        return OpenNavigatorItemView(navigatorItemId);

    GS::UniString windowTypeName;
    if (!parameters.Get("windowType", windowTypeName))
        return Failed(APIERR_BADPARS, "Missing parameter: windowType.");
    const Int32 windowType = GetWindowTypeFromName(windowTypeName);
    if (windowType == 0)
        return Failed(APIERR_BADPARS, "Invalid parameter: windowType.");
    API_WindowInfo window;
    ZeroFill(window);
    window.typeID = static_cast<API_WindowTypeID>(windowType);

    // A story names the floor plan's database; "databaseId" is not read then.
    if (Int32 storyIndex = 0; parameters.Get("storyIndex", storyIndex)) {
        if (windowType != APIWind_FloorPlanID)
            return Failed(APIERR_BADPARS, "storyIndex is only valid when windowType is 'FloorPlan'.");
        return OpenFloorPlanOnStory(storyIndex);
    }

    if (GS::ObjectState databaseId; parameters.Get("databaseId", databaseId)) {
        API_DatabaseInfo database = GetDatabaseInfoFromId(GetGuidFromObjectState(databaseId));
        if (const GSErrCode err = HostDatabaseInfoGet(&database); err != NoError)
            return Failed(err, "Failed to resolve target database.");
        if (database.typeID != window.typeID)
            return Failed(APIERR_BADPARS, "databaseId does not belong to the requested windowType.");
        if (const GSErrCode err = HostDatabaseMakeCurrent(&database); err != NoError)
            return Failed(err, "Failed to change current database.");
        window.typeID = database.typeID;
        window.index = database.index;
        window.databaseUnId = database.databaseUnId;
    }

    if (const GSErrCode err = HostCurrentWindowSet(&window); err != NoError)
        return Failed(err, "Failed to change the window!");
    return CreateSuccessfulExecutionResult();
}
