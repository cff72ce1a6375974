// The builders of element detail values and the writers that read them from element memos,
// against an in-process host: attribute indices turn into identifiers, memo polygons into rings
// of coordinates, beam and column memos into holes and cross sections.

#include "AddOnWithHost.hpp"

#include "Vexal/Framework/MemoWriters.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "JSONConversion/JSONConversion.hpp"
#include "model/Elements.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Compares detail values as serialized JSON text, so member names, their order and omitted members
// are all part of what is checked. DetailBuildersTest calls the builders with plain values and
// with attributes of the host's project. MemoWritersTest adds elements with hand-filled memos and
// runs each writer through Written, which also checks that the memo is read and released once. The
// last tests use no fixture: they take beams and columns through ElementFromJson and
// ElementToJson.
std::string Json(const GS::ObjectState& state)
{
    return JSON::SerializeObjectState(state);
}

std::string GuidText(const API_Guid& guid)
{
    return APIGuidToString(guid).ToUtf8();
}

const std::string kNullGuid = "00000000-0000-0000-0000-000000000000";

class DetailBuildersTest : public AddOnWithHostTest {
protected:
    // The record goes in with just its type and name set. The identifier is read from the stored
    // record, and tests that need the index look it up by that identifier.
    API_Guid AddAttribute(API_AttrTypeID type, const std::string& name)
    {
        HostModel::Attribute attribute;
        ZeroFill(attribute.record);
        attribute.record.header.typeID = type;
        attribute.name = name;
        return host->project.attributes.Add(std::move(attribute)).record.header.guid;
    }

    // A missing surface is reported here and gives an empty text, so the test carries on and its
    // comparison fails as well, without a null pointer being followed.
    std::string SurfaceGuid(API_AttributeIndex index)
    {
        const HostModel::Attribute* surface = host->project.attributes.Find(API_MaterialID, index);
        EXPECT_NE(surface, nullptr);
        return surface != nullptr ? GuidText(surface->record.header.guid) : std::string();
    }
};

TEST_F(DetailBuildersTest, ValueShapesAndMemberOrder)
{
    // Read from the project so that the expected text follows the sample data instead of repeating
    // an identifier from it.
    const std::string plaster = SurfaceGuid(3);
    struct Case {
        GS::ObjectState built;
        std::string json;
    };
    // The fractions are sums of powers of two, so they are exact in binary and print without
    // rounding digits. An arc from node 3 to node 4 prints as 2 to 3. An orientation type outside
    // the enumeration, 9, prints as "Global", and surface index 999, which the project lacks,
    // gives the null identifier instead of leaving the member out.
    const Case cases[] = {
        {Create2DCoordinateObjectState({1.5, -2.25}), R"({"x":1.5,"y":-2.25})"},
        {Create3DCoordinateObjectState({1.5, -2.25, 3.5}), R"({"x":1.5,"y":-2.25,"z":3.5})"},
        // The host's nodes count from 1, the answer's from 0.
        {CreatePolyArcObjectState({3, 4, 0.5}), R"({"begIndex":2,"endIndex":3,"arcAngle":0.5})"},
        {CreateCoordinateSystemObjectState({{1.5, 2.5}, {0.5, 0.25}, {-0.25, 0.5}}),
         R"({"origin":{"x":1.5,"y":2.5},"xAxis":{"x":0.5,"y":0.25},"yAxis":{"x":-0.25,"y":0.5}})"},
        {CreateHatchOrientationObjectState({API_HatchOrientation_Centered, {1.5, 2.5}, 0.5, 0.25, -0.25, 0.75, 1.25}),
         R"({"type":"Centered","origin":{"x":1.5,"y":2.5},"matrix00":0.5,"matrix10":0.25,"matrix01":-0.25,"matrix11":0.75,"innerRadius":1.25})"},
        {CreateHatchOrientationObjectState({static_cast<API_HatchOrientationTypeID>(9), {0.5, 0.5}, 1.5, 0.5, 0.5, 1.5, 0.5}),
         R"({"type":"Global","origin":{"x":0.5,"y":0.5},"matrix00":1.5,"matrix10":0.5,"matrix01":0.5,"matrix11":1.5,"innerRadius":0.5})"},
        // A pen or surface that is not overridden says only that, whatever index it holds.
        {CreateOverriddenPenObjectState({false, 7}), R"({"overridden":false})"},
        {CreateOverriddenPenObjectState({true, 7}), R"({"overridden":true,"penIndex":7})"},
        {CreateOverriddenAttributeObjectState({false, 3}), R"({"overridden":false})"},
        {CreateOverriddenAttributeObjectState({true, 3}), R"({"overridden":true,"attributeId":{"guid":")" + plaster + R"("}})"},
        {CreateOverriddenAttributeObjectState({true, 999}), R"({"overridden":true,"attributeId":{"guid":")" + kNullGuid + R"("}})"},
        {CreateStoryVisibilityObjectState({true, false, true, 2, 1}),
         R"({"showOnHome":true,"showAllAbove":false,"showAllBelow":true,"showRelAbove":2,"showRelBelow":1})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Json(c.built), c.json);
}

TEST_F(DetailBuildersTest, CoverFillNamesItsFillAttributeAndTransformation)
{
    const API_Guid hatching = AddAttribute(API_FilltypeID, "Hatching");
    const API_AttributeIndex hatchingIndex = host->project.attributes.FindByGuid(hatching)->record.header.index;

    API_CoverFillSettings settings;
    // useFromSurface is not set below, so the false expected for it comes from this fill.
    ZeroFill(settings);
    settings.useCoverFill = true;
    settings.coverFillOrientationComesFrom3D = true;
    settings.coverFillType = hatchingIndex;
    settings.coverFillForegroundPen = 3;
    settings.coverFillBackgroundPen = 91;
    settings.coverFillTransformationType = API_CoverFillTransfType_Distorted;
    settings.coverFillTransformation = {{1.5, 2.5}, {0.5, 0.5}, {-0.5, 0.5}};
    const std::string expected =
        R"({"use":true,"useFromSurface":false,"orientationComesFrom3D":true,"fillId":{"guid":")" + GuidText(hatching) +
        R"("},"foregroundPen":3,"backgroundPen":91,"transformationType":"Distorted","transformation":)" +
        R"({"origin":{"x":1.5,"y":2.5},"xAxis":{"x":0.5,"y":0.5},"yAxis":{"x":-0.5,"y":0.5}}})";
    // The builder has two forms, one taking the settings record and one taking its values singly.
    // Both are held to the same text so that they cannot drift apart.
    EXPECT_EQ(Json(CreateCoverFillObjectState(settings)), expected);
    EXPECT_EQ(Json(CreateCoverFillObjectState(true, false, true, hatchingIndex, 3, 91, API_CoverFillTransfType_Distorted,
                                              settings.coverFillTransformation)),
              expected);

    // No fill at that index; an unknown transformation type prints as the first name.
    settings.coverFillType = hatchingIndex + 1;
    // 7 is no known transformation type. Together with the index that has no fill, it shows that
    // bad values still give a complete object, with a null identifier and "Global".
    settings.coverFillTransformationType = static_cast<API_CoverFillTransformationTypeID>(7);
    GS::ObjectState coverFill = CreateCoverFillObjectState(settings);
    GS::ObjectState fillId;
    ASSERT_TRUE(coverFill.Get("fillId", fillId));
    EXPECT_EQ(Json(fillId), R"({"guid":")" + kNullGuid + R"("})");
    GS::UniString transformationType;
    ASSERT_TRUE(coverFill.Get("transformationType", transformationType));
    EXPECT_EQ(transformationType.ToUtf8(), "Global");
}

// ---- memo writers

class MemoWritersTest : public DetailBuildersTest {
protected:
    // The first corner is repeated at the end, as memo rings are closed. A square therefore takes
    // five memo entries: the first ring has indices 1 to 5, the second 6 to 10 and the third 11 to
    // 15. The arcs in the tests below are numbered by this.
    static std::vector<API_Coord> Square(double x, double y, double size)
    {
        return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}};
    }

    // A beam or column segment as a memo carries it.
    static API_Element SegmentRecord(API_ElemTypeID type, const API_AssemblySegmentData& data)
    {
        // Column segments are filled through the beam segment member too. This relies on both
        // kinds of segment having their assembly data at the same place in the record.
        API_Element record;
        ZeroFill(record);
        record.header.typeID = type;
        record.beamSegment.assemblySegmentData = data;
        return record;
    }

    // Each call makes a new identifier, so a test can add several elements, even in a loop,
    // without a clash. hasMemo is set even if fillMemo leaves the memo empty, which gives the
    // tests an element whose memo can be read but holds nothing.
    API_Guid AddElement(API_ElemTypeID type, const std::function<void(HostModel::ElementMemo&)>& fillMemo)
    {
        HostModel::Element element;
        ZeroFill(element.record);
        element.record.header.typeID = type;
        element.record.header.guid = GSGuid2APIGuid(GS::Guid::Generate());
        element.record.header.hasMemo = true;
        fillMemo(element.memo);
        return host->project.elements.Add(std::move(element)).record.header.guid;
    }

    // An element whose memo polygon is these rings, one after the other, with arcs in memo indices.
    API_Guid AddPolygonElement(API_ElemTypeID type, const std::vector<std::vector<API_Coord>>& rings,
                               std::vector<API_PolyArc> arcs = {}, std::vector<double> z = {})
    {
        // Builds the layout of a host memo, which counts from 1. For two squares coords has 11
        // entries and ringEnds is 0, 5, 10: ring n runs from ringEnds[n-1] + 1 to ringEnds[n]. The
        // leading 0 makes that hold for the first ring as well.
        return AddElement(type, [&](HostModel::ElementMemo& memo) {
            memo.coords.push_back({0, 0});  // entry 0 holds no vertex
            memo.ringEnds.push_back(0);
            for (const std::vector<API_Coord>& ring : rings) {
                memo.coords.insert(memo.coords.end(), ring.begin(), ring.end());
                // Taken after the ring is inserted, so it is the index of the ring's closing point
                // and not of the next ring's first.
                memo.ringEnds.push_back(static_cast<Int32>(memo.coords.size() - 1));
            }
            memo.arcs = arcs;
            // Heights run parallel to coords, so they get an unused entry 0 as well. A caller
            // gives one per vertex, closing points included, in the order of the rings. Without
            // heights the list stays empty.
            if (!z.empty()) {
                memo.meshPolyZ.push_back(0.0);
                memo.meshPolyZ.insert(memo.meshPolyZ.end(), z.begin(), z.end());
            }
        });
    }

    // Runs a writer on an empty object; checks that it read one memo, released it and leaked nothing.
    std::string Written(const std::function<void(GS::ObjectState&)>& writer)
    {
        // Clears the log of calls made while the test was set up, since the counts below have to
        // cover the writer alone.
        host->logs.Calls(true);
        const Int64 handlesBefore = BMGetLiveHandleCount();
        GS::ObjectState object;
        writer(object);
        // These counts hold for refused reads and unknown elements too: a writer asks for the memo
        // once, does not retry, and releases it even when the read failed.
        EXPECT_EQ(CallsOf("HostElementMemoGet"), 1u);
        EXPECT_EQ(CallsOf("HostElementMemoDispose"), 1u) << "the memo is released exactly once";
        // Compared with the count before the call and not with zero, because other handles may be
        // alive at that time.
        EXPECT_EQ(BMGetLiveHandleCount(), handlesBefore);
        return Json(object);
    }

    // Refuses one call and is then used up, so it has to be called again before each Written that
    // should fail.
    void RefuseNextMemo() { host->faults.Fail(HostOpId::HostElementMemoGet, APIERR_GENERAL, 0, 1); }
};

// The text of Square(0, 0, 10), closing point included, which is the outline in several tests.
const char* const kSquare10 =
    R"([{"x":0.0,"y":0.0},{"x":10.0,"y":0.0},{"x":10.0,"y":10.0},{"x":0.0,"y":10.0},{"x":0.0,"y":0.0}])";

TEST_F(MemoWritersTest, ClosedRectangleGivesItsFiveCoordinatesAndNoArcs)
{
    const API_Guid slab = AddPolygonElement(API_SlabID, {Square(0, 0, 10)});
    // A name for the arcs is given, yet no such member appears: without arcs it is left out, not
    // written as an empty list.
    EXPECT_EQ(Written([&](GS::ObjectState& o) { AddPolygonFromMemo(slab, o, "coordinates", GS::String("arcs")); }),
              std::string(R"({"coordinates":)") + kSquare10 + "}");
}

TEST_F(MemoWritersTest, PolygonWritesOnlyTheOutlineWithArcsCountedWithinIt)
{
    // The outline starts at memo index 1, so its arc from 2 to 3 becomes 1 to 2. The arc from 7 to
    // 8 lies in the second ring, entries 6 to 10, and must not turn up in the outline's list.
    const API_Guid slab = AddPolygonElement(API_SlabID, {Square(0, 0, 10), Square(2, 2, 3)}, {{2, 3, 0.5}, {7, 8, 0.25}});
    EXPECT_EQ(Written([&](GS::ObjectState& o) { AddPolygonFromMemo(slab, o, "coordinates", GS::String("arcs")); }),
              std::string(R"({"coordinates":)") + kSquare10 + R"(,"arcs":[{"begIndex":1,"endIndex":2,"arcAngle":0.5}]})");
    EXPECT_EQ(Written([&](GS::ObjectState& o) { AddPolygonFromMemo(slab, o, "coordinates"); }),
              std::string(R"({"coordinates":)") + kSquare10 + "}")
        << "no arcs without a name for them";
}

TEST_F(MemoWritersTest, SlabWithTwoHolesGivesOneObjectPerHole)
{
    // The second arc belongs to the third ring, which starts at memo index 11: 12 and 13 become 1
    // and 2. The first arc lies in the outline and becomes 0 to 1. The first hole has no arc, so
    // its object has no polygonArcs member.
    const API_Guid slab = AddPolygonElement(API_SlabID, {Square(0, 0, 10), Square(1, 1, 2), Square(5, 5, 2)},
                                            {{1, 2, 0.5}, {12, 13, -0.25}});
    const std::string written = Written([&](GS::ObjectState& o) {
        AddPolygonWithHolesFromMemo(slab, o, "polygonOutline", GS::String("polygonArcs"), "holes", "polygonOutline",
                                    GS::String("polygonArcs"));
    });
    // The outline and holes lists come first, as they stand even when the memo cannot be read.
    EXPECT_EQ(written,
              std::string(R"({"polygonOutline":)") + kSquare10 + R"(,"holes":[)" +
                  R"({"polygonOutline":[{"x":1.0,"y":1.0},{"x":3.0,"y":1.0},{"x":3.0,"y":3.0},{"x":1.0,"y":3.0},{"x":1.0,"y":1.0}]},)" +
                  R"({"polygonOutline":[{"x":5.0,"y":5.0},{"x":7.0,"y":5.0},{"x":7.0,"y":7.0},{"x":5.0,"y":7.0},{"x":5.0,"y":5.0}],)" +
                  R"("polygonArcs":[{"begIndex":1,"endIndex":2,"arcAngle":-0.25}]}],)" +
                  R"("polygonArcs":[{"begIndex":0,"endIndex":1,"arcAngle":0.5}]})");
}

TEST_F(MemoWritersTest, WithZTheRingsAreThreeDimensional)
{
    // Each ring has four points, so the first four heights belong to the outline and the last four
    // to the hole. A writer that started again at the first height for the hole would give 1.5
    // there in place of 0.5.
    const API_Guid mesh = AddPolygonElement(API_MeshID, {{{0, 0}, {4, 0}, {0, 4}, {0, 0}}, {{1, 1}, {2, 1}, {1, 2}, {1, 1}}}, {},
                                            {1.5, 2.5, 3.5, 1.5, 0.5, 0.5, 0.5, 0.5});
    const std::string written = Written([&](GS::ObjectState& o) {
        AddPolygonWithHolesFromMemo(mesh, o, "polygonCoordinates", GS::String("polygonArcs"), "holes", "polygonCoordinates",
                                    GS::String("polygonArcs"), true);
    });
    EXPECT_EQ(written,
              R"({"polygonCoordinates":[{"x":0.0,"y":0.0,"z":1.5},{"x":4.0,"y":0.0,"z":2.5},{"x":0.0,"y":4.0,"z":3.5},{"x":0.0,"y":0.0,"z":1.5}],)"
              R"("holes":[{"polygonCoordinates":[{"x":1.0,"y":1.0,"z":0.5},{"x":2.0,"y":1.0,"z":0.5},{"x":1.0,"y":2.0,"z":0.5},{"x":1.0,"y":1.0,"z":0.5}]}]})");
}

TEST_F(MemoWritersTest, WithoutAReadablePolygonTheListsAreThereAndEmpty)
{
    // Three ways to have no polygon: a slab whose memo read is refused, a beam whose memo is read
    // but holds no rings, and an identifier without an element. Callers get the same empty lists
    // in all three.
    const API_Guid slab = AddPolygonElement(API_SlabID, {Square(0, 0, 10), Square(2, 2, 3)});
    const API_Guid beam = AddElement(API_BeamID, [](HostModel::ElementMemo&) {});
    const API_Guid unknown = APIGuidFromString("0BADF00D-0000-4000-8000-000000000001");
    // Makes a writer for one element. The inner lambda holds its own copy of the identifier,
    // because it is called after this one has returned.
    const auto polygon = [](const API_Guid& guid) {
        return [guid](GS::ObjectState& o) { AddPolygonFromMemo(guid, o, "coordinates", GS::String("arcs")); };
    };
    const auto withHoles = [](const API_Guid& guid) {
        return [guid](GS::ObjectState& o) {
            // No name is given for the arcs of the holes. That makes no difference here, as no
            // hole is written.
            AddPolygonWithHolesFromMemo(guid, o, "polygonOutline", GS::String("polygonArcs"), "holes", "polygonOutline", {});
        };
    };
    for (const API_Guid& guid : {beam, unknown}) {
        EXPECT_EQ(Written(polygon(guid)), R"({"coordinates":[]})");
        EXPECT_EQ(Written(withHoles(guid)), R"({"polygonOutline":[],"holes":[]})");
    }
    // The slab does have an outline and a hole, so the empty lists below can only come from the
    // refused read.
    RefuseNextMemo();
    EXPECT_EQ(Written(polygon(slab)), R"({"coordinates":[]})");
    RefuseNextMemo();
    EXPECT_EQ(Written(withHoles(slab)), R"({"polygonOutline":[],"holes":[]})");
}

TEST_F(MemoWritersTest, BeamHolesInMemoOrderAndAlwaysAList)
{
    // The hole numbers 4, 2 and 9 are out of order on purpose, so sorting by them would fail. Hole
    // type 1 prints as "Circular", while 0 and the unknown 5 both print as "Rectangular".
    const API_Guid beam = AddElement(API_BeamID, [](HostModel::ElementMemo& memo) {
        memo.beamHoles = {{0, true, 4, 1.5, 0.25, 0.5, 0.25}, {1, false, 2, 3.5, -0.25, 0.125, 0.125}, {5, false, 9, 0.5, 0.5, 0.5, 0.5}};
    });
    EXPECT_EQ(Written([&](GS::ObjectState& o) { AddBeamHolesFromMemo(beam, o, "holes"); }),
              R"({"holes":[)"
              R"({"holeId":4,"type":"Rectangular","showContour":true,"centerX":1.5,"centerZ":0.25,"width":0.5,"height":0.25},)"
              R"({"holeId":2,"type":"Circular","showContour":false,"centerX":3.5,"centerZ":-0.25,"width":0.125,"height":0.125},)"
              R"({"holeId":9,"type":"Rectangular","showContour":false,"centerX":0.5,"centerZ":0.5,"width":0.5,"height":0.5}]})");

    const API_Guid plainBeam = AddElement(API_BeamID, [](HostModel::ElementMemo&) {});
    // No holes and an unreadable memo look the same in the answer: the list is there and empty in
    // both.
    EXPECT_EQ(Written([&](GS::ObjectState& o) { AddBeamHolesFromMemo(plainBeam, o, "holes"); }), R"({"holes":[]})");
    RefuseNextMemo();
    EXPECT_EQ(Written([&](GS::ObjectState& o) { AddBeamHolesFromMemo(beam, o, "holes"); }), R"({"holes":[]})");
}

TEST_F(MemoWritersTest, SectionsOfTheFirstSegmentByStructure)
{
    const API_Guid profile = AddAttribute(API_ProfileID, "HEA 200");
    const API_AttributeIndex profileIndex = host->project.attributes.FindByGuid(profile)->record.header.index;
    const HostModel::Attribute* concrete = host->project.attributes.Find(API_BuildingMaterialID, 1);
    ASSERT_NE(concrete, nullptr);
    const std::string concreteGuid = GuidText(concrete->record.header.guid);

    // Every case but the one for a missing material fills both the material and the profile with
    // real indices, so the structure type alone has to decide which is written: 0 gives the
    // building material, 2 the profile, and 1 neither.
    const auto segment = [](Int32 structure, API_AttributeIndex material, API_AttributeIndex profileAttr, bool linked, bool circle) {
        API_AssemblySegmentData section;
        ZeroFill(section);
        section.modelElemStructureType = structure;
        section.buildingMaterial = material;
        section.profileAttr = profileAttr;
        // Width and height differ, so a writer that swapped them would be caught.
        section.nominalWidth = 0.25;
        section.nominalHeight = 0.5;
        section.isWidthAndHeightLinked = linked;
        section.circleBased = circle;
        return section;
    };
    struct Case {
        const char* what;
        API_AssemblySegmentData first;
        std::string beam;
        std::string column;
    };
    // A beam and a column take the same nominalHeight but name it differently: "height" for the
    // beam and "depth" for the column. The circleBased member is written for columns only.
    const std::string beamSize = R"({"width":0.25,"height":0.5,"isWidthAndHeightLinked":)";
    const std::string columnSize = R"({"width":0.25,"depth":0.5,"isWidthAndHeightLinked":)";
    // A material index without an attribute, 77, still gives a buildingMaterialId, with the null
    // identifier. The composite case has no identifier member at all, so a reader can tell the two
    // apart.
    const Case cases[] = {
        {"building material", segment(0, 1, profileIndex, true, false),
         beamSize + R"(true,"buildingMaterialId":{"guid":")" + concreteGuid + R"("}})",
         columnSize + R"(true,"circleBased":false,"buildingMaterialId":{"guid":")" + concreteGuid + R"("}})"},
        {"profile", segment(2, 1, profileIndex, false, true),
         beamSize + R"(false,"profileId":{"guid":")" + GuidText(profile) + R"("}})",
         columnSize + R"(false,"circleBased":true,"profileId":{"guid":")" + GuidText(profile) + R"("}})"},
        {"composite", segment(1, 1, profileIndex, false, false), beamSize + "false}", columnSize + R"(false,"circleBased":false})"},
        {"missing material", segment(0, 77, 0, false, false),
         beamSize + R"(false,"buildingMaterialId":{"guid":")" + kNullGuid + R"("}})",
         columnSize + R"(false,"circleBased":false,"buildingMaterialId":{"guid":")" + kNullGuid + R"("}})"},
    };
    for (const Case& c : cases) {
        // A second segment of another kind must not be what is written.
        const API_AssemblySegmentData second = segment(2, 0, profileIndex, true, true);
        // The second segment is a profile with linked sizes and a circular base. If it were read
        // in place of the first, the building material, composite and missing material cases would
        // show a profile.
        const API_Guid beam = AddElement(API_BeamID, [&](HostModel::ElementMemo& memo) {
            memo.subElements = {SegmentRecord(API_BeamSegmentID, c.first), SegmentRecord(API_BeamSegmentID, second)};
        });
        const API_Guid column = AddElement(API_ColumnID, [&](HostModel::ElementMemo& memo) {
            memo.subElements = {SegmentRecord(API_ColumnSegmentID, c.first), SegmentRecord(API_ColumnSegmentID, second)};
        });
        EXPECT_EQ(Written([&](GS::ObjectState& o) { AddBeamSectionFromMemo(beam, o); }), c.beam) << c.what;
        EXPECT_EQ(Written([&](GS::ObjectState& o) { AddColumnSectionFromMemo(column, o); }), c.column) << c.what;
    }
}

TEST_F(MemoWritersTest, WithoutASegmentNoSectionMembers)
{
    // The segment is all zeros: structure type 0 with material index 0. That is why the last check
    // of this test expects a section with sizes of 0.0 and a null material identifier, and not an
    // empty object.
    const API_Guid beam = AddElement(API_BeamID, [](HostModel::ElementMemo& memo) {
        memo.subElements = {SegmentRecord(API_BeamSegmentID, API_AssemblySegmentData{})};
    });
    const API_Guid column = AddElement(API_ColumnID, [](HostModel::ElementMemo& memo) {
        memo.subElements = {SegmentRecord(API_ColumnSegmentID, API_AssemblySegmentData{})};
    });
    const API_Guid bare = AddElement(API_BeamID, [](HostModel::ElementMemo&) {});
    const auto beamSection = [](const API_Guid& guid) { return [guid](GS::ObjectState& o) { AddBeamSectionFromMemo(guid, o); }; };
    const auto columnSection = [](const API_Guid& guid) { return [guid](GS::ObjectState& o) { AddColumnSectionFromMemo(guid, o); }; };

    // The refusal is needed before each of the two calls. Both elements do have a segment, so the
    // empty objects come from the refused read.
    RefuseNextMemo();
    EXPECT_EQ(Written(beamSection(beam)), "{}") << "an unreadable memo";
    RefuseNextMemo();
    EXPECT_EQ(Written(columnSection(column)), "{}") << "an unreadable memo";
    EXPECT_EQ(Written(beamSection(bare)), "{}") << "no segment";
    // The beam's memo is readable and holds a segment, but one of the beam kind. The column writer
    // goes by the segment's type and passes it over.
    EXPECT_EQ(Written(columnSection(beam)), "{}") << "a beam has no column segments";
    // The same beam as in the refused read above, now with its members: the refusal left nothing
    // behind.
    EXPECT_EQ(Written(beamSection(beam)), R"({"width":0.0,"height":0.0,"isWidthAndHeightLinked":false,"buildingMaterialId":{"guid":")" +
                                              kNullGuid + R"("}})")
        << "readable again";
}

// ---- beams and columns in the project file

TEST(BeamAndColumnProjectFileTest, RecordsAndMemosReadBackExactly)
{
    // Values differ from zero almost throughout, because a member the reader skipped would
    // otherwise come back as its default and go unnoticed.
    const nlohmann::ordered_json beam = nlohmann::ordered_json::parse(R"({
        "type": "Beam", "guid": "3A0B1C2D-0000-4000-8000-00000000BEA0", "floorInd": 1,
        "begC": {"x": 1.5, "y": 2.0}, "endC": {"x": 7.5, "y": 2.0}, "level": 2.75, "beamShape": 1, "isSlanted": true,
        "anchorPoint": 7, "cutFillPen": {"overridden": true, "penIndex": 12}, "useCoverFill": true, "coverFillType": 4,
        "coverFillTransformationType": 2, "coverFillXAxis": {"x": 0.0, "y": 1.0},
        "memo": {"beamHoles": [{"holeType": 1, "showContour": true, "holeId": 3, "centerX": 2.0, "centerZ": 0.5,
                                "width": 0.25, "height": 0.25}],
                 "beamSegments": [{"guid": "3A0B1C2D-0000-4000-8000-00000000BEA1", "modelElemStructureType": 2,
                                   "profileAttr": 5, "nominalWidth": 0.2, "nominalHeight": 0.4}]}})");
    const nlohmann::ordered_json column = nlohmann::ordered_json::parse(R"({
        "type": "Column", "guid": "3A0B1C2D-0000-4000-8000-00000000C010", "origoPos": {"x": 3.0, "y": 4.0},
        "coreAnchor": 4, "height": 3.0, "relativeTopStory": 1, "wrapping": true,
        "cutFillBackgroundPen": {"overridden": false, "penIndex": 0},
        "memo": {"columnSegments": [{"modelElemStructureType": 0, "buildingMaterial": 1, "nominalWidth": 0.3,
                                     "nominalHeight": 0.3, "circleBased": true}]}})");

    // Reading and writing twice has to give the same document both times, so whatever the first
    // writing adds to the sparse input must be stable. The comparison with the input then catches
    // a member that is lost in the same way on both passes.
    for (const nlohmann::ordered_json& document : {beam, column}) {
        HostModel::Element element;
        std::string error;
        ASSERT_TRUE(HostModel::ElementFromJson(document, element, error)) << error;
        EXPECT_TRUE(element.record.header.hasMemo);
        const nlohmann::ordered_json written = HostModel::ElementToJson(element);
        HostModel::Element reread;
        ASSERT_TRUE(HostModel::ElementFromJson(written, reread, error)) << error;
        EXPECT_EQ(HostModel::ElementToJson(reread), written);
        for (const auto& [name, value] : document.items()) {
            // The memo is not compared with the input text. It is covered by the comparison of the
            // two written documents and, for the beam, by the checks of single fields below.
            if (name == "memo")
                continue;
            // at() throws on a name that was not written, so a dropped member fails the test as a
            // changed one does.
            EXPECT_EQ(written.at(name), value) << name;
        }
    }

    // Reads the beam once more to look into the record itself. Text comparison alone would not
    // notice a reader and writer that both use the same wrong field.
    HostModel::Element element;
    std::string error;
    ASSERT_TRUE(HostModel::ElementFromJson(beam, element, error)) << error;
    EXPECT_EQ(element.record.beam.cutFillPen.penIndex, 12);
    // The file has coverFillXAxis as a plain member of the beam, while the record keeps it two
    // levels down, in the transformation of the cover fill.
    EXPECT_EQ(element.record.beam.coverFill.coverFillTransformation.xAxis.y, 1.0);
    ASSERT_EQ(element.memo.subElements.size(), 1u);
    const API_BeamSegmentType& segment = element.memo.subElements[0].beamSegment;
    EXPECT_EQ(segment.head.typeID, API_BeamSegmentID);
    // The input names neither an owner nor a type for the segment. The reader takes the owner from
    // the enclosing element and the type from the list the segment stands in.
    EXPECT_EQ(segment.owner, element.record.header.guid) << "a segment belongs to its beam";
    EXPECT_EQ(segment.assemblySegmentData.profileAttr, 5);
    ASSERT_EQ(element.memo.beamHoles.size(), 1u);
    EXPECT_EQ(element.memo.beamHoles[0].holeType, 1);
}

TEST(BeamAndColumnProjectFileTest, MalformedMemoPartsAreRefusedWithAReason)
{
    // One mistake per text: an object in place of a list, a number in place of an object, text in
    // place of a number, an unreadable identifier, text in place of a list, and 1 in place of a
    // boolean. The last two are column segments inside a beam, so a memo part is checked even
    // where the element type has no use for it.
    const char* const memos[] = {
        R"({"beamHoles": {"holeId": 1}})",
        R"({"beamHoles": [1]})",
        R"({"beamHoles": [{"width": "wide"}]})",
        R"({"beamSegments": [{"guid": "not a guid"}]})",
        R"({"columnSegments": "none"})",
        R"({"columnSegments": [{"circleBased": 1}]})",
    };
    for (const char* memo : memos) {
        // Type and identifier are the ones of the beam that reads without error above, so a
        // refusal can only be due to the memo.
        nlohmann::ordered_json document = {{"type", "Beam"}, {"guid", "3A0B1C2D-0000-4000-8000-00000000BEA0"}};
        document["memo"] = nlohmann::ordered_json::parse(memo);
        HostModel::Element element;
        // New for each case, so a reason left by the one before cannot pass for this one's.
        std::string error;
        EXPECT_FALSE(HostModel::ElementFromJson(document, element, error)) << memo;
        EXPECT_FALSE(error.empty()) << memo;
    }
}

}  // namespace
