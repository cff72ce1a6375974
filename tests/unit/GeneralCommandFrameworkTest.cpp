// The general command set's frame: the command table, the command base as every written class
// answers it, the common schema definitions resource, the result builders and registration.

#include "AddOnWithHost.hpp"

#include "JSONConversion/JSONConversion.hpp"
#include "RS/Resources.hpp"
#include "Vexal/Framework/CommandCatalog.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/SchemaDefinitions.hpp"
#include "Vexal/Registration/AllCommandClasses.hpp"
#include "Vexal/Registration/RegisterCatalogedCommand.hpp"
#include "Vexal/Registration/RegisterGeneralCommands.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>

namespace {

struct TableRow {
    int group;
    int position;
    std::string name;
    std::string version;
    bool common;
    std::string description;
    // Makes the row's command object; empty while its class is not written.
    std::function<std::unique_ptr<CommandBase>()> make;
};

template <typename Row>
std::function<std::unique_ptr<CommandBase>()> MakerOf()
{
    using Command = typename GeneralCommandClass<Row>::type;
    if constexpr (std::is_void_v<Command>)
        return {};
    else
        return [] { return std::unique_ptr<CommandBase>(new Command()); };
}

const std::vector<TableRow>& Rows()
{
    static const std::vector<TableRow> rows = {
#define GENERAL_COMMAND_GROUP(number, name)
#define GENERAL_COMMAND(group, position, name, version, definitions, description) \
    {group, position, #name, version, std::string(#definitions) == "Common", description, MakerOf<GeneralCommandRows::name>()},
#include "Vexal/Registration/GeneralCommands.def"
#undef GENERAL_COMMAND
#undef GENERAL_COMMAND_GROUP
    };
    return rows;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

void CollectReferences(const nlohmann::json& value, std::vector<std::string>& references)
{
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            if (key == "$ref" && member.is_string())
                references.push_back(member.get<std::string>());
            else
                CollectReferences(member, references);
        }
    } else if (value.is_array()) {
        for (const auto& item : value)
            CollectReferences(item, references);
    }
}

TEST(GeneralCommandTableTest, HoldsEveryCommandOfEveryGroupInOrder)
{
    const std::vector<int> groupSizes = {8, 16, 65, 5, 10, 10, 6, 25, 5, 4, 4, 28, 10, 5, 11, 9, 9, 3};
    std::vector<int> sizes;
    std::set<std::string> names;
    int withoutCommon = 0;
    for (const TableRow& row : Rows()) {
        if (row.group > static_cast<int>(sizes.size()))
            sizes.push_back(0);
        ASSERT_EQ(row.group, static_cast<int>(sizes.size())) << row.name;
        EXPECT_EQ(row.position, ++sizes.back()) << row.name;
        EXPECT_TRUE(names.insert(row.name).second) << row.name << " is listed twice";
        EXPECT_FALSE(row.description.empty()) << row.name;
        withoutCommon += row.common ? 0 : 1;
    }
    EXPECT_EQ(sizes, groupSizes);
    EXPECT_EQ(Rows().size(), 233u);
    EXPECT_EQ(withoutCommon, 18);
    EXPECT_EQ(std::max_element(Rows().begin(), Rows().end(), [](const auto& a, const auto& b) { return a.version < b.version; })->version,
              "1.5.8");
}

// Lists the rows whose classes are still to be written; it fails only on a malformed table.
TEST(GeneralCommandTableTest, ListsTheRowsStillPending)
{
    std::vector<std::string> pending;
    for (const TableRow& row : Rows())
        if (!row.make)
            pending.push_back(row.name);
    std::cout << "general commands written: " << Rows().size() - pending.size() << " of " << Rows().size() << "; pending:";
    for (const std::string& name : pending)
        std::cout << ' ' << name;
    std::cout << '\n';
    RecordProperty("pending", static_cast<int>(pending.size()));
}

TEST(GeneralCommandTableTest, EveryWrittenClassAnswersAsTheFamilyAndItsRowSay)
{
    const nlohmann::json definitions = nlohmann::json::parse(ReadFile(OMBRAVO_SCHEMA_DEFINITIONS_PATH));
    for (const TableRow& row : Rows()) {
        if (!row.make)
            continue;
        SCOPED_TRACE(row.name);
        const std::unique_ptr<CommandBase> command = row.make();
        const std::string expectedName = row.name;
        EXPECT_EQ(command->GetCommandName().ToStdString(), expectedName);
        EXPECT_EQ(command->GetCommandNamespace().ToStdString(), "OmbravoVexal");
        EXPECT_EQ(command->GetExecutionMode(), 1);
        EXPECT_FALSE(command->ShowsProcessWindow());
        EXPECT_FALSE(command->GetCheckedResponseSchema().has_value());
        EXPECT_EQ(command->GetDefinitionsDocument().has_value(), row.common);
        for (const auto& schema : {command->GetInputSchema(), command->GetDocumentedResponseSchema()}) {
            if (!schema.has_value())
                continue;
            const nlohmann::json parsed = nlohmann::json::parse(schema->ToUtf8());
            std::vector<std::string> references;
            CollectReferences(parsed, references);
            for (const std::string& reference : references) {
                ASSERT_EQ(reference.rfind("#/", 0), 0u) << reference;
                EXPECT_TRUE(definitions.contains(reference.substr(2))) << reference << " names no definition";
            }
        }
        if (!row.common && command->GetInputSchema().has_value()) {
            EXPECT_EQ(command->GetInputSchema()->ToUtf8().find("$ref"), std::string::npos) << "its input schema stands alone";
        }
    }
}

TEST(CommonSchemaDefinitionsTest, IsExactlyTheDocumentAndReadOnce)
{
    std::string expected = ReadFile(OMBRAVO_SCHEMA_DEFINITIONS_PATH);
    std::string withCrLf;
    for (char c : expected) {
        if (c == '\n')
            withCrLf += '\r';
        withCrLf += c;
    }
    const GS::UniString& first = GetCommonSchemaDefinitions();
    const Int64 loadsAfterFirst = RSGetLoadCount();
    const GS::UniString& second = GetCommonSchemaDefinitions();
    EXPECT_EQ(RSGetLoadCount(), loadsAfterFirst) << "the resource is read once";
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.ToUtf8(), withCrLf) << "no length field, no terminator";
    const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(first.ToUtf8());
    EXPECT_EQ(parsed.size(), 335u);
    EXPECT_EQ(parsed.begin().key(), "Elements");
}

TEST(ResultBuildersTest, ShapesAndMemberOrder)
{
    struct Case {
        GS::ObjectState built;
        const char* json;
    };
    const Case cases[] = {
        {CreateErrorResponse(static_cast<GSErrCode>(0x81060068), GS::UniString("x")), R"({"error":{"code":-2130313112,"message":"x"}})"},
        {CreateFailedExecutionResult(static_cast<GSErrCode>(0x81060068), GS::UniString("x")),
         R"({"error":{"code":-2130313112,"message":"x"},"success":false})"},
        {CreateSuccessfulExecutionResult(), R"({"success":true})"},
        {CreateIdObjectState("attributeId", APIGuidFromString("d5d16dd4-093f-4674-895d-410d634d8c7e")),
         R"({"attributeId":{"guid":"D5D16DD4-093F-4674-895D-410D634D8C7E"}})"},
        {CreateIdObjectState("elementId", APINULLGuid), R"({"elementId":{"guid":"00000000-0000-0000-0000-000000000000"}})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JSON::SerializeObjectState(c.built), c.json);
}

class RegistrationTest : public AddOnWithHostTest {
protected:
    void SetUp() override
    {
        AddOnWithHostTest::SetUp();
        CommandCatalog.clear();
    }
    void TearDown() override
    {
        CommandCatalog.clear();
        AddOnWithHostTest::TearDown();
    }

    std::vector<std::string> WrittenNames()
    {
        std::vector<std::string> names;
        for (const TableRow& row : Rows())
            if (row.make)
                names.push_back(row.name);
        return names;
    }
};

TEST_F(RegistrationTest, InstallsEveryWrittenClassAndCataloguesIt)
{
    EXPECT_EQ(RegisterGeneralCommands(), NoError);
    std::vector<std::string> installed;
    for (const DevHost::CommandKey& key : host->registries.CommandOrder()) {
        EXPECT_EQ(key.commandNamespace, "OmbravoVexal");
        installed.push_back(key.name);
    }
    EXPECT_EQ(installed, WrittenNames());
    ASSERT_EQ(CommandCatalog.size(), 18u);
    EXPECT_EQ(CommandCatalog.front().name.ToUtf8(), "Application Commands");
    std::vector<std::string> catalogued;
    for (const CommandCatalogGroup& group : CommandCatalog)
        for (const CommandCatalogEntry& entry : group.entries)
            catalogued.push_back(entry.name.ToUtf8());
    EXPECT_EQ(catalogued, WrittenNames());
    const CommandCatalogEntry& version = CommandCatalog.front().entries.front();
    EXPECT_EQ(version.name.ToUtf8(), "GetAddOnVersion");
    EXPECT_EQ(version.version.ToUtf8(), "0.1.0");
    EXPECT_EQ(version.description.ToUtf8(), "Retrieves the version of the Vexal Additional JSON Commands Add-On.");
    EXPECT_FALSE(version.inputSchema.has_value());
    EXPECT_TRUE(version.responseSchema.has_value());
}

// Notes which of its descriptions the registration asks for, in order.
class QuestionedCommand : public CommandBase {
public:
    QuestionedCommand() : CommandBase(1) {}
    GS::String GetCommandName() const override { return Ask("name", GS::String("Questioned")); }
    GS::Optional<GS::UniString> GetInputSchema() const override { return Ask("input", GS::Optional<GS::UniString>{}); }
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override
    {
        return Ask("response", GS::Optional<GS::UniString>(GS::UniString("{}")));
    }
    GS::ObjectState Execute(const GS::ObjectState&, GS::ProcessControl&) const override { return {}; }

    static std::vector<std::string> questions;

private:
    template <typename Answer>
    static Answer Ask(const char* question, Answer answer)
    {
        questions.push_back(question);
        return answer;
    }
};

std::vector<std::string> QuestionedCommand::questions;

TEST_F(RegistrationTest, AsksResponseSchemaThenInputSchemaThenName)
{
    QuestionedCommand::questions.clear();
    CommandCatalogGroup group(GS::UniString("Questions"));
    EXPECT_EQ(RegisterCatalogedCommand<QuestionedCommand>(group, GS::UniString("1.0.0"), GS::UniString("Answers questions.")), NoError);
    // What the host asks while it installs the command comes after.
    const std::vector<std::string>& asked = QuestionedCommand::questions;
    ASSERT_GE(asked.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(asked.begin(), asked.begin() + 3), (std::vector<std::string>{"response", "input", "name"}));
    ASSERT_EQ(group.entries.size(), 1u);
    EXPECT_EQ(group.entries[0].name.ToUtf8(), "Questioned");
    EXPECT_FALSE(group.entries[0].inputSchema.has_value());
    EXPECT_EQ(group.entries[0].responseSchema, GS::Optional<GS::UniString>(GS::UniString("{}")));
}

TEST_F(RegistrationTest, RefusedInstallationsAreCombinedAndStopNothing)
{
    const std::size_t written = WrittenNames().size();
    ASSERT_GE(written, 2u);
    host->faults.Fail(HostOpId::HostCommandInstall, APIERR_BADPARS, 0, 1);
    EXPECT_EQ(RegisterGeneralCommands(), APIERR_BADPARS);
    EXPECT_EQ(host->registries.CommandOrder().size(), written - 1) << "the others are installed after the refusal";
    std::size_t catalogued = 0;
    for (const CommandCatalogGroup& group : CommandCatalog)
        catalogued += group.entries.size();
    EXPECT_EQ(catalogued, written) << "a refused command stays in the catalogue";
}

TEST_F(RegistrationTest, TwoDifferentRefusalsGiveTheirBitwiseOr)
{
    ASSERT_GE(WrittenNames().size(), 2u);
    // The first installation is refused with one code; a second, made to fail by a name that is
    // already taken, with another.
    host->faults.Fail(HostOpId::HostCommandInstall, APIERR_BADPARS, 0, 1);
    auto taken = WrittenNames();
    const TableRow& second = *std::find_if(Rows().begin(), Rows().end(), [&](const TableRow& r) { return r.name == taken[1]; });
    ASSERT_TRUE(host->registries.AddCommand(second.make()));
    EXPECT_EQ(RegisterGeneralCommands(), APIERR_BADPARS | APIERR_NAMEALREADYUSED);
}

TEST_F(RegistrationTest, HostWithoutInstallationDeletesEveryObject)
{
    const std::vector<HostFunction> empty(HostInterface::HostFunctionTableSize(), nullptr);
    HostInterface::AdoptHostFunctionTable(empty.data());
    EXPECT_EQ(RegisterGeneralCommands(), APIERR_NOTOFFERED);
    EXPECT_TRUE(host->registries.CommandOrder().empty());
    EXPECT_EQ(CommandCatalog.size(), 18u);
}

}  // namespace
