// Element details, of the group "Element Commands": what every element has (type, story, layer,
// draw order, element ID), a description written by one writer per element type, and the cut
// fills the floor plan draws for it.

#include "Vexal/Commands/ElementCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/ElementDetailWriters.hpp"
#include "Vexal/Framework/HostLookups.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/MemoPolygons.hpp"
#include "Vexal/Framework/MemoWriters.hpp"
#include "Vexal/Framework/MorphBodies.hpp"
#include "Vexal/Framework/NameTables.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"
#include "Vexal/Framework/StoryHelpers.hpp"

#include "GSRoot/MemoryHandles.hpp"

#include <limits>
#include <vector>

namespace {

// Answers a request for element details with one result per element. Execute builds the story map
// once, reads an element by its GUID, adds the values shared through the header, and lets
// DetailsOfElement pick the writer for the type. Writers take plain settings from the record
// already read and go back to the host, by GUID, for polygons, sections and bodies held in the
// memo. Last, AddFloorPlanPolygonsIfAvailable has the host decompose the element, and a callback
// gathers cut fill rings through a thread-local pointer that is set just for that call. An element
// that can't be read yields an error item.
GS::ObjectState IdObject(const API_Guid& guid)
{
    return GS::ObjectState("guid", APIGuidToString(guid));
}

// Attributes are reported by GUID, not by index. SetDetailsOfElements turns such references back
// with GetAttributeIndexFromGuid, so a lineTypeId or fillId from this answer can be sent in a
// change.
GS::ObjectState AttributeReference(API_AttrTypeID type, API_AttributeIndex index)
{
    return IdObject(GetAttributeGuidFromIndex(type, index));
}

// The three member names are the ones ReadLineDetails looks for when settings are changed, so a
// rename has to be made on both sides. Of the extended pen, just the index is reported.
void AddLineDetails(GS::ObjectState& details, const API_ExtendedPenType& pen, API_AttributeIndex lineType, bool roomSeparator)
{
    details.Add("roomSeparator", roomSeparator);
    details.Add("linePenIndex", static_cast<Int32>(pen.penIndex));
    details.Add("lineTypeId", AttributeReference(API_LinetypeID, lineType));
}

// Shared ending for lines, polylines, arcs, circles and splines. No height offset is taken from
// their records, so the elevation is worked out from the story index with 0.0 as the offset.
void AddLineTail(GS::ObjectState& details, const API_ExtendedPenType& pen, API_AttributeIndex lineType, bool roomSeparator,
                 const API_Elem_Head& head, const StoryMap& stories)
{
    AddLineDetails(details, pen, lineType, roomSeparator);
    details.Add("zCoordinate", GetElevationFromStory(head.floorInd, 0.0, stories));
}

// Numbers other than 1 and 2 are named Basic, which includes 0. WallDetails and SlabDetails choose
// the attribute member with the same numbers, so a new case here needs a matching one there.
GS::UniString StructureTypeName(Int32 structure)
{
    switch (structure) {
        case 1: return "Composite";
        case 2: return "Profile";
        default: return "Basic";
    }
}

// Which members appear depends on two separate numbers. The wall's type decides between arcAngle
// and the polygon outline, while modelElemStructureType decides which one of compositeId,
// profileId and buildingMaterialId is written. A client has to read geometryType and structureType
// first.
GS::ObjectState WallDetails(const API_WallType& wall, const StoryMap& stories)
{
    GS::ObjectState details;
    // A type outside 0 to 2 leaves geometryType out of the answer instead of reporting a wrong
    // name.
    switch (wall.type) {
        case 0:
            details.Add("geometryType", "Straight");
            details.Add("arcAngle", wall.angle);
            break;
        case 1: details.Add("geometryType", "Trapezoid"); break;
        case 2:
            details.Add("geometryType", "Polygonal");
            // The outline is looked up through the wall's GUID, since the points are not fields of
            // the record. The two strings name the members for the points and the arcs.
            AddPolygonFromMemo(wall.head.guid, details, "polygonOutline", GS::String("polygonArcs"));
            break;
        default: break;
    }
    details.Add("structureType", StructureTypeName(wall.modelElemStructureType));
    details.Add("zCoordinate", GetElevationFromStory(wall.head.floorInd, wall.bottomOffset, stories));
    details.Add("begCoordinate", Create2DCoordinateObjectState(wall.begC));
    details.Add("endCoordinate", Create2DCoordinateObjectState(wall.endC));
    details.Add("height", wall.height);
    details.Add("bottomOffset", wall.bottomOffset);
    details.Add("offset", wall.offset);
    details.Add("flipped", wall.flipped);
    // A polygonal wall has no single thickness, so both ends report 0.0. With thickness 0.3 and
    // thickness1 0.5, a trapezoid wall (type 1) gives 0.3 and 0.5, a straight one (type 0) gives
    // 0.3 and 0.3, and thickness1 is not looked at.
    const bool polygonal = wall.type == 2;
    details.Add("begThickness", polygonal ? 0.0 : wall.thickness);
    details.Add("endThickness", polygonal ? 0.0 : wall.type == 1 ? wall.thickness1 : wall.thickness);
    // Just the attribute that applies to the structure is reported; the index fields for the other
    // structures are not consulted. The default case pairs with the name Basic from
    // StructureTypeName.
    switch (wall.modelElemStructureType) {
        case 1: details.Add("compositeId", AttributeReference(API_CompWallID, wall.composite)); break;
        case 2: details.Add("profileId", AttributeReference(API_ProfileID, wall.profileAttr)); break;
        default: details.Add("buildingMaterialId", AttributeReference(API_BuildingMaterialID, wall.buildingMaterial)); break;
    }
    details.Add("referenceLineLocation", GetWallReferenceLineName(wall.referenceLineLocation));
    // Numbers without a name here, such as 2 or 4, come out as Normal too, so Normal in the answer
    // does not prove that the stored value was 0.
    details.Add("profileType", wall.profileType == 1 ? "Poly" : wall.profileType == 3 ? "Slanted" : wall.profileType == 5 ? "Trapez" : "Normal");
    details.Add("slantAlpha", wall.slantAlpha);
    details.Add("slantBeta", wall.slantBeta);
    details.Add("topOffset", wall.topOffset);
    details.Add("relativeTopStory", wall.relativeTopStory);
    details.Add("zoneRel", GetZoneRelationName(wall.zoneRel));
    details.Add("visibility", CreateStoryVisibilityObjectState(wall.visibility));
    details.Add("isAutoOnStoryVisibility", wall.isAutoOnStoryVisibility);
    details.Add("referenceMaterial", CreateOverriddenAttributeObjectState(wall.refMat));
    details.Add("oppositeMaterial", CreateOverriddenAttributeObjectState(wall.oppMat));
    details.Add("sideMaterial", CreateOverriddenAttributeObjectState(wall.sidMat));
    details.Add("cutFillPen", CreateOverriddenPenObjectState(wall.cutFillPen));
    details.Add("cutFillBackgroundPen", CreateOverriddenPenObjectState(wall.cutFillBackgroundPen));
    return details;
}

// The column's placement and pens come from the record. Its cross-section does not, so
// AddColumnSectionFromMemo gets the GUID and writes into the same details object at the end.
GS::ObjectState ColumnDetails(const API_ColumnType& column, const StoryMap& stories)
{
    GS::ObjectState details;
    details.Add("origin", Create2DCoordinateObjectState(column.origoPos));
    details.Add("coreAnchor", GetAnchorPointName(column.coreAnchor));
    details.Add("zCoordinate", GetElevationFromStory(column.head.floorInd, column.bottomOffset, stories));
    details.Add("height", column.height);
    details.Add("bottomOffset", column.bottomOffset);
    details.Add("axisRotationAngle", column.axisRotationAngle);
    details.Add("isSlanted", column.isSlanted);
    details.Add("slantAngle", column.slantAngle);
    details.Add("slantDirectionAngle", column.slantDirectionAngle);
    details.Add("isFlipped", column.isFlipped);
    details.Add("wrapping", column.wrapping);
    details.Add("topOffset", column.topOffset);
    details.Add("relativeTopStory", static_cast<Int32>(column.relativeTopStory));
    details.Add("cutFillPen", CreateOverriddenPenObjectState(column.cutFillPen));
    details.Add("cutFillBackgroundPen", CreateOverriddenPenObjectState(column.cutFillBackgroundPen));
    details.Add("coverFill", CreateCoverFillObjectState(column.coverFill));
    AddColumnSectionFromMemo(column.head.guid, details);
    return details;
}

// The elevation is based on level, where walls and columns use bottomOffset. Level is also
// reported by itself, so a client can tell the story's share from the beam's own.
GS::ObjectState BeamDetails(const API_BeamType& beam, const StoryMap& stories)
{
    GS::ObjectState details;
    details.Add("zCoordinate", GetElevationFromStory(beam.head.floorInd, beam.level, stories));
    details.Add("begCoordinate", Create2DCoordinateObjectState(beam.begC));
    details.Add("endCoordinate", Create2DCoordinateObjectState(beam.endC));
    details.Add("level", beam.level);
    details.Add("offset", beam.offset);
    details.Add("slantAngle", beam.slantAngle);
    details.Add("arcAngle", beam.arcAngle);
    details.Add("verticalCurveHeight", beam.verticalCurveHeight);
    // Straight covers 0 and also numbers that have no name here.
    details.Add("beamShape", beam.beamShape == 1 ? "HorizontallyCurved" : beam.beamShape == 2 ? "VerticallyCurved" : "Straight");
    details.Add("isSlanted", beam.isSlanted);
    details.Add("isFlipped", beam.isFlipped);
    details.Add("profileAngle", beam.profileAngle);
    details.Add("anchorPoint", GetAnchorPointName(beam.anchorPoint));
    details.Add("cutFillPen", CreateOverriddenPenObjectState(beam.cutFillPen));
    details.Add("cutFillBackgroundPen", CreateOverriddenPenObjectState(beam.cutFillBackgroundPen));
    details.Add("coverFill", CreateCoverFillObjectState(beam.coverFill));
    // Holes and section are two separate lookups by GUID, and both write into this object. The
    // holes go under the given member name.
    AddBeamHolesFromMemo(beam.head.guid, details, "holes");
    AddBeamSectionFromMemo(beam.head.guid, details);
    return details;
}

// Takes the base record that windows and doors have in common, so one writer serves both. It gets
// no story map because it reports no zCoordinate; sillHeight and centerOffset describe the
// position instead.
GS::ObjectState OpeningDetails(const API_OpeningBaseType& opening)
{
    GS::ObjectState details;
    // The opening record gives the owner's GUID but its type is not read here, so API_ZombieElemID
    // stands in as the owner type. LabelDetails can pass a real type because its record has
    // parentType.
    AddLibPartDetails(details, opening.libInd, opening.owner, API_ZombieElemID);
    details.Add("width", opening.width);
    details.Add("height", opening.height);
    details.Add("sillHeight", opening.lower);
    details.Add("centerOffset", opening.objLoc);
    details.Add("reflected", opening.reflected);
    details.Add("refSide", opening.refSide);
    details.Add("oSide", opening.oSide);
    return details;
}

// The slab's level serves twice: as a member of its own and as the offset for zCoordinate. Both
// must come from the same field, or the answer would contradict itself.
GS::ObjectState SlabDetails(const API_SlabType& slab, const StoryMap& stories)
{
    GS::ObjectState details;
    details.Add("structureType", StructureTypeName(slab.modelElemStructureType));
    details.Add("thickness", slab.thickness);
    details.Add("level", slab.level);
    details.Add("offsetFromTop", slab.offsetFromTop);
    details.Add("zCoordinate", GetElevationFromStory(slab.head.floorInd, slab.level, stories));
    details.Add("referencePlaneLocation", GetSlabReferencePlaneName(slab.referencePlaneLocation));
    // One of the two members is written, never both. A client finds out which from structureType,
    // where 1 reads Composite.
    if (slab.modelElemStructureType == 1)
        details.Add("compositeId", AttributeReference(API_CompWallID, slab.composite));
    else
        details.Add("buildingMaterialId", AttributeReference(API_BuildingMaterialID, slab.buildingMaterial));
    details.Add("topMaterial", CreateOverriddenAttributeObjectState(slab.topMat));
    details.Add("sideMaterial", CreateOverriddenAttributeObjectState(slab.sideMat));
    details.Add("bottomMaterial", CreateOverriddenAttributeObjectState(slab.botMat));
    details.Add("cutFillPen", CreateOverriddenPenObjectState(slab.cutFillPen));
    details.Add("cutFillBackgroundPen", CreateOverriddenPenObjectState(slab.cutFillBackgroundPen));
    // The floor fill is nested so that its pens don't mix with the cut fill pens above. Its pens,
    // fill and orientation are reported even when use is false, so a client must check use before
    // drawing them.
    GS::ObjectState floorFill;
    floorFill.Add("use", slab.useFloorFill);
    floorFill.Add("foregroundPen", static_cast<Int32>(slab.floorFillPen));
    floorFill.Add("backgroundPen", static_cast<Int32>(slab.floorFillBGPen));
    floorFill.Add("fillId", AttributeReference(API_FilltypeID, slab.floorFillInd));
    floorFill.Add("use3DHatching", slab.use3DHatching);
    floorFill.Add("orientation", CreateHatchOrientationObjectState(slab.hatchOrientation));
    details.Add("floorFill", floorFill);
    // The first pair of names is for the outline and the second for the entries in holes. They are
    // equal here, so a client can read outline and holes with the same code.
    AddPolygonWithHolesFromMemo(slab.head.guid, details, "polygonOutline", GS::String("polygonArcs"), "holes", "polygonOutline",
                                GS::String("polygonArcs"));
    return details;
}

// The level lines of a mesh: one list of 3D points per line, cut at the line ends.
void AddMeshSublines(const API_Guid& guid, GS::ObjectState& details)
{
    // The memo is zeroed before the cleanup is registered, so disposing it after a failed read
    // meets null handles and not leftover stack bytes.
    API_ElementMemo memo;
    ZeroFill(memo);
    // Registered ahead of the read, so the handles are released on the early return as well as at
    // the normal end.
    const ScopeExitAction disposeMemo([&memo] { HostElementMemoDispose(&memo); });
    // When the read fails or a handle is missing, the details get no sublines member. An empty
    // list would instead say that the lines were read and none were found.
    if (HostElementMemoGet(&guid, &memo, APIMemoMask_MeshLevel) != NoError || memo.meshLevelCoords == nullptr ||
        memo.meshLevelEnds == nullptr)
        return;
    const USize coordCount = MemoEntryCount(memo.meshLevelCoords);
    const USize endCount = MemoEntryCount(memo.meshLevelEnds);
    GS::Array<GS::ObjectState> sublines;
    // Ends are exclusive and the points count from 0. With ends 3 and 7, the first line takes
    // points 0 to 2 and the second takes 3 to 6, because start moves up to the previous end.
    Int32 start = 0;
    for (USize i = 0; i < endCount; ++i) {
        const Int32 end = (*memo.meshLevelEnds)[i];
        GS::Array<GS::ObjectState> coordinates;
        // An end that doesn't go past start yields an empty coordinate list and leaves start
        // alone. Ends 3, 3, 5 give three lines with 3, 0 and 2 points, so positions in the answer
        // still match positions in the memo.
        if (end > start) {
            // The second condition stops at the number of points actually stored, so an end beyond
            // the list shortens the line and does not read outside the handle.
            for (Int32 k = start; k < end && static_cast<USize>(k) < coordCount; ++k)
                coordinates.Push(Create3DCoordinateObjectState((*memo.meshLevelCoords)[k].c));
            start = end;
        }
        sublines.Push(GS::ObjectState("coordinates", coordinates));
    }
    details.Add("sublines", sublines);
}

// Reports the mesh's level without a zCoordinate, which is why no story map is passed in. Outline,
// holes and level lines come from the memo.
GS::ObjectState MeshDetails(const API_MeshType& mesh)
{
    GS::ObjectState details;
    details.Add("level", mesh.level);
    // Here and for ridges, the last name also stands for numbers that are not tested, so those
    // answers can cover more than one stored value.
    details.Add("skirtType", mesh.skirt == 3 ? "SurfaceOnlyWithoutSkirt" : mesh.skirt == 2 ? "WithSkirt" : "SolidBodyWithSkirt");
    details.Add("skirtLevel", mesh.skirtLevel);
    details.Add("ridges", mesh.ridges == 0 ? "AllSharp" : mesh.ridges == 1 ? "AllSmooth" : "UserDefined");
    details.Add("showLines", mesh.showLines != 0);
    details.Add("contourPen", static_cast<Int32>(mesh.contPen));
    details.Add("levelPen", static_cast<Int32>(mesh.levelPen));
    details.Add("lineTypeIndex", mesh.ltypeInd);
    AddPolygonWithHolesFromMemo(mesh.head.guid, details, "polygonCoordinates", GS::String("polygonArcs"), "holes",
                                "polygonCoordinates", GS::String("polygonArcs"), true);
    // Without level lines the additional memo read is skipped, and the sublines member is left
    // out.
    if (mesh.levelLines.nSubLines > 0)
        AddMeshSublines(mesh.head.guid, details);
    return details;
}

GS::ObjectState LabelDetails(const API_LabelType& label)
{
    GS::ObjectState details;
    // The library part index is handed on just for label class 1. Other classes pass -1 in its
    // place, so a number left in libInd is not reported as a library part.
    AddLibPartDetails(details, label.labelClass == 1 ? label.libInd : -1, label.parent, label.parentType);
    details.Add("begCoordinate", Create2DCoordinateObjectState(label.begC));
    details.Add("midCoordinate", Create2DCoordinateObjectState(label.midC));
    details.Add("endCoordinate", Create2DCoordinateObjectState(label.endC));
    details.Add("hasLeaderLine", label.hasLeaderLine);
    return details;
}

// The base elevation of a zone comes from roomBaseLev. Position and angle of the stamp are
// separate from the outline, which is read from the memo at the end.
GS::ObjectState ZoneDetails(const API_ZoneType& zone, const StoryMap& stories)
{
    GS::ObjectState details;
    details.Add("name", GS::UniString(zone.roomName));
    details.Add("numberStr", GS::UniString(zone.roomNoStr));
    details.Add("categoryAttributeId", AttributeReference(API_ZoneCatID, zone.catInd));
    details.Add("stampPosition", Create2DCoordinateObjectState(zone.pos));
    details.Add("stampAngle", zone.stampAngle);
    details.Add("fixedStampAngle", zone.fixedStampAngle);
    details.Add("isManual", zone.manual);
    details.Add("zCoordinate", GetElevationFromStory(zone.head.floorInd, zone.roomBaseLev, stories));
    AddPolygonWithHolesFromMemo(zone.head.guid, details, "polygonOutline", GS::String("polygonArcs"), "holes", "polygonOutline",
                                GS::String("polygonArcs"));
    return details;
}

GS::ObjectState HatchDetails(const API_HatchType& hatch, const StoryMap& stories)
{
    GS::ObjectState details;
    // The outline uses the names coordinates and arcs, while the holes use polygonOutline and
    // polygonArcs. ReadHatchSettings reads the outline under the same names, so changing them here
    // would break sending an answer back.
    AddPolygonWithHolesFromMemo(hatch.head.guid, details, "coordinates", GS::String("arcs"), "holes", "polygonOutline",
                                GS::String("polygonArcs"));
    details.Add("contourPenIndex", static_cast<Int32>(hatch.contPen));
    details.Add("fillPenIndex", static_cast<Int32>(hatch.fillPen));
    details.Add("fillBackgroundPenIndex", static_cast<Int32>(hatch.fillBGPen));
    details.Add("fillId", AttributeReference(API_FilltypeID, hatch.fillInd));
    details.Add("buildingMaterialId", AttributeReference(API_BuildingMaterialID, hatch.buildingMaterial));
    details.Add("roomSpecial", static_cast<Int32>(hatch.roomSpecial));
    details.Add("showArea", hatch.showArea);
    details.Add("zCoordinate", GetElevationFromStory(hatch.head.floorInd, 0.0, stories));
    return details;
}

// Serves circles as well as arcs, which share these fields. The flag comes from the caller's type
// switch.
GS::ObjectState ArcDetails(const API_ArcType& arc, bool isArc, const StoryMap& stories)
{
    GS::ObjectState details;
    details.Add("origin", Create2DCoordinateObjectState(arc.origC));
    details.Add("radius", arc.r);
    details.Add("angle", arc.angle);
    details.Add("ratio", arc.ratio);
    // A circle has no begin or end, so its two angles are left out and not reported as numbers
    // without meaning. The change command makes the same distinction.
    if (isArc) {
        details.Add("begAngle", arc.begAng);
        details.Add("endAngle", arc.endAng);
    }
    details.Add("reflected", arc.reflected);
    AddLineTail(details, arc.linePen, arc.ltypeInd, arc.roomSeparator, arc.head, stories);
    return details;
}

GS::ObjectState SplineDetails(const API_SplineType& spline, const StoryMap& stories)
{
    GS::ObjectState details;
    {
        // The inner block ends the memo's life before the remaining members are added, so its
        // handles are held no longer than the points are needed.
        API_ElementMemo memo;
        ZeroFill(memo);
        const ScopeExitAction disposeMemo([&memo] { HostElementMemoDispose(&memo); });
        // A failed read is not an error for the element. The spline is still described, just
        // without its coordinates.
        if (HostElementMemoGet(&spline.head.guid, &memo, APIMemoMask_Polygon) == NoError && memo.coords != nullptr) {
            // The host's coordinate lists start at index 1.
            const USize count = MemoEntryCount(memo.coords);
            GS::Array<GS::ObjectState> coordinates;
            // Starting at 1 skips the unused first slot: a handle with 5 entries gives the 4
            // points in slots 1 to 4. A handle with one entry gives none, and the check below then
            // leaves the member out.
            for (USize i = 1; i < count; ++i)
                coordinates.Push(Create2DCoordinateObjectState((*memo.coords)[i]));
            if (!coordinates.IsEmpty())
                details.Add("coordinates", coordinates);
        }
    }
    details.Add("closed", spline.closed);
    AddLineTail(details, spline.linePen, spline.ltypeInd, spline.roomSeparator, spline.head, stories);
    return details;
}

// Counterpart of DrawingNameType, which turns the names back into numbers. A name changed here but
// not there would be read back as 0.
GS::UniString GetDrawingNameTypeName(Int32 nameType)
{
    return nameType == 1 ? "ViewIdAndName" : nameType == 2 ? "CustomName" : "ViewOrSourceFileName";
}

// Counterpart of DrawingNumberingType, under the same condition: the names on both sides have to
// stay equal.
GS::UniString GetDrawingNumberingTypeName(Int32 numberingType)
{
    return numberingType == 1 ? "ByViewId" : numberingType == 2 ? "CustomNumber" : "ByLayout";
}

// Several members are conditional: the clip polygon, the custom texts and the title element appear
// just when the drawing uses them, so a client must accept their absence.
GS::ObjectState DrawingDetails(const API_DrawingType& drawing)
{
    GS::ObjectState details;
    details.Add("pos", Create2DCoordinateObjectState(drawing.pos));
    details.Add("angle", drawing.angle);
    details.Add("ratio", drawing.ratio);
    details.Add("drawingScale", drawing.drawingScale);
    details.Add("modelOffset", Create2DCoordinateObjectState(drawing.modelOffset));
    details.Add("isCutWithFrame", drawing.isCutWithFrame);
    details.Add("navigatorItemId", IdObject(drawing.drawingGuid));
    GS::ObjectState bounds;
    bounds.Add("xMin", drawing.clipRect.xMin);
    bounds.Add("yMin", drawing.clipRect.yMin);
    bounds.Add("xMax", drawing.clipRect.xMax);
    bounds.Add("yMax", drawing.clipRect.yMax);
    details.Add("bounds", bounds);
    // Without a frame cut there is no polygon to look up, and bounds is what describes the extent
    // of the drawing.
    if (drawing.isCutWithFrame)
        AddPolygonFromMemo(drawing.head.guid, details, "clipPolygon");
    details.Add("nameType", GetDrawingNameTypeName(drawing.nameType));
    // The text is reported just for name type 2. For other types the buffer may hold something
    // that isn't the displayed name. The custom number below follows the same rule.
    if (drawing.nameType == 2)
        details.Add("customName", GS::UniString(drawing.name, CC_Default));
    details.Add("numberingType", GetDrawingNumberingTypeName(drawing.numberingType));
    if (drawing.numberingType == 2)
        details.Add("customNumber", GS::UniString(drawing.customNumber, CC_Default));
    details.Add("isInNumbering", drawing.isInNumbering);
    details.Add("titleLibraryPartIndex", drawing.titleLibInd);
    // The null GUID means that no title element exists, and an ID made of zeros would look like a
    // real reference.
    if (drawing.titleGuid != APINULLGuid)
        details.Add("titleElementId", IdObject(drawing.titleGuid));
    return details;
}

// Used for both detail and worksheet markers. The outline is added under clipPolygon from the
// memo.
GS::ObjectState DetailMarkerDetails(const API_DetailType& detail)
{
    GS::ObjectState details;
    details.Add("basePoint", Create2DCoordinateObjectState(detail.pos));
    details.Add("angle", detail.angle);
    details.Add("markerId", IdObject(detail.markId));
    details.Add("detailName", GS::UniString(detail.detailName, CC_Default));
    details.Add("detailIdStr", GS::UniString(detail.detailIdStr, CC_Default));
    details.Add("isHorizontalMarker", detail.horizontalMarker);
    details.Add("isWindowOpened", detail.windOpened);
    AddPolygonFromMemo(detail.head.guid, details, "clipPolygon");
    // One linkGuid field can refer to three kinds of target, so the member name carries the kind.
    // With a link type other than 1 to 3 the object stays empty but is still added.
    GS::ObjectState linkData;
    switch (detail.linkType) {
        case 1: linkData.Add("referredPMViewPoint", IdObject(detail.linkGuid)); break;
        case 2: linkData.Add("referredView", IdObject(detail.linkGuid)); break;
        case 3: linkData.Add("referredDrawing", IdObject(detail.linkGuid)); break;
        default: break;
    }
    details.Add("linkData", linkData);
    return details;
}

// Chooses by the type the host wrote into the header, so the record must have been read before the
// call. Reading a member that doesn't belong to the type would interpret another type's data.
GS::ObjectState DetailsOfElement(const API_Element& element, const StoryMap& stories)
{
    switch (element.header.typeID) {
        case API_WallID: return WallDetails(element.wall, stories);
        case API_ColumnID: return ColumnDetails(element.column, stories);
        case API_BeamID: return BeamDetails(element.beam, stories);
        // Doors are read through the window member too, since both use the same opening base.
        case API_WindowID:
        case API_DoorID: return OpeningDetails(element.window.openingBase);
        case API_ObjectID:
        case API_LampID: {
            GS::ObjectState details;
            AddObjectLampDetails(details, element, stories);
            return details;
        }
        case API_SlabID: return SlabDetails(element.slab, stories);
        case API_MeshID: return MeshDetails(element.mesh);
        case API_LabelID: return LabelDetails(element.label);
        case API_ZoneID: return ZoneDetails(element.zone, stories);
        case API_HatchID: return HatchDetails(element.hatch, stories);
        case API_LineID: {
            GS::ObjectState details;
            details.Add("begCoordinate", Create2DCoordinateObjectState(element.line.begC));
            details.Add("endCoordinate", Create2DCoordinateObjectState(element.line.endC));
            AddLineTail(details, element.line.linePen, element.line.ltypeInd, element.line.roomSeparator, element.header, stories);
            return details;
        }
        case API_PolyLineID: {
            GS::ObjectState details;
            AddPolygonFromMemo(element.header.guid, details, "coordinates", GS::String("arcs"));
            AddLineTail(details, element.polyLine.linePen, element.polyLine.ltypeInd, element.polyLine.roomSeparator, element.header,
                        stories);
            return details;
        }
        // The flag is what separates the two types: arcs get begAngle and endAngle, circles don't.
        case API_ArcID: return ArcDetails(element.arc, true, stories);
        case API_CircleID: return ArcDetails(element.circle, false, stories);
        case API_SplineID: return SplineDetails(element.spline, stories);
        case API_HotspotID: {
            GS::ObjectState details;
            details.Add("position", Create2DCoordinateObjectState(element.hotspot.pos));
            details.Add("height", element.hotspot.height);
            details.Add("penIndex", static_cast<Int32>(element.hotspot.pen));
            return details;
        }
        case API_DrawingID: return DrawingDetails(element.drawing);
        // Worksheets are read through the detail member, so both marker types give the same set of
        // members.
        case API_DetailID:
        case API_WorksheetID: return DetailMarkerDetails(element.detail);
        case API_CurtainWallID: {
            GS::ObjectState details;
            details.Add("height", element.curtainWall.height);
            details.Add("angle", element.curtainWall.angle);
            details.Add("flipped", element.curtainWall.flipped);
            return details;
        }
        case API_CurtainWallSegmentID:
        case API_CurtainWallFrameID:
        case API_CurtainWallPanelID: return CurtainWallPartDetails(element);
        case API_MorphID: {
            GS::ObjectState details;
            AddMorphBodyFromMemo(element, details);
            return details;
        }
        // The error object becomes the value of details. The item itself still carries type,
        // story, layer and ID, so a client has to look inside details to notice an unsupported
        // type.
        default: return GS::ObjectState("error", "Not yet supported element type");
    }
}

// The rings the decomposition callback collects, published for the length of one decomposition.
struct CutFillCollection {
    std::vector<std::vector<API_Coord>> rings;
    // True between the begin and end of a hatch that is a cut fill. Polygons that arrive while it
    // is false belong to something else and are passed over.
    bool collecting = false;
};
// The callback's parameters have no place for a caller's own data, so the collection is reached
// through this pointer. Being thread-local, it keeps decompositions on different threads apart.
thread_local CutFillCollection* currentCollection = nullptr;

// Called by the host for one primitive after another, so the order matters: a hatch begin switches
// collecting on or off, the polygons that follow are copied, and the hatch end switches it off. It
// returns NoError in each case, so a skipped primitive doesn't end the decomposition.
GSErrCode CollectCutFillPolygons(const API_PrimElement* primitive, const void* firstData, const void* secondData)
{
    CutFillCollection* collection = currentCollection;
    if (collection == nullptr || primitive == nullptr)
        return NoError;
    switch (primitive->header.typeID) {
        case APIPrim_HatchBorderBegin: {
            // The flag follows the hatch's identifier, the record's first 16 bytes.
            collection->collecting = firstData != nullptr && static_cast<const API_PrimHatch*>(firstData)->cutFill == 1;
            break;
        }
        case APIPrim_HatchBorderEnd: collection->collecting = false; break;
        case APIPrim_Polygon: {
            const API_PrimPoly& poly = primitive->poly;
            // Fewer than three points can't enclose an area. Leaving the switch here drops this
            // polygon, and collecting stays on for others in the same hatch.
            if (!collection->collecting || poly.nCoords < 3 || poly.nSubPolys < 1 || firstData == nullptr)
                break;
            const auto* coords = static_cast<const API_Coord*>(firstData);
            const auto* ends = static_cast<const Int32*>(secondData);
            // Slot 0 is unused in both lists, and the ends are inclusive. With 9 coordinates and
            // ends 5 and 9 in slots 1 and 2, the first ring copies 1 to 5 and the second 6 to 9.
            Int32 start = 1;
            // Without a list of ends the whole polygon is taken as one ring running from 1 to
            // nCoords.
            for (Int32 ring = 1; ring <= (ends != nullptr ? poly.nSubPolys : 1); ++ring) {
                // The smaller of the two keeps an end from reaching past the coordinates the
                // primitive announces.
                const Int32 end = ends != nullptr ? std::min(ends[ring], poly.nCoords) : poly.nCoords;
                std::vector<API_Coord> points;
                for (Int32 k = start; k <= end; ++k)
                    points.push_back(coords[k]);
                // Rings left with two points or fewer are dropped here, even though the polygon as
                // a whole passed the check above.
                if (points.size() > 2)
                    collection->rings.push_back(std::move(points));
                // Taking the larger value means start never moves back, so an end that is smaller
                // than its predecessor can't make later rings repeat points.
                start = std::max(start, end + 1);
            }
            break;
        }
        default: break;
    }
    return NoError;
}

}  // namespace

// Adds the member just when the decomposition succeeds and at least one ring was found. Failure is
// not reported, because the polygons are optional in the response and the other details remain
// valid.
void AddFloorPlanPolygonsIfAvailable(const API_Guid& elementGuid, GS::ObjectState& item)
{
    CutFillCollection collection;
    // The pointer refers to a local object, so it must not outlive this call. The cleanup is
    // declared after the collection and therefore runs before the collection is destroyed, also on
    // the early return.
    currentCollection = &collection;
    const ScopeExitAction clearSlot([] { currentCollection = nullptr; });
    API_Elem_Head head;
    ZeroFill(head);
    // The element is named by its GUID alone; the rest of the header stays zero.
    head.guid = elementGuid;
    API_PrimitiveDecomposeOptions options;
    ZeroFill(options);
    // Cut fills have to be requested here, since they are the hatches the callback keeps.
    options.drawOwnPrimitives = true;
    options.drawCutFills = true;
    if (HostElementPrimitivesDecomposeWithOptions(&head, CollectCutFillPolygons, &options) != NoError || collection.rings.empty())
        return;
    GS::Array<GS::ObjectState> polygons;
    for (const std::vector<API_Coord>& ring : collection.rings) {
        GS::Array<GS::ObjectState> coordinates;
        for (const API_Coord& point : ring)
            coordinates.Push(Create2DCoordinateObjectState(point));
        polygons.Push(GS::ObjectState("coordinates", coordinates));
    }
    item.Add("floorPlanPolygons", polygons);
}

GetDetailsOfElementsCommand::GetDetailsOfElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetDetailsOfElementsCommand::GetCommandName() const
{
    return "GetDetailsOfElements";
}

GS::Optional<GS::UniString> GetDetailsOfElementsCommand::GetInputSchema() const
{
    return OneRequiredMemberSchema("elements", DefinitionSchema("Elements"));
}

GS::Optional<GS::UniString> GetDetailsOfElementsCommand::GetDocumentedResponseSchema() const
{
    // floorPlanPolygons is missing from the required list because it is added just when rings were
    // found. An element that couldn't be read is covered by the ErrorItem alternative.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "detailsOfElements": {
            "type": "array",
            "items": {
                "anyOf": [
                    {
                        "type": "object",
                        "properties": {
                            "type": {"$ref": "#/ElementType"},
                            "floorIndex": {"type": "number"},
                            "layerIndex": {"type": "number"},
                            "drawIndex": {"type": "number"},
                            "id": {"type": "string"},
                            "details": {"$ref": "#/TypeSpecificDetails"},
                            "floorPlanPolygons": {
                                "type": "array",
                                "items": {
                                    "type": "object",
                                    "properties": {
                                        "coordinates": {"type": "array", "items": {"$ref": "#/Coordinate2D"}}
                                    },
                                    "additionalProperties": false,
                                    "required": ["coordinates"]
                                }
                            }
                        },
                        "additionalProperties": false,
                        "required": ["type", "floorIndex", "layerIndex", "drawIndex", "id", "details"]
                    },
                    {"$ref": "#/ErrorItem"}
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": ["detailsOfElements"]
})");
}

GS::ObjectState GetDetailsOfElementsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    const GS::Array<GS::ObjectState> items = GetObjectListFromField(parameters, "elements");
    // Built once ahead of the loop and captured by reference, so the elements of one request share
    // the same story elevations.
    const StoryMap stories = BuildStoryMap();
    GS::ObjectState response;
    response.Add("detailsOfElements",
                 AnswerEachIdentifiedItem(items, "elementId", CreateErrorResponse(APIERR_BADPARS, "elementId is missing"),
                                          [&stories](const API_Guid& guid, const GS::ObjectState&) {
                                              // The record is zeroed and then identified by GUID
                                              // alone. The read fills in the type, on which the
                                              // rest of this function depends.
                                              API_Element element;
                                              ZeroFill(element);
                                              element.header.guid = guid;
                                              if (const GSErrCode err = HostElementGet(&element, 0); err != NoError)
                                                  return CreateErrorResponse(err, "Failed to get the details of element");
                                              GS::ObjectState item;
                                              item.Add("type", GetElementTypeName(element.header.typeID));
                                              item.Add("floorIndex", static_cast<Int32>(element.header.floorInd));
                                              item.Add("layerIndex", element.header.layer);
                                              item.Add("drawIndex", element.header.drwIndex);
                                              GS::UniString elementId;
                                              // The ID is a required member, so a failed lookup is
                                              // answered with an empty text and does not turn the
                                              // whole element into an error.
                                              if (HostElementIdTextGet(&guid, &elementId) != NoError)
                                                  elementId.Clear();
                                              item.Add("id", elementId);
                                              item.Add("details", DetailsOfElement(element, stories));
                                              // Comes last and may add nothing, so the item is
                                              // already complete without it.
                                              AddFloorPlanPolygonsIfAvailable(guid, item);
                                              return item;
                                          }));
    return response;
}
