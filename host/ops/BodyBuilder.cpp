// The host's body builder: bodies built vertex by vertex, edge by edge and face by face, then
// handed to a memo as a finished mesh body; and memo parts changed in place.

#include "Host.hpp"
#include "ops/ElementChecks.hpp"
#include "ops/HostOperationImplementations.hpp"
#include "ops/MemoHandles.hpp"

#include "Model3D/MeshBody.hpp"

#include <cstring>
#include <new>
#include <vector>

// The body under construction. Indices handed out count from 1.
struct API_BodyBuilderTag {
    std::vector<Modeler::MeshVertex> vertices;
    std::vector<Modeler::MeshEdge> edges;
    std::vector<Modeler::MeshBody::Face> faces;
    std::vector<API_OverriddenAttribute> materials;
};

namespace HostImplementation {

using DevHost::TheHost;

namespace {

// The vertex an edge reference starts at and the one it ends at (a negative reference runs the
// edge backwards); false for a reference to no edge.
bool EdgeEnds(const API_BodyBuilderTag& body, Int32 reference, Int32& from, Int32& to)
{
    const Int64 index = reference < 0 ? -Int64(reference) : Int64(reference);
    if (index < 1 || index > static_cast<Int64>(body.edges.size()))
        return false;
    const Modeler::MeshEdge& edge = body.edges[static_cast<std::size_t>(index - 1)];
    from = reference < 0 ? edge.vert2 : edge.vert1;
    to = reference < 0 ? edge.vert1 : edge.vert2;
    return true;
}

}  // namespace

GSErrCode HostBodyCreate(API_Token, const void* /*reserved*/, Int32 /*flags*/, API_BodyBuilder* body)
{
    if (body == nullptr)
        return APIERR_BADPARS;
    *body = new (std::nothrow) API_BodyBuilderTag();
    return *body != nullptr ? NoError : APIERR_MEMFULL;
}

GSErrCode HostBodyVertexAdd(API_Token, API_BodyBuilder body, const API_Coord3D* coordinate, Int32* index)
{
    if (body == nullptr || coordinate == nullptr || index == nullptr)
        return APIERR_BADPARS;
    body->vertices.push_back({coordinate->x, coordinate->y, coordinate->z});
    *index = static_cast<Int32>(body->vertices.size());
    return NoError;
}

GSErrCode HostBodyEdgeAdd(API_Token, API_BodyBuilder body, Int32 vertex1, Int32 vertex2, Int32* index)
{
    if (body == nullptr || index == nullptr)
        return APIERR_BADPARS;
    const auto count = static_cast<Int32>(body->vertices.size());
    if (vertex1 < 1 || vertex1 > count || vertex2 < 1 || vertex2 > count)
        return APIERR_BADPARS;
    body->edges.push_back({vertex1 - 1, vertex2 - 1, -1, -1});
    *index = static_cast<Int32>(body->edges.size());
    return NoError;
}

// Each contour must be a closed loop of edges, each edge starting where the one before it ends;
// 0 separates the outer contour from each hole. An edge takes the face on its first free side;
// an edge that already has a face on both sides refuses a third.
GSErrCode HostBodyPolygonAdd(API_Token, API_BodyBuilder body, const GS::Array<Int32>* edges, Int32 /*reserved*/,
                             const API_OverriddenAttribute* material, Int32* index)
{
    if (body == nullptr || edges == nullptr || edges->IsEmpty())
        return APIERR_BADPARS;
    Modeler::MeshBody::Face face;
    std::vector<std::vector<Int32>> contours(1);
    for (const Int32 reference : *edges) {
        if (reference == 0)
            contours.emplace_back();
        else
            contours.back().push_back(reference);
    }
    const auto faceIndex = static_cast<Int32>(body->faces.size());
    for (const std::vector<Int32>& contour : contours) {
        if (contour.size() < 3)
            return APIERR_BADPARS;
        if (&contour != &contours.front())
            face.holeStarts.push_back(static_cast<UInt32>(face.vertices.size()));
        Int32 firstFrom = -1;
        Int32 previousTo = -1;
        for (const Int32 reference : contour) {
            Int32 from = 0;
            Int32 to = 0;
            if (!EdgeEnds(*body, reference, from, to) || (previousTo >= 0 && from != previousTo))
                return APIERR_BADPARS;
            const Modeler::MeshEdge& edge = body->edges[static_cast<std::size_t>((reference < 0 ? -reference : reference) - 1)];
            if (edge.pgon1 != -1 && edge.pgon2 != -1)
                return APIERR_BADPARS;
            if (firstFrom < 0)
                firstFrom = from;
            face.vertices.push_back(static_cast<UInt32>(from));
            previousTo = to;
        }
        if (previousTo != firstFrom)
            return APIERR_BADPARS;
    }
    for (const Int32 reference : *edges)
        if (reference != 0) {
            Modeler::MeshEdge& edge = body->edges[static_cast<std::size_t>((reference < 0 ? -reference : reference) - 1)];
            (edge.pgon1 == -1 ? edge.pgon1 : edge.pgon2) = faceIndex;
        }
    body->faces.push_back(std::move(face));
    body->materials.push_back(material != nullptr ? *material : API_OverriddenAttribute{});
    if (index != nullptr)
        *index = faceIndex + 1;
    return NoError;
}

// The finished body goes into the body slot (a memo's, released with it) and the surfaces of its
// faces into a new handle; the body is closed when every edge has a face on both sides.
GSErrCode HostBodyFinish(API_Token, API_BodyBuilder body, Modeler::MeshBody** bodySlot, API_OverriddenAttribute*** materialSlot)
{
    if (body == nullptr || bodySlot == nullptr || materialSlot == nullptr)
        return APIERR_BADPARS;
    if (body->vertices.empty())
        return APIERR_BADPARS;
    bool closed = !body->edges.empty() && !body->faces.empty();
    for (const Modeler::MeshEdge& edge : body->edges)
        closed = closed && edge.pgon1 >= 0 && edge.pgon2 >= 0;
    GSHandle materials = nullptr;
    if (!body->materials.empty()) {
        materials = BMAllocateHandle(static_cast<GSSize>(body->materials.size() * sizeof(API_OverriddenAttribute)), ALLOCATE_CLEAR, 0);
        if (materials == nullptr)
            return APIERR_MEMFULL;
        std::memcpy(*materials, body->materials.data(), body->materials.size() * sizeof(API_OverriddenAttribute));
    }
    auto* finished = new (std::nothrow) Modeler::MeshBody(body->vertices, body->edges, {}, body->faces, closed ? Modeler::BodyClosed : 0);
    if (finished == nullptr) {
        BMKillHandle(&materials);
        return APIERR_MEMFULL;
    }
    delete *bodySlot;
    *bodySlot = finished;
    if (*materialSlot != nullptr) {
        GSHandle old = reinterpret_cast<GSHandle>(*materialSlot);
        BMKillHandle(&old);
    }
    *materialSlot = reinterpret_cast<API_OverriddenAttribute**>(materials);
    return NoError;
}

GSErrCode HostBodyDispose(API_Token, API_BodyBuilder* body)
{
    if (body == nullptr)
        return APIERR_BADPARS;
    delete *body;
    *body = nullptr;
    return NoError;
}

// Inside an undo step: the segment records of a beam or column (their part records, one per
// segment, in order) and the body of a morph.
GSErrCode HostElementMemoChange(API_Token token, const API_Guid* guid, UInt64 mask, const API_ElementMemo* memo)
{
    DevHost::Host& host = TheHost();
    if (guid == nullptr || memo == nullptr || mask == 0)
        return APIERR_BADPARS;
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    HostModel::Element* found = host.project.FindElementInCurrentDatabase(*guid);
    if (found == nullptr)
        return APIERR_NOTFOUND;
    const API_ElemTypeID type = found->record.header.typeID;
    if (mask == APIMemoMask_Polygon && HostModel::PolygonCountsOf(found->record) != nullptr) {
        // the polygon with what lies beside it, as a change that marks no field of the record
        API_Element record = found->record;
        API_Element unmarked;
        ZeroFill(unmarked);
        return HostElementChange(token, &record, &unmarked, memo, APIMemoMask_Polygon, true);
    }
    if (mask == APIMemoMask_BeamSegment || mask == APIMemoMask_ColumnSegment) {
        const bool beam = mask == APIMemoMask_BeamSegment;
        if (type != (beam ? API_BeamID : API_ColumnID))
            return APIERR_BADPARS;
        const API_ElemTypeID segmentType = beam ? API_BeamSegmentID : API_ColumnSegmentID;
        // The parts as the new segments leave them, in the store's order.
        std::vector<API_Element> parts;
        std::size_t segmentCount = 0;
        for (const API_Element* part : host.project.elements.PartRecordsOf(*guid)) {
            parts.push_back(*part);
            segmentCount += part->header.typeID == segmentType ? 1 : 0;
        }
        const std::size_t given = beam ? ItemsIn(memo->beamSegments) : ItemsIn(memo->columnSegments);
        if (given != segmentCount)
            return APIERR_BADPARS;  // segments are changed, never added or removed here
        std::size_t next = 0;
        for (API_Element& part : parts)
            if (part.header.typeID == segmentType) {
                part.beamSegment.assemblySegmentData =
                    beam ? (*memo->beamSegments)[next].assemblySegmentData : (*memo->columnSegments)[next].assemblySegmentData;
                ++next;
            }
        // The element as they leave it must be one the host would make.
        std::vector<const API_Element*> partsToCheck;
        for (const API_Element& part : parts)
            partsToCheck.push_back(&part);
        if (const GSErrCode refused = RefusalOfElement(host.project, found->record, found->memo, partsToCheck, "HostElementMemoChange");
            refused != NoError)
            return refused;
        for (const API_Element& changed : parts) {
            if (changed.header.typeID != segmentType)
                continue;
            HostModel::Element* part = host.project.elements.Find(changed.header.guid);
            if (part == nullptr)
                return APIERR_GENERAL;
            host.project.elements.ReplaceRecord(*part, changed);
        }
        return NoError;
    }
    if ((mask & ~(APIMemoMask_MorphBody | APIMemoMask_MorphMaterialMap)) == 0 && type == API_MorphID) {
        HostModel::ElementMemo changed = found->memo;
        if ((mask & APIMemoMask_MorphBody) != 0) {
            if (memo->morphBody == nullptr)
                return APIERR_BADPARS;
            changed.morphBody = *memo->morphBody;
        }
        if ((mask & APIMemoMask_MorphMaterialMap) != 0) {
            const std::size_t count = ItemsIn(memo->morphMaterialMapTable);
            changed.morphMaterials.assign(count > 0 ? *memo->morphMaterialMapTable : nullptr,
                                          count > 0 ? *memo->morphMaterialMapTable + count : nullptr);
        }
        if (const GSErrCode refused = RefusalOfElement(host.project, found->record, changed, {}, "HostElementMemoChange"); refused != NoError)
            return refused;
        found->memo = std::move(changed);
        found->record.header.hasMemo = true;
        return NoError;
    }
    return APIERR_BADPARS;  // this host changes no other memo part in place
}

}  // namespace HostImplementation
