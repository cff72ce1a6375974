// The 3D Document commands against an in-process host: the defaults switched for one creation
// and put back, the settings written only when asked, and the memory handle that every read of
// a document's settings hands over released on every path.

#include "AddOnWithHost.hpp"

#include "Src/Commands/CreateDocumentFrom3DCommand.hpp"
#include "Src/Commands/Set3DFilterCommand.hpp"
#include "Src/Commands/SetDocumentFrom3DCommand.hpp"
#include "Src/Commands/SetProjectionCommand.hpp"

#include "model/Project.hpp"

#include "GSRoot/MemoryHandles.hpp"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Runs the commands directly and judges them twice, by the answer they return and by the state and
// logs of the host.
class DocumentFrom3DCommandsTest : public AddOnWithHostTest {
protected:
    // Each call gets a new command and a new process control, so nothing but the host carries over
    // from one call to the next.
    template <typename Command>
    GS::ObjectState Run(const GS::ObjectState& parameters)
    {
        GS::ProcessControl processControl;
        return Command().Execute(parameters, processControl);
    }

    // An answer without a "success" field counts as a failure.
    static bool Succeeded(const GS::ObjectState& answer)
    {
        bool success = false;
        return answer.Get("success", success) && success;
    }

    // Gives an empty string when the answer holds no error, so comparing it with an expected
    // message fails if the command succeeded.
    static std::string Message(const GS::ObjectState& answer)
    {
        GS::ObjectState error;
        GS::UniString message;
        if (!answer.Get("error", error) || !error.Get("message", message))
            return "";
        return message.ToUtf8();
    }

    // A document made with nothing but a name, and the host's record of it.
    API_Guid MakeDocument()
    {
        const GS::ObjectState answer = Run<Ombravo::CreateDocumentFrom3DCommand>(GS::ObjectState("name", "Shadows"));
        // EXPECT is used because the ASSERT macros return without a value and so can't stand in a
        // function that returns one.
        EXPECT_TRUE(Succeeded(answer));
        GS::ObjectState id;
        GS::UniString guid;
        EXPECT_TRUE(answer.Get("databaseId", id) && id.Get("guid", guid));
        return APIGuidFromString(guid);
    }

    // Compares every byte, padding included, which is stricter than comparing the fields.
    bool DefaultsAre(const API_3DDocumentDefaults& expected)
    {
        return std::memcmp(&host->project.documents3D.defaults, &expected, sizeof expected) == 0;
    }
};

TEST_F(DocumentFrom3DCommandsTest, OnlyANameTouchesNeitherDefaultsNorSettings)
{
    // Empties the call log, so the counts below cover only the creation that follows.
    host->logs.Calls(true);
    MakeDocument();
    EXPECT_EQ(CallsOf("Host3DDocumentDefaultsGet"), 0u);
    EXPECT_EQ(CallsOf("Host3DDocumentDefaultsSet"), 0u);
    EXPECT_EQ(CallsOf("Host3DDocumentSettingsSet"), 0u);
    EXPECT_EQ(CallsOf("HostDatabaseCreate"), 1u);
}

TEST_F(DocumentFrom3DCommandsTest, DefaultsAreSwitchedForOneDocumentAndPutBackWhateverTheCreationAnswers)
{
    // A copy, not a reference, since the command changes the host's own defaults and puts them
    // back.
    const API_3DDocumentDefaults before = host->project.documents3D.defaults;
    // Shadows must be off to begin with, or the request below would not show that the defaults
    // were switched.
    ASSERT_FALSE(before.vectorialSunShadows);
    const GS::ObjectState request("name", "Shadows", "sunShadows", true, "shadowContours", true, "shadowFill",
                                  GS::ObjectState("fillPen", 7), "uncutSurfaces", GS::ObjectState("fill", false));

    const GS::ObjectState made = Run<Ombravo::CreateDocumentFrom3DCommand>(request);
    ASSERT_TRUE(Succeeded(made)) << Message(made);
    EXPECT_TRUE(DefaultsAre(before));
    const HostModel::Document3D& document = host->project.documents3D.documents.back();
    // The contour flag is a negative one: asking for contours means that its bit stays clear. Of
    // the two masked bits only the one for sun shadows may be left.
    EXPECT_EQ(document.effects & (API3DDoc_SunShadows | API3DDoc_ShadowsWithoutContour), API3DDoc_SunShadows)
        << "shadows on, with contours";
    EXPECT_EQ(document.fills.shadowFillPen, 7);
    EXPECT_FALSE(document.fills.fillUncutSurfaces);

    // The last two numbers are how many calls to let through and how many to fail after that: here
    // the very next creation fails, once.
    host->faults.Fail(HostOpId::HostDatabaseCreate, APIERR_REFUSEDCMD, 0, 1);
    // Counted after the successful creation, so the refused one must leave the number as it is.
    const std::size_t documents = host->project.documents3D.documents.size();
    const GS::ObjectState refused = Run<Ombravo::CreateDocumentFrom3DCommand>(request);
    EXPECT_EQ(Message(refused), "Failed to create the 3D Document.");
    EXPECT_TRUE(DefaultsAre(before)) << "put back after a refused creation too";
    EXPECT_EQ(host->project.documents3D.documents.size(), documents);
}

TEST_F(DocumentFrom3DCommandsTest, DefaultsThatCannotBePutBackGoToTheReportAndTheAnswerStands)
{
    // The second write of the defaults is the one putting them back.
    host->faults.Fail(HostOpId::Host3DDocumentDefaultsSet, APIERR_GENERAL, 1, 1);
    // Shadows are off by default already, yet naming the setting is enough to have the defaults
    // written and put back.
    const GS::ObjectState answer = Run<Ombravo::CreateDocumentFrom3DCommand>(GS::ObjectState("name", "Shadows", "sunShadows", false));
    EXPECT_TRUE(Succeeded(answer)) << Message(answer);
    GS::ObjectState databaseId;
    EXPECT_TRUE(answer.Get("databaseId", databaseId)) << "the caller gets the document it asked for";
    EXPECT_EQ(host->project.documents3D.documents.size(), 1u);
    // Passing true also empties the report log, which is why the second half again expects one
    // report and not two.
    const std::vector<DevHost::ReportLogEntry> reports = host->logs.Reports(true);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text,
              "Ombravo: the 3D Document defaults switched for a new 3D Document could not be put back (error -2130313215); 3D "
              "Documents made from now on take them.");
    EXPECT_FALSE(reports[0].showToUser);

    // Two faults in one run: the creation is refused and then the defaults can't be put back. The
    // answer must carry the first failure, and the second must still reach the report.
    host->faults.Fail(HostOpId::HostDatabaseCreate, APIERR_REFUSEDCMD, 0, 1);
    host->faults.Fail(HostOpId::Host3DDocumentDefaultsSet, APIERR_GENERAL, 1, 1);
    const GS::ObjectState both = Run<Ombravo::CreateDocumentFrom3DCommand>(GS::ObjectState("name", "Shadows", "sunShadows", true));
    EXPECT_EQ(Message(both), "Failed to create the 3D Document.");
    EXPECT_EQ(host->logs.Reports(true).size(), 1u);
}

TEST_F(DocumentFrom3DCommandsTest, EveryReadOfTheSettingsIsReleasedOnEveryPath)
{
    // Made before any handles are counted; the set and filter cases all work on this one document.
    const API_Guid document = MakeDocument();
    const GS::ObjectState databaseId("guid", APIGuidToString(document));
    struct Case {
        const char* what;
        int command;  // 0 create, 1 set document, 2 filter of a document
        GS::ObjectState parameters;
        // HostOpId::Count stands for no fault at all.
        HostOpId failing;
        // How many calls of the failing operation succeed first. With 1, the read before the write
        // goes through and the read for the answer is refused.
        Int32 skip;
        bool succeeds;
    };
    const GS::ObjectState view("viewAzimuth", 30, "viewAltitude", 40);
    // The same refused second read ends differently: creating still succeeds, while the filter
    // command fails. The refused writes of the set and filter cases name nothing but the document,
    // so these commands write even when no setting is given.
    const Case cases[] = {
        {"create and set", 0, GS::ObjectState("name", "More", "viewAzimuth", 30, "viewAltitude", 40), HostOpId::Count, 0, true},
        {"create, write refused", 0, GS::ObjectState("name", "More", "viewAzimuth", 30, "viewAltitude", 40),
         HostOpId::Host3DDocumentSettingsSet, 0, false},
        {"create, answer's read refused", 0, GS::ObjectState("name", "More", "viewAzimuth", 30, "viewAltitude", 40),
         HostOpId::Host3DDocumentSettingsGet, 1, true},
        {"set", 1, GS::ObjectState("databaseId", databaseId, "effects3D", 3), HostOpId::Count, 0, true},
        {"set, write refused", 1, GS::ObjectState("databaseId", databaseId), HostOpId::Host3DDocumentSettingsSet, 0, false},
        {"filter", 2, GS::ObjectState("databaseId", databaseId, "allStories", false, "lastStory", 2), HostOpId::Count, 0, true},
        {"filter, write refused", 2, GS::ObjectState("databaseId", databaseId), HostOpId::Host3DDocumentSettingsSet, 0, false},
        {"filter, read back refused", 2, GS::ObjectState("databaseId", databaseId), HostOpId::Host3DDocumentSettingsGet, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.failing != HostOpId::Count)
            host->faults.Fail(c.failing, APIERR_GENERAL, c.skip, 1);
        // Taken anew in each round, so a handle lost in one case is reported there and doesn't
        // upset the cases after it.
        const Int64 handles = BMGetLiveHandleCount();
        const GS::ObjectState answer = c.command == 0   ? Run<Ombravo::CreateDocumentFrom3DCommand>(c.parameters)
                                       : c.command == 1 ? Run<Ombravo::SetDocumentFrom3DCommand>(c.parameters)
                                                        : Run<Ombravo::Set3DFilterCommand>(c.parameters);
        EXPECT_EQ(Succeeded(answer), c.succeeds) << Message(answer);
        EXPECT_EQ(BMGetLiveHandleCount(), handles);
        // Drops a fault that was not used up, which would otherwise strike in the next case.
        host->faults.Clear();
    }
}

TEST_F(DocumentFrom3DCommandsTest, AnswerWithoutItsReadBackHoldsOnlySuccess)
{
    const API_Guid document = MakeDocument();
    // The write succeeds; the read for the answer is refused.
    host->faults.Fail(HostOpId::Host3DDocumentSettingsGet, APIERR_GENERAL, 1, 1);
    const GS::ObjectState answer =
        Run<Ombravo::SetDocumentFrom3DCommand>(GS::ObjectState("databaseId", GS::ObjectState("guid", APIGuidToString(document))));
    // Compares the whole answer, so a leftover settings field or an error beside the success would
    // fail the test.
    EXPECT_EQ(answer, GS::ObjectState("success", true));
}

// A huge finite angle makes a view of finite numbers, which the project file keeps; an angle that
// is not finite is refused before the host is asked for anything.
TEST_F(DocumentFrom3DCommandsTest, EveryFiniteAngleGivesAFiniteViewAndNoOtherReachesTheHost)
{
    // Looks at the azimuth and at all 12 elements of both the matrix and its inverse, since an
    // overflow on the way could show up in any of them.
    const auto finite = [](const API_3DProjectionInfo& projection) {
        const API_AxonoPars& pars = projection.u.axono;
        bool all = std::isfinite(pars.azimuth);
        for (int i = 0; i < 12; ++i)
            all = all && std::isfinite(pars.tranmat.tmx[i]) && std::isfinite(pars.invtranmat.tmx[i]);
        return all;
    };
    // The largest double is about 1.8e308, so even multiplying 1e308 by pi before dividing by 180
    // would overflow to infinity. The two signs try both ends of the range.
    const GS::ObjectState huge("viewAzimuth", 1e308, "viewAltitude", -1e308);
    ASSERT_TRUE(Succeeded(Run<Ombravo::SetProjectionCommand>(huge)));
    EXPECT_TRUE(finite(host->project.view3D.projection));
    GS::ObjectState create("name", "Huge");
    create.Add("viewAzimuth", 1e308);
    create.Add("viewAltitude", 1e308);
    ASSERT_TRUE(Succeeded(Run<Ombravo::CreateDocumentFrom3DCommand>(create)));
    EXPECT_TRUE(finite(host->project.documents3D.documents.back().projection));
    // JSON has no form for infinity or NaN, so reading the project back also shows that no such
    // number got into it.
    HostModel::Project reopened;
    std::string error;
    EXPECT_TRUE(HostModel::ProjectFromJson(HostModel::ProjectToJson(host->project), reopened, error)) << error;

    const API_Guid document = MakeDocument();
    const double infinity = std::numeric_limits<double>::infinity();
    // Copied after the document is made, so that document belongs to the state that must stay
    // unchanged.
    const HostModel::Project before = host->project;
    // Compares the projects as saved text. The host is captured by reference, so each call looks
    // at its present state.
    const auto unchanged = [&] { return HostModel::ProjectToJson(host->project) == HostModel::ProjectToJson(before); };
    // Each pair has one bad angle and one good one, so a command that checked only one of the two
    // would be caught.
    for (const auto& [bearing, altitude] : {std::pair{infinity, 10.0}, {10.0, -infinity}, {std::nan(""), 10.0}}) {
        SCOPED_TRACE(testing::Message() << bearing << " / " << altitude);
        host->logs.Calls(true);
        const GS::ObjectState angles("viewAzimuth", bearing, "viewAltitude", altitude);
        GS::ObjectState made("name", "Refused");
        made.Add("viewAzimuth", bearing);
        made.Add("viewAltitude", altitude);
        // Sun shadows would make the command switch the defaults, so this also shows that the
        // angles are checked before that happens.
        made.Add("sunShadows", true);
        GS::ObjectState set("databaseId", GS::ObjectState("guid", APIGuidToString(document)));
        set.Add("viewAzimuth", bearing);
        set.Add("viewAltitude", altitude);
        // All three commands run, in this order, while the list is built; the loop body then only
        // examines their answers.
        for (const GS::ObjectState& answer : {Run<Ombravo::SetProjectionCommand>(angles), Run<Ombravo::CreateDocumentFrom3DCommand>(made),
                                              Run<Ombravo::SetDocumentFrom3DCommand>(set)}) {
            EXPECT_EQ(Message(answer), "viewAzimuth and viewAltitude must be finite numbers of degrees.");
            GS::ObjectState failure;
            Int64 code = 0;
            EXPECT_TRUE(answer.Get("error", failure) && failure.Get("code", code) && code == Int64(APIERR_BADPARS));
        }
        // The log was emptied at the start of the round, so even a harmless read of the host by
        // one of the three commands would show here.
        EXPECT_TRUE(host->logs.Calls(false).empty());
        EXPECT_TRUE(unchanged());
    }
}

}  // namespace
