// Ear-clipping triangulation of one planar polygon with holes, used by the face triangulation of
// the model export.

#pragma once

#include <cstdint>
#include <vector>

namespace Ombravo {

struct EarcutPoint {
    double u;
    double v;
};

// One closed ring of points; the first point is not repeated at the end.
using EarcutContour = std::vector<EarcutPoint>;

// Triangulates contours[0] minus the holes contours[1..]. Answers three vertex numbers per
// triangle, vertices being numbered across all contours in input order (contour 0's points
// first). Nothing is kept between calls. It never throws: when memory runs out it answers the
// triangles cut so far; a polygon it cannot handle yields fewer triangles or none.
std::vector<std::uint32_t> Earcut(const std::vector<EarcutContour>& contours);

}  // namespace Ombravo
