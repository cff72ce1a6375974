/*
 * Finds the stretches of wall that bound a zone, and recentres zone stamps. Each edge of the
 * zone's rings is projected onto each wall of the same story; where the two run together, the
 * shared stretch becomes a Run, from which a boundary record with a vertical rectangle is built.
 * The same projection, applied to the other zones, tells whether a neighbour lies across the wall
 * or the boundary is external. Nothing is cached, so results follow the project's current
 * elements.
 */
#include "model/ZoneBoundaries.hpp"

#include "model/ElementGeometry.hpp"
#include "model/Project.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace HostModel {

namespace {

// Used for lengths and distances; the test for parallel directions has its own limit.
constexpr double kTolerance = 1e-3;

struct Edge2D {
    API_Coord from;
    API_Coord to;
};

// Where a zone edge runs along a wall: the stretch of the wall's line it covers (distances from
// the wall's begin point) and how far the edge stands off the line (signed, left positive).
struct Run {
    double begin;
    double end;
    double offset;
};

// The modulo joins the last point of a ring to its first. Holes contribute edges too, as every
// ring is walked.
std::vector<Edge2D> EdgesOfZone(const Element& zone)
{
    std::vector<Edge2D> edges;
    for (const std::vector<API_Coord>& ring : RingsOfMemo(zone.memo))
        for (std::size_t i = 0; i < ring.size(); ++i)
            edges.push_back({ring[i], ring[(i + 1) % ring.size()]});
    return edges;
}

// Projects the edge onto the wall's line and clips it to the wall's length. For a wall from (0,0)
// to (5,0), thick enough, and an edge from (7,0.2) to (2,0.2), the distances are 7 and 2, giving
// begin 2, end 5 and offset 0.2. Lengths near zero are refused first because both are divisors
// below.
std::optional<Run> RunAlongWall(const Edge2D& edge, const API_WallType& wall)
{
    const double wx = wall.endC.x - wall.begC.x;
    const double wy = wall.endC.y - wall.begC.y;
    const double length = std::hypot(wx, wy);
    const double ex = edge.to.x - edge.from.x;
    const double ey = edge.to.y - edge.from.y;
    const double edgeLength = std::hypot(ex, ey);
    if (length < kTolerance || edgeLength < kTolerance)
        return std::nullopt;
    const double ux = wx / length;
    const double uy = wy / length;
    // The cross product over the edge's length is the sine of the angle between them. Its absolute
    // value is tested, so an edge running against the wall's direction counts as parallel too.
    if (std::abs(ux * ey - uy * ex) / edgeLength > 1e-6)
        return std::nullopt;  // not parallel
    auto along = [&](const API_Coord& p) { return (p.x - wall.begC.x) * ux + (p.y - wall.begC.y) * uy; };
    const double offset = ux * (edge.from.y - wall.begC.y) - uy * (edge.from.x - wall.begC.x);
    // The full thickness is allowed on either side, so an edge along a wall face is accepted
    // whether the wall's line lies in the middle or on the other face.
    if (std::abs(offset) > wall.thickness + kTolerance)
        return std::nullopt;
    const double a = along(edge.from);
    const double b = along(edge.to);
    const double begin = std::max(std::min(a, b), 0.0);
    const double end = std::min(std::max(a, b), length);
    // Drops edges that lie beyond the wall's ends or only touch one of them; for those, end may
    // even be less than begin.
    if (end - begin <= kTolerance)
        return std::nullopt;
    return Run{begin, end, offset};
}

double ZoneBottom(const Project& project, const API_ZoneType& zone)
{
    return StoryLevel(project, zone.head.floorInd) + zone.roomBaseLev;
}

// Another zone of the story that runs along the same stretch of the wall on its other side.
API_Guid NeighbourAcross(const Project& project, const Element& zone, const Element& wall, const Run& run)
{
    for (const Element& other : project.elements.All()) {
        const API_Elem_Head& head = other.record.header;
        if (head.typeID != API_ZoneID || head.guid == zone.record.header.guid || head.floorInd != zone.record.header.floorInd)
            continue;
        for (const Edge2D& edge : EdgesOfZone(other)) {
            const std::optional<Run> across = RunAlongWall(edge, wall.record.wall);
            // The sides are told apart by differing offsets, not by sign, since one zone may stand
            // at 0 when the wall's line is on a face. The stretches must also overlap by more than
            // the tolerance. The first zone that fits is returned, and the null identifier means
            // none does.
            if (across.has_value() && std::abs(across->offset - run.offset) > kTolerance &&
                std::min(across->end, run.end) - std::max(across->begin, run.begin) > kTolerance)
                return head.guid;
        }
    }
    return API_Guid{};
}

// Needs a run that RunAlongWall returned for this edge and wall, which also guarantees that the
// wall's length is not zero here.
API_ZoneBoundaryRecord Boundary(const Project& project, const Element& zone, const Element& wall, const Edge2D& edge, const Run& run)
{
    const API_WallType& w = wall.record.wall;
    const double length = std::hypot(w.endC.x - w.begC.x, w.endC.y - w.begC.y);
    const double ux = (w.endC.x - w.begC.x) / length;
    const double uy = (w.endC.y - w.begC.y) / length;
    // The covered stretch on the zone's edge, in the edge's direction.
    const bool forward = (edge.to.x - edge.from.x) * ux + (edge.to.y - edge.from.y) * uy > 0;
    // A run always goes from low to high along the wall, so its ends are swapped when the edge
    // runs the other way: with the run 2 to 5 and an edge going backwards, first is 5 and last is
    // 2.
    const double first = forward ? run.begin : run.end;
    const double last = forward ? run.end : run.begin;
    auto onEdge = [&](double along) {
        // Goes along the wall, then sideways by the offset on the left normal (-uy, ux), which
        // undoes the projection in RunAlongWall.
        return API_Coord{w.begC.x + ux * along - uy * run.offset, w.begC.y + uy * along + ux * run.offset};
    };
    const API_Coord a = onEdge(first);
    const API_Coord b = onEdge(last);
    const double bottom = ZoneBottom(project, zone.record.zone);
    const double top = bottom + zone.record.zone.roomHeight;

    API_ZoneBoundaryRecord record{};
    record.elementId = wall.record.header.guid;
    record.neighbouringZoneId = NeighbourAcross(project, zone, wall, run);
    record.isExternal = record.neighbouringZoneId == API_Guid{};
    // The area of the whole rectangle: a stretch of 3 under a room height of 2.7 gives 8.1.
    record.area = (run.end - run.begin) * zone.record.zone.roomHeight;
    ModelerAPI::MeshBody& body = record.body;
    // The corners go along the bottom in the edge's direction, then back along the top, so the
    // four edges close into one loop.
    const Int32 v1 = body.AddVertex({a.x, a.y, bottom});
    const Int32 v2 = body.AddVertex({b.x, b.y, bottom});
    const Int32 v3 = body.AddVertex({b.x, b.y, top});
    const Int32 v4 = body.AddVertex({a.x, a.y, top});
    record.polygonIndex = body.AddPolygon({body.AddEdge(v1, v2), body.AddEdge(v2, v3), body.AddEdge(v3, v4), body.AddEdge(v4, v1)});
    return record;
}

}  // namespace

// Yields one record per pair of edge and wall that run together, so an edge passing two walls
// gives two records, and a wall beside two edges appears twice.
std::vector<API_ZoneBoundaryRecord> ZoneBoundariesOf(const Project& project, const Element& zone)
{
    std::vector<API_ZoneBoundaryRecord> boundaries;
    for (const Edge2D& edge : EdgesOfZone(zone)) {
        for (const Element& wall : project.elements.All()) {
            if (wall.record.header.typeID != API_WallID || wall.record.header.floorInd != zone.record.header.floorInd)
                continue;
            if (const std::optional<Run> run = RunAlongWall(edge, wall.record.wall))
                boundaries.push_back(Boundary(project, zone, wall, edge, *run));
        }
    }
    return boundaries;
}

void UpdateZones(Project& project, const API_ZoneUpdatePars& pars)
{
    if (pars.keepStampPosition)
        return;
    // The zones are found first and then reached one by one, so an undo step records only them.
    std::vector<API_Guid> zones;
    for (const Element& element : project.elements.All())
        if (element.record.header.typeID == API_ZoneID)
            zones.push_back(element.record.header.guid);
    for (const API_Guid& guid : zones) {
        // The identifier was just taken from this same list and nothing is removed in between, so
        // Find has an element to return.
        Element& element = *project.elements.Find(guid);
        const std::vector<std::vector<API_Coord>> rings = RingsOfMemo(element.memo);
        // A zone without rings keeps its stamp where it is.
        if (rings.empty())
            continue;
        // The stamp goes to the mean of the first ring's points: (0,0), (4,0), (4,2) and (0,2)
        // give (2,1).
        API_Coord sum{0, 0};
        for (const API_Coord& p : rings.front()) {
            sum.x += p.x;
            sum.y += p.y;
        }
        const double count = static_cast<double>(rings.front().size());
        element.record.zone.pos = {sum.x / count, sum.y / count};
    }
}

}  // namespace HostModel
