#include "model/Model3D.hpp"

#include "model/ElementGeometry.hpp"
#include "model/Project.hpp"

#include <algorithm>
#include <cmath>
#include <map>

namespace HostModel {

namespace {

API_Coord3D NewellNormal(const std::vector<API_Coord3D>& points)
{
    API_Coord3D n{0, 0, 0};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const API_Coord3D& prev = points[(i + points.size() - 1) % points.size()];
        const API_Coord3D& cur = points[i];
        n.x += (prev.y - cur.y) * (prev.z + cur.z);
        n.y += (prev.z - cur.z) * (prev.x + cur.x);
        n.z += (prev.x - cur.x) * (prev.y + cur.y);
    }
    return n;
}

double Dot(const API_Coord3D& a, const API_Coord3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

API_Coord3D Cross(const API_Coord3D& a, const API_Coord3D& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

API_Coord3D Minus(const API_Coord3D& a, const API_Coord3D& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

}  // namespace

const Material3D* Model3D::FindMaterial(Int32 index) const
{
    for (const Material3D& material : materials)
        if (material.surfaceIndex == index)
            return &material;
    return nullptr;
}

BodyBuilder::BodyBuilder(const API_Elem_Head& head, const std::array<double, 12>& matrix)
{
    body_.head = head;
    body_.matrix = matrix;
    body_.vertices.push_back({0, 0, 0});
    body_.edges.push_back({0, 0});
    body_.pedges.push_back(0);
    body_.polygons.push_back({});
}

Int32 BodyBuilder::Vertex(const API_Coord3D& point)
{
    std::string key(reinterpret_cast<const char*>(&point), sizeof point);
    const auto [found, added] = vertexIndex_.emplace(std::move(key), static_cast<Int32>(body_.vertices.size()));
    if (added)
        body_.vertices.push_back(point);
    return found->second;
}

Int32 BodyBuilder::Edge(Int32 from, Int32 to)
{
    const UInt64 key = (UInt64(UInt32(std::min(from, to))) << 32) | UInt32(std::max(from, to));
    const auto [found, added] = edgeIndex_.emplace(key, static_cast<Int32>(body_.edges.size()));
    if (added)
        body_.edges.push_back({from, to});
    const Int32 index = found->second;
    return body_.edges[static_cast<std::size_t>(index)][0] == from ? index : -index;
}

void BodyBuilder::Face(std::vector<std::vector<Int32>> contours, Int32 material, const API_Coord3D& outward)
{
    if (contours.empty() || contours[0].size() < 3)
        return;
    auto points = [this](const std::vector<Int32>& contour) {
        std::vector<API_Coord3D> result;
        for (Int32 v : contour)
            result.push_back(body_.vertices[static_cast<std::size_t>(v)]);
        return result;
    };
    const API_Coord3D normal = NewellNormal(points(contours[0]));
    if (Dot(normal, outward) < 0)
        std::reverse(contours[0].begin(), contours[0].end());
    for (std::size_t i = 1; i < contours.size(); ++i)
        if (Dot(NewellNormal(points(contours[i])), outward) > 0)
            std::reverse(contours[i].begin(), contours[i].end());

    // Concave when a corner of the outer contour turns against the face's normal.
    const API_Coord3D faceNormal = NewellNormal(points(contours[0]));
    Int32 status = 0;
    const auto& outer = contours[0];
    for (std::size_t i = 0; i < outer.size(); ++i) {
        const API_Coord3D& a = body_.vertices[static_cast<std::size_t>(outer[(i + outer.size() - 1) % outer.size()])];
        const API_Coord3D& b = body_.vertices[static_cast<std::size_t>(outer[i])];
        const API_Coord3D& c = body_.vertices[static_cast<std::size_t>(outer[(i + 1) % outer.size()])];
        if (Dot(Cross(Minus(b, a), Minus(c, b)), faceNormal) < -1e-12)
            status |= APIPgon_Concave;
    }

    Polygon3D polygon;
    polygon.firstPedge = static_cast<Int32>(body_.pedges.size());
    for (std::size_t c = 0; c < contours.size(); ++c) {
        if (c > 0)
            body_.pedges.push_back(0);
        const auto& contour = contours[c];
        for (std::size_t i = 0; i < contour.size(); ++i)
            body_.pedges.push_back(Edge(contour[i], contour[(i + 1) % contour.size()]));
    }
    polygon.lastPedge = static_cast<Int32>(body_.pedges.size() - 1);
    polygon.status = status;
    polygon.material = material;
    body_.polygons.push_back(polygon);
}

Body3D BodyBuilder::Finish()
{
    return std::move(body_);
}

std::shared_ptr<const Model3D> BuildModel3D(const Project& project)
{
    auto model = std::make_shared<Model3D>();
    for (const Attribute* surface : project.attributes.OfType(API_MaterialID)) {
        const API_MaterialType& record = surface->record.material;
        model->materials.push_back({record.head.index, record.transpPc, record.surfaceRGB});
    }
    const OpeningsByWall openingsByWall = CollectOpeningsByWall(project);
    for (const Element& element : project.elements.All()) {
        const API_Elem_Head& head = element.record.header;
        if (std::find(project.hiddenIn3D.begin(), project.hiddenIn3D.end(), head.typeID) != project.hiddenIn3D.end())
            continue;
        if (!project.view3D.storyRange.Shows(head.floorInd))
            continue;
        const Attribute* layer = project.attributes.Find(API_LayerID, head.layer);
        if (layer != nullptr && (layer->record.header.flags & APILay_Hidden) != 0)
            continue;
        for (Body3D& body : BodiesOfElement(project, openingsByWall, element))
            model->bodies.push_back(std::move(body));
    }
    return model;
}

}  // namespace HostModel
