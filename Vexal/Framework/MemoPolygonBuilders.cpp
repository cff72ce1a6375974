/*
 * Turns request coordinates, arcs and holes into the slot-based polygon lists of an element memo.
 * Slab, mesh, zone and roof fills share one path: ReadContours validates, CountContours totals,
 * the handles are sized from those totals, and AppendContourWithVertexData writes contour after
 * contour while a ContourCursor carries the position. The element record gets its counts last,
 * from the same totals. Polylines and level lines are written directly, since they are not closed.
 * ApplySlabPolygonChange instead edits a polygon already in the memo, and its host calls must keep
 * their order.
 */
#include "Vexal/Framework/MemoPolygonBuilders.hpp"

#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"

#include "HostOperations.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kOutlineTooShort = "'polygonOutline' must contain at least 3 coordinates.";
constexpr const char* kMeshOutlineTooShort = "'polygonCoordinates' must contain at least 3 coordinates.";
constexpr const char* kHoleTooShort = "Every hole must contain at least 3 coordinates.";

// A closed contour of n points: its arcs may end on its closing point, position n.
bool ClosedContourArcsFit(const GS::Array<GS::ObjectState>& points, const GS::Array<GS::ObjectState>& arcs)
{
    // Position n is allowed because the closing slot is written right after the n points: a square
    // of 4 points accepts indices 0 to 4, so its last edge can be the arc 3 to 4.
    return ArcsWithinContour(arcs, static_cast<Int32>(points.GetSize()));
}

// One contour of a request: its points (the closing repetition dropped) and its arcs.
struct Contour {
    GS::Array<GS::ObjectState> points;
    GS::Array<GS::ObjectState> arcs;
};

// The outline (checked for three points before its closing repetition is dropped) and the
// holes that read, each of at least three points. Empty on success.
GS::Optional<GS::UniString> ReadContours(const GS::Array<GS::ObjectState>& outline, const GS::Array<GS::ObjectState>& outlineArcs,
                                         const GS::Array<GS::ObjectState>& holes, const char* outlineMessage,
                                         std::vector<Contour>& contours)
{
    if (outline.GetSize() < 3)
        return GS::UniString(outlineMessage);
    Contour first{outline, outlineArcs};
    // The append step writes the closing point itself, so a repetition left in would take two
    // slots. Given A, B, C, D, A, four points remain, and an arc ending at 4 still fits because
    // the check below counts the closing position.
    if (IsSame2DCoordinateObjectState(first.points[0], first.points[first.points.GetSize() - 1]))
        first.points.DeleteLast();
    if (!ClosedContourArcsFit(first.points, first.arcs))
        return GS::UniString(kArcIndexOutOfRange);
    // The outline goes in before any hole, which makes it contour 1 in the memo.
    contours.push_back(std::move(first));
    for (const GS::ObjectState& hole : holes) {
        Contour contour;
        // A hole that does not read is passed over, whereas one that reads but is too short or has
        // an arc out of range refuses the whole request.
        if (!GetPolygonFromObjectState(hole, contour.points, contour.arcs))
            continue;
        // A hole of fewer points would be written as a contour that is no polygon.
        if (contour.points.GetSize() < 3)
            return GS::UniString(kHoleTooShort);
        if (!ClosedContourArcsFit(contour.points, contour.arcs))
            return GS::UniString(kArcIndexOutOfRange);
        contours.push_back(std::move(contour));
    }
    return {};
}

// Totals for sizing the handles and for the element record. Slot 0 is not counted in slots, so the
// per-slot lists are sized to slots + 1.
struct PolygonCounts {
    Int32 slots = 0;  // used coordinate slots, the closing ones included
    Int32 contours = 0;
    Int32 arcs = 0;
};

PolygonCounts CountContours(const std::vector<Contour>& contours)
{
    PolygonCounts counts;
    for (const Contour& contour : contours) {
        // One more than the points, for the closing slot: a square with a triangular hole needs (4
        // + 1) + (3 + 1) = 9 slots, hence lists of 10 entries.
        counts.slots += static_cast<Int32>(contour.points.GetSize()) + 1;
        counts.contours += 1;
        // Counted through the reader that later supplies the arcs to write, so an arc lacking a
        // member is left out of both. The offset does not affect the count.
        counts.arcs += static_cast<Int32>(GetPolyArcsFromObjectStates(contour.arcs, 0).GetSize());
    }
    return counts;
}

// The handle resized to entries items (allocated when missing), zero-filled; false when memory ran out.
template <typename T>
bool SizeHandle(T**& handle, Int32 entries)
{
    const auto bytes = static_cast<GSSize>(entries) * static_cast<GSSize>(sizeof(T));
    GSHandle raw = reinterpret_cast<GSHandle>(handle);
    raw = raw != nullptr ? BMReallocHandle(raw, bytes, 0, 0) : BMAllocateHandle(bytes, ALLOCATE_CLEAR, 0);
    // The caller's handle is replaced only on success; after a failure it still holds its earlier
    // value.
    if (raw == nullptr)
        return false;
    // A resized handle can carry old entries over, so it is cleared here; slot 0 and fields that
    // no writer sets then read as 0.
    std::memset(*raw, 0, static_cast<std::size_t>(bytes));
    handle = reinterpret_cast<T**>(raw);
    return true;
}

// A new zero-filled side surface block of entries items in place of the memo's.
bool SizeSideMaterials(API_ElementMemo& memo, Int32 entries)
{
    // This list is a plain pointer, not a handle, so it is freed and allocated anew. The field is
    // then assigned even when allocation fails, leaving null and not a pointer to freed memory.
    GSPtr old = reinterpret_cast<GSPtr>(memo.sideMaterials);
    BMKillPtr(&old);
    memo.sideMaterials = reinterpret_cast<API_OverriddenAttribute*>(
        BMAllocatePtr(static_cast<GSSize>(entries) * static_cast<GSSize>(sizeof(API_OverriddenAttribute)), ALLOCATE_CLEAR, 0));
    return memo.sideMaterials != nullptr;
}

const GS::UniString kMemoryFull("Not enough memory for the polygon.");

// The contours written one after another from slot 1.
void WriteContours(const std::vector<Contour>& contours, API_ElementMemo& memo, const GS::Optional<Int16>& sideType,
                   const GS::Optional<API_OverriddenAttribute>& sideMaterial, bool withVertexIds)
{
    // One cursor serves the whole loop, so each contour begins right after the closing slot of the
    // one before. The handles must already be sized, since entry 0 of the contour ends is written
    // without a check.
    ContourCursor cursor;
    (*memo.pends)[0] = 0;
    for (const Contour& contour : contours)
        AppendContourWithVertexData(contour.points, contour.arcs, cursor, memo, sideType, sideMaterial, withVertexIds);
}

// The polygon handles of a single-contour-set element (coordinates, ends, arcs) sized for the
// counts; the arc handle goes when there are no arcs and keepEmptyArcs is false.
bool SizePolygonHandles(API_ElementMemo& memo, const PolygonCounts& counts, bool keepEmptyArcs)
{
    if (!SizeHandle(memo.coords, counts.slots + 1) || !SizeHandle(memo.pends, counts.contours + 1))
        return false;
    if (counts.arcs > 0)
        return SizeHandle(memo.parcs, counts.arcs);
    // Reached only when there are no arcs. Slab, mesh and zone fills drop the handle here; the
    // roof fills pass true and leave it as they found it.
    if (!keepEmptyArcs)
        ReleaseMemoHandle(memo.parcs);
    return true;
}

GS::Optional<GS::UniString> FillRoofPolygon(API_RoofType& roof, API_ElementMemo& memo, const GS::Array<GS::ObjectState>& outline,
                                            const GS::Array<GS::ObjectState>& outlineArcs, const GS::Array<GS::ObjectState>& holes,
                                            bool pivotPolygon)
{
    std::vector<Contour> contours;
    if (GS::Optional<GS::UniString> message = ReadContours(outline, outlineArcs, holes, kOutlineTooShort, contours))
        return message;
    const PolygonCounts counts = CountContours(contours);
    if (!SizePolygonHandles(memo, counts, true))
        return kMemoryFull;
    ContourCursor cursor;
    (*memo.pends)[0] = 0;
    // Both branches write coordinates, contour ends and arcs. They differ when the memo also
    // carries a height list: the pivot branch hides it from the writer, the other would fill it
    // from each point's "z".
    for (const Contour& contour : contours)
        if (pivotPolygon)
            AppendContourToMemo(contour.points, contour.arcs, cursor, memo);
        else
            AppendContourWithVertexData(contour.points, contour.arcs, cursor, memo, {}, {}, false);
    // Set only after validation and sizing have succeeded, so a refused request leaves the roof's
    // counts as they were.
    roof.poly = API_Polygon{counts.slots, counts.contours, counts.arcs};
    if (pivotPolygon)
        roof.eavesOverhangMode = 1;
    return {};
}

// The indices and angle of an arc; false for an arc lacking one of them, which is skipped.
bool ReadPolyArc(const GS::ObjectState& arc, API_PolyArc& read)
{
    // Reading stops at the first member that is missing, which can leave the result part filled;
    // callers must use it only when the answer is true.
    return arc.Get("begIndex", read.begIndex) && arc.Get("endIndex", read.endIndex) && arc.Get("arcAngle", read.arcAngle);
}

}  // namespace

// A const at namespace scope would be private to its source file by default; the header's extern
// declaration, seen first, makes this one visible to others.
const char* const kArcIndexOutOfRange = "An arc references a vertex index that is out of range.";

bool ArcsWithinContour(const GS::Array<GS::ObjectState>& arcs, Int32 lastIndex)
{
    for (const GS::ObjectState& arc : arcs) {
        API_PolyArc read{};
        // Arcs that do not read are ignored, matching the reader below that skips them. For an
        // empty polyline lastIndex is -1, so every readable arc fails.
        if (ReadPolyArc(arc, read) && (read.begIndex < 0 || read.begIndex > lastIndex || read.endIndex < 0 || read.endIndex > lastIndex))
            return false;
    }
    return true;
}

GS::Array<API_PolyArc> GetPolyArcsFromObjectStates(const GS::Array<GS::ObjectState>& arcs, Int32 offset)
{
    GS::Array<API_PolyArc> result;
    for (const GS::ObjectState& arc : arcs) {
        API_PolyArc read{};
        // The offset is the slot of the contour's first point: for a contour starting at slot 6,
        // the arc 0 to 1 becomes 6 to 7. The angle is not changed.
        if (ReadPolyArc(arc, read))
            result.Push(API_PolyArc{read.begIndex + offset, read.endIndex + offset, read.arcAngle});
    }
    return result;
}

// Traced for a square and then a triangle: the square fills slots 1 to 4, closes in 5, sets
// contour end 1 to 5 and leaves the cursor at 6. The triangle fills 6 to 8, closes in 9, sets
// contour end 2 to 9 and leaves the cursor at 10.
void AppendContourWithVertexData(const GS::Array<GS::ObjectState>& coordinates, const GS::Array<GS::ObjectState>& arcs,
                                 ContourCursor& cursor, API_ElementMemo& memo, const GS::Optional<Int16>& edgeTrimSideType,
                                 const GS::Optional<API_OverriddenAttribute>& sideMaterial, bool withVertexIds)
{
    const Int32 coordSlots = MemoHandleEntries(memo.coords);
    // Heights are switched on by the presence of the list, not by an argument, so a caller that
    // wants them must size meshPolyZ first.
    const bool heights = memo.meshPolyZ != nullptr;
    const bool ids = withVertexIds && memo.vertexIDs != nullptr;
    auto writeSlot = [&](Int32 slot, const API_Coord& point, double z, UInt32 id) {
        if (slot >= coordSlots)
            return;
        (*memo.coords)[slot] = point;
        if (edgeTrimSideType.has_value() && slot < MemoHandleEntries(memo.edgeTrims))
            (*memo.edgeTrims)[slot].sideType = *edgeTrimSideType;
        // The side surface block is a bare pointer whose length is not asked for here. The test
        // against the coordinate slots is its only bound, so it must have at least as many entries
        // as the coordinates.
        if (sideMaterial.has_value() && memo.sideMaterials != nullptr)
            memo.sideMaterials[slot] = *sideMaterial;
        if (heights && slot < MemoHandleEntries(memo.meshPolyZ))
            (*memo.meshPolyZ)[slot] = z;
        if (ids && slot < MemoHandleEntries(memo.vertexIDs))
            (*memo.vertexIDs)[slot] = id;
    };
    const Int32 first = cursor.nextSlot;
    for (const GS::ObjectState& point : coordinates) {
        // Starts at 0 so that a point without a "z" gets height 0.
        double z = 0.0;
        point.Get("z", z);
        // The slot number doubles as the identifier, which keeps identifiers distinct across
        // contours without a separate counter.
        writeSlot(cursor.nextSlot, Get2DCoordinateFromObjectState(point), z, static_cast<UInt32>(cursor.nextSlot));
        ++cursor.nextSlot;
    }
    // The closing slot repeats the first one in every list.
    if (first < coordSlots && cursor.nextSlot < coordSlots) {
        const Int32 slot = cursor.nextSlot;
        (*memo.coords)[slot] = (*memo.coords)[first];
        if (heights && slot < MemoHandleEntries(memo.meshPolyZ))
            (*memo.meshPolyZ)[slot] = (*memo.meshPolyZ)[first];
        if (ids && slot < MemoHandleEntries(memo.vertexIDs))
            (*memo.vertexIDs)[slot] = (*memo.vertexIDs)[first];
        // The whole edge trim record is copied, not just the side type set above.
        if (edgeTrimSideType.has_value() && slot < MemoHandleEntries(memo.edgeTrims))
            (*memo.edgeTrims)[slot] = (*memo.edgeTrims)[first];
        if (sideMaterial.has_value() && memo.sideMaterials != nullptr)
            memo.sideMaterials[slot] = memo.sideMaterials[first];
    }
    // The cursor now stands on the closing slot, which is the value a contour end has to hold.
    if (cursor.contourCount < MemoHandleEntries(memo.pends))
        (*memo.pends)[cursor.contourCount] = cursor.nextSlot;
    // The cursor advances even where a slot or an end did not fit, so the positions of later
    // contours do not depend on the handle sizes.
    ++cursor.contourCount;
    ++cursor.nextSlot;
    // Raised by the first slot, the closing position lands on the closing slot: for three points
    // starting at slot 6, the arc 2 to 3 becomes 8 to 9.
    for (const API_PolyArc& arc : GetPolyArcsFromObjectStates(arcs, first)) {
        if (cursor.arcCount < MemoHandleEntries(memo.parcs))
            (*memo.parcs)[cursor.arcCount] = arc;
        ++cursor.arcCount;
    }
}

void AppendContourToMemo(const GS::Array<GS::ObjectState>& coordinates, const GS::Array<GS::ObjectState>& arcs, ContourCursor& cursor,
                         API_ElementMemo& memo)
{
    // Only the coordinates, the contour ends and the arcs: no slot list beside them is touched.
    API_ElementMemo polygonOnly;
    ZeroFill(polygonOnly);
    // The handles are borrowed: writes through this temporary memo land in the caller's lists. It
    // must not be disposed, because the caller's memo still owns them.
    polygonOnly.coords = memo.coords;
    polygonOnly.pends = memo.pends;
    polygonOnly.parcs = memo.parcs;
    AppendContourWithVertexData(coordinates, arcs, cursor, polygonOnly, {}, {}, false);
}

GS::Optional<GS::UniString> FillPolylineMemo(const GS::Array<GS::ObjectState>& coordinates, const GS::Array<GS::ObjectState>& arcs,
                                             API_Polygon& counts, API_ElementMemo& memo)
{
    const auto n = static_cast<Int32>(coordinates.GetSize());
    // An open line has no closing slot, so the last index allowed is n - 1: with 4 points, 0 to 3.
    if (!ArcsWithinContour(arcs, n - 1))
        return GS::UniString(kArcIndexOutOfRange);
    const GS::Array<API_PolyArc> polyArcs = GetPolyArcsFromObjectStates(arcs, 1);
    // Set before the handles are sized. When memory runs out the answer is still empty, so an
    // empty answer does not prove that the memo was filled.
    counts = API_Polygon{n, 1, static_cast<Int32>(polyArcs.GetSize())};
    // Releasing first makes SizeHandle allocate anew, and when there are no arcs the memo ends up
    // without an arc handle.
    ReleaseMemoHandle(memo.coords);
    ReleaseMemoHandle(memo.pends);
    ReleaseMemoHandle(memo.parcs);
    if (!SizeHandle(memo.coords, n + 1) || !SizeHandle(memo.pends, 2) ||
        (!polyArcs.IsEmpty() && !SizeHandle(memo.parcs, static_cast<Int32>(polyArcs.GetSize()))))
        return {};  // the host refuses the short memo
    // Slot 0 stays zero. Three points need 4 entries, fill slots 1 to 3 and give the contour ends
    // 0 and 3.
    for (Int32 i = 0; i < n; ++i)
        (*memo.coords)[i + 1] = Get2DCoordinateFromObjectState(coordinates[static_cast<UIndex>(i)]);
    (*memo.pends)[0] = 0;
    (*memo.pends)[1] = n;
    for (UIndex a = 0; a < polyArcs.GetSize(); ++a)
        (*memo.parcs)[a] = polyArcs[a];
    return {};
}

GS::Optional<GS::UniString> FillSlabPolygonMemo(API_SlabType& slab, API_ElementMemo& memo, const GS::Array<GS::ObjectState>& outline,
                                                const GS::Array<GS::ObjectState>& outlineArcs, const GS::Array<GS::ObjectState>& holes)
{
    std::vector<Contour> contours;
    if (GS::Optional<GS::UniString> message = ReadContours(outline, outlineArcs, holes, kOutlineTooShort, contours))
        return message;
    const PolygonCounts counts = CountContours(contours);
    // The per-slot lists all get the same number of entries, which the writer needs for the side
    // surfaces in particular, as it bounds them by the coordinates.
    if (!SizePolygonHandles(memo, counts, false) || !SizeHandle(memo.vertexIDs, counts.slots + 1) ||
        !SizeHandle(memo.edgeTrims, counts.slots + 1) || !SizeSideMaterials(memo, counts.slots + 1))
        return kMemoryFull;
    WriteContours(contours, memo, Int16(0), slab.sideMat, true);
    // Slot 0 takes the greatest identifier in use. For a square with a triangular hole the slots
    // hold 1, 2, 3, 4, 1, 6, 7, 8, 6, so it becomes 8.
    UInt32 greatest = 0;
    for (Int32 slot = 1; slot <= counts.slots; ++slot)
        greatest = std::max(greatest, (*memo.vertexIDs)[slot]);
    (*memo.vertexIDs)[0] = greatest;
    slab.poly = API_Polygon{counts.slots, counts.contours, counts.arcs};
    return {};
}

GS::Optional<GS::UniString> FillMeshPolygonMemo(API_MeshType& mesh, API_ElementMemo& memo, const GS::Array<GS::ObjectState>& outline,
                                                const GS::Array<GS::ObjectState>& outlineArcs, const GS::Array<GS::ObjectState>& holes)
{
    std::vector<Contour> contours;
    if (GS::Optional<GS::UniString> message = ReadContours(outline, outlineArcs, holes, kMeshOutlineTooShort, contours))
        return message;
    const PolygonCounts counts = CountContours(contours);
    // Heights must be sized before writing, since the writer fills them only where the list
    // exists. Vertex identifiers that the memo already has are resized to match and, with the flag
    // false below, stay 0.
    if (!SizePolygonHandles(memo, counts, false) || !SizeHandle(memo.meshPolyZ, counts.slots + 1) ||
        (memo.vertexIDs != nullptr && !SizeHandle(memo.vertexIDs, counts.slots + 1)))
        return kMemoryFull;
    WriteContours(contours, memo, {}, {}, false);
    mesh.poly = API_Polygon{counts.slots, counts.contours, counts.arcs};
    return {};
}

GS::Optional<GS::UniString> FillZonePolygonMemo(API_ZoneType& zone, API_ElementMemo& memo, const GS::Array<GS::ObjectState>& outline,
                                                const GS::Array<GS::ObjectState>& outlineArcs, const GS::Array<GS::ObjectState>& holes)
{
    std::vector<Contour> contours;
    if (GS::Optional<GS::UniString> message = ReadContours(outline, outlineArcs, holes, kMeshOutlineTooShort, contours))
        return message;
    const PolygonCounts counts = CountContours(contours);
    if (!SizePolygonHandles(memo, counts, false))
        return kMemoryFull;
    // No side type, side surface or identifiers are passed. A height list is not created here, but
    // the writer would fill one that the memo already had.
    WriteContours(contours, memo, {}, {}, false);
    zone.poly = API_Polygon{counts.slots, counts.contours, counts.arcs};
    return {};
}

void FillMeshLevelLinesMemo(API_MeshType& mesh, API_ElementMemo& memo, const GS::Array<GS::ObjectState>& levelLines)
{
    // Points and ends are gathered first because the handles need their totals, and skipped lines
    // make those unknown beforehand.
    std::vector<API_MeshLevelCoord> points;
    std::vector<Int32> ends;
    for (const GS::ObjectState& line : levelLines) {
        GS::Array<GS::ObjectState> coordinates;
        if (!line.Get("coordinates", coordinates) || coordinates.IsEmpty())
            continue;
        for (const GS::ObjectState& point : coordinates)
            points.push_back(API_MeshLevelCoord{Get3DCoordinateFromObjectState(point), 0});
        // A running total, so it is the position just past the line's last point: lines of 2 and 3
        // points give the ends 2 and 5. Unlike the polygon lists, these start at entry 0 and have
        // no closing points.
        ends.push_back(static_cast<Int32>(points.size()));
    }
    // The old level lines go even when the request has none that read, so an empty list clears
    // them.
    ReleaseMemoHandle(memo.meshLevelCoords);
    ReleaseMemoHandle(memo.meshLevelEnds);
    mesh.levelLines = API_MeshLevel{0, 0};
    if (points.empty())
        return;
    if (!SizeHandle(memo.meshLevelCoords, static_cast<Int32>(points.size())) || !SizeHandle(memo.meshLevelEnds, static_cast<Int32>(ends.size())))
        return;  // without the handles the counts stay 0: a mesh without level lines
    std::copy(points.begin(), points.end(), *memo.meshLevelCoords);
    std::copy(ends.begin(), ends.end(), *memo.meshLevelEnds);
    mesh.levelLines = API_MeshLevel{static_cast<Int32>(points.size()), static_cast<Int32>(ends.size())};
}

GS::Optional<GS::UniString> FillPlaneRoofPolygonMemo(API_RoofType& roof, API_ElementMemo& memo, const GS::Array<GS::ObjectState>& outline,
                                                     const GS::Array<GS::ObjectState>& outlineArcs, const GS::Array<GS::ObjectState>& holes)
{
    return FillRoofPolygon(roof, memo, outline, outlineArcs, holes, false);
}

GS::Optional<GS::UniString> FillPolyRoofPolygonMemo(API_RoofType& roof, API_ElementMemo& memo, const GS::Array<GS::ObjectState>& outline,
                                                    const GS::Array<GS::ObjectState>& outlineArcs, const GS::Array<GS::ObjectState>& holes)
{
    return FillRoofPolygon(roof, memo, outline, outlineArcs, holes, true);
}

// Works on the memo alone: unlike the slab fill it receives no element record, so the polygon
// counts are not updated here.
GS::Optional<GS::UniString> ApplySlabPolygonChange(API_ElementMemo& memo, const GS::Optional<API_AttributeIndex>& sideMaterial,
                                                   const GS::Array<GS::ObjectState>& outline, const GS::Array<GS::ObjectState>& outlineArcs,
                                                   const GS::Array<GS::ObjectState>& holes)
{
    if (outline.GetSize() < 3)
        return GS::UniString(kOutlineTooShort);
    GS::Array<GS::ObjectState> points = outline;
    if (IsSame2DCoordinateObjectState(points[0], points[points.GetSize() - 1]))
        points.DeleteLast();
    // Every arc is checked before the memo's first edit: a refusal leaves the slab as it was.
    if (!ClosedContourArcsFit(points, outlineArcs))
        return GS::UniString(kArcIndexOutOfRange);
    // This pass must pick the same holes as the insertion loop further down. Here a hole of fewer
    // than 3 points is left out and not refused, unlike in ReadContours.
    for (const GS::ObjectState& hole : holes) {
        GS::Array<GS::ObjectState> holePoints;
        GS::Array<GS::ObjectState> holeArcs;
        if (GetPolygonFromObjectState(hole, holePoints, holeArcs) && holePoints.GetSize() >= 3 && !ClosedContourArcsFit(holePoints, holeArcs))
            return GS::UniString(kArcIndexOutOfRange);
    }
    // Two contour ends are the least a polygon can have: entry 0 and the outline's closing slot,
    // which is read below.
    if (memo.coords == nullptr || memo.pends == nullptr || MemoHandleEntries(memo.pends) < 2)
        return GS::UniString("Slab has no polygon data to modify.");

    const Int32 coordEntries = MemoHandleEntries(memo.coords);
    // Missing identifier and arc lists are created before the first host edit, the arc list with
    // no entries, so both handles exist during the edits.
    if (memo.vertexIDs == nullptr && !SizeHandle(memo.vertexIDs, coordEntries))
        return kMemoryFull;
    if (memo.parcs == nullptr && !SizeHandle(memo.parcs, 0))
        return kMemoryFull;

    // Runs from the last hole down, so removing one does not renumber those still to go. An
    // outline with three holes has 5 contour ends, so contours 4, 3 and 2 are removed and the
    // outline, contour 1, stays.
    for (Int32 contour = MemoHandleEntries(memo.pends) - 1; contour >= 2; --contour)
        if (HostElementMemoSubPolygonDelete(&memo, contour) != NoError)
            return GS::UniString("Failed to remove an existing slab hole.");

    const auto wanted = static_cast<Int32>(points.GetSize());
    // The outline's end is its closing slot, so one less is its point count: an end of 5 means 4
    // points.
    Int32 current = (*memo.pends)[1] - 1;
    while (current > wanted) {
        // Removing the first vertex each time is enough, because the remaining positions are all
        // overwritten once the count is right.
        if (HostElementMemoVertexDelete(&memo, 1) != NoError)
            return GS::UniString("Failed to adjust the slab outline's point count.");
        --current;
    }
    while (current < wanted) {
        // Slots 1 and 2 are read afresh each round, as every insertion puts a new point in slot 2.
        // Between (0, 0) and (8, 0) the first inserted point is (4, 0) and the next (2, 0), so
        // each lies between its neighbours.
        const API_Coord a = (*memo.coords)[1];
        const API_Coord b = (*memo.coords)[2];
        const API_Coord middle{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
        if (HostElementMemoVertexInsert(&memo, 2, &middle) != NoError)
            return GS::UniString("Failed to adjust the slab outline's point count.");
        ++current;
    }
    // Only positions are written here; the count already matches, so the closing slot is wanted +
    // 1.
    for (Int32 i = 0; i < wanted; ++i)
        (*memo.coords)[i + 1] = Get2DCoordinateFromObjectState(points[static_cast<UIndex>(i)]);
    (*memo.coords)[wanted + 1] = (*memo.coords)[1];

    const GS::Array<API_PolyArc> arcs = GetPolyArcsFromObjectStates(outlineArcs, 1);
    // The arc list is replaced as a whole, which is right only while the outline is the sole
    // contour. Done after the holes are inserted, it would discard their arcs.
    if (!SizeHandle(memo.parcs, static_cast<Int32>(arcs.GetSize())))
        return kMemoryFull;
    for (UIndex a = 0; a < arcs.GetSize(); ++a)
        (*memo.parcs)[a] = arcs[a];

    for (const GS::ObjectState& hole : holes) {
        GS::Array<GS::ObjectState> holePoints;
        GS::Array<GS::ObjectState> holeArcs;
        if (!GetPolygonFromObjectState(hole, holePoints, holeArcs) || holePoints.GetSize() < 3)
            continue;
        API_ElementMemo ring;
        ZeroFill(ring);
        // Disposes the temporary ring on every way out of the iteration, the early returns
        // included.
        const ScopeExitAction releaseRing([&ring] { HostElementMemoDispose(&ring); });
        const auto p = static_cast<Int32>(holePoints.GetSize());
        const GS::Array<API_PolyArc> ringArcs = GetPolyArcsFromObjectStates(holeArcs, 1);
        // A ring numbers its slots from 1 like a polygon of its own: a triangle takes 5 entries,
        // with points in 1 to 3, the closing point in 4 and the contour ends 0 and 4. The first
        // end is already 0 from the zero fill.
        if (!SizeHandle(ring.coords, p + 2) || !SizeHandle(ring.pends, 2) ||
            (!ringArcs.IsEmpty() && !SizeHandle(ring.parcs, static_cast<Int32>(ringArcs.GetSize()))))
            return kMemoryFull;
        for (Int32 i = 0; i < p; ++i)
            (*ring.coords)[i + 1] = Get2DCoordinateFromObjectState(holePoints[static_cast<UIndex>(i)]);
        (*ring.coords)[p + 1] = (*ring.coords)[1];
        (*ring.pends)[1] = p + 1;
        for (UIndex a = 0; a < ringArcs.GetSize(); ++a)
            (*ring.parcs)[a] = ringArcs[a];
        if (HostElementMemoSubPolygonInsert(&memo, &ring) != NoError)
            return GS::UniString("Failed to add a slab hole.");
    }

    // Taken after the last edit, when the number of slots is final. It includes slot 0, so the
    // lists are sized without adding one and the loop below stops before it.
    const Int32 slots = MemoHandleEntries(memo.coords);
    ReleaseMemoHandle(memo.edgeTrims);
    if (!SizeHandle(memo.edgeTrims, slots) || !SizeSideMaterials(memo, slots))
        return kMemoryFull;
    // Without a side material the first member is false and the index 0, and that value still goes
    // to every edge, replacing earlier side surfaces.
    const API_OverriddenAttribute side{sideMaterial.has_value(), sideMaterial.has_value() ? *sideMaterial : 0};
    for (Int32 slot = 1; slot < slots; ++slot) {
        (*memo.edgeTrims)[slot].sideType = 0;
        memo.sideMaterials[slot] = side;
    }
    return {};
}
