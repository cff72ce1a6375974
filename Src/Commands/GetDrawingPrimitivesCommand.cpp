/*
 * Breaks one Drawing element down into the primitives the host draws for it, counts them by type
 * and answers its polygons with their pens, coordinates and extent. Execute switches to the layout
 * asked for, checks that the element is a Drawing, and fills a context with the filter and limit.
 * The host then calls back once per primitive, and the callback finds that context through a
 * file-level pointer. Hatch begin and end primitives set state that the polygons between them are
 * tagged and filtered with, so the drawing order matters.
 */
#include "Src/Commands/GetDrawingPrimitivesCommand.hpp"

#include "Src/Commands/LayoutDrawings.hpp"
#include "Src/OwnCommand/OwnResults.hpp"

#include "GSRoot/HashSet.hpp"

#include <algorithm>
#include <array>
#include <new>

namespace Ombravo {

namespace {

constexpr const char* kInputSchema = R"({
	"type": "object",
	"properties": {
		"layoutDatabaseId": {
			"type": "object",
			"description": "The layout the drawing is on, made current for the call. Default: the current database.",
			"properties": {
				"guid": {"type": "string", "description": "The layout database's identifier."}
			}
		},
		"drawing": {"type": "string", "description": "The Drawing element's identifier."},
		"pens": {"type": "array", "items": {"type": "integer"}, "description": "Keep only polygons drawn or filled in one of these pens. Empty or left out: every polygon."},
		"limit": {"type": "integer", "description": "The most polygons to answer; 0, the default, is all of them."}
	},
	"additionalProperties": false,
	"required": ["drawing"]
})";

constexpr const char* kResponseSchema = R"({
	"type": "object",
	"properties": {
		"success": {"type": "boolean", "description": "Whether the drawing was found (also true when its decomposition failed part way)."},
		"code": {"type": "integer", "description": "What the decomposition answered: 0, or Archicad's error, with what was gathered before it."},
		"counts": {"type": "array", "items": {"type": "integer"}, "description": "For each primitive type 0 to 39, how many were drawn."},
		"polygonsSeen": {"type": "integer", "description": "Polygons drawn, before any filter."},
		"polygonsWithArcs": {"type": "integer", "description": "Polygons drawn with at least one arc."},
		"truncated": {"type": "boolean", "description": "Whether the limit turned polygons away."},
		"box": {
			"type": "object",
			"description": "The extent of the answered polygons. Left out when none is answered.",
			"properties": {
				"xMin": {"type": "number"},
				"yMin": {"type": "number"},
				"xMax": {"type": "number"},
				"yMax": {"type": "number"}
			}
		},
		"polygons": {"type": "array", "items": {"type": "object"}, "description": "The answered polygons, in the order Archicad drew them."},
		"error": {"type": "object", "description": "Why the drawing could not be read."}
	}
})";

constexpr std::size_t kPrimitiveTypes = 40;
// The literal lies above the signed 32-bit range, hence the cast; as an error code it reads as
// -2130313103.
constexpr GSErrCode kNotADrawing = static_cast<GSErrCode>(0x81060071);

// Everything one decomposition gathers, together with the filter and limit it runs under. The
// hatch values mean something only while inHatch is true, and box only once boxValid is true.
struct DrawingPrimitiveContext {
    GS::HashSet<Int32> penFilter;
    Int32 limit = 0;
    std::array<Int32, kPrimitiveTypes> counts{};
    Int32 polygonsSeen = 0;
    Int32 polygonsWithArcs = 0;
    bool truncated = false;
    bool inHatch = false;
    Int32 hatchPen = 0;
    Int32 hatchBackgroundPen = 0;
    Int32 hatchFill = 0;
    bool boxValid = false;
    API_Box box{};
    GS::Array<GS::ObjectState> polygons;
};

// The host's callback carries no data of its own: the context of the decomposition under way is
// reached here, set only for the length of the host call.
DrawingPrimitiveContext* activeContext = nullptr;

void ExtendBox(DrawingPrimitiveContext& context, const API_Coord& c)
{
    // The first point sets all four sides. Starting from the zeroed box would pull the origin in:
    // points (5, 2) and (8, 1) give 5, 1, 8, 2 here, but would give 0, 0, 8, 2 otherwise.
    if (!context.boxValid) {
        context.box = API_Box{c.x, c.y, c.x, c.y};
        context.boxValid = true;
        return;
    }
    context.box.xMin = std::min(context.box.xMin, c.x);
    context.box.yMin = std::min(context.box.yMin, c.y);
    context.box.xMax = std::max(context.box.xMax, c.x);
    context.box.yMax = std::max(context.box.yMax, c.y);
}

// Counts come first, then the filter, then the limit, so polygonsSeen includes polygons that are
// not answered, and those the filter drops neither use up the limit nor set truncated.
void CollectPolygon(DrawingPrimitiveContext& context, const API_PrimPoly& polygon, const void* firstData, const void* secondData)
{
    ++context.polygonsSeen;
    if (polygon.nArcs > 0)
        ++context.polygonsWithArcs;
    // An empty filter lets everything through. Otherwise one match is enough: with pens [3], a
    // polygon drawn in pen 7 and filled in pen 3 stays, and so does one in pens 7 and 8 inside a
    // hatch whose pen is 3.
    if (!context.penFilter.IsEmpty() && !context.penFilter.Contains(polygon.head.pen) && !context.penFilter.Contains(polygon.fillPen) &&
        !(context.inHatch && context.penFilter.Contains(context.hatchPen)))
        return;
    // A limit of zero or below turns nothing away. With a limit of 2, the third polygon to pass
    // the filter sets truncated and is dropped, while counting goes on.
    if (context.limit > 0 && static_cast<Int32>(context.polygons.GetSize()) >= context.limit) {
        context.truncated = true;
        return;
    }
    // Fewer than three points enclose no area, and without the coordinate data there is nothing to
    // read.
    if (firstData == nullptr || polygon.nCoords < 3)
        return;

    const auto* coords = static_cast<const API_Coord*>(firstData);
    GS::Array<double> xy;
    xy.EnsureCapacity(static_cast<USize>(polygon.nCoords) * 2);
    // The host's coordinates are numbered from 1 and entry 0 is skipped. Point i lands at xy[2(i -
    // 1)] and the place after it, so 4 coordinates give 8 numbers.
    for (Int32 i = 1; i <= polygon.nCoords; ++i) {
        xy.Push(coords[i].x);
        xy.Push(coords[i].y);
    }
    GS::Array<Int32> ends;
    // Ring ends are also read from entry 1 and passed on unchanged, so they keep the host's
    // numbering from 1 rather than positions in xy. Without this data, ends is answered as an
    // empty array.
    if (secondData != nullptr && polygon.nSubPolys > 0) {
        const auto* ringEnds = static_cast<const Int32*>(secondData);
        for (Int32 i = 1; i <= polygon.nSubPolys; ++i)
            ends.Push(ringEnds[i]);
    }

    GS::ObjectState answer("pen", Int32(polygon.head.pen), "fillPen", Int32(polygon.fillPen), "solid", polygon.solid, "drawIndex",
                           polygon.head.drwIndex, "layer", polygon.head.layer);
    // Hatch fields appear only on polygons drawn between a hatch's begin and end.
    if (context.inHatch) {
        answer.Add("hatchPen", context.hatchPen);
        answer.Add("hatchBackgroundPen", context.hatchBackgroundPen);
        answer.Add("hatchFill", context.hatchFill);
    }
    if (polygon.nArcs > 0)
        answer.Add("arcs", polygon.nArcs);
    answer.Add("xy", xy);
    answer.Add("ends", ends);
    context.polygons.Push(std::move(answer));
    // Only once the polygon is answered: the box covers the answered polygons alone.
    for (Int32 i = 1; i <= polygon.nCoords; ++i)
        ExtendBox(context, coords[i]);
}

void CollectInto(DrawingPrimitiveContext& context, const API_PrimElement& primitive, const void* firstData, const void* secondData)
{
    const Int32 type = primitive.header.typeID;
    // The range check keeps a type outside 0 to 39 from writing past the array; such a primitive
    // is simply not counted.
    if (type >= 0 && type < static_cast<Int32>(kPrimitiveTypes))
        ++context.counts[static_cast<std::size_t>(type)];
    switch (type) {
        case APIPrim_Polygon: CollectPolygon(context, primitive.poly, firstData, secondData); break;
        case APIPrim_HatchBorderBegin: {
            context.inHatch = true;
            // For this primitive type the first data pointer holds the hatch description rather
            // than coordinates. If it is null, the pens and fill become 0, so nothing carries over
            // from the previous hatch.
            const auto* hatch = static_cast<const API_PrimHatch*>(firstData);
            context.hatchPen = hatch != nullptr ? hatch->fillPen : 0;
            context.hatchBackgroundPen = hatch != nullptr ? hatch->fillBackgroundPen : 0;
            context.hatchFill = hatch != nullptr ? hatch->fillIndex : 0;
            break;
        }
        // The pens and fill keep their old values, which does no harm because they are read only
        // while inHatch is true.
        case APIPrim_HatchBorderEnd: context.inHatch = false; break;
        default: break;
    }
}

// The function handed to the host. It answers NoError in every case, so neither the limit nor a
// full memory ends the decomposition early, and the counts cover what comes after.
GSErrCode CollectDrawingPrimitive(const API_PrimElement* primitive, const void* firstData, const void* secondData)
{
    if (activeContext == nullptr || primitive == nullptr)
        return NoError;
    try {
        CollectInto(*activeContext, *primitive, firstData, secondData);
    } catch (const std::bad_alloc&) {
        // The primitive that did not fit is left out; what was gathered stays, and the
        // decomposition goes on, so every later primitive is still counted.
    }
    return NoError;
}

}  // namespace

GS::String GetDrawingPrimitivesCommand::GetCommandName() const
{
    return GS::String("GetDrawingPrimitives");
}

GS::Optional<GS::UniString> GetDrawingPrimitivesCommand::GetInputSchema() const
{
    return GS::UniString(kInputSchema);
}

GS::Optional<GS::UniString> GetDrawingPrimitivesCommand::GetCheckedResponseSchema() const
{
    return GS::UniString(kResponseSchema);
}

GS::ObjectState GetDrawingPrimitivesCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::UniString drawingText;
    if (!parameters.Get("drawing", drawingText) || drawingText.IsEmpty())
        return MakeErrorResult(GS::UniString("drawing must be the Drawing element's guid."), APIERR_BADPARS);

    // Declared at this level so that it lives until Execute returns: the element must be looked up
    // and decomposed while the requested layout is current.
    CurrentDatabaseSwitch layout;
    GS::ObjectState refusal;
    if (!SwitchToRequestedLayout(parameters, layout, refusal))
        return refusal;

    API_Element element;
    ZeroFill(element);
    element.header.typeID = API_DrawingID;
    element.header.guid = GuidFromText(drawingText);
    if (const GSErrCode err = HostElementGet(&element, 0); err != NoError)
        return MakeErrorResult(GS::UniString("That Drawing is not in the database asked."), err);
    // The type set before the call is only what was asked for. It is checked again on the header
    // the host filled, since the identifier may belong to another kind of element.
    if (element.header.typeID != API_DrawingID)
        return MakeErrorResult(GS::UniString("That element is not a Drawing."), kNotADrawing);

    DrawingPrimitiveContext context;
    GS::Array<Int32> pens;
    // A set, so a pen listed twice counts once. With no pens given it stays empty, which means no
    // filtering.
    if (parameters.Get("pens", pens))
        for (Int32 pen : pens)
            context.penFilter.Add(pen);
    parameters.Get("limit", context.limit);

    API_Elem_Head head;
    ZeroFill(head);
    head.guid = element.header.guid;
    // Set just before the host call and cleared straight after, because context is a local and the
    // pointer must not outlast it.
    activeContext = &context;
    const GSErrCode code = HostElementPrimitivesDecompose(&head, CollectDrawingPrimitive);
    activeContext = nullptr;

    // A failed decomposition still answers success: its error goes into code, next to whatever was
    // gathered before it stopped.
    GS::ObjectState answer = MakeSuccessResult();
    answer.Add("code", code);
    // Always 40 entries, zeros included, so that a count's position is its primitive type.
    answer.Add("counts", GS::Array<Int32>(std::vector<Int32>(context.counts.begin(), context.counts.end())));
    answer.Add("polygonsSeen", context.polygonsSeen);
    answer.Add("polygonsWithArcs", context.polygonsWithArcs);
    answer.Add("truncated", context.truncated);
    // With no polygon answered there is no extent, so box is left out rather than sent as zeros.
    if (context.boxValid)
        answer.Add("box", BoxToJson(context.box));
    answer.Add("polygons", context.polygons);
    return answer;
}

}  // namespace Ombravo
