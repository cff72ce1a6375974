// The 3D Document commands against an in-process host: the defaults switched for one creation
// and put back, the settings written only when asked, and the memory handle that every read of
// a document's settings hands over released on every path.

#include "AddOnWithHost.hpp"

#include "Src/Commands/CreateDocumentFrom3DCommand.hpp"
#include "Src/Commands/Set3DFilterCommand.hpp"
#include "Src/Commands/SetDocumentFrom3DCommand.hpp"

#include "GSRoot/MemoryHandles.hpp"

#include <cstring>

namespace {

class DocumentFrom3DCommandsTest : public AddOnWithHostTest {
protected:
    template <typename Command>
    GS::ObjectState Run(const GS::ObjectState& parameters)
    {
        GS::ProcessControl processControl;
        return Command().Execute(parameters, processControl);
    }

    static bool Succeeded(const GS::ObjectState& answer)
    {
        bool success = false;
        return answer.Get("success", success) && success;
    }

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
        EXPECT_TRUE(Succeeded(answer));
        GS::ObjectState id;
        GS::UniString guid;
        EXPECT_TRUE(answer.Get("databaseId", id) && id.Get("guid", guid));
        return APIGuidFromString(guid);
    }

    bool DefaultsAre(const API_3DDocumentDefaults& expected)
    {
        return std::memcmp(&host->project.documents3D.defaults, &expected, sizeof expected) == 0;
    }
};

TEST_F(DocumentFrom3DCommandsTest, OnlyANameTouchesNeitherDefaultsNorSettings)
{
    host->logs.Calls(true);
    MakeDocument();
    EXPECT_EQ(CallsOf("Host3DDocumentDefaultsGet"), 0u);
    EXPECT_EQ(CallsOf("Host3DDocumentDefaultsSet"), 0u);
    EXPECT_EQ(CallsOf("Host3DDocumentSettingsSet"), 0u);
    EXPECT_EQ(CallsOf("HostDatabaseCreate"), 1u);
}

TEST_F(DocumentFrom3DCommandsTest, DefaultsAreSwitchedForOneDocumentAndPutBackWhateverTheCreationAnswers)
{
    const API_3DDocumentDefaults before = host->project.documents3D.defaults;
    ASSERT_FALSE(before.vectorialSunShadows);
    const GS::ObjectState request("name", "Shadows", "sunShadows", true, "shadowContours", true, "shadowFill",
                                  GS::ObjectState("fillPen", 7), "uncutSurfaces", GS::ObjectState("fill", false));

    const GS::ObjectState made = Run<Ombravo::CreateDocumentFrom3DCommand>(request);
    ASSERT_TRUE(Succeeded(made)) << Message(made);
    EXPECT_TRUE(DefaultsAre(before));
    const HostModel::Document3D& document = host->project.documents3D.documents.back();
    EXPECT_EQ(document.effects & (API3DDoc_SunShadows | API3DDoc_ShadowsWithoutContour), API3DDoc_SunShadows)
        << "shadows on, with contours";
    EXPECT_EQ(document.fills.shadowFillPen, 7);
    EXPECT_FALSE(document.fills.fillUncutSurfaces);

    host->faults.Fail(HostOpId::HostDatabaseCreate, APIERR_REFUSEDCMD, 0, 1);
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
    const GS::ObjectState answer = Run<Ombravo::CreateDocumentFrom3DCommand>(GS::ObjectState("name", "Shadows", "sunShadows", false));
    EXPECT_TRUE(Succeeded(answer)) << Message(answer);
    GS::ObjectState databaseId;
    EXPECT_TRUE(answer.Get("databaseId", databaseId)) << "the caller gets the document it asked for";
    EXPECT_EQ(host->project.documents3D.documents.size(), 1u);
    const std::vector<DevHost::ReportLogEntry> reports = host->logs.Reports(true);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text,
              "Ombravo: the 3D Document defaults switched for a new 3D Document could not be put back (error -2130313215); 3D "
              "Documents made from now on take them.");
    EXPECT_FALSE(reports[0].showToUser);

    host->faults.Fail(HostOpId::HostDatabaseCreate, APIERR_REFUSEDCMD, 0, 1);
    host->faults.Fail(HostOpId::Host3DDocumentDefaultsSet, APIERR_GENERAL, 1, 1);
    const GS::ObjectState both = Run<Ombravo::CreateDocumentFrom3DCommand>(GS::ObjectState("name", "Shadows", "sunShadows", true));
    EXPECT_EQ(Message(both), "Failed to create the 3D Document.");
    EXPECT_EQ(host->logs.Reports(true).size(), 1u);
}

TEST_F(DocumentFrom3DCommandsTest, EveryReadOfTheSettingsIsReleasedOnEveryPath)
{
    const API_Guid document = MakeDocument();
    const GS::ObjectState databaseId("guid", APIGuidToString(document));
    struct Case {
        const char* what;
        int command;  // 0 create, 1 set document, 2 filter of a document
        GS::ObjectState parameters;
        HostOpId failing;
        Int32 skip;
        bool succeeds;
    };
    const GS::ObjectState view("viewAzimuth", 30, "viewAltitude", 40);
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
        const Int64 handles = BMGetLiveHandleCount();
        const GS::ObjectState answer = c.command == 0   ? Run<Ombravo::CreateDocumentFrom3DCommand>(c.parameters)
                                       : c.command == 1 ? Run<Ombravo::SetDocumentFrom3DCommand>(c.parameters)
                                                        : Run<Ombravo::Set3DFilterCommand>(c.parameters);
        EXPECT_EQ(Succeeded(answer), c.succeeds) << Message(answer);
        EXPECT_EQ(BMGetLiveHandleCount(), handles);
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
    EXPECT_EQ(answer, GS::ObjectState("success", true));
}

}  // namespace
