#include "Vexal/Framework/MemoPolygons.hpp"

#include "Vexal/Framework/MemoPolygonBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "HostOperations.hpp"

#include <limits>

namespace {

struct RingRange {
    Int32 first;
    Int32 last;  // the closing coordinate
};

// Ring k runs from the coordinate after ring k-1's end to ring end k+1. A ring end that does not
// lie after the previous one and within the coordinates ends the list: what follows it cannot be
// placed without reading outside the memo.
std::vector<RingRange> RingsOf(const API_ElementMemo& memo, Int32 lastCoordinate)
{
    std::vector<RingRange> rings;
    if (memo.pends == nullptr) {
        rings.push_back({1, lastCoordinate});
        return rings;
    }
    const Int32 endCount = MemoHandleEntries(memo.pends);
    Int32 previousEnd = 0;
    for (Int32 k = 1; k < endCount; ++k) {
        const Int32 end = (*memo.pends)[k];
        if (end <= previousEnd || end > lastCoordinate)
            break;
        rings.push_back({previousEnd + 1, end});
        previousEnd = end;
    }
    return rings;
}

}  // namespace

std::vector<PolygonData> GetPolygonsFromMemoCoords(const API_Guid& elementGuid, bool withZ)
{
    std::vector<PolygonData> polygons;
    API_ElementMemo memo;
    ZeroFill(memo);
    // Armed before the call, so a memo the host filled in part before refusing is released too.
    const ScopeExitAction disposeMemo([&memo] { HostElementMemoDispose(&memo); });
    const UInt64 parts = APIMemoMask_Polygon | (withZ ? APIMemoMask_MeshPolyZ : 0);
    if (HostElementMemoGet(&elementGuid, &memo, parts) != NoError || memo.coords == nullptr)
        return polygons;

    // Entry 0 holds no vertex.
    const Int32 lastCoordinate = MemoHandleEntries(memo.coords) - 1;
    if (lastCoordinate < 1)
        return polygons;
    const std::vector<RingRange> rings = RingsOf(memo, lastCoordinate);
    const Int32 zCount = MemoHandleEntries(memo.meshPolyZ);

    polygons.resize(rings.size());
    for (std::size_t r = 0; r < rings.size(); ++r) {
        PolygonData& polygon = polygons[r];
        polygon.coordinates.assign(*memo.coords + rings[r].first, *memo.coords + rings[r].last + 1);
        if (withZ) {
            polygon.zValues.reserve(polygon.coordinates.size());
            for (Int32 i = rings[r].first; i <= rings[r].last; ++i)
                polygon.zValues.push_back(i < zCount ? (*memo.meshPolyZ)[i] : 0.0);
        }
    }

    const Int32 arcCount = MemoHandleEntries(memo.parcs);
    for (Int32 a = 0; a < arcCount; ++a) {
        API_PolyArc arc = (*memo.parcs)[a];
        for (std::size_t r = 0; r < rings.size(); ++r) {
            if (rings[r].first <= arc.begIndex && rings[r].last >= arc.endIndex) {
                arc.begIndex = arc.begIndex - rings[r].first + 1;
                arc.endIndex = arc.endIndex - rings[r].first + 1;
                polygons[r].arcs.push_back(arc);
                break;
            }
        }
    }
    return polygons;
}
