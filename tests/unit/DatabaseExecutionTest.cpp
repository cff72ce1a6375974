// Databases named on the wire and one action run in each of a list of them, against an
// in-process host with the sample project (floor plan, 3D, a section, elevations, ...).

#include "AddOnWithHost.hpp"

#include "Vexal/Framework/DatabaseExecution.hpp"

#include "HostOperations.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Passes lists of database identifiers to ExecuteActionForEachDatabase and checks the order of its
// callbacks, its answer and the database left current. Run wires three callbacks that write to the
// shared events list, so one comparison covers what ran, where and in which order. Tests put the
// host in the section first, may arrange a refusal through host->faults, then call Run and compare
// events and CurrentName. The lookups between identifiers and database records are tested on their
// own.
const API_Guid kFloorPlanId = APIGuidFromString("d5d16dd4-093f-4674-895d-410d634d8c7e");
const API_Guid k3DModelId = APIGuidFromString("f6a45617-c97c-44c8-9b98-25dbf98c35f3");
// Well formed, but no database of the sample project has it, so the host answers APIERR_NOTFOUND.
const API_Guid kMadeUpId = APIGuidFromString("0BADF00D-0000-4000-8000-00000000DB01");

class DatabaseExecutionTest : public AddOnWithHostTest {
protected:
    // The type has to be one that the sample project holds. The reference points into the host's
    // project, not at a copy.
    const HostModel::Database& DatabaseOf(HostModel::WindowType type)
    {
        const HostModel::Database* database = host->project.FindDatabaseOfType(type);
        EXPECT_NE(database, nullptr);
        return *database;
    }

    // Reads the host's project directly instead of calling an operation, so it adds nothing to the
    // call log and is not touched by arranged faults.
    std::string CurrentName()
    {
        const HostModel::Database* current = host->project.FindDatabase(host->project.currentDatabase);
        return current != nullptr ? current->name : "(none)";
    }

    // Starts in the section, so that going back to the start is told apart from staying in the
    // floor plan or the 3D model.
    void StartInSection() { host->project.currentDatabase = DatabaseOf(HostModel::WindowType::Section).guid; }

    // Runs the list; the action notes where it ran and answers the next of the given codes.
    GSErrCode Run(const std::vector<API_Guid>& ids, std::vector<GSErrCode> actionAnswers = {})
    {
        GS::Array<API_Guid> list;
        for (const API_Guid& id : ids)
            list.Push(id);
        // Counts actions that ran, not databases. A database that fails before its action uses up
        // no answer, and once the answers run out the action returns NoError.
        std::size_t actions = 0;
        return ExecuteActionForEachDatabase(
            list,
            [&] {
                events.push_back("action in " + CurrentName());
                return actions < actionAnswers.size() ? actionAnswers[actions++] : NoError;
            },
            [&] { events.push_back("success"); },
            [&](GSErrCode code, const GS::UniString& message) {
                events.push_back("error " + std::to_string(code) + " " + message.ToUtf8());
            });
    }

    // Must build the same text as the error callback in Run, since the two are compared as
    // strings.
    static std::string Error(GSErrCode code, const char* message) { return "error " + std::to_string(code) + " " + message; }

    // Run appends and does not clear, so a test that calls it in a loop has to empty the list
    // between rounds.
    std::vector<std::string> events;
};

TEST_F(DatabaseExecutionTest, FixedIdentifiersStandForTheFloorPlanAndThe3DModel)
{
    // The two fixed identifiers turn into a window type with a null database identifier. Any other
    // goes into the record as it is, under API_ZombieWindowID, and the host fills in the real type
    // later.
    const API_DatabaseInfo floorPlan = GetDatabaseInfoFromId(kFloorPlanId);
    EXPECT_EQ(floorPlan.typeID, APIWind_FloorPlanID);
    EXPECT_EQ(floorPlan.databaseUnId, APINULLGuid);
    const API_DatabaseInfo model = GetDatabaseInfoFromId(SpecialDatabaseIds(), k3DModelId);
    EXPECT_EQ(model.typeID, APIWind_3DModelID);
    EXPECT_EQ(model.databaseUnId, APINULLGuid);
    const API_DatabaseInfo other = GetDatabaseInfoFromId(kMadeUpId);
    EXPECT_EQ(other.typeID, API_ZombieWindowID);
    EXPECT_EQ(other.databaseUnId, kMadeUpId);
    EXPECT_EQ(other.name[0], u'\0');

    // Records completed by the host: the fixed identifier whatever the host's own one is.
    for (const auto& [fixedId, type] : {std::pair{kFloorPlanId, HostModel::WindowType::FloorPlan},
                                        std::pair{k3DModelId, HostModel::WindowType::Model3D}}) {
        // The host replaces the null identifier with its own. GetDatabaseIdFromInfo then has to
        // return the fixed one, so callers see the same identifier they sent.
        API_DatabaseInfo info = GetDatabaseInfoFromId(fixedId);
        ASSERT_EQ(HostDatabaseInfoGet(&info), NoError);
        EXPECT_EQ(info.databaseUnId, DatabaseOf(type).guid);
        EXPECT_EQ(GetDatabaseIdFromInfo(info), fixedId);
    }
    const HostModel::Database& section = DatabaseOf(HostModel::WindowType::Section);
    API_DatabaseInfo info = GetDatabaseInfoFromId(section.guid);
    ASSERT_EQ(HostDatabaseInfoGet(&info), NoError);
    EXPECT_EQ(info.typeID, APIWind_SectionID);
    EXPECT_EQ(GetDatabaseIdFromInfo(SpecialDatabaseIds(), info), section.guid);
    EXPECT_EQ(&SpecialDatabaseIds(), &SpecialDatabaseIds());
}

TEST_F(DatabaseExecutionTest, EachDatabaseGetsOneCallbackInOrderAndTheStartIsCurrentAgain)
{
    StartInSection();
    // The unknown identifier stands in the middle, so the 3D model after it shows that the loop
    // goes on. Its error takes the place of both action and success.
    EXPECT_EQ(Run({kFloorPlanId, kMadeUpId, k3DModelId}), NoError);
    EXPECT_EQ(events, (std::vector<std::string>{"action in Floor Plan", "success",
                                                Error(APIERR_NOTFOUND, "Failed to get database info"), "action in 3D",
                                                "success"}));
    EXPECT_EQ(CurrentName(), "Section A-A");
}

TEST_F(DatabaseExecutionTest, AFailingActionIsReportedAndTheOthersStillRun)
{
    const HostModel::Database& elevation = DatabaseOf(HostModel::WindowType::Elevation);
    StartInSection();
    EXPECT_EQ(Run({kFloorPlanId, elevation.guid, k3DModelId}, {NoError, APIERR_GENERAL, NoError}), NoError)
        << "the databases' own outcomes go to the callbacks only";
    EXPECT_EQ(events, (std::vector<std::string>{"action in Floor Plan", "success", "action in " + elevation.name,
                                                Error(APIERR_GENERAL, "Failed to execute command for this database."),
                                                "action in 3D", "success"}));
    EXPECT_EQ(CurrentName(), "Section A-A");
}

TEST_F(DatabaseExecutionTest, AnEmptyListRunsNothingAndAnswersTheSwitchBack)
{
    StartInSection();
    // Empties the call log, so that the count below covers this run alone.
    host->logs.Calls(true);
    EXPECT_EQ(Run({}), NoError);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(CallsOf("HostDatabaseMakeCurrent"), 1u);
    EXPECT_EQ(CurrentName(), "Section A-A");

    // The last two arguments are how many calls to let through and how many to refuse. With an
    // empty list the only switch is the one back to the start, so its refusal becomes the answer.
    host->faults.Fail(HostOpId::HostDatabaseMakeCurrent, APIERR_REFUSEDCMD, 0, 1);
    EXPECT_EQ(Run({}), APIERR_REFUSEDCMD);
    EXPECT_TRUE(events.empty());
}

TEST_F(DatabaseExecutionTest, HostRefusalsGoToTheirDatabaseOrDecideTheAnswer)
{
    const GSErrCode refused = static_cast<GSErrCode>(0x81060387);
    struct Case {
        const char* what;
        HostOpId operation;
        Int32 skip;
        GSErrCode answer;
        std::vector<std::string> events;
        bool backAtStart;
    };
    // With three databases, switches 0, 1 and 2 enter them and switch 3 goes back, hence a skip of
    // 3 for the last case. A skip of 1 on HostDatabaseInfoGet lets the floor plan through and hits
    // the section. If the starting database cannot be read nothing runs at all, and the host is
    // still in the section because no switch was made.
    const Case cases[] = {
        {"starting database unreadable", HostOpId::HostCurrentDatabaseGet, 0, refused, {}, true},
        {"second database unreadable", HostOpId::HostDatabaseInfoGet, 1, NoError,
         {"action in Floor Plan", "success", Error(refused, "Failed to get database info"), "action in 3D", "success"}, true},
        {"first switch refused", HostOpId::HostDatabaseMakeCurrent, 0, NoError,
         {Error(refused, "Failed to switch to database"), "action in Section A-A", "success", "action in 3D", "success"}, true},
        {"switch back refused", HostOpId::HostDatabaseMakeCurrent, 3, refused,
         {"action in Floor Plan", "success", "action in Section A-A", "success", "action in 3D", "success"}, false},
    };
    const API_Guid section = DatabaseOf(HostModel::WindowType::Section).guid;
    for (const Case& c : cases) {
        // The case before may have left events, an unused fault or another current database. All
        // three are reset before the new fault is set.
        events.clear();
        host->faults.Clear();
        StartInSection();
        host->faults.Fail(c.operation, refused, c.skip, 1);
        EXPECT_EQ(Run({kFloorPlanId, section, k3DModelId}), c.answer) << c.what;
        EXPECT_EQ(events, c.events) << c.what;
        EXPECT_EQ(CurrentName() == "Section A-A", c.backAtStart) << c.what << ": now in " << CurrentName();
    }
}

TEST_F(DatabaseExecutionTest, AnActionThatThrowsStillLeavesTheHostInTheStartingDatabase)
{
    StartInSection();
    GS::Array<API_Guid> list;
    list.Push(kFloorPlanId);
    list.Push(k3DModelId);
    // The first action throws while the floor plan is current. The exception has to reach the
    // caller, and the section has to be current again by then; otherwise CurrentName would give
    // "Floor Plan".
    EXPECT_THROW(ExecuteActionForEachDatabase(
                     list, []() -> GSErrCode { throw std::runtime_error("out of memory"); }, [] {}, [](GSErrCode, const GS::UniString&) {}),
                 std::runtime_error);
    EXPECT_EQ(CurrentName(), "Section A-A");
}

}  // namespace
