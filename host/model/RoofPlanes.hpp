#pragma once

// The planes of a roof over a pivot polygon: from every edge one plane rises inward at the first
// level's angle and turns to each further level's angle at that level's height; the roof's top
// is the lowest of them (a hip roof over a rectangle). For a convex pivot polygon the region
// where each edge's plane is the lowest is found from the polygon's straight skeleton: the
// wavefront of the edges moving inward, an edge leaving it when its two neighbours meet.

#include "model/Model3D.hpp"

#include "Records/Elements.hpp"

#include <optional>
#include <vector>

namespace HostModel {

// How high a roof's planes stand above their pivot edge at a distance inward from it.
class RoofProfile {
public:
    // Levels in their order: the first one's angle from the edge on, each further one's angle from
    // its height up (a level at or below the height reached so far takes over from there). None
    // when an angle is not strictly between 0 and a right angle or a number is not finite.
    static std::optional<RoofProfile> FromLevels(const std::vector<API_RoofLevelData>& levels);

    // Outside the edge (a negative distance) the first slope goes on down.
    double HeightAt(double distance) const;
    // The distances inward where the slope changes, increasing.
    const std::vector<double>& Breaks() const { return breaks_; }
    double SlopeAt(std::size_t segment) const { return slopes_[segment]; }

private:
    std::vector<double> breaks_;   // where segment k + 1 begins
    std::vector<double> heights_;  // the height where segment k begins (0 for the first)
    std::vector<double> slopes_;   // rise per run of segment k
};

struct RoofSurfaces {
    Int32 top = 0;
    Int32 side = 0;
    Int32 bottom = 0;
};

// Adds a roof whose planes rise from the edges of the pivot polygon at `level`: its top over the
// pivot polygon widened by the eaves overhang, a bottom as far below as the thickness makes across
// the first slope, and a side along every edge of the widened outline. Points are taken relative
// to origin. Adds nothing and answers false when the pivot polygon is not convex or has no area.
bool AddRoofPlanes(BodyBuilder& builder, const std::vector<API_Coord>& pivot, const API_Coord& origin, double level, double overhang,
                   double thickness, const RoofProfile& profile, const RoofSurfaces& surfaces);

}  // namespace HostModel
