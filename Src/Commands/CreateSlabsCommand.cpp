/*
 * Makes a list of slabs, each from an outer contour and optional holes. Execute hands RunSiteBatch
 * a SlabMaker, which is called with one item at a time, builds the slab from the Slab tool's
 * defaults and reports its guid. The maker keeps a table of surfaces for the length of the
 * request, so items that name the same surface share one index. Error texts go through the batch,
 * whose scratch string is reused between steps and must be cleared before a reader writes to it.
 */
#include "Src/Commands/CreateSlabsCommand.hpp"

#include "GSRoot/HashTable.hpp"
#include "Src/OwnCommand/OwnReaders.hpp"
#include "Src/SiteDrawing/SiteBatch.hpp"
#include "Src/SiteDrawing/SiteDrawingReaders.hpp"

namespace Ombravo {

namespace {

// Only contours is required of a slab; a setting that is left out falls back on the Slab tool's
// defaults, apart from the reference plane, which falls back on bottom.
constexpr const char* kInputSchema = R"({
	"type": "object",
	"properties": {
		"slabs": {
			"type": "array",
			"description": "The slabs, made in this order.",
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
					"level": {"type": "number", "description": "Metres above the home story of the reference plane."},
					"thickness": {"type": "number", "description": "Used only when above 0; otherwise the Slab tool's."},
					"referencePlane": {"type": "string", "description": "Which face the level names; bottom by default.", "enum": ["bottom", "top"]},
					"layerIndex": {"type": "integer"},
					"floorIndex": {"type": "integer", "description": "The home story."},
					"elementId": {"type": "string", "description": "The element ID to give the slab; empty is ignored."},
					"surface": {
						"type": "object",
						"description": "A Surface for every face of the slab, by name; made in the colour when the project has none by that name.",
						"properties": {
							"name": {"type": "string"},
							"colour": {
								"type": "object",
								"properties": {
									"red": {"type": "number", "minimum": 0, "maximum": 1},
									"green": {"type": "number", "minimum": 0, "maximum": 1},
									"blue": {"type": "number", "minimum": 0, "maximum": 1}
								},
								"required": ["red", "green", "blue"]
							}
						},
						"required": ["name"]
					}
				},
				"required": ["contours"]
			}
		}
	},
	"additionalProperties": false,
	"required": ["slabs"]
})";

// The first text is the list's name and is spelled as in the schema above; the others are shown to
// the user.
constexpr SiteBatchTexts kTexts = {"slabs", "Nothing to make: 'slabs' is empty.", "Model the neighbours", "Failed to create the slabs."};

// Values for the slab's referencePlaneLocation, which decides the face that level is measured to.
constexpr Int32 kTopPlane = 0;
constexpr Int32 kBottomPlane = 3;

// Each surface name of a request is looked up, or made, once.
using SurfaceTable = GS::HashTable<GS::UniString, API_AttributeIndex>;

// Called once per item. It holds state between calls, so it has to be handed on by reference; a
// copy would fill a table of its own.
class SlabMaker {
public:
    GSErrCode operator()(SiteBatch& batch, const GS::ObjectState& item, UInt32 /*number*/, API_Guid& created)
    {
        // Scratch may still hold text from an earlier item, and ReadContours leaves its complaint
        // there.
        batch.scratch.Clear();
        GS::Array<GS::Array<API_Coord>> rings;
        if (!ReadContours(item, rings, batch.scratch))
            return batch.Fail(APIERR_BADPARS, batch.scratch);

        // The surface is settled before the memo exists, so a bad surface can return without
        // anything to release.
        GS::ObjectState surface;
        const bool hasSurface = item.Get("surface", surface);
        API_AttributeIndex surfaceIndex = 0;
        if (hasSurface)
            if (const GSErrCode err = SurfaceOf(batch, surface, surfaceIndex); err != NoError)
                return err;

        API_Element element;
        ZeroFill(element);
        element.header.typeID = API_SlabID;
        ElementMemoKeeper keeper;
        if (const GSErrCode err = HostElementDefaultsGet(&element, &keeper.memo); err != NoError)
            return batch.Fail(err, "Could not read the Slab tool's defaults.");
        // The memo that came with the defaults describes the tool's slab, not this one. It is
        // released before BuildPolygonMemo fills the same memo with the new outline.
        keeper.Dispose();

        API_SlabType& slab = element.slab;
        ReadAttributeIndexField(item, "layerIndex", slab.head.layer);
        ReadShortField(item, "floorIndex", slab.head.floorInd);
        item.Get("level", slab.level);
        slab.modelElemStructureType = 0;
        // A thickness of 0.3 is taken over; a missing one, 0 or a negative number leaves the
        // tool's thickness in place.
        double thickness = 0.0;
        if (item.Get("thickness", thickness) && thickness > 0.0)
            slab.thickness = thickness;
        GS::UniString plane;
        // Bottom applies when the plane is missing and for every word but "top". The tool's own
        // reference plane is never kept.
        slab.referencePlaneLocation = item.Get("referencePlane", plane) && plane == "top" ? kTopPlane : kBottomPlane;
        slab.floorFillSpacing = 0.0;
        // One surface covers top, sides and bottom. Without a surface in the item the tool's three
        // settings stay.
        if (hasSurface)
            slab.topMat = slab.sideMat = slab.botMat = API_OverriddenAttribute{true, surfaceIndex};

        if (BuildPolygonMemo(rings, element, keeper.memo) != NoError) {
            keeper.Dispose();
            return batch.Fail(APIERR_MEMFULL, "Ran out of memory laying out a slab's outline.");
        }
        const GSErrCode createErr = HostElementCreate(&element, &keeper.memo);
        // The memo is released before the error check, so success and refusal both pass through
        // here.
        keeper.Dispose();
        if (createErr != NoError)
            return batch.Fail(createErr, "Archicad refused to create a slab.");

        if (const GSErrCode err = SetRequestedElementId(item, element.header.guid); err != NoError)
            return batch.Fail(err, "A slab was created but would not take its element ID.");
        // Set only once the element ID is settled too, so a call that fails leaves created
        // untouched.
        created = element.header.guid;
        return NoError;
    }

private:
    // Looks in the table first, so the first mention of a name decides its surface for the whole
    // request. If slab 1 asks for "Brick" in red and slab 2 for "Brick" in blue, slab 2 gets the
    // index found for slab 1 and its colour is not even read.
    GSErrCode SurfaceOf(SiteBatch& batch, const GS::ObjectState& surface, API_AttributeIndex& index)
    {
        GS::UniString name;
        if (!surface.Get("name", name) || name.IsEmpty())
            return batch.Fail(APIERR_BADPARS, "A slab's surface needs a name.");
        if (surfaces_.Get(name, &index))
            return NoError;
        API_RGBColor colour{0.0, 0.0, 0.0};
        // The check below takes any text in scratch as a malformed colour, so leftovers would
        // refuse an item that merely has no colour.
        batch.scratch.Clear();
        const bool hasColour = ReadColorField(surface, "colour", colour, batch.scratch);
        if (!hasColour && !batch.scratch.IsEmpty())
            return batch.Fail(APIERR_BADPARS, batch.scratch);
        if (!FindOrCreateSurface(name, hasColour ? &colour : nullptr, index, batch.scratch))
            return batch.Fail(APIERR_GENERAL, batch.scratch);
        // Reached only on success: a name that failed is not remembered.
        surfaces_.Add(name, index);
        return NoError;
    }

    SurfaceTable surfaces_;
};

}  // namespace

GS::String CreateSlabsCommand::GetCommandName() const
{
    return GS::String("CreateSlabs");
}

GS::Optional<GS::UniString> CreateSlabsCommand::GetInputSchema() const
{
    return GS::UniString(kInputSchema);
}

GS::Optional<GS::UniString> CreateSlabsCommand::GetCheckedResponseSchema() const
{
    return GS::UniString(SiteBatchResponseSchema());
}

bool CreateSlabsCommand::ShowsProcessWindow() const
{
    return true;
}

GS::ObjectState CreateSlabsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // The surface table lives for this request only.
    SlabMaker makeSlab;
    // The reference keeps all items on this one maker and its table. It stays valid because the
    // maker lives until RunSiteBatch has returned.
    return RunSiteBatch(parameters, kTexts, std::ref(makeSlab));
}

}  // namespace Ombravo
