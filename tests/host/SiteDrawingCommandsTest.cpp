// The site drawing commands run in-process: what each makes, the batch frame's stop at the first
// failing item, and the add-on's own checks (the host's input check is off, so that requests
// the schemas would refuse reach them).

#include "HostTestSupport.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "model/ElementGeometry.hpp"

#include <algorithm>

namespace HostTests {
namespace {

// The code expected from the add-on's own checks. Where a test makes the host fail, the host's
// code is expected instead, which tells the two origins apart.
constexpr GSErrCode kBadParameters = APIERR_BADPARS;

// Names the four corners once, anticlockwise from the lower left. The closing point is not part of
// the request, so a stored ring has one point more than is given here: five for a square.
Json Square(double x, double y, double side)
{
    return {{"points", Json::array({{{"x", x}, {"y", y}}, {{"x", x + side}, {"y", y}}, {{"x", x + side}, {"y", y + side}}, {{"x", x}, {"y", y + side}}})}};
}

// The smallest valid fill: one square contour with sides of 2 and no settings. Tests add to it
// what they are about, and whatever is left out must come from the tool or stay empty.
Json Fill(double x, double y)
{
    return {{"contours", Json::array({Square(x, y, 2)})}};
}

// One small picture file, base64.
const char* kImage = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==";

// Takes a baseline of elements and handles before each test. The helpers measure against it, so a
// test sees what its commands added and not what the project held before.
class SiteDrawingTest : public HostTest {
protected:
    // Set in the constructor because GoogleTest runs it before SetUp, so the option is in place
    // when the base class and the add-on start.
    SiteDrawingTest() { options.checkInput = false; }

    // The base class goes first, since the host is used right after it. The baselines are taken
    // once the add-on is loaded, so nothing that loading creates is counted against a test. The
    // call log is emptied last, so that a test can compare the whole log with the calls of its own
    // commands.
    void SetUp() override
    {
        HostTest::SetUp();
        LoadAddOn();
        elementsBefore = host->project.elements.Size();
        handlesBefore = BMGetLiveHandleCount();
        host->logs.Calls(true);
    }

    void TearDown() override
    {
        // Counted before the base class tears the host down, as handles released by that would
        // hide a leak. The check runs after every test of this fixture, including those that make
        // the host fail halfway.
        EXPECT_EQ(BMGetLiveHandleCount(), handlesBefore) << "every memo and handle of a command is given back";
        HostTest::TearDown();
    }

    Json Run(const std::string& name, const Json& parameters) { return Execute("Ombravo", name, parameters); }

    // The elements the command made, newest last.
    std::vector<const HostModel::Element*> NewElements()
    {
        std::vector<const HostModel::Element*> made;
        const auto& all = host->project.elements.All();
        // Relies on the store appending new elements at its end. After a rollback the size is back
        // at the baseline, the loop does not run and the list is empty. The pointers lead into the
        // store itself, so use them before another command changes it.
        for (std::size_t i = elementsBefore; i < all.size(); ++i)
            made.push_back(&all[i]);
        return made;
    }

    // Resolves an answer to the stored element. A command that makes one element answers with a
    // guid at the top level, and the index is then ignored; a batch answers with a list, from
    // which the index picks. The element is looked up in the project by its GUID, so tests check
    // what the host stored and not what the answer claims.
    const HostModel::Element& Made(const Json& answer, std::size_t index = 0)
    {
        // Stands in when the element is not found, so that a test can go on after the recorded
        // failure without following a null pointer. It is static because a reference to it is
        // returned.
        static const HostModel::Element none{};
        EXPECT_TRUE(answer.value("success", false)) << answer.dump();
        const std::string guid = answer.contains("guid") ? answer["guid"].get<std::string>()
                                                           : answer["elements"].at(index)["guid"].get<std::string>();
        const HostModel::Element* element = host->project.elements.Find(APIGuidFromString(guid.c_str()));
        EXPECT_NE(element, nullptr) << guid;
        return element != nullptr ? *element : none;
    }

    // Compares the whole answer, so an additional member fails as much as a wrong message or code.
    // The element check counts from elementsBefore: a test that had a successful command earlier
    // must move that baseline first.
    void ExpectError(const Json& answer, const std::string& message, GSErrCode code)
    {
        EXPECT_EQ(answer, Json({{"success", false}, {"error", {{"message", message}, {"code", code}}}})) << answer.dump();
        EXPECT_TRUE(NewElements().empty()) << "a failed request leaves no element behind";
    }

    std::vector<std::string> CallsOtherThanLookups()
    {
        std::vector<std::string> calls;
        for (const std::string& call : host->logs.Calls(false))
            if (call != "HostAttributeSearch")
                calls.push_back(call);
        return calls;
    }

    // Taken in SetUp. A test may move the element baseline forward after a successful command; the
    // handle baseline stays for the whole test.
    std::size_t elementsBefore = 0;
    Int64 handlesBefore = 0;
};

struct BatchCommand {
    const char* name;
    const char* list;
    const char* emptyMessage;
    const char* undoTitle;
};

// The commands that take a list of items. CreateMesh is not among them, because its request
// describes a single mesh.
const BatchCommand kBatchCommands[] = {
    {"CreateFills", "fills", "Nothing to draw: 'fills' is empty.", "Draw solar diagram fills"},
    {"CreateTexts", "texts", "Nothing to write: 'texts' is empty.", "Write site analysis texts"},
    {"PlaceFigures", "figures", "Nothing to place: 'figures' is empty.", "Place site analysis pictures"},
    {"PlaceDrawings", "drawings", "Nothing to place: 'drawings' is empty.", "Place site analysis drawings"},
    {"CreateSlabs", "slabs", "Nothing to make: 'slabs' is empty.", "Model the neighbours"},
};

TEST_F(SiteDrawingTest, AMissingOrEmptyListOpensNoUndoStep)
{
    for (const BatchCommand& command : kBatchCommands) {
        SCOPED_TRACE(command.name);
        // Four ways of giving nothing usable: no list, an empty list, an object where the list
        // belongs, and a list whose items are numbers. All four must get the same message, so
        // items that are not objects count as absent.
        for (const Json& parameters : {Json::object(), Json{{command.list, Json::array()}}, Json{{command.list, {{"a", 1}}}},
                                       Json{{command.list, Json::array({1, 2})}}}) {
            ExpectError(Run(command.name, parameters), command.emptyMessage, kBadParameters);
        }
    }
    // Looked at once after all 20 runs, five commands with four requests each, because the log
    // gathers the undo steps of the whole test.
    EXPECT_TRUE(host->logs.UndoSteps(false).empty());
}

TEST_F(SiteDrawingTest, FillsComeInInputOrderWithTheirSettingsAndElementIds)
{
    Json second = Fill(10, 0);
    // A square with sides of 1 inside the outer one, which spans 10 to 12 in x and 0 to 2 in y. As
    // the second contour it becomes a hole.
    second["contours"].push_back(Square(10.5, 0.5, 1));
    second.update({{"layerIndex", 9}, {"fillPen", 5}, {"showArea", true}, {"determination", "cover"}, {"elementId", "SUN-2"},
                   {"foregroundColour", {{"red", 1}, {"green", 0.5}, {"blue", 0}}}});
    Json first = Fill(0, 0);
    first["elementId"] = "";
    const Json answer = Run("CreateFills", {{"fills", {first, second}}});
    ASSERT_EQ(answer["elements"].size(), 2u) << answer.dump();
    EXPECT_EQ(NewElements().size(), 2u);
    const HostModel::Element& a = Made(answer, 0);
    const HostModel::Element& b = Made(answer, 1);
    // The memo's coordinates count from 1 and entry 0 is unused, so entry 1 is the first corner.
    // Its x is 0 for the first fill and would be 10 if the order were turned round.
    EXPECT_EQ(a.memo.coords[1].x, 0.0) << "the first fill is answered first";
    EXPECT_EQ(a.elementId, "") << "an empty element ID is ignored";
    EXPECT_EQ(b.elementId, "SUN-2");
    const API_HatchType& hatch = b.record.hatch;
    EXPECT_EQ(hatch.head.layer, 9);
    EXPECT_EQ(hatch.fillPen, 5);
    // The request names a fill pen but no contour pen, so this one must still be the tool's.
    EXPECT_EQ(hatch.contPen, HostModel::BuiltInToolDefaults(API_HatchID).record.hatch.contPen);
    EXPECT_TRUE(hatch.showArea);
    // The single word \"cover\" must set both the category and the flags; checking one of them
    // would let a half-applied setting pass.
    EXPECT_EQ(hatch.fillCategory, 2);
    EXPECT_EQ(hatch.hatchFlags, 0x2);
    EXPECT_EQ(hatch.foregroundRGB.f_green, 0.5);
    EXPECT_EQ(hatch.poly.nSubPolys, 2);
    // Each entry is the index of a ring's last point. Four corners and the repeated first one end
    // the outer ring at 5, and the hole's five points end at 10. The leading 0 belongs to the
    // unused entry.
    EXPECT_EQ(b.memo.ringEnds, (std::vector<Int32>{0, 5, 10}));

    const auto steps = host->logs.UndoSteps(false);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].title, "Draw solar diagram fills");
    // Two disposals for each fill: the first gives back the memo that came with the tool's
    // defaults, before the fill's own is used, and the second gives back the fill's own memo after
    // the creation.
    const std::vector<std::string> perFill = {"HostElementDefaultsGet", "HostElementMemoDispose", "HostElementCreate", "HostElementMemoDispose"};
    std::vector<std::string> expected = {"HostUndoableCommandRun"};
    expected.insert(expected.end(), perFill.begin(), perFill.end());
    expected.insert(expected.end(), perFill.begin(), perFill.end());
    // Only the second fill leads to this call. The empty ID of the first must be skipped before
    // the host is asked, not passed on as an empty text.
    expected.push_back("HostElementIdTextSet");
    // The exact order matters: both fills run inside one undoable command, and the ID is set after
    // the element it belongs to exists.
    EXPECT_EQ(host->logs.Calls(false), expected);
}

TEST_F(SiteDrawingTest, TheFillToolsMemoNeverReachesTheFill)
{
    HostModel::Element tool = HostModel::BuiltInToolDefaults(API_HatchID);
    // A closed triangle at 50 to 60, far from the requested square and with another number of
    // points. If the tool's memo leaked into the fill, there would be 5 coordinates and the first
    // corner would be at 50.
    tool.memo.coords = {{0, 0}, {50, 50}, {60, 50}, {60, 60}, {50, 50}};
    tool.memo.ringEnds = {0, 4};
    host->project.toolDefaults.Set(tool);
    const Json answer = Run("CreateFills", {{"fills", {Fill(0, 0)}}});
    // One unused entry, four corners and the closing point make 6.
    EXPECT_EQ(Made(answer).memo.coords.size(), 6u);
    EXPECT_EQ(Made(answer).memo.coords[1].x, 0.0);
}

TEST_F(SiteDrawingTest, AFailingFillStopsTheBatchAndNamesNoEarlierFill)
{
    struct Case {
        Json bad;
        const char* message;
    };
    Json twoPoints = Fill(5, 5);
    // Index 2 is erased twice on purpose: once the third point is gone, the fourth has moved into
    // its place. Two points remain, one short of a contour.
    twoPoints["contours"][0]["points"].erase(2);
    twoPoints["contours"][0]["points"].erase(2);
    Json hatch = Fill(5, 5);
    hatch["determination"] = "hatch";
    Json bright = Fill(5, 5);
    bright["foregroundColour"] = {{"red", 255}, {"green", 0}, {"blue", 0}};
    const Case cases[] = {
        {twoPoints, "A contour needs at least three points."},
        {Json{{"contours", Json::array()}}, "Every fill needs a 'contours' list, the outer contour first."},
        {hatch, "determination takes 'drafting', 'cut' or 'cover'."},
        {bright, "foregroundColour takes 0 to 1 for each channel, not 0 to 255."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The faulty fill stands between two valid ones. The first shows that work already done is
        // taken back, the last that the batch does not go on after a failure.
        const Json answer = Run("CreateFills", {{"fills", {Fill(0, 0), c.bad, Fill(10, 0)}}});
        ExpectError(answer, c.message, kBadParameters);
    }
    const auto calls = host->logs.Calls(false);
    // The log is not emptied between the cases, so four batches with one creation each make 4.
    // Going on after the faulty fill would give 8, and checking the whole list before drawing
    // would give 0.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "HostElementCreate"), 4)
        << "the first fill of each batch is made, the one after the failing one never looked at";
}

// Makes one host call fail in each case and expects the host's code unchanged, with a message that
// tells which step failed. The fills made before the failure must be gone again.
TEST_F(SiteDrawingTest, HostRefusalsAnswerTheirCodesAndLeaveNothing)
{
    struct Case {
        HostOpId operation;
        // The number of calls of the operation that still succeed before the one that fails. With
        // 2 for the creation, fills 1 and 2 are made and the message names fill 3 of the 4.
        Int32 skip;
        const char* message;
    };
    const Case cases[] = {
        {HostOpId::HostElementDefaultsGet, 1, "Could not read the Fill tool's defaults."},
        {HostOpId::HostElementCreate, 2, "Archicad refused to create fill 3 of the 4 in this batch."},
        {HostOpId::HostElementIdTextSet, 1, "A fill was created but would not take its element ID."},
        {HostOpId::HostUndoableCommandRun, 0, "Failed to draw the fills."},
    };
    // Differs from the add-on's own code for bad parameters, so a check that replaced the host's
    // code with its own would be noticed.
    const GSErrCode hostCode = static_cast<GSErrCode>(0x81060101);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        host->faults.Fail(c.operation, hostCode, c.skip, 1);
        Json fills = Json::array();
        for (int i = 0; i < 4; ++i) {
            // Squares with sides of 2 set 3 apart, so the fills do not touch.
            fills.push_back(Fill(i * 3.0, 0));
            // Every fill has an ID, as the case for refused IDs needs the ID call to happen at
            // least twice.
            fills.back()["elementId"] = "F" + std::to_string(i);
        }
        ExpectError(Run("CreateFills", {{"fills", fills}}), c.message, hostCode);
        // Clears the fault so that nothing of it can reach the next case.
        host->faults.Clear();
    }
}

// These requests pass the add-on's own checks, which count points but do not look at their shape
// or place. The refusal comes from the host when the element is created, so the messages are those
// of a failed creation.
TEST_F(SiteDrawingTest, TheHostRefusesShapelessOutlinesAndPlacesOutsideTheModel)
{
    struct Case {
        const char* command;
        const char* list;
        Json item;
        const char* message;
        GSErrCode code;
    };
    const Json samePoint = {{"x", 1}, {"y", 1}};
    // Four different points, all with x equal to y. There are enough of them, but they enclose no
    // area.
    const Json collinear = {{"points", Json::array({{{"x", 0}, {"y", 0}}, {{"x", 1}, {"y", 1}}, {{"x", 3}, {"y", 3}}, {{"x", 2}, {"y", 2}}})}};
    const Case cases[] = {
        {"CreateFills", "fills", {{"contours", {{{"points", {samePoint, samePoint, samePoint}}}}}},
         "Archicad refused to create fill 1 of the 1 in this batch.", APIERR_IRREGULARPOLY},
        {"CreateSlabs", "slabs", {{"contours", {collinear}}}, "Archicad refused to create a slab.", APIERR_IRREGULARPOLY},
        {"CreateFills", "fills", {{"contours", {Square(1e308, 0, 1)}}}, "Archicad refused to create fill 1 of the 1 in this batch.",
         APIERR_BADPARS},
        {"CreateTexts", "texts", {{"coordinate", {{"x", 1e308}, {"y", 0}}}, {"text", "far"}}, "Archicad refused to create a text.",
         APIERR_BADPARS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.dump());
        // In the cases far outside the model the host's code equals the one of the add-on's own
        // checks, so there it is the message that shows who refused.
        ExpectError(Run(c.command, {{c.list, {c.item}}}), c.message, c.code);
    }
}

TEST_F(SiteDrawingTest, TextsTakeTheToolsSettingsUnlessAskedOtherwise)
{
    // Read from the built-in defaults, which hold here because the test does not change the
    // project's Text tool.
    const double toolSize = HostModel::BuiltInToolDefaults(API_TextID).record.text.size;
    const Json answer = Run("CreateTexts", {{"texts",
                                             {{{"coordinate", {{"x", 1}, {"y", 2}}}, {"text", "ab\ncd"}, {"height", 0}},
                                              {{"coordinate", {{"x", 3}, {"y", 4}}}, {"text", "x"}, {"height", -2}, {"width", 12.5}},
                                              {{"coordinate", {{"x", 5}, {"y", 6}}},
                                               {"text", ""},
                                               {"height", 4},
                                               {"penIndex", 7},
                                               {"justification", "Right"},
                                               {"anchor", "MiddleMiddle"},
                                               {"angle", 0.5},
                                               {"elementId", "T3"}}}}});
    ASSERT_TRUE(answer["success"]) << answer.dump();
    // The second text has a width and the first has none. Together they show that the width
    // decides about wrapping: 12.5 is taken over and wraps, none gives 0 and no wrapping.
    const API_TextType& wrapped = Made(answer, 1).record.text;
    const API_TextType& twoLines = Made(answer, 0).record.text;
    EXPECT_EQ(twoLines.size, toolSize) << "height 0 keeps the tool's size";
    EXPECT_EQ(wrapped.size, toolSize) << "a negative height keeps the tool's size";
    EXPECT_EQ(twoLines.nLine, 2);
    EXPECT_TRUE(twoLines.nonBreaking) << "no width: never wraps";
    EXPECT_EQ(twoLines.width, 0.0);
    EXPECT_FALSE(wrapped.nonBreaking);
    EXPECT_EQ(wrapped.width, 12.5);
    EXPECT_EQ(Made(answer, 0).memo.paragraphs.at(0).eolPositions, (std::vector<Int32>{1, 2}));

    const HostModel::Element& styled = Made(answer, 2);
    EXPECT_EQ(styled.record.text.loc.x, 5.0);
    EXPECT_EQ(styled.record.text.size, 4.0);
    EXPECT_EQ(styled.record.text.just, 2);
    // Anchors count from 0 row by row, starting at LeftTop. MiddleMiddle is the second place of
    // the second row, 3 + 1 = 4; in the picture tests RightTop is 2 and LeftBottom is 6.
    EXPECT_EQ(styled.record.text.anchor, 4);
    EXPECT_EQ(styled.record.text.angle, 0.5);
    EXPECT_EQ(styled.elementId, "T3");
    // An empty text still needs a paragraph with a run, since the run carries the pen and the size
    // checked below.
    ASSERT_EQ(styled.memo.paragraphs.size(), 1u);
    EXPECT_EQ(styled.memo.paragraphs[0].runs.at(0).pen, 7) << "the requested pen governs the run";
    EXPECT_EQ(styled.memo.paragraphs[0].runs.at(0).size, 4.0);
    EXPECT_EQ(styled.memo.textContent, std::u16string());
    EXPECT_EQ(host->logs.UndoSteps(false).at(0).title, "Write site analysis texts");
}

// Each case passes all checks before the one it is about: coordinate, text, justification, then
// anchor. The last case therefore has a valid justification, without which its anchor might not be
// reached. The words are matched by case, so \"center\" is refused while Center is a valid choice.
TEST_F(SiteDrawingTest, TextItemErrorsInCheckingOrder)
{
    struct Case {
        Json text;
        const char* message;
    };
    const Json at = {{"x", 1}, {"y", 1}};
    const Case cases[] = {
        {{{"coordinate", {{"x", 1}}}, {"text", "a"}}, "Every text needs a coordinate with an x and a y."},
        {{{"text", "a"}}, "Every text needs a coordinate with an x and a y."},
        {{{"coordinate", at}, {"text", 5}}, "Every text needs its text."},
        {{{"coordinate", at}, {"text", "a"}, {"justification", "center"}}, "justification takes Left, Center, Right or Full."},
        {{{"coordinate", at}, {"text", "a"}, {"justification", "Left"}, {"anchor", "Middle"}}, "anchor takes LeftTop ... RightBottom."},
    };
    for (const Case& c : cases)
        ExpectError(Run("CreateTexts", {{"texts", {c.text}}}), c.message, kBadParameters);

    // A justification or anchor that is not a text is ignored.
    const Json answer = Run("CreateTexts", {{"texts", {{{"coordinate", at}, {"text", "a"}, {"justification", 1}, {"anchor", false}}}}});
    EXPECT_TRUE(answer["success"]) << answer.dump();

    // The tool's defaults are read first: their failure wins over the item's own faults.
    host->faults.Fail(HostOpId::HostElementDefaultsGet, APIERR_GENERAL, 0, 1);
    // The successful text above stays in the project. Without moving the baseline, ExpectError
    // would take it for something the failing request left behind.
    elementsBefore = host->project.elements.Size();
    ExpectError(Run("CreateTexts", {{"texts", {{{"text", "no coordinate"}}}}}), "Could not read the Text tool's defaults.", APIERR_GENERAL);
}

// Both figures carry the same data and differ in their settings, so a difference in the stored
// elements comes from the request's members and not from the image.
TEST_F(SiteDrawingTest, FiguresArePlacedAsGivenWithTheirImage)
{
    const Json answer = Run("PlaceFigures", {{"figures",
                                              {{{"data", kImage},
                                                {"format", "jpg"},
                                                {"box", {{"xMin", 5}, {"yMin", 1}, {"xMax", 2}, {"yMax", 4}}},
                                                {"name", "Shadow at noon"},
                                                {"transparent", true},
                                                {"layerIndex", 9}},
                                               {{"data", kImage}, {"format", "png"}, {"box", {{"xMin", 0}, {"yMin", 0}, {"xMax", 1}, {"yMax", 1}}}, {"anchor", "RightTop"}, {"angle", 1.5}}}}});
    ASSERT_TRUE(answer["success"]) << answer.dump();
    const API_PictureType& first = Made(answer, 0).record.picture;
    EXPECT_EQ(first.destBox.xMin, 5.0) << "a box drawn from right to left is passed on";
    EXPECT_EQ(first.destBox.xMax, 2.0);
    EXPECT_EQ(first.anchorPoint, 6) << "LeftBottom, whatever the tool says";
    // Gives the check above its meaning: if the tool's own anchor were 6 as well, a value carried
    // over from the tool would look the same.
    EXPECT_NE(HostModel::BuiltInToolDefaults(API_PictureID).record.picture.anchorPoint, 6);
    // \"jpg\" is accepted beside the spelling jpeg that the error message lists. The second figure
    // has identical data but gets 5 for png, so the stored format follows the word in the request.
    EXPECT_EQ(first.storageFormat, 4);
    EXPECT_TRUE(first.transparent);
    EXPECT_EQ(first.head.layer, 9);
    EXPECT_EQ(GS::UniString(first.name).ToUtf8(), "Shadow at noon");
    const API_PictureType& second = Made(answer, 1).record.picture;
    EXPECT_EQ(second.anchorPoint, 2);
    EXPECT_EQ(second.rotAngle, 1.5);
    EXPECT_EQ(second.storageFormat, 5);
    // A PNG file has its letters after one leading byte, hence the offset of 1. Finding them shows
    // that the memo holds decoded bytes and not the base64 text.
    EXPECT_EQ(Made(answer, 1).memo.picture.substr(1, 3), "PNG");
}

TEST_F(SiteDrawingTest, ImageItemErrors)
{
    struct Case {
        const char* command;
        Json item;
        const char* message;
    };
    const Json box = {{"xMin", 0}, {"yMin", 0}, {"xMax", 2}, {"yMax", 1}};
    // Missing data is answered like data that cannot be decoded, and a tab within the base64 text
    // is enough for a refusal. Format words are matched by case. A box from x 5 to x 2 is refused
    // for a drawing, although a figure takes it as given: a drawing's frame is built from the
    // box's width and height, here -3 and 3.
    const Case cases[] = {
        {"PlaceFigures", {{"data", "===="}, {"format", "png"}, {"box", box}}, "A figure's 'data' is not base64."},
        {"PlaceFigures", {{"format", "png"}, {"box", box}}, "A figure's 'data' is not base64."},
        {"PlaceFigures", {{"data", kImage}, {"format", "PNG"}, {"box", box}}, "format takes jpeg, png, tiff, gif or bmp."},
        {"PlaceFigures", {{"data", kImage}, {"format", "png"}, {"box", {{"xMin", 0}, {"yMin", 0}, {"xMax", 2}}}},
         "Every figure needs a box with xMin, yMin, xMax and yMax."},
        {"PlaceFigures", {{"data", kImage}, {"format", "png"}, {"box", box}, {"anchor", "Middle"}}, "anchor takes LeftTop ... RightBottom."},
        {"PlaceDrawings", {{"data", "SGVs\tbG8="}, {"format", "png"}, {"box", box}}, "A drawing's 'data' is not base64."},
        {"PlaceDrawings", {{"data", kImage}, {"format", "svg"}, {"box", box}}, "format takes jpeg, png, tiff, gif or bmp."},
        {"PlaceDrawings", {{"data", kImage}, {"format", "png"}}, "Every drawing needs a box with xMin, yMin, xMax and yMax."},
        {"PlaceDrawings", {{"data", kImage}, {"format", "png"}, {"box", {{"xMin", 5}, {"yMin", 1}, {"xMax", 2}, {"yMax", 4}}}},
         "A drawing's box has no width or no height."},
        {"PlaceDrawings", {{"data", kImage}, {"format", "png"}, {"box", {{"xMin", 0}, {"yMin", 1}, {"xMax", 2}, {"yMax", 1}}}},
         "A drawing's box has no width or no height."},
    };
    for (const Case& c : cases) {
        // The list's name follows from the command. The conversion to std::string makes this a
        // comparison of text; two const char pointers would be compared by address.
        const std::string list = std::string(c.command) == "PlaceFigures" ? "figures" : "drawings";
        ExpectError(Run(c.command, {{list, {c.item}}}), c.message, kBadParameters);
    }
}

// A drawing is made in two stages: the picture is created inside a capture, and the captured
// content then goes into the drawing element. The box gives the drawing its position, while
// everything inside is measured from the origin.
TEST_F(SiteDrawingTest, ADrawingIsFramedToItsPictureAtRatioOne)
{
    // Longer than the name field of the record, so the name has to be cut; 255 characters are
    // expected to remain.
    const std::string longName(300, 'n');
    const Json answer = Run("PlaceDrawings", {{"drawings",
                                               {{{"data", kImage},
                                                 {"format", "png"},
                                                 {"box", {{"xMin", 2}, {"yMin", 3}, {"xMax", 5}, {"yMax", 7}}},
                                                 {"name", longName},
                                                 {"anchor", "RightTop"},
                                                 {"angle", 0.25},
                                                 {"border", true},
                                                 {"floorIndex", 2},
                                                 {"layerIndex", 9},
                                                 {"transparent", true}}}}});
    const HostModel::Element& made = Made(answer);
    const API_DrawingType& drawing = made.record.drawing;
    EXPECT_EQ(drawing.pos.x, 2.0);
    EXPECT_EQ(drawing.pos.y, 3.0);
    // The box from (2, 3) to (5, 7) is 5 - 2 = 3 wide and 7 - 3 = 4 high. Its lower left corner
    // becomes the position, so the clip rectangle starts at 0 and ends at (3, 4).
    EXPECT_EQ(drawing.clipRect.xMin, 0.0);
    EXPECT_EQ(drawing.clipRect.yMin, 0.0);
    EXPECT_EQ(drawing.clipRect.xMax, 3.0);
    EXPECT_EQ(drawing.clipRect.yMax, 4.0);
    // The request asks for RightTop, which would be 2. The position is the box's lower left
    // corner, so another anchor would shift the drawing away from its box.
    EXPECT_EQ(drawing.anchorPoint, 6) << "a drawing's anchor is not read";
    EXPECT_FALSE(drawing.useOwnOrigoAsAnchor);
    EXPECT_TRUE(drawing.isCutWithFrame);
    EXPECT_TRUE(drawing.border);
    // With a ratio of 1 the picture, drawn in the size of the box, fills the frame exactly.
    EXPECT_EQ(drawing.ratio, 1.0);
    EXPECT_EQ(drawing.angle, 0.25);
    EXPECT_EQ(drawing.nameType, 2);
    EXPECT_EQ(std::string(drawing.name), std::string(255, 'n')) << "the name is cut to its field";
    EXPECT_EQ(drawing.head.floorInd, 2);
    EXPECT_EQ(drawing.head.layer, 9);
    EXPECT_EQ(made.memo.ringEnds, (std::vector<Int32>{0, 5}));
    // The frame as a closed ring: an unused entry, four corners and the closing point. Entry 3 is
    // the corner opposite the origin and so shows the full width and height.
    ASSERT_EQ(made.memo.coords.size(), 6u);
    EXPECT_EQ(made.memo.coords[3].x, 3.0);
    EXPECT_EQ(made.memo.coords[3].y, 4.0);

    // The picture inside: the whole box at the origin, on the drawing's layer but not its story.
    ASSERT_EQ(made.memo.drawingContent.size(), 1u);
    const Json& picture = made.memo.drawingContent[0];
    EXPECT_EQ(picture["type"], "Picture");
    EXPECT_EQ(picture["destBox"], Json({{"xMin", 0.0}, {"yMin", 0.0}, {"xMax", 3.0}, {"yMax", 4.0}}));
    EXPECT_EQ(picture["layer"], 9);
    EXPECT_EQ(picture["floorInd"], 0);
    EXPECT_EQ(picture["transparent"], true);
    EXPECT_EQ(picture["anchorPoint"], 6);
    EXPECT_TRUE(picture["memo"].contains("picture"));
    // HostElementCreate runs twice, but the first creation happens during the capture and must end
    // up in the drawing's content.
    EXPECT_EQ(NewElements().size(), 1u) << "the captured picture is no element of its own";

    // The Drawing tool is read before the capture begins and the Picture tool within it. The first
    // creation and disposal belong to the picture, the second pair to the drawing. The capture
    // must end before the drawing is created, because its result is the drawing's content.
    const std::vector<std::string> expected = {"HostUndoableCommandRun", "HostElementDefaultsGet", "HostDrawingDataCaptureBegin",
                                               "HostElementDefaultsGet", "HostElementCreate",      "HostElementMemoDispose",
                                               "HostDrawingDataCaptureEnd", "HostElementCreate",   "HostElementMemoDispose"};
    EXPECT_EQ(host->logs.Calls(false), expected);
}

TEST_F(SiteDrawingTest, ACaptureThatFailsIsEndedOnceAndAnswered)
{
    struct Case {
        HostOpId operation;
        Int32 skip;
        const char* message;
        // How often the capture must be ended. It is 0 where the failure comes before a capture
        // has started, and 1 everywhere else, even where the ending itself is refused: it is not
        // tried again.
        std::size_t captureEnds;
    };
    const GSErrCode hostCode = static_cast<GSErrCode>(0x81060222);
    // The skip picks the stage. The first reading of defaults is for the Drawing tool and the
    // second for the Picture tool; the first creation makes the picture and the second the
    // drawing. The same operation therefore gives different messages.
    const Case cases[] = {
        {HostOpId::HostDrawingDataCaptureBegin, 0, "Archicad would not start capturing a drawing.", 0},
        {HostOpId::HostElementDefaultsGet, 1, "Archicad refused to draw the picture into a drawing.", 1},
        {HostOpId::HostElementCreate, 0, "Archicad refused to draw the picture into a drawing.", 1},
        {HostOpId::HostDrawingDataCaptureEnd, 0, "Archicad refused to draw the picture into a drawing.", 1},
        {HostOpId::HostElementCreate, 1, "Archicad refused to place a drawing.", 1},
        {HostOpId::HostElementDefaultsGet, 0, "Could not read the Drawing tool's defaults.", 0},
    };
    const Json item = {{"data", kImage}, {"format", "gif"}, {"box", {{"xMin", 0}, {"yMin", 0}, {"xMax", 2}, {"yMax", 1}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Emptied for each case, so the endings counted below belong to this case alone.
        host->logs.Calls(true);
        host->faults.Fail(c.operation, hostCode, c.skip, 1);
        ExpectError(Run("PlaceDrawings", {{"drawings", {item}}}), c.message, hostCode);
        host->faults.Clear();
        const auto calls = host->logs.Calls(false);
        EXPECT_EQ(static_cast<std::size_t>(std::count(calls.begin(), calls.end(), "HostDrawingDataCaptureEnd")), c.captureEnds);
        // An open capture would take in the elements of later commands, so it must be closed on
        // every failing path.
        EXPECT_FALSE(host->drawingCapture.has_value()) << "no capture is left open";
    }
}

Json Point(double x, double y, double z)
{
    return {{"x", x}, {"y", y}, {"z", z}};
}

// The smallest valid mesh: a square with sides of 20 whose corner levels 0, 1, 2 and 1 lie on one
// sloping plane. Tests add members or replace the outline.
Json MeshRequest()
{
    return {{"outline", {Point(0, 0, 0), Point(20, 0, 1), Point(20, 20, 2), Point(0, 20, 1)}}};
}

// Shows how differently incomplete input is treated: an entry that is not a hole ends the reading
// of holes, while a level line merely loses its incomplete points. Neither makes the request fail.
TEST_F(SiteDrawingTest, AMeshKeepsItsLevelsHolesAndLevelLines)
{
    Json request = MeshRequest();
    // The entry in the middle is not a list of points. The third hole is valid but must not
    // appear, as the reading stops at the entry before it.
    request["holes"] = {{Point(5, 5, 1), Point(8, 5, 1), Point(8, 8, 1)}, "not a hole", {Point(12, 12, 1), Point(14, 12, 1), Point(14, 14, 1)}};
    // The first line keeps 2 of its 3 points, the second keeps none, the third has just one from
    // the start, and the fourth keeps all 3. Two lines with 2 + 3 = 5 points are left.
    request["levelLines"] = {{Point(2, 2, 0.5), {{"x", 3}, {"y", 3}}, Point(4, 2, 0.5)},
                             {{{"x", 1}, {"y", 1}}, {{"x", 2}, {"y", 2}}},
                             {Point(15, 15, 1.5)},
                             {Point(16, 16, 1.5), Point(17, 17, 1.5), Point(18, 16, 1.5)}};
    request["elementId"] = "TERRAIN";
    request["layerIndex"] = 8;
    const Json answer = Run("CreateMesh", request);
    ASSERT_TRUE(answer["success"]) << answer.dump();
    // Exactly success and guid: a single mesh is not answered with a list of elements.
    EXPECT_EQ(answer.size(), 2u);
    const HostModel::Element& mesh = Made(answer);
    EXPECT_EQ(mesh.elementId, "TERRAIN");
    EXPECT_EQ(mesh.record.header.layer, 8);
    // The mesh itself stays at level 0, so the heights of the request are carried by its points
    // alone.
    EXPECT_EQ(mesh.record.mesh.level, 0.0);
    // The outline and the hole before the unreadable entry.
    EXPECT_EQ(mesh.memo.ringEnds, (std::vector<Int32>{0, 5, 9}));
    // One level for each coordinate: the unused entry, then 0, 1, 2, 1 with the first repeated,
    // then the hole's three and its closing point.
    EXPECT_EQ(mesh.memo.meshPolyZ, (std::vector<double>{0, 0, 1, 2, 1, 0, 1, 1, 1, 1}));
    // Points without a level are left out, and with them the lines left with fewer than two.
    ASSERT_EQ(mesh.memo.meshLevelCoords.size(), 5u);
    // These ends have no leading 0, unlike the rings, and the level coordinates have no unused
    // first entry. The first line ends after 2 points and the second after 5.
    EXPECT_EQ(mesh.memo.meshLevelEnds, (std::vector<Int32>{2, 5}));
    // Index 1 is the second point kept. Its x is 4 because the point at x 3 had no level and was
    // left out.
    EXPECT_EQ(mesh.memo.meshLevelCoords[1].c.x, 4.0);
    // Vertex IDs count from 1, so the last of the five entries, at index 4, has the ID 5.
    EXPECT_EQ(mesh.memo.meshLevelCoords[4].vertexID, 5);
    EXPECT_EQ(host->logs.UndoSteps(false).at(0).title, "Create terrain mesh");
    EXPECT_EQ(HostModel::BodiesOfElement(host->project, {}, mesh).size(), 1u) << "a new mesh has a body in 3D";
}

TEST_F(SiteDrawingTest, SkirtWordsAndTheToolsChoice)
{
    const Int32 toolSkirt = HostModel::BuiltInToolDefaults(API_MeshID).record.mesh.skirt;
    struct Case {
        Json skirt;
        Int32 type;
    };
    // An unknown word such as \"mound\" gives the same type as \"surface\" and no error. No skirt
    // at all, or one that is not a text, leaves the tool's choice.
    const Case cases[] = {{"solid", 1}, {"skirt", 2}, {"surface", 3}, {"mound", 3}, {nullptr, toolSkirt}, {7, toolSkirt}};
    for (const Case& c : cases) {
        Json request = MeshRequest();
        // Null in the table means that the member is left out of the request; it is not sent as
        // null.
        if (!c.skirt.is_null())
            request["skirt"] = c.skirt;
        // Sent in every case, so the level is shown to be taken over whatever becomes of the skirt
        // word.
        request["skirtLevel"] = -3;
        const HostModel::Element& mesh = Made(Run("CreateMesh", request));
        EXPECT_EQ(mesh.record.mesh.skirt, c.type) << c.skirt.dump();
        EXPECT_EQ(mesh.record.mesh.skirtLevel, -3.0);
    }
}

TEST_F(SiteDrawingTest, MeshErrors)
{
    struct Case {
        Json change;
        const char* message;
        GSErrCode code;
    };
    // In a hole a point without a z refuses the whole request, whereas a level line would just
    // drop it. A surface needs a name that is not empty, and a colour is checked even when the
    // name is good.
    const Case cases[] = {
        {{{"outline", {Point(0, 0, 0), Point(1, 0, 0)}}}, "A mesh needs an 'outline' of at least three points.", kBadParameters},
        {{{"holes", {{Point(1, 1, 0), {{"x", 2}, {"y", 1}}, Point(2, 2, 0)}}}}, "Each hole point needs an x, a y and a z.", kBadParameters},
        {{{"holes", {{Point(1, 1, 0), Point(2, 2, 0)}}}}, "A hole needs at least three points.", kBadParameters},
        {{{"surface", {{"colour", {{"red", 1}, {"green", 1}, {"blue", 1}}}}}}, "A mesh's surface needs a name.", kBadParameters},
        {{{"surface", {{"name", ""}}}}, "A mesh's surface needs a name.", kBadParameters},
        {{{"surface", {{"name", "Grass"}, {"colour", {{"red", 0}, {"green", 128}, {"blue", 0}}}}}},
         "colour takes 0 to 1 for each channel, not 0 to 255.", kBadParameters},
    };
    const std::size_t surfaces = host->project.attributes.OfType(API_MaterialID).size();
    for (const Case& c : cases) {
        Json request = MeshRequest();
        // Replaces or adds whole top-level members. The first case thus exchanges the complete
        // outline, and the others keep the valid one, so that their own fault is the one reported.
        request.update(c.change);
        ExpectError(Run("CreateMesh", request), c.message, c.code);
    }
    // From here on each fault is set for one failure and used up by the command that follows, so
    // no clearing is needed in between.
    host->faults.Fail(HostOpId::HostElementIdTextSet, APIERR_GENERAL, 0, 1);
    Json named = MeshRequest();
    named["elementId"] = "GROUND";
    named["surface"] = {{"name", "Grass"}, {"colour", {{"red", 0.2}, {"green", 0.6}, {"blue", 0.2}}}};
    ExpectError(Run("CreateMesh", named), "The mesh was created but would not take its element ID.", APIERR_GENERAL);
    // The surface is made before the mesh and the ID is set last. A refused ID must therefore take
    // back two things, the mesh and the attribute.
    EXPECT_EQ(host->project.attributes.OfType(API_MaterialID).size(), surfaces) << "the new surface went with the undo step";

    host->faults.Fail(HostOpId::HostElementCreate, APIERR_MEMFULL, 0, 1);
    ExpectError(Run("CreateMesh", MeshRequest()), "Archicad refused to create the mesh.", APIERR_MEMFULL);
    host->faults.Fail(HostOpId::HostElementDefaultsGet, APIERR_GENERAL, 0, 1);
    ExpectError(Run("CreateMesh", MeshRequest()), "Could not read the Mesh tool's defaults.", APIERR_GENERAL);
    host->faults.Fail(HostOpId::HostAttributeCreate, APIERR_GENERAL, 0, 1);
    // Uses the request with a surface, since otherwise no attribute would be created and the fault
    // would not be met. It also depends on the earlier rollback: a Grass left in the project could
    // simply be reused.
    ExpectError(Run("CreateMesh", named), "Archicad would not make the surface 'Grass'.", APIERR_GENERAL);
    host->faults.Fail(HostOpId::HostUndoableCommandRun, APIERR_REFUSEDCMD, 0, 1);
    ExpectError(Run("CreateMesh", MeshRequest()), "Failed to create the mesh.", APIERR_REFUSEDCMD);
}

TEST_F(SiteDrawingTest, AMeshSurfaceOverridesEveryFace)
{
    Json request = MeshRequest();
    request["surface"] = {{"name", "Brick"}, {"colour", {{"red", 0}, {"green", 1}, {"blue", 0}}}};
    const API_MeshType& mesh = Made(Run("CreateMesh", request)).record.mesh;
    const API_AttributeIndex brick = host->project.attributes.FindByName(API_MaterialID, "Brick")->record.header.index;
    // The attribute index takes effect only together with the override flag, so both are checked
    // on top, sides and bottom.
    for (const API_OverriddenAttribute& face : {mesh.topMat, mesh.sideMat, mesh.botMat}) {
        EXPECT_TRUE(face.overridden);
        EXPECT_EQ(face.attributeIndex, brick);
    }
}

// One square contour with sides of 4. Tests place slabs at different x, far enough apart that they
// do not overlap.
Json Slab(double x)
{
    return {{"contours", Json::array({Square(x, 30, 4)})}};
}

TEST_F(SiteDrawingTest, SlabsShareANewSurfaceMadeOnceInTheFirstColour)
{
    HostModel::Element tool = HostModel::BuiltInToolDefaults(API_SlabID);
    // A value other than 0 in the tool, so that the 0 expected further down shows the field being
    // reset and not just left at its default.
    tool.record.slab.floorFillSpacing = 0.7;
    host->project.toolDefaults.Set(tool);
    const double toolThickness = tool.record.slab.thickness;
    Json first = Slab(0);
    first.update({{"surface", {{"name", "Neighbour Render"}, {"colour", {{"red", 1}, {"green", 0}, {"blue", 0}}}}},
                  {"level", 1.5},
                  {"thickness", 6},
                  {"referencePlane", "top"},
                  {"elementId", "N1"}});
    Json second = Slab(10);
    // The same surface name as the first slab but blue instead of red. The surface made for the
    // first slab is reused by name, so this colour has no effect.
    second.update({{"surface", {{"name", "Neighbour Render"}, {"colour", {{"red", 0}, {"green", 0}, {"blue", 1}}}}},
                   {"thickness", 0},
                   {"referencePlane", "middle"}});
    Json third = Slab(20);
    third["referencePlane"] = "bottom";
    const Json answer = Run("CreateSlabs", {{"slabs", {first, second, third}}});
    ASSERT_EQ(answer["elements"].size(), 3u) << answer.dump();

    const auto surfaces = host->project.attributes.OfType(API_MaterialID);
    const auto named = std::count_if(surfaces.begin(), surfaces.end(), [](const HostModel::Attribute* a) { return a->name == "Neighbour Render"; });
    // The project must hold the name once, and the log below must show one creation. The second
    // check also rules out a creation that was tried again and refused.
    EXPECT_EQ(named, 1);
    const HostModel::Attribute* render = host->project.attributes.FindByName(API_MaterialID, "Neighbour Render");
    EXPECT_EQ(render->record.material.surfaceRGB.f_red, 1.0) << "the first slab's colour";
    const auto calls = host->logs.Calls(false);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "HostAttributeCreate"), 1);

    const API_SlabType& a = Made(answer, 0).record.slab;
    const API_SlabType& b = Made(answer, 1).record.slab;
    const API_SlabType& c = Made(answer, 2).record.slab;
    EXPECT_EQ(a.level, 1.5);
    EXPECT_EQ(a.thickness, 6.0);
    // \"top\" gives 0, while \"middle\" and \"bottom\" both give 3, so a misspelt word ends up at
    // the bottom face too.
    EXPECT_EQ(a.referencePlaneLocation, 0);
    EXPECT_EQ(b.thickness, toolThickness) << "thickness 0 keeps the tool's";
    EXPECT_EQ(b.referencePlaneLocation, 3) << "any other word: the bottom face, no error";
    EXPECT_EQ(c.referencePlaneLocation, 3);
    EXPECT_EQ(a.floorFillSpacing, 0.0);
    EXPECT_EQ(a.modelElemStructureType, 0);
    // The third slab asked for no surface and is left out here; the check after the loop expects
    // its top face to have no override.
    for (const API_SlabType* slab : {&a, &b})
        for (const API_OverriddenAttribute& face : {slab->topMat, slab->sideMat, slab->botMat})
            EXPECT_EQ(face.attributeIndex, render->record.header.index);
    EXPECT_FALSE(c.topMat.overridden);
    EXPECT_EQ(Made(answer, 0).elementId, "N1");
    EXPECT_EQ(host->logs.UndoSteps(false).at(0).title, "Model the neighbours");
}

TEST_F(SiteDrawingTest, SlabErrorsRollTheNeighboursBack)
{
    struct Case {
        Json bad;
        const char* message;
        GSErrCode code;
    };
    // A slab without contours is answered with the same message as a fill. The lambdas are called
    // on the spot, because changing a ready slab takes statements that an initializer cannot hold.
    const Case cases[] = {
        {Json{{"level", 2}}, "Every fill needs a 'contours' list, the outer contour first.", kBadParameters},
        {[] {
             Json s = Slab(8);
             s["surface"] = {{"colour", {{"red", 1}, {"green", 1}, {"blue", 1}}}};
             return s;
         }(),
         "A slab's surface needs a name.", kBadParameters},
        {[] {
             Json s = Slab(8);
             s["surface"] = {{"name", "Stone"}, {"colour", {{"red", 1}}}};
             return s;
         }(),
         "colour needs all three of red, green and blue.", kBadParameters},
    };
    // Counts attributes of all types, so whatever kind a failed batch left behind would show at
    // the end.
    const std::size_t attributes = host->project.attributes.All().size();
    for (const Case& c : cases) {
        Json first = Slab(0);
        // The valid slab comes first and brings a new surface, so something has already been
        // created when the second slab fails. Both the slab and its surface must go.
        first["surface"] = {{"name", "Made first"}};
        ExpectError(Run("CreateSlabs", {{"slabs", {first, c.bad}}}), c.message, c.code);
    }
    host->faults.Fail(HostOpId::HostElementIdTextSet, APIERR_GENERAL, 0, 1);
    Json named = Slab(0);
    named["elementId"] = "N";
    ExpectError(Run("CreateSlabs", {{"slabs", {named}}}), "A slab was created but would not take its element ID.", APIERR_GENERAL);
    host->faults.Fail(HostOpId::HostElementCreate, APIERR_GENERAL, 0, 1);
    ExpectError(Run("CreateSlabs", {{"slabs", {Slab(0)}}}), "Archicad refused to create a slab.", APIERR_GENERAL);
    // Checked after five failed batches, the three of the table and the two with host faults, so a
    // single leftover from any of them would change the count.
    EXPECT_EQ(host->project.attributes.All().size(), attributes) << "no surface of a failed batch stays";
}

}  // namespace
}  // namespace HostTests
