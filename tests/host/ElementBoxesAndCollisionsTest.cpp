// The 3D bounding boxes and collisions of elements, in-process against the sample project.

#include "ElementCommandsSupport.hpp"

#include "model/ElementBodies.hpp"

namespace HostTests {
namespace {

// Asks the add-on for the 3D boxes and the collisions of elements and compares the JSON answers
// with expected ones. A test that needs other geometry or visibility reloads the sample with its
// document changed first, and only then looks up guids. Boxes come back in the order of the
// request, so the tests index them by the position of the item. The large collision test works out
// its expected pairs from the boxes the add-on answered. Lengths are in metres.
class ElementBoxesAndCollisionsTest : public ElementCommandsTest {
protected:
    Json Boxes(const Json& items) { return Run("Get3DBoundingBoxes", {{"elements", items}})["boundingBoxes3D"]; }

    static Json Box(double xMin, double xMax, double yMin, double yMax, double zMin, double zMax)
    {
        return {{"boundingBox3D", {{"xMin", xMin}, {"xMax", xMax}, {"yMin", yMin}, {"yMax", yMax}, {"zMin", zMin}, {"zMax", zMax}}}};
    }

    // Each member within a millimetre: the bodies' own boxes travel in single precision.
    static void ExpectBox(const Json& actual, const Json& expected, const char* what)
    {
        // ASSERT leaves only this helper, so the calling test goes on with its next check. It has
        // to come first because the const lookup below needs the key to exist.
        ASSERT_TRUE(actual.contains("boundingBox3D")) << what << ": " << actual.dump();
        std::vector<std::string> names;
        for (const auto& [name, value] : actual["boundingBox3D"].items()) {
            names.push_back(name);
            EXPECT_NEAR(value.get<double>(), expected["boundingBox3D"][name].get<double>(), 1e-3) << what << " " << name;
        }
        // The names are compared in the order they were answered, minimum before maximum. A Json
        // that sorted its keys would give xMax first and fail here.
        EXPECT_EQ(names, (std::vector<std::string>{"xMin", "xMax", "yMin", "yMax", "zMin", "zMax"})) << what;
    }

    API_Guid FirstOfType(API_ElemTypeID type)
    {
        for (const HostModel::Element& element : host->project.elements.All())
            if (element.record.header.typeID == type)
                return element.record.header.guid;
        ADD_FAILURE() << "the sample has no element of type " << type;
        return APINULLGuid;
    }

    void ShowZonesIn3D()
    {
        LoadChangedSample([](Json& document) { document["hiddenIn3D"] = Json::array(); });
    }

    // Null settings leave the key out of the request, so that case runs on the defaults.
    Json Collisions(const std::vector<API_Guid>& group1, const std::vector<API_Guid>& group2, const Json& settings = nullptr)
    {
        Json parameters = {{"elementsGroup1", Items(group1)}, {"elementsGroup2", Items(group2)}};
        if (!settings.is_null())
            parameters["settings"] = settings;
        return Run("GetCollisions", parameters);
    }

    // The spelling of this answer key depends on the host version the tests are built for. Whole
    // answers are compared, so the expected pairs must use the same one.
    static constexpr const char* kClearanceKey = OMBRAVO_HOST_VERSION >= 30 ? "hasClearanceCollision" : "hasClearenceCollision";

    Json Collision(const API_Guid& first, const API_Guid& second)
    {
        return {{"elementId1", Id(first)}, {"elementId2", Id(second)}, {"hasBodyCollision", true}, {kClearanceKey, false}};
    }

    // A wall across the middle of the ground floor, crossing the party wall.
    API_Guid AddCrossingWall()
    {
        const API_Guid crossing = APIGuidFromString("C0DE0000-0000-0000-0000-000000000001");
        LoadChangedSample([&](Json& document) {
            for (const Json& element : document["elements"])
                if (element.value("elementId", "") == "W-0-PARTY") {
                    Json wall = element;
                    wall["guid"] = GuidTextOf(crossing);
                    wall["elementId"] = "W-0-CROSS";
                    // From x 6 to 18 at y 6, the wall's line passes x 12 in the middle of the
                    // party wall, which spans x 11.925 to 12.075 and y 0.3 to 11.7.
                    wall["begC"] = {{"x", 6.0}, {"y", 6.0}};
                    wall["endC"] = {{"x", 18.0}, {"y", 6.0}};
                    document["elements"].push_back(wall);
                    // Appending may move the array's storage, which would leave the loop's
                    // iterators and the element reference dangling, so the loop must end here.
                    break;
                }
        });
        return crossing;
    }
};

TEST_F(ElementBoxesAndCollisionsTest, AnswersEachItemsBoxOrItsErrorInInputOrder)
{
    // The sample's text, drawn on the floor plan instead of its layout.
    LoadChangedSample([](Json& document) {
        for (Json& element : document["elements"])
            if (element["type"] == "Text")
                element.erase("database");
    });
    const Json boxes = Boxes({Item(Guid("W-0-PARTY")), Json::object(), Item(APIGuidFromString(kUnknownGuid)), Item(Guid("Z-0.01")),
                              Item(Guid("SL-0")), Item(FirstOfType(API_TextID))});
    ASSERT_EQ(boxes.size(), 6u);
    ExpectBox(boxes[0], Box(11.925, 12.075, 0.3, 11.7, 0, 3.2), "the centred party wall");
    EXPECT_EQ(boxes[1], ErrorObject(APIERR_BADPARS, "elementId is missing"));
    EXPECT_EQ(boxes[2], ErrorObject(APIERR_NOTFOUND, "Failed to find element in Archicad"));
    EXPECT_EQ(boxes[3], ErrorObject(APIERR_GENERAL, "Failed to get the 3D bounding box"))
        << "the sample's 3D window hides zones, so the zone has no body to measure";
    ExpectBox(boxes[4], Box(0, 24, 0, 12, -0.25, 0), "the ground floor slab below its level");
    EXPECT_EQ(boxes[5], ErrorObject(APIERR_GENERAL, "Failed to get the 3D bounding box")) << "a text has no 3D box";
}

TEST_F(ElementBoxesAndCollisionsTest, RoofsAndZonesAreMeasuredFromTheirBodiesInTheCurrent3DModel)
{
    ShowZonesIn3D();
    host->logs.Calls(true);
    const Json boxes = Boxes({Item(Guid("Z-1.02")), Item(Guid("RF-01"))});
    ExpectBox(boxes[0], Box(12.075, 23.7, 0.3, 11.7, 3.2, 5.9), "the zone from its story's level up its room height");
    const HostModel::Element& roof = ElementOf(Guid("RF-01"));
    // The roof's box is taken from the project's model, not written as numbers. The dereference
    // needs the roof to have a body.
    const API_Box3D expected = *HostModel::ModelBoxOfElement(host->project, roof);
    ExpectBox(boxes[1], Box(expected.xMin, expected.xMax, expected.yMin, expected.yMax, expected.zMin, expected.zMax), "the roof");
    EXPECT_TRUE(Calls("HostElement3DBoundingBoxGet").empty()) << "neither asks the host for its own box";
    EXPECT_EQ(Calls("HostElement3DInfoGet").size(), 2u);
}

TEST_F(ElementBoxesAndCollisionsTest, ARoofWithoutABodyFailsWhileTheWallBesideItIsMeasured)
{
    LoadChangedSample([](Json& document) { document["hiddenIn3D"] = {"Roof"}; });
    const Json boxes = Boxes({Item(Guid("RF-01")), Item(Guid("W-0-PARTY"))});
    EXPECT_EQ(boxes[0], ErrorObject(APIERR_GENERAL, "Failed to get the 3D bounding box"));
    ExpectBox(boxes[1], Box(11.925, 12.075, 0.3, 11.7, 0, 3.2), "the wall");
}

TEST_F(ElementBoxesAndCollisionsTest, HostRefusalsOfTheBoxOrTheHeaderPassTheirCode)
{
    Fail(HostOpId::HostElement3DBoundingBoxGet);
    // The 1 lets one header call through: the first item gets past its header and fails on the
    // box, while the second fails on its header already.
    Fail(HostOpId::HostElementHeaderGet, kInjected, 1);
    const Json boxes = Boxes({Item(Guid("W-0-PARTY")), Item(Guid("W-0-S"))});
    EXPECT_EQ(boxes[0], ErrorObject(kInjected, "Failed to get the 3D bounding box"));
    EXPECT_EQ(boxes[1], ErrorObject(kInjected, "Failed to find element in Archicad"));
}

TEST_F(ElementBoxesAndCollisionsTest, OverlappingWallsCollideAndWallsApartDoNot)
{
    const API_Guid crossing = AddCrossingWall();
    const API_Guid party = Guid("W-0-PARTY");
    const Json answer = Collisions({party, Guid("W-0-S")}, {Guid("W-0-N"), crossing, party});
    EXPECT_EQ(answer, Json({{"collisions", {Collision(party, crossing)}}})) << "an element never collides with itself";
    EXPECT_FALSE(answer.dump().find(OMBRAVO_HOST_VERSION >= 30 ? "hasClearenceCollision" : "hasClearanceCollision") != std::string::npos);
    EXPECT_EQ(Collisions({party}, {}), Json({{"collisions", Json::array()}}));
}

TEST_F(ElementBoxesAndCollisionsTest, SettingsDecideWhetherTouchingBodiesCollide)
{
    // The party wall stands on the ground floor slab: they touch on 0.15 by 11.4 metres.
    const API_Guid wall = Guid("W-0-PARTY");
    const API_Guid slab = Guid("SL-0");
    const Json none = {{"collisions", Json::array()}};
    const Json touching = {{"collisions", {Collision(wall, slab)}}};
    // The wall starts at z 0 where the slab ends, so the shared volume is 0 and only the surface
    // check can report the pair. The contact is 0.15 * 11.4 = 1.71 square metres: above a
    // tolerance of 0.001, below one of 2.0. With the check off, even a surface tolerance of 0
    // reports nothing.
    const std::pair<Json, Json> cases[] = {
        {nullptr, none},
        {{{"volumeTolerance", 0.001}, {"performSurfaceCheck", true}, {"surfaceTolerance", 0.001}}, touching},
        {{{"volumeTolerance", 0.001}, {"performSurfaceCheck", true}, {"surfaceTolerance", 2.0}}, none},
        {{{"volumeTolerance", 0.001}, {"performSurfaceCheck", false}, {"surfaceTolerance", 0.0}}, none},
    };
    for (const auto& [settings, expected] : cases)
        EXPECT_EQ(Collisions({wall}, {slab}, settings), expected) << settings.dump();
}

// Among many bodies of every size (tiny ones, ones far larger than the rest, ones that touch
// exactly), the pairs found are those a check of every two boxes finds, in the order of the
// groups.
TEST_F(ElementBoxesAndCollisionsTest, ManyBodiesCollideAsEveryTwoBoxesSay)
{
    Json morphs = Json::array();
    std::uint32_t seed = 7;
    const auto next = [&seed](int range) {
        // A linear congruential step that wraps at 32 bits. The low bits of such a generator have
        // short periods, so 8 of them are shifted out before the remainder is taken. From seed 7
        // the first step gives 1025555898, shifted to 4006077, and next(60) returns 57.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    const auto morph = [](double x, double y, double z, double sx, double sy, double sz) {
        return Json{{"basePoint", {{"x", x}, {"y", y}, {"z", z}}}, {"size", {{"x", sx}, {"y", sy}, {"z", sz}}}};
    };
    // Whole base points and quarter-metre sizes are exact in binary, also in single precision, so
    // faces that meet do so with a gap of exactly 0.
    for (int i = 0; i < 150; ++i)
        morphs.push_back(morph(300 + next(60), 300 + next(60), next(3), 0.25 * (1 + next(12)), 0.25 * (1 + next(12)), 1 + next(2)));
    morphs.push_back(morph(290, 290, 0, 80, 80, 0.5));   // under everything
    morphs.push_back(morph(330, 250, 0, 0.01, 200, 4));  // a thin sheet across
    morphs.push_back(morph(400, 400, 0, 2, 2, 2));       // two that touch on a face
    morphs.push_back(morph(402, 400, 0, 2, 2, 2));
    std::vector<API_Guid> made;
    const Json created = Run("CreateMorphs", {{"morphsData", morphs}});
    for (const Json& entry : created.value("elements", Json::array()))
        made.push_back(APIGuidFromString(entry["elementId"]["guid"].get<std::string>().c_str()));
    ASSERT_EQ(made.size(), morphs.size()) << created.dump().substr(0, 300);
    const Json boxes = Boxes(Items(made));

    const Json settings = {{"volumeTolerance", 0.001}, {"performSurfaceCheck", true}, {"surfaceTolerance", 0.001}};
    // Elements 50 to 99 stand in both groups. Two of them that collide are expected twice, once in
    // each order.
    const std::vector<API_Guid> group1(made.begin(), made.begin() + 100);
    const std::vector<API_Guid> group2(made.begin() + 50, made.end());
    Json expected = Json::array();
    for (std::size_t i = 0; i < group1.size(); ++i) {
        for (std::size_t j = 0; j < group2.size(); ++j) {
            if (group1[i] == group2[j])
                continue;
            const Json& a = boxes[i]["boundingBox3D"];
            const Json& b = boxes[50 + j]["boundingBox3D"];
            double overlap[3];
            int axis = 0;
            for (const char* low : {"x", "y", "z"}) {
                const std::string min = std::string(low) + "Min";
                const std::string max = std::string(low) + "Max";
                // The shared length on this axis: positive when the boxes overlap, 0 when they
                // touch, negative when they are apart. Spans 0 to 2 and 1.5 to 3 give 2 - 1.5 =
                // 0.5.
                overlap[axis++] = std::min(a[max].get<double>(), b[max].get<double>()) - std::max(a[min].get<double>(), b[min].get<double>());
            }
            bool collide = false;
            // Overlap on all three axes is judged by its volume. Otherwise one axis must touch
            // while the other two overlap, and the area of those two decides. Contact along an
            // edge or at a corner has more than one axis at 0 and does not collide. The 1e-9
            // absorbs rounding.
            if (overlap[0] > 1e-9 && overlap[1] > 1e-9 && overlap[2] > 1e-9)
                collide = overlap[0] * overlap[1] * overlap[2] > 0.001;
            else
                for (int k = 0; k < 3; ++k)
                    if (std::abs(overlap[k]) <= 1e-9 && overlap[(k + 1) % 3] > 1e-9 && overlap[(k + 2) % 3] > 1e-9)
                        collide = overlap[(k + 1) % 3] * overlap[(k + 2) % 3] > 0.001;
            if (collide)
                expected.push_back(Collision(group1[i], group2[j]));
        }
    }
    // Without this check, a layout of scattered bodies could pass with both lists empty.
    ASSERT_GT(expected.size(), 30u) << "the layout makes many pairs";
    EXPECT_EQ(Collisions(group1, group2, settings), Json({{"collisions", expected}}));
}

TEST_F(ElementBoxesAndCollisionsTest, AHostRefusalAnswersTheWholeRequestWithItsCode)
{
    EXPECT_EQ(Collisions({Guid("W-0-PARTY")}, {APIGuidFromString(kUnknownGuid)}),
              ErrorObject(APIERR_NOTFOUND, "Failed to perform collision detection."));
    // Unlike the box command, which answers a missing elementId for that item alone, this one
    // fails as a whole, with the code for an element not found.
    const Json withoutId = Run("GetCollisions", {{"elementsGroup1", {Json::object()}}, {"elementsGroup2", Json::array()}});
    EXPECT_EQ(withoutId, ErrorObject(APIERR_NOTFOUND, "Failed to perform collision detection.")) << "an item without elementId is the null element";
}

}  // namespace
}  // namespace HostTests
