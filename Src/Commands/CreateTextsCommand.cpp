/*
 * Writes a list of texts into the current database. RunSiteBatch calls CreateText with one item at
 * a time; it starts from the Text tool's defaults, puts the item's settings over them, lays the
 * content out in a memo and creates the element. A bad item is reported through the batch before
 * the content is laid out. No state is kept between items, so a plain function is enough.
 */
#include "Src/Commands/CreateTextsCommand.hpp"

#include "Src/OwnCommand/OwnReaders.hpp"
#include "Src/SiteDrawing/SiteBatch.hpp"
#include "Src/SiteDrawing/SiteDrawingReaders.hpp"

namespace Ombravo {

namespace {

// Only the coordinate and the text are required. The words listed for justification and anchor
// have to match those that ParseJustification and ParseAnchor accept.
constexpr const char* kInputSchema = R"({
	"type": "object",
	"properties": {
		"texts": {
			"type": "array",
			"description": "The texts, written in this order in the current database.",
			"minItems": 1,
			"items": {
				"type": "object",
				"properties": {
					"coordinate": {
						"type": "object",
						"description": "The text's location point.",
						"properties": {
							"x": {"type": "number"},
							"y": {"type": "number"}
						},
						"required": ["x", "y"]
					},
					"text": {"type": "string", "description": "The content; a line feed starts a new line."},
					"height": {"type": "number", "description": "Character height in millimetres on paper; used only when above 0."},
					"justification": {"type": "string", "enum": ["Left", "Center", "Right", "Full"]},
					"anchor": {
						"type": "string",
						"description": "Which point of the text box sits on the coordinate.",
						"enum": ["LeftTop", "LeftMiddle", "LeftBottom", "MiddleTop", "MiddleMiddle", "MiddleBottom", "RightTop", "RightMiddle", "RightBottom"]
					},
					"angle": {"type": "number", "description": "Radians, anticlockwise from +X."},
					"layerIndex": {"type": "integer"},
					"floorIndex": {"type": "integer", "description": "The story."},
					"penIndex": {"type": "integer", "description": "The text's pen."},
					"width": {"type": "number", "description": "The box width in millimetres on paper at which the text wraps; left out or not above 0, the text never wraps."},
					"elementId": {"type": "string", "description": "The element ID to give the text; empty is ignored."}
				},
				"required": ["coordinate", "text"]
			}
		}
	},
	"additionalProperties": false,
	"required": ["texts"]
})";

// The first text is the list's name, spelled as in the schema above.
constexpr SiteBatchTexts kTexts = {"texts", "Nothing to write: 'texts' is empty.", "Write site analysis texts", "Failed to write the texts."};

// Sets created only when everything has succeeded, the element ID included. Every failure goes
// through batch.Fail, which records the text and gives the code to return.
GSErrCode CreateText(SiteBatch& batch, const GS::ObjectState& item, UInt32 /*number*/, API_Guid& created)
{
    API_Element element;
    ZeroFill(element);
    element.header.typeID = API_TextID;
    ElementMemoKeeper keeper;
    if (const GSErrCode err = HostElementDefaultsGet(&element, &keeper.memo); err != NoError)
        return batch.Fail(err, "Could not read the Text tool's defaults.");
    // The memo that came with the defaults is not used. Releasing it here leaves nothing to hand
    // back on the early returns below, and BuildTextMemo fills the same memo later.
    keeper.Dispose();
    API_TextType& text = element.text;

    GS::ObjectState coordinate;
    API_Coord location{0.0, 0.0};
    // Read into a local first, so the element takes a location only when both x and y are there.
    if (!item.Get("coordinate", coordinate) || !coordinate.Get("x", location.x) || !coordinate.Get("y", location.y))
        return batch.Fail(APIERR_BADPARS, "Every text needs a coordinate with an x and a y.");
    text.loc = location;

    GS::UniString content;
    // Only a missing text is refused; an empty string passes this check.
    if (!item.Get("text", content))
        return batch.Fail(APIERR_BADPARS, "Every text needs its text.");

    // Fields that the item leaves out keep the value from the tool's defaults.
    ReadAttributeIndexField(item, "layerIndex", text.head.layer);
    ReadShortField(item, "floorIndex", text.head.floorInd);
    ReadShortField(item, "penIndex", text.pen);
    double height = 0.0;
    // A height of 2.5 is taken over as it is, in millimetres; 0, a negative number or none keeps
    // the tool's size.
    if (item.Get("height", height) && height > 0.0)
        text.size = height;
    item.Get("angle", text.angle);

    // The same variable serves both fields. That works because each is parsed only when its own
    // Get succeeded, so the anchor never sees the justification's word. A missing word keeps the
    // default, an unknown one refuses the item.
    GS::UniString word;
    if (item.Get("justification", word) && !ParseJustification(word, text.just))
        return batch.Fail(APIERR_BADPARS, "justification takes Left, Center, Right or Full.");
    if (item.Get("anchor", word) && !ParseAnchor(word, text.anchor))
        return batch.Fail(APIERR_BADPARS, "anchor takes LeftTop ... RightBottom.");

    // Width and nonBreaking are set together in both branches, so the tool's own wrapping never
    // carries over. A width of 80 wraps the text at 80 mm; 0 or none gives a single run that
    // breaks only at line feeds.
    double width = 0.0;
    if (item.Get("width", width) && width > 0.0) {
        text.width = width;
        text.nonBreaking = false;
    } else {
        text.width = 0.0;
        text.nonBreaking = true;
    }
    text.frameOffset = 0.0;

    // Takes the element as well as the memo, so it comes after the settings above are in place.
    if (const GSErrCode err = BuildTextMemo(content, element, keeper.memo); err != NoError) {
        keeper.Dispose();
        return batch.Fail(err, "Ran out of memory laying out a text.");
    }
    const GSErrCode createErr = HostElementCreate(&element, &keeper.memo);
    // Released before the error check, so that a refused text gives its memo back as well.
    keeper.Dispose();
    if (createErr != NoError)
        return batch.Fail(createErr, "Archicad refused to create a text.");

    // The header holds the new guid only after creation, so the element ID cannot be set earlier.
    if (const GSErrCode err = SetRequestedElementId(item, element.header.guid); err != NoError)
        return batch.Fail(err, "A text was created but would not take its element ID.");
    created = element.header.guid;
    return NoError;
}

}  // namespace

GS::String CreateTextsCommand::GetCommandName() const
{
    return GS::String("CreateTexts");
}

GS::Optional<GS::UniString> CreateTextsCommand::GetInputSchema() const
{
    return GS::UniString(kInputSchema);
}

GS::Optional<GS::UniString> CreateTextsCommand::GetCheckedResponseSchema() const
{
    return GS::UniString(SiteBatchResponseSchema());
}

bool CreateTextsCommand::ShowsProcessWindow() const
{
    return true;
}

GS::ObjectState CreateTextsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // RunSiteBatch reads the list and builds the reply; CreateText only ever sees one item.
    return RunSiteBatch(parameters, kTexts, CreateText);
}

}  // namespace Ombravo
