// Host operations that list and change the elements of the current database: element lists,
// changes through a change mask, and tool commands (draw order).

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"
#include "ops/MemoHandles.hpp"

#include <cstring>

namespace HostImplementation {

using DevHost::TheHost;

namespace {

// The draw index bring-to-front gives; the host's draw indices run from 1 to it.
constexpr Int32 kFrontDrawIndex = 15;

bool SameCoord(const API_Coord& a, const API_Coord& b)
{
    return a.x == b.x && a.y == b.y;
}

// The memo polygon that replaces the element's: its counts come from the handles themselves,
// every ring closed on its first point with at least three points.
bool TakePolygon(const API_ElementMemo& memo, HostModel::ElementMemo& taken, API_Polygon& counts)
{
    const std::size_t coordItems = ItemsIn(memo.coords);
    const std::size_t endItems = ItemsIn(memo.pends);
    if (coordItems < 5 || endItems < 2)
        return false;
    const API_Coord* coords = *memo.coords;
    const Int32* ends = *memo.pends;
    const auto coordCount = static_cast<Int32>(coordItems - 1);
    if (ends[0] != 0 || ends[endItems - 1] != coordCount)
        return false;
    for (std::size_t k = 1; k < endItems; ++k)
        if (Int64(ends[k]) - Int64(ends[k - 1]) < 4 || !SameCoord(coords[ends[k]], coords[ends[k - 1] + 1]))
            return false;
    const std::size_t arcCount = ItemsIn(memo.parcs);
    for (std::size_t a = 0; a < arcCount; ++a) {
        const API_PolyArc& arc = (*memo.parcs)[a];
        if (arc.begIndex < 1 || arc.endIndex != arc.begIndex + 1 || arc.endIndex > coordCount)
            return false;
    }
    taken.coords.assign(coords, coords + coordItems);
    taken.coords[0] = API_Coord{0, 0};
    taken.ringEnds.assign(ends, ends + endItems);
    taken.arcs.assign(arcCount > 0 ? *memo.parcs : nullptr, arcCount > 0 ? *memo.parcs + arcCount : nullptr);
    counts = API_Polygon{coordCount, static_cast<Int32>(endItems - 1), static_cast<Int32>(arcCount)};
    return true;
}

// What the host will not keep in a record, whatever the mask changed.
bool RecordIsUsable(const API_Element& record)
{
    if (record.header.typeID == API_DrawingID) {
        const API_DrawingType& drawing = record.drawing;
        return drawing.anchorPoint >= 0 && drawing.anchorPoint <= 8 && drawing.penTableUsageMode >= 0 &&
               drawing.penTableUsageMode <= 2;
    }
    return true;
}

}  // namespace

GSErrCode HostElementList(API_Token, const API_ElemType* type, GS::Array<API_Guid>* elements, UInt32 /*filterBits*/,
                          const API_Guid* /*renovationFilter*/)
{
    if (type == nullptr || elements == nullptr)
        return APIERR_BADPARS;
    const HostModel::Project& project = TheHost().project;
    const API_Guid database = project.CurrentElementDatabase();
    GS::Array<API_Guid> listed;
    for (const HostModel::Element& element : project.elements.All())
        if (element.database == database && (type->typeID == API_ZombieElemID || element.record.header.typeID == type->typeID))
            listed.Push(element.record.header.guid);
    *elements = std::move(listed);
    return NoError;
}

// Inside an undo step: the fields the mask marks take the record's values (the element's
// identity, type and memo flag stay the host's), and the memo parts memoMask names replace the
// element's. The element gets the changed record back.
GSErrCode HostElementChange(API_Token, API_Element* element, const API_Element* mask, const API_ElementMemo* memo, UInt64 memoMask,
                            bool /*withDel*/)
{
    DevHost::Host& host = TheHost();
    if (element == nullptr || mask == nullptr)
        return APIERR_BADPARS;
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    HostModel::Element* found = host.project.FindElementInCurrentDatabase(element->header.guid);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    if (element->header.typeID != found->record.header.typeID)
        return APIERR_BADPARS;

    API_Element changed = found->record;
    auto* target = reinterpret_cast<unsigned char*>(&changed);
    const auto* source = reinterpret_cast<const unsigned char*>(element);
    const auto* marks = reinterpret_cast<const unsigned char*>(mask);
    for (std::size_t i = 0; i < sizeof(API_Element); ++i)
        if (marks[i] == 0xFF)
            target[i] = source[i];
    const API_Elem_Head& kept = found->record.header;
    changed.header.typeID = kept.typeID;
    changed.header.guid = kept.guid;
    changed.header.hasMemo = kept.hasMemo;
    changed.header.modiStamp = kept.modiStamp + 1;
    if (!RecordIsUsable(changed))
        return APIERR_BADPARS;

    HostModel::ElementMemo newMemo = found->memo;
    if (memoMask != 0) {
        if (memo == nullptr || memoMask != APIMemoMask_Polygon)
            return APIERR_BADPARS;  // this host changes a memo's polygon only
        API_Polygon* counts = HostModel::PolygonCountsOf(changed);
        HostModel::ElementMemo polygon;
        API_Polygon taken{};
        if (counts == nullptr || !TakePolygon(*memo, polygon, taken))
            return APIERR_BADPARS;
        newMemo.coords = std::move(polygon.coords);
        newMemo.ringEnds = std::move(polygon.ringEnds);
        newMemo.arcs = std::move(polygon.arcs);
        *counts = taken;
        changed.header.hasMemo = true;
    } else if (API_Polygon* counts = HostModel::PolygonCountsOf(changed)) {
        *counts = *HostModel::PolygonCountsOf(found->record);  // the counts always describe the memo
    }
    found->record = changed;
    found->memo = std::move(newMemo);
    *element = changed;
    return NoError;
}

// 'OFR0' brings each element to the front: the front draw index, and drawn after every other
// element of that index.
GSErrCode HostElementsToolApply(API_Token, const GS::Array<API_Guid>* elements, GSType toolCode, Int32 /*reserved*/)
{
    DevHost::Host& host = TheHost();
    if (elements == nullptr || elements->IsEmpty())
        return APIERR_BADPARS;
    if (toolCode != MakeFourCharCode("OFR0"))
        return APIERR_BADPARS;
    for (const API_Guid& guid : *elements)
        if (host.project.FindElementInCurrentDatabase(guid) == nullptr)
            return APIERR_NOTFOUND;
    for (const API_Guid& guid : *elements) {
        HostModel::Element moved = *host.project.elements.Find(guid);
        moved.record.header.drwIndex = kFrontDrawIndex;
        host.project.elements.Remove(guid);
        host.project.elements.Add(std::move(moved));
    }
    return NoError;
}

}  // namespace HostImplementation
