// Faces of the host's 3D model turned into triangles: contours from signed polygon edges, the
// projection plane, winding, transparency and the counters.

#include "AddOnWithHost.hpp"

#include "Src/ModelExport/BodyTriangulation.hpp"

#include <cmath>
#include <limits>
#include <optional>

namespace {

using Ombravo::ModelContour;
using Ombravo::ModelPoint;

ModelPoint Normal(const ModelPoint& a, const ModelPoint& b, const ModelPoint& c)
{
    const ModelPoint u{b.x - a.x, b.y - a.y, b.z - a.z};
    const ModelPoint v{c.x - a.x, c.y - a.y, c.z - a.z};
    return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

// A face in the plane x = const, y = const, z = const or at 45 degrees keeps its winding.
TEST(TriangulatePolygonTest, KeepsTheFacesWindingInEveryPlane)
{
    struct Case {
        const char* name;
        ModelContour square;
        ModelPoint normal;  // of the contour as given
    };
    const Case cases[] = {
        {"x = 2", {{2, 0, 0}, {2, 1, 0}, {2, 1, 1}, {2, 0, 1}}, {1, 0, 0}},
        {"y = 2", {{0, 2, 0}, {0, 2, 1}, {1, 2, 1}, {1, 2, 0}}, {0, 1, 0}},
        {"z = 2 anticlockwise", {{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2}}, {0, 0, 1}},
        {"z = 2 clockwise", {{0, 0, 2}, {0, 1, 2}, {1, 1, 2}, {1, 0, 2}}, {0, 0, -1}},
        {"45 degrees", {{0, 0, 0}, {1, -1, 0}, {1, -1, 1}, {0, 0, 1}}, {-1, -1, 0}},
    };
    for (const Case& c : cases) {
        std::vector<ModelPoint> corners;
        const auto face = Ombravo::TriangulatePolygon({c.square}, corners);
        ASSERT_TRUE(face.ok) << c.name;
        ASSERT_EQ(corners.size(), 6u) << c.name;
        EXPECT_NEAR(face.faceArea, face.trianglesArea, 1e-12) << c.name;
        for (std::size_t t = 0; t < corners.size(); t += 3) {
            const ModelPoint n = Normal(corners[t], corners[t + 1], corners[t + 2]);
            EXPECT_GT(n.x * c.normal.x + n.y * c.normal.y + n.z * c.normal.z, 0) << c.name << " triangle " << t / 3;
        }
    }
}

TEST(TriangulatePolygonTest, DegenerateFacesFail)
{
    std::vector<ModelPoint> corners;
    EXPECT_FALSE(Ombravo::TriangulatePolygon({}, corners).ok);
    EXPECT_FALSE(Ombravo::TriangulatePolygon({{{0, 0, 0}, {1, 0, 0}}}, corners).ok);
    EXPECT_FALSE(Ombravo::TriangulatePolygon({{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}}, corners).ok) << "collinear";
    EXPECT_TRUE(corners.empty());
}

TEST(TriangulatePolygonTest, HoleBiggerThanItsOutlineGivesANegativeFaceArea)
{
    std::vector<ModelPoint> corners;
    const auto face = Ombravo::TriangulatePolygon(
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{-1, -1, 0}, {-1, 2, 0}, {2, 2, 0}, {2, -1, 0}}}, corners);
    EXPECT_LT(face.faceArea, 0);
}

// A contour too short to be a hole is left out wherever it lies among the holes: the holes after
// it are triangulated as if it had never been there.
TEST(TriangulatePolygonTest, ShortContoursAmongTheHolesAreLeftOut)
{
    const ModelContour outer = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    const ModelContour first = {{1, 1, 0}, {1, 3, 0}, {3, 3, 0}, {3, 1, 0}};
    const ModelContour second = {{6, 6, 0}, {6, 8, 0}, {8, 8, 0}, {8, 6, 0}};
    std::vector<ModelPoint> expected;
    const auto plain = Ombravo::TriangulatePolygon({outer, first, second}, expected);
    ASSERT_TRUE(plain.ok);
    const std::vector<std::vector<ModelContour>> withShortOnes = {
        {outer, {{5, 5, 0}, {5, 6, 0}}, first, second},
        {outer, first, {{5, 5, 0}}, {}, second},
        {outer, first, second, {{5, 5, 0}, {5, 6, 0}}},
    };
    Ombravo::TriangulationBuffers buffers;
    for (std::size_t c = 0; c < withShortOnes.size(); ++c) {
        std::vector<ModelPoint> corners;
        const auto face = Ombravo::TriangulatePolygon(withShortOnes[c], corners, buffers);
        ASSERT_TRUE(face.ok) << "case " << c;
        EXPECT_DOUBLE_EQ(face.faceArea, plain.faceArea) << "case " << c;
        ASSERT_EQ(corners.size(), expected.size()) << "case " << c;
        for (std::size_t i = 0; i < corners.size(); ++i)
            EXPECT_TRUE(corners[i].x == expected[i].x && corners[i].y == expected[i].y && corners[i].z == expected[i].z)
                << "case " << c << " corner " << i;
    }
}

// A hand-made model in the in-process host, read back through the 3D component operations.
class TriangulateBodyTest : public AddOnWithHostTest {
protected:
    // One body of one element; faces given as contours of vertex positions (1-based).
    void UseBody(const std::vector<API_Coord3D>& vertices, const std::vector<std::vector<std::vector<Int32>>>& faces,
                 const std::vector<std::pair<Int32, Int32>>& statusAndMaterial, const std::array<double, 12>& matrix)
    {
        auto model = std::make_shared<HostModel::Model3D>();
        HostModel::Body3D body;
        body.head.typeID = API_SlabID;
        body.head.guid = APIGuidFromString("11111111-2222-3333-4444-555555555555");
        body.matrix = matrix;
        body.vertices.push_back({0, 0, 0});
        body.vertices.insert(body.vertices.end(), vertices.begin(), vertices.end());
        body.edges.push_back({0, 0});
        body.pedges.push_back(0);
        body.polygons.push_back({});
        for (std::size_t f = 0; f < faces.size(); ++f) {
            HostModel::Polygon3D polygon;
            polygon.firstPedge = static_cast<Int32>(body.pedges.size());
            for (std::size_t c = 0; c < faces[f].size(); ++c) {
                if (c > 0)
                    body.pedges.push_back(0);
                const auto& contour = faces[f][c];
                for (std::size_t i = 0; i < contour.size(); ++i) {
                    // Every second edge is stored the other way round and walked backwards.
                    const Int32 a = contour[i];
                    const Int32 b = contour[(i + 1) % contour.size()];
                    if (i % 2 == 0) {
                        body.edges.push_back({a, b});
                        body.pedges.push_back(static_cast<Int32>(body.edges.size() - 1));
                    } else {
                        body.edges.push_back({b, a});
                        body.pedges.push_back(-static_cast<Int32>(body.edges.size() - 1));
                    }
                }
            }
            polygon.lastPedge = static_cast<Int32>(body.pedges.size() - 1);
            polygon.status = statusAndMaterial[f].first;
            polygon.material = statusAndMaterial[f].second;
            body.polygons.push_back(polygon);
        }
        model->bodies.push_back(body);
        model->materials = {{1, 250, {}}, {2, -5, {}}, {3, 40, {}}};
        host->readModel = model;
    }

    static constexpr std::array<double, 12> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
};

TEST_F(TriangulateBodyTest, CountsEveryKindOfFace)
{
    // Vertices: a square 1-4, a triangle 5-7, a collinear run 8-11, a square hole 12-15.
    UseBody({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0},
             {0, 0, 1}, {1, 0, 1}, {0, 1, 1},
             {0, 0, 2}, {1, 0, 2}, {2, 0, 2}, {3, 0, 2},
             {1, 1, 0}, {1, 2, 0}, {2, 2, 0}, {2, 1, 0}},
            {
                {{1, 2, 3, 4}},                     // square: triangulated
                {{5, 6, 7}},                        // triangle: copied
                {{8, 9, 10, 11}},                   // collinear: fails
                {{1, 2, 3, 4}, {12, 13, 14, 15}},   // square with a hole
                {{5, 6, 7}, {1, 2}},                // trailing two-point contour: dropped, then a triangle
                {{1, 2, 3, 4}, {5, 6}, {12, 13, 14, 15}},  // a short hole in the middle stays
            },
            {{APIPgon_Concave, 0}, {0, 0}, {0, 0}, {0, 0}, {APIPgon_Concave, 0}, {0, 0}}, kIdentity);
    Ombravo::ElementTriangles triangles;
    Ombravo::ModelExportCounters counters;
    ASSERT_TRUE(Ombravo::TriangulateBody(1, triangles, counters, nullptr, false));
    EXPECT_EQ(counters.polygons, 6);
    EXPECT_EQ(counters.polygonsConcave, 2);
    EXPECT_EQ(counters.polygonsWithHoles, 2);
    EXPECT_EQ(counters.triangulated, 3);
    EXPECT_EQ(counters.triangulationFailed, 1);
    EXPECT_EQ(counters.areaMismatch, 0);
    // 2 + 1 + 0 + 8 + 1 + 8 triangles.
    EXPECT_EQ(triangles.floats.size(), 20u * 9u);
    EXPECT_EQ(triangles.transparency, std::vector<std::uint8_t>(20, 0));
    // The copied triangle keeps its corners and their order.
    const std::vector<float> copied(triangles.floats.begin() + 18, triangles.floats.begin() + 27);
    EXPECT_EQ(copied, (std::vector<float>{0, 0, 1, 1, 0, 1, 0, 1, 1}));
}

// Polygon edges of 0 that end no contour (at the start of a face, or one after the other) are
// passed over.
TEST_F(TriangulateBodyTest, SeparatorsThatEndNoContourArePassedOver)
{
    const std::vector<API_Coord3D> vertices = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0},
                                               {1, 1, 0}, {1, 2, 0}, {2, 2, 0}, {2, 1, 0}};
    Ombravo::ModelExportCounters counters;
    UseBody(vertices, {{{1, 2, 3, 4}, {5, 6, 7, 8}}}, {{0, 0}}, kIdentity);
    Ombravo::ElementTriangles plain;
    ASSERT_TRUE(Ombravo::TriangulateBody(1, plain, counters, nullptr, false));
    // An empty contour makes a separator of its own: first, between and last.
    UseBody(vertices, {{{}, {1, 2, 3, 4}, {}, {5, 6, 7, 8}, {}}}, {{0, 0}}, kIdentity);
    Ombravo::ElementTriangles separated;
    Ombravo::ModelExportCounters separatedCounters;
    ASSERT_TRUE(Ombravo::TriangulateBody(1, separated, separatedCounters, nullptr, false));
    EXPECT_EQ(separated.floats, plain.floats);
    EXPECT_EQ(separatedCounters.polygonsWithHoles, 1);
    EXPECT_EQ(separatedCounters.triangulated, 1);
}

TEST_F(TriangulateBodyTest, AppliesTheBodyMatrix)
{
    // Rotated a quarter turn about z and moved by (10, 20, 30).
    UseBody({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{1, 2, 3}}}, {{0, 0}}, {0, -1, 0, 10, 1, 0, 0, 20, 0, 0, 1, 30});
    Ombravo::ElementTriangles triangles;
    Ombravo::ModelExportCounters counters;
    ASSERT_TRUE(Ombravo::TriangulateBody(1, triangles, counters, nullptr, false));
    EXPECT_EQ(triangles.floats, (std::vector<float>{10, 20, 30, 10, 21, 30, 9, 20, 30}));
}

TEST_F(TriangulateBodyTest, TransparencyComesFromMaterialsOnceAndNotForGlass)
{
    UseBody({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{1, 2, 3}}, {{1, 2, 3}}, {{1, 2, 3}}, {{1, 2, 3}}, {{1, 2, 3}}},
            {{0, 1}, {0, 2}, {0, 3}, {0, 3}, {0, 0}}, kIdentity);
    Ombravo::MaterialTransparencyCache cache;
    Ombravo::ElementTriangles triangles;
    Ombravo::ModelExportCounters counters;
    ASSERT_TRUE(Ombravo::TriangulateBody(1, triangles, counters, &cache, false));
    EXPECT_EQ(triangles.transparency, (std::vector<std::uint8_t>{100, 0, 40, 40, 0}));
    EXPECT_EQ(cache.Size(), 3u) << "index 0 is never read";
    // Glass reads no material; a second body of the same materials reads none either.
    host->logs.Calls(true);
    Ombravo::ElementTriangles glass;
    ASSERT_TRUE(Ombravo::TriangulateBody(1, glass, counters, &cache, true));
    EXPECT_EQ(glass.transparency, std::vector<std::uint8_t>(5, 0));
    const std::size_t callsWithoutMaterials = host->logs.Calls(true).size();
    ASSERT_TRUE(Ombravo::TriangulateBody(1, triangles, counters, &cache, false));
    EXPECT_EQ(host->logs.Calls(true).size(), callsWithoutMaterials);
}

// Buffers kept from body to body keep no vertex or edge of the body before: the same indices in
// the next body are read again.
TEST_F(TriangulateBodyTest, BuffersKeptFromBodyToBodyReadEachBodysOwnVertices)
{
    Ombravo::TriangulationBuffers buffers;
    Ombravo::ModelExportCounters counters;
    Ombravo::ElementTriangles first;
    UseBody({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{{1, 2, 3, 4}}, {{1, 3, 4}}}, {{0, 0}, {0, 0}}, kIdentity);
    ASSERT_TRUE(Ombravo::TriangulateBody(1, first, counters, nullptr, false, buffers));
    Ombravo::ElementTriangles second;
    UseBody({{5, 5, 5}, {7, 5, 5}, {7, 7, 5}}, {{{1, 2, 3}}}, {{0, 0}}, kIdentity);
    ASSERT_TRUE(Ombravo::TriangulateBody(1, second, counters, nullptr, false, buffers));
    EXPECT_EQ(second.floats, (std::vector<float>{5, 5, 5, 7, 5, 5, 7, 7, 5}));
    ASSERT_EQ(first.floats.size(), 27u);
    EXPECT_EQ(std::vector<float>(first.floats.begin() + 18, first.floats.end()), (std::vector<float>{0, 0, 0, 1, 1, 0, 0, 1, 0}))
        << "a face sharing the first face's vertices gets them";
}

// A body's triangles go after what the element's lists already hold, however many faces it has,
// and the lists end exactly at its last triangle: nothing is left over from making room ahead.
TEST_F(TriangulateBodyTest, BodiesAppendAfterWhatTheElementHolds)
{
    const std::vector<float> triangleFloats = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const std::vector<std::vector<std::vector<Int32>>> manyFaces(21, {{1, 2, 3}});
    const std::vector<std::pair<Int32, Int32>> materials(21, {0, 3});
    Ombravo::TriangulationBuffers buffers;
    Ombravo::ModelExportCounters counters;
    Ombravo::MaterialTransparencyCache cache;
    Ombravo::ElementTriangles triangles;
    triangles.floats = {7, 8, 9};
    triangles.transparency = {5};

    UseBody({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, manyFaces, materials, kIdentity);
    ASSERT_TRUE(Ombravo::TriangulateBody(1, triangles, counters, &cache, false, buffers));
    // A degenerate face (all corners on a line) adds nothing between two that do.
    UseBody({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}}, {{{1, 2, 3}}, {{1, 2, 4, 2}}, {{1, 2, 3}}}, {{0, 3}, {0, 3}, {0, 1}},
            kIdentity);
    ASSERT_TRUE(Ombravo::TriangulateBody(1, triangles, counters, &cache, false, buffers));

    std::vector<float> expected = {7, 8, 9};
    for (int i = 0; i < 23; ++i)
        expected.insert(expected.end(), triangleFloats.begin(), triangleFloats.end());
    EXPECT_EQ(triangles.floats, expected);
    std::vector<std::uint8_t> expectedTransparency(23, 40);
    expectedTransparency.insert(expectedTransparency.begin(), 5);
    expectedTransparency.back() = 100;
    EXPECT_EQ(triangles.transparency, expectedTransparency);
    EXPECT_EQ(counters.triangulationFailed, 1);
}

TEST_F(TriangulateBodyTest, UnreadableBodyAddsAndCountsNothing)
{
    UseBody({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{1, 2, 3}}}, {{0, 0}}, kIdentity);
    Ombravo::ElementTriangles triangles;
    Ombravo::ModelExportCounters counters;
    EXPECT_FALSE(Ombravo::TriangulateBody(2, triangles, counters, nullptr, false));
    EXPECT_TRUE(triangles.floats.empty());
    EXPECT_EQ(counters.polygons, 0);
}

// Indices in the flat table, at its edge, beyond it and below zero are each remembered on their
// own, and a percent of 0 is told apart from an index not read.
TEST(MaterialTransparencyCacheTest, EveryIndexKeepsItsOwnPercent)
{
    const std::vector<std::pair<Int32, std::uint8_t>> remembered = {
        {5, 0}, {1, 100}, {65535, 7}, {65536, 8}, {std::numeric_limits<Int32>::max(), 9},
        {0, 10}, {-1, 11}, {std::numeric_limits<Int32>::min(), 12}, {300, 40}};
    Ombravo::MaterialTransparencyCache cache;
    for (const auto& [index, percent] : remembered) {
        EXPECT_FALSE(cache.Find(index).has_value()) << index;
        cache.Remember(index, percent);
    }
    EXPECT_EQ(cache.Size(), remembered.size());
    for (const auto& [index, percent] : remembered)
        EXPECT_EQ(cache.Find(index), std::optional<std::uint8_t>(percent)) << index;
    for (const Int32 notRead : {2, 4, 6, 299, 301, 65534, 65537, -2})
        EXPECT_FALSE(cache.Find(notRead).has_value()) << notRead;

    cache.Remember(300, 41);
    cache.Remember(65536, 9);
    EXPECT_EQ(cache.Size(), remembered.size()) << "an index remembered again is counted once";
    EXPECT_EQ(cache.Find(300), std::optional<std::uint8_t>(41));
    EXPECT_EQ(cache.Find(65536), std::optional<std::uint8_t>(9));
}

}  // namespace
