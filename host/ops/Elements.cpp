// Host operations of the elements: records, headers, memos and element IDs. Records, headers
// and memos are found in the current database only.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"
#include "ops/MemoHandles.hpp"

namespace HostImplementation {

using DevHost::TheHost;

// The guid in the caller's record is the input, and on success the whole record is overwritten.
// The mask is ignored, and on an error the record stays as it was.
GSErrCode HostElementGet(API_Token, API_Element* element, UInt32 /*mask*/)
{
    if (element == nullptr)
        return APIERR_BADPARS;
    const HostModel::Element* found = TheHost().project.FindElementInCurrentDatabase(element->header.guid);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    *element = found->record;
    return NoError;
}

// Works as HostElementGet does, with the guid read from the header that is then replaced.
GSErrCode HostElementHeaderGet(API_Token, API_Elem_Head* head)
{
    if (head == nullptr)
        return APIERR_BADPARS;
    const HostModel::Element* found = TheHost().project.FindElementInCurrentDatabase(head->guid);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    *head = found->record.header;
    return NoError;
}

namespace {

// What a curtain wall segment or panel shows of what its curtain wall keeps for it: a segment
// its grid; a panel its outline (as its polygon) and the curtain wall's panel grid table.
HostModel::ElementMemo CurtainWallPartMemo(const HostModel::Project& project, const HostModel::Element& part)
{
    // The view is a copy, so filling it below leaves the part's stored memo unchanged.
    HostModel::ElementMemo view = part.memo;
    const HostModel::Element* owner = project.elements.Find(part.record.subElement.owner);
    if (owner == nullptr)
        return view;
    const HostModel::ElementMemo& kept = owner->memo;
    // The position counts the owner's parts of the same type, and that count is the index into the
    // kept lists. With the parts segment, panel, segment, panel, the last panel has position 1 and
    // reads panelCells[1].
    std::size_t position = 0;
    std::size_t panel = 0;
    for (const API_Element* record : project.elements.PartRecordsOf(owner->record.header.guid)) {
        if (record->header.typeID != part.record.header.typeID)
            continue;
        // Each panel that has kept cells adds its rows, not just the one asked for, so the loop
        // must run on after the wanted part is found.
        if (record->header.typeID == API_CurtainWallPanelID && panel < kept.panelCells.size()) {
            for (UInt64 item : kept.panelCells[panel].gridItems)
                view.panelGridTable.push_back(API_CWPanelGridIDTable{record->header.guid, item});
            ++panel;
        }
        if (record->header.guid == part.record.header.guid) {
            if (part.record.header.typeID == API_CurtainWallSegmentID && position < kept.segmentGrids.size())
                view.segmentGrid = kept.segmentGrids[position];
            if (part.record.header.typeID == API_CurtainWallPanelID && position < kept.panelCells.size() &&
                !kept.panelCells[position].outline.empty()) {
                // Coordinates count from index 1, so a dummy point comes first and replaces any
                // earlier outline. An outline of 4 points gives 5 coordinates and the ring ends
                // {0, 4}.
                view.coords.assign(1, API_Coord{0, 0});
                view.coords.insert(view.coords.end(), kept.panelCells[position].outline.begin(), kept.panelCells[position].outline.end());
                view.ringEnds = {0, static_cast<Int32>(view.coords.size() - 1)};
            }
        }
        ++position;
    }
    return view;
}

}  // namespace

GSErrCode HostElementMemoGet(API_Token, const API_Guid* guid, API_ElementMemo* memo, UInt64 mask)
{
    if (guid == nullptr || memo == nullptr)
        return APIERR_BADPARS;
    const HostModel::Project& project = TheHost().project;
    const HostModel::Element* found = project.FindElementInCurrentDatabase(*guid);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    const API_ElemTypeID type = found->record.header.typeID;
    // These two types get a memo assembled for the call and an empty part list; other types hand
    // out their stored memo together with their part records.
    if (type == API_CurtainWallSegmentID || type == API_CurtainWallPanelID)
        return HandOutMemo(CurtainWallPartMemo(project, *found), {}, mask, *memo);
    return HandOutMemo(found->memo, project.elements.PartRecordsOf(*guid), mask, *memo);
}

// Releases the handles inside the memo; the memo structure itself stays the caller's.
GSErrCode HostElementMemoDispose(API_Token, API_ElementMemo* memo)
{
    if (memo == nullptr)
        return APIERR_BADPARS;
    ReleaseMemoHandles(*memo);
    return NoError;
}

// Searches the whole store, so an element outside the current database is found as well, unlike in
// the record, header and memo operations.
GSErrCode HostElementIdTextGet(API_Token, const API_Guid* guid, GS::UniString* elementId)
{
    if (guid == nullptr || elementId == nullptr)
        return APIERR_BADPARS;
    const HostModel::Element* found = TheHost().project.elements.Find(*guid);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    *elementId = GS::UniString(found->elementId.c_str(), CC_UTF8);
    return NoError;
}

// Searches the whole store like the getter. The text is kept as UTF-8, which the getter decodes
// again, and an empty ID is accepted.
GSErrCode HostElementIdTextSet(API_Token, const API_Guid* guid, const GS::UniString* elementId)
{
    if (guid == nullptr || elementId == nullptr)
        return APIERR_BADPARS;
    HostModel::Element* found = TheHost().project.elements.Find(*guid);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    found->elementId = elementId->ToUtf8();
    return NoError;
}

}  // namespace HostImplementation
