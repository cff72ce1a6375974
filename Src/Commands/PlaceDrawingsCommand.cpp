/*
 * Turns base64 images into drawing elements, each with its picture captured inside it.
 * RunSiteBatch is given PlaceDrawing as its callback; PlaceDrawing checks the item, opens a
 * capture, lets DrawPicture create the picture in it, and uses the captured data and bounds for a
 * drawing set at the requested box. The input is checked before the capture begins, and the
 * capture must be ended before its data can be used. Ownership of that data passes from a local
 * handle to the element memo.
 */
#include "Src/Commands/PlaceDrawingsCommand.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "Src/OwnCommand/OwnReaders.hpp"
#include "Src/SiteDrawing/SiteBatch.hpp"
#include "Src/SiteDrawing/SiteDrawingReaders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"

namespace Ombravo {

namespace {

constexpr const char* kInputSchema = R"({
	"type": "object",
	"properties": {
		"drawings": {
			"type": "array",
			"description": "The pictures, each placed as a drawing in this order in the current database.",
			"minItems": 1,
			"items": {
				"type": "object",
				"properties": {
					"data": {"type": "string", "description": "The image file, base64."},
					"format": {"type": "string", "enum": ["jpeg", "jpg", "png", "tiff", "tif", "gif", "bmp"]},
					"box": {
						"type": "object",
						"description": "Where the drawing goes, in the current database's units: metres in the model, paper metres on a layout.",
						"properties": {
							"xMin": {"type": "number"},
							"yMin": {"type": "number"},
							"xMax": {"type": "number"},
							"yMax": {"type": "number"}
						},
						"required": ["xMin", "yMin", "xMax", "yMax"]
					},
					"angle": {"type": "number", "description": "The drawing's angle in radians, clockwise as a drawing measures it. Default 0."},
					"transparent": {"type": "boolean", "description": "Draw the picture's white pixels as clear. Default false."},
					"layerIndex": {"type": "integer", "description": "The layer of the picture and of the drawing."},
					"floorIndex": {"type": "integer", "description": "The drawing's story."},
					"name": {"type": "string", "description": "The drawing's name, as the drawing list shows it."},
					"border": {"type": "boolean", "description": "Show the drawing's border line. Default false."}
				},
				"required": ["data", "format", "box"]
			}
		}
	},
	"additionalProperties": false,
	"required": ["drawings"]
})";

constexpr SiteBatchTexts kTexts = {"drawings", "Nothing to place: 'drawings' is empty.", "Place site analysis drawings",
                                   "Failed to place the drawings."};

// The anchor code of the left bottom corner, the point both the picture and the drawing are placed
// by.
constexpr Int32 kLeftBottom = 6;
constexpr Int32 kCustomName = 2;

// The picture drawn into the open capture, filling (0, 0) to (width, height): the first nonzero
// code of reading the Figure tool and creating the picture.
GSErrCode DrawPicture(const GS::ObjectState& item, const GS::Array<char>& image, Int32 format, double width, double height)
{
    API_Element element;
    ZeroFill(element);
    element.header.typeID = API_PictureID;
    ElementMemoKeeper keeper;
    // Starts from the Figure tool's defaults, so fields not set below keep the tool's settings.
    GSErrCode err = HostElementDefaultsGet(&element, nullptr);
    if (err == NoError) {
        API_PictureType& picture = element.picture;
        // The picture is drawn at the origin in its final size; the box's position is applied
        // later, through the drawing's pos.
        picture.destBox = API_Box{0.0, 0.0, width, height};
        picture.switches = 0;
        picture.rotAngle = 0.0;
        picture.anchorPoint = kLeftBottom;
        picture.storageFormat = format;
        picture.transparent = false;
        item.Get("transparent", picture.transparent);
        ReadAttributeIndexField(item, "layerIndex", picture.head.layer);
        keeper.memo.pictHdl = CopyImageIntoHandle(image);
        // A failed allocation becomes a code here instead of an early return, so the memo is still
        // disposed of below.
        err = keeper.memo.pictHdl == nullptr ? APIERR_MEMFULL : HostElementCreate(&element, &keeper.memo);
    }
    keeper.Dispose();
    return err;
}

// A frame of one ring round (0, 0) to (width, height), closed by its first corner.
bool FrameDrawing(API_ElementMemo& memo, double width, double height)
{
    // Six entries for five corners: the host's polygons count from 1, and entry 0 stays cleared.
    // Width 3 and height 2 give (0,0), (3,0), (3,2), (0,2), (0,0), and pends marks the ring's last
    // corner as 5.
    memo.coords = reinterpret_cast<API_Coord**>(BMAllocateHandle(6 * sizeof(API_Coord), ALLOCATE_CLEAR, 0));
    memo.pends = reinterpret_cast<Int32**>(BMAllocateHandle(2 * sizeof(Int32), ALLOCATE_CLEAR, 0));
    // One of the two may have been allocated; it already sits in the memo, which the caller
    // disposes of.
    if (memo.coords == nullptr || memo.pends == nullptr)
        return false;
    API_Coord* corners = *memo.coords;
    corners[1] = API_Coord{0.0, 0.0};
    corners[2] = API_Coord{width, 0.0};
    corners[3] = API_Coord{width, height};
    corners[4] = API_Coord{0.0, height};
    corners[5] = corners[1];
    (*memo.pends)[0] = 0;
    (*memo.pends)[1] = 5;
    return true;
}

GSErrCode PlaceDrawing(SiteBatch& batch, const GS::ObjectState& item, UInt32 /*number*/, API_Guid& created)
{
    GS::UniString data;
    GS::Array<char> image;
    if (!item.Get("data", data) || !DecodeBase64(data, image))
        return batch.Fail(APIERR_BADPARS, "A drawing's 'data' is not base64.");
    GS::UniString formatWord;
    Int32 format = 0;
    if (!item.Get("format", formatWord) || !ParseImageFormat(formatWord, format))
        return batch.Fail(APIERR_BADPARS, "format takes jpeg, png, tiff, gif or bmp.");
    API_Box box{0.0, 0.0, 0.0, 0.0};
    if (!ReadBoxField(item, "box", box))
        return batch.Fail(APIERR_BADPARS, "Every drawing needs a box with xMin, yMin, xMax and yMax.");
    const double width = box.xMax - box.xMin;
    const double height = box.yMax - box.yMin;
    // Negated comparisons refuse a NaN as well as zero or a reversed box: xMin 5 and xMax 2 give a
    // width of -3.
    if (!(width > 0.0) || !(height > 0.0))
        return batch.Fail(APIERR_BADPARS, "A drawing's box has no width or no height.");

    API_Element element;
    ZeroFill(element);
    element.header.typeID = API_DrawingID;
    // Read before the capture starts, so a failure here leaves no capture to end.
    if (const GSErrCode err = HostElementDefaultsGet(&element, nullptr); err != NoError)
        return batch.Fail(err, "Could not read the Drawing tool's defaults.");

    if (const GSErrCode err = HostDrawingDataCaptureBegin(); err != NoError)
        return batch.Fail(err, "Archicad would not start capturing a drawing.");
    GSHandle drawingData = nullptr;
    API_Box bounds{0.0, 0.0, 0.0, 0.0};
    bool captureEnded = false;
    // The capture is ended exactly once, whatever happens while the picture is drawn.
    ScopeExitAction endCapture([&]() {
        // Still false only when an exception leaves the code before the normal end below has
        // finished.
        if (!captureEnded)
            HostDrawingDataCaptureEnd(&drawingData, &bounds);
        BMKillHandle(&drawingData);
    });
    // Kept rather than tested at once, because the capture has to be ended whether or not the
    // picture succeeded.
    const GSErrCode pictureErr = DrawPicture(item, image, format, width, height);
    const GSErrCode endErr = HostDrawingDataCaptureEnd(&drawingData, &bounds);
    captureEnded = true;
    if (pictureErr != NoError || endErr != NoError || drawingData == nullptr) {
        // The picture's error comes first as the earlier cause; an end that reports success but
        // yields no data becomes a general error.
        const GSErrCode err = pictureErr != NoError ? pictureErr : endErr != NoError ? endErr : APIERR_GENERAL;
        return batch.Fail(err, "Archicad refused to draw the picture into a drawing.");
    }

    API_DrawingType& drawing = element.drawing;
    GS::UniString name;
    // The name type changes only together with a name, so an unnamed drawing keeps the tool's
    // default naming.
    if (item.Get("name", name) && !name.IsEmpty()) {
        name.CopyToCharBuffer(drawing.name, sizeof drawing.name, CC_Default);
        drawing.nameType = kCustomName;
    }
    // The captured bounds become the clip and the ratio is 1, so the picture keeps the size it was
    // drawn at.
    drawing.clipRect = bounds;
    drawing.ratio = 1.0;
    drawing.angle = 0.0;
    item.Get("angle", drawing.angle);
    drawing.anchorPoint = kLeftBottom;
    drawing.useOwnOrigoAsAnchor = false;
    // With the left bottom anchor, the box's lower left corner is the placing point: a box from
    // (2, 1) to (5, 3) puts a 3 by 2 drawing at (2, 1).
    drawing.pos = API_Coord{box.xMin, box.yMin};
    drawing.isCutWithFrame = true;
    drawing.border = false;
    item.Get("border", drawing.border);
    ReadAttributeIndexField(item, "layerIndex", drawing.head.layer);
    ReadShortField(item, "floorIndex", drawing.head.floorInd);
    // Five corners counting the closing one, one ring, no arcs; these must agree with the arrays
    // FrameDrawing fills.
    drawing.poly = API_Polygon{5, 1, 0};

    // From here the memo owns the drawing data.
    ElementMemoKeeper keeper;
    keeper.memo.drawingData = drawingData;
    // Cleared so that endCapture's BMKillHandle does not free the data a second time.
    drawingData = nullptr;
    if (!FrameDrawing(keeper.memo, width, height)) {
        keeper.Dispose();
        return batch.Fail(APIERR_MEMFULL, "Ran out of memory framing a drawing.");
    }
    const GSErrCode createErr = HostElementCreate(&element, &keeper.memo);
    keeper.Dispose();
    if (createErr != NoError)
        return batch.Fail(createErr, "Archicad refused to place a drawing.");
    created = element.header.guid;
    return NoError;
}

}  // namespace

GS::String PlaceDrawingsCommand::GetCommandName() const
{
    return GS::String("PlaceDrawings");
}

GS::Optional<GS::UniString> PlaceDrawingsCommand::GetInputSchema() const
{
    return GS::UniString(kInputSchema);
}

GS::Optional<GS::UniString> PlaceDrawingsCommand::GetCheckedResponseSchema() const
{
    return GS::UniString(SiteBatchResponseSchema());
}

bool PlaceDrawingsCommand::ShowsProcessWindow() const
{
    return true;
}

GS::ObjectState PlaceDrawingsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return RunSiteBatch(parameters, kTexts, PlaceDrawing);
}

}  // namespace Ombravo
