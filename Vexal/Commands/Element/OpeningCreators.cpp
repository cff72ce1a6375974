// Creating doors and windows in walls (each with its main marker and its library part's
// parameters) and openings in any element that can host one, each request in one undo step and
// notification batch. How an opening is made differs by host version (Openings.PerVersion.cpp,
// ClassicOpenings.PerVersion.cpp); its schema and size check are shared here.

#include "Vexal/Commands/ElementCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/ElementNotifications/ElementNotificationService.hpp"
#include "Vexal/Framework/BatchExecution.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/ElementDetailParsers.hpp"
#include "Vexal/Framework/HostLookups.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"
#include "Vexal/Framework/StructureReaders.hpp"

#include <cstring>

// Fills the element, its memo and the marker from the tool's defaults, then gives the marker its
// library part's parameters. The marker is zeroed here, so it must not own handles yet; the memo
// isn't, so the caller zeroes it. Both memos belong to the caller, who releases them on failure
// too.
GSErrCode PrepareOpeningDefaults(API_ElemTypeID type, API_Element& element, API_ElementMemo& memo, API_SubElement& marker)
{
    ZeroFill(element);
    ZeroFill(marker);
    element.header.typeID = type;
    element.header.variationID = 0;
    // Set before the defaults call, as it names the sub-element that is wanted.
    marker.subType = APISubElement_MainMarker;
    if (const GSErrCode err = HostElementDefaultsGetWithSubElements(&element, &memo, 1, &marker); err != NoError)
        return err;
    API_LibPart part;
    ZeroFill(part);
    // Without a part of its own, the defaults are used as read, without a parameter list.
    if (HostElementLibraryPartGet(&element, &part) != NoError)
        return NoError;
    const GSErrCode searched = HostLibraryPartSearch(&part, false, true);
    // The search allocates the location. It is freed before the result is checked, so a failed
    // search doesn't leak it; deleting a null pointer is harmless.
    delete part.location;
    part.location = nullptr;
    if (searched != NoError)
        return searched;
    // The call demands these outputs, but only the parameter list is used further on.
    double a = 0.0;
    double b = 0.0;
    Int32 count = 0;
    API_AddParType** parameters = nullptr;
    if (const GSErrCode err = HostLibraryPartParametersGet(part.index, &a, &b, &count, &parameters); err != NoError)
        return err;
    // The marker's memo owns the list from here on and releases it with the rest of the memo;
    // a list the tool's marker came with gives way to it.
    if (marker.memo.params != nullptr)
        HostParameterListDispose(&marker.memo.params);
    // The old list is disposed of before this assignment, as its handle would be lost otherwise.
    marker.memo.params = parameters;
    // Reached only when a part was found; on the early return the marker keeps the pens of its
    // defaults.
    marker.subElem.object.pen = 166;
    marker.subElem.object.useObjPens = true;
    return NoError;
}

bool IsWallElement(const API_Guid& guid)
{
    return IsElementOfType(guid, API_WallID);
}

bool IsPolygonalWall(const API_Guid& guid)
{
    API_Element wall;
    ZeroFill(wall);
    wall.header.guid = guid;
    // A wall that can't be read gives false, the same as one that isn't polygonal, so callers
    // check first that the guid is a wall.
    return HostElementGet(&wall, 0) == NoError && wall.wall.type == 2;
}

// Checks the size without handing it back. The openings schema doesn't list 'width' and 'height'
// as required, so a request lacking them is stopped here.
GS::Optional<GS::UniString> ParseOpeningSize(const GS::ObjectState& item)
{
    double width = 0.0;
    double height = 0.0;
    if (!GetOptionalDouble(item, "width", width) || !GetOptionalDouble(item, "height", height))
        return GS::UniString("Both 'width' and 'height' are required to create an opening.");
    if (!(width > 0.0) || !(height > 0.0))
        return GS::UniString("'width' and 'height' must be greater than zero.");
    return std::nullopt;
}

// An empty optional means success. The outputs are written after the checks have passed, so on a
// refusal they hold what the caller put there.
GS::Optional<GS::ObjectState> ReadOpeningItem(const GS::ObjectState& item, API_Guid& owner, API_Coord3D& basePoint, double& width,
                                              double& height)
{
    GS::ObjectState base;
    GS::ObjectState ownerElementId;
    if (!item.Get("basePoint", base) || !item.Get("ownerElementId", ownerElementId))
        return CreateErrorResponse(APIERR_BADPARS, "Missing required 'basePoint' or 'ownerElementId' field.");
    if (const GS::Optional<GS::UniString> error = ParseOpeningSize(item))
        return CreateErrorResponse(APIERR_BADPARS, *error);
    // The results can be ignored, because ParseOpeningSize has just read the same two fields
    // successfully.
    GetOptionalDouble(item, "width", width);
    GetOptionalDouble(item, "height", height);
    basePoint = Get3DCoordinateFromObjectState(base);
    owner = GetGuidFromObjectState(ownerElementId);
    return std::nullopt;
}

// Gives the height belonging to an anchor's row. For a height of 2.1, anchor 1 gives 2.1, anchor 4
// gives 1.05, and anchor 7, like other values outside 0 to 5, gives 0.
double OpeningAnchorHeight(Int32 anchor, double height)
{
    if (anchor >= 0 && anchor <= 2)
        return height;
    if (anchor >= 3 && anchor <= 5)
        return height / 2.0;
    return 0.0;
}

namespace {

// One door or window item: the type (door or window) and its word in the messages.
GS::ObjectState CreateWallOpening(const GS::ObjectState& item, API_ElemTypeID type, const char* noun)
{
    GS::ObjectState ownerWallId;
    if (!item.Get("ownerWallId", ownerWallId))
        return CreateErrorResponse(APIERR_BADPARS, "Missing required 'ownerWallId' field.");
    const API_Guid wallGuid = GetGuidFromObjectState(ownerWallId);
    if (!IsWallElement(wallGuid))
        return CreateErrorResponse(APIERR_NOTFOUND, "Failed to load owner wall.");
    // Asked after the wall test, since IsPolygonalWall can't tell an unreadable element from a
    // straight wall.
    if (IsPolygonalWall(wallGuid))
        return CreateErrorResponse(APIERR_BADPARS, GS::UniString("The owner wall is polygonal, and Archicad cannot place a ") + noun + " in one.");
    // The favorite changes the tool's defaults, so it must be applied before
    // PrepareOpeningDefaults reads them; afterwards it would have no effect on this element.
    if (const GSErrCode err = ApplyFavoriteFieldToDefaults(item, type); err != NoError)
        return CreateErrorResponse(err, GS::UniString("Failed to resolve `favoriteName` for ") + noun + ".");

    API_Element element;
    API_ElementMemo memo;
    API_SubElement marker;
    ZeroFill(memo);
    ZeroFill(marker);
    // Both memos are zeroed before this, so the release is valid even if the defaults can't be
    // read. The marker has a memo of its own, which needs a separate call.
    ScopeExitAction releaseMemos([&memo, &marker] {
        HostElementMemoDispose(&memo);
        HostElementMemoDispose(&marker.memo);
    });
    if (const GSErrCode err = PrepareOpeningDefaults(type, element, memo, marker); err != NoError)
        return CreateErrorResponse(err, GS::UniString("Failed to prepare ") + noun + " defaults.");

    // Doors and windows keep their opening data in different members of the element; with this
    // reference the rest of the function is the same for both.
    API_OpeningBaseType& opening = type == API_DoorID ? element.door.openingBase : element.window.openingBase;
    opening.owner = wallGuid;
    // Clears the position that came with the defaults. It is done before ParseOpeningDetails, so
    // what that writes is kept.
    opening.objLoc = 0.0;
    // The parser requires this second struct; nothing reads it here.
    API_OpeningBaseType unused;
    ParseOpeningDetails(opening, unused, item);
    if (const GSErrCode err = HostElementCreateWithSubElements(&element, &memo, 1, &marker); err != NoError)
        return CreateErrorResponse(err, GS::UniString("Failed to create ") + noun + ".");
    NotificationNewElement(element.header);
    return CreateIdObjectState("elementId", element.header.guid);
}

// The story map is part of the signature the batch expects. A door gets its place from its owner
// wall, so the map goes unused.
GS::ObjectState CreateDoor(const GS::ObjectState& item, const StoryMap& /*stories*/)
{
    return CreateWallOpening(item, API_DoorID, "door");
}

GS::ObjectState CreateWindow(const GS::ObjectState& item, const StoryMap& /*stories*/)
{
    return CreateWallOpening(item, API_WindowID, "window");
}

GS::UniString WallOpeningSchema(const char* member, const char* plural, const char* favoriteNoun)
{
    // The member name goes in twice, as the property and in "required", and has to equal the list
    // name that Execute passes to the batch. The texts are pasted in unescaped, so they must not
    // contain quotes.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        ")") + member + R"(": {
            "type": "array",
            "description": "Array of data to create )" + plural + R"(.",
            "items": {
                "type": "object",
                "properties": {
                    "ownerWallId": {"$ref": "#/ElementId"},
                    "centerOffset": {"type": "number", "minimum": 0.0},
                    "sillHeight": {"type": "number"},
                    "width": {"type": "number", "exclusiveMinimum": 0.0},
                    "height": {"type": "number", "exclusiveMinimum": 0.0},
                    "reflected": {"type": "boolean"},
                    "refSide": {"type": "boolean"},
                    "oSide": {"type": "boolean"},
                    "favoriteName": {"type": "string", "description": "Optional. Name of an existing )" + favoriteNoun +
           R"( favorite (as returned by `GetFavoritesByType`). Applied to the )" + favoriteNoun + R"( tool defaults before the create."}
                },
                "additionalProperties": false,
                "required": ["ownerWallId", "centerOffset"]
            }
        }
    },
    "additionalProperties": false,
    "required": [")" + member + R"("]
})";
}

}  // namespace

// ---- CreateDoors

CreateDoorsCommand::CreateDoorsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateDoorsCommand::GetCommandName() const
{
    return "CreateDoors";
}

GS::Optional<GS::UniString> CreateDoorsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("elements", "ElementIdsOrErrors");
}

GS::ObjectState CreateDoorsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // CreateDoor ignores the story map, hence BatchStories::None.
    return ExecuteBatchCommand(parameters, "doorsData", BatchKind::Create, "Create Doors", BatchStories::None, CreateDoor);
}

GS::Optional<GS::UniString> CreateDoorsCommand::GetInputSchema() const
{
    return WallOpeningSchema("doorsData", "Doors", "Door");
}

// ---- CreateWindows

CreateWindowsCommand::CreateWindowsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateWindowsCommand::GetCommandName() const
{
    return "CreateWindows";
}

GS::Optional<GS::UniString> CreateWindowsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("elements", "ElementIdsOrErrors");
}

GS::ObjectState CreateWindowsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // Same path as for doors; CreateWindow differs in the element type and the word used in
    // messages.
    return ExecuteBatchCommand(parameters, "windowsData", BatchKind::Create, "Create Windows", BatchStories::None, CreateWindow);
}

GS::Optional<GS::UniString> CreateWindowsCommand::GetInputSchema() const
{
    return WallOpeningSchema("windowsData", "Windows", "Window");
}

// ---- CreateOpenings (Execute by host version)

CreateOpeningsCommand::CreateOpeningsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateOpeningsCommand::GetCommandName() const
{
    return "CreateOpenings";
}

GS::Optional<GS::UniString> CreateOpeningsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("elements", "ElementIdsOrErrors");
}

GS::Optional<GS::UniString> CreateOpeningsCommand::GetInputSchema() const
{
    // The fields match what ReadOpeningItem reads, and additionalProperties false rejects others.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "openingsData": {
            "type": "array",
            "description": "Array of data to create Openings.",
            "items": {
                "type": "object",
                "properties": {
                    "ownerElementId": {"$ref": "#/ElementId"},
                    "basePoint": {"$ref": "#/Coordinate3D"},
                    "width": {"type": "number", "exclusiveMinimum": 0.0},
                    "height": {"type": "number", "exclusiveMinimum": 0.0}
                },
                "additionalProperties": false,
                "required": ["ownerElementId", "basePoint"]
            }
        }
    },
    "additionalProperties": false,
    "required": ["openingsData"]
})");
}
