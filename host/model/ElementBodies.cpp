#include "model/ElementBodies.hpp"

#include "model/ElementGeometry.hpp"
#include "model/Project.hpp"

#include <algorithm>

namespace HostModel {

namespace {

API_Box3D EmptyBox()
{
    // Within single precision, as the host's body records keep boxes.
    constexpr double big = 1e30;
    return {big, big, big, -big, -big, -big};
}

void Grow(API_Box3D& box, const API_Coord3D& p)
{
    box.xMin = std::min(box.xMin, p.x);
    box.yMin = std::min(box.yMin, p.y);
    box.zMin = std::min(box.zMin, p.z);
    box.xMax = std::max(box.xMax, p.x);
    box.yMax = std::max(box.yMax, p.y);
    box.zMax = std::max(box.zMax, p.z);
}

API_Box3D ModelBoxOf(const Body3D& body)
{
    API_Box3D box = EmptyBox();
    for (std::size_t i = 1; i < body.vertices.size(); ++i)
        Grow(box, ModelPoint(body, body.vertices[i]));
    return box;
}

std::vector<Body3D> BodiesOf(const Project& project, const OpeningsByWall& openings, const Element& element)
{
    std::vector<Body3D> bodies = BodiesOfElement(project, openings, element);
    std::erase_if(bodies, [](const Body3D& body) { return body.vertices.size() < 2; });
    return bodies;
}

// How far two boxes overlap along each axis (negative: apart).
std::array<double, 3> Overlaps(const API_Box3D& a, const API_Box3D& b)
{
    return {std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin), std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin),
            std::min(a.zMax, b.zMax) - std::max(a.zMin, b.zMin)};
}

bool BoxesCollide(const API_Box3D& a, const API_Box3D& b, const API_CollisionDetectionSettings& settings)
{
    constexpr double touching = 1e-9;
    const std::array<double, 3> d = Overlaps(a, b);
    if (d[0] > touching && d[1] > touching && d[2] > touching)
        return d[0] * d[1] * d[2] > settings.volTolerance;
    if (!settings.performSurfaceCheck)
        return false;
    // Touching along one axis: the shared face is the overlap along the other two.
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const double other1 = d[(axis + 1) % 3];
        const double other2 = d[(axis + 2) % 3];
        if (std::abs(d[axis]) <= touching && other1 > touching && other2 > touching)
            return other1 * other2 > settings.surfaceTolerance;
    }
    return false;
}

}  // namespace

API_Coord3D ModelPoint(const Body3D& body, const API_Coord3D& v)
{
    const std::array<double, 12>& m = body.matrix;
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z + m[3], m[4] * v.x + m[5] * v.y + m[6] * v.z + m[7],
            m[8] * v.x + m[9] * v.y + m[10] * v.z + m[11]};
}

API_Box3D LocalBoxOf(const Body3D& body)
{
    API_Box3D box = EmptyBox();
    for (std::size_t i = 1; i < body.vertices.size(); ++i)
        Grow(box, body.vertices[i]);
    return box;
}

std::optional<API_Box3D> ModelBoxOfElement(const Project& project, const Element& element)
{
    const std::vector<Body3D> bodies = BodiesOf(project, CollectOpeningsByWall(project), element);
    if (bodies.empty())
        return std::nullopt;
    API_Box3D box = EmptyBox();
    for (const Body3D& body : bodies) {
        const API_Box3D one = ModelBoxOf(body);
        Grow(box, {one.xMin, one.yMin, one.zMin});
        Grow(box, {one.xMax, one.yMax, one.zMax});
    }
    return box;
}

bool DetectCollisions(const Project& project, const std::vector<API_Guid>& group1, const std::vector<API_Guid>& group2,
                      const API_CollisionDetectionSettings& settings, std::vector<std::pair<API_CollisionElem, API_CollisionElem>>& pairs)
{
    const OpeningsByWall openings = CollectOpeningsByWall(project);
    auto boxesOf = [&](const std::vector<API_Guid>& group, std::vector<std::vector<API_Box3D>>& boxes) {
        for (const API_Guid& guid : group) {
            const Element* element = project.elements.Find(guid);
            if (element == nullptr)
                return false;
            std::vector<API_Box3D>& own = boxes.emplace_back();
            for (const Body3D& body : BodiesOf(project, openings, *element))
                own.push_back(ModelBoxOf(body));
        }
        return true;
    };
    std::vector<std::vector<API_Box3D>> boxes1;
    std::vector<std::vector<API_Box3D>> boxes2;
    if (!boxesOf(group1, boxes1) || !boxesOf(group2, boxes2))
        return false;
    pairs.clear();
    for (std::size_t i = 0; i < group1.size(); ++i) {
        for (std::size_t j = 0; j < group2.size(); ++j) {
            if (group1[i] == group2[j])
                continue;
            bool collide = false;
            for (const API_Box3D& a : boxes1[i])
                for (const API_Box3D& b : boxes2[j])
                    collide = collide || BoxesCollide(a, b, settings);
            if (collide)
                pairs.emplace_back(API_CollisionElem{group1[i], true, false}, API_CollisionElem{group2[j], true, false});
        }
    }
    return true;
}

}  // namespace HostModel
