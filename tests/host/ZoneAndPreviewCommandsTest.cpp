// Zone boundaries, the zone update and the preview images of elements and rooms, in-process
// against the sample project.

#include "ElementCommandsSupport.hpp"

#include <string>

namespace HostTests {
namespace {

// Fixed when the tests are built: boundary tests either skip on an older version or expect the
// command's refusal.
constexpr bool kZoneBoundaryQueryOffered = OMBRAVO_HOST_VERSION >= 28;

class ZoneAndPreviewCommandsTest : public ElementCommandsTest {
protected:
    Json Boundaries(const API_Guid& zone) { return Run("GetZoneBoundaries", {{"zoneElementId", Id(zone)}}); }

    static Json Point(double x, double y, double z) { return {{"x", x}, {"y", y}, {"z", z}}; }

    std::vector<std::string> DebugTexts() { return host->logs.DebugTexts(false); }

    // The Base64 text decoded; empty when it is not Base64.
    static std::string Decode(const std::string& text)
    {
        // A character's position is its six-bit value, from 0 for A to 63 for the slash.
        static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string bytes;
        UInt32 bits = 0;
        int count = 0;
        for (const char c : text) {
            // Padding ends the data, and fewer than eight leftover bits are dropped: "QQ==" gives
            // 12 bits, of which the upper eight are the letter A and the last four are discarded.
            if (c == '=')
                break;
            // A line break is not in the alphabet either, so wrapped text decodes to nothing.
            const std::size_t value = alphabet.find(c);
            if (value == std::string::npos)
                return {};
            // Old bits are never cleared; they shift out of the unsigned word, and the mask below
            // picks the eight that count. At most 12 bits are pending at a time. For "iV", the
            // values 34 and 21 make 2197, which shifted right by the four spare bits gives 0x89,
            // the first byte of a PNG.
            bits = (bits << 6) | static_cast<UInt32>(value);
            count += 6;
            if (count >= 8) {
                count -= 8;
                bytes.push_back(static_cast<char>((bits >> count) & 0xFF));
            }
        }
        return bytes;
    }

    // Width and height from a PNG's header chunk.
    static std::pair<UInt32, UInt32> PngSize(const std::string& png)
    {
        // PNG stores numbers with the highest byte first, so 00 00 01 2C is 300. Each char becomes
        // unsigned before widening, because a negative char would fill the upper bits with ones.
        auto word = [&png](std::size_t at) {
            return (UInt32(UInt8(png[at])) << 24) | (UInt32(UInt8(png[at + 1])) << 16) | (UInt32(UInt8(png[at + 2])) << 8) | UInt8(png[at + 3]);
        };
        // The signature takes 8 bytes and the chunk's length and type 4 each, which puts the width
        // at offset 16 and the height at 20. The text must hold at least 24 bytes.
        return {word(16), word(20)};
    }

    // The size is tested first because compare throws when its start lies beyond the end of the
    // string.
    static bool IsPng(const std::string& bytes) { return bytes.size() > 24 && bytes.compare(0, 8, "\x89PNG\r\n\x1A\n") == 0 && bytes.compare(12, 4, "IHDR") == 0; }
    static bool IsJpeg(const std::string& bytes)
    {
        // Checks the start and end markers, so a picture cut short fails. The size test keeps the
        // subtraction from wrapping around on an empty text.
        return bytes.size() > 4 && bytes.compare(0, 2, "\xFF\xD8") == 0 && bytes.compare(bytes.size() - 2, 2, "\xFF\xD9") == 0;
    }
};

TEST_F(ZoneAndPreviewCommandsTest, AZoneIsBoundedByTheWallsAlongItsEdgesWithItsNeighbourAcrossThePartyWall)
{
    if (!kZoneBoundaryQueryOffered)
        GTEST_SKIP() << "the Archicad 27 build refuses the command (tested below)";
    const Json answer = Boundaries(Guid("Z-0.01"));
    ASSERT_TRUE(answer.contains("zoneBoundaries")) << answer.dump();
    const Json& boundaries = answer["zoneBoundaries"];
    // Asserted, since the entries are then read by index; the indices also pin the order in which
    // the edges are answered.
    ASSERT_EQ(boundaries.size(), 4u) << boundaries.dump();
    // The edge runs from x 0.3 to 11.925, so it is 11.625 long and with a height of 2.7 has an
    // area of 31.3875. The outline goes along the foot, up, back along the top and down again. An
    // external wall has no zone behind it, hence the null guid.
    const Json south = {{"connectedElementId", Id(Guid("W-0-S"))},
                        {"isExternal", true},
                        {"neighbouringZoneElementId", Id(APINULLGuid)},
                        {"area", 11.625 * 2.7},
                        {"polygonOutline", {Point(0.3, 0.3, 0), Point(11.925, 0.3, 0), Point(11.925, 0.3, 2.7), Point(0.3, 0.3, 2.7), Point(0.3, 0.3, 0)}}};
    EXPECT_EQ(boundaries[0], south) << "four edges give five points, the first repeated";
    EXPECT_EQ(boundaries[1]["connectedElementId"], Id(Guid("W-0-PARTY")));
    EXPECT_EQ(boundaries[1]["isExternal"], false);
    EXPECT_EQ(boundaries[1]["neighbouringZoneElementId"], Id(Guid("Z-0.02")));
    EXPECT_EQ(boundaries[2]["connectedElementId"], Id(Guid("W-0-N")));
    EXPECT_EQ(boundaries[3]["connectedElementId"], Id(Guid("W-0-W")));
    EXPECT_TRUE(UndoTitles().empty()) << "the boundary update stays out of the undo history";
}

TEST_F(ZoneAndPreviewCommandsTest, ZoneBoundaryFailuresAnswerTheirMessages)
{
    // Stands before the version branch, so both builds must report the missing parameter ahead of
    // anything else.
    EXPECT_EQ(Run("GetZoneBoundaries", {{"zone", Id(Guid("Z-0.01"))}}), ErrorObject(APIERR_BADPARS, "zoneElementId is missing"));
    if (!kZoneBoundaryQueryOffered) {
        // Empties the call log, so that the check below sees the calls of this command alone.
        host->logs.Calls(true);
        EXPECT_EQ(Boundaries(Guid("Z-0.01")), ErrorObject(APIERR_NOTOFFERED, "This command is only supported in ArchiCAD 28 or later."));
        EXPECT_TRUE(host->logs.Calls(false).empty()) << "the refusing build never asks the host";
        return;
    }
    EXPECT_EQ(Boundaries(Guid("W-0-S")), ErrorObject(APIERR_NOTFOUND, "Failed to get zone boundary")) << "a wall is no zone";
    // The update runs before the boundaries are fetched. Failing one operation at a time shows
    // that each step has its own message, and that the host's error code is passed on.
    Fail(HostOpId::HostZoneBoundaryQueryUpdate);
    EXPECT_EQ(Boundaries(Guid("Z-0.01")), ErrorObject(kInjected, "Failed to execute zone boundary query"));
    Fail(HostOpId::HostZoneBoundariesGet);
    EXPECT_EQ(Boundaries(Guid("Z-0.01")), ErrorObject(kInjected, "Failed to get zone boundary"));
}

TEST_F(ZoneAndPreviewCommandsTest, AZoneWithoutWallsAlongItHasNoBoundary)
{
    if (!kZoneBoundaryQueryOffered)
        GTEST_SKIP() << "the Archicad 27 build refuses the command";
    LoadChangedSample([](Json& document) {
        // The default given to value() lets elements without an elementId pass by instead of
        // throwing.
        for (Json& element : document["elements"])
            if (element.value("elementId", "") == "Z-3.01")
                element["floorInd"] = 4;  // the roof story has no walls
    });
    // Finding no walls is a success with an empty list, unlike asking for something that is no
    // zone.
    EXPECT_EQ(Boundaries(Guid("Z-3.01")), Json({{"zoneBoundaries", Json::array()}}));
}

TEST_F(ZoneAndPreviewCommandsTest, UpdateZonesHandsTheHostItsFlagsInsideItsUndoStep)
{
    // A flag left out falls back to true for keepStampPosition and to false for the other two. The
    // case that gives up the stamp position must stay last, because the stamp is examined after
    // the loop.
    const std::pair<Json, std::string> cases[] = {
        {Json::object(), "keepStampPosition true, undoTopTrim false, undoBottomTrim false"},
        {{{"undoTopTrim", true}}, "keepStampPosition true, undoTopTrim true, undoBottomTrim false"},
        {{{"keepStampPosition", false}, {"undoBottomTrim", true}}, "keepStampPosition false, undoTopTrim false, undoBottomTrim true"},
    };
    for (const auto& [parameters, flags] : cases) {
        // Passing true empties the logs; without it the second run would find the entries of the
        // first as well.
        host->logs.DebugTexts(true);
        host->logs.UndoSteps(true);
        EXPECT_EQ(Run("UpdateZones", parameters), kSucceeded) << parameters.dump();
        EXPECT_EQ(DebugTexts(), std::vector<std::string>{"Zones updated: " + flags});
        EXPECT_EQ(UndoTitles(), std::vector<std::string>{"UpdateZonesCommand"});
    }
    // The expected x is 6.1125, halfway between the zone's west and east edges.
    const API_Coord stamp = ElementOf(Guid("Z-0.01")).record.zone.pos;
    EXPECT_NEAR(stamp.x, (0.3 + 11.925) / 2, 1e-9) << "a stamp that is not kept moves to the middle of its zone";
    EXPECT_NEAR(stamp.y, 6.0, 1e-9);
}

TEST_F(ZoneAndPreviewCommandsTest, UpdateZonesFailsWhenTheHostRefusesTheUpdateOrItsUndoStep)
{
    // Here the undo step runs and the update inside it is refused; further down the step itself is
    // refused.
    Fail(HostOpId::HostZonesUpdateCall);
    EXPECT_EQ(Run("UpdateZones"), FailedResult(kInjected, "Failed to update zones."));
    host->logs.Calls(true);
    Fail(HostOpId::HostUndoableCommandRun);
    EXPECT_EQ(Run("UpdateZones"), FailedResult(kInjected, "Failed to update zones."))
        << "a refused step never ran the update: it answers the host's refusal";
    // Both refusals give the same answer, so only the call log can tell that the update was never
    // reached.
    EXPECT_TRUE(Calls("HostZonesUpdateCall").empty());
}

TEST_F(ZoneAndPreviewCommandsTest, BadImageTypesAndFormatsAreRefusedBeforeTheHostDraws)
{
    const Json item = Id(Guid("W-0-PARTY"));
    // Names are matched by exact case: "PNG" is refused here, as is "section", while "Section" is
    // accepted in another test.
    const std::pair<Json, const char*> cases[] = {
        {{{"elementId", item}, {"imageType", "section"}}, "Invalid imageType parameter."},
        {{{"elementId", item}, {"imageType", ""}}, "Invalid imageType parameter."},
        {{{"elementId", item}, {"format", "gif"}}, "Invalid format parameter."},
        {{{"elementId", item}, {"format", "PNG"}}, "Invalid format parameter."},
    };
    for (const auto& [parameters, message] : cases)
        EXPECT_EQ(Run("GetElementPreviewImage", parameters), ErrorObject(APIERR_BADPARS, message)) << parameters.dump();
    EXPECT_EQ(Run("GetRoomImage", {{"zoneId", Id(Guid("Z-0.01"))}, {"format", "gif"}}), ErrorObject(APIERR_BADPARS, "Invalid format parameter."));
    // An answer with the right message could still follow a wasted drawing, so the log must show
    // that none was requested.
    EXPECT_TRUE(Calls("HostElementPreviewImageGet").empty());
    EXPECT_TRUE(Calls("HostZoneImageGet").empty());
}

TEST_F(ZoneAndPreviewCommandsTest, RenderingRefusalsAnswerTheHostsCodeAndGiveBackTheDrawing)
{
    const Json wall = Id(Guid("W-0-PARTY"));
    // One pixel over the limit. The answer carries the message of a failed drawing, not that of an
    // invalid parameter, although the code is the same.
    EXPECT_EQ(Run("GetElementPreviewImage", {{"elementId", wall}, {"width", 8193}}),
              ErrorObject(APIERR_BADPARS, "Failed to get element preview image."))
        << "a side above 8192 pixels is refused";
    EXPECT_EQ(Run("GetElementPreviewImage", {{"elementId", Id(APIGuidFromString(kUnknownGuid))}}),
              ErrorObject(APIERR_NOTFOUND, "Failed to get element preview image."));
    EXPECT_EQ(Run("GetRoomImage", {{"zoneId", wall}}), ErrorObject(APIERR_NOTFOUND, "Failed to get room image.")) << "a wall has no room";
    EXPECT_EQ(Run("GetRoomImage", {{"zoneId", Id(Guid("Z-0.01"))}, {"height", 9000}}), ErrorObject(APIERR_BADPARS, "Failed to get room image."));
    // The fixture checks that the handle of each drawing was released.
}

// The Windows kit has no PNG or JPEG encoder (Graphix/ImageEncoders.Windows.cpp).
#ifndef _WIN32

TEST_F(ZoneAndPreviewCommandsTest, APreviewIsA3DPngOf128PixelsByDefaultOnOneLine)
{
    const Json wall = Id(Guid("W-0-PARTY"));
    const std::string byDefault = Run("GetElementPreviewImage", {{"elementId", wall}})["previewImage"];
    EXPECT_EQ(byDefault.find('\n'), std::string::npos);
    const std::string png = Decode(byDefault);
    ASSERT_TRUE(IsPng(png));
    EXPECT_EQ(PngSize(png), (std::pair<UInt32, UInt32>{128, 128}));
    // Spelling out the defaults must give the very same text, which relies on the host drawing and
    // encoding an element identically each time.
    EXPECT_EQ(Run("GetElementPreviewImage", {{"elementId", wall}, {"imageType", "3D"}, {"format", "png"}})["previewImage"], byDefault);
    EXPECT_NE(Run("GetElementPreviewImage", {{"elementId", wall}, {"imageType", "2D"}})["previewImage"], byDefault);

    // Unequal sides would reveal a swapped width and height, and 300 does not fit in one byte, so
    // the byte order of the header is tested too.
    const std::string large = Run("GetElementPreviewImage", {{"elementId", wall}, {"imageType", "Section"}, {"width", 300}, {"height", 40}})["previewImage"];
    EXPECT_EQ(large.find('\n'), std::string::npos);
    EXPECT_EQ(PngSize(Decode(large)), (std::pair<UInt32, UInt32>{300, 40}));
    EXPECT_TRUE(IsJpeg(Decode(Run("GetElementPreviewImage", {{"elementId", wall}, {"format", "jpg"}})["previewImage"])));
}

TEST_F(ZoneAndPreviewCommandsTest, ARoomImageIs256PixelsByDefaultAndJpegOnRequest)
{
    const Json zone = Id(Guid("Z-0.02"));
    const std::string png = Decode(Run("GetRoomImage", {{"zoneId", zone}})["roomImage"]);
    ASSERT_TRUE(IsPng(png));
    EXPECT_EQ(PngSize(png), (std::pair<UInt32, UInt32>{256, 256}));
    // Only the markers are checked here, as PngSize cannot read the size of a JPEG.
    const std::string jpeg = Run("GetRoomImage", {{"zoneId", zone}, {"format", "jpg"}, {"width", 64}, {"height", 48}})["roomImage"];
    EXPECT_EQ(jpeg.find('\n'), std::string::npos);
    EXPECT_TRUE(IsJpeg(Decode(jpeg)));
    EXPECT_NE(Run("GetRoomImage", {{"zoneId", zone}, {"backgroundColor", {{"red", 1.0}}}})["roomImage"], Run("GetRoomImage", {{"zoneId", zone}})["roomImage"])
        << "a background colour with green and blue missing is red, not white";
}

#endif

}  // namespace
}  // namespace HostTests
