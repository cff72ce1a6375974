/*
 * Places drawings on a layout inside one undo step, then brings them to the front in order if
 * asked. Execute reads the options and switches to the requested layout before the undo step
 * opens; ArrangeDrawingsBody then walks the list, and ArrangeOneDrawing builds one masked change
 * per drawing. A drawing that fails is recorded and the rest go on, so one answer can hold both a
 * count of arranged drawings and a list of failures. ArrangeOutcome carries these results out of
 * the undoable body.
 */
#include "Src/Commands/ArrangeDrawingsCommand.hpp"

#include "Src/Commands/LayoutDrawings.hpp"
#include "Src/OwnCommand/OwnResults.hpp"

#include "GSRoot/MemoryHandles.hpp"

#include <optional>

namespace Ombravo {

namespace {

constexpr const char* kInputSchema = R"({
	"type": "object",
	"properties": {
		"layoutDatabaseId": {
			"type": "object",
			"description": "The layout the drawings are on, made current for the call. Default: the current database.",
			"properties": {
				"guid": {"type": "string", "description": "The layout database's identifier."}
			}
		},
		"drawings": {
			"type": "array",
			"description": "The drawings, handled in this order.",
			"items": {
				"type": "object",
				"properties": {
					"guid": {"type": "string", "description": "The Drawing element."},
					"x": {"type": "number", "description": "Where on the layout, in metres."},
					"y": {"type": "number", "description": "Where on the layout, in metres."},
					"transparentBackground": {"type": "boolean", "description": "Draw the drawing's background clear. Default: unchanged."},
					"penTableIndex": {"type": "integer", "description": "Print the drawing in this pen table. Default: unchanged."},
					"frame": {
						"type": "object",
						"description": "A rectangular clip frame.",
						"properties": {
							"xMin": {"type": "number"},
							"yMin": {"type": "number"},
							"xMax": {"type": "number"},
							"yMax": {"type": "number"}
						},
						"required": ["xMin", "yMin", "xMax", "yMax"]
					}
				},
				"additionalProperties": false,
				"required": ["guid", "x", "y"]
			}
		},
		"anchor": {"type": "string", "description": "What x and y place: \"centre\" (the default), the centre of the drawing's box, or \"origin\", the drawing's own origin. Any other text means centre."},
		"frameRelativeToOrigin": {"type": "boolean", "description": "Frame coordinates are measured from (x, y). Default false."},
		"fitFrame": {"type": "boolean", "description": "Drop the clip so the frame follows the drawing's extent; not for a drawing given a frame. Default false."},
		"autoUpdate": {"type": "boolean", "description": "Let Archicad regenerate the drawings when the layout opens. Default true."},
		"stack": {"type": "boolean", "description": "Bring the drawings to the front in the order given, so the last lies on top. Default false."}
	},
	"additionalProperties": false,
	"required": ["drawings"]
})";

constexpr const char* kResponseSchema = R"({
	"type": "object",
	"properties": {
		"success": {"type": "boolean", "description": "Whether the undo step ran."},
		"arranged": {"type": "integer", "description": "Drawings arranged."},
		"failures": {
			"type": "array",
			"description": "The drawings that could not be arranged or stacked, in the order the failures arose.",
			"items": {"type": "object"}
		},
		"error": {"type": "object", "description": "Why nothing was arranged."}
	}
})";

// A drawing whose draw index is this or more already lies at the front: stacking leaves it.
constexpr Int32 kFrontmostDrawIndex = 14;
// Answered by ArrangeOneDrawing when the identifier belongs to an element of another type, so that
// the failure entry has a code although no host call failed.
constexpr GSErrCode kNotADrawing = static_cast<GSErrCode>(0x81060071);
constexpr GSType kBringToFront = MakeFourCharCode("OFR0");

// The initial values are the defaults the input schema promises; a key left out of the request
// keeps them.
struct ArrangeOptions {
    bool originAnchor = false;
    bool frameRelativeToOrigin = false;
    bool fitFrame = false;
    bool autoUpdate = true;
    bool stack = false;
};

// arranged and arrangedDrawings grow together, one per drawing whose change succeeded. A drawing
// that was arranged but could not be stacked stands in failures as well.
struct ArrangeOutcome {
    Int32 arranged = 0;
    GS::Array<API_Guid> arrangedDrawings;
    GS::Array<GS::ObjectState> failures;
};

// A clip polygon of the box: one ring of four corners, closed on the first; false when its
// handles cannot be had.
bool BuildFrameMemo(const API_Box& box, API_ElementMemo& memo)
{
    ZeroFill(memo);
    // Slot 0 of a polygon's coordinates is unused in the Archicad API, so five points need six
    // slots. pends holds a leading 0 and then the index of the ring's last point, here 5.
    memo.coords = reinterpret_cast<API_Coord**>(BMAllocateHandle(6 * sizeof(API_Coord), ALLOCATE_CLEAR, 0));
    memo.pends = reinterpret_cast<Int32**>(BMAllocateHandle(2 * sizeof(Int32), ALLOCATE_CLEAR, 0));
    // One handle may exist although the other does not; it stays in memo, and the caller disposes
    // of the memo on failure too.
    if (memo.coords == nullptr || memo.pends == nullptr)
        return false;
    API_Coord* coords = *memo.coords;
    // A box from (0, 0) to (2, 1) gives (0, 0), (2, 0), (2, 1), (0, 1) and again (0, 0).
    coords[1] = API_Coord{box.xMin, box.yMin};
    coords[2] = API_Coord{box.xMax, box.yMin};
    coords[3] = API_Coord{box.xMax, box.yMax};
    coords[4] = API_Coord{box.xMin, box.yMax};
    coords[5] = coords[1];
    (*memo.pends)[0] = 0;
    (*memo.pends)[1] = 5;
    return true;
}

// One drawing: answers 0 or the code of its failure.
GSErrCode ArrangeOneDrawing(const GS::ObjectState& item, const ArrangeOptions& options, API_Guid& guid)
{
    GS::UniString guidText;
    item.Get("guid", guidText);
    double x = 0.0;
    double y = 0.0;
    item.Get("x", x);
    item.Get("y", y);
    std::optional<API_Box> frame;
    GS::ObjectState frameObject;
    API_Box box{};
    if (item.Get("frame", frameObject) && ReadBox(frameObject, box))
        frame = box;

    API_Element element;
    ZeroFill(element);
    element.header.typeID = API_DrawingID;
    element.header.guid = GuidFromText(guidText);
    if (const GSErrCode err = HostElementGet(&element, 0); err != NoError)
        return err;
    // The identifier decides which element comes back, not the type set above, so the type is
    // tested before element.drawing is touched.
    if (element.header.typeID != API_DrawingID)
        return kNotADrawing;
    // Set only once the element is known to be a drawing; the stacking pass works from this
    // identifier.
    guid = element.header.guid;

    // The host changes only the fields marked in the mask, so each assignment to drawing below
    // needs its ChangeMaskSet to take effect.
    API_Element mask;
    ZeroFill(mask);
    API_DrawingType& drawing = element.drawing;
    drawing.useOwnOrigoAsAnchor = options.originAnchor;
    ChangeMaskSet(mask.drawing, &API_DrawingType::useOwnOrigoAsAnchor);
    drawing.anchorPoint = 4;  // the middle of the box
    ChangeMaskSet(mask.drawing, &API_DrawingType::anchorPoint);
    drawing.pos = API_Coord{x, y};
    ChangeMaskSet(mask.drawing, &API_DrawingType::pos);
    // A drawing that was rotated is set straight; the request has no parameter for the angle.
    drawing.angle = 0.0;
    ChangeMaskSet(mask.drawing, &API_DrawingType::angle);
    // With autoUpdate false the drawing keeps the update mode it has; it is not switched to
    // manual.
    if (options.autoUpdate) {
        drawing.manualUpdate = false;
        ChangeMaskSet(mask.drawing, &API_DrawingType::manualUpdate);
    }
    bool transparent = false;
    if (item.Get("transparentBackground", transparent)) {
        drawing.isTransparentBk = transparent;
        ChangeMaskSet(mask.drawing, &API_DrawingType::isTransparentBk);
    }
    Int32 penTable = 0;
    if (item.Get("penTableIndex", penTable)) {
        drawing.penTableUsageMode = 2;  // a pen table by index
        drawing.penTableIndex = penTable;
        ChangeMaskSet(mask.drawing, &API_DrawingType::penTableUsageMode);
        ChangeMaskSet(mask.drawing, &API_DrawingType::penTableIndex);
    }

    if (frame) {
        // With x = 10 and y = 5, a frame from (-1, -1) to (2, 3) becomes (9, 4) to (12, 8) on the
        // layout.
        if (options.frameRelativeToOrigin) {
            frame->xMin += x;
            frame->xMax += x;
            frame->yMin += y;
            frame->yMax += y;
        }
        drawing.isCutWithFrame = true;
        ChangeMaskSet(mask.drawing, &API_DrawingType::isCutWithFrame);
        // Five points, one ring, no arcs: these counts must match what BuildFrameMemo lays out.
        drawing.poly = API_Polygon{5, 1, 0};
        API_ElementMemo memo;
        const bool built = BuildFrameMemo(*frame, memo);
        // The memo is disposed of whether the change worked, was refused or was never tried for
        // lack of memory. This branch returns, so fitFrame is not looked at for a drawing with a
        // frame.
        const GSErrCode err = built ? HostElementChange(&element, &mask, &memo, APIMemoMask_Polygon, true) : APIERR_MEMFULL;
        HostElementMemoDispose(&memo);
        return err;
    }
    if (options.fitFrame) {
        drawing.isCutWithFrame = false;
        ChangeMaskSet(mask.drawing, &API_DrawingType::isCutWithFrame);
    }
    return HostElementChange(&element, &mask, nullptr, 0, true);
}

void ArrangeDrawingsBody(const GS::Array<GS::ObjectState>& items, const ArrangeOptions& options, ArrangeOutcome& outcome)
{
    for (const GS::ObjectState& item : items) {
        API_Guid guid = APINULLGuid;
        // The failure entry repeats the identifier as the request wrote it, since guid may still
        // be null here.
        if (const GSErrCode err = ArrangeOneDrawing(item, options, guid); err != NoError) {
            GS::UniString guidText;
            item.Get("guid", guidText);
            outcome.failures.Push(GS::ObjectState("guid", guidText, "code", err));
            continue;
        }
        ++outcome.arranged;
        outcome.arrangedDrawings.Push(guid);
    }
    if (!options.stack)
        return;
    // One call per drawing, so the last listed ends on top.
    for (const API_Guid& guid : outcome.arrangedDrawings) {
        API_Elem_Head header;
        ZeroFill(header);
        header.guid = guid;
        // A drawing at index 14 is skipped and one at 13 is moved. If the header cannot be read,
        // the drawing is brought to the front anyway.
        if (HostElementHeaderGet(&header) == NoError && header.drwIndex >= kFrontmostDrawIndex)
            continue;
        const GS::Array<API_Guid> one{guid};
        if (const GSErrCode err = HostElementsToolApply(&one, kBringToFront, 0); err != NoError)
            outcome.failures.Push(GS::ObjectState("guid", APIGuidToString(guid), "code", err, "step", "bringToFront"));
    }
}

}  // namespace

GS::String ArrangeDrawingsCommand::GetCommandName() const
{
    return GS::String("ArrangeDrawings");
}

GS::Optional<GS::UniString> ArrangeDrawingsCommand::GetInputSchema() const
{
    return GS::UniString(kInputSchema);
}

GS::Optional<GS::UniString> ArrangeDrawingsCommand::GetCheckedResponseSchema() const
{
    return GS::UniString(kResponseSchema);
}

GS::ObjectState ArrangeDrawingsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::Array<GS::ObjectState> items;
    if (!parameters.Get("drawings", items) || items.IsEmpty())
        return MakeErrorResult(GS::UniString("drawings must name at least one Drawing."), APIERR_BADPARS);

    ArrangeOptions options;
    GS::UniString anchor;
    options.originAnchor = parameters.Get("anchor", anchor) && anchor == GS::UniString("origin");
    parameters.Get("frameRelativeToOrigin", options.frameRelativeToOrigin);
    parameters.Get("fitFrame", options.fitFrame);
    parameters.Get("autoUpdate", options.autoUpdate);
    parameters.Get("stack", options.stack);

    // Declared ahead of the undoable command so that it outlives it: the body works in the
    // database made current here.
    CurrentDatabaseSwitch layout;
    GS::ObjectState refusal;
    if (!SwitchToRequestedLayout(parameters, layout, refusal))
        return refusal;

    ArrangeOutcome outcome;
    const GS::UniString title("Arrange drawings");
    // Answers NoError even when drawings failed, so that one bad drawing does not fail the whole
    // step. Of three drawings with one unknown identifier, the answer says arranged 2 and lists
    // one failure.
    const API_UndoableCommandBody body = [&]() {
        ArrangeDrawingsBody(items, options, outcome);
        return NoError;
    };
    if (const GSErrCode err = HostUndoableCommandRun(&title, &body); err != NoError)
        return MakeErrorResult(GS::UniString("Failed to open an undo step for the drawings."), err);

    GS::ObjectState answer = MakeSuccessResult();
    answer.Add("arranged", outcome.arranged);
    answer.Add("failures", outcome.failures);
    return answer;
}

}  // namespace Ombravo
