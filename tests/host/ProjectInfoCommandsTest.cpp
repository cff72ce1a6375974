// The project identity and the project information fields: what "GetProjectInfo" tells of a
// saved, untitled or shared project, which fields "GetProjectInfoFields" lists, and how the
// three changing commands answer item by item inside their one undo step (in the Archicad 30
// build the two batch commands change nothing).

#include "ProjectCommandsSupport.hpp"
#include "TestPlatform.hpp"

#include <algorithm>

namespace HostTests {
namespace {

// The add-on answers this code itself when "SetProjectInfoField" lacks a usable id or value; no
// host operation is involved.
constexpr GSErrCode kInvalidInputParameters = -7003;
// False from version 30 on. There the create and delete commands still run their undo step, but
// they refuse the items and leave the fields as they were.
const bool kFieldsAreChanged = DevHost::HostMajorVersion() < 30;

// Gives two views of the fields: Field looks straight into the host's model, while ListedKeys asks
// through the add-on's command. The tests change fields with one and confirm the result with the
// other.
class ProjectInfoCommandsTest : public ProjectCommandsTest {
protected:
    // Returns null for an unknown key. The pointer leads into the host's own list, so it must be
    // fetched again after a command that adds or removes fields.
    const HostModel::ProjectInfoField* Field(const std::string& key)
    {
        const auto& fields = host->project.settings.projectInfo;
        const auto found = std::find_if(fields.begin(), fields.end(), [&](const auto& field) { return field.key == key; });
        return found == fields.end() ? nullptr : &*found;
    }

    std::vector<std::string> ListedKeys()
    {
        std::vector<std::string> keys;
        // The answer is kept in a variable because the loop below refers into it. Looping over a
        // member of the returned temporary would leave the reference dangling.
        const Json answer = Run("GetProjectInfoFields");
        for (const Json& field : answer["fields"])
            keys.push_back(field["projectInfoId"]);
        return keys;
    }
};

// The key of the sample's one custom field made by an add-on, which the delete tests use as the
// key that can really be removed.
const std::string kSampleCustomKey = "autotext-6F2C9B1E-3D4A-4E5F-8A7B-1C2D3E4F5A6B";

TEST_F(ProjectInfoCommandsTest, ProjectInfoTellsOnlyTheStateOfAnUntitledProject)
{
    // Path, location and name are left out altogether, not written as empty texts.
    EXPECT_EQ(Run("GetProjectInfo"), Json({{"isUntitled", true}, {"isTeamwork", false}}));
}

TEST_F(ProjectInfoCommandsTest, ProjectInfoOfASavedAndOfASharedProjectSaysWhereItLives)
{
    // The path is only set in the model. The answer gives it twice, as a location in the
    // platform's spelling and as the path exactly as held.
    host->projectPath = "/projects/harbour-lane/Harbour Lane.pln";
    EXPECT_EQ(Run("GetProjectInfo"), Json({{"isUntitled", false},
                                           {"isTeamwork", false},
                                           {"projectLocation", TestSupport::NativeSpelling("/projects/harbour-lane/Harbour Lane.pln")},
                                           {"projectPath", "/projects/harbour-lane/Harbour Lane.pln"},
                                           {"projectName", "Harbour Lane Apartments"}}));

    // A shared project that has no local file is not untitled either; it has no file location.
    host->projectPath.reset();
    // The local path was cleared first, so being shared is the only thing that keeps this project
    // from counting as untitled. "projectPath" then carries the server location.
    host->project.teamwork.shared = true;
    host->project.teamwork.serverLocation = "teamwork://bimcloud.local/Harbour Lane";
    host->project.teamwork.users = {{1, "Ana"}};
    EXPECT_EQ(Run("GetProjectInfo"), Json({{"isUntitled", false},
                                           {"isTeamwork", true},
                                           {"projectPath", "teamwork://bimcloud.local/Harbour Lane"},
                                           {"projectName", "Harbour Lane Apartments"}}));
}

TEST_F(ProjectInfoCommandsTest, HostRefusalsAnswerTheErrorObjectWithTheHostsCode)
{
    // The host's code is passed on unchanged, under a message fixed for each command.
    Fail(HostOpId::HostProjectInfoGet);
    EXPECT_EQ(Run("GetProjectInfo"), ErrorObject(kInjected, "Failed to retrieve project information. Check the opened project!"));
    Fail(HostOpId::HostAutoTextList);
    EXPECT_EQ(Run("GetProjectInfoFields"), ErrorObject(kInjected, "Failed to retrieve project information fields."));
}

TEST_F(ProjectInfoCommandsTest, FieldsOfTheEightGroupsAndCustomFieldsAreListedInTheHostsOrder)
{
    // The sample also keeps "DATE_OF_ISSUE", of no group, which is left out, and a field an
    // add-on made, whose key is "autotext-" and a GUID, which is listed.
    const std::vector<std::string> listed = ListedKeys();
    // The whole list is compared, so order and omissions are checked together.
    // "autotext-SITE_LOTNUMBER" is listed although no GUID follows its prefix, so the prefix alone
    // does not make a field custom.
    EXPECT_EQ(listed, (std::vector<std::string>{"PROJECT_NAME", "PROJECT_NUMBER", "PROJECT_STATUS", "KEYWORDS", "NOTES",
                                                "SITE_FULLADDRESS", "autotext-SITE_LOTNUMBER", "BUILDING_NAME", "CONTACT_COMPANY",
                                                "CAD_TECHNICIAN_NAME", "CLIENT_NAME", kSampleCustomKey}));
    EXPECT_EQ(Run("GetProjectInfoFields")["fields"][0],
              Json({{"projectInfoId", "PROJECT_NAME"}, {"projectInfoName", "Project Name"}, {"projectInfoValue", "Harbour Lane Apartments"}}));
}

TEST_F(ProjectInfoCommandsTest, SetFieldChangesOrClearsTheValueAndAnswersTheEmptyObject)
{
    // The percent sign has to arrive as written, which it would not if the value were used as a
    // format text on its way.
    EXPECT_EQ(Run("SetProjectInfoField", {{"projectInfoId", "CLIENT_NAME"}, {"projectInfoValue", "Pier Holdings 100%"}}), Json::object());
    EXPECT_EQ(Field("CLIENT_NAME")->value, "Pier Holdings 100%");
    EXPECT_EQ(Run("SetProjectInfoField", {{"projectInfoId", "CLIENT_NAME"}, {"projectInfoValue", ""}}), Json::object());
    // Clearing empties the value but keeps the field itself; Field would return null had it been
    // removed.
    EXPECT_EQ(Field("CLIENT_NAME")->value, "");
    EXPECT_TRUE(UndoTitles().empty()) << "a single field changes without an undo step of the add-on";
}

TEST_F(ProjectInfoCommandsTest, SetFieldWithoutBothMembersCallsNoHostOperation)
{
    // The last case has both members, but its id is a number. A member of the wrong type is
    // treated like one that is absent.
    for (const Json& parameters : {Json{{"projectInfoId", "CLIENT_NAME"}}, Json{{"projectInfoValue", "x"}},
                                   Json{{"projectInfoId", 7}, {"projectInfoValue", "x"}}}) {
        SCOPED_TRACE(parameters.dump());
        EXPECT_EQ(Run("SetProjectInfoField", parameters), ErrorObject(kInvalidInputParameters, "Invalid input parameters."));
    }
    EXPECT_TRUE(Calls("HostAutoTextValueSet").empty());
}

TEST_F(ProjectInfoCommandsTest, SetFieldRefusalsNameWhetherItWasToClearOrToSet)
{
    const struct {
        const char* value;
        const char* message;
    } cases[] = {{"", "Failed to clear project information field."}, {"x", "Failed to set project information field."}};
    // The message follows from the value that was asked for, not from the one the field held
    // before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The failure serves a single call, so it is set anew for each case.
        Fail(HostOpId::HostAutoTextValueSet);
        EXPECT_EQ(Run("SetProjectInfoField", {{"projectInfoId", "CLIENT_NAME"}, {"projectInfoValue", c.value}}), ErrorObject(kInjected, c.message));
    }
    // An unknown key is refused by the host and does not create a field. The code is the host's
    // own, not an injected one.
    EXPECT_EQ(Run("SetProjectInfoField", {{"projectInfoId", "NO_SUCH_FIELD"}, {"projectInfoValue", "x"}}),
              ErrorObject(APIERR_NOTFOUND, "Failed to set project information field."));
    // After three refusals the field still holds the sample's value.
    EXPECT_EQ(Field("CLIENT_NAME")->value, "Harbour Lane Developments");
}

TEST_F(ProjectInfoCommandsTest, CreateAnswersEachItemInOrderInsideOneUndoStep)
{
    const std::size_t fieldsBefore = host->project.settings.projectInfo.size();
    // Items 0 and 3 are good, while 1 and 2 have an empty and a missing name. Mixing them shows
    // that a bad item neither stops the batch nor shifts the later answers.
    const Json answer = Run("CreateProjectInfoFields", {{"projectInfoFields",
                                                         {{{"projectInfoName", "Shadow Consultant"}, {"projectInfoValue", "Sunline"}},
                                                          {{"projectInfoName", ""}},
                                                          {{"projectInfoValue", "no name"}},
                                                          {{"projectInfoName", "Énergie ☀"}}}}});
    // Checked with ASSERT because the lines below index into the list.
    ASSERT_EQ(answer["fields"].size(), 4u) << answer.dump();
    EXPECT_EQ(answer["fields"][1], ErrorObject(APIERR_BADPARS, "projectInfoName is missing or empty."));
    EXPECT_EQ(answer["fields"][2], ErrorObject(APIERR_BADPARS, "projectInfoName is missing or empty."));
    // The batch makes one undo step, not one for each item, and it does so in the build that
    // creates nothing as well.
    EXPECT_EQ(UndoTitles(), std::vector<std::string>{"CreateProjectInfoFields"});

    if (!kFieldsAreChanged) {
        // Only the items with a name reach this refusal. The two without one have already been
        // answered for that, so the name is checked first.
        for (int i : {0, 3})
            EXPECT_EQ(answer["fields"][i], ErrorObject(APIERR_NOTOFFERED, "TODO: this function was not migrated to ZA30 yet. Failed to "
                                                                          "create project information field."));
        EXPECT_EQ(host->project.settings.projectInfo.size(), fieldsBefore);
        return;
    }
    const struct {
        int item;
        const char* name;
        // Item 3 came without a value, and its field is made with an empty one.
        const char* value;
    } made[] = {{0, "Shadow Consultant", "Sunline"}, {3, "Énergie ☀", ""}};
    for (const auto& m : made) {
        const Json& field = answer["fields"][m.item];
        const std::string key = field["projectInfoId"];
        // The key is made up during the call, so it is taken from the answer. Comparing the whole
        // object still shows that there are no further members.
        EXPECT_EQ(field, Json({{"projectInfoId", key}, {"projectInfoName", m.name}, {"projectInfoValue", m.value}}));
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix.
        ASSERT_EQ(key.rfind("autotext-", 0), 0u) << key;
        GS::Guid guid;
        // The prefix "autotext-" has 9 characters, so the GUID's text starts at index 9.
        EXPECT_TRUE(guid.ConvertFromString(key.substr(9).c_str())) << "the key ends in the text of a GUID";
        // Stops the test before the null pointer would be used below.
        ASSERT_NE(Field(key), nullptr);
        EXPECT_EQ(Field(key)->name, m.name);
        EXPECT_EQ(Field(key)->value, m.value);
    }
    EXPECT_EQ(host->project.settings.projectInfo.size(), fieldsBefore + 2);
    // What was made is read back.
    const std::vector<std::string> listed = ListedKeys();
    // Each new key is listed exactly once, so the new fields are both found and not doubled.
    for (int i : {0, 3})
        EXPECT_EQ(std::count(listed.begin(), listed.end(), answer["fields"][i]["projectInfoId"].get<std::string>()), 1);
}

TEST_F(ProjectInfoCommandsTest, CreateRefusalsOfTheHostStayWithTheirItem)
{
    if (!kFieldsAreChanged)
        GTEST_SKIP() << "this build creates no field";
    Fail(HostOpId::HostAutoTextCreate);
    // The 1 lets one call pass. A was never created and sets no value, so B's call is the one that
    // passes and C's is refused. Values are set even for items that give none.
    Fail(HostOpId::HostAutoTextValueSet, kInjected, 1);  // the second item's initial value
    const std::size_t fieldsBefore = host->project.settings.projectInfo.size();
    const Json answer = Run("CreateProjectInfoFields", {{"projectInfoFields",
                                                         {{{"projectInfoName", "A"}}, {{"projectInfoName", "B"}}, {{"projectInfoName", "C"}}}}});
    ASSERT_EQ(answer["fields"].size(), 3u);
    EXPECT_EQ(answer["fields"][0], ErrorObject(kInjected, "Failed to create project information field."));
    EXPECT_EQ(answer["fields"][1]["projectInfoName"], "B");
    EXPECT_EQ(answer["fields"][2], ErrorObject(kInjected, "Failed to set the initial value of the project information field."));
    // B and C make the two new fields. C counts although its answer is an error, so a caller
    // cannot conclude from an error that no field was made.
    EXPECT_EQ(host->project.settings.projectInfo.size(), fieldsBefore + 2) << "a field whose value was refused stays made";
}

TEST_F(ProjectInfoCommandsTest, BatchesWithoutItemsOrWithARefusedUndoStepChangeNothing)
{
    const struct {
        const char* command;
        const char* list;
        const char* message;
    } commands[] = {{"CreateProjectInfoFields", "projectInfoFields", "projectInfoFields is missing or empty."},
                    {"DeleteProjectInfoFields", "projectInfoIds", "projectInfoIds is missing or empty."}};
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        // The list is absent, empty, not a list, or holds only numbers, which neither command can
        // use. All four get the same message.
        for (const Json& parameters : {Json::object(), Json{{c.list, Json::array()}}, Json{{c.list, "x"}}, Json{{c.list, {1, 2}}}})
            EXPECT_EQ(Run(c.command, parameters), ErrorObject(APIERR_BADPARS, c.message)) << parameters.dump();
    }
    // These batches are refused before an undo step is opened, so the user's undo list gains no
    // empty entry.
    EXPECT_TRUE(UndoTitles().empty());

    // A refused undo step made or deleted nothing, and the answer says so rather than an
    // empty list that would look like a batch of no items.
    const auto fieldsBefore = host->project.settings.projectInfo.size();
    // The refusal hits the undo step as a whole, so the answer is a single error object without a
    // list of items.
    Fail(HostOpId::HostUndoableCommandRun);
    EXPECT_EQ(Run("CreateProjectInfoFields", {{"projectInfoFields", {{{"projectInfoName", "A"}}}}}),
              ErrorObject(kInjected, "Failed to create project information fields."));
    Fail(HostOpId::HostUndoableCommandRun);
    // The key is one that exists and may be deleted, so only the refused step can have kept the
    // field.
    EXPECT_EQ(Run("DeleteProjectInfoFields", {{"projectInfoIds", {kSampleCustomKey}}}),
              ErrorObject(kInjected, "Failed to delete project info fields."));
    EXPECT_EQ(host->project.settings.projectInfo.size(), fieldsBefore);
}

TEST_F(ProjectInfoCommandsTest, DeleteRemovesOnlyCustomFieldsAndAnswersEachKey)
{
    // One key of each kind: a built-in field, an existing custom one, and a custom one that does
    // not exist.
    const Json answer = Run("DeleteProjectInfoFields", {{"projectInfoIds", {"CLIENT_NAME", kSampleCustomKey, "autotext-GONE"}}});
    EXPECT_EQ(UndoTitles(), std::vector<std::string>{"DeleteProjectInfoFields"});
    // In this build even "CLIENT_NAME" gets the not-offered answer, so the build is checked before
    // the prefix. Creating does it the other way round and checks the name first.
    if (!kFieldsAreChanged) {
        const Json refused = FailedResult(APIERR_NOTOFFERED, "TODO: this function was not migrated to ZA30 yet. Failed to delete project info field.");
        EXPECT_EQ(answer, Json({{"executionResults", {refused, refused, refused}}}));
        EXPECT_NE(Field(kSampleCustomKey), nullptr);
        return;
    }
    // The answers stand in the order of the keys. "autotext-GONE" has the right prefix, so it
    // passes the add-on's check and is only then not found.
    EXPECT_EQ(answer, Json({{"executionResults",
                             {FailedResult(APIERR_BADPARS, "Only custom project info fields (ids starting with 'autotext-') can be deleted."),
                              kSucceeded, FailedResult(APIERR_NOTFOUND, "Failed to delete project info field.")}}}));
    EXPECT_NE(Field("CLIENT_NAME"), nullptr);
    // The model itself is checked, so a success that removed nothing would not pass.
    EXPECT_EQ(Field(kSampleCustomKey), nullptr);
}

}  // namespace
}  // namespace HostTests
