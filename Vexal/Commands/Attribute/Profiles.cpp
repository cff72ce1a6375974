// Profiles of the group "Attribute Commands": the cross-sections of complex walls, beams and
// columns, described as a measured drawing (sizes, stretch zones, parameters, skins with their
// edges and outlines) and made or rewritten from a source profile, changes to its skins and new
// skins. The drawing lives in the profile's extended definitions.

#include "Vexal/Commands/AttributeCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Commands/Attribute/ProfileMeasurements.hpp"
#include "Vexal/Framework/AttributeReferences.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

#include <climits>
#include <new>
#include <string>
#include <utility>

namespace {

using ParameterNames = GS::HashTable<GS::Guid, GS::UniString>;

// The five element types a profile may be used with, as the record holds them and as "useWith"
// names them.
struct ProfileUse {
    // The JSON member, used for reporting the flag as well as for reading it from a request.
    const char* member;
    // The name put in the "useWith" list when the flag is set.
    const char* useWith;
    // A pointer to member, so the same loop can read, copy or set the flags on whichever record it
    // is given.
    bool API_ProfileAttrType::*field;
};

// Reporting, copying from a source profile and reading the request all loop over this table. Its
// order is also the order of the names in "useWith".
constexpr ProfileUse kProfileUses[] = {
    {"wallType", "Wall", &API_ProfileAttrType::wallType},
    {"beamType", "Beam", &API_ProfileAttrType::beamType},
    {"coluType", "Column", &API_ProfileAttrType::coluType},
    {"handrailType", "Handrail", &API_ProfileAttrType::handrailType},
    {"otherGDLObjectType", "Other", &API_ProfileAttrType::otherGDLObjectType},
};

// The members that need the drawing.
constexpr const char* kDrawingMembers[] = {"width", "height", "minimumWidth", "minimumHeight", "widthStretchable", "heightStretchable",
                                           "hasCoreSkin", "profileModifiers", "skins"};

// Used for the positions and limits in error messages; the text holds digits only.
GS::UniString CountText(std::size_t number)
{
    return GS::UniString(std::to_string(number).c_str(), CC_UTF8);
}

// Adds the member only if a reference could be made for the index. Otherwise the member is absent
// from the object, so readers of the result have to treat these references as optional.
void AddReference(GS::ObjectState& object, const char* member, API_AttrTypeID type, Int32 index)
{
    if (const GS::Optional<GS::ObjectState> reference = CreateAttributeIdObjectState(type, index))
        object.Add(member, *reference);
}

// The attribute the item's reference member names, when it is of that type.
bool GetReferencedIndex(const GS::ObjectState& item, const char* member, API_AttrTypeID type, ADB::AttributeIndex& index)
{
    GS::ObjectState reference;
    API_AttributeIndex found = 0;
    // index is written only on success. The skin functions rely on this when they pass one
    // variable through several calls in turn: they use it only where the call returned true.
    if (!item.Get(member, reference) || !GetAttributeIndexFromObjectState(reference, type, found))
        return false;
    // The drawing classes take this index type and not the plain API index, so the conversion is
    // done once here for the callers.
    index = ADB::CreateAttributeIndex(found);
    return true;
}

// Sets or clears the given bit and keeps the others: flags 5 become 7 with bit 2 on, and 1 with
// bit 4 off.
void SetFlag(UInt32& flags, UInt32 bit, bool on)
{
    flags = on ? (flags | bit) : (flags & ~bit);
}

// There are three outcomes: true sets the bit, false clears it, and an absent member leaves it as
// it was. That makes it fit for changes to existing flags; a new skin works out its defaults first
// and then uses SetFlag.
void ReadFlag(const GS::ObjectState& item, const char* member, UInt32 bit, UInt32& flags)
{
    bool on = false;
    if (item.Get(member, on))
        SetFlag(flags, bit, on);
}

GS::ObjectState CreateProfileEdgeObjectState(const ProfileEdgeData& edge)
{
    GS::ObjectState object;
    // Reported without looking at the OwnMaterial bit, so the presence of this member does not
    // tell whether the edge has that bit set.
    AddReference(object, "buildingMaterialId", API_BuildingMaterialID, edge.GetMaterial().ToInt32());
    object.Add("pen", static_cast<Int32>(edge.GetPen()));
    AddReference(object, "lineTypeId", API_LinetypeID, edge.GetLineType().ToInt32());
    object.Add("isVisibleLine", (edge.GetFlags() & ProfileEdgeData::VisibleLine) != 0);
    object.Add("isCutEndLine", (edge.GetFlags() & ProfileEdgeData::CutEndLine) != 0);
    object.Add("isInnerLine", (edge.GetFlags() & ProfileEdgeData::InnerLine) != 0);
    return object;
}

// Lists the edge records in array order and leaves none out. The position in this list is the
// "edgeIndex" that ApplyEdgeOverrides takes, so filtering or sorting here would make overrides hit
// the wrong edges.
void AddProfileEdges(const HatchObject& hatch, GS::ObjectState& skin)
{
    const auto addEdge = skin.AddList<GS::ObjectState>("edges");
    for (const ProfileEdgeData& edge : hatch.GetProfileEdgeData())
        addEdge(CreateProfileEdgeObjectState(edge));
}

// Describes one hatch as a skin. References that cannot be made are left out, outlines are added
// on request, and the core, finish and edge members depend on the hatch having profile info.
GS::ObjectState CreateProfileSkinObjectState(const HatchObject& hatch, bool withOutline)
{
    // The identifier is the handle for later changes: ApplyProfileSkinOverride parses this text
    // back and looks for the hatch that has it.
    GS::ObjectState skin("skinId", hatch.GetUniqueId().ToUniString());
    AddReference(skin, "buildingMaterialId", API_BuildingMaterialID, hatch.GetBuildMatIdx().ToInt32());
    AddReference(skin, "surfaceId", API_MaterialID, hatch.GetSurfaceIdx().ToInt32());
    AddReference(skin, "fillId", API_FilltypeID, hatch.GetFillIdx().ToInt32());
    skin.Add("contourPen", static_cast<Int32>(hatch.GetContPenVal().GetIndex()));
    AddReference(skin, "contourLineTypeId", API_LinetypeID, hatch.GetContLType().ToInt32());
    // The outline is given as the hatch holds it. The ends and the arc indices count in the whole
    // coordinate list, placeholder and closing vertices included, whereas "newSkins" takes
    // separate contours with indices from 0. The one form has to be converted before it can serve
    // as the other.
    if (withOutline) {
        const auto addCoordinate = skin.AddList<GS::ObjectState>("outlineCoords");
        for (const Geometry::Coord& point : hatch.GetCoords())
            addCoordinate(GS::ObjectState("x", point.x, "y", point.y));
        const auto addEnd = skin.AddList<Int32>("outlineSubPolyEnds");
        for (const UInt32 end : hatch.GetContourEnds())
            addEnd(static_cast<Int32>(end));
        const auto addArc = skin.AddList<GS::ObjectState>("outlineArcs");
        for (const Geometry::PolyArcRec& arc : hatch.GetArcs())
            addArc(GS::ObjectState("begIndex", arc.begIndex, "endIndex", arc.endIndex, "arcAngle", arc.arcAngle));
    }
    // The profile item and the edge records belong to the profile info. For a hatch without it
    // these members, "edges" included, are absent rather than false or empty.
    if (hatch.HasProfileInfo()) {
        const ProfileItem& item = hatch.GetProfileItem();
        skin.Add("isCore", (item.GetFlags() & ProfileItem::Core) != 0);
        skin.Add("isFinish", (item.GetFlags() & ProfileItem::Finish) != 0);
        skin.Add("visibleCutEndLines", (item.GetFlags() & ProfileItem::VisibleCutEndLines) != 0);
        skin.Add("cutEndLinePen", static_cast<Int32>(item.GetCutEndLinePen()));
        AddReference(skin, "cutEndLineTypeId", API_LinetypeID, item.GetCutEndLineType().ToInt32());
        AddProfileEdges(hatch, skin);
    }
    return skin;
}

// The measured drawing: sizes, stretch zones, parameters and skins, as far as fields asks.
void AddProfileDrawingMembers(const ProfileVectorImage& drawing, const ParameterNames* names, const AttributeFieldFilter& fields,
                              GS::ObjectState& entry)
{
    const Geometry::Box2DData bounds = drawing.GetBuildingBounds();
    const ProfileStretchData& stretch = drawing.GetStretchData();
    const double width = bounds.xMax - bounds.xMin;
    const double height = bounds.yMax - bounds.yMin;
    // The minimum is what remains when the stretch zone shrinks to nothing: a width of 0.5 with a
    // zone 0.2 wide gives a minimum width of 0.3.
    const std::pair<const char*, double> sizes[] = {{"width", width},
                                                    {"height", height},
                                                    {"minimumWidth", width - stretch.GetStretchZoneWidth()},
                                                    {"minimumHeight", height - stretch.GetStretchZoneHeight()}};
    for (const auto& [member, value] : sizes)
        if (fields.Wants(member))
            entry.Add(member, value);
    if (fields.Wants("widthStretchable"))
        entry.Add("widthStretchable", stretch.HasHorizontalZone());
    if (fields.Wants("heightStretchable"))
        entry.Add("heightStretchable", stretch.HasVerticalZone());

    const GS::HashTable<GS::Guid, HatchObject>& hatches = drawing.GetConstHatchObjects();
    if (fields.Wants("hasCoreSkin")) {
        bool hasCore = false;
        // HasProfileInfo is tested before the item is asked for its flags. One core skin is enough
        // for a true result, and a drawing without hatches gives false.
        for (const auto& [id, hatch] : hatches)
            hasCore = hasCore || (hatch.HasProfileInfo() && (hatch.GetProfileItem().GetFlags() & ProfileItem::Core) != 0);
        entry.Add("hasCoreSkin", hasCore);
    }
    if (fields.Wants("profileModifiers")) {
        const auto addModifier = entry.AddList<GS::ObjectState>("profileModifiers");
        for (const ProfileParameter& parameter : drawing.GetParameters()) {
            // The first setup is measured below, so a parameter that has none must be passed over
            // before element 0 is read.
            if (parameter.GetSetups().IsEmpty())
                continue;
            GS::ObjectState modifier;
            // The table of names may be null, and a parameter may be missing from it. The modifier
            // is then listed without a name.
            if (const GS::UniString* name = names != nullptr ? names->GetPtr(parameter.GetId()) : nullptr)
                modifier.Add("name", *name);
            // A parameter that cannot be measured, for instance one that is no edge offset, stays
            // in the list without a "value".
            if (const GS::Optional<double> value = MeasureProfileParameter(drawing, parameter.GetSetups()[0]))
                modifier.Add("value", *value);
            addModifier(modifier);
        }
    }
    if (fields.Wants("skins")) {
        // "skinOutlines" only widens the entries of "skins". It is not among kDrawingMembers
        // either, so asked for by itself it does not cause the drawing to be read.
        const bool withOutlines = fields.Wants("skinOutlines");
        const auto addSkin = entry.AddList<GS::ObjectState>("skins");
        // The skins come in the iteration order of the hash table. They should be told apart by
        // "skinId", not by their position in the list.
        for (const auto& [id, hatch] : hatches)
            addSkin(CreateProfileSkinObjectState(hatch, withOutlines));
    }
}

// Applies one change to one edge record and touches only what the change names. The flags are
// gathered in a local copy, since both the visibility and the material may alter them, and are
// written back once at the end.
void ApplyEdgeOverride(const GS::ObjectState& change, ProfileEdgeData& edge)
{
    Int16 pen = 0;
    if (GetInt16FromField(change, "pen", pen))
        edge.SetPen(pen);
    UInt32 flags = edge.GetFlags();
    ReadFlag(change, "isVisibleLine", ProfileEdgeData::VisibleLine, flags);
    ADB::AttributeIndex index;
    if (GetReferencedIndex(change, "lineTypeId", API_LinetypeID, index))
        edge.SetLineType(index);
    if (GetReferencedIndex(change, "buildingMaterialId", API_BuildingMaterialID, index)) {
        edge.SetMaterial(index);
        // A material given to an edge needs this bit as well, which marks it as the edge's own;
        // the two are set together or not at all.
        flags |= ProfileEdgeData::OwnMaterial;
    }
    edge.SetFlags(flags);
}

// "edgeOverrides" of a skin: each names an edge record by its position; positions outside
// first..last are ignored.
void ApplyEdgeOverrides(const GS::ObjectState& skin, HatchObject& hatch, Int64 first, Int64 last)
{
    GS::Array<GS::ObjectState> changes;
    // Without the member the edges stay as they are.
    if (!skin.Get("edgeOverrides", changes))
        return;
    GS::Array<ProfileEdgeData>& edges = hatch.GetProfileEdgeData();
    for (const GS::ObjectState& change : changes) {
        Int32 position = -1;
        // The comparison with first comes before the cast. Both callers pass a first of 0 or more,
        // so a negative or missing index is turned away before it could become a large unsigned
        // position. The limits are Int64, so INT32_MAX and a computed size fit without narrowing.
        if (!change.Get("edgeIndex", position) || position < first || position > last || static_cast<UIndex>(position) >= edges.GetSize())
            continue;
        ApplyEdgeOverride(change, edges[static_cast<UIndex>(position)]);
    }
}

// The profile part of a skin: core, finish and cut end lines as the item says.
void ApplyProfileItemMembers(const GS::ObjectState& skin, ProfileItem& item)
{
    // Starts from the item's present flags, so bits the skin does not name survive. Core and
    // finish are separate bits here: turning "isCore" on does not turn finish off, unlike the
    // defaults of a new skin.
    UInt32 flags = item.GetFlags();
    ReadFlag(skin, "isCore", ProfileItem::Core, flags);
    ReadFlag(skin, "isFinish", ProfileItem::Finish, flags);
    ReadFlag(skin, "visibleCutEndLines", ProfileItem::VisibleCutEndLines, flags);
    item.SetFlags(flags);
    Int16 pen = 0;
    if (GetInt16FromField(skin, "cutEndLinePen", pen))
        item.SetCutEndLinePen(pen);
    ADB::AttributeIndex lineType;
    if (GetReferencedIndex(skin, "cutEndLineTypeId", API_LinetypeID, lineType))
        item.SetCutEndLineType(lineType);
}

// Changes the first hatch whose identifier the override's "skinId" names; nothing when it names
// none.
void ApplyProfileSkinOverride(const GS::ObjectState& change, ProfileVectorImage& drawing)
{
    GS::UniString skinText;
    GS::Guid skinId;
    // Text that is no valid identifier is treated like an unknown skin: this change has no effect,
    // no error is reported, and the caller goes on with the next one.
    if (!change.Get("skinId", skinText) || !skinId.ConvertFromString(skinText))
        return;
    // The iterator works through this guard, so the guard has to be made first and must outlive
    // the loop.
    VectorImageAccessGuard guard(drawing);
    for (VectorImageIterator item(guard); !item.IsEOI(); ++item) {
        // Items of other types are skipped before GetHatchObject is called, as that call is for
        // hatches.
        if (item.GetItemType() != SyHatch)
            continue;
        // A reference into the drawing: the setters below change the skin in place, and nothing
        // has to be put back.
        HatchObject& hatch = drawing.GetHatchObject(item);
        if (hatch.GetUniqueId() != skinId)
            continue;
        // The flags are collected here and written once after the three references have been read,
        // so each of them works on the result of the one before.
        UInt32 flags = hatch.GetHatchFlags();
        ADB::AttributeIndex index;
        if (GetReferencedIndex(change, "buildingMaterialId", API_BuildingMaterialID, index)) {
            hatch.SetBuildMatIdx(index);
            // Building material and surface exclude each other in the flags, so giving one takes
            // the other's bit away. The index alone would not be enough to switch the skin over.
            flags = (flags & ~HatchObject::SurfaceGiven) | HatchObject::BuildingMaterialGiven;
        }
        if (GetReferencedIndex(change, "surfaceId", API_MaterialID, index)) {
            hatch.SetSurfaceIdx(index);
            // As the surface is read after the building material, it wins when a change names
            // both: both indices are stored, but only the surface's bit remains.
            flags = (flags & ~HatchObject::BuildingMaterialGiven) | HatchObject::SurfaceGiven;
        }
        if (GetReferencedIndex(change, "fillId", API_FilltypeID, index)) {
            hatch.SetFillIdx(index);
            // The fill's bit stands beside the other two and replaces neither.
            flags |= HatchObject::FillGiven;
        }
        hatch.SetHatchFlags(flags);
        Int16 pen = 0;
        if (GetInt16FromField(change, "contourPen", pen))
            hatch.SetContPen(VBAttr::ExtendedPen(pen));
        if (GetReferencedIndex(change, "contourLineTypeId", API_LinetypeID, index))
            hatch.SetContLType(index);
        // A hatch without profile info has no item and no edge records to change, so the core,
        // finish, cut end line and edge members have no effect on it.
        if (hatch.HasProfileInfo()) {
            ApplyProfileItemMembers(change, hatch.GetProfileItem());
            // Positions are those GetProfiles reports, counted from 0 over the whole array. The
            // upper limit is open here because ApplyEdgeOverrides also stops at the array's size.
            ApplyEdgeOverrides(change, hatch, 0, INT32_MAX);
        }
        return;
    }
}

// The contours of a new skin in the host's polygon convention: a placeholder vertex, then each
// contour of three or more points closed by a repeat of its first, with its arcs moved to the
// whole list's indices. Contours of fewer points are left out.
struct SkinPolygon {
    // Starts with the placeholder at index 0, so the first real vertex has index 1.
    GS::Array<Geometry::Coord> points{Geometry::Coord{}};
    // Indices count in points, no longer within the contour they came from.
    GS::Array<Geometry::PolyArcRec> arcs;
    // After the leading 0 for the placeholder comes the index of each contour's closing vertex. A
    // square followed by a triangular hole gives 0, 5, 9.
    GS::Array<UInt32> contourEnds{0};
};

// Returns the contour's points as given, or an empty array when the member is absent. It does not
// filter: both callers apply the minimum of three points themselves. They must keep the same
// minimum, or the arc check and the building of the polygon would disagree on which contours
// count.
GS::Array<GS::ObjectState> UsableContourPoints(const GS::ObjectState& contour)
{
    GS::Array<GS::ObjectState> points;
    contour.Get("polygonCoordinates", points);
    return points;
}

// Turns the request's contours into one polygon. It does not check the range of the arc indices;
// FindArcOutsideItsContour has to run first, as Execute makes it do.
SkinPolygon GetContoursFromObjectState(const GS::Array<GS::ObjectState>& contours)
{
    SkinPolygon polygon;
    for (const GS::ObjectState& contour : contours) {
        const GS::Array<GS::ObjectState> points = UsableContourPoints(contour);
        if (points.GetSize() < 3)
            continue;
        // Where this contour starts in the whole list: 1 for the first, 6 for one that follows a
        // square. It must be taken before the points are pushed, since the closing vertex and the
        // arcs are worked out from it.
        const Int32 first = static_cast<Int32>(polygon.points.GetSize());
        for (const GS::ObjectState& point : points) {
            const API_Coord coordinate = Get2DCoordinateFromObjectState(point);
            polygon.points.Push({coordinate.x, coordinate.y});
        }
        polygon.points.Push(polygon.points[static_cast<UIndex>(first)]);
        // The closing vertex is the last one pushed, so its index is the size less one: 5 after a
        // square, when the list holds six points.
        polygon.contourEnds.Push(polygon.points.GetSize() - 1);
        GS::Array<GS::ObjectState> arcs;
        contour.Get("polygonArcs", arcs);
        for (const GS::ObjectState& arc : arcs) {
            Int32 begIndex = 0;
            Int32 endIndex = 0;
            double arcAngle = 0.0;
            // Shifts an arc to the whole list: 0 to 1 in a contour starting at 6 becomes 6 to 7.
            // The last side of a square runs from 3 to 4, where 4 is the closing vertex. An arc
            // that lacks one of the three members is left out.
            if (arc.Get("begIndex", begIndex) && arc.Get("endIndex", endIndex) && arc.Get("arcAngle", arcAngle))
                polygon.arcs.Push({begIndex + first, endIndex + first, arcAngle});
        }
    }
    return polygon;
}

// An arc of a new skin whose indices leave its contour would name vertices of another contour,
// or none: the item is refused, naming it.
GS::Optional<GS::UniString> FindArcOutsideItsContour(const GS::Array<GS::ObjectState>& newSkins)
{
    // Walks the same contours and arcs as GetContoursFromObjectState but builds nothing. It stops
    // at the first arc that is out of range, so one problem is reported at a time.
    for (UIndex skin = 0; skin < newSkins.GetSize(); ++skin) {
        GS::Array<GS::ObjectState> contours;
        newSkins[skin].Get("contours", contours);
        for (UIndex contour = 0; contour < contours.GetSize(); ++contour) {
            // The number of points given is also the index of the closing vertex within the
            // contour: a square has points 0 to 3 and closes at 4.
            const Int32 closing = static_cast<Int32>(UsableContourPoints(contours[contour]).GetSize());
            // Contours this short are left out of the polygon, so their arcs do not matter.
            if (closing < 3)
                continue;
            GS::Array<GS::ObjectState> arcs;
            contours[contour].Get("polygonArcs", arcs);
            for (UIndex arc = 0; arc < arcs.GetSize(); ++arc) {
                Int32 begIndex = 0;
                Int32 endIndex = 0;
                double arcAngle = 0.0;
                // An incomplete arc is passed over here because the polygon does not take it
                // either.
                if (!(arcs[arc].Get("begIndex", begIndex) && arcs[arc].Get("endIndex", endIndex) && arcs[arc].Get("arcAngle", arcAngle)))
                    continue;
                // The closing index itself is allowed. For a square an endIndex of 5 is refused
                // with a range of 0 to 4. The message counts arcs, contours and skins from 1,
                // although the indices it speaks of count from 0.
                if (begIndex < 0 || begIndex > closing || endIndex < 0 || endIndex > closing)
                    return GS::UniString("Arc ") + CountText(arc + 1) + " of contour " + CountText(contour + 1) + " of new skin " +
                           CountText(skin + 1) + " leaves its contour: its indices must lie from 0 to " + CountText(static_cast<std::size_t>(closing)) +
                           ".";
            }
        }
    }
    return {};
}

// A hatch built from a new skin; none when it has no usable contour.
GS::Optional<HatchObject> CreateHatchFromNewSkin(const GS::ObjectState& skin)
{
    GS::Array<GS::ObjectState> contours;
    if (!skin.Get("contours", contours) || contours.IsEmpty())
        return {};
    const SkinPolygon polygon = GetContoursFromObjectState(contours);
    // The smallest polygon has five entries: the placeholder, three corners and the closing
    // vertex. If no contour was usable, just the placeholder is there and the size is 1.
    if (polygon.points.GetSize() < 5)
        return {};
    HatchObject hatch;
    // The geometry is set first because it can be refused; there is then no hatch, and the caller
    // adds nothing for this skin.
    if (!hatch.SetPolygonGeometry(polygon.points, polygon.arcs, polygon.contourEnds))
        return {};
    UInt32 flags = 0;
    ADB::AttributeIndex index;
    if (GetReferencedIndex(skin, "buildingMaterialId", API_BuildingMaterialID, index)) {
        hatch.SetBuildMatIdx(index);
        flags |= HatchObject::BuildingMaterialGiven;
    }
    if (GetReferencedIndex(skin, "surfaceId", API_MaterialID, index)) {
        hatch.SetSurfaceIdx(index);
        flags |= HatchObject::SurfaceGiven;
    }
    if (GetReferencedIndex(skin, "fillId", API_FilltypeID, index)) {
        hatch.SetFillIdx(index);
        flags |= HatchObject::FillGiven;
    }
    // If none of the three references was given or could be resolved, the flags would be 0; the
    // hatch is then marked as going by its building material.
    hatch.SetHatchFlags(flags != 0 ? flags : HatchObject::BuildingMaterialGiven);
    // Pen 1 stays in force if the skin does not name a contour pen.
    Int16 pen = 1;
    GetInt16FromField(skin, "contourPen", pen);
    hatch.SetContPen(VBAttr::ExtendedPen(pen));
    hatch.SetContVis(true);
    if (GetReferencedIndex(skin, "contourLineTypeId", API_LinetypeID, index))
        hatch.SetContLType(index);

    bool isCore = false;
    skin.Get("isCore", isCore);
    // The default for finish is the opposite of core, so "isCore" has to be read before. Neither
    // member gives a finish, "isCore" true alone gives a core that is no finish, and an explicit
    // "isFinish" overrides the default.
    bool isFinish = !isCore;
    skin.Get("isFinish", isFinish);
    // Cut end lines are shown unless the skin says otherwise.
    bool visibleCutEndLines = true;
    skin.Get("visibleCutEndLines", visibleCutEndLines);
    ProfileItem item;
    UInt32 itemFlags = 0;
    SetFlag(itemFlags, ProfileItem::Core, isCore);
    SetFlag(itemFlags, ProfileItem::Finish, isFinish);
    SetFlag(itemFlags, ProfileItem::VisibleCutEndLines, visibleCutEndLines);
    item.SetFlags(itemFlags);
    // The variable still holds the contour pen at this point, so it may be used only if this read
    // succeeds. Otherwise the item keeps the pen it was made with.
    if (GetInt16FromField(skin, "cutEndLinePen", pen))
        item.SetCutEndLinePen(pen);
    if (GetReferencedIndex(skin, "cutEndLineTypeId", API_LinetypeID, index))
        item.SetCutEndLineType(index);
    // The record each edge starts from: a visible line and no other flag, until an override
    // changes it.
    ProfileEdgeData visibleEdge;
    visibleEdge.SetFlags(ProfileEdgeData::VisibleLine);
    GS::Array<ProfileEdgeData> edges;
    // There is one record for each entry of the point list, placeholder and closing vertices
    // included, so records and vertices share their positions. A square gets six records, 0 to 5.
    for (UIndex i = 0; i < polygon.points.GetSize(); ++i)
        edges.Push(visibleEdge);
    // Has to come before the overrides, because those change the records held by the hatch and not
    // the local array. For a square the positions open to them are 1 to 4; with a triangular hole
    // after it they are 1 to 8.
    hatch.SetProfileData(item, edges);
    // The placeholder's and the last closing vertex's records are not the skin's edges.
    ApplyEdgeOverrides(skin, hatch, 1, static_cast<Int64>(polygon.points.GetSize()) - 2);
    return hatch;
}

}  // namespace

GetProfilesCommand::GetProfilesCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetProfilesCommand::GetCommandName() const
{
    return "GetProfiles";
}

GS::Optional<GS::UniString> GetProfilesCommand::GetInputSchema() const
{
    // The names must match those tested with Wants in Execute and in AddProfileDrawingMembers; a
    // field missing here would not be offered to callers.
    return CreateGetAttributesInputSchema({"wallType", "beamType", "coluType", "handrailType", "otherGDLObjectType", "useWith", "width", "height",
                                           "minimumWidth", "minimumHeight", "widthStretchable", "heightStretchable", "hasCoreSkin",
                                           "profileModifiers", "skins", "skinOutlines"},
                                          "Requesting only the fields you need avoids reading the profile's drawing; skinOutlines adds the "
                                          "outlines to the skins.");
}

GS::Optional<GS::UniString> GetProfilesCommand::GetDocumentedResponseSchema() const
{
    return CreateAttributeListResponseSchema("profiles", "ProfileAttributeOrError", "A list of profiles or errors.");
}

GS::ObjectState GetProfilesCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return GetAttributesOfType(parameters, API_ProfileID, "profiles", [](const API_Attribute& attribute, const AttributeFieldFilter& fields, GS::ObjectState& entry) {
        const API_ProfileAttrType& profile = attribute.profile;
        for (const ProfileUse& use : kProfileUses)
            if (fields.Wants(use.member))
                entry.Add(use.member, profile.*(use.field));
        // Gives the same flags once more as a list of names. A profile with no flag set has an
        // empty list, not an absent member.
        if (fields.Wants("useWith")) {
            GS::Array<GS::UniString> useWith;
            for (const ProfileUse& use : kProfileUses)
                if (profile.*(use.field))
                    useWith.Push(GS::UniString(use.useWith));
            entry.Add("useWith", useWith);
        }
        // The element types come with the attribute record, while the drawing needs a further host
        // call. That call is made only when one of kDrawingMembers is wanted, so a new drawing
        // member has to be listed there too, or asking for it alone would return nothing.
        bool wantsDrawing = false;
        for (const char* member : kDrawingMembers)
            wantsDrawing = wantsDrawing || fields.Wants(member);
        if (!wantsDrawing)
            return;
        API_AttributeDefExt definitions;
        ZeroFill(definitions);
        // Set up before the host call, so the drawing and the names are released on each way out.
        // Pointers into them must not be kept beyond this lambda.
        const ScopeExitAction release = ReleaseExtDefinitionsOnExit(definitions);
        // If the drawing cannot be read, the entry keeps the members added so far and goes out
        // without the others, and without an error.
        if (HostAttributeExtDefsGet(API_ProfileID, profile.head.index, &definitions) != NoError || definitions.profile_vectorImageItems == nullptr)
            return;
        AddProfileDrawingMembers(*definitions.profile_vectorImageItems, definitions.profile_vectorImageParameterNames, fields, entry);
    });
}

CreateProfilesCommand::CreateProfilesCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateProfilesCommand::GetCommandName() const
{
    return "CreateProfiles";
}

GS::Optional<GS::UniString> CreateProfilesCommand::GetInputSchema() const
{
    // What a change to an existing skin and a new skin may both say of the skin.
    const std::string skinMembers = R"(
                "buildingMaterialId": {
                    "$ref": "#/AttributeIdArrayItem",
                    "description": "The building material of the skin."
                },
                "surfaceId": {
                    "$ref": "#/AttributeIdArrayItem",
                    "description": "The surface of the skin."
                },
                "fillId": {
                    "$ref": "#/AttributeIdArrayItem",
                    "description": "The fill of the skin."
                },
                "contourPen": {
                    "type": "integer",
                    "description": "The pen of the skin's contour."
                },
                "contourLineTypeId": {
                    "$ref": "#/AttributeIdArrayItem",
                    "description": "The line type of the skin's contour."
                },
                "cutEndLinePen": {
                    "type": "integer",
                    "description": "The pen of the cut end lines."
                },
                "cutEndLineTypeId": {
                    "$ref": "#/AttributeIdArrayItem",
                    "description": "The line type of the cut end lines."
                },
                "isCore": {
                    "type": "boolean",
                    "description": "Whether the skin belongs to the core."
                },
                "isFinish": {
                    "type": "boolean",
                    "description": "Whether the skin is a finish."
                },
                "visibleCutEndLines": {
                    "type": "boolean",
                    "description": "Whether the cut end lines are shown."
                },
                "edgeOverrides": {
                    "type": "array",
                    "description": "Changes to the skin's edges.",
                    "items": {
                        "type": "object",
                        "properties": {
                            "edgeIndex": {
                                "type": "integer",
                                "description": "The position of the edge in the skin's edges as GetProfiles reports them."
                            },
                            "pen": {
                                "type": "integer",
                                "description": "The pen of the edge."
                            },
                            "isVisibleLine": {
                                "type": "boolean",
                                "description": "Whether the edge line is shown."
                            },
                            "lineTypeId": {
                                "$ref": "#/AttributeIdArrayItem",
                                "description": "The line type of the edge."
                            },
                            "buildingMaterialId": {
                                "$ref": "#/AttributeIdArrayItem",
                                "description": "The edge's own building material."
                            }
                        },
                        "additionalProperties": false,
                        "required": [
                            "edgeIndex"
                        ]
                    }
                })";
    // The shared members are spliced in twice, after "skinId" and after "contours". The comma
    // before them ends the literal in front, and skinMembers itself ends without one. Adding a
    // member at either seam means minding that comma, or the JSON no longer parses.
    const std::string schema = R"({
    "type": "object",
    "properties": {
        "profileDataArray": {
            "type": "array",
            "description": "Array of data to create new Profiles.",
            "items": {
                "type": "object",
                "description": "Data to create a Profile.",
                "properties": {
                    "attributeId": {
                        "$ref": "#/AttributeId",
                        "description": "Indentifier of the existing Profile to overwrite, ignored if overwriteExisting is false."
                    },
                    "index": {
                        "type": "string",
                        "description": "Index of the existing Profile to overwrite, ignored if overwriteExisting is false."
                    },
                    "name": {
                        "type": "string",
                        "description": "Name. If overwriteExisting is true, then the existing Profile with the given name will be overwritten."
                    },
                    "sourceAttributeId": {
                        "$ref": "#/AttributeIdArrayItem",
                        "description": "The profile whose drawing, parameter names and element types are copied."
                    },
                    "wallType": {
                        "type": "boolean",
                        "description": "Whether the profile can be used with walls."
                    },
                    "beamType": {
                        "type": "boolean",
                        "description": "Whether the profile can be used with beams."
                    },
                    "coluType": {
                        "type": "boolean",
                        "description": "Whether the profile can be used with columns."
                    },
                    "handrailType": {
                        "type": "boolean",
                        "description": "Whether the profile can be used with handrails."
                    },
                    "otherGDLObjectType": {
                        "type": "boolean",
                        "description": "Whether the profile can be used with other GDL based objects."
                    },
                    "replaceSkins": {
                        "type": "boolean",
                        "description": "Start from an empty drawing without parameter names instead of the source's or the overwritten profile's. The default is false."
                    },
                    "skinOverrides": {
                        "type": "array",
                        "description": "Changes to skins of the starting drawing.",
                        "items": {
                            "type": "object",
                            "properties": {
                                "skinId": {
                                    "type": "string",
                                    "description": "The identifier of the skin, as GetProfiles reports it."
                                },)" + skinMembers + R"(
                            },
                            "additionalProperties": false,
                            "required": [
                                "skinId"
                            ]
                        }
                    },
                    "newSkins": {
                        "type": "array",
                        "description": "Skins added to the drawing.",
                        "items": {
                            "type": "object",
                            "properties": {
                                "contours": {
                                    "type": "array",
                                    "description": "The outline of the skin, then its holes; each contour is closed automatically, without repeating its first point.",
                                    "minItems": 1,
                                    "items": {
                                        "type": "object",
                                        "properties": {
                                            "polygonCoordinates": {
                                                "type": "array",
                                                "minItems": 3,
                                                "items": {
                                                    "$ref": "#/Coordinate2D"
                                                }
                                            },
                                            "polygonArcs": {
                                                "type": "array",
                                                "description": "Arcs of the contour; begIndex and endIndex count from 0 within the contour.",
                                                "items": {
                                                    "$ref": "#/PolyArc"
                                                }
                                            }
                                        },
                                        "additionalProperties": false,
                                        "required": [
                                            "polygonCoordinates"
                                        ]
                                    }
                                },)" + skinMembers + R"(
                            },
                            "additionalProperties": false,
                            "required": [
                                "contours"
                            ]
                        }
                    }
                },
                "additionalProperties": false,
                "required": [
                    "name"
                ]
            }
        },
        "overwriteExisting": {
            "type": "boolean",
            "description": "Overwrite the Profile if exists with the same name, or if index is given with the same index. The default is false."
        }
    },
    "additionalProperties": false,
    "required": [
        "profileDataArray"
    ]
})";
    return GS::UniString(schema.c_str(), CC_UTF8);
}

GS::Optional<GS::UniString> CreateProfilesCommand::GetDocumentedResponseSchema() const
{
    return CreateAttributeIdsResponseSchema();
}

// Handles an item in a fixed order: check the request, read the starting drawing, settle the
// element types, change and add skins, store. The returns before the store carry an error, so an
// item that fails there leaves the project's profiles as they were.
GS::ObjectState CreateProfilesCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return CreateOrOverwriteExtendedAttributes(
        parameters, "profileDataArray", API_ProfileID, CreateAttributeExistsError(),
        [](const GS::ObjectState& item, bool exists, API_Attribute& attribute, API_AttributeDefExt& definitions) {
            GS::ObjectState source;
            const bool hasSource = item.Get("sourceAttributeId", source);
            GS::Array<GS::ObjectState> newSkins;
            item.Get("newSkins", newSkins);
            // A new profile has to get its geometry from somewhere. An overwrite may do without
            // both, because its own drawing is the starting point.
            if (!exists && !hasSource && newSkins.IsEmpty())
                return CreateErrorResponse(APIERR_BADPARS,
                                           GS::UniString("Either sourceAttributeId or newSkins (or both) is required when creating a new Profile."));
            // Checked before the host is asked for anything and before a drawing exists, so one
            // bad arc refuses the whole item instead of leaving a profile with part of its skins.
            if (const GS::Optional<GS::UniString> problem = FindArcOutsideItsContour(newSkins))
                return CreateErrorResponse(APIERR_BADPARS, *problem);
            bool replaceSkins = false;
            item.Get("replaceSkins", replaceSkins);

            // The starting geometry: the source's, else the overwritten profile's own.
            API_AttributeDefExt read;
            // read owns what the host loads, while definitions is what will be stored. Clearing it
            // before the release action is set up matters, as several returns below happen while
            // it is still empty.
            ZeroFill(read);
            const ScopeExitAction releaseRead = ReleaseExtDefinitionsOnExit(read);
            bool geometryRead = false;
            // A named source comes first even on overwrite: the overwritten profile's own drawing
            // is then not read at all.
            if (hasSource) {
                API_AttributeIndex sourceIndex = 0;
                if (!GetAttributeIndexFromObjectState(source, API_ProfileID, sourceIndex))
                    return CreateErrorResponse(APIERR_NOTFOUND, GS::UniString("Source Profile not found."));
                // The record is fetched besides the drawing because it holds the element types.
                // The host finds it by type and index, so both are filled in after the clearing.
                API_Attribute sourceProfile;
                ZeroFill(sourceProfile);
                sourceProfile.header.typeID = API_ProfileID;
                sourceProfile.header.index = sourceIndex;
                if (HostAttributeGet(&sourceProfile) != NoError)
                    return CreateErrorResponse(APIERR_NOTFOUND, GS::UniString("Source Profile not found."));
                if (HostAttributeExtDefsGet(API_ProfileID, sourceIndex, &read) != NoError)
                    return CreateErrorResponse(-7003, GS::UniString("Failed to read source Profile geometry."));
                // The source's element types replace those in the record. This has to happen
                // before the item's own members are read, or it would undo what the request says.
                for (const ProfileUse& use : kProfileUses)
                    attribute.profile.*(use.field) = sourceProfile.profile.*(use.field);
                geometryRead = true;
            } else if (exists) {
                const GSErrCode err = HostAttributeExtDefsGet(API_ProfileID, attribute.header.index, &read);
                // A profile whose drawing cannot be read is left as it is, rather than getting an
                // empty one; only a request that drops the drawing anyway goes on.
                if (err != NoError && !replaceSkins)
                    return CreateUnreadableDefinitionsError(err);
                // Stays false after a failed read, which gets this far only with "replaceSkins",
                // and for a new profile without a source. In both cases the drawing starts out
                // empty.
                geometryRead = err == NoError;
            }
            // Lays the request over the types settled so far. With a source for walls and beams
            // and "wallType" false in the item, the profile is left with beams.
            for (const ProfileUse& use : kProfileUses)
                item.Get(use.member, attribute.profile.*(use.field));

            // The written record owns its drawing and names: those read, or new empty ones.
            if (geometryRead && !replaceSkins) {
                // Ownership moves from read to definitions. The exchange leaves null behind, so
                // the release of read at the end does not free a drawing that definitions now
                // holds; copying the pointer alone would leave it with two owners.
                definitions.profile_vectorImageItems = std::exchange(read.profile_vectorImageItems, nullptr);
                definitions.profile_vectorImageParameterNames = std::exchange(read.profile_vectorImageParameterNames, nullptr);
            }
            // Reached with null for a new profile without a source, with "replaceSkins", and when
            // the host returned no drawing. The code below dereferences the pointer, so it must be
            // filled by now.
            if (definitions.profile_vectorImageItems == nullptr)
                definitions.profile_vectorImageItems = new ProfileVectorImage();
            // The names are settled separately, as a drawing may come without them. After this
            // both pointers are set.
            if (definitions.profile_vectorImageParameterNames == nullptr)
                definitions.profile_vectorImageParameterNames = new ParameterNames();
            // Bound only after the pointer is final; overrides and new skins work on the same
            // drawing that is going to be stored.
            ProfileVectorImage& drawing = *definitions.profile_vectorImageItems;

            // Overrides run before the new skins are added, so they reach skins of the starting
            // drawing only. With "replaceSkins" that drawing is empty and they find nothing to
            // change.
            GS::Array<GS::ObjectState> skinOverrides;
            if (item.Get("skinOverrides", skinOverrides))
                for (const GS::ObjectState& change : skinOverrides)
                    ApplyProfileSkinOverride(change, drawing);
            // The new skins are added in the order of the request. One that yields no hatch,
            // because its contours are too short or its geometry is refused, is left out without
            // an error, and the others still go in.
            for (const GS::ObjectState& skin : newSkins)
                if (const GS::Optional<HatchObject> hatch = CreateHatchFromNewSkin(skin))
                    drawing.AddHatch(*hatch, Sy_HatchType{});
            // Comes last, when the record, the drawing and the names are complete. exists tells
            // the helper whether to overwrite or to create, and its result is the item's answer.
            return StoreAttributeWithExtDefs(exists, attribute, definitions);
        });
}
