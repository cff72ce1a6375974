#pragma once

// The 3D component reads, inline, so that the function table's entry serves them with the host it
// already has, without a further call: the count, and the reads a reader of the model makes by
// the hundred thousand (a body's polygon edges, polygons, edges and vertices). Every other read,
// every refusal included, is left to the full read in Model3D.cpp.

#include "Host.hpp"

namespace HostImplementation {

// The model that 3D component reads use: the one the add-on switched to, or the 3D window's.
inline const HostModel::Model3D* ReadModel(const DevHost::Host& host)
{
    return host.readModel != nullptr ? host.readModel.get() : host.windowModel.get();
}

// The whole operation: bodies, materials and every refusal.
GSErrCode Read3DComponent(DevHost::Host& host, API_Component3D* component);

// Fills the component when it is an entry of the body at hand; false otherwise.
inline bool ReadEntryOfBodyAtHand(const HostModel::BodyAtHand& body, API_Component3D& component)
{
    using HostModel::BodyAtHand;
    const Int32 index = component.header.index;
    // In the order of how often a reader asks for them: a polygon edge per corner of each face,
    // an edge and a vertex the first time a face meets them, a polygon per face.
    switch (component.header.typeID) {
        [[likely]] case API_PedgID:
            if (!BodyAtHand::Holds(body.pedgeCount, index))
                return false;
            component.pedg.pedg = body.pedges[index];
            return true;
        case API_EdgeID:
            if (!BodyAtHand::Holds(body.edgeCount, index))
                return false;
            component.edge.vert1 = body.edges[index][0];
            component.edge.vert2 = body.edges[index][1];
            component.edge.status = 0;
            return true;
        case API_VertID: {
            if (!BodyAtHand::Holds(body.vertexCount, index))
                return false;
            const API_Coord3D& v = body.vertices[index];
            component.vert.x = v.x;
            component.vert.y = v.y;
            component.vert.z = v.z;
            return true;
        }
        case API_PgonID: {
            if (!BodyAtHand::Holds(body.polygonCount, index))
                return false;
            const HostModel::Polygon3D& pgon = body.polygons[index];
            component.pgon.fpedg = pgon.firstPedge;
            component.pgon.lpedg = pgon.lastPedge;
            component.pgon.status = pgon.status;
            component.pgon.iumat = pgon.material;
            return true;
        }
        default: return false;
    }
}

namespace WithHost {

inline GSErrCode Host3DComponentCountGet(const DevHost::Host& host, API_Token, API_3DTypeID kind, Int32* count)
{
    const HostModel::Model3D* model = ReadModel(host);
    if (count == nullptr)
        return APIERR_BADPARS;
    if (model == nullptr)
        return APIERR_GENERAL;
    switch (kind) {
        case API_BodyID: *count = static_cast<Int32>(model->bodies.size()); return NoError;
        case API_UmatID: *count = static_cast<Int32>(model->materials.size()); return NoError;
        default: return APIERR_BADPARS;
    }
}

// A body is at hand only while the model it came from is the one read, so its entries can be
// answered before the model is looked at.
inline GSErrCode Host3DComponentGet(DevHost::Host& host, API_Token, API_Component3D* component)
{
    if (component != nullptr && ReadEntryOfBodyAtHand(host.bodyAtHand, *component))
        return NoError;
    return Read3DComponent(host, component);
}

}  // namespace WithHost

}  // namespace HostImplementation
