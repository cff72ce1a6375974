/*
 * Builds the 3D bodies of a project's elements from their records and memos. BodiesOfElement picks
 * a builder by element type; the builder works out a placement from the home story's level, hands
 * vertices in local coordinates and faces with their outward directions to a BodyBuilder, and
 * returns what Finish gives. Input that has no extent, such as a zero-length wall, gives an empty
 * list instead of an error. Walls and their windows and doors share one map of openings, which has
 * to be collected from the same project beforehand, because it holds pointers to the project's own
 * elements and a window finds itself in it by address.
 */
#include "model/ElementGeometry.hpp"

#include "model/ElementBodies.hpp"
#include "model/Project.hpp"
#include "model/RoofPlanes.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace HostModel {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The width lies in the plane of the wall and is taken off at all four edges of the opening: one
// of 0.9 by 1.2 leaves glass of 0.8 by 1.1. The depths below are measured across the wall.
constexpr double kFrameWidth = 0.05;
constexpr double kFrameDepth = 0.07;
// Thinner than the frame and centred on the same plane, so the glass lies 0.03 behind the frame's
// face on either side.
constexpr double kGlassDepth = 0.01;
constexpr double kDoorLeafDepth = 0.05;

// Three rows of four, row by row: a turn about the vertical axis by an angle in radians, with the
// shift in entries 3, 7 and 11. MorphBodies relies on entry 11 being the height.
std::array<double, 12> Placement(double x, double y, double z, double angle = 0.0)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {c, -s, 0, x, s, c, 0, y, 0, 0, 1, z};
}

// Turned to point along (dx, dy). Taken from the direction itself, with only the operations
// that IEEE arithmetic rounds exactly, so that the model is the same on every platform whatever
// its trigonometry gives (an axis-parallel wall gets exact zeros, not cos(pi/2)).
std::array<double, 12> PlacementAlong(double x, double y, double z, double dx, double dy)
{
    // std::hypot would break the rule above, as IEEE arithmetic does not fix its rounding; the
    // square root is rounded exactly.
    const double length = std::sqrt(dx * dx + dy * dy);
    // Written as a negation so that a NaN length also ends here, with an unturned placement,
    // instead of being divided by.
    if (!(length > 0.0))
        return Placement(x, y, z);
    // The cosine and sine of the direction: (0, 5) gives exactly 0 and 1.
    const double c = dx / length;
    const double s = dy / length;
    return {c, -s, 0, x, s, c, 0, y, 0, 0, 1, z};
}

const Attribute* SurfaceNamed(const Project& project, const char* name)
{
    return project.attributes.FindByName(API_MaterialID, name);
}

// The surface of a face: the element's override, else its building material's surface, else the
// first surface of the project.
Int32 SurfaceOf(const Project& project, const API_OverriddenAttribute& override, API_AttributeIndex buildingMaterial)
{
    // An overriding index is returned as it stands, without checking that the project has such a
    // surface.
    if (override.overridden)
        return override.attributeIndex;
    if (const Attribute* material = project.attributes.Find(API_BuildingMaterialID, buildingMaterial))
        return material->record.buildingMaterial.cutMaterial;
    // Reached when the building material is not found; callers whose element has none pass 0 for
    // it. A project without surfaces gives index 0.
    const auto surfaces = project.attributes.OfType(API_MaterialID);
    return surfaces.empty() ? 0 : surfaces.front()->record.header.index;
}

// The fallback keeps the element's faces on a usable surface in a project that has none of that
// name.
Int32 SurfaceByName(const Project& project, const char* name, Int32 fallback)
{
    const Attribute* surface = SurfaceNamed(project, name);
    return surface != nullptr ? surface->record.header.index : fallback;
}

// The shoelace formula: positive for an anticlockwise ring, negative for a clockwise one. The last
// point is joined to the first, so rings come without a closing point. The unit square from (0, 0)
// anticlockwise sums to 2 and gives 1.
double SignedArea(const std::vector<API_Coord>& ring)
{
    double area = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const API_Coord& a = ring[i];
        const API_Coord& b = ring[(i + 1) % ring.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

// Points strictly between p and q on the arc of the given angle (positive: anticlockwise).
void AppendArcPoints(const API_Coord& p, const API_Coord& q, double angle, std::vector<API_Coord>& out)
{
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    const double chord = std::hypot(dx, dy);
    // Coincident ends would divide by a zero chord, and an angle near zero would put the centre
    // infinitely far away; in both cases the edge stays straight.
    if (chord < 1e-12 || std::abs(angle) < 1e-9)
        return;
    // The signed distance from the middle of the chord to the centre, along the chord's left
    // normal. From (0, 0) to (2, 0) with a quarter turn it is 1 / tan(45 degrees) = 1, so the
    // centre is (1, 1). Beyond a half turn the tangent is negative and the centre moves to the
    // other side.
    const double toCentre = (chord / 2) / std::tan(angle / 2);
    const API_Coord centre{(p.x + q.x) / 2 - dy / chord * toCentre, (p.y + q.y) / 2 + dx / chord * toCentre};
    // Steps of at most 10 degrees, and at least two, so that even a shallow arc gets one point
    // between its ends. An angle of 1 radian gives 5.73, hence 6 steps and 5 points.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(angle) / (kPi / 18))));
    // Both ends are left out because the caller adds p and q itself; including them would put
    // repeated corners in the ring.
    for (int k = 1; k < steps; ++k) {
        const double t = angle * k / steps;
        const double c = std::cos(t);
        const double s = std::sin(t);
        const double rx = p.x - centre.x;
        const double ry = p.y - centre.y;
        out.push_back({centre.x + rx * c - ry * s, centre.y + rx * s + ry * c});
    }
}

// One prism: the rings (outer first) between two levels, in coordinates relative to origin.
void AddPrismFaces(BodyBuilder& builder, const std::vector<std::vector<API_Coord>>& rings, const API_Coord& origin,
                   double bottom, double top, Int32 topSurface, Int32 sideSurface, Int32 bottomSurface)
{
    // The contours keep the order of the rings and their points, so that the sides below can pair
    // a bottom corner with the top corner of the same indices.
    std::vector<std::vector<Int32>> topContours;
    std::vector<std::vector<Int32>> bottomContours;
    for (const auto& ring : rings) {
        std::vector<Int32> upper;
        std::vector<Int32> lower;
        for (const API_Coord& p : ring) {
            upper.push_back(builder.Vertex({p.x - origin.x, p.y - origin.y, top}));
            lower.push_back(builder.Vertex({p.x - origin.x, p.y - origin.y, bottom}));
        }
        topContours.push_back(upper);
        bottomContours.push_back(lower);
    }
    // Both faces list their corners in the ring's own turn, whichever that is, so the outward
    // direction has to be given separately.
    builder.Face(topContours, topSurface, {0, 0, 1});
    builder.Face(bottomContours, bottomSurface, {0, 0, -1});
    for (std::size_t r = 0; r < rings.size(); ++r) {
        const auto& ring = rings[r];
        // The outer ring's sides look away from the solid, a hole's into the hole.
        const double turn = SignedArea(ring) > 0 ? 1.0 : -1.0;
        // Flips the side directions for holes, whose solid lies outside their ring.
        const double inward = r == 0 ? 1.0 : -1.0;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const std::size_t j = (i + 1) % ring.size();
            const double ex = ring[j].x - ring[i].x;
            const double ey = ring[j].y - ring[i].y;
            // The edge turned a quarter to its right, which is outward for an anticlockwise outer
            // ring: the edge (1, 0) gives (0, -1), away from a solid above it. For a hole of the
            // same turn it becomes (0, 1), into the hole.
            const API_Coord3D outward{ey * turn * inward, -ex * turn * inward, 0};
            builder.Face({{bottomContours[r][i], bottomContours[r][j], topContours[r][j], topContours[r][i]}}, sideSurface, outward);
        }
    }
}

// Slabs and zones come through here. Bottom and top are heights above the element's home story,
// whose level goes into the placement and not into the vertices.
std::vector<Body3D> PrismElement(const Project& project, const Element& element, double bottom, double top, Int32 topSurface,
                                 Int32 sideSurface, Int32 bottomSurface)
{
    const auto rings = RingsOfMemo(element.memo);
    // The last test also rejects a top below the bottom, as a negative thickness or room height
    // would give.
    if (rings.empty() || std::abs(SignedArea(rings[0])) < 1e-12 || top - bottom < 1e-9)
        return {};
    // The outline's first point becomes the local origin: the vertices are stored relative to it
    // and the placement moves them back, so both must use the same point.
    const API_Coord origin = rings[0][0];
    const double level = StoryLevel(project, element.record.header.floorInd);
    BodyBuilder builder(element.record.header, Placement(origin.x, origin.y, level));
    AddPrismFaces(builder, rings, origin, bottom, top, topSurface, sideSurface, bottomSurface);
    std::vector<Body3D> bodies;
    bodies.push_back(builder.Finish());
    return bodies;
}

// A rectangle in the plane of a wall side: (along, up) corners.
struct Span {
    // For walls, x runs from the beginning of the reference line and z from the wall's bottom.
    // Beams, columns and other boxes use the same rectangle in their own frames, where z may be
    // negative.
    double x0, x1, z0, z1;
};

// An opening as clipped to its wall. The element is borrowed from the project and tells
// OpeningBodies which span is its own.
struct WallOpening {
    Span span;
    const Element* element;
};

// Gives the openings cut into a wall, clipped to it and ordered along it. The wall and its windows
// and doors both take their spans from here, so that a frame or leaf fits the hole exactly.
std::vector<WallOpening> OpeningsOfWall(const OpeningsByWall& openingsByWall, const API_WallType& wall, double length)
{
    std::vector<WallOpening> openings;
    const auto found = openingsByWall.find(wall.head.guid);
    if (found == openingsByWall.end())
        return openings;
    for (const Element* other : found->second) {
        const API_OpeningBaseType& opening = other->record.window.openingBase;
        // An opening reaching past the wall's end is cut off there: centre 0.3 and width 1 give 0
        // to 0.8. The top stops 0.01 below the wall's top, so that a strip of wall stays above and
        // the side's outline remains in one piece: in a wall 3 high, an opening 3 high from the
        // bottom ends at 2.99.
        Span span{std::clamp(opening.objLoc - opening.width / 2, 0.0, length), std::clamp(opening.objLoc + opening.width / 2, 0.0, length),
                  std::clamp(opening.lower, 0.0, wall.height), std::clamp(opening.lower + opening.height, 0.0, wall.height - 0.01)};
        // An opening wholly off the wall is clamped to zero width or to a bottom at or above its
        // top, and is dropped here.
        if (span.x1 - span.x0 > 1e-6 && span.z1 - span.z0 > 1e-6)
            openings.push_back({span, other});
    }
    // WallBodies walks the openings from left to right for the outline and for the bottom pieces;
    // out of order, the outline would cross itself.
    std::sort(openings.begin(), openings.end(), [](const WallOpening& a, const WallOpening& b) { return a.span.x0 < b.span.x0; });
    return openings;
}

std::vector<Body3D> WallBodies(const Project& project, const OpeningsByWall& openingsByWall, const Element& element)
{
    const API_WallType& wall = element.record.wall;
    const double dx = wall.endC.x - wall.begC.x;
    const double dy = wall.endC.y - wall.begC.y;
    const double length = std::hypot(dx, dy);
    const double t = wall.thickness;
    const double h = wall.height;
    // A direction cannot be taken from a wall without length, and one without thickness or height
    // encloses nothing.
    if (length < 1e-9 || t <= 0 || h <= 0)
        return {};
    const std::pair<double, double> faces = WallFaceOffsets(wall);
    const double y0 = faces.first;
    const double y1 = faces.second;
    const double level = StoryLevel(project, wall.head.floorInd) + wall.bottomOffset;
    // In the wall's frame x runs from beginning to end, y to the left of that direction and z up
    // from the wall's bottom; y0 and y1 are its two long faces.
    BodyBuilder builder(wall.head, PlacementAlong(wall.begC.x, wall.begC.y, level, dx, dy));
    const Int32 refSurface = SurfaceOf(project, wall.refMat, wall.buildingMaterial);
    const Int32 oppSurface = SurfaceOf(project, wall.oppMat, wall.buildingMaterial);
    const Int32 sideSurface = SurfaceOf(project, wall.sidMat, wall.buildingMaterial);
    const std::vector<WallOpening> openings = OpeningsOfWall(openingsByWall, wall, length);

    // The two long sides: the outline runs along the bottom round the openings that stand on
    // it; the others are holes.
    for (const double y : {y0, y1}) {
        // With a length of 5, a height of 3 and a door from 1 to 2 that is 2.1 high, the (x, z)
        // corners are (0, 0), (1, 0), (1, 2.1), (2, 2.1), (2, 0), (5, 0), (5, 3), (0, 3).
        std::vector<Int32> outline;
        outline.push_back(builder.Vertex({0, y, 0}));
        std::vector<std::vector<Int32>> holes;
        for (const WallOpening& opening : openings) {
            const Span& s = opening.span;
            // An opening at the bottom shares an edge with the outline, so it has to be a notch in
            // it; as a hole it would touch the border.
            if (s.z0 <= 1e-6) {
                outline.push_back(builder.Vertex({s.x0, y, 0}));
                outline.push_back(builder.Vertex({s.x0, y, s.z1}));
                outline.push_back(builder.Vertex({s.x1, y, s.z1}));
                outline.push_back(builder.Vertex({s.x1, y, 0}));
            } else {
                holes.push_back({builder.Vertex({s.x0, y, s.z0}), builder.Vertex({s.x1, y, s.z0}), builder.Vertex({s.x1, y, s.z1}),
                                 builder.Vertex({s.x0, y, s.z1})});
            }
        }
        outline.push_back(builder.Vertex({length, y, 0}));
        outline.push_back(builder.Vertex({length, y, h}));
        outline.push_back(builder.Vertex({0, y, h}));
        // Drop repeated corners where an opening meets the wall's end.
        outline.erase(std::unique(outline.begin(), outline.end()), outline.end());
        // The outer contour goes first and the holes after it, the order the other faces with
        // holes use too.
        std::vector<std::vector<Int32>> contours = {outline};
        contours.insert(contours.end(), holes.begin(), holes.end());
        // The comparison is exact because y is a copy of y0 or y1, not a computed value.
        builder.Face(contours, y == y0 ? refSurface : oppSurface, {0, y == y0 ? -1.0 : 1.0, 0});
    }
    // Top, ends, and the bottom between the openings that stand on it.
    builder.Face({{builder.Vertex({0, y0, h}), builder.Vertex({length, y0, h}), builder.Vertex({length, y1, h}), builder.Vertex({0, y1, h})}},
                 sideSurface, {0, 0, 1});
    for (const double x : {0.0, length})
        builder.Face({{builder.Vertex({x, y0, 0}), builder.Vertex({x, y1, 0}), builder.Vertex({x, y1, h}), builder.Vertex({x, y0, h})}},
                     sideSurface, {x == 0.0 ? -1.0 : 1.0, 0, 0});
    // The place where the next piece of the bottom begins. With a door from 1 to 2 in a wall of 5,
    // the pieces are 0 to 1 and 2 to 5.
    double from = 0;
    auto bottomPiece = [&](double to) {
        // No face of zero width is made where an opening starts at the wall's beginning, ends at
        // its end or adjoins the one before.
        if (to - from > 1e-6)
            builder.Face({{builder.Vertex({from, y0, 0}), builder.Vertex({to, y0, 0}), builder.Vertex({to, y1, 0}), builder.Vertex({from, y1, 0})}},
                         sideSurface, {0, 0, -1});
    };
    for (const WallOpening& opening : openings) {
        // A window above the bottom leaves the bottom face whole.
        if (opening.span.z0 > 1e-6)
            continue;
        bottomPiece(opening.span.x0);
        from = opening.span.x1;
    }
    // The last piece, from the final notch to the wall's end, or the entire bottom when no opening
    // stands on it.
    bottomPiece(length);
    // The reveals of every opening.
    for (const WallOpening& opening : openings) {
        const Span& s = opening.span;
        // Sweeps the edge from a to b across the full thickness, from y0 to y1. The y of both
        // points is ignored, so the calls pass 0.
        auto reveal = [&](API_Coord3D a, API_Coord3D b, const API_Coord3D& outward) {
            builder.Face({{builder.Vertex({a.x, y0, a.z}), builder.Vertex({b.x, y0, b.z}), builder.Vertex({b.x, y1, b.z}),
                           builder.Vertex({a.x, y1, a.z})}},
                         sideSurface, outward);
        };
        // The outward directions point into the opening, because the wall's solid lies behind each
        // reveal: the left one looks right, the right one left and the top one down.
        reveal({s.x0, 0, s.z0}, {s.x0, 0, s.z1}, {1, 0, 0});
        reveal({s.x1, 0, s.z0}, {s.x1, 0, s.z1}, {-1, 0, 0});
        reveal({s.x0, 0, s.z1}, {s.x1, 0, s.z1}, {0, 0, -1});
        // An opening that stands on the wall's bottom has no sill; its lower side is the gap left
        // between the bottom pieces.
        if (s.z0 > 1e-6)
            reveal({s.x0, 0, s.z0}, {s.x1, 0, s.z0}, {0, 0, 1});
    }
    std::vector<Body3D> bodies;
    bodies.push_back(builder.Finish());
    return bodies;
}

// A box in the wall's frame between two depths across it.
void AddBox(BodyBuilder& builder, const Span& s, double yFrom, double yTo, Int32 surface)
{
    // Expects ascending limits in all three directions, because the outward directions below are
    // fixed: the face at yFrom looks towards negative y and the one at yTo towards positive y.
    // Swapped limits would turn faces inward.
    auto v = [&](double x, double y, double z) { return builder.Vertex({x, y, z}); };
    builder.Face({{v(s.x0, yFrom, s.z0), v(s.x1, yFrom, s.z0), v(s.x1, yFrom, s.z1), v(s.x0, yFrom, s.z1)}}, surface, {0, -1, 0});
    builder.Face({{v(s.x0, yTo, s.z0), v(s.x1, yTo, s.z0), v(s.x1, yTo, s.z1), v(s.x0, yTo, s.z1)}}, surface, {0, 1, 0});
    builder.Face({{v(s.x0, yFrom, s.z0), v(s.x0, yTo, s.z0), v(s.x0, yTo, s.z1), v(s.x0, yFrom, s.z1)}}, surface, {-1, 0, 0});
    builder.Face({{v(s.x1, yFrom, s.z0), v(s.x1, yTo, s.z0), v(s.x1, yTo, s.z1), v(s.x1, yFrom, s.z1)}}, surface, {1, 0, 0});
    builder.Face({{v(s.x0, yFrom, s.z0), v(s.x1, yFrom, s.z0), v(s.x1, yTo, s.z0), v(s.x0, yTo, s.z0)}}, surface, {0, 0, -1});
    builder.Face({{v(s.x0, yFrom, s.z1), v(s.x1, yFrom, s.z1), v(s.x1, yTo, s.z1), v(s.x0, yTo, s.z1)}}, surface, {0, 0, 1});
}

// A window gives its frame and its glass, a door its leaf; both stand mid-wall in the opening.
std::vector<Body3D> OpeningBodies(const Project& project, const OpeningsByWall& openingsByWall, const Element& element)
{
    // A door is read through the window member too, as it is where the openings are collected and
    // clipped.
    const API_OpeningBaseType& opening = element.record.window.openingBase;
    const Element* wallElement = project.elements.Find(opening.owner);
    // Without a wall as owner there is no frame to place the opening in, so it has no body.
    if (wallElement == nullptr || wallElement->record.header.typeID != API_WallID)
        return {};
    const API_WallType& wall = wallElement->record.wall;
    const double dx = wall.endC.x - wall.begC.x;
    const double dy = wall.endC.y - wall.begC.y;
    const double length = std::hypot(dx, dy);
    if (length < 1e-9)
        return {};
    // The opening's own width and height are not used directly: the clipped span is what the wall
    // was cut by.
    const std::vector<WallOpening> openings = OpeningsOfWall(openingsByWall, wall, length);
    // Matched by address, so the element passed in must be the one stored in the project; a copy
    // would not be found and would get no body.
    const auto mine = std::find_if(openings.begin(), openings.end(), [&](const WallOpening& o) { return o.element == &element; });
    if (mine == openings.end())
        return {};
    const Span span = mine->span;
    double middle = 0;
    // The middle between the two faces that WallFaceOffsets gives, so the two switches must agree.
    // With a thickness of 0.3 and location 0 the faces are at -0.3 and 0 and the middle at -0.15;
    // flipped, they are at 0 and 0.3 and the middle at 0.15.
    switch (wall.referenceLineLocation % 3) {
        case 0: middle = -wall.thickness / 2; break;
        case 1: middle = 0; break;
        default: middle = wall.thickness / 2; break;
    }
    if (wall.flipped)
        middle = -middle;
    // Has to be the same placement as in WallBodies, since the span is in the wall's coordinates.
    const auto placement = PlacementAlong(wall.begC.x, wall.begC.y, StoryLevel(project, wall.head.floorInd) + wall.bottomOffset, dx, dy);
    const Int32 fallback = SurfaceOf(project, opening.mat, 0);
    std::vector<Body3D> bodies;
    // A door's leaf fills the whole clipped span; no frame is taken off it.
    if (element.record.header.typeID == API_DoorID) {
        BodyBuilder leaf(element.record.header, placement);
        AddBox(leaf, span, middle - kDoorLeafDepth / 2, middle + kDoorLeafDepth / 2, SurfaceByName(project, "Timber - Door", fallback));
        bodies.push_back(leaf.Finish());
        return bodies;
    }
    const Int32 frameSurface = SurfaceByName(project, "Timber - Frame", fallback);
    BodyBuilder frame(element.record.header, placement);
    const Span inner{span.x0 + kFrameWidth, span.x1 - kFrameWidth, span.z0 + kFrameWidth, span.z1 - kFrameWidth};
    // An opening no wider or higher than two frame widths has no room for glass: at 0.08 wide the
    // inner edges would be 0.05 and 0.03, crossed over. It becomes a solid panel with the frame's
    // surface.
    if (inner.x1 <= inner.x0 || inner.z1 <= inner.z0) {
        AddBox(frame, span, middle - kFrameDepth / 2, middle + kFrameDepth / 2, frameSurface);
        bodies.push_back(frame.Finish());
        return bodies;
    }
    // The frame is a ring: its two faces have the glass's rectangle as a hole.
    auto v = [&](double x, double y, double z) { return frame.Vertex({x, y, z}); };
    for (const double y : {middle - kFrameDepth / 2, middle + kFrameDepth / 2}) {
        frame.Face({{v(span.x0, y, span.z0), v(span.x1, y, span.z0), v(span.x1, y, span.z1), v(span.x0, y, span.z1)},
                    {v(inner.x0, y, inner.z0), v(inner.x1, y, inner.z0), v(inner.x1, y, inner.z1), v(inner.x0, y, inner.z1)}},
                   frameSurface, {0, y < middle ? -1.0 : 1.0, 0});
    }
    const double ya = middle - kFrameDepth / 2;
    const double yb = middle + kFrameDepth / 2;
    // The outer rectangle's sides look away from the frame. The inner one's sign is negative
    // because its sides look towards the glass, where the frame's solid ends.
    for (const auto& [rect, sign] : {std::pair<Span, double>{span, 1.0}, std::pair<Span, double>{inner, -1.0}}) {
        frame.Face({{v(rect.x0, ya, rect.z0), v(rect.x0, yb, rect.z0), v(rect.x0, yb, rect.z1), v(rect.x0, ya, rect.z1)}}, frameSurface, {-sign, 0, 0});
        frame.Face({{v(rect.x1, ya, rect.z0), v(rect.x1, yb, rect.z0), v(rect.x1, yb, rect.z1), v(rect.x1, ya, rect.z1)}}, frameSurface, {sign, 0, 0});
        frame.Face({{v(rect.x0, ya, rect.z0), v(rect.x1, ya, rect.z0), v(rect.x1, yb, rect.z0), v(rect.x0, yb, rect.z0)}}, frameSurface, {0, 0, -sign});
        frame.Face({{v(rect.x0, ya, rect.z1), v(rect.x1, ya, rect.z1), v(rect.x1, yb, rect.z1), v(rect.x0, yb, rect.z1)}}, frameSurface, {0, 0, sign});
    }
    bodies.push_back(frame.Finish());
    // A second body beside the frame, filling the frame's hole in the plane but not its depth.
    BodyBuilder glass(element.record.header, placement);
    AddBox(glass, inner, middle - kGlassDepth / 2, middle + kGlassDepth / 2, SurfaceByName(project, "Glass", fallback));
    bodies.push_back(glass.Finish());
    return bodies;
}

// A single-plane roof: the plane rises at its angle to the left of the pivot line.
std::vector<Body3D> PlaneRoofBodies(const Project& project, const Element& element)
{
    const API_RoofType& roof = element.record.roof;
    const auto rings = RingsOfMemo(element.memo);
    const double px = roof.pivotEndC.x - roof.pivotBegC.x;
    const double py = roof.pivotEndC.y - roof.pivotBegC.y;
    const double pivotLength = std::hypot(px, py);
    // At a right angle the tangent and the division by the cosine below have no usable value, so
    // such a roof gets no body.
    if (rings.empty() || pivotLength < 1e-9 || roof.thickness <= 0 || std::abs(roof.angle) >= kPi / 2)
        return {};
    const double slope = std::tan(roof.angle);
    // The thickness is measured square to the plane, while the top is found by going straight up:
    // 0.2 at 60 degrees becomes 0.4.
    const double rise = roof.thickness / std::cos(roof.angle);
    auto planeZ = [&](const API_Coord& p) {
        // The signed distance from the pivot line, positive to its left. With a pivot from (0, 0)
        // to (4, 0), the point (1, 3) gives (4 * 3 - 0) / 4 = 3, so at 45 degrees it lies 3 above
        // the roof's level. Points on the right come out below the level.
        const double left = (px * (p.y - roof.pivotBegC.y) - py * (p.x - roof.pivotBegC.x)) / pivotLength;
        return roof.level + slope * left;
    };
    const API_Coord origin = rings[0][0];
    BodyBuilder builder(roof.head, Placement(origin.x, origin.y, StoryLevel(project, roof.head.floorInd)));
    const Int32 topSurface = SurfaceOf(project, roof.topMat, roof.buildingMaterial);
    const Int32 sideSurface = SurfaceOf(project, roof.sideMat, roof.buildingMaterial);
    const Int32 bottomSurface = SurfaceOf(project, roof.botMat, roof.buildingMaterial);
    std::vector<std::vector<Int32>> tops;
    std::vector<std::vector<Int32>> bottoms;
    for (const auto& ring : rings) {
        std::vector<Int32> upper;
        std::vector<Int32> lower;
        for (const API_Coord& p : ring) {
            const double z = planeZ(p);
            // The pivot plane is the underside; the thickness is added above it.
            upper.push_back(builder.Vertex({p.x - origin.x, p.y - origin.y, z + rise}));
            lower.push_back(builder.Vertex({p.x - origin.x, p.y - origin.y, z}));
        }
        tops.push_back(upper);
        bottoms.push_back(lower);
    }
    // Its x and y hold the plane's gradient, and the normal of the top is their negative with 1
    // upward. For a pivot along x at 45 degrees the gradient is (0, 1), so the top looks along (0,
    // -1, 1) and the bottom the opposite way.
    const API_Coord3D up{-py / pivotLength * slope, px / pivotLength * slope, 1};
    builder.Face(tops, topSurface, {-up.x, -up.y, up.z});
    builder.Face(bottoms, bottomSurface, {up.x, up.y, -up.z});
    for (std::size_t r = 0; r < rings.size(); ++r) {
        const auto& ring = rings[r];
        const double turn = (SignedArea(ring) > 0 ? 1.0 : -1.0) * (r == 0 ? 1.0 : -1.0);
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const std::size_t j = (i + 1) % ring.size();
            // Horizontal, although the roof slopes: the top corners stand straight above the
            // bottom ones, so the sides are vertical.
            const API_Coord3D outward{(ring[j].y - ring[i].y) * turn, -(ring[j].x - ring[i].x) * turn, 0};
            builder.Face({{bottoms[r][i], bottoms[r][j], tops[r][j], tops[r][i]}}, sideSurface, outward);
        }
    }
    std::vector<Body3D> bodies;
    bodies.push_back(builder.Finish());
    return bodies;
}

// A multi-plane roof: the memo holds its pivot polygon, at the roof's level; a plane rises from
// every edge (RoofPlanes), the top over the pivot polygon widened by the eaves overhang. A roof
// without levels has the one its angle gives. Where this host raises no planes (a pivot polygon
// that is not convex, one with holes, a level whose angle is not between 0 and a right angle) the
// roof is a plain flat slab of its thickness below its level over the pivot polygon, so that it
// still has a closed body; as for a single-plane roof, no thickness gives no body.
std::vector<Body3D> MultiPlaneRoofBodies(const Project& project, const Element& element)
{
    const API_RoofType& roof = element.record.roof;
    const auto rings = RingsOfMemo(element.memo);
    if (rings.empty() || std::abs(SignedArea(rings[0])) < 1e-12 || !(roof.thickness > 0))
        return {};
    // The count comes from the record, and the clamp keeps the copy between 0 and 16 entries.
    std::vector<API_RoofLevelData> levels(roof.levelData, roof.levelData + std::clamp<Int16>(roof.levelNum, 0, 16));
    if (levels.empty())
        levels.push_back({0.0, roof.angle});
    // An overhang inside the pivot polygon is not raised: the eaves stay on the pivot edges.
    const double overhang = roof.eavesOverhangMode == 1 && roof.eavesOverhang > 0 ? roof.eavesOverhang : 0.0;
    const API_Coord origin = rings[0][0];
    BodyBuilder builder(roof.head, Placement(origin.x, origin.y, StoryLevel(project, roof.head.floorInd)));
    const RoofSurfaces surfaces{SurfaceOf(project, roof.topMat, roof.buildingMaterial), SurfaceOf(project, roof.sideMat, roof.buildingMaterial),
                                SurfaceOf(project, roof.botMat, roof.buildingMaterial)};
    // Empty when the levels give no usable profile; the condition below tests that before it reads
    // the profile.
    const std::optional<RoofProfile> profile = RoofProfile::FromLevels(levels);
    // The order of the tests matters: the profile is dereferenced last. The slab goes into the
    // same builder as the planes, so AddRoofPlanes must not leave faces behind when it returns
    // false.
    if (rings.size() > 1 || !profile.has_value() ||
        !AddRoofPlanes(builder, rings[0], origin, roof.level, overhang, roof.thickness, *profile, surfaces))
        AddPrismFaces(builder, rings, origin, roof.level - roof.thickness, roof.level, surfaces.top, surfaces.side, surfaces.bottom);
    std::vector<Body3D> bodies;
    bodies.push_back(builder.Finish());
    return bodies;
}

// A morph: its body as the memo holds it, placed by its transformation above its home story;
// each face takes its own surface override, else the morph's surface or building material's.
std::vector<Body3D> MorphBodies(const Project& project, const Element& element)
{
    const API_MorphType& morph = element.record.morph;
    if (!element.memo.morphBody.has_value())
        return {};
    const Modeler::MeshBody& body = *element.memo.morphBody;
    // The matrix is copied so that adding the story's level changes the placement and not the
    // morph's record.
    std::array<double, 12> placement;
    std::copy(std::begin(morph.tranmat), std::end(morph.tranmat), placement.begin());
    placement[11] += StoryLevel(project, morph.head.floorInd);
    BodyBuilder builder(morph.head, placement);
    const Int32 fallback = SurfaceOf(project, morph.material, morph.buildingMaterial);
    std::vector<UInt32> loop;
    std::vector<UInt32> holeStarts;
    for (UInt32 f = 0; f < body.GetPolygonCount(); ++f) {
        // Outer contour and holes come in one list; holeStarts gives the positions where the holes
        // begin. With 8 vertices and a start of 4, vertices 0 to 3 are the outer contour and 4 to
        // 7 the hole.
        body.GetPolygonVertices(f, loop, holeStarts);
        std::vector<std::vector<Int32>> contours(1);
        std::size_t nextHole = 0;
        for (std::size_t i = 0; i < loop.size(); ++i) {
            if (nextHole < holeStarts.size() && i == holeStarts[nextHole]) {
                contours.emplace_back();
                ++nextHole;
            }
            // One vertex index out of range gives up the entire morph, including the faces already
            // built, instead of returning a body with a gap.
            if (loop[i] >= body.GetVertexCount())
                return {};
            const Modeler::MeshVertex& v = body.GetConstVertex(loop[i]);
            contours.back().push_back(builder.Vertex({v.x, v.y, v.z}));
        }
        // A polygon whose outer contour has fewer than three corners has no area and is left out;
        // the rest of the body goes on.
        if (contours[0].size() < 3)
            continue;
        // The face keeps the turn it was given: its own (Newell) normal is its outward side.
        API_Coord3D normal{0, 0, 0};
        // The outer contour is the beginning of the loop, so its size limits the sum to it; hole
        // vertices would distort the normal.
        const std::size_t n = std::min<std::size_t>(contours[0].size(), loop.size());
        for (std::size_t i = 0; i < n; ++i) {
            const Modeler::MeshVertex& a = body.GetConstVertex(loop[i]);
            const Modeler::MeshVertex& b = body.GetConstVertex(loop[(i + 1) % n]);
            // Summing over the edges works for slightly bent faces as well, where three corners
            // might mislead. The anticlockwise unit square in the plane z = 0 gives (0, 0, 2):
            // upward, and twice the area long, so the result is not a unit vector.
            normal.x += (a.y - b.y) * (a.z + b.z);
            normal.y += (a.z - b.z) * (a.x + b.x);
            normal.z += (a.x - b.x) * (a.y + b.y);
        }
        // The overrides are indexed by polygon and the list may be shorter than the body; an index
        // of 0 counts as no override.
        const bool own = f < element.memo.morphMaterials.size() && element.memo.morphMaterials[f].overridden &&
                         element.memo.morphMaterials[f].attributeIndex != 0;
        builder.Face(contours, own ? element.memo.morphMaterials[f].attributeIndex : fallback, normal);
    }
    std::vector<Body3D> bodies;
    bodies.push_back(builder.Finish());
    return bodies;
}

// The rings of a mesh with each point's level; closing points dropped, arcs ignored.
std::vector<std::vector<API_Coord3D>> MeshRings(const ElementMemo& memo)
{
    std::vector<std::vector<API_Coord3D>> rings;
    // Points and ring ends are both counted from 1, entry 0 being skipped. Ring ends 0, 5, 10 give
    // points 1 to 5 and 6 to 10.
    Int32 first = 1;
    for (std::size_t k = 1; k < memo.ringEnds.size(); ++k) {
        const Int32 end = memo.ringEnds[k];
        std::vector<API_Coord3D> ring;
        for (Int32 i = first; i <= end && static_cast<std::size_t>(i) < memo.coords.size(); ++i) {
            const auto at = static_cast<std::size_t>(i);
            // A point without a stored level lies at 0, which is the mesh's own level.
            ring.push_back({memo.coords[at].x, memo.coords[at].y, at < memo.meshPolyZ.size() ? memo.meshPolyZ[at] : 0.0});
        }
        if (ring.size() > 1 && ring.back().x == ring.front().x && ring.back().y == ring.front().y)
            ring.pop_back();
        if (ring.size() >= 3)
            rings.push_back(std::move(ring));
        // Moves on even when the ring was dropped, otherwise the next ring would begin with this
        // one's points.
        first = end + 1;
    }
    return rings;
}

// A terrain mesh: its surface runs through the outline and hole points at their levels; a skirt
// goes down from every edge to the skirt level, and a solid mesh is closed there by a bottom.
std::vector<Body3D> MeshBodies(const Project& project, const Element& element)
{
    const API_MeshType& mesh = element.record.mesh;
    const auto rings = MeshRings(element.memo);
    if (rings.empty())
        return {};
    // The levels are left out because the area test concerns the outline in plan.
    std::vector<API_Coord> outline;
    for (const API_Coord3D& p : rings[0])
        outline.push_back({p.x, p.y});
    if (std::abs(SignedArea(outline)) < 1e-12)
        return {};
    const API_Coord3D origin = rings[0][0];
    // The mesh's level is part of the placement, so the point levels and the skirt level are both
    // heights relative to it.
    BodyBuilder builder(mesh.head, Placement(origin.x, origin.y, StoryLevel(project, mesh.head.floorInd) + mesh.level));
    const Int32 topSurface = SurfaceOf(project, mesh.topMat, mesh.buildingMaterial);
    const Int32 sideSurface = SurfaceOf(project, mesh.sideMat, mesh.buildingMaterial);
    const Int32 bottomSurface = SurfaceOf(project, mesh.botMat, mesh.buildingMaterial);
    // With 1 the mesh has a skirt and a bottom, with 2 a skirt alone, and with another value just
    // its surface.
    const bool withSkirt = mesh.skirt == 1 || mesh.skirt == 2;
    std::vector<std::vector<Int32>> tops;
    std::vector<std::vector<Int32>> bottoms;
    for (const auto& ring : rings) {
        std::vector<Int32> upper;
        std::vector<Int32> lower;
        for (const API_Coord3D& p : ring) {
            upper.push_back(builder.Vertex({p.x - origin.x, p.y - origin.y, p.z}));
            if (withSkirt)
                lower.push_back(builder.Vertex({p.x - origin.x, p.y - origin.y, mesh.skirtLevel}));
        }
        tops.push_back(std::move(upper));
        bottoms.push_back(std::move(lower));
    }
    builder.Face(tops, topSurface, {0, 0, 1});
    if (withSkirt) {
        for (std::size_t r = 0; r < rings.size(); ++r) {
            const auto& ring = rings[r];
            std::vector<API_Coord> flat;
            for (const API_Coord3D& p : ring)
                flat.push_back({p.x, p.y});
            const double turn = (SignedArea(flat) > 0 ? 1.0 : -1.0) * (r == 0 ? 1.0 : -1.0);
            for (std::size_t i = 0; i < ring.size(); ++i) {
                const std::size_t j = (i + 1) % ring.size();
                // Where a surface point lies exactly on the skirt level, its top and bottom
                // corners are the same vertex and the side shrinks to a triangle; with both ends
                // there it vanishes and no face is made.
                const std::vector<Int32> side = WithoutRepeats({bottoms[r][i], bottoms[r][j], tops[r][j], tops[r][i]});
                if (!side.empty())
                    builder.Face({side}, sideSurface, {(ring[j].y - ring[i].y) * turn, -(ring[j].x - ring[i].x) * turn, 0});
            }
        }
    }
    if (mesh.skirt == 1)
        builder.Face(bottoms, bottomSurface, {0, 0, -1});
    std::vector<Body3D> bodies;
    bodies.push_back(builder.Finish());
    return bodies;
}

}  // namespace

// Positions of the two long faces across the wall, lower first, measured from the reference line
// and positive to the left of its direction. WallBodies and the middle plane in OpeningBodies
// depend on this convention.
std::pair<double, double> WallFaceOffsets(const API_WallType& wall)
{
    const double t = wall.thickness;
    double reference = 0;
    // The remainder maps the locations 3 to 5 onto the same three cases as 0 to 2.
    switch (wall.referenceLineLocation % 3) {
        case 0: reference = -t; break;      // outside face on the reference line
        case 1: reference = -t / 2; break;  // centred
        default: reference = 0; break;      // inside face on the reference line
    }
    // Mirrors the wall about its reference line and keeps the lower face first: with a thickness
    // of 0.3, faces at -0.3 and 0 become 0 and 0.3.
    if (wall.flipped)
        reference = -t - reference;
    return {reference, reference + t};
}

// An index that no story has gives 0, so such an element is placed as if its story were at the
// project's zero level.
double StoryLevel(const Project& project, Int16 storyIndex)
{
    for (const Story& story : project.stories)
        if (story.index == storyIndex)
            return story.level;
    return 0.0;
}

bool OpeningCentreOnWall(const API_WallType& wall, double location)
{
    constexpr double tolerance = 1e-9;
    return location >= -tolerance && location <= std::hypot(wall.endC.x - wall.begC.x, wall.endC.y - wall.begC.y) + tolerance;
}

// How much of the opening's height lies between the profile's origin and its anchor: the whole for
// 0 to 2, half for 3 to 5, and nothing for other values.
double OpeningAnchorShare(Int32 anchor)
{
    return anchor >= 0 && anchor <= 2 ? 1.0 : anchor >= 3 && anchor <= 5 ? 0.5 : 0.0;
}

// In modes 1 and 2 the height is worked out afresh from the story, so the opening follows when the
// story's level changes. With a story at 3, an altitude of 2, anchor 1, a height of 1.2 and an
// upright profile, z is 3 + 2 - 1.2 = 3.8. Other modes keep the stored z, and x and y are kept in
// every mode.
API_Coord3D OpeningProfileOrigin(const Project& project, const API_OpeningType& opening)
{
    API_Coord3D origin = opening.origin;
    if (opening.verticalPlacementMode == 1 || opening.verticalPlacementMode == 2)
        origin.z = StoryLevel(project, opening.head.floorInd) + opening.anchorAltitude -
                   OpeningAnchorShare(opening.anchor) * opening.height * opening.axisY.z;
    return origin;
}

// Returns the outline first and then the holes, with arcs replaced by points and closing points
// dropped, as SignedArea and the side loops expect.
std::vector<std::vector<API_Coord>> RingsOfMemo(const ElementMemo& memo)
{
    std::vector<std::vector<API_Coord>> rings;
    if (!memo.HasPolygon())
        return rings;
    // The first entry is a placeholder and is skipped, which needs the list to have at least that
    // one. Without further entries the coordinates form a single ring.
    std::vector<Int32> ends(memo.ringEnds.begin() + 1, memo.ringEnds.end());
    if (ends.empty())
        ends.push_back(static_cast<Int32>(memo.coords.size() - 1));
    Int32 first = 1;
    for (Int32 end : ends) {
        std::vector<API_Coord> ring;
        for (Int32 i = first; i <= end && static_cast<std::size_t>(i) < memo.coords.size(); ++i) {
            const API_Coord& point = memo.coords[static_cast<std::size_t>(i)];
            if (i == end && i > first && point.x == memo.coords[static_cast<std::size_t>(first)].x &&
                point.y == memo.coords[static_cast<std::size_t>(first)].y)
                break;  // the closing point
            ring.push_back(point);
            // The next point may be the closing one: it is not added to the ring, but it is still
            // in the coordinates, so an arc on the last edge is resolved like the others.
            for (const API_PolyArc& arc : memo.arcs)
                if (arc.begIndex == i && arc.endIndex == i + 1 && static_cast<std::size_t>(i + 1) < memo.coords.size())
                    AppendArcPoints(point, memo.coords[static_cast<std::size_t>(i + 1)], arc.arcAngle, ring);
        }
        // Counted after the arcs were filled in, so a circle stored as two points and two arcs is
        // kept, while two points with straight edges are dropped.
        if (ring.size() >= 3)
            rings.push_back(ring);
        first = end + 1;
    }
    return rings;
}

// The map points into the project's element store, so it has to be collected again once elements
// are added, removed or moved there.
OpeningsByWall CollectOpeningsByWall(const Project& project)
{
    OpeningsByWall openings;
    for (const Element& element : project.elements.All()) {
        const API_ElemTypeID type = element.record.header.typeID;
        if (type == API_WindowID || type == API_DoorID)
            openings[element.record.window.openingBase.owner].push_back(&element);
    }
    return openings;
}

// The same map restricted to what one element's body needs: its own openings if it is a wall, and
// those of its owner if it is a window or door. The owner's other openings come along too.
OpeningsByWall CollectOpeningsNear(const Project& project, const Element& element)
{
    OpeningsByWall openings;
    for (const API_Guid& wall : {element.record.header.guid, OwnerOf(element.record)}) {
        // An element without an owner gives the null identifier, which is no wall to look up.
        if (wall == APINULLGuid || openings.contains(wall))
            continue;
        std::vector<const Element*> own;
        for (const API_Guid& guid : project.elements.HostedBy(wall)) {
            const Element* hosted = project.elements.Find(guid);
            if (hosted != nullptr && (hosted->record.header.typeID == API_WindowID || hosted->record.header.typeID == API_DoorID))
                own.push_back(hosted);
        }
        // In the order of the project's elements, as the walk over them finds them: the store
        // keeps them in one list.
        std::sort(own.begin(), own.end(), std::less<const Element*>());
        // A wall without openings gets no entry, as in CollectOpeningsByWall; OpeningsOfWall reads
        // a missing entry as no openings.
        if (!own.empty())
            openings.emplace(wall, std::move(own));
    }
    return openings;
}

// A box of the given extents in the element's own frame, placed at (x, y) at the elevation,
// turned by the angle (or along the direction when one is given).
std::vector<Body3D> BoxBody(const Element& element, const std::array<double, 12>& placement, const Span& span, double yFrom, double yTo,
                            Int32 surface)
{
    // The negated comparisons reject NaN along with zero and negative sizes. This is also where a
    // beam or column without a segment ends, as its width is 0.
    if (!(span.x1 - span.x0 > 1e-9) || !(span.z1 - span.z0 > 1e-9) || !(yTo - yFrom > 1e-9))
        return {};
    BodyBuilder builder(element.record.header, placement);
    AddBox(builder, span, yFrom, yTo, surface);
    std::vector<Body3D> bodies;
    bodies.push_back(builder.Finish());
    return bodies;
}

// The cross section of a beam's or column's first segment (the parts the store keeps apart).
const API_AssemblySegmentData* FirstSegmentOf(const Project& project, const Element& element)
{
    // Takes the first hosted part that is a beam or column segment, so a member of several
    // segments gets the section of that one along its entire length. The pointer refers into the
    // project's store; null means there is no segment.
    for (const API_Guid& guid : project.elements.HostedBy(element.record.header.guid))
        if (const Element* part = project.elements.Find(guid)) {
            const API_ElemTypeID type = part->record.header.typeID;
            if (type == API_BeamSegmentID)
                return &part->record.beamSegment.assemblySegmentData;
            if (type == API_ColumnSegmentID)
                return &part->record.columnSegment.assemblySegmentData;
        }
    return nullptr;
}

// Without a segment, or with a building material that is not found, SurfaceOf ends at the
// project's first surface.
Int32 SegmentSurface(const Project& project, const API_AssemblySegmentData* segment)
{
    return SurfaceOf(project, API_OverriddenAttribute{}, segment != nullptr ? segment->buildingMaterial : 0);
}

// Offsets of a section of that width from its anchor on the 3 x 3 grid (0 top left ... 8 bottom
// right): the near side across and the bottom.
double AnchorShift(Int32 anchor, double size, bool across)
{
    // The remainder is the column of the grid and the quotient its row. For a size of 0.4, columns
    // 0, 1, 2 shift by 0, -0.2 and -0.4; rows 0, 1, 2 shift by -0.4, -0.2 and 0, since the top row
    // has the whole section below it.
    const Int32 step = across ? anchor % 3 : anchor / 3;
    return across ? -size * (0.5 * step) : -size * (1.0 - 0.5 * step);
}

std::vector<Body3D> ColumnBodies(const Project& project, const Element& element)
{
    const API_ColumnType& column = element.record.column;
    const API_AssemblySegmentData* segment = FirstSegmentOf(project, element);
    const double width = segment != nullptr ? segment->nominalWidth : 0.0;
    const double depth = segment != nullptr ? segment->nominalHeight : 0.0;
    // The grid lies in plan here: the section's nominal height is the column's depth along y, and
    // the column's own height runs along z. The turn goes about the anchor point, because that is
    // the local origin.
    const double x0 = AnchorShift(column.coreAnchor, width, true);
    const double y0 = AnchorShift(column.coreAnchor, depth, false);
    const double bottom = StoryLevel(project, element.record.header.floorInd) + column.bottomOffset;
    return BoxBody(element, Placement(column.origoPos.x, column.origoPos.y, bottom, column.axisRotationAngle),
                   Span{x0, x0 + width, 0.0, column.height}, y0, y0 + depth, SegmentSurface(project, segment));
}

std::vector<Body3D> BeamBodies(const Project& project, const Element& element)
{
    const API_BeamType& beam = element.record.beam;
    const API_AssemblySegmentData* segment = FirstSegmentOf(project, element);
    const double width = segment != nullptr ? segment->nominalWidth : 0.0;
    const double height = segment != nullptr ? segment->nominalHeight : 0.0;
    const double dx = beam.endC.x - beam.begC.x;
    const double dy = beam.endC.y - beam.begC.y;
    // The square root, as in PlacementAlong, keeps the length the same on every platform.
    const double length = std::sqrt(dx * dx + dy * dy);
    // The reference line runs at the level through the anchor of the cross section.
    const double across = AnchorShift(beam.anchorPoint, width, true) - beam.offset;
    // With anchor 1, a width of 0.3 and a height of 0.5, the beam reaches 0.15 to either side when
    // the offset is 0 and hangs 0.5 below its line.
    const double up = AnchorShift(beam.anchorPoint, height, false);
    const double level = StoryLevel(project, element.record.header.floorInd) + beam.level;
    return BoxBody(element, PlacementAlong(beam.begC.x, beam.begC.y, level, dx, dy), Span{0.0, length, up, up + height}, across,
                   across + width, SegmentSurface(project, segment));
}

// A stair is drawn as the block under its flight along the base line's first and last points.
std::vector<Body3D> StairBodies(const Project& project, const Element& element)
{
    const API_StairType& stair = element.record.stair;
    const std::vector<API_Coord>& points = element.memo.coords;
    // Entry 0 of the coordinates is a placeholder, so more than two entries mean at least two real
    // points. Otherwise the line stored in the record is used.
    const API_Coord from = points.size() > 2 ? points[1] : stair.begC;
    const API_Coord to = points.size() > 2 ? points.back() : stair.endC;
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double bottom = StoryLevel(project, element.record.header.floorInd) + stair.bottomOffset;
    // The width is split evenly, so the base line runs along the middle of the block.
    return BoxBody(element, PlacementAlong(from.x, from.y, bottom, dx, dy), Span{0.0, length, 0.0, stair.height}, -stair.width / 2,
                   stair.width / 2, SurfaceOf(project, API_OverriddenAttribute{}, 0));
}

// An object or lamp is drawn as its bounding box: A by B, as high as its "ZZYZX" (a part without
// that parameter, a lamp say, as high as the smaller of A and B). One placed from no part of
// the libraries has none.
std::vector<Body3D> LibraryPartBodies(const Project& project, const Element& element)
{
    // A lamp is read through the object member too.
    const API_ObjectType& object = element.record.object;
    if (project.libraryParts.Find(object.libInd) == nullptr)
        return {};
    double height = std::min(object.xRatio, object.yRatio);
    for (const LibraryParameter& parameter : element.memo.parameters)
        if (parameter.name == "ZZYZX")
            height = parameter.number;
    const double level = StoryLevel(project, element.record.header.floorInd) + object.level;
    // A surface index of 0 stands for no override, so the part then takes the project's first
    // surface.
    const API_OverriddenAttribute surface{object.mat != 0, object.mat};
    // The position is a corner of the box, not its centre: the box runs from it by A along x and
    // by B along y, and turns about it.
    return BoxBody(element, Placement(object.pos.x, object.pos.y, level, object.angle), Span{0.0, object.xRatio, 0.0, height}, 0.0,
                   object.yRatio, SurfaceOf(project, surface, 0));
}

// An opening's body: its profile in its frame, cut through the whole depth of its owner along the
// frame's third axis.
std::vector<Body3D> OpeningElementBodies(const Project& project, const Element& element)
{
    const API_OpeningType& opening = element.record.opening;
    const Element* owner = project.elements.Find(opening.owner);
    if (owner == nullptr)
        return {};
    // The owner's extents are in model coordinates, and so are the opening's origin and axes, so
    // the two can be combined without a placement.
    const std::optional<API_Box3D> ownerBox = ModelBoxOfElement(project, *owner);
    if (!ownerBox.has_value())
        return {};
    const API_Coord3D origin = OpeningProfileOrigin(project, opening);
    // The projection of a point on an axis, measured from the profile's origin. It is a true
    // distance for an axis of unit length.
    auto along = [&](const API_Coord3D& axis, double x, double y, double z) {
        return (x - origin.x) * axis.x + (y - origin.y) * axis.y + (z - origin.z) * axis.z;
    };
    double depthFrom = 0.0;
    double depthTo = 0.0;
    bool first = true;
    // The axis may point in any direction, so all eight corners are projected and the extremes
    // kept. A box from 0 to 0.3 in y, with the axis along y and the origin at y = 0, gives depths
    // 0 to 0.3. For a slanting axis the range reaches past the owner's faces, so the cut still
    // goes right through.
    for (const double x : {ownerBox->xMin, ownerBox->xMax})
        for (const double y : {ownerBox->yMin, ownerBox->yMax})
            for (const double z : {ownerBox->zMin, ownerBox->zMax}) {
                const double depth = along(opening.axisZ, x, y, z);
                depthFrom = first ? depth : std::min(depthFrom, depth);
                depthTo = first ? depth : std::max(depthTo, depth);
                first = false;
            }
    if (!(depthTo - depthFrom > 1e-9))
        return {};
    // Model coordinates of a point of the profile (u across, v up) at a depth.
    auto point = [&](double u, double v, double d) {
        return API_Coord3D{origin.x + u * opening.axisX.x + v * opening.axisY.x + d * opening.axisZ.x,
                           origin.y + u * opening.axisX.y + v * opening.axisY.y + d * opening.axisZ.y,
                           origin.z + u * opening.axisX.z + v * opening.axisY.z + d * opening.axisZ.z};
    };
    auto scaled = [](const API_Coord3D& axis, double sign) { return API_Coord3D{axis.x * sign, axis.y * sign, axis.z * sign}; };
    // The vertices already are model coordinates with the story's level in them; a placement with
    // a shift would count it twice.
    BodyBuilder builder(element.record.header, Placement(0.0, 0.0, 0.0));
    auto v = [&](double u, double h, double d) { return builder.Vertex(point(u, h, d)); };
    const double w = opening.width;
    const double h = opening.height;
    const Int32 surface = SurfaceOf(project, API_OverriddenAttribute{}, 0);
    // The faces look away from the volume, so the body is the solid piece that the opening takes
    // out, not the lining of a hole.
    for (const double d : {depthFrom, depthTo})
        builder.Face({{v(0, 0, d), v(w, 0, d), v(w, h, d), v(0, h, d)}}, surface, scaled(opening.axisZ, d == depthFrom ? -1.0 : 1.0));
    for (const double u : {0.0, w})
        builder.Face({{v(u, 0, depthFrom), v(u, h, depthFrom), v(u, h, depthTo), v(u, 0, depthTo)}}, surface, scaled(opening.axisX, u == 0.0 ? -1.0 : 1.0));
    for (const double y : {0.0, h})
        builder.Face({{v(0, y, depthFrom), v(w, y, depthFrom), v(w, y, depthTo), v(0, y, depthTo)}}, surface, scaled(opening.axisY, y == 0.0 ? -1.0 : 1.0));
    std::vector<Body3D> bodies;
    bodies.push_back(builder.Finish());
    return bodies;
}

// The entry point for one element. The map has to contain the openings of the wall concerned: left
// out, a wall comes out uncut and a window or door gets no body. Types without a case give an
// empty list.
std::vector<Body3D> BodiesOfElement(const Project& project, const OpeningsByWall& openingsByWall, const Element& element)
{
    const API_Element& record = element.record;
    switch (record.header.typeID) {
        case API_WallID: return WallBodies(project, openingsByWall, element);
        case API_WindowID:
        case API_DoorID: return OpeningBodies(project, openingsByWall, element);
        case API_OpeningID: return OpeningElementBodies(project, element);
        case API_RoofID:
            return record.roof.roofClass == API_PolyRoofID ? MultiPlaneRoofBodies(project, element) : PlaneRoofBodies(project, element);
        case API_MeshID: return MeshBodies(project, element);
        case API_MorphID: return MorphBodies(project, element);
        case API_ColumnID: return ColumnBodies(project, element);
        case API_BeamID: return BeamBodies(project, element);
        case API_StairID: return StairBodies(project, element);
        case API_ObjectID:
        case API_LampID: return LibraryPartBodies(project, element);
        case API_SlabID: {
            const API_SlabType& slab = record.slab;
            // For locations 0 and 1 the slab hangs below its level, for higher ones it stands on
            // it: with level 0 and thickness 0.3 it runs from -0.3 to 0, or from 0 to 0.3.
            const bool topAtLevel = slab.referencePlaneLocation <= 1;
            const double top = topAtLevel ? slab.level : slab.level + slab.thickness;
            return PrismElement(project, element, top - slab.thickness, top, SurfaceOf(project, slab.topMat, slab.buildingMaterial),
                                SurfaceOf(project, slab.sideMat, slab.buildingMaterial), SurfaceOf(project, slab.botMat, slab.buildingMaterial));
        }
        case API_ZoneID: {
            // A zone has no overrides of its own here, so one surface serves its top, sides and
            // bottom.
            const Int32 surface = SurfaceByName(project, "Zone", SurfaceOf(project, API_OverriddenAttribute{}, 0));
            return PrismElement(project, element, record.zone.roomBaseLev, record.zone.roomBaseLev + record.zone.roomHeight, surface,
                                surface, surface);
        }
        default: return {};
    }
}

}  // namespace HostModel
