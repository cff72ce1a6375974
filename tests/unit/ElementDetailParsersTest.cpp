// The detail parsers and appliers (which fields a request item writes and marks in the change
// mask, and their messages) and the morph body builder, against an in-process host.

#include "AddOnWithHost.hpp"

#include "Vexal/Framework/ElementDetailParsers.hpp"
#include "Vexal/Framework/ElementDetailWriters.hpp"
#include "Vexal/Framework/MorphBodies.hpp"
#include "Vexal/Framework/StructureReaders.hpp"

#include "HostOperations.hpp"
#include "JSONConversion/JSONConversion.hpp"
#include "Model3D/MeshBody.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

namespace {

// A text that does not parse is recorded as a failure together with the text, but the test goes on
// with whatever the state holds. EXPECT is needed here because the ASSERT macros cannot be used in
// a function that returns a value.
GS::ObjectState Parse(const std::string& text)
{
    GS::ObjectState state;
    EXPECT_TRUE(JSON::ParseObjectState(text, state)) << text;
    return state;
}

// Whether every byte of the field is marked, and (when asked) whether no other byte is.
template <typename Record, typename Field>
bool Marked(const Record& mask, Field Record::*field)
{
    // The mask has the same type as the record, so a marked double or bool holds no usable value
    // and has to be looked at as raw bytes. One byte other than 0xFF is enough to call the field
    // unmarked.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&(mask.*field));
    for (std::size_t i = 0; i < sizeof(Field); ++i)
        if (bytes[i] != 0xFF)
            return false;
    return true;
}

// Counts over the whole record, padding included, so a test can compare the result with the summed
// sizes of the fields it expects and notice a mark on a field it did not think of. This works only
// on a mask that was zero-filled before the parser ran.
template <typename Record>
std::size_t MarkedBytes(const Record& mask)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&mask);
    std::size_t count = 0;
    for (std::size_t i = 0; i < sizeof(Record); ++i)
        count += bytes[i] == 0xFF ? 1 : 0;
    return count;
}

class ElementDetailParsersTest : public AddOnWithHostTest {
protected:
    // Gives the identifier as text, ready to be put into a JSON item. An attribute missing from
    // the test project is a recorded failure and an empty string, not a null dereference.
    std::string AttributeGuid(API_AttrTypeID type, API_AttributeIndex index)
    {
        const HostModel::Attribute* attribute = host->project.attributes.Find(type, index);
        EXPECT_NE(attribute, nullptr);
        return attribute != nullptr ? APIGuidToString(attribute->record.header.guid).ToUtf8() : std::string();
    }
};

TEST_F(ElementDetailParsersTest, WallMembersWriteAndMarkExactlyTheirFields)
{
    // The check receives the wall first and the mask second. The byte count is the total of all
    // marks, so 0 also means that the parser must report that nothing was given.
    struct Case {
        const char* item;
        std::function<bool(const API_WallType&, const API_WallType&)> check;
        std::size_t markedBytes;
    };
    // Some members reach further than their own field. A height also clears the linked top story,
    // here from 3 to 0, and marks both fields. A visibility switches the automatic setting off
    // unless the item gives that setting itself. A height of "high" is not a number and is passed
    // over, which leaves the four bytes of the profile type as the only marks.
    const std::vector<Case> cases = {
        {R"({"height": 2.5})",
         [](const API_WallType& w, const API_WallType& m) {
             return w.height == 2.5 && w.relativeTopStory == 0 && Marked(m, &API_WallType::height) && Marked(m, &API_WallType::relativeTopStory);
         },
         sizeof(double) + sizeof(Int32)},
        {R"({"bottomOffset": 0.4})",
         [](const API_WallType& w, const API_WallType& m) { return w.bottomOffset == 0.4 && Marked(m, &API_WallType::bottomOffset); },
         sizeof(double)},
        {R"({"referenceLineLocation": "Middle"})",
         [](const API_WallType& w, const API_WallType&) { return w.referenceLineLocation == 0; }, sizeof(Int32)},
        {R"({"geometryType": "Polygonal"})", [](const API_WallType& w, const API_WallType&) { return w.type == 5; }, 0},
        {R"({"profileType": "Slanted", "height": "high"})", [](const API_WallType& w, const API_WallType&) { return w.profileType == 3; },
         sizeof(Int32)},
        {R"({"visibility": {"showOnHome": true, "showRelAbove": 2}})",
         [](const API_WallType& w, const API_WallType&) {
             return w.visibility.showOnHome && w.visibility.showRelAbove == 2 && !w.isAutoOnStoryVisibility;
         },
         sizeof(API_StoryVisibility) + sizeof(bool)},
        {R"({"visibility": {}, "isAutoOnStoryVisibility": true})",
         [](const API_WallType& w, const API_WallType&) { return w.isAutoOnStoryVisibility; }, sizeof(API_StoryVisibility) + sizeof(bool)},
    };
    for (const Case& c : cases) {
        // The wall starts with values that differ from the expected results, so a field the parser
        // should set cannot pass by being right already, and one it should leave alone shows any
        // write.
        API_WallType wall;
        ZeroFill(wall);
        wall.type = 5;  // no geometry any name gives
        wall.isAutoOnStoryVisibility = true;
        wall.relativeTopStory = 3;
        API_WallType mask;
        ZeroFill(mask);
        const bool any = ParseWallDetails(wall, mask, Parse(c.item));
        // The returned flag and the mask have to agree: true exactly when at least one byte is
        // marked.
        EXPECT_EQ(any, c.markedBytes != 0) << c.item;
        EXPECT_TRUE(c.check(wall, mask)) << c.item;
        EXPECT_EQ(MarkedBytes(mask), c.markedBytes) << c.item;
    }
}

TEST_F(ElementDetailParsersTest, StructureAppliersFollowTheSelection)
{
    const std::string composite = AttributeGuid(API_CompWallID, 1);
    const std::string profile = AttributeGuid(API_ProfileID, 1);
    // The wall starts as a profiled one with geometry 2. Choosing a composite must therefore undo
    // two things besides setting its own index: the profile index goes back to 0 and the geometry
    // to 0, and both changes must be marked or the host would not take them over.
    API_WallType wall;
    ZeroFill(wall);
    wall.type = 2;
    wall.profileAttr = 1;
    API_WallType mask;
    ZeroFill(mask);
    bool changed = false;
    // An empty message means success. The identifier is resolved to the attribute's index, so the
    // composite's text becomes index 1 in the wall.
    EXPECT_EQ(ApplyWallStructure(wall, &mask, Parse(R"({"compositeId": {"guid": ")" + composite + R"("}})"), changed), GS::UniString());
    EXPECT_TRUE(changed);
    EXPECT_EQ(std::make_tuple(wall.modelElemStructureType, wall.composite, wall.profileAttr, wall.type), std::make_tuple(1, 1, 0, 0));
    EXPECT_TRUE(Marked(mask, &API_WallType::type) && Marked(mask, &API_WallType::profileAttr));

    // Geometry 2 is put back because the composite above reset it. The mask may be null, in which
    // case the record alone is written.
    wall.type = 2;
    EXPECT_EQ(ApplyWallStructure(wall, nullptr, Parse(R"({"profileId": {"guid": ")" + profile + R"("}})"), changed), GS::UniString());
    EXPECT_EQ(std::make_tuple(wall.modelElemStructureType, wall.profileAttr, wall.type), std::make_tuple(2, 1, 2)) << "a profiled wall keeps its geometry";

    API_SlabType slab;
    ZeroFill(slab);
    // Names are compared with their case, so "basic" is refused. A composite's identifier under
    // 'buildingMaterialId' is refused because it names no building material. With a material and a
    // profile together the answer is about giving two references, not about the profile being
    // unsupported for slabs, so that check comes first.
    const std::vector<std::pair<std::string, std::string>> refusals = {
        {R"({"profileId": {"guid": ")" + profile + R"("}})", "'profileId' is not supported for this element type."},
        {R"({"structureType": "basic"})", "Invalid 'structureType'. Use 'Basic', 'Composite' or 'Profile'."},
        {R"({"structureType": "Basic", "compositeId": {"guid": ")" + composite + R"("}})",
         "'structureType=Basic' cannot be combined with 'compositeId' or 'profileId'."},
        {R"({"buildingMaterialId": {"guid": ")" + composite + R"("}})", "Invalid attribute reference in 'buildingMaterialId'."},
        {R"({"buildingMaterialId": {"guid": ")" + AttributeGuid(API_BuildingMaterialID, 1) + R"("}, "profileId": {"guid": ")" + profile + R"("}})",
         "Only one of 'buildingMaterialId', 'compositeId' or 'profileId' may be provided at a time."},
        {R"({"structureType": "Profile"})", "'structureType=Profile' is not supported for this element type."},
    };
    for (const auto& [item, message] : refusals)
        EXPECT_EQ(ApplySlabStructure(slab, nullptr, Parse(item), changed).ToUtf8(), message) << item;
}

TEST_F(ElementDetailParsersTest, RoofLevelsAreCheckedBeforeAnyIsWritten)
{
    // An empty list gives {"levels": []}, and the comma is put before every entry but the first.
    // std::to_string writes six decimals, so 0.7 becomes 0.700000 and reads back as the same
    // double.
    const auto levels = [](const std::vector<std::pair<double, double>>& entries) {
        std::string text = R"({"levels": [)";
        for (std::size_t i = 0; i < entries.size(); ++i)
            text += (i ? "," : "") + std::string(R"({"levelHeight": )") + std::to_string(entries[i].first) + R"(, "levelAngle": )" +
                    std::to_string(entries[i].second) + "}";
        return text + "]}";
    };
    // Seventeen entries are one more than allowed. Equal heights such as 2.0 and 2.0 are accepted,
    // while 3.0 followed by 2.0 is not, and an angle of exactly 0 is refused. A list of bare
    // numbers gives no message.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {levels(std::vector<std::pair<double, double>>(17, {1.0, 0.5})), "'levels' must contain between 1 and 16 level definitions."},
        {levels({}), "'levels' must contain between 1 and 16 level definitions."},
        {levels({{1.0, 0.0}}), "'levelAngle' must be greater than zero."},
        {levels({{3.0, 0.5}, {2.0, 0.5}}), "'levels' must be ordered by non-decreasing 'levelHeight'."},
        {R"({"levels": [{"levelHeight": 1}]})", "Each roof level must contain 'levelHeight' and 'levelAngle'."},
        {levels({{2.0, 0.5}, {2.0, 0.6}, {3.0, 0.7}}), ""},
        {R"({"levels": [1, 2]})", ""},
    };
    for (const auto& [item, message] : cases) {
        API_RoofType roof;
        ZeroFill(roof);
        API_RoofType mask;
        ZeroFill(mask);
        bool changed = false;
        EXPECT_EQ(ParseRoofLevels(roof, &mask, Parse(item), changed).ToUtf8(), message) << item;
        // An empty message alone does not prove that levels were written, so the changed flag is
        // needed too. Without both, the roof and the mask must still be all zero: in the case 3.0
        // then 2.0, the valid first level must not have been stored before the second was refused.
        if (message.empty() && changed) {
            EXPECT_EQ(roof.levelNum, 3);
            EXPECT_EQ(roof.levelData[2].levelAngle, 0.7);
            EXPECT_TRUE(Marked(mask, &API_RoofType::levelData));
        } else {
            EXPECT_EQ(roof.levelNum, 0) << item;
            EXPECT_EQ(MarkedBytes(mask), 0u) << item;
        }
    }
}

TEST_F(ElementDetailParsersTest, ColumnsOpeningsAndCoverFills)
{
    // The story map turns the absolute height into a story: a zCoordinate of 4.0 puts the column
    // on story 1. The bottom offset stays the 0.25 that was given, and a slant angle of 0.3 also
    // sets the slanted flag.
    const StoryMap stories = BuildStoryMap();
    API_ColumnType column;
    ZeroFill(column);
    API_ColumnType columnMask;
    ZeroFill(columnMask);
    GS::UniString notFound;
    EXPECT_TRUE(ParseColumnDetails(column, columnMask, Parse(R"({"zCoordinate": 4.0, "bottomOffset": 0.25, "slantAngle": 0.3,
        "coverFill": {"foregroundPen": 5}})"), stories, notFound));
    EXPECT_EQ(std::make_tuple(column.head.floorInd, column.bottomOffset, column.isSlanted), std::make_tuple(Int16(1), 0.25, true));
    EXPECT_EQ(column.coverFill.coverFillForegroundPen, 5);
    EXPECT_TRUE(Marked(columnMask, &API_ColumnType::coverFill)) << "the whole cover fill is written back";
    EXPECT_TRUE(notFound.IsEmpty());

    API_OpeningBaseType opening;
    ZeroFill(opening);
    // The height is already in the record and the item gives just the width. Both are marked, so
    // the host receives the existing 2.1 beside the new 0.9, and the mask holds two doubles, no
    // more.
    opening.height = 2.1;
    API_OpeningBaseType openingMask;
    ZeroFill(openingMask);
    EXPECT_TRUE(ParseOpeningDetails(opening, openingMask, Parse(R"({"width": 0.9})")));
    EXPECT_EQ(std::make_tuple(opening.width, opening.height), std::make_tuple(0.9, 2.1));
    EXPECT_TRUE(Marked(openingMask, &API_OpeningBaseType::height));
    EXPECT_EQ(MarkedBytes(openingMask), 2 * sizeof(double));
}

TEST_F(ElementDetailParsersTest, ColumnSectionGoesIntoEverySegment)
{
    // The column is found by its element ID in the test project, and the ASSERT below stops the
    // test before a null pointer is used.
    const HostModel::Element* column = nullptr;
    for (const HostModel::Element& element : host->project.elements.All())
        if (element.elementId == "C-0-1")
            column = &element;
    ASSERT_NE(column, nullptr);
    const API_Guid guid = column->record.header.guid;
    const std::string profile = AttributeGuid(API_ProfileID, 2);
    GSErrCode stepResult = NoError;
    const GS::UniString title("test");
    bool applied = false;
    // The memo change runs inside an undoable command. The body can hand back nothing but an error
    // code, so the outcome leaves it through the captured flag, which stays false if the body does
    // not run.
    const API_UndoableCommandBody body = [&]() -> GSErrCode {
        SegmentSection section;
        ReadSegmentSection(Parse(R"({"profileId": {"guid": ")" + profile + R"("}, "circleBased": true, "depth": 0.4})"), true, section);
        applied = section.notFound.IsEmpty() && ApplyColumnSectionToMemo(guid, section);
        return NoError;
    };
    stepResult = HostUndoableCommandRun(&title, &body);
    ASSERT_EQ(stepResult, NoError);
    EXPECT_TRUE(applied);
    // The profile decides over the other members: the structure type becomes 2 with profile index
    // 2, and the requested circleBased comes out false. The depth of 0.4 is stored as the nominal
    // height.
    for (const API_Element* part : host->project.elements.PartRecordsOf(guid)) {
        const API_AssemblySegmentData& section = part->columnSegment.assemblySegmentData;
        EXPECT_EQ(std::make_tuple(section.modelElemStructureType, section.profileAttr, section.circleBased, section.nominalHeight), std::make_tuple(2, 2, false, 0.4));
    }
    EXPECT_TRUE(ApplyColumnSectionToMemo(guid, SegmentSection{})) << "nothing given, nothing read";
}

// An identifier that names no attribute of its type is a message, never the index -1; the
// building material is not looked at beside a profile.
TEST_F(ElementDetailParsersTest, UnknownAttributeIdentifiersAreNamedNotWritten)
{
    const std::string unknown = "0BADF00D-0000-4000-8000-000000000001";
    const std::string material = AttributeGuid(API_BuildingMaterialID, 1);
    const std::string profile = AttributeGuid(API_ProfileID, 2);
    // Reading returns true even for an unknown identifier; the problem is reported in notFound
    // alone, so a caller has to look there before applying the section. The third item shows the
    // order: with a valid profile present, the unknown building material gives no message.
    const std::vector<std::pair<std::string, std::string>> sections = {
        {R"({"profileId": {"guid": ")" + unknown + R"("}})", "Not found profile with guid '" + unknown + "'"},
        {R"({"buildingMaterialId": {"guid": ")" + unknown + R"("}})", "Not found building material with guid '" + unknown + "'"},
        {R"({"profileId": {"guid": ")" + profile + R"("}, "buildingMaterialId": {"guid": ")" + unknown + R"("}})", ""},
        {R"({"buildingMaterialId": {"guid": ")" + material + R"("}})", ""},
    };
    for (const auto& [item, message] : sections) {
        SegmentSection section;
        EXPECT_TRUE(ReadSegmentSection(Parse(item), false, section)) << item;
        EXPECT_EQ(section.notFound.ToUtf8(), message) << item;
        // The smaller of the two indices is tested, so one check covers both: a -1 in either would
        // fail it.
        EXPECT_GE(std::min(section.profile, section.buildingMaterial), 0) << item;
    }

    const StoryMap stories = BuildStoryMap();
    const std::string fill = R"({"fillId": {"guid": ")" + unknown + R"("}})";
    API_BeamType beam;
    ZeroFill(beam);
    // The fill starts at 3, a value that is neither zero nor an error index, so it shows whether a
    // failed lookup left the old fill in place.
    beam.coverFill.coverFillType = 3;
    API_BeamType beamMask;
    ZeroFill(beamMask);
    GS::UniString notFound;
    ParseBeamDetails(beam, beamMask, Parse(R"({"coverFill": )" + fill + "}"), notFound);
    EXPECT_EQ(notFound.ToUtf8(), "Not found fill with guid '" + unknown + "'");
    EXPECT_EQ(beam.coverFill.coverFillType, 3);
    API_SlabType slab;
    ZeroFill(slab);
    slab.floorFillInd = 3;
    API_SlabType slabMask;
    ZeroFill(slabMask);
    // The same string collects the messages of both parsers, so the beam's message is cleared
    // first; otherwise the slab's check could pass on the older text.
    notFound.Clear();
    ParseSlabDetails(slab, slabMask, Parse(R"({"floorFill": )" + fill + "}"), stories, notFound);
    EXPECT_EQ(notFound.ToUtf8(), "Not found fill with guid '" + unknown + "'");
    EXPECT_EQ(slab.floorFillInd, 3);
}

TEST_F(ElementDetailParsersTest, MorphSettingsAnswerTheFirstInvalidOne)
{
    // Each item breaks one rule: an axis without the other two, three texture points in place of
    // four, a name in the wrong case, a line type that does not exist and an unknown orientation
    // type. In every case the call fails with nothing marked.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"xAxis": {"x": 1}})", "Give all three of 'xAxis', 'yAxis' and 'zAxis' together, or none at all."},
        {R"({"textureProjectionCoords": [{}, {}, {}]})", "'textureProjectionCoords' needs exactly 4 entries."},
        {R"({"displayOption": "standard"})", "Invalid 'displayOption'."},
        {R"({"uncutLineType": {"guid": "0000AAAA-0000-0000-0000-000000000000"}})", "Invalid 'uncutLineType' line type reference."},
        {R"({"coverFillOrientation": {"type": "Radial"}})", "Invalid 'coverFillOrientation.type'."},
    };
    for (const auto& [item, message] : cases) {
        API_MorphType morph;
        ZeroFill(morph);
        API_MorphType mask;
        ZeroFill(mask);
        Int32 changes = 0;
        GS::UniString error;
        EXPECT_FALSE(ParseMorphDetails(Parse(item), morph, &mask, changes, error)) << item;
        EXPECT_EQ(error.ToUtf8(), message);
        EXPECT_EQ(MarkedBytes(mask), 0u) << item;
    }
    API_MorphType morph;
    ZeroFill(morph);
    // The 7.0 sits in the matrix next to the x axis, and showOnHome sits next to the one member
    // the item gives. Both must survive the parse, which shows that the parser changes single
    // entries and does not replace the whole matrix or structure.
    morph.tranmat[3] = 7.0;
    morph.showContour.showOnHome = true;
    API_MorphType mask;
    ZeroFill(mask);
    Int32 changes = 0;
    GS::UniString error;
    EXPECT_TRUE(ParseMorphDetails(Parse(R"({"xAxis": {"x": 0, "y": 1, "z": 0}, "yAxis": {"x": -1, "y": 0, "z": 0},
        "zAxis": {"x": 0, "y": 0, "z": 1}, "showContour": {"showRelAbove": 2}, "level": 1.5})"), morph, &mask, changes, error));
    // The count goes by setting and not by field: the three axes together are one change,
    // showContour the second and level the third.
    EXPECT_EQ(changes, 3);
    // The axes lie along the rows of a matrix with four entries per row: the y of the x axis is
    // entry 1 and the x of the y axis is entry 4. Entry 3 ends the first row and keeps its 7.0.
    EXPECT_EQ(std::make_tuple(morph.tranmat[1], morph.tranmat[4], morph.tranmat[3]), std::make_tuple(1.0, -1.0, 7.0));
    EXPECT_TRUE(morph.showContour.showOnHome) << "members not given keep their values";
    EXPECT_EQ(morph.showContour.showRelAbove, 2);
    const auto* maskBytes = reinterpret_cast<const unsigned char*>(&mask.tranmat[3]);
    EXPECT_EQ(maskBytes[0], 0) << "the origin is not part of the axes";
}

TEST(ElementDetailWritersTest, GuidPairsAreReadWithinTheirBounds)
{
    const std::string first = "{8A39B29F-A4A4-5C84-BF74-60EABD69861B}";
    const std::string second = "{973D2B44-12E2-565D-AAF9-D1F440D332AB}";
    // Blanks and tabs before the first brace are skipped, and one hyphen joins the two braced
    // identifiers.
    const auto [a, b] = ParseGuidPair((" \t" + first + "-" + second).c_str());
    EXPECT_EQ(APIGuidToString(a).ToUtf8(), "8A39B29F-A4A4-5C84-BF74-60EABD69861B");
    EXPECT_EQ(APIGuidToString(b).ToUtf8(), "973D2B44-12E2-565D-AAF9-D1F440D332AB");
    const std::string overlong = "{" + std::string(80, 'A') + "}-" + second;
    // A text that is not a full pair gives two null identifiers, never one good and one null: a
    // lone identifier, a missing hyphen, a leading letter, 80 characters between the braces where
    // 36 belong, and the empty string.
    for (const std::string& text : {first, first + second, std::string("x") + first + "-" + second, overlong, std::string()}) {
        const auto [x, y] = ParseGuidPair(text.c_str());
        EXPECT_EQ(std::make_tuple(x, y), std::make_tuple(APINULLGuid, APINULLGuid)) << text;
    }
}

// ---- morph bodies

class MorphBodyBuilderTest : public AddOnWithHostTest {
protected:
    // The memo's data belongs to the host's memory, so it is released with the host's own call,
    // and before the base fixture is taken down.
    void TearDown() override
    {
        HostElementMemoDispose(&memo);
        AddOnWithHostTest::TearDown();
    }

    // The body goes into the fixture's memo, where the test can look at it afterwards and where
    // TearDown releases it.
    bool Build(const std::string& description, GS::UniString& error, GSErrCode& code)
    {
        return BuildMorphBodyFromGeometry(Parse(description), memo, error, code);
    }

    // The memo is zero-filled as it is created, so its pointers are null from the start. TearDown
    // can then run after a test that built nothing, and a failed build can be recognised by a null
    // morphBody.
    API_ElementMemo memo = [] {
        API_ElementMemo fresh;
        ZeroFill(fresh);
        return fresh;
    }();
};

// Vertices 0 to 3 go round the bottom and 4 to 7 round the top, each top one directly above the
// vertex numbered 4 less. The face lists below rely on this order.
constexpr const char* kCubeVertices = R"([{"x":0,"y":0,"z":0},{"x":1,"y":0,"z":0},{"x":1,"y":1,"z":0},{"x":0,"y":1,"z":0},
    {"x":0,"y":0,"z":1},{"x":1,"y":0,"z":1},{"x":1,"y":1,"z":1},{"x":0,"y":1,"z":1}])";

TEST_F(MorphBodyBuilderTest, ACubeSharesEachEdgeBetweenItsTwoFaces)
{
    GS::UniString error;
    GSErrCode code = NoError;
    // Six faces of four sides make 24 sides, and each edge is shared by two faces that run it in
    // opposite directions: 0 to 1 in the front face, 1 to 0 where the bottom face closes. No
    // bodyType is given, so the body is built as a solid.
    ASSERT_TRUE(Build(std::string(R"({"vertices": )") + kCubeVertices + R"(, "polygons": [
        {"vertexIds": [0,3,2,1]}, {"vertexIds": [4,5,6,7]}, {"vertexIds": [0,1,5,4]}, {"vertexIds": [1,2,6,5]},
        {"vertexIds": [2,3,7,6]}, {"vertexIds": [3,0,4,7]}]})", error, code)) << error.ToUtf8();
    ASSERT_NE(memo.morphBody, nullptr);
    EXPECT_EQ(memo.morphBody->GetEdgeCount(), 12u) << "12 host edges, not 24";
    EXPECT_EQ(memo.morphBody->GetPolygonCount(), 6u);
    EXPECT_EQ(memo.morphBody->GetStatus() & Modeler::BodyClosed, Modeler::BodyClosed);
    EXPECT_EQ(CallsOf("HostBodyEdgeAdd"), 12u);
}

TEST_F(MorphBodyBuilderTest, AHoleIsSeparatedFromItsFaceAndAReversedEdgeIsReused)
{
    GS::UniString error;
    GSErrCode code = NoError;
    // The hole is wound against its face. Its vertices follow the outer ones in a flat list, so
    // the hole starts at position 4.
    ASSERT_TRUE(Build(R"({"bodyType": "Surface", "vertices": [{"x":0,"y":0,"z":0},{"x":4,"y":0,"z":0},{"x":4,"y":4,"z":0},{"x":0,"y":4,"z":0},
        {"x":1,"y":1,"z":0},{"x":2,"y":1,"z":0},{"x":2,"y":2,"z":0},{"x":0,"y":4,"z":3}],
        "polygons": [{"vertexIds": [0,1,2,3], "holes": [{"vertexIds": [4,6,5]}]}, {"vertexIds": [3,2,7]}]})", error, code))
        << error.ToUtf8();
    std::vector<UInt32> vertices;
    std::vector<UInt32> holeStarts;
    memo.morphBody->GetPolygonVertices(0, vertices, holeStarts);
    EXPECT_EQ(vertices, (std::vector<UInt32>{0, 1, 2, 3, 4, 6, 5}));
    EXPECT_EQ(holeStarts, std::vector<UInt32>{4});
    // The count is 4 outer edges, 3 of the hole and 2 new ones of the second face, which make 9.
    // The second face starts with 3 to 2, the reverse of an edge the first one already made.
    EXPECT_EQ(memo.morphBody->GetEdgeCount(), 9u) << "edge 2-3 is made once and run backwards by the second face";
}

TEST_F(MorphBodyBuilderTest, DescriptionsThatCannotBeBuiltAnswerTheirMessage)
{
    // A solid needs four faces before its single faces are looked at. The tail adds three valid
    // ones, so a bad first face is answered with its own message and not with the one about too
    // few faces.
    const std::string solidTail = R"(, {"vertexIds": [0,1,2]}, {"vertexIds": [0,1,2]}, {"vertexIds": [0,1,2]}]})";
    const std::string four = R"({"vertices": [{"x":0,"y":0,"z":0},{"x":1,"y":0,"z":0},{"x":0,"y":1,"z":0},{"x":0,"y":0,"z":1}], "polygons": [)";
    // The first item has four vertices but three faces, one short of a solid. The second has one
    // vertex and is refused for that before its wire edge counts. With four vertices the valid
    // indices are 0 to 3, so 7 and -1 are both out of range.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {four + R"({"vertexIds": [0,1,2]}, {"vertexIds": [0,1,3]}, {"vertexIds": [0,2,3]}]})",
         "A Solid Morph body needs at least 4 vertices and 4 faces to form a closed volume."},
        {R"({"bodyType": "Surface", "vertices": [{"x":0,"y":0,"z":0}], "wireEdges": [{"vertexIds": [0,0]}]})",
         "A Morph body needs at least 2 vertices and 1 face or wire edge."},
        {four + R"({"vertexIds": [0,1,7]})" + solidTail, "A face or hole references a vertex index that is out of range."},
        {four + R"({"vertexIds": [0,1,-1]})" + solidTail, "A face or hole references a vertex index that is out of range."},
        {four + R"({"vertexIds": [0,1]})" + solidTail, "Every face needs at least 3 vertices."},
        {four + R"({"vertexIds": [0,1,2], "holes": [{"vertexIds": [0,1]}]})" + solidTail, "Every hole needs at least 3 vertices."},
        {four + R"({"vertexIds": [0,1,2], "surfaceId": {"guid": "0000AAAA-0000-0000-0000-000000000000"}})" + solidTail,
         "Invalid per-face surface."},
        {R"({"bodyType": "Surface", "vertices": [{"x":0,"y":0,"z":0},{"x":1,"y":0,"z":0}], "wireEdges": [{"vertexIds": [0]}]})",
         "Every wire edge needs exactly 2 vertex indices."},
        {R"({"bodyType": "Surface", "vertices": [{"x":0,"y":0,"z":0},{"x":1,"y":0,"z":0}], "wireEdges": [{"vertexIds": [0, 2]}]})",
         "A wire edge references a vertex index that is out of range."},
    };
    for (const auto& [description, message] : cases) {
        GS::UniString error;
        GSErrCode code = NoError;
        EXPECT_FALSE(Build(description, error, code)) << description;
        EXPECT_EQ(error.ToUtf8(), message);
        EXPECT_EQ(code, APIERR_BADPARS);
        EXPECT_EQ(memo.morphBody, nullptr);
    }
    // The two counts cover every description in the loop, so a body left behind on any of the
    // failing paths would make them differ.
    EXPECT_EQ(CallsOf("HostBodyCreate"), CallsOf("HostBodyDispose")) << "every body under construction is released";
}

TEST_F(MorphBodyBuilderTest, AnUnfilledFaceMakesOnlyItsEdgesAndARefusedEdgeFailsTheBody)
{
    GS::UniString error;
    GSErrCode code = NoError;
    // The surface identifier names no attribute, yet the build succeeds: a face that is not filled
    // makes no polygon, so its surface is not needed. The same identifier on a filled face is
    // refused in the test above.
    EXPECT_TRUE(Build(R"({"bodyType": "Surface", "vertices": [{"x":0,"y":0,"z":0},{"x":1,"y":0,"z":0},{"x":0,"y":1,"z":0}],
        "polygons": [{"vertexIds": [0,1,2], "filled": false, "surfaceId": {"guid": "0000AAAA-0000-0000-0000-000000000000"}}]})", error, code))
        << error.ToUtf8();
    EXPECT_EQ(memo.morphBody->GetPolygonCount(), 0u);
    EXPECT_EQ(memo.morphBody->GetEdgeCount(), 3u);

    // The description is valid this time and the host refuses an edge, so the code must be the
    // host's and not the APIERR_BADPARS that a bad description gives.
    host->faults.Fail(HostOpId::HostBodyEdgeAdd, APIERR_MEMFULL, 1, 1);
    EXPECT_FALSE(Build(R"({"bodyType": "Surface", "vertices": [{"x":0,"y":0,"z":0},{"x":1,"y":0,"z":0},{"x":0,"y":1,"z":0}],
        "polygons": [{"vertexIds": [0,1,2]}]})", error, code));
    EXPECT_EQ(error.ToUtf8(), "Failed to add an edge to the morph body.");
    EXPECT_EQ(code, APIERR_MEMFULL) << "the host's own code";
}

TEST_F(MorphBodyBuilderTest, ACuboidHasItsCornersAndOneSurfaceOnEveryFace)
{
    // The arguments are the three sizes and the surface index. Vertex 6 is the corner opposite the
    // origin, so its coordinates are the sizes themselves: 2, 3 and 4.
    ASSERT_TRUE(BuildCuboidMorphMemo(2, 3, 4, 5, memo));
    const Modeler::MeshVertex& p6 = memo.morphBody->GetConstVertex(6);
    EXPECT_EQ(std::make_tuple(p6.x, p6.y, p6.z), std::make_tuple(2.0, 3.0, 4.0));
    ASSERT_EQ(memo.morphBody->GetPolygonCount(), 6u);
    // The material table is reached through a handle, hence the extra dereference, and has one
    // entry for each of the six faces.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(std::make_tuple((*memo.morphMaterialMapTable)[i].overridden, (*memo.morphMaterialMapTable)[i].attributeIndex), std::make_tuple(true, 5));
    EXPECT_EQ(memo.morphBody->GetStatus() & Modeler::BodyClosed, Modeler::BodyClosed);
}

}  // namespace

// A door's favourite goes into the door tool's defaults together with its marker; the rest is
// what every tool's favourite does.
TEST_F(ElementDetailParsersTest, ADoorFavouriteBringsItsMarkerIntoTheDefaults)
{
    // The width is stored for doors alone, so the 0.0 passed for the wall favourite goes nowhere.
    const auto favorite = [](const char* name, API_ElemTypeID type, double width) {
        HostModel::Favorite result;
        result.name = name;
        ZeroFill(result.element.record);
        result.element.record.header.typeID = type;
        if (type == API_DoorID)
            result.element.record.door.openingBase.width = width;
        return result;
    };
    HostModel::Favorite withMarker = favorite("Door with marker", API_DoorID, 1.1);
    HostModel::Element marker;
    ZeroFill(marker.record);
    marker.record.header.typeID = API_ObjectID;
    marker.record.object.xRatio = 0.3;
    marker.memo.textContent = u"D1";
    withMarker.marker = marker;
    ASSERT_TRUE(host->project.favorites.Add(withMarker));
    ASSERT_TRUE(host->project.favorites.Add(favorite("Plain door", API_DoorID, 0.8)));
    ASSERT_TRUE(host->project.favorites.Add(favorite("Wall", API_WallID, 0.0)));
    // Read before any favourite is applied, since it is the expected width wherever the defaults
    // must stay as they were.
    const double builtInWidth = host->project.toolDefaults.Of(API_DoorID).record.door.openingBase.width;

    struct Case {
        const char* item;
        GSErrCode code;
        double width;
        bool marker;
    } const cases[] = {
        {R"({})", NoError, builtInWidth, false},
        {R"({"favoriteName": ""})", NoError, builtInWidth, false},
        {R"({"favoriteName": "Wall"})", APIERR_BADELEMENTTYPE, builtInWidth, false},
        {R"({"favoriteName": "Nope"})", APIERR_NOTFOUND, builtInWidth, false},
        {R"({"favoriteName": "Plain door"})", NoError, 0.8, false},
        {R"({"favoriteName": "Door with marker"})", NoError, 1.1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // The defaults start afresh for each case; otherwise the 0.8 of the plain door or an
        // earlier marker would still be there when the next case is checked.
        host->project.toolDefaults = HostModel::ToolDefaults{};
        EXPECT_EQ(ApplyFavoriteFieldToDefaults(Parse(c.item), API_DoorID), c.code);
        EXPECT_EQ(host->project.toolDefaults.Of(API_DoorID).record.door.openingBase.width, c.width);
        const HostModel::Element* kept = host->project.toolDefaults.MarkerOf(API_DoorID);
        ASSERT_EQ(kept != nullptr, c.marker);
        if (kept != nullptr) {
            EXPECT_EQ(kept->record.object.xRatio, 0.3);
            EXPECT_EQ(kept->memo.textContent, std::optional<std::u16string>(u"D1")) << "the marker's memo comes with it";
        }
    }
    EXPECT_EQ(CallsOf("HostElementDefaultsChange"), 0u) << "doors and windows go through the call that takes a marker";
    // The loop resets the defaults before a case and not after it, so the door with its marker
    // from the last case is still in the project for this round trip through JSON. Moving that
    // case up the list would leave no marker to find here.
    HostModel::Project reread;
    std::string error;
    ASSERT_TRUE(HostModel::ProjectFromJson(HostModel::ProjectToJson(host->project), reread, error)) << error;
    ASSERT_NE(reread.toolDefaults.MarkerOf(API_DoorID), nullptr) << "the project file keeps the tool's marker";
    EXPECT_EQ(reread.toolDefaults.MarkerOf(API_DoorID)->record.object.xRatio, 0.3);

    // The host's refusal has to come back as it is, not turned into success or a code of the
    // function's own.
    host->faults.Fail(HostOpId::HostElementDefaultsChangeWithSubElement, APIERR_REFUSEDCMD, 0, 1);
    EXPECT_EQ(ApplyFavoriteFieldToDefaults(Parse(R"({"favoriteName": "Door with marker"})"), API_DoorID), APIERR_REFUSEDCMD);
}
