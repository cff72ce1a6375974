// The classification commands run in-process against the host's classification store: systems
// and item trees made in order, items placed under parents and before siblings, deletions that
// take subtrees and classifications with them, elements classified and read back, and every
// failure kept in its own entry. The host's input check is off where a test needs requests the
// schemas would refuse to reach the add-on's own checks.

#include "HostTestSupport.hpp"

#include <functional>
#include <iterator>

namespace HostTests {
namespace {

constexpr GSErrCode kBadParameters = APIERR_BADPARS;

std::string GuidText(const API_Guid& guid)
{
    return APIGuid2GSGuid(guid).ToString().ToStdString();
}

Json IdOf(const API_Guid& guid)
{
    return {{"guid", GuidText(guid)}};
}

const Json kSuccess = {{"success", true}};

Json Failed(GSErrCode code, const char* message)
{
    return {{"error", {{"code", code}, {"message", message}}}, {"success", false}};
}

Json ErrorItem(GSErrCode code, const char* message)
{
    return {{"error", {{"code", code}, {"message", message}}}};
}

Json Results(std::initializer_list<Json> results)
{
    Json list = Json::array();
    for (const Json& result : results)
        list.push_back(result);
    return {{"executionResults", list}};
}

Json Item(const char* id, Json children = Json::array())
{
    Json item = {{"id", id}, {"name", std::string("Name of ") + id}, {"description", std::string("About ") + id}};
    if (!children.empty())
        item["children"] = children;
    return item;
}

Json System(const char* name, const char* version, const char* date, Json items)
{
    return {{"classificationSystem", {{"name", name}, {"description", "A system"}, {"source", "Tests"}, {"version", version}, {"date", date}}},
            {"classificationItems", items}};
}

// The ids of a tree, depth first, each followed by its children in brackets.
std::string TreeText(const HostModel::ClassificationItems& items)
{
    std::string text;
    for (const HostModel::ClassificationItem& item : items) {
        text += (text.empty() ? "" : " ") + item.id;
        if (!item.children.empty())
            text += "(" + TreeText(item.children) + ")";
    }
    return text;
}

class ClassificationCommandsTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        LoadAddOn();
        host->logs.UndoSteps(true);
    }

    Json Run(const std::string& name, const Json& parameters) { return Execute("OmbravoVexal", name, parameters); }

    const HostModel::ClassificationSystem* SystemNamed(const std::string& name)
    {
        for (const HostModel::ClassificationSystem& system : host->project.classifications.Systems())
            if (system.name == name)
                return &system;
        return nullptr;
    }

    API_Guid ItemGuid(const std::string& id)
    {
        API_Guid found{};
        const std::function<void(const HostModel::ClassificationItems&)> walk = [&](const auto& items) {
            for (const HostModel::ClassificationItem& item : items) {
                if (item.id == id)
                    found = item.guid;
                walk(item.children);
            }
        };
        for (const HostModel::ClassificationSystem& system : host->project.classifications.Systems())
            walk(system.items);
        return found;
    }

    API_Guid ElementGuid(const std::string& elementId)
    {
        for (const HostModel::Element& element : host->project.elements.All())
            if (element.elementId == elementId)
                return element.record.header.guid;
        ADD_FAILURE() << "the sample has no element " << elementId;
        return APINULLGuid;
    }

    // Two systems: "Uniclass" with A (B, C) and D, "Omniclass" with P and Q.
    void MakeTwoSystems()
    {
        const Json answer = Run("CreateClassificationSystems",
                                {{"classificationSystemsWithItems",
                                  {System("Uniclass", "2015", "2024-03-15", {Item("A", {Item("B"), Item("C")}), Item("D")}),
                                   System("Omniclass", "2", "2019-01-01", {Item("P"), Item("Q")})}}});
        ASSERT_EQ(answer, Results({kSuccess, kSuccess}));
        host->logs.UndoSteps(true);
    }

    API_Guid SystemGuid(const std::string& name) { return SystemNamed(name) ? SystemNamed(name)->guid : APINULLGuid; }
};

TEST_F(ClassificationCommandsTest, SystemsAreMadeWithTheirItemTreesInOrderInOneUndoStep)
{
    const std::size_t sampleSystems = host->project.classifications.Systems().size();
    const Json answer = Run("CreateClassificationSystems",
                            {{"classificationSystemsWithItems",
                              {System("Uniclass", "2015", "2024-03-15", {Item("A", {Item("B"), Item("C")}), Item("D")}),
                               System("Empty", "1", "2020-01-02", Json::array()),
                               System("Uniclass", "2015", "2025-01-01", Json::array()),
                               System("Broken", "1", "2021-06-30", {Item("X"), Item("Y", {Item("Z"), Item("X"), Item("W")}), Item("V")})}}});
    EXPECT_EQ(answer, Results({kSuccess, kSuccess, Failed(APIERR_NAMEALREADYUSED, "Failed to create classification system"),
                               Failed(APIERR_NAMEALREADYUSED, "Failed to create items into classification system")}));

    const HostModel::ClassificationSystem* uniclass = SystemNamed("Uniclass");
    ASSERT_NE(uniclass, nullptr);
    EXPECT_EQ(TreeText(uniclass->items), "A(B C) D");
    EXPECT_EQ(std::vector<UInt32>({uniclass->year, uniclass->month, uniclass->day}), std::vector<UInt32>({2024, 3, 15}));
    EXPECT_EQ(uniclass->description, "A system");
    EXPECT_EQ(uniclass->source, "Tests");
    EXPECT_EQ(uniclass->version, "2015");
    EXPECT_EQ(std::next(uniclass->items.front().children.begin())->name, "Name of C");
    EXPECT_EQ(std::next(uniclass->items.front().children.begin())->description, "About C");
    ASSERT_NE(SystemNamed("Empty"), nullptr);
    EXPECT_TRUE(SystemNamed("Empty")->items.empty());
    // A refused item ends the tree; what was made before it stays.
    ASSERT_NE(SystemNamed("Broken"), nullptr);
    EXPECT_EQ(TreeText(SystemNamed("Broken")->items), "X Y(Z)");
    EXPECT_EQ(host->project.classifications.Systems().size(), sampleSystems + 3);

    const auto undo = host->logs.UndoSteps(false);
    ASSERT_EQ(undo.size(), 1u);
    EXPECT_EQ(undo[0].title, "CreateClassificationSystemsCommand");
    EXPECT_EQ(undo[0].result, NoError);
}

TEST_F(ClassificationCommandsTest, EmptyListsOpenAStepThatChangesNothing)
{
    for (const char* command : {"CreateClassificationSystems", "DeleteClassificationSystems", "DeleteClassificationItems",
                                "SetClassificationsOfElements"}) {
        const char* member = std::string(command) == "CreateClassificationSystems"    ? "classificationSystemsWithItems"
                             : std::string(command) == "DeleteClassificationSystems"  ? "classificationSystemIds"
                             : std::string(command) == "DeleteClassificationItems"    ? "classificationItemIds"
                                                                                      : "elementClassifications";
        EXPECT_EQ(Run(command, {{member, Json::array()}}), Results({})) << command;
    }
    EXPECT_EQ(Run("CreateClassificationItems", {{"newClassificationItems", Json::array()}}),
              Failed(kBadParameters, "newClassificationItems is missing or invalid"));
    EXPECT_EQ(host->logs.UndoSteps(false).size(), 4u) << "the empty item list opens no undo step";
}

// A step the host does not run makes none of the changes: every entry says so with the host's
// code, none claims a change the project does not have.
TEST_F(ClassificationCommandsTest, ARefusedUndoStepFailsEveryEntryWithTheHostsCode)
{
    MakeTwoSystems();
    const Json uniclass = IdOf(SystemGuid("Uniclass"));
    const Json wall = IdOf(ElementGuid("W-0-S"));
    const Json itemB = IdOf(ItemGuid("B"));
    const Json before = HostModel::ClassificationsToJson(host->project.classifications);
    struct Case {
        const char* command;
        const char* member;
        Json entries;
    };
    const Case cases[] = {
        {"CreateClassificationSystems", "classificationSystemsWithItems",
         {System("S", "1", "2024-01-01", Json::array()), System("T", "1", "2024-01-01", {Item("T1")})}},
        {"CreateClassificationItems", "newClassificationItems",
         {{{"classificationSystemId", uniclass}, {"classificationItemDetails", Item("N")}}}},
        {"DeleteClassificationSystems", "classificationSystemIds", {{{"classificationSystemId", uniclass}}, {{"classificationSystemId", uniclass}}}},
        {"DeleteClassificationItems", "classificationItemIds", {{{"classificationItemId", itemB}}}},
        {"SetClassificationsOfElements", "elementClassifications",
         {{{"elementId", wall}, {"classificationId", {{"classificationSystemId", uniclass}, {"classificationItemId", itemB}}}}}},
    };
    constexpr GSErrCode kRefused = APIERR_REFUSEDCMD;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        host->faults.Fail(HostOpId::HostUndoableCommandRun, kRefused, 0, 1);
        Json expected = Json::array();
        for (std::size_t i = 0; i < c.entries.size(); ++i)
            expected.push_back(Failed(kRefused, "Failed to run the command in an undo step"));
        EXPECT_EQ(Run(c.command, {{c.member, c.entries}}), Json({{"executionResults", expected}}));
        EXPECT_EQ(HostModel::ClassificationsToJson(host->project.classifications), before);
    }
}

TEST_F(ClassificationCommandsTest, ItemsGoUnderTheirParentBeforeTheirNextSibling)
{
    MakeTwoSystems();
    const Json uniclass = IdOf(SystemGuid("Uniclass"));
    const Json answer =
        Run("CreateClassificationItems",
            {{"newClassificationItems",
              {{{"classificationSystemId", uniclass}, {"classificationItemDetails", Item("E")}, {"parentClassificationItemId", IdOf(ItemGuid("A"))},
                {"nextClassificationItemId", IdOf(ItemGuid("C"))}},
               {{"classificationSystemId", uniclass}, {"classificationItemDetails", Item("F", {Item("G"), Item("H")})}},
               {{"classificationSystemId", uniclass}, {"classificationItemDetails", Item("I", {Item("J"), Item("B"), Item("K")})}},
               {{"classificationSystemId", uniclass}, {"classificationItemDetails", Item("L")}, {"nextClassificationItemId", IdOf(ItemGuid("D"))}},
               {{"classificationSystemId", IdOf(ItemGuid("A"))}, {"classificationItemDetails", Item("M")}},
               {{"classificationSystemId", uniclass}, {"classificationItemDetails", Item("N")}, {"parentClassificationItemId", IdOf(ItemGuid("A"))},
                {"nextClassificationItemId", IdOf(ItemGuid("D"))}},
               {{"classificationSystemId", uniclass}, {"classificationItemDetails", Item("P")}, {"parentClassificationItemId", IdOf(ItemGuid("P"))}},
               {{"classificationSystemId", uniclass}, {"classificationItemDetails", Item("D")}}}}});
    EXPECT_EQ(answer, Results({kSuccess, kSuccess, Failed(APIERR_NAMEALREADYUSED, "Failed to create children of classification item"), kSuccess,
                               Failed(APIERR_NOTFOUND, "Failed to create classification item"),
                               Failed(APIERR_NOTFOUND, "Failed to create classification item"),
                               Failed(APIERR_NOTFOUND, "Failed to create classification item"),
                               Failed(APIERR_NAMEALREADYUSED, "Failed to create classification item")}));
    // A refused child fails its entry and ends that entry's tree; what was made before it stays.
    EXPECT_EQ(TreeText(SystemNamed("Uniclass")->items), "A(B E C) L D F(G H) I(J)");
    EXPECT_EQ(TreeText(SystemNamed("Omniclass")->items), "P Q") << "an item id is unique in its own system only";
    const auto undo = host->logs.UndoSteps(false);
    ASSERT_EQ(undo.size(), 1u);
    EXPECT_EQ(undo[0].title, "CreateClassificationItemsCommand");
}

TEST_F(ClassificationCommandsTest, DeletionTakesSubtreesAndTheirClassificationsWithIt)
{
    MakeTwoSystems();
    const API_Guid wall = ElementGuid("W-0-S");
    ASSERT_EQ(Run("SetClassificationsOfElements",
                  {{"elementClassifications",
                    {{{"elementId", IdOf(wall)}, {"classificationId", {{"classificationSystemId", IdOf(SystemGuid("Uniclass"))},
                                                                       {"classificationItemId", IdOf(ItemGuid("B"))}}}},
                     {{"elementId", IdOf(wall)}, {"classificationId", {{"classificationSystemId", IdOf(SystemGuid("Omniclass"))},
                                                                       {"classificationItemId", IdOf(ItemGuid("Q"))}}}}}}}),
              Results({kSuccess, kSuccess}));
    const API_Guid itemB = ItemGuid("B");
    const API_Guid omniclass = SystemGuid("Omniclass");
    EXPECT_EQ(Run("DeleteClassificationItems", {{"classificationItemIds", {{{"classificationItemId", IdOf(ItemGuid("A"))}},
                                                                           {{"classificationItemId", IdOf(itemB)}}}}}),
              Results({kSuccess, Failed(APIERR_NOTFOUND, "failed to delete classification item")}));
    EXPECT_EQ(TreeText(SystemNamed("Uniclass")->items), "D");
    EXPECT_EQ(host->project.classifications.ItemOfElement(wall, SystemGuid("Uniclass")), APINULLGuid);
    EXPECT_EQ(host->project.classifications.ItemOfElement(wall, omniclass), ItemGuid("Q"));

    EXPECT_EQ(Run("DeleteClassificationSystems",
                  {{"classificationSystemIds", {{{"classificationSystemId", IdOf(omniclass)}}, {{"classificationSystemId", IdOf(omniclass)}}}}}),
              Results({kSuccess, Failed(APIERR_NOTFOUND, "failed to delete classification system")}));
    EXPECT_EQ(SystemNamed("Omniclass"), nullptr);
    EXPECT_EQ(host->project.classifications.ItemOfElement(wall, omniclass), APINULLGuid) << "the wall keeps no item of a deleted system";
    for (const HostModel::ElementClassifications& classified : host->project.classifications.Elements())
        for (const API_Guid& item : classified.items)
            EXPECT_NE(host->project.classifications.SystemOfItem(item), nullptr) << "no link to an item that is gone";
    const auto undo = host->logs.UndoSteps(false);
    ASSERT_EQ(undo.size(), 3u);
    EXPECT_EQ(undo[1].title, "DeleteClassificationItemsCommand");
    EXPECT_EQ(undo[2].title, "DeleteClassificationSystemsCommand");
}

TEST_F(ClassificationCommandsTest, ElementsAreClassifiedOneItemPerSystemAndReadBackInInputOrder)
{
    MakeTwoSystems();
    const API_Guid wall = ElementGuid("W-0-S");
    const API_Guid slab = ElementGuid("SL-0");
    const API_Guid missing = APIGuidFromString("00000000-0000-0000-0000-000000000001");
    const Json uniclass = IdOf(SystemGuid("Uniclass"));
    const Json omniclass = IdOf(SystemGuid("Omniclass"));
    const auto classify = [](const API_Guid& element, const Json& system, const std::optional<API_Guid>& item) {
        Json classification = {{"classificationSystemId", system}};
        if (item)
            classification["classificationItemId"] = IdOf(*item);
        return Json{{"elementId", IdOf(element)}, {"classificationId", classification}};
    };
    const Json answer = Run("SetClassificationsOfElements",
                            {{"elementClassifications",
                              {classify(wall, uniclass, ItemGuid("B")), classify(wall, omniclass, ItemGuid("P")),
                               // The item's own system changes, whatever system the entry names.
                               classify(slab, omniclass, ItemGuid("D")), classify(wall, uniclass, ItemGuid("C")),
                               classify(wall, omniclass, std::nullopt), classify(slab, omniclass, std::nullopt),
                               classify(missing, uniclass, ItemGuid("B")), classify(wall, uniclass, missing),
                               classify(wall, IdOf(missing), std::nullopt)}}});
    EXPECT_EQ(answer, Results({kSuccess, kSuccess, kSuccess, kSuccess, kSuccess, kSuccess,
                               Failed(APIERR_NOTFOUND, "Failed to set classification item for element"),
                               Failed(APIERR_NOTFOUND, "Failed to set classification item for element"),
                               Failed(APIERR_NOTFOUND, "Failed to get classification item for element")}));
    const auto undo = host->logs.UndoSteps(false);
    ASSERT_EQ(undo.size(), 1u);
    EXPECT_EQ(undo[0].title, "SetClassificationsOfElementsCommand");

    const auto pair = [](const Json& system, const API_Guid& item) {
        return Json{{"classificationSystemId", system}, {"classificationItemId", IdOf(item)}};
    };
    const Json read = Run("GetClassificationsOfElements",
                          {{"elements", {{{"elementId", IdOf(wall)}}, {{"elementId", IdOf(slab)}}, {{"elementId", IdOf(missing)}}}},
                           {"classificationSystemIds", {{{"classificationSystemId", uniclass}}, {{"classificationSystemId", omniclass}},
                                                        {{"classificationSystemId", IdOf(missing)}}}}});
    const Json noSystem = ErrorItem(APIERR_NOTFOUND, "Failed to get classification item");
    EXPECT_EQ(read, Json({{"elementClassifications",
                           {{{"classificationIds", {pair(uniclass, ItemGuid("C")), pair(omniclass, APINULLGuid), noSystem}}},
                            {{"classificationIds", {pair(uniclass, ItemGuid("D")), pair(omniclass, APINULLGuid), noSystem}}},
                            {{"classificationIds", {noSystem, noSystem, noSystem}}}}}}));
    EXPECT_EQ(host->logs.UndoSteps(false).size(), 1u) << "reading opens no undo step";
}

class ClassificationCommandsUncheckedTest : public ClassificationCommandsTest {
protected:
    ClassificationCommandsUncheckedTest() { options.checkInput = false; }
};

// Each malformed entry fails in its own place with 0x81060068; the well-formed last entry of
// each request still runs.
TEST_F(ClassificationCommandsUncheckedTest, MalformedEntriesFailInTheirPlace)
{
    MakeTwoSystems();
    const Json uniclass = IdOf(SystemGuid("Uniclass"));
    const Json wall = IdOf(ElementGuid("W-0-S"));
    struct Case {
        const char* command;
        const char* member;
        // Made when the case runs, so that it can name what earlier cases made.
        std::function<Json()> entries;
        std::vector<const char*> messages;  // then a success
    };
    const Case cases[] = {
        {"CreateClassificationSystems", "classificationSystemsWithItems",
         [] { return Json{Json::object(), {{"classificationSystem", "not an object"}}, System("Third", "1", "2024-01-01", Json::array())}; },
         {"Failed to get classification system details", "Failed to get classification system details"}},
        {"CreateClassificationItems", "newClassificationItems",
         [&] {
             return Json{{{"classificationSystemId", uniclass}}, {{"classificationItemDetails", Item("R")}},
                         {{"classificationSystemId", uniclass}, {"classificationItemDetails", Item("S")}}};
         },
         {"Failed to get classification item details", "classificationSystemId is missing"}},
        {"DeleteClassificationItems", "classificationItemIds",
         [&] { return Json{Json::object(), {{"classificationItemId", IdOf(ItemGuid("S"))}}}; },
         {"classificationItemId is missing"}},
        {"DeleteClassificationSystems", "classificationSystemIds",
         [&] { return Json{Json::object(), {{"classificationSystemId", IdOf(SystemGuid("Third"))}}}; },
         {"classificationSystemId is missing"}},
        {"SetClassificationsOfElements", "elementClassifications",
         [&] {
             return Json{Json::object(), {{"elementId", wall}}, {{"elementId", wall}, {"classificationId", Json::object()}},
                         {{"elementId", wall}, {"classificationId", {{"classificationItemId", IdOf(ItemGuid("D"))}}}}};
         },
         {"elementId is missing", "classificationId is missing", "classificationSystemId is missing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Json expected = Json::array();
        for (const char* message : c.messages)
            expected.push_back(Failed(kBadParameters, message));
        expected.push_back(kSuccess);
        EXPECT_EQ(Run(c.command, {{c.member, c.entries()}}), Json({{"executionResults", expected}}));
    }
    EXPECT_EQ(host->project.classifications.ItemOfElement(ElementGuid("W-0-S"), SystemGuid("Uniclass")), ItemGuid("D"));
    EXPECT_EQ(SystemNamed("Third"), nullptr);
    EXPECT_EQ(ItemGuid("S"), APINULLGuid);

    // A list that is no list reads as empty.
    EXPECT_EQ(Run("CreateClassificationItems", {{"newClassificationItems", "items"}}),
              Failed(kBadParameters, "newClassificationItems is missing or invalid"));
    EXPECT_EQ(Run("CreateClassificationItems", Json::object()), Failed(kBadParameters, "newClassificationItems is missing or invalid"));
    EXPECT_EQ(Run("DeleteClassificationSystems", Json::object()), Results({}));
    EXPECT_EQ(Run("GetClassificationsOfElements",
                  {{"elements", {Json::object(), {{"elementId", wall}}}}, {"classificationSystemIds", {Json::object()}}}),
              Json({{"elementClassifications",
                     {ErrorItem(kBadParameters, "elementId is missing"),
                      {{"classificationIds", {ErrorItem(kBadParameters, "classificationSystemId is missing")}}}}}}));
}

TEST(ClassificationProjectFileTest, ReadsBackExactlyAndRefusesWhatItCannotKeep)
{
    HostModel::Project project = HostModel::SampleProject();
    const Json written = [&] {
        Json document = HostModel::ProjectToJson(project);
        document["classifications"] = Json::parse(R"({
            "systems": [{"guid": "11111111-0000-0000-0000-000000000001", "name": "Uniclass", "description": "", "source": "NBS",
                         "version": "2015", "date": {"year": 2024, "month": 3, "day": 15},
                         "items": [{"guid": "11111111-0000-0000-0000-000000000002", "id": "Ss", "name": "Systems", "description": "",
                                    "children": [{"guid": "11111111-0000-0000-0000-000000000003", "id": "Ss_25", "name": "Walls",
                                                  "description": "d", "children": []}]}]}],
            "elements": [{"element": "AEB8D3F1-CF79-5719-9DE5-258A6324E1B3", "items": ["11111111-0000-0000-0000-000000000003"]}]})");
        return document;
    }();
    std::string error;
    ASSERT_TRUE(HostModel::ProjectFromJson(written, project, error)) << error;
    EXPECT_EQ(HostModel::ProjectToJson(project)["classifications"], written["classifications"]);

    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"a system without a name", [](Json& c) { c["systems"][0].erase("name"); },
         "Classification system 1 needs a \"guid\" and the texts \"name\", \"description\", \"source\" and \"version\"."},
        {"a month that does not fit", [](Json& c) { c["systems"][0]["date"]["month"] = 300; },
         "Classification system 1 has a \"date\" that is not {\"year\", \"month\", \"day\"}."},
        {"an item id twice in a system", [](Json& c) { c["systems"][0]["items"][0]["children"][0]["id"] = "Ss"; },
         "Classification system 1, item 1, item 1 needs an \"id\" of its own in its system."},
        {"an item with the system's identifier",
         [](Json& c) { c["systems"][0]["items"][0]["guid"] = "11111111-0000-0000-0000-000000000001"; },
         "Classification system 1, item 1 repeats the identifier of another system or item."},
        {"an element classified with an unknown item", [](Json& c) { c["elements"][0]["items"][0] = "11111111-0000-0000-0000-000000000009"; },
         "Classified element 1 names an item that no classification system has."},
        {"two items of one system on an element",
         [](Json& c) { c["elements"][0]["items"].push_back("11111111-0000-0000-0000-000000000002"); },
         "Classified element 1 has two items of one classification system."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json document = written;
        c.change(document["classifications"]);
        HostModel::Project reread;
        EXPECT_FALSE(HostModel::ProjectFromJson(document, reread, error));
        EXPECT_EQ(error, c.message);
    }
}

}  // namespace
}  // namespace HostTests
