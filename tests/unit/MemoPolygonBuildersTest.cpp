// The memo polygon builders (contours with their slot lists, polylines, slabs, meshes with
// level lines, roofs) and the reshaping of a slab polygon through the host's memo edits.

#include "AddOnWithHost.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "HostOperations.hpp"
#include "Vexal/Framework/MemoPolygonBuilders.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

GS::ObjectState Point(double x, double y)
{
    return GS::ObjectState("x", x, "y", y);
}

GS::ObjectState Point3(double x, double y, double z)
{
    return GS::ObjectState("x", x, "y", y, "z", z);
}

// The corners run counter-clockwise from (x0, y0) for a positive side. With closed set the first
// point is repeated at the end, which the slab builder has to recognise.
GS::Array<GS::ObjectState> Square(double x0, double y0, double side, bool closed = false)
{
    GS::Array<GS::ObjectState> points;
    points.Push(Point(x0, y0));
    points.Push(Point(x0 + side, y0));
    points.Push(Point(x0 + side, y0 + side));
    points.Push(Point(x0, y0 + side));
    if (closed)
        points.Push(Point(x0, y0));
    return points;
}

// Arcs are added when there are some, so a hole without them lacks the member instead of carrying
// an empty list.
GS::ObjectState Hole(const GS::Array<GS::ObjectState>& points, const GS::Array<GS::ObjectState>& arcs = {})
{
    GS::ObjectState hole;
    hole.Add("polygonCoordinates", points);
    if (!arcs.IsEmpty())
        hole.Add("polygonArcs", arcs);
    return hole;
}

// The indices count the points of one contour from 0, unlike the memo's slots, where the first
// point is in slot 1.
GS::ObjectState Arc(Int32 begIndex, Int32 endIndex, double angle)
{
    return GS::ObjectState("begIndex", begIndex, "endIndex", endIndex, "arcAngle", angle);
}

// Copies the whole handle, slot 0 included, so that it can be compared with a literal list. A
// count of 0 returns before the handle is dereferenced.
template <typename T>
std::vector<T> Entries(T* const* handle)
{
    const Int32 count = MemoHandleEntries(handle);
    return count == 0 ? std::vector<T>{} : std::vector<T>(*handle, *handle + count);
}

// Slot 0 holds no point, so the expected lists open with an extra 0 before the first real x.
std::vector<double> Xs(const API_ElementMemo& memo)
{
    std::vector<double> xs;
    for (const API_Coord& c : Entries(memo.coords))
        xs.push_back(c.x);
    return xs;
}

class MemoPolygonBuildersTest : public ::testing::Test {
protected:
    // The tests compare handles with null and TearDown kills whatever the memo holds, so both need
    // the members to start out as null.
    void SetUp() override
    {
        ZeroFill(memo);
        ZeroFill(element);
    }
    void TearDown() override { HostImplementationRelease(); }
    void HostImplementationRelease()
    {
        // The kill function takes the address of a GSHandle, so it gets a local copy, and the
        // memo's own member has to be cleared separately.
        auto kill = [](auto*& handle) {
            GSHandle raw = reinterpret_cast<GSHandle>(handle);
            BMKillHandle(&raw);
            handle = nullptr;
        };
        kill(memo.coords);
        kill(memo.pends);
        kill(memo.parcs);
        kill(memo.meshPolyZ);
        kill(memo.meshLevelCoords);
        kill(memo.meshLevelEnds);
        kill(memo.vertexIDs);
        kill(memo.edgeTrims);
        // The side surfaces are a plain pointer block and not a handle, so they need the other
        // kill function.
        GSPtr sides = reinterpret_cast<GSPtr>(memo.sideMaterials);
        BMKillPtr(&sides);
        memo.sideMaterials = nullptr;
    }

    API_ElementMemo memo;
    API_Element element;
};

TEST_F(MemoPolygonBuildersTest, ArcsAreRaisedByTheOffsetAndIncompleteOnesAreDropped)
{
    GS::Array<GS::ObjectState> arcs;
    arcs.Push(Arc(0, 1, 0.5));
    arcs.Push(GS::ObjectState("begIndex", 1, "endIndex", 2));  // no angle
    arcs.Push(Arc(2, 3, -1.0));
    // With the offset 6, points 0 and 1 become 6 and 7. The entry without an angle leaves no gap:
    // the third input arc is read[1], its start raised from 2 to 8.
    const GS::Array<API_PolyArc> read = GetPolyArcsFromObjectStates(arcs, 6);
    ASSERT_EQ(read.GetSize(), 2u);
    EXPECT_EQ(read[0].begIndex, 6);
    EXPECT_EQ(read[0].endIndex, 7);
    EXPECT_EQ(read[1].begIndex, 8);
    EXPECT_DOUBLE_EQ(read[1].arcAngle, -1.0);
}

TEST_F(MemoPolygonBuildersTest, SlabWithAHoleGetsClosedContoursIdentifiersTrimsAndSideSurfaces)
{
    // The surface set on the slab here is the one expected on each side slot further down.
    element.slab.sideMat = API_OverriddenAttribute{true, 7};
    GS::Array<GS::ObjectState> holes;
    GS::Array<GS::ObjectState> holeArcs;
    holeArcs.Push(Arc(0, 1, 0.5));
    holes.Push(Hole(Square(1, 1, 1), holeArcs));
    // The outline repeats its first point: it is taken as the four corners.
    ASSERT_FALSE(FillSlabPolygonMemo(element.slab, memo, Square(0, 0, 4, true), {}, holes).has_value());

    // Each square takes five slots, four corners and a closing one that repeats the first, so the
    // count is 2 x 5 = 10. The handles have 11 entries because of the unused slot 0.
    EXPECT_EQ(element.slab.poly.nCoords, 10);
    EXPECT_EQ(element.slab.poly.nSubPolys, 2);
    EXPECT_EQ(element.slab.poly.nArcs, 1);
    // After a leading 0, each entry is the last slot of a contour. Contour n therefore runs from
    // pends[n - 1] + 1 to pends[n]: slots 1 to 5 for the outline and 6 to 10 for the hole.
    EXPECT_EQ(Entries(memo.pends), (std::vector<Int32>{0, 5, 10}));
    // A corner gets its slot number as identifier, and a closing slot repeats that of its
    // contour's first corner, which is why 5 and 10 do not occur. Slot 0 holds the greatest one in
    // use, 9.
    EXPECT_EQ(Entries(memo.vertexIDs), (std::vector<UInt32>{9, 1, 2, 3, 4, 1, 6, 7, 8, 9, 6}));
    EXPECT_EQ(Xs(memo), (std::vector<double>{0, 0, 4, 4, 0, 0, 1, 2, 2, 1, 1}));
    const std::vector<API_PolyArc> arcs = Entries(memo.parcs);
    ASSERT_EQ(arcs.size(), 1u);
    // The hole starts at slot 6, so its arc from point 0 to point 1 lands on slots 6 and 7.
    EXPECT_EQ(arcs[0].begIndex, 6);
    EXPECT_EQ(arcs[0].endIndex, 7);
    ASSERT_EQ(MemoHandleEntries(memo.edgeTrims), 11);
    ASSERT_NE(memo.sideMaterials, nullptr);
    for (Int32 slot = 1; slot <= 10; ++slot) {
        EXPECT_EQ((*memo.edgeTrims)[slot].sideType, 0);
        EXPECT_TRUE(memo.sideMaterials[slot].overridden);
        EXPECT_EQ(memo.sideMaterials[slot].attributeIndex, 7);
    }
}

TEST_F(MemoPolygonBuildersTest, OutlinesAndHolesBelowThreePointsAreRefusedBeforeAnyHandleIsMade)
{
    GS::Array<GS::ObjectState> two;
    two.Push(Point(0, 0));
    two.Push(Point(1, 0));
    struct Case {
        const char* what;
        // The builders are called later, in the loop, and the lambdas capture by reference. The
        // cases share the fixture's memo, which works because each refusal leaves it empty.
        std::function<GS::Optional<GS::UniString>()> build;
        const char* message;
    };
    GS::Array<GS::ObjectState> shortHole;
    shortHole.Push(Hole(two));
    const std::vector<Case> cases = {
        {"slab", [&] { return FillSlabPolygonMemo(element.slab, memo, two, {}, {}); }, "'polygonOutline' must contain at least 3 coordinates."},
        {"mesh", [&] { return FillMeshPolygonMemo(element.mesh, memo, two, {}, {}); }, "'polygonCoordinates' must contain at least 3 coordinates."},
        {"plane roof", [&] { return FillPlaneRoofPolygonMemo(element.roof, memo, two, {}, {}); }, "'polygonOutline' must contain at least 3 coordinates."},
        {"poly roof", [&] { return FillPolyRoofPolygonMemo(element.roof, memo, two, {}, {}); }, "'polygonOutline' must contain at least 3 coordinates."},
        {"slab hole", [&] { return FillSlabPolygonMemo(element.slab, memo, Square(0, 0, 4), {}, shortHole); },
         "Every hole must contain at least 3 coordinates."},
        {"mesh hole", [&] { return FillMeshPolygonMemo(element.mesh, memo, Square(0, 0, 4), {}, shortHole); },
         "Every hole must contain at least 3 coordinates."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GS::Optional<GS::UniString> message = c.build();
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(message->ToUtf8(), c.message);
        // In the hole cases the outline is good and still nothing was allocated, so the holes are
        // measured before the first contour is written.
        EXPECT_EQ(memo.coords, nullptr);
        EXPECT_EQ(memo.pends, nullptr);
    }
}

TEST_F(MemoPolygonBuildersTest, MeshGetsHeightsPerSlotAndNoIdentifiersOfItsOwn)
{
    GS::Array<GS::ObjectState> outline;
    outline.Push(Point3(0, 0, 1));
    outline.Push(Point3(3, 0, 2));
    outline.Push(Point3(3, 3, 3));
    ASSERT_FALSE(FillMeshPolygonMemo(element.mesh, memo, outline, {}, {}).has_value());
    EXPECT_EQ(element.mesh.poly.nCoords, 4);
    EXPECT_EQ(element.mesh.poly.nSubPolys, 1);
    EXPECT_EQ(element.mesh.poly.nArcs, 0);
    // The heights use the same slots as the points: the unused 0, the three heights, and the first
    // height again for the closing slot.
    EXPECT_EQ(Entries(memo.meshPolyZ), (std::vector<double>{0, 1, 2, 3, 1}));
    EXPECT_EQ(memo.vertexIDs, nullptr);
    // Without arcs the handle stays null, so code that reads a memo has to expect that and not an
    // empty list.
    EXPECT_EQ(memo.parcs, nullptr);
}

TEST_F(MemoPolygonBuildersTest, LevelLinesWithoutPointsAreSkipped)
{
    GS::Array<GS::ObjectState> points;
    points.Push(Point3(0, 0, 1));
    points.Push(Point3(1, 0, 1));
    points.Push(Point3(2, 0, 1));
    GS::ObjectState withPoints;
    withPoints.Add("coordinates", points);
    GS::ObjectState empty;
    empty.Add("coordinates", GS::Array<GS::ObjectState>{});
    GS::Array<GS::ObjectState> lines;
    lines.Push(empty);
    lines.Push(withPoints);
    lines.Push(GS::ObjectState("coordinates", 5));
    // A line with an empty list and one whose "coordinates" is a number both drop out without a
    // message, and the counts cover just the line that is left.
    FillMeshLevelLinesMemo(element.mesh, memo, lines);
    EXPECT_EQ(element.mesh.levelLines.nCoords, 3);
    EXPECT_EQ(element.mesh.levelLines.nSubLines, 1);
    // Level lines have no unused first slot. The ends begin with the first line's own end, 3, and
    // the last of its three points is at index 2.
    EXPECT_EQ(Entries(memo.meshLevelEnds), (std::vector<Int32>{3}));
    ASSERT_EQ(MemoHandleEntries(memo.meshLevelCoords), 3);
    EXPECT_DOUBLE_EQ((*memo.meshLevelCoords)[2].c.x, 2.0);
    EXPECT_DOUBLE_EQ((*memo.meshLevelCoords)[2].c.z, 1.0);
}

TEST_F(MemoPolygonBuildersTest, PolylineIsOpenWithItsArcsInMemoSlots)
{
    GS::Array<GS::ObjectState> points;
    points.Push(Point(0, 0));
    points.Push(Point(5, 0));
    GS::Array<GS::ObjectState> arcs;
    arcs.Push(Arc(0, 1, 1.0));
    // An open line gets no closing slot: two points give nCoords 2 and pends {0, 2}. Slot 0 is
    // still left unused, so the arc from point 0 to point 1 moves up by one to slots 1 and 2.
    FillPolylineMemo(points, arcs, element.polyLine.poly, memo);
    EXPECT_EQ(element.polyLine.poly.nCoords, 2);
    EXPECT_EQ(element.polyLine.poly.nSubPolys, 1);
    EXPECT_EQ(element.polyLine.poly.nArcs, 1);
    EXPECT_EQ(Xs(memo), (std::vector<double>{0, 0, 5}));
    EXPECT_EQ(Entries(memo.pends), (std::vector<Int32>{0, 2}));
    EXPECT_EQ(Entries(memo.parcs)[0].begIndex, 1);
    EXPECT_EQ(Entries(memo.parcs)[0].endIndex, 2);
}

TEST_F(MemoPolygonBuildersTest, PolyRoofKeepsItsPivotPolygonAndSetsTheOverhangMode)
{
    ASSERT_FALSE(FillPolyRoofPolygonMemo(element.roof, memo, Square(0, 0, 2), {}, {}).has_value());
    EXPECT_EQ(element.roof.eavesOverhangMode, 1);
    // The ring is closed as for a slab, four corners and a repeat, but this builder writes neither
    // identifiers nor heights.
    EXPECT_EQ(element.roof.poly.nCoords, 5);
    EXPECT_EQ(Entries(memo.pends), (std::vector<Int32>{0, 5}));
    EXPECT_EQ(memo.vertexIDs, nullptr);
    EXPECT_EQ(memo.meshPolyZ, nullptr);
}

// The reshaping goes through the host: its memo edits run against an in-process host.
class SlabPolygonChangeTest : public AddOnWithHostTest {
protected:
    // The memo is disposed of through a host function, so this comes before the base class takes
    // the host down.
    void TearDown() override
    {
        HostElementMemoDispose(&memo);
        AddOnWithHostTest::TearDown();
    }
    API_ElementMemo memo{};
    API_Element element{};
};

TEST_F(SlabPolygonChangeTest, SixPointsWithTwoHolesBecomeFourPointsWithoutHoles)
{
    GS::Array<GS::ObjectState> hexagon;
    // The loop makes six points and four of them are then replaced. The outline ends up as (0, 0),
    // (2, 0), (4, -1), (6, 0), (6, 6), (0, 6).
    for (double x : {0.0, 2.0, 4.0, 6.0, 6.0, 0.0})
        hexagon.Push(Point(x, x < 5 ? 0.0 : 6.0));
    hexagon[4] = Point(6, 6);
    hexagon[5] = Point(0, 6);
    hexagon[3] = Point(6, 0);
    hexagon[2] = Point(4, -1);
    GS::Array<GS::ObjectState> holes;
    holes.Push(Hole(Square(1, 1, 1)));
    holes.Push(Hole(Square(3, 3, 1)));
    ASSERT_FALSE(FillSlabPolygonMemo(element.slab, memo, hexagon, {}, holes).has_value());
    // Six corners and a closing slot end at 7, and each square hole adds five: 12 and 17.
    ASSERT_EQ(Entries(memo.pends), (std::vector<Int32>{0, 7, 12, 17}));
    // Empties the log, so that the edits read below are those of the reshaping and not of the
    // setup.
    host->logs.Calls(true);

    ASSERT_FALSE(ApplySlabPolygonChange(memo, API_AttributeIndex(3), Square(10, 10, 2), {}, {}).has_value());
    std::vector<std::string> edits;
    for (const std::string& call : host->logs.Calls(false))
        if (call.rfind("HostElementMemo", 0) == 0)
            edits.push_back(call);
    // The surplus holes go first, one deletion each, and then the surplus corners, 6 - 4 = 2. The
    // order of the edits is part of what is checked.
    EXPECT_EQ(edits, (std::vector<std::string>{"HostElementMemoSubPolygonDelete", "HostElementMemoSubPolygonDelete",
                                                "HostElementMemoVertexDelete", "HostElementMemoVertexDelete"}));
    EXPECT_EQ(Entries(memo.pends), (std::vector<Int32>{0, 5}));
    // The corners that remain take the new coordinates, so nothing of the old hexagon is left but
    // the identifiers.
    EXPECT_EQ(Xs(memo), (std::vector<double>{0, 10, 12, 12, 10, 10}));
    ASSERT_EQ(MemoHandleEntries(memo.edgeTrims), 6);
    for (Int32 slot = 1; slot <= 5; ++slot) {
        EXPECT_TRUE(memo.sideMaterials[slot].overridden);
        EXPECT_EQ(memo.sideMaterials[slot].attributeIndex, 3);
    }
    // The identifiers followed their vertices: the first two went.
    EXPECT_EQ(Entries(memo.vertexIDs), (std::vector<UInt32>{6, 3, 4, 5, 6, 3}));
}

TEST_F(SlabPolygonChangeTest, GrowingTheOutlineAndAddingAHoleWithAnArc)
{
    ASSERT_FALSE(FillSlabPolygonMemo(element.slab, memo, Square(0, 0, 4), {}, {}).has_value());
    GS::Array<GS::ObjectState> hexagon;
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {2, -1}, {4, 0}, {4, 4}, {2, 5}, {0, 4}})
        hexagon.Push(Point(x, y));
    GS::Array<GS::ObjectState> holeArcs;
    holeArcs.Push(Arc(0, 1, 0.25));
    GS::Array<GS::ObjectState> holes;
    holes.Push(Hole(Square(1, 1, 1), holeArcs));
    // The slab builder refuses the whole slab for a hole this short, while the reshaping goes on
    // without it.
    holes.Push(Hole(GS::Array<GS::ObjectState>{}));  // too short: skipped

    // The empty attribute index asks for no side surface, which is why the override is expected to
    // be off at the end.
    ASSERT_FALSE(ApplySlabPolygonChange(memo, {}, hexagon, {}, holes).has_value());
    // The outline grows from 5 slots to 7 and the new hole takes slots 8 to 12, so the hole's arc
    // from point 0 to point 1 is found on slots 8 and 9.
    EXPECT_EQ(Entries(memo.pends), (std::vector<Int32>{0, 7, 12}));
    EXPECT_EQ(Xs(memo), (std::vector<double>{0, 0, 2, 4, 4, 2, 0, 0, 1, 2, 2, 1, 1}));
    const std::vector<API_PolyArc> arcs = Entries(memo.parcs);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0].begIndex, 8);
    EXPECT_EQ(arcs[0].endIndex, 9);
    // Every slot has an identifier of its own, the closing slots repeat their contour's first.
    const std::vector<UInt32> ids = Entries(memo.vertexIDs);
    ASSERT_EQ(ids.size(), 13u);
    EXPECT_EQ(ids[7], ids[1]);
    EXPECT_EQ(ids[12], ids[8]);
    // Slot 0 has to follow the greatest identifier after insertions too, not just when the slab is
    // first built.
    EXPECT_EQ(ids[0], *std::max_element(ids.begin() + 1, ids.end()));
    EXPECT_FALSE(memo.sideMaterials[3].overridden);
}

TEST_F(SlabPolygonChangeTest, MessagesOfTheReshaping)
{
    GS::Array<GS::ObjectState> two;
    two.Push(Point(0, 0));
    two.Push(Point(1, 0));
    // The memo is still empty in this call and the next. The outline is measured first, so two
    // points give the outline's message, and four points get as far as the missing polygon.
    EXPECT_EQ(ApplySlabPolygonChange(memo, {}, two, {}, {})->ToUtf8(), "'polygonOutline' must contain at least 3 coordinates.");
    EXPECT_EQ(ApplySlabPolygonChange(memo, {}, Square(0, 0, 1), {}, {})->ToUtf8(), "Slab has no polygon data to modify.");

    ASSERT_FALSE(FillSlabPolygonMemo(element.slab, memo, Square(0, 0, 4), {}, {}).has_value());
    struct Case {
        HostOpId operation;
        GS::Array<GS::ObjectState> holes;
        GS::Array<GS::ObjectState> outline;
        const char* message;
    };
    GS::Array<GS::ObjectState> oneHole;
    oneHole.Push(Hole(Square(1, 1, 1)));
    GS::Array<GS::ObjectState> five = Square(0, 0, 4);
    five.Push(Point(-1, 2));
    // Each case is made to reach its own edit. Five points against four corners need an inserted
    // vertex. The second outline has four again, so no vertex is inserted and the new hole is what
    // fails. This relies on the refused insertion having left the memo's four corners as they
    // were.
    const std::vector<Case> cases = {
        {HostOpId::HostElementMemoVertexInsert, {}, five, "Failed to adjust the slab outline's point count."},
        {HostOpId::HostElementMemoSubPolygonInsert, oneHole, Square(0, 0, 4), "Failed to add a slab hole."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        host->faults.Fail(c.operation, APIERR_GENERAL, 0, 1);
        const GS::Optional<GS::UniString> message = ApplySlabPolygonChange(memo, {}, c.outline, {}, c.holes);
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(message->ToUtf8(), c.message);
    }
}

TEST_F(SlabPolygonChangeTest, TheHostsMemoEditsKeepRingsClosedAndArcsOnTheirEdges)
{
    // A square (slots 1-5) with an arc on its second edge, and a triangular hole (slots 6-9).
    GS::Array<GS::ObjectState> arcs;
    // Points 1 and 2 of the outline are slots 2 and 3, so the arc starts at slot 2 before the
    // edits.
    arcs.Push(Arc(1, 2, 0.5));
    GS::Array<GS::ObjectState> triangle;
    triangle.Push(Point(1, 1));
    triangle.Push(Point(2, 1));
    triangle.Push(Point(2, 2));
    GS::Array<GS::ObjectState> holes;
    holes.Push(Hole(triangle));
    ASSERT_FALSE(FillSlabPolygonMemo(element.slab, memo, Square(0, 0, 4), arcs, holes).has_value());

    // The hole keeps three points and the outline cannot be removed.
    EXPECT_EQ(HostElementMemoVertexDelete(&memo, 7), APIERR_IRREGULARPOLY);
    // Contours are numbered from 1, and 1 is the outline. 3 lies past the two that exist. The
    // refused edits change nothing, as the slot list after the insertion has grown by just one.
    EXPECT_EQ(HostElementMemoSubPolygonDelete(&memo, 1), APIERR_BADPARS);
    EXPECT_EQ(HostElementMemoSubPolygonDelete(&memo, 3), APIERR_BADPARS);

    // A vertex before slot 2 splits the first edge: the arc on the second edge moves with it.
    const API_Coord middle{2, -1};
    // The outline's end moves from 5 to 6 and the hole's from 9 to 10, so slot numbers taken
    // before an edit no longer hold after it.
    ASSERT_EQ(HostElementMemoVertexInsert(&memo, 2, &middle), NoError);
    EXPECT_EQ(Entries(memo.pends), (std::vector<Int32>{0, 6, 10}));
    EXPECT_EQ(Xs(memo), (std::vector<double>{0, 0, 2, 4, 4, 0, 0, 1, 2, 2, 1}));
    ASSERT_EQ(Entries(memo.parcs).size(), 1u);
    // The arc's start was slot 2 and moves up by one with its vertex; left at 2 it would bend the
    // new edge from (2, -1) to (4, 0).
    EXPECT_EQ(Entries(memo.parcs)[0].begIndex, 3);
    EXPECT_EQ(Entries(memo.vertexIDs)[2], 9u);  // a new identifier, and the greatest
    EXPECT_EQ(Entries(memo.vertexIDs)[0], 9u);

    // Removing the first vertex makes the next one first; the closing slot follows it.
    ASSERT_EQ(HostElementMemoVertexDelete(&memo, 1), NoError);
    // Both ends drop by one. The closing slot takes the x of 2 from the new first corner; had it
    // kept the old 0, the ring would be open. The arc goes back from slot 3 to slot 2.
    EXPECT_EQ(Entries(memo.pends), (std::vector<Int32>{0, 5, 9}));
    EXPECT_EQ(Xs(memo), (std::vector<double>{0, 2, 4, 4, 0, 2, 1, 2, 2, 1}));
    EXPECT_EQ(Entries(memo.parcs)[0].begIndex, 2);

    // Contour 2 is the hole. Its four slots leave the coordinates and the edge trims alike, and
    // both come to 6 entries: slot 0 and the outline's five.
    ASSERT_EQ(HostElementMemoSubPolygonDelete(&memo, 2), NoError);
    EXPECT_EQ(Entries(memo.pends), (std::vector<Int32>{0, 5}));
    EXPECT_EQ(MemoHandleEntries(memo.coords), 6);
    EXPECT_EQ(MemoHandleEntries(memo.edgeTrims), 6);
}

}  // namespace
