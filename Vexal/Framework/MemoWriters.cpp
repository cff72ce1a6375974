/*
 * Copies polygons, beam holes and cross sections out of an element's host memo into an object the
 * caller supplies. The polygon writers take rings already split by GetPolygonsFromMemoCoords,
 * which fetches and releases its own memo; the beam hole and segment readers fetch theirs and
 * leave its disposal to a scope guard. Each list writer adds an empty list first and puts the
 * filled one under the same name only after the read has succeeded. The section writers add no
 * member until a first segment has been copied out.
 */
#include "Vexal/Framework/MemoWriters.hpp"

#include "Vexal/Framework/HostLookups.hpp"
#include "Vexal/Framework/MemoPolygons.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "HostOperations.hpp"

#include <limits>

namespace {

// Entries in a memo handle, from its size; 0 for none.
template <typename T>
Int32 EntryCount(T** handle)
{
    if (handle == nullptr)
        return 0;
    // The division and the comparison stay in GSSize, so a count above 2147483647 is cut to that
    // number instead of wrapping to a negative one when it is narrowed.
    const GSSize entries = BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle)) / static_cast<GSSize>(sizeof(T));
    constexpr GSSize most = std::numeric_limits<Int32>::max();
    return static_cast<Int32>(entries > most ? most : entries);
}

GS::Array<GS::ObjectState> RingCoordinates(const PolygonData& ring, bool withZ)
{
    GS::Array<GS::ObjectState> coordinates;
    coordinates.EnsureCapacity(static_cast<USize>(ring.coordinates.size()));
    for (std::size_t i = 0; i < ring.coordinates.size(); ++i) {
        const API_Coord& c = ring.coordinates[i];
        // The z values run parallel to the coordinates by index. Should there be fewer of them,
        // the remaining coordinates get z 0: with 5 coordinates and 3 values, entries 3 and 4 are
        // written with 0.
        if (withZ)
            coordinates.Push(Create3DCoordinateObjectState({c.x, c.y, i < ring.zValues.size() ? ring.zValues[i] : 0.0}));
        else
            coordinates.Push(Create2DCoordinateObjectState(c));
    }
    return coordinates;
}

// The ring's arcs under the name, when a name is given and the ring has arcs.
void AddRingArcs(const PolygonData& ring, GS::ObjectState& object, const GS::Optional<GS::String>& arcsName)
{
    // A ring with only straight sides leaves the member out altogether; readers must not expect an
    // empty arc list.
    if (!arcsName.has_value() || ring.arcs.empty())
        return;
    GS::Array<GS::ObjectState> arcs;
    for (const API_PolyArc& arc : ring.arcs)
        arcs.Push(CreatePolyArcObjectState(arc));
    object.Add(*arcsName, arcs);
}

GS::ObjectState IdObject(const API_Guid& guid)
{
    return GS::ObjectState("guid", APIGuidToString(guid));
}

// The first segment of the memo part, or nothing when the host refuses or there is none.
template <typename Segment>
bool ReadFirstSegment(const API_Guid& elementGuid, UInt64 part, Segment** API_ElementMemo::*member, Segment& segment)
{
    API_ElementMemo memo;
    ZeroFill(memo);
    // Armed before the call, so a memo the host filled in part before refusing is released too.
    const ScopeExitAction disposeMemo([&memo] { HostElementMemoDispose(&memo); });
    // The entry count is looked at only after the host has succeeded. It is 0 for a null handle,
    // so entry 0 exists when the next line reads it.
    if (HostElementMemoGet(&elementGuid, &memo, part) != NoError || EntryCount(memo.*member) < 1)
        return false;
    // The segment is copied out by value because the guard disposes the memo on return; a pointer
    // to the entry would not outlive this function.
    segment = (*(memo.*member))[0];
    return true;
}

// Structure type 0 is written with its building material and type 2 with its profile. Any other
// value adds neither member, so readers must allow for both being absent.
void AddSectionMaterial(const API_AssemblySegmentData& section, GS::ObjectState& object)
{
    switch (section.modelElemStructureType) {
        case 0:
            object.Add("buildingMaterialId", IdObject(GetAttributeGuidFromIndex(API_BuildingMaterialID, section.buildingMaterial)));
            break;
        case 2: object.Add("profileId", IdObject(GetAttributeGuidFromIndex(API_ProfileID, section.profileAttr))); break;
        default: break;
    }
}

}  // namespace

void AddPolygonFromMemo(const API_Guid& elementGuid, GS::ObjectState& object, const GS::String& coordinatesName,
                        const GS::Optional<GS::String>& arcsName)
{
    object.Add(coordinatesName, GS::Array<GS::ObjectState>());
    const std::vector<PolygonData> rings = GetPolygonsFromMemoCoords(elementGuid);
    if (rings.empty())
        return;
    // Only the first ring is used here; holes are dropped without notice.
    // AddPolygonWithHolesFromMemo is the one that keeps them.
    object.Add(coordinatesName, RingCoordinates(rings.front(), false));
    AddRingArcs(rings.front(), object, arcsName);
}

void AddPolygonWithHolesFromMemo(const API_Guid& elementGuid, GS::ObjectState& object, const GS::String& outlineName,
                                 const GS::Optional<GS::String>& outlineArcsName, const GS::String& holesName,
                                 const GS::String& holeCoordinatesName, const GS::Optional<GS::String>& holeArcsName,
                                 bool withZ)
{
    object.Add(outlineName, GS::Array<GS::ObjectState>());
    object.Add(holesName, GS::Array<GS::ObjectState>());
    const std::vector<PolygonData> rings = GetPolygonsFromMemoCoords(elementGuid, withZ);
    if (rings.empty())
        return;
    // Replaced where they stand: the outline and holes keep their places ahead of the arcs.
    object.Add(outlineName, RingCoordinates(rings.front(), withZ));
    AddRingArcs(rings.front(), object, outlineArcsName);

    GS::Array<GS::ObjectState> holes;
    // Ring 0 is the outline, so 3 rings give 2 hole objects. With a single ring the loop does not
    // run and the holes list stays empty.
    for (std::size_t r = 1; r < rings.size(); ++r) {
        GS::ObjectState hole;
        hole.Add(holeCoordinatesName, RingCoordinates(rings[r], withZ));
        AddRingArcs(rings[r], hole, holeArcsName);
        holes.Push(std::move(hole));
    }
    object.Add(holesName, holes);
}

void AddBeamHolesFromMemo(const API_Guid& elementGuid, GS::ObjectState& object, const GS::String& holesName)
{
    object.Add(holesName, GS::Array<GS::ObjectState>());
    API_ElementMemo memo;
    ZeroFill(memo);
    const ScopeExitAction disposeMemo([&memo] { HostElementMemoDispose(&memo); });
    if (HostElementMemoGet(&elementGuid, &memo, APIMemoMask_BeamHole) != NoError)
        return;
    // A null handle counts as 0 entries, so a beam without holes passes through the loop untouched
    // and ends with an empty list.
    const Int32 count = EntryCount(memo.beamHoles);
    GS::Array<GS::ObjectState> holes;
    holes.EnsureCapacity(static_cast<USize>(count));
    for (Int32 i = 0; i < count; ++i) {
        const API_BeamHoleType& hole = (*memo.beamHoles)[i];
        // Hole type 1 is circular; every other value is reported as rectangular.
        GS::ObjectState item("holeId", hole.holeId, "type", hole.holeType == 1 ? "Circular" : "Rectangular");
        item.Add("showContour", hole.showContour);
        item.Add("centerX", hole.centerX);
        item.Add("centerZ", hole.centerZ);
        item.Add("width", hole.width);
        item.Add("height", hole.height);
        holes.Push(std::move(item));
    }
    object.Add(holesName, holes);
}

void AddBeamSectionFromMemo(const API_Guid& elementGuid, GS::ObjectState& object)
{
    API_BeamSegmentType segment;
    ZeroFill(segment);
    if (!ReadFirstSegment(elementGuid, APIMemoMask_BeamSegment, &API_ElementMemo::beamSegments, segment))
        return;
    // This refers to the local copy of the segment, not to the memo, which ReadFirstSegment has
    // already disposed.
    const API_AssemblySegmentData& section = segment.assemblySegmentData;
    object.Add("width", section.nominalWidth);
    object.Add("height", section.nominalHeight);
    object.Add("isWidthAndHeightLinked", section.isWidthAndHeightLinked);
    AddSectionMaterial(section, object);
}

void AddColumnSectionFromMemo(const API_Guid& elementGuid, GS::ObjectState& object)
{
    API_ColumnSegmentType segment;
    ZeroFill(segment);
    if (!ReadFirstSegment(elementGuid, APIMemoMask_ColumnSegment, &API_ElementMemo::columnSegments, segment))
        return;
    const API_AssemblySegmentData& section = segment.assemblySegmentData;
    object.Add("width", section.nominalWidth);
    // Columns report nominalHeight as "depth", where beams report the same field as "height".
    object.Add("depth", section.nominalHeight);
    object.Add("isWidthAndHeightLinked", section.isWidthAndHeightLinked);
    object.Add("circleBased", section.circleBased);
    AddSectionMaterial(section, object);
}
