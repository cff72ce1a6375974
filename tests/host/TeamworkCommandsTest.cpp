// The teamwork commands against the host's simulated teamwork server: reservations with the
// users who hold what could not be reserved, releases, sends and receives, and the refusals of
// a project that is not shared.

#include "ProjectCommandsSupport.hpp"

namespace HostTests {
namespace {

// Runs the reservation, release, send and receive commands as user 1 in a project shared with two
// others. SetUp gives the first three elements to those users and leaves two free, and the tests
// then compare whole answers and look up who holds what in the host's reservation map. That map is
// the state the commands work on, so a test that releases something reserves it first. Refusals
// come from scheduled faults or from switching the project to not shared.
constexpr Int16 kMe = 1;
constexpr Int16 kBen = 2;
constexpr Int16 kCho = 3;

class TeamworkCommandsTest : public ProjectCommandsTest {
protected:
    void SetUp() override
    {
        // Runs first, because the lines below take elements from the project it prepares.
        ProjectCommandsTest::SetUp();
        const auto& all = host->project.elements.All();
        for (std::size_t i = 0; i < 5; ++i)
            elements.push_back(all[i].record.header.guid);
        HostModel::Teamwork& teamwork = host->project.teamwork;
        teamwork.shared = true;
        teamwork.serverLocation = "teamwork://server/Harbour Lane";
        teamwork.localUserId = kMe;
        teamwork.users = {{kMe, "Ana Reyes"}, {kBen, "Ben Ito"}, {kCho, "Cho Min"}};
        // Elements 0 and 2 are Ben's and 1 is Cho's; 3 and 4 have no entry and are therefore free.
        teamwork.reservations = {{elements[0], kBen}, {elements[1], kCho}, {elements[2], kBen}};
    }

    static Json Items(const std::vector<API_Guid>& guids)
    {
        // Starts as an array, so that no identifiers give an empty list and not a null value.
        Json items = Json::array();
        for (const API_Guid& guid : guids)
            items.push_back({{"elementId", {{"guid", GuidTextOf(guid)}}}});
        return items;
    }

    Json Reserve(const Json& items) { return Run("ReserveElements", {{"elements", items}}); }

    // Answers 0 for an element nobody holds, a number none of the three users has.
    Int16 Holder(const API_Guid& guid)
    {
        const auto found = host->project.teamwork.reservations.find(guid);
        return found == host->project.teamwork.reservations.end() ? 0 : found->second;
    }

    static Json Conflict(const API_Guid& guid, Int16 user, const std::string& name)
    {
        return {{"elementId", {{"guid", GuidTextOf(guid)}}}, {"user", {{"userId", user}, {"userName", name}}}};
    }

    std::vector<API_Guid> elements;
};

TEST_F(TeamworkCommandsTest, ReservingFreeElementsAnswersOnlyTheExecutionResult)
{
    EXPECT_EQ(Reserve(Items({elements[3], elements[4]})), Json({{"executionResult", kSucceeded}}));
    EXPECT_EQ(Holder(elements[3]), kMe);
    EXPECT_EQ(Holder(elements[4]), kMe);
    // Reserving again what one holds already is no conflict.
    EXPECT_EQ(Reserve(Items({elements[3]})), Json({{"executionResult", kSucceeded}}));
}

TEST_F(TeamworkCommandsTest, ElementsOthersHoldAreConflictsNamingTheirUser)
{
    // Conflicts follow the order of the request, 2, 1, 0, with the free element 3 left out. The
    // execution result is success in spite of them.
    const Json answer = Reserve(Items({elements[2], elements[3], elements[1], elements[0]}));
    EXPECT_EQ(answer, Json({{"executionResult", kSucceeded},
                            {"conflicts",
                             {Conflict(elements[2], kBen, "Ben Ito"), Conflict(elements[1], kCho, "Cho Min"),
                              Conflict(elements[0], kBen, "Ben Ito")}}}));
    EXPECT_EQ(Holder(elements[3]), kMe) << "what was free is reserved whatever else conflicted";
    EXPECT_EQ(Holder(elements[0]), kBen);
}

TEST_F(TeamworkCommandsTest, AUserWhoseNameTheHostCannotGiveHasAnEmptyName)
{
    // Only the name look-up is refused; the conflict must still be reported with the user's id.
    Fail(HostOpId::HostTeamworkUserNameGet);  // Cho's look-up
    EXPECT_EQ(Reserve(Items({elements[1]}))["conflicts"], Json::array({Conflict(elements[1], kCho, "")}));
}

TEST_F(TeamworkCommandsTest, TheElementListGoesToTheHostAsItIs)
{
    // An empty list is the host's to answer.
    EXPECT_EQ(Reserve(Json::array()), Json({{"executionResult", kSucceeded}}));
    EXPECT_EQ(Run("ReleaseElements", {{"elements", Json::array()}}), kSucceeded);
    // Shows that the empty list did reach the host and was not answered by the add-on alone.
    EXPECT_EQ(Calls("HostTeamworkElementsReserve").size(), 1u);
    // An item without an identifier is the null one, which names no element of the project.
    Json items = Items({elements[3]});
    // Follows a free element, so the test can tell a refusal of the whole request from one that
    // reserves up to the bad item.
    items.push_back(Json::object());
    EXPECT_EQ(Reserve(items), Json({{"executionResult", FailedResult(APIERR_NOTFOUND, "Failed to reserve elements.")}}));
    EXPECT_EQ(Holder(elements[3]), 0) << "a refused request reserves nothing";
}

TEST_F(TeamworkCommandsTest, ReleasingGivesBackOnlyWhatThisUserHolds)
{
    ASSERT_EQ(Reserve(Items({elements[3], elements[4]})), Json({{"executionResult", kSucceeded}}));
    // Naming Ben's element is no error; it is passed over and remains his.
    EXPECT_EQ(Run("ReleaseElements", {{"elements", Items({elements[3], elements[0]})}}), kSucceeded);
    EXPECT_EQ(Holder(elements[3]), 0);
    // Held by this user but not named in the request, so it stays reserved.
    EXPECT_EQ(Holder(elements[4]), kMe);
    EXPECT_EQ(Holder(elements[0]), kBen);
}

TEST_F(TeamworkCommandsTest, SendSendsAnEmptyCommentAndReceiveTakesInWhatOthersSent)
{
    HostModel::Teamwork& teamwork = host->project.teamwork;
    // Pairs an element with its new holder, 0 meaning nobody: Ben gives up element 0 and Cho takes
    // element 4.
    teamwork.incoming = {{elements[0], 0}, {elements[4], kCho}};
    EXPECT_EQ(Run("TeamworkSend"), kSucceeded);
    // One entry holding an empty text, which differs from no entry at all: the send did happen.
    EXPECT_EQ(teamwork.sentComments, std::vector<std::string>{""});
    EXPECT_EQ(Run("TeamworkReceive"), kSucceeded);
    EXPECT_EQ(Holder(elements[0]), 0);
    EXPECT_EQ(Holder(elements[4]), kCho);
    EXPECT_TRUE(teamwork.incoming.empty());
}

TEST_F(TeamworkCommandsTest, EachCommandPassesTheHostsRefusalOnWithItsMessage)
{
    const struct {
        HostOpId operation;
        const char* command;
        Json parameters;
        // What the injected refusal must give. ReserveElements wraps the failure in
        // executionResult, while the other three answer it directly.
        Json answer;
    } cases[] = {
        {HostOpId::HostTeamworkSend, "TeamworkSend", Json::object(), FailedResult(kInjected, "Failed to send changes.")},
        {HostOpId::HostTeamworkReceive, "TeamworkReceive", Json::object(), FailedResult(kInjected, "Failed to receive changes.")},
        {HostOpId::HostTeamworkElementsReserve, "ReserveElements", {{"elements", Json::array()}},
         {{"executionResult", FailedResult(kInjected, "Failed to reserve elements.")}}},
        {HostOpId::HostTeamworkElementsRelease, "ReleaseElements", {{"elements", Json::array()}},
         FailedResult(kInjected, "Failed to release elements.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Used up by the next request, so the second one below meets the host's own refusal.
        Fail(c.operation);
        EXPECT_EQ(Run(c.command, c.parameters), c.answer);
        // A project that is not shared is refused by the host alike.
        host->project.teamwork.shared = false;
        Json refused = c.answer;
        // Refers into the expected answer at either depth, so that only the error code is
        // exchanged and the message must stay the same.
        Json& result = refused.contains("executionResult") ? refused["executionResult"] : refused;
        result["error"]["code"] = APIERR_REFUSEDCMD;
        EXPECT_EQ(Run(c.command, c.parameters), refused);
        // Restored so that the next case meets its injected fault in a shared project.
        host->project.teamwork.shared = true;
    }
}

}  // namespace
}  // namespace HostTests
