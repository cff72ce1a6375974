// Placing viewpoint markers on the floor plan: sections (one straight line each) and interior
// elevations (a chain of segments through the given points), each request in one undo step and
// notification batch. The host gives every new section, and every segment of an interior
// elevation, a viewpoint of its own.

#include "Vexal/Commands/NavigatorCommands.hpp"

#include "HostOperations.hpp"
#include "Records/LibraryParts.hpp"
#include "Vexal/ElementNotifications/ElementNotificationService.hpp"
#include "Vexal/Framework/BatchExecution.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"
#include "Vexal/Framework/StructureReaders.hpp"
#include "Vexal/Framework/TextBufferReaders.hpp"

#include "GSRoot/MemoryHandles.hpp"

#include <cmath>

namespace {

// Turns request items into sections and interior elevations, one host element per item. The
// commands at the end pass their list and an item function to the batch runner. The item function
// asks the host for default settings, overwrites them from the item, fills the memo with point
// blocks, creates the element, sends its notification and returns its identifier. The defaults
// must come first, since they fill the same records that the item's values then change. Every
// refusal is returned as an error object, and the records holder releases both memos on each way
// out.
GS::ObjectState BadRequest(const char* message)
{
    return CreateErrorResponse(APIERR_BADPARS, message);
}

// A block of the kit's pointer memory holding the points, the memo's to release.
template <typename T>
T* AllocateBlock(USize count, Int32 flags)
{
    // The size is in bytes, count times the size of one T. The result can be null, so callers
    // check it before writing. With flags 0 the contents are undefined until filled, while
    // ALLOCATE_CLEAR gives zeroed memory.
    return reinterpret_cast<T*>(BMAllocatePtr(static_cast<GSSize>(count * sizeof(T)), flags, 0));
}

// Frees the block the field held and puts the new one in its place, so the memo owns exactly one
// block. A null block is stored too: after a failed allocation the field is null instead of
// pointing at freed memory, and disposing the memo stays valid.
void ReplaceBlock(API_Coord*& field, API_Coord* block)
{
    GSPtr earlier = reinterpret_cast<GSPtr>(field);
    BMKillPtr(&earlier);
    field = block;
}

// One element with its main marker, as the item body builds it; both memos are released when it
// goes, whatever the item's outcome.
struct ViewpointRecords {
    API_Element element;
    API_ElementMemo memo;
    API_SubElement marker;
    // Declared last so that it is destroyed first, while the memos it disposes still exist. Its
    // action holds this object's address, so an instance must stay where it was built and not be
    // copied or moved.
    ScopeExitAction release;

    ViewpointRecords()
        : release([this] {
              HostElementMemoDispose(&memo);
              HostElementMemoDispose(&marker.memo);
          })
    {
        // Zeroing comes before any host call, so an early return disposes empty memos and not
        // random pointers.
        ZeroFill(element);
        ZeroFill(memo);
        ZeroFill(marker);
    }
};

// Builds one section from two points and a depth. The main line and the depth line each get a
// block of two points, and nothing is created until both blocks are filled.
GS::ObjectState CreateSection(const GS::ObjectState& item, const StoryMap& /*stories*/)
{
    ViewpointRecords records;
    API_Element& element = records.element;
    element.header.typeID = API_CutPlaneID;
    records.marker.subType = APISubElement_MainMarker;
    // This call fills the element, its memo and the marker together, so everything set from the
    // item has to be written after it.
    if (const GSErrCode err = HostElementDefaultsGetWithSubElements(&element, &records.memo, 1, &records.marker); err != NoError)
        return CreateErrorResponse(err, "Failed to prepare section defaults.");
    API_Coord start;
    API_Coord end;
    if (!GetOptionalCoordinate2D(item, "startCoordinate", start) || !GetOptionalCoordinate2D(item, "endCoordinate", end))
        return BadRequest("Missing required 'startCoordinate' or 'endCoordinate' field.");
    API_CutPlaneType& section = element.cutPlane;
    GetInt16FromField(item, "floorIndex", section.head.floorInd);
    // A name longer than the record's field is cut to fit it.
    GetStringFieldAsUniCharBuffer256(item, "name", section.name);

    const double length = std::hypot(end.x - start.x, end.y - start.y);
    // The length is the divisor of the unit normal below, so a zero or nearly zero line must be
    // refused before that division.
    if (length < 1e-6)
        return BadRequest("Start and end coordinates are too close.");
    // Stays 1.0 when the item gives no depth.
    double depth = 1.0;
    GetOptionalDouble(item, "depth", depth);
    // Both counts must match the two-point blocks allocated below.
    section.nMainCoords = 2;
    section.nDepthCoords = 2;
    // The section looks only as far as the depth line it is given.
    section.limitedDepth = true;
    // Set again so that the create call gets the main marker, whatever the defaults call left in
    // this field.
    records.marker.subType = APISubElement_MainMarker;

    // The depth line lies at the depth to the left of the direction from start to end.
    const API_Coord normal{-(end.y - start.y) / length, (end.x - start.x) / length};
    // Each block goes into the memo before either is checked for null. If only one allocation
    // succeeds, the error return still releases it along with the memo.
    API_Coord* mainPoints = AllocateBlock<API_Coord>(2, 0);
    ReplaceBlock(records.memo.sectionMainCoords, mainPoints);
    API_Coord* depthPoints = AllocateBlock<API_Coord>(2, 0);
    ReplaceBlock(records.memo.sectionDepthCoords, depthPoints);
    if (mainPoints == nullptr || depthPoints == nullptr)
        return CreateErrorResponse(APIERR_MEMFULL, "Failed to create section.");
    mainPoints[0] = start;
    mainPoints[1] = end;
    // For a start of (0, 0), an end of (4, 0) and a depth of 1, the length is 4 and the normal (0,
    // 1), so the depth line runs from (0, 1) to (4, 1). A negative depth puts it on the right side
    // instead.
    depthPoints[0] = API_Coord{start.x + depth * normal.x, start.y + depth * normal.y};
    depthPoints[1] = API_Coord{end.x + depth * normal.x, end.y + depth * normal.y};

    if (const GSErrCode err = HostElementCreateWithSubElements(&element, &records.memo, 1, &records.marker); err != NoError)
        return CreateErrorResponse(err, "Failed to create section.");
    // Sent only after the host has created the element, because the header carries the new
    // element's identifier from then on.
    NotificationNewElement(element.header);
    return CreateIdObjectState("elementId", element.header.guid);
}

// The marker's own default parameters replace what its memo held, and its own pens are used.
GSErrCode AttachMarkerParameters(API_SubElement& marker)
{
    double a = 0.0;
    double b = 0.0;
    Int32 count = 0;
    API_AddParType** parameters = nullptr;
    // The library part index comes from the marker defaults, so this runs after they are read. On
    // failure the marker's memo is still untouched and keeps what it owned.
    if (const GSErrCode err = HostLibraryPartParametersGet(marker.subElem.object.libInd, &a, &b, &count, &parameters); err != NoError)
        return err;
    // The old parameters are moved into an otherwise empty memo and disposed there. Disposing the
    // marker's own memo would release its other contents as well.
    if (marker.memo.params != nullptr) {
        API_ElementMemo earlier;
        ZeroFill(earlier);
        earlier.params = marker.memo.params;
        HostElementMemoDispose(&earlier);
    }
    // From here the marker's memo owns the new parameters, and they are released with the records.
    marker.memo.params = parameters;
    marker.subElem.object.useObjPens = true;
    return NoError;
}

// Builds one interior elevation from a chain of points. Unlike a section, its marker is requested
// without parameters, and AttachMarkerParameters supplies them before the element is created.
GS::ObjectState CreateInteriorElevation(const GS::ObjectState& item, const StoryMap& /*stories*/)
{
    const GS::Array<GS::ObjectState> nodes = GetObjectListFromField(item, "nodeCoordinates");
    if (nodes.GetSize() < 2)
        return BadRequest("'nodeCoordinates' must contain at least 2 coordinates.");
    ViewpointRecords records;
    API_Element& element = records.element;
    element.header.typeID = API_InteriorElevationID;
    records.marker.subType = APISubElement_MainMarkerWithoutParameters;
    if (const GSErrCode err = HostElementDefaultsGetWithSubElements(&element, &records.memo, 1, &records.marker); err != NoError)
        return CreateErrorResponse(err, "Failed to prepare interior elevation defaults.");
    if (const GSErrCode err = AttachMarkerParameters(records.marker); err != NoError)
        return CreateErrorResponse(err, "Failed to read the interior elevation marker parameters.");

    API_InteriorElevationType& elevation = element.interiorElevation;
    GetInt16FromField(item, "floorIndex", elevation.head.floorInd);
    // Texts longer than the record's fields are cut to fit them.
    GetStringFieldAsUniCharBuffer256(item, "name", elevation.name);
    GetStringFieldAsUniCharBuffer256(item, "id", elevation.idStr);
    // The default is written first, and the item's depth replaces it when given.
    elevation.depth = 1.0;
    GetOptionalDouble(item, "depth", elevation.depth);

    const USize count = nodes.GetSize();
    GS::Array<API_Coord> points;
    for (const GS::ObjectState& node : nodes) {
        const API_Coord point = Get2DCoordinateFromObjectState(node);
        // Each point is compared only with the one before it, so a closed chain may end where it
        // began. For (0, 0), (4, 0), (4, 3), (0, 3), (0, 0) the last point is measured against (0,
        // 3), a distance of 3, and passes.
        if (!points.IsEmpty() && std::hypot(point.x - points.GetLast().x, point.y - points.GetLast().y) < 1e-5)
            return BadRequest("Two consecutive coordinates of 'nodeCoordinates' are too close.");
        points.Push(point);
    }
    // The loop above either pushed every node or returned, so count is also the number of points.
    elevation.nCoords = static_cast<Int32>(count);
    records.memo.intElevCoords = AllocateBlock<API_Coord>(count, 0);
    // A chain has one segment fewer than points: five points give four segments. The check for at
    // least two nodes keeps this count from reaching zero. The segments start zeroed, and no field
    // of them is set here.
    records.memo.intElevSegments = AllocateBlock<API_InteriorElevationSegment>(count - 1, ALLOCATE_CLEAR);
    if (records.memo.intElevCoords == nullptr || records.memo.intElevSegments == nullptr)
        return CreateErrorResponse(APIERR_MEMFULL, "Failed to allocate the interior elevation segments.");
    for (USize i = 0; i < count; ++i)
        records.memo.intElevCoords[i] = points[i];

    // The marker now has its parameters, so it is passed on as a full main marker.
    records.marker.subType = APISubElement_MainMarker;
    if (const GSErrCode err = HostElementCreateWithSubElements(&element, &records.memo, 1, &records.marker); err != NoError)
        return CreateErrorResponse(err, "Failed to create interior elevation.");
    NotificationNewElement(element.header);
    return CreateIdObjectState("elementId", element.header.guid);
}

}  // namespace

// ---- CreateSections

CreateSectionsCommand::CreateSectionsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateSectionsCommand::GetCommandName() const
{
    return "CreateSections";
}

// Each entry of "elements" is either an identifier or an error, matching the two kinds of object
// CreateSection returns.
GS::Optional<GS::UniString> CreateSectionsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("elements", "ElementIdsOrErrors");
}

GS::ObjectState CreateSectionsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // The list name must equal the schema's property. No story data is requested, which is why
    // CreateSection ignores its second argument.
    return ExecuteBatchCommand(parameters, "sectionsData", BatchKind::Create, "Create Sections", BatchStories::None, CreateSection);
}

// The property names must match those CreateSection reads, since additional ones are not allowed.
// The Coordinate2D reference relies on the common schema chosen in the constructor.
GS::Optional<GS::UniString> CreateSectionsCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "sectionsData": {
            "type": "array",
            "items": {
                "type": "object",
                "properties": {
                    "startCoordinate": {"$ref": "#/Coordinate2D"},
                    "endCoordinate": {"$ref": "#/Coordinate2D"},
                    "depth": {"type": "number"},
                    "name": {"type": "string"},
                    "floorIndex": {"type": "integer"}
                },
                "additionalProperties": false,
                "required": ["startCoordinate", "endCoordinate"]
            }
        }
    },
    "additionalProperties": false,
    "required": ["sectionsData"]
})");
}

// ---- CreateInteriorElevations

CreateInteriorElevationsCommand::CreateInteriorElevationsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateInteriorElevationsCommand::GetCommandName() const
{
    return "CreateInteriorElevations";
}

GS::Optional<GS::UniString> CreateInteriorElevationsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("elements", "ElementIdsOrErrors");
}

GS::ObjectState CreateInteriorElevationsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // Runs like the sections command, with its own list name and item function. The undo title
    // covers the whole request, not a single item.
    return ExecuteBatchCommand(parameters, "interiorElevationsData", BatchKind::Create, "Create Interior Elevations", BatchStories::None,
                               CreateInteriorElevation);
}

// The minimum of two nodes repeats the check in CreateInteriorElevation. The minimum distance
// between neighbouring points is not expressed here and is found only when the item is built.
GS::Optional<GS::UniString> CreateInteriorElevationsCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "interiorElevationsData": {
            "type": "array",
            "description": "Array of data to create Interior Elevation elements.",
            "items": {
                "type": "object",
                "properties": {
                    "nodeCoordinates": {
                        "type": "array",
                        "items": {"$ref": "#/Coordinate2D"},
                        "minItems": 2,
                        "description": "The corner points of the connected segment chain. Each consecutive pair of points becomes one segment, so a room with four walls needs five points to be closed, or four to be left open."
                    },
                    "depth": {"type": "number", "exclusiveMinimum": 0.0, "description": "How far each segment looks. Applied to every segment. Defaults to 1.0."},
                    "name": {"type": "string", "description": "Name of the interior elevation. Each segment is named after it."},
                    "id": {"type": "string", "description": "ID string of the interior elevation."},
                    "floorIndex": {"type": "integer", "description": "The story to place the interior elevation on. Defaults to the current story."}
                },
                "additionalProperties": false,
                "required": ["nodeCoordinates"]
            }
        }
    },
    "additionalProperties": false,
    "required": ["interiorElevationsData"]
})");
}
