// The development host's project: the built-in sample, the project file and the 3D model built
// from the elements.

#include "HostTestSupport.hpp"

#include "model/ElementGeometry.hpp"
#include "model/Model3D.hpp"

#include <cmath>
#include <set>

namespace HostTests {
namespace {

// Checks the built-in sample project, its way through the project file's JSON and the 3D bodies
// built from its elements. Each test makes a project of its own, so clearing or setting
// `hiddenIn3D` in one does not reach another. The model tests go from project to `BuildModel3D`
// and then walk bodies, polygons and edges; the last one feeds a hand-made memo to `RingsOfMemo`
// without any project.
TEST(SampleProjectTest, ReadsAndHoldsABuildingOverSeveralStoreys)
{
    HostModel::Project project;
    std::string error;
    ASSERT_TRUE(HostModel::ReadSampleProject(project, error)) << error;
    EXPECT_GE(project.stories.size(), 4u);
    std::map<API_ElemTypeID, int> counts;
    std::set<Int16> storeysWithWalls;
    for (const HostModel::Element& element : project.elements.All()) {
        ++counts[element.record.header.typeID];
        if (element.record.header.typeID == API_WallID)
            storeysWithWalls.insert(element.record.header.floorInd);
    }
    // The set holds each floor index once, so many walls on one storey count as one.
    EXPECT_GE(storeysWithWalls.size(), 4u);
    for (API_ElemTypeID type : {API_WallID, API_WindowID, API_DoorID, API_SlabID, API_ZoneID, API_RoofID})
        EXPECT_GT(counts[type], 0) << HostModel::ElementTypeName(type);
}

TEST(SampleProjectTest, SurvivesTheProjectFileUnchanged)
{
    const HostModel::Project project = HostModel::SampleProject();
    const Json written = HostModel::ProjectToJson(project);
    HostModel::Project reread;
    std::string error;
    ASSERT_TRUE(HostModel::ProjectFromJson(written, reread, error)) << error;
    EXPECT_EQ(HostModel::ProjectToJson(reread), written);
}

// The 3D window's model: every element with a solid gives closed faces whose edges all exist.
TEST(Model3DTest, SampleBuildingGivesBodiesWithConsistentTopology)
{
    HostModel::Project project = HostModel::SampleProject();
    project.hiddenIn3D.clear();
    const auto model = HostModel::BuildModel3D(project);
    ASSERT_FALSE(model->bodies.empty());
    std::set<API_ElemTypeID> typesWithBodies;
    int holes = 0;
    int concave = 0;
    for (const HostModel::Body3D& body : model->bodies) {
        typesWithBodies.insert(body.head.typeID);
        // Polygons are numbered from 1, so entry 0 is left out of the checks.
        for (std::size_t p = 1; p < body.polygons.size(); ++p) {
            const HostModel::Polygon3D& polygon = body.polygons[p];
            ASSERT_LE(polygon.firstPedge, polygon.lastPedge);
            // `lastPedge` is itself part of the polygon, hence the `<=`.
            for (Int32 i = polygon.firstPedge; i <= polygon.lastPedge; ++i) {
                const Int32 edge = body.pedges[static_cast<std::size_t>(i)];
                // A zero is no edge but the mark between two contours of one face, so it is
                // counted as a hole and must not be looked up.
                if (edge == 0) {
                    ++holes;
                    continue;
                }
                // The sign only tells the direction in which the edge is run; the index is the
                // absolute value.
                ASSERT_LT(static_cast<std::size_t>(std::abs(edge)), body.edges.size());
            }
            if ((polygon.status & APIPgon_Concave) != 0)
                ++concave;
            EXPECT_NE(model->FindMaterial(polygon.material), nullptr);
        }
    }
    // Compares whole sets, so a type without a body fails as well as a type that should have none.
    EXPECT_EQ(typesWithBodies, (std::set<API_ElemTypeID>{API_WallID, API_ColumnID, API_BeamID, API_WindowID, API_DoorID, API_ObjectID,
                                                         API_LampID, API_SlabID, API_ZoneID, API_RoofID, API_MeshID, API_StairID}));
    EXPECT_GT(holes, 0) << "walls with windows and slabs with openings have faces with holes";
    EXPECT_GT(concave, 0) << "walls with doors and the L-shaped balcony have concave faces";
}

TEST(Model3DTest, FilterAndHiddenLayersLeaveElementsOut)
{
    HostModel::Project project = HostModel::SampleProject();
    auto countOf = [](const HostModel::Model3D& model, API_ElemTypeID type) {
        return std::count_if(model.bodies.begin(), model.bodies.end(), [type](const auto& b) { return b.head.typeID == type; });
    };
    project.hiddenIn3D = {API_ZoneID};
    EXPECT_EQ(countOf(*HostModel::BuildModel3D(project), API_ZoneID), 0);
    project.hiddenIn3D.clear();
    // Without this count the zero above could also come from a sample that has no zones.
    EXPECT_GT(countOf(*HostModel::BuildModel3D(project), API_ZoneID), 0);
}

TEST(Model3DTest, MemoArcsBecomeChords)
{
    HostModel::ElementMemo memo;
    // Entry 0 is a filler: the ring runs from 1 to 5, and point 5 repeats point 1. The arc from
    // point 2 to point 3 spans (2,0) to (2,2), so a half circle has radius 1 and reaches x = 3.
    memo.coords = {{0, 0}, {0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
    memo.ringEnds = {0, 5};
    memo.arcs = {API_PolyArc{2, 3, 3.14159265358979323846}};
    const auto rings = HostModel::RingsOfMemo(memo);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_GT(rings[0].size(), 6u);
    for (const API_Coord& p : rings[0])
        EXPECT_LE(p.x, 3.0 + 1e-9) << "a half circle over a chord of 2 bulges by 1";
}

}  // namespace
}  // namespace HostTests
