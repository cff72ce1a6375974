/*
 * Holds the checks and geometry behind a profile drawing: hatches accept only well-formed
 * polygons, and the drawing stores them by unique identifier and computes their common box.
 * SetPolygonGeometry is the gate that lets later code use contour ends and arc indices without
 * checking them again. A hatch's polygon has to be set before its profile part, since the edge
 * records are matched against the vertices. AddHatch keeps the hatch table and the list of hatch
 * types in step.
 */
#include "VectorImage/ProfileVectorImage.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace ADB {

AttributeIndex CreateAttributeIndex(Int32 index)
{
    AttributeIndex created;
    created.index_ = index;
    return created;
}

}  // namespace ADB

namespace {

// The contour (1 for the first) whose vertices from..to lie in, 0 when none holds both.
std::size_t ContourOf(const GS::Array<UInt32>& contourEnds, Int64 from, Int64 to)
{
    // A contour begins right after the closing vertex of the one before. With contour ends 0, 5,
    // 10 the contours cover 1..5 and 6..10, so an arc from 5 to 6 lies in neither and gives 0.
    for (std::size_t contour = 1; contour < contourEnds.GetSize(); ++contour) {
        const Int64 first = static_cast<Int64>(contourEnds[static_cast<UIndex>(contour - 1)]) + 1;
        const Int64 closing = contourEnds[static_cast<UIndex>(contour)];
        if (from >= first && from <= closing && to >= first && to <= closing)
            return contour;
    }
    return 0;
}

bool FollowsTheConvention(const GS::Array<Geometry::Coord>& points, const GS::Array<Geometry::PolyArcRec>& arcs,
                          const GS::Array<UInt32>& contourEnds)
{
    // The empty test comes first because GetSize() - 1 would wrap around for an empty list.
    if (points.IsEmpty() || contourEnds.GetSize() < 2 || contourEnds[0] != 0 || contourEnds.GetLast() != points.GetSize() - 1)
        return false;
    for (UIndex contour = 1; contour < contourEnds.GetSize(); ++contour) {
        // For a single triangle the list holds the placeholder, three corners at 1 to 3 and the
        // repeat at 4, so closing - first is 3, the smallest difference accepted.
        const UInt32 first = contourEnds[contour - 1] + 1;
        const UInt32 closing = contourEnds[contour];
        // At least three corners and the closing repeat of the first.
        if (closing < contourEnds[contour - 1] || closing - first < 3 || !(points[closing] == points[first]))
            return false;
    }
    return std::all_of(arcs.begin(), arcs.end(), [&](const Geometry::PolyArcRec& arc) {
        // The angle must be finite because the bounds are later computed from its sine and
        // tangent.
        return ContourOf(contourEnds, arc.begIndex, arc.endIndex) != 0 && std::isfinite(arc.arcAngle);
    });
}

void Include(Geometry::Box2DData& box, bool& empty, const Geometry::Coord& point)
{
    // The first point replaces the box, so the values the box started with never widen the result.
    if (empty) {
        box = {point.x, point.y, point.x, point.y};
        empty = false;
        return;
    }
    box.xMin = std::min(box.xMin, point.x);
    box.yMin = std::min(box.yMin, point.y);
    box.xMax = std::max(box.xMax, point.x);
    box.yMax = std::max(box.yMax, point.y);
}

// The points of the circle's axis directions that the arc from p to q over angle passes.
void IncludeArcExtremes(Geometry::Box2DData& box, bool& empty, const Geometry::Coord& p, const Geometry::Coord& q, double angle)
{
    const double chord = std::hypot(q.x - p.x, q.y - p.y);
    // Without a chord or with a sine near zero no circle can be derived, and the divisions below
    // would blow up. The end points are not lost, as GetBuildingBounds includes the vertices
    // itself.
    if (chord == 0.0 || angle == 0.0 || std::abs(std::sin(angle / 2.0)) < 1e-12)
        return;
    const double radius = chord / (2.0 * std::abs(std::sin(angle / 2.0)));
    // The centre lies on the chord's perpendicular bisector, to the left for a counter-clockwise arc.
    const double distance = (chord / 2.0) / std::tan(angle / 2.0);
    const Geometry::Coord middle{(p.x + q.x) / 2.0, (p.y + q.y) / 2.0};
    // The sign of distance picks the side: it turns negative for a clockwise arc and again when
    // the sweep exceeds half a turn. From (1,0) to (0,1) over a quarter turn, the middle is
    // (0.5,0.5) and the centre comes out at (0,0) with radius 1.
    const Geometry::Coord centre{middle.x - distance * (q.y - p.y) / chord, middle.y + distance * (q.x - p.x) / chord};
    const double start = std::atan2(p.y - centre.y, p.x - centre.x);
    for (int quarter = 0; quarter < 4; ++quarter) {
        const double direction = quarter * std::numbers::pi / 2.0;
        // How far along the sweep, in the sweep's sense, the direction lies.
        double along = angle > 0 ? direction - start : start - direction;
        // fmod keeps the sign of its operand, hence the added full turn. For a half circle from
        // (1,0) to (-1,0) over pi, start is 0; the directions 0, pi/2 and pi fall within the
        // sweep, and 3pi/2 does not. That adds the top point (0,1), which no vertex supplies.
        along = std::fmod(along, 2.0 * std::numbers::pi);
        if (along < 0)
            along += 2.0 * std::numbers::pi;
        if (along <= std::abs(angle))
            Include(box, empty, {centre.x + radius * std::cos(direction), centre.y + radius * std::sin(direction)});
    }
}

}  // namespace

HatchObject::HatchObject() : uniqueId_(GS::Guid::Generate()) {}

bool HatchObject::SetPolygonGeometry(const GS::Array<Geometry::Coord>& points, const GS::Array<Geometry::PolyArcRec>& arcs,
                                     const GS::Array<UInt32>& contourEnds)
{
    if (!FollowsTheConvention(points, arcs, contourEnds))
        return false;
    // Edge records belong to vertices by index, so once a profile part exists another vertex count
    // would leave them mismatched. All checks precede the first assignment, so a refusal changes
    // nothing.
    if (hasProfileInfo_ && points.GetSize() != edges_.GetSize())
        return false;
    points_ = points;
    arcs_ = arcs;
    contourEnds_ = contourEnds;
    return true;
}

bool HatchObject::SetProfileData(const ProfileItem& item, const GS::Array<ProfileEdgeData>& edges)
{
    // The count includes the placeholder vertex, so edges[0] is a placeholder too and edges[i]
    // starts at vertex i.
    if (edges.GetSize() != points_.GetSize())
        return false;
    profileItem_ = item;
    edges_ = edges;
    hasProfileInfo_ = true;
    return true;
}

void ProfileStretchData::SetHorizontalZone(double begin, double end)
{
    // The ends are stored as given; a begin greater than end makes the zone's width negative.
    hasHorizontal_ = true;
    horizontalBegin_ = begin;
    horizontalEnd_ = end;
}

void ProfileStretchData::SetVerticalZone(double begin, double end)
{
    hasVertical_ = true;
    verticalBegin_ = begin;
    verticalEnd_ = end;
}

ProfileAnchor ProfileAnchor::MakeFixed(Geometry::Coord position)
{
    ProfileAnchor anchor;
    anchor.type_ = Fixed;
    anchor.position_ = position;
    return anchor;
}

ProfileAnchor ProfileAnchor::MakeVertex(const GS::Guid& hatch, Int32 vertex)
{
    ProfileAnchor anchor;
    anchor.type_ = VertexAssociated;
    // Vertex and edge anchors share part_, so type_ alone tells what the index means. Whether the
    // hatch or vertex exists is not checked here.
    anchor.part_ = {hatch, vertex};
    return anchor;
}

ProfileAnchor ProfileAnchor::MakeEdge(const GS::Guid& hatch, Int32 edge)
{
    ProfileAnchor anchor;
    anchor.type_ = EdgeAssociated;
    anchor.part_ = {hatch, edge};
    return anchor;
}

ProfileDimControlTool::ProfileDimControlTool(const GS::Guid& begAnchor, const GS::Guid& endAnchor, Kind kind, double projectionAngle)
    : begAnchor_(begAnchor), endAnchor_(endAnchor), kind_(kind), angle_(projectionAngle)
{
}

bool VectorImageIterator::IsEOI() const
{
    // Compared with the current size, so a hatch added during a walk is still reached.
    return position_ >= image_.hatches_.GetSize();
}

HatchObject& ProfileVectorImage::GetHatchObject(const VectorImageIterator& item)
{
    // The iterator must not be at the end, since the entry at its position is dereferenced. The
    // position only yields the key; GetPtr then gives the hatch that can be changed.
    const GS::Guid id = std::next(hatches_.begin(), static_cast<std::ptrdiff_t>(item.position_))->first;
    return *hatches_.GetPtr(id);
}

GS::Guid ProfileVectorImage::AddHatch(const HatchObject& hatch, const Sy_HatchType& type)
{
    HatchObject added = hatch;
    // Repeats until the identifier is neither null nor taken. Adding the same hatch twice
    // therefore stores two items, the second under a new identifier, and the caller must use the
    // one returned.
    while (added.GetUniqueId().IsNull() || hatches_.ContainsKey(added.GetUniqueId()))
        added.SetUniqueId(GS::Guid::Generate());
    hatches_.Add(added.GetUniqueId(), added);
    // One type is pushed per hatch, so both containers keep the same length and order.
    hatchTypes_.Push(type);
    return added.GetUniqueId();
}

Geometry::Box2DData ProfileVectorImage::GetBuildingBounds() const
{
    Geometry::Box2DData box;
    bool empty = true;
    for (const auto& [id, hatch] : hatches_) {
        const GS::Array<Geometry::Coord>& points = hatch.GetCoords();
        // Starts at 1 because vertex 0 is a placeholder and would distort the box.
        for (UIndex i = 1; i < points.GetSize(); ++i)
            Include(box, empty, points[i]);
        // An arc can bulge beyond its end points, so the vertices alone do not bound it.
        for (const Geometry::PolyArcRec& arc : hatch.GetArcs())
            IncludeArcExtremes(box, empty, points[static_cast<UIndex>(arc.begIndex)], points[static_cast<UIndex>(arc.endIndex)], arc.arcAngle);
    }
    // Without any vertices this is still the default box.
    return box;
}
