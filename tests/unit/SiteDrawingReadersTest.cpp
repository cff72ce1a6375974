// The site drawing readers: name tables, contour and outline readers, the Base64 decoder, the fill
// attributes, the surface find-or-create and the memo builders.

#include "AddOnWithHost.hpp"

#include "Src/SiteDrawing/SiteDrawingReaders.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "JSONConversion/JSONConversion.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Ombravo::BuildPolygonMemo;
using Ombravo::BuildTextMemo;
using Ombravo::DecodeBase64;

// Feeds short JSON texts and literal values to the site drawing readers and builders, and checks
// the result, the exact message and often what a refused input leaves alone. Parse turns a literal
// into the object state the readers take, and Decoded does the like for Base64. Outputs are
// usually seeded with values no valid input gives, so an unwanted write shows. The readers are
// tested without a host, while the memo and surface tests derive from AddOnWithHostTest because
// they count live handles or look into the project's attributes. Every memo built must be disposed
// before the next one is built into the same variable.
GS::ObjectState Parse(const char* json)
{
    GS::ObjectState state;
    std::string error;
    // A malformed literal is reported with the parser's own error, so a typing slip in a table is
    // not mistaken for a reader's refusal.
    EXPECT_TRUE(JSON::ParseObjectState(json, state, &error)) << error;
    return state;
}

TEST(SiteNameTablesTest, MatchExactlyAndCaseSensitively)
{
    // The function pointer lets three parsers with the same signature share one table. For an
    // unknown word the code column is not used.
    struct Case {
        bool (*parse)(const GS::UniString&, Int32&);
        const char* word;
        bool known;
        Int32 code;
    };
    // Anchors are numbered row by row from the top, three to a row: RightBottom is row 2, column
    // 2, so 2 * 3 + 2 = 8. Two spellings may share a code, as jpeg and jpg do. Words are neither
    // trimmed nor folded to lower case, so " png" and "JPG" are unknown.
    const Case cases[] = {
        {Ombravo::ParseAnchor, "LeftTop", true, 0},       {Ombravo::ParseAnchor, "MiddleTop", true, 1},
        {Ombravo::ParseAnchor, "RightTop", true, 2},      {Ombravo::ParseAnchor, "LeftMiddle", true, 3},
        {Ombravo::ParseAnchor, "MiddleMiddle", true, 4},  {Ombravo::ParseAnchor, "RightMiddle", true, 5},
        {Ombravo::ParseAnchor, "LeftBottom", true, 6},    {Ombravo::ParseAnchor, "MiddleBottom", true, 7},
        {Ombravo::ParseAnchor, "RightBottom", true, 8},   {Ombravo::ParseAnchor, "leftbottom", false, 0},
        {Ombravo::ParseAnchor, "Center", false, 0},       {Ombravo::ParseAnchor, "", false, 0},
        {Ombravo::ParseJustification, "Left", true, 0},   {Ombravo::ParseJustification, "Center", true, 1},
        {Ombravo::ParseJustification, "Right", true, 2},  {Ombravo::ParseJustification, "Full", true, 3},
        {Ombravo::ParseJustification, "center", false, 0}, {Ombravo::ParseJustification, "Centre", false, 0},
        {Ombravo::ParseImageFormat, "jpeg", true, 4},     {Ombravo::ParseImageFormat, "jpg", true, 4},
        {Ombravo::ParseImageFormat, "png", true, 5},      {Ombravo::ParseImageFormat, "tiff", true, 3},
        {Ombravo::ParseImageFormat, "tif", true, 3},      {Ombravo::ParseImageFormat, "gif", true, 2},
        {Ombravo::ParseImageFormat, "bmp", true, 1},      {Ombravo::ParseImageFormat, "JPG", false, 0},
        {Ombravo::ParseImageFormat, "webp", false, 0},    {Ombravo::ParseImageFormat, " png", false, 0},
    };
    for (const Case& c : cases) {
        // Zero is a real code (LeftTop, Left), so the seed is -1, which no word in the table
        // stands for.
        Int32 code = -1;
        EXPECT_EQ(c.parse(GS::UniString(c.word), code), c.known) << c.word;
        EXPECT_EQ(code, c.known ? c.code : -1) << c.word << ": an unknown word leaves the code alone";
    }
}

// A false answer has two meanings, and only the message tells them apart: a missing or non-string
// member leaves it alone, while an unknown word sets it. A caller that looks at the answer alone
// would take a misspelt word for an omitted one.
TEST(SiteNameTablesTest, DeterminationIsOptionalButAnUnknownWordIsAnError)
{
    struct Case {
        const char* json;
        bool read;
        Int16 category;
        const char* message;
    };
    const Case cases[] = {
        {R"({"determination": "drafting"})", true, 0, "untouched"},
        {R"({"determination": "cut"})", true, 1, "untouched"},
        {R"({"determination": "cover"})", true, 2, "untouched"},
        {R"({})", false, 9, "untouched"},
        {R"({"determination": 1})", false, 9, "untouched"},
        {R"({"determination": "hatch"})", false, 9, "determination takes 'drafting', 'cut' or 'cover'."},
        {R"({"determination": "Cut"})", false, 9, "determination takes 'drafting', 'cut' or 'cover'."},
    };
    for (const Case& c : cases) {
        // The known words give 0 to 2, so 9 shows that the category was not written.
        Int16 category = 9;
        GS::UniString message("untouched");
        EXPECT_EQ(Ombravo::ParseDetermination(Parse(c.json), category, message), c.read) << c.json;
        EXPECT_EQ(category, c.category) << c.json;
        EXPECT_EQ(message.ToUtf8(), c.message) << c.json;
    }
}

// Returns whatever bytes were produced, even when decoding fails, and reports success through ok.
std::string Decoded(const char* text, bool& ok)
{
    GS::Array<char> bytes;
    // Reading the text as UTF-8 makes the two bytes \xc3\xa9 one non-ASCII character by the time
    // the decoder sees it.
    ok = DecodeBase64(GS::UniString(text, CC_UTF8), bytes);
    return std::string(bytes.AsStdVector().begin(), bytes.AsStdVector().end());
}

TEST(Base64Test, DecodesTheStandardAlphabetSkippingPaddingAndLineBreaksAnywhere)
{
    struct Case {
        const char* text;
        const char* bytes;
    };
    // Each character carries six bits. "QQ" is 16 and 16, twelve bits in all: the first eight make
    // 65, which is 'A', and the four left over are dropped, so padding is not needed. "+/+/" is
    // 62, 63, 62, 63, which regroups into fb, ff, bf and covers the last two letters of the
    // alphabet.
    const Case cases[] = {
        {"QQ", "A"},
        {"QQ==", "A"},
        {"SGVsbG8=", "Hello"},
        {"SGVs\r\nbG8=", "Hello"},
        {"SG Vs bG8", "Hello"},
        {"SG=Vs=bG8", "Hello"},  // "=" in the middle is skipped like whitespace
        {"+/+/", "\xfb\xff\xbf"},
    };
    for (const Case& c : cases) {
        bool ok = false;
        const std::string bytes = Decoded(c.text, ok);
        EXPECT_TRUE(ok) << c.text;
        EXPECT_EQ(bytes, c.bytes) << c.text;
    }
    bool ok = false;
    // The length is given because the first byte is zero: a plain C string would end there and
    // compare as empty.
    EXPECT_EQ(Decoded("AAEC", ok), std::string("\x00\x01\x02", 3));
}

TEST(Base64Test, RefusesForeignBytesAndTextsThatYieldNothing)
{
    // One foreign character refuses the whole text, even after good ones. A tab is foreign
    // although space, CR and LF are skipped, and so is '-' from the URL-safe alphabet. The empty
    // text, texts of skipped characters alone and a single "Q", whose six bits do not fill a byte,
    // fail because they yield nothing.
    for (const char* text : {"SGVs\tbG8=", "SGVs-bG8", "SGVsbG8.", "SGVsbG8\xc3\xa9", "", "====", " \n\r= ", "Q"}) {
        bool ok = true;
        Decoded(text, ok);
        EXPECT_FALSE(ok) << '"' << text << '"';
    }
}

TEST(ContourReaderTest, AnswersTheFirstProblemWithItsMessage)
{
    struct Case {
        const char* json;
        const char* message;
    };
    // A missing list, an empty one, an object in its place and a list of numbers all get the same
    // message. Later contours are held to the same rules as the outer one: in the last row a good
    // first ring does not save a second with one point.
    const Case cases[] = {
        {R"({})", "Every fill needs a 'contours' list, the outer contour first."},
        {R"({"contours": []})", "Every fill needs a 'contours' list, the outer contour first."},
        {R"({"contours": {"points": []}})", "Every fill needs a 'contours' list, the outer contour first."},
        {R"({"contours": [3]})", "Every fill needs a 'contours' list, the outer contour first."},
        {R"({"contours": [{}]})", "Each contour needs a 'points' list."},
        {R"({"contours": [{"points": [1, 2, 3]}]})", "Each contour needs a 'points' list."},
        {R"({"contours": [{"points": [{"x": 0, "y": 0}, {"x": 1, "y": 0}]}]})", "A contour needs at least three points."},
        {R"({"contours": [{"points": [{"x": 0, "y": 0}, {"x": 1}, {"x": 1, "y": 1}]}]})", "Each point needs an x and a y."},
        {R"({"contours": [{"points": [{"x": 0, "y": 0}, {"x": 1, "y": 0}, {"x": 1, "y": 1}]}, {"points": [{"x": 0, "y": 0}]}]})",
         "A contour needs at least three points."},
    };
    for (const Case& c : cases) {
        GS::Array<GS::Array<API_Coord>> rings;
        GS::UniString message;
        EXPECT_FALSE(Ombravo::ReadContours(Parse(c.json), rings, message)) << c.json;
        EXPECT_EQ(message.ToUtf8(), c.message) << c.json;
    }
}

// The reader does not drop a last point equal to the first, so the first ring keeps four points.
// BuildPolygonMemo closes rings itself and so has to cope with such a repeat.
TEST(ContourReaderTest, KeepsRingsInOrderAndARepeatedClosingPointAsAPoint)
{
    GS::Array<GS::Array<API_Coord>> rings;
    GS::UniString message;
    ASSERT_TRUE(Ombravo::ReadContours(Parse(R"({"contours": [
        {"points": [{"x": 0, "y": 0}, {"x": 4, "y": 0}, {"x": 4, "y": 3}, {"x": 0, "y": 0}]},
        {"points": [{"x": 1, "y": 1}, {"x": 2, "y": 1}, {"x": 2, "y": 2}]}]})"),
                                      rings, message));
    ASSERT_EQ(rings.GetSize(), 2u);
    EXPECT_EQ(rings[0].GetSize(), 4u);
    EXPECT_EQ(rings[0][3].x, 0.0);
    EXPECT_EQ(rings[1][2].y, 2.0);
}

TEST(MeshOutlineReaderTest, NeedsThreePointsEachWithItsLevel)
{
    struct Case {
        const char* json;
        const char* message;
    };
    // One number among the points spoils the whole list, so that row gets the outline message and
    // not the one about x, y and z.
    const Case cases[] = {
        {R"({})", "A mesh needs an 'outline' of at least three points."},
        {R"({"outline": [{"x": 0, "y": 0, "z": 0}, {"x": 1, "y": 0, "z": 0}]})", "A mesh needs an 'outline' of at least three points."},
        {R"({"outline": [{"x": 0, "y": 0, "z": 0}, {"x": 1, "y": 0, "z": 0}, 5]})", "A mesh needs an 'outline' of at least three points."},
        {R"({"outline": [{"x": 0, "y": 0, "z": 0}, {"x": 1, "y": 0}, {"x": 1, "y": 1, "z": 2}]})",
         "Each outline point needs an x, a y and a z."},
    };
    for (const Case& c : cases) {
        GS::Array<API_Coord3D> points;
        GS::UniString message;
        EXPECT_FALSE(Ombravo::ReadMeshOutline(Parse(c.json), points, message)) << c.json;
        EXPECT_EQ(message.ToUtf8(), c.message) << c.json;
    }
    GS::Array<API_Coord3D> points;
    GS::UniString message;
    ASSERT_TRUE(Ombravo::ReadMeshOutline(Parse(R"({"outline": [{"x": 0, "y": 0, "z": 1}, {"x": 5, "y": 0, "z": 2}, {"x": 5, "y": 5, "z": 3}]})"),
                                         points, message));
    ASSERT_EQ(points.GetSize(), 3u);
    EXPECT_EQ(points[2].z, 3.0);
}

// The defaults are not zero, so a member that is wrongly cleared or overwritten can be told from
// one left alone. Everything else is zero, hatchFlags included.
API_Element HatchDefaults()
{
    API_Element element;
    ZeroFill(element);
    element.header.typeID = API_HatchID;
    element.header.layer = 1;
    element.hatch.contPen = 7;
    element.hatch.fillPen = 8;
    element.hatch.penWeight = 0.5;
    element.hatch.fillCategory = 1;
    return element;
}

TEST(FillAttributesTest, WritesGivenMembersOverTheToolsDefaults)
{
    API_Element element = HatchDefaults();
    GS::UniString message;
    // Gives nearly every member but leaves out contPen and the foreground colour, to show that
    // omitted ones change nothing. "cover" has to replace the default category 1 with 2.
    ASSERT_EQ(Ombravo::ReadFillAttributes(Parse(R"({"layerIndex": 9, "floorIndex": 2, "fillPen": 3, "backgroundPen": 4,
        "fillIndex": 5, "lineTypeIndex": 6, "buildingMaterialIndex": 2, "penWeight": 0.1, "showArea": true,
        "determination": "cover", "backgroundColour": {"red": 0, "green": 0.5, "blue": 1}})"),
                                          element, message),
              NoError);
    const API_HatchType& hatch = element.hatch;
    EXPECT_EQ(hatch.head.layer, 9);
    EXPECT_EQ(hatch.head.floorInd, 2);
    EXPECT_EQ(hatch.contPen, 7) << "left out, the default stays";
    EXPECT_EQ(hatch.fillPen, 3);
    EXPECT_EQ(hatch.fillBGPen, 4);
    EXPECT_EQ(hatch.fillInd, 5);
    EXPECT_EQ(hatch.ltypeInd, 6);
    EXPECT_EQ(hatch.buildingMaterial, 2);
    EXPECT_EQ(hatch.penWeight, 0.1);
    EXPECT_TRUE(hatch.showArea);
    EXPECT_EQ(hatch.fillCategory, 2);
    // Each colour given sets its own bit: 0x1 for the background, 0x2 for the foreground. The
    // second half checks the other bit.
    EXPECT_EQ(hatch.hatchFlags, 0x1) << "own background colour only";
    EXPECT_EQ(hatch.backgroundRGB.f_green, 0.5);
    EXPECT_TRUE(message.IsEmpty());

    // Starts from fresh defaults, since the flag and pen weight written by the first call would
    // otherwise still be there.
    element = HatchDefaults();
    ASSERT_EQ(Ombravo::ReadFillAttributes(Parse(R"({"penWeight": "heavy", "foregroundColour": {"red": 1, "green": 0, "blue": 0}})"),
                                          element, message),
              NoError);
    // A wrong type is passed over and the call still answers NoError, unlike an unknown
    // determination word, which is an error.
    EXPECT_EQ(element.hatch.penWeight, 0.5) << "a mistyped member leaves the default";
    EXPECT_EQ(element.hatch.hatchFlags, 0x2);
    EXPECT_EQ(element.hatch.foregroundRGB.f_red, 1.0);
}

TEST(FillAttributesTest, TheFirstInvalidMemberInTableOrderDecides)
{
    struct Case {
        const char* json;
        const char* message;
    };
    // When two members are wrong, the order of the JSON text does not matter: determination is
    // reported before foregroundColour, and foregroundColour before backgroundColour, even where
    // the background is written first. The last row shows the background's own message once
    // nothing ahead of it is wrong.
    const Case cases[] = {
        {R"({"determination": "hatch", "foregroundColour": {"red": 255, "green": 0, "blue": 0}})",
         "determination takes 'drafting', 'cut' or 'cover'."},
        {R"({"backgroundColour": {"red": 1}, "foregroundColour": {"red": 255, "green": 0, "blue": 0}})",
         "foregroundColour takes 0 to 1 for each channel, not 0 to 255."},
        {R"({"backgroundColour": {"red": 1}})", "backgroundColour needs all three of red, green and blue."},
    };
    for (const Case& c : cases) {
        API_Element element = HatchDefaults();
        GS::UniString message;
        EXPECT_EQ(Ombravo::ReadFillAttributes(Parse(c.json), element, message), APIERR_BADPARS) << c.json;
        EXPECT_EQ(message.ToUtf8(), c.message) << c.json;
    }
}

// Owns the memo the builders fill and compares the number of live handles before and after, so a
// handle that disposing misses fails the test.
class SiteMemoBuildersTest : public AddOnWithHostTest {
protected:
    void TearDown() override
    {
        // Disposing comes before the count, and both before the base class takes the host down. It
        // also covers a test that stopped early at a failed assertion.
        HostElementMemoDispose(&memo);
        EXPECT_EQ(BMGetLiveHandleCount(), handlesBefore) << "disposing the memo frees every handle the builder made";
        AddOnWithHostTest::TearDown();
    }

    void SetUp() override
    {
        AddOnWithHostTest::SetUp();
        // Disposing looks at the memo's handles, so they must be null and not leftover memory when
        // a test builds nothing.
        ZeroFill(memo);
        // Counted after the base set-up, so handles made there are not held against the builder.
        handlesBefore = BMGetLiveHandleCount();
    }

    API_ElementMemo memo;
    Int64 handlesBefore = 0;
};

// Index 0 of the coordinates is a spare slot and the rings start at 1. Each ring gets one added
// closing point: the first has 4 + 1 = 5 and ends at 5, the second 3 + 1 = 4 and ends at 9.
TEST_F(SiteMemoBuildersTest, PolygonRingsAreClosedAndEndedFromIndexOne)
{
    const GS::Array<GS::Array<API_Coord>> rings = {
        {{0, 0}, {4, 0}, {4, 3}, {0, 0}},  // repeats its first point
        {{1, 1}, {2, 1}, {2, 2}},
    };
    // The counts go into the polygon of the element's own type, so both a fill and a slab are
    // built.
    for (const API_ElemTypeID type : {API_HatchID, API_SlabID}) {
        API_Element element;
        ZeroFill(element);
        element.header.typeID = type;
        ASSERT_EQ(BuildPolygonMemo(rings, element, memo), NoError);
        const API_Polygon& counts = type == API_HatchID ? element.hatch.poly : element.slab.poly;
        EXPECT_EQ(counts.nCoords, 9);
        EXPECT_EQ(counts.nSubPolys, 2);
        EXPECT_EQ(counts.nArcs, 0);
        // Nine coordinates need room for ten, because of the unused slot at index 0.
        ASSERT_EQ(BMGetHandleSize(reinterpret_cast<GSConstHandle>(memo.coords)), GSSize(10 * sizeof(API_Coord)));
        const std::vector<Int32> ends(*memo.pends, *memo.pends + 3);
        // The ends have a leading 0 for the same reason, which makes a ring start one past the
        // previous entry: the second runs from 6 to 9.
        EXPECT_EQ(ends, (std::vector<Int32>{0, 5, 9}));
        std::vector<double> xs;
        for (Int32 i = 0; i <= 9; ++i)
            xs.push_back((*memo.coords)[i].x);
        // The repeated point and the added closing point stand twice in a row at the ring's end.
        EXPECT_EQ(xs, (std::vector<double>{0, 0, 4, 4, 0, 0, 1, 2, 2, 1}));
        // The next pass builds into the same memo. Without this the first handles would be lost
        // and the count in TearDown would not match.
        HostElementMemoDispose(&memo);
    }
}

TEST_F(SiteMemoBuildersTest, TextMemoHasOneParagraphInTheRecordsStyle)
{
    struct Case {
        const char16_t* text;
        Int32 lines;
        std::vector<Int32> endsOfLines;
    };
    // The first line's value is the index of its last character, and later lines count from the
    // newline before them. In "ab\ncd" b is at 1, and d is 2 past the newline. In "a\n\nb" the
    // empty line gives 0 and b gives 1. An empty text still has one line, ending at 0 and not -1.
    const Case cases[] = {
        {u"", 1, {0}},
        {u"abc", 1, {2}},
        {u"ab\ncd", 2, {1, 2}},
        {u"a\n\nb", 3, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        API_Element element;
        ZeroFill(element);
        element.header.typeID = API_TextID;
        // Pen, font, face, effects and size all differ, so a value copied into the wrong run
        // member shows.
        element.text.pen = 3;
        element.text.font = 2;
        element.text.faceBits = 1;
        element.text.effectsBits = 4;
        element.text.size = 3.5;
        element.text.just = 1;
        const GS::UniString text(c.text);
        ASSERT_EQ(BuildTextMemo(text, element, memo), NoError);
        SCOPED_TRACE(text.ToUtf8());
        EXPECT_EQ(element.text.nLine, c.lines);
        EXPECT_TRUE(element.text.paragraphsInMemo);
        ASSERT_NE(memo.textContent, nullptr);
        EXPECT_EQ(*memo.textContent, text);
        // The size of exactly one record proves that line breaks do not start new paragraphs.
        ASSERT_EQ(BMGetHandleSize(reinterpret_cast<GSConstHandle>(memo.paragraphs)), GSSize(sizeof(API_ParagraphType)));
        const API_ParagraphType& paragraph = (*memo.paragraphs)[0];
        EXPECT_EQ(paragraph.from, 0);
        // The range counts the newlines too: "ab\ncd" gives 5.
        EXPECT_EQ(paragraph.range, static_cast<Int32>(text.GetLength()));
        EXPECT_EQ(paragraph.just, 0) << "the justification is the text record's alone";
        const API_RunType& run = (*paragraph.run)[0];
        EXPECT_EQ(run.range, static_cast<Int32>(text.GetLength()));
        EXPECT_EQ(run.pen, 3);
        EXPECT_EQ(run.font, 2);
        EXPECT_EQ(run.faceBits, 1);
        EXPECT_EQ(run.effectBits, 4);
        EXPECT_EQ(run.size, 3.5);
        // The line ends sit in a handle of their own inside the paragraph, one Int32 per line, and
        // disposing the memo must free it as well.
        ASSERT_EQ(BMGetHandleSize(reinterpret_cast<GSConstHandle>(paragraph.eolPos)), GSSize(c.lines * sizeof(Int32)));
        EXPECT_EQ(std::vector<Int32>(*paragraph.eolPos, *paragraph.eolPos + c.lines), c.endsOfLines);
        HostElementMemoDispose(&memo);
    }
}

class SurfaceFindOrCreateTest : public AddOnWithHostTest {
protected:
    // Looks straight into the host project by type and name, so the result does not rest on the
    // function being tested.
    const HostModel::Attribute* Surface(const std::string& name) { return host->project.attributes.FindByName(API_MaterialID, name); }
};

TEST_F(SurfaceFindOrCreateTest, AnExistingNameIsReusedWhateverColourIsAsked)
{
    const API_RGBColor red{1, 0, 0};
    API_AttributeIndex index = 0;
    GS::UniString message;
    // The attribute count and the number of create calls together show that the existing surface
    // was found and nothing was made. Red is passed to show that it does not force a new one.
    const std::size_t before = host->project.attributes.All().size();
    ASSERT_TRUE(Ombravo::FindOrCreateSurface(GS::UniString("Brick"), &red, index, message));
    EXPECT_EQ(index, Surface("Brick")->record.header.index);
    EXPECT_EQ(host->project.attributes.All().size(), before);
    EXPECT_EQ(CallsOf("HostAttributeCreate"), 0u);
}

TEST_F(SurfaceFindOrCreateTest, ANewSurfaceTakesTheColourOrGrey)
{
    const API_RGBColor green{0.1, 0.9, 0.2};
    API_AttributeIndex coloured = 0;
    API_AttributeIndex grey = 0;
    GS::UniString message;
    // The name holds an en dash, given here as UTF-16 and looked up below by its UTF-8 bytes, so
    // it must reach the project unchanged.
    ASSERT_TRUE(Ombravo::FindOrCreateSurface(GS::UniString(u"Site \u2013 Lawn"), &green, coloured, message));
    // A null colour is allowed and gives the 0.8 grey checked below.
    ASSERT_TRUE(Ombravo::FindOrCreateSurface(GS::UniString("Site - Neighbours"), nullptr, grey, message));
    const HostModel::Attribute* lawn = Surface("Site \xe2\x80\x93 Lawn");
    const HostModel::Attribute* neighbours = Surface("Site - Neighbours");
    ASSERT_NE(lawn, nullptr);
    ASSERT_NE(neighbours, nullptr);
    EXPECT_EQ(lawn->record.header.index, coloured);
    EXPECT_EQ(neighbours->record.header.index, grey);
    EXPECT_NE(coloured, grey);
    EXPECT_EQ(lawn->record.material.surfaceRGB.f_green, 0.9);
    // Apart from the colour, a new surface gets fixed values, checked here on the grey one.
    const API_MaterialType& plain = neighbours->record.material;
    EXPECT_EQ(plain.surfaceRGB.f_red, 0.8);
    EXPECT_EQ(plain.surfaceRGB.f_green, 0.8);
    EXPECT_EQ(plain.surfaceRGB.f_blue, 0.8);
    EXPECT_EQ(plain.mtype, 0);
    EXPECT_EQ(plain.ambientPc, 70);
    EXPECT_EQ(plain.diffusePc, 85);
    EXPECT_EQ(plain.specularPc, 5);
    EXPECT_EQ(plain.shine, 5);
    EXPECT_EQ(plain.transpPc, 0);
    EXPECT_EQ(plain.specularRGB.f_blue, 1.0);
    EXPECT_EQ(plain.emissionRGB.f_red, 0.0);
    EXPECT_TRUE(message.IsEmpty());
}

TEST_F(SurfaceFindOrCreateTest, ARefusedSurfaceIsNamedInTheMessage)
{
    // Makes the host's create call fail, so the name is not found and the surface cannot be made
    // either.
    host->faults.Fail(HostOpId::HostAttributeCreate, APIERR_MEMFULL, 0, 1);
    // A seed of 77 shows that a failed call leaves the caller's index as it was.
    API_AttributeIndex index = 77;
    GS::UniString message;
    EXPECT_FALSE(Ombravo::FindOrCreateSurface(GS::UniString("Lawn"), nullptr, index, message));
    EXPECT_EQ(message.ToUtf8(), "Archicad would not make the surface 'Lawn'.");
    EXPECT_EQ(index, 77);
}

}  // namespace
