#include "Src/ModelExport/Earcut.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using Ombravo::Earcut;
using Ombravo::EarcutContour;
using Ombravo::EarcutPoint;
using Polygon = std::vector<EarcutContour>;
using Triangles = std::vector<std::uint32_t>;

// ---- shapes ----

EarcutContour Square(double x, double y, double size)
{
    return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
}

EarcutContour Reversed(EarcutContour contour)
{
    std::reverse(contour.begin(), contour.end());
    return contour;
}

// Counter-clockwise ring round (0, 0); alternating radii make it a concave star.
EarcutContour Ring(std::size_t count, double radius, double alternateRadius)
{
    EarcutContour ring;
    for (std::size_t i = 0; i < count; ++i) {
        const double angle = 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(count);
        const double r = i % 2 == 0 ? radius : alternateRadius;
        ring.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    return ring;
}

// A flat base with a saw of teeth on top: every valley is a reflex corner.
EarcutContour Comb(std::size_t teeth)
{
    const double width = 2.0 * static_cast<double>(teeth);
    EarcutContour comb{{0, 0}, {width, 0}};
    for (std::size_t i = teeth; i >= 1; --i) {
        comb.push_back({2.0 * static_cast<double>(i), 10});
        comb.push_back({2.0 * static_cast<double>(i) - 1, 2});
    }
    comb.push_back({0, 10});
    return comb;
}

// A counter-clockwise rectangle 10 wide and n high with a corner at every unit of its long sides.
EarcutContour TallRectangle(int n)
{
    EarcutContour ring;
    for (int i = 0; i <= n; ++i) {
        ring.push_back({10, static_cast<double>(i)});
    }
    for (int i = n; i >= 0; --i) {
        ring.push_back({0, static_cast<double>(i)});
    }
    return ring;
}

// A square with k x k clockwise square holes of side 2, about one unit apart. Staggering moves
// every hole by its own small amount, so that no three corners line up and no bridge runs along
// hole edges.
Polygon SquareWithHoleGrid(std::size_t k, bool staggered)
{
    std::minstd_rand shifts(12345);
    const auto nextShift = [&] {
        return staggered ? 0.05 * static_cast<double>(shifts()) / std::minstd_rand::max() : 0;
    };
    Polygon polygon{Square(0, 0, 3.0 * static_cast<double>(k) + 1)};
    for (std::size_t column = 0; column < k; ++column) {
        for (std::size_t row = 0; row < k; ++row) {
            const double x = 3.0 * static_cast<double>(column) + 1 + nextShift();
            const double y = 3.0 * static_cast<double>(row) + 1 + nextShift();
            polygon.push_back(Reversed(Square(x, y, 2)));
        }
    }
    return polygon;
}

// ---- checks ----

std::vector<EarcutPoint> Vertices(const Polygon& polygon)
{
    std::vector<EarcutPoint> vertices;
    for (const EarcutContour& contour : polygon) {
        vertices.insert(vertices.end(), contour.begin(), contour.end());
    }
    return vertices;
}

double SignedArea(const EarcutContour& contour)
{
    double doubled = 0;
    for (std::size_t i = 0, prev = contour.size() - 1; i < contour.size(); prev = i++) {
        doubled += contour[prev].u * contour[i].v - contour[i].u * contour[prev].v;
    }
    return doubled / 2;
}

// Outer area less the hole areas, whatever the orientation of each ring.
double PolygonArea(const Polygon& polygon)
{
    double area = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        area += (i == 0 ? 1 : -1) * std::abs(SignedArea(polygon[i]));
    }
    return area;
}

double Orientation(const EarcutPoint& a, const EarcutPoint& b, const EarcutPoint& c)
{
    return ((b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u)) / 2;
}

double TrianglesArea(const std::vector<EarcutPoint>& vertices, const Triangles& triangles)
{
    double area = 0;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        area += std::abs(Orientation(vertices[triangles[i]], vertices[triangles[i + 1]],
                                     vertices[triangles[i + 2]]));
    }
    return area;
}

// Relative gap between the triangles' area and the polygon's, 0 when both are 0.
double AreaDeviation(const Polygon& polygon, const Triangles& triangles)
{
    const double polygonArea = PolygonArea(polygon);
    const double trianglesArea = TrianglesArea(Vertices(polygon), triangles);
    if (polygonArea == 0 && trianglesArea == 0) {
        return 0;
    }
    return std::abs((trianglesArea - polygonArea) / polygonArea);
}

::testing::AssertionResult IndicesValid(const Polygon& polygon, const Triangles& triangles)
{
    const std::size_t vertexCount = Vertices(polygon).size();
    if (triangles.size() % 3 != 0) {
        return ::testing::AssertionFailure() << triangles.size() << " indices, not whole triangles";
    }
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        for (std::size_t corner = 0; corner < 3; ++corner) {
            if (triangles[i + corner] >= vertexCount) {
                return ::testing::AssertionFailure()
                       << "triangle " << i / 3 << " uses vertex " << triangles[i + corner] << " of "
                       << vertexCount;
            }
        }
        if (triangles[i] == triangles[i + 1] || triangles[i + 1] == triangles[i + 2] ||
            triangles[i] == triangles[i + 2]) {
            return ::testing::AssertionFailure() << "triangle " << i / 3 << " repeats a vertex";
        }
    }
    return ::testing::AssertionSuccess();
}

bool InsideEvenOdd(const Polygon& polygon, const EarcutPoint& point)
{
    bool inside = false;
    for (const EarcutContour& contour : polygon) {
        for (std::size_t i = 0, prev = contour.size() - 1; i < contour.size(); prev = i++) {
            const EarcutPoint& a = contour[prev];
            const EarcutPoint& b = contour[i];
            if ((a.v > point.v) != (b.v > point.v) &&
                point.u < (b.u - a.u) * (point.v - a.v) / (b.v - a.v) + a.u) {
                inside = !inside;
            }
        }
    }
    return inside;
}

// What every triangulation of a simple polygon (holes included) must satisfy: valid indices,
// counter-clockwise triangles of non-zero area, their areas adding up to the polygon's, and no
// gap or overlap: sample points off every edge are covered once inside and never outside.
::testing::AssertionResult IsTriangulationOf(const Polygon& polygon, const Triangles& triangles)
{
    if (auto valid = IndicesValid(polygon, triangles); !valid) {
        return valid;
    }
    const std::vector<EarcutPoint> vertices = Vertices(polygon);
    const double polygonArea = PolygonArea(polygon);
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        if (!(Orientation(vertices[triangles[i]], vertices[triangles[i + 1]],
                          vertices[triangles[i + 2]]) > 0)) {
            return ::testing::AssertionFailure()
                   << "triangle " << i / 3 << " is clockwise or degenerate";
        }
    }
    const double deviation = AreaDeviation(polygon, triangles);
    if (!(deviation <= 1e-12)) {
        return ::testing::AssertionFailure()
               << "triangles cover " << TrianglesArea(vertices, triangles) << " of "
               << polygonArea;
    }

    double minU = std::numeric_limits<double>::max();
    double minV = minU;
    double maxU = std::numeric_limits<double>::lowest();
    double maxV = maxU;
    for (const EarcutPoint& p : vertices) {
        minU = std::min(minU, p.u);
        minV = std::min(minV, p.v);
        maxU = std::max(maxU, p.u);
        maxV = std::max(maxV, p.v);
    }
    const double tolerance = 1e-9 * std::max(maxU - minU, maxV - minV);
    const auto nearSegment = [&](const EarcutPoint& p, const EarcutPoint& a, const EarcutPoint& b) {
        const double length = std::hypot(b.u - a.u, b.v - a.v);
        return std::abs(Orientation(a, b, p)) * 2 <= tolerance * length &&
               p.u >= std::min(a.u, b.u) - tolerance && p.u <= std::max(a.u, b.u) + tolerance &&
               p.v >= std::min(a.v, b.v) - tolerance && p.v <= std::max(a.v, b.v) + tolerance;
    };
    constexpr int kSamples = 41;
    for (int i = 0; i < kSamples; ++i) {
        for (int j = 0; j < kSamples; ++j) {
            // Offsets off any simple fraction, so samples miss the edges of grid-like shapes.
            const EarcutPoint sample{minU + (maxU - minU) * (i + 0.5 + 0.1234567) / kSamples,
                                     minV + (maxV - minV) * (j + 0.5 - 0.0765432) / kSamples};
            bool onEdge = false;
            int covering = 0;
            for (std::size_t t = 0; t < triangles.size() && !onEdge; t += 3) {
                const EarcutPoint& a = vertices[triangles[t]];
                const EarcutPoint& b = vertices[triangles[t + 1]];
                const EarcutPoint& c = vertices[triangles[t + 2]];
                onEdge = nearSegment(sample, a, b) || nearSegment(sample, b, c) ||
                         nearSegment(sample, c, a);
                if (Orientation(a, b, sample) > 0 && Orientation(b, c, sample) > 0 &&
                    Orientation(c, a, sample) > 0) {
                    ++covering;
                }
            }
            if (onEdge) {
                continue;
            }
            const int expected = InsideEvenOdd(polygon, sample) ? 1 : 0;
            if (covering != expected) {
                return ::testing::AssertionFailure()
                       << "point (" << sample.u << ", " << sample.v << ") is covered " << covering
                       << " times, expected " << expected;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// ---- polygons that must triangulate completely ----

struct CompleteCase {
    std::string name;
    Polygon polygon;
    std::optional<std::size_t> triangleCount;  // none where dropping collinear points may vary it
};

void PrintTo(const CompleteCase& testCase, std::ostream* out) { *out << testCase.name; }

class EarcutComplete : public ::testing::TestWithParam<CompleteCase> {};

TEST_P(EarcutComplete, CoversThePolygonExactlyWithCounterClockwiseTriangles)
{
    const CompleteCase& testCase = GetParam();
    const Triangles triangles = Earcut(testCase.polygon);
    if (testCase.triangleCount) {
        EXPECT_EQ(triangles.size(), 3 * *testCase.triangleCount);
    }
    EXPECT_TRUE(IsTriangulationOf(testCase.polygon, triangles));
}

// A simple polygon of n vertices and h holes has n + 2h - 2 triangles when every vertex is kept.
std::size_t FullCount(const Polygon& polygon)
{
    return Vertices(polygon).size() + 2 * (polygon.size() - 1) - 2;
}

std::vector<CompleteCase> CompleteCases()
{
    std::vector<CompleteCase> cases;
    const auto add = [&](std::string name, Polygon polygon) {
        const std::size_t count = FullCount(polygon);
        cases.push_back({std::move(name), std::move(polygon), count});
    };
    add("SquareCounterClockwise", {Square(0, 0, 10)});
    add("SquareClockwise", {Reversed(Square(0, 0, 10))});
    add("SquareWithClockwiseHole", {Square(0, 0, 10), Reversed(Square(3, 3, 4))});
    add("SquareWithCounterClockwiseHole", {Square(0, 0, 10), Square(3, 3, 4)});
    add("ConvexRingOf80Vertices", {Ring(80, 100, 100)});
    add("ConvexRingOf81Vertices", {Ring(81, 100, 100)});
    add("StarOf80Vertices", {Ring(80, 100, 60)});
    add("StarOf81Vertices", {Ring(81, 100, 60)});
    // The ear test looks for blocking corners by ring size: these sit on either side of where
    // it changes its way of finding them.
    add("StarOf24Vertices", {Ring(24, 100, 60)});
    add("StarOf25Vertices", {Ring(25, 100, 60)});
    add("StarOf256Vertices", {Ring(256, 100, 60)});
    add("StarOf257Vertices", {Ring(257, 100, 60)});
    add("CombOf60Teeth", {Comb(60)});
    // A ring that runs along x is listed, whatever its size up to a bound; most of its nodes
    // leave the list from one end while the fan of valleys is cut.
    add("CombOf700Teeth", {Comb(700)});
    // Past that bound, most nodes leave the ring while the fan is cut: the hashed ear test must
    // step over them and over the words of its index they leave empty.
    add("CombOf2100Teeth", {Comb(2100)});
    // Its x runs one way along each long side, but the flat corners there share two values of
    // x, so the list's scans grow long and the z-order index takes over halfway.
    add("TallRectangleWithCornersAlongItsSides", {TallRectangle(300)});
    add("RingOf80WithHoleCountedIntoHashing", {Ring(80, 100, 100), Square(-10, -10, 20)});
    add("HolesSharingTheirLeftmostX",
        {Square(0, 0, 20), Reversed(Square(2, 2, 4)), Reversed(Square(2, 10, 4)),
         {{2, 16}, {8, 17}, {5, 18}}});
    add("StaggeredHoleGrid10x10", SquareWithHoleGrid(10, true));
    add("StarWithStarHole", {Ring(120, 100, 70), Ring(40, 30, 20)});
    // Removing the repeated closing point leaves a square.
    cases.push_back({"ClosingPointRepeated", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}}, 2});
    // A point on a straight edge is never cut off as a zero-area ear.
    cases.push_back({"PointsOnStraightEdges",
                     {{{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {0, 10}, {0, 5}}},
                     std::nullopt});
    // Bridges along rows of hole edges leave collinear points that the filter drops.
    cases.push_back({"AlignedHoleGrid10x10", SquareWithHoleGrid(10, false), std::nullopt});
    cases.push_back({"CollinearRunInConcavePolygon",
                     {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}}},
                     std::nullopt});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Shapes, EarcutComplete, ::testing::ValuesIn(CompleteCases()),
                         [](const ::testing::TestParamInfo<CompleteCase>& info) {
                             return info.param.name;
                         });

// ---- polygons that give nothing ----

struct EmptyCase {
    std::string name;
    Polygon polygon;
};

void PrintTo(const EmptyCase& testCase, std::ostream* out) { *out << testCase.name; }

class EarcutNothing : public ::testing::TestWithParam<EmptyCase> {};

TEST_P(EarcutNothing, YieldsNoTriangle) { EXPECT_TRUE(Earcut(GetParam().polygon).empty()); }

INSTANTIATE_TEST_SUITE_P(
    Degenerate, EarcutNothing,
    ::testing::Values(EmptyCase{"NoContour", {}}, EmptyCase{"EmptyOuterContour", {{}}},
                      EmptyCase{"OnePoint", {{{1, 1}}}},
                      EmptyCase{"TwoPoints", {{{0, 0}, {1, 0}}}},
                      EmptyCase{"ThreeEqualPoints", {{{2, 2}, {2, 2}, {2, 2}}}},
                      EmptyCase{"TwoDistinctOfThree", {{{0, 0}, {0, 0}, {1, 0}}}},
                      EmptyCase{"TwoPointsRepeated", {{{0, 0}, {1, 0}, {0, 0}, {1, 0}}}},
                      EmptyCase{"Collinear", {{{0, 0}, {1, 1}, {3, 3}, {2, 2}}}},
                      EmptyCase{"EmptyOuterWithHole", {{}, Square(1, 1, 2)}},
                      EmptyCase{"TwoPointOuterWithHole", {{{0, 0}, {9, 0}}, Square(1, 1, 2)}}),
    [](const ::testing::TestParamInfo<EmptyCase>& info) { return info.param.name; });

// ---- holes ----

TEST(EarcutHoles, SquareHoleUsesAllEightVertexNumbers)
{
    const Polygon polygon{Square(0, 0, 10), Reversed(Square(3, 3, 4))};
    const Triangles triangles = Earcut(polygon);
    ASSERT_EQ(triangles.size(), 3u * 8);
    const std::set<std::uint32_t> used(triangles.begin(), triangles.end());
    EXPECT_EQ(used, (std::set<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(EarcutHoles, SinglePointHoleBecomesCornerOfTheFan)
{
    const Polygon polygon{Square(0, 0, 10), {{4, 5}}};
    const Triangles triangles = Earcut(polygon);
    ASSERT_EQ(triangles.size(), 3u * 4);
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        EXPECT_TRUE(triangles[i] == 4 || triangles[i + 1] == 4 || triangles[i + 2] == 4)
            << "triangle " << i / 3 << " misses the steiner point";
    }
    EXPECT_TRUE(IsTriangulationOf(polygon, triangles));
}

TEST(EarcutHoles, BridgeSearchTestsRingsBridgedInEarlierInRingOrder)
{
    // The first steiner point is bridged into the outer contour's only chunk. Searching for the
    // second one's bridge, the walk of that chunk meets the first point's bridge edges on its
    // way round and takes the tied candidate there; stepping over them would bridge elsewhere
    // and leave vertex 11 out of every triangle.
    const Polygon polygon{{{22, -21}, {-5, -40}, {-19, -24}, {-36, 0}, {-36, 0}, {-36, 0},
                           {-17, 21}, {-1, 27}, {28, 22}, {28, 4}},
                          {{0, 10}},
                          {{-3, -14}}};
    const Triangles expected{11, 3, 2, 11, 2, 1, 11, 1,  0, 11, 0,  9, 11, 9, 8,
                             8,  7, 6, 8,  6, 5, 8,  5, 10, 10, 5, 11, 10, 11, 8};
    EXPECT_EQ(Earcut(polygon), expected);
}

TEST(EarcutHoles, HoleTouchingOuterVertexIsBridgedThere)
{
    // The hole's leftmost point is the diamond's left corner: bridged there, the two copies at
    // that point fall away and 7 corners remain (5 triangles); a bridge to any other corner
    // would keep 9 (7 triangles).
    const Polygon polygon{{{0, 5}, {5, 0}, {10, 5}, {5, 10}}, {{0, 5}, {3, 4}, {3, 6}}};
    const Triangles triangles = Earcut(polygon);
    EXPECT_EQ(triangles.size(), 3u * 5);
    EXPECT_TRUE(IsTriangulationOf(polygon, triangles));
}

TEST(EarcutHoles, HoleTouchingOuterEdgeIsStillCovered)
{
    const Polygon polygon{Square(0, 0, 10), {{0, 5}, {4, 3}, {4, 7}}};
    EXPECT_TRUE(IsTriangulationOf(polygon, Earcut(polygon)));
}

TEST(EarcutHoles, HoleWithoutBridgeIsLeftOut)
{
    // Nothing of the outer contour lies to the left of this hole.
    const Polygon polygon{Square(0, 0, 10), Reversed(Square(-20, 2, 5))};
    const Triangles triangles = Earcut(polygon);
    ASSERT_EQ(triangles.size(), 3u * 2);
    EXPECT_TRUE(std::all_of(triangles.begin(), triangles.end(), [](auto v) { return v < 4; }));
    EXPECT_TRUE(IsTriangulationOf({Square(0, 0, 10)}, triangles));
}

TEST(EarcutHoles, LeftOutHoleDoesNotDisturbTheOthers)
{
    const Polygon polygon{Square(0, 0, 10), Reversed(Square(-20, 2, 5)), Reversed(Square(3, 3, 4))};
    const Triangles triangles = Earcut(polygon);
    const Polygon kept{Square(0, 0, 10), Reversed(Square(3, 3, 4))};
    // The left-out hole's vertex numbers 4..7 shift the kept hole's to 8..11.
    Triangles renumbered = triangles;
    for (std::uint32_t& vertex : renumbered) {
        ASSERT_TRUE(vertex < 4 || vertex >= 8);
        vertex = vertex >= 8 ? vertex - 4 : vertex;
    }
    EXPECT_EQ(renumbered.size(), 3u * 8);
    EXPECT_TRUE(IsTriangulationOf(kept, renumbered));
}

// A single hole in a small ring is bridged by walking the ring; beside a second hole that cannot
// be bridged (nothing lies to its left) it goes through the chunk table instead. Both must cut
// the same triangles, on rings of a coarse grid too (repeated and collinear points, crossings).
TEST(EarcutHoles, OneHoleIsBridgedAsItIsAmongOthers)
{
    std::mt19937_64 random(31);
    const EarcutContour farLeft = {{-100, 0}, {-99, 0}, {-100, 1}};
    std::size_t cut = 0;
    for (int i = 0; i < 20000; ++i) {
        const int side = 2 + i % 12;
        std::uniform_int_distribution<int> coordinate(0, side);
        std::uniform_int_distribution<int> outerSize(3, 40);
        std::uniform_int_distribution<int> holeSize(1, 8);
        EarcutContour outer(static_cast<std::size_t>(outerSize(random)));
        for (EarcutPoint& p : outer)
            p = {double(coordinate(random)), double(coordinate(random))};
        EarcutContour hole(static_cast<std::size_t>(holeSize(random)));
        for (EarcutPoint& p : hole)
            p = {0.5 * coordinate(random) + (i % 2 == 0 ? 0.25 : 0.0), 0.5 * coordinate(random)};
        const Triangles alone = Earcut(Polygon{outer, hole});
        ASSERT_EQ(alone, Earcut(Polygon{outer, hole, farLeft})) << "polygon " << i;
        cut += alone.empty() ? 0 : 1;
    }
    EXPECT_GT(cut, 15000u);
}

// ---- one workspace for many polygons ----

TEST(EarcutWorkspace, ReusedAnswersWhatAFreshOneDoes)
{
    // Sizes across the ways the ear test finds blocking corners, and a self-intersecting ring
    // that splits into rings of many sizes; each polygon is cut after a larger one has left its
    // nodes and lists behind.
    std::mt19937 random(7);
    EarcutContour tangled = Ring(400, 100, 40);
    for (int swap = 0; swap < 12; ++swap) {
        std::swap(tangled[random() % tangled.size()], tangled[random() % tangled.size()]);
    }
    const std::vector<Polygon> polygons{
        {Ring(300, 100, 60)}, {Ring(12, 100, 60)},  {tangled},           {Ring(100, 100, 60)},
        {Comb(700)},          {Comb(60)},           {Ring(30, 100, 60)}, {Ring(80, 100, 70), Ring(10, 30, 20)},
        {tangled},            {Square(0, 0, 10)},
    };
    Ombravo::EarcutWorkspace workspace;
    Triangles reused;
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        Ombravo::Earcut(polygons[i], reused, workspace);
        EXPECT_EQ(reused, Earcut(polygons[i])) << "polygon " << i;
    }
}

// ---- self-intersecting outer contours ----

struct SelfIntersectingCase {
    std::string name;
    Polygon polygon;
};

void PrintTo(const SelfIntersectingCase& testCase, std::ostream* out) { *out << testCase.name; }

class EarcutSelfIntersecting : public ::testing::TestWithParam<SelfIntersectingCase> {};

TEST_P(EarcutSelfIntersecting, StillYieldsValidTriangles)
{
    const Polygon& polygon = GetParam().polygon;
    const Triangles triangles = Earcut(polygon);
    EXPECT_FALSE(triangles.empty());
    EXPECT_TRUE(IndicesValid(polygon, triangles));
    // Curing and splitting never emit a zero-area triangle.
    const std::vector<EarcutPoint> vertices = Vertices(polygon);
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        EXPECT_NE(Orientation(vertices[triangles[i]], vertices[triangles[i + 1]],
                              vertices[triangles[i + 2]]),
                  0)
            << "triangle " << i / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, EarcutSelfIntersecting,
    ::testing::Values(
        SelfIntersectingCase{"BowTie", {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}},
        // A square whose top edge is crossed by a small loop.
        SelfIntersectingCase{"SquareWithLocalLoop",
                             {{{0, 0}, {10, 0}, {10, 10}, {6, 10}, {4, 12}, {4, 8}, {6, 8},
                               {3, 10}, {0, 10}}}},
        // A star drawn with one stroke: every edge crosses two others.
        SelfIntersectingCase{"Pentagram",
                             {{{0, 10}, {5.9, -8.1}, {-9.5, 3.1}, {9.5, 3.1}, {-5.9, -8.1}}}}),
    [](const ::testing::TestParamInfo<SelfIntersectingCase>& info) { return info.param.name; });

// ---- real-world fixtures ----

Polygon ReadFixture(const std::filesystem::path& file)
{
    std::ifstream in(file);
    const nlohmann::json rings = nlohmann::json::parse(in);
    Polygon polygon;
    for (const nlohmann::json& ring : rings) {
        EarcutContour contour;
        for (const nlohmann::json& point : ring) {
            contour.push_back({point.at(0).get<double>(), point.at(1).get<double>()});
        }
        polygon.push_back(std::move(contour));
    }
    return polygon;
}

TEST(EarcutConvexQuad, CutsExactlyWhatEarcutCuts)
{
    // Random quadrilaterals of both windings: on a coarse grid (repeated and collinear corners,
    // bow ties, concave corners), at full precision, and as slivers close to a line. Wherever
    // the quad path takes one, it must answer Earcut's triangles in Earcut's order.
    // (Slivers of both kinds: near a line, and on one within rounding.)
    std::mt19937_64 random(29);
    std::uniform_int_distribution<int> grid(0, 3);
    std::uniform_real_distribution<double> anywhere(-1e3, 1e3);
    std::uniform_real_distribution<double> tiny(-1e-9, 1e-9);
    std::size_t taken = 0;
    std::size_t left = 0;
    for (int i = 0; i < 60000; ++i) {
        EarcutContour quad(4);
        for (EarcutPoint& p : quad) {
            switch (i % 3) {
                case 0: p = {double(grid(random)), double(grid(random))}; break;
                case 1: p = {anywhere(random), anywhere(random)}; break;
                default: {
                    // On a line no double lies on exactly, so that the corners' turns are
                    // rounding noise.
                    const double t = anywhere(random);
                    p = {t, i % 2 == 0 ? 0.1 * t : 0.5 * t + tiny(random)};
                }
            }
        }
        Triangles quick{7};
        if (!Ombravo::CutConvexQuad(quad, quick)) {
            EXPECT_EQ(quick, Triangles{7});  // left as it was
            ++left;
            continue;
        }
        ++taken;
        ASSERT_EQ(quick, Earcut(Polygon{quad})) << "quad " << i;
    }
    // Both paths were exercised in earnest.
    EXPECT_GT(taken, 10000u);
    EXPECT_GT(left, 10000u);
    Triangles square;
    EXPECT_TRUE(Ombravo::CutConvexQuad(Square(0, 0, 1), square));
    EXPECT_TRUE(Ombravo::CutConvexQuad(Reversed(Square(0, 0, 1)), square));
}

TEST(EarcutFixtures, AreaDeviationNoWorseThanReference)
{
#ifndef OMBRAVO_FIXTURES_DIR
    GTEST_SKIP() << "skipped because the fixtures folder is absent (OMBRAVO_FIXTURES_DIR unset)";
#else
    const std::filesystem::path folder = std::filesystem::path(OMBRAVO_FIXTURES_DIR) / "polygons";
    if (!std::filesystem::is_regular_file(folder / "reference.json")) {
        GTEST_SKIP() << "skipped because the fixtures folder " << folder << " is absent";
    }
    std::ifstream referenceFile(folder / "reference.json");
    const nlohmann::json reference = nlohmann::json::parse(referenceFile);
    ASSERT_FALSE(reference.at("errors").empty());
    for (const auto& [name, referenceDeviation] : reference.at("errors").items()) {
        SCOPED_TRACE(name);
        const Polygon polygon = ReadFixture(folder / (name + ".json"));
        const Triangles triangles = Earcut(polygon);
        EXPECT_TRUE(IndicesValid(polygon, triangles));
        const double deviation = AreaDeviation(polygon, triangles);
        EXPECT_LE(deviation, referenceDeviation.get<double>() + 1e-12);
        std::cout << "[ fixture  ] " << name << ": " << triangles.size() / 3 << " triangles (reference "
                  << reference.at("triangles").at(name).get<int>() << "), deviation " << deviation
                  << " (reference " << referenceDeviation.get<double>() << ")\n";
    }
#endif
}

}  // namespace
