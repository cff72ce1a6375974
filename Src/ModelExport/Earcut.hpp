// Ear-clipping triangulation of one planar polygon with holes, used by the face triangulation of
// the model export.

#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Ombravo {

struct EarcutPoint {
    double u;
    double v;
};

// One closed ring of points; the first point is not repeated at the end.
using EarcutContour = std::vector<EarcutPoint>;

// Rings laid one after the other in one list: ring i is points[ends[i - 1]] up to points[ends[i]]
// (ring 0 from points[0]), so that a caller builds no list per ring.
struct EarcutRings {
    std::span<const EarcutPoint> points;
    std::span<const std::uint32_t> ends;

    std::size_t Count() const { return ends.size(); }
    std::span<const EarcutPoint> Ring(std::size_t i) const
    {
        const std::size_t first = i == 0 ? 0 : ends[i - 1];
        return points.subspan(first, ends[i] - first);
    }
};

// Triangulates contours[0] minus the holes contours[1..]. Answers three vertex numbers per
// triangle, vertices being numbered across all contours in input order (contour 0's points
// first). Nothing is kept between calls. It never throws: when memory runs out it answers the
// triangles cut so far; a polygon it cannot handle yields fewer triangles or none.
std::vector<std::uint32_t> Earcut(const std::vector<EarcutContour>& contours);

// The memory of the triangulator's nodes and tables, for a caller that triangulates many
// polygons one after the other: handed to each call, it is used again instead of being
// allocated anew. No result of one call reaches the next.
class EarcutWorkspace {
public:
    EarcutWorkspace();
    ~EarcutWorkspace();
    EarcutWorkspace(const EarcutWorkspace&) = delete;
    EarcutWorkspace& operator=(const EarcutWorkspace&) = delete;

    struct Parts;
    Parts& TheParts() { return *parts_; }

private:
    std::unique_ptr<Parts> parts_;
};

// As above, answering into `triangles` (whatever it held is replaced).
void Earcut(const std::vector<EarcutContour>& contours, std::vector<std::uint32_t>& triangles, EarcutWorkspace& workspace);
void Earcut(const EarcutRings& rings, std::vector<std::uint32_t>& triangles, EarcutWorkspace& workspace);

// The two triangles Earcut cuts a quadrilateral into, found without building its rings, when its
// corners all turn the same way (so that each ear is cut at the first try). Answers false,
// leaving `triangles` as it was, for any other quadrilateral: that one goes to Earcut.
bool CutConvexQuad(std::span<const EarcutPoint> quad, std::vector<std::uint32_t>& triangles);

}  // namespace Ombravo
