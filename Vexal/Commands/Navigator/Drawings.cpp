// Details, worksheets and Drawings: independent detail and worksheet databases made without an
// undo step, and Drawings of navigator items placed on layouts in one undo step per request.
// The host cannot point a Drawing at another source, so a relink makes a new Drawing from the
// old one's settings and deletes the old one.

#include "Vexal/Commands/NavigatorCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/BatchExecution.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/DatabaseExecution.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/MemoWriters.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"
#include "Vexal/Framework/StructureReaders.hpp"
#include "Vexal/Framework/TextBufferReaders.hpp"
#include "Vexal/Framework/UndoSteps.hpp"

#include "GSRoot/MemoryHandles.hpp"

namespace {

constexpr Int32 kCustomName = 2;
constexpr Int32 kTopLeftAnchor = 0;
constexpr Int32 kMiddleAnchor = 4;

// ---- Detail and worksheet databases

GS::ObjectState CreateDatabase(const GS::ObjectState& item, API_WindowTypeID type, const char* failure)
{
    API_DatabaseInfo database;
    ZeroFill(database);
    database.typeID = type;
    GetStringFieldAsUniCharBuffer256(item, "name", database.name);
    GetStringFieldAsUniCharBuffer256(item, "referenceId", database.ref);
    if (const GSErrCode err = HostDatabaseCreate(&database, nullptr, 0); err != NoError)
        return CreateErrorResponse(err, failure);
    return CreateIdObjectState("databaseId", GetDatabaseIdFromInfo(database));
}

GS::ObjectState CreateDatabases(const GS::ObjectState& parameters, const char* listMember, API_WindowTypeID type, const char* failure)
{
    return AnswerEachItem(parameters, listMember, "databases",
                          [type, failure](const GS::ObjectState& item) { return CreateDatabase(item, type, failure); });
}

GS::UniString DatabasesInputSchema(const char* listMember)
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        ")") + listMember + R"(": {
            "type": "array",
            "items": {
                "type": "object",
                "properties": {
                    "name": {"type": "string", "minLength": 1},
                    "referenceId": {"type": "string", "minLength": 1}
                },
                "additionalProperties": false,
                "required": ["name", "referenceId"]
            }
        }
    },
    "additionalProperties": false,
    "required": [")" + listMember + R"("]
})";
}

// ---- Drawings

// The database made current and its window brought to the front: the first refusal.
GSErrCode ActivateDatabase(const API_Guid& databaseId)
{
    API_DatabaseInfo database = GetDatabaseInfoFromId(databaseId);
    if (const GSErrCode err = HostDatabaseInfoGet(&database); err != NoError)
        return err;
    if (const GSErrCode err = HostDatabaseMakeCurrent(&database); err != NoError)
        return err;
    const API_WindowInfo window = GetWindowInfoFromDatabaseInfo(database);
    return HostCurrentWindowSet(&window);
}

// The points of "clipPolygon", a closing point that repeats the first (within 0.001) dropped.
GS::Array<API_Coord> ReadClipPolygon(const GS::ObjectState& item)
{
    GS::Array<API_Coord> points;
    for (const GS::ObjectState& point : GetObjectListFromField(item, "clipPolygon"))
        points.Push(Get2DCoordinateFromObjectState(point));
    if (points.GetSize() > 1 && IsSame2DCoordinate(points.GetFirst(), points.GetLast()))
        points.DeleteLast();
    return points;
}

// One contour of the n points in n + 2 slots: slot 0 empty, the points, the first again; its
// ends 0 and n + 1. False, and nothing in the memo, when the handles cannot be had.
bool BuildClipPolygon(const GS::Array<API_Coord>& points, API_ElementMemo& memo, API_Polygon& counts)
{
    const USize n = points.GetSize();
    GSHandle coords = BMAllocateHandle(static_cast<GSSize>((n + 2) * sizeof(API_Coord)), ALLOCATE_CLEAR, 0);
    GSHandle ends = BMAllocateHandle(static_cast<GSSize>(2 * sizeof(Int32)), ALLOCATE_CLEAR, 0);
    if (coords == nullptr || ends == nullptr) {
        BMKillHandle(&coords);
        BMKillHandle(&ends);
        return false;
    }
    memo.coords = reinterpret_cast<API_Coord**>(coords);
    memo.pends = reinterpret_cast<Int32**>(ends);
    for (UIndex i = 0; i < n; ++i)
        (*memo.coords)[i + 1] = points[i];
    (*memo.coords)[n + 1] = points[0];
    (*memo.pends)[0] = 0;
    (*memo.pends)[1] = static_cast<Int32>(n + 1);
    counts = API_Polygon{static_cast<Int32>(n + 1), 1, 0};
    return true;
}

// A Drawing of the item's navigator item from the Drawing tool's defaults: {"elementId"} or the
// error object. Beside the members of a request item it takes "drawingScale" and
// "modelOffset", which only a relink passes.
GS::ObjectState CreateDrawingFromParameters(const GS::ObjectState& item)
{
    // The input schema asks for both; without it checked they may still be missing.
    GS::ObjectState source;
    if (!GetOptionalObject(item, "navigatorItemId", source))
        return CreateErrorResponse(APIERR_BADPARS, "Missing required 'navigatorItemId' field.");
    API_Coord position{0.0, 0.0};
    if (!GetOptionalCoordinate2D(item, "position", position))
        return CreateErrorResponse(APIERR_BADPARS, "Missing required 'position' field.");

    API_Element element;
    ZeroFill(element);
    element.header.typeID = API_DrawingID;
    API_ElementMemo memo;
    ZeroFill(memo);
    const ScopeExitAction releaseMemo([&memo] { HostElementMemoDispose(&memo); });
    if (const GSErrCode err = HostElementDefaultsGet(&element, nullptr); err != NoError)
        return CreateErrorResponse(err, "Failed to get drawing defaults.");

    API_DrawingType& drawing = element.drawing;
    drawing.drawingGuid = GetGuidFromObjectState(source);
    GetStringFieldAsCharBuffer256(item, "name", drawing.name);
    drawing.nameType = kCustomName;
    GS::UniString anchor;
    drawing.anchorPoint = item.Get("anchor", anchor) && anchor == "topLeft" ? kTopLeftAnchor : kMiddleAnchor;
    drawing.pos = position;
    drawing.ratio = 1.0;
    GetOptionalDouble(item, "scale", drawing.ratio);
    GetOptionalDouble(item, "angle", drawing.angle);
    GetOptionalDouble(item, "drawingScale", drawing.drawingScale);
    GetOptionalCoordinate2D(item, "modelOffset", drawing.modelOffset);

    // Two points or fewer clip nothing.
    if (const GS::Array<API_Coord> clip = ReadClipPolygon(item); clip.GetSize() > 2) {
        if (!BuildClipPolygon(clip, memo, drawing.poly))
            return CreateErrorResponse(APIERR_MEMFULL, "Failed to allocate the clip polygon.");
        drawing.isCutWithFrame = true;
    }
    if (const GSErrCode err = HostElementCreate(&element, &memo); err != NoError)
        return CreateErrorResponse(err, "Failed to create drawing.");
    return CreateIdObjectState("elementId", element.header.guid);
}

// The database current at the start, when it could be read.
struct StartingDatabase {
    API_DatabaseInfo database;
    bool saved = false;

    StartingDatabase()
    {
        ZeroFill(database);
        saved = HostCurrentDatabaseGet(&database) == NoError;
    }
};

// One item goes to the database current when it comes: an item without a layout lands where an
// earlier item switched to. Without the starting database no layout is switched to, and every
// Drawing goes to the current database.
GS::ObjectState CreateDrawingOnLayout(const GS::ObjectState& item, const StartingDatabase& start)
{
    GS::ObjectState layout;
    if (start.saved && GetOptionalObject(item, "layoutDatabaseId", layout)) {
        if (const GSErrCode err = ActivateDatabase(GetGuidFromObjectState(layout)); err != NoError)
            return CreateErrorResponse(err, "Failed to activate the layout database.");
    }
    return CreateDrawingFromParameters(item);
}

// The new Drawing of one relink item, or the error that ends the item. The new Drawing takes
// the old one's name, place, scales, angle, model offset and clip polygon; it is anchored at
// its middle and has the tool's other settings.
GS::ObjectState RelinkDrawing(const GS::ObjectState& item, const StartingDatabase& start)
{
    GS::ObjectState element;
    GS::ObjectState navigatorItem;
    GS::ObjectState layout;
    if (!GetOptionalObject(item, "elementId", element) || !GetOptionalObject(item, "navigatorItemId", navigatorItem) ||
        !GetOptionalObject(item, "layoutDatabaseId", layout))
        return CreateErrorResponse(APIERR_BADPARS, "elementId, navigatorItemId and layoutDatabaseId are all required.");
    API_Element old;
    ZeroFill(old);
    old.header.guid = GetGuidFromObjectState(element);
    if (const GSErrCode err = HostElementGet(&old, 0); err != NoError)
        return CreateErrorResponse(err, "Failed to find the Drawing to relink.");
    if (old.header.typeID != API_DrawingID)
        return CreateErrorResponse(APIERR_NOTFOUND, "The given element is not a Drawing.");
    const API_DrawingType& drawing = old.drawing;

    GS::ObjectState clip;
    if (drawing.isCutWithFrame)
        AddPolygonFromMemo(old.header.guid, clip, "clipPolygon");
    GS::Array<GS::ObjectState> clipPoints;
    clip.Get("clipPolygon", clipPoints);

    if (start.saved) {
        if (const GSErrCode err = ActivateDatabase(GetGuidFromObjectState(layout)); err != NoError)
            return CreateErrorResponse(err, "Failed to activate the layout database.");
    }
    GS::ObjectState relinked;
    relinked.Add("navigatorItemId", navigatorItem);
    relinked.Add("name", GS::UniString(drawing.name, CC_Default));
    relinked.Add("position", Create2DCoordinateObjectState(drawing.pos));
    relinked.Add("scale", drawing.ratio);
    relinked.Add("angle", drawing.angle);
    relinked.Add("drawingScale", drawing.drawingScale);
    relinked.Add("modelOffset", Create2DCoordinateObjectState(drawing.modelOffset));
    if (!clipPoints.IsEmpty())
        relinked.Add("clipPolygon", clipPoints);

    GS::ObjectState created = CreateDrawingFromParameters(relinked);
    GS::ObjectState newId;
    if (!created.Get("elementId", newId))
        return created;
    const GS::Array<API_Guid> oldDrawing{old.header.guid};
    if (const GSErrCode err = HostElementsDelete(&oldDrawing); err != NoError)
        return CreateErrorResponse(err, "The relinked Drawing was created, but the old one could not be deleted.");
    return created;
}

using DrawingItemBody = GS::ObjectState (*)(const GS::ObjectState& item, const StartingDatabase& start);

// The items in one undo step, one entry each; afterwards the starting database is current again
// (whether that works is not looked at), and a refused step adds one error entry.
GS::ObjectState ExecuteDrawingsCommand(const GS::ObjectState& parameters, const char* listMember, const GS::UniString& undoTitle,
                                       DrawingItemBody itemBody)
{
    GS::Array<GS::ObjectState> items;
    if (GS::ObjectState refusal; !ReadRequiredArray(parameters, listMember, items, refusal))
        return refusal;
    const StartingDatabase start;
    GS::Array<GS::ObjectState> elements;
    const GSErrCode step = RunUndoStep(undoTitle, [&] {
        for (const GS::ObjectState& item : items)
            elements.Push(itemBody(item, start));
    });
    if (start.saved)
        HostDatabaseMakeCurrent(&start.database);
    if (step != NoError)
        elements.Push(CreateErrorResponse(step, "Failed to execute command in undo scope."));
    return BuildElementsResponse(elements);
}

}  // namespace

// ---- CreateDetails

CreateDetailsCommand::CreateDetailsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateDetailsCommand::GetCommandName() const
{
    return "CreateDetails";
}

GS::Optional<GS::UniString> CreateDetailsCommand::GetInputSchema() const
{
    return DatabasesInputSchema("detailsData");
}

GS::Optional<GS::UniString> CreateDetailsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("databases", "DatabaseIdsOrErrors");
}

GS::ObjectState CreateDetailsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return CreateDatabases(parameters, "detailsData", APIWind_DetailID, "Failed to create detail database.");
}

// ---- CreateWorksheets

CreateWorksheetsCommand::CreateWorksheetsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateWorksheetsCommand::GetCommandName() const
{
    return "CreateWorksheets";
}

GS::Optional<GS::UniString> CreateWorksheetsCommand::GetInputSchema() const
{
    return DatabasesInputSchema("worksheetsData");
}

GS::Optional<GS::UniString> CreateWorksheetsCommand::GetDocumentedResponseSchema() const
{
    return CreateDetailsCommand().GetDocumentedResponseSchema();
}

GS::ObjectState CreateWorksheetsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return CreateDatabases(parameters, "worksheetsData", APIWind_WorksheetID, "Failed to create worksheet database.");
}

// ---- CreateDrawings

CreateDrawingsCommand::CreateDrawingsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateDrawingsCommand::GetCommandName() const
{
    return "CreateDrawings";
}

GS::Optional<GS::UniString> CreateDrawingsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("elements", "ElementIdsOrErrors");
}

GS::ObjectState CreateDrawingsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return ExecuteDrawingsCommand(parameters, "drawingsData", "CreateDrawingsCommand", CreateDrawingOnLayout);
}

GS::Optional<GS::UniString> CreateDrawingsCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "drawingsData": {
            "type": "array",
            "items": {
                "type": "object",
                "properties": {
                    "navigatorItemId": {"$ref": "#/NavigatorItemId", "description": "The view that the Drawing shows."},
                    "layoutDatabaseId": {"$ref": "#/DatabaseId", "description": "The layout that receives the Drawing. Left out, the current database."},
                    "name": {"type": "string", "minLength": 1, "description": "The Drawing's name."},
                    "position": {"$ref": "#/Coordinate2D", "description": "Where the anchor point goes."},
                    "scale": {"type": "number", "exclusiveMinimum": 0, "description": "The Drawing's scale. Left out, 1.0."},
                    "angle": {"type": "number", "description": "Rotation in radians. Left out, the drawing takes the angle Archicad gives it."},
                    "anchor": {"type": "string", "enum": ["middle", "topLeft"], "description": "Which point of the frame `position` places. Left out, the middle. A schedule is placed by its top left, so it grows down and right as rows are added."},
                    "clipPolygon": {"type": "array", "items": {"$ref": "#/Coordinate2D"}, "minItems": 3, "description": "The clip polygon of the Drawing."}
                },
                "additionalProperties": false,
                "required": ["navigatorItemId", "name", "position"]
            }
        }
    },
    "additionalProperties": false,
    "required": ["drawingsData"]
})");
}

// ---- ChangeDrawingLink

ChangeDrawingLinkCommand::ChangeDrawingLinkCommand() : CommandBase(kUsesCommonSchema) {}

GS::String ChangeDrawingLinkCommand::GetCommandName() const
{
    return "ChangeDrawingLink";
}

GS::Optional<GS::UniString> ChangeDrawingLinkCommand::GetDocumentedResponseSchema() const
{
    return OneRequiredMemberSchema(
        "elements", ListSchema("ElementIdOrError", "One result per input item. On success, elementId is the NEW Drawing's identifier - "
                                                   "relinking necessarily replaces the element, it cannot keep the original guid."));
}

GS::ObjectState ChangeDrawingLinkCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return ExecuteDrawingsCommand(parameters, "drawingsWithNewLinks", "ChangeDrawingLinkCommand", RelinkDrawing);
}

GS::Optional<GS::UniString> ChangeDrawingLinkCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "drawingsWithNewLinks": {
            "type": "array",
            "items": {
                "type": "object",
                "description": "An existing Drawing and the navigator item it should be relinked to.",
                "properties": {
                    "elementId": {"$ref": "#/ElementId"},
                    "navigatorItemId": {"$ref": "#/NavigatorItemId"},
                    "layoutDatabaseId": {"$ref": "#/DatabaseId"}
                },
                "additionalProperties": false,
                "required": ["elementId", "navigatorItemId", "layoutDatabaseId"]
            }
        }
    },
    "additionalProperties": false,
    "required": ["drawingsWithNewLinks"]
})");
}
