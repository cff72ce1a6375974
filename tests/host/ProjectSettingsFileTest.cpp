// The project file's project information fields, geo location, calculation units, hotlinks,
// teamwork state and story numbers: read back exactly, and a file that gets them wrong is
// refused with the reason.

#include "HostTestSupport.hpp"

#include <functional>

namespace HostTests {
namespace {

// Sends project settings through the project file's JSON and back, and checks what the reader
// fills in and what it refuses. The tests start from the sample project, change it either as a
// project or as its JSON, and hand the result to the reader. Accepted files are judged by the
// project read from them, refused ones by the exact text of the reason.
TEST(ProjectSettingsFileTest, EverySettingReadsBackExactly)
{
    HostModel::Project project = HostModel::SampleProject();
    project.teamwork.shared = true;
    project.teamwork.serverLocation = "teamwork://server/Harbour Lane";
    project.teamwork.users = {{1, "Ana"}, {2, "Ben"}};
    const API_Guid element = project.elements.All()[0].record.header.guid;
    // The reservation has to name a user from the list above, since the reader refuses one of an
    // unknown user.
    project.teamwork.reservations = {{element, 2}};
    project.teamwork.incoming = {{element, 0}};
    // An empty comment must come back as an entry of its own and not vanish from the list.
    project.teamwork.sentComments = {"", "walls"};
    project.settings.calculationUnits.areaUnit = 1;  // kept even where no name stands for it
    project.stories[2].dispOnSections = false;

    const Json written = HostModel::ProjectToJson(project);
    HostModel::Project reread;
    std::string error;
    ASSERT_TRUE(HostModel::ProjectFromJson(written, reread, error)) << error;
    EXPECT_EQ(HostModel::ProjectToJson(reread), written);
    // A setting lost in writing would be absent from both documents and still compare equal, so a
    // few values are looked up in the reread project itself.
    EXPECT_EQ(reread.settings.hotlinks.modules[0].children[0].name, "Terrace Houses");
    EXPECT_FALSE(reread.settings.hotlinks.modules[1].sourceLocation.has_value());
    EXPECT_EQ(reread.teamwork.reservations.at(element), 2);
}

TEST(ProjectSettingsFileTest, StoriesWithoutFloorIdsGetOnesOfTheirOwn)
{
    Json document = HostModel::ProjectToJson(HostModel::SampleProject());
    for (Json& story : document["stories"])
        story.erase("floorId");
    // One story keeps a given id while the others have none. New ids start above the highest given
    // one and follow the order of the stories: with 7 at the second place, the first gets 8 and
    // the rest 9, 10 and 11.
    document["stories"][1]["floorId"] = 7;
    HostModel::Project project;
    std::string error;
    ASSERT_TRUE(HostModel::ProjectFromJson(document, project, error)) << error;
    std::vector<Int16> ids;
    for (const HostModel::Story& story : project.stories)
        ids.push_back(story.floorId);
    EXPECT_EQ(ids, (std::vector<Int16>{8, 7, 9, 10, 11}));
}

TEST(ProjectSettingsFileTest, MalformedSettingsAreRefusedWithTheReason)
{
    const Json sample = HostModel::ProjectToJson(HostModel::SampleProject());
    const std::string guid = "11111111-2222-3333-4444-555555555555";
    // Each case spoils one thing in an otherwise valid file. The messages count from 1 while the
    // JSON is indexed from 0, so a change to `projectInfo[1]` is reported as field 2. The unit
    // 70000 is a proper integer and fails only for its size.
    const struct {
        const char* what;
        std::function<void(Json&)> change;
        const char* message;
    } cases[] = {
        {"a field key twice", [](Json& p) { p["projectInfo"][1]["key"] = "PROJECT_NAME"; }, "Project info field 2 needs a key of its own."},
        {"a field without key", [](Json& p) { p["projectInfo"][0].erase("key"); }, "Project info field 1 lacks \"key\"."},
        {"a survey number as text", [](Json& p) { p["geoLocation"]["surveyPoint"]["eastings"] = "east"; },
         "The survey point has the member \"eastings\" that is not a number."},
        {"a unit beyond 16 bits", [](Json& p) { p["calculationUnits"]["areaUnit"] = 70000; },
         "The record of calculation units has the member \"areaUnit\" that is not a 16-bit integer."},
        {"a hotlink identifier twice", [&](Json& p) { p["hotlinks"]["xrefs"][0]["guid"] = p["hotlinks"]["modules"][0]["guid"]; },
         "External drawing hotlink 1 repeats the identifier of another hotlink."},
        {"a nested hotlink without identifier", [](Json& p) { p["hotlinks"]["modules"][0]["children"][0].erase("guid"); },
         "Module hotlink 1, child 1 lacks \"guid\"."},
        {"a local user who is no user", [](Json& p) { p["teamwork"] = {{"shared", true}, {"localUserId", 4}}; },
         "The teamwork state's \"localUserId\" is none of its users."},
        {"a reservation of an unknown user",
         [&](Json& p) {
             // Replaces the whole teamwork state: user 1 is the only one listed, so the
             // reservation for user 2 has no one to belong to.
             p["teamwork"] = {{"users", {{{"id", 1}, {"name", "Ana"}}}}, {"reservations", {{{"element", guid}, {"userId", 2}}}}};
         },
         "Teamwork reservation 1 names an unknown user or an element twice."},
        {"two stories of one index", [](Json& p) { p["stories"][1]["index"] = 0; }, "Two stories have the index 0."},
        {"two stories of one floor id", [](Json& p) { p["stories"][1]["floorId"] = 1; }, "Two stories have the floor id 1."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case keeps one change from showing up in the next.
        Json document = sample;
        c.change(document);
        EXPECT_EQ(ProjectFileRefusal(document), c.message);
    }
}

}  // namespace
}  // namespace HostTests
