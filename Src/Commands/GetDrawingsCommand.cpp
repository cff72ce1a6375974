/*
 * Answers a request for the Drawing elements of one database. Execute first lets
 * SwitchToRequestedLayout act on the layout in the parameters, then asks the host for the drawing
 * guids, loads each element and turns it into an entry through DrawingEntry. DrawingEntry takes
 * most values straight from the element, but asks the host again for the clip polygon and the
 * content box, so an entry may lack either box. The switch has to come first, because the list
 * call names no database.
 */
#include "Src/Commands/GetDrawingsCommand.hpp"

#include "Src/Commands/LayoutDrawings.hpp"
#include "Src/OwnCommand/OwnResults.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"

#include "GSRoot/MemoryHandles.hpp"

#include <algorithm>
#include <cstring>
#include <optional>

namespace Ombravo {

namespace {

constexpr const char* kInputSchema = R"({
	"type": "object",
	"properties": {
		"layoutDatabaseId": {
			"type": "object",
			"description": "The layout to list, made current for the call. Default: the current database.",
			"properties": {
				"guid": {"type": "string", "description": "The layout database's identifier."}
			},
			"required": ["guid"]
		}
	},
	"additionalProperties": false
})";

// The items are declared only as objects, so the keys written by DrawingEntry are not constrained
// here.
constexpr const char* kResponseSchema = R"({
	"type": "object",
	"properties": {
		"success": {"type": "boolean", "description": "Whether the drawings were listed."},
		"drawings": {
			"type": "array",
			"description": "The Drawing elements, in Archicad's order.",
			"items": {"type": "object"}
		},
		"error": {"type": "object", "description": "Why the drawings could not be listed."}
	}
})";

// The box of the drawing's clip polygon, coordinates 1 to the record's count (no more than the
// memo holds); none when there is no polygon to read.
std::optional<API_Box> ReadDrawingFrameBox(const API_DrawingType& drawing)
{
    API_ElementMemo memo;
    ZeroFill(memo);
    const GSErrCode err = HostElementMemoGet(&drawing.head.guid, &memo, APIMemoMask_Polygon);
    // Set up before the error check, so the memo is disposed of on every return below, the failed
    // read included.
    ScopeExitAction dispose([&memo]() { HostElementMemoDispose(&memo); });
    if (err != NoError || memo.coords == nullptr || drawing.poly.nCoords <= 0)
        return std::nullopt;
    const auto held = static_cast<Int32>(BMGetHandleSize(reinterpret_cast<GSConstHandle>(memo.coords)) / sizeof(API_Coord));
    // Entry 0 of the coordinate array is not read, so at most held - 1 points are usable. With
    // nCoords 5 and 6 entries held, count is 5; with 4 held it is 3; with one or none held it is 0
    // or less and there is no box.
    const Int32 count = std::min(drawing.poly.nCoords, held - 1);
    if (count <= 0)
        return std::nullopt;
    const API_Coord* coords = *memo.coords;
    API_Box box{coords[1].x, coords[1].y, coords[1].x, coords[1].y};
    for (Int32 i = 2; i <= count; ++i) {
        box.xMin = std::min(box.xMin, coords[i].x);
        box.yMin = std::min(box.yMin, coords[i].y);
        box.xMax = std::max(box.xMax, coords[i].x);
        box.yMax = std::max(box.yMax, coords[i].y);
    }
    return box;
}

GS::ObjectState DrawingEntry(const API_DrawingType& drawing)
{
    GS::ObjectState entry;
    entry.Add("guid", APIGuidToString(drawing.head.guid));
    // strnlen stops at the size of the field, so a name that fills it without a terminating zero
    // is not read past its end.
    entry.Add("name", GS::UniString(drawing.name, static_cast<USize>(strnlen(drawing.name, sizeof drawing.name)), CC_Default));
    entry.Add("pos", GS::ObjectState("x", drawing.pos.x, "y", drawing.pos.y));
    entry.Add("anchor", AnchorCodeName(drawing.anchorPoint));
    entry.Add("useOwnOrigoAsAnchor", drawing.useOwnOrigoAsAnchor);
    entry.Add("isCutWithFrame", drawing.isCutWithFrame);
    entry.Add("manualUpdate", drawing.manualUpdate);
    entry.Add("ratio", drawing.ratio);
    entry.Add("drawingScale", drawing.drawingScale);
    entry.Add("angle", drawing.angle);
    entry.Add("bounds", BoxToJson(drawing.clipRect));
    if (const std::optional<API_Box> frame = ReadDrawingFrameBox(drawing))
        entry.Add("frame", BoxToJson(*frame));
    API_Box content{};
    if (HostDrawingContentBoxGet(&drawing.head.guid, &content) == NoError)
        entry.Add("contentBox", BoxToJson(content));
    return entry;
}

}  // namespace

GS::String GetDrawingsCommand::GetCommandName() const
{
    return GS::String("GetDrawings");
}

GS::Optional<GS::UniString> GetDrawingsCommand::GetInputSchema() const
{
    return GS::UniString(kInputSchema);
}

GS::Optional<GS::UniString> GetDrawingsCommand::GetCheckedResponseSchema() const
{
    return GS::UniString(kResponseSchema);
}

GS::ObjectState GetDrawingsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // Kept at function scope, so it lives until the answer has been built from the database it
    // selects.
    CurrentDatabaseSwitch layout;
    GS::ObjectState refusal;
    if (!SwitchToRequestedLayout(parameters, layout, refusal))
        return refusal;

    API_ElemType type;
    ZeroFill(type);
    type.typeID = API_DrawingID;
    GS::Array<API_Guid> drawings;
    if (const GSErrCode err = HostElementList(&type, &drawings, 0, &APINULLGuid); err != NoError)
        return MakeErrorResult(GS::UniString("Failed to list the Drawings in the current database."), err);

    GS::ObjectState answer = MakeSuccessResult();
    const auto addDrawing = answer.AddList<GS::ObjectState>("drawings");
    for (const API_Guid& guid : drawings) {
        API_Element element;
        ZeroFill(element);
        element.header.typeID = API_DrawingID;
        element.header.guid = guid;
        // An element that cannot be loaded is skipped without an error, so the answer may hold
        // fewer drawings than the host listed.
        if (HostElementGet(&element, 0) != NoError)
            continue;
        addDrawing(DrawingEntry(element.drawing));
    }
    return answer;
}

}  // namespace Ombravo
