// The section dimension presets: which witness points each preset puts on a section element,
// the default direction it gives, and the messages of items it cannot serve, against the sample
// project's section (an in-process host with that section current).

#include "AddOnWithHost.hpp"

#include "Vexal/Framework/SectionDimensionPresets.hpp"

#include "JSONConversion/JSONConversion.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

// Runs CollectSectionDimensionPoints on small JSON items against a host project whose current
// database is one section, and compares the points, the default direction and the message it
// answers. Each case goes through Collect, which resets the fixture's points and direction before
// the call, and Witnesses then reduces the points to comparable tuples. An empty message means
// success. The sample project supplies the wall, slab and column images, while SetUp adds the door
// image.
constexpr const char* kSection = "0FFAD955-E6D7-58EE-A62D-7B27D4ED9A88";
constexpr const char* kWallImage = "E300B15A-2115-519D-891C-F8307C2703BB";
constexpr const char* kSlabImage = "A194AADB-99B5-5D20-9509-5F174D2E228E";
constexpr const char* kColumnImage = "CDC02CD5-6D57-52C3-9354-9C5D62AEE9AB";
constexpr const char* kDoorImage = "5EC7D00B-0000-4000-8000-000000000001";  // added by the fixture
constexpr const char* kWall = "AEB8D3F1-CF79-5719-9DE5-258A6324E1B3";
constexpr const char* kDoor = "BE237B44-4550-5A24-9566-F26B946B679E";

// A text that does not parse fails the running test, but the function still returns, so the checks
// that follow run with an unusable id.
API_Guid GuidOf(const char* text)
{
    GS::Guid guid;
    EXPECT_TRUE(guid.ConvertFromString(text));
    return GSGuid2APIGuid(guid);
}

// (line, node type, node status, node id) of each point.
using Witness = std::tuple<bool, Int16, Int16, UInt32>;

// Holds the output of the latest Collect call, so Witnesses and the direction checks speak only of
// that call.
class SectionDimensionPresetsTest : public AddOnWithHostTest {
protected:
    void SetUp() override
    {
        AddOnWithHostTest::SetUp();
        // The section must be current and also own the added door image below, so both use
        // kSection.
        host->project.currentDatabase = GuidOf(kSection);
        HostModel::Element doorImage;
        // The record is zeroed first so that the members not set here hold zero instead of
        // leftover memory.
        ZeroFill(doorImage.record);
        doorImage.record.header.typeID = API_SectElemID;
        doorImage.record.header.guid = GuidOf(kDoorImage);
        // The image points back to its model door by id and type. The last test breaks this id to
        // get the failed parent load.
        doorImage.record.sectElem.parentGuid = GuidOf(kDoor);
        doorImage.record.sectElem.parentID = API_DoorID;
        doorImage.database = GuidOf(kSection);
        host->project.elements.Add(doorImage);
    }

    // Builds the item from a section id and a fragment of further JSON members. Empty members add
    // no comma, so the item then holds just 'sectionElementId', which is how the missing preset is
    // tested.
    GS::UniString Collect(const std::string& section, const std::string& members)
    {
        GS::ObjectState item;
        const std::string text = R"({"sectionElementId": {"guid": ")" + section + R"("})" + (members.empty() ? "" : ", " + members) + "}";
        EXPECT_TRUE(JSON::ParseObjectState(text, item)) << text;
        // Every call starts from (1, 0) and no points, so nothing carries over from the case
        // before and an untouched direction can be recognised.
        direction = {1, 0};
        points.clear();
        return CollectSectionDimensionPoints(item, points, direction);
    }

    // Checks what all presets share, then leaves the four values that differ. The element id is
    // not part of the tuple, so the caller compares it separately.
    std::vector<Witness> Witnesses() const
    {
        std::vector<Witness> result;
        for (const AssociativeDimensionPoint& point : points) {
            EXPECT_EQ(point.elementType, API_SectElemID);
            EXPECT_EQ((point.inIndex), 0);
            EXPECT_EQ(point.special, 0);
            result.emplace_back(point.line, point.nodeType, point.nodeStatus, point.nodeId);
        }
        return result;
    }

    std::vector<AssociativeDimensionPoint> points;
    API_Coord direction{};
};

TEST_F(SectionDimensionPresetsTest, EachPresetPutsItsPointsOnTheSectionElement)
{
    // Wall and slab share these five points. Their order counts, because whole vectors are
    // compared.
    const std::vector<Witness> compositeFaces = {
        {true, 130, 256, 0}, {true, 130, 1024, 0}, {true, 130, 512, 0}, {true, 130, 768, 0}, {true, 131, 0, 0}};
    // Nine node ids at fixed offsets from a base that depends on the chosen plane. Base 4128768
    // gives 4128768, 4128780, 4128772 and so on up to 4128796 among them.
    const auto corners = [](UInt32 base) {
        std::vector<Witness> result;
        for (const UInt32 k : {0u, 12u, 4u, 48u, 60u, 52u, 16u, 28u, 20u})
            result.emplace_back(false, Int16(0), Int16(0), base + k);
        return result;
    };
    struct Case {
        const char* section;
        std::string members;
        std::vector<Witness> witnesses;
        API_Coord direction;
    };
    // Skin border indices become node ids in the order given: [2, 0] expects id 2, then id 0. With
    // 'placeOnTop' each wall hole status is one higher, so 2, 4, 6, 8 become 3, 5, 7, 9. A
    // direction of (0, 1) or (1, 2) differs from the starting (1, 0), so there the preset has to
    // write it.
    const std::vector<Case> cases = {
        {kWallImage, R"("preset": "WallCompositeFaces")", compositeFaces, {1, 0}},
        {kWallImage, R"("preset": "WallSkinBorders", "skinBorderIndices": [2, 0])", {{true, 130, 1280, 2}, {true, 130, 1280, 0}}, {1, 0}},
        {kSlabImage, R"("preset": "SlabCompositeFaces")", compositeFaces, {0, 1}},
        {kSlabImage, R"("preset": "SlabSkinBorders", "skinBorderIndices": [1])", {{true, 130, 1280, 1}}, {0, 1}},
        {kColumnImage, R"("preset": "BeamOrColumnRefLineEndPoints")", {{false, 0, 0, 1049586}, {false, 0, 0, 2099172}}, {1, 0}},
        {kColumnImage, R"("preset": "BeamOrColumnBoundingBoxCorners")", corners(4128768), {1, 2}},
        {kColumnImage, R"("preset": "BeamOrColumnBoundingBoxCorners", "beginPlane": false, "totalSizePlane": true)", corners(8257537 + 2),
         {1, 2}},
        {kDoorImage, R"("preset": "DoorWindowWallHoleCorners")", {{false, 2100, 2, 0}, {false, 2100, 4, 0}, {false, 2100, 6, 0}, {false, 2100, 8, 0}},
         {1, 0}},
        {kDoorImage, R"("preset": "DoorWindowWallHoleCorners", "placeOnTop": true)",
         {{false, 2100, 3, 0}, {false, 2100, 5, 0}, {false, 2100, 7, 0}, {false, 2100, 9, 0}}, {1, 0}},
        {kDoorImage, R"("preset": "DoorWindowModelHotspots")", {{false, 0, 0, 11111}, {false, 0, 0, 11113}}, {1, 0}},
    };
    for (const Case& c : cases) {
        // The expectations inside Witnesses know nothing of the case, so the trace names it when
        // one of them fails.
        SCOPED_TRACE(c.members);
        EXPECT_EQ(Collect(c.section, c.members).ToUtf8(), "");
        EXPECT_EQ(Witnesses(), c.witnesses);
        for (const AssociativeDimensionPoint& point : points)
            EXPECT_EQ(point.elementGuid, GuidOf(c.section)) << "every point is on the section element, not its parent";
        EXPECT_EQ(std::make_tuple(direction.x, direction.y), std::make_tuple(c.direction.x, c.direction.y));
    }
}

TEST_F(SectionDimensionPresetsTest, ItemsAPresetCannotServeAnswerTheirMessageAndAddNothing)
{
    // An id that is no section element and an id made up for the test get the same message. Preset
    // names are case-sensitive, and a list of strings such as ["1"] counts as an empty index list.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {kWall, R"("preset": "WallCompositeFaces")", "The referenced 'sectionElementId' is not a valid section element."},
        {"0000AAAA-0000-0000-0000-000000000000", R"("preset": "WallCompositeFaces")",
         "The referenced 'sectionElementId' is not a valid section element."},
        {kWallImage, "", "Missing required field 'preset'."},
        {kWallImage, R"("preset": "wallCompositeFaces")", "Invalid 'preset' value for section associative dimension."},
        {kWallImage, R"("preset": "DoorWindowWallHoleCorners")", "The 'DoorWindowWallHoleCorners' preset requires a door or window section element."},
        {kSlabImage, R"("preset": "WallSkinBorders", "skinBorderIndices": [1])", "The 'WallSkinBorders' preset requires a wall section element."},
        {kWallImage, R"("preset": "BeamOrColumnRefLineEndPoints")",
         "The 'BeamOrColumnRefLineEndPoints' preset requires a beam or column section element."},
        {kWallImage, R"("preset": "WallSkinBorders", "skinBorderIndices": [])",
         "The 'WallSkinBorders' preset requires a non-empty 'skinBorderIndices' array."},
        {kSlabImage, R"("preset": "SlabSkinBorders")", "The 'SlabSkinBorders' preset requires a non-empty 'skinBorderIndices' array."},
        {kSlabImage, R"("preset": "SlabSkinBorders", "skinBorderIndices": ["1"])",
         "The 'SlabSkinBorders' preset requires a non-empty 'skinBorderIndices' array."},
    };
    for (const auto& [section, members, message] : cases) {
        SCOPED_TRACE(members);
        EXPECT_EQ(Collect(section, members).ToUtf8(), message);
        EXPECT_TRUE(points.empty());
        EXPECT_EQ(std::make_tuple(direction.x, direction.y), std::make_tuple(1.0, 0.0)) << "the direction stays";
    }

    // Calls the function directly, because Collect would always write a 'sectionElementId'.
    GS::ObjectState noSection;
    EXPECT_EQ(CollectSectionDimensionPoints(noSection, points, direction).ToUtf8(), "Missing required field 'sectionElementId'.");

    // A section element whose model element is gone.
    host->project.elements.Find(GuidOf(kDoorImage))->record.sectElem.parentGuid = APINULLGuid;
    // The same image and preset succeed in the first test, so the cleared parent id alone causes
    // this message. It comes last because it changes the host project.
    EXPECT_EQ(Collect(kDoorImage, R"("preset": "DoorWindowModelHotspots")").ToUtf8(),
              "Failed to load the parent element for the referenced section element.");
}

}  // namespace
