// The readers' look-ups of attributes and elements, the story map and the memo polygon splitter,
// each against an in-process host with the sample project.

#include "AddOnWithHost.hpp"

#include "Vexal/Framework/HostLookups.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/MemoPolygons.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"
#include "Vexal/Framework/StoryHelpers.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "JSONConversion/JSONConversion.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// A parse failure is recorded with the JSON text but does not stop the test, because gtest's fatal
// assertions cannot be used in a function that returns a value. The caller then works on whatever
// state was filled.
GS::ObjectState Parse(const std::string& json)
{
    GS::ObjectState state;
    EXPECT_TRUE(JSON::ParseObjectState(json, state)) << json;
    return state;
}

// Gives the identifier as UTF-8 text, so that it can be spliced into the JSON cases and into
// failure messages.
std::string GuidText(const API_Guid& guid)
{
    return APIGuidToString(guid).ToUtf8();
}

// The tests rely on the sample project holding neither an attribute nor an element with this
// identifier. The same text is written out in one JSON case of the overridden surface test, so
// change both together.
const API_Guid kUnknownGuid = APIGuidFromString("0BADF00D-0000-4000-8000-000000000001");

// ---- attribute and element look-ups

class HostLookupReaderTest : public AddOnWithHostTest {
protected:
    // Reads the attribute straight from the host's model instead of through the look-ups under
    // test, so expected values do not depend on the code being checked.
    const HostModel::Attribute& Attribute(API_AttrTypeID type, API_AttributeIndex index)
    {
        const HostModel::Attribute* found = host->project.attributes.Find(type, index);
        EXPECT_NE(found, nullptr);
        return *found;
    }
};

TEST_F(HostLookupReaderTest, AttributeIdentifiersAndIndicesTranslateBothWays)
{
    const API_Guid concrete = Attribute(API_MaterialID, 1).record.header.guid;
    const API_Guid facade = Attribute(API_BuildingMaterialID, 2).record.header.guid;
    // A failed look-up also answers APINULLGuid, so a null expected value would let the comparison
    // below pass without anything having been found.
    ASSERT_NE(concrete, APINULLGuid);

    EXPECT_EQ(GetAttributeGuidFromIndex(API_MaterialID, 1), concrete);
    EXPECT_EQ(GetAttributeGuidFromIndex(API_BuildingMaterialID, 2), facade);
    EXPECT_EQ(GetAttributeGuidFromIndex(API_MaterialID, 999), APINULLGuid);

    EXPECT_EQ(GetAttributeIndexFromGuid(API_MaterialID, concrete), 1);
    EXPECT_EQ(GetAttributeIndexFromGuid(API_BuildingMaterialID, facade), 2);
    // The type is part of the question: the identifier exists, but under another attribute type,
    // so the answer is -1 and not the index 2 it has there.
    EXPECT_EQ(GetAttributeIndexFromGuid(API_MaterialID, facade), -1) << "a building material is no surface";
    EXPECT_EQ(GetAttributeIndexFromGuid(API_MaterialID, kUnknownGuid), -1);
    // Empties the call log, so that the count below covers only the one look-up that follows.
    host->logs.Calls(true);
    EXPECT_EQ(GetAttributeIndexFromGuid(API_MaterialID, APINULLGuid), -1);
    EXPECT_EQ(CallsOf("HostAttributeGet"), 1u) << "the null identifier is asked of the host like any other";

    // The last argument is the number of calls that fail. Two are needed, one for each direction
    // of the translation, and each must turn the host's error into its own "not found" value.
    host->faults.Fail(HostOpId::HostAttributeGet, APIERR_GENERAL, 0, 2);
    EXPECT_EQ(GetAttributeGuidFromIndex(API_MaterialID, 1), APINULLGuid);
    EXPECT_EQ(GetAttributeIndexFromGuid(API_MaterialID, concrete), -1);
}

TEST_F(HostLookupReaderTest, AttributeHeaderIsFoundByIdentifierAloneOrMarkedMissing)
{
    const HostModel::Attribute& facade = Attribute(API_BuildingMaterialID, 2);
    // No type is passed, so the host has to search for the identifier; the type in the returned
    // header is part of the answer.
    const API_Attr_Head found = GetAttributeHeaderByGuid(facade.record.header.guid);
    EXPECT_EQ(found.typeID, API_BuildingMaterialID);
    EXPECT_EQ(found.index, 2);
    EXPECT_EQ(found.guid, facade.record.header.guid);
    EXPECT_EQ(std::string(found.name), facade.name);
    // The name is delivered in the header's own character array. The pointer must be null, since a
    // header returned by value should not refer to a buffer used during the look-up.
    EXPECT_EQ(found.uniStringNamePtr, nullptr);

    // The log is emptied first, so the count of 2 after the loop means one search for each of the
    // two identifiers.
    host->logs.Calls(true);
    for (const API_Guid& guid : {kUnknownGuid, APINULLGuid}) {
        const API_Attr_Head missing = GetAttributeHeaderByGuid(guid);
        EXPECT_EQ(missing.typeID, API_ZombieAttrID) << GuidText(guid);
        EXPECT_EQ(missing.index, -1) << GuidText(guid);
        // Checks the name as well as the type and index, because a header filled by an earlier
        // search could otherwise show through.
        EXPECT_EQ(missing.name[0], '\0') << "nothing of another attribute: " << GuidText(guid);
    }
    EXPECT_EQ(CallsOf("HostAttributeSearch"), 2u) << "the null identifier is searched for like any other";

    // A refused search gives the same marks as an unknown identifier, so callers cannot tell the
    // two apart from the header.
    host->faults.Fail(HostOpId::HostAttributeSearch, APIERR_GENERAL, 0, 1);
    const API_Attr_Head refused = GetAttributeHeaderByGuid(facade.record.header.guid);
    EXPECT_EQ(refused.typeID, API_ZombieAttrID);
    EXPECT_EQ(refused.index, -1);
}

// The expected index has three kinds of value: the surface's own index when found, 0 when no
// look-up was called for, and -1 when a look-up was made and found no surface.
TEST_F(HostLookupReaderTest, OverriddenSurfaceIsLookedUpOnlyWhenOverridden)
{
    const std::string plaster = GuidText(Attribute(API_MaterialID, 3).record.header.guid);
    const std::string facade = GuidText(Attribute(API_BuildingMaterialID, 2).record.header.guid);
    struct Case {
        std::string json;
        bool overridden;
        API_AttributeIndex index;
    };
    // Surface 3 gives 3 only when overridden is true; with false, or with the flag absent, its
    // identifier is ignored and the index stays 0. An absent attributeId also gives 0, but an
    // empty attributeId object counts as a failed look-up and gives -1, as do an unknown
    // identifier and that of a building material.
    const Case cases[] = {
        {R"({"overridden": true, "attributeId": {"guid": ")" + plaster + R"("}})", true, 3},
        {R"({"overridden": true})", true, 0},
        {R"({"overridden": false, "attributeId": {"guid": ")" + plaster + R"("}})", false, 0},
        {R"({"attributeId": {"guid": ")" + plaster + R"("}})", false, 0},
        {R"({"overridden": true, "attributeId": {"guid": ")" + facade + R"("}})", true, -1},
        {R"({"overridden": true, "attributeId": {"guid": "0BADF00D-0000-4000-8000-000000000001"}})", true, -1},
        {R"({"overridden": true, "attributeId": {}})", true, -1},
    };
    for (const Case& c : cases) {
        const API_OverriddenAttribute result = GetOverriddenAttributeFromObjectState(Parse(c.json));
        EXPECT_EQ(result.overridden, c.overridden) << c.json;
        EXPECT_EQ(result.attributeIndex, c.index) << c.json;
    }
}

TEST_F(HostLookupReaderTest, ElementHeaderIsTheExistenceTest)
{
    const HostModel::Element& wall = host->project.elements.All().front();
    // The test takes the first element of the sample project and needs it to be a wall; stopping
    // here keeps a changed sample from causing misleading failures below.
    ASSERT_EQ(wall.record.header.typeID, API_WallID);
    const API_Guid wallGuid = wall.record.header.guid;

    API_Elem_Head header;
    ASSERT_TRUE(GetElementHeaderByGuid(wallGuid, header));
    EXPECT_EQ(header.typeID, API_WallID);
    EXPECT_EQ(header.guid, wallGuid);
    EXPECT_EQ(header.floorInd, wall.record.header.floorInd);
    EXPECT_EQ(header.layer, wall.record.header.layer);

    EXPECT_TRUE(IsElementOfType(wallGuid, API_WallID));
    EXPECT_FALSE(IsElementOfType(wallGuid, API_SlabID));
    EXPECT_FALSE(GetElementHeaderByGuid(kUnknownGuid, header));
    // API_ZombieElemID has the value 0, which is also what a zeroed header holds. The type may
    // therefore be compared only after the header look-up has succeeded, or every unknown element
    // would match it.
    EXPECT_FALSE(IsElementOfType(kUnknownGuid, API_ZombieElemID)) << "an unknown element is of no type, not type 0";

    // The wall still exists, but with the host refusing the header its type cannot be confirmed,
    // so the answer is false.
    host->faults.Fail(HostOpId::HostElementHeaderGet, APIERR_GENERAL, 0, 1);
    EXPECT_FALSE(IsElementOfType(wallGuid, API_WallID));
}

// ---- stories

class StoryMapTest : public AddOnWithHostTest {};

TEST_F(StoryMapTest, HoldsEveryStoryOfTheProjectByIndex)
{
    // The host hands the stories over in a memory handle. Comparing the live count before and
    // after shows whether BuildStoryMap released it.
    const Int64 handlesBefore = BMGetLiveHandleCount();
    const StoryMap stories = BuildStoryMap();
    ASSERT_EQ(stories.size(), host->project.stories.size());
    for (const HostModel::Story& story : host->project.stories) {
        const auto found = stories.find(story.index);
        // Fatal on purpose: the lines below dereference the iterator, which must not be the end of
        // the map.
        ASSERT_NE(found, stories.end()) << story.index;
        EXPECT_EQ(found->second.index, story.index);
        EXPECT_EQ(found->second.level, story.level);
    }
    EXPECT_EQ(BMGetLiveHandleCount(), handlesBefore) << "the story records are freed";
}

TEST_F(StoryMapTest, GapsAndBasementsReadNoRecordBeyondTheHandle)
{
    // First -1, last 5: the index range promises seven records, the host hands four.
    host->project.stories = {{-1, "Basement", -3.0, 3.0}, {0, "Ground", 0.0, 3.0}, {2, "Upper", 6.0, 3.0}, {5, "Roof", 15.0, 3.0}};
    // Each key has to come from the story's own record. Stepping from -1 to 5 through the records
    // would read three past the end and give stories 2 and 5 the wrong index.
    const StoryMap stories = BuildStoryMap();
    ASSERT_EQ(stories.size(), 4u);
    EXPECT_EQ(stories.begin()->first, -1);
    EXPECT_EQ(stories.begin()->second.level, -3.0);
    EXPECT_EQ(stories.rbegin()->first, 5);
    // An index in a gap has no entry at all, rather than one with zeroed values.
    EXPECT_EQ(stories.count(1), 0u);

    // The elevation 7.0 lies above story 2 at 6.0 and below story 5 at 15.0, so story 2 is chosen
    // and the offset is 7.0 - 6.0 = 1.0.
    const auto [story, offset] = FindStoryByElevation(7.0, stories);
    EXPECT_EQ(story, 2);
    EXPECT_DOUBLE_EQ(offset, 1.0);
}

TEST_F(StoryMapTest, RefusedStorySettingsGiveAnEmptyMapAndLeakNothing)
{
    // Taken before both failing calls, so the final comparison covers the refused request as well
    // as the project without stories.
    const Int64 handlesBefore = BMGetLiveHandleCount();
    host->faults.Fail(HostOpId::HostStorySettingsGet, APIERR_GENERAL, 0, 1);
    EXPECT_TRUE(BuildStoryMap().empty());
    host->project.stories.clear();  // the host answers an error without a handle
    EXPECT_TRUE(BuildStoryMap().empty());
    EXPECT_EQ(BMGetLiveHandleCount(), handlesBefore);
}

// ---- memo polygons

class MemoPolygonTest : public AddOnWithHostTest {
protected:
    // An element of the given type whose memo polygon is the given flat list (from index 1).
    API_Guid AddElement(API_ElemTypeID type, std::vector<API_Coord> coords, std::vector<Int32> ringEnds,
                        std::vector<API_PolyArc> arcs = {}, std::vector<double> z = {})
    {
        HostModel::Element element;
        // Clears the record first, so that fields not set below are zero and not leftovers.
        ZeroFill(element.record);
        element.record.header.typeID = type;
        // A fresh identifier for each element lets one test add several without a clash.
        element.record.header.guid = GSGuid2APIGuid(GS::Guid::Generate());
        element.record.header.hasMemo = true;
        if (!coords.empty()) {
            element.memo.coords.push_back(API_Coord{0, 0});  // entry 0 holds no vertex
            element.memo.coords.insert(element.memo.coords.end(), coords.begin(), coords.end());
        }
        if (!ringEnds.empty()) {
            // Ring ends have a leading entry too, so ring n runs from the previous end plus one up
            // to its own end. With {5, 10} the memo holds {0, 5, 10}, which gives coordinates 1 to
            // 5 and 6 to 10.
            element.memo.ringEnds.push_back(0);
            element.memo.ringEnds.insert(element.memo.ringEnds.end(), ringEnds.begin(), ringEnds.end());
        }
        // Arcs get no leading entry; their begin and end indices count in the whole coordinate
        // list, starting from 1.
        element.memo.arcs = std::move(arcs);
        if (!z.empty()) {
            // The leading entry keeps heights in step with coordinates, so that both lists use the
            // same index for a vertex.
            element.memo.meshPolyZ.push_back(0.0);
            element.memo.meshPolyZ.insert(element.memo.meshPolyZ.end(), z.begin(), z.end());
        }
        // The identifier is read from the element that Add returns, because the local one has been
        // moved from.
        return host->project.elements.Add(std::move(element)).record.header.guid;
    }

    static std::vector<API_Coord> Square(double x, double y, double size)
    {
        // Five points for four corners: the last repeats the first, as a closed ring in the memo
        // does. One square therefore takes up five indices.
        return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}};
    }

    // Runs the splitter and checks that the memo was released once and nothing leaked.
    std::vector<PolygonData> Polygons(const API_Guid& guid, bool withZ = false)
    {
        // The log is emptied on each call, so the counts of one below hold even when a test calls
        // this helper repeatedly. They apply to unknown elements and refused requests too: the
        // memo is released even if fetching it failed.
        host->logs.Calls(true);
        const Int64 handlesBefore = BMGetLiveHandleCount();
        std::vector<PolygonData> polygons = GetPolygonsFromMemoCoords(guid, withZ);
        EXPECT_EQ(CallsOf("HostElementMemoGet"), 1u);
        EXPECT_EQ(CallsOf("HostElementMemoDispose"), 1u) << "the memo is released exactly once";
        // Measured while the returned polygons are still alive, so they must own their data and
        // not keep a memo handle open.
        EXPECT_EQ(BMGetLiveHandleCount(), handlesBefore);
        return polygons;
    }
};

// Checks the size first and stops this helper on a mismatch, since the loop indexes both lists.
// Values are compared exactly because they are copied, not computed.
void ExpectCoordinates(const PolygonData& polygon, const std::vector<API_Coord>& expected, const char* what)
{
    ASSERT_EQ(polygon.coordinates.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(polygon.coordinates[i].x, expected[i].x) << what << " #" << i;
        EXPECT_EQ(polygon.coordinates[i].y, expected[i].y) << what << " #" << i;
    }
}

TEST_F(MemoPolygonTest, SlabWithAHoleGivesTwoClosedRingsWithRingRelativeArcs)
{
    std::vector<API_Coord> coords = Square(0, 0, 10);
    const std::vector<API_Coord> hole = Square(2, 2, 3);
    coords.insert(coords.end(), hole.begin(), hole.end());
    // The hole takes up coordinates 6 to 10, so the arc from 7 to 8 belongs to it. Less the five
    // coordinates before the hole, it becomes 2 to 3, still counted from 1.
    const API_Guid slab = AddElement(API_SlabID, coords, {5, 10}, {{7, 8, 0.75}});

    const std::vector<PolygonData> polygons = Polygons(slab);
    ASSERT_EQ(polygons.size(), 2u);
    ExpectCoordinates(polygons[0], Square(0, 0, 10), "outline");
    ExpectCoordinates(polygons[1], hole, "hole");
    EXPECT_TRUE(polygons[0].arcs.empty());
    ASSERT_EQ(polygons[1].arcs.size(), 1u);
    EXPECT_EQ(polygons[1].arcs[0].begIndex, 2);
    EXPECT_EQ(polygons[1].arcs[0].endIndex, 3);
    EXPECT_EQ(polygons[1].arcs[0].arcAngle, 0.75);
    EXPECT_TRUE(polygons[0].zValues.empty()) << "z values only when asked";
}

TEST_F(MemoPolygonTest, TheSampleSlabWithAHole)
{
    const HostModel::Element* sampleSlab = nullptr;
    for (const HostModel::Element& element : host->project.elements.All()) {
        // Three ring ends are the leading entry plus two rings, that is an outline and one hole.
        if (element.record.header.typeID == API_SlabID && element.memo.ringEnds.size() == 3)
            sampleSlab = &element;
    }
    ASSERT_NE(sampleSlab, nullptr);
    const std::vector<PolygonData> polygons = Polygons(sampleSlab->record.header.guid);
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[0].coordinates.size(), 5u);
    EXPECT_EQ(polygons[1].coordinates.size(), 5u);
    EXPECT_TRUE(IsSame2DCoordinate(polygons[1].coordinates.front(), polygons[1].coordinates.back()));
}

TEST_F(MemoPolygonTest, ArcsGoToTheRingThatHoldsThemAndOthersAreDropped)
{
    std::vector<API_Coord> coords = Square(0, 0, 10);
    for (const std::vector<API_Coord>& ring : {Square(1, 1, 2), Square(5, 5, 2)})
        coords.insert(coords.end(), ring.begin(), ring.end());
    // The rings cover 1 to 5, 6 to 10 and 11 to 15. An arc is kept only if both its ends lie in
    // one ring: 14 to 15 becomes 4 to 5 and 11 to 12 becomes 1 to 2, while 5 to 6 straddles two
    // rings.
    const API_Guid slab = AddElement(API_SlabID, coords, {5, 10, 15},
                                     {
                                         {1, 2, 0.1},    // outline, first edge
                                         {4, 5, 0.2},    // outline, closing edge
                                         {5, 6, 0.3},    // across outline and first hole: dropped
                                         {14, 15, 0.4},  // second hole, closing edge
                                         {15, 16, 0.5},  // past the last coordinate: dropped
                                         {11, 12, 0.6},  // second hole, after an arc of it: memo order kept
                                     });
    const std::vector<PolygonData> polygons = Polygons(slab);
    ASSERT_EQ(polygons.size(), 3u);
    ASSERT_EQ(polygons[0].arcs.size(), 2u);
    EXPECT_EQ(polygons[0].arcs[0].begIndex, 1);
    EXPECT_EQ(polygons[0].arcs[1].endIndex, 5);
    EXPECT_TRUE(polygons[1].arcs.empty());
    ASSERT_EQ(polygons[2].arcs.size(), 2u);
    EXPECT_EQ(polygons[2].arcs[0].begIndex, 4);
    EXPECT_EQ(polygons[2].arcs[0].endIndex, 5);
    EXPECT_EQ(polygons[2].arcs[1].begIndex, 1);
    EXPECT_EQ(polygons[2].arcs[1].arcAngle, 0.6);
}

TEST_F(MemoPolygonTest, WithoutRingEndsTheWholeListIsOneRing)
{
    // With no ring ends at all, every coordinate goes into a single ring and the arc keeps its
    // indices, since nothing comes before that ring.
    const API_Guid slab = AddElement(API_SlabID, Square(0, 0, 4), {}, {{2, 3, 1.0}});
    const std::vector<PolygonData> polygons = Polygons(slab);
    ASSERT_EQ(polygons.size(), 1u);
    ExpectCoordinates(polygons[0], Square(0, 0, 4), "outline");
    ASSERT_EQ(polygons[0].arcs.size(), 1u);
    EXPECT_EQ(polygons[0].arcs[0].begIndex, 2);
}

TEST_F(MemoPolygonTest, RingEndsOutsideTheCoordinatesEndTheRings)
{
    std::vector<API_Coord> coords = Square(0, 0, 10);
    const std::vector<API_Coord> hole = Square(2, 2, 3);
    coords.insert(coords.end(), hole.begin(), hole.end());
    // The model keeps ring ends within its coordinates; a memo that does not must still not be
    // read beyond its handle.
    const API_Guid slab = AddElement(API_SlabID, coords, {5, 10});
    // Set directly on the stored memo after the element was added. The end 40 lies past the last
    // coordinate, 10, so only the ring that ends at 5 is returned.
    host->project.elements.Find(slab)->memo.ringEnds = {0, 5, 40};
    std::vector<PolygonData> polygons = Polygons(slab);
    ASSERT_EQ(polygons.size(), 1u);
    ExpectCoordinates(polygons[0], Square(0, 0, 10), "outline");

    // The end 3 comes before the previous end 5. Splitting stops there instead of skipping the
    // entry, otherwise the valid end 10 would still yield a second ring.
    host->project.elements.Find(slab)->memo.ringEnds = {0, 5, 3, 10};
    polygons = Polygons(slab);
    EXPECT_EQ(polygons.size(), 1u) << "a ring end before the previous one";
}

TEST_F(MemoPolygonTest, ZValuesWhenAskedFollowTheRingCoordinates)
{
    std::vector<API_Coord> coords = Square(0, 0, 10);
    const std::vector<API_Coord> hole = Square(2, 2, 3);
    coords.insert(coords.end(), hole.begin(), hole.end());
    // One height per coordinate, closing points included, so the ten values split at the same
    // place as the two rings.
    const API_Guid mesh = AddElement(API_MeshID, coords, {5, 10}, {}, {1, 2, 3, 4, 1, 5, 6, 7, 8, 5});
    const std::vector<PolygonData> polygons = Polygons(mesh, true);
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[0].zValues, (std::vector<double>{1, 2, 3, 4, 1}));
    EXPECT_EQ(polygons[1].zValues, (std::vector<double>{5, 6, 7, 8, 5}));

    const API_Guid flat = AddElement(API_SlabID, Square(0, 0, 1), {5});
    const std::vector<PolygonData> flatPolygons = Polygons(flat, true);
    ASSERT_EQ(flatPolygons.size(), 1u);
    // The slab has no heights in its memo, yet the list still gets one 0 per coordinate, so
    // callers can index it alongside the coordinates.
    EXPECT_EQ(flatPolygons[0].zValues, std::vector<double>(5, 0.0)) << "0 where the memo has no z";
}

TEST_F(MemoPolygonTest, NoPolygonOrARefusalGivesAnEmptyListAndStillReleasesTheMemo)
{
    const API_Guid beam = AddElement(API_BeamID, {}, {});
    EXPECT_TRUE(Polygons(beam).empty());
    EXPECT_TRUE(Polygons(kUnknownGuid).empty());

    const API_Guid slab = AddElement(API_SlabID, Square(0, 0, 1), {5});
    // Only one request is refused, so the same slab must be readable on the second call; the
    // failure leaves nothing behind.
    host->faults.Fail(HostOpId::HostElementMemoGet, APIERR_GENERAL, 0, 1);
    EXPECT_TRUE(Polygons(slab).empty());
    EXPECT_EQ(Polygons(slab).size(), 1u) << "the next call reads it";

    // Ring ends, but no ring in them.
    host->project.elements.Find(slab)->memo.ringEnds = {0};
    // A ring end list holding just its leading entry gives no polygon even though coordinates
    // exist, whereas an entirely absent list makes them one ring.
    EXPECT_TRUE(Polygons(slab).empty());
}

// ---- the guard

TEST(ScopeExitActionTest, RunsOnEveryWayOutUnlessDisarmed)
{
    int runs = 0;
    // The guard lives in the lambda's scope, so its action runs at whichever return is taken. Each
    // call adds one to the count.
    const auto leaveEarly = [&runs](bool early) {
        ScopeExitAction guard([&runs] { ++runs; });
        if (early)
            return 1;
        return 2;
    };
    leaveEarly(true);
    leaveEarly(false);
    EXPECT_EQ(runs, 2);
    {
        ScopeExitAction guard([&runs] { ++runs; });
        EXPECT_TRUE(guard.IsArmed());
        // Disarming cancels the action for good, so the count is still 2 once this block ends.
        guard.Disarm();
    }
    EXPECT_EQ(runs, 2);
    try {
        // The guard is destroyed while the exception unwinds the block, before the handler is
        // entered, which brings the count to 3.
        ScopeExitAction guard([&runs] { ++runs; });
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(runs, 3);
}

}  // namespace
