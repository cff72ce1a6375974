// Pieces of the general project commands: which field keys are listed, the unit names, and how
// "SetStories" and "RebuildView" talk to a host whose answers a test chooses.

#include "AddOnWithHost.hpp"

#include "JSONConversion/JSONConversion.hpp"
#include "Vexal/Commands/ProjectCommands.hpp"

#include <vector>

namespace {

TEST(ProjectInfoKeysTest, AKeyIsListedWhenItBeginsWithAGroupOrIsACustomOne)
{
    const struct {
        const char* key;
        bool listed;
    } cases[] = {
        {"PROJECT_NAME", true},
        {"PROJECT", true},
        {"KEYWORDS", true},
        {"CAD_TECHNICIAN_PHONE", true},
        {"autotext-CLIENT_CITY", true},
        {"autotext-NOTES", true},
        {"CAD_MANAGER", false},                                   // "CAD" alone is no group
        {"project_name", false},                                  // groups are upper case
        {"autotextPROJECT", false},                              // the prefix needs its hyphen
        {"autotext-6F2C9B1E-3D4A-4E5F-8A7B-1C2D3E4F5A6B", true},  // a field an add-on made
        {"DATE_OF_ISSUE", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsListedProjectInfoKey(GS::UniString(c.key)), c.listed) << c.key;
}

TEST(UnitNamesTest, EveryHostValueHasItsNameAndTheGapsAreUnknown)
{
    using NameOf = GS::UniString (*)(Int32);
    const struct {
        NameOf function;
        std::vector<const char*> names;  // by host value from 0; nullptr: "Unknown"
    } tables[] = {
        {LengthUnitName, {"Meter", "Decimeter", "Centimeter", "Millimeter", "FootFracInch", "FootDecInch", "DecFoot", "FracInch", "DecInch"}},
        {AreaUnitName, {"SquareMeter", nullptr, nullptr, "SquareCentimeter", "SquareMillimeter", "SquareFoot", "SquareInch"}},
        {VolumeUnitName,
         {"CubicMeter", nullptr, "Liter", "CubicCentimeter", "CubicMillimeter", "CubicFoot", "CubicInch", "CubicYard", "Gallon"}},
        {AngleUnitName, {"DecimalDegree", "DegreeMinSec", "Grad", "Radian", "Surveyors"}},
        {AccuracyName,
         {"Off", "ShowSmall5", "ShowSmall25", "ShowSmall1", "ShowSmall01", nullptr, nullptr, nullptr, nullptr, nullptr, "InchCaseFractions"}},
    };
    for (const auto& table : tables) {
        for (std::size_t value = 0; value < table.names.size(); ++value)
            EXPECT_EQ(table.function(static_cast<Int32>(value)).ToUtf8(), table.names[value] ? table.names[value] : "Unknown") << value;
        EXPECT_EQ(table.function(static_cast<Int32>(table.names.size())).ToUtf8(), "Unknown");
        EXPECT_EQ(table.function(-1).ToUtf8(), "Unknown");
    }
}

// The add-on against the in-process host, with single host operations replaced by stand-ins.
class ChangedHostTest : public AddOnWithHostTest {
protected:
    template <typename Entry>
    void Replace(HostOpId operation, Entry entry)
    {
        if (table.empty())
            table = DevHost::BuildHostFunctionTable({});
        table[static_cast<std::size_t>(HostOperationPositionIn(operation, OMBRAVO_HOST_VERSION))] = reinterpret_cast<HostFunction>(entry);
        HostInterface::AdoptHostFunctionTable(table.data());
    }

    static GS::ObjectState Parameters(const char* json)
    {
        GS::ObjectState parameters;
        EXPECT_TRUE(JSON::ParseObjectState(json, parameters));
        return parameters;
    }

    std::vector<HostFunction> table;
    GS::ProcessControl processControl;
};

std::vector<API_StoryCmdType> storyCommands;
std::vector<bool> rebuilds;

TEST_F(ChangedHostTest, AStoryThatNeverComesOutAsAskedIsGivenUpAfterThreeVisitsAndNamed)
{
    // A host that takes every story command and changes nothing: without the limit the walk
    // would compare the first story for ever, and giving up is no success.
    storyCommands.clear();
    Replace(HostOpId::HostStoryCommandApply, +[](API_Token, const API_StoryCmdType* command) -> GSErrCode {
        storyCommands.push_back(*command);
        return NoError;
    });
    const GS::ObjectState answer = SetStoriesCommand().Execute(
        Parameters(R"({"stories": [{"dispOnSections": true, "level": 0, "name": "G 100%"}, {"dispOnSections": true, "level": 3.2, "name": "L1"}]})"),
        processControl);
    EXPECT_EQ(JSON::SerializeObjectState(answer),
              R"({"error":{"code":-2130313215,"message":"Story 0 'G 100%' still differs from the request after three changes."},"success":false})");
    // The sample's five stories: three deletions, then three renames of the ground floor.
    ASSERT_EQ(storyCommands.size(), 6u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(storyCommands[i].action, APIStory_Delete);
    for (std::size_t i = 3; i < 6; ++i) {
        EXPECT_EQ(storyCommands[i].action, APIStory_Rename);
        EXPECT_EQ(storyCommands[i].index, 0);
    }
    EXPECT_EQ(std::u16string(storyCommands[3].uName), u"G 100%");
}

TEST_F(ChangedHostTest, AHotlinkTreeThatLeadsBackIsWalkedOnce)
{
    // A tree in which a child lists its own parent, and one that lists the root: each node is
    // written once, and the walk ends.
    Replace(HostOpId::HostHotlinkNodeTreeGet,
            +[](API_Token, const API_Guid* root, GS::HashTable<API_Guid, GS::Array<API_Guid>>* tree) -> GSErrCode {
                const API_Guid a = GSGuid2APIGuid(GS::Guid("0A000000-0000-4000-8000-000000000001"));
                const API_Guid b = GSGuid2APIGuid(GS::Guid("0B000000-0000-4000-8000-000000000002"));
                tree->Put(*root, GS::Array<API_Guid>{a});
                tree->Put(a, GS::Array<API_Guid>{b, *root});
                tree->Put(b, GS::Array<API_Guid>{a});
                return NoError;
            });
    const GS::ObjectState answer = GetHotlinksCommand().Execute(GS::ObjectState(), processControl);
    // Both kinds give the same tree; its nodes are no hotlinks of the project, so none has a file.
    EXPECT_EQ(JSON::SerializeObjectState(answer), R"({"hotlinks":[{"children":[{}]}]})");
}

TEST_F(ChangedHostTest, RebuildRegeneratesOnlyWhenAsked)
{
    rebuilds.clear();
    Replace(HostOpId::HostViewRebuild, +[](API_Token, bool regenerate) -> GSErrCode {
        rebuilds.push_back(regenerate);
        return NoError;
    });
    for (const char* parameters : {"{}", R"({"regenerate": true})", R"({"regenerate": false})"})
        EXPECT_EQ(RebuildViewCommand().Execute(Parameters(parameters), processControl), GS::ObjectState("success", true));
    EXPECT_EQ(rebuilds, (std::vector<bool>{false, true, false}));
}

}  // namespace
