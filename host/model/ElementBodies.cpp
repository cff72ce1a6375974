/*
 * Computes axis-aligned boxes round element bodies and finds colliding pairs by comparing those
 * boxes, not the solids themselves. BodiesOf supplies the bodies that have vertices, ModelPoint
 * carries their vertices into model coordinates, and Grow collects them into a box that starts
 * inverted. DetectCollisions prepares the boxes of both groups, sorts the second group into a
 * PlanGrid, asks the grid for candidates near each element of the first, and leaves the decision
 * to BoxesCollide. The grid may offer too many candidates but must not miss one.
 */
#include "model/ElementBodies.hpp"

#include "model/ElementGeometry.hpp"
#include "model/Project.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

namespace HostModel {

namespace {

API_Box3D EmptyBox()
{
    // Within single precision, as the host's body records keep boxes.
    constexpr double big = 1e30;
    // The limits are inverted, so the first point given to Grow replaces all six. A box that was
    // never grown stays inverted, and callers must not take it for a real extent.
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

// Each vertex is transformed before the box grows; transforming the corners of the local box
// instead would give a looser box for a rotated body.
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
    // Vertices count from index 1, so fewer than two entries means no vertex at all. Such a body
    // would contribute an inverted box.
    std::erase_if(bodies, [](const Body3D& body) { return body.vertices.size() < 2; });
    return bodies;
}

// How far two boxes overlap along each axis (negative: apart).
std::array<double, 3> Overlaps(const API_Box3D& a, const API_Box3D& b)
{
    // Along one axis, [0, 2] and [1, 5] give 2 - 1 = 1, while [0, 2] and [3, 5] give 2 - 3 = -1, a
    // gap of 1.
    return {std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin), std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin),
            std::min(a.zMax, b.zMax) - std::max(a.zMin, b.zMin)};
}

bool BoxesCollide(const API_Box3D& a, const API_Box3D& b, const API_CollisionDetectionSettings& settings)
{
    // Absorbs rounding: overlaps or gaps up to this size count as contact, not as volume.
    constexpr double touching = 1e-9;
    const std::array<double, 3> d = Overlaps(a, b);
    // A real overlap is decided by volume alone and does not go on to the surface check: an
    // overlap of 1 x 1 x 0.01 with a tolerance of 0.02 is no collision, even with that check on.
    // Volumes equal to the tolerance do not collide either.
    if (d[0] > touching && d[1] > touching && d[2] > touching)
        return d[0] * d[1] * d[2] > settings.volTolerance;
    if (!settings.performSurfaceCheck)
        return false;
    // Touching along one axis: the shared face is the overlap along the other two.
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const double other1 = d[(axis + 1) % 3];
        const double other2 = d[(axis + 2) % 3];
        // At most one axis can satisfy this, since the other two must overlap by more than the
        // contact limit. Boxes meeting only at an edge or a corner therefore never collide.
        if (std::abs(d[axis]) <= touching && other1 > touching && other2 > touching)
            return other1 * other2 > settings.surfaceTolerance;
    }
    return false;
}

// The boxes of a group of elements in cells of the plan, so that the elements whose boxes may
// meet a given one are found without looking at every element: boxes can meet only where their
// plan extents share a cell. A box that would cover very many cells (or has no finite extent)
// is kept apart and met with every box.
class PlanGrid {
public:
    // Items are indexes into the given list, and an item with no boxes is not entered, so Near
    // never returns it.
    explicit PlanGrid(const std::vector<std::vector<API_Box3D>>& boxes) : seen_(boxes.size(), kNotSeen)
    {
        std::vector<double> extents;
        std::vector<std::optional<API_Box3D>> outlines;
        for (const std::vector<API_Box3D>& own : boxes) {
            outlines.push_back(Outline(own));
            if (outlines.back())
                extents.push_back(std::max(outlines.back()->xMax - outlines.back()->xMin, outlines.back()->yMax - outlines.back()->yMin));
        }
        if (!extents.empty()) {
            // The cell size is the median of the larger plan extents, so a few huge elements do
            // not coarsen the grid: extents 1, 3 and 40 give cells of 3. The lower bound keeps the
            // later divisions away from zero.
            std::nth_element(extents.begin(), extents.begin() + static_cast<std::ptrdiff_t>(extents.size() / 2), extents.end());
            cell_ = std::max(extents[extents.size() / 2], 1e-3);
        }
        for (std::size_t item = 0; item < outlines.size(); ++item) {
            if (!outlines[item])
                continue;
            const std::optional<CellRange> range = CellsOf(*outlines[item]);
            if (!range) {
                everywhere_.push_back(item);
                continue;
            }
            // An item is listed in each cell its outline covers, so a lookup over several cells
            // can meet it repeatedly; Near removes the repeats.
            for (Int64 x = range->x0; x <= range->x1; ++x)
                for (Int64 y = range->y0; y <= range->y1; ++y)
                    cells_[Key(x, y)].push_back(item);
        }
    }

    // The items whose boxes may meet one of these, in their order.
    void Near(const std::vector<API_Box3D>& boxes, std::vector<std::size_t>& items) const
    {
        items.clear();
        const std::optional<API_Box3D> outline = Outline(boxes);
        if (!outline)
            return;
        // A new round number makes all earlier marks stale at once, so seen_ need not be cleared
        // for each query. The marks are shared by all calls on this grid, so calls must not
        // overlap, although the method is const.
        ++round_;
        const auto take = [&](std::size_t item) {
            if (seen_[item] != round_) {
                seen_[item] = round_;
                items.push_back(item);
            }
        };
        for (const std::size_t item : everywhere_)
            take(item);
        const std::optional<CellRange> range = CellsOf(*outline);
        // A query too large for a cell range takes the items of all cells, which costs time but
        // misses nothing.
        if (!range) {
            for (const auto& [key, inCell] : cells_)
                for (const std::size_t item : inCell)
                    take(item);
        } else {
            for (Int64 x = range->x0; x <= range->x1; ++x)
                for (Int64 y = range->y0; y <= range->y1; ++y)
                    if (const auto found = cells_.find(Key(x, y)); found != cells_.end())
                        for (const std::size_t item : found->second)
                            take(item);
        }
        // Cells and the everywhere_ list are visited in no useful order; sorting restores the
        // order of the group, on which the order of the reported pairs depends.
        std::sort(items.begin(), items.end());
    }

private:
    static constexpr std::size_t kNotSeen = static_cast<std::size_t>(-1);
    // Boxes that touch count as meeting: cells are found for extents grown by more than that.
    static constexpr double kMargin = 1e-6;
    static constexpr Int64 kMostCells = 64;

    struct CellRange {
        Int64 x0, x1, y0, y1;
    };

    // One box round all of an item's boxes. It also covers the space between them, which can only
    // add candidates.
    static std::optional<API_Box3D> Outline(const std::vector<API_Box3D>& boxes)
    {
        if (boxes.empty())
            return std::nullopt;
        API_Box3D outline = EmptyBox();
        for (const API_Box3D& box : boxes) {
            Grow(outline, {box.xMin, box.yMin, box.zMin});
            Grow(outline, {box.xMax, box.yMax, box.zMax});
        }
        return outline;
    }

    std::optional<CellRange> CellsOf(const API_Box3D& box) const
    {
        const double limits[] = {box.xMin - kMargin, box.xMax + kMargin, box.yMin - kMargin, box.yMax + kMargin};
        // Checked before the casts below, because converting a non-finite or too large double to
        // Int64 is undefined.
        for (const double limit : limits)
            if (!std::isfinite(limit) || std::abs(limit / cell_) > 1e15)
                return std::nullopt;
        // Rounding down, not toward zero, keeps cells of equal size across the origin. With cells
        // of 3, limits of 2.9 and 6.1 give cells 0 to 2.
        const CellRange range{static_cast<Int64>(std::floor(limits[0] / cell_)), static_cast<Int64>(std::floor(limits[1] / cell_)),
                              static_cast<Int64>(std::floor(limits[2] / cell_)), static_cast<Int64>(std::floor(limits[3] / cell_))};
        if ((range.x1 - range.x0 + 1) * (range.y1 - range.y0 + 1) > kMostCells)
            return std::nullopt;
        return range;
    }

    // The mask drops the sign bits of a negative y, which would otherwise overwrite the half that
    // holds x. Cells whose numbers differ only beyond 32 bits share a key; this merely adds
    // candidates for the exact test.
    static UInt64 Key(Int64 x, Int64 y) { return (static_cast<UInt64>(x) << 32) ^ static_cast<UInt64>(y & 0xFFFFFFFF); }

    double cell_ = 1.0;
    std::unordered_map<UInt64, std::vector<std::size_t>> cells_;
    std::vector<std::size_t> everywhere_;
    mutable std::vector<std::size_t> seen_;
    mutable std::size_t round_ = 0;
};

}  // namespace

API_Coord3D ModelPoint(const Body3D& body, const API_Coord3D& v)
{
    // The matrix holds three rows of four, each ending in its translation, at indexes 3, 7 and 11.
    const std::array<double, 12>& m = body.matrix;
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z + m[3], m[4] * v.x + m[5] * v.y + m[6] * v.z + m[7],
            m[8] * v.x + m[9] * v.y + m[10] * v.z + m[11]};
}

// A body without vertices gives the inverted box of EmptyBox, as nothing is filtered here.
API_Box3D LocalBoxOf(const Body3D& body)
{
    API_Box3D box = EmptyBox();
    for (std::size_t i = 1; i < body.vertices.size(); ++i)
        Grow(box, body.vertices[i]);
    return box;
}

std::optional<API_Box3D> ModelBoxOfElement(const Project& project, const Element& element)
{
    const std::vector<Body3D> bodies = BodiesOf(project, CollectOpeningsNear(project, element), element);
    if (bodies.empty())
        return std::nullopt;
    API_Box3D box = EmptyBox();
    for (const Body3D& body : bodies) {
        const API_Box3D one = ModelBoxOf(body);
        // Two opposite corners are enough, because both boxes lie along the same axes.
        Grow(box, {one.xMin, one.yMin, one.zMin});
        Grow(box, {one.xMax, one.yMax, one.zMax});
    }
    return box;
}

bool DetectCollisions(const Project& project, const std::vector<API_Guid>& group1, const std::vector<API_Guid>& group2,
                      const API_CollisionDetectionSettings& settings, std::vector<std::pair<API_CollisionElem, API_CollisionElem>>& pairs)
{
    // Collected once for the whole project and used for both groups, instead of once for each
    // element.
    const OpeningsByWall openings = CollectOpeningsByWall(project);
    auto boxesOf = [&](const std::vector<API_Guid>& group, std::vector<std::vector<API_Box3D>>& boxes) {
        for (const API_Guid& guid : group) {
            const Element* element = project.elements.Find(guid);
            if (element == nullptr)
                return false;
            // An entry is added even for an element without bodies, so that boxes1[i] and
            // boxes2[j] keep matching group1[i] and group2[j].
            std::vector<API_Box3D>& own = boxes.emplace_back();
            for (const Body3D& body : BodiesOf(project, openings, *element))
                own.push_back(ModelBoxOf(body));
        }
        return true;
    };
    std::vector<std::vector<API_Box3D>> boxes1;
    std::vector<std::vector<API_Box3D>> boxes2;
    // An unknown guid ends the call before pairs is cleared, so the caller's list is unchanged on
    // failure.
    if (!boxesOf(group1, boxes1) || !boxesOf(group2, boxes2))
        return false;
    pairs.clear();
    const PlanGrid grid(boxes2);
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < group1.size(); ++i) {
        grid.Near(boxes1[i], candidates);
        for (const std::size_t j : candidates) {
            // An element present in both groups is not tested against itself. Two colliding
            // elements that are both in both groups are reported twice, once in each order.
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
    // True means that all guids were found; pairs may still be empty.
    return true;
}

}  // namespace HostModel
