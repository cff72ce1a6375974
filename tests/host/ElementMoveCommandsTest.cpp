// Moving and rotating elements in-process: the items' own messages, what each kind of element
// moves with it, the copies, and the host's refusals.

#include "ElementCommandsSupport.hpp"

#include <cmath>

namespace HostTests {
namespace {

// Runs the move and rotate commands against the host's project and then reads the element records
// to see what really changed. Move builds one item, MoveElements sends a list of them as a single
// command, and Results wraps the expected answers, which stand in the order of the items. Elements
// are found by their sample ids through Guid and read through ElementOf. The project keeps its
// changes between the commands of a test, so a later expectation there builds on the earlier
// moves.
class ElementMovesTest : public ElementCommandsTest {
protected:
    // A null id leaves elementId out altogether, which is how the tests make an item without one.
    // The copy flag is written only when true, so a plain move also shows what the command does in
    // its absence.
    static Json Move(const Json& id, double x, double y, double z, bool copy = false)
    {
        Json item = {{"moveVector", {{"x", x}, {"y", y}, {"z", z}}}};
        if (!id.is_null())
            item["elementId"] = id;
        if (copy)
            item["copy"] = true;
        return item;
    }

    Json MoveElements(const std::vector<Json>& items) { return Run("MoveElements", {{"elementsWithMoveVectors", Json(items)}}); }

    static Json Results(std::initializer_list<Json> results) { return {{"executionResults", Json(results)}}; }
};

// Bad items do not stop the good ones around them: the first and fourth succeed although the two
// between them fail, and the four together leave one undo step.
TEST_F(ElementMovesTest, EveryItemIsAnsweredWithItsOwnMessage)
{
    const API_Guid wall = Guid("W-1-S");
    const API_Guid other = Guid("W-1-N");
    const Json answer = MoveElements({Move(Id(wall), 1, 0, 0), Move(nullptr, 1, 0, 0), Json{{"elementId", Id(other)}},
                                      Move(Id(other), 0, 0, 0)});
    EXPECT_EQ(answer, Results({kSucceeded, FailedResult(APIERR_BADPARS, "elementId is missing"),
                               FailedResult(APIERR_BADPARS, "moveVector is missing"), kSucceeded}));
    // The wall started at x = 0, so the move by 1 puts it at 1.
    EXPECT_EQ(ElementOf(wall).record.wall.begC.x, 1.0);
    EXPECT_EQ(ElementOf(other).record.wall.begC.x, 24.0) << "a zero vector is passed on and moves nothing";
    EXPECT_EQ(UndoTitles(), std::vector<std::string>{"Move Elements"});

    // The helper names an element the host does not know. The item without an endPoint still gets
    // the message about missing points, so that error comes before the one for the unknown
    // element. The last item's points each lack a coordinate, yet it gets as far as the lookup.
    const auto rotate = [](const Json& rotation) { return Json{{"elementId", Id(APIGuidFromString(kUnknownGuid))}, {"rotation", rotation}}; };
    const Json point = {{"x", 0}, {"y", 0}};
    const Json rotated = Run("RotateElements", {{"elementsWithRotations", {Json{{"elementId", Id(wall)}}, rotate({{"origin", point}, {"beginPoint", point}}),
                                                                           rotate({{"origin", point}, {"beginPoint", {{"x", 1}}}, {"endPoint", {{"y", 1}}}})}}});
    EXPECT_EQ(rotated, Results({FailedResult(APIERR_BADPARS, "rotation is missing"),
                                FailedResult(APIERR_BADPARS, "rotation beginPoint, endPoint, or origin is missing"),
                                FailedResult(APIERR_NOTFOUND, std::string("Failed to rotate element with guid ") + kUnknownGuid + "!")}));
}

// The begin and end points lie a quarter turn apart, counterclockwise, as seen from the origin.
// Such a turn takes (x, y) to (-y, x), so the column at (6, 6) lands on (-6, 6), and its own axis
// turns by pi / 2 as well. The tolerance allows for rounding in the trigonometry.
TEST_F(ElementMovesTest, ARotationTurnsByTheAngleBetweenItsBeginAndEndPoints)
{
    const API_Guid column = Guid("C-0-1");
    const Json rotation = {{"origin", {{"x", 0}, {"y", 0}}}, {"beginPoint", {{"x", 1}, {"y", 0}}}, {"endPoint", {{"x", 0}, {"y", 1}}}};
    EXPECT_EQ(Run("RotateElements", {{"elementsWithRotations", {{{"elementId", Id(column)}, {"rotation", rotation}}}}}),
              Results({kSucceeded}));
    const API_ColumnType& turned = ElementOf(column).record.column;
    EXPECT_NEAR(turned.origoPos.x, -6.0, 1e-12);
    EXPECT_NEAR(turned.origoPos.y, 6.0, 1e-12);
    EXPECT_NEAR(turned.axisRotationAngle, std::acos(-1.0) / 2, 1e-12);
    EXPECT_EQ(UndoTitles(), std::vector<std::string>{"Rotate Elements"});
}

TEST_F(ElementMovesTest, AWindowMovedByItselfSlidesAlongItsWall)
{
    const API_Guid window = Guid("WIN-0-S1");
    // A copy, not a reference, because the move changes the record that the later values are
    // compared with.
    const API_OpeningBaseType before = ElementOf(window).record.window.openingBase;
    EXPECT_EQ(MoveElements({Move(Id(window), 2, 5, 0.1)}), Results({kSucceeded}));
    const API_OpeningBaseType& after = ElementOf(window).record.window.openingBase;
    EXPECT_DOUBLE_EQ(after.objLoc, before.objLoc + 2) << "only the move along the wall counts";
    EXPECT_DOUBLE_EQ(after.lower, before.lower + 0.1);
    const std::string refused = "Failed to move element with guid " + GuidTextOf(window) + "!";
    // The window is then asked to go 50 back along the wall, which is refused as bad parameters,
    // the same code the rotation below gets.
    EXPECT_EQ(MoveElements({Move(Id(window), -50, 0, 0)}), Results({FailedResult(APIERR_BADPARS, refused)})) << "it cannot leave its wall";
    const Json rotation = {{"origin", {{"x", 0}, {"y", 0}}}, {"beginPoint", {{"x", 1}, {"y", 0}}}, {"endPoint", {{"x", 0}, {"y", 1}}}};
    EXPECT_EQ(Run("RotateElements", {{"elementsWithRotations", {{{"elementId", Id(window)}, {"rotation", rotation}}}}})["executionResults"][0]["error"]["code"],
              APIERR_BADPARS);
}

TEST_F(ElementMovesTest, ACopyOfAHierarchicalElementBringsCopiesOfEverythingItHosts)
{
    const API_Guid stair = Guid("ST-0-1");
    const API_Guid curtainWall = Guid("CW-0-1");
    // Copies are added at the end of the store, so this size is also the index of the first copy,
    // used further down.
    const std::size_t before = host->project.elements.Size();
    EXPECT_EQ(MoveElements({Move(Id(curtainWall), 0, 0, 3.2, true), Move(Id(stair), 5, 0, 0, true)}), Results({kSucceeded, kSucceeded}));
    // The curtain wall adds itself, six parts and its handle, which makes 8; the stair adds itself
    // and five parts, which makes 6.
    EXPECT_EQ(host->project.elements.Size(), before + 8 + 6) << "each with its parts, the curtain wall with its handle";
    EXPECT_EQ(ElementOf(curtainWall).record.curtainWall.bottomOffset, 0.0) << "the originals stay";

    // The curtain wall comes first in the request, so its copy is the first element past the old
    // end.
    const HostModel::Element& copy = host->project.elements.All()[before];
    ASSERT_EQ(copy.record.header.typeID, API_CurtainWallID);
    EXPECT_NE(copy.record.header.guid, curtainWall);
    EXPECT_EQ(copy.record.curtainWall.bottomOffset, 3.2);
    const std::vector<API_Guid> panels = Parts(copy.record.header.guid, API_CurtainWallPanelID);
    ASSERT_EQ(panels.size(), 1u);
    // A copied panel needs a guid of its own, or the two curtain walls would share one part.
    EXPECT_NE(panels[0], Parts(curtainWall, API_CurtainWallPanelID)[0]);
    // The expected value is written as a sum so that it rounds as the move does, since the
    // comparison is exact. The same goes for the handle's level below.
    EXPECT_EQ(ElementOf(panels[0]).record.panelPart.corner3.z, 2.7 + 3.2);
    const std::vector<API_Guid> owned = Parts(copy.record.header.guid, API_ObjectID);
    ASSERT_EQ(owned.size(), 1u);
    EXPECT_EQ(ElementOf(owned[0]).record.object.level, 1.0 + 3.2);
    // The stair's copy is found by type and by not being the original, which spares counting the
    // curtain wall's elements before it.
    const HostModel::Element& stairCopy = *std::find_if(host->project.elements.All().begin(), host->project.elements.All().end(),
                                                         [&](const HostModel::Element& e) { return e.record.header.typeID == API_StairID &&
                                                                                                   e.record.header.guid != stair; });
    EXPECT_EQ(stairCopy.record.stair.begC.x, 25.0);
    // The tread has to follow its stair: 20 + 5 gives 25 for both.
    EXPECT_EQ(ElementOf(Parts(stairCopy.record.header.guid, API_TreadID)[0]).record.panelPart.corner1.x, 25.0);
}

TEST_F(ElementMovesTest, GroupedCopiesBelongToNoGroupAndLockedElementsStay)
{
    const API_Guid column = Guid("C-0-1");
    EXPECT_EQ(MoveElements({Move(Id(column), 1, 0, 0, true)}), Results({kSucceeded}));
    // A copied column is followed by its parts, so the last element of the store is the copy's
    // segment, as the next check confirms.
    EXPECT_EQ(host->project.elements.All().back().record.header.groupGuid, APINULLGuid);
    EXPECT_EQ(host->project.elements.All().back().record.header.typeID, API_ColumnSegmentID);

    // The lock is set straight in the host's record, without a command, so the refusal below comes
    // from the element's state alone.
    ElementOf(column).record.header.locked = true;
    EXPECT_EQ(MoveElements({Move(Id(column), 1, 0, 0)}),
              Results({FailedResult(APIERR_REFUSEDCMD, "Failed to move element with guid " + GuidTextOf(column) + "!")}));
    // Still the starting value: neither the copy made before nor the refused move shifted the
    // original.
    EXPECT_EQ(ElementOf(column).record.column.origoPos.x, 6.0);
}

// When the undoable step itself is refused, no item is looked at singly. Even the one without an
// elementId gets the injected code instead of its usual message, with the null guid standing in
// the text.
TEST_F(ElementMovesTest, ARefusedStepAnswersEveryItemWithTheHostsCode)
{
    Fail(HostOpId::HostUndoableCommandRun);
    const Json answer = MoveElements({Move(Id(Guid("W-0-S")), 1, 0, 0), Move(nullptr, 1, 0, 0)});
    EXPECT_EQ(answer, Results({FailedResult(kInjected, "Failed to move element with guid " + GuidTextOf(Guid("W-0-S")) + "!"),
                               FailedResult(kInjected, "Failed to move element with guid 00000000-0000-0000-0000-000000000000!")}));
    EXPECT_EQ(MoveElements({}), Results({})) << "no item, no answer";
}

}  // namespace
}  // namespace HostTests
