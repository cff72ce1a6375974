// Reading and rewriting the story structure: "GetStories" against the sample's five stories, and
// "SetStories" adding stories above the top, deleting from the top, and then walking the stories
// with one host story command per difference, each followed by a fresh read. The host's story
// commands keep every element on its story while indices shift.

#include "ProjectCommandsSupport.hpp"

#include "ops/HostOperationImplementations.hpp"

#include <algorithm>

namespace HostTests {
namespace {

// Sends story lists to the add-on and checks what became of the host's project. Most tests cut the
// sample down to three stories, send a list built from StorySettings through SetStories, and then
// look at the answer, the model in host->project and the number of HostStoryCommandApply calls in
// the log. That number matters as much as the result, because stories that already agree must
// cause no call. Since the log and the project carry over from one request to the next, tests that
// loop over cases reload the project and empty the log each time. The last test skips the add-on
// and gives story commands to the host implementation itself.
Json StorySettings(const std::string& name, double level, bool dispOnSections = true)
{
    return {{"dispOnSections", dispOnSections}, {"level", level}, {"name", name}};
}

// Stories and ElementsOnStory read the host's model directly and not through GetStories, so a
// mistake in that command cannot hide one in SetStories.
class StoriesCommandsTest : public ProjectCommandsTest {
protected:
    // The sample's three lowest stories (levels 0, 3.2 and 6.2) and what stands on them.
    void LoadThreeStories()
    {
        // Stories, elements, view range and navigator items are cut together; otherwise some would
        // refer to stories that are gone.
        LoadChangedSample([](Json& project) {
            Json& stories = project["stories"];
            stories.erase(stories.begin() + 3, stories.end());
            Json& elements = project["elements"];
            // An element without a floorInd counts as standing on story 0 and is kept.
            elements.erase(std::remove_if(elements.begin(), elements.end(),
                                          [](const Json& element) { return element.value("floorInd", 0) >= 3; }),
                           elements.end());
            project["view3D"]["storyRange"] = {{"firstStory", 0}, {"lastStory", 2}, {"allStories", true}, {"trimToStoryRange", false}};
            Json& items = project["navigator"]["items"];
            items.erase(std::remove_if(items.begin(), items.end(),
                                       [](const Json& item) { return item.value("storyIndex", 0) >= 3; }),
                        items.end());
        });
    }

    // Must agree with what LoadThreeStories leaves: tests change one value in this list and expect
    // commands for that difference alone.
    Json ThreeStoriesAsTheyAre() const
    {
        return Json::array({StorySettings("Ground Floor", 0.0), StorySettings("Level 1", 3.2), StorySettings("Level 2", 6.2)});
    }

    Json SetStories(const Json& stories) { return Run("SetStories", {{"stories", stories}}); }

    // Counts since the log was last emptied, across requests.
    std::size_t StoryCommands() { return Calls("HostStoryCommandApply").size(); }

    // The project's stories by index: (name, level, floor id).
    std::vector<std::tuple<std::string, double, Int16>> Stories()
    {
        // Sorts a copy, so the host's own order is untouched and results do not depend on it.
        std::vector<HostModel::Story> stories = host->project.stories;
        std::sort(stories.begin(), stories.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
        std::vector<std::tuple<std::string, double, Int16>> result;
        for (const HostModel::Story& story : stories)
            result.emplace_back(story.name, story.level, story.floorId);
        return result;
    }

    std::size_t ElementsOnStory(Int16 index)
    {
        const auto& all = host->project.elements.All();
        // Only elements with the null database id count; those of other databases may carry the
        // same floor index.
        return static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [index](const HostModel::Element& element) {
            return element.database == APINULLGuid && element.record.header.floorInd == index;
        }));
    }
};

TEST_F(StoriesCommandsTest, StoriesAreListedBottomFirstAndTheTopmostHasNoHeight)
{
    // Set away from the values the other stories have, so that an answer built from defaults would
    // be noticed.
    host->project.stories[1].dispOnSections = false;
    host->project.currentStory = 2;
    const Json answer = Run("GetStories");
    EXPECT_EQ(answer["firstStory"], 0);
    EXPECT_EQ(answer["lastStory"], 4);
    EXPECT_EQ(answer["actStory"], 2);
    EXPECT_EQ(answer["skipNullFloor"], false);
    ASSERT_EQ(answer["stories"].size(), 5u);
    // Compared as text, so the way numbers are written counts too. The height is the distance to
    // the next story: 6.2 - 3.2 = 3.0.
    EXPECT_EQ(answer["stories"][1].dump(), Json({{"index", 1}, {"floorId", 2}, {"dispOnSections", false}, {"level", 3.2},
                                                 {"height", 3.0}, {"name", "Level 1"}})
                                               .dump());
    // Nothing lies above the roof to measure to, and a height member of any value would break the
    // equality.
    EXPECT_EQ(answer["stories"][4], Json({{"index", 4}, {"floorId", 5}, {"dispOnSections", true}, {"level", 12.2}, {"name", "Roof"}}));
}

TEST_F(StoriesCommandsTest, ARefusedReadAnswersTheErrorObject)
{
    Fail(HostOpId::HostStorySettingsGet);
    EXPECT_EQ(Run("GetStories"), ErrorObject(kInjected, "Failed to retrive stories info."));
    // One Fail covers one refused call and the request above used it up.
    Fail(HostOpId::HostStorySettingsGet);
    // SetStories reads the stories before changing any, and wraps the same refusal in a failed
    // result where GetStories answers a bare error object.
    EXPECT_EQ(SetStories(ThreeStoriesAsTheyAre()), FailedResult(kInjected, "Failed to retrive stories info."));
}

TEST_F(StoriesCommandsTest, StoriesThatAlreadyAgreeNeedNoStoryCommand)
{
    LoadThreeStories();
    // Levels within the tolerance of 0.0001 agree; the same holds for the level differences.
    Json stories = ThreeStoriesAsTheyAre();
    // Off by 0.00005. The distances to the neighbours become 3.20005 and 2.99995, which also stay
    // within the tolerance.
    stories[1]["level"] = 3.20005;
    EXPECT_EQ(SetStories(stories), kSucceeded);
    EXPECT_EQ(StoryCommands(), 0u);
}

TEST_F(StoriesCommandsTest, EachDifferenceIsOneStoryCommandAndTheStoryIsComparedAgain)
{
    LoadThreeStories();
    const struct {
        const char* what;
        std::function<void(Json&)> change;
        // Story commands expected for the whole request. Raising Level 1 to 3.5 takes two: its
        // level, then its height, as 6.2 - 3.5 = 2.7 instead of 3.0. The Mezzanine case adds a
        // rename and a show-on-sections command to those, making four.
        std::size_t commands;
    } cases[] = {
        {"a name", [](Json& s) { s[1]["name"] = "First Floor"; }, 1},
        {"a name holding format directives", [](Json& s) { s[1]["name"] = "Level 1 %s %d%%"; }, 1},
        {"a level 0.0002 off", [](Json& s) { s[2]["level"] = 6.2002; }, 1},
        // The level of the story above agrees, its distance does not: the height below changes.
        {"a level difference", [](Json& s) { s[1]["level"] = 3.5; }, 2},
        {"show-on-sections", [](Json& s) { s[0]["dispOnSections"] = false; }, 1},
        {"all three of one story", [](Json& s) { s[1] = StorySettings("Mezzanine", 4.0, false); }, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the unchanged stories, and the log is emptied after loading so
        // that only this request is counted.
        LoadThreeStories();
        host->logs.Calls(true);
        Json wanted = ThreeStoriesAsTheyAre();
        c.change(wanted);
        EXPECT_EQ(SetStories(wanted), kSucceeded);
        EXPECT_EQ(StoryCommands(), c.commands);
        const Json answer = Run("GetStories");
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(answer["stories"][i]["name"], wanted[i]["name"]);
            // Far tighter than the tolerance of 0.0001 used to decide on a change: once a level is
            // changed it must arrive at the wanted value.
            EXPECT_NEAR(answer["stories"][i]["level"].get<double>(), wanted[i]["level"].get<double>(), 1e-9);
            EXPECT_EQ(answer["stories"][i]["dispOnSections"], wanted[i]["dispOnSections"]);
        }
        EXPECT_EQ(ElementsOnStory(1), 18u) << "changing a story keeps what stands on it";
    }
}

TEST_F(StoriesCommandsTest, NewStoriesGoRightAboveTheTopStoryReadFirst)
{
    LoadThreeStories();
    // The last two have no counterpart in the project, so they must be inserted before names and
    // levels can be compared.
    const Json wanted = Json::array({StorySettings("Ground Floor", 0.0), StorySettings("Level 1", 3.2), StorySettings("Level 2", 6.2),
                                     StorySettings("Level 3", 9.2), StorySettings("Roof", 12.5, false)});
    EXPECT_EQ(SetStories(wanted), kSucceeded);
    // Both new stories went in above story 2: the first one made (floor id 4) ended up on top.
    EXPECT_EQ(Stories(), (std::vector<std::tuple<std::string, double, Int16>>{
                             {"Ground Floor", 0.0, 1}, {"Level 1", 3.2, 2}, {"Level 2", 6.2, 3}, {"Level 3", 9.2, 5}, {"Roof", 12.5, 4}}));
    EXPECT_EQ(host->project.stories.size(), 5u);
    // Insertion above story 2 leaves its index alone, and with it the elements that stand there.
    EXPECT_EQ(ElementsOnStory(2), 17u);
}

TEST_F(StoriesCommandsTest, SurplusStoriesAreDeletedFromTheTopWithWhatStandsOnThem)
{
    LoadThreeStories();
    // Without elements on the top story, finding none there afterwards would prove nothing.
    ASSERT_GT(ElementsOnStory(2), 0u);
    const std::size_t onGroundFloor = ElementsOnStory(0);
    EXPECT_EQ(SetStories(Json::array({StorySettings("Site", 0.0)})), kSucceeded);
    // Floor id 1 shows that the ground floor itself was renamed, not replaced by a new story.
    EXPECT_EQ(Stories(), (std::vector<std::tuple<std::string, double, Int16>>{{"Site", 0.0, 1}}));
    EXPECT_EQ(ElementsOnStory(0), onGroundFloor);
    EXPECT_EQ(ElementsOnStory(1) + ElementsOnStory(2), 0u);
    EXPECT_EQ(StoryCommands(), 3u) << "two deletions, then one rename";
}

TEST_F(StoriesCommandsTest, AMissingOrEmptyListIsRefusedBeforeTheHostIsAsked)
{
    // Read as an empty list, a missing, malformed or empty member would delete the stories
    // and everything on them; it is refused instead.
    const std::size_t elementsBefore = host->project.elements.All().size();
    // Absent, a text, a list of numbers and an empty list: the four must be told apart from a
    // usable list, yet share one answer.
    for (const Json& parameters : {Json::object(), Json{{"stories", "all"}}, Json{{"stories", {1, 2}}}, Json{{"stories", Json::array()}}}) {
        SCOPED_TRACE(parameters.dump());
        EXPECT_EQ(Run("SetStories", parameters), FailedResult(APIERR_BADPARS, "stories is missing or empty."));
    }
    // Not even the stories were read, so the check comes ahead of the first host operation.
    EXPECT_TRUE(host->logs.Calls(false).empty());
    EXPECT_EQ(host->project.stories.size(), 5u);
    EXPECT_EQ(host->project.elements.All().size(), elementsBefore);
}

TEST_F(StoriesCommandsTest, TheFirstRefusedStoryCommandEndsTheRequestAndKeepsEarlierChanges)
{
    // The cases show the order of work: insertions and deletions come first, then the stories from
    // the bottom up, each with show-on-sections, name, level and height in turn. In the height
    // case the ground floor is renamed, then its distance of 3.0 instead of 3.2 is refused before
    // Level 1's own level is looked at.
    const struct {
        const char* what;
        Json stories;
        const char* message;
    } cases[] = {
        {"insertion", Json::array({StorySettings("Ground Floor", 0.0), StorySettings("Level 1", 3.2), StorySettings("Level 2", 6.2),
                                   StorySettings("Level 3", 9.2)}),
         "Failed to create new story."},
        {"deletion", Json::array({StorySettings("Ground Floor", 0.0)}), "Failed to delete story."},
        {"show-on-sections", Json::array({StorySettings("G", 0.0, false), StorySettings("Level 1", 3.2), StorySettings("Level 2", 6.2)}),
         "Failed to modify dispOnSections settings."},
        {"rename", Json::array({StorySettings("G", 0.0), StorySettings("L1", 3.2), StorySettings("Level 2", 6.2)}), "Failed to rename story."},
        {"level", Json::array({StorySettings("G", 0.5), StorySettings("Level 1", 3.2), StorySettings("Level 2", 6.2)}),
         "Failed to change story level."},
        {"height", Json::array({StorySettings("G", 0.0), StorySettings("Level 1", 3.0), StorySettings("Level 2", 6.0)}),
         "Failed to change story height."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Changes made before a refusal stay in the project, so the next case needs a fresh one.
        LoadThreeStories();
        host->logs.Calls(true);
        // The first story command of each request changes the ground floor's name; the one
        // after it is refused.
        const bool firstIsRename = std::string(c.what) != "insertion" && std::string(c.what) != "deletion" &&
                                   std::string(c.what) != "show-on-sections";
        // With 1 the rename of the ground floor passes and the command under test is refused; with
        // 0 the command under test is itself the first.
        Fail(HostOpId::HostStoryCommandApply, kInjected, firstIsRename ? 1 : 0);
        EXPECT_EQ(SetStories(c.stories), FailedResult(kInjected, c.message));
        if (firstIsRename) {
            EXPECT_EQ(std::get<0>(Stories()[0]), "G") << "the change before the refusal stays";
        }
    }
}

TEST_F(StoriesCommandsTest, DeletingAndInsertingStoriesKeepsElementsAndViewsOnTheirStories)
{
    // Story commands straight to the host: the model stays whole while indices shift.
    HostModel::Project& project = host->project;
    // Placed above the story to be deleted, so that the current story has to move along with the
    // indices.
    project.currentStory = 3;
    const std::size_t onLevel3 = ElementsOnStory(3);
    API_StoryCmdType command;
    // Cleared so that fields not set below are zero, and again before the second command so that
    // nothing remains of the first.
    ZeroFill(command);
    command.action = APIStory_Delete;
    command.index = 1;
    ASSERT_EQ(HostImplementation::HostStoryCommandApply(host->Token(), &command), NoError);
    EXPECT_EQ(ElementsOnStory(2), onLevel3) << "the stories above moved down one index with their elements";
    // Still Level 3, whose index went from 3 to 2.
    EXPECT_EQ(project.currentStory, 2);
    EXPECT_EQ(std::get<0>(Stories()[1]), "Level 2");
    EXPECT_NEAR(std::get<1>(Stories()[1]), 6.2, 1e-9);

    ZeroFill(command);
    command.action = APIStory_InsertAbove;
    command.index = 0;
    // Fills the gap left by the deletion: 3.2 + 3.0 = 6.2, the level of the story now above.
    command.level = 3.2;
    command.height = 3.0;
    std::u16string name = u"Level 1";
    // Copies no terminating zero; the one after the name comes from ZeroFill.
    std::copy(name.begin(), name.end(), command.uName);
    ASSERT_EQ(HostImplementation::HostStoryCommandApply(host->Token(), &command), NoError);
    EXPECT_EQ(ElementsOnStory(3), onLevel3);
    EXPECT_EQ(project.currentStory, 3);
    EXPECT_EQ(std::get<0>(Stories()[1]), "Level 1");
    // The sample uses floor ids 1 to 5, and the deleted story's id 2 is not given out again.
    EXPECT_EQ(std::get<2>(Stories()[1]), 6) << "a new story gets a floor id of its own";

    // Through the project file and back, every element still names a story of the project.
    HostModel::Project reread;
    std::string error;
    ASSERT_TRUE(HostModel::ProjectFromJson(HostModel::ProjectToJson(project), reread, error)) << error;
}

}  // namespace
}  // namespace HostTests
