/*
 * Copies an element's memo between the host's containers and the kit's handles, pointer blocks and
 * heap objects, in both directions. On the way out, HandOutMemo fills a zeroed local memo and
 * passes its pointers to the caller's memo only once the whole copy has succeeded; on failure
 * ReleaseMemoHandles frees the local one. On the way in, TakeSettingsMemo likewise builds a local
 * result and moves it over at the end. A new member therefore needs a line in the filling, the
 * taking over and the release. Sub-element members come from one table,
 * Records/SubElementKinds.def, included with a different macro for each job.
 */
#include "ops/MemoHandles.hpp"

#include "ops/ParameterLists.hpp"

#include <cstring>
#include <new>

namespace HostImplementation {

namespace {

// A zero-filled kit handle holding copies of the items; nullptr for none. False when memory ran out.
template <typename T>
bool CopyIntoHandle(const T* items, std::size_t count, T**& handle)
{
    // Cleared first, so that an empty list and a failed allocation both leave a null handle.
    handle = nullptr;
    if (count == 0)
        return true;
    // The handle is exactly as long as its items, because ItemsIn later derives the count from the
    // size: 5 items of 16 bytes make 80 bytes, and 80 / 16 gives 5 again.
    GSHandle raw = BMAllocateHandle(static_cast<GSSize>(count * sizeof(T)), ALLOCATE_CLEAR, 0);
    if (raw == nullptr)
        return false;
    // A bytewise copy, so T must be a plain record that owns nothing.
    std::memcpy(*raw, items, count * sizeof(T));
    handle = reinterpret_cast<T**>(raw);
    return true;
}

// The same into a block of the kit's pointer memory.
template <typename T>
bool CopyIntoBlock(const std::vector<T>& items, T*& block)
{
    block = nullptr;
    if (items.empty())
        return true;
    // ItemsIn works on handles only, so whoever reads this block must know its length from
    // elsewhere.
    block = static_cast<T*>(static_cast<void*>(BMAllocatePtr(static_cast<GSSize>(items.size() * sizeof(T)), ALLOCATE_CLEAR, 0)));
    if (block == nullptr)
        return false;
    std::memcpy(static_cast<void*>(block), items.data(), items.size() * sizeof(T));
    return true;
}

// Frees through a local copy of the handle because BMKillHandle wants the address of an untyped
// one; the caller's member is then nulled here, so a second release does not free it twice. It is
// also called on members that were never filled, and so counts on BMKillHandle accepting a null
// handle.
template <typename T>
void Kill(T**& handle)
{
    GSHandle raw = reinterpret_cast<GSHandle>(handle);
    BMKillHandle(&raw);
    handle = nullptr;
}

// The counterpart for pointer memory. A block from BMAllocatePtr has to go back through BMKillPtr,
// not through Kill.
template <typename T>
void KillBlock(T*& block)
{
    GSPtr raw = reinterpret_cast<GSPtr>(block);
    BMKillPtr(&raw);
    block = nullptr;
}

// Expects at least one paragraph, which the caller checks. Each paragraph record owns up to three
// handles of its own, for tabs, runs and line ends.
bool HandOutParagraphs(const std::vector<HostModel::Paragraph>& source, API_ElementMemo& memo)
{
    GSHandle raw = BMAllocateHandle(static_cast<GSSize>(source.size() * sizeof(API_ParagraphType)), ALLOCATE_CLEAR, 0);
    if (raw == nullptr)
        return false;
    // Attached before the inner handles are made, so that after a failure halfway
    // ReleaseMemoHandles can reach those already made. The cleared allocation keeps the handles of
    // paragraphs not yet reached null.
    memo.paragraphs = reinterpret_cast<API_ParagraphType**>(raw);
    for (std::size_t i = 0; i < source.size(); ++i) {
        const HostModel::Paragraph& from = source[i];
        API_ParagraphType& to = (*memo.paragraphs)[i];
        to.from = from.from;
        to.range = from.range;
        to.just = from.just;
        if (!CopyIntoHandle(from.tabs.data(), from.tabs.size(), to.tab) || !CopyIntoHandle(from.runs.data(), from.runs.size(), to.run) ||
            !CopyIntoHandle(from.eolPositions.data(), from.eolPositions.size(), to.eolPos))
            return false;
    }
    return true;
}

// The records of one kind of sub-element, each cut to that kind's record layout.
template <typename Record>
bool HandOutSubElements(const std::vector<const API_Element*>& subElements, API_ElemTypeID type, Record**& handle)
{
    std::vector<Record> records;
    for (const API_Element* part : subElements)
        if (part->header.typeID == type) {
            Record record;
            // Takes just the leading sizeof(Record) bytes of the element, so Record must be no
            // larger than API_Element and must match its layout from the start.
            std::memcpy(static_cast<void*>(&record), part, sizeof(Record));
            records.push_back(record);
        }
    // When no part is of this kind the handle stays null, and that counts as success.
    return CopyIntoHandle(records.data(), records.size(), handle);
}

// A segment grid: nodes and lines as they are, the items with their two lists gathered into one
// id list that each item names ranges of.
bool HandOutGrid(const HostModel::CurtainWallGrid& grid, API_ElementMemo& memo)
{
    std::vector<API_GridMeshItem> items;
    std::vector<UInt64> ids;
    for (const HostModel::CurtainWallGridItem& item : grid.items) {
        // The ranges are filled in below, with exclusive ends. If the first item has lists {7, 8}
        // and {9}, the ids become 7, 8, 9, its first range is 0 to 2 and its second 2 to 3; the
        // next item starts at 3. An empty list gives a range whose begin equals its end.
        API_GridMeshItem out{item.id, item.line1, item.line2, 0, 0, 0, 0};
        out.firstListBegin = static_cast<Int32>(ids.size());
        ids.insert(ids.end(), item.firstList.begin(), item.firstList.end());
        out.firstListEnd = out.secondListBegin = static_cast<Int32>(ids.size());
        ids.insert(ids.end(), item.secondList.begin(), item.secondList.end());
        out.secondListEnd = static_cast<Int32>(ids.size());
        items.push_back(out);
    }
    // Stops at the first failure. Handles made before it stay in the memo for the caller to
    // release.
    return CopyIntoHandle(grid.nodes.data(), grid.nodes.size(), memo.cWSegGridNodes) &&
           CopyIntoHandle(grid.lines.data(), grid.lines.size(), memo.cWSegGridLines) &&
           CopyIntoHandle(items.data(), items.size(), memo.cWSegGridItems) && CopyIntoHandle(ids.data(), ids.size(), memo.cWSegGridItemIds);
}

}  // namespace

// Passes pointers to the memo's own sub-elements, which stay valid because source is not changed
// during the call.
GSErrCode HandOutMemo(const HostModel::ElementMemo& source, UInt64 mask, API_ElementMemo& memo)
{
    std::vector<const API_Element*> parts;
    for (const API_Element& part : source.subElements)
        parts.push_back(&part);
    return HandOutMemo(source, parts, mask, memo);
}

GSErrCode HandOutMemo(const HostModel::ElementMemo& source, const std::vector<const API_Element*>& subElements, UInt64 mask,
                      API_ElementMemo& memo)
{
    API_ElementMemo fresh;
    // The release after a failure visits every member, including those no step has reached, so
    // they must be null from the start.
    ZeroFill(fresh);
    bool ok = true;
    // Memory can run out in two ways: kit allocations report it by returning null, while new, the
    // vectors and the strings throw. Both end up as ok being false.
    try {
        // One mask bit covers the six polygon arrays. Those that are empty in the source stay
        // null, which is not a failure.
        if ((mask & APIMemoMask_Polygon) != 0 && source.HasPolygon())
            ok = CopyIntoHandle(source.coords.data(), source.coords.size(), fresh.coords) &&
                 CopyIntoHandle(source.ringEnds.data(), source.ringEnds.size(), fresh.pends) &&
                 CopyIntoHandle(source.arcs.data(), source.arcs.size(), fresh.parcs) &&
                 CopyIntoHandle(source.vertexIds.data(), source.vertexIds.size(), fresh.vertexIDs) &&
                 CopyIntoHandle(source.edgeTrims.data(), source.edgeTrims.size(), fresh.edgeTrims) &&
                 CopyIntoBlock(source.sideMaterials, fresh.sideMaterials);
        // From here on each step tests ok first, so nothing more is allocated after a failure and
        // an earlier false is not overwritten.
        if (ok && (mask & APIMemoMask_MeshPolyZ) != 0)
            ok = CopyIntoHandle(source.meshPolyZ.data(), source.meshPolyZ.size(), fresh.meshPolyZ);
        if (ok && (mask & APIMemoMask_MeshLevel) != 0)
            ok = CopyIntoHandle(source.meshLevelCoords.data(), source.meshLevelCoords.size(), fresh.meshLevelCoords) &&
                 CopyIntoHandle(source.meshLevelEnds.data(), source.meshLevelEnds.size(), fresh.meshLevelEnds);
        // Made with new, so it is released with delete rather than as a kit handle.
        if (ok && (mask & APIMemoMask_TextContent) != 0 && source.textContent.has_value())
            fresh.textContent = new GS::UniString(*source.textContent);
        if (ok && (mask & APIMemoMask_Paragraph) != 0 && !source.paragraphs.empty())
            ok = HandOutParagraphs(source.paragraphs, fresh);
        if (ok && (mask & APIMemoMask_Picture) != 0 && !source.picture.empty())
            ok = CopyIntoHandle(source.picture.data(), source.picture.size(), fresh.pictHdl);
        if (ok && (mask & APIMemoMask_DrawingData) != 0 && !source.drawingContent.is_null()) {
            const std::string content = source.drawingContent.dump();
            // The text goes out without a terminating zero; its length is the size of the handle.
            ok = CopyIntoHandle(content.data(), content.size(), fresh.drawingData);
        }
        if (ok && (mask & APIMemoMask_BeamHole) != 0)
            ok = CopyIntoHandle(source.beamHoles.data(), source.beamHoles.size(), fresh.beamHoles);
        if (ok && (mask & APIMemoMask_MorphBody) != 0 && source.morphBody.has_value())
            fresh.morphBody = new Modeler::MeshBody(*source.morphBody);
        if (ok && (mask & APIMemoMask_MorphMaterialMap) != 0)
            ok = CopyIntoHandle(source.morphMaterials.data(), source.morphMaterials.size(), fresh.morphMaterialMapTable);
// Each row of the table becomes one masked call that collects the sub-elements of that row's type
// into that row's member.
#define SUB_ELEMENT_KIND(member, type, Record, kindMask) \
    if (ok && (mask & kindMask) != 0)                   \
        ok = HandOutSubElements(subElements, type, fresh.member);
#include "Records/SubElementKinds.def"
#undef SUB_ELEMENT_KIND
        if (ok && (mask & APIMemoMask_DimElems) != 0)
            ok = CopyIntoHandle(source.dimensionWitnesses.data(), source.dimensionWitnesses.size(), fresh.dimElems);
        if (ok && (mask & APIMemoMask_AddPars) != 0)
            ok = HandOutParameters(source.parameters, fresh.params);
        if (ok && (mask & APIMemoMask_CWSegGridMesh) != 0 && source.segmentGrid.has_value())
            ok = HandOutGrid(*source.segmentGrid, fresh);
        if (ok && (mask & APIMemoMask_CWallPanels) != 0)
            ok = CopyIntoHandle(source.panelGridTable.data(), source.panelGridTable.size(), fresh.cWallPanelGridIDTable);
        if (ok && (mask & APIMemoMask_SectionSegment) != 0)
            ok = CopyIntoBlock(source.sectionMainCoords, fresh.sectionMainCoords) && CopyIntoBlock(source.sectionDepthCoords, fresh.sectionDepthCoords);
        if (ok && (mask & APIMemoMask_IntElevSegments) != 0)
            ok = CopyIntoBlock(source.intElevCoords, fresh.intElevCoords) && CopyIntoBlock(source.intElevSegments, fresh.intElevSegments);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    // The caller's memo has not been touched yet, so releasing the local one undoes everything.
    if (!ok) {
        ReleaseMemoHandles(fresh);
        return APIERR_MEMFULL;
    }
    // Only the parts handed out replace what the caller's memo held.
    auto take = [](auto*& target, auto* handed) {
        if (handed != nullptr)
            target = handed;
    };
    take(memo.coords, fresh.coords);
    take(memo.pends, fresh.pends);
    take(memo.parcs, fresh.parcs);
    take(memo.vertexIDs, fresh.vertexIDs);
    take(memo.edgeTrims, fresh.edgeTrims);
    take(memo.sideMaterials, fresh.sideMaterials);
    take(memo.meshPolyZ, fresh.meshPolyZ);
    take(memo.meshLevelCoords, fresh.meshLevelCoords);
    take(memo.meshLevelEnds, fresh.meshLevelEnds);
    take(memo.textContent, fresh.textContent);
    take(memo.paragraphs, fresh.paragraphs);
    take(memo.pictHdl, fresh.pictHdl);
    take(memo.drawingData, fresh.drawingData);
    take(memo.beamHoles, fresh.beamHoles);
    // The memo owns its morph body, so the old one is deleted before the new pointer takes its
    // place.
    if (fresh.morphBody != nullptr) {
        delete memo.morphBody;
        memo.morphBody = fresh.morphBody;
    }
    take(memo.morphMaterialMapTable, fresh.morphMaterialMapTable);
    take(memo.dimElems, fresh.dimElems);
#define SUB_ELEMENT_KIND(member, type, Record, kindMask) take(memo.member, fresh.member);
#include "Records/SubElementKinds.def"
#undef SUB_ELEMENT_KIND
    take(memo.params, fresh.params);
    take(memo.cWSegGridNodes, fresh.cWSegGridNodes);
    take(memo.cWSegGridLines, fresh.cWSegGridLines);
    take(memo.cWSegGridItems, fresh.cWSegGridItems);
    take(memo.cWSegGridItemIds, fresh.cWSegGridItemIds);
    take(memo.cWallPanelGridIDTable, fresh.cWallPanelGridIDTable);
    // Pointer blocks replace what the memo held, which is freed.
    auto takeBlock = [](auto*& target, auto* handed) {
        // The old block is really freed, so these members must come in either null or pointing to
        // live kit memory; an uninitialised memo must not be passed.
        if (handed != nullptr) {
            KillBlock(target);
            target = handed;
        }
    };
    takeBlock(memo.sectionMainCoords, fresh.sectionMainCoords);
    takeBlock(memo.sectionDepthCoords, fresh.sectionDepthCoords);
    takeBlock(memo.intElevCoords, fresh.intElevCoords);
    takeBlock(memo.intElevSegments, fresh.intElevSegments);
    return NoError;
}

// Expects slots to be at least 1, since slot 0 is written whenever a part is present.
void TakePolygonSlotData(const API_ElementMemo& memo, std::size_t slots, HostModel::ElementMemo& taken)
{
    taken.vertexIds.clear();
    taken.edgeTrims.clear();
    taken.sideMaterials.clear();
    // A handle that is too short counts as absent and a longer one is cut: with 5 slots, 4
    // identifiers give an empty list and 6 give the first 5.
    if (ItemsIn(memo.vertexIDs) >= slots)
        taken.vertexIds.assign(*memo.vertexIDs, *memo.vertexIDs + slots);
    if (ItemsIn(memo.edgeTrims) >= slots) {
        taken.edgeTrims.assign(*memo.edgeTrims, *memo.edgeTrims + slots);
        // Slot 0 belongs to no real vertex or edge, so it gets a fixed value instead of whatever
        // the memo carried there.
        taken.edgeTrims[0] = API_EdgeTrim{0, 0.0};
    }
    if (memo.sideMaterials != nullptr) {
        taken.sideMaterials.assign(memo.sideMaterials, memo.sideMaterials + slots);
        taken.sideMaterials[0] = API_OverriddenAttribute{false, 0};
    }
}

void ReleaseMemoHandles(API_ElementMemo& memo)
{
    Kill(memo.coords);
    Kill(memo.pends);
    Kill(memo.parcs);
    Kill(memo.vertexIDs);
    Kill(memo.edgeTrims);
    KillBlock(memo.sideMaterials);
    KillBlock(memo.sectionMainCoords);
    KillBlock(memo.sectionDepthCoords);
    KillBlock(memo.intElevCoords);
    KillBlock(memo.intElevSegments);
    Kill(memo.meshPolyZ);
    Kill(memo.meshLevelCoords);
    Kill(memo.meshLevelEnds);
    delete memo.textContent;
    memo.textContent = nullptr;
    // The inner handles go first, because they can be reached only through the paragraph array.
    // Without paragraphs ItemsIn gives 0 and the loop does not run.
    for (std::size_t i = 0; i < ItemsIn(memo.paragraphs); ++i) {
        API_ParagraphType& paragraph = (*memo.paragraphs)[i];
        Kill(paragraph.tab);
        Kill(paragraph.run);
        Kill(paragraph.eolPos);
    }
    Kill(memo.paragraphs);
    Kill(memo.pictHdl);
    Kill(memo.drawingData);
    Kill(memo.beamHoles);
    delete memo.morphBody;
    memo.morphBody = nullptr;
    Kill(memo.morphMaterialMapTable);
    Kill(memo.dimElems);
// Uses the same table as the handing out, so a kind added there is released too.
#define SUB_ELEMENT_KIND(member, type, Record, kindMask) Kill(memo.member);
#include "Records/SubElementKinds.def"
#undef SUB_ELEMENT_KIND
    ReleaseParameters(memo.params);
    Kill(memo.cWSegGridNodes);
    Kill(memo.cWSegGridLines);
    Kill(memo.cWSegGridItems);
    Kill(memo.cWSegGridItemIds);
    Kill(memo.cWallPanelGridIDTable);
}

namespace {

template <typename T>
void CopyOutOf(T* const* handle, std::vector<T>& items)
{
    const std::size_t count = ItemsIn(handle);
    // A count of 0 may mean a null handle, which must not be dereferenced; the empty range then
    // just clears the list.
    items.assign(count > 0 ? *handle : nullptr, count > 0 ? *handle + count : nullptr);
}

// The way back from HandOutSubElements. Parts are appended kind by kind in the order of the table,
// so their order across kinds may differ from the original one.
template <typename Record>
void TakeSubElements(Record* const* handle, API_ElemTypeID type, std::vector<API_Element>& parts)
{
    for (std::size_t i = 0; i < ItemsIn(handle); ++i) {
        API_Element part;
        // A record can be shorter than API_Element; the bytes beyond it stay zero.
        ZeroFill(part);
        std::memcpy(&part, &(*handle)[i], sizeof(Record));
        // The type comes from the member the record was found in, whatever its own header says.
        part.header.typeID = type;
        parts.push_back(part);
    }
}

}  // namespace

// Paragraphs, picture, drawing data, the segment grid and the section coordinates are not read. As
// taken is replaced as a whole on success, it does not keep earlier values for them.
bool TakeSettingsMemo(const API_ElementMemo& memo, HostModel::ElementMemo& taken)
{
    HostModel::ElementMemo result;
    CopyOutOf(memo.coords, result.coords);
    CopyOutOf(memo.pends, result.ringEnds);
    CopyOutOf(memo.parcs, result.arcs);
    // The slot data is sized by the coordinates, so it is read only when there are some; this also
    // meets the need of TakePolygonSlotData for at least one slot.
    if (!result.coords.empty()) {
        result.coords[0] = API_Coord{0, 0};
        TakePolygonSlotData(memo, result.coords.size(), result);
    }
    CopyOutOf(memo.meshPolyZ, result.meshPolyZ);
    CopyOutOf(memo.meshLevelCoords, result.meshLevelCoords);
    CopyOutOf(memo.meshLevelEnds, result.meshLevelEnds);
    if (memo.textContent != nullptr)
        result.textContent = memo.textContent->ToU16String();
    CopyOutOf(memo.beamHoles, result.beamHoles);
    if (memo.morphBody != nullptr)
        result.morphBody = *memo.morphBody;
    CopyOutOf(memo.morphMaterialMapTable, result.morphMaterials);
    CopyOutOf(memo.dimElems, result.dimensionWitnesses);
#define SUB_ELEMENT_KIND(member, type, Record, kindMask) TakeSubElements(memo.member, type, result.subElements);
#include "Records/SubElementKinds.def"
#undef SUB_ELEMENT_KIND
    // A failure here drops the local result and leaves taken as it was.
    if (memo.params != nullptr && !TakeParameters(memo.params, result.parameters))
        return false;
    taken = std::move(result);
    return true;
}

}  // namespace HostImplementation
