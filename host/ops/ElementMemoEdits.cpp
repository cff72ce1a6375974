// Host operations that edit a memo polygon the caller holds: rings and vertices removed and
// inserted, with every list beside the coordinates (heights, vertex identifiers, edge trims,
// side surfaces) kept in step and the arcs renumbered.

#include "ops/HostOperationImplementations.hpp"
#include "ops/MemoHandles.hpp"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace HostImplementation {

namespace {

// The memo's polygon as lists of the slots in use (slot 0 included), and which of the
// optional lists the memo holds.
struct EditablePolygon {
    std::vector<API_Coord> coords;
    std::vector<Int32> ends;  // entry 0 is 0, entry k the closing slot of ring k
    std::vector<API_PolyArc> arcs;
    std::vector<double> heights;
    std::vector<UInt32> vertexIds;
    std::vector<API_EdgeTrim> edgeTrims;
    std::vector<API_OverriddenAttribute> sideMaterials;
    bool hasArcs = false, hasHeights = false, hasIds = false, hasTrims = false, hasSides = false;

    std::size_t Rings() const { return ends.size() - 1; }
    // The ring holding the slot (from 1), 0 for none.
    std::size_t RingOf(Int32 slot) const
    {
        for (std::size_t k = 1; k < ends.size(); ++k)
            if (slot > ends[k - 1] && slot <= ends[k])
                return k;
        return 0;
    }
    UInt32 NextId() const
    {
        UInt32 greatest = 0;
        for (std::size_t i = 1; i < vertexIds.size(); ++i)
            greatest = std::max(greatest, vertexIds[i]);
        return greatest + 1;
    }
};

template <typename T>
bool ReadSlots(T* const* handle, std::size_t slots, std::vector<T>& into)
{
    if (ItemsIn(handle) < slots)
        return false;
    into.assign(*handle, *handle + slots);
    return true;
}

// False when the memo holds no polygon whose ring ends rise within its coordinates.
bool ReadPolygon(const API_ElementMemo& memo, EditablePolygon& polygon)
{
    const std::size_t endItems = ItemsIn(memo.pends);
    if (memo.coords == nullptr || endItems < 2 || (*memo.pends)[0] != 0)
        return false;
    polygon.ends.assign(*memo.pends, *memo.pends + endItems);
    for (std::size_t k = 1; k < endItems; ++k)
        if (polygon.ends[k] <= polygon.ends[k - 1])
            return false;
    const auto slots = static_cast<std::size_t>(polygon.ends.back()) + 1;
    if (!ReadSlots(memo.coords, slots, polygon.coords))
        return false;
    polygon.hasArcs = memo.parcs != nullptr;
    if (polygon.hasArcs)
        polygon.arcs.assign(*memo.parcs, *memo.parcs + ItemsIn(memo.parcs));
    polygon.hasHeights = ReadSlots(memo.meshPolyZ, slots, polygon.heights);
    polygon.hasIds = ReadSlots(memo.vertexIDs, slots, polygon.vertexIds);
    polygon.hasTrims = ReadSlots(memo.edgeTrims, slots, polygon.edgeTrims);
    polygon.hasSides = memo.sideMaterials != nullptr;
    if (polygon.hasSides)
        polygon.sideMaterials.assign(memo.sideMaterials, memo.sideMaterials + slots);
    return true;
}

template <typename T>
bool WriteHandle(const std::vector<T>& items, T**& handle)
{
    const auto bytes = static_cast<GSSize>(items.size() * sizeof(T));
    GSHandle raw = reinterpret_cast<GSHandle>(handle);
    raw = raw != nullptr ? BMReallocHandle(raw, bytes, 0, 0) : BMAllocateHandle(bytes, ALLOCATE_CLEAR, 0);
    if (raw == nullptr)
        return false;
    if (!items.empty())
        std::memcpy(*raw, items.data(), items.size() * sizeof(T));
    handle = reinterpret_cast<T**>(raw);
    return true;
}

GSErrCode WritePolygon(const EditablePolygon& polygon, API_ElementMemo& memo)
{
    bool ok = WriteHandle(polygon.coords, memo.coords) && WriteHandle(polygon.ends, memo.pends);
    if (ok && (polygon.hasArcs || !polygon.arcs.empty()))
        ok = WriteHandle(polygon.arcs, memo.parcs);
    if (ok && polygon.hasHeights)
        ok = WriteHandle(polygon.heights, memo.meshPolyZ);
    if (ok && polygon.hasIds)
        ok = WriteHandle(polygon.vertexIds, memo.vertexIDs);
    if (ok && polygon.hasTrims)
        ok = WriteHandle(polygon.edgeTrims, memo.edgeTrims);
    if (ok && polygon.hasSides) {
        const std::size_t bytes = polygon.sideMaterials.size() * sizeof(API_OverriddenAttribute);
        GSPtr block = BMAllocatePtr(static_cast<GSSize>(bytes), ALLOCATE_CLEAR, 0);
        ok = block != nullptr;
        if (ok) {
            std::memcpy(block, polygon.sideMaterials.data(), bytes);
            GSPtr old = reinterpret_cast<GSPtr>(memo.sideMaterials);
            BMKillPtr(&old);
            memo.sideMaterials = reinterpret_cast<API_OverriddenAttribute*>(block);
        }
    }
    return ok ? NoError : APIERR_MEMFULL;
}

// Removes the slots from..to (inclusive) from every slot list.
void EraseSlots(EditablePolygon& polygon, Int32 from, Int32 to)
{
    auto erase = [&](auto& list) {
        if (!list.empty())
            list.erase(list.begin() + from, list.begin() + to + 1);
    };
    erase(polygon.coords);
    erase(polygon.heights);
    erase(polygon.vertexIds);
    erase(polygon.edgeTrims);
    erase(polygon.sideMaterials);
}

// Copies slot from into slot to in every slot list.
void CopySlot(EditablePolygon& polygon, std::size_t from, std::size_t to)
{
    auto copy = [&](auto& list) {
        if (!list.empty())
            list[to] = list[from];
    };
    copy(polygon.coords);
    copy(polygon.heights);
    copy(polygon.vertexIds);
    copy(polygon.edgeTrims);
    copy(polygon.sideMaterials);
}

void InsertSlot(EditablePolygon& polygon, std::size_t at, const API_Coord& point, std::size_t likeSlot, UInt32 id)
{
    auto insertLike = [&](auto& list) {
        if (!list.empty()) {
            const auto like = list[likeSlot];
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), like);
        }
    };
    insertLike(polygon.heights);
    insertLike(polygon.edgeTrims);
    insertLike(polygon.sideMaterials);
    polygon.coords.insert(polygon.coords.begin() + static_cast<std::ptrdiff_t>(at), point);
    if (!polygon.vertexIds.empty())
        polygon.vertexIds.insert(polygon.vertexIds.begin() + static_cast<std::ptrdiff_t>(at), id);
}

void UpdateGreatestId(EditablePolygon& polygon)
{
    if (!polygon.vertexIds.empty())
        polygon.vertexIds[0] = polygon.NextId() - 1;
}

}  // namespace

// Ring subPolyIndex (2 and up: the outline stays) with its arcs; later slots move down.
GSErrCode HostElementMemoSubPolygonDelete(API_Token, API_ElementMemo* memo, Int32 subPolyIndex)
{
    EditablePolygon polygon;
    if (memo == nullptr || !ReadPolygon(*memo, polygon))
        return APIERR_BADPARS;
    if (subPolyIndex < 2 || static_cast<std::size_t>(subPolyIndex) > polygon.Rings())
        return APIERR_BADPARS;
    const auto k = static_cast<std::size_t>(subPolyIndex);
    const Int32 from = polygon.ends[k - 1] + 1;
    const Int32 to = polygon.ends[k];
    const Int32 removed = to - from + 1;
    try {
        EraseSlots(polygon, from, to);
        std::vector<API_PolyArc> kept;
        for (API_PolyArc arc : polygon.arcs) {
            if (arc.begIndex >= from && arc.begIndex <= to)
                continue;
            if (arc.begIndex > to) {
                arc.begIndex -= removed;
                arc.endIndex -= removed;
            }
            kept.push_back(arc);
        }
        polygon.arcs = std::move(kept);
        polygon.ends.erase(polygon.ends.begin() + static_cast<std::ptrdiff_t>(k));
        for (std::size_t r = k; r < polygon.ends.size(); ++r)
            polygon.ends[r] -= removed;
        UpdateGreatestId(polygon);
    } catch (const std::bad_alloc&) {
        return APIERR_MEMFULL;
    }
    return WritePolygon(polygon, *memo);
}

// One vertex of a ring that keeps at least three; the arcs that touched it go. Removing a
// ring's first vertex makes the next one first, and the closing slot repeats it.
GSErrCode HostElementMemoVertexDelete(API_Token, API_ElementMemo* memo, Int32 vertexIndex)
{
    EditablePolygon polygon;
    if (memo == nullptr || !ReadPolygon(*memo, polygon))
        return APIERR_BADPARS;
    const std::size_t ring = polygon.RingOf(vertexIndex);
    if (ring == 0)
        return APIERR_BADPARS;
    const Int32 first = polygon.ends[ring - 1] + 1;
    Int32 closing = polygon.ends[ring];
    if (closing - first < 4)
        return APIERR_IRREGULARPOLY;  // the ring would keep fewer than three points
    const Int32 slot = vertexIndex == closing ? first : vertexIndex;
    try {
        std::vector<API_PolyArc> kept;
        for (API_PolyArc arc : polygon.arcs) {
            if (arc.begIndex == slot || arc.endIndex == slot || (slot == first && arc.endIndex == closing))
                continue;
            if (arc.begIndex > slot)
                --arc.begIndex;
            if (arc.endIndex > slot)
                --arc.endIndex;
            kept.push_back(arc);
        }
        polygon.arcs = std::move(kept);
        EraseSlots(polygon, slot, slot);
        for (std::size_t r = ring; r < polygon.ends.size(); ++r)
            --polygon.ends[r];
        closing = polygon.ends[ring];
        CopySlot(polygon, static_cast<std::size_t>(first), static_cast<std::size_t>(closing));
        UpdateGreatestId(polygon);
    } catch (const std::bad_alloc&) {
        return APIERR_MEMFULL;
    }
    return WritePolygon(polygon, *memo);
}

// A new vertex at the slot (before the vertex there; the ring's closing slot adds it after the
// last one), with a new identifier and the settings of the edge it splits; an arc on that edge goes.
GSErrCode HostElementMemoVertexInsert(API_Token, API_ElementMemo* memo, Int32 vertexIndex, const API_Coord* coordinate)
{
    EditablePolygon polygon;
    if (memo == nullptr || coordinate == nullptr || !ReadPolygon(*memo, polygon))
        return APIERR_BADPARS;
    const std::size_t ring = polygon.RingOf(vertexIndex);
    if (ring == 0 || vertexIndex == polygon.ends[ring - 1] + 1)
        return APIERR_BADPARS;  // before a ring's first vertex is after its last: the closing slot says so
    try {
        const UInt32 id = polygon.NextId();
        std::vector<API_PolyArc> kept;
        for (API_PolyArc arc : polygon.arcs) {
            if (arc.begIndex < vertexIndex && arc.endIndex >= vertexIndex)
                continue;
            if (arc.begIndex >= vertexIndex)
                ++arc.begIndex;
            if (arc.endIndex >= vertexIndex)
                ++arc.endIndex;
            kept.push_back(arc);
        }
        polygon.arcs = std::move(kept);
        InsertSlot(polygon, static_cast<std::size_t>(vertexIndex), *coordinate, static_cast<std::size_t>(vertexIndex - 1), id);
        for (std::size_t r = ring; r < polygon.ends.size(); ++r)
            ++polygon.ends[r];
        UpdateGreatestId(polygon);
    } catch (const std::bad_alloc&) {
        return APIERR_MEMFULL;
    }
    return WritePolygon(polygon, *memo);
}

// The first ring of subPolygon (coordinates from slot 1, closed on its first point, arcs in its
// own slots) appended as a new hole, its vertices with new identifiers.
GSErrCode HostElementMemoSubPolygonInsert(API_Token, API_ElementMemo* memo, const API_ElementMemo* subPolygon)
{
    EditablePolygon polygon;
    EditablePolygon ring;
    if (memo == nullptr || subPolygon == nullptr || !ReadPolygon(*memo, polygon) || !ReadPolygon(*subPolygon, ring))
        return APIERR_BADPARS;
    const Int32 closing = ring.ends[1];
    if (closing < 4)
        return APIERR_IRREGULARPOLY;
    try {
        const Int32 offset = polygon.ends.back();
        UInt32 id = polygon.NextId();
        for (Int32 i = 1; i <= closing; ++i) {
            const auto at = polygon.coords.size();
            const API_Coord point = i == closing ? ring.coords[1] : ring.coords[static_cast<std::size_t>(i)];
            InsertSlot(polygon, at, point, at - 1, i == closing ? polygon.vertexIds.empty() ? 0 : polygon.vertexIds[static_cast<std::size_t>(offset) + 1] : id++);
            if (!polygon.heights.empty())
                polygon.heights[at] = ring.hasHeights ? ring.heights[static_cast<std::size_t>(i)] : 0.0;
        }
        for (const API_PolyArc& arc : ring.arcs)
            if (arc.begIndex >= 1 && arc.endIndex <= closing)
                polygon.arcs.push_back(API_PolyArc{arc.begIndex + offset, arc.endIndex + offset, arc.arcAngle});
        polygon.ends.push_back(offset + closing);
        UpdateGreatestId(polygon);
    } catch (const std::bad_alloc&) {
        return APIERR_MEMFULL;
    }
    return WritePolygon(polygon, *memo);
}

}  // namespace HostImplementation
