// The profile drawing of the kit (its polygon convention and its bounds) and the measurements of
// profile parameters between anchors: a small drawing, a table of anchors and tools.

#include "Vexal/Commands/Attribute/ProfileMeasurements.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

namespace {

using Geometry::Coord;

// A hatch of one contour: the placeholder, the corners, the closing repeat of the first.
HatchObject Contour(std::initializer_list<Coord> corners, GS::Array<Geometry::PolyArcRec> arcs = {})
{
    // The placeholder takes index 0, so the corners are numbered from 1, as the anchors and arcs
    // in the tests below count them.
    GS::Array<Coord> points{Coord{}};
    for (const Coord& corner : corners)
        points.Push(corner);
    points.Push(*corners.begin());
    HatchObject hatch;
    // The contour ends are a leading 0 and then the index of each contour's closing vertex. Four
    // corners make six points and the ends {0, 5}. The check is an EXPECT because this function
    // returns a value.
    EXPECT_TRUE(hatch.SetPolygonGeometry(points, arcs, {0, static_cast<UInt32>(points.GetSize() - 1)}));
    return hatch;
}

TEST(ProfileVectorImageTest, PolygonsFollowTheHostsConvention)
{
    // Index 0 is the placeholder, 1 to 4 are the corners and 5 repeats corner 1.
    const GS::Array<Coord> square{{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    // An arc gives the indices of its begin and end vertex and then its angle.
    struct Case {
        const char* what;
        GS::Array<Coord> points;
        GS::Array<Geometry::PolyArcRec> arcs;
        GS::Array<UInt32> ends;
        bool taken;
    };
    // In the case with a hole, the square closes at index 5 and the triangle takes 6 to 9, hence
    // the ends {0, 5, 9}. The arc between two contours starts at 3, in the first contour, which
    // closes at 4, and ends at 5, the first vertex of the second. An arc to index 6 is past the
    // square, whose last index is 5.
    const Case cases[] = {
        {"a square with an arc on one edge", square, {{2, 3, 0.5}}, {0, 5}, true},
        {"a square and a triangular hole", {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {0.2, 0.2}, {0.4, 0.2}, {0.3, 0.4}, {0.2, 0.2}}, {}, {0, 5, 9}, true},
        {"two corners", {{0, 0}, {0, 0}, {1, 0}, {0, 0}}, {}, {0, 3}, false},
        {"a contour that is not closed", {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0.5}}, {}, {0, 5}, false},
        {"contour ends that miss the last vertex", square, {}, {0, 4}, false},
        {"contour ends that do not start with 0", square, {}, {1, 5}, false},
        {"an arc past the vertices", square, {{5, 6, 0.5}}, {0, 5}, false},
        {"an arc from the placeholder", square, {{0, 1, 0.5}}, {0, 5}, false},
        {"an arc between two contours", {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 0}, {2, 2}, {3, 2}, {3, 3}, {2, 2}}, {{3, 5, 0.5}}, {0, 4, 8}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new hatch, so after a refusal it must still have no vertices.
        HatchObject hatch;
        EXPECT_EQ(hatch.SetPolygonGeometry(c.points, c.arcs, c.ends), c.taken);
        EXPECT_EQ(hatch.GetCoords().GetSize(), c.taken ? c.points.GetSize() : 0u) << "a refused polygon leaves the hatch as it was";
    }
    // Three corners give five vertices, and the edge data must match that count: the placeholder
    // and the closing repeat each need an entry, so four are refused and five are taken.
    HatchObject hatch = Contour({{0, 0}, {1, 0}, {1, 1}});
    EXPECT_FALSE(hatch.SetProfileData(ProfileItem(), GS::Array<ProfileEdgeData>(std::vector<ProfileEdgeData>(4)))) << "one edge per vertex";
    EXPECT_TRUE(hatch.SetProfileData(ProfileItem(), GS::Array<ProfileEdgeData>(std::vector<ProfileEdgeData>(5))));
}

TEST(ProfileVectorImageTest, BuildingBoundsCoverVerticesAndArcsButNotThePlaceholder)
{
    ProfileVectorImage drawing;
    // The square lies away from the origin on purpose: a placeholder counted by mistake would pull
    // xMin and yMin down to 0.
    drawing.AddHatch(Contour({{2, 1}, {3, 1}, {3, 2}, {2, 2}}), Sy_HatchType{});
    Geometry::Box2DData box = drawing.GetBuildingBounds();
    EXPECT_EQ((std::array<double, 4>{box.xMin, box.yMin, box.xMax, box.yMax}), (std::array<double, 4>{2, 1, 3, 2}));
    // A half circle over the top edge, from (3, 2) to (2, 2) counter-clockwise, reaches y = 2.5.
    drawing.AddHatch(Contour({{2, 1}, {3, 1}, {3, 2}, {2, 2}}, {{3, 4, std::numbers::pi}}), Sy_HatchType{});
    // The arc has its centre at (2.5, 2) and a radius of 0.5, so its top is neither a vertex nor
    // on a chord and has to be worked out from the curve.
    box = drawing.GetBuildingBounds();
    EXPECT_NEAR(box.yMax, 2.5, 1e-12);
    EXPECT_NEAR(box.xMax, 3.0, 1e-12);
    // Clockwise, the same half circle bulges into the hatch: the bounds stay.
    ProfileVectorImage inward;
    // The arc now reaches down to y = 1.5, which is still above the bottom edge at y = 1.
    inward.AddHatch(Contour({{2, 1}, {3, 1}, {3, 2}, {2, 2}}, {{3, 4, -std::numbers::pi}}), Sy_HatchType{});
    EXPECT_NEAR(inward.GetBuildingBounds().yMax, 2.0, 1e-12);
    EXPECT_NEAR(inward.GetBuildingBounds().yMin, 1.0, 1e-12);
}

TEST(ProfileVectorImageTest, AddedHatchesKeepTheirOrderAndGetUniqueIdentifiers)
{
    ProfileVectorImage drawing;
    HatchObject first = Contour({{0, 0}, {1, 0}, {1, 1}});
    const GS::Guid firstId = drawing.AddHatch(first, Sy_HatchType{});
    // An identifier that is still free in the drawing is kept, so the hatch can be found under the
    // one it already has.
    EXPECT_EQ(firstId, first.GetUniqueId());
    // The same hatch is added a second time with the same identifier. Callers must therefore use
    // the returned identifier and not the one in the hatch they passed.
    const GS::Guid copyId = drawing.AddHatch(first, Sy_HatchType{});
    EXPECT_NE(copyId, firstId) << "an identifier already in the drawing is replaced";
    std::vector<GS::Guid> order;
    for (const auto& [id, hatch] : drawing.GetConstHatchObjects())
        order.push_back(id);
    // Iteration follows the order in which hatches were added, not the order of their identifiers.
    EXPECT_EQ(order, (std::vector<GS::Guid>{firstId, copyId}));
}

// The measurements on one drawing: the square S (0, 0)-(1, 1) and the strip V (0.3, 0)-(0.6, 1),
// whose edge 4 runs down the line x = 0.3.
class ProfileMeasurementTest : public ::testing::Test {
protected:
    // Corners count from 1 in the order given, and edge n runs from vertex n to vertex n + 1. In
    // the square, vertex 1 is (0, 0), vertex 3 is (1, 1) and edge 2 lies on x = 1.
    void SetUp() override
    {
        square = drawing.AddHatch(Contour({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), Sy_HatchType{});
        strip = drawing.AddHatch(Contour({{0.3, 0}, {0.6, 0}, {0.6, 1}, {0.3, 1}}), Sy_HatchType{});
    }

    // Tools refer to anchors by identifier, so an anchor has to be stored in the drawing before a
    // tool can use it.
    GS::Guid Anchor(const ProfileAnchor& anchor)
    {
        const GS::Guid id = GS::Guid::Generate();
        drawing.SetAnchor(id, anchor);
        return id;
    }

    // A setup of an edge offset parameter measured by a tool of that kind between the anchors.
    ProfileParameterSetup Setup(const ProfileAnchor& begin, const ProfileAnchor& end, ProfileDimControlTool::Kind kind, double angle = 0.0,
                                Int32 parameterType = ProfileVectorImageParameter::EdgeOffset)
    {
        // A measurement follows a chain of identifiers: the setup names a definition, the
        // definition's parameter names a tool, and the tool names two anchors. Each link gets a
        // new identifier, so cases can share one drawing without disturbing each other.
        const GS::Guid tool = GS::Guid::Generate();
        drawing.SetDimensionControlTool(tool, ProfileDimControlTool(Anchor(begin), Anchor(end), kind, angle));
        const GS::Guid definition = GS::Guid::Generate();
        drawing.SetParameterDef(definition, ProfileVectorImageParameter(parameterType, ProfileEdgeOffsetParameter(tool)));
        return ProfileParameterSetup(definition);
    }

    ProfileVectorImage drawing;
    GS::Guid square;
    GS::Guid strip;
};

TEST_F(ProfileMeasurementTest, EachToolKindOnATableOfAnchors)
{
    using Kind = ProfileDimControlTool;
    // Vertex 1 of the square is (0, 0), index 0 being the placeholder.
    const ProfileAnchor origin = ProfileAnchor::MakeVertex(square, 1);
    const ProfileAnchor stripEdge = ProfileAnchor::MakeEdge(strip, 4);
    // An empty value means that the parameter cannot be measured, which is different from a
    // distance of 0.
    struct Case {
        const char* what;
        ProfileAnchor begin;
        ProfileAnchor end;
        Kind::Kind kind;
        double angle;
        std::optional<double> value;
    };
    // An edge anchor takes its point from the other anchor where that is a vertex: the foot of (0,
    // 0) on x = 0.3 is (0.3, 0), and that of (1, 1) is (0.3, 1), 0.7 away. Two edges use their
    // midpoints, here (0.3, 0.5) and (1, 0.5). Along 45 degrees, (3, 4) projects to (3 + 4) /
    // sqrt(2). The square's last index is 5, so vertex 6 does not exist.
    const Case cases[] = {
        {"a vertex to an edge: its foot on the edge", origin, stripEdge, Kind::Euclidean, 0, 0.3},
        {"an edge to a vertex: the vertex's foot", stripEdge, ProfileAnchor::MakeVertex(square, 3), Kind::Euclidean, 0, 0.7},
        {"an edge to an edge: the midpoints", stripEdge, ProfileAnchor::MakeEdge(square, 2), Kind::Euclidean, 0, 0.7},
        {"a fixed point to a fixed point", ProfileAnchor::MakeFixed({0, 0}), ProfileAnchor::MakeFixed({3, -4}), Kind::Euclidean, 0, 5.0},
        {"along the nominal directions: the larger component", ProfileAnchor::MakeFixed({0, 0}), ProfileAnchor::MakeFixed({3, -4}),
         Kind::ProjectedToNominalDir, 0, 4.0},
        {"along the x axis", ProfileAnchor::MakeFixed({0, 0}), ProfileAnchor::MakeFixed({3, -4}), Kind::ProjectedToAngleDir, 0, 3.0},
        {"along 45 degrees", ProfileAnchor::MakeFixed({0, 0}), ProfileAnchor::MakeFixed({3, 4}), Kind::ProjectedToAngleDir,
         std::numbers::pi / 4, 7.0 / std::sqrt(2.0)},
        {"along 90 degrees, the sign dropped", ProfileAnchor::MakeFixed({0, 0}), ProfileAnchor::MakeFixed({3, -4}), Kind::ProjectedToAngleDir,
         std::numbers::pi / 2, 4.0},
        {"a vertex past the hatch's vertices", origin, ProfileAnchor::MakeVertex(square, 6), Kind::Euclidean, 0, std::nullopt},
        {"a vertex of a hatch the drawing lacks", origin, ProfileAnchor::MakeVertex(GS::Guid::Generate(), 1), Kind::Euclidean, 0, std::nullopt},
        {"an edge past the hatch's vertices", origin, ProfileAnchor::MakeEdge(strip, 6), Kind::Euclidean, 0, std::nullopt},
        {"a negative vertex", origin, ProfileAnchor::MakeVertex(square, -1), Kind::Euclidean, 0, std::nullopt},
        {"a tool of no known kind", origin, stripEdge, static_cast<Kind::Kind>(9), 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GS::Optional<double> measured = MeasureProfileParameter(drawing, Setup(c.begin, c.end, c.kind, c.angle));
        // This has to be an ASSERT, since the value is dereferenced below when one is expected.
        ASSERT_EQ(measured.has_value(), c.value.has_value());
        if (c.value) {
            // The projections go through sines and cosines, so the values are compared with a
            // tolerance.
            EXPECT_NEAR(*measured, *c.value, 1e-12);
        }
    }
}

TEST_F(ProfileMeasurementTest, OnlyEdgeOffsetParametersWithTheirToolAndAnchorsAreMeasured)
{
    // These two anchors lie 1 apart and could be measured, so each refusal below comes from the
    // one link that is wrong or absent.
    const ProfileAnchor a = ProfileAnchor::MakeFixed({0, 0});
    const ProfileAnchor b = ProfileAnchor::MakeFixed({1, 0});
    // The last argument replaces the default EdgeOffset type; tool and anchors are complete here.
    EXPECT_FALSE(MeasureProfileParameter(drawing, Setup(a, b, ProfileDimControlTool::Euclidean, 0, 1))) << "another kind of parameter";
    EXPECT_FALSE(MeasureProfileParameter(drawing, ProfileParameterSetup(GS::Guid::Generate()))) << "a definition the drawing lacks";
    const GS::Guid definition = GS::Guid::Generate();
    // The definition is in the drawing this time, but its tool identifier was never stored.
    drawing.SetParameterDef(definition, ProfileVectorImageParameter(ProfileVectorImageParameter::EdgeOffset, ProfileEdgeOffsetParameter(GS::Guid::Generate())));
    EXPECT_FALSE(MeasureProfileParameter(drawing, ProfileParameterSetup(definition))) << "a tool the drawing lacks";
    const GS::Guid tool = GS::Guid::Generate();
    // The tool now exists and its first anchor is stored, while the second is an identifier
    // unknown to the drawing. The definition is then set again under the same identifier to point
    // to this tool.
    drawing.SetDimensionControlTool(tool, ProfileDimControlTool(Anchor(a), GS::Guid::Generate(), ProfileDimControlTool::Euclidean));
    drawing.SetParameterDef(definition, ProfileVectorImageParameter(ProfileVectorImageParameter::EdgeOffset, ProfileEdgeOffsetParameter(tool)));
    EXPECT_FALSE(MeasureProfileParameter(drawing, ProfileParameterSetup(definition))) << "an anchor the drawing lacks";
}

TEST(ProfileAnchorPositionTest, PointsOnLinesAndEdges)
{
    // The first two arguments are the points of the line and the third is the point to project.
    // With both line points equal there is no direction to divide by, so the first one is
    // returned.
    const Coord p{1, 1};
    EXPECT_EQ(ProjectPointOnLine(p, {1, 1}, {5, 5}), p) << "a line of no length gives its first point";
    // The line direction is (2, 2) and the point is (2, 0), so the factor is 4 / 8 = 0.5 and the
    // foot is (1, 1).
    const Coord foot = ProjectPointOnLine({0, 0}, {2, 2}, {2, 0});
    EXPECT_NEAR(foot.x, 1.0, 1e-12);
    EXPECT_NEAR(foot.y, 1.0, 1e-12);
    // The factor here is 3, well past the second point, and it is not clamped to 1.
    const Coord beyond = ProjectPointOnLine({0, 0}, {1, 0}, {3, 1});
    EXPECT_NEAR(beyond.x, 3.0, 1e-12) << "the line, not the segment";

    ProfileVectorImage drawing;
    const GS::Guid triangle = drawing.AddHatch(Contour({{0, 0}, {2, 0}, {0, 2}}), Sy_HatchType{});
    const Coord reference{5, 5};
    // The reference is the point that an edge anchor is projected from. It is passed as a pointer
    // because it may be absent.
    const GS::Optional<Coord> fixed = GetProfileAnchorPosition(drawing, ProfileAnchor::MakeFixed({7, 8}), &reference);
    ASSERT_TRUE(fixed);
    EXPECT_EQ(*fixed, (Coord{7, 8})) << "a fixed anchor ignores the reference";
    // With no reference, an edge gives its midpoint: edge 2 runs from (2, 0) to (0, 2), which
    // gives (1, 1).
    const GS::Optional<Coord> middle = GetProfileAnchorPosition(drawing, ProfileAnchor::MakeEdge(triangle, 2), nullptr);
    ASSERT_TRUE(middle);
    EXPECT_EQ(*middle, (Coord{1, 1}));
    // The last vertex's edge wraps round to vertex 0, the placeholder at the origin.
    const GS::Optional<Coord> wrapped = GetProfileAnchorPosition(drawing, ProfileAnchor::MakeEdge(triangle, 4), nullptr);
    ASSERT_TRUE(wrapped);
    // Vertex 4 repeats corner 1 at (0, 0), so both ends of this edge lie at the origin and so does
    // the midpoint.
    EXPECT_EQ(*wrapped, (Coord{0, 0}));
}

}  // namespace
