// The general command set as the host sees it after the real hand-shake: what Initialize
// installs, in which order, what it answers when the host refuses some installations or memory
// runs out, and the catalogue the add-on keeps meanwhile.

#include "AllocationLimit.hpp"
#include "HostTestSupport.hpp"

#include "JSONConversion/NlohmannBridge.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace HostTests {
namespace {

// Compares the commands the host ends up with, and the catalogue the add-on reads out, against the
// rows of GeneralCommands.def. TableRows builds the expected side from that table, while the
// host's command order and its catalogue reader give the actual one. The general commands follow
// 31 others of another namespace, and this constant is the offset used to aim a failure at one
// installation. Tests that inject failures stop the loading before Initialize, set the failure,
// and then make the call themselves.
constexpr std::size_t kOwnCommands = 31;

// One command of the table with the group it stands under. The fields have the order in which both
// the table and the catalogue loop fill them.
struct Row {
    std::string group;
    std::string name;
    std::string version;
    std::string description;
};

const std::vector<Row>& TableRows()
{
    // Built on the first call and kept, so references to rows stay valid for the whole run.
    static const std::vector<Row> rows = [] {
        std::vector<Row> table;
        std::string group;
// Both macros must be defined before the include, which expands into statements of this lambda. A
// group line only sets the running name, and the command lines after it take that name, so the
// order in the table decides the group.
#define GENERAL_COMMAND_GROUP(number, name) group = name;
// The command's name is a bare word in the table and is turned into text here; version and
// description are used as given. The definitions are dropped, since the schemas are checked by
// other means.
#define GENERAL_COMMAND(groupNumber, position, name, version, definitions, description) \
    table.push_back(Row{group, #name, version, description});
#include "Vexal/Registration/GeneralCommands.def"
#undef GENERAL_COMMAND
#undef GENERAL_COMMAND_GROUP
        return table;
    }();
    return rows;
}

// A new vector for each call, so that a test can erase the refused names from its copy.
std::vector<std::string> ExpectedGeneralNames()
{
    std::vector<std::string> names;
    for (const Row& row : TableRows())
        names.push_back(row.name);
    return names;
}

class GeneralCommandRegistrationTest : public HostTest {
protected:
    // The catalogue as the add-on reads it out to the host.
    Json Catalogue()
    {
        GS::ObjectState catalogue;
        EXPECT_NE(host->registries.commandCatalogReader, nullptr);
        // The expectation alone would let the null reader be called. A fatal assertion cannot be
        // used in a function that returns a value, hence the plain check.
        if (host->registries.commandCatalogReader == nullptr)
            return Json();
        EXPECT_EQ(host->registries.commandCatalogReader(&catalogue), NoError);
        return JSON::ToJson(catalogue);
    }

    // The groups are flattened in catalogue order, so the result can be compared directly with the
    // names of the table.
    std::vector<std::string> CataloguedNames()
    {
        std::vector<std::string> names;
        // Held in a variable because the loop refers into it; looping over a member of the
        // temporary itself would leave the reference dangling.
        const Json catalogue = Catalogue();
        for (const Json& group : catalogue["groups"])
            for (const Json& entry : group["commands"])
                names.push_back(entry["name"].get<std::string>());
        return names;
    }

    std::vector<std::string> InstalledGeneralNames()
    {
        std::vector<std::string> names;
        // Keeps the order of installation and leaves out the commands of the other namespace.
        for (const DevHost::CommandKey& key : host->registries.CommandOrder())
            if (key.commandNamespace == "OmbravoVexal")
                names.push_back(key.name);
        return names;
    }

    // Loads the add-on up to Initialize, which the test calls itself.
    void LoadUpToInitialize()
    {
        // Stops one step short, so that a test can set its failures between this and
        // CallInitialize and have them strike the installations alone.
        OpenAddOn();
        host->HandOverFunctionTable();
        ASSERT_EQ(host->CallRegisterMenus(), NoError);
    }

    // How many installations come before the general command of that name.
    static Int32 InstallationsBefore(const std::string& name)
    {
        const std::vector<std::string> names = ExpectedGeneralNames();
        // For GetConnectedElements at row 33 this is 31 + 33 = 64: that many installations pass
        // and the next one is hit.
        return static_cast<Int32>(kOwnCommands + (std::find(names.begin(), names.end(), name) - names.begin()));
    }
};

TEST_F(GeneralCommandRegistrationTest, InitializeInstallsAndCataloguesTheWholeTableInOrder)
{
    LoadAddOn();
    EXPECT_EQ(host->initializeResult, NoError);
    const std::vector<DevHost::CommandKey>& order = host->registries.CommandOrder();
    ASSERT_GE(order.size(), kOwnCommands);
    // The first 31 belong to one namespace and the rest to the other, without mixing.
    // InstallationsBefore depends on exactly this order.
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(order[i].commandNamespace, i < kOwnCommands ? "Ombravo" : "OmbravoVexal") << order[i].name;
    EXPECT_EQ(InstalledGeneralNames(), ExpectedGeneralNames());

    const Json catalogue = Catalogue();
    std::vector<std::string> groupNames;
    std::vector<Row> catalogued;
    for (const Json& group : catalogue["groups"]) {
        groupNames.push_back(group["name"].get<std::string>());
        for (const Json& entry : group["commands"])
            catalogued.push_back(Row{groupNames.back(), entry["name"].get<std::string>(), entry["version"].get<std::string>(),
                                     entry["description"].get<std::string>()});
    }
    std::vector<std::string> tableGroups;
    const std::vector<Row>& expected = TableRows();
    // A group name is added when it differs from the one before, which turns the rows into the
    // list of groups. It works because the rows of a group stand together.
    for (const Row& row : expected)
        if (tableGroups.empty() || tableGroups.back() != row.group)
            tableGroups.push_back(row.group);
    // A fixed number, so a row lost from the table is noticed even though both sides of the other
    // comparisons would shrink together. It has to be changed along with the table.
    EXPECT_EQ(expected.size(), 233u);
    EXPECT_EQ(groupNames, tableGroups);
    // Fatal, because the loop below uses the same index for both lists.
    ASSERT_EQ(catalogued.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(catalogued[i].group, expected[i].group);
        EXPECT_EQ(catalogued[i].name, expected[i].name);
        EXPECT_EQ(catalogued[i].version, expected[i].version);
        EXPECT_EQ(catalogued[i].description, expected[i].description);
    }
    const auto entryOf = [&catalogue](const std::string& name) {
        for (const Json& group : catalogue["groups"])
            for (const Json& entry : group["commands"])
                if (entry["name"] == name)
                    return entry;
        return Json();
    };
    // A command without input has no input schema, and one may equally lack a response schema; the
    // two are independent of each other.
    EXPECT_TRUE(entryOf("GetAddOnVersion")["inputSchema"].is_null());
    EXPECT_TRUE(entryOf("GetAddOnVersion")["responseSchema"].is_string());
    EXPECT_TRUE(entryOf("GetNavigatorItemTree")["responseSchema"].is_null());
    EXPECT_TRUE(entryOf("GetNavigatorItemTree")["inputSchema"].is_string());
}

// Refused installations: each code joins the answer of Initialize, and every command after the
// refused ones is installed all the same.
TEST_F(GeneralCommandRegistrationTest, RefusedInstallationsJoinTheAnswerAndStopNothing)
{
    const std::string tenthElementCommand = "GetConnectedElements";
    const std::string later = "CreateWalls";
    // Rows 0 to 23 come first, and 9 more lead to the tenth after them, row 33. If the table is
    // rearranged, this stops the test before its failure is aimed at another command.
    ASSERT_EQ(TableRows()[8 + 16 + 9].name, tenthElementCommand);
    const struct {
        std::vector<std::pair<std::string, GSErrCode>> refusals;
        GSErrCode answer;
    } cases[] = {
        {{{tenthElementCommand, APIERR_GENERAL}}, APIERR_GENERAL},
        {{{tenthElementCommand, APIERR_BADPARS}, {later, APIERR_GENERAL}}, APIERR_BADPARS | APIERR_GENERAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusals.size());
        // The old host is destroyed before the new one is made, so the two do not exist together,
        // and the installation counts start again from zero.
        host.reset();
        host = std::make_unique<DevHost::Host>(options);
        LoadUpToInitialize();
        // The failures are added to one another, each for a single installation. Both counts come
        // from the full table, so a refused attempt still counts as one for the command that
        // follows.
        for (const auto& [name, code] : c.refusals)
            host->faults.FailAlso(HostOpId::HostCommandInstall, code, InstallationsBefore(name), 1);
        EXPECT_EQ(host->CallInitialize(), c.answer);
        std::vector<std::string> expected = ExpectedGeneralNames();
        for (const auto& refusal : c.refusals)
            expected.erase(std::find(expected.begin(), expected.end(), refusal.first));
        EXPECT_EQ(InstalledGeneralNames(), expected);
        // The catalogue does not depend on what the host accepted, so it is compared with the
        // complete list and not with the shortened one.
        EXPECT_EQ(CataloguedNames(), ExpectedGeneralNames()) << "a refused command stays catalogued";
    }
    const std::vector<std::string> all = ExpectedGeneralNames();
    const auto tenth = std::find(all.begin(), all.end(), tenthElementCommand);
    // 233 rows less the 33 before it and the command itself leave 199.
    EXPECT_EQ(static_cast<std::size_t>(all.end() - tenth - 1), 199u) << "the commands after the tenth";
}

// The longest schema text of the set cannot be made: its command is catalogued without it and
// not installed, the answer says that memory ran out, and every other command is installed.
TEST_F(GeneralCommandRegistrationTest, ASchemaTextThatCannotBeMadeLeavesItsEntryWithoutIt)
{
#ifdef _WIN32
    GTEST_SKIP() << "the add-on's allocations do not pass through this program's allocation functions";
#endif
    // The first loading is there only to measure: it finds the longest schema text, so that the
    // second can refuse memory of just that size.
    LoadAddOn();
    std::string longestOwner;
    std::string longestKind;
    std::size_t longest = 0;
    const Json whole = Catalogue();
    for (const Json& group : whole["groups"])
        for (const Json& entry : group["commands"])
            for (const char* kind : {"inputSchema", "responseSchema"})
                if (entry[kind].is_string() && entry[kind].get<std::string>().size() > longest) {
                    longest = entry[kind].get<std::string>().size();
                    longestOwner = entry["name"].get<std::string>();
                    longestKind = kind;
                }
    // With nothing found, the refused size would be that of a lone terminating unit and would say
    // nothing about schemas.
    ASSERT_GT(longest, 0u);
    // Initialize has to run again from the start, now with the refusal in place, so the add-on is
    // unloaded and taken through the hand-shake once more.
    host->UnloadAddOn();

    LoadUpToInitialize();
    // The counter runs on for the whole program, so only its growth shows that the refusal was
    // met.
    const std::size_t refusedBefore = ScopedAllocationLimit::Refusals();
    GSErrCode answer = NoError;
    {
        // The text is kept as UTF-16 units with a terminating one; the schemas are ASCII.
        ScopedAllocationRefusal refusal((longest + 1) * sizeof(char16_t));
        // A text of 1000 characters would need 1001 * 2 = 2002 bytes. The refusal ends with the
        // block, so reading the catalogue afterwards is not disturbed by it.
        answer = host->CallInitialize();
    }
    ASSERT_GT(ScopedAllocationLimit::Refusals(), refusedBefore) << "the text of " << longestOwner << " was made after all";
    EXPECT_EQ(answer, APIERR_MEMFULL);
    std::vector<std::string> expected = ExpectedGeneralNames();
    expected.erase(std::find(expected.begin(), expected.end(), longestOwner));
    EXPECT_EQ(InstalledGeneralNames(), expected);
    EXPECT_EQ(CataloguedNames(), ExpectedGeneralNames());
    const Json starved = Catalogue();
    for (const Json& group : starved["groups"])
        for (const Json& entry : group["commands"])
            if (entry["name"] == longestOwner) {
                // Only the text that could not be made is absent; the entry keeps its name and its
                // version.
                EXPECT_TRUE(entry[longestKind].is_null()) << longestKind;
                EXPECT_FALSE(entry["version"].get<std::string>().empty());
            }
}

}  // namespace
}  // namespace HostTests
