// Changing walls, beams, columns, slabs and meshes in place, of the group "Element Commands":
// each item names one element and gives only the members to change; the record is changed
// through a change mask of exactly those fields, and a memo part (beam holes, a slab's or
// mesh's polygon, a mesh's level lines) only when the item gives it.

#include "Vexal/Commands/ElementCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/BatchExecution.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/ElementDetailParsers.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/MemoPolygonBuilders.hpp"
#include "Vexal/Framework/MemoPolygons.hpp"
#include "Vexal/Framework/MemoWriters.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"
#include "Vexal/Framework/StoryHelpers.hpp"
#include "Vexal/Framework/StructureReaders.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <limits>

namespace {


GS::ObjectState Failed(GSErrCode code, const GS::UniString& message)
{
    return CreateFailedExecutionResult(code, message);
}

// Turns "wall" into "Wall" for the type mismatch message. An empty noun stays empty, but the noun
// must not be null, since a std::string is built from it. The cast to unsigned char is needed
// because std::toupper is undefined for negative char values.
GS::UniString CapitalisedNoun(const char* noun)
{
    std::string text(noun);
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return GS::UniString(text.c_str());
}

// The members that make a beam's or column's cross section change.
bool AnyMemberGiven(const GS::ObjectState& item, std::initializer_list<const char*> members)
{
    // Only presence counts here, not the value: an item with "width" equal to the current width
    // still requests a section change. An empty member list gives false.
    return std::any_of(members.begin(), members.end(), [&item](const char* member) { return item.Contains(member); });
}

// The item's cross section, or the failed result for the first identifier that names no
// attribute: one the record's details gave, else one of the section.
std::optional<GS::ObjectState> ReadFoundSection(const GS::ObjectState& item, bool column, const GS::UniString& detailsNotFound,
                                                SegmentSection& section)
{
    // The section is filled even when the details already hold an error, and the caller's section
    // is only meant to be used when std::nullopt comes back. The column flag tells the shared
    // reader which kind of segment the item describes.
    ReadSegmentSection(item, column, section);
    const GS::UniString& notFound = detailsNotFound.IsEmpty() ? section.notFound : detailsNotFound;
    if (notFound.IsEmpty())
        return std::nullopt;
    return Failed(APIERR_NOTFOUND, notFound);
}

// Changes one wall in three steps: load the record, let the two parsers write the given members
// into record and mask side by side, then hand both to the host in a single call. Story data is
// not needed, but the parameter stays so that the signature fits the batch callback.
GS::ObjectState ModifyWall(const GS::ObjectState& item, const StoryMap& /*stories*/)
{
    API_Element element;
    if (std::optional<GS::ObjectState> failure = LoadElementToModify(item, API_WallID, "wall", element))
        return std::move(*failure);
    API_Element mask;
    // A set bit in the mask means "take this field from the record". The mask is a plain local, so
    // without the zero fill stray stack content would mark fields the item never named.
    ZeroFill(mask);
    bool changed = ParseWallDetails(element.wall, mask.wall, item);
    if (const GS::UniString error = ApplyWallStructure(element.wall, &mask.wall, item, changed); !error.IsEmpty())
        return Failed(APIERR_BADPARS, error);
    // This test has to follow both parsers, because an item may hold only structure members and no
    // plain wall details. An item with neither is refused before the host is called.
    if (!changed)
        return Failed(APIERR_BADPARS, "No wall fields to modify.");
    if (const GSErrCode err = HostElementChange(&element, &mask, nullptr, 0, true); err != NoError)
        return Failed(err, "Failed to modify wall.");
    return CreateSuccessfulExecutionResult();
}

// Hole i (from 1) of the list: its kind, contour flag, identifier i and measures (0 when absent).
API_BeamHoleType GetBeamHoleFromObjectState(const GS::ObjectState& hole, Int32 holeId)
{
    API_BeamHoleType record{};
    GS::UniString type;
    // Only the exact word "Circular" gives 1. A missing type, another spelling or any other word
    // gives 0.
    record.holeType = hole.Get("type", type) && type == "Circular" ? 1 : 0;
    bool showContour = false;
    hole.Get("showContour", showContour);
    record.showContour = showContour;
    record.holeId = holeId;
    GetOptionalDouble(hole, "centerX", record.centerX);
    GetOptionalDouble(hole, "centerZ", record.centerZ);
    GetOptionalDouble(hole, "width", record.width);
    GetOptionalDouble(hole, "height", record.height);
    return record;
}

// Changes one beam through up to two writes: first the record, together with the holes if they are
// given, then the cross section. All attribute identifiers are resolved before the first write, so
// an unknown one fails the item while the beam is still unchanged.
GS::ObjectState ModifyBeam(const GS::ObjectState& item, const StoryMap& /*stories*/)
{
    API_Element element;
    if (std::optional<GS::ObjectState> failure = LoadElementToModify(item, API_BeamID, "beam", element))
        return std::move(*failure);
    API_Element mask;
    ZeroFill(mask);
    GS::UniString notFound;
    const bool changed = ParseBeamDetails(element.beam, mask.beam, item, notFound);
    // The section is tracked apart from "changed" because it is not written through the record's
    // mask but by ApplyBeamSectionToMemo. An item holding only "width" therefore has nothing for
    // the record change and is still valid.
    const bool sectionRequested = AnyMemberGiven(item, {"width", "height", "isWidthAndHeightLinked", "buildingMaterialId", "profileId"});
    SegmentSection section;
    if (std::optional<GS::ObjectState> failure = ReadFoundSection(item, false, notFound, section))
        return std::move(*failure);

    GS::Array<GS::ObjectState> holes;
    // Presence of the list decides, not its length. When it is given, the record's changes travel
    // in the same host call as the holes, so the branch for "changed" is not needed as well; with
    // no changed details the mask is simply empty.
    if (item.Get("holes", holes)) {
        API_ElementMemo memo;
        ZeroFill(memo);
        // Declared before the handle is allocated, so that the memo is released on each way out of
        // this block, including the failed allocation and the failed change. The zero fill above
        // must come first, or the disposal would meet stray pointers.
        const ScopeExitAction disposeMemo([&memo] { HostElementMemoDispose(&memo); });
        // An empty list hands the host an empty hole part: the beam keeps no hole.
        if (!holes.IsEmpty()) {
            memo.beamHoles = AllocateMemoHandle<API_BeamHoleType>(static_cast<Int32>(holes.GetSize()));
            if (memo.beamHoles == nullptr)
                return Failed(APIERR_MEMFULL, "Failed to allocate memory for beam holes.");
            // The handle is filled from slot 0 while the identifiers count from 1: of two holes,
            // the first goes to slot 0 with identifier 1 and the second to slot 1 with identifier
            // 2.
            for (UIndex i = 0; i < holes.GetSize(); ++i)
                (*memo.beamHoles)[i] = GetBeamHoleFromObjectState(holes[i], static_cast<Int32>(i + 1));
        }
        if (const GSErrCode err = HostElementChange(&element, &mask, &memo, APIMemoMask_BeamHole, true); err != NoError)
            return Failed(err, "Failed to modify beam holes.");
    } else if (changed) {
        if (const GSErrCode err = HostElementChange(&element, &mask, nullptr, 0, true); err != NoError)
            return Failed(err, "Failed to modify beam.");
    } else if (!sectionRequested) {
        // Reached only when there are no holes, no changed details and no section member, so this
        // is the one case where the item asks for nothing.
        return Failed(APIERR_BADPARS, "No beam fields to modify.");
    }
    // The section step gets only the element's identifier, not the local record, and runs after
    // the record change has succeeded. It is skipped unless the item names a section member, so
    // other edits leave the section alone.
    if (sectionRequested && !ApplyBeamSectionToMemo(element.header.guid, section))
        return Failed(APIERR_GENERAL, "Failed to modify beam cross section.");
    return CreateSuccessfulExecutionResult();
}

// Follows the same order as ModifyBeam: parse, resolve the section's attributes, change the
// record, then apply the section. Columns have no hole list, and their details are parsed with the
// story map.
GS::ObjectState ModifyColumn(const GS::ObjectState& item, const StoryMap& stories)
{
    API_Element element;
    if (std::optional<GS::ObjectState> failure = LoadElementToModify(item, API_ColumnID, "column", element))
        return std::move(*failure);
    API_Element mask;
    ZeroFill(mask);
    GS::UniString notFound;
    const bool changed = ParseColumnDetails(element.column, mask.column, item, stories, notFound);
    // The list differs from the beam's: a column has "depth" where a beam has "height", and
    // "circleBased" exists only here. A section member missing from this list would not trigger
    // the section step when given alone.
    const bool sectionRequested =
        AnyMemberGiven(item, {"width", "depth", "isWidthAndHeightLinked", "circleBased", "buildingMaterialId", "profileId"});
    SegmentSection section;
    if (std::optional<GS::ObjectState> failure = ReadFoundSection(item, true, notFound, section))
        return std::move(*failure);
    if (changed) {
        if (const GSErrCode err = HostElementChange(&element, &mask, nullptr, 0, true); err != NoError)
            return Failed(err, "Failed to modify column.");
    } else if (!sectionRequested) {
        return Failed(APIERR_BADPARS, "No column fields to modify.");
    }
    if (sectionRequested && !ApplyColumnSectionToMemo(element.header.guid, section))
        return Failed(APIERR_GENERAL, "Failed to modify column cross section.");
    return CreateSuccessfulExecutionResult();
}

// Changes one slab. Without polygon members a single record change is enough; with them the
// current geometry is loaded into a memo, rebuilt there, and written after the record. The checks
// on attributes, structure, outline and polygon all come before the first write.
GS::ObjectState ModifySlab(const GS::ObjectState& item, const StoryMap& stories)
{
    API_Element element;
    if (std::optional<GS::ObjectState> failure = LoadElementToModify(item, API_SlabID, "slab", element))
        return std::move(*failure);
    API_Element mask;
    ZeroFill(mask);
    GS::UniString notFound;
    bool changed = ParseSlabDetails(element.slab, mask.slab, item, stories, notFound);
    if (!notFound.IsEmpty())
        return Failed(APIERR_NOTFOUND, notFound);
    if (const GS::UniString error = ApplySlabStructure(element.slab, &mask.slab, item, changed); !error.IsEmpty())
        return Failed(APIERR_BADPARS, error);

    GS::Array<GS::ObjectState> outline;
    GS::Array<GS::ObjectState> holes;
    const bool outlineGiven = item.Get("polygonOutline", outline);
    const bool holesGiven = item.Get("holes", holes);
    // Either list being present leads to the polygon path, even an empty "holes", which is how the
    // holes can be replaced by none. The "nothing to modify" refusal applies only when both are
    // absent.
    if (!outlineGiven && !holesGiven) {
        if (!changed)
            return Failed(APIERR_BADPARS, "No slab fields to modify.");
        if (const GSErrCode err = HostElementChange(&element, &mask, nullptr, 0, true); err != NoError)
            return Failed(err, "Failed to modify slab.");
        return CreateSuccessfulExecutionResult();
    }

    GS::Array<GS::ObjectState> arcs;
    if (outlineGiven) {
        // Three points are the fewest that enclose an area, so a list of two is refused. An empty
        // outline is refused too, because it counts as given.
        if (outline.GetSize() < 3)
            return Failed(APIERR_BADPARS, "'polygonOutline' must contain at least 3 coordinates.");
        // Arcs are optional and belong to the new outline; without them the list stays empty. The
        // slab's existing arcs are not read in this branch, as they describe the outline being
        // replaced. Likewise, an outline without "holes" goes on with an empty hole list.
        item.Get("polygonArcs", arcs);
    } else {
        // Holes alone: the slab's own outline and arcs stay as they are.
        GS::ObjectState current;
        // The current polygon is read under the same member names the item uses, so that both
        // branches leave outline and arcs in the same form for ApplySlabPolygonChange. The
        // existing holes are read as well but not taken over, since the item's list replaces them.
        AddPolygonWithHolesFromMemo(element.header.guid, current, "polygonOutline", GS::String("polygonArcs"), "holes", "polygonOutline",
                                    GS::String("polygonArcs"));
        current.Get("polygonOutline", outline);
        current.Get("polygonArcs", arcs);
    }

    API_ElementMemo memo;
    ZeroFill(memo);
    const ScopeExitAction disposeMemo([&memo] { HostElementMemoDispose(&memo); });
    // A memo that cannot be read would rebuild the slab from nothing: the item fails instead.
    if (const GSErrCode err = HostElementMemoGet(&element.header.guid, &memo, kAllMemoParts); err != NoError)
        return Failed(err, "Failed to load slab geometry.");
    // The side material is passed on only when the slab overrides it; otherwise the optional stays
    // empty. It is taken after the parsers have run, so it comes from the record with the item's
    // edits and not from the slab as it was loaded.
    const GS::Optional<API_AttributeIndex> sideMaterial =
        element.slab.sideMat.overridden ? GS::Optional<API_AttributeIndex>(element.slab.sideMat.attributeIndex) : std::nullopt;
    // Works on the local memo only. Running it before both writes means that a polygon error ends
    // the item with the slab's record and geometry still as they were.
    if (const GS::Optional<GS::UniString> error = ApplySlabPolygonChange(memo, sideMaterial, outline, arcs, holes); error.has_value())
        return Failed(APIERR_BADPARS, *error);
    if (changed)
        if (const GSErrCode err = HostElementChange(&element, &mask, nullptr, 0, true); err != NoError)
            return Failed(err, "Failed to modify slab.");
    // All memo parts were loaded, but only the polygon part is named here for writing. A polygon
    // edit without other members skips the record change and makes this the only write.
    if (const GSErrCode err = HostElementMemoChange(&element.header.guid, APIMemoMask_Polygon, &memo); err != NoError)
        return Failed(err, "Failed to modify slab geometry.");
    return CreateSuccessfulExecutionResult();
}

// The two short level lines left when a mesh's level lines are cleared: outside the outline,
// one metre below and left of its smallest x and y, at level 0.
GS::Array<GS::ObjectState> ClearedLevelLines(const API_ElementMemo& memo)
{
    // Starting from the largest double lets the first real point replace both values. With
    // smallest x 2 and smallest y 3, the lines run from (1, 2) to (1.5, 2) and from (1, 2.5) to
    // (1.5, 2.5).
    double x0 = std::numeric_limits<double>::max();
    double y0 = std::numeric_limits<double>::max();
    const Int32 slots = MemoHandleEntries(memo.coords);
    // The host's polygon coordinates count from 1 and slot 0 holds no point, so starting at 0
    // could pull the minimum towards a place that is not on the outline.
    for (Int32 i = 1; i < slots; ++i) {
        x0 = std::min(x0, (*memo.coords)[i].x);
        y0 = std::min(y0, (*memo.coords)[i].y);
    }
    // With no slot beyond 0 there is no point and the loop never ran. Falling back to the origin
    // puts the lines at y -1 and -0.5 instead of leaving the huge start values in place.
    if (slots < 2)
        x0 = y0 = 0.0;
    x0 -= 1.0;
    y0 -= 1.0;
    GS::Array<GS::ObjectState> lines;
    // The second line lies half a metre above the first and so still half a metre below the
    // smallest y, which keeps both clear of the outline's points.
    for (const double y : {y0, y0 + 0.5}) {
        GS::Array<GS::ObjectState> points;
        points.Push(Create3DCoordinateObjectState(API_Coord3D{x0, y, 0.0}));
        points.Push(Create3DCoordinateObjectState(API_Coord3D{x0 + 0.5, y, 0.0}));
        GS::ObjectState line;
        line.Add("coordinates", points);
        lines.Push(line);
    }
    return lines;
}

// Sets a field and marks it in the mask through the same member pointer, so that value and mark
// cannot name different fields. A field set without its mark would not be taken over by the host.
template <typename Field, typename Value>
void SetMeshField(API_MeshType& mesh, API_MeshType& mask, Field API_MeshType::*field, const Value& value)
{
    mesh.*field = value;
    ChangeMaskSet(mask, field);
}

// Changes one mesh from the members nested in "meshData". It collects record fields, outline and
// level lines first and then makes a single host call, so an item that fails on the way leaves the
// mesh untouched. Unlike the other element kinds, an item without any changes is not refused.
GS::ObjectState ModifyMesh(const GS::ObjectState& item)
{
    GS::ObjectState idObject;
    if (!item.Get("elementId", idObject))
        return Failed(APIERR_BADPARS, "elementId is missing");
    API_Element element;
    ZeroFill(element);
    element.header.guid = GetGuidFromObjectState(idObject);
    if (const GSErrCode err = HostElementGet(&element, 0); err != NoError)
        return Failed(err, "Failed to find the element");
    if (element.header.typeID != API_MeshID)
        return Failed(APIERR_NOTFOUND, "Element is not a Mesh.");
    GS::ObjectState data;
    if (!item.Get("meshData", data))
        return Failed(APIERR_BADPARS, "meshData is missing");

    GS::Array<GS::ObjectState> outline;
    GS::Array<GS::ObjectState> sublines;
    const bool outlineGiven = data.Get("polygonCoordinates", outline);
    const bool sublinesGiven = data.Get("sublines", sublines);
    // Three cases must be kept apart: no "sublines" leaves the level lines alone, a filled list
    // replaces them, and an empty list clears them by way of ClearedLevelLines.
    const bool sublinesCleared = sublinesGiven && sublines.IsEmpty();
    GS::Array<GS::ObjectState> arcs;
    GS::Array<GS::ObjectState> holes;
    // Arcs and holes are read only together with a new outline. Without "polygonCoordinates" they
    // have no effect, since the polygon part is then not rebuilt.
    if (outlineGiven) {
        data.Get("polygonArcs", arcs);
        data.Get("holes", holes);
    }

    API_ElementMemo memo;
    ZeroFill(memo);
    const ScopeExitAction disposeMemo([&memo] { HostElementMemoDispose(&memo); });
    // Loads only the parts the later steps work on. Clearing the level lines needs the polygon
    // although it does not change it, because the replacement lines are placed by the outline's
    // smallest coordinates.
    UInt64 readParts = 0;
    if (outlineGiven || sublinesCleared)
        readParts |= APIMemoMask_Polygon | APIMemoMask_MeshPolyZ;
    if (sublinesGiven && !sublinesCleared)
        readParts |= APIMemoMask_MeshLevel;
    if (readParts != 0)
        if (const GSErrCode err = HostElementMemoGet(&element.header.guid, &memo, readParts); err != NoError)
            return Failed(err, "Failed to get mesh memo");

    API_MeshType& mesh = element.mesh;
    API_Element mask;
    ZeroFill(mask);
    API_MeshType& marks = mask.mesh;
    Int32 number = 0;
    // The floor index lives in the element's header and not in the mesh part, so it is set and
    // marked by hand here instead of through SetMeshField.
    if (data.Get("floorIndex", number)) {
        element.header.floorInd = static_cast<Int16>(number);
        ChangeMaskSet(mask.header, &API_Elem_Head::floorInd);
    }
    double value = 0.0;
    if (GetOptionalDouble(data, "level", value))
        SetMeshField(mesh, marks, &API_MeshType::level, value);
    if (GetOptionalDouble(data, "skirtLevel", value))
        SetMeshField(mesh, marks, &API_MeshType::skirtLevel, value);
    GS::UniString word;
    if (data.Get("skirtType", word)) {
        // Starting from the current value means that an unknown word writes the old setting back:
        // the field is marked as changed, but its value stays the same. The ridges below work the
        // same way.
        Int32 skirt = mesh.skirt;
        if (word == "SurfaceOnlyWithoutSkirt")
            skirt = 3;
        else if (word == "WithSkirt")
            skirt = 2;
        else if (word == "SolidBodyWithSkirt")
            skirt = 1;
        SetMeshField(mesh, marks, &API_MeshType::skirt, skirt);
    }
    if (data.Get("ridges", word)) {
        Int32 ridges = mesh.ridges;
        if (word == "AllSharp")
            ridges = 0;
        else if (word == "AllSmooth")
            ridges = 1;
        else if (word == "UserDefined")
            ridges = 2;
        SetMeshField(mesh, marks, &API_MeshType::ridges, ridges);
    }
    bool flag = false;
    if (data.Get("showLines", flag))
        SetMeshField(mesh, marks, &API_MeshType::showLines, Int32(flag ? 1 : 0));
    // Zero and negative numbers are ignored for the pens and the line type, and the field stays
    // unmarked. The variable is shared between these members, so its value may only be used after
    // its own Get has succeeded, which the order of the && operands ensures.
    if (data.Get("contourPen", number) && number > 0)
        SetMeshField(mesh, marks, &API_MeshType::contPen, static_cast<Int16>(number));
    if (data.Get("levelPen", number) && number > 0)
        SetMeshField(mesh, marks, &API_MeshType::levelPen, static_cast<Int16>(number));
    if (data.Get("lineTypeIndex", number) && number > 0)
        SetMeshField(mesh, marks, &API_MeshType::ltypeInd, static_cast<API_AttributeIndex>(number));

    // Kept apart from the parts that were read. An empty "sublines" alone reads the polygon and
    // its heights but writes only the level lines; outline and sublines together write all three
    // parts.
    UInt64 changeParts = 0;
    // The outline has to be filled in before the level lines, because ClearedLevelLines measures
    // the coordinates in this memo. In the other order the replacement lines would be placed by
    // the old outline.
    if (outlineGiven) {
        if (const GS::Optional<GS::UniString> error = FillMeshPolygonMemo(mesh, memo, outline, arcs, holes); error.has_value())
            return Failed(APIERR_BADPARS, *error);
        changeParts = APIMemoMask_Polygon | APIMemoMask_MeshPolyZ;
    }
    if (sublinesGiven) {
        changeParts |= APIMemoMask_MeshLevel;
        ChangeMaskSet(marks, &API_MeshType::levelLines);
        FillMeshLevelLinesMemo(mesh, memo, sublinesCleared ? ClearedLevelLines(memo) : sublines);
    }
    // With neither outline nor sublines given, the memo pointer is null and the part mask is 0, so
    // only the marked record fields are changed.
    if (const GSErrCode err = HostElementChange(&element, &mask, changeParts != 0 ? &memo : nullptr, changeParts, true); err != NoError)
        return Failed(err, "Failed to modify mesh");
    return CreateSuccessfulExecutionResult();
}

}  // namespace

// Shared entry check for changing an element: on success it returns std::nullopt and leaves the
// full current record in "element"; otherwise it returns the result to hand back for that item.
// Callers edit this loaded record, so fields the item does not name keep their present values.
std::optional<GS::ObjectState> LoadElementToModify(const GS::ObjectState& item, API_ElemTypeID type, const char* noun, API_Element& element)
{
    // Must come before the identifier is set, since that identifier is what the host looks the
    // element up by and everything else in the record should start empty.
    ZeroFill(element);
    GS::ObjectState idObject;
    if (!item.Get("elementId", idObject))
        return Failed(APIERR_BADPARS, "Missing required 'elementId' field.");
    element.header.guid = GetGuidFromObjectState(idObject);
    if (const GSErrCode err = HostElementGet(&element, 0); err != NoError)
        return Failed(err, GS::UniString("Failed to load ") + noun + ".");
    // The record is read whatever its type; writing one type's fields into another's record
    // would corrupt it, so an element of another type is refused untouched.
    if (element.header.typeID != type) {
        return Failed(APIERR_NOTFOUND, GS::UniString("Element is not a ") + CapitalisedNoun(noun) + ".");
    }
    return std::nullopt;
}

ModifyWallsCommand::ModifyWallsCommand() : CommandBase(kUsesCommonSchema) {}
GS::String ModifyWallsCommand::GetCommandName() const { return "ModifyWalls"; }
GS::Optional<GS::UniString> ModifyWallsCommand::GetDocumentedResponseSchema() const { return OneMemberSchema("executionResults", "ExecutionResults"); }
GS::ObjectState ModifyWallsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // The batch helper is given ModifyWall as the function for a single item, so this class holds
    // no per-wall logic. Walls are run without story data, which is why ModifyWall leaves its map
    // unused.
    return ExecuteBatchCommand(parameters, "wallsWithDetails", BatchKind::Modify, "Modify Walls", BatchStories::None, ModifyWall);
}

ModifyBeamsCommand::ModifyBeamsCommand() : CommandBase(kUsesCommonSchema) {}
GS::String ModifyBeamsCommand::GetCommandName() const { return "ModifyBeams"; }
GS::Optional<GS::UniString> ModifyBeamsCommand::GetDocumentedResponseSchema() const { return OneMemberSchema("executionResults", "ExecutionResults"); }
GS::ObjectState ModifyBeamsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return ExecuteBatchCommand(parameters, "beamsWithDetails", BatchKind::Modify, "Modify Beams", BatchStories::None, ModifyBeam);
}

ModifyColumnsCommand::ModifyColumnsCommand() : CommandBase(kUsesCommonSchema) {}
GS::String ModifyColumnsCommand::GetCommandName() const { return "ModifyColumns"; }
GS::Optional<GS::UniString> ModifyColumnsCommand::GetDocumentedResponseSchema() const { return OneMemberSchema("executionResults", "ExecutionResults"); }
GS::ObjectState ModifyColumnsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // Columns ask for bound stories because ParseColumnDetails takes the story map. Changing this
    // to None would call for a check of that parser first.
    return ExecuteBatchCommand(parameters, "columnsWithDetails", BatchKind::Modify, "Modify Columns", BatchStories::Bound, ModifyColumn);
}

ModifySlabsCommand::ModifySlabsCommand() : CommandBase(kUsesCommonSchema) {}
GS::String ModifySlabsCommand::GetCommandName() const { return "ModifySlabs"; }
GS::Optional<GS::UniString> ModifySlabsCommand::GetDocumentedResponseSchema() const { return OneMemberSchema("executionResults", "ExecutionResults"); }
GS::ObjectState ModifySlabsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // Slabs need bound stories for the same reason as columns: ParseSlabDetails works with the
    // map.
    return ExecuteBatchCommand(parameters, "slabsWithDetails", BatchKind::Modify, "Modify Slabs", BatchStories::Bound, ModifySlab);
}

ModifyMeshesCommand::ModifyMeshesCommand() : CommandBase(kUsesCommonSchema) {}
GS::String ModifyMeshesCommand::GetCommandName() const { return "ModifyMeshes"; }
GS::Optional<GS::UniString> ModifyMeshesCommand::GetDocumentedResponseSchema() const { return OneMemberSchema("executionResults", "ExecutionResults"); }
// A missing or malformed list answers an empty list of results, not an error.
GS::ObjectState ModifyMeshesCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    const GS::Array<GS::ObjectState> items = GetObjectListFromField(parameters, "meshesData");
    // Pushes one result for each item in input order, failed ones included, so result i belongs to
    // item i and a failure does not stop the loop. The list is captured by reference and must
    // outlive the call, which it does as a local of this method.
    return ExecuteModifyWithResults("ModifyMeshes", items.GetSize(), [&items](GS::Array<GS::ObjectState>& results) {
        for (const GS::ObjectState& item : items)
            results.Push(ModifyMesh(item));
    });
}
