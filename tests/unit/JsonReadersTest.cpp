// The general commands' readers of request members, their coordinate comparisons, the name
// tables and the story elevation conversions: everything here runs without a host.

#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/NameTables.hpp"
#include "Vexal/Framework/StoryHelpers.hpp"

#include "JSONConversion/JSONConversion.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

GS::ObjectState Parse(const char* json)
{
    GS::ObjectState state;
    std::string error;
    // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void. Bad
    // JSON is therefore reported, and the test goes on with whatever state holds.
    EXPECT_TRUE(JSON::ParseObjectState(json, state, &error)) << json << ": " << error;
    return state;
}

std::string Text(const GS::UniString& text)
{
    return text.ToUtf8();
}

// The rows spell this identifier in both cases; the tests compare parsed identifiers and not
// texts, so the spelling here does not matter.
constexpr const char* kGuidText = "D5D16DD4-093F-4674-895D-410D634D8C7E";

// ---- identifiers

TEST(GuidReaderTest, ReadsTheIdentifierObjectOrGivesTheNullIdentifier)
{
    struct Case {
        const char* json;
        bool expectGuid;
    };
    // The value has to be a complete identifier text directly under guid. A nested identifier
    // object is not unwrapped, and a failure shows only as APINULLGuid.
    const Case cases[] = {
        {R"({"guid": "d5d16dd4-093f-4674-895d-410d634d8c7e"})", true},  // any case on input
        {R"({"guid": "D5D16DD4-093F-4674-895D-410D634D8C7E"})", true},
        {R"({})", false},
        {R"({"guid": 5})", false},
        {R"({"guid": {"guid": "d5d16dd4-093f-4674-895d-410d634d8c7e"}})", false},
        {R"({"guid": "not an identifier"})", false},
        {R"({"guid": "d5d16dd4-093f-4674-895d-410d634d8c7"})", false},  // one digit short
    };
    for (const Case& c : cases) {
        const API_Guid guid = GetGuidFromObjectState(Parse(c.json));
        EXPECT_EQ(guid, c.expectGuid ? APIGuidFromString(kGuidText) : APINULLGuid) << c.json;
    }
    // Guards the rows above: if the expected identifier itself parsed to the null one, the rows
    // with true would pass without anything having been read.
    EXPECT_NE(APIGuidFromString(kGuidText), APINULLGuid);
}

TEST(GuidReaderTest, FieldReadsOnlyTheNamedIdentifierObject)
{
    struct Case {
        const char* json;
        const char* member;
        bool expectGuid;
    };
    // The member has to match in name, case included, and hold an object with guid inside. A bare
    // identifier text under the right name is not accepted.
    const Case cases[] = {
        {R"({"elementId": {"guid": "d5d16dd4-093f-4674-895d-410d634d8c7e"}})", "elementId", true},
        {R"({"elementId": {"guid": "d5d16dd4-093f-4674-895d-410d634d8c7e"}})", "attributeId", false},
        {R"({"elementId": "d5d16dd4-093f-4674-895d-410d634d8c7e"})", "elementId", false},
        {R"({"elementId": {}})", "elementId", false},
        {R"({"elementid": {"guid": "d5d16dd4-093f-4674-895d-410d634d8c7e"}})", "elementId", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetGuidFromField(Parse(c.json), c.member), c.expectGuid ? APIGuidFromString(kGuidText) : APINULLGuid)
            << c.json << " / " << c.member;
    }
}

// ---- values

TEST(ValueReaderTest, MissingOrMistypedMembersReadAsZero)
{
    struct Case {
        const char* json;
        API_Coord3D expected;
    };
    // Each coordinate is read on its own, so one bad member does not spoil the others. Nothing is
    // converted from another type: the text "1.5" gives 0, as do true and null.
    const Case cases[] = {
        {R"({"x": 1.5, "y": -2, "z": 3.25})", {1.5, -2.0, 3.25}},  // an integer reads as a number
        {R"({"x": 1.5})", {1.5, 0.0, 0.0}},
        {R"({"x": "1.5", "y": true, "z": null})", {0.0, 0.0, 0.0}},
        {R"({})", {0.0, 0.0, 0.0}},
    };
    for (const Case& c : cases) {
        const GS::ObjectState object = Parse(c.json);
        const API_Coord3D c3 = Get3DCoordinateFromObjectState(object);
        EXPECT_EQ(c3.x, c.expected.x) << c.json;
        EXPECT_EQ(c3.y, c.expected.y) << c.json;
        EXPECT_EQ(c3.z, c.expected.z) << c.json;
        // The same object serves the 2D reader, which has to take x and y by the same rules and
        // ignore z.
        const API_Coord c2 = Get2DCoordinateFromObjectState(object);
        EXPECT_EQ(c2.x, c.expected.x) << c.json;
        EXPECT_EQ(c2.y, c.expected.y) << c.json;
    }
}

TEST(ValueReaderTest, ColourFieldSaysWhetherItWasGivenAndTakesChannelsAsTheyAre)
{
    // Covers three ways to be incomplete: missing is not there at all, pen is there but is no
    // object, and fill is an object without green.
    const GS::ObjectState object = Parse(R"({"fill": {"red": 255, "blue": 0.5}, "pen": 3})");
    // None of the inputs contains 0.25, so this start value shows whether a reader has touched the
    // colour.
    API_RGBColor colour{0.25, 0.25, 0.25};
    EXPECT_FALSE(GetColorFromField(object, "missing", colour));
    EXPECT_FALSE(GetColorFromField(object, "pen", colour));
    EXPECT_EQ(colour.f_red, 0.25) << "a colour not given is left as it was";
    EXPECT_EQ(colour.f_green, 0.25);
    // Comes after the two refused reads, which have to find the colour unchanged. ASSERT stops
    // here on failure, since the channels checked next would still be the old ones.
    ASSERT_TRUE(GetColorFromField(object, "fill", colour));
    EXPECT_EQ(colour.f_red, 255.0) << "no range check";
    EXPECT_EQ(colour.f_green, 0.0) << "a missing channel is 0, not the old value";
    EXPECT_EQ(colour.f_blue, 0.5);
}

TEST(ValueReaderTest, CoordinateSystemMissingAxisIsTheZeroVector)
{
    // x and y differ within each vector, so a swap would show, and the numbers are exact in
    // binary, so plain equality is enough.
    const API_CoverFillTransformation full = GetCoordinateSystemFromObjectState(
        Parse(R"({"origin": {"x": 1, "y": 2}, "xAxis": {"x": 0.5, "y": 0.25}, "yAxis": {"x": -0.25, "y": 0.5}})"));
    EXPECT_EQ(full.origin.x, 1.0);
    EXPECT_EQ(full.origin.y, 2.0);
    EXPECT_EQ(full.xAxis.x, 0.5);
    EXPECT_EQ(full.xAxis.y, 0.25);
    EXPECT_EQ(full.yAxis.x, -0.25);
    EXPECT_EQ(full.yAxis.y, 0.5);

    // The origin lacks y, xAxis is an array and yAxis lacks x. Only what is missing turns to 0, so
    // yAxis keeps its 1, and no unit axis is filled in.
    const API_CoverFillTransformation partial =
        GetCoordinateSystemFromObjectState(Parse(R"({"origin": {"x": 1}, "xAxis": [1, 0], "yAxis": {"y": 1}})"));
    EXPECT_EQ(partial.origin.x, 1.0);
    EXPECT_EQ(partial.origin.y, 0.0);
    EXPECT_EQ(partial.xAxis.x, 0.0) << "an axis that is no object is the zero vector";
    EXPECT_EQ(partial.xAxis.y, 0.0);
    EXPECT_EQ(partial.yAxis.x, 0.0);
    EXPECT_EQ(partial.yAxis.y, 1.0);
}

TEST(ValueReaderTest, HatchOrientationTypeByNameAndZeroMatrixWhenMissing)
{
    // The matrix entries are 1 to 4 so that a mix-up of matrix10 and matrix01 shows: the first has
    // to be 2 and the second 3.
    const API_HatchOrientation full = GetHatchOrientationFromObjectState(Parse(
        R"({"type": "Centered", "origin": {"x": 3, "y": 4}, "matrix00": 1, "matrix10": 2, "matrix01": 3, "matrix11": 4, "innerRadius": 0.5})"));
    EXPECT_EQ(full.type, API_HatchOrientation_Centered);
    EXPECT_EQ(full.origin.x, 3.0);
    EXPECT_EQ(full.origin.y, 4.0);
    EXPECT_EQ(full.matrix00, 1.0);
    EXPECT_EQ(full.matrix10, 2.0);
    EXPECT_EQ(full.matrix01, 3.0);
    EXPECT_EQ(full.matrix11, 4.0);
    EXPECT_EQ(full.innerRadius, 0.5);

    // A type in the wrong case, a type given as a number and a missing type all end as Global,
    // with no sign of an error.
    for (const char* json : {R"({"type": "centered"})", R"({"type": 3})", R"({})"}) {
        const API_HatchOrientation bare = GetHatchOrientationFromObjectState(Parse(json));
        EXPECT_EQ(bare.type, API_HatchOrientation_Global) << json;
        EXPECT_EQ(bare.matrix00, 0.0) << "not the identity: a missing matrix is zero";
        EXPECT_EQ(bare.matrix11, 0.0);
        EXPECT_EQ(bare.innerRadius, 0.0);
    }
}

TEST(ValueReaderTest, OverriddenPenNeedsTheFlagAndAPenStoredAs16Bits)
{
    struct Case {
        const char* json;
        bool overridden;
        Int16 penIndex;
    };
    // 65541 is 65536 + 5, so its low 16 bits leave pen 5, while 32767 is the largest Int16 and
    // comes through whole. 5.0 is a real and no integer here. A pen that cannot be read also
    // withdraws the flag, so overridden and penIndex fall back to false and 0 together.
    const Case cases[] = {
        {R"({"overridden": true, "penIndex": 5})", true, 5},
        {R"({"overridden": true})", false, 0},
        {R"({"overridden": false, "penIndex": 5})", false, 0},
        {R"({"penIndex": 5})", false, 0},
        {R"({"overridden": "true", "penIndex": 5})", false, 0},
        {R"({"overridden": true, "penIndex": 5.0})", false, 0},
        {R"({"overridden": true, "penIndex": 32767})", true, 32767},
        // Stored as a 16-bit number, so still overridden.
        {R"({"overridden": true, "penIndex": 65541})", true, 5},
    };
    for (const Case& c : cases) {
        const API_OverriddenPen pen = GetOverriddenPenFromObjectState(Parse(c.json));
        EXPECT_EQ(pen.overridden, c.overridden) << c.json;
        EXPECT_EQ(pen.penIndex, c.penIndex) << c.json;
    }
}

TEST(ValueReaderTest, StoryVisibilityFlagsAndCounts)
{
    // The relative counts are signed, and -1 is taken over as it is, with no range check.
    const API_StoryVisibility all = GetStoryVisibilityFromObjectState(
        Parse(R"({"showOnHome": true, "showAllAbove": false, "showAllBelow": true, "showRelAbove": 2, "showRelBelow": -1})"));
    EXPECT_TRUE(all.showOnHome);
    EXPECT_FALSE(all.showAllAbove);
    EXPECT_TRUE(all.showAllBelow);
    EXPECT_EQ(all.showRelAbove, 2);
    EXPECT_EQ(all.showRelBelow, -1);

    // 65538 is 65536 + 2, so 2 remains in 16 bits. The 1.0 is a real, not an integer, and reads as
    // 0 rather than 1.
    const API_StoryVisibility odd =
        GetStoryVisibilityFromObjectState(Parse(R"({"showOnHome": 1, "showRelAbove": 65538, "showRelBelow": 1.0})"));
    EXPECT_FALSE(odd.showOnHome) << "a number is no flag";
    EXPECT_EQ(odd.showRelAbove, 2) << "stored as a 16-bit number";
    EXPECT_EQ(odd.showRelBelow, 0);
}

// ---- coordinate comparisons

TEST(CoordinateComparisonReaderTest, SameWhenEveryAxisDiffersByLessThanAThousandth)
{
    struct Case {
        API_Coord3D a;
        API_Coord3D b;
        bool same2D;
        bool same3D;
    };
    // Comparisons with NaN are false, so "less than the tolerance" fails even for NaN against
    // itself; a check turned round to "not greater" would call the two the same.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 2 against 1.9991 differs by 0.0009 and counts as the same, while 0 against 0.001 reaches the
    // tolerance and does not. The axes are judged one by one and not by distance: two points
    // 0.0009 apart on each of three axes pass although they lie about 0.0016 apart.
    const Case cases[] = {
        {{1, 2, 3}, {1, 2, 3}, true, true},
        {{1, 2, 3}, {1.0009, 1.9991, 3.0009}, true, true},
        {{0, 0, 0}, {0.001, 0, 0}, false, false},  // strictly less than the tolerance
        {{0, 0, 0}, {0, -0.0015, 0}, false, false},
        {{0, 0, 0}, {0, 0, 0.002}, true, false},  // z matters in 3D only
        {{nan, 0, 0}, {nan, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSame2DCoordinate({c.a.x, c.a.y}, {c.b.x, c.b.y}), c.same2D) << c.b.x << "," << c.b.y << "," << c.b.z;
        EXPECT_EQ(IsSame2DCoordinate({c.b.x, c.b.y}, {c.a.x, c.a.y}), c.same2D) << "symmetric";
        EXPECT_EQ(IsSame3DCoordinate(c.a, c.b), c.same3D) << c.b.x << "," << c.b.y << "," << c.b.z;
    }
    // The first object lacks y and the second lacks x, so with 0 filled in each axis differs by
    // 0.0004.
    EXPECT_TRUE(IsSame2DCoordinateObjectState(Parse(R"({"x": 0.0004})"), Parse(R"({"y": -0.0004})")))
        << "missing members read as 0";
    EXPECT_TRUE(IsSame3DCoordinateObjectState(Parse(R"({"x": 1, "y": 2})"), Parse(R"({"x": 1, "y": 2, "z": 0.0009})")));
    // The missing z reads as 0, which puts the difference right at the tolerance, where the 0.0009
    // just before was still below it.
    EXPECT_FALSE(IsSame3DCoordinateObjectState(Parse(R"({"x": 1, "y": 2})"), Parse(R"({"x": 1, "y": 2, "z": 0.001})")));
}

// ---- polygons

TEST(PolygonReaderTest, ClosingPointWithinAThousandthIsDropped)
{
    // read is the return value; the two counts are the list sizes afterwards and are checked after
    // a failed read too.
    struct Case {
        const char* json;
        bool read;
        unsigned coordinates;
        unsigned arcs;
    };
    // The last point is compared with the first: (0.0005, 0) is close enough and five points
    // become four, (0.001, 0) is not and five stay. A lone point is its own last point, so it is
    // dropped and the read still succeeds with 0 points. One item that is no object makes the
    // whole coordinate list unreadable. Arcs are optional: if they are no list, or hold such an
    // item, the result is 0 arcs and not a failure.
    const Case cases[] = {
        {R"({"polygonCoordinates": [{"x": 0, "y": 0}, {"x": 1, "y": 0}, {"x": 1, "y": 1}, {"x": 0, "y": 1}, {"x": 0, "y": 0}]})", true, 4, 0},
        {R"({"polygonCoordinates": [{"x": 0, "y": 0}, {"x": 1, "y": 0}, {"x": 1, "y": 1}, {"x": 0, "y": 1}, {"x": 0.0005, "y": 0}]})", true, 4, 0},
        {R"({"polygonCoordinates": [{"x": 0, "y": 0}, {"x": 1, "y": 0}, {"x": 1, "y": 1}, {"x": 0, "y": 1}, {"x": 0.001, "y": 0}]})", true, 5, 0},
        {R"({"polygonCoordinates": [{"x": 0, "y": 0}, {"x": 1, "y": 0}, {"x": 1, "y": 1}, {"x": 0, "y": 1}]})", true, 4, 0},
        // Only the last point is looked at: a point equal to the first elsewhere stays.
        {R"({"polygonCoordinates": [{"x": 0, "y": 0}, {"x": 0, "y": 0}, {"x": 1, "y": 1}]})", true, 3, 0},
        {R"({"polygonCoordinates": [{"x": 2, "y": 3}]})", true, 0, 0},
        {R"({"polygonCoordinates": []})", true, 0, 0},
        {R"({"polygonOutline": [{"x": 0, "y": 0}, {"x": 1, "y": 0}, {"x": 1, "y": 1}, {"x": 0, "y": 0}]})", true, 3, 0},
        // "polygonCoordinates" wins when both are there; an unreadable one gives way to "polygonOutline".
        {R"({"polygonCoordinates": [{"x": 0, "y": 0}], "polygonOutline": [{"x": 0, "y": 0}, {"x": 1, "y": 0}, {"x": 1, "y": 1}]})", true, 0, 0},
        {R"({"polygonCoordinates": [[0, 0], [1, 0]], "polygonOutline": [{"x": 0, "y": 0}, {"x": 1, "y": 0}, {"x": 1, "y": 1}]})", true, 3, 0},
        {R"({"polygonCoordinates": [{"x": 0, "y": 0}, 7], "polygonOutline": [{"x": 0, "y": 0}, {"x": 1, "y": 0}]})", true, 2, 0},
        {R"({"polygonCoordinates": [{"x": 0, "y": 0}, {"x": 1, "y": 0}], "polygonArcs": [{"begIndex": 0, "endIndex": 1, "arcAngle": 0.5}]})", true, 2, 1},
        {R"({"polygonCoordinates": [{"x": 0, "y": 0}, {"x": 1, "y": 0}], "polygonArcs": {"begIndex": 0}})", true, 2, 0},
        {R"({"polygonCoordinates": [{"x": 0, "y": 0}, {"x": 1, "y": 0}], "polygonArcs": [{"begIndex": 0}, 3]})", true, 2, 0},
        {R"({"polygonArcs": [{"begIndex": 0, "endIndex": 1, "arcAngle": 0.5}]})", false, 0, 0},
        {R"({"polygonCoordinates": {"x": 0, "y": 0}})", false, 0, 0},
        {R"({})", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Whatever the lists held before is replaced.
        GS::Array<GS::ObjectState> coordinates{GS::ObjectState("x", 9.0)};
        // Both lists start with one stale entry, so the rows that expect 0, failed reads among
        // them, prove that the lists are emptied even when nothing is read.
        GS::Array<GS::ObjectState> arcs{GS::ObjectState("begIndex", 9)};
        EXPECT_EQ(GetPolygonFromObjectState(Parse(c.json), coordinates, arcs), c.read) << c.json;
        EXPECT_EQ(coordinates.GetSize(), c.coordinates) << c.json;
        EXPECT_EQ(arcs.GetSize(), c.arcs) << c.json;
    }
}

TEST(PolygonReaderTest, KeepsTheCoordinateObjectsInOrder)
{
    GS::Array<GS::ObjectState> coordinates;
    GS::Array<GS::ObjectState> arcs;
    // The last point is 0.0002 off the first in x and in y, so it counts as the closing point and
    // three of the four remain.
    ASSERT_TRUE(GetPolygonFromObjectState(
        Parse(R"({"polygonCoordinates": [{"x": 0, "y": 0}, {"x": 5, "y": 0}, {"x": 5, "y": 5}, {"x": 0.0002, "y": -0.0002}]})"),
        coordinates, arcs));
    // ASSERT and not EXPECT, because the indexes 1 and 2 used next exist only if the size is
    // right.
    ASSERT_EQ(coordinates.GetSize(), 3u);
    EXPECT_EQ(Get2DCoordinateFromObjectState(coordinates[1]).x, 5.0);
    EXPECT_EQ(Get2DCoordinateFromObjectState(coordinates[2]).y, 5.0);
}

// ---- name tables

TEST(NameTableTest, ElementTypesComeFromTheHostList)
{
    // Names are tied to plain numbers as well as to the constants, so a shift of the table shows
    // even if names and constants moved together.
    EXPECT_EQ(GetElementTypeFromName("Opening"), API_OpeningID);
    EXPECT_EQ(static_cast<Int32>(GetElementTypeFromName("Opening")), 72);
    EXPECT_EQ(Text(GetElementTypeName(static_cast<API_ElemTypeID>(72))), "Opening");
    EXPECT_EQ(GetElementTypeFromName("Wall"), API_WallID);
    EXPECT_EQ(static_cast<Int32>(API_WallID), 1);
    EXPECT_EQ(Text(GetElementTypeName(static_cast<API_ElemTypeID>(17))), "Zone");
    EXPECT_EQ(Text(GetElementTypeName(static_cast<API_ElemTypeID>(29))), "SectElem");
    EXPECT_EQ(Text(GetElementTypeName(static_cast<API_ElemTypeID>(71))), "ColumnSegment");

    // These words miss a real name by a little: the case, a blank before or after, a no-break
    // space, a missing letter. The lookup trims nothing, and API_ZombieElemID means not found.
    for (const char* word : {"wall", "WALL", "Wall ", " Wall", "Unknown", "", "Opening\u00A0", "Wal"})
        EXPECT_EQ(GetElementTypeFromName(GS::UniString(word, CC_UTF8)), API_ZombieElemID) << '"' << word << '"';
    // The length 5 makes the zero character part of the text; a lookup that stopped at the zero
    // would see just "Wall" and find it.
    EXPECT_EQ(GetElementTypeFromName(GS::UniString(std::u16string(u"Wall\0", 5))), API_ZombieElemID) << "whole text";
    // 0 and 73 are the direct neighbours of the valid range 1 to 72; the other numbers lie further
    // out on both sides.
    for (Int32 number : {0, 73, -1, 1000, std::numeric_limits<Int32>::min()})
        EXPECT_EQ(Text(GetElementTypeName(static_cast<API_ElemTypeID>(number))), "Unknown") << number;

    std::set<std::string> names;
    // Goes from number to name and back for the whole range. The set keeps only distinct names, so
    // a size of 72 means that no two numbers share one.
    for (Int32 number = 1; number <= 72; ++number) {
        const GS::UniString name = GetElementTypeName(static_cast<API_ElemTypeID>(number));
        EXPECT_NE(Text(name), "Unknown") << number;
        EXPECT_EQ(static_cast<Int32>(GetElementTypeFromName(name)), number) << Text(name);
        names.insert(Text(name));
    }
    EXPECT_EQ(names.size(), 72u);
}

TEST(NameTableTest, EnumerationTablesParseWithTheCallersDefaultAndPrintTheirFallback)
{
    // parse and print work on Int32 so that one loop can run over all the tables, whatever
    // enumeration stands behind each.
    struct Table {
        const char* name;
        Int32 (*parse)(const GS::UniString&, Int32);
        GS::UniString (*print)(Int32);
        std::vector<const char*> words;  // by number from 0
        const char* fallback;
    };
    const Table tables[] = {
        {"anchor point", GetAnchorPointFromName, GetAnchorPointName,
         {"TopLeft", "TopCenter", "TopRight", "MiddleLeft", "Center", "MiddleRight", "BottomLeft", "BottomCenter", "BottomRight"},
         "Center"},
        {"cover-fill transformation",
         [](const GS::UniString& w, Int32 d) -> Int32 {
             // The typed functions do not fit the pointers in Table, so lambdas do the casts;
             // without captures they convert to plain function pointers.
             return GetCoverFillTransformationTypeFromName(w, static_cast<API_CoverFillTransformationTypeID>(d));
         },
         [](Int32 n) { return GetCoverFillTransformationTypeName(static_cast<API_CoverFillTransformationTypeID>(n)); },
         {"Global", "Rotated", "Distorted"}, "Global"},
        {"hatch orientation",
         [](const GS::UniString& w, Int32 d) -> Int32 {
             return GetHatchOrientationTypeFromName(w, static_cast<API_HatchOrientationTypeID>(d));
         },
         [](Int32 n) { return GetHatchOrientationTypeName(static_cast<API_HatchOrientationTypeID>(n)); },
         {"Global", "Rotated", "Distorted", "Centered"}, "Global"},
        {"slab reference plane", GetSlabReferencePlaneFromName, GetSlabReferencePlaneName,
         {"Top", "CoreTop", "CoreBottom", "Bottom"}, "Top"},
        {"wall reference line", GetWallReferenceLineFromName, GetWallReferenceLineName,
         {"Outside", "Center", "Inside", "CoreOutside", "CoreCenter", "CoreInside"}, "Outside"},
        {"zone relation", GetZoneRelationFromName, GetZoneRelationName,
         {"Boundary", "ReduceArea", "None", "SubtractFromZone"}, "Boundary"},
    };
    // 77 is no valid number in any table, so getting it back can only mean that the word was not
    // found.
    constexpr Int32 kDefault = 77;
    for (const Table& table : tables) {
        // The word list sets the range: 0 to count - 1 have a name, and count is the first number
        // without one.
        const Int32 count = static_cast<Int32>(table.words.size());
        for (Int32 number = 0; number < count; ++number) {
            const char* word = table.words[static_cast<std::size_t>(number)];
            EXPECT_EQ(table.parse(GS::UniString(word, CC_UTF8), kDefault), number) << table.name << ": " << word;
            EXPECT_EQ(Text(table.print(number)), word) << table.name << ": " << number;
            std::string lower(word);
            for (char& ch : lower)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            // The words start with a capital, so the lower-case form differs from the real one and
            // must not be found.
            EXPECT_EQ(table.parse(GS::UniString(lower.c_str(), CC_UTF8), kDefault), kDefault) << table.name << ": " << lower;
        }
        // "Middle" is the start of MiddleLeft and MiddleRight and shows that a prefix is no match.
        for (const char* word : {"", "Unknown", "Middle"})
            EXPECT_EQ(table.parse(GS::UniString(word, CC_UTF8), kDefault), kDefault) << table.name << ": " << word;
        // When printing, the fallback belongs to the table; when parsing, the caller brings it. 12
        // lies past the end even of the longest table, which has nine words.
        for (Int32 number : {-1, count, 12})
            EXPECT_EQ(Text(table.print(number)), table.fallback) << table.name << ": " << number;
    }
    // A word of the hatch table is not one of the cover-fill table.
    EXPECT_EQ(GetCoverFillTransformationTypeFromName("Centered", API_CoverFillTransfType_Rotated), API_CoverFillTransfType_Rotated);
}

TEST(NameTableTest, AnchorFallsBackToCenterAndParseKeepsTheDefault)
{
    // 4 is Center by the table and 12 only by the fallback, so the printed word does not tell the
    // two apart.
    EXPECT_EQ(Text(GetAnchorPointName(4)), "Center");
    EXPECT_EQ(Text(GetAnchorPointName(12)), "Center");
    EXPECT_EQ(GetAnchorPointFromNameOrCenter("BottomRight"), 8);
    // The inner blank makes the word unknown. This reader takes no default from the caller and
    // gives 4, the number of Center.
    EXPECT_EQ(GetAnchorPointFromNameOrCenter("Bottom Right"), 4);
    // "Middle" is no entry, so the 1 that was passed comes back; in the next check a known word
    // wins over the same default.
    EXPECT_EQ(GetWallReferenceLineFromName("Middle", 1), 1);
    EXPECT_EQ(GetWallReferenceLineFromName("CoreInside", 1), 5);
}

// ---- stories and elevations

StoryMap ThreeStories()
{
    // The map key repeats the index inside Story. The levels 0, 3 and 6 are what the offsets
    // expected below are counted from.
    return {{0, Story{0, 0.0}}, {1, Story{1, 3.0}}, {2, Story{2, 6.0}}};
}

TEST(StoryElevationTest, FindsTheStoryAnElevationStandsOn)
{
    struct Case {
        double elevation;
        short story;
        double offset;
    };
    // The story found is the highest one whose level is not above the elevation: 4.5 lies between
    // 3 and 6, so it is story 1 with 4.5 - 3 = 1.5. A level belongs to its own story, so 3.0 gives
    // offset 0. The top story has no upper end, hence 100 - 6 = 94, and below the lowest level
    // story 0 is taken with a negative offset.
    const Case cases[] = {
        {4.5, 1, 1.5}, {3.0, 1, 0.0}, {-1.0, 0, -1.0}, {100.0, 2, 94.0}, {0.0, 0, 0.0}, {5.999, 1, 2.999},
    };
    const StoryMap stories = ThreeStories();
    for (const Case& c : cases) {
        const auto [story, offset] = FindStoryByElevation(c.elevation, stories);
        EXPECT_EQ(story, c.story) << c.elevation;
        // 5.999 - 3 is not exact in binary, so the offsets are compared to within a few units in
        // the last place.
        EXPECT_DOUBLE_EQ(offset, c.offset) << c.elevation;
    }
}

TEST(StoryElevationTest, WithoutAStoryBelowTheElevationIsTheOffsetOfStoryZero)
{
    // An empty map is valid input: the elevation comes back unchanged as the offset.
    const auto [story, offset] = FindStoryByElevation(2.5, StoryMap{});
    EXPECT_EQ(story, 0);
    EXPECT_EQ(offset, 2.5);
    // The way back treats an empty map alike: there is no level to add, so the offset 1.2 is
    // already the elevation.
    EXPECT_EQ(GetElevationFromStory(3, 1.2, StoryMap{}), 1.2);

    // Basement stories first: the lowest index lies above the elevation.
    const StoryMap fromFirstFloor{{1, Story{1, 3.0}}, {2, Story{2, 6.0}}};
    // 1.0 is below the lowest level, 3.0. The offset is then counted from zero and not from that
    // first story, which would give -2.
    const auto [belowStory, belowOffset] = FindStoryByElevation(1.0, fromFirstFloor);
    EXPECT_EQ(belowStory, 0) << "story 0 even though the map has no story 0";
    EXPECT_EQ(belowOffset, 1.0);

    const StoryMap withBasement{{-1, Story{-1, -3.0}}, {0, Story{0, 0.0}}};
    // -1 lies between the levels -3 and 0, so story -1 is found and the offset is -1 - (-3) = 2.
    const auto [basement, basementOffset] = FindStoryByElevation(-1.0, withBasement);
    EXPECT_EQ(basement, -1);
    EXPECT_DOUBLE_EQ(basementOffset, 2.0);
}

TEST(StoryElevationTest, ElevationFromStoryAddsTheLevelOfAKnownStoryOnly)
{
    const StoryMap stories = ThreeStories();
    // Story 2 adds its level, 6.0 + 0.5 = 6.5, while story 9 below is not in the map and gives the
    // offset 0.5 back as the elevation.
    EXPECT_DOUBLE_EQ(GetElevationFromStory(2, 0.5, stories), 6.5);
    EXPECT_DOUBLE_EQ(GetElevationFromStory(0, -0.5, stories), -0.5);
    EXPECT_DOUBLE_EQ(GetElevationFromStory(9, 0.5, stories), 0.5);
}

TEST(StoryElevationTest, FloorIndexGivenOrFoundFromTheElevation)
{
    struct Case {
        const char* json;
        double elevation;
        short story;
        double offset;
    };
    // An integer index wins over the elevation and only the offset is worked out, 1.0 - 6.0 =
    // -5.0. If the index is missing, a text or a real, the elevation decides: 4.0 gives story 1
    // with offset 1.0, where an accepted 2 would give -2.0. 65537 is 65536 + 1, so it means story
    // 1 and 7.0 - 3.0 = 4.0.
    const Case cases[] = {
        {R"({"floorIndex": 2})", 7.0, 2, 1.0},
        {R"({"floorIndex": 9})", 7.0, 9, 7.0},   // unknown story: the elevation is the offset
        {R"({"floorIndex": 0})", 7.0, 0, 7.0},
        {R"({"floorIndex": 2})", 1.0, 2, -5.0},  // below its story: a negative offset, not another story
        {R"({})", 7.0, 2, 1.0},
        {R"({"floorIndex": "2"})", 4.0, 1, 1.0},
        {R"({"floorIndex": 2.0})", 4.0, 1, 1.0},
        // Read as a 16-bit story index.
        {R"({"floorIndex": 65537})", 7.0, 1, 4.0},
        {R"({"level": 2})", 7.0, 2, 1.0},
    };
    const StoryMap stories = ThreeStories();
    for (const Case& c : cases) {
        // An unknown index such as 9 is kept together with the full elevation as its offset, which
        // GetElevationFromStory turns back into the same 7.0.
        const auto [story, offset] = GetFloorIndexAndOffset(Parse(c.json), "floorIndex", c.elevation, stories);
        EXPECT_EQ(story, c.story) << c.json;
        EXPECT_DOUBLE_EQ(offset, c.offset) << c.json;
    }
}

}  // namespace
