#pragma once

// The polygon of an element's memo split into rings. The host keeps one flat coordinate list
// (from index 1) with the index of each ring's closing coordinate and arcs that point into the
// flat list; answers speak of rings whose arcs count from the ring's own first coordinate.

#include "Records/Elements.hpp"

#include "GSRoot/MemoryHandles.hpp"

#include <vector>

// Every memo part the host has but the two highest bits and bit 30: what an element's whole
// memo is read with.
inline constexpr UInt64 kAllMemoParts = 0x3FFFFFFFBFFFFFFFull;

// Entries in a memo handle, from its size; 0 for none.
template <typename T>
USize MemoEntryCount(T* const* handle)
{
    if (handle == nullptr)
        return 0;
    return static_cast<USize>(BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle)) / static_cast<GSSize>(sizeof(T)));
}

struct PolygonData {
    std::vector<API_Coord> coordinates;  // in memo order, the closing coordinate included
    std::vector<API_PolyArc> arcs;       // begIndex and endIndex count from 1 within this ring
    std::vector<double> zValues;         // one per coordinate, only when asked for
};

// The outline first, then the holes; empty when the element has no polygon or the host refuses.
// With withZ, each ring also gets the memo's z value of every coordinate (0 where it has none).
// The memo is released on every path.
std::vector<PolygonData> GetPolygonsFromMemoCoords(const API_Guid& elementGuid, bool withZ = false);
