// The host's undo steps and databases, called as the add-on calls them.

#include "AddOnWithHost.hpp"

#include "HostOperations.hpp"
#include "Records/ElementEditing.hpp"

#include <stdexcept>

namespace {

// Adds one helper to the shared fixture. The tests reach the project through the inherited host,
// run their changes as bodies of HostUndoableCommandRun, and compare the project before and after.
// A body that answers NoError keeps its changes, and any other answer must put back what was
// there.
class HostUndoStepTest : public AddOnWithHostTest {
protected:
    // Builds the element without adding it to the project. The record is zeroed first so that
    // fields not set here hold a known value, and every call draws a fresh identifier, so two
    // calls within one step give two separate elements.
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
    // Both runs add two elements. The first keeps them, giving before + 2. The second reaches
    // before + 4 and has to fall back to before + 2, not to before.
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
    // A failed step is logged too. Two runs give two entries, oldest first, so index 1 is the
    // failed one. The count is asserted because the next lines index into the list.
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].title, "Draw something");
    EXPECT_EQ(steps[1].result, APIERR_GENERAL);
}

// What a rollback must give back: the project as its file writes it (elements in order with
// their parts, groups, relations, solid links and every other domain), and what the file does
// not hold: the selection, the host's index of who hosts whom, the identifier index.
nlohmann::ordered_json StateOf(const HostModel::Project& project)
{
    nlohmann::ordered_json state = {{"project", HostModel::ProjectToJson(project)}};
    nlohmann::ordered_json selection = nlohmann::ordered_json::array();
    for (const API_Guid& guid : project.viewState.selection.InOrder())
        selection.push_back(APIGuidToString(guid).ToCStr());
    state["selection"] = selection;
    // Starts as an empty object so that a project without hosts gives {} and not null. An element
    // that hosts nothing gets no key, since hosted[guid] is only touched inside the inner loop.
    nlohmann::ordered_json hosted = nlohmann::ordered_json::object();
    for (const HostModel::Element& element : project.elements.All()) {
        const std::string guid = APIGuidToString(element.record.header.guid).ToCStr();
        const HostModel::Element* found = project.elements.Find(element.record.header.guid);
        // Compares addresses, not contents: the identifier must lead to this very element in the
        // list. An index entry left pointing at another place, or at nothing, turns up as false at
        // that position.
        state["index"].push_back(found == &element);
        for (const API_Guid& part : project.elements.HostedBy(element.record.header.guid))
            hosted[guid].push_back(APIGuidToString(part).ToCStr());
    }
    state["hosted"] = hosted;
    return state;
}

// Takes one snapshot, then runs each case as a failing step and compares against it. The cases
// share the project, so each relies on the one before having been rolled back completely. The end
// repeats the first case on top of a step that succeeded.
TEST_F(HostUndoStepTest, AFailedStepGivesBackExactlyWhatItChanged)
{
    HostModel::Project& project = host->project;
    HostModel::ElementStore& store = project.elements;
    // Three roles are looked for: an element that hosts others but has no part records, one that
    // has part records, and a loose one. The first two conditions exclude each other, so they
    // never pick the same element.
    const HostModel::Element* owner = nullptr;
    const HostModel::Element* withParts = nullptr;
    const HostModel::Element* ungrouped = nullptr;
    for (const HostModel::Element& element : store.All()) {
        const API_Guid guid = element.record.header.guid;
        if (owner == nullptr && !store.HostedBy(guid).empty() && store.PartRecordsOf(guid).empty())
            owner = &element;
        if (withParts == nullptr && !store.PartRecordsOf(guid).empty())
            withParts = &element;
        // The loose element may be neither first nor last, because the step moves the first and
        // removes the last. It is looked up and dereferenced after that removal, so it must still
        // be there. Being ungrouped lets the step put it into a new group.
        if (ungrouped == nullptr && &element != &store.All().front() && &element != &store.All().back() &&
            element.record.header.typeID != API_SectElemID && store.groups.GroupOf(guid) == APINULLGuid &&
            !HostModel::IsDependentElement(element.record) && store.HostedBy(guid).empty())
            ungrouped = &element;
    }
    ASSERT_TRUE(owner != nullptr && withParts != nullptr && ungrouped != nullptr) << "the sample has hosts, parts and loose elements";
    // From here on elements are named by identifier and looked up afresh at each use, since the
    // steps below move and remove what these pointers refer to.
    const API_Guid ownerGuid = owner->record.header.guid;
    const API_Guid partsGuid = withParts->record.header.guid;
    const API_Guid looseGuid = ungrouped->record.header.guid;
    const API_Guid firstGuid = store.All().front().record.header.guid;
    const API_Guid lastGuid = store.All().back().record.header.guid;
    // Clearing lists that were empty from the start would change nothing, and the rollback of them
    // would then pass without being tried.
    ASSERT_FALSE(store.groups.All().empty());
    ASSERT_FALSE(store.solidLinks.All().empty() && store.relations.connections.empty());

    // Changes of every kind a step makes, one after another, the same element reached again and
    // again: changed, moved, removed with what it hosts, made with parts and removed again.
    const auto changeByChange = [&] {
        // The same element is edited, moved to the end and edited again, so the rollback has to
        // restore both its content and its place, whichever way it is reached.
        store.Find(firstGuid)->elementId = "changed in the step";
        store.MoveToEnd(firstGuid);
        store.Find(firstGuid)->record.header.layer = 1;
        HostModel::Element text;
        ZeroFill(text.record);
        text.record.header.typeID = API_TextID;
        text.record.header.guid = GSGuid2APIGuid(GS::Guid::Generate());
        store.Add(text);
        // Must come before partsGuid is removed below, because the lookup is dereferenced. The
        // copy gets an identifier of its own, and its parts have theirs cleared so that they do
        // not carry those of the original's parts.
        HostModel::Element copy = store.WithPartsInMemo(*store.Find(partsGuid));
        copy.record.header.guid = GSGuid2APIGuid(GS::Guid::Generate());
        for (API_Element& part : copy.memo.subElements)
            part.header.guid = APINULLGuid;
        const API_Guid copyGuid = store.Add(copy).record.header.guid;
        store.Remove(ownerGuid);
        store.Remove(partsGuid);
        store.MoveToEnd(text.record.header.guid);
        store.Remove(copyGuid);
        store.Remove(lastGuid);
        // A second way to change an element: the record is copied out, edited and handed back
        // through ReplaceRecord, not edited in place.
        API_Element record = store.Find(looseGuid)->record;
        record.header.floorInd = 7;
        store.ReplaceRecord(*store.Find(looseGuid), record);
        store.groups.Create(GSGuid2APIGuid(GS::Guid::Generate()), {looseGuid}, APINULLGuid);
        store.solidLinks.Clear();
        store.relations.Clear();
        project.viewState.selection.Add(looseGuid);
        project.stories.front().name = "renamed in the step";
        project.name = "renamed in the step";
        project.settings.projectInfo.Add({"key", "name", "value"});
    };
    struct Case {
        const char* what;
        std::function<GSErrCode()> body;
    };
    const Case cases[] = {
        {"change by change", [&] {
             changeByChange();
             return APIERR_GENERAL;
         }},
        {"all elements reached after some were changed", [&] {
             changeByChange();
             for (HostModel::Element& element : store.AllForChange())
                 element.record.header.floorInd = 3;
             store.Remove(looseGuid);
             return APIERR_BADPARS;
         }},
        {"everything cleared", [&] {
             changeByChange();
             store.Clear();
             return APIERR_GENERAL;
         }},
        {"the elements replaced by others, as a merged file does", [&] {
             changeByChange();
             // The copy is taken in the middle of the step, so it already holds the changes made
             // so far. Assigning it replaces the whole content of the live store, and the removal
             // after it then works on the new content within the same step.
             HostModel::ElementStore other = store;
             other.Remove(looseGuid);
             store = std::move(other);
             store.Remove(firstGuid);
             return APIERR_GENERAL;
         }},
        {"most elements removed one by one, their places closed up on the way", [&] {
             changeByChange();
             std::vector<API_Guid> listed;
             // Identifiers are collected first, because removing elements while walking
             // store.All() would disturb the walk.
             for (const HostModel::Element& element : store.All())
                 listed.push_back(element.record.header.guid);
             // Leaves the last three listed out of the loop. Written as a sum because size() - 3
             // would wrap round for a list shorter than three. With ten listed, entries 0 to 6 are
             // removed, and at i = 5 the tenth is moved to the end.
             for (std::size_t i = 0; i + 3 < listed.size(); ++i) {
                 store.Remove(listed[i]);
                 if (i == listed.size() / 2)
                     store.MoveToEnd(listed.back());
             }
             return APIERR_GENERAL;
         }},
        {"a throw half way", [&]() -> GSErrCode {
             changeByChange();
             // The lambda has no return statement, so its return type is spelled out; otherwise it
             // would be void and not fit the body member. The exception must come back from the
             // host as an error code, not pass through to the test.
             throw std::runtime_error("broken");
         }},
    };
    // Done before the snapshot, so that there is a selection to give back. The selected element is
    // one that the step removes.
    project.viewState.selection.Add(ownerGuid);
    const nlohmann::ordered_json before = StateOf(project);
    const GS::UniString title("Change much, then fail");
    for (const Case& c : cases) {
        const API_UndoableCommandBody body = c.body;
        // Only checks that the step failed, since the throwing case has no code of its own to
        // compare with.
        EXPECT_NE(HostUndoableCommandRun(&title, &body), NoError) << c.what;
        const nlohmann::ordered_json after = StateOf(project);
        EXPECT_EQ(after, before) << c.what << ": " << nlohmann::ordered_json::diff(before, after).dump();
    }

    // After a step that succeeded, a failing one goes back to where that one left off.
    const API_UndoableCommandBody kept = [&] {
        // This step is kept, so the failing one that follows starts with lastGuid already gone,
        // and its own removal of that element meets an identifier no longer in the store.
        store.Remove(lastGuid);
        store.Find(looseGuid)->elementId = "kept";
        return NoError;
    };
    ASSERT_EQ(HostUndoableCommandRun(&title, &kept), NoError);
    const nlohmann::ordered_json afterKept = StateOf(project);
    // Makes sure that the kept step left a mark; otherwise the last check could not tell its state
    // from the first snapshot.
    ASSERT_NE(afterKept, before);
    const API_UndoableCommandBody failing = cases[0].body;
    EXPECT_NE(HostUndoableCommandRun(&title, &failing), NoError);
    EXPECT_EQ(StateOf(project), afterKept);
}

// Bringing an element to the front moves it after all others: the element itself is marked
// changed, and no other.
TEST_F(HostUndoStepTest, BringingToFrontMarksTheMovedElementChanged)
{
    const HostModel::ElementStore& store = host->project.elements;
    std::vector<std::pair<API_Guid, UInt32>> before;
    for (const HostModel::Element& element : store.All())
        before.emplace_back(element.record.header.guid, element.record.header.modiStamp);
    const API_Guid moved = before.front().first;
    ASSERT_NE(host->project.FindElementInCurrentDatabase(moved), nullptr);
    const GS::Array<API_Guid> elements{moved};
    const GS::UniString title("Bring to front");
    const API_UndoableCommandBody body = [&] { return HostElementsToolApply(&elements, APITool_BringToFront, 0); };
    ASSERT_EQ(HostUndoableCommandRun(&title, &body), NoError);

    std::vector<std::pair<API_Guid, UInt32>> after;
    for (const HostModel::Element& element : store.All())
        after.emplace_back(element.record.header.guid, element.record.header.modiStamp);
    // The first entry drops out and returns at the end with its stamp raised by one; the rest keep
    // order and stamps. For example (A, 5), (B, 2), (C, 9) becomes (B, 2), (C, 9), (A, 6).
    std::vector<std::pair<API_Guid, UInt32>> expected(before.begin() + 1, before.end());
    expected.emplace_back(moved, before.front().second + 1);
    EXPECT_EQ(after, expected);
}

// The failing body changes nothing itself. What is checked is that its rollback returns the
// modified mark to how it stood before that step, which is set, and does not clear it.
TEST_F(HostUndoStepTest, AFailedStepLeavesAChangedProjectChanged)
{
    const GS::UniString title("Change");
    const API_UndoableCommandBody change = [&] {
        host->project.name = "changed";
        return NoError;
    };
    const API_UndoableCommandBody fail = [] { return APIERR_GENERAL; };
    ASSERT_EQ(HostUndoableCommandRun(&title, &change), NoError);
    ASSERT_TRUE(host->ProjectModified());
    EXPECT_EQ(HostUndoableCommandRun(&title, &fail), APIERR_GENERAL);
    EXPECT_TRUE(host->ProjectModified()) << "the change not saved yet is still to be saved";
    EXPECT_EQ(host->project.name, "changed");
}

TEST_F(HostUndoStepTest, StepsDoNotNestAndARefusedStepRunsNothing)
{
    const GS::UniString title("Outer");
    GSErrCode inner = NoError;
    const API_UndoableCommandBody nested = [] { return NoError; };
    const API_UndoableCommandBody outer = [&] {
        // Called while the outer step is still running. The refusal goes to the inner caller only:
        // the outer body passes over it, answers NoError and succeeds.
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
    // The injected error is returned by the host in place of the body's answer, and the flag shows
    // that the body was never called.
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
    // Only the identifier is set, with the type left at zero. The query finds the database by it
    // and fills in type and name.
    info.databaseUnId = section->guid;
    ASSERT_EQ(HostDatabaseInfoGet(&info), NoError);
    EXPECT_EQ(info.typeID, APIWind_SectionID);
    EXPECT_EQ(GS::UniString(info.name).ToUtf8(), section->name);
    ASSERT_EQ(HostDatabaseMakeCurrent(&info), NoError);
    EXPECT_EQ(host->project.currentDatabase, section->guid);

    // Zeroed again so that the section's identifier does not stay beside the type; this time the
    // type alone names the database.
    ZeroFill(info);
    info.typeID = APIWind_3DModelID;
    ASSERT_EQ(HostDatabaseMakeCurrent(&info), NoError);
    EXPECT_EQ(host->project.currentDatabase, host->project.FindDatabaseOfType(HostModel::WindowType::Model3D)->guid);

    ZeroFill(info);
    // A freshly generated identifier belongs to no database, so both the query and the switch must
    // answer that nothing was found.
    info.databaseUnId = GSGuid2APIGuid(GS::Guid::Generate());
    EXPECT_EQ(HostDatabaseInfoGet(&info), APIERR_NOTFOUND);
    EXPECT_EQ(HostDatabaseMakeCurrent(&info), APIERR_NOTFOUND);
}

}  // namespace
