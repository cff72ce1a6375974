// The own command family as the host sees it: what every command answers about itself, the
// host's check of answers, the violation note and the fixed install order.

#include "HostTestSupport.hpp"

#include "JSONConversion/NlohmannBridge.hpp"

#include <map>

namespace HostTests {
namespace {

// The install order of the own family, with the process-window answer of each command.
const std::vector<std::pair<std::string, bool>> kOwnCommands = {
    {"GetProjection", false},
    {"SetProjection", true},
    {"CreateDocumentFrom3D", true},
    {"SetDocumentFrom3D", false},
    {"CreateFills", true},
    {"CreateTexts", true},
    {"PlaceFigures", true},
    {"PlaceDrawings", true},
    {"CreateMesh", true},
    {"CreateSlabs", true},
    {"GetCurrentDatabase", false},
    {"SetCurrentDatabase", false},
    {"CreateWorksheet", false},
    {"ActivateLayerCombination", false},
    {"ModifyLayers", false},
    {"GetGraphicOverrideCombinations", false},
    {"GetPlace", false},
    {"GetRenovationFilters", false},
    {"SetRenovationFilter", false},
    {"SetViewDesignOptions", false},
    {"SetProjectData", false},
    {"GetProjectData", false},
    {"GetDrawings", false},
    {"ArrangeDrawings", false},
    {"GetDrawingPrimitives", false},
    {"Set3DFilter", false},
    {"ExportModel", true},
    {"GetIfcProperties", false},
    {"SetIfcProperties", false},
    {"GetIfcTranslators", false},
    {"ExportIfc", false},
};

// Loads the add-on into a test host and compares the commands registered under one namespace with
// the table above, which supplies both the expected order and the expected process-window answers.
// The helper reads the host's registry, so each test that uses it calls LoadAddOn first. Two tests
// leave the table aside: one registers a command of its own to provoke the host's answer check,
// the other makes a single installation fail and looks at what stays registered.
class OwnCommandTest : public HostTest {
protected:
    // Filters the host's registration order by namespace without sorting, so callers can compare
    // sequence as well as content. Commands of other namespaces are dropped, and how the families
    // interleave does not show in the result.
    std::vector<std::string> InstalledOwnCommands()
    {
        std::vector<std::string> names;
        for (const DevHost::CommandKey& key : host->registries.CommandOrder())
            if (key.commandNamespace == "Ombravo")
                names.push_back(key.name);
        return names;
    }
};

TEST_F(OwnCommandTest, AllThirtyOneInstalledInTheFixedOrder)
{
    LoadAddOn();
    std::vector<std::string> expected;
    // The names are taken in table order, so the comparison fails on a missing, an extra or a
    // swapped command alike. A new own command needs its row at the matching place in the table.
    for (const auto& [name, processWindow] : kOwnCommands)
        expected.push_back(name);
    EXPECT_EQ(InstalledOwnCommands(), expected);
}

TEST_F(OwnCommandTest, EveryCommandDescribesItselfAsTheFamilyDoes)
{
    LoadAddOn();
    // A name the table lacks would read as false through the map's operator[]; the install order
    // test is the one that catches it.
    std::map<std::string, bool> processWindow(kOwnCommands.begin(), kOwnCommands.end());
    for (const std::string& name : InstalledOwnCommands()) {
        SCOPED_TRACE(name);
        const API_AddOnCommand* command = host->registries.FindCommand("Ombravo", name);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetCommandNamespace().ToStdString(), "Ombravo");
        EXPECT_EQ(command->GetExecutionMode(), 1);
        EXPECT_EQ(command->ShowsProcessWindow(), processWindow[name]);
        EXPECT_FALSE(command->GetDefinitionsDocument().has_value());
        // The schema is optional in the interface, so its presence is asserted before it is
        // parsed.
        const auto response = command->GetCheckedResponseSchema();
        ASSERT_TRUE(response.has_value()) << "every own answer is checked";
        const Json schema = Json::parse(response->ToUtf8());
        EXPECT_TRUE(schema["properties"].contains("success"));
        EXPECT_EQ(schema["properties"]["error"]["type"], "object");
        // No definitions document accompanies these commands, so their schemas stand on their own.
        // Searching the raw text finds a reference at any depth.
        EXPECT_EQ(response->ToUtf8().find("$ref"), std::string::npos);
        // The check tests only the types of the members present; only "ExportModel" also
        // refuses members its schema does not name.
        EXPECT_FALSE(schema.contains("required"));
        // Both sides are booleans, so one line covers both cases: true is expected for
        // "ExportModel" and false for every other name.
        EXPECT_EQ(schema.contains("additionalProperties"), name == "ExportModel");
        // A command may have no input schema and is then passed over; one that has it must refuse
        // unknown parameters.
        if (const auto input = command->GetInputSchema()) {
            const Json inputSchema = Json::parse(input->ToUtf8());
            EXPECT_EQ(inputSchema["additionalProperties"], false);
        }
    }
}

TEST_F(OwnCommandTest, ViolationNoteNamesTheCommandWithoutADialog)
{
    LoadAddOn();
    const API_AddOnCommand* command = host->registries.FindCommand("Ombravo", "GetPlace");
    ASSERT_NE(command, nullptr);
    // The note is asked for directly, without a failing answer. The object's content is arbitrary,
    // and the expected text shows none of it.
    command->ReportSchemaViolation(GS::ObjectState("anything", 1));
    const auto reports = host->logs.Reports(false);
    // Must stop the test on a mismatch, because the first report is read below.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text,
              "Ombravo: the command 'GetPlace' returned something its own schema does not allow. This is a bug in the "
              "add-on rather than in the request.");
    EXPECT_FALSE(reports[0].showToUser);
}

// A command of the test's own making, so the host's check can be shown both ways.
class AnswerCommand : public API_AddOnCommand {
public:
    explicit AnswerCommand(GS::ObjectState answer) : answer_(std::move(answer)) {}
    GS::String GetCommandName() const override { return "Answer"; }
    GS::String GetCommandNamespace() const override { return "Test"; }
    GS::Optional<GS::UniString> GetDefinitionsDocument() const override { return {}; }
    GS::Optional<GS::UniString> GetInputSchema() const override { return {}; }
    // Names two typed members and requires neither, so a case can break a type or leave a member
    // out independently.
    GS::Optional<GS::UniString> GetCheckedResponseSchema() const override
    {
        return GS::UniString(R"({"type": "object", "properties": {"success": {"type": "boolean"}, "count": {"type": "integer"}}})");
    }
    Int32 GetExecutionMode() const override { return 1; }
    bool ShowsProcessWindow() const override { return false; }
    // Ignores the parameters and returns a copy of the stored answer, so the outcome depends on
    // the case alone.
    GS::ObjectState Execute(const GS::ObjectState&, GS::ProcessControl&) const override { return answer_; }
    void ReportSchemaViolation(const GS::ObjectState&) const override { ++violations; }

    // Mutable because the reporting method is const; the count is how the test sees that the host
    // called it.
    mutable int violations = 0;

private:
    GS::ObjectState answer_;
};

TEST_F(OwnCommandTest, HostChecksAnswersAndStillReturnsThem)
{
    struct Case {
        GS::ObjectState answer;
        int violations;
    };
    // The third case gives a text where an integer is declared, the fourth a number where a
    // boolean is. Each counts as one violation.
    const Case cases[] = {
        {GS::ObjectState("success", true, "count", 3), 0},
        {GS::ObjectState("success", true), 0},  // a member left out is no violation
        {GS::ObjectState("success", true, "count", "three"), 1},
        {GS::ObjectState("success", 1), 1},
    };
    for (const Case& c : cases) {
        auto owned = std::make_unique<AnswerCommand>(c.answer);
        // Taken before ownership moves to the registry. The pointer is used only within this
        // round, since the next one deletes the registered commands.
        AnswerCommand* command = owned.get();
        host->registries.DeleteCommands();
        host->schemas.Clear();
        ASSERT_TRUE(host->registries.AddCommand(std::move(owned)));
        const Json response = Execute("Test", "Answer");
        EXPECT_EQ(command->violations, c.violations) << response.dump();
        // Compared with the case's own answer, so even an answer that breaks the schema has to
        // arrive unchanged.
        EXPECT_EQ(response, JSON::ToJson(c.answer)) << "the answer reaches the caller either way";
    }
}

TEST_F(OwnCommandTest, RefusedInstallationStopsTheRestAndKeepsTheEarlierOnes)
{
    // How many own commands this build installs, and where to refuse one.
    LoadAddOn();
    const std::vector<std::string> all = InstalledOwnCommands();
    host->UnloadAddOn();
    // Empties the call log; otherwise the installations of the first load would be counted below.
    host->logs.Calls(true);
    // With 31 commands this is 3, so the fourth installation is refused. With only two it would be
    // 1, still the index of an existing command.
    const std::size_t refused = std::min<std::size_t>(3, all.size() - 1);

    // Lets the first three installations through and fails just one. Later ones would succeed if
    // tried, so a short list shows that the add-on itself stopped.
    host->faults.Fail(HostOpId::HostCommandInstall, APIERR_GENERAL, static_cast<Int32>(refused), 1);
    LoadAddOn();
    EXPECT_EQ(host->initializeResult, APIERR_GENERAL);
    const std::vector<std::string> installed = InstalledOwnCommands();
    // With 3 as the index, the commands at 0, 1 and 2 remain.
    EXPECT_EQ(installed, std::vector<std::string>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(refused)));
    // Three accepted installations and the refused one make four calls.
    EXPECT_EQ(Calls("HostCommandInstall").size(), refused + 1) << "nothing is installed after the refusal";
    for (const DevHost::CommandKey& key : host->registries.CommandOrder())
        EXPECT_NE(key.commandNamespace, "OmbravoVexal") << "no general command may follow a refused own one";
    EXPECT_EQ(host->registries.menus.size(), 2u) << "menus and palette stay registered";
    EXPECT_EQ(host->registries.palettes.size(), 1u);
}

}  // namespace
}  // namespace HostTests
