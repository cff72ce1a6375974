#include "model/RoofPlanes.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <unordered_map>

namespace HostModel {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Turns smaller than this (as a sine) leave an edge straight.
constexpr double kStraight = 1e-9;

// An edge's line: the distance inward from it is normal . p - offset.
struct EdgeLine {
    API_Coord normal;
    double offset;
};

struct SkeletonNode {
    API_Coord at;
    double time;  // its distance from the lines of the faces that meet there
};

// The faces of the skeleton: face k lies over outline edge k, its nodes anticlockwise from that
// edge's first corner.
struct Skeleton {
    std::vector<SkeletonNode> nodes;
    std::vector<std::vector<std::size_t>> faces;
};

double Cross(const API_Coord& u, const API_Coord& v)
{
    return u.x * v.y - u.y * v.x;
}

API_Coord Minus(const API_Coord& a, const API_Coord& b)
{
    return {a.x - b.x, a.y - b.y};
}

double SignedArea(const std::vector<API_Coord>& ring)
{
    double area = 0;
    for (std::size_t i = 0; i < ring.size(); ++i)
        area += Cross(ring[i], ring[(i + 1) % ring.size()]);
    return area / 2;
}

// The corners of a convex polygon anticlockwise, without repeated corners or corners on a
// straight run; empty when the polygon is not convex (a corner turning right or back, or a
// polygon winding more than once) or keeps fewer than three corners.
std::vector<API_Coord> ConvexCorners(const std::vector<API_Coord>& ring, double close)
{
    std::vector<API_Coord> corners;
    for (const API_Coord& p : ring)
        if (corners.empty() || std::hypot(p.x - corners.back().x, p.y - corners.back().y) > close)
            corners.push_back(p);
    while (corners.size() > 1 && std::hypot(corners.front().x - corners.back().x, corners.front().y - corners.back().y) <= close)
        corners.pop_back();
    if (corners.size() < 3)
        return {};
    if (SignedArea(corners) < 0)
        std::reverse(corners.begin(), corners.end());
    std::vector<API_Coord> kept;
    double turning = 0;
    const std::size_t n = corners.size();
    for (std::size_t i = 0; i < n; ++i) {
        const API_Coord u = Minus(corners[i], corners[(i + n - 1) % n]);
        const API_Coord v = Minus(corners[(i + 1) % n], corners[i]);
        const double sine = Cross(u, v) / (std::hypot(u.x, u.y) * std::hypot(v.x, v.y));
        const double dot = u.x * v.x + u.y * v.y;
        if (sine > kStraight)
            kept.push_back(corners[i]);
        else if (std::abs(sine) > kStraight || dot < 0)
            return {};
        turning += std::atan2(Cross(u, v), dot);
    }
    if (kept.size() < 3 || turning > 2 * kPi + 1e-6)
        return {};
    return kept;
}

std::vector<EdgeLine> LinesOf(const std::vector<API_Coord>& corners)
{
    std::vector<EdgeLine> lines;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const API_Coord& a = corners[i];
        const API_Coord& b = corners[(i + 1) % corners.size()];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        const API_Coord normal{-(b.y - a.y) / length, (b.x - a.x) / length};
        lines.push_back({normal, normal.x * a.x + normal.y * a.y});
    }
    return lines;
}

// Where two lines cross.
std::optional<API_Coord> Crossing(const EdgeLine& a, const EdgeLine& b)
{
    const double det = Cross(a.normal, b.normal);
    if (!(std::abs(det) > kStraight))
        return std::nullopt;
    return API_Coord{(a.offset * b.normal.y - b.offset * a.normal.y) / det, (a.normal.x * b.offset - b.normal.x * a.offset) / det};
}

// The point and the time at which the three lines, each moved inward by the time, meet; solved
// relative to a node near the meeting, which keeps the numbers small where the lines have
// nearly the same direction.
std::optional<SkeletonNode> Meeting(const EdgeLine& a, const EdgeLine& b, const EdgeLine& c, const SkeletonNode& near)
{
    // normal . p - time = offset for each line, by Cramer's rule.
    auto det3 = [](const double m[3][3]) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    const EdgeLine* lines[3] = {&a, &b, &c};
    double m[3][3];
    double offsets[3];
    for (int r = 0; r < 3; ++r) {
        m[r][0] = lines[r]->normal.x;
        m[r][1] = lines[r]->normal.y;
        m[r][2] = -1;
        offsets[r] = lines[r]->offset - (lines[r]->normal.x * near.at.x + lines[r]->normal.y * near.at.y) + near.time;
    }
    // Near zero for three lines of nearly the same direction (a round pivot polygon's), which
    // still meet: only lines of exactly the same direction do not.
    const double det = det3(m);
    if (det == 0)
        return std::nullopt;
    double solution[3];
    for (int column = 0; column < 3; ++column) {
        double replaced[3][3];
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                replaced[r][k] = k == column ? offsets[r] : m[r][k];
        solution[column] = det3(replaced) / det;
    }
    if (!std::isfinite(solution[0]) || !std::isfinite(solution[1]) || !std::isfinite(solution[2]))
        return std::nullopt;
    return SkeletonNode{{near.at.x + solution[0], near.at.y + solution[1]}, near.time + solution[2]};
}

// The nodes by the square of side `close` they lie in: a point finds the nodes within that
// distance among the nine squares round it.
class NodeGrid {
public:
    explicit NodeGrid(double close) : close_(close) {}

    void Add(const std::vector<SkeletonNode>& nodes, std::size_t node)
    {
        const auto [x, y] = CellOf(nodes[node].at);
        cells_[Key(x, y)].push_back(node);
    }

    // The nearest node within the distance; the first made of equally near ones.
    std::optional<std::size_t> Near(const std::vector<SkeletonNode>& nodes, const API_Coord& at) const
    {
        const auto [x, y] = CellOf(at);
        std::optional<std::size_t> nearest;
        double best = close_;
        for (Int64 dx = -1; dx <= 1; ++dx)
            for (Int64 dy = -1; dy <= 1; ++dy) {
                const auto found = cells_.find(Key(x + dx, y + dy));
                if (found == cells_.end())
                    continue;
                for (const std::size_t node : found->second) {
                    const double distance = std::hypot(at.x - nodes[node].at.x, at.y - nodes[node].at.y);
                    if (distance < best || (distance == best && (!nearest || node < *nearest))) {
                        best = distance;
                        nearest = node;
                    }
                }
            }
        return nearest;
    }

private:
    std::pair<Int64, Int64> CellOf(const API_Coord& at) const
    {
        // Far points (a meeting of nearly parallel lines) share the outermost squares.
        constexpr double most = 1e15;
        return {static_cast<Int64>(std::clamp(std::floor(at.x / close_), -most, most)),
                static_cast<Int64>(std::clamp(std::floor(at.y / close_), -most, most))};
    }
    static UInt64 Key(Int64 x, Int64 y) { return static_cast<UInt64>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<UInt64>(y); }

    double close_;
    std::unordered_map<UInt64, std::vector<std::size_t>> cells_;
};

// A face's nodes without repeats and without the spikes (a, b, a) that meetings a little apart
// and merged into one node leave: their edge would be used twice by the one face.
std::vector<std::size_t> WithoutSpikes(const std::vector<std::size_t>& face)
{
    std::vector<std::size_t> kept;
    for (const std::size_t node : face) {
        if (!kept.empty() && kept.back() == node)
            continue;
        if (kept.size() >= 2 && kept[kept.size() - 2] == node)
            kept.pop_back();
        else
            kept.push_back(node);
    }
    // The same where the outline closes.
    for (bool changed = true; changed && kept.size() >= 2;) {
        changed = false;
        if (kept.front() == kept.back()) {
            kept.pop_back();
            changed = true;
        } else if (kept.size() >= 3 && kept[kept.size() - 2] == kept.front()) {
            kept.pop_back();
            kept.pop_back();
            changed = true;
        } else if (kept.size() >= 3 && kept[1] == kept.back()) {
            kept.erase(kept.begin(), kept.begin() + 2);
            changed = true;
        }
    }
    return kept;
}

// Whether the faces fit together: each skeleton edge runs once each way, between two faces, and
// each outline edge once, along its own face. Meetings of nearly parallel edges are worked out
// less exactly; where that left faces that do not fit, the caller falls back to a plain body.
bool SharesEveryEdge(const std::vector<std::vector<std::size_t>>& faces, std::size_t corners)
{
    std::vector<std::pair<std::size_t, std::size_t>> edges;
    for (const auto& face : faces) {
        if (face.size() < 3)
            return false;
        for (std::size_t i = 0; i < face.size(); ++i)
            edges.emplace_back(face[i], face[(i + 1) % face.size()]);
    }
    std::sort(edges.begin(), edges.end());
    if (std::adjacent_find(edges.begin(), edges.end()) != edges.end())
        return false;
    for (const auto& [from, to] : edges) {
        const bool outline = from < corners && to == (from + 1) % corners;
        if (outline == std::binary_search(edges.begin(), edges.end(), std::make_pair(to, from)))
            return false;
    }
    for (std::size_t k = 0; k < corners; ++k)
        if (!std::binary_search(edges.begin(), edges.end(), std::make_pair(k, (k + 1) % corners)))
            return false;
    return true;
}

// The straight skeleton of a convex polygon: the edges' lines move inward together; an edge
// leaves the wavefront when its two neighbours meet over it, until the last three meet in one
// point. Meetings that fall on a node already made (a square's four edges meet in its centre)
// reuse it, so that faces share their corners. An edge takes part in at most three meetings
// each time a neighbour leaves, so the work grows as n log n.
std::optional<Skeleton> SkeletonOf(const std::vector<API_Coord>& outline, const std::vector<EdgeLine>& lines, double close)
{
    const std::size_t n = outline.size();
    Skeleton skeleton;
    for (const API_Coord& corner : outline)
        skeleton.nodes.push_back({corner, 0.0});
    std::vector<std::size_t> prev(n);
    std::vector<std::size_t> next(n);
    std::vector<std::size_t> birth(n);  // where the wavefront corner between prev[k] and k began
    std::vector<unsigned> version(n, 0);
    std::vector<bool> alive(n, true);
    std::vector<std::vector<std::size_t>> rightChain(n);  // the nodes up the face's right side
    std::vector<std::vector<std::size_t>> leftChain(n);   // and up its left side
    for (std::size_t k = 0; k < n; ++k) {
        prev[k] = (k + n - 1) % n;
        next[k] = (k + 1) % n;
        birth[k] = k;
    }
    struct Event {
        double time;
        std::size_t edge;
        unsigned version;
        bool operator>(const Event& other) const { return time != other.time ? time > other.time : edge > other.edge; }
    };
    std::priority_queue<Event, std::vector<Event>, std::greater<Event>> events;
    std::vector<API_Coord> meetingOf(n);
    auto schedule = [&](std::size_t k) {
        if (const auto meeting = Meeting(lines[prev[k]], lines[k], lines[next[k]], skeleton.nodes[birth[k]])) {
            meetingOf[k] = meeting->at;
            events.push({meeting->time, k, version[k]});
        }
    };
    // The node at a meeting: the one made already when it lies there (all edges of a regular
    // polygon meet in its centre, each meeting a little apart), else a new one.
    NodeGrid grid(close);
    for (std::size_t k = 0; k < n; ++k)
        grid.Add(skeleton.nodes, k);
    auto nodeAt = [&](const API_Coord& at, double time) {
        if (const std::optional<std::size_t> found = grid.Near(skeleton.nodes, at))
            return *found;
        skeleton.nodes.push_back({at, time});
        grid.Add(skeleton.nodes, skeleton.nodes.size() - 1);
        return skeleton.nodes.size() - 1;
    };
    for (std::size_t k = 0; k < n; ++k)
        schedule(k);
    std::size_t left = n;
    double now = 0;
    while (left > 3) {
        if (events.empty())
            return std::nullopt;
        const Event event = events.top();
        events.pop();
        const std::size_t k = event.edge;
        if (!alive[k] || event.version != version[k])
            continue;
        now = std::max(now, event.time);
        const std::size_t h = prev[k];
        const std::size_t j = next[k];
        const std::size_t node = nodeAt(meetingOf[k], now);
        rightChain[k].push_back(node);
        rightChain[h].push_back(node);
        leftChain[j].push_back(node);
        alive[k] = false;
        next[h] = j;
        prev[j] = h;
        birth[j] = node;
        --left;
        ++version[h];
        ++version[j];
        schedule(h);
        schedule(j);
    }
    std::size_t a = 0;
    while (!alive[a])
        ++a;
    const std::size_t b = next[a];
    const std::size_t c = next[b];
    const auto last = Meeting(lines[a], lines[b], lines[c], skeleton.nodes[birth[a]]);
    if (!last)
        return std::nullopt;
    const std::size_t top = nodeAt(last->at, std::max(now, last->time));
    for (const std::size_t k : {a, b, c})
        rightChain[k].push_back(top);

    for (std::size_t k = 0; k < n; ++k) {
        std::vector<std::size_t> face{k, (k + 1) % n};
        face.insert(face.end(), rightChain[k].begin(), rightChain[k].end());
        face.insert(face.end(), leftChain[k].rbegin(), leftChain[k].rend());
        skeleton.faces.push_back(WithoutSpikes(face));
    }
    if (!SharesEveryEdge(skeleton.faces, n))
        return std::nullopt;
    return skeleton;
}

// A point of a face's outline with its distance inward from the face's edge.
struct FacePoint {
    API_Coord at;
    double distance;
};

// The face's outline with the points added where it crosses the lines at the given distances
// from its edge. A crossing is worked out from the two nodes in the order of their numbers, so
// that the two faces on either side of a skeleton edge get the same point bit for bit.
std::vector<FacePoint> WithCrossings(const Skeleton& skeleton, const std::vector<std::size_t>& face, const std::vector<double>& distances)
{
    std::vector<FacePoint> points;
    for (std::size_t i = 0; i < face.size(); ++i) {
        const std::size_t from = face[i];
        const std::size_t to = face[(i + 1) % face.size()];
        const SkeletonNode& a = skeleton.nodes[from];
        const SkeletonNode& b = skeleton.nodes[to];
        points.push_back({a.at, a.time});
        const SkeletonNode& lo = skeleton.nodes[std::min(from, to)];
        const SkeletonNode& hi = skeleton.nodes[std::max(from, to)];
        auto cross = [&](double distance) {
            if (distance > std::min(a.time, b.time) && distance < std::max(a.time, b.time)) {
                const double f = (distance - lo.time) / (hi.time - lo.time);
                points.push_back({{lo.at.x + f * (hi.at.x - lo.at.x), lo.at.y + f * (hi.at.y - lo.at.y)}, distance});
            }
        };
        if (a.time < b.time)
            std::for_each(distances.begin(), distances.end(), cross);
        else if (a.time > b.time)
            std::for_each(distances.rbegin(), distances.rend(), cross);
    }
    return points;
}

}  // namespace

std::optional<RoofProfile> RoofProfile::FromLevels(const std::vector<API_RoofLevelData>& levels)
{
    if (levels.empty())
        return std::nullopt;
    RoofProfile profile;
    for (std::size_t k = 0; k < levels.size(); ++k) {
        const double angle = levels[k].levelAngle;
        if (!(angle > 0 && angle < kPi / 2) || !std::isfinite(levels[k].levelHeight))
            return std::nullopt;
        const double slope = std::tan(angle);
        if (k == 0) {
            profile.heights_.push_back(0.0);
            profile.slopes_.push_back(slope);
            continue;
        }
        const double height = levels[k].levelHeight;
        if (height <= profile.heights_.back()) {
            profile.slopes_.back() = slope;  // the segment so far has no extent
            continue;
        }
        const double start = profile.breaks_.empty() ? 0.0 : profile.breaks_.back();
        profile.breaks_.push_back(start + (height - profile.heights_.back()) / profile.slopes_.back());
        profile.heights_.push_back(height);
        profile.slopes_.push_back(slope);
    }
    return profile;
}

double RoofProfile::HeightAt(double distance) const
{
    const std::size_t segment = static_cast<std::size_t>(std::upper_bound(breaks_.begin(), breaks_.end(), distance) - breaks_.begin());
    const double start = segment == 0 ? 0.0 : breaks_[segment - 1];
    return heights_[segment] + slopes_[segment] * (distance - start);
}

bool AddRoofPlanes(BodyBuilder& builder, const std::vector<API_Coord>& pivot, const API_Coord& origin, double level, double overhang,
                   double thickness, const RoofProfile& profile, const RoofSurfaces& surfaces)
{
    std::vector<API_Coord> local;
    double extent = 1.0;
    for (const API_Coord& p : pivot) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
        local.push_back(Minus(p, origin));
        extent = std::max({extent, std::abs(local.back().x), std::abs(local.back().y)});
    }
    // Nodes closer than this are one: meetings of nearly parallel edges land a little apart.
    const double close = 1e-7 * extent;
    const std::vector<API_Coord> corners = ConvexCorners(local, close);
    if (corners.empty())
        return false;
    // The outline: every edge moved outward by the overhang, its corners where the moved lines cross.
    std::vector<EdgeLine> lines = LinesOf(corners);
    for (EdgeLine& line : lines)
        line.offset -= overhang;
    std::vector<API_Coord> outline;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const auto corner = Crossing(lines[(k + lines.size() - 1) % lines.size()], lines[k]);
        if (!corner)
            return false;
        outline.push_back(*corner);
    }
    const std::optional<Skeleton> skeleton = SkeletonOf(outline, lines, close);
    if (!skeleton)
        return false;

    // Distances are measured from the outline, the profile from the pivot edges.
    std::vector<double> breaks;
    for (const double distance : profile.Breaks())
        breaks.push_back(distance + overhang);
    const double rise = thickness * std::sqrt(1 + profile.SlopeAt(0) * profile.SlopeAt(0));
    auto topOf = [&](const FacePoint& p) { return builder.Vertex({p.at.x, p.at.y, level + profile.HeightAt(p.distance - overhang)}); };
    auto bottomOf = [&](const FacePoint& p) {
        return builder.Vertex({p.at.x, p.at.y, level + profile.HeightAt(p.distance - overhang) - rise});
    };
    for (std::size_t k = 0; k < skeleton->faces.size(); ++k) {
        const std::vector<FacePoint> points = WithCrossings(*skeleton, skeleton->faces[k], breaks);
        const API_Coord& normal = lines[k].normal;
        // One flat piece per slope: the part of the face between two neighbouring breaks.
        for (std::size_t segment = 0; segment <= breaks.size(); ++segment) {
            const double from = segment == 0 ? -std::numeric_limits<double>::infinity() : breaks[segment - 1];
            const double to = segment == breaks.size() ? std::numeric_limits<double>::infinity() : breaks[segment];
            std::vector<Int32> top;
            std::vector<Int32> bottom;
            for (const FacePoint& p : points)
                if (p.distance >= from && p.distance <= to) {
                    top.push_back(topOf(p));
                    bottom.push_back(bottomOf(p));
                }
            top = WithoutRepeats(std::move(top));
            bottom = WithoutRepeats(std::move(bottom));
            if (top.empty() || bottom.empty())
                continue;
            const double slope = profile.SlopeAt(segment);
            const API_Coord3D up{-slope * normal.x, -slope * normal.y, 1};
            builder.Face({top}, surfaces.top, up);
            builder.Face({bottom}, surfaces.bottom, {-up.x, -up.y, -up.z});
        }
    }
    for (std::size_t k = 0; k < outline.size(); ++k) {
        const FacePoint a{outline[k], 0.0};
        const FacePoint b{outline[(k + 1) % outline.size()], 0.0};
        builder.Face({{bottomOf(a), bottomOf(b), topOf(b), topOf(a)}}, surfaces.side, {-lines[k].normal.x, -lines[k].normal.y, 0});
    }
    return true;
}

}  // namespace HostModel
