// The host's undo steps and databases, called as the add-on calls them.

#include "AddOnWithHost.hpp"

#include "HostOperations.hpp"

namespace {

class HostUndoStepTest : public AddOnWithHostTest {
protected:
    HostModel::Element NewText()
    {
        HostModel::Element element;
        ZeroFill(element.record);
        element.record.header.typeID = API_TextID;
        element.record.header.guid = GSGuid2APIGuid(GS::Guid::Generate());
        return element;
    }
};

TEST_F(HostUndoStepTest, FailingBodyRollsBackWhatItChanged)
{
    const std::size_t before = host->project.elements.Size();
    const GS::UniString title("Draw something");
    for (const GSErrCode answer : {NoError, APIERR_GENERAL}) {
        const API_UndoableCommandBody body = [&]() {
            host->project.elements.Add(NewText());
            host->project.elements.Add(NewText());
            return answer;
        };
        EXPECT_EQ(HostUndoableCommandRun(&title, &body), answer);
    }
    EXPECT_EQ(host->project.elements.Size(), before + 2) << "the first step stays, the failed one leaves nothing";
    const auto steps = host->logs.UndoSteps(false);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].title, "Draw something");
    EXPECT_EQ(steps[1].result, APIERR_GENERAL);
}

TEST_F(HostUndoStepTest, StepsDoNotNestAndARefusedStepRunsNothing)
{
    const GS::UniString title("Outer");
    GSErrCode inner = NoError;
    const API_UndoableCommandBody nested = [] { return NoError; };
    const API_UndoableCommandBody outer = [&] {
        inner = HostUndoableCommandRun(&title, &nested);
        return NoError;
    };
    EXPECT_EQ(HostUndoableCommandRun(&title, &outer), NoError);
    EXPECT_EQ(inner, APIERR_REFUSEDCMD);

    bool ran = false;
    const API_UndoableCommandBody body = [&] {
        ran = true;
        return NoError;
    };
    host->faults.Fail(HostOpId::HostUndoableCommandRun, APIERR_GENERAL, 0, 1);
    EXPECT_EQ(HostUndoableCommandRun(&title, &body), APIERR_GENERAL);
    EXPECT_FALSE(ran);
}

TEST_F(AddOnWithHostTest, DatabasesAreNamedByTypeOrIdentifierAndMadeCurrent)
{
    API_DatabaseInfo current;
    ZeroFill(current);
    ASSERT_EQ(HostCurrentDatabaseGet(&current), NoError);
    EXPECT_EQ(current.typeID, APIWind_FloorPlanID);

    const HostModel::Database* section = host->project.FindDatabaseOfType(HostModel::WindowType::Section);
    ASSERT_NE(section, nullptr);
    API_DatabaseInfo info;
    ZeroFill(info);
    info.databaseUnId = section->guid;
    ASSERT_EQ(HostDatabaseInfoGet(&info), NoError);
    EXPECT_EQ(info.typeID, APIWind_SectionID);
    EXPECT_EQ(GS::UniString(info.name).ToUtf8(), section->name);
    ASSERT_EQ(HostDatabaseMakeCurrent(&info), NoError);
    EXPECT_EQ(host->project.currentDatabase, section->guid);

    ZeroFill(info);
    info.typeID = APIWind_3DModelID;
    ASSERT_EQ(HostDatabaseMakeCurrent(&info), NoError);
    EXPECT_EQ(host->project.currentDatabase, host->project.FindDatabaseOfType(HostModel::WindowType::Model3D)->guid);

    ZeroFill(info);
    info.databaseUnId = GSGuid2APIGuid(GS::Guid::Generate());
    EXPECT_EQ(HostDatabaseInfoGet(&info), APIERR_NOTFOUND);
    EXPECT_EQ(HostDatabaseMakeCurrent(&info), APIERR_NOTFOUND);
}

}  // namespace
