/*
 * Works out the length an edge offset parameter has in a profile drawing, from the drawing's
 * geometry. MeasureProfileParameter goes from the setup to the parameter definition, on to its
 * dimension control tool and to the tool's two anchors, has GetProfileAnchorPosition place both,
 * and reduces their difference to one number in the way the tool's type asks. When just one anchor
 * lies on an edge, the other is placed first and ProjectPointOnLine drops it onto that edge. A
 * missing link gives an empty result, and the drawing is only read.
 */
#include "Vexal/Commands/Attribute/ProfileMeasurements.hpp"

#include <algorithm>
#include <cmath>

Geometry::Coord ProjectPointOnLine(const Geometry::Coord& p, const Geometry::Coord& q, const Geometry::Coord& r)
{
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    const double squaredLength = dx * dx + dy * dy;
    // The limit applies to the squared length, so it means points closer than 1e-6. It keeps the
    // division below away from zero.
    if (squaredLength < 1e-12)
        return p;
    // t is 0 at p and 1 at q and is not clamped. With p (0, 0), q (4, 0) and r (6, 3) it is 24 /
    // 16 = 1.5, so the foot (6, 0) lies beyond the edge's end.
    const double t = ((r.x - p.x) * dx + (r.y - p.y) * dy) / squaredLength;
    return {p.x + t * dx, p.y + t * dy};
}

GS::Optional<Geometry::Coord> GetProfileAnchorPosition(const ProfileVectorImage& drawing, const ProfileAnchor& anchor,
                                                       const Geometry::Coord* reference)
{
    if (anchor.GetAnchorType() == ProfileAnchor::Fixed)
        return anchor.GetFixAnchorPosition();
    const bool onEdge = anchor.GetAnchorType() == ProfileAnchor::EdgeAssociated;
    if (!onEdge && anchor.GetAnchorType() != ProfileAnchor::VertexAssociated)
        return {};
    const ProfileAnchor::HatchPart part = onEdge ? anchor.GetAssociatedEdgeId() : anchor.GetAssociatedVertexId();
    const HatchObject* hatch = drawing.GetConstHatchObjects().GetPtr(part.hatch);
    if (hatch == nullptr || part.index < 0)
        return {};
    const GS::Array<Geometry::Coord>& points = hatch->GetCoords();
    const UIndex count = points.GetSize();
    const UIndex n = static_cast<UIndex>(part.index);
    if (!onEdge)
        return n < count ? GS::Optional<Geometry::Coord>(points[n]) : GS::Optional<Geometry::Coord>();
    // A single point has no edge: the wrap below would join it to itself.
    if (count < 2 || n >= count)
        return {};
    const Geometry::Coord& p = points[n];
    const Geometry::Coord& q = points[(n + 1) % count];
    if (reference != nullptr)
        return ProjectPointOnLine(p, q, *reference);
    return Geometry::Coord{(p.x + q.x) / 2.0, (p.y + q.y) / 2.0};
}

GS::Optional<double> MeasureProfileParameter(const ProfileVectorImage& drawing, const ProfileParameterSetup& setup)
{
    const ProfileVectorImageParameter* definition = drawing.GetParameterDef(setup.GetParameterDefID());
    if (definition == nullptr || definition->GetParamType() != ProfileVectorImageParameter::EdgeOffset)
        return {};
    const ProfileDimControlTool* tool = drawing.GetDimensionControlTool(definition->GetEdgeOffsetParameter().GetDimControlToolID());
    if (tool == nullptr)
        return {};
    const ProfileAnchor* begAnchor = drawing.GetAnchor(tool->GetBegAnchorID());
    const ProfileAnchor* endAnchor = drawing.GetAnchor(tool->GetEndAnchorID());
    if (begAnchor == nullptr || endAnchor == nullptr)
        return {};
    const bool begOnEdge = begAnchor->GetAnchorType() == ProfileAnchor::EdgeAssociated;
    const bool endOnEdge = endAnchor->GetAnchorType() == ProfileAnchor::EdgeAssociated;
    GS::Optional<Geometry::Coord> begin;
    GS::Optional<Geometry::Coord> end;
    // The point anchor goes first because its position is the reference for the edge; if it cannot
    // be placed, the edge is not tried.
    if (endOnEdge && !begOnEdge) {
        begin = GetProfileAnchorPosition(drawing, *begAnchor, nullptr);
        if (begin)
            end = GetProfileAnchorPosition(drawing, *endAnchor, &*begin);
    } else if (begOnEdge && !endOnEdge) {
        end = GetProfileAnchorPosition(drawing, *endAnchor, nullptr);
        if (end)
            begin = GetProfileAnchorPosition(drawing, *begAnchor, &*end);
    } else {
        // Two edges have no reference point for each other, so they are measured from midpoint to
        // midpoint.
        begin = GetProfileAnchorPosition(drawing, *begAnchor, nullptr);
        end = GetProfileAnchorPosition(drawing, *endAnchor, nullptr);
    }
    if (!begin || !end)
        return {};
    const double dx = end->x - begin->x;
    const double dy = end->y - begin->y;
    if (tool->IsEuclideanType())
        return std::sqrt(dx * dx + dy * dy);
    // The larger of the two axis distances: dx 3 and dy -4 give 4, where the Euclidean type gives
    // 5.
    if (tool->IsProjectedToNominalDirType())
        return std::max(std::abs(dx), std::abs(dy));
    if (tool->IsProjectedToAngleDirType()) {
        const double angle = tool->GetProjAngleRad();
        // The difference projected on the direction (cos, sin): |dx| at angle 0, |dy| at a right
        // angle. Dropping the sign makes the order of the anchors irrelevant.
        return std::abs(std::sin(angle) * dy + std::cos(angle) * dx);
    }
    return {};
}
