// Creating morphs (a box or a full body) and roofs (a multi-plane roof over a footprint or a
// single plane tilted along a pivot line), each request in one undo step and notification batch.

#include "Vexal/Commands/ElementCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/ElementNotifications/ElementNotificationService.hpp"
#include "Vexal/Framework/BatchExecution.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/ElementDetailParsers.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/MemoPolygonBuilders.hpp"
#include "Vexal/Framework/MorphBodies.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"
#include "Vexal/Framework/StructureReaders.hpp"

#include <cstring>

namespace {

// Used by CreateMorph and CreateRoof before HostElementCreate is reached, so an item refused this
// way leaves no element behind.
GS::ObjectState BadRequest(const char* message)
{
    return CreateErrorResponse(APIERR_BADPARS, message);
}

// Every byte of the morph's surface override marked, nothing else.
API_Element SurfaceOnlyMask()
{
    API_Element mask;
    // Zero marks nothing, so fields other than the override stay out of the change; unset stack
    // bytes would mark fields at random.
    ZeroFill(mask);
    std::memset(&mask.morph.material, 0xFF, sizeof(mask.morph.material));
    return mask;
}

// Starts from the morph tool's defaults, lays the item's fields over them, builds the body in a
// memo and creates the element from both. Input checks and body building come before
// HostElementCreate, so their failures leave no morph. The surface step at the end differs: it can
// answer with an error although the morph exists.
GS::ObjectState CreateMorph(const GS::ObjectState& item, const StoryMap& stories)
{
    API_Element element;
    ZeroFill(element);
    element.header.typeID = API_MorphID;
    // The type must be in the header before this call, as it selects the tool whose defaults are
    // read.
    if (const GSErrCode err = HostElementDefaultsGet(&element, nullptr); err != NoError)
        return CreateErrorResponse(err, "Failed to prepare morph defaults.");
    API_Coord3D base;
    if (!GetOptionalCoordinate3D(item, "basePoint", base))
        return BadRequest("Missing required 'basePoint' field.");
    const bool hasSize = item.Contains("size");
    const bool hasBody = item.Contains("body");
    // The flags are equal when both fields are given or neither is, so one comparison refuses both
    // cases. After it, a missing 'size' means that 'body' is present, which the else branch below
    // relies on.
    if (hasSize == hasBody)
        return BadRequest("Give exactly one of 'size' (a simple box) or 'body' (arbitrary geometry).");

    API_MorphType& morph = element.morph;
    // The morph stores a story index, and its matrix a height relative to that story. Putting
    // base.z itself into the matrix would count the story's elevation twice.
    const auto [story, offset] = GetFloorIndexAndOffset(item, "floorIndex", base.z, stories);
    morph.head.floorInd = story;
    GS::ObjectState material;
    // An absent material leaves the default in place; one that is given but can't be resolved is
    // refused. This must precede the box, since BuildCuboidMorphMemo receives
    // morph.buildingMaterial.
    if (item.Get("buildingMaterialId", material) && !FindAttributeIndex(material, API_BuildingMaterialID, morph.buildingMaterial))
        return BadRequest("Invalid morph building material.");
    // A morph is placed relative to its home story: the base point's elevation is kept by
    // placing it at its offset above the story chosen for it.
    const double placement[12] = {1, 0, 0, base.x, 0, 1, 0, base.y, 0, 0, 1, offset};
    // Three rows of four numbers: unrotated axes, with the translation at indexes 3, 7 and 11. A
    // base point of (2, 5, 3.5) on a story at height 3 puts 2, 5 and 0.5 there. The copy comes
    // before ParseMorphDetails, so whatever that parser writes into the morph lands on top.
    std::memcpy(morph.tranmat, placement, sizeof(placement));

    // The parser takes this counter by reference; creation goes ahead whatever it holds.
    Int32 changes = 0;
    GS::UniString error;
    if (!ParseMorphDetails(item, morph, nullptr, changes, error))
        return CreateErrorResponse(APIERR_BADPARS, error);

    API_ElementMemo memo;
    ZeroFill(memo);
    // The memo is zeroed first, so the release finds null handles if a return below comes before a
    // body was built. It covers the later returns too, which is why none of them frees anything
    // itself.
    ScopeExitAction releaseMemo([&memo] { HostElementMemoDispose(&memo); });
    if (hasSize) {
        GS::ObjectState size;
        item.Get("size", size);
        const API_Coord3D extent = Get3DCoordinateFromObjectState(size);
        // Written as !(x > 0) rather than x <= 0 so that NaN is refused as well. A size of 2 by 0
        // by 3 fails on y.
        if (!(extent.x > 0.0) || !(extent.y > 0.0) || !(extent.z > 0.0))
            return BadRequest("Morph 'size' values must be positive.");
        if (!BuildCuboidMorphMemo(extent.x, extent.y, extent.z, morph.buildingMaterial, memo))
            return CreateErrorResponse(APIERR_GENERAL, "Failed to build morph body.");
    } else {
        GS::ObjectState body;
        item.Get("body", body);
        GSErrCode code = NoError;
        if (!BuildMorphBodyFromGeometry(body, memo, error, code))
            return CreateErrorResponse(APIERR_GENERAL, error);
        GS::UniString word;
        // The conditional binds more loosely than &&, so this reads as (given and "Surface") ? 0 :
        // 1, and a missing word gives 1. Boxes don't come here and keep the type set before.
        morph.bodyType = body.Get("bodyType", word) && word == "Surface" ? 0 : 1;
        // Unlike the body type above, a missing field leaves the edge type as it was. Words other
        // than the two named here end up as 2.
        if (body.Get("edgeDefault", word))
            morph.edgeType = word == "HardHidden" ? 1 : word == "SoftHidden" ? 0 : 2;
    }
    if (const GSErrCode err = HostElementCreate(&element, &memo); err != NoError)
        return CreateErrorResponse(err, "Failed to create morph.");
    // Announced before the surface step, so the morph is reported even when that step fails.
    NotificationNewElement(element.header);
    // The surface override is applied to the made morph once more; when the host refuses that,
    // the morph keeps the surface it was made with, and the caller learns so.
    if (item.Contains("surfaceId")) {
        const API_Element mask = SurfaceOnlyMask();
        // The null memo and the memo mask of 0 keep the body out of this change.
        if (const GSErrCode err = HostElementChange(&element, &mask, nullptr, 0, true); err != NoError)
            return CreateErrorResponse(err, "The morph was created, but its 'surfaceId' could not be applied.");
    }
    return CreateIdObjectState("elementId", element.header.guid);
}

// The presence of 'pivotLine' settles the roof class, and with it which fields are allowed, which
// polygon builder runs and whether pivot points are read. HostElementCreate comes last, so a
// refused item leaves no roof.
GS::ObjectState CreateRoof(const GS::ObjectState& item, const StoryMap& stories)
{
    GS::ObjectState pivotLine;
    const bool singlePlane = GetOptionalObject(item, "pivotLine", pivotLine);
    API_Element element;
    ZeroFill(element);
    element.header.typeID = API_RoofID;
    element.roof.roofClass = singlePlane ? API_PlaneRoofID : API_PolyRoofID;
    if (const GSErrCode err = HostElementDefaultsGet(&element, nullptr); err != NoError)
        return CreateErrorResponse(err, "Failed to prepare roof defaults.");
    // The class was set before the defaults call to say which kind of roof is asked for. That call
    // writes into the same struct, so the class is set again to be sure it agrees with
    // singlePlane.
    element.roof.roofClass = singlePlane ? API_PlaneRoofID : API_PolyRoofID;
    if (singlePlane) {
        // Only an array counts as 'levels', so a null beside 'pivotLine' passes this check. For
        // 'eavesOverhang', mere presence is enough to refuse.
        const GS::ObjectStateValue* levels = item.GetValue("levels");
        if ((levels != nullptr && levels->GetType() == GS::ObjectStateValue::Type::Array) || item.Contains("eavesOverhang"))
            return BadRequest("'levels' and 'eavesOverhang' are only valid for multi-plane roofs (omit 'pivotLine' to create one).");
    } else if (item.Contains("angle")) {
        return BadRequest("'angle' is only valid for single-plane roofs (add 'pivotLine' to create one).");
    }

    API_RoofType& roof = element.roof;
    bool changed = false;
    // Both parsers answer with an empty text on success and write through the reference into the
    // element that is created later.
    if (const GS::UniString error = ApplyRoofStructure(roof, nullptr, item, changed); !error.IsEmpty())
        return CreateErrorResponse(APIERR_BADPARS, error);
    if (const GS::UniString error = ParseRoofDetails(roof, nullptr, item, stories, changed); !error.IsEmpty())
        return CreateErrorResponse(APIERR_BADPARS, error);

    const GS::Array<GS::ObjectState> outline = GetObjectListFromField(item, "polygonCoordinates");
    const GS::Array<GS::ObjectState> arcs = GetObjectListFromField(item, "polygonArcs");
    const GS::Array<GS::ObjectState> holes = GetObjectListFromField(item, "holes");
    API_ElementMemo memo;
    ZeroFill(memo);
    // In place before the polygon is filled, so handles left by a builder that fails halfway are
    // still released.
    ScopeExitAction releaseMemo([&memo] { HostElementMemoDispose(&memo); });
    // This API keeps a polygon's counts in the element and its points in the memo, so the builder
    // gets both. Success is an optional without a value here, not an empty text as with the
    // parsers above.
    const GS::Optional<GS::UniString> polygonError = singlePlane ? FillPlaneRoofPolygonMemo(roof, memo, outline, arcs, holes)
                                                                 : FillPolyRoofPolygonMemo(roof, memo, outline, arcs, holes);
    if (polygonError.has_value())
        return CreateErrorResponse(APIERR_BADPARS, *polygonError);

    if (singlePlane) {
        GS::ObjectState begin;
        GS::ObjectState end;
        if (!GetOptionalObject(pivotLine, "begCoordinate", begin) || !GetOptionalObject(pivotLine, "endCoordinate", end))
            return BadRequest("'pivotLine' must contain 'begCoordinate' and 'endCoordinate'.");
        // Identical points give no direction, and so no left side for the plane to rise on.
        if (IsSame2DCoordinateObjectState(begin, end))
            return BadRequest("Zero-length pivot line: 'begCoordinate' and 'endCoordinate' are identical.");
        // The plane rises on the left of the line's direction, as this host builds plane roofs.
        roof.pivotBegC = Get2DCoordinateFromObjectState(begin);
        // For a line from (0, 0) to (10, 0) the left side is positive y, so the roof climbs
        // towards larger y; swapping the points makes it climb the other way.
        roof.pivotEndC = Get2DCoordinateFromObjectState(end);
        // The result is ignored because a missing 'angle' is not an error.
        GetOptionalDouble(item, "angle", roof.angle);
    }
    if (const GSErrCode err = HostElementCreate(&element, &memo); err != NoError)
        return CreateErrorResponse(err, "Failed to create roof.");
    NotificationNewElement(element.header);
    return CreateIdObjectState("elementId", element.header.guid);
}

constexpr const char* kAttributeIdRef = R"({"$ref": "#/AttributeId"})";
constexpr const char* kIntegerType = R"({"type": "integer"})";
constexpr const char* kBooleanType = R"({"type": "boolean"})";

GS::UniString Member(const char* name, const char* schema)
{
    // Member("cutFillPen", kIntegerType) gives "cutFillPen": {"type": "integer"} with no comma
    // after it; the caller adds that. The first literal is wrapped in GS::UniString because two
    // char pointers can't be added.
    return GS::UniString("\"") + name + "\": " + schema;
}

}  // namespace

// ---- CreateMorphs

CreateMorphsCommand::CreateMorphsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateMorphsCommand::GetCommandName() const
{
    return "CreateMorphs";
}

GS::Optional<GS::UniString> CreateMorphsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("elements", "ElementIdsOrErrors");
}

GS::ObjectState CreateMorphsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // CreateMorph answers for one entry of 'morphsData' per call. It needs the story map to turn
    // the base point's z into a story and an offset, hence BatchStories::Bound.
    return ExecuteBatchCommand(parameters, "morphsData", BatchKind::Create, "Create Morphs", BatchStories::Bound, CreateMorph);
}

GS::Optional<GS::UniString> CreateMorphsCommand::GetInputSchema() const
{
    // The members are joined from pieces, so watch the commas: this block and the three loops end
    // with one, the last block doesn't. The schema requires just 'basePoint'; the choice between
    // 'size' and 'body' is enforced by CreateMorph.
    GS::UniString members = GS::UniString(R"("basePoint": {"$ref": "#/Coordinate3D"},
                    "size": {"$ref": "#/Dimensions3D", "description": "Builds a simple axis-aligned box of this size. Mutually exclusive with `body` - give exactly one of the two."},
                    "body": {"$ref": "#/MorphBody", "description": "Builds arbitrary geometry (any number of faces, holes, per-face materials, edge display overrides) instead of a simple box. Mutually exclusive with `size` - give exactly one of the two."},
                    "buildingMaterialId": {"$ref": "#/AttributeId"},
                    "xAxis": {"$ref": "#/Coordinate3D"},
                    "yAxis": {"$ref": "#/Coordinate3D"},
                    "zAxis": {"$ref": "#/Coordinate3D"},
                    "surfaceId": {"$ref": "#/AttributeId"},
                    "castShadow": {"type": "boolean"},
                    "receiveShadow": {"type": "boolean"},
                    "isAutoOnStoryVisibility": {"type": "boolean"},
                    "showContour": {"$ref": "#/StoryVisibility"},
                    "showFill": {"$ref": "#/StoryVisibility"},
                    "linkToSettings": {
                        "type": "object",
                        "properties": {
                            "homeStoryDifference": {"type": "integer"},
                            "newCreationMode": {"type": "boolean"}
                        },
                        "additionalProperties": false
                    },
                    "displayOption": {"type": "string", "enum": ["Standard", "StandardWithAbstract", "CutOnly", "OutLinesOnly", "AbstractAll", "CutAll"]},
                    "viewDepthLimitation": {"type": "string", "enum": ["ToFloorPlanRange", "ToAbsoluteLimit", "EntireElement"]},
                    )");
    for (const char* pen : {"cutFillPen", "cutFillBackgroundPen", "cutLinePen", "uncutLinePen", "overheadLinePen", "coverFillPen", "coverFillBGPen"})
        members += Member(pen, kIntegerType) + ",\n                    ";
    for (const char* reference : {"cutLineType", "uncutLineType", "overheadLineType", "coverFillType"})
        members += Member(reference, kAttributeIdRef) + ",\n                    ";
    for (const char* flag : {"useCoverFillType", "outlineContourDisplay", "use3DHatching", "useDistortedCoverFill"})
        members += Member(flag, kBooleanType) + ",\n                    ";
    // Closes the list, so a member added after 'floorIndex' needs a comma in between.
    members += R"("coverFillOrientation": {
                        "type": "object",
                        "properties": {
                            "type": {"type": "string", "enum": ["Global", "Rotated", "Distorted", "Centered"]},
                            "origo": {"$ref": "#/Coordinate2D"},
                            "matrix00": {"type": "number"},
                            "matrix10": {"type": "number"},
                            "matrix01": {"type": "number"},
                            "matrix11": {"type": "number"},
                            "innerRadius": {"type": "number"}
                        },
                        "additionalProperties": false
                    },
                    "textureProjectionType": {"type": "string", "enum": ["Invalid", "Planar", "Default", "Cylindric", "Spheric", "Box"]},
                    "textureProjectionCoords": {"type": "array", "items": {"$ref": "#/Coordinate3D"}, "minItems": 4, "maxItems": 4},
                    "level": {"type": "number"},
                    "floorIndex": {"type": "integer", "description": "Optional floor index. If omitted, derived from the basePoint's z value."})";
    // With additionalProperties false, a field that CreateMorph learns to read must be listed
    // above too, or the schema rejects it.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "morphsData": {
            "type": "array",
            "description": "Array of data to create Morphs.",
            "items": {
                "type": "object",
                "properties": {
                    )") + members + R"(
                },
                "additionalProperties": false,
                "required": ["basePoint"]
            }
        }
    },
    "additionalProperties": false,
    "required": ["morphsData"]
})";
}

// ---- CreateRoofs

CreateRoofsCommand::CreateRoofsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateRoofsCommand::GetCommandName() const
{
    return "CreateRoofs";
}

GS::Optional<GS::UniString> CreateRoofsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("elements", "ElementIdsOrErrors");
}

GS::ObjectState CreateRoofsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // CreateRoof hands the story map on to ParseRoofDetails, hence BatchStories::Bound.
    return ExecuteBatchCommand(parameters, "roofsData", BatchKind::Create, "Create Roofs", BatchStories::Bound, CreateRoof);
}

GS::Optional<GS::UniString> CreateRoofsCommand::GetInputSchema() const
{
    // None of the schema's rules ties 'angle', 'levels' or 'eavesOverhang' to the presence of
    // 'pivotLine'; CreateRoof makes that check.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "roofsData": {
            "type": "array",
            "description": "Array of data to create Roofs.",
            "items": {
                "type": "object",
                "properties": {
                    "level": {"type": "number"},
                    "floorIndex": {"type": "integer", "description": "Optional floor index. If omitted, derived from level."},
                    "thickness": {"type": "number", "exclusiveMinimum": 0.0},
                    "polygonCoordinates": {"type": "array", "items": {"$ref": "#/Coordinate2D"}, "minItems": 3},
                    "polygonArcs": {"type": "array", "items": {"$ref": "#/PolyArc"}},
                    "holes": {"$ref": "#/Holes2D"},
                    "pivotLine": {
                        "type": "object",
                        "description": "If given, a single-plane roof is created instead of a multi-plane roof: one plane tilted along this pivot line. The plane rises on the left side of the line direction (begCoordinate towards endCoordinate); flip the line to tilt towards the other side.",
                        "properties": {
                            "begCoordinate": {"$ref": "#/Coordinate2D"},
                            "endCoordinate": {"$ref": "#/Coordinate2D"}
                        },
                        "additionalProperties": false,
                        "required": ["begCoordinate", "endCoordinate"]
                    },
                    "angle": {"type": "number", "exclusiveMinimum": 0.0, "description": "Slope angle of the single-plane roof in radians. Only valid together with 'pivotLine'."},
                    "eavesOverhang": {"type": "number"},
                    "levels": {
                        "type": "array",
                        "minItems": 1,
                        "maxItems": 16,
                        "items": {
                            "type": "object",
                            "properties": {
                                "levelHeight": {"type": "number"},
                                "levelAngle": {"type": "number", "exclusiveMinimum": 0.0}
                            },
                            "additionalProperties": false,
                            "required": ["levelHeight", "levelAngle"]
                        }
                    },
                    "structureType": {"type": "string", "enum": ["Basic", "Composite"]},
                    "buildingMaterialId": {"$ref": "#/AttributeId"},
                    "compositeId": {"$ref": "#/AttributeId"}
                },
                "additionalProperties": false,
                "required": ["level", "polygonCoordinates"]
            }
        }
    },
    "additionalProperties": false,
    "required": ["roofsData"]
})");
}
