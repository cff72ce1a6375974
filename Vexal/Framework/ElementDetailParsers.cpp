/*
 * Turns the optional members of a request item into fields of wall, beam, column, slab, roof and
 * opening records, and marks the touched fields in a mask record of the same type. Small templates
 * read one member, store it and mark it through Set; the parsers chain them and report whether
 * anything was given. Structure choices go through a StructureSelection before they reach the
 * record. Beam and column cross sections take another path: they are read into a SegmentSection
 * first and then written into the segments of the element's memo. Several steps mark fields the
 * item did not give, so a record used with a mask must already hold the element's current values.
 */
#include "Vexal/Framework/ElementDetailParsers.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/CreateElementsCommandBase.hpp"
#include "Vexal/Framework/HostLookups.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/NameTables.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"
#include "Vexal/Framework/StructureReaders.hpp"

#include "GSRoot/MemoryHandles.hpp"

namespace {

// The single place where a value and its mark are written together, so the two cannot drift apart.
// A null mask stores the value only, for callers that keep no track of changes.
template <typename Record, typename Field, typename Value>
void Set(Record& record, Record* mask, Field Record::*field, const Value& value)
{
    // The member pointer addresses the same field in record and mask, which is why both must be of
    // the same type. A field inside the nested head therefore needs its own call with head and
    // mask head.
    record.*field = value;
    if (mask != nullptr)
        ChangeMaskSet(*mask, field);
}

// Returns whether the member was read, not whether the value differs: a height of 3.0 given for a
// wall already 3.0 high is still marked and counts as a change.
template <typename Record>
bool Number(const GS::ObjectState& item, const char* member, Record& record, Record* mask, double Record::*field)
{
    // Reading into a local keeps the record and mask untouched when the member is absent or
    // unreadable; the 0.0 never reaches the record.
    double value = 0.0;
    if (!GetOptionalDouble(item, member, value))
        return false;
    Set(record, mask, field, value);
    return true;
}

template <typename Record>
bool Flag(const GS::ObjectState& item, const char* member, Record& record, Record* mask, bool Record::*field)
{
    bool value = false;
    if (!item.Get(member, value))
        return false;
    Set(record, mask, field, value);
    return true;
}

// The converter sees only the given object, not the record, so the coordinate is replaced as a
// whole and never merged with the one stored before.
template <typename Record>
bool Coordinate(const GS::ObjectState& item, const char* member, Record& record, Record* mask, API_Coord Record::*field)
{
    GS::ObjectState value;
    if (!item.Get(member, value))
        return false;
    Set(record, mask, field, Get2DCoordinateFromObjectState(value));
    return true;
}

// As with coordinates, the override is built from the given object alone and replaces the whole
// field, including any part of it the object leaves out.
template <typename Record>
bool SurfaceOverride(const GS::ObjectState& item, const char* member, Record& record, Record* mask,
                     API_OverriddenAttribute Record::*field)
{
    GS::ObjectState value;
    if (!item.Get(member, value))
        return false;
    Set(record, mask, field, GetOverriddenAttributeFromObjectState(value));
    return true;
}

template <typename Record>
bool PenOverride(const GS::ObjectState& item, const char* member, Record& record, Record* mask, API_OverriddenPen Record::*field)
{
    GS::ObjectState value;
    if (!item.Get(member, value))
        return false;
    Set(record, mask, field, GetOverriddenPenFromObjectState(value));
    return true;
}

// The index of the attribute of the type that the identifier names, or the message for one that
// names none (index untouched).
GS::UniString FindReferencedAttribute(const API_Guid& guid, API_AttrTypeID type, const char* what, API_AttributeIndex& index)
{
    // A negative result is the sign that the identifier names nothing. It must be caught here,
    // because written into a record it would pass for an index.
    const API_AttributeIndex found = GetAttributeIndexFromGuid(type, guid);
    if (found < 0)
        return GS::UniString("Not found ") + what + " with guid '" + APIGuidToString(guid) + "'";
    index = found;
    return {};
}

// A fill object's "fillId" into index, when given.
void ReadFillId(const GS::ObjectState& fillObject, API_AttributeIndex& index, GS::UniString& notFound)
{
    GS::ObjectState reference;
    // On an unknown identifier the index keeps its old value and only notFound is filled. When the
    // object has no "fillId", notFound is left as it was, so callers should pass it in empty.
    if (fillObject.Get("fillId", reference))
        notFound = FindReferencedAttribute(GetGuidFromObjectState(reference), API_FilltypeID, "fill", index);
}

// The cover fill object: each given member written; all eight fields marked.
template <typename Record>
bool CoverFill(const GS::ObjectState& item, Record& record, Record& mask, GS::UniString& notFound)
{
    GS::ObjectState given;
    if (!item.Get("coverFill", given))
        return false;
    // Works on the record in place, so members missing from the object keep the values already
    // there. Since the whole block is marked afterwards, those kept values are sent along with the
    // given ones.
    API_CoverFillSettings& fill = record.coverFill;
    given.Get("use", fill.useCoverFill);
    given.Get("useFromSurface", fill.useCoverFillFromSurface);
    given.Get("orientationComesFrom3D", fill.coverFillOrientationComesFrom3D);
    ReadFillId(given, fill.coverFillType, notFound);
    GetInt16FromField(given, "foregroundPen", fill.coverFillForegroundPen);
    GetInt16FromField(given, "backgroundPen", fill.coverFillBackgroundPen);
    GS::UniString type;
    if (given.Get("transformationType", type))
        fill.coverFillTransformationType = GetCoverFillTransformationTypeFromName(type, API_CoverFillTransfType_Global);
    GS::ObjectState transformation;
    if (given.Get("transformation", transformation))
        fill.coverFillTransformation = GetCoordinateSystemFromObjectState(transformation);
    // Marked even when "fillId" was not found; the caller has to look at notFound before it uses
    // the record and mask.
    ChangeMaskSet(mask, &Record::coverFill);
    return true;
}

// "slantAngle"; the slanted flag follows the angle when the item does not give it.
template <typename Record>
bool SlantAngle(const GS::ObjectState& item, Record& record, Record& mask)
{
    if (!Number(item, "slantAngle", record, &mask, &Record::slantAngle))
        return false;
    // An explicit "isSlanted" wins, whatever the angle. Without it, an angle of 0.0 clears the
    // flag and any other angle sets it, so angle and flag stay in step. This also makes the order
    // of the slant and flag reads in the beam and column parsers irrelevant.
    if (!item.Contains("isSlanted"))
        Set(record, &mask, &Record::isSlanted, record.slantAngle != 0.0);
    return true;
}

// Kind 1 is the basic structure and kind 2 the composite one; another kind writes no value but
// still marks, so callers sort those out first. The returned message is always empty.
template <typename Record>
GS::UniString ApplyBasicOrComposite(const StructureSelection& selection, Record& record, Record* mask)
{
    if (selection.kind == 1) {
        record.modelElemStructureType = 0;
        // An index of 0 means the selection names no material, so the record keeps its own. Kind 1
        // with material 0 thus changes the structure type and clears the composite, but leaves the
        // material as it was.
        if (selection.buildingMaterial != 0)
            record.buildingMaterial = selection.buildingMaterial;
        record.composite = 0;
    } else if (selection.kind == 2) {
        record.modelElemStructureType = 1;
        if (selection.composite != 0)
            record.composite = selection.composite;
    }
    // The three fields are marked as a group whichever kind was chosen, so the host receives a
    // consistent set: a switch to the basic structure also carries the cleared composite.
    if (mask != nullptr) {
        ChangeMaskSet(*mask, &Record::modelElemStructureType);
        ChangeMaskSet(*mask, &Record::buildingMaterial);
        ChangeMaskSet(*mask, &Record::composite);
    }
    return {};
}

// Shared by slabs and roofs. A selection error returns before the record is touched, and kind 0,
// no structure given, returns an empty message with changed left alone; changed is set to true but
// never reset here.
template <typename Record>
GS::UniString ApplyStructureWithoutProfiles(Record& record, Record* mask, const GS::ObjectState& item, bool& changed)
{
    StructureSelection selection;
    if (GS::UniString error = ParseStructureSelection(item, true, false, selection); !error.IsEmpty())
        return error;
    if (selection.kind == 0)
        return {};
    ApplyBasicOrComposite(selection, record, mask);
    changed = true;
    return {};
}

// The segments of the memo part rewritten with the given cross section.
template <typename Segment>
bool ApplySectionToSegments(const API_Guid& element, const SegmentSection& section, UInt64 part, Segment** API_ElementMemo::*member,
                            bool column)
{
    // Nothing to write counts as success and avoids a round trip to the host.
    if (!section.AnyGiven())
        return true;
    API_ElementMemo memo;
    ZeroFill(memo);
    // Registered before the memo is fetched, so every later return, including a failed fetch or a
    // failed change, releases the handles. The memo is cleared first so that members the host does
    // not fill are not read as stray pointers.
    const ScopeExitAction disposeMemo([&memo] { HostElementMemoDispose(&memo); });
    if (HostElementMemoGet(&element, &memo, part) != NoError || memo.*member == nullptr)
        return false;
    // The segment count is not stored in the memo; it follows from the handle's size in bytes. A
    // handle of 3 * sizeof(Segment) bytes gives 3.
    const auto count = static_cast<USize>(BMGetHandleSize(reinterpret_cast<GSConstHandle>(memo.*member)) / static_cast<GSSize>(sizeof(Segment)));
    if (count == 0)
        return false;
    // The edits stay in the local memo until the single change call below, so a return before that
    // call leaves the element unchanged.
    for (USize i = 0; i < count; ++i)
        ApplySegmentSection(section, column, (*(memo.*member))[i].assemblySegmentData);
    return HostElementMemoChange(&element, part, &memo) == NoError;
}

}  // namespace

// A result of true means that some part was given, not that it is usable: an identifier that names
// nothing still sets hasProfile or hasMaterial, with the index left at 0. Check notFound before
// the section is applied.
bool ReadSegmentSection(const GS::ObjectState& item, bool column, SegmentSection& section)
{
    // Starts from a blank section, so flags or a message from an earlier item cannot leak into
    // this one.
    section = SegmentSection{};
    section.hasWidth = GetOptionalDouble(item, "width", section.width);
    section.hasHeight = GetOptionalDouble(item, column ? "depth" : "height", section.height);
    section.hasLinked = item.Get("isWidthAndHeightLinked", section.linked);
    // For a beam the left side stops the read, so "circleBased" on a beam item is ignored and does
    // not count as given.
    section.hasCircle = column && item.Get("circleBased", section.circleBased);
    section.hasMaterial = item.Contains("buildingMaterialId");
    section.hasProfile = item.Contains("profileId");
    if (section.hasProfile)
        section.notFound = FindReferencedAttribute(GetGuidFromField(item, "profileId"), API_ProfileID, "profile", section.profile);
    else if (section.hasMaterial)
        section.notFound = FindReferencedAttribute(GetGuidFromField(item, "buildingMaterialId"), API_BuildingMaterialID, "building material",
                                                   section.buildingMaterial);
    return section.AnyGiven();
}

// Touches only what the section gives, so segments that differ elsewhere keep their differences.
// Width and height are written independently; the linked flag is stored but does not make one
// follow the other here.
void ApplySegmentSection(const SegmentSection& section, bool column, API_AssemblySegmentData& data)
{
    if (section.hasLinked)
        data.isWidthAndHeightLinked = section.linked;
    if (section.hasWidth)
        data.nominalWidth = section.width;
    if (section.hasHeight)
        data.nominalHeight = section.height;
    if (section.hasCircle)
        data.circleBased = section.circleBased;
    if (section.hasProfile) {
        data.modelElemStructureType = 2;
        data.profileAttr = section.profile;
        // Comes after the circle flag was written above, so a column item with both "circleBased"
        // true and "profileId" ends with the flag false.
        if (column)
            data.circleBased = false;
    } else if (section.hasMaterial) {
        data.modelElemStructureType = 0;
        data.buildingMaterial = section.buildingMaterial;
    }
}

// The record and mask are filled in step, and the result tells whether anything was written. Order
// matters where one member implies a default for another: the explicit member is read later and
// overwrites the implied value.
bool ParseWallDetails(API_WallType& wall, API_WallType& mask, const GS::ObjectState& item)
{
    bool any = false;
    GS::UniString text;
    // Only the two known names are accepted; any other text leaves the type and its mark alone and
    // is not counted as a change.
    if (item.Get("geometryType", text) && (text == "Straight" || text == "Trapezoid")) {
        Set(wall, &mask, &API_WallType::type, text == "Straight" ? 0 : 1);
        any = true;
    }
    // The reader stands on the left of || on purpose. With any first, evaluation would stop once a
    // member had been found and the remaining ones would never be read.
    any = Coordinate(item, "begCoordinate", wall, &mask, &API_WallType::begC) || any;
    any = Coordinate(item, "endCoordinate", wall, &mask, &API_WallType::endC) || any;
    any = Number(item, "arcAngle", wall, &mask, &API_WallType::angle) || any;
    if (Number(item, "height", wall, &mask, &API_WallType::height)) {
        // A given height replaces a link to a top story, so the link is reset. An item with height
        // 3.0 and "relativeTopStory" 1 still ends with 1, because that member is read further
        // down.
        Set(wall, &mask, &API_WallType::relativeTopStory, 0);
        any = true;
    }
    any = Number(item, "offset", wall, &mask, &API_WallType::offset) || any;
    any = Number(item, "thickness", wall, &mask, &API_WallType::thickness) || any;
    any = Number(item, "bottomOffset", wall, &mask, &API_WallType::bottomOffset) || any;
    if (item.Get("referenceLineLocation", text)) {
        Set(wall, &mask, &API_WallType::referenceLineLocation, GetWallReferenceLineFromName(text, 0));
        any = true;
    }
    if (item.Get("profileType", text) && (text == "Normal" || text == "Slanted" || text == "Trapez")) {
        // "Normal" becomes 0, "Slanted" 3 and "Trapez" 5. The numbers are the record's own codes
        // and are not consecutive.
        Set(wall, &mask, &API_WallType::profileType, text == "Normal" ? 0 : text == "Slanted" ? 3 : 5);
        any = true;
    }
    any = Number(item, "slantAlpha", wall, &mask, &API_WallType::slantAlpha) || any;
    any = Number(item, "slantBeta", wall, &mask, &API_WallType::slantBeta) || any;
    any = Number(item, "topOffset", wall, &mask, &API_WallType::topOffset) || any;
    double relativeTopStory = 0.0;
    if (GetOptionalDouble(item, "relativeTopStory", relativeTopStory)) {
        // The cast drops the fraction toward zero: 1.9 becomes 1 and -1.9 becomes -1.
        Set(wall, &mask, &API_WallType::relativeTopStory, static_cast<Int32>(relativeTopStory));
        any = true;
    }
    if (item.Get("zoneRel", text)) {
        Set(wall, &mask, &API_WallType::zoneRel, GetZoneRelationFromName(text, 0));
        any = true;
    }
    GS::ObjectState visibility;
    if (item.Get("visibility", visibility)) {
        Set(wall, &mask, &API_WallType::visibility, GetStoryVisibilityFromObjectState(visibility));
        // Visibility given by hand would compete with the automatic setting, so that is switched
        // off unless the item states it. The flag read just below then handles the stated value.
        if (!item.Contains("isAutoOnStoryVisibility"))
            Set(wall, &mask, &API_WallType::isAutoOnStoryVisibility, false);
        any = true;
    }
    any = Flag(item, "isAutoOnStoryVisibility", wall, &mask, &API_WallType::isAutoOnStoryVisibility) || any;
    any = SurfaceOverride(item, "referenceMaterial", wall, &mask, &API_WallType::refMat) || any;
    any = SurfaceOverride(item, "oppositeMaterial", wall, &mask, &API_WallType::oppMat) || any;
    any = SurfaceOverride(item, "sideMaterial", wall, &mask, &API_WallType::sidMat) || any;
    any = PenOverride(item, "cutFillPen", wall, &mask, &API_WallType::cutFillPen) || any;
    any = PenOverride(item, "cutFillBackgroundPen", wall, &mask, &API_WallType::cutFillBackgroundPen) || any;
    return any;
}

// Unlike the slab and roof versions this also accepts kind 3, a profile. Run it after
// ParseWallDetails when both apply to one item, since it looks at the wall type that parser may
// set.
GS::UniString ApplyWallStructure(API_WallType& wall, API_WallType* mask, const GS::ObjectState& item, bool& changed)
{
    StructureSelection selection;
    if (GS::UniString error = ParseStructureSelection(item, true, true, selection); !error.IsEmpty())
        return error;
    if (selection.kind == 0)
        return {};
    if (selection.kind == 3) {
        wall.modelElemStructureType = 2;
        // With a profile index of 0 the wall keeps its current profile and only the structure type
        // changes. Material and composite are not cleared in this branch.
        if (selection.profile != 0)
            wall.profileAttr = selection.profile;
    } else {
        // No mask is passed because the marking below covers both branches. The cast is needed
        // since Record cannot be deduced from a bare nullptr.
        ApplyBasicOrComposite(selection, wall, static_cast<API_WallType*>(nullptr));
        wall.profileAttr = 0;
        if (wall.type == 2)
            wall.type = 0;  // a polygonal outline does not follow a layered structure
    }
    // Marks all five fields whichever branch ran, so values not touched above are sent as they
    // stand in the record; the wall must hold its current state.
    if (mask != nullptr) {
        ChangeMaskSet(*mask, &API_WallType::modelElemStructureType);
        ChangeMaskSet(*mask, &API_WallType::buildingMaterial);
        ChangeMaskSet(*mask, &API_WallType::composite);
        ChangeMaskSet(*mask, &API_WallType::profileAttr);
        ChangeMaskSet(*mask, &API_WallType::type);
    }
    changed = true;
    return {};
}

// Handles the fields of the beam record itself. Width, height, material and profile belong to the
// segments and go through ReadSegmentSection and ApplyBeamSectionToMemo instead.
bool ParseBeamDetails(API_BeamType& beam, API_BeamType& mask, const GS::ObjectState& item, GS::UniString& notFound)
{
    bool any = Coordinate(item, "begCoordinate", beam, &mask, &API_BeamType::begC);
    any = Coordinate(item, "endCoordinate", beam, &mask, &API_BeamType::endC) || any;
    any = Number(item, "level", beam, &mask, &API_BeamType::level) || any;
    any = Number(item, "offset", beam, &mask, &API_BeamType::offset) || any;
    any = SlantAngle(item, beam, mask) || any;
    any = Number(item, "arcAngle", beam, &mask, &API_BeamType::arcAngle) || any;
    any = Number(item, "verticalCurveHeight", beam, &mask, &API_BeamType::verticalCurveHeight) || any;
    GS::UniString text;
    if (item.Get("beamShape", text)) {
        // Here any unrecognised name falls back to 0 and still counts as a change, unlike the
        // wall's geometry type, where it is skipped.
        Set(beam, &mask, &API_BeamType::beamShape, text == "HorizontallyCurved" ? 1 : text == "VerticallyCurved" ? 2 : 0);
        any = true;
    }
    any = Flag(item, "isSlanted", beam, &mask, &API_BeamType::isSlanted) || any;
    any = Flag(item, "isFlipped", beam, &mask, &API_BeamType::isFlipped) || any;
    any = Number(item, "profileAngle", beam, &mask, &API_BeamType::profileAngle) || any;
    if (item.Get("anchorPoint", text)) {
        Set(beam, &mask, &API_BeamType::anchorPoint, GetAnchorPointFromName(text, 4));
        any = true;
    }
    any = PenOverride(item, "cutFillPen", beam, &mask, &API_BeamType::cutFillPen) || any;
    any = PenOverride(item, "cutFillBackgroundPen", beam, &mask, &API_BeamType::cutFillBackgroundPen) || any;
    any = CoverFill(item, beam, mask, notFound) || any;
    return any;
}

bool ApplyBeamSectionToMemo(const API_Guid& beam, const SegmentSection& section)
{
    return ApplySectionToSegments(beam, section, APIMemoMask_BeamSegment, &API_ElementMemo::beamSegments, false);
}

bool ParseColumnDetails(API_ColumnType& column, API_ColumnType& mask, const GS::ObjectState& item, const StoryMap& stories,
                        GS::UniString& notFound)
{
    bool any = Coordinate(item, "origin", column, &mask, &API_ColumnType::origoPos);
    double elevation = 0.0;
    if (GetOptionalDouble(item, "zCoordinate", elevation)) {
        // One elevation yields two values, the story and the offset from it, which must be written
        // together: either alone would place the column at another height.
        const auto [story, offset] = FindStoryByElevation(elevation, stories);
        Set(column.head, &mask.head, &API_Elem_Head::floorInd, story);
        Set(column, &mask, &API_ColumnType::bottomOffset, offset);
        any = true;
    }
    if (Number(item, "height", column, &mask, &API_ColumnType::height)) {
        // As for walls, a given height drops the link to a top story, and an explicit
        // "relativeTopStory" later in this function restores it.
        Set(column, &mask, &API_ColumnType::relativeTopStory, Int16(0));
        any = true;
    }
    // Read after "zCoordinate", so an explicit "bottomOffset" replaces the offset derived from the
    // elevation while the derived story stays.
    any = Number(item, "bottomOffset", column, &mask, &API_ColumnType::bottomOffset) || any;
    any = Number(item, "axisRotationAngle", column, &mask, &API_ColumnType::axisRotationAngle) || any;
    GS::UniString text;
    if (item.Get("coreAnchor", text)) {
        Set(column, &mask, &API_ColumnType::coreAnchor, GetAnchorPointFromName(text, 4));
        any = true;
    }
    any = Flag(item, "isSlanted", column, &mask, &API_ColumnType::isSlanted) || any;
    any = SlantAngle(item, column, mask) || any;
    any = Number(item, "slantDirectionAngle", column, &mask, &API_ColumnType::slantDirectionAngle) || any;
    any = Flag(item, "isFlipped", column, &mask, &API_ColumnType::isFlipped) || any;
    any = Flag(item, "wrapping", column, &mask, &API_ColumnType::wrapping) || any;
    any = Number(item, "topOffset", column, &mask, &API_ColumnType::topOffset) || any;
    double relativeTopStory = 0.0;
    if (GetOptionalDouble(item, "relativeTopStory", relativeTopStory)) {
        // Kept in the record's 16-bit field.
        Set(column, &mask, &API_ColumnType::relativeTopStory, static_cast<Int16>(static_cast<Int32>(relativeTopStory)));
        any = true;
    }
    any = PenOverride(item, "cutFillPen", column, &mask, &API_ColumnType::cutFillPen) || any;
    any = PenOverride(item, "cutFillBackgroundPen", column, &mask, &API_ColumnType::cutFillBackgroundPen) || any;
    any = CoverFill(item, column, mask, notFound) || any;
    return any;
}

bool ApplyColumnSectionToMemo(const API_Guid& column, const SegmentSection& section)
{
    return ApplySectionToSegments(column, section, APIMemoMask_ColumnSegment, &API_ElementMemo::columnSegments, true);
}

// The outline of the slab is not read here; this covers its thickness, height position, reference
// plane, surfaces, pens and floor fill.
bool ParseSlabDetails(API_SlabType& slab, API_SlabType& mask, const GS::ObjectState& item, const StoryMap& stories,
                      GS::UniString& notFound)
{
    bool any = Number(item, "thickness", slab, &mask, &API_SlabType::thickness);
    double elevation = 0.0;
    if (GetOptionalDouble(item, "zCoordinate", elevation)) {
        const auto [story, offset] = FindStoryByElevation(elevation, stories);
        // The story lives in the record's head, a type of its own, hence the separate call with
        // the mask's head.
        Set(slab.head, &mask.head, &API_Elem_Head::floorInd, story);
        Set(slab, &mask, &API_SlabType::level, offset);
        any = true;
    }
    GS::UniString text;
    if (item.Get("referencePlaneLocation", text)) {
        Set(slab, &mask, &API_SlabType::referencePlaneLocation, GetSlabReferencePlaneFromName(text, 0));
        any = true;
    }
    any = SurfaceOverride(item, "topMaterial", slab, &mask, &API_SlabType::topMat) || any;
    any = SurfaceOverride(item, "sideMaterial", slab, &mask, &API_SlabType::sideMat) || any;
    any = SurfaceOverride(item, "bottomMaterial", slab, &mask, &API_SlabType::botMat) || any;
    any = PenOverride(item, "cutFillPen", slab, &mask, &API_SlabType::cutFillPen) || any;
    any = PenOverride(item, "cutFillBackgroundPen", slab, &mask, &API_SlabType::cutFillBackgroundPen) || any;
    GS::ObjectState floorFill;
    // The six fill fields are written in place and marked together, so a "floorFill" holding only
    // "use" sends the other five with the values the slab already has. As with the cover fill,
    // they are marked even when notFound was set.
    if (item.Get("floorFill", floorFill)) {
        floorFill.Get("use", slab.useFloorFill);
        GetInt16FromField(floorFill, "foregroundPen", slab.floorFillPen);
        GetInt16FromField(floorFill, "backgroundPen", slab.floorFillBGPen);
        ReadFillId(floorFill, slab.floorFillInd, notFound);
        floorFill.Get("use3DHatching", slab.use3DHatching);
        GS::ObjectState orientation;
        if (floorFill.Get("orientation", orientation))
            slab.hatchOrientation = GetHatchOrientationFromObjectState(orientation);
        ChangeMaskSet(mask, &API_SlabType::useFloorFill);
        ChangeMaskSet(mask, &API_SlabType::floorFillPen);
        ChangeMaskSet(mask, &API_SlabType::floorFillBGPen);
        ChangeMaskSet(mask, &API_SlabType::floorFillInd);
        ChangeMaskSet(mask, &API_SlabType::use3DHatching);
        ChangeMaskSet(mask, &API_SlabType::hatchOrientation);
        any = true;
    }
    return any;
}

GS::UniString ApplySlabStructure(API_SlabType& slab, API_SlabType* mask, const GS::ObjectState& item, bool& changed)
{
    return ApplyStructureWithoutProfiles(slab, mask, item, changed);
}

// Adds to changed rather than resetting it. Thickness, level and overhang are written before the
// level list is checked, so a message can come back with changed already true and those fields
// altered; the message has to be looked at first.
GS::UniString ParseRoofDetails(API_RoofType& roof, API_RoofType* mask, const GS::ObjectState& item, const StoryMap& stories, bool& changed)
{
    if (Number(item, "thickness", roof, mask, &API_RoofType::thickness))
        changed = true;
    double level = 0.0;
    if (GetOptionalDouble(item, "level", level)) {
        const auto [story, offset] = GetFloorIndexAndOffset(item, "floorIndex", level, stories);
        // The mask may be null here, so its head may be addressed only after the test.
        Set(roof.head, mask != nullptr ? &mask->head : nullptr, &API_Elem_Head::floorInd, story);
        Set(roof, mask, &API_RoofType::level, offset);
        changed = true;
    }
    double overhang = 0.0;
    if (GetOptionalDouble(item, "eavesOverhang", overhang)) {
        // An overhang value comes with its mode set to 1, so the two are written and marked as a
        // pair.
        Set(roof, mask, &API_RoofType::eavesOverhangMode, 1);
        Set(roof, mask, &API_RoofType::eavesOverhang, overhang);
        changed = true;
    }
    return ParseRoofLevels(roof, mask, item, changed);
}

// Builds the new level list in a copy of the roof and checks it entry by entry. An absent or
// non-array "levels" is no error and changes nothing.
GS::UniString ParseRoofLevels(API_RoofType& roof, API_RoofType* mask, const GS::ObjectState& item, bool& changed)
{
    const GS::ObjectStateValue* value = item.GetValue("levels");
    if (value == nullptr || value->GetType() != GS::ObjectStateValue::Type::Array)
        return {};
    const auto& entries = value->GetItems();
    // Runs before the size check, so a list with a non-object entry is skipped silently even when
    // it is also too long, while 17 proper objects give the message.
    for (const GS::ObjectStateValue& entry : entries)
        if (entry.GetType() != GS::ObjectStateValue::Type::Object)
            return {};
    if (entries.empty() || entries.size() > 16)
        return "'levels' must contain between 1 and 16 level definitions.";
    // A full copy, so level entries beyond the new count keep their old contents: giving two
    // levels to a roof with three sets levelNum to 2 and leaves the third entry in place.
    API_RoofType result = roof;
    result.levelNum = static_cast<Int16>(entries.size());
    // Far below any real height, so the first level passes the order check even when its height is
    // negative.
    double previous = -1e18;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        GS::ObjectState level;
        entries[i].Read(level);
        const GS::ObjectStateValue* height = level.GetValue("levelHeight");
        const GS::ObjectStateValue* angle = level.GetValue("levelAngle");
        if (height == nullptr || angle == nullptr || !height->IsNumber() || !angle->IsNumber())
            return "Each roof level must contain 'levelHeight' and 'levelAngle'.";
        double levelHeight = 0.0;
        double levelAngle = 0.0;
        height->Read(levelHeight);
        angle->Read(levelAngle);
        // Written as a negated comparison so that a value that is not a number is refused too,
        // along with 0 and negative angles.
        if (!(levelAngle > 0.0))
            return "'levelAngle' must be greater than zero.";
        // Equal heights are allowed. Heights 0, 3, 3 pass; with 0, 3, 2 the third entry is refused
        // because 2 is less than the previous 3.
        if (levelHeight < previous)
            return "'levels' must be ordered by non-decreasing 'levelHeight'.";
        result.levelData[i] = {levelHeight, levelAngle};
        previous = levelHeight;
    }
    // Written only once every level is sound, so a refused list leaves the roof as it was.
    roof = result;
    if (mask != nullptr) {
        ChangeMaskSet(*mask, &API_RoofType::levelNum);
        ChangeMaskSet(*mask, &API_RoofType::levelData);
    }
    changed = true;
    return {};
}

GS::UniString ApplyRoofStructure(API_RoofType& roof, API_RoofType* mask, const GS::ObjectState& item, bool& changed)
{
    return ApplyStructureWithoutProfiles(roof, mask, item, changed);
}

// Reads the size, position and side flags of an opening; the result is false when the item gives
// none of them.
bool ParseOpeningDetails(API_OpeningBaseType& opening, API_OpeningBaseType& mask, const GS::ObjectState& item)
{
    bool any = false;
    if (Number(item, "width", opening, &mask, &API_OpeningBaseType::width)) {
        // Width and height are marked as a pair even when one is given. With only "width" 0.9, the
        // height is sent as the record holds it, so it must be loaded beforehand.
        ChangeMaskSet(mask, &API_OpeningBaseType::height);
        any = true;
    }
    if (Number(item, "height", opening, &mask, &API_OpeningBaseType::height)) {
        ChangeMaskSet(mask, &API_OpeningBaseType::width);
        any = true;
    }
    any = Number(item, "sillHeight", opening, &mask, &API_OpeningBaseType::lower) || any;
    any = Number(item, "centerOffset", opening, &mask, &API_OpeningBaseType::objLoc) || any;
    any = Flag(item, "reflected", opening, &mask, &API_OpeningBaseType::reflected) || any;
    any = Flag(item, "refSide", opening, &mask, &API_OpeningBaseType::refSide) || any;
    any = Flag(item, "oSide", opening, &mask, &API_OpeningBaseType::oSide) || any;
    return any;
}

GSErrCode ApplyFavoriteFieldToDefaults(const GS::ObjectState& item, API_ElemTypeID elementTypeId)
{
    return PutFavoriteIntoDefaults(GetFavoriteName(item), elementTypeId, nullptr, FavoriteMarker::WithMarker);
}

// An explicit story ends the search at once, without asking the host about the witnesses.
// Otherwise they are tried in order and those whose header cannot be read are passed over.
void ChooseDimensionStory(const GS::Optional<Int32>& floorIndex, const GS::Array<API_Guid>& witnessElements, API_Elem_Head& dimension)
{
    if (floorIndex.has_value()) {
        dimension.floorInd = static_cast<Int16>(*floorIndex);
        return;
    }
    for (const API_Guid& witness : witnessElements) {
        API_Elem_Head head;
        if (GetElementHeaderByGuid(witness, head)) {
            dimension.floorInd = head.floorInd;
            return;
        }
    }
}

GS::UniString GetWitnessFormName(Int32 witnessForm)
{
    switch (witnessForm) {
        case 0: return "None";
        case 1: return "Small";
        case 2: return "Large";
        case 3: return "Fix";
        default: return "Unknown";
    }
}
