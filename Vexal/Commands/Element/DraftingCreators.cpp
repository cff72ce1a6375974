// Creating the 2D drafting elements of the group "Element Commands": arcs, circles, lines,
// polylines, splines, hatches and hotspots. Each item's members are written into the tool's
// defaults (or its favourite's settings) by the creation framework; what an item leaves out
// keeps the default.

#include "Vexal/Commands/ElementCommands.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "HostOperations.hpp"
#include "Vexal/Framework/HostLookups.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/MemoPolygonBuilders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/StructureReaders.hpp"

#include <string>

namespace {

// Spliced in by CreatorSchema as the first member of each item object, so the creators don't add
// it to their own member lists. It ends without a comma; the caller supplies the separator.
constexpr const char* kFavoriteName = R"("favoriteName": {
                        "type": "string",
                        "description": "Optional name of a favorite to base the new element on. Its settings are applied first, then the explicitly given fields override them."
                    })";

// Returns std::string rather than a literal so that a creator can start its member list with it
// and go on appending plain literals with +.
std::string FloorIndSchema()
{
    return R"("floorInd": {
                        "type": "number",
                        "description": "The identifier of the floor. Optional parameter, by default the current floor is used."
                    })";
}

// The element word only fills the description, so "arc" gives "place the arc on"; the member name
// stays layerIndex for every creator. Schema and reader belong together: ApplyStoryAndLayer reads
// this member and the one from FloorIndSchema.
std::string LayerIndexSchema(const char* element)
{
    return std::string(R"("layerIndex": {
                        "type": "integer",
                        "description": "Layer attribute index to place the )") +
           element + R"( on. Optional parameter, by default the current layer is used."
                    })";
}

// The three members that ApplyLineAttributes reads, shared by arcs, circles, lines and splines.
// Polylines describe their own set because they take the line type as an index, not as an
// attribute identifier. There is no trailing comma, so the fragment can close a member list;
// anything put after it needs its own separator.
constexpr const char* kLineAttributes = R"("roomSeparator": {
                        "type": "boolean",
                        "description": "Is this a zone boundary line? Optional, defaults to false."
                    },
                    "linePenIndex": {
                        "type": "integer",
                        "description": "Optional pen attribute index of the line."
                    },
                    "lineTypeId": {
                        "$ref": "#/AttributeId",
                        "description": "Optional line type attribute of the line."
                    })";

// The input schema of a creator: one required array of item objects.
GS::UniString CreatorSchema(const char* arrayMember, const std::string& arrayDescription, const char* element,
                            const std::string& members, const char* required)
{
    // The leading literal is wrapped in std::string because two character pointers can't be added.
    // The members text goes in verbatim after the favourite member and must be comma-separated
    // without a trailing comma. The required text is also pasted as it is between brackets, so it
    // must already carry its quotes, as in "origin", "radius". Since additionalProperties is
    // false, a member that a fill method starts to read must be added to the schema too, or the
    // schema won't admit it.
    return GS::UniString(std::string(R"({
    "type": "object",
    "properties": {
        ")") + arrayMember + R"(": {
            "type": "array",
            "description": ")" + arrayDescription + R"(",
            "items": {
                "type": "object",
                "description": "The parameters of the new )" + element + R"(.",
                "properties": {
                    )" + kFavoriteName + ",\n                    " + members + R"(
                },
                "additionalProperties": false,
                "required": [)" + required + R"(]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        ")" + arrayMember + R"("
    ]
})");
}

// "floorInd" (a number, taken as a 16-bit story index) and "layerIndex" (only above 0).
void ApplyStoryAndLayer(const GS::ObjectState& item, API_Elem_Head& head)
{
    // The schema allows any number here, so it is read as a double and cut toward zero: 1.7
    // becomes story 1 and -1.7 becomes story -1. The head is written only when the member was
    // read, which leaves the default story in place otherwise.
    double floor = 0.0;
    if (item.Get("floorInd", floor))
        head.floorInd = static_cast<Int16>(static_cast<Int32>(floor));
    // Zero or a negative index counts as not given, so the layer of the default or favourite
    // stays.
    Int32 layer = 0;
    if (item.Get("layerIndex", layer) && layer > 0)
        head.layer = layer;
}

// Reads the members described by kLineAttributes into the fields of whichever element type the
// caller passes by reference, which lets types with different structures share it. An empty result
// means success. Otherwise it holds the error response, which the fill methods return unchanged.
std::optional<GS::ObjectState> ApplyLineAttributes(const GS::ObjectState& item, API_ExtendedPenType& pen, API_AttributeIndex& lineType,
                                                   bool& roomSeparator)
{
    // Pen and override are changed together and only if an index was read. Clearing the override
    // matters because the default or favourite may carry one, and it would otherwise remain beside
    // the pen the item asked for.
    Int16 penIndex = 0;
    if (GetInt16FromField(item, "linePenIndex", penIndex)) {
        pen.penIndex = penIndex;
        pen.colorOverridePenIndex = 0;
    }
    // An absent identifier is not an error; only one that finds no line type ends the method here,
    // before roomSeparator is read.
    if (std::optional<GS::ObjectState> error = ReadAttributeIdMember(item, "lineTypeId", API_LinetypeID, lineType, "Line type not found."))
        return error;
    item.Get("roomSeparator", roomSeparator);
    return std::nullopt;
}

// Reads a nested coordinate object in two steps: the member is copied into a local object state,
// then converted. The members it is called for (origin, begCoordinate, endCoordinate and position)
// are all listed as required in their schemas, so an absent one gets no error of its own here.
API_Coord CoordinateMember(const GS::ObjectState& item, const char* member)
{
    GS::ObjectState coordinate;
    item.Get(member, coordinate);
    return Get2DCoordinateFromObjectState(coordinate);
}

// Returns nothing when there are enough points and a ready error response when there are not. With
// least at 3, a list of 2 yields APIERR_BADPARS and "'coordinates' must contain at least 3
// coordinates." The member name is fixed in the text, so it suits only lists read from
// coordinates.
std::optional<GS::ObjectState> TooFewPoints(const GS::Array<GS::ObjectState>& points, USize least)
{
    if (points.GetSize() >= least)
        return std::nullopt;
    return CreateErrorResponse(APIERR_BADPARS, GS::UniString("'coordinates' must contain at least ") + std::to_string(least).c_str() +
                                                   " coordinates.");
}

// A std::string appended to the circle schema at run time. The arc schema spells out its own
// origin and radius so that the descriptions speak of an arc; both pairs are read by FillCircle,
// so a renamed member has to change in both places.
const std::string kCircleMembers = R"("origin": {
                        "$ref": "#/Coordinate2D",
                        "description": "The center of the circle."
                    },
                    "radius": {
                        "type": "number",
                        "description": "The radius of the circle."
                    })";

}  // namespace

// Turns an attribute identifier in the item into the host's index. There are three outcomes: an
// absent member succeeds and leaves index alone, a found attribute overwrites it, and an unknown
// one returns APIERR_NOTFOUND with the caller's message. It stands outside the unnamed namespace,
// although helpers inside that namespace call it too.
std::optional<GS::ObjectState> ReadAttributeIdMember(const GS::ObjectState& item, const char* member, API_AttrTypeID type,
                                                     API_AttributeIndex& index, const char* notFoundMessage)
{
    if (!item.Contains(member))
        return std::nullopt;
    // The lookup goes to a local first, so that a failed search doesn't replace the default the
    // caller's field already holds.
    const API_AttributeIndex found = GetAttributeIndexFromGuid(type, GetGuidFromField(item, member));
    // An identifier of no such attribute would hand the host index -1.
    if (found < 0)
        return CreateErrorResponse(APIERR_NOTFOUND, notFoundMessage);
    index = found;
    return std::nullopt;
}

// ---- arcs and circles

CreateArcsCommand::CreateArcsCommand() : CreateElementsCommandBase("CreateArcs", API_ArcID, "arcsData") {}

// Origin, radius and both angles are required because together they fix the arc; the remaining
// members may fall back on the tool's defaults.
GS::Optional<GS::UniString> CreateArcsCommand::GetInputSchema() const
{
    return CreatorSchema("arcsData", "Array of data to create Arcs.", "Arc",
                         FloorIndSchema() + ",\n                    " + LayerIndexSchema("arc") + ",\n                    " +
                             R"("origin": {
                        "$ref": "#/Coordinate2D",
                        "description": "The center of the arc."
                    },
                    "radius": {
                        "type": "number",
                        "description": "The radius of the arc."
                    },
                    "begAngle": {
                        "type": "number",
                        "description": "Beginning angle of the arc in radians."
                    },
                    "endAngle": {
                        "type": "number",
                        "description": "End angle of the arc in radians."
                    },
                    )" + kLineAttributes,
                         R"("origin", "radius", "begAngle", "endAngle")");
}

namespace {

// Shared by arcs and circles, which works because the host describes both with the same structure.
// It sets story, layer, centre and radius, and leaves the angles and the line attributes to the
// callers. It has no failing path and always returns an empty result.
std::optional<GS::ObjectState> FillCircle(API_ArcType& arc, const GS::ObjectState& item)
{
    ApplyStoryAndLayer(item, arc.head);
    arc.origC = CoordinateMember(item, "origin");
    item.Get("radius", arc.r);
    // The element starts from defaults or a favourite that may describe a rotated ellipse. An
    // angle of 0 and an axis ratio of 1 make the new shape truly circular, whatever was there
    // before.
    arc.angle = 0.0;
    arc.ratio = 1.0;
    return std::nullopt;
}

}  // namespace

std::optional<GS::ObjectState> CreateArcsCommand::FillElementFromParameters(API_Element& element, API_ElementMemo& /*memo*/,
                                                                            const StoryMap& /*stories*/, const GS::ObjectState& item) const
{
    API_ArcType& arc = element.arc;
    FillCircle(arc, item);
    item.Get("begAngle", arc.begAng);
    item.Get("endAngle", arc.endAng);
    return ApplyLineAttributes(item, arc.linePen, arc.ltypeInd, arc.roomSeparator);
}

CreateCirclesCommand::CreateCirclesCommand() : CreateElementsCommandBase("CreateCircles", API_CircleID, "circlesData") {}

// Uses the same pieces as the arc schema but without begAngle and endAngle, since a full circle
// has no ends.
GS::Optional<GS::UniString> CreateCirclesCommand::GetInputSchema() const
{
    return CreatorSchema("circlesData", "Array of data to create Circles.", "Circle",
                         FloorIndSchema() + ",\n                    " + LayerIndexSchema("circle") + ",\n                    " +
                             kCircleMembers + ",\n                    " + kLineAttributes,
                         R"("origin", "radius")");
}

// Differs from the arc only in reading no angles. FillCircle accepts the circle structure
// directly, and the line attributes go in last because that step alone can reject the item.
std::optional<GS::ObjectState> CreateCirclesCommand::FillElementFromParameters(API_Element& element, API_ElementMemo& /*memo*/,
                                                                               const StoryMap& /*stories*/, const GS::ObjectState& item) const
{
    API_CircleType& circle = element.circle;
    FillCircle(circle, item);
    return ApplyLineAttributes(item, circle.linePen, circle.ltypeInd, circle.roomSeparator);
}

// ---- lines

CreateLineElementsCommand::CreateLineElementsCommand() : CreateElementsCommandBase("CreateLineElements", API_LineID, "linesData") {}

// Both end points are required, since a line has no useful default position.
GS::Optional<GS::UniString> CreateLineElementsCommand::GetInputSchema() const
{
    return CreatorSchema("linesData", "Array of data to create Lines.", "Line",
                         FloorIndSchema() + ",\n                    " + LayerIndexSchema("line") + ",\n                    " +
                             R"("begCoordinate": {
                        "$ref": "#/Coordinate2D",
                        "description": "The begin point of the line."
                    },
                    "endCoordinate": {
                        "$ref": "#/Coordinate2D",
                        "description": "The end point of the line."
                    },
                    )" + kLineAttributes,
                         R"("begCoordinate", "endCoordinate")");
}

// The two end points live in the element itself, so no memo is needed. They are taken as given:
// equal points are not refused here.
std::optional<GS::ObjectState> CreateLineElementsCommand::FillElementFromParameters(API_Element& element, API_ElementMemo& /*memo*/,
                                                                                    const StoryMap& /*stories*/,
                                                                                    const GS::ObjectState& item) const
{
    API_LineType& line = element.line;
    ApplyStoryAndLayer(item, line.head);
    line.begC = CoordinateMember(item, "begCoordinate");
    line.endC = CoordinateMember(item, "endCoordinate");
    return ApplyLineAttributes(item, line.linePen, line.ltypeInd, line.roomSeparator);
}

// ---- polylines

CreatePolylinesCommand::CreatePolylinesCommand() : CreateElementsCommandBase("CreatePolylines", API_PolyLineID, "polylinesData") {}

// Takes lineTypeIndex, a plain index, where the other line-like creators take lineTypeId, and so
// can't reuse kLineAttributes. At least 2 points are asked for, against 3 for splines and hatches,
// because a single segment is already a polyline.
GS::Optional<GS::UniString> CreatePolylinesCommand::GetInputSchema() const
{
    return CreatorSchema("polylinesData", "Array of data to create Polylines.", "Polyline",
                         FloorIndSchema() + ",\n                    " + LayerIndexSchema("polyline") + ",\n                    " +
                             R"("linePenIndex": {
                        "type": "integer",
                        "description": "Optional pen attribute index of the polyline."
                    },
                    "lineTypeIndex": {
                        "type": "integer",
                        "description": "Optional line type attribute index of the polyline."
                    },
                    "penWeightMm": {
                        "type": "number",
                        "description": "Optional pen weight override in mm."
                    },
                    "roomSeparator": {
                        "type": "boolean",
                        "description": "Is this a zone boundary line? Optional, defaults to false."
                    },
                    "coordinates": {
                        "type": "array",
                        "description": "The points of the polyline.",
                        "items": {
                            "$ref": "#/Coordinate2D"
                        },
                        "minItems": 2
                    },
                    "arcs": {
                        "type": "array",
                        "description": "The arcs of the polyline; begIndex and endIndex count from 0.",
                        "items": {
                            "$ref": "#/PolyArc"
                        }
                    })",
                         R"("coordinates")");
}

// The scalar settings are written straight into the element, while the points and arcs go through
// FillPolylineMemo, which receives both the memo and the polygon record inside the element.
std::optional<GS::ObjectState> CreatePolylinesCommand::FillElementFromParameters(API_Element& element, API_ElementMemo& memo,
                                                                                 const StoryMap& /*stories*/, const GS::ObjectState& item) const
{
    API_PolyLineType& polyline = element.polyLine;
    ApplyStoryAndLayer(item, polyline.head);
    // The pen is read as a 32-bit value, checked, and then narrowed to the 16 bits of the pen
    // field. Zero and negative values count as not given and leave both the default pen and its
    // override alone. A positive one clears the override, as ApplyLineAttributes does.
    Int32 pen = 0;
    if (item.Get("linePenIndex", pen) && pen > 0) {
        polyline.linePen.penIndex = static_cast<Int16>(pen);
        polyline.linePen.colorOverridePenIndex = 0;
    }
    // The index is used as it stands, without the lookup that lineTypeId gets in the other
    // creators, so no "not found" error arises here.
    Int32 lineType = 0;
    if (item.Get("lineTypeIndex", lineType) && lineType > 0)
        polyline.ltypeInd = lineType;
    GetOptionalDouble(item, "penWeightMm", polyline.penWeight);
    item.Get("roomSeparator", polyline.roomSeparator);
    // The helper answers with a message when it can't use the points or arcs, and with nothing on
    // success. The message is wrapped as APIERR_BADPARS, so the caller sees the helper's own
    // reason.
    if (GS::Optional<GS::UniString> message =
            FillPolylineMemo(GetObjectListFromField(item, "coordinates"), GetObjectListFromField(item, "arcs"), polyline.poly, memo))
        return CreateErrorResponse(APIERR_BADPARS, *message);
    return std::nullopt;
}

// ---- splines

CreateSplinesCommand::CreateSplinesCommand() : CreateElementsCommandBase("CreateSplines", API_SplineID, "splinesData") {}

// The points are the only geometry asked for. Handle positions are not among the members, and
// additionalProperties is false, so an item can't pass them.
GS::Optional<GS::UniString> CreateSplinesCommand::GetInputSchema() const
{
    return CreatorSchema("splinesData",
                         "Array of data to create Splines. Only auto-smoothed curves are supported (bezier handle positions are "
                         "calculated automatically by Archicad from the point positions).",
                         "Spline",
                         FloorIndSchema() + ",\n                    " + LayerIndexSchema("spline") + ",\n                    " +
                             R"("coordinates": {
                        "type": "array",
                        "description": "The points of the spline. Do not repeat the first point at the end even for a closed spline.",
                        "items": {
                            "$ref": "#/Coordinate2D"
                        },
                        "minItems": 3
                    },
                    "closed": {
                        "type": "boolean",
                        "description": "Is this a closed curve? Optional, defaults to false."
                    },
                    )" + kLineAttributes,
                         R"("coordinates")");
}

// Validates the point list, replaces the coordinate list in the memo, then applies the line
// attributes. Because these come last, an unknown line type is reported after the memo has already
// been filled.
std::optional<GS::ObjectState> CreateSplinesCommand::FillElementFromParameters(API_Element& element, API_ElementMemo& memo,
                                                                               const StoryMap& /*stories*/, const GS::ObjectState& item) const
{
    API_SplineType& spline = element.spline;
    ApplyStoryAndLayer(item, spline.head);
    const GS::Array<GS::ObjectState> points = GetObjectListFromField(item, "coordinates");
    // Counted before a slot is written: fewer points are no curve.
    if (std::optional<GS::ObjectState> error = TooFewPoints(points, 3))
        return error;
    item.Get("closed", spline.closed);
    // Set whatever the default or favourite says: no curve handles are written to the memo, so the
    // host has to derive them from the points.
    spline.autoSmooth = true;
    const auto count = static_cast<Int32>(points.GetSize());
    // The memo may already hold the points of the default or favourite. They are released before
    // the pointer is overwritten, as the old block would otherwise be lost, and its size need not
    // match the new count.
    ReleaseMemoHandle(memo.coords);
    memo.coords = AllocateMemoHandle<API_Coord>(count);
    if (memo.coords == nullptr)
        return CreateErrorResponse(APIERR_MEMFULL, "Failed to create new Spline");
    // Spline points start at slot 0 and the first is not repeated, even for a closed curve. Three
    // points fill slots 0 to 2 and nCoords becomes 3. This differs from the hatch outline below,
    // which leaves slot 0 unused and adds a closing copy.
    for (Int32 i = 0; i < count; ++i)
        (*memo.coords)[i] = Get2DCoordinateFromObjectState(points[static_cast<UIndex>(i)]);
    spline.nCoords = count;
    return ApplyLineAttributes(item, spline.linePen, spline.ltypeInd, spline.roomSeparator);
}

// ---- hatches

CreateHatchesCommand::CreateHatchesCommand() : CreateElementsCommandBase("CreateHatches", API_HatchID, "hatchesData") {}

// The description asks callers not to repeat the first point because the fill method appends the
// closing copy itself. Arc indices count from 0 in the request, although the points are stored
// from slot 1.
GS::Optional<GS::UniString> CreateHatchesCommand::GetInputSchema() const
{
    return CreatorSchema("hatchesData", "Array of data to create Hatches.", "Hatch",
                         FloorIndSchema() + ",\n                    " + LayerIndexSchema("hatch") + ",\n                    " +
                             R"("coordinates": {
                        "type": "array",
                        "description": "The points of the hatch's single contour, without holes; do not repeat the first point at the end.",
                        "items": {
                            "$ref": "#/Coordinate2D"
                        },
                        "minItems": 3
                    },
                    "arcs": {
                        "type": "array",
                        "description": "The arcs of the contour; begIndex and endIndex count from 0.",
                        "items": {
                            "$ref": "#/PolyArc"
                        }
                    },
                    "contourPenIndex": {
                        "type": "integer",
                        "description": "Optional pen attribute index of the contour."
                    },
                    "fillPenIndex": {
                        "type": "integer",
                        "description": "Optional pen attribute index of the fill."
                    },
                    "fillBackgroundPenIndex": {
                        "type": "integer",
                        "description": "Optional pen attribute index of the fill's background."
                    },
                    "fillId": {
                        "$ref": "#/AttributeId",
                        "description": "Optional fill attribute of the hatch."
                    },
                    "buildingMaterialId": {
                        "$ref": "#/AttributeId",
                        "description": "Optional building material attribute of the hatch."
                    },
                    "roomSpecial": {
                        "type": "integer",
                        "description": "Special area percent in a room (negative means OFF)."
                    },
                    "showArea": {
                        "type": "boolean",
                        "description": "Whether the hatch shows its area."
                    })",
                         R"("coordinates")");
}

// All checks on the item's content (point count, fill, building material, arc indices) run before
// the memo is touched, so a refused item leaves the default's handles as they were. Only a failed
// allocation can end the method after that point.
std::optional<GS::ObjectState> CreateHatchesCommand::FillElementFromParameters(API_Element& element, API_ElementMemo& memo,
                                                                               const StoryMap& /*stories*/, const GS::ObjectState& item) const
{
    API_HatchType& hatch = element.hatch;
    ApplyStoryAndLayer(item, hatch.head);
    const GS::Array<GS::ObjectState> points = GetObjectListFromField(item, "coordinates");
    // Counted before a slot is written: fewer points are no contour.
    if (std::optional<GS::ObjectState> error = TooFewPoints(points, 3))
        return error;
    if (std::optional<GS::ObjectState> error = ReadAttributeIdMember(item, "fillId", API_FilltypeID, hatch.fillInd, "Fill not found."))
        return error;
    if (std::optional<GS::ObjectState> error =
            ReadAttributeIdMember(item, "buildingMaterialId", API_BuildingMaterialID, hatch.buildingMaterial, "Building material not found."))
        return error;

    // The number of points as given, without the closing copy. All sizes and end positions below
    // are derived from it.
    const auto n = static_cast<Int32>(points.GetSize());
    const GS::Array<GS::ObjectState> arcItems = GetObjectListFromField(item, "arcs");
    // The outline closes on its first point again, position n.
    if (!ArcsWithinContour(arcItems, n))
        return CreateErrorResponse(APIERR_BADPARS, kArcIndexOutOfRange);
    // The 1 shifts the request's indices to the memo's numbering, where the first point sits in
    // slot 1. With 4 points, an arc from 3 to 4 runs from the last point to the closing copy,
    // slots 4 to 5.
    const GS::Array<API_PolyArc> arcs = GetPolyArcsFromObjectStates(arcItems, 1);
    // Points, contour ends, arcs and vertex identifiers describe one outline and must agree with
    // each other, so all four are replaced together. Keeping one from the default would pair the
    // new points with old counts or indices.
    ReleaseMemoHandle(memo.coords);
    ReleaseMemoHandle(memo.pends);
    ReleaseMemoHandle(memo.parcs);
    ReleaseMemoHandle(memo.vertexIDs);
    // Two slots more than the points: one for the unused slot 0 and one for the closing copy. Four
    // points need 6 slots, 0 to 5. The vertex identifiers run parallel to the points and therefore
    // get the same size.
    memo.coords = AllocateMemoHandle<API_Coord>(n + 2);
    memo.pends = AllocateMemoHandle<Int32>(2);
    memo.parcs = AllocateMemoHandle<API_PolyArc>(static_cast<Int32>(arcs.GetSize()));
    memo.vertexIDs = AllocateMemoHandle<UInt32>(n + 2);
    // The check covers all four handles at once, before the first write through any of them.
    if (memo.coords == nullptr || memo.pends == nullptr || memo.parcs == nullptr || memo.vertexIDs == nullptr)
        return CreateErrorResponse(APIERR_MEMFULL, "Failed to create new Hatch");
    (*memo.coords)[0] = API_Coord{0.0, 0.0};
    // Point i goes to slot i + 1 and gets i + 1 as its vertex identifier. After the loop, the
    // closing slot takes both the coordinates and the identifier of slot 1, because it is the same
    // vertex. For 4 points the identifiers read 4, 1, 2, 3, 4, 1, where the leading 4 is the
    // highest one in use. The contour ends become 0 and 5, the second being the slot of the
    // closing copy.
    for (Int32 i = 0; i < n; ++i) {
        (*memo.coords)[i + 1] = Get2DCoordinateFromObjectState(points[static_cast<UIndex>(i)]);
        (*memo.vertexIDs)[i + 1] = static_cast<UInt32>(i + 1);
    }
    (*memo.coords)[n + 1] = (*memo.coords)[1];
    (*memo.vertexIDs)[0] = static_cast<UInt32>(n);
    (*memo.vertexIDs)[n + 1] = (*memo.vertexIDs)[1];
    (*memo.pends)[0] = 0;
    (*memo.pends)[1] = n + 1;
    // Arcs are stored from slot 0, unlike the points. Only the indices inside each arc follow the
    // numbering that starts at 1.
    for (UIndex a = 0; a < arcs.GetSize(); ++a)
        (*memo.parcs)[a] = arcs[a];
    // Point count, contour count and arc count, in that order. The closing copy is counted but
    // slot 0 is not, so 4 points without arcs give 5, 1, 0. The first number must equal the last
    // contour end written above.
    hatch.poly = API_Polygon{n + 1, 1, static_cast<Int32>(arcs.GetSize())};

    // The three pens are plain 16-bit fields of the hatch, so there is no colour override to clear
    // as there is for line pens.
    GetInt16FromField(item, "contourPenIndex", hatch.contPen);
    GetInt16FromField(item, "fillPenIndex", hatch.fillPen);
    GetInt16FromField(item, "fillBackgroundPenIndex", hatch.fillBGPen);
    // Read at 32 bits and then cut to the low byte, which keeps the sign of small negative values:
    // -1 becomes 0xFF and is stored as -1 again, the "off" setting named in the schema. The field
    // changes only if the member was given.
    Int32 roomSpecial = 0;
    if (item.Get("roomSpecial", roomSpecial))
        hatch.roomSpecial = static_cast<Int8>(roomSpecial & 0xFF);  // the host keeps an 8-bit field
    item.Get("showArea", hatch.showArea);
    return std::nullopt;
}

// ---- hotspots

CreateHotspotsCommand::CreateHotspotsCommand() : CreateElementsCommandBase("CreateHotspots", API_HotspotID, "hotspotsData") {}

// Only the position is required. The pen member is called penIndex here, not linePenIndex, and
// there is no line type or zone boundary flag, so kLineAttributes doesn't fit.
GS::Optional<GS::UniString> CreateHotspotsCommand::GetInputSchema() const
{
    return CreatorSchema("hotspotsData", "Array of data to create Hotspots.", "Hotspot",
                         FloorIndSchema() + ",\n                    " + LayerIndexSchema("hotspot") + ",\n                    " +
                             R"("position": {
                        "$ref": "#/Coordinate2D",
                        "description": "The position of the hotspot."
                    },
                    "height": {
                        "type": "number",
                        "description": "The height of the hotspot."
                    },
                    "penIndex": {
                        "type": "integer",
                        "description": "Optional pen index. By default the current pen is used."
                    })",
                         R"("position")");
}

// Everything fits in the element structure, so the memo goes unused, and no step here returns an
// error. Height and pen keep their default when the item leaves them out.
std::optional<GS::ObjectState> CreateHotspotsCommand::FillElementFromParameters(API_Element& element, API_ElementMemo& /*memo*/,
                                                                                const StoryMap& /*stories*/, const GS::ObjectState& item) const
{
    API_HotspotType& hotspot = element.hotspot;
    ApplyStoryAndLayer(item, hotspot.head);
    hotspot.pos = CoordinateMember(item, "position");
    GetOptionalDouble(item, "height", hotspot.height);
    GetInt16FromField(item, "penIndex", hotspot.pen);
    return std::nullopt;
}
