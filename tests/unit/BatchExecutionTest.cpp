// The shared run of the list commands: the required list, one entry per item in one undo step,
// and the answer when the host refuses the step.

#include "AddOnWithHost.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/BatchExecution.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

#include <string>
#include <vector>

namespace {

// The number inside lets a test tell the items apart and follow the order in which they are
// handled.
GS::ObjectState Item(Int32 value)
{
    GS::ObjectState item;
    item.Add("value", value);
    return item;
}

// If the member is missing the check fails but the test goes on with an empty array, so callers
// assert the size before they index into it.
GS::Array<GS::ObjectState> EntriesOf(const GS::ObjectState& answer, const char* member)
{
    GS::Array<GS::ObjectState> entries;
    EXPECT_TRUE(answer.Get(member, entries)) << member;
    return entries;
}

// The second lookup runs only if the first found the error object. Without one the check fails and
// the code stays 0.
Int64 ErrorCodeOf(const GS::ObjectState& entry)
{
    GS::ObjectState error;
    Int64 code = 0;
    EXPECT_TRUE(entry.Get("error", error) && error.Get("code", code));
    return code;
}

GS::UniString ErrorMessageOf(const GS::ObjectState& entry)
{
    GS::ObjectState error;
    GS::UniString message;
    EXPECT_TRUE(entry.Get("error", error) && error.Get("message", message));
    return message;
}

TEST(BatchExecutionReaders, RequiredArrayAcceptsOnlyAListOfObjects)
{
    struct Case {
        const char* name;
        GS::ObjectState parameters;
        bool accepted;
        USize items;
    };
    GS::ObjectState absent;
    GS::ObjectState asObject;
    // A single object is not taken as a list of one.
    asObject.Add("doorsData", Item(1));
    GS::ObjectState empty;
    empty.Add("doorsData", GS::Array<GS::ObjectState>{});
    GS::ObjectState two;
    two.Add("doorsData", GS::Array<GS::ObjectState>{Item(1), Item(2)});
    GS::ObjectState numberSecond;
    // An array of object states cannot hold a number, so the mixed list is built from general
    // values.
    numberSecond.Add("doorsData", GS::ObjectStateValue(std::vector<GS::ObjectStateValue>{Item(1), Int64(5)}));

    // In the last row the list is refused but the object before the number has already been
    // stored, hence one item. Callers have to go by the returned error and not by the size of the
    // array.
    const Case cases[] = {
        {"absent", absent, false, 0},      {"an object", asObject, false, 0}, {"an empty list", empty, true, 0},
        {"two objects", two, true, 2},     {"a number second", numberSecond, false, 1},
    };
    for (const Case& c : cases) {
        GS::Array<GS::ObjectState> items;
        // An empty text means success. The message is the same for an absent member, a wrong type
        // and a bad entry, and it names the field that was asked for.
        const GS::UniString error = ReadRequiredArrayField(c.parameters, "doorsData", items);
        EXPECT_EQ(error.IsEmpty(), c.accepted) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(error, GS::UniString("Missing required array field 'doorsData'.")) << c.name;
        }
        EXPECT_EQ(items.GetSize(), c.items) << c.name;
    }
}

TEST(BatchExecutionReaders, OptionalMembersAreEmptyWhenAbsentOrNoObject)
{
    GS::ObjectState point;
    point.Add("x", 1.5);
    point.Add("y", -2.0);
    point.Add("z", 3.0);
    GS::ObjectState item;
    item.Add("point", point);
    item.Add("number", 4.0);

    // The nines show whether a failed read touches its output.
    API_Coord3D at{9, 9, 9};
    EXPECT_FALSE(GetOptionalCoordinate3D(item, "missing", at));
    // A member that is there but is no object counts as absent, without an error of its own.
    EXPECT_FALSE(GetOptionalCoordinate3D(item, "number", at));
    EXPECT_DOUBLE_EQ(at.x, 9.0) << "untouched";
    ASSERT_TRUE(GetOptionalCoordinate3D(item, "point", at));
    EXPECT_DOUBLE_EQ(at.x, 1.5);
    EXPECT_DOUBLE_EQ(at.y, -2.0);
    EXPECT_DOUBLE_EQ(at.z, 3.0);
    API_Coord plan{0, 0};
    // The same three-part point serves the plan reader, which takes x and y and does not mind the
    // additional z.
    ASSERT_TRUE(GetOptionalCoordinate2D(item, "point", plan));
    EXPECT_DOUBLE_EQ(plan.y, -2.0);
    GS::ObjectState copy;
    EXPECT_FALSE(GetOptionalObject(item, "number", copy));
    ASSERT_TRUE(GetOptionalObject(item, "point", copy));
    double z = 0;
    EXPECT_TRUE(copy.Get("z", z) && z == 3.0);
}

class BatchExecutionTest : public AddOnWithHostTest {};

TEST_F(BatchExecutionTest, MalformedListAnswersOneErrorAndRunsNoStep)
{
    GS::ObjectState parameters;
    // One object stands where the list should be, so reading the required list fails before
    // anything is run.
    parameters.Add("morphsData", Item(1));
    bool ran = false;
    const GS::ObjectState answer = ExecuteBatchCommand(parameters, "morphsData", BatchKind::Create, "Create Morphs", BatchStories::Bound,
                                                       [&](const GS::ObjectState&, const StoryMap&) {
                                                           ran = true;
                                                           return CreateSuccessfulExecutionResult();
                                                       });
    EXPECT_FALSE(ran);
    EXPECT_EQ(ErrorCodeOf(answer), Int64(APIERR_BADPARS));
    EXPECT_EQ(ErrorMessageOf(answer), GS::UniString("Missing required array field 'morphsData'."));
    // The error is the whole answer here. There is no list of entries, since without a valid list
    // there are no items to answer for.
    EXPECT_FALSE(answer.Contains("elements"));
    // The list is checked before the undo step is opened, so a malformed request leaves no empty
    // step behind.
    EXPECT_TRUE(host->logs.UndoSteps(false).empty());
}

TEST_F(BatchExecutionTest, EachItemAnswersInOrderInsideOneNamedStep)
{
    GS::ObjectState parameters;
    parameters.Add("wallsWithDetails", GS::Array<GS::ObjectState>{Item(1), Item(2), Item(3)});
    for (const BatchStories stories : {BatchStories::None, BatchStories::Bound}) {
        // Clears the steps logged so far. Otherwise the second pass would find two steps where one
        // is expected.
        host->logs.UndoSteps(true);
        std::string seen;
        const GS::ObjectState answer =
            ExecuteBatchCommand(parameters, "wallsWithDetails", BatchKind::Modify, "Modify Walls", stories,
                                [&](const GS::ObjectState& item, const StoryMap& storyMap) {
                                    Int32 value = 0;
                                    item.Get("value", value);
                                    // Each call adds its digit, so the text "123" shows both that
                                    // every item ran and that they ran in order.
                                    seen += std::to_string(value);
                                    // The item function gets a story map in both modes, but it is
                                    // filled only when the stories are bound. An item function
                                    // that looks up stories must therefore not be run with
                                    // BatchStories::None.
                                    EXPECT_EQ(storyMap.empty(), stories == BatchStories::None);
                                    // The second item fails on purpose. The third still runs, and
                                    // the step ends with NoError: a failed item is reported in its
                                    // own entry and does not cancel the work of the others.
                                    return value == 2 ? CreateFailedExecutionResult(APIERR_GENERAL, "second")
                                                      : CreateSuccessfulExecutionResult();
                                });
        EXPECT_EQ(seen, "123");
        // A batch that modifies answers under "executionResults", one entry for each item at the
        // item's own position.
        const GS::Array<GS::ObjectState> entries = EntriesOf(answer, "executionResults");
        ASSERT_EQ(entries.GetSize(), 3u);
        bool success = false;
        EXPECT_TRUE(entries[0].Get("success", success) && success);
        EXPECT_TRUE(entries[1].Get("success", success) && !success);
        EXPECT_EQ(ErrorMessageOf(entries[1]), GS::UniString("second"));
        EXPECT_TRUE(entries[2].Get("success", success) && success);
        const auto steps = host->logs.UndoSteps(false);
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].title, "Modify Walls");
        EXPECT_EQ(steps[0].result, NoError);
    }
}

TEST_F(BatchExecutionTest, ARefusedStepAnswersEveryItemWithTheHostsCode)
{
    GS::ObjectState parameters;
    parameters.Add("roofsData", GS::Array<GS::ObjectState>{Item(1), Item(2)});
    for (const BatchKind kind : {BatchKind::Create, BatchKind::Modify}) {
        // The fault is set again for each kind, as each pass makes its own call to the host.
        host->faults.Fail(HostOpId::HostUndoableCommandRun, APIERR_REFUSEDCMD, 0, 1);
        bool ran = false;
        const GS::ObjectState answer = ExecuteBatchCommand(parameters, "roofsData", kind, "Create Roofs", BatchStories::None,
                                                           [&](const GS::ObjectState&, const StoryMap&) {
                                                               ran = true;
                                                               return CreateIdObjectState("elementId", APINULLGuid);
                                                           });
        // The items are handled inside the step, so a step that is refused means that none of them
        // was touched.
        EXPECT_FALSE(ran);
        // The kind decides the name of the list, and this holds for the refused step as well, so a
        // client finds the errors where it expects the results.
        const GS::Array<GS::ObjectState> entries = EntriesOf(answer, kind == BatchKind::Create ? "elements" : "executionResults");
        // One entry per item even though none ran: the answer keeps the length of the request, and
        // each entry repeats the host's code and the title of the step.
        ASSERT_EQ(entries.GetSize(), 2u);
        for (const GS::ObjectState& entry : entries) {
            EXPECT_EQ(ErrorCodeOf(entry), Int64(APIERR_REFUSEDCMD));
            EXPECT_EQ(ErrorMessageOf(entry), GS::UniString("The host refused the undo step 'Create Roofs'."));
        }
    }
}

TEST_F(BatchExecutionTest, AnEmptyListRunsAnEmptyStep)
{
    GS::ObjectState parameters;
    // An empty list is valid, unlike a missing one.
    parameters.Add("doorsData", GS::Array<GS::ObjectState>{});
    const GS::ObjectState answer = ExecuteBatchCommand(parameters, "doorsData", BatchKind::Create, "Create Doors", BatchStories::None,
                                                       [](const GS::ObjectState&, const StoryMap&) { return GS::ObjectState(); });
    EXPECT_TRUE(EntriesOf(answer, "elements").IsEmpty());
    // The step is opened even without items, so the log holds one entry although the item function
    // had nothing to do.
    const auto steps = host->logs.UndoSteps(false);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].title, "Create Doors");
}

}  // namespace
