/*
 * Places base64 images as picture elements directly in the current database, with no drawing round
 * them. Execute gives RunSiteBatch the texts and PlaceFigure, which handles one item: it decodes
 * and checks the image, lays the item's fields over the Figure tool's defaults, and creates the
 * element with the image bytes in its memo. Failures are reported through batch.Fail, whose code
 * is returned, and created is set only on success.
 */
#include "Src/Commands/PlaceFiguresCommand.hpp"

#include "Src/OwnCommand/OwnReaders.hpp"
#include "Src/SiteDrawing/SiteBatch.hpp"
#include "Src/SiteDrawing/SiteDrawingReaders.hpp"

namespace Ombravo {

namespace {

constexpr const char* kInputSchema = R"({
	"type": "object",
	"properties": {
		"figures": {
			"type": "array",
			"description": "The pictures, placed in this order in the current database.",
			"minItems": 1,
			"items": {
				"type": "object",
				"properties": {
					"data": {"type": "string", "description": "The image file, base64."},
					"format": {"type": "string", "enum": ["jpeg", "jpg", "png", "tiff", "tif", "gif", "bmp"]},
					"box": {
						"type": "object",
						"description": "Where the picture goes before it is turned, in model metres.",
						"properties": {
							"xMin": {"type": "number"},
							"yMin": {"type": "number"},
							"xMax": {"type": "number"},
							"yMax": {"type": "number"}
						},
						"required": ["xMin", "yMin", "xMax", "yMax"]
					},
					"angle": {"type": "number", "description": "Radians, anticlockwise, about the anchor. Default 0."},
					"anchor": {
						"type": "string",
						"description": "The point of the box the picture turns about. Default LeftBottom.",
						"enum": ["LeftTop", "LeftMiddle", "LeftBottom", "MiddleTop", "MiddleMiddle", "MiddleBottom", "RightTop", "RightMiddle", "RightBottom"]
					},
					"transparent": {"type": "boolean", "description": "Draw white pixels as clear. Default false."},
					"layerIndex": {"type": "integer"},
					"floorIndex": {"type": "integer", "description": "The story."},
					"name": {"type": "string", "description": "The picture's name."}
				},
				"required": ["data", "format", "box"]
			}
		}
	},
	"additionalProperties": false,
	"required": ["figures"]
})";

// The first text names the request's array and has to match the schema's property.
constexpr SiteBatchTexts kTexts = {"figures", "Nothing to place: 'figures' is empty.", "Place site analysis pictures",
                                   "Failed to place the pictures."};

constexpr Int32 kLeftBottom = 6;

GSErrCode PlaceFigure(SiteBatch& batch, const GS::ObjectState& item, UInt32 /*number*/, API_Guid& created)
{
    GS::UniString data;
    GS::Array<char> image;
    if (!item.Get("data", data) || !DecodeBase64(data, image))
        return batch.Fail(APIERR_BADPARS, "A figure's 'data' is not base64.");
    GS::UniString formatWord;
    Int32 format = 0;
    if (!item.Get("format", formatWord) || !ParseImageFormat(formatWord, format))
        return batch.Fail(APIERR_BADPARS, "format takes jpeg, png, tiff, gif or bmp.");

    API_Element element;
    ZeroFill(element);
    element.header.typeID = API_PictureID;
    // Read before any field is set, since the call fills the element with defaults that would
    // overwrite the item's values.
    if (const GSErrCode err = HostElementDefaultsGet(&element, nullptr); err != NoError)
        return batch.Fail(err, "Could not read the Figure tool's defaults.");
    API_PictureType& picture = element.picture;

    // Passed on as given: a box drawn from right to left is the caller's to choose.
    if (!ReadBoxField(item, "box", picture.destBox))
        return batch.Fail(APIERR_BADPARS, "Every figure needs a box with xMin, yMin, xMax and yMax.");
    // Switches and angle are reset so the tool's own settings cannot turn or alter a picture whose
    // item gives no angle.
    picture.switches = 0;
    picture.rotAngle = 0.0;
    item.Get("angle", picture.rotAngle);

    // An absent anchor keeps left bottom; a word ParseAnchor does not know fails the item instead
    // of falling back to it.
    picture.anchorPoint = kLeftBottom;
    GS::UniString anchor;
    if (item.Get("anchor", anchor) && !ParseAnchor(anchor, picture.anchorPoint))
        return batch.Fail(APIERR_BADPARS, "anchor takes LeftTop ... RightBottom.");

    picture.storageFormat = format;
    // Set before the read, so an item without the member is opaque whatever the tool's default
    // says.
    picture.transparent = false;
    item.Get("transparent", picture.transparent);
    ReadAttributeIndexField(item, "layerIndex", picture.head.layer);
    ReadShortField(item, "floorIndex", picture.head.floorInd);
    GS::UniString name;
    // An empty name counts as none and leaves the default in place.
    if (item.Get("name", name) && !name.IsEmpty())
        CopyToUniCharBuffer(name, picture.name);

    ElementMemoKeeper keeper;
    // The element holds the picture's placement and settings; the file's bytes travel in the memo,
    // in a host handle.
    keeper.memo.pictHdl = CopyImageIntoHandle(image);
    if (keeper.memo.pictHdl == nullptr)
        return batch.Fail(APIERR_MEMFULL, "Ran out of memory holding a picture.");
    const GSErrCode createErr = HostElementCreate(&element, &keeper.memo);
    // Disposed of before the code is tested, so success and failure free the image alike.
    keeper.Dispose();
    if (createErr != NoError)
        return batch.Fail(createErr, "Archicad refused to place a picture.");
    // The host fills in the identifier when it creates the element, so it is read only after
    // success.
    created = element.header.guid;
    return NoError;
}

}  // namespace

GS::String PlaceFiguresCommand::GetCommandName() const
{
    return GS::String("PlaceFigures");
}

GS::Optional<GS::UniString> PlaceFiguresCommand::GetInputSchema() const
{
    return GS::UniString(kInputSchema);
}

GS::Optional<GS::UniString> PlaceFiguresCommand::GetCheckedResponseSchema() const
{
    return GS::UniString(SiteBatchResponseSchema());
}

bool PlaceFiguresCommand::ShowsProcessWindow() const
{
    return true;
}

GS::ObjectState PlaceFiguresCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return RunSiteBatch(parameters, kTexts, PlaceFigure);
}

}  // namespace Ombravo
