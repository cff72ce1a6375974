/*
 * Draws a batch of fills in the current database, each from its contours and the Fill tool's
 * defaults overlaid with the requested attributes. Execute hands the request, the texts and
 * CreateFill to RunSiteBatch, the shared runner, and CreateFill handles a single fill. Its
 * failures go through batch.Fail, which takes the code together with a message for the caller.
 */
#include "Src/Commands/CreateFillsCommand.hpp"

#include "Src/SiteDrawing/SiteBatch.hpp"
#include "Src/SiteDrawing/SiteDrawingReaders.hpp"

#include <string>

namespace Ombravo {

namespace {

constexpr const char* kInputSchema = R"({
	"type": "object",
	"properties": {
		"fills": {
			"type": "array",
			"description": "The fills, drawn in this order in the current database.",
			"minItems": 1,
			"items": {
				"type": "object",
				"properties": {
					"contours": {
						"type": "array",
						"description": "The outer contour first, every further contour a hole.",
						"minItems": 1,
						"items": {
							"type": "object",
							"properties": {
								"points": {
									"type": "array",
									"description": "The corners in order; the first is not repeated at the end.",
									"minItems": 3,
									"items": {
										"type": "object",
										"properties": {
											"x": {"type": "number"},
											"y": {"type": "number"}
										},
										"required": ["x", "y"]
									}
								}
							},
							"required": ["points"]
						}
					},
					"layerIndex": {"type": "integer", "description": "The layer; left out, the Fill tool's."},
					"floorIndex": {"type": "integer", "description": "The story."},
					"contourPen": {"type": "integer"},
					"fillPen": {"type": "integer", "description": "The pen of the fill's foreground."},
					"backgroundPen": {"type": "integer"},
					"fillIndex": {"type": "integer", "description": "The fill pattern."},
					"lineTypeIndex": {"type": "integer", "description": "The contour's line type."},
					"buildingMaterialIndex": {"type": "integer"},
					"penWeight": {"type": "number"},
					"showArea": {"type": "boolean", "description": "Whether the fill shows its area."},
					"determination": {"type": "string", "enum": ["drafting", "cut", "cover"]},
					"foregroundColour": {
						"type": "object",
						"description": "The fill's own foreground colour instead of its pen's, 0 to 1 per channel.",
						"properties": {
							"red": {"type": "number", "minimum": 0, "maximum": 1},
							"green": {"type": "number", "minimum": 0, "maximum": 1},
							"blue": {"type": "number", "minimum": 0, "maximum": 1}
						},
						"required": ["red", "green", "blue"]
					},
					"backgroundColour": {
						"type": "object",
						"description": "The fill's own background colour, 0 to 1 per channel.",
						"properties": {
							"red": {"type": "number", "minimum": 0, "maximum": 1},
							"green": {"type": "number", "minimum": 0, "maximum": 1},
							"blue": {"type": "number", "minimum": 0, "maximum": 1}
						},
						"required": ["red", "green", "blue"]
					},
					"elementId": {"type": "string", "description": "The element ID to give the fill; empty is ignored."}
				},
				"required": ["contours"]
			}
		}
	},
	"additionalProperties": false,
	"required": ["fills"]
})";

// The first text has to be the same as the array's key in the input schema, since RunSiteBatch
// learns the key from nowhere else.
constexpr SiteBatchTexts kTexts = {"fills", "Nothing to draw: 'fills' is empty.", "Draw solar diagram fills", "Failed to draw the fills."};

// Number 3 and count 12 give "Archicad refused to create fill 3 of the 12 in this batch."
GS::UniString RefusedFillMessage(UInt32 number, UInt32 count)
{
    return GS::UniString("Archicad refused to create fill ") + GS::UniString(std::to_string(number).c_str()) + " of the " +
           GS::UniString(std::to_string(count).c_str()) + " in this batch.";
}

// The steps depend on their order: contours are read before the host is asked for anything, the
// defaults are loaded before the request's attributes overwrite them, and the outline is built
// last. created is set only when every step has worked, the element ID included.
GSErrCode CreateFill(SiteBatch& batch, const GS::ObjectState& fill, UInt32 number, API_Guid& created)
{
    // scratch belongs to the batch and is used again for each fill. It is cleared before each
    // reader that may write its message there, so that no text from an earlier step is reported.
    batch.scratch.Clear();
    GS::Array<GS::Array<API_Coord>> rings;
    if (!ReadContours(fill, rings, batch.scratch))
        return batch.Fail(APIERR_BADPARS, batch.scratch);

    API_Element element;
    ZeroFill(element);
    element.header.typeID = API_HatchID;
    // Serves twice: first for the memo that comes with the tool's defaults, then, once that is
    // disposed of, for the new fill's outline.
    ElementMemoKeeper keeper;
    if (const GSErrCode err = HostElementDefaultsGet(&element, &keeper.memo); err != NoError)
        return batch.Fail(err, "Could not read the Fill tool's defaults.");

    batch.scratch.Clear();
    const GSErrCode readErr = ReadFillAttributes(fill, element, batch.scratch);
    // The fill's memo holds nothing of the tool's.
    keeper.Dispose();
    // Tested only after the memo is disposed of, so that refused attributes do not keep the
    // defaults' handles.
    if (readErr != NoError)
        return batch.Fail(readErr, batch.scratch);

    // Writes to both element and memo, so it has to follow the loading of the defaults, which
    // would overwrite its work.
    if (BuildPolygonMemo(rings, element, keeper.memo) != NoError) {
        keeper.Dispose();
        return batch.Fail(APIERR_MEMFULL, "Ran out of memory laying out a fill's outline.");
    }
    const GSErrCode createErr = HostElementCreate(&element, &keeper.memo);
    // The outline is no longer needed once the host has answered, so it goes before the result is
    // looked at, on success and refusal alike.
    keeper.Dispose();
    if (createErr != NoError)
        return batch.Fail(createErr, RefusedFillMessage(number, batch.items.GetSize()));

    // Needs the identifier that the creation wrote into the header, so the ID cannot be given
    // earlier. If it is refused, the fill has been created already, and the message says so.
    if (const GSErrCode err = SetRequestedElementId(fill, element.header.guid); err != NoError)
        return batch.Fail(err, "A fill was created but would not take its element ID.");
    created = element.header.guid;
    return NoError;
}

}  // namespace

GS::String CreateFillsCommand::GetCommandName() const
{
    return GS::String("CreateFills");
}

GS::Optional<GS::UniString> CreateFillsCommand::GetInputSchema() const
{
    return GS::UniString(kInputSchema);
}

GS::Optional<GS::UniString> CreateFillsCommand::GetCheckedResponseSchema() const
{
    return GS::UniString(SiteBatchResponseSchema());
}

bool CreateFillsCommand::ShowsProcessWindow() const
{
    return true;
}

GS::ObjectState CreateFillsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return RunSiteBatch(parameters, kTexts, CreateFill);
}

}  // namespace Ombravo
