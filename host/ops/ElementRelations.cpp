// Host operations of how elements hang together: the relations the project keeps for walls,
// beams, zones, openings, roofs and shells, and the elements an owner hosts.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"
#include "ops/MemoHandles.hpp"

#include <cstring>
#include <memory>

namespace HostImplementation {

using DevHost::TheHost;

namespace {

// Whether a related element is of the wanted type (0: any); unknown elements are left out.
class RelatedFilter {
public:
    // The store is held by reference, so a filter must not outlive it. A wanted type of
    // API_ZombieElemID switches the type test off in both methods.
    RelatedFilter(const HostModel::ElementStore& store, API_ElemTypeID wanted) : store_(store), wanted_(wanted) {}

    // The lookup comes first, so a guid the store does not hold fails even when any type is
    // wanted. ZoneRelation relies on this: after a true answer it dereferences the result of Find
    // without testing it.
    bool Wants(const API_Guid& guid) const
    {
        const HostModel::Element* element = store_.Find(guid);
        return element != nullptr && (wanted_ == API_ZombieElemID || element->record.header.typeID == wanted_);
    }
    // Answers for a type alone, where the kind of the related elements is already known. The
    // opening relation asks it once for API_ZoneID instead of testing each room.
    bool WantsType(API_ElemTypeID type) const { return wanted_ == API_ZombieElemID || wanted_ == type; }

private:
    const HostModel::ElementStore& store_;
    API_ElemTypeID wanted_;
};

// Keeps the order of the stored list and leaves out connections the filter turns down, so the
// counts handed to callers are those after filtering.
std::vector<API_ConnectionGuidItem> ConnectionItems(const std::vector<HostModel::Connection>& connections, const RelatedFilter& filter)
{
    std::vector<API_ConnectionGuidItem> items;
    for (const HostModel::Connection& connection : connections)
        if (filter.Wants(connection.element))
            items.push_back(API_ConnectionGuidItem{connection.element, connection.withBeginPoint});
    return items;
}

// Copies the items into a newly allocated handle, which then belongs to the caller's record until
// KillHandle. An empty list is a success with a null handle and count 0. When the allocation fails
// the count is already set while the handle is null, so callers must dispose of the whole record,
// which resets the counts. The copy is bytewise, so T must be trivially copyable.
template <typename T>
bool IntoHandle(const std::vector<T>& items, T**& handle, Int32& count)
{
    handle = nullptr;
    count = static_cast<Int32>(items.size());
    if (items.empty())
        return true;
    GSHandle raw = BMAllocateHandle(static_cast<GSSize>(items.size() * sizeof(T)), ALLOCATE_CLEAR, 0);
    if (raw == nullptr)
        return false;
    // A handle is a pointer to a pointer, so the data goes to *raw; copying to raw itself would
    // overwrite the handle's own bookkeeping.
    std::memcpy(*raw, items.data(), items.size() * sizeof(T));
    handle = reinterpret_cast<T**>(raw);
    return true;
}

// BMKillHandle works on the address of a local copy, so the caller's own pointer has to be nulled
// separately. Without that the record would keep a dangling handle.
template <typename T>
void KillHandle(T**& handle)
{
    GSHandle raw = reinterpret_cast<GSHandle>(handle);
    BMKillHandle(&raw);
    handle = nullptr;
}

// An element without an entry gets one shared empty object, so callers read the five lists without
// a special case. The result is a reference, into the store when an entry exists, and is valid
// only while that entry stays in place.
const HostModel::EndpointConnections& ConnectionsOf(const HostModel::ElementStore& store, const API_Guid& guid)
{
    static const HostModel::EndpointConnections none;
    const auto found = store.relations.connections.find(guid);
    return found == store.relations.connections.end() ? none : found->second;
}

// Fills the five lists of the record as handles, which the caller gives back through
// HostWallRelationDispose. The record is zeroed without freeing anything, so one that still holds
// handles from an earlier call must be disposed of first.
GSErrCode WallRelation(const HostModel::ElementStore& store, const API_Guid& guid, const RelatedFilter& filter, API_WallRelation& relation)
{
    const HostModel::EndpointConnections& lists = ConnectionsOf(store, guid);
    std::memset(static_cast<void*>(&relation), 0, sizeof relation);
    // The chain stops at the first failed allocation. The handles after it are still null from the
    // memset, which lets the dispose below work on a half-filled record.
    const bool ok = IntoHandle(ConnectionItems(lists.toBeginPoint, filter), relation.conBeg, relation.nConBeg) &&
                    IntoHandle(ConnectionItems(lists.toEndPoint, filter), relation.conEnd, relation.nConEnd) &&
                    IntoHandle(ConnectionItems(lists.withReferenceLineToEndPoints, filter), relation.conRefToEnds, relation.nConRefToEnds) &&
                    IntoHandle(ConnectionItems(lists.toReferenceLine, filter), relation.conRef, relation.nConRef) &&
                    IntoHandle(ConnectionItems(lists.crossingReferenceLine, filter), relation.conX, relation.nConX);
    if (!ok) {
        HostWallRelationDispose(nullptr, &relation);
        return APIERR_MEMFULL;
    }
    return NoError;
}

// Draws on the same five lists as WallRelation, but hands them out as arrays on the heap. Each
// array is allocated even when it is empty, and the caller frees them through
// HostBeamRelationDispose. Pointers already in the record are overwritten, not deleted.
GSErrCode BeamRelation(const HostModel::ElementStore& store, const API_Guid& guid, const RelatedFilter& filter, API_BeamRelation& relation)
{
    const HostModel::EndpointConnections& lists = ConnectionsOf(store, guid);
    auto array = [&filter](const std::vector<HostModel::Connection>& connections) {
        return new GS::Array<API_ConnectionGuidItem>(ConnectionItems(connections, filter));
    };
    // The lists are matched to the record's members by position, so their order here must follow
    // the order in API_BeamRelation.
    relation = API_BeamRelation{array(lists.toBeginPoint), array(lists.toEndPoint), array(lists.withReferenceLineToEndPoints),
                                array(lists.toReferenceLine), array(lists.crossingReferenceLine)};
    return NoError;
}

// The parts as the host's records of one kind: a wall's and a curtain wall segment's with their
// zone edge, a beam's without.
template <typename Record>
std::vector<Record> PartRecords(const std::vector<HostModel::BoundaryPart>& parts)
{
    std::vector<Record> records;
    for (const HostModel::BoundaryPart& part : parts) {
        // The braces value-initialise the record, so members not assigned below do not carry stray
        // memory into the bytewise copy of IntoHandle.
        Record record{};
        record.guid = part.element;
        // The test is made at compile time on the member, not on a list of types. For a record
        // without roomEdge the assignment is discarded, so one template serves all three kinds of
        // part.
        if constexpr (requires(Record& r) { r.roomEdge; })
            record.roomEdge = part.roomEdge;
        record.tBeg = part.begDistance;
        record.tEnd = part.endDistance;
        records.push_back(record);
    }
    return records;
}

// Groups the related elements by type in a table and hands out the boundary parts as handles. A
// zone with no kept relation still succeeds, with an empty table and null handles. As for walls,
// the record is zeroed without freeing what it held.
GSErrCode ZoneRelation(const HostModel::ElementStore& store, const API_Guid& guid, const RelatedFilter& filter, API_RoomRelation& relation)
{
    std::memset(static_cast<void*>(&relation), 0, sizeof relation);
    HostModel::ZoneRelation kept;
    if (const auto found = store.relations.zones.find(guid); found != store.relations.zones.end())
        kept = found->second;
    // The unique_ptr owns the table while it is being filled, so it is freed if anything throws
    // before the hand-over below.
    auto byType = std::make_unique<GS::HashTable<API_ElemTypeID, GS::Array<API_Guid>>>();
    for (const API_Guid& related : kept.related) {
        if (!filter.Wants(related))
            continue;
        const API_ElemTypeID type = store.Find(related)->record.header.typeID;
        // GetPtr points at the list inside the table, so Push extends the stored list. Related
        // elements wall, beam, wall give a wall list of two and a beam list of one, each in the
        // kept order.
        if (GS::Array<API_Guid>* list = byType->GetPtr(type))
            list->Push(related);
        else
            byType->Add(type, GS::Array<API_Guid>{related});
    }
    auto parts = [&filter](const std::vector<HostModel::BoundaryPart>& all) {
        std::vector<HostModel::BoundaryPart> wanted;
        for (const HostModel::BoundaryPart& part : all)
            if (filter.Wants(part.element))
                wanted.push_back(part);
        return wanted;
    };
    // Ownership passes to the record before the handles are allocated, because the failure path
    // below deletes the table through the record.
    relation.elementsGroupedByType = byType.release();
    const bool ok = IntoHandle(PartRecords<API_WallPart>(parts(kept.wallParts)), relation.wallPart, relation.nWallPart) &&
                    IntoHandle(PartRecords<API_BeamPart>(parts(kept.beamParts)), relation.beamPart, relation.nBeamPart) &&
                    IntoHandle(PartRecords<API_CWSegmentPart>(parts(kept.curtainWallSegmentParts)), relation.cwSegmentPart, relation.nCWSegmentPart);
    if (!ok) {
        HostZoneRelationDispose(nullptr, &relation);
        return APIERR_MEMFULL;
    }
    return NoError;
}

}  // namespace

// The relation record of the element's type: API_WallRelation (walls), API_BeamRelation (beams and
// beam segments), API_RoomRelation (zones), API_OpeningRelation (windows, doors, curtain wall
// panels, skylights) or API_RoofRelation (roofs and shells), holding only relations to
// elements of the other type (0: any).
GSErrCode HostElementRelationsGet(API_Token, const API_Guid* element, const API_ElemType* otherType, void* relation, Int32 /*reserved*/)
{
    // otherType may be null and then means any type; only the element and the record are required.
    if (element == nullptr || relation == nullptr)
        return APIERR_BADPARS;
    const HostModel::Project& project = TheHost().project;
    const HostModel::Element* found = project.FindElementInCurrentDatabase(*element);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    const HostModel::ElementStore& store = project.elements;
    const RelatedFilter filter(store, otherType != nullptr ? otherType->typeID : API_ZombieElemID);
    // The type of the stored element decides how the untyped pointer is cast. The caller must
    // therefore pass the record that belongs to that type, since nothing here can check it.
    switch (found->record.header.typeID) {
        case API_WallID: return WallRelation(store, *element, filter, *static_cast<API_WallRelation*>(relation));
        case API_BeamID:
        case API_BeamSegmentID: return BeamRelation(store, *element, filter, *static_cast<API_BeamRelation*>(relation));
        case API_ZoneID: return ZoneRelation(store, *element, filter, *static_cast<API_RoomRelation*>(relation));
        case API_WindowID:
        case API_DoorID:
        case API_CurtainWallPanelID:
        case API_SkylightID: {
            // Built in a local and copied out in every case, so an opening without kept rooms
            // overwrites the caller's record with an empty relation and still answers NoError.
            API_OpeningRelation rooms{};
            const auto kept = store.relations.openingRooms.find(*element);
            // The rooms are zones, so a filter for walls, for example, leaves both sides empty.
            if (kept != store.relations.openingRooms.end() && filter.WantsType(API_ZoneID)) {
                // Each side is checked by itself: a room the store no longer contains becomes
                // APINULLGuid, while the other side is kept.
                rooms.fromRoom = store.Contains(kept->second.fromRoom) ? kept->second.fromRoom : APINULLGuid;
                rooms.toRoom = store.Contains(kept->second.toRoom) ? kept->second.toRoom : APINULLGuid;
            }
            *static_cast<API_OpeningRelation*>(relation) = rooms;
            return NoError;
        }
        case API_RoofID:
        case API_ShellID: {
            API_RoofRelation& rooms = *static_cast<API_RoofRelation*>(relation);
            // This record is cleared, not zeroed as raw memory, so the caller must pass a
            // constructed object. Rooms from an earlier call are dropped.
            rooms.rooms.Clear();
            if (const auto kept = store.relations.boundedRooms.find(*element); kept != store.relations.boundedRooms.end())
                for (const API_Guid& room : kept->second)
                    if (filter.Wants(room))
                        rooms.rooms.Push(room);
            return NoError;
        }
        default: return APIERR_BADPARS;
    }
}

// Serves callers and the failure path of WallRelation alike, so it must cope with a record of
// which only the first lists were filled.
GSErrCode HostWallRelationDispose(API_Token, API_WallRelation* relation)
{
    if (relation == nullptr)
        return APIERR_BADPARS;
    KillHandle(relation->conBeg);
    KillHandle(relation->conEnd);
    KillHandle(relation->conRefToEnds);
    KillHandle(relation->conRef);
    KillHandle(relation->conX);
    relation->nConBeg = relation->nConEnd = relation->nConRefToEnds = relation->nConRef = relation->nConX = 0;
    return NoError;
}

GSErrCode HostBeamRelationDispose(API_Token, API_BeamRelation* relation)
{
    if (relation == nullptr)
        return APIERR_BADPARS;
    // The loop runs over the addresses of the members, so the null is written into the record
    // itself. Deleting a null pointer does nothing, so a second dispose has no effect.
    for (GS::Array<API_ConnectionGuidItem>** list : {&relation->conBeg, &relation->conEnd, &relation->conRefToEnds, &relation->conRef, &relation->conX}) {
        delete *list;
        *list = nullptr;
    }
    return NoError;
}

// Beam segments get their relation from BeamRelation too, so their arrays are freed in the same
// way.
GSErrCode HostBeamSegmentRelationDispose(API_Token token, API_BeamSegmentRelation* relation)
{
    return HostBeamRelationDispose(token, relation);
}

// Also called by ZoneRelation when a handle cannot be allocated; the table is already in the
// record by then and is deleted here.
GSErrCode HostZoneRelationDispose(API_Token, API_RoomRelation* relation)
{
    if (relation == nullptr)
        return APIERR_BADPARS;
    delete relation->elementsGroupedByType;
    relation->elementsGroupedByType = nullptr;
    KillHandle(relation->wallPart);
    KillHandle(relation->beamPart);
    KillHandle(relation->cwSegmentPart);
    relation->nWallPart = relation->nBeamPart = relation->nCWSegmentPart = 0;
    return NoError;
}

// The elements the owner hosts (its openings, parts and owned objects) of the type (0: every
// type), in the order they were added, that pass the filter bits.
GSErrCode HostConnectedElementsGet(API_Token, const API_Guid* owner, const API_ElemType* type, GS::Array<API_Guid>* elements,
                                   UInt32 filterBits, const API_Guid* renovationFilter)
{
    // Unlike in HostElementRelationsGet, the type is required here: any type is asked for with
    // API_ZombieElemID, not with a null pointer.
    if (owner == nullptr || type == nullptr || elements == nullptr)
        return APIERR_BADPARS;
    const HostModel::Project& project = TheHost().project;
    // Only the owner has to be in the current database; the hosted elements are looked up in the
    // whole store.
    if (project.FindElementInCurrentDatabase(*owner) == nullptr)
        return APIERR_NOTFOUND;
    const HostModel::ElementFilter filter(project, filterBits, renovationFilter != nullptr ? *renovationFilter : APINULLGuid);
    GS::Array<API_Guid> connected;
    for (const API_Guid& guid : project.elements.HostedBy(*owner)) {
        const HostModel::Element* element = project.elements.Find(guid);
        // With no filter bits the filter is not asked at all, so a renovation filter passed along
        // has no effect then.
        if (element != nullptr && (type->typeID == API_ZombieElemID || element->record.header.typeID == type->typeID) &&
            (filterBits == 0 || filter.Passes(*element)))
            connected.Push(guid);
    }
    *elements = std::move(connected);
    return NoError;
}

}  // namespace HostImplementation
