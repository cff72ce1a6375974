// Host operations that list and change the elements of the current database: element lists and
// filters, changes through a change mask, tool commands (draw order, locks), deletion, and
// moves and rotations.

#include "Host.hpp"
#include "ops/ElementChecks.hpp"
#include "ops/HostOperationImplementations.hpp"
#include "Records/DrawOrder.hpp"
#include "model/ElementTransform.hpp"
#include "ops/MemoHandles.hpp"
#include "ops/ParameterLists.hpp"

#include <algorithm>
#include <cmath>

#include <cstring>
#include <utility>
#include <vector>

namespace HostImplementation {

using DevHost::TheHost;

namespace {

// The draw index bring-to-front gives; the host's draw indices run from 1 to it.
constexpr Int32 kFrontDrawIndex = 15;

bool SameCoord(const API_Coord& a, const API_Coord& b)
{
    return a.x == b.x && a.y == b.y;
}

// Every arc of the memo runs from one coordinate to the next.
bool ArcsJoinNeighbours(const API_ElementMemo& memo, std::size_t arcCount, Int32 coordCount)
{
    for (std::size_t a = 0; a < arcCount; ++a) {
        const API_PolyArc& arc = (*memo.parcs)[a];
        if (arc.begIndex < 1 || arc.endIndex != arc.begIndex + 1 || arc.endIndex > coordCount)
            return false;
    }
    return true;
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
    if (!ArcsJoinNeighbours(memo, arcCount, coordCount))
        return false;
    taken.coords.assign(coords, coords + coordItems);
    taken.coords[0] = API_Coord{0, 0};
    taken.ringEnds.assign(ends, ends + endItems);
    taken.arcs.assign(arcCount > 0 ? *memo.parcs : nullptr, arcCount > 0 ? *memo.parcs + arcCount : nullptr);
    counts = API_Polygon{coordCount, static_cast<Int32>(endItems - 1), static_cast<Int32>(arcCount)};
    return true;
}

// A polyline's points: one open ring of at least two points (entry 0 unused, no closing copy);
// each arc joins two neighbouring points.
bool TakeOpenPolygon(const API_ElementMemo& memo, HostModel::ElementMemo& taken, API_Polygon& counts)
{
    const std::size_t coordItems = ItemsIn(memo.coords);
    const std::size_t endItems = ItemsIn(memo.pends);
    if (coordItems < 3 || endItems != 2)
        return false;
    const auto coordCount = static_cast<Int32>(coordItems - 1);
    if ((*memo.pends)[0] != 0 || (*memo.pends)[1] != coordCount)
        return false;
    const std::size_t arcCount = ItemsIn(memo.parcs);
    if (!ArcsJoinNeighbours(memo, arcCount, coordCount))
        return false;
    taken.coords.assign(*memo.coords, *memo.coords + coordItems);
    taken.coords[0] = API_Coord{0, 0};
    taken.ringEnds = {0, coordCount};
    taken.arcs.assign(arcCount > 0 ? *memo.parcs : nullptr, arcCount > 0 ? *memo.parcs + arcCount : nullptr);
    counts = API_Polygon{coordCount, 1, static_cast<Int32>(arcCount)};
    return true;
}

// What the host will not keep in a record, whatever the mask changed.
// The fields the mask marks (its bytes 0xFF) take the source's values, one routine for every
// element type.
void ApplyChangeMask(API_Element& target, const API_Element& source, const API_Element& mask)
{
    auto* to = reinterpret_cast<unsigned char*>(&target);
    const auto* from = reinterpret_cast<const unsigned char*>(&source);
    const auto* marks = reinterpret_cast<const unsigned char*>(&mask);
    for (std::size_t i = 0; i < sizeof(API_Element); ++i)
        if (marks[i] == 0xFF)
            to[i] = from[i];
}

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

// The current database's own elements of the type (0: every type), in creation order, that
// pass the filter bits under the renovation filter (null: the active one).
GSErrCode HostElementList(API_Token, const API_ElemType* type, GS::Array<API_Guid>* elements, UInt32 filterBits,
                          const API_Guid* renovationFilter)
{
    if (type == nullptr || elements == nullptr)
        return APIERR_BADPARS;
    const HostModel::Project& project = TheHost().project;
    const API_Guid database = project.CurrentElementDatabase();
    const HostModel::ElementFilter filter(project, filterBits, renovationFilter != nullptr ? *renovationFilter : APINULLGuid);
    GS::Array<API_Guid> listed;
    for (const HostModel::Element& element : project.elements.All())
        if (element.database == database && (type->typeID == API_ZombieElemID || element.record.header.typeID == type->typeID) &&
            (filterBits == 0 || filter.Passes(element)))
            listed.Push(element.record.header.guid);
    *elements = std::move(listed);
    return NoError;
}

GSErrCode HostElementFilter(API_Token, const API_Guid* element, UInt32 filterBits, Int32 /*variation*/, const API_Guid* renovationFilter,
                            bool* passes)
{
    if (element == nullptr || passes == nullptr)
        return APIERR_BADPARS;
    *passes = false;
    const HostModel::Project& project = TheHost().project;
    const HostModel::Element* found = project.FindElementInCurrentDatabase(*element);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    *passes = HostModel::ElementFilter(project, filterBits, renovationFilter != nullptr ? *renovationFilter : APINULLGuid).Passes(*found);
    return NoError;
}

namespace {

// The memo parts beside the polygon that a change may replace, taken out of memoMask: a
// beam's holes (none when the memo holds no hole block), a mesh's heights with its polygon and
// its level lines as the changed record counts them, and a morph's body with its face surfaces.
GSErrCode TakeChangedMemoParts(const API_Element& changed, const API_ElementMemo& memo, UInt64& memoMask, HostModel::ElementMemo& newMemo)
{
    const API_ElemTypeID type = changed.header.typeID;
    if ((memoMask & APIMemoMask_BeamHole) != 0) {
        if (type != API_BeamID)
            return APIERR_BADPARS;
        const std::size_t count = ItemsIn(memo.beamHoles);
        std::vector<API_BeamHoleType> holes(count > 0 ? *memo.beamHoles : nullptr, count > 0 ? *memo.beamHoles + count : nullptr);
        for (const API_BeamHoleType& hole : holes)
            if (!std::isfinite(hole.centerX) || !std::isfinite(hole.centerZ) || !(hole.width > 0.0) || !std::isfinite(hole.width) ||
                !std::isfinite(hole.height) || (hole.holeType != 1 && !(hole.height > 0.0)))
                return APIERR_BADPARS;
        newMemo.beamHoles = std::move(holes);
        memoMask &= ~APIMemoMask_BeamHole;
    }
    if ((memoMask & (APIMemoMask_MeshPolyZ | APIMemoMask_MeshLevel)) != 0) {
        if (type != API_MeshID)
            return APIERR_BADPARS;
        const bool heights = (memoMask & APIMemoMask_MeshPolyZ) != 0;
        const bool levels = (memoMask & APIMemoMask_MeshLevel) != 0;
        HostModel::ElementMemo taken;
        if (heights) {
            if ((memoMask & APIMemoMask_Polygon) == 0 || ItemsIn(memo.coords) < 2)
                return APIERR_BADPARS;  // heights go with the polygon they belong to
            API_MeshType mesh = changed.mesh;
            mesh.poly.nCoords = static_cast<Int32>(ItemsIn(memo.coords) - 1);
            if (!levels)
                mesh.levelLines = API_MeshLevel{};
            if (!TakeMeshHeightsAndLevels(mesh, memo, taken))
                return APIERR_BADPARS;
            newMemo.meshPolyZ = std::move(taken.meshPolyZ);
        } else if (!TakeMeshLevelLinesOnly(changed.mesh.levelLines, memo, taken)) {
            return APIERR_BADPARS;
        }
        if (levels) {
            newMemo.meshLevelCoords = std::move(taken.meshLevelCoords);
            newMemo.meshLevelEnds = std::move(taken.meshLevelEnds);
        }
        memoMask &= ~(APIMemoMask_MeshPolyZ | APIMemoMask_MeshLevel);
    }
    if ((memoMask & (APIMemoMask_MorphBody | APIMemoMask_MorphMaterialMap)) != 0) {
        if (type != API_MorphID || memo.morphBody == nullptr)
            return APIERR_BADPARS;
        newMemo.morphBody = *memo.morphBody;
        const std::size_t count = ItemsIn(memo.morphMaterialMapTable);
        newMemo.morphMaterials.assign(count > 0 ? *memo.morphMaterialMapTable : nullptr,
                                      count > 0 ? *memo.morphMaterialMapTable + count : nullptr);
        memoMask &= ~(APIMemoMask_MorphBody | APIMemoMask_MorphMaterialMap);
    }
    return NoError;
}

}  // namespace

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
    ApplyChangeMask(changed, *element, *mask);
    const API_Elem_Head& kept = found->record.header;
    changed.header.typeID = kept.typeID;
    changed.header.guid = kept.guid;
    changed.header.hasMemo = kept.hasMemo;
    changed.header.modiStamp = kept.modiStamp + 1;
    if (!RecordIsUsable(changed))
        return APIERR_BADPARS;

    HostModel::ElementMemo newMemo = found->memo;
    if ((memoMask & APIMemoMask_AddPars) != 0) {
        if (memo == nullptr || !TakeElementParameters(host.project, *found, *memo, newMemo.parameters))
            return APIERR_BADPARS;
        memoMask &= ~APIMemoMask_AddPars;
    }
    if (memoMask != 0 && memo == nullptr)
        return APIERR_BADPARS;
    if (memoMask != 0)
        if (const GSErrCode err = TakeChangedMemoParts(changed, *memo, memoMask, newMemo); err != NoError)
            return err;
    if (memoMask != 0) {
        if (memoMask != APIMemoMask_Polygon)
            return APIERR_BADPARS;  // what is left is the polygon, or nothing this host changes
        API_Polygon* counts = HostModel::PolygonCountsOf(changed);
        HostModel::ElementMemo polygon;
        API_Polygon taken{};
        const bool open = changed.header.typeID == API_PolyLineID;
        if (counts == nullptr || !(open ? TakeOpenPolygon(*memo, polygon, taken) : TakePolygon(*memo, polygon, taken)))
            return APIERR_BADPARS;
        TakePolygonSlotData(*memo, polygon.coords.size(), polygon);
        newMemo.coords = std::move(polygon.coords);
        newMemo.ringEnds = std::move(polygon.ringEnds);
        newMemo.arcs = std::move(polygon.arcs);
        newMemo.vertexIds = std::move(polygon.vertexIds);
        newMemo.edgeTrims = std::move(polygon.edgeTrims);
        newMemo.sideMaterials = std::move(polygon.sideMaterials);
        *counts = taken;
        changed.header.hasMemo = true;
    } else if (API_Polygon* counts = HostModel::PolygonCountsOf(changed)) {
        *counts = *HostModel::PolygonCountsOf(found->record);  // the counts always describe the memo
    }
    // What the host would not make it does not keep either; a part is checked with its owner.
    if (!HostModel::IsSubElementType(changed.header.typeID))
        if (const GSErrCode refused = RefusalOfElement(host.project, changed, newMemo, host.project.elements.PartRecordsOf(changed.header.guid),
                                                       "HostElementChange");
            refused != NoError)
            return refused;
    host.project.elements.ReplaceRecord(*found, changed);
    found->memo = std::move(newMemo);
    *element = changed;
    DevHost::FireObservedElementEvent(host, ElementEvent_Change, changed.header);
    return NoError;
}

namespace {

bool IsOpening(API_ElemTypeID type)
{
    return type == API_WindowID || type == API_DoorID || type == API_SkylightID;
}

}  // namespace

// 'OFR0' brings each element to the front: the front draw index, and drawn after every other
// element of that index. 'OFR1' and 'OBA1' step the draw index by one (within 1 and the front
// index), 'ORST' resets it to its type's. Openings are drawn with their owner: the draw order
// tools refuse them, and a wall's openings follow its draw index. 'LOCK' and 'ULCK' set and
// clear the manual lock.
GSErrCode HostElementsToolApply(API_Token, const GS::Array<API_Guid>* elements, GSType toolCode, Int32 /*reserved*/)
{
    DevHost::Host& host = TheHost();
    if (elements == nullptr || elements->IsEmpty())
        return APIERR_BADPARS;
    const bool drawOrder = toolCode == APITool_BringToFront || toolCode == APITool_BringForward || toolCode == APITool_SendBackward ||
                           toolCode == APITool_ResetOrder;
    if (!drawOrder && toolCode != APITool_Lock && toolCode != APITool_Unlock)
        return APIERR_BADPARS;
    for (const API_Guid& guid : *elements) {
        const HostModel::Element* found = host.project.FindElementInCurrentDatabase(guid);
        if (found == nullptr)
            return APIERR_NOTFOUND;
        if (drawOrder && toolCode != APITool_BringToFront && IsOpening(found->record.header.typeID))
            return APIERR_BADPARS;
    }
    for (const API_Guid& guid : *elements) {
        HostModel::Element& element = *host.project.elements.Find(guid);
        Int32& drawIndex = element.record.header.drwIndex;
        if (toolCode == APITool_BringToFront) {
            drawIndex = kFrontDrawIndex;
        } else if (toolCode == APITool_BringForward) {
            drawIndex = std::min(drawIndex + 1, kFrontDrawIndex);
        } else if (toolCode == APITool_SendBackward) {
            drawIndex = std::max(drawIndex - 1, 1);
        } else if (toolCode == APITool_ResetOrder) {
            drawIndex = APIDefaultDrawIndex(element.record.header.typeID);
        } else {
            element.record.header.locked = toolCode == APITool_Lock;
        }
        ++element.record.header.modiStamp;
        // Moving the element takes it from its place: it is last touched through `element`.
        if (toolCode == APITool_BringToFront)
            host.project.elements.MoveToEnd(guid);
        if (drawOrder && toolCode != APITool_BringToFront && element.record.header.typeID == API_WallID)
        {
            std::vector<API_Guid> openings;
            for (const HostModel::Element& other : std::as_const(host.project.elements).All())
                if (IsOpening(other.record.header.typeID) && HostModel::OwnerOf(other.record) == guid)
                    openings.push_back(other.record.header.guid);
            for (const API_Guid& opening : openings)
                host.project.elements.Find(opening)->record.header.drwIndex = drawIndex;
        }
    }
    return NoError;
}

namespace {

// An element of the current database itself (a view does not delete or move the model's
// elements) that can be changed; the refusal otherwise.
GSErrCode ChangeableElement(const HostModel::Project& project, const API_Guid& guid, const HostModel::Element*& element)
{
    element = project.elements.Find(guid);
    if (element == nullptr || element->database != project.CurrentElementDatabase())
        return APIERR_NOTFOUND;
    if (!HostModel::IsEditableElement(project, *element))
        return APIERR_REFUSEDCMD;
    // A part goes and moves with its owner only.
    if (HostModel::IsSubElementType(element->record.header.typeID))
        return APIERR_BADPARS;
    return NoError;
}

}  // namespace

// Inside an undo step, all or nothing: each element goes with what it hosts and the section
// elements drawn of it.
GSErrCode HostElementsDelete(API_Token, const GS::Array<API_Guid>* elements)
{
    DevHost::Host& host = TheHost();
    if (elements == nullptr || elements->IsEmpty())
        return APIERR_BADPARS;
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    for (const API_Guid& guid : *elements) {
        const HostModel::Element* element = nullptr;
        if (const GSErrCode refusal = ChangeableElement(host.project, guid, element); refusal != NoError)
            return refusal;
    }
    std::vector<API_Elem_Head> removed;
    for (const API_Guid& guid : *elements)
        if (const HostModel::Element* element = host.project.elements.Find(guid))
            removed.push_back(element->record.header);
    host.project.elements.Remove(elements->AsStdVector());
    for (const API_Elem_Head& head : removed)
        DevHost::FireObservedElementEvent(host, ElementEvent_Delete, head);
    HostModel::ElementSelection& selection = host.project.viewState.selection;
    const std::vector<API_Guid> selected = selection.InOrder();
    for (const API_Guid& guid : selected)
        if (!host.project.elements.Contains(guid))
            selection.Remove(guid);
    return NoError;
}

// Inside an undo step, all or nothing: each element takes the template's fields the mask marks,
// then gets back its own geometry (HostModel::KeepElementGeometry); its memo stays its own, since
// that is where its outline and parameters lie.
GSErrCode HostElementsChangeFromTemplate(API_Token, const GS::Array<API_Guid>* elements, const API_Element* templateElement,
                                         const API_ElementMemo* /*templateMemo*/, const API_Element* mask)
{
    DevHost::Host& host = TheHost();
    if (elements == nullptr || elements->IsEmpty() || templateElement == nullptr || mask == nullptr)
        return APIERR_BADPARS;
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    std::vector<API_Element> changes;
    for (const API_Guid& guid : *elements) {
        const HostModel::Element* element = nullptr;
        if (const GSErrCode refusal = ChangeableElement(host.project, guid, element); refusal != NoError)
            return refusal;
        const API_Elem_Head& head = element->record.header;
        if (head.typeID != templateElement->header.typeID || head.variationID != templateElement->header.variationID)
            return APIERR_NOTFOUND;
        API_Element changed = element->record;
        ApplyChangeMask(changed, *templateElement, *mask);
        HostModel::KeepElementGeometry(element->record, changed);
        changed.header.modiStamp = head.modiStamp + 1;
        if (!RecordIsUsable(changed))
            return APIERR_BADPARS;
        if (const GSErrCode refused = RefusalOfElement(host.project, changed, element->memo, host.project.elements.PartRecordsOf(guid),
                                                       "HostElementsChangeFromTemplate");
            refused != NoError)
            return refused;
        changes.push_back(changed);
    }
    for (const API_Element& changed : changes) {
        host.project.elements.ReplaceRecord(*host.project.elements.Find(changed.header.guid), changed);
        DevHost::FireObservedElementEvent(host, ElementEvent_Change, changed.header);
    }
    return NoError;
}

namespace {

using HostModel::PlanMotion;

bool Finite(const API_Coord3D& c)
{
    return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z);
}

// The motion of an edit record; false for an edit this host does not make.
bool MotionOf(const API_EditPars& edit, PlanMotion& motion)
{
    if (!Finite(edit.origC) || !Finite(edit.begC) || !Finite(edit.endC))
        return false;
    if (edit.typeID == APIEdit_Drag) {
        motion.shift = API_Coord3D{edit.endC.x - edit.begC.x, edit.endC.y - edit.begC.y, edit.endC.z - edit.begC.z};
        return true;
    }
    if (edit.typeID == APIEdit_RotateZ) {
        const double bx = edit.begC.x - edit.origC.x;
        const double by = edit.begC.y - edit.origC.y;
        const double ex = edit.endC.x - edit.origC.x;
        const double ey = edit.endC.y - edit.origC.y;
        if (std::hypot(bx, by) < 1e-9 || std::hypot(ex, ey) < 1e-9)
            return false;  // no arc to turn along
        motion.centre = API_Coord{edit.origC.x, edit.origC.y};
        motion.angle = std::atan2(ey, ex) - std::atan2(by, bx);
        return true;
    }
    return false;
}

// Where a window or door dragged by itself ends up along its wall: the move's component along
// the wall shifts it, the lift raises its sill. False when it would leave the wall.
bool SlideOpening(const HostModel::Project& project, API_OpeningBaseType& opening, const PlanMotion& motion)
{
    const HostModel::Element* wall = project.elements.Find(opening.owner);
    if (wall == nullptr || wall->record.header.typeID != API_WallID)
        return false;
    const API_WallType& w = wall->record.wall;
    const double length = std::hypot(w.endC.x - w.begC.x, w.endC.y - w.begC.y);
    if (length < 1e-9)
        return false;
    const double along = (motion.shift.x * (w.endC.x - w.begC.x) + motion.shift.y * (w.endC.y - w.begC.y)) / length;
    const double location = opening.objLoc + along;
    if (location - opening.width / 2 < -1e-9 || location + opening.width / 2 > length + 1e-9)
        return false;
    opening.objLoc = location;
    opening.lower += motion.shift.z;
    return true;
}

// The element moved by the motion with what moves along with it: its parts and the objects and
// skylights it owns (openings keep their place in their wall).
void MoveWithHosted(HostModel::ElementStore& store, const API_Guid& guid, const PlanMotion& motion)
{
    HostModel::Element& element = *store.Find(guid);
    API_Element record = element.record;
    if (!HostModel::IsPlacedByOwner(record.header.typeID))
        HostModel::MoveElementGeometry(record, element.memo, motion);
    ++record.header.modiStamp;
    store.ReplaceRecord(element, record);
    const std::vector<API_Guid> hosted = store.HostedBy(guid);
    for (const API_Guid& child : hosted)
        MoveWithHosted(store, child, motion);
}

// A copy of the element and of everything it hosts, with new identifiers, in no group.
API_Guid CopyWithHosted(HostModel::ElementStore& store, const API_Guid& guid, const API_Guid& newOwner)
{
    HostModel::Element copy = *store.Find(guid);
    const API_Guid copyGuid = GSGuid2APIGuid(GS::Guid::Generate());
    copy.record.header.guid = copyGuid;
    copy.record.header.groupGuid = APINULLGuid;
    copy.record.header.modiStamp = 0;
    if (newOwner != APINULLGuid)
        HostModel::SetOwner(copy.record, newOwner);
    const std::vector<API_Guid> hosted = store.HostedBy(guid);
    // Parts come along in the copy's memo, with new identifiers from the store.
    for (const API_Element* part : store.PartRecordsOf(guid)) {
        API_Element record = *part;
        record.header.guid = APINULLGuid;
        record.header.groupGuid = APINULLGuid;
        copy.memo.subElements.push_back(record);
    }
    store.Add(std::move(copy));
    for (const API_Guid& child : hosted)
        if (!HostModel::IsSubElementType(store.Find(child)->record.header.typeID))
            CopyWithHosted(store, child, copyGuid);
    return copyGuid;
}

}  // namespace

// Inside an undo step, all or nothing: 'DRAG' moves each element by the edit's vector, 'ROTZ'
// turns it about the edit's centre. Without withDelete a copy is edited instead and the
// element stays. A window or door dragged by itself slides along its wall; turning one by itself
// is refused, as are parts and section elements.
GSErrCode HostElementsEdit(API_Token, const GS::Array<API_Neig>* elements, const API_EditPars* edit)
{
    DevHost::Host& host = TheHost();
    if (elements == nullptr || edit == nullptr || elements->IsEmpty())
        return APIERR_BADPARS;
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    PlanMotion motion;
    if (!MotionOf(*edit, motion))
        return APIERR_BADPARS;
    HostModel::Project& project = host.project;
    std::vector<API_Guid> edited;
    std::vector<API_Element> slid;  // the new records of openings dragged by themselves
    for (const API_Neig& neig : *elements) {
        const HostModel::Element* element = nullptr;
        if (const GSErrCode refusal = ChangeableElement(project, neig.guid, element); refusal != NoError)
            return refusal;
        if (std::find(edited.begin(), edited.end(), neig.guid) != edited.end())
            continue;
        const API_ElemTypeID type = element->record.header.typeID;
        if (type == API_SectElemID)
            return APIERR_BADPARS;
        if (type == API_WindowID || type == API_DoorID) {
            API_Element record = element->record;
            if (edit->typeID != APIEdit_Drag || !SlideOpening(project, record.window.openingBase, motion))
                return APIERR_BADPARS;
            slid.push_back(record);
        } else {
            API_Element record = element->record;
            HostModel::ElementMemo memo;
            if (!HostModel::MoveElementGeometry(record, memo, motion))
                return APIERR_BADPARS;
        }
        edited.push_back(neig.guid);
    }
    std::size_t nextSlid = 0;
    for (const API_Guid& guid : edited) {
        const API_Guid target = edit->withDelete ? guid : CopyWithHosted(project.elements, guid, APINULLGuid);
        HostModel::Element& element = *project.elements.Find(target);
        const API_ElemTypeID type = element.record.header.typeID;
        if (type == API_WindowID || type == API_DoorID) {
            API_Element record = slid[nextSlid++];
            record.header.guid = target;
            record.header.groupGuid = element.record.header.groupGuid;
            record.header.modiStamp = element.record.header.modiStamp + 1;
            project.elements.ReplaceRecord(element, record);
        } else {
            MoveWithHosted(project.elements, target, motion);
        }
    }
    // The moved originals; copies are new elements of the add-on's and fire nothing.
    if (edit->withDelete)
        for (const API_Guid& guid : edited)
            if (const HostModel::Element* element = project.elements.Find(guid))
                DevHost::FireObservedElementEvent(host, ElementEvent_Edit, element->record.header);
    return NoError;
}

}  // namespace HostImplementation
