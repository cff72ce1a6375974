// The general commands of the group "Application Commands" and "Set3DCutPlanes", run on the
// loaded add-on against the sample project; the host's state is read back directly.

#include "HostTestSupport.hpp"
#include "TestPlatform.hpp"

#include "GSRoot/MemoryHandles.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

namespace HostTests {
namespace {

namespace fs = std::filesystem;

// The codes lie above the largest Int32, so the casts turn them into the negative numbers that
// appear in the answers: 0x81060068 is compared as -2130313112. Without the cast the JSON would
// hold a large positive number and no comparison would match.
constexpr Int32 kBadPars = static_cast<Int32>(0x81060068);
constexpr Int32 kNotFound = static_cast<Int32>(0x81060065);
constexpr Int32 kGeneral = static_cast<Int32>(0x81060001);
constexpr Int32 kNotSaved = static_cast<Int32>(0x810600CB);
constexpr Int32 kNotOffered = static_cast<Int32>(0x81060387);
// Has the same number as kNotSaved but another role: the cut plane test injects it as the host's
// error and expects to find it unchanged in the command's answer.
constexpr Int32 kRefused = static_cast<Int32>(0x810600CB);

// The two databases every request may name by a fixed identifier.
constexpr const char* kFloorPlanId = "d5d16dd4-093f-4674-895d-410d634d8c7e";
constexpr const char* k3DModelId = "f6a45617-c97c-44c8-9b98-25dbf98c35f3";
// Databases and navigator items of the sample project.
constexpr const char* kSectionDatabase = "0FFAD955-E6D7-58EE-A62D-7B27D4ED9A88";
// Opening this item has to move the project to story 2, which tells it apart from merely bringing
// the floor plan forward, where the story stays at 0.
constexpr const char* kLevel2Item = "A0E72A04-BC55-5339-B230-8594B4F6A24B";
constexpr const char* kSunStudy3DItem = "DCF7F390-DB00-5ED3-B063-C85E0EC99F00";
// This item and the project item below stand for nodes that have no window of their own;
// ChangeWindow must refuse both with the same message.
constexpr const char* kViewFolderItem = "A3B71459-8B7D-59D1-98C5-FFB052ECEE73";
constexpr const char* kProjectItem = "57A13B5F-2DF1-5CE6-AE6A-BF4C0283372D";
constexpr const char* kDrawingOnA101Item = "98D658DC-E015-5199-B4EB-405B6258F6AB";

// The complete answer of a command that fails as a whole. Tests compare entire JSON values, so a
// missing or additional member fails them just as a wrong code does.
Json Failed(Int32 code, const std::string& message)
{
    return {{"error", {{"code", code}, {"message", message}}}, {"success", false}};
}

// The same error without the "success" member. It is used for single entries inside a list, where
// the command itself went through, and for GetUserGSID, whose failures carry no "success" either.
Json ErrorObject(Int32 code, const std::string& message)
{
    return {{"error", {{"code", code}, {"message", message}}}};
}

const Json kSucceeded = {{"success", true}};

Json Id(const char* guid)
{
    return {{"guid", guid}};
}

class ApplicationCommandsTest : public HostTest {
protected:
    // With the control interface, so that alerts wait for a click as they do in a served host.
    ApplicationCommandsTest() { options.control = true; }

    void SetUp() override
    {
        HostTest::SetUp();
        LoadAddOn();
    }

    // Answers the command's own response, already taken out of the envelope around it. The test
    // without a control interface cannot use this and has to unwrap the response by hand.
    Json Vexal(const std::string& name, const Json& parameters = Json::object()) { return Execute("OmbravoVexal", name, parameters); }

    // An unknown front window gives an empty name, so a wrong state shows up as a failed
    // comparison with the expected name and not as a null access.
    std::string FrontWindowName()
    {
        const HostModel::Database* front = host->project.FindDatabase(host->project.frontWindow);
        return front == nullptr ? std::string() : front->name;
    }
};

// ---------------------------------------------------------------------------------------------
// ChangeWindow

struct ChangeWindowCase {
    const char* what;
    Json parameters;
    bool checkedInput;  // false: the parameters do not fit the schema, the add-on's own checks answer
    // Compared as a whole, so it also fixes the wording of the error message.
    Json answer;
    std::string frontWindow;
    Int16 story;
};

// The table also fixes which parameter decides when several are given: a navigator item comes
// first, then a story, then a database. With storyIndex 3 and the section's databaseId together,
// the floor plan opens on story 3 and the section is ignored.
TEST_F(ApplicationCommandsTest, ChangeWindowOpensWhatTheRequestNamesOrSaysWhyNot)
{
    const std::vector<ChangeWindowCase> cases = {
        {"the 3D window by type", {{"windowType", "3DModel"}}, true, kSucceeded, "3D", 0},
        {"the 3D window by its fixed database", {{"windowType", "3DModel"}, {"databaseId", Id(k3DModelId)}}, true, kSucceeded, "3D", 0},
        {"the floor plan's database for the 3D window",
         {{"windowType", "3DModel"}, {"databaseId", Id(kFloorPlanId)}},
         true,
         Failed(kBadPars, "databaseId does not belong to the requested windowType."),
         "Floor Plan",
         0},
        {"a section by its database", {{"windowType", "Section"}, {"databaseId", Id(kSectionDatabase)}}, true, kSucceeded, "Section A-A", 0},
        {"a section without its database", {{"windowType", "Section"}}, true, Failed(kBadPars, "Failed to change the window!"), "Floor Plan", 0},
        {"a database the project lacks",
         {{"windowType", "Layout"}, {"databaseId", Id("0B6F1C2D-3E4F-4A5B-8C6D-7E8F9A0B1C2D")}},
         true,
         Failed(kNotFound, "Failed to resolve target database."),
         "Floor Plan",
         0},
        {"the floor plan on a story", {{"windowType", "FloorPlan"}, {"storyIndex", 2}}, true, kSucceeded, "Floor Plan", 2},
        {"a story wins over a database",
         {{"windowType", "FloorPlan"}, {"storyIndex", 3}, {"databaseId", Id(kSectionDatabase)}},
         true,
         kSucceeded,
         "Floor Plan",
         3},
        {"a story for a section",
         {{"windowType", "Section"}, {"storyIndex", 1}},
         true,
         Failed(kBadPars, "storyIndex is only valid when windowType is 'FloorPlan'."),
         "Floor Plan",
         0},
        // The host refuses to make the floor plan current on that story; that answer is not
        // looked at, and bringing the floor plan to the front decides.
        {"a story the project lacks", {{"windowType", "FloorPlan"}, {"storyIndex", 99}}, true, kSucceeded, "Floor Plan", 0},
        {"the schema's \"Unknown\"", {{"windowType", "Unknown"}}, true, Failed(kBadPars, "Invalid parameter: windowType."), "Floor Plan", 0},
        {"a story item", {{"navigatorItemId", Id(kLevel2Item)}}, true, kSucceeded, "Floor Plan", 2},
        {"a perspective item", {{"navigatorItemId", Id(kSunStudy3DItem)}}, true, kSucceeded, "3D", 0},
        {"a drawing item opens its layout", {{"navigatorItemId", Id(kDrawingOnA101Item)}}, true, kSucceeded, "A-101 Solar Access", 0},
        {"a folder item",
         {{"navigatorItemId", Id(kViewFolderItem)}},
         true,
         Failed(kBadPars, "navigatorItemId must be a view or viewpoint; got a container or folder"),
         "Floor Plan",
         0},
        {"the project item",
         {{"navigatorItemId", Id(kProjectItem)}},
         true,
         Failed(kBadPars, "navigatorItemId must be a view or viewpoint; got a container or folder"),
         "Floor Plan",
         0},
        {"an unknown navigator item",
         {{"navigatorItemId", Id("0B6F1C2D-3E4F-4A5B-8C6D-7E8F9A0B1C2D")}},
         true,
         Failed(kNotFound, "Failed to get navigator item from guid"),
         "Floor Plan",
         0},
        {"a navigator item wins over the rest",
         {{"navigatorItemId", Id(kSunStudy3DItem)}, {"windowType", "Section"}, {"storyIndex", 2}},
         false,
         kSucceeded,
         "3D",
         0},
        {"an unreadable navigator item", {{"navigatorItemId", {{"guid", "no identifier"}}}}, false, Failed(kBadPars, "navigatorItemId is corrupt or missing"), "Floor Plan", 0},
        {"no window type", Json::object(), false, Failed(kBadPars, "Missing parameter: windowType."), "Floor Plan", 0},
        {"a window type that is no text", {{"windowType", 4}}, false, Failed(kBadPars, "Missing parameter: windowType."), "Floor Plan", 0},
        {"a story index that is no integer reads as none", {{"windowType", "3DModel"}, {"storyIndex", "2"}}, false, kSucceeded, "3D", 0},
    };
    for (const ChangeWindowCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh sample project. Otherwise a refused request could seem to
        // have left "Floor Plan" and story 0 alone, or to have changed them, merely because of the
        // case before it.
        host->ReplaceProject(HostModel::SampleProject());
        // Set in every round, because the cases differ and the option outlives a round.
        host->options.checkInput = c.checkedInput;
        EXPECT_EQ(Vexal("ChangeWindow", c.parameters), c.answer);
        EXPECT_EQ(FrontWindowName(), c.frontWindow);
        EXPECT_EQ(host->project.currentStory, c.story);
        // Holds after refusals too: a request that gives up halfway must not leave the current
        // database on one window and another window in front.
        EXPECT_EQ(host->project.currentDatabase, host->project.frontWindow);
    }
}

TEST_F(ApplicationCommandsTest, ChangeWindowPassesTheHostsRefusalsOn)
{
    struct Refusal {
        HostOpId operation;
        Json parameters;
        std::string message;
    };
    // A number that none of the other expectations here use. Finding it in the answer therefore
    // shows that the host's code was handed through and not replaced by one of the add-on's own.
    const Int32 code = static_cast<Int32>(0x81060999);
    // One entry for each host call at which a request can stop. HostCurrentWindowSet occurs twice
    // because its refusal is worded differently when a story was asked for.
    const std::vector<Refusal> refusals = {
        {HostOpId::HostNavigatorItemGet, {{"navigatorItemId", Id(kLevel2Item)}}, "Failed to get navigator item from guid"},
        {HostOpId::HostNavigatorViewOpen, {{"navigatorItemId", Id(kLevel2Item)}}, "Failed to activate the view"},
        {HostOpId::HostDatabaseMakeCurrent, {{"windowType", "Section"}, {"databaseId", Id(kSectionDatabase)}}, "Failed to change current database."},
        {HostOpId::HostCurrentWindowSet, {{"windowType", "3DModel"}}, "Failed to change the window!"},
        {HostOpId::HostCurrentWindowSet, {{"windowType", "FloorPlan"}, {"storyIndex", 1}}, "Failed to change active story."},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.message);
        // The last two arguments say how many calls pass first and how many then fail: with 0 and
        // 1 the very next call of this operation is refused and later ones work again.
        host->faults.Fail(refusal.operation, code, 0, 1);
        EXPECT_EQ(Vexal("ChangeWindow", refusal.parameters), Failed(code, refusal.message));
        // Drops a fault that the request did not use up, so that it cannot strike in the next
        // round.
        host->faults.Clear();
    }

    // On the way to a story only bringing the window to the front is answered: a refused read
    // of the floor plan skips making it current, and a refused switch is not looked at.
    const Json onStory = {{"windowType", "FloorPlan"}, {"storyIndex", 1}};
    host->ReplaceProject(HostModel::SampleProject());
    host->faults.Fail(HostOpId::HostDatabaseInfoGet, code, 0, 1);
    // Empties the call log, so that the counts below cover this one request.
    host->logs.Calls(true);
    EXPECT_EQ(Vexal("ChangeWindow", onStory), kSucceeded);
    // With the floor plan's database unread there is nothing to make current, yet the window is
    // still brought to the front exactly once and the answer is a success.
    EXPECT_TRUE(Calls("HostDatabaseMakeCurrent").empty());
    EXPECT_EQ(Calls("HostCurrentWindowSet").size(), 1u);
    // The refused read was good for one call and is used up, so this second request gets as far as
    // the switch, which is now the call that fails.
    host->faults.Fail(HostOpId::HostDatabaseMakeCurrent, code, 0, 1);
    EXPECT_EQ(Vexal("ChangeWindow", onStory), kSucceeded);
    // Success is answered although neither request reached story 1. A caller cannot conclude from
    // the answer that the story has changed.
    EXPECT_EQ(host->project.currentStory, 0);
    EXPECT_EQ(FrontWindowName(), "Floor Plan");
}

// ---------------------------------------------------------------------------------------------
// GetSpecialFolders

TEST_F(ApplicationCommandsTest, SpecialFoldersAnswerOneEntryPerNameInOrder)
{
    const Json answer = Vexal("GetSpecialFolders", {{"folderTypes", {"Temporary", "ApplicationPrefs", "Application"}}});
    ASSERT_EQ(answer["folderPaths"].size(), 3u);
    for (const Json& entry : answer["folderPaths"]) {
        ASSERT_TRUE(entry.contains("path")) << entry.dump();
        EXPECT_TRUE(fs::is_directory(entry["path"].get<std::string>())) << entry.dump();
    }
    // Two different names must not end up at the same folder, as they would if an unhandled name
    // fell back to a common default.
    EXPECT_NE(answer["folderPaths"][0], answer["folderPaths"][1]);
    // The third entry belongs to the third name, "Application": the folder that holds the running
    // program. This also pins the order of the answer to that of the request.
    EXPECT_EQ(fs::path(answer["folderPaths"][2]["path"].get<std::string>()), TestSupport::RunningProgramFile().parent_path());

    // On the untitled sample project: a path, the unknown name, the unsaved project.
    host->options.checkInput = false;
    // A name that fails keeps its place as an error entry, so entry i always belongs to name i.
    // Here entry 0 has a path while entries 1 and 2 each carry their own error.
    const Json mixed = Vexal("GetSpecialFolders", {{"folderTypes", {"Temporary", "Desktop", "ProjectPreviews"}}});
    ASSERT_EQ(mixed["folderPaths"].size(), 3u);
    EXPECT_TRUE(mixed["folderPaths"][0].contains("path"));
    EXPECT_EQ(mixed["folderPaths"][1], ErrorObject(kBadPars, "Invalid folder type: Desktop"));
    EXPECT_EQ(mixed["folderPaths"][2], ErrorObject(kNotSaved, "ProjectPreviews requires a saved project."));

    // A request without "folderTypes" is no error; it gives an empty list.
    EXPECT_EQ(Vexal("GetSpecialFolders"), Json({{"folderPaths", Json::array()}}));
    // A list is read up to its first item that is no text.
    const Json cut = Vexal("GetSpecialFolders", {{"folderTypes", Json::array({"Cache", 7, "Temporary"})}});
    ASSERT_EQ(cut["folderPaths"].size(), 1u);
    EXPECT_TRUE(cut["folderPaths"][0].contains("path"));
}

TEST_F(ApplicationCommandsTest, ARefusedSpecialFolderIsItsOwnEntry)
{
    const Int32 code = static_cast<Int32>(0x81060999);
    // One call passes and the next one fails, so the refusal hits the second of the three names.
    // The third must still be looked up.
    host->faults.Fail(HostOpId::HostSpecialFolderGet, code, 1, 1);
    const Json answer = Vexal("GetSpecialFolders", {{"folderTypes", {"Data", "UserDocuments", "Help"}}});
    ASSERT_EQ(answer["folderPaths"].size(), 3u);
    EXPECT_TRUE(answer["folderPaths"][0].contains("path"));
    EXPECT_EQ(answer["folderPaths"][1], ErrorObject(code, "Failed to get the path of the special folder: UserDocuments"));
    EXPECT_TRUE(answer["folderPaths"][2].contains("path"));
}

TEST_F(ApplicationCommandsTest, ProjectPreviewsAreFoundOnceTheHostHasSavedTheProject)
{
    // The process number in the name keeps test runs that go on at the same time out of each
    // other's folder.
    const fs::path folder = fs::temp_directory_path() / ("ombravo-previews-test-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string path = (folder / "Harbour Lane.json").string();
    const Json previews = {{"folderTypes", {"ProjectPreviews"}}};

    // A project file the host has not saved itself has no previews yet.
    std::string error;
    // Writes the file through the model, past the host's own save command. Together with the path
    // set below, the project counts as saved while its previews folder does not exist yet. That is
    // why the error is kGeneral here and not kNotSaved, as for the untitled project.
    ASSERT_TRUE(HostModel::SaveProjectFile(host->project, path, error)) << error;
    host->projectPath = path;
    EXPECT_EQ(Vexal("GetSpecialFolders", previews)["folderPaths"][0],
              ErrorObject(kGeneral, "Failed to find the previews folder of the current project."));

    // Saving through the host is what makes the folder available; the same request that has just
    // failed now answers a path.
    ASSERT_TRUE(Request({{"command", "Host.SaveProject"}, {"parameters", Json::object()}})["succeeded"].get<bool>());
    const Json found = Vexal("GetSpecialFolders", previews)["folderPaths"][0];
    ASSERT_TRUE(found.contains("path")) << found.dump();
    const fs::path previewsFolder = found["path"].get<std::string>();
    EXPECT_TRUE(fs::is_directory(previewsFolder));
    const std::string preferences = Vexal("GetSpecialFolders", {{"folderTypes", {"ApplicationPrefs"}}})["folderPaths"][0]["path"];
    // The folder lies two levels below the preferences, and its name is the hash of the project's
    // location written as a decimal number. The test derives both parts itself, so a change to the
    // scheme on either side is noticed.
    EXPECT_EQ(previewsFolder.parent_path().parent_path(), fs::path(preferences));
    EXPECT_EQ(previewsFolder.filename().string(),
              std::to_string(IO::Location(path).GenerateHashValue()));
    fs::remove_all(folder);
}

// ---------------------------------------------------------------------------------------------
// ShowAlert

TEST_F(ApplicationCommandsTest, ShowAlertWaitsForTheClickAndAnswersIt)
{
    const Json request = {{"alertType", "warning"}, {"title", "Shadow study"}, {"message", "Overwrite the diagram?"},
                          {"subMessage", "The old one is lost."}, {"button1", "Overwrite"}, {"button2", "Keep"}};
    Json answer;
    // The command blocks until somebody clicks, so it runs on a thread of its own while the test
    // thread plays the user.
    std::thread user([&] { answer = Vexal("ShowAlert", request); });
    std::optional<DevHost::AlertRecord> showing;
    // Polls for the alert up to 500 times with pauses of 5 ms, about 2.5 seconds, since the other
    // thread needs an unknown time to get as far as showing it.
    for (int i = 0; i < 500 && !showing; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        showing = host->alerts.Showing();
    }
    ASSERT_TRUE(showing.has_value());
    EXPECT_TRUE(answer.is_null()) << "answered before the click";
    EXPECT_EQ(showing->title, "Shadow study");
    EXPECT_EQ(showing->subMessage, "The old one is lost.");
    EXPECT_EQ(showing->buttons, (std::vector<std::string>{"Overwrite", "Keep"}));
    // The alert has two buttons, so a click on button 3 is turned down and the alert stays open.
    // Only the click on button 2 below lets the command return.
    EXPECT_EQ(host->alerts.Click(3), DevHost::AlertDesk::ClickOutcome::NoSuchButton);
    EXPECT_EQ(host->alerts.Click(2), DevHost::AlertDesk::ClickOutcome::ClickedShownAlert);
    // The answer is written by the other thread; after the join it is complete and can be read.
    user.join();
    EXPECT_EQ(answer, Json({{"clickedButton", 2}}));
}

// Names are compared with their case: "Warning" does not count as "warning". It gets 253, the kind
// of "information", as do an unknown name and a missing one.
TEST_F(ApplicationCommandsTest, ShowAlertKindFollowsTheExactTypeName)
{
    const std::vector<std::pair<Json, Int16>> cases = {
        {"information", 253}, {"warning", 254}, {"error", 255}, {"Warning", 253}, {"fatal", 253}, {Json(), 253},
    };
    // Needed to let the names outside the schema through to the add-on's own mapping.
    host->options.checkInput = false;
    for (const auto& [alertType, kind] : cases) {
        // A null type stands for leaving the member out of the request, not for sending a null.
        SCOPED_TRACE(alertType.dump());
        Json request = {{"title", "t"}, {"message", "m"}, {"button1", "OK"}};
        if (!alertType.is_null())
            request["alertType"] = alertType;
        // The click is given in advance. The command runs on this thread, so without a waiting
        // click it would block and nobody could release it.
        host->alerts.Click(1);
        EXPECT_EQ(Vexal("ShowAlert", request), Json({{"clickedButton", 1}}));
        // Reading with true also empties the list, so each round finds exactly its own alert.
        const std::vector<DevHost::AlertRecord> shown = host->alerts.Shown(true);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, kind);
    }
}

// The waiting clicks are 3, 2, 1. The first alert passes over 3, for which it has no button, and
// takes 2; the second alert takes the 1 that is left.
TEST_F(ApplicationCommandsTest, ClicksGivenBeforeTheAlertAreTakenInOrderAndOnlyForShownButtons)
{
    const Json twoButtons = {{"alertType", "error"}, {"title", "t"}, {"message", "m"}, {"button1", "Retry"}, {"button2", "Cancel"}};
    // No alert is showing, so the number cannot be checked against any buttons yet. The click is
    // kept, and whether it fits is decided when the next alert appears.
    EXPECT_EQ(host->alerts.Click(3), DevHost::AlertDesk::ClickOutcome::KeptForNextAlert);
    host->alerts.Click(2);
    host->alerts.Click(1);
    EXPECT_EQ(Vexal("ShowAlert", twoButtons), Json({{"clickedButton", 2}}));
    EXPECT_EQ(Vexal("ShowAlert", twoButtons), Json({{"clickedButton", 1}}));
    const std::vector<DevHost::AlertRecord> shown = host->alerts.Shown(false);
    ASSERT_EQ(shown.size(), 2u);
    // The click passed over is recorded with the alert that passed over it, so it does not vanish
    // without a trace.
    EXPECT_EQ(shown[0].ignoredClicks, std::vector<Int16>{3});
}

// Builds a host of its own with default options instead of using the fixture, which turns the
// control interface on. With no one able to click, the alert must answer button 1 at once and not
// wait.
TEST(ApplicationCommandsWithoutControlTest, NobodyToClickMeansTheDefaultButton)
{
    DevHost::Host host(DevHost::HostOptions{});
    std::string error;
    ASSERT_TRUE(host.LoadAddOn(kAddOnPath, error)) << error;
    const Json answer = DevHost::ExecuteAddOnCommand(
        host, "OmbravoVexal", "ShowAlert", {{"alertType", "information"}, {"title", "t"}, {"message", "m"}, {"button1", "OK"}, {"button2", "No"}});
    // This call returns the whole envelope, so the command's response has to be picked out of it.
    EXPECT_EQ(answer["result"]["addOnCommandResponse"], Json({{"clickedButton", 1}}));
}

// ---------------------------------------------------------------------------------------------
// QuitArchicad, GetArchicadLocation, GetUserGSID

TEST_F(ApplicationCommandsTest, QuitAsksTheHostAndHidesItsReason)
{
    EXPECT_EQ(Vexal("QuitArchicad"), kSucceeded);
    EXPECT_TRUE(host->quitRequested);

    // Reset by hand, since the successful request above has set it. Otherwise the checks below
    // could not show that a refused quit leaves it unset.
    host->quitRequested = false;
    host->faults.Fail(HostOpId::HostApplicationQuit, kGeneral, 0, 1);
    // The injected kGeneral does not appear: whatever the host answers, the command reports this
    // one code and message.
    EXPECT_EQ(Vexal("QuitArchicad"), Failed(static_cast<Int32>(0x8106038C), "Failed to quit Archicad!"));
    EXPECT_FALSE(host->quitRequested);
    // A user who cancels quitting: the host's own refusal is not passed on either.
    host->options.refuseQuit = true;
    // The injected fault is used up by now, so this refusal comes from the host's own handling of
    // the quit request and still reads the same to the caller.
    EXPECT_EQ(Vexal("QuitArchicad"), Failed(static_cast<Int32>(0x8106038C), "Failed to quit Archicad!"));
    EXPECT_FALSE(host->quitRequested);
}

TEST_F(ApplicationCommandsTest, ArchicadLocationIsTheRunningProgram)
{
    EXPECT_EQ(Vexal("GetArchicadLocation"), Json({{"archicadLocation", TestSupport::RunningProgramFile().string()}}));
}

TEST_F(ApplicationCommandsTest, UserIdentityOfTheSignedInUser)
{
    // Carries no "success" member, so a caller recognises the failure by the presence of "error".
    const Json notSignedIn = ErrorObject(kGeneral, "Failed to get GSID user ID. User may not be signed in.");
    if (OMBRAVO_HOST_VERSION == 27) {
        EXPECT_EQ(Vexal("GetUserGSID"), ErrorObject(kNotOffered, "GetUserGSID requires Archicad 27 or later."));
        EXPECT_TRUE(Calls("HostUserIdGet").empty());
        return;
    }
    struct Case {
        const char* what;
        Json user;
        Json answer;
    };
    // The identifier alone decides whether somebody is signed in: the last case has an
    // organization but no user and is an error. Unknown organizations, by contrast, are answered
    // as an empty list, just like having none.
    const std::vector<Case> cases = {
        {"organizations in ascending order, each once",
         {{"userId", "u-1"}, {"organizationIds", {"Studio B", "Atelier A", "Studio B"}}},
         {{"userId", "u-1"}, {"organizationIds", {"Atelier A", "Studio B"}}}},
        {"no organization", {{"userId", "u-2"}, {"organizationIds", Json::array()}}, {{"userId", "u-2"}, {"organizationIds", Json::array()}}},
        {"organizations unknown", {{"userId", "u-3"}, {"organizationIds", nullptr}}, {{"userId", "u-3"}, {"organizationIds", Json::array()}}},
        {"nobody signed in", {{"userId", nullptr}, {"organizationIds", {"Atelier A"}}}, notSignedIn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The user is set through the host's command and stays until the next round replaces it.
        // The assertion stops the test if that fails, since the answer would then belong to the
        // user before.
        ASSERT_TRUE(Request({{"command", "Host.SetUser"}, {"parameters", c.user}})["succeeded"].get<bool>());
        EXPECT_EQ(Vexal("GetUserGSID"), c.answer);
    }
}

// ---------------------------------------------------------------------------------------------
// Set3DCutPlanes

Json Plane(double pa, double pb, double pc, double pd)
{
    return {{"pa", pa}, {"pb", pb}, {"pc", pc}, {"pd", pd}};
}

class CutPlanesTest : public ApplicationCommandsTest {
protected:
    void SetUp() override
    {
        // Has to come first: it creates the host whose project and logs are used below.
        ApplicationCommandsTest::SetUp();
        // The window cuts with two planes of its own before each test.
        API_3DCutShapeType shape{};
        // The pen is a marker. Requests cannot name one, so a 5 found afterwards would show that
        // data of the old planes had been carried over.
        shape.cutPen = 5;
        shape.pa = 1.0;
        shape.pd = -4.0;
        // Cutting starts switched off and with two planes, so both turning it on and replacing the
        // planes become visible as changes.
        host->project.view3D.cutPlanes = {false, {shape, shape}};
        host->logs.UndoSteps(true);
    }

    // Reads the four coefficients back in the order of the planes. They are compared exactly,
    // without tolerance, since a request's numbers are to be stored as they are.
    std::vector<std::array<double, 4>> Planes()
    {
        std::vector<std::array<double, 4>> planes;
        for (const API_3DCutShapeType& shape : host->project.view3D.cutPlanes.planes)
            planes.push_back({shape.pa, shape.pb, shape.pc, shape.pd});
        return planes;
    }
};

TEST_F(CutPlanesTest, PlanesReplaceTheWindowsAndTurnCuttingOn)
{
    // Counted before the command and compared afterwards, because memory taken for the planes has
    // to be given back by the time it returns.
    const Int64 handles = BMGetLiveHandleCount();
    EXPECT_EQ(Vexal("Set3DCutPlanes", {{"cutPlanes", {Plane(0, 0, 1, -3.2), Plane(0.6, 0.8, 0, 2)}}}), kSucceeded);
    EXPECT_TRUE(host->project.view3D.cutPlanes.on);
    EXPECT_EQ(Planes(), (std::vector<std::array<double, 4>>{{0, 0, 1, -3.2}, {0.6, 0.8, 0, 2}}));
    // What the request does not give is cleared, the old planes' pen included.
    EXPECT_EQ(host->project.view3D.cutPlanes.planes[0].cutPen, 0);
    const auto steps = host->logs.UndoSteps(false);
    // The whole change is a single undo step, however many planes were given.
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].title, "Set3DCutPlanesCommand");
    EXPECT_EQ(BMGetLiveHandleCount(), handles);

    // A plane without "pd" goes through the origin.
    host->options.checkInput = false;
    // The schema check is off because "pd" is missing. The window holds just this plane
    // afterwards, so a second request replaces the planes of the first and does not add to them.
    EXPECT_EQ(Vexal("Set3DCutPlanes", {{"cutPlanes", {{{"pa", 1}, {"pb", 0}, {"pc", 0}}}}}), kSucceeded);
    EXPECT_EQ(Planes(), (std::vector<std::array<double, 4>>{{1, 0, 0, 0}}));
}

TEST_F(CutPlanesTest, RefusalsChangeNothing)
{
    const auto before = Planes();
    const Int64 handles = BMGetLiveHandleCount();
    host->options.checkInput = false;
    struct Case {
        const char* what;
        Json parameters;
        Json answer;
        // Tells how far the request got. A list of the wrong form is turned down before an undo
        // step is opened, so none is logged; an empty or overlong list is refused inside the step,
        // which stays in the log although nothing has changed.
        bool undoStep;
    };
    // A signed 16-bit count ends at 32767. These 32768 planes are the smallest number beyond it
    // and would wrap to -32768 if the size were simply narrowed.
    Json tooMany = Json::array();
    for (int i = 0; i < 32768; ++i)
        tooMany.push_back(Plane(0, 0, 1, -i));
    const std::vector<Case> cases = {
        {"no planes", {{"cutPlanes", Json::array()}}, Failed(kBadPars, "Failed to set 3D cut planes."), true},
        {"planes as an object", {{"cutPlanes", Plane(0, 0, 1, 0)}}, Failed(kBadPars, "Invalid parameter: cutPlanes."), false},
        {"no list", Json::object(), Failed(kBadPars, "Invalid parameter: cutPlanes."), false},
        {"an item that is no object", {{"cutPlanes", {Plane(0, 0, 1, 0), 3}}}, Failed(kBadPars, "Invalid parameter: cutPlanes."), false},
        // The count is 16 bits wide: one more plane must not come out as a wrong count.
        {"more planes than the count holds", {{"cutPlanes", tooMany}}, Failed(kBadPars, "Failed to set 3D cut planes."), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the log, so that the count below belongs to this case alone.
        host->logs.UndoSteps(true);
        EXPECT_EQ(Vexal("Set3DCutPlanes", c.parameters), c.answer);
        EXPECT_EQ(Planes(), before);
        // The project is not replaced between cases. As each one must leave the planes and the
        // switch untouched, the next starts from the same state.
        EXPECT_FALSE(host->project.view3D.cutPlanes.on);
        EXPECT_EQ(host->logs.UndoSteps(false).size(), c.undoStep ? 1u : 0u);
        EXPECT_EQ(BMGetLiveHandleCount(), handles);
    }

    // Refuses the reading of the present planes once and the writing of the new ones once. Either
    // way the host's code is passed on, the old planes remain, and memory already taken has to be
    // released on the error path too.
    for (HostOpId operation : {HostOpId::Host3DCutPlanesGet, HostOpId::Host3DCutPlanesSet}) {
        host->faults.Fail(operation, kRefused, 0, 1);
        EXPECT_EQ(Vexal("Set3DCutPlanes", {{"cutPlanes", {Plane(0, 0, 1, 0)}}}), Failed(kRefused, "Failed to set 3D cut planes."));
        EXPECT_EQ(Planes(), before);
        EXPECT_EQ(BMGetLiveHandleCount(), handles);
    }
}

}  // namespace
}  // namespace HostTests
