// The development host's design options: where their changes may be made, what a failed undo step
// gives back, what the host refuses, and how the project file keeps them.

#include "HostTestSupport.hpp"

#include "ops/HostOperationImplementations.hpp"

#include <functional>
#include <vector>

namespace HostTests {
namespace {

namespace Ops = HostImplementation;

const char* const kPergola = "45768FEF-DF0A-5C87-8DA0-962945FF9148";
const char* const kGreenRoof = "F8FD622B-18D1-52B7-B992-E1347D2FC780";
const char* const kRoofTerrace = "7C21CEB9-A84D-521A-91C9-C5E16DD178CB";
const char* const kPergolaScheme = "AB2BA41B-E38D-5CC4-9611-AEF5B29A3B03";
const char* const kColumn = "FFF31E78-028A-5F10-8E34-4DCB050D19BE";  // in the Pergola
const char* const kWall = "AEB8D3F1-CF79-5719-9DE5-258A6324E1B3";    // in the main model
const char* const kUnknown = "4B1D0C3A-0000-4000-8000-00000000FFFF";

API_Guid G(const char* text)
{
    return GSGuid2APIGuid(GS::Guid(text));
}

class DesignOptionsModelTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        LoadAddOn();
        int context = 0;
        ASSERT_EQ(Ops::HostAddOnGuidGet(reinterpret_cast<API_RegistrationContext>(&context), host->Token(), &addOn), NoError);
    }

    Json DesignOptionsInFile() const { return HostModel::ProjectToJson(host->project)["designOptions"]; }

    GSErrCode InUndoStep(const std::function<GSErrCode()>& body, GSErrCode stepAnswer = NoError)
    {
        GSErrCode answered = APIERR_GENERAL;
        const GS::UniString title("Design options");
        const API_UndoableCommandBody step = [&]() {
            answered = body();
            return stepAnswer;
        };
        EXPECT_EQ(Ops::HostUndoableCommandRun(host->Token(), &title, &step), stepAnswer);
        return answered;
    }

    // Every change the host offers, on what the sample has and what the first changes make; the
    // code of each, in order.
    std::vector<GSErrCode> ChangeEverything()
    {
        const API_Token token = host->Token();
        const GS::UniString name("Facade");
        const GS::UniString id("F-01");
        API_Guid set = APINULLGuid;
        API_Guid option = APINULLGuid;
        API_Guid combination = APINULLGuid;
        const API_Guid pergola = G(kPergola);
        const API_Guid pergolaScheme = G(kPergolaScheme);
        const API_Guid wall = G(kWall);
        const GS::Array<API_Guid> active = {G(kGreenRoof), G(kGreenRoof)};
        std::vector<GSErrCode> codes;
        codes.push_back(Ops::HostDesignOptionSetCreate(token, &addOn, &name, &set));
        codes.push_back(Ops::HostDesignOptionCreate(token, &addOn, &set, &name, &id, &option));
        codes.push_back(Ops::HostDesignOptionCombinationCreate(token, &addOn, &name, &combination));
        codes.push_back(Ops::HostDesignOptionCombinationActiveChange(token, &addOn, &pergolaScheme, &active));
        codes.push_back(Ops::HostElementDesignOptionRelink(token, &addOn, &wall, &option));
        codes.push_back(Ops::HostDesignOptionMove(token, &addOn, &pergola, &set));
        return codes;
    }

    API_Guid addOn = APINULLGuid;
};

TEST_F(DesignOptionsModelTest, ChangesBelongInsideAnUndoStepAndAFailedStepTakesThemBack)
{
    const Json before = DesignOptionsInFile();
    EXPECT_EQ(ChangeEverything(), std::vector<GSErrCode>(6, APIERR_REFUSEDCMD)) << "outside an undo step";
    EXPECT_EQ(DesignOptionsInFile(), before);

    std::vector<GSErrCode> inStep;
    InUndoStep([&] { return inStep = ChangeEverything(), NoError; }, APIERR_GENERAL);
    EXPECT_EQ(inStep, std::vector<GSErrCode>(6, NoError));
    EXPECT_EQ(DesignOptionsInFile(), before) << "the failed step left nothing of its changes";

    InUndoStep([&] { return inStep = ChangeEverything(), NoError; });
    const Json after = DesignOptionsInFile();
    ASSERT_EQ(after["sets"].size(), before["sets"].size() + 1);
    const Json& set = after["sets"].back();
    EXPECT_EQ(set["name"], "Facade");
    const Json& option = after["options"].back();
    EXPECT_EQ(option, Json({{"guid", option["guid"]}, {"name", "Facade"}, {"id", "F-01"}, {"set", set["guid"]}}));
    EXPECT_EQ(after["options"][0]["set"], set["guid"]) << "the Pergola moved into the new set, keeping its place";
    EXPECT_EQ(after["combinations"].back()["activeOptions"], Json::array()) << "a new combination has no active options";
    EXPECT_EQ(after["combinations"][0]["activeOptions"], Json({kGreenRoof})) << "an option given twice is active once";
    EXPECT_EQ(after["elements"][0], Json({{"element", kWall}, {"option", option["guid"]}})) << "listed in the project's order";
}

TEST_F(DesignOptionsModelTest, TheHostRefusesWhatNamesNothingAndChangesNothing)
{
    const API_Token token = host->Token();
    const API_Guid unknown = G(kUnknown);
    const API_Guid pergola = G(kPergola);
    const API_Guid wall = G(kWall);
    const API_Guid roofTerrace = G(kRoofTerrace);
    const API_Guid pergolaScheme = G(kPergolaScheme);
    const GS::UniString name("Porch");
    API_Guid made = APINULLGuid;
    const struct {
        const char* what;
        std::function<GSErrCode()> change;
    } cases[] = {
        {"an element the project lacks", [&] { return Ops::HostElementDesignOptionRelink(token, &addOn, &unknown, &pergola); }},
        {"the null element to the main model", [&] { return Ops::HostElementDesignOptionRelink(token, &addOn, &APINULLGuid, nullptr); }},
        {"an element into an option the project lacks", [&] { return Ops::HostElementDesignOptionRelink(token, &addOn, &wall, &unknown); }},
        {"an option the project lacks made active", [&] {
             const GS::Array<API_Guid> active = {pergola, unknown};
             return Ops::HostDesignOptionCombinationActiveChange(token, &addOn, &pergolaScheme, &active);
         }},
        {"a combination the project lacks", [&] {
             const GS::Array<API_Guid> active = {pergola};
             return Ops::HostDesignOptionCombinationActiveChange(token, &addOn, &unknown, &active);
         }},
        {"an option into a set the project lacks", [&] { return Ops::HostDesignOptionMove(token, &addOn, &pergola, &unknown); }},
        {"an option the project lacks moved", [&] { return Ops::HostDesignOptionMove(token, &addOn, &unknown, &roofTerrace); }},
        {"an option made in a set the project lacks", [&] { return Ops::HostDesignOptionCreate(token, &addOn, &unknown, &name, &name, &made); }},
    };
    const Json before = DesignOptionsInFile();
    for (const auto& c : cases)
        EXPECT_EQ(InUndoStep(c.change), APIERR_NOTFOUND) << c.what;
    EXPECT_EQ(DesignOptionsInFile(), before);

    API_ElementDesignOption belongsTo;
    EXPECT_EQ(Ops::HostElementDesignOptionGet(token, &addOn, &unknown, &belongsTo), APIERR_NOTFOUND);
    const API_Guid otherAddOn = unknown;
    GS::Array<API_Guid> sets;
    EXPECT_EQ(Ops::HostDesignOptionSetList(token, &otherAddOn, &sets), APIERR_BADPARS) << "the interfaces serve the loaded add-on only";
}

TEST_F(DesignOptionsModelTest, TheProjectFileKeepsDanglingOptionsAndDropsElementsItLacks)
{
    Json document = HostModel::ProjectToJson(host->project);
    document["designOptions"]["elements"].push_back({{"element", kWall}, {"option", kUnknown}});
    Json& elements = document["elements"];
    elements.erase(std::remove_if(elements.begin(), elements.end(), [](const Json& e) { return e["guid"] == kColumn; }), elements.end());
    HostModel::Project project;
    std::string error;
    ASSERT_TRUE(HostModel::ProjectFromJson(document, project, error)) << error;
    const Json written = HostModel::ProjectToJson(project)["designOptions"];
    std::vector<Json> links(written["elements"].begin(), written["elements"].end());
    EXPECT_EQ(std::count(links.begin(), links.end(), Json({{"element", kWall}, {"option", kUnknown}})), 1) << "an option the project lacks stays";
    EXPECT_TRUE(std::none_of(links.begin(), links.end(), [](const Json& link) { return link["element"] == kColumn; }));
    EXPECT_EQ(written["options"], document["designOptions"]["options"]);
    EXPECT_EQ(written["combinations"], document["designOptions"]["combinations"]);

    API_ElementDesignOption belongsTo;
    host->ReplaceProject(std::move(project));
    const API_Guid wall = G(kWall);
    ASSERT_EQ(Ops::HostElementDesignOptionGet(host->Token(), &addOn, &wall, &belongsTo), NoError);
    EXPECT_EQ(belongsTo.kind, API_ElementDesignOptionKind::MissingDesignOption);
    EXPECT_EQ(APIGuid2GSGuid(belongsTo.option).ToString().ToStdString(), kUnknown);
}

TEST_F(DesignOptionsModelTest, AProjectFileListingOptionsInsideTheirSetsKeepsThem)
{
    // The earlier form of the file: each set lists its own options, which have no "set".
    Json document = HostModel::ProjectToJson(host->project);
    Json& design = document["designOptions"];
    const Json options = design["options"];
    for (Json& set : design["sets"]) {
        set["options"] = Json::array();
        for (const Json& option : options)
            if (option["set"] == set["guid"])
                set["options"].push_back({{"guid", option["guid"]}, {"name", option["name"]}, {"id", option["id"]}});
    }
    design.erase("options");
    HostModel::Project project;
    std::string error;
    ASSERT_TRUE(HostModel::ProjectFromJson(document, project, error)) << error;
    EXPECT_EQ(HostModel::ProjectToJson(project)["designOptions"], DesignOptionsInFile());

    design["sets"][0]["options"].push_back(design["sets"][0]["options"][0]);
    EXPECT_NE(ProjectFileRefusal(document).find("Design option set 1, option 3 repeats an identifier"), std::string::npos)
        << ProjectFileRefusal(document);
}

TEST_F(DesignOptionsModelTest, ReadingRefusesDesignOptionsTheProjectCannotHold)
{
    const Json sample = HostModel::ProjectToJson(host->project);
    const struct {
        const char* what;
        std::function<void(Json&)> change;
        const char* error;
    } cases[] = {
        {"an option of an unknown set", [](Json& d) { d["designOptions"]["options"][0]["set"] = kUnknown; }, "belongs to a set the project does not have"},
        {"an option twice", [](Json& d) { d["designOptions"]["options"].push_back(d["designOptions"]["options"][0]); }, "repeats an identifier"},
        {"a set twice", [](Json& d) { d["designOptions"]["sets"].push_back(d["designOptions"]["sets"][0]); }, "repeats an identifier"},
        {"an element in two options", [](Json& d) { d["designOptions"]["elements"].push_back({{"element", kColumn}, {"option", kGreenRoof}}); },
         "repeats an element"},
        {"an element without its option", [](Json& d) { d["designOptions"]["elements"].push_back({{"element", kWall}}); }, "needs the text \"option\""},
    };
    for (const auto& c : cases) {
        Json document = sample;
        c.change(document);
        EXPECT_NE(ProjectFileRefusal(document).find(c.error), std::string::npos) << c.what << ": " << ProjectFileRefusal(document);
    }
}

// Options are found by identifier through an index that must follow the list: options appended
// after a look-up, a list replaced by a shorter one, one whose entries moved.
TEST(DesignOptionLookupTest, FollowsOptionsAppendedOrReplacedAfterALookup)
{
    const auto option = [](const char* guid, const char* name) {
        HostModel::DesignOption made;
        made.guid = G(guid);
        made.name = name;
        return made;
    };
    HostModel::ViewOptions options;
    options.designOptions = {option(kPergola, "Pergola"), option(kGreenRoof, "Green Roof")};
    ASSERT_NE(options.FindDesignOption(G(kGreenRoof)), nullptr);
    EXPECT_EQ(options.FindDesignOption(G(kGreenRoof))->name, "Green Roof");
    EXPECT_EQ(options.FindDesignOption(G(kRoofTerrace)), nullptr);

    options.designOptions.push_back(option(kRoofTerrace, "Roof Terrace"));
    ASSERT_NE(options.FindDesignOption(G(kRoofTerrace)), nullptr);
    EXPECT_EQ(options.FindDesignOption(G(kRoofTerrace))->name, "Roof Terrace");

    options.designOptions = {option(kRoofTerrace, "Terrace, alone")};
    EXPECT_EQ(options.FindDesignOption(G(kPergola)), nullptr);
    ASSERT_NE(options.FindDesignOption(G(kRoofTerrace)), nullptr);
    EXPECT_EQ(options.FindDesignOption(G(kRoofTerrace))->name, "Terrace, alone");

    options.designOptions = {option(kGreenRoof, "Green Roof"), option(kPergola, "Pergola"), option(kRoofTerrace, "Roof Terrace")};
    for (const HostModel::DesignOption& listed : options.designOptions)
        EXPECT_EQ(options.FindDesignOption(listed.guid), &listed) << listed.name;
    EXPECT_EQ(options.FindDesignOption(G(kUnknown)), nullptr);
}

}  // namespace
}  // namespace HostTests
