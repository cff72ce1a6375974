// The development host's sections and interior elevations: the viewpoint databases and Project
// Map items each new one brings, their memo parts in and out, and what the host refuses.

#include "AddOnWithHost.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "HostOperations.hpp"
#include "model/Project.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>

namespace {

// Copies the items into a block from the host's own allocator, so that a memo can own it:
// HostElementMemoDispose can release it and BMGetLivePtrCount counts it. The copy is bytewise, so
// T must be a plain record. Two coordinates give a block of 2 * sizeof(API_Coord) bytes.
template <typename T>
T* BlockOf(std::initializer_list<T> items)
{
    auto* block = reinterpret_cast<T*>(BMAllocatePtr(static_cast<GSSize>(items.size() * sizeof(T)), ALLOCATE_CLEAR, 0));
    std::memcpy(static_cast<void*>(block), items.begin(), items.size() * sizeof(T));
    return block;
}

// Gives count records of zero bytes from the same allocator, for parts whose content the host is
// to fill in.
template <typename T>
T* ZeroBlock(std::size_t count)
{
    return reinterpret_cast<T*>(BMAllocatePtr(static_cast<GSSize>(count * sizeof(T)), ALLOCATE_CLEAR, 0));
}

// The buffer is passed by reference, so sizeof covers the whole array and not a pointer. Clearing
// it first leaves a terminating zero behind the text and no remains of a default name. The text
// has to be shorter than the buffer.
void SetName(API_UniCharBuffer256& buffer, const std::u16string& text)
{
    std::memset(buffer, 0, sizeof buffer);
    std::memcpy(buffer, text.data(), text.size() * sizeof(char16_t));
}

// Section and InteriorElevation fill an element and put newly allocated blocks into a memo; Create
// runs the creation as an undo step and releases those blocks whatever the answer. A memo is
// therefore good for one attempt and is built anew for the next.
class HostViewpointCreationTest : public AddOnWithHostTest {
protected:
    // Starts from the host's defaults so that a test sets only what it is about. The type goes
    // into the header first, as it tells the host which defaults are asked for.
    API_Element Defaults(API_ElemTypeID type)
    {
        API_Element element;
        ZeroFill(element);
        element.header.typeID = type;
        EXPECT_EQ(HostElementDefaultsGet(&element, nullptr), NoError);
        return element;
    }

    // A section along (0, 0)-(4, 0) looking 2 to its left.
    void Section(API_Element& element, API_ElementMemo& memo)
    {
        element = Defaults(API_CutPlaneID);
        SetName(element.cutPlane.name, u"Section B");
        SetName(element.cutPlane.idStr, u"S-02");
        // The counts must agree with the blocks put into the memo below, two points each. The
        // refusal cases change a count and leave the block as it is.
        element.cutPlane.nMainCoords = 2;
        element.cutPlane.nDepthCoords = 2;
        element.cutPlane.limitedDepth = true;
        // Zeroed before the blocks are set, so that every other pointer is null when the memo is
        // disposed of. Blocks from an earlier use must have been released by then, since their
        // addresses are lost here.
        ZeroFill(memo);
        memo.sectionMainCoords = BlockOf<API_Coord>({{0, 0}, {4, 0}});
        memo.sectionDepthCoords = BlockOf<API_Coord>({{0, 2}, {4, 2}});
    }

    // A closed rectangle of five points: four segments.
    void InteriorElevation(API_Element& element, API_ElementMemo& memo)
    {
        element = Defaults(API_InteriorElevationID);
        SetName(element.interiorElevation.name, u"Kitchen");
        SetName(element.interiorElevation.idStr, u"IE-1");
        // The last point repeats the first, which closes the rectangle. A chain of n points has n
        // - 1 segments, here 5 - 1 = 4, the number of segment records allocated below.
        element.interiorElevation.nCoords = 5;
        ZeroFill(memo);
        memo.intElevCoords = BlockOf<API_Coord>({{0, 0}, {3, 0}, {3, 2}, {0, 2}, {0, 0}});
        // The records go in empty; their end points and databases are expected to be filled in by
        // the creation.
        memo.intElevSegments = ZeroBlock<API_InteriorElevationSegment>(4);
    }

    // The body captures element by reference, so what the host writes into it, such as its
    // identifier and that of its viewpoint, is there for the caller afterwards. Disposing after
    // the step covers success and refusal alike.
    GSErrCode Create(API_Element& element, API_ElementMemo& memo)
    {
        const GS::UniString title("Test step");
        const API_UndoableCommandBody body = [&]() { return HostElementCreate(&element, &memo); };
        const GSErrCode err = HostUndoableCommandRun(&title, &body);
        HostElementMemoDispose(&memo);
        return err;
    }

    // Returns the first navigator item that shows the given database, or null if there is none.
    // The pointer leads into the navigator's own list, so it is for use before items are added or
    // removed.
    const HostModel::NavigatorItem* ItemShowing(const API_Guid& database) const
    {
        for (const HostModel::NavigatorItem& item : host->project.navigator.items)
            if (item.database == database)
                return &item;
        return nullptr;
    }
};

TEST_F(HostViewpointCreationTest, ASectionBringsItsViewpointAndHandsItsLinesBack)
{
    // Taken before anything is allocated, so that later counts equal to it show that blocks made
    // by the test and by the host have both been released.
    const Int64 pointers = BMGetLivePtrCount();
    const std::size_t databasesBefore = host->project.databases.size();
    API_Element element;
    API_ElementMemo memo;
    Section(element, memo);
    ASSERT_EQ(Create(element, memo), NoError);
    EXPECT_EQ(BMGetLivePtrCount(), pointers) << "the caller's blocks are released with its memo";

    ASSERT_EQ(host->project.databases.size(), databasesBefore + 1);
    // The new database is appended, so it is the last one. The reference leads into the list and
    // holds as long as no further database is added.
    const HostModel::Database& database = host->project.databases.back();
    EXPECT_EQ(element.cutPlane.databaseGuid, database.guid) << "the answer names the section's viewpoint";
    EXPECT_EQ(database.type, HostModel::WindowType::Section);
    EXPECT_EQ(database.name, "Section B");
    EXPECT_EQ(database.referenceId, "S-02");
    const HostModel::NavigatorItem* item = ItemShowing(database.guid);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->type, API_SectionNavItem);
    EXPECT_EQ(item->map, API_ProjectMap);
    EXPECT_EQ(item->name, "Section B");
    EXPECT_EQ(item->id, "S-02");

    API_ElementMemo read;
    ZeroFill(read);
    // The host allocates new blocks for the answer, and they belong to the caller, which is why
    // read is disposed of before the pointers are counted again. The one mask brings both the main
    // and the depth line.
    ASSERT_EQ(HostElementMemoGet(&element.header.guid, &read, APIMemoMask_SectionSegment), NoError);
    ASSERT_NE(read.sectionMainCoords, nullptr);
    ASSERT_NE(read.sectionDepthCoords, nullptr);
    EXPECT_EQ(read.sectionMainCoords[1].x, 4.0);
    EXPECT_EQ(read.sectionDepthCoords[0].y, 2.0);
    HostElementMemoDispose(&read);
    EXPECT_EQ(BMGetLivePtrCount(), pointers);

    // The project file keeps the section with its lines and its viewpoint.
    HostModel::Project reread;
    std::string error;
    // Writes the project out and reads it into a second, empty one. On failure the reader gives
    // false and leaves its reason in error, which is then printed.
    ASSERT_TRUE(HostModel::ProjectFromJson(HostModel::ProjectToJson(host->project), reread, error)) << error;
    const HostModel::Element* kept = reread.elements.Find(element.header.guid);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->record.cutPlane.nMainCoords, 2);
    EXPECT_EQ(kept->record.cutPlane.nDepthCoords, 2);
    EXPECT_TRUE(kept->record.cutPlane.limitedDepth);
    EXPECT_EQ(kept->record.cutPlane.databaseGuid, database.guid);
    EXPECT_EQ(kept->memo.sectionDepthCoords.size(), 2u);
    EXPECT_NE(reread.FindDatabase(database.guid), nullptr);
}

TEST_F(HostViewpointCreationTest, EverySegmentOfAnInteriorElevationHasAViewpoint)
{
    const Int64 pointers = BMGetLivePtrCount();
    const std::size_t databasesBefore = host->project.databases.size();
    API_Element element;
    API_ElementMemo memo;
    InteriorElevation(element, memo);
    ASSERT_EQ(Create(element, memo), NoError);
    const HostModel::Element* kept = host->project.elements.Find(element.header.guid);
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->memo.intElevSegments.size(), 4u);
    ASSERT_EQ(host->project.databases.size(), databasesBefore + 4);
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        // Segment k runs from point k to point k + 1. For k = 1 that is (3, 0) to (3, 2), so
        // begC.x is 3 and endC.y is 2. Segment 3 ends at the fifth point, which is the first
        // again.
        const API_InteriorElevationSegment& segment = kept->memo.intElevSegments[k];
        EXPECT_EQ(segment.begC.x, kept->memo.intElevCoords[k].x);
        EXPECT_EQ(segment.endC.y, kept->memo.intElevCoords[k + 1].y);
        // All four databases carry the same name, so each is found by the identifier stored in its
        // segment.
        const HostModel::Database* database = host->project.FindDatabase(segment.databaseGuid);
        ASSERT_NE(database, nullptr);
        EXPECT_EQ(database->type, HostModel::WindowType::InteriorElevation);
        EXPECT_EQ(database->name, "Kitchen");
        const HostModel::NavigatorItem* item = ItemShowing(segment.databaseGuid);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->type, API_InteriorElevationNavItem);
        EXPECT_EQ(item->id, "IE-1");
    }

    API_ElementMemo read;
    ZeroFill(read);
    // Asks for the segments only, yet the coordinates come along with them, as the read of point 2
    // below shows.
    ASSERT_EQ(HostElementMemoGet(&element.header.guid, &read, APIMemoMask_IntElevSegments), NoError);
    ASSERT_NE(read.intElevSegments, nullptr);
    EXPECT_EQ(read.intElevSegments[3].databaseGuid, kept->memo.intElevSegments[3].databaseGuid);
    EXPECT_EQ(read.intElevCoords[2].x, 3.0);
    HostElementMemoDispose(&read);
    EXPECT_EQ(BMGetLivePtrCount(), pointers);
}

TEST_F(HostViewpointCreationTest, RefusesWhatNoViewpointCanBeMadeOfAndAddsNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        bool section;
        // Each case starts from a valid element and memo and breaks one thing in them, so a
        // refusal can be put down to that one thing.
        std::function<void(API_Element&, API_ElementMemo&)> spoil;
    } const cases[] = {
        {"a section line of one point", true, [](API_Element& e, API_ElementMemo&) { e.cutPlane.nMainCoords = 1; }},
        {"a section line without points", true,
         [](API_Element&, API_ElementMemo& m) {
             // BMKillPtr takes the address of a GSPtr, hence the local variable. The block is
             // released and not just forgotten, or the live pointer count at the end would be one
             // too high. The member is then set to null so that disposing of the memo does not
             // release it twice.
             GSPtr block = reinterpret_cast<GSPtr>(m.sectionMainCoords);
             BMKillPtr(&block);
             m.sectionMainCoords = nullptr;
         }},
        {"a section line of one place", true, [](API_Element&, API_ElementMemo& m) { m.sectionMainCoords[1] = m.sectionMainCoords[0]; }},
        {"a point outside the model", true, [nan](API_Element&, API_ElementMemo& m) { m.sectionMainCoords[0].x = nan; }},
        {"a depth line of one point", true, [](API_Element& e, API_ElementMemo&) { e.cutPlane.nDepthCoords = 1; }},
        {"a chain of one point", false, [](API_Element& e, API_ElementMemo&) { e.interiorElevation.nCoords = 1; }},
        {"two neighbours at one place", false, [](API_Element&, API_ElementMemo& m) { m.intElevCoords[2] = m.intElevCoords[1]; }},
        {"no depth", false, [](API_Element& e, API_ElementMemo&) { e.interiorElevation.depth = 0.0; }},
        {"no segment records", false,
         [](API_Element&, API_ElementMemo& m) {
             GSPtr block = reinterpret_cast<GSPtr>(m.intElevSegments);
             BMKillPtr(&block);
             m.intElevSegments = nullptr;
         }},
    };
    // The counts are taken once, before all cases, and compared once after them, so something left
    // behind by a single refusal is enough to make the test fail.
    const Int64 pointers = BMGetLivePtrCount();
    const std::size_t databases = host->project.databases.size();
    const std::size_t items = host->project.navigator.items.size();
    const std::size_t elements = host->project.elements.Size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        API_Element element;
        API_ElementMemo memo;
        if (c.section)
            Section(element, memo);
        else
            InteriorElevation(element, memo);
        // Has to come after the element is built and before Create, which uses up the memo even
        // when the host refuses it.
        c.spoil(element, memo);
        EXPECT_EQ(Create(element, memo), APIERR_BADPARS);
    }
    EXPECT_EQ(host->project.databases.size(), databases);
    EXPECT_EQ(host->project.navigator.items.size(), items);
    EXPECT_EQ(host->project.elements.Size(), elements);
    EXPECT_EQ(BMGetLivePtrCount(), pointers);
}

TEST_F(HostViewpointCreationTest, ViewpointsAreDrawnOnTheFloorPlanOnly)
{
    const HostModel::Database* layout = host->project.FindDatabaseOfType(HostModel::WindowType::Layout);
    ASSERT_NE(layout, nullptr);
    // Sets the current database directly in the model, so the test does not depend on the host's
    // own call for switching.
    host->project.currentDatabase = layout->guid;
    API_Element element;
    API_ElementMemo memo;
    Section(element, memo);
    EXPECT_EQ(Create(element, memo), APIERR_REFUSEDCMD);
    InteriorElevation(element, memo);
    EXPECT_EQ(Create(element, memo), APIERR_REFUSEDCMD);

    // Nor does a drawing hold one.
    host->project.currentDatabase = host->project.FindDatabaseOfType(HostModel::WindowType::FloorPlan)->guid;
    // The floor plan is current again, so the refusal below can only come from the drawing being
    // captured.
    Section(element, memo);
    const GS::UniString title("Test step");
    const API_UndoableCommandBody body = [&]() {
        EXPECT_EQ(HostDrawingDataCaptureBegin(), NoError);
        // The host is called directly, because Create would open a step inside this one and be
        // refused for that reason. The memo is therefore not released on the way and is disposed
        // of after the step.
        EXPECT_EQ(HostElementCreate(&element, &memo), APIERR_REFUSEDCMD);
        GSHandle data = nullptr;
        API_Box box;
        EXPECT_EQ(HostDrawingDataCaptureEnd(&data, &box), NoError);
        EXPECT_EQ(data, nullptr) << "nothing was drawn";
        return NoError;
    };
    EXPECT_EQ(HostUndoableCommandRun(&title, &body), NoError);
    HostElementMemoDispose(&memo);
}

}  // namespace
