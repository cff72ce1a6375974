// The project file's 3D view, 3D Documents and view options: read back exactly, checked on
// reading, and the story range of the 3D filter applied to the 3D window's model.

#include "HostTestSupport.hpp"

#include "model/Model3D.hpp"

#include <cstring>
#include <functional>
#include <set>

namespace HostTests {
namespace {

// A failed read is reported without stopping the test, because ASSERT_TRUE cannot be used in a
// function that returns a value. The Json returned then shows whatever the reader left in the
// project.
Json RoundTrip(const Json& document)
{
    HostModel::Project project;
    std::string error;
    EXPECT_TRUE(HostModel::ProjectFromJson(document, project, error)) << error;
    return HostModel::ProjectToJson(project);
}

// Adds the database but no entry under documents3D, so a test can either supply settings for this
// guid or see what reading fills in.
Json SampleWithADocument()
{
    Json document = HostModel::ProjectToJson(HostModel::SampleProject());
    document["databases"].push_back({{"guid", "4B1D0C3A-0000-4000-8000-0000000000D3"}, {"type", "Document3D"}, {"name", "Shadows"},
                                     {"referenceId", "D-01"}});
    return document;
}

TEST(ViewSettingsModelTest, DocumentsAndParallelViewsReadBackExactly)
{
    Json document = SampleWithADocument();
    // The numbers are picked to show rounding, narrowing or wrapping: a third has no exact binary
    // form, 65535 is the largest unsigned 16-bit value, and -50 must not come back as 310.
    document["view3D"]["projection"] = {{"isPerspective", false},
                                        {"azimuth", -50.0},
                                        {"sun", {{"azimuth", 1.0 / 3.0}, {"altitude", 12.25}, {"computeFromDate", 7}, {"year", 65535}}},
                                        {"projectionMode", 15},
                                        {"transformation", {0.1, 0.2, 0.3, 0.0, 0.4, 0.5, 0.6, 0.0, 0.7, 0.8, 0.9, 0.0}}};
    // The outer braces make a list of one object. It leaves out members such as the projection and
    // the fills, which reading adds.
    document["documents3D"]["documents"] = {{{"database", "4B1D0C3A-0000-4000-8000-0000000000D3"},
                                             {"effects", 65535},
                                             {"hiddenIn3D", {"Zone", "Wall"}},
                                             {"storyRange", {{"allStories", false}, {"firstStory", 1}, {"lastStory", 3}}},
                                             {"cutPlanes", {{0.0, 0.0, 1.0, -3.5}}}}};
    const Json written = RoundTrip(document);
    // The first pass may add defaults, so the whole text is compared with its own second pass and
    // not with the input. A value already lost in the first pass would not show here, which is why
    // single values are checked against the input below.
    EXPECT_EQ(RoundTrip(written), written);
    EXPECT_EQ(written["view3D"]["projection"]["azimuth"], -50.0);
    EXPECT_EQ(written["view3D"]["projection"]["sun"]["azimuth"], 1.0 / 3.0);
    EXPECT_EQ(written["view3D"]["projection"]["sun"]["computeFromDate"], 7);
    const Json& settings = written["documents3D"]["documents"][0];
    EXPECT_EQ(settings["hiddenIn3D"], Json({"Zone", "Wall"}));
    EXPECT_EQ(settings["cutPlanes"], Json({{0.0, 0.0, 1.0, -3.5}}));
    EXPECT_EQ(settings["effects"], 65535);
}

TEST(ViewSettingsModelTest, A3DDocumentWithoutSettingsTakesTheDefaultsAndTheWindowsView)
{
    const Json written = RoundTrip(SampleWithADocument());
    // The input held no settings for the database, so this one entry was made while reading. The
    // size is asserted because indexing an empty array of a const Json is undefined.
    ASSERT_EQ(written["documents3D"]["documents"].size(), 1u);
    const Json& settings = written["documents3D"]["documents"][0];
    // The expected values come from the same written document, so the test holds whatever view and
    // defaults the sample project has.
    EXPECT_EQ(settings["projection"], written["view3D"]["projection"]);
    EXPECT_EQ(settings["fills"], written["documents3D"]["defaults"]["fills"]);
    EXPECT_EQ(settings["hiddenIn3D"], written["hiddenIn3D"]);
}

TEST(ViewSettingsModelTest, ReadingRefusesWhatTheProjectCannotHold)
{
    const Json sample = HostModel::ProjectToJson(HostModel::SampleProject());
    // Changes a fresh copy each time, so that no case inherits the fault of another.
    const auto with = [&sample](const std::function<void(Json&)>& change) {
        Json document = sample;
        change(document);
        return document;
    };
    // The loop checks that there is a message, not which one. Each change must therefore break a
    // single rule, or a second fault would hide that the intended check is gone.
    const std::pair<const char*, Json> cases[] = {
        {"settings of a database that is no 3D Document",
         with([](Json& d) { d["documents3D"]["documents"] = {{{"database", d["databases"][0]["guid"]}}}; })},
        {"a combination naming an unknown option",
         with([](Json& d) { d["designOptions"]["combinations"][0]["activeOptions"] = {"4B1D0C3A-0000-4000-8000-00000000FFFF"}; })},
        {"a view showing an unknown combination",
         with([](Json& d) { d["modelViews"][0]["designOptionCombination"] = "4B1D0C3A-0000-4000-8000-00000000FFFF"; })},
        {"an active renovation filter the project lacks",
         with([](Json& d) { d["activeRenovationFilter"] = "4B1D0C3A-0000-4000-8000-00000000FFFF"; })},
        {"an active layer combination the project lacks", with([](Json& d) { d["activeLayerCombination"] = 99; })},
        {"a layer combination keeping an unknown layer",
         with([](Json& d) { d["attributes"]["layerCombinations"][0]["layers"][0]["index"] = 99; })},
        {"a current story the project lacks", with([](Json& d) { d["currentStory"] = 17; })},
        {"view settings with an unknown member", with([](Json& d) { d["modelViews"][0]["viewSettings"]["scale"] = 100; })},
        {"view settings with a matrix of eleven numbers",
         with([](Json& d) { d["modelViews"][0]["viewSettings"]["matrix"] = Json::array({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}); })},
        {"view settings with a zoom missing yMax",
         with([](Json& d) { d["modelViews"][0]["viewSettings"]["zoom"] = {{"xMin", 0}, {"yMin", 0}, {"xMax", 1}}; })},
        {"a model view option set without a name", with([](Json& d) { d["modelViewOptions"] = {{{"title", "Plan"}}}; })},
        {"a window zoom of a database the project lacks", with([](Json& d) {
             // The box itself is well formed, so the unknown database is the sole reason to
             // refuse.
             d["windowZooms"] = {{{"database", "4B1D0C3A-0000-4000-8000-00000000FFFF"}, {"box", {{"xMin", 0}, {"yMin", 0}, {"xMax", 1}, {"yMax", 1}}}}};
         })},
        {"two window zooms of one database", with([](Json& d) {
             // Either entry alone names a real database and a full box; just the repetition is
             // wrong.
             const Json zoom = {{"database", d["databases"][0]["guid"]}, {"box", {{"xMin", 0}, {"yMin", 0}, {"xMax", 1}, {"yMax", 1}}}};
             d["windowZooms"] = {zoom, zoom};
         })},
        {"a matrix of eleven numbers", with([](Json& d) {
             d["view3D"]["projection"] = {{"isPerspective", false}, {"transformation", Json::array({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})}};
         })},
    };
    for (const auto& [what, document] : cases) {
        // Declared inside the loop so that the text of an earlier refusal cannot satisfy the check
        // for a message.
        HostModel::Project project;
        std::string error;
        EXPECT_FALSE(HostModel::ProjectFromJson(document, project, error)) << what;
        EXPECT_FALSE(error.empty()) << what;
    }
}

TEST(ViewSettingsModelTest, StoryRangeOfThe3DFilterLeavesOtherStoriesOutOfTheModel)
{
    HostModel::Project project = HostModel::SampleProject();
    // Collects each story once however many bodies stand on it; a story without bodies does not
    // appear.
    auto storiesIn = [](const HostModel::Model3D& model) {
        std::set<Int16> stories;
        for (const auto& body : model.bodies)
            stories.insert(body.head.floorInd);
        return stories;
    };
    // The unfiltered model must span at least four stories, or the narrowing to two below would
    // prove nothing.
    EXPECT_GE(storiesIn(*HostModel::BuildModel3D(project)).size(), 4u);
    project.view3D.storyRange = {1, 2, false, false};
    // Both ends belong to the range, and the exact set also fails when story 1 or 2 loses its
    // bodies.
    EXPECT_EQ(storiesIn(*HostModel::BuildModel3D(project)), (std::set<Int16>{1, 2}));
    // The limits 1 and 2 stay in place and must be disregarded once this flag is set.
    project.view3D.storyRange.allStories = true;
    EXPECT_GE(storiesIn(*HostModel::BuildModel3D(project)).size(), 4u);
}

}  // namespace
}  // namespace HostTests
