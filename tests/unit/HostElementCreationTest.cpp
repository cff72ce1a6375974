// The development host's element creation: tool defaults, creation from record and memo (and
// its refusal of what it cannot rely on), drawing data capture, surfaces, and mesh bodies.

#include "AddOnWithHost.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "HostOperations.hpp"
#include "model/ElementGeometry.hpp"
#include "Model3D/MeshBody.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace {

// Copies a list into a new cleared handle of exactly items.size() * sizeof(T) bytes, byte by byte,
// so T has to be trivially copyable. The handle belongs to the caller; in these tests it is hung
// on a memo and released with HostElementMemoDispose.
template <typename T>
T** HandleOf(std::initializer_list<T> items)
{
    GSHandle handle = BMAllocateHandle(static_cast<GSSize>(items.size() * sizeof(T)), ALLOCATE_CLEAR, 0);
    std::memcpy(*handle, items.begin(), items.size() * sizeof(T));
    return reinterpret_cast<T**>(handle);
}

// Helpers for making valid input that a test then spoils in one respect. Defaults gives a record
// the host has filled, Square a matching polygon in a memo, and Create sends both through an undo
// step. A memo from Square belongs to the caller until Create or HostElementMemoDispose releases
// it.
class HostElementCreationTest : public AddOnWithHostTest {
protected:
    // Runs the work as one undo step, as the add-on does.
    GSErrCode InUndoStep(const std::function<GSErrCode()>& work)
    {
        // The work's own error code comes back as the command's result, so tests can compare the
        // refusal of a single call through this wrapper. The work captures locals by reference and
        // the tests read them straight afterwards.
        const GS::UniString title("Test step");
        const API_UndoableCommandBody body = work;
        return HostUndoableCommandRun(&title, &body);
    }

    // Only the type is set before the host fills the record, and no memo is asked for. The check
    // inside is an EXPECT, so after a failure the record is still returned and the test goes on
    // with it.
    API_Element Defaults(API_ElemTypeID type)
    {
        API_Element element;
        ZeroFill(element);
        element.header.typeID = type;
        EXPECT_EQ(HostElementDefaultsGet(&element, nullptr), NoError);
        return element;
    }

    // A square of side 2 at the origin, closed, with its counts in the record.
    API_ElementMemo Square(API_Polygon& counts)
    {
        API_ElementMemo memo;
        ZeroFill(memo);
        // Points count from 1, so entry 0 is a filler, and the last point repeats the first to
        // close the ring. The ring ends follow the same pattern: entry 0 is 0 and ring 1 ends at
        // point 5. The counts are thus 5 points with the closing one, 1 ring and 0 arcs, while the
        // handle holds 6 entries.
        memo.coords = HandleOf<API_Coord>({{0, 0}, {0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}});
        memo.pends = HandleOf<Int32>({0, 5});
        counts = API_Polygon{5, 1, 0};
        return memo;
    }

    // Disposes the memo whether or not the creation succeeded, so the caller must fill it anew
    // before using it again. The element is captured by reference, which is how the identifier
    // given by the host reaches the caller.
    GSErrCode Create(API_Element& element, API_ElementMemo& memo)
    {
        const GSErrCode err = InUndoStep([&]() { return HostElementCreate(&element, &memo); });
        HostElementMemoDispose(&memo);
        return err;
    }
};

TEST_F(HostElementCreationTest, ToolDefaultsComeFromTheProjectOrTheHost)
{
    const API_Element slab = Defaults(API_SlabID);
    EXPECT_EQ(slab.header.typeID, API_SlabID);
    EXPECT_GT(slab.slab.thickness, 0.0);
    // Defaults describe no placed element, so they carry no identifier; one is given at creation.
    EXPECT_EQ(slab.header.guid, APINULLGuid);
    for (const API_ElemTypeID type : {API_HatchID, API_TextID, API_PictureID, API_DrawingID, API_MeshID})
        EXPECT_EQ(Defaults(type).header.layer, 1) << HostModel::ElementTypeName(type);

    // A tool the user has set, with a memo: the memo comes along and is the caller's to dispose.
    HostModel::Element fill = HostModel::BuiltInToolDefaults(API_HatchID);
    fill.record.hatch.fillPen = 42;
    fill.memo.coords = {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 0}};
    fill.memo.ringEnds = {0, 4};
    // From here the project has its own settings for the fill tool, and the pen 42 shows that the
    // answer below comes from them and not from the host's built-in defaults.
    host->project.toolDefaults.Set(fill);
    API_Element element;
    ZeroFill(element);
    element.header.typeID = API_HatchID;
    API_ElementMemo memo;
    ZeroFill(memo);
    ASSERT_EQ(HostElementDefaultsGet(&element, &memo), NoError);
    EXPECT_EQ(element.hatch.fillPen, 42);
    ASSERT_NE(memo.coords, nullptr);
    HostElementMemoDispose(&memo);

    // The project file keeps the tool's settings.
    HostModel::Project reread;
    std::string error;
    ASSERT_TRUE(HostModel::ProjectFromJson(HostModel::ProjectToJson(host->project), reread, error)) << error;
    EXPECT_EQ(reread.toolDefaults.Of(API_HatchID).record.hatch.fillPen, 42);
    // Writing the reread project out again and comparing the whole text also catches other
    // settings lost or altered on the way, which the single pen check would miss.
    EXPECT_EQ(HostModel::ProjectToJson(reread), HostModel::ProjectToJson(host->project));

    // A type number outside the known tools must be refused, not answered with some other tool's
    // defaults.
    ZeroFill(element);
    element.header.typeID = static_cast<API_ElemTypeID>(99);
    EXPECT_EQ(HostElementDefaultsGet(&element, nullptr), APIERR_BADPARS);
}

TEST_F(HostElementCreationTest, CreatesAnElementWithItsOwnIdentifierAndACopyOfTheMemo)
{
    API_Element element = Defaults(API_HatchID);
    API_ElementMemo memo = Square(element.hatch.poly);
    const std::size_t before = host->project.elements.Size();
    ASSERT_EQ(Create(element, memo), NoError);
    ASSERT_NE(element.header.guid, APINULLGuid);
    const HostModel::Element* kept = host->project.elements.Find(element.header.guid);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(host->project.elements.Size(), before + 1);
    // Create has already disposed the caller's memo, so these values can only come from the
    // project's own copy. The 6 coordinates are the filler entry and the 5 points of the closed
    // ring.
    EXPECT_EQ(kept->memo.coords.size(), 6u);
    EXPECT_EQ(kept->memo.ringEnds, (std::vector<Int32>{0, 5}));
    EXPECT_TRUE(kept->record.header.hasMemo);

    // The same input a second time must give a separate element, so the identifier cannot depend
    // on the content alone.
    API_Element second = Defaults(API_HatchID);
    API_ElementMemo secondMemo = Square(second.hatch.poly);
    ASSERT_EQ(Create(second, secondMemo), NoError);
    EXPECT_NE(second.header.guid, element.header.guid);
}

TEST_F(HostElementCreationTest, ADoorsMarkerComesWithItsDefaultsAndStaysWithTheNewDoor)
{
    HostModel::Element toolMarker = HostModel::BuiltInToolDefaults(API_ObjectID);
    toolMarker.record.object.pen = 7;
    toolMarker.memo.coords = {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 0}};
    toolMarker.memo.ringEnds = {0, 4};
    host->project.toolDefaults.SetMarker(API_DoorID, toolMarker);

    API_Element door;
    ZeroFill(door);
    door.header.typeID = API_DoorID;
    API_ElementMemo memo;
    ZeroFill(memo);
    API_SubElement marker;
    ZeroFill(marker);
    // The kind has to be set before the call, since it tells the host which sub-element the caller
    // wants; the rest of the entry is filled in by the host.
    marker.subType = APISubElement_MainMarker;
    ASSERT_EQ(HostElementDefaultsGetWithSubElements(&door, &memo, 1, &marker), NoError);
    EXPECT_EQ(door.header.typeID, API_DoorID);
    EXPECT_EQ(marker.subElem.header.typeID, API_ObjectID);
    EXPECT_EQ(marker.subElem.object.pen, 7) << "the tool's own marker";
    ASSERT_NE(marker.memo.coords, nullptr) << "with its memo";
    // Entry 0 is the filler, so entry 2 is the second corner, (1, 0) in the tool's marker above.
    EXPECT_EQ((*marker.memo.coords)[2].x, 1.0);

    // The pen is moved from the tool's 7 to 166, so the check on the kept door can tell the marker
    // handed in from the tool's default marker.
    marker.subElem.object.pen = 166;
    // A door needs a wall to stand in. This relies on the first element of the sample project
    // being a wall that accepts one.
    door.door.openingBase.owner = host->project.elements.All().front().record.header.guid;
    ASSERT_EQ(InUndoStep([&]() { return HostElementCreateWithSubElements(&door, &memo, 1, &marker); }), NoError);
    // Both memos are disposed before the kept door is looked at, so what is found there has to be
    // the project's own copy. The marker's memo is separate from the door's and needs its own
    // disposal.
    HostElementMemoDispose(&memo);
    HostElementMemoDispose(&marker.memo);
    const HostModel::Element* kept = host->project.elements.Find(door.header.guid);
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->memo.markers.size(), 1u);
    EXPECT_EQ(kept->memo.markers[0].record.object.pen, 166);
    EXPECT_EQ(kept->memo.markers[0].memo.coords.size(), 5u) << "and a copy of its memo";
    EXPECT_TRUE(kept->record.header.hasMemo);

    // The project file keeps the marker with its element.
    HostModel::Project reread;
    std::string error;
    ASSERT_TRUE(HostModel::ProjectFromJson(HostModel::ProjectToJson(host->project), reread, error)) << error;
    const HostModel::Element* rereadDoor = reread.elements.Find(door.header.guid);
    ASSERT_NE(rereadDoor, nullptr);
    ASSERT_EQ(rereadDoor->memo.markers.size(), 1u);
    EXPECT_EQ(rereadDoor->memo.markers[0].record.object.pen, 166);

    // Without a marker set, the window tool hands out the host's own.
    API_Element window;
    ZeroFill(window);
    window.header.typeID = API_WindowID;
    // The marker is used a second time. Clearing it drops the pen and the memo pointers of the
    // first round, so what is checked below comes from this call.
    ZeroFill(marker);
    marker.subType = APISubElement_MainMarker;
    ASSERT_EQ(HostElementDefaultsGetWithSubElements(&window, nullptr, 1, &marker), NoError);
    EXPECT_EQ(marker.subElem.header.typeID, API_ObjectID);
    HostElementMemoDispose(&marker.memo);
}

TEST_F(HostElementCreationTest, DoorsAndWindowsStandOnlyInStraightOrTrapezoidWallsFromTheirOwnParts)
{
    const API_Guid southWall = APIGuidFromString("AEB8D3F1-CF79-5719-9DE5-258A6324E1B3");
    const API_Guid polygonalWall = APIGuidFromString("727C6570-F6F1-5063-A620-DED8399472AB");
    const API_Guid slab = APIGuidFromString("C1524698-FC1E-5AD1-A7EB-1F6BA8C10B13");
    // Each row starts from a valid opening in the south wall and changes one thing. The centre
    // positions show that the wall's ends are included: 24.0 is accepted, 24.5 and -0.1 are not. A
    // library part of the wrong kind gives its own code, APIERR_NOTFOUND, where the other refusals
    // give APIERR_BADPARS.
    struct Case {
        const char* what;
        API_ElemTypeID type;
        std::function<void(API_OpeningBaseType&)> change;
        GSErrCode code;
    } const cases[] = {
        {"a door in a wall", API_DoorID, [](API_OpeningBaseType&) {}, NoError},
        {"a polygonal wall", API_WindowID, [&](API_OpeningBaseType& o) { o.owner = polygonalWall; }, APIERR_BADPARS},
        {"a slab", API_DoorID, [&](API_OpeningBaseType& o) { o.owner = slab; }, APIERR_BADPARS},
        {"a window part for a door", API_DoorID, [](API_OpeningBaseType& o) { o.libInd = 3; }, APIERR_NOTFOUND},
        {"no width", API_WindowID, [](API_OpeningBaseType& o) { o.width = 0.0; }, APIERR_BADPARS},
        {"a centre at the wall's end", API_DoorID, [](API_OpeningBaseType& o) { o.objLoc = 24.0; }, NoError},
        {"a centre past the wall's end", API_DoorID, [](API_OpeningBaseType& o) { o.objLoc = 24.5; }, APIERR_BADPARS},
        {"a centre before the wall's begin", API_WindowID, [](API_OpeningBaseType& o) { o.objLoc = -0.1; }, APIERR_BADPARS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        API_Element element = Defaults(c.type);
        // Doors are filled through the window member too, which relies on both records having the
        // opening base at the same place in the element.
        element.window.openingBase.owner = southWall;
        c.change(element.window.openingBase);
        // Counted anew for each case, because the accepted openings stay in the project and raise
        // the number for the cases after them.
        const std::size_t before = host->project.elements.Size();
        EXPECT_EQ(InUndoStep([&]() { return HostElementCreate(&element, nullptr); }), c.code);
        EXPECT_EQ(host->project.elements.Size(), before + (c.code == NoError ? 1 : 0));
    }
}

TEST_F(HostElementCreationTest, SubElementsTheTypeHasNotAreRefused)
{
    API_SubElement markers[2];
    ZeroFill(markers[0]);
    ZeroFill(markers[1]);
    markers[0].subType = markers[1].subType = APISubElement_MainMarker;
    struct Case {
        const char* what;
        API_ElemTypeID type;
        UInt32 count;
        API_SubElementKind kind;
    } const cases[] = {
        {"a wall has no marker", API_WallID, 1, APISubElement_MainMarker},
        {"one marker only", API_DoorID, 2, APISubElement_MainMarker},
        {"no such kind", API_WindowID, 1, API_SubElementKind(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the first entry takes the case's kind. The second stays a main marker, so the case
        // with a count of 2 fails for the number of markers and not for a bad kind. The first is
        // set back at the end of each round.
        markers[0].subType = c.kind;
        API_Element element;
        ZeroFill(element);
        element.header.typeID = c.type;
        EXPECT_EQ(HostElementDefaultsGetWithSubElements(&element, nullptr, c.count, markers), APIERR_BADPARS);
        // The refused call above was given this same record, so it is filled afresh; creation is
        // then refused for its sub-elements and not for an empty record.
        element = Defaults(c.type);
        EXPECT_EQ(InUndoStep([&]() { return HostElementCreateWithSubElements(&element, nullptr, c.count, markers); }), APIERR_BADPARS);
        markers[0].subType = APISubElement_MainMarker;
    }
    API_Element door;
    ZeroFill(door);
    door.header.typeID = API_DoorID;
    // A count of 1 promises an entry, so a null list has to be refused before it is read.
    EXPECT_EQ(HostElementDefaultsGetWithSubElements(&door, nullptr, 1, nullptr), APIERR_BADPARS);
    // A marker is no door of its own.
    door = Defaults(API_DoorID);
    markers[0].subElem = Defaults(API_DoorID);
    const std::size_t before = host->project.elements.Size();
    EXPECT_EQ(InUndoStep([&]() { return HostElementCreateWithSubElements(&door, nullptr, 1, markers); }), APIERR_BADPARS);
    EXPECT_EQ(host->project.elements.Size(), before);
}

TEST_F(HostElementCreationTest, RefusesWhatItCannotRelyOnAndKeepsNothing)
{
    // Each case gets the tool's defaults and an empty memo, and its function spoils them. A
    // function that does nothing therefore tests an element whose memo content is missing
    // altogether.
    struct Case {
        const char* what;
        API_ElemTypeID type;
        std::function<void(API_Element&, API_ElementMemo&)> spoil;
    };
    auto square = [this](API_Polygon& counts, API_ElementMemo& memo) { memo = Square(counts); };
    const Case cases[] = {
        {"no memo polygon", API_HatchID, [](API_Element&, API_ElementMemo&) {}},
        {"counts longer than the handles", API_HatchID,
         [&](API_Element& e, API_ElementMemo& m) {
             square(e.hatch.poly, m);
             // The count and the ring end are both raised to 9, so they agree with each other.
             // Only the size of the coordinate handle, 6 entries, shows that the points are not
             // there.
             e.hatch.poly.nCoords = 9;
             (*m.pends)[1] = 9;
         }},
        {"a ring end past the coordinates", API_SlabID,
         [&](API_Element& e, API_ElementMemo& m) {
             square(e.slab.poly, m);
             e.slab.poly.nSubPolys = 1;
             (*m.pends)[1] = 1000;
         }},
        {"an open ring", API_HatchID,
         [&](API_Element& e, API_ElementMemo& m) {
             // Point 5 should repeat point 1 at (0, 0); moved to (1, 1) it leaves the ring open,
             // while counts and handle sizes stay right.
             square(e.hatch.poly, m);
             (*m.coords)[5] = API_Coord{1, 1};
         }},
        {"two rings where the ends have one", API_HatchID,
         [&](API_Element& e, API_ElementMemo& m) {
             square(e.hatch.poly, m);
             // The ring ends hold the leading 0 and a single end, so there is nothing to read for
             // the second ring.
             e.hatch.poly.nSubPolys = 2;
         }},
        {"an arc without arcs", API_HatchID,
         [&](API_Element& e, API_ElementMemo& m) {
             square(e.hatch.poly, m);
             // The record promises one arc while the memo's arc handle is still null from the
             // clearing.
             e.hatch.poly.nArcs = 1;
         }},
        {"a layer the project lacks", API_HatchID,
         [&](API_Element& e, API_ElementMemo& m) {
             square(e.hatch.poly, m);
             e.header.layer = 999;
         }},
        {"a story the project lacks", API_HatchID,
         [&](API_Element& e, API_ElementMemo& m) {
             square(e.hatch.poly, m);
             e.header.floorInd = 40;
         }},
        {"a slab without thickness", API_SlabID,
         [&](API_Element& e, API_ElementMemo& m) {
             square(e.slab.poly, m);
             e.slab.thickness = 0;
         }},
        {"a surface override of no surface", API_SlabID,
         [&](API_Element& e, API_ElementMemo& m) {
             square(e.slab.poly, m);
             e.slab.topMat = API_OverriddenAttribute{true, 500};
         }},
        {"a mesh without levels", API_MeshID, [&](API_Element& e, API_ElementMemo& m) { square(e.mesh.poly, m); }},
        {"a mesh level line past its points", API_MeshID,
         [&](API_Element& e, API_ElementMemo& m) {
             square(e.mesh.poly, m);
             // One level for each coordinate entry, with the filler included, so the outline
             // itself is valid and the refusal has to come from the level lines set below.
             m.meshPolyZ = HandleOf<double>({0, 1, 1, 1, 1, 1});
             // Two level points in one line, whose end is then given as 7. An end taken on trust
             // would lead the host past the second point.
             e.mesh.levelLines = API_MeshLevel{2, 1};
             m.meshLevelCoords = HandleOf<API_MeshLevelCoord>({{{0.5, 0.5, 1}, 1}, {{1, 1, 1}, 2}});
             m.meshLevelEnds = HandleOf<Int32>({7});
         }},
        {"a text without content", API_TextID, [](API_Element&, API_ElementMemo&) {}},
        {"paragraphs promised and missing", API_TextID,
         [](API_Element& e, API_ElementMemo& m) {
             // The memo takes over the text, and it is released by the disposal in Create even
             // though the element is refused. The content itself is valid here; only the promised
             // paragraphs are missing.
             m.textContent = new GS::UniString("abc");
             e.text.paragraphsInMemo = true;
         }},
        {"a picture without its image", API_PictureID, [](API_Element&, API_ElementMemo&) {}},
        {"a picture of an unknown format", API_PictureID,
         [](API_Element& e, API_ElementMemo& m) {
             m.pictHdl = HandleOf<char>({'x'});
             e.picture.storageFormat = 9;
         }},
        {"a drawing of foreign data", API_DrawingID, [](API_Element&, API_ElementMemo& m) { m.drawingData = HandleOf<char>({'{', '['}); }},
        {"a drawing without data", API_DrawingID, [](API_Element&, API_ElementMemo&) {}},
    };
    const std::size_t before = host->project.elements.Size();
    // Each round allocates handles and Create disposes them again, so the count returns to this
    // value only if the host keeps none of its own after a refusal.
    const Int64 handlesBefore = BMGetLiveHandleCount();
    for (const Case& c : cases) {
        API_Element element = Defaults(c.type);
        API_ElementMemo memo;
        ZeroFill(memo);
        c.spoil(element, memo);
        EXPECT_EQ(Create(element, memo), APIERR_BADPARS) << c.what;
        EXPECT_EQ(element.header.guid, APINULLGuid) << c.what;
    }
    EXPECT_EQ(host->project.elements.Size(), before);
    EXPECT_EQ(BMGetLiveHandleCount(), handlesBefore) << "the host keeps no handle of a refused memo";
    // The last text belongs to the last case in the table, the drawing without data. Adding a case
    // of another type at the end means changing the type expected here.
    const auto debug = host->logs.DebugTexts(false);
    ASSERT_FALSE(debug.empty());
    EXPECT_NE(debug.back().find("HostElementCreate refused a Drawing"), std::string::npos) << debug.back();
}

TEST_F(HostElementCreationTest, RefusesOutlinesWithoutShapeAndPlacesOutsideTheModel)
{
    struct Case {
        const char* what;
        // The list includes the filler entry, so the number of points is one less than its length:
        // 5 entries give 4 points, the ring ends {0, 4} and the counts {4, 1, 0}.
        std::initializer_list<API_Coord> ring;
        GSErrCode code;
    };
    // A ring without area is an irregular polygon; a coordinate that is too large or not a number
    // is a bad parameter. The rounding case lies on y = 3x, where floating-point arithmetic may
    // leave a tiny area that must still count as none. The sliver has an area of 100 * 0.001 / 2 =
    // 0.05 and must pass, so a tolerance has to lie between the two.
    const Case cases[] = {
        {"three times the same point", {{0, 0}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}, APIERR_IRREGULARPOLY},
        {"two distinct points", {{0, 0}, {0, 0}, {2, 0}, {0, 0}, {2, 0}, {0, 0}}, APIERR_IRREGULARPOLY},
        {"points on one line", {{0, 0}, {0, 0}, {1, 1}, {3, 3}, {0.5, 0.5}, {0, 0}}, APIERR_IRREGULARPOLY},
        {"points on one line, up to rounding", {{0, 0}, {0.1, 0.3}, {0.2, 0.6}, {0.7, 2.1}, {0.1, 0.3}}, APIERR_IRREGULARPOLY},
        {"a point beyond the model", {{0, 0}, {0, 0}, {1e308, 0}, {2, 2}, {0, 0}}, APIERR_BADPARS},
        {"a point not a number", {{0, 0}, {0, 0}, {2, 0}, {2, std::nan("")}, {0, 0}}, APIERR_BADPARS},
        {"a thin sliver is a shape", {{0, 0}, {0, 0}, {100, 0}, {100, 0.001}, {0, 0}}, NoError},
    };
    for (const Case& c : cases) {
        API_Element element = Defaults(API_HatchID);
        API_ElementMemo memo;
        ZeroFill(memo);
        memo.coords = HandleOf<API_Coord>(c.ring);
        const auto points = static_cast<Int32>(c.ring.size() - 1);
        memo.pends = HandleOf<Int32>({0, points});
        element.hatch.poly = API_Polygon{points, 1, 0};
        EXPECT_EQ(Create(element, memo), c.code) << c.what;
    }

    // A hole without area spoils the fill as an outline without area does; an arc gives points
    // on one line a shape.
    API_Element holed = Defaults(API_HatchID);
    API_ElementMemo memo;
    ZeroFill(memo);
    // Points 1 to 5 are a sound outline of side 9, and points 6 to 9 a closed hole running along
    // the diagonal. The ring ends {0, 5, 9} mark the two rings, so only the hole can cause the
    // refusal.
    memo.coords = HandleOf<API_Coord>({{0, 0}, {0, 0}, {9, 0}, {9, 9}, {0, 9}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {1, 1}});
    memo.pends = HandleOf<Int32>({0, 5, 9});
    holed.hatch.poly = API_Polygon{9, 2, 0};
    EXPECT_EQ(Create(holed, memo), APIERR_IRREGULARPOLY);
    API_Element lens = Defaults(API_HatchID);
    // Create has disposed the handles of the last round, so the memo is cleared before it is
    // filled again.
    ZeroFill(memo);
    memo.coords = HandleOf<API_Coord>({{0, 0}, {0, 0}, {2, 0}, {1, 0}, {0, 0}});
    memo.pends = HandleOf<Int32>({0, 4});
    // The arc replaces the straight edge from point 1 to point 2 with an angle of 1.0. The edge
    // bows away from the line and encloses an area with the way back.
    memo.parcs = HandleOf<API_PolyArc>({{1, 2, 1.0}});
    lens.hatch.poly = API_Polygon{4, 1, 1};
    EXPECT_EQ(Create(lens, memo), NoError);

    API_Element far = Defaults(API_TextID);
    // The text gets content below, so its place is the only thing left to refuse. The limit on
    // coordinates thus holds for a single location as well as for polygon points.
    far.text.loc = API_Coord{0, -1e308};
    ZeroFill(memo);
    memo.textContent = new GS::UniString("far");
    EXPECT_EQ(Create(far, memo), APIERR_BADPARS);
}

// A change keeps nothing the host would not create: segments of an unknown profile, a morph
// without a body, a door whose centre lies past its wall.
TEST_F(HostElementCreationTest, ChangesAreRefusedWhereCreationWouldBe)
{
    const API_Guid beam = APIGuidFromString("E6E5A366-5E23-5ED4-8F00-1881828CC52A");
    const API_Guid morph = APIGuidFromString("32F47AEA-248F-5BE7-A166-CBCE0EC048FD");
    const API_Guid door = APIGuidFromString("BE237B44-4550-5A24-9566-F26B946B679E");
    // A full copy taken before any change, as the state each refused change has to leave behind.
    const HostModel::Project before = host->project;
    // Compares the part records and the element's own record byte by byte, but of a morph body
    // only whether there is one. It looks the element up in both projects without a null check, so
    // the identifier has to exist in the sample project.
    const auto unchanged = [&](const API_Guid& guid) {
        const std::vector<const API_Element*> parts = host->project.elements.PartRecordsOf(guid);
        const std::vector<const API_Element*> partsBefore = before.elements.PartRecordsOf(guid);
        bool same = parts.size() == partsBefore.size();
        for (std::size_t i = 0; same && i < parts.size(); ++i)
            same = std::memcmp(parts[i], partsBefore[i], sizeof(API_Element)) == 0;
        const API_Element& record = host->project.elements.Find(guid)->record;
        return same && std::memcmp(&record, &before.elements.Find(guid)->record, sizeof(API_Element)) == 0 &&
               host->project.elements.Find(guid)->memo.morphBody.has_value() == before.elements.Find(guid)->memo.morphBody.has_value();
    };

    API_ElementMemo segments;
    ZeroFill(segments);
    // The beam's real segments are fetched and only the first one's structure type and profile are
    // altered, so the rest of the memo is what the host itself handed out.
    ASSERT_EQ(HostElementMemoGet(&beam, &segments, APIMemoMask_BeamSegment), NoError);
    ASSERT_NE(segments.beamSegments, nullptr);
    (*segments.beamSegments)[0].assemblySegmentData.modelElemStructureType = 2;
    (*segments.beamSegments)[0].assemblySegmentData.profileAttr = 999;
    EXPECT_EQ(InUndoStep([&]() { return HostElementMemoChange(&beam, APIMemoMask_BeamSegment, &segments); }), APIERR_NOTFOUND);
    HostElementMemoDispose(&segments);
    EXPECT_TRUE(unchanged(beam));

    API_ElementMemo body;
    ZeroFill(body);
    // An empty body, unlike a null pointer, does reach the host as a body to set. The memo still
    // has to be disposed by the caller after the refusal.
    body.morphBody = new Modeler::MeshBody();
    EXPECT_EQ(InUndoStep([&]() { return HostElementMemoChange(&morph, APIMemoMask_MorphBody, &body); }), APIERR_BADPARS);
    HostElementMemoDispose(&body);
    EXPECT_TRUE(unchanged(morph));

    API_Element record;
    ZeroFill(record);
    record.header.guid = door;
    ASSERT_EQ(HostElementGet(&record, 0), NoError);
    record.door.openingBase.objLoc = 100.0;
    API_Element mask;
    ZeroFill(mask);
    // The mask marks the fields to change by non-zero bytes. All others stay zero, so the new
    // position of the opening is the only change asked for.
    std::memset(&mask.door.openingBase.objLoc, 0xFF, sizeof(double));
    EXPECT_EQ(InUndoStep([&]() { return HostElementChange(&record, &mask, nullptr, 0, true); }), APIERR_BADPARS);
    EXPECT_TRUE(unchanged(door));
}

TEST_F(HostElementCreationTest, CreatesOnlyInsideAnUndoStep)
{
    API_Element element = Defaults(API_HatchID);
    API_ElementMemo memo = Square(element.hatch.poly);
    // Called without the undo step on purpose, with input that is valid otherwise. The memo
    // remains the caller's, so it is disposed here by hand.
    EXPECT_EQ(HostElementCreate(&element, &memo), APIERR_REFUSEDCMD);
    HostElementMemoDispose(&memo);
    // A null element is reported as a bad parameter even outside an undo step, so that check comes
    // before the one for the step.
    EXPECT_EQ(HostElementCreate(nullptr, nullptr), APIERR_BADPARS);
}

TEST_F(HostElementCreationTest, CaptureTakesTheElementsDrawnAndHandsThemBackAsDrawingData)
{
    GSHandle data = nullptr;
    API_Box box{};
    EXPECT_EQ(HostDrawingDataCaptureEnd(&data, &box), APIERR_REFUSEDCMD) << "no capture open";
    const std::size_t before = host->project.elements.Size();

    API_Element drawing = Defaults(API_DrawingID);
    // Capture and creation share one undo step. Between begin and end a created element goes into
    // the capture instead of the project; end hands the capture over as a handle, which then
    // becomes the memo data of the drawing.
    const GSErrCode err = InUndoStep([&]() {
        EXPECT_EQ(HostDrawingDataCaptureBegin(), NoError);
        EXPECT_EQ(HostDrawingDataCaptureBegin(), APIERR_REFUSEDCMD) << "captures do not nest";
        API_Element fill = Defaults(API_HatchID);
        // The third corner is moved from (2, 2) to (3, 2.5) below, so the box has a different
        // extent in each direction and swapped axes would show.
        API_ElementMemo memo = Square(fill.hatch.poly);
        (*memo.coords)[3] = API_Coord{3, 2.5};
        EXPECT_EQ(HostElementCreate(&fill, &memo), NoError);
        HostElementMemoDispose(&memo);
        EXPECT_EQ(HostDrawingDataCaptureEnd(&data, &box), NoError);
        EXPECT_NE(data, nullptr);
        EXPECT_EQ(host->project.elements.Size(), before) << "a captured element is not in the project";

        ZeroFill(memo);
        // The memo now owns the captured data, and disposing the memo releases it. The outer
        // pointer must not be followed after that.
        memo.drawingData = data;
        drawing.drawing.poly = API_Polygon{0, 0, 0};
        const GSErrCode created = HostElementCreate(&drawing, &memo);
        HostElementMemoDispose(&memo);
        return created;
    });
    ASSERT_EQ(err, NoError);
    EXPECT_EQ(box.xMin, 0.0);
    EXPECT_EQ(box.yMin, 0.0);
    EXPECT_EQ(box.xMax, 3.0);
    EXPECT_EQ(box.yMax, 2.5);
    const HostModel::Element* kept = host->project.elements.Find(drawing.header.guid);
    ASSERT_NE(kept, nullptr);
    // The project keeps the drawing's content as a list with one entry for each captured element,
    // here the single fill.
    ASSERT_TRUE(kept->memo.drawingContent.is_array());
    ASSERT_EQ(kept->memo.drawingContent.size(), 1u);
    EXPECT_EQ(kept->memo.drawingContent[0]["type"], "Hatch");

    // An empty capture hands back no data.
    ASSERT_EQ(InUndoStep([&]() {
                  EXPECT_EQ(HostDrawingDataCaptureBegin(), NoError);
                  // A pointer that is not null and is never followed: the null found afterwards
                  // must have been written by the host.
                  data = reinterpret_cast<GSHandle>(1);
                  return HostDrawingDataCaptureEnd(&data, &box);
              }),
              NoError);
    EXPECT_EQ(data, nullptr);
}

TEST_F(HostElementCreationTest, AttributeCreationRefusesTakenAndEmptyNames)
{
    API_Attribute surface;
    ZeroFill(surface);
    surface.header.typeID = API_MaterialID;
    std::strcpy(surface.header.name, "Brick");
    EXPECT_EQ(HostAttributeCreate(&surface, nullptr), APIERR_ATTREXIST);
    surface.header.name[0] = '\0';
    EXPECT_EQ(HostAttributeCreate(&surface, nullptr), APIERR_BADPARS);
    surface.header.typeID = static_cast<API_AttrTypeID>(77);
    std::strcpy(surface.header.name, "Anything");
    EXPECT_EQ(HostAttributeCreate(&surface, nullptr), APIERR_BADPARS);

    surface.header.typeID = API_MaterialID;
    // The dash lies outside ASCII, and the fixed name field still holds "Anything". Finding the
    // surface under this name shows that the name pointer takes precedence over the field.
    GS::UniString longName(u"Lawn \u2013 mown");
    surface.header.uniStringNamePtr = &longName;
    ASSERT_EQ(HostAttributeCreate(&surface, nullptr), NoError);
    const HostModel::Attribute* kept = host->project.attributes.FindByName(API_MaterialID, longName.ToUtf8());
    ASSERT_NE(kept, nullptr);
    // The host writes the new index and identifier back into the caller's record, so the surface
    // can be used without looking it up.
    EXPECT_EQ(kept->record.header.index, surface.header.index);
    EXPECT_EQ(kept->record.header.guid, surface.header.guid);
    EXPECT_EQ(surface.header.uniStringNamePtr, &longName) << "the caller's name pointer stays";
}

// A mesh of a square at rising levels with a square hole, as the host's 3D window shows it.
HostModel::Element SquareMesh(Int32 skirt)
{
    HostModel::Element mesh = HostModel::BuiltInToolDefaults(API_MeshID);
    mesh.record.header.guid = APIGuidFromString("6A0C2A6B-3C0D-4E4F-8A9B-0C1D2E3F4A5B");
    mesh.record.mesh.skirt = skirt;
    mesh.record.mesh.skirtLevel = -2.0;
    // Entry 0 is the filler, points 1 to 5 are the outline and 6 to 10 the hole. The levels below
    // run parallel to them: the outline goes 0, 1, 2, 1 and back to 0, with its top at (10, 10),
    // and the hole lies at 1 throughout.
    mesh.memo.coords = {{0, 0}, {0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {4, 4}, {6, 4}, {6, 6}, {4, 6}, {4, 4}};
    mesh.memo.ringEnds = {0, 5, 10};
    mesh.memo.meshPolyZ = {0, 0, 1, 2, 1, 0, 1, 1, 1, 1, 1};
    return mesh;
}

TEST(MeshBodyTest, TheSurfaceFollowsThePointLevelsAndTheSkirtTypeDecidesTheRest)
{
    const HostModel::Project project = HostModel::SampleProject();
    struct Case {
        Int32 skirt;
        std::size_t faces;
    };
    // The surface; the skirt walls of the 4 + 4 edges; the bottom of a solid.
    const Case cases[] = {{3, 1}, {2, 9}, {1, 10}};
    for (const Case& c : cases) {
        const HostModel::Element mesh = SquareMesh(c.skirt);
        const auto bodies = HostModel::BodiesOfElement(project, {}, mesh);
        ASSERT_EQ(bodies.size(), 1u) << c.skirt;
        const HostModel::Body3D& body = bodies[0];
        EXPECT_EQ(body.polygons.size() - 1, c.faces) << c.skirt;
        double lowest = 1e9;
        double highest = -1e9;
        // The body's lists count from 1, so entry 0 is left out here, as it is in the number of
        // faces above.
        for (std::size_t v = 1; v < body.vertices.size(); ++v) {
            lowest = std::min(lowest, body.vertices[v].z);
            highest = std::max(highest, body.vertices[v].z);
        }
        EXPECT_EQ(highest, 2.0) << "the highest outline point";
        EXPECT_EQ(lowest, c.skirt == 3 ? 0.0 : -2.0) << "a skirt ends at the skirt level";
        // The surface has the hole as its second contour: a zero pedge separates them.
        const HostModel::Polygon3D& surface = body.polygons[1];
        // The last pedge belongs to the polygon, so the end of the range lies one past it. Edges
        // count from 1, which leaves zero free as the mark between contours; one zero means two
        // contours.
        const auto first = body.pedges.begin() + surface.firstPedge;
        const auto last = body.pedges.begin() + surface.lastPedge + 1;
        EXPECT_EQ(std::count(first, last, 0), 1) << c.skirt;
    }
}

}  // namespace
