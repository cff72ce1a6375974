// Reading and editing the navigator's trees: the tree of a map, the databases items show, and
// moving, renaming and deleting items.

#include "Vexal/Commands/NavigatorCommands.hpp"

#include "HostOperations.hpp"
#include "Records/LayoutBook.hpp"
#include "Records/Navigator.hpp"
#include "Vexal/Framework/BatchExecution.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/DatabaseExecution.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"
#include "Vexal/Framework/TextBufferReaders.hpp"

#include "GSRoot/Array.hpp"

#include <iterator>
#include <string>
#include <utility>

namespace {

// Serves five commands that work on navigator items named by guid. Each looks its item up in the
// host when it runs, and nothing is kept between calls but the constant tables here. The tree
// command goes from a map name to the map's set, from the set to its root item, and then down
// through the children by recursion. The database and delete commands take a list and answer entry
// by entry through DatabaseIdOfItem and DeleteItem, so one bad entry does not stop the rest. Move
// runs inside an undoable host command; rename and delete call the host directly.
struct MapName {
    const char* name;
    API_NavigatorMapID map;
};

// The names must match the enum in GetNavigatorItemTreeCommand's input schema. A name that is in
// the schema but not here is not refused: it silently falls back to the public view map.
constexpr MapName kMapNames[] = {
    {"ProjectMap", API_ProjectMap},
    {"PublicViewMap", API_PublicViewMap},
    {"LayoutBook", API_LayoutMap},
    {"PublisherSets", API_PublisherSets},
};

// Indexed by the item type's number.
constexpr const char* kItemTypeNames[] = {
    "UndefinedItem",   "ProjectItem",      "StoryItem",        "SectionItem",  "DetailDrawingItem",     "PerspectiveItem",
    "AxonometryItem",  "ListItem",         "ScheduleItem",     "TocItem",      "CameraItem",            "CameraSetItem",
    "InfoItem",        "HelpItem",         "LayoutItem",       "MasterLayoutItem", "BookItem",          "MasterFolderItem",
    "SubSetItem",      "TextListItem",     "ElevationItem",    "InteriorElevationItem", "WorksheetDrawingItem", "DocumentFrom3DItem",
    "FolderItem",      "DrawingItem",
};

// Gives {"databaseId"} or an error object, never both, so the caller can push the result as it is.
// The database comes from the db record the host fills into the item.
GS::ObjectState DatabaseIdOfItem(const GS::ObjectState& entry)
{
    const API_Guid guid = GetGuidFromField(entry, "navigatorItemId");
    if (guid == APINULLGuid)
        return CreateErrorResponse(APIERR_BADPARS, "navigatorItemId is corrupt or missing");
    API_NavigatorItem item;
    ZeroFill(item);
    if (const GSErrCode err = HostNavigatorItemGet(&guid, &item); err != NoError)
        return CreateErrorResponse(err, "Failed to get navigator item from guid");
    const API_Guid database = GetDatabaseIdFromInfo(item.db);
    // Reading the item can succeed while it has no database; this turns the null id into an error
    // entry instead of handing it out as a real one.
    if (database == APINULLGuid)
        return CreateErrorResponse(APIERR_BADPARS, "Navigator item {navigatorItem.itemType} has no associated database");
    return CreateIdObjectState("databaseId", database);
}

// The item is read first because its type decides which host call deletes it. Every way out gives
// an execution result, so a failure stays in its own entry.
GS::ObjectState DeleteItem(const GS::ObjectState& entry)
{
    static const char* const kSubsetMessage = "Deleting layout subsets is not supported by the ArchiCAD API.";
    const API_Guid guid = GetGuidFromField(entry, "navigatorItemId");
    if (guid == APINULLGuid)
        return CreateFailedExecutionResult(APIERR_BADPARS, "navigatorItemId is corrupt or missing.");
    API_NavigatorItem item;
    ZeroFill(item);
    if (const GSErrCode err = HostNavigatorItemGet(&guid, &item); err != NoError)
        return CreateFailedExecutionResult(err, "Failed to get navigator item.");
    GSErrCode err = NoError;
    switch (item.itemType) {
        case API_LayoutNavItem:
        // Layouts and master layouts are removed by deleting the database behind them, not the
        // navigator item; both cases share this call.
        case API_MasterLayoutNavItem: err = HostDatabaseDelete(&item.db); break;
        // Returns before any host delete is tried, so a subset is left untouched.
        case API_SubSetNavItem: return CreateFailedExecutionResult(APIERR_NOTOFFERED, kSubsetMessage);
        default: err = HostNavigatorItemDelete(&item, 1); break;
    }
    if (err == APIERR_NOTOFFERED)
        return CreateFailedExecutionResult(APIERR_NOTOFFERED, kSubsetMessage);
    if (err != NoError)
        return CreateFailedExecutionResult(err, "Failed to delete navigator item.");
    return CreateSuccessfulExecutionResult();
}

}  // namespace

// The first entry with an equal name wins: "LayoutBook" is compared with two other names, then
// matches the third entry and gives API_LayoutMap. A name that matches nothing gives the public
// view map, so callers get no sign of a misspelt name.
API_NavigatorMapID GetNavigatorMapIdFromName(const GS::UniString& name)
{
    for (const MapName& entry : kMapNames)
        if (name == entry.name)
            return entry.map;
    return API_PublicViewMap;
}

// The returned text is a constant, so the caller need not free or copy it. Type number 2 gives
// "StoryItem".
const char* GetNavigatorItemTypeName(API_NavigatorItemTypeID type)
{
    const auto index = static_cast<Int32>(type);
    // The table holds 26 names, so 0 to 25 are valid and 26 already gives "UnknownItem". The check
    // has to come before the indexing, as a type number beyond the table would read past its end.
    if (index < 0 || index >= static_cast<Int32>(std::size(kItemTypeNames)))
        return "UnknownItem";
    return kItemTypeNames[index];
}

// Builds the object for one item and, through recursion, for everything below it. The map is
// handed down unchanged, because the host is asked for children by item and map together.
GS::ObjectState NavigatorItemToObjectState(const API_NavigatorItem& item, API_NavigatorMapID map)
{
    GS::ObjectState object;
    object.Add("type", GetNavigatorItemTypeName(item.itemType));
    object.Add("name", GS::UniString(item.uName));
    object.Add("navigatorItemId", GS::ObjectState("guid", APIGuidToString(item.guid)));
    // Only stories carry a prefix, their floor number as text: floor -1 gives "-1". For other
    // types the member is still present but empty.
    object.Add("prefix", item.itemType == API_StoryNavItem ? GS::UniString(std::to_string(item.floorNum).c_str(), CC_UTF8) : GS::UniString());
    object.Add("uiId", GS::UniString(item.uiId, CC_Default));
    object.Add("customUiId", item.customUiId);
    object.Add("customName", item.customName);
    object.Add("isIndependent", item.isIndependent);
    // The item is const, so the map is set on a copy, which then serves as the parent in the query
    // for children.
    API_NavigatorItem parent = item;
    parent.mapId = map;
    GS::Array<API_NavigatorItem> children;
    // A failed query is treated like an item without children: the object is returned without a
    // "children" member, and no error reaches the answer.
    if (HostNavigatorItemChildrenGet(&parent, &children) != NoError || children.IsEmpty())
        return object;
    GS::Array<GS::ObjectState> written;
    for (const API_NavigatorItem& child : children) {
        GS::ObjectState entry;
        // Each child is wrapped in its own {"navigatorItem": ...} object, so the entries of
        // "children" have one more level than the item itself.
        entry.Add("navigatorItem", NavigatorItemToObjectState(child, map));
        written.Push(std::move(entry));
    }
    object.Add("children", written);
    return object;
}

// ---- GetNavigatorItemTree

GetNavigatorItemTreeCommand::GetNavigatorItemTreeCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetNavigatorItemTreeCommand::GetCommandName() const
{
    return "GetNavigatorItemTree";
}

GS::Optional<GS::UniString> GetNavigatorItemTreeCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "navigatorMapId": {"type": "string", "enum": ["PublicViewMap", "ProjectMap", "LayoutBook", "PublisherSets"], "description": "The navigator map to retrieve."}
    },
    "additionalProperties": false,
    "required": ["navigatorMapId"]
})");
}

// Three steps that depend on each other: the set gives the root's guid, the guid gives the root
// item, and the root starts the recursion. A failure in either of the first two ends the command
// with an error and no partial tree.
GS::ObjectState GetNavigatorItemTreeCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::UniString mapName;
    parameters.Get("navigatorMapId", mapName);
    const API_NavigatorMapID map = GetNavigatorMapIdFromName(mapName);
    API_NavigatorSet set;
    ZeroFill(set);
    // Must be set before the call below, since it tells the host which map's set is wanted.
    set.mapId = map;
    // Only the set at index 0 is read, so the answer holds a single root.
    Int32 setIndex = 0;
    if (const GSErrCode err = HostNavigatorSetGet(&set, &setIndex); err != NoError)
        return CreateErrorResponse(err, "Failed to get navigator set.");
    API_NavigatorItem root;
    ZeroFill(root);
    if (const GSErrCode err = HostNavigatorItemGet(&set.rootGuid, &root); err != NoError)
        return CreateErrorResponse(err, "Failed to get root navigator item.");
    GS::ObjectState answer;
    answer.Add("navigatorItemTree", NavigatorItemToObjectState(root, map));
    return answer;
}

// ---- GetDatabaseIdFromNavigatorItemId

GetDatabaseIdFromNavigatorItemIdCommand::GetDatabaseIdFromNavigatorItemIdCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetDatabaseIdFromNavigatorItemIdCommand::GetCommandName() const
{
    return "GetDatabaseIdFromNavigatorItemId";
}

GS::Optional<GS::UniString> GetDatabaseIdFromNavigatorItemIdCommand::GetInputSchema() const
{
    return OneMemberSchema("navigatorItemIds", "NavigatorItemIds");
}

GS::Optional<GS::UniString> GetDatabaseIdFromNavigatorItemIdCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("databases", "Databases");
}

// The answers stand in the order of the ids, one each, with errors in place; a caller can pair
// them by position.
GS::ObjectState GetDatabaseIdFromNavigatorItemIdCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::Array<GS::ObjectState> answers;
    for (const GS::ObjectState& entry : GetObjectListFromField(parameters, "navigatorItemIds"))
        answers.Push(DatabaseIdOfItem(entry));
    GS::ObjectState answer;
    answer.Add("databases", answers);
    return answer;
}

// ---- MoveNavigatorItem

MoveNavigatorItemCommand::MoveNavigatorItemCommand() : CommandBase(kUsesCommonSchema) {}

GS::String MoveNavigatorItemCommand::GetCommandName() const
{
    return "MoveNavigatorItem";
}

GS::Optional<GS::UniString> MoveNavigatorItemCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "navigatorItemIdToMove": {"$ref": "#/NavigatorItemId", "description": "The navigator item to move."},
        "parentNavigatorItemId": {"$ref": "#/NavigatorItemId", "description": "The new parent of the item."},
        "previousNavigatorItemId": {"$ref": "#/NavigatorItemId", "description": "The sibling after which the item goes. Optional; left out, Archicad chooses the place."}
    },
    "additionalProperties": false,
    "required": ["navigatorItemIdToMove", "parentNavigatorItemId"]
})");
}

GS::Optional<GS::UniString> MoveNavigatorItemCommand::GetDocumentedResponseSchema() const
{
    return DefinitionSchema("ExecutionResult");
}

// Checks the two required ids before the host is called, then does the move as one undoable
// command under the title below.
GS::ObjectState MoveNavigatorItemCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::ObjectState itemId;
    GS::ObjectState parentId;
    if (!GetOptionalObject(parameters, "navigatorItemIdToMove", itemId) || !GetOptionalObject(parameters, "parentNavigatorItemId", parentId))
        return CreateFailedExecutionResult(APIERR_BADPARS, "navigatorItemIdToMove and parentNavigatorItemId are required.");
    const API_Guid item = GetGuidFromObjectState(itemId);
    const API_Guid parent = GetGuidFromObjectState(parentId);
    GS::ObjectState previousId;
    const bool hasPrevious = GetOptionalObject(parameters, "previousNavigatorItemId", previousId);
    // Runs even when no sibling was given; the value is used only if hasPrevious is true.
    const API_Guid previous = GetGuidFromObjectState(previousId);
    // The move's code is the step's: a refused move leaves nothing behind.
    const GS::UniString title("MoveNavigatorItemCommand");
    // The body captures the guids by reference, so it must run before this method returns. A null
    // third argument stands for "no sibling given"; passing the address of the unused guid instead
    // would name a sibling nobody asked for.
    const API_UndoableCommandBody body = [&] { return HostNavigatorItemMove(&item, &parent, hasPrevious ? &previous : nullptr); };
    if (const GSErrCode err = HostUndoableCommandRun(&title, &body); err != NoError)
        return CreateFailedExecutionResult(err, "Failed to move navigator item.");
    return CreateSuccessfulExecutionResult();
}

// ---- RenameNavigatorItem

RenameNavigatorItemCommand::RenameNavigatorItemCommand() : CommandBase(kUsesCommonSchema) {}

GS::String RenameNavigatorItemCommand::GetCommandName() const
{
    return "RenameNavigatorItem";
}

GS::Optional<GS::UniString> RenameNavigatorItemCommand::GetInputSchema() const
{
    // Only the item's id is required. A request with neither newName nor newId still passes, and
    // the item is written back with the name it had.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "navigatorItemId": {"$ref": "#/NavigatorItemId", "description": "The navigator item to rename."},
        "newName": {"type": "string", "description": "The new name of the item."},
        "newId": {"type": "string", "description": "The new ID of the item; takes effect on layouts only."}
    },
    "additionalProperties": false,
    "required": ["navigatorItemId"]
})");
}

GS::Optional<GS::UniString> RenameNavigatorItemCommand::GetDocumentedResponseSchema() const
{
    return DefinitionSchema("ExecutionResult");
}

// The name is changed first and the layout ID second, each with its own host call. If the ID step
// fails, the answer is an error although the name has already been changed.
GS::ObjectState RenameNavigatorItemCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::ObjectState itemId;
    if (!GetOptionalObject(parameters, "navigatorItemId", itemId))
        return CreateFailedExecutionResult(APIERR_BADPARS, "navigatorItemId is required.");
    const API_Guid guid = GetGuidFromObjectState(itemId);
    API_NavigatorItem item;
    ZeroFill(item);
    if (const GSErrCode err = HostNavigatorItemGet(&guid, &item); err != NoError)
        return CreateFailedExecutionResult(err, "Failed to get navigator item.");
    // A missing or empty newName keeps the current name and leaves customName as the host gave it.
    if (GS::UniString newName; parameters.Get("newName", newName) && !newName.IsEmpty()) {
        GetStringFieldAsUniCharBuffer256(parameters, "newName", item.uName);
        item.customName = true;
    }
    // Takes the whole item record, which is why it was read from the host above and only the name
    // members were altered.
    if (const GSErrCode err = HostNavigatorItemChange(&item); err != NoError)
        return CreateFailedExecutionResult(err, "Failed to rename navigator item.");
    // Unlike newName, an empty newId is not filtered out here.
    if (GS::UniString newId; parameters.Get("newId", newId)) {
        API_LayoutInfo settings;
        ZeroFill(settings);
        // Set up before the settings are read, so the custom data is released on every way out,
        // including the early return below. The zero fill comes first so that the pointer is null
        // if the read fills in nothing.
        const ScopeExitAction releaseCustomData([&settings] { DeleteLayoutCustomData(settings.customData); });
        // Only a layout's database has layout settings; for other items the ID stays.
        if (HostLayoutSettingsGet(&settings, &item.db.databaseUnId) == NoError) {
            // The settings just read are changed in two members and written back whole, which
            // keeps the layout's other settings as they were.
            GetStringFieldAsCharBuffer256(parameters, "newId", settings.customLayoutNumber);
            settings.customLayoutNumbering = true;
            // A refused write is no success: the ID did not change.
            if (const GSErrCode err = HostLayoutSettingsSet(&settings, &item.db.databaseUnId); err != NoError)
                return CreateFailedExecutionResult(err, "Failed to change layout ID.");
        }
    }
    return CreateSuccessfulExecutionResult();
}

// ---- DeleteNavigatorItems

DeleteNavigatorItemsCommand::DeleteNavigatorItemsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String DeleteNavigatorItemsCommand::GetCommandName() const
{
    return "DeleteNavigatorItems";
}

GS::Optional<GS::UniString> DeleteNavigatorItemsCommand::GetInputSchema() const
{
    return OneMemberSchema("navigatorItemIds", "NavigatorItemIds");
}

GS::Optional<GS::UniString> DeleteNavigatorItemsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("executionResults", "ExecutionResults");
}

// Entries are handled one after another, and each item is looked up only when its turn comes,
// after the earlier deletions. The order of the ids can therefore matter when one item lies inside
// another. A failed entry undoes none of those before it.
GS::ObjectState DeleteNavigatorItemsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::Array<GS::ObjectState> answers;
    for (const GS::ObjectState& entry : GetObjectListFromField(parameters, "navigatorItemIds"))
        answers.Push(DeleteItem(entry));
    GS::ObjectState answer;
    answer.Add("executionResults", answers);
    return answer;
}
