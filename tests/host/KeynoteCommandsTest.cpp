// The keynote commands in-process: what they answer fits the definitions their documented answers
// name, the project file keeps the keynote tree as it was made, and a keynote label's text goes
// into whatever memo the label tool's defaults hand out without writing past it.

#include "ProjectCommandsSupport.hpp"

#include "JSONConversion/NlohmannBridge.hpp"
#include "server/SchemaCheck.hpp"

#include <fstream>
#include <functional>
#include <sstream>

namespace HostTests {
namespace {

// Checks the keynote commands from three sides: the shape of their answers, the project they leave
// behind and the memo of the labels they create. For the shape, an answer is turned into an
// ObjectState and given to the host's schema checker together with DefinitionCheck, a command that
// exists only to name one definition and is never run. The tests of the fixture are skipped where
// the host has no keynotes, while the test of malformed trees only reads project files and runs in
// every build.
constexpr bool kKeynotesOffered = OMBRAVO_HOST_VERSION >= 28;
const char* const kGeneralNote = "6A1F3C20-5B4D-4E6F-9A8B-7C6D5E4F3A33";
// A folder, whereas kGeneralNote is an item. The tests also use each in the other's place to get
// an entry that names nothing of the wanted kind.
const char* const kMasonry = "6A1F3C20-5B4D-4E6F-9A8B-7C6D5E4F3A21";

std::string DefinitionsText()
{
    // Read in binary so that the bytes arrive unchanged; they are taken as UTF-8 later. A file
    // that cannot be opened gives an empty text.
    std::ifstream file(OMBRAVO_SCHEMA_DEFINITIONS_PATH, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A command whose checked answer is {"value": one definition of the common schema definitions}.
class DefinitionCheck : public API_AddOnCommand {
public:
    explicit DefinitionCheck(const std::string& definition) : definition_(definition) {}
    GS::String GetCommandName() const override { return "DefinitionCheck"; }
    GS::String GetCommandNamespace() const override { return "Test"; }
    GS::Optional<GS::UniString> GetDefinitionsDocument() const override
    {
        // Read once and kept for all later checks, since a new command object is made for each
        // value.
        static const std::string definitions = DefinitionsText();
        return GS::UniString(definitions.c_str(), CC_UTF8);
    }
    GS::Optional<GS::UniString> GetInputSchema() const override { return {}; }
    GS::Optional<GS::UniString> GetCheckedResponseSchema() const override
    {
        // An answer has to be an object, but many definitions describe lists, so the value is
        // wrapped in one required member. The definition's name goes into the reference as it is
        // and must be a member at the top of the definitions document.
        const std::string schema = R"({"type": "object", "properties": {"value": {"$ref": "#/)" + definition_ +
                                   R"("}}, "required": ["value"], "additionalProperties": false})";
        return GS::UniString(schema.c_str(), CC_UTF8);
    }
    Int32 GetExecutionMode() const override { return 1; }
    bool ShowsProcessWindow() const override { return false; }
    // Left empty because the checker is handed a finished answer instead of running the command.
    GS::ObjectState Execute(const GS::ObjectState&, GS::ProcessControl&) const override { return {}; }
    void ReportSchemaViolation(const GS::ObjectState&) const override {}

private:
    std::string definition_;
};

bool FitsDefinition(const Json& value, const std::string& definition)
{
    // The value takes the same form in which a command answers, so the check sees what the host
    // would see. A value that cannot be converted fails the test by itself.
    GS::ObjectState answer;
    EXPECT_TRUE(JSON::ToObjectState(Json{{"value", value}}, answer));
    DefinitionCheck command(definition);
    DevHost::SchemaChecker checker;
    return checker.ResponseMatches(command, answer);
}

Json ItemId(const std::string& guid)
{
    return {{"keynoteItemId", {{"guid", guid}}}};
}

Json FolderId(const std::string& guid)
{
    return {{"keynoteFolderId", {{"guid", guid}}}};
}

class KeynoteCommandsTest : public ProjectCommandsTest {
protected:
    void SetUp() override
    {
        // The base is set up even when the test is then skipped, because TearDown runs in either
        // case. A skip in SetUp keeps the test body from running.
        ProjectCommandsTest::SetUp();
        if (!kKeynotesOffered)
            GTEST_SKIP() << "Archicad 27 has no keynote interface";
    }

    // Counts the labels of the whole project, so a label left behind by a failed command shows up
    // wherever it was placed.
    std::size_t LabelCount()
    {
        std::size_t count = 0;
        for (const HostModel::Element& element : host->project.elements.All())
            count += element.record.header.typeID == API_LabelID ? 1 : 0;
        return count;
    }
};

TEST_F(KeynoteCommandsTest, AnswersFitTheDefinitionsTheirDocumentedAnswersName)
{
    const Json label = {{"keynoteItemId", {{"guid", kGeneralNote}}}, {"position", {{"x", 1.0}, {"y", 2.0}}}};
    // The cases run in this order on one project and keep their changes, so the deletions come
    // after the cases that read and modify the same keynotes. Most lists pair a usable entry with
    // one that must fail, so that both forms of an "OrErrors" definition can occur. The last case
    // lacks its list altogether and is answered by a single error.
    const struct {
        const char* command;
        Json parameters;
        const char* member;  // null: the whole answer
        const char* definition;
    } cases[] = {
        {"GetKeynoteTree", Json::object(), "foldersInRoot", "KeynoteFolderDetails"},
        {"GetKeynoteAutoTexts", {{"keynoteItems", {ItemId(kGeneralNote), ItemId(kMasonry)}}}, "autoTexts", "KeynoteAutoTextTokensOrErrors"},
        {"CreateKeynoteFolders", {{"foldersData", {{{"key", "A"}, {"title", "B"}}, {{"key", "A"}}}}}, "keynoteFolderIdsOrErrors",
         "KeynoteFolderIdsOrErrors"},
        {"CreateKeynoteItems", {{"itemsData", {{{"key", "A"}, {"title", "B"}}, Json::object()}}}, "keynoteItemIdsOrErrors",
         "KeynoteItemIdsOrErrors"},
        {"ModifyKeynoteFolders", {{"foldersData", {FolderId(kMasonry), FolderId(kGeneralNote)}}}, "executionResults", "ExecutionResults"},
        {"ModifyKeynoteItems", {{"itemsData", {ItemId(kGeneralNote), ItemId(kMasonry)}}}, "executionResults", "ExecutionResults"},
        {"DeleteKeynoteItems", {{"keynoteItemIds", {ItemId(kGeneralNote), ItemId(kGeneralNote)}}}, "executionResults", "ExecutionResults"},
        {"DeleteKeynoteFolders", {{"keynoteFolderIds", {FolderId(kMasonry), Json::object()}}}, "executionResults", "ExecutionResults"},
        {"CreateKeynoteLabels", {{"labelsData", {label, Json::object()}}}, "elements", "ElementIdsOrErrors"},
        {"CreateKeynoteLabels", Json::object(), nullptr, "ErrorItem"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const Json answer = Run(c.command, c.parameters);
        // Handled first because the steps below look the member up and make a std::string of it,
        // neither of which may be done with a null pointer.
        if (c.member == nullptr) {
            EXPECT_TRUE(FitsDefinition(answer, c.definition)) << answer.dump();
            continue;
        }
        // The answer is const, and reading a member it lacks is undefined there, so the test has
        // to stop here.
        ASSERT_TRUE(answer.contains(c.member)) << answer.dump();
        // Counting the members finds any that the definitions do not name; only the tree answers
        // two, its folders and its items.
        EXPECT_EQ(answer.size(), c.command == std::string("GetKeynoteTree") ? 2u : 1u) << answer.dump();
        if (c.member == std::string("foldersInRoot")) {
            // The definition describes one folder, not the list, so the entries are checked one by
            // one, and the items against a definition of their own.
            for (const Json& folder : answer[c.member])
                EXPECT_TRUE(FitsDefinition(folder, c.definition)) << folder.dump();
            for (const Json& item : answer["itemsInRoot"])
                EXPECT_TRUE(FitsDefinition(item, "KeynoteItemDetails")) << item.dump();
            continue;
        }
        EXPECT_TRUE(FitsDefinition(answer[c.member], c.definition)) << answer.dump();
    }
}

TEST_F(KeynoteCommandsTest, TheProjectFileKeepsTheTreeAsMade)
{
    // Uses a title beyond ASCII and a parent below the root, so that both the encoding and the
    // nesting have to survive the file.
    ASSERT_EQ(Run("CreateKeynoteItems", {{"itemsData", {{{"key", "N2"}, {"title", "Ünïcode"}, {"parentFolderId", {{"guid", kMasonry}}}}}}})
                  .at("keynoteItemIdsOrErrors")
                  .size(),
              1u);
    const Json written = HostModel::ProjectToJson(host->project);
    HostModel::Project reread;
    std::string error;
    ASSERT_TRUE(HostModel::ProjectFromJson(written, reread, error)) << error;
    EXPECT_EQ(HostModel::ProjectToJson(reread)["keynotes"], written["keynotes"]);
    // Masonry is the first folder of the root, and a new item is added at the end of its folder.
    const HostModel::KeynoteItem& made = reread.keynotes.Root().folders[0].items.back();
    EXPECT_EQ(made.title, "Ünïcode");
    EXPECT_EQ(made.autoTextTokens, HostModel::DefaultKeynoteTokens(made.guid)) << "the tokens the host gave it";
}

// The project file keeps a keynote tree in every build, whether its host offers keynotes or not.
TEST(KeynoteProjectFileTest, AMalformedKeynoteTreeIsRefusedWithTheReason)
{
    const Json sample = HostModel::ProjectToJson(HostModel::SampleProject());
    // Folders and items share one set of identifiers, which is why an item with a folder's guid is
    // refused. Positions in the messages count from 1 and name the whole path: folders[0] within
    // folders[0] is "folder 1, folder 1".
    const struct {
        const char* what;
        std::function<void(Json&)> change;
        const char* message;
    } cases[] = {
        {"a guid twice", [](Json& p) { p["keynotes"]["items"][0]["guid"] = kMasonry; },
         "The keynotes' root folder, item 1 repeats the identifier of another keynote folder or item."},
        {"a key that is a number", [](Json& p) { p["keynotes"]["folders"][0]["folders"][0]["key"] = 4; },
         "The keynotes' root folder, folder 1, folder 1 needs a \"guid\" and the texts \"key\", \"title\" and \"reference\"."},
        {"folders that are no list", [](Json& p) { p["keynotes"]["folders"] = Json::object(); },
         "The keynotes' root folder has \"folders\" or \"items\" that are not lists."},
        {"an item without guid", [](Json& p) { p["keynotes"]["items"][0].erase("guid"); },
         "The keynotes' root folder, item 1 needs a \"guid\" and the texts \"key\", \"title\", \"description\" and \"reference\"."},
        {"a token that is no text", [](Json& p) { p["keynotes"]["items"][0]["autoTextTokens"]["title"] = Json::array(); },
         "The keynotes' root folder, item 1 has \"autoTextTokens\" that are not texts of \"key\", \"title\", \"description\" and "
         "\"reference\"."},
        {"no root folder", [](Json& p) { p["keynotes"] = Json::array(); },
         "The keynotes' root folder needs a \"guid\" and the texts \"key\", \"title\" and \"reference\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so the mistakes do not add up.
        Json document = sample;
        c.change(document);
        EXPECT_EQ(ProjectFileRefusal(document), c.message);
    }
}

// The label tool's defaults may hand out paragraphs of their own, or none: the first paragraph
// and its first run get the text's length, what is missing is added, the rest stays.
TEST_F(KeynoteCommandsTest, ALabelsTextGoesIntoTheDefaultsMemoWithoutWritingPastIt)
{
    const Json label = {{"labelsData", {{{"keynoteItemId", {{"guid", kGeneralNote}}}, {"position", {{"x", 0.0}, {"y", 0.0}}},
                                         {"contentFields", {"Key"}}}}}};
    // The label asks for the field "Key" alone, so its whole text is the first of the note's
    // tokens.
    const std::string token = HostModel::DefaultKeynoteTokens(GSGuid2APIGuid([] {
                                  GS::Guid guid;
                                  guid.ConvertFromString(kGeneralNote);
                                  return guid;
                              }()))[0];
    // Counts bytes of UTF-8, while the memo's text is UTF-16; the two agree only as long as the
    // token is plain ASCII.
    const Int32 length = static_cast<Int32>(token.size());
    // Its range of 7 is the number to look for below: a run that still has it was left alone.
    const API_RunType styled{0, 7, 3, 0, 2, 0, 4.0};
    // In the last case the first paragraph's range goes from 3 to the text's length and its first
    // run from 7 to the same length, while its second run keeps 7. The second paragraph keeps its
    // range of 2 and its run of 7. In the other two cases the missing paragraph or run is created
    // with the full length.
    const struct {
        const char* what;
        std::vector<HostModel::Paragraph> defaults;
        std::vector<std::pair<Int32, std::vector<Int32>>> expected;  // per paragraph: its range, its runs' ranges
    } cases[] = {
        {"no paragraph", {}, {{length, {length}}}},
        {"a paragraph without runs", {HostModel::Paragraph{0, 3, 0, {}, {}, {}}}, {{length, {length}}}},
        {"two paragraphs, two runs", {HostModel::Paragraph{0, 3, 0, {}, {styled, styled}, {}}, HostModel::Paragraph{0, 2, 0, {}, {styled}, {}}},
         {{length, {length, 7}}, {2, {7}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from the sample again, so neither the defaults nor the label of the previous case
        // remain.
        host->ReplaceProject(HostModel::SampleProject());
        HostModel::Element defaults = host->project.toolDefaults.Of(API_LabelID);
        defaults.memo.paragraphs = c.defaults;
        // The old text must be replaced completely; any x left over would show in the comparison
        // below.
        defaults.memo.textContent = std::u16string(7, u'x');
        host->project.toolDefaults.Set(defaults);

        const Json answer = Run("CreateKeynoteLabels", label);
        ASSERT_TRUE(answer["elements"][0].contains("elementId")) << answer.dump();
        GS::Guid guid;
        ASSERT_TRUE(guid.ConvertFromString(answer["elements"][0]["elementId"]["guid"].get<std::string>().c_str()));
        const HostModel::Element* made = host->project.elements.Find(GSGuid2APIGuid(guid));
        // Find answers a pointer that the following lines dereference, so the test stops when the
        // label is not in the project.
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->memo.textContent, GS::Utf8ToUtf16(token));
        EXPECT_TRUE(made->record.label.text.paragraphsInMemo);
        // Gathers just the ranges, in the order of the memo, to compare them with the expected
        // pairs.
        std::vector<std::pair<Int32, std::vector<Int32>>> ranges;
        for (const HostModel::Paragraph& paragraph : made->memo.paragraphs) {
            std::vector<Int32> runs;
            for (const API_RunType& run : paragraph.runs)
                runs.push_back(run.range);
            ranges.emplace_back(paragraph.range, runs);
        }
        EXPECT_EQ(ranges, c.expected);
    }
}

TEST_F(KeynoteCommandsTest, ARefusedLabelGivesBackItsMemo)
{
    const Json label = {{"labelsData", {{{"keynoteItemId", {{"guid", kGeneralNote}}}, {"position", {{"x", 0.0}, {"y", 0.0}}}}}}};
    // Taken before both attempts, so that one comparison at the end covers the two of them.
    const std::size_t labels = LabelCount();
    // Fails at the first step, before there are any defaults to build the label from.
    Fail(HostOpId::HostElementDefaultsGet);
    EXPECT_EQ(Run("CreateKeynoteLabels", label), (Json{{"elements", {ErrorObject(kInjected, "Failed to get the default label.")}}}));
    // Fails at the last step, when the memo has already been filled, which is where a handle is
    // most easily left behind. The first fault has been used up by then, or the answer would name
    // the default label again.
    Fail(HostOpId::HostElementCreate);
    EXPECT_EQ(Run("CreateKeynoteLabels", label), (Json{{"elements", {ErrorObject(kInjected, "Failed to create the label.")}}}));
    EXPECT_EQ(LabelCount(), labels);
    // The fixture checks that no memo handle is left behind.
}

}  // namespace
}  // namespace HostTests
