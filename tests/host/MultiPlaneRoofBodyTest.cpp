// The 3D body of a roof of several planes: the planes rising from the edges of its pivot polygon,
// the lowest of them as its top, closed by its bottom and sides; and the plain slab it falls back
// to where no planes can be raised.

#include "HostTestSupport.hpp"

#include "model/ElementBodies.hpp"
#include "model/ElementGeometry.hpp"

#include <cmath>
#include <cstring>
#include <map>

namespace HostTests {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Level {
    double height;
    double angle;
};

struct RoofShape {
    std::vector<std::vector<API_Coord>> rings;  // the pivot polygon, then holes
    std::vector<Level> levels;
    double thickness = 0.2;
    double level = 1.0;
    double overhang = 0.0;
    double angle = 0.0;  // the record's own angle, for a roof without levels
};

HostModel::Element MultiPlaneRoof(const RoofShape& shape)
{
    HostModel::Element element;
    std::memset(&element.record, 0, sizeof element.record);
    API_RoofType& roof = element.record.roof;
    roof.head.typeID = API_RoofID;
    roof.roofClass = API_PolyRoofID;
    roof.thickness = shape.thickness;
    roof.level = shape.level;
    roof.angle = shape.angle;
    roof.eavesOverhangMode = 1;
    roof.eavesOverhang = shape.overhang;
    roof.levelNum = static_cast<Int16>(shape.levels.size());
    for (std::size_t k = 0; k < shape.levels.size() && k < 16; ++k)
        roof.levelData[k] = {shape.levels[k].height, shape.levels[k].angle};
    element.memo.coords = {{0, 0}};
    element.memo.ringEnds = {0};
    for (const auto& ring : shape.rings) {
        element.memo.coords.insert(element.memo.coords.end(), ring.begin(), ring.end());
        element.memo.coords.push_back(ring.front());
        element.memo.ringEnds.push_back(static_cast<Int32>(element.memo.coords.size() - 1));
    }
    return element;
}

std::vector<HostModel::Body3D> BodiesOf(const HostModel::Element& element)
{
    const HostModel::Project project;
    return HostModel::BodiesOfElement(project, {}, element);
}

std::vector<API_Coord> Rectangle(double x, double y, double width, double depth)
{
    return {{x, y}, {x + width, y}, {x + width, y + depth}, {x, y + depth}};
}

std::vector<API_Coord> RegularPolygon(int corners, double radius)
{
    std::vector<API_Coord> ring;
    for (int k = 0; k < corners; ++k)
        ring.push_back({radius * std::cos(2 * kPi * k / corners), radius * std::sin(2 * kPi * k / corners)});
    return ring;
}

std::vector<API_Coord3D> Contour(const HostModel::Body3D& body, const HostModel::Polygon3D& polygon)
{
    std::vector<API_Coord3D> points;
    for (Int32 i = polygon.firstPedge; i <= polygon.lastPedge; ++i) {
        const Int32 pedge = body.pedges[static_cast<std::size_t>(i)];
        const auto& edge = body.edges[static_cast<std::size_t>(std::abs(pedge))];
        points.push_back(body.vertices[static_cast<std::size_t>(pedge > 0 ? edge[0] : edge[1])]);
    }
    return points;
}

// A closed surface turned outward throughout uses every edge once each way, and no polygon has
// a hole here.
void ExpectClosed(const HostModel::Body3D& body, const std::string& what)
{
    std::map<Int32, int> uses;
    for (std::size_t p = 1; p < body.polygons.size(); ++p)
        for (Int32 i = body.polygons[p].firstPedge; i <= body.polygons[p].lastPedge; ++i) {
            const Int32 pedge = body.pedges[static_cast<std::size_t>(i)];
            ASSERT_NE(pedge, 0) << what;
            uses[std::abs(pedge)] += pedge > 0 ? 1 : 100;
        }
    ASSERT_EQ(uses.size(), body.edges.size() - 1) << what << ": every edge belongs to a face";
    for (const auto& [edge, count] : uses)
        EXPECT_EQ(count, 101) << what << ": edge " << edge << " is not shared by two faces running opposite ways";
}

// The enclosed volume by the divergence theorem, each face fanned from its first point; positive
// when the faces look outward.
double VolumeOf(const HostModel::Body3D& body)
{
    double volume = 0;
    for (std::size_t p = 1; p < body.polygons.size(); ++p) {
        const std::vector<API_Coord3D> c = Contour(body, body.polygons[p]);
        for (std::size_t i = 1; i + 1 < c.size(); ++i)
            volume += (c[0].x * (c[i].y * c[i + 1].z - c[i].z * c[i + 1].y) - c[0].y * (c[i].x * c[i + 1].z - c[i].z * c[i + 1].x) +
                       c[0].z * (c[i].x * c[i + 1].y - c[i].y * c[i + 1].x)) /
                      6;
    }
    return volume;
}

// The area of the faces that look up, as seen from above.
double AreaFromAbove(const HostModel::Body3D& body)
{
    double area = 0;
    for (std::size_t p = 1; p < body.polygons.size(); ++p) {
        const std::vector<API_Coord3D> c = Contour(body, body.polygons[p]);
        double twice = 0;
        for (std::size_t i = 0; i < c.size(); ++i)
            twice += c[i].x * c[(i + 1) % c.size()].y - c[(i + 1) % c.size()].x * c[i].y;
        area += std::max(0.0, twice / 2);
    }
    return area;
}

TEST(MultiPlaneRoofBodyTest, ARectangleGivesAHipRoofWithItsRidgeAtHalfTheShortSide)
{
    const double angle = 0.5;
    const double thickness = 0.25;
    const double level = 1.0;
    for (const double overhang : {0.0, 0.4}) {
        SCOPED_TRACE("overhang " + std::to_string(overhang));
        const HostModel::Element roof = MultiPlaneRoof({{Rectangle(2, 3, 8, 4)}, {{0.0, angle}}, thickness, level, overhang});
        const auto bodies = BodiesOf(roof);
        ASSERT_EQ(bodies.size(), 1u);
        const HostModel::Body3D& body = bodies[0];
        ExpectClosed(body, "the hip roof");
        // Four planes meet in a ridge along the long side: two trapezoids and two triangles on
        // top, as many below, and a side along each eave.
        EXPECT_EQ(body.polygons.size() - 1, 12u);
        const API_Box3D box = HostModel::LocalBoxOf(body);
        const double rise = thickness / std::cos(angle);
        EXPECT_NEAR(box.zMax, level + 2 * std::tan(angle), 1e-9) << "the ridge is (short side / 2) tan(angle) above the pivot";
        EXPECT_NEAR(box.zMin, level - overhang * std::tan(angle) - rise, 1e-9) << "the eaves go on down at the slope";
        EXPECT_NEAR(box.xMax - box.xMin, 8 + 2 * overhang, 1e-9);
        EXPECT_NEAR(box.yMax - box.yMin, 4 + 2 * overhang, 1e-9);
        const double area = (8 + 2 * overhang) * (4 + 2 * overhang);
        EXPECT_NEAR(AreaFromAbove(body), area, 1e-9) << "the top covers the outline once";
        EXPECT_NEAR(VolumeOf(body), area * rise, 1e-9) << "the bottom lies the thickness across the slope below the top";
        const auto model = HostModel::ModelPoint(body, {box.xMin, box.yMin, 0});
        EXPECT_NEAR(model.x, 2 - overhang, 1e-9) << "placed where the pivot polygon lies";
        EXPECT_NEAR(model.y, 3 - overhang, 1e-9);
    }
}

TEST(MultiPlaneRoofBodyTest, EachFurtherLevelChangesTheSlopeAtItsHeight)
{
    // Steep to 2 above the eaves, then shallow: a mansard over a square of 10.
    const double steep = kPi / 3;
    const double shallow = kPi / 6;
    const HostModel::Element roof = MultiPlaneRoof({{Rectangle(0, 0, 10, 10)}, {{0.0, steep}, {2.0, shallow}}, 0.2, 0.0});
    const auto bodies = BodiesOf(roof);
    ASSERT_EQ(bodies.size(), 1u);
    ExpectClosed(bodies[0], "the mansard");
    const double breakAt = 2 / std::tan(steep);
    EXPECT_NEAR(HostModel::LocalBoxOf(bodies[0]).zMax, 2 + (5 - breakAt) * std::tan(shallow), 1e-9);
    EXPECT_EQ(bodies[0].polygons.size() - 1, 2u * 8 + 4) << "each of the four planes bends once, top and bottom";
    EXPECT_NEAR(VolumeOf(bodies[0]), 100 * 0.2 / std::cos(steep), 1e-9);
}

// Whatever the pivot polygon and levels, the roof gets a closed body or, as documented, none;
// where no planes can be raised, a flat slab of its thickness below its level.
TEST(MultiPlaneRoofBodyTest, OtherShapesGiveAClosedBodyAHipOrAFlatSlab)
{
    enum class Expect { Hip, Flat, None };
    std::vector<API_Coord> withRepeats = Rectangle(0, 0, 8, 4);
    withRepeats.insert(withRepeats.begin() + 1, {{4, 0}, {4, 0}, {4 + 1e-12, 0}});  // a repeated point and a straight corner
    std::vector<API_Coord> star;
    for (int k = 0; k < 5; ++k)
        star.push_back({std::cos(4 * kPi * k / 5), std::sin(4 * kPi * k / 5)});
    const std::vector<API_Coord> lShape{{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 6}, {0, 6}};
    const double a = 0.5;
    const struct {
        const char* what;
        RoofShape shape;
        Expect expect;
        double ridge;  // above the roof's level, for a hip
    } cases[] = {
        {"a rectangle with a repeated point and a straight corner", {{withRepeats}, {{0, a}}}, Expect::Hip, 2 * std::tan(a)},
        {"a triangle rises to its incentre", {{{{0, 0}, {3, 0}, {0, 4}}}, {{0, a}}}, Expect::Hip, 1 * std::tan(a)},
        {"a square's four planes meet in one point", {{Rectangle(0, 0, 4, 4)}, {{0, a}}}, Expect::Hip, 2 * std::tan(a)},
        {"a regular polygon of 48 corners", {{RegularPolygon(48, 5)}, {{0, a}}}, Expect::Hip, 5 * std::cos(kPi / 48) * std::tan(a)},
        {"clockwise corners", {{{{0, 0}, {0, 4}, {8, 4}, {8, 0}}}, {{0, a}}}, Expect::Hip, 2 * std::tan(a)},
        {"a sliver triangle", {{{{0, 0}, {10, 0}, {5, 1e-6}}}, {{0, a}}}, Expect::Hip, -1},
        {"no levels: the roof's own angle", {{Rectangle(0, 0, 8, 4)}, {}, 0.2, 1.0, 0.0, a}, Expect::Hip, 2 * std::tan(a)},
        {"a further level below the first takes over from the eaves", {{Rectangle(0, 0, 8, 4)}, {{0, 1.2}, {-1, a}}}, Expect::Hip,
         2 * std::tan(a)},
        {"a further level above the ridge changes nothing", {{Rectangle(0, 0, 8, 4)}, {{0, a}, {5, 1.2}}}, Expect::Hip, 2 * std::tan(a)},
        {"an overhang inside the pivot polygon is not raised", {{Rectangle(0, 0, 8, 4)}, {{0, a}}, 0.2, 1.0, -0.5}, Expect::Hip,
         2 * std::tan(a)},
        {"an L-shaped pivot polygon", {{lShape}, {{0, a}}}, Expect::Flat, 0},
        {"a pivot polygon with a hole", {{Rectangle(0, 0, 8, 4), Rectangle(1, 1, 1, 1)}, {{0, a}}}, Expect::Flat, 0},
        {"a self-crossing star", {{star}, {{0, a}}}, Expect::Flat, 0},
        {"an angle of 0", {{Rectangle(0, 0, 8, 4)}, {{0, 0}}}, Expect::Flat, 0},
        {"a right angle", {{Rectangle(0, 0, 8, 4)}, {{0, kPi / 2}}}, Expect::Flat, 0},
        {"a further level at a right angle", {{Rectangle(0, 0, 8, 4)}, {{0, a}, {0.5, kPi / 2}}}, Expect::Flat, 0},
        {"an angle that is not a number", {{Rectangle(0, 0, 8, 4)}, {{0, std::nan("")}}}, Expect::Flat, 0},
        {"no levels and no angle", {{Rectangle(0, 0, 8, 4)}, {}}, Expect::Flat, 0},
        {"all corners on one line", {{{{0, 0}, {1, 0}, {2, 0}}}, {{0, a}}}, Expect::None, 0},
        {"no thickness", {{Rectangle(0, 0, 8, 4)}, {{0, a}}, 0.0}, Expect::None, 0},
        {"no polygon", {{}, {{0, a}}}, Expect::None, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bodies = BodiesOf(MultiPlaneRoof(c.shape));
        if (c.expect == Expect::None) {
            EXPECT_TRUE(bodies.empty());
            continue;
        }
        ASSERT_EQ(bodies.size(), 1u);
        const API_Box3D box = HostModel::LocalBoxOf(bodies[0]);
        if (c.expect == Expect::Flat) {
            EXPECT_DOUBLE_EQ(box.zMax, c.shape.level);
            EXPECT_DOUBLE_EQ(box.zMin, c.shape.level - c.shape.thickness);
            continue;  // the slab is the prism of the other polygonal elements, checked with them
        }
        ExpectClosed(bodies[0], c.what);
        EXPECT_GT(VolumeOf(bodies[0]), 0);
        if (c.ridge >= 0) {
            EXPECT_NEAR(box.zMax, c.shape.level + c.ridge, 1e-9);
        }
    }
}

TEST(MultiPlaneRoofBodyTest, ARoundPivotPolygonOfManyCornersRisesToItsCentre)
{
    // Neighbouring edges of nearly the same direction, and every plane meeting in one point.
    const int corners = 2000;
    const auto bodies = BodiesOf(MultiPlaneRoof({{RegularPolygon(corners, 50)}, {{0, 0.5}, {3, 0.3}}}));
    ASSERT_EQ(bodies.size(), 1u);
    ExpectClosed(bodies[0], "the round roof");
    EXPECT_NEAR(HostModel::LocalBoxOf(bodies[0]).zMax, 1.0 + 3 + (50 * std::cos(kPi / corners) - 3 / std::tan(0.5)) * std::tan(0.3), 1e-6)
        << "edges of nearly the same direction meet a little less exactly";
}

}  // namespace
}  // namespace HostTests
