#pragma once

// The element memo as the add-on sees it: the host's containers copied into kit handles, and
// every handle of a memo released.

#include "model/Elements.hpp"

#include "GSRoot/MemoryHandles.hpp"

#include <vector>

namespace HostImplementation {

// Copies the parts the mask names into fresh handles of the memo; the records of the element's
// sub-elements go into one block per kind. When memory runs out nothing stays handed out and
// the answer is APIERR_MEMFULL.
GSErrCode HandOutMemo(const HostModel::ElementMemo& source, const std::vector<const API_Element*>& subElements, UInt64 mask,
                      API_ElementMemo& memo);
// The same for an element outside the store, whose memo carries its sub-elements.
GSErrCode HandOutMemo(const HostModel::ElementMemo& source, UInt64 mask, API_ElementMemo& memo);

// The vertex identifiers, edge trims and side surfaces a memo holds beside its polygon of
// slots coordinate slots (slot 0 included); a part the memo lacks stays empty. The side surface
// block carries no size: the caller's counts say how far it reaches.
void TakePolygonSlotData(const API_ElementMemo& memo, std::size_t slots, HostModel::ElementMemo& taken);

// A mesh's heights (one per coordinate of the record's polygon) and the level lines the record
// counts, checked and copied out of the memo; false when they do not fit the counts. The other
// takes the level lines alone.
bool TakeMeshHeightsAndLevels(const API_MeshType& mesh, const API_ElementMemo& memo, HostModel::ElementMemo& taken);
bool TakeMeshLevelLinesOnly(const API_MeshLevel& lines, const API_ElementMemo& memo, HostModel::ElementMemo& taken);

// What a memo handed in as a tool's settings holds (defaults, favourites), copied as it stands:
// polygon, mesh levels, text, beam holes, morph body, dimension witnesses, the parts' records and
// the parameters.
// False when the parameter records cannot be taken.
bool TakeSettingsMemo(const API_ElementMemo& memo, HostModel::ElementMemo& taken);

// Releases every handle of the memo and nulls its members.
void ReleaseMemoHandles(API_ElementMemo& memo);

// The number of whole items of type T a handle holds (0 for none).
template <typename T>
std::size_t ItemsIn(T* const* handle)
{
    if (handle == nullptr)
        return 0;
    return static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle))) / sizeof(T);
}

}  // namespace HostImplementation
