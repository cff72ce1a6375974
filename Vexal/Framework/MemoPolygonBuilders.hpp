#pragma once

// Builders of memo polygons from the polygon members of a request item (coordinate lists, arc
// lists, hole lists), and the reshaping of a slab's polygon in place.
//
// The host's memo polygon: coordinates from slot 1 (slot 0 holds nothing), each contour closed
// by repeating its first point, the contour ends (entry 0 is 0, entry k the closing slot of
// contour k, the outline first), arcs between coordinate slots; per slot, where the element has
// them, heights, vertex identifiers (slot 0 the greatest one), edge trims and side surfaces. The
// element record keeps the counts. Request arcs count from 0 within their own contour.
//
// A builder answers an optional message (empty on success); the caller adds its own prefix and
// code. The handles it makes belong to the memo, which the caller releases.

#include "GSRoot/Array.hpp"
#include "GSRoot/MemoryHandles.hpp"
#include "GSRoot/ObjectState.hpp"
#include "GSRoot/Optional.hpp"
#include "GSRoot/UniString.hpp"
#include "Records/Elements.hpp"

#include <limits>

// Whole entries of type T a memo handle holds; 0 for none.
template <typename T>
Int32 MemoHandleEntries(T* const* handle)
{
    if (handle == nullptr)
        return 0;
    const GSSize entries = BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle)) / static_cast<GSSize>(sizeof(T));
    constexpr GSSize most = std::numeric_limits<Int32>::max();
    return static_cast<Int32>(entries > most ? most : entries);
}

// Releases a memo handle and nulls it; nothing for none.
template <typename T>
void ReleaseMemoHandle(T**& handle)
{
    GSHandle raw = reinterpret_cast<GSHandle>(handle);
    BMKillHandle(&raw);
    handle = nullptr;
}

// A new zero-filled memo handle of entries items; nullptr when memory ran out.
template <typename T>
T** AllocateMemoHandle(Int32 entries)
{
    return reinterpret_cast<T**>(BMAllocateHandle(static_cast<GSSize>(entries) * static_cast<GSSize>(sizeof(T)), ALLOCATE_CLEAR, 0));
}

// The arcs whose "begIndex" and "endIndex" read as integers and "arcAngle" as a number, their
// indices raised by the offset; the others are skipped. The indices must have passed
// ArcsWithinContour.
GS::Array<API_PolyArc> GetPolyArcsFromObjectStates(const GS::Array<GS::ObjectState>& arcs, Int32 offset);

// Whether every arc that GetPolyArcsFromObjectStates would take names positions 0 to lastIndex of
// its own contour: for a closed contour of n points lastIndex is n (its closing point), for an
// open polyline n - 1. An index outside would be raised past its contour into the next one, or
// past the range of the memo's indices.
bool ArcsWithinContour(const GS::Array<GS::ObjectState>& arcs, Int32 lastIndex);

// The message for an arc that fails ArcsWithinContour.
extern const char* const kArcIndexOutOfRange;

// Where the next contour goes, carried from one contour to the next.
struct ContourCursor {
    Int32 nextSlot = 1;
    Int32 arcCount = 0;
    Int32 contourCount = 1;
};

// Writes one contour from the cursor's slot on and closes it: the coordinates, per slot the
// edge trim's side type and the side surface when given, the height from each point's "z" when
// the memo has heights, the slot number as vertex identifier when withVertexIds and the memo has
// identifiers; then the contour's end and its arcs. The handles must be large enough: a slot
// past a handle's end is not written.
void AppendContourWithVertexData(const GS::Array<GS::ObjectState>& coordinates, const GS::Array<GS::ObjectState>& arcs,
                                 ContourCursor& cursor, API_ElementMemo& memo, const GS::Optional<Int16>& edgeTrimSideType,
                                 const GS::Optional<API_OverriddenAttribute>& sideMaterial, bool withVertexIds);

// The same with coordinates, contour ends and arcs only.
void AppendContourToMemo(const GS::Array<GS::ObjectState>& coordinates, const GS::Array<GS::ObjectState>& arcs,
                         ContourCursor& cursor, API_ElementMemo& memo);

// An open polyline: n points in slots 1 to n (not closed), one contour ending at n, the arcs
// raised by 1; the counts become (n, 1, arcs). New handles replace the memo's. An arc outside
// the points answers kArcIndexOutOfRange before the memo is touched.
GS::Optional<GS::UniString> FillPolylineMemo(const GS::Array<GS::ObjectState>& coordinates, const GS::Array<GS::ObjectState>& arcs, API_Polygon& counts,
                      API_ElementMemo& memo);

// A slab's outline and holes, with edge trims of side type 0, the slab's side surface on every
// edge and vertex identifiers.
GS::Optional<GS::UniString> FillSlabPolygonMemo(API_SlabType& slab, API_ElementMemo& memo, const GS::Array<GS::ObjectState>& outline,
                                                const GS::Array<GS::ObjectState>& outlineArcs, const GS::Array<GS::ObjectState>& holes);

// A mesh's outline and holes with a height per slot from each point's "z".
GS::Optional<GS::UniString> FillMeshPolygonMemo(API_MeshType& mesh, API_ElementMemo& memo, const GS::Array<GS::ObjectState>& outline,
                                                const GS::Array<GS::ObjectState>& outlineArcs, const GS::Array<GS::ObjectState>& holes);

// A manual zone's outline and holes (no heights, identifiers, edge trims or side surfaces).
GS::Optional<GS::UniString> FillZonePolygonMemo(API_ZoneType& zone, API_ElementMemo& memo, const GS::Array<GS::ObjectState>& outline,
                                                const GS::Array<GS::ObjectState>& outlineArcs, const GS::Array<GS::ObjectState>& holes);

// The level lines: each {"coordinates": [{"x", "y", "z"}, ...]}; a line without readable points
// is skipped.
void FillMeshLevelLinesMemo(API_MeshType& mesh, API_ElementMemo& memo, const GS::Array<GS::ObjectState>& levelLines);

// A single-plane roof's polygon (no heights, no identifiers).
GS::Optional<GS::UniString> FillPlaneRoofPolygonMemo(API_RoofType& roof, API_ElementMemo& memo, const GS::Array<GS::ObjectState>& outline,
                                                     const GS::Array<GS::ObjectState>& outlineArcs, const GS::Array<GS::ObjectState>& holes);

// A multi-plane roof's pivot polygon; the eaves overhang mode becomes 1. This host keeps the
// pivot polygon in the memo's polygon.
GS::Optional<GS::UniString> FillPolyRoofPolygonMemo(API_RoofType& roof, API_ElementMemo& memo, const GS::Array<GS::ObjectState>& outline,
                                                    const GS::Array<GS::ObjectState>& outlineArcs, const GS::Array<GS::ObjectState>& holes);

// Reshapes the slab polygon the memo holds through the host's memo edits: the holes removed,
// the outline's point count brought to the new one, the new points written, then the new holes
// inserted and every edge given side type 0 and the side surface. On a message after the holes
// were removed the memo is left part changed; the caller does not write it back.
GS::Optional<GS::UniString> ApplySlabPolygonChange(API_ElementMemo& memo, const GS::Optional<API_AttributeIndex>& sideMaterial,
                                                   const GS::Array<GS::ObjectState>& outline, const GS::Array<GS::ObjectState>& outlineArcs,
                                                   const GS::Array<GS::ObjectState>& holes);
