// The element lists, filters, selection, deletion, locking and highlighting commands in-process,
// with the host's input check off so that requests the schemas would refuse reach the add-on's
// own checks, and with the host's refusals injected where a test needs them.

#include "ElementCommandsSupport.hpp"

namespace HostTests {
namespace {

// Drives the commands that list, filter, select, delete, lock and highlight elements, and checks
// their answers against the sample project behind them. Listing and filtering only read, while the
// selection and highlight tests change something and read it back. Failures take two forms: a
// selection change is answered item by item, but deleting and locking hand over the whole list,
// which succeeds or fails as one. An injected refusal meets a coming call of its operation, so the
// order of Fail and Run matters.
class ElementListsTest : public ElementCommandsTest {
protected:
    // Turns the answered guids back into element IDs, so that expectations stay readable. Each
    // guid has to be in the project, as ElementOf dereferences what it finds; a missing elements
    // key throws.
    std::vector<std::string> ListedIds(const Json& answer)
    {
        std::vector<std::string> ids;
        for (const Json& element : answer.at("elements"))
            ids.push_back(ElementOf(APIGuidFromString(element["elementId"]["guid"].get<std::string>().c_str())).elementId);
        return ids;
    }
};

TEST_F(ElementListsTest, ASubElementOptionAloneListsWithoutFilterBits)
{
    // The option is no filter for the host, so on its own it must not narrow the list: the 23
    // walls are the same as without it.
    const Json walls = Run("GetElementsByType", {{"elementType", "Wall"}, {"filters", {"IncludeSubElemObjects"}}});
    EXPECT_EQ(walls["elements"].size(), 23u);
    // For any other type than objects the option changes nothing.
    EXPECT_EQ(Run("GetElementsByType", {{"elementType", "Wall"}}), walls);
    const Json lamps = Run("GetElementsByType", {{"elementType", "Lamp"}});
    EXPECT_EQ(ListedIds(lamps), std::vector<std::string>{"LMP-0-1"});
}

TEST_F(ElementListsTest, ARefusedListingIsAnEmptyListHereAndAFailedDatabaseThere)
{
    Fail(HostOpId::HostElementList);
    EXPECT_EQ(Run("GetElementsByType", {{"elementType", "Wall"}}), Json({{"elements", Json::array()}}));

    const API_Guid floorPlan = host->project.FindDatabaseOfType(HostModel::WindowType::FloorPlan)->guid;
    // The same database is given twice: the single injected refusal meets the first run, and the
    // second shows that the command goes on after it.
    const Json databases = {{{"databaseId", Id(floorPlan)}}, {{"databaseId", Id(floorPlan)}}};
    Fail(HostOpId::HostElementList);
    const Json answer = Run("GetElementsByType", {{"elementType", "Zone"}, {"databases", databases}});
    EXPECT_EQ(answer["executionResultForDatabases"],
              Json::array({FailedResult(kInjected, "Failed to execute command for this database."), kSucceeded}));
    EXPECT_EQ(answer["elements"].size(), 8u) << "the second run still lists";

    // Without the starting database there is nothing to switch back to, so the whole request
    // fails, not just one database of it.
    Fail(HostOpId::HostCurrentDatabaseGet);
    EXPECT_EQ(Run("GetElementsByType", {{"elementType", "Zone"}, {"databases", databases}}),
              ErrorObject(kInjected, "Failed to retrieve the starting database or to switch back to it after execution."));
}

TEST_F(ElementListsTest, FilterElementsNeedsAHostFilterAndDropsWhatItCannotTest)
{
    const Json door = Item(Guid("D-0-ENTRY"));
    // The filters are missing, empty, only an option that is no host filter, wrong in case or
    // unknown, or a string where a list is due. Each leaves no usable filter. One usable name is
    // enough, as the next request shows.
    for (const Json& filters : {Json(), Json::array(), Json({"IncludeSubElemObjects"}), Json({"isEditable", "Unknown"}), Json("IsEditable")}) {
        Json parameters = {{"elements", {door}}};
        if (!filters.is_null())
            parameters["filters"] = filters;
        EXPECT_EQ(Run("FilterElements", parameters), ErrorObject(APIERR_BADPARS, "Invalid or missing filters!")) << filters.dump();
    }
    const Json answer = Run("FilterElements", {{"elements", {Json::object(), door, Item(APIGuidFromString(kUnknownGuid))}},
                                               {"filters", {"IsEditable", "IncludeSubElemObjects"}}});
    EXPECT_EQ(answer, Json({{"elements", {door}}}));
    EXPECT_EQ(Run("FilterElements", {{"filters", {"IsEditable"}}}), Json({{"elements", Json::array()}}));
}

TEST_F(ElementListsTest, TheSelectionAnswersTheOwnersOfSectionElements)
{
    EXPECT_EQ(Run("GetSelectedElements"), Json({{"elements", Json::array()}}));
    Fail(HostOpId::HostSelectionGet);
    EXPECT_EQ(Run("GetSelectedElements"), ErrorObject(kInjected, "Failed to retrieve selected elements."));

    CurrentDatabaseOfType(HostModel::WindowType::Section);
    const Json added = Run("ChangeSelectionOfElements", {{"addElementsToSelection", Items({Guid("SE-A-W-0-S"), Guid("W-0-E")})}});
    EXPECT_EQ(added["executionResultsOfAddToSelection"], Json::array({kSucceeded, kSucceeded})) << "a section reaches the model it shows";
    // The selected section element is answered as the wall it belongs to, W-0-S. The second guid
    // named a model element already and comes back unchanged.
    EXPECT_EQ(Run("GetSelectedElements"), Json({{"elements", Items({Guid("W-0-S"), Guid("W-0-E")})}}));
}

class SelectionAndDeletionTest : public ElementCommandsTest {};

TEST_F(SelectionAndDeletionTest, EachSelectionItemIsAnsweredAndAdditionsComeFirst)
{
    EXPECT_EQ(Run("ChangeSelectionOfElements"),
              Json({{"executionResultsOfAddToSelection", Json::array()}, {"executionResultsOfRemoveFromSelection", Json::array()}}));
    const API_Guid wall = Guid("W-0-S");
    // The wall is in both lists. It ends up unselected, so the additions must run before the
    // removals; in the other order it would stay selected.
    const Json answer = Run("ChangeSelectionOfElements", {{"addElementsToSelection", {Item(wall), Json::object(), Item(APIGuidFromString(kUnknownGuid))}},
                                                          {"removeElementsFromSelection", {Item(wall), Item(APIGuidFromString(kUnknownGuid))}}});
    EXPECT_EQ(answer, Json({{"executionResultsOfAddToSelection",
                             {kSucceeded, FailedResult(APIERR_BADPARS, "elementId is missing"),
                              FailedResult(APIERR_NOTFOUND, "Failed to add to selection")}},
                            {"executionResultsOfRemoveFromSelection",
                             {kSucceeded, FailedResult(APIERR_NOTFOUND, "Failed to remove from selection")}}}));
    // Five items are sent, but the one without an elementId does not reach the host: 5 - 1 = 4.
    EXPECT_EQ(Calls("HostSelectionChange").size(), 4u) << "one host call per element";
    EXPECT_EQ(Run("GetSelectedElements"), Json({{"elements", Json::array()}})) << "added, then removed";
}

TEST_F(SelectionAndDeletionTest, SuspendedGroupsSelectTheirElementsOneByOne)
{
    // With groups suspended, only C-0-2 itself is selected. Once they are active again, removing
    // B-0-3, which lies under the same top group, takes C-0-2 out of the selection too.
    host->project.elements.groups.suspended = true;
    Run("ChangeSelectionOfElements", {{"addElementsToSelection", Items({Guid("C-0-2")})}});
    EXPECT_EQ(Run("GetSelectedElements"), Json({{"elements", Items({Guid("C-0-2")})}}));
    host->project.elements.groups.suspended = false;
    Run("ChangeSelectionOfElements", {{"removeElementsFromSelection", Items({Guid("B-0-3")})}});
    EXPECT_EQ(Run("GetSelectedElements"), Json({{"elements", Json::array()}})) << "removing one removes its whole group";
}

TEST_F(SelectionAndDeletionTest, TheWholeListGoesToTheHostInOneCallAndItsCodeAnswers)
{
    struct Case {
        const char* command;
        const char* message;
    };
    // Each command is run three times and fails each time, yet leaves three undo titles: the step
    // is opened whether or not the host then accepts the list.
    for (const Case& c : {Case{"DeleteElements", "Failed to delete elements."}, Case{"LockElements", "Failed to lock elements."},
                          Case{"UnlockElements", "Failed to unlock elements."}}) {
        SCOPED_TRACE(c.command);
        host->logs.UndoSteps(true);
        // The host refuses an empty list; the step runs all the same.
        EXPECT_EQ(Run(c.command, {{"elements", Json::array()}}), FailedResult(APIERR_BADPARS, c.message));
        // An item without an element is the null identifier, and the host refuses the whole list.
        EXPECT_EQ(Run(c.command, {{"elements", {Item(Guid("W-0-E")), Json::object()}}}), FailedResult(APIERR_NOTFOUND, c.message));
        EXPECT_EQ(Run(c.command), FailedResult(APIERR_BADPARS, c.message)) << "a missing list is an empty one";
        const std::vector<std::string> title(3, std::string(c.command) + "Command");
        EXPECT_EQ(UndoTitles(), title);
    }
    // W-0-E was in a refused list next to an item without an id. It is neither deleted nor locked,
    // so a list with one bad entry changes nothing for the good ones.
    EXPECT_TRUE(host->project.elements.Contains(Guid("W-0-E")));
    EXPECT_FALSE(ElementOf(Guid("W-0-E")).record.header.locked);

    Fail(HostOpId::HostElementsToolApply);
    EXPECT_EQ(Run("LockElements", {{"elements", Items({Guid("W-0-E")})}}), FailedResult(kInjected, "Failed to lock elements."));
}

TEST_F(SelectionAndDeletionTest, DeletingAnOwnerTakesWhatBelongsToItAndEveryReferenceToIt)
{
    const API_Guid curtainWall = Guid("CW-0-1");
    const std::vector<API_Guid> hosted = host->project.elements.HostedBy(curtainWall);
    ASSERT_EQ(hosted.size(), 7u) << "six parts and the handle it owns";
    const API_Guid segment = Parts(curtainWall, API_CurtainWallSegmentID).at(0);
    const API_Guid column = Guid("C-0-1");
    const API_Guid image = Guid("SE-A-C-0-1");
    Run("CreateSolidElementLinks", {{"solidLinks", {{{"targetId", Id(column)}, {"operatorId", Id(curtainWall)}, {"operation", "Addition"}}}}});
    ASSERT_EQ(host->project.elements.solidLinks.All().size(), 1u);

    EXPECT_EQ(Run("DeleteElements", {{"elements", Items({curtainWall, column})}}), kSucceeded);
    for (const API_Guid& guid : hosted)
        EXPECT_FALSE(host->project.elements.Contains(guid));
    EXPECT_FALSE(host->project.elements.Contains(image)) << "its image in the section went with the column";
    EXPECT_TRUE(host->project.elements.solidLinks.All().empty());
    const HostModel::ElementRelations& relations = host->project.elements.relations;
    // Zones keep lists of related elements and of boundary parts. The first could still name the
    // deleted wall or column, the second the wall's segment, which went with its owner.
    for (const auto& [zone, relation] : relations.zones) {
        for (const API_Guid& related : relation.related)
            EXPECT_TRUE(related != curtainWall && related != column);
        for (const HostModel::BoundaryPart& part : relation.curtainWallSegmentParts)
            EXPECT_NE(part.element, segment);
    }
    // The group of the two columns keeps one; the outer group still holds it.
    const HostModel::ElementGroups& groups = host->project.elements.groups;
    // Deleting a column does not dissolve its groups: walking down from the top group still gives
    // the other column through the inner group, and then B-0-3.
    EXPECT_EQ(groups.ElementsUnder(groups.TopGroupOf(Guid("C-0-2"))), (std::vector<API_Guid>{Guid("C-0-2"), Guid("B-0-3")}));
}

TEST_F(SelectionAndDeletionTest, ARefusedStepNeverAnswersSuccess)
{
    for (const char* command : {"DeleteElements", "LockElements", "UnlockElements"}) {
        // The refusal is of the undo step itself, so the command's work inside it does not run,
        // and the answer must not be a success left over from before.
        Fail(HostOpId::HostUndoableCommandRun);
        EXPECT_EQ(Run(command, {{"elements", Items({Guid("W-0-E")})}})["success"], false) << command;
    }
    EXPECT_TRUE(host->project.elements.Contains(Guid("W-0-E")));
}

class HighlightTest : public ElementCommandsTest {
protected:
    // A reference to the live state, so each call shows what the latest request left.
    const HostModel::Highlight& Highlight() { return host->project.viewState.highlight; }
};

TEST_F(HighlightTest, ColoursAreFractionsOfTheirComponentsAsGiven)
{
    const API_Guid a = Guid("W-0-S");
    const API_Guid b = Guid("W-0-E");
    // The schema asks four components; a shorter list reaching the add-on is read as far as it goes.
    EXPECT_EQ(Run("HighlightElements", {{"elements", {Item(a), Item(b), Json::object()}},
                                       {"highlightedColors", {{255, 0, 0, 255}, {510}, {0, 0, 255, 0, 99}}},
                                       {"nonHighlightedColor", {0, 0, 0, 51}}}),
              kSucceeded);
    // The size check counts the empty item too, 3 elements to 3 colours; its colour is then
    // dropped along with it.
    ASSERT_EQ(Highlight().colors.size(), 2u) << "an item without an element is skipped";
    // Components are divided by 255: 510 gives 2 and 51 gives 0.2. A list of one number leaves the
    // other three components at 0, and the fifth number, 99, is ignored.
    const API_RGBAColor& first = Highlight().colors[0].second;
    const API_RGBAColor& second = Highlight().colors[1].second;
    EXPECT_EQ(std::vector<double>({first.f_red, first.f_green, first.f_blue, first.f_alpha}), std::vector<double>({1, 0, 0, 1}));
    EXPECT_EQ(std::vector<double>({second.f_red, second.f_green, second.f_blue, second.f_alpha}), std::vector<double>({2, 0, 0, 0}))
        << "not clamped, and no component read past the list";
    EXPECT_FALSE(Highlight().wireframe3D.has_value()) << "not given, not passed";
    ASSERT_TRUE(Highlight().nonHighlightedColor.has_value());
    EXPECT_DOUBLE_EQ(Highlight().nonHighlightedColor->f_alpha, 0.2);
    EXPECT_EQ(host->project.viewState.redrawCount, 1);
}

TEST_F(HighlightTest, ColoursAreReadUpToTheFirstThatIsNotAListOfIntegers)
{
    const API_Guid a = Guid("W-0-S");
    Run("HighlightElements", {{"elements", Items({a})}, {"highlightedColors", {{1, 2, 3, 4}}}});
    // Reading stops at the list with 0.5, so one colour stands against two elements and the sizes
    // differ. A missing list counts as no colours, which is why the next request fails with the
    // same message.
    EXPECT_EQ(Run("HighlightElements", {{"elements", Items({a, a})}, {"highlightedColors", Json::array({{1, 2, 3, 4}, {0.5, 1, 1, 1}})}}),
              FailedResult(APIERR_BADPARS, "The size of 'elements' array and 'highlightedColors' array does not match."));
    EXPECT_EQ(Run("HighlightElements", {{"elements", Items({a})}}),
              FailedResult(APIERR_BADPARS, "The size of 'elements' array and 'highlightedColors' array does not match."));
    ASSERT_EQ(Highlight().colors.size(), 1u);
    EXPECT_DOUBLE_EQ(Highlight().colors[0].second.f_red, 1 / 255.0) << "a refused request changes no highlight";
    EXPECT_EQ(host->project.viewState.redrawCount, 1);
    // An empty list clears, whatever else the request says.
    EXPECT_EQ(Run("HighlightElements", {{"elements", Json::array()}, {"highlightedColors", "none"}, {"wireframe3D", true}}), kSucceeded);
    EXPECT_TRUE(Highlight().colors.empty());
    EXPECT_FALSE(Highlight().wireframe3D.has_value());
}

}  // namespace
}  // namespace HostTests
