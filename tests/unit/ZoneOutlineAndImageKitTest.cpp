// The outline of a zone boundary read from a mesh body, and the image kit's pieces the preview
// commands rely on: the Base64 converter's lines and an image without pixels.

#include "Vexal/Commands/ElementCommands.hpp"

#include "GSXMLUtils/Base64Converter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A square of side 1 at height 2, its vertices 1 to 4 anticlockwise from the origin, placed 10
// along x by the body's transformation.
ModelerAPI::MeshBody Square()
{
    // Three rows of four cells, the fourth being the offset: vertex (1, 0, 2) becomes (11, 0, 2)
    // in model coordinates.
    ModelerAPI::MeshBody body({1, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 0});
    body.AddVertex({0, 0, 2});
    body.AddVertex({1, 0, 2});
    body.AddVertex({1, 1, 2});
    body.AddVertex({0, 1, 2});
    // Edge v runs from vertex v to the next one, and 4 % 4 + 1 = 1 closes the square. Indices
    // start at 1, which leaves 0 free as an end mark.
    for (Int32 v = 1; v <= 4; ++v)
        body.AddEdge(v, v % 4 + 1);
    return body;
}

std::vector<double> Xs(const GS::Array<API_Coord3D>& outline)
{
    std::vector<double> xs;
    for (const API_Coord3D& point : outline)
        xs.push_back(point.x);
    return xs;
}

TEST(ZoneBoundaryOutlineTest, FollowsTheEdgesInModelCoordinatesAndNeverReadsPastTheBody)
{
    struct Case {
        const char* what;
        std::vector<Int32> edges;
        bool read;
        std::vector<double> xs;  // of the points read, in model coordinates
    };
    // Each edge contributes its first vertex, and the last edge read adds its second. For {1, 2,
    // 0, 4} that is vertices 1 and 2, then vertex 3 at the zero, giving 10, 11, 11. On failure the
    // points already read stay in the outline, as {1, 9} shows, so a caller must look at the
    // result first.
    const Case cases[] = {
        {"four edges close with the last edge's second vertex", {1, 2, 3, 4}, true, {10, 11, 11, 10, 10}},
        {"three edges give four points", {1, 2, 3}, true, {10, 11, 11, 10}},
        {"a zero index ends with the second vertex of the edge read last", {1, 2, 0, 4}, true, {10, 11, 11}},
        {"no edges, no points", {}, true, {}},
        {"a zero first index has no edge read to close with", {0, 1, 2}, false, {}},
        {"an edge index past the body", {1, 9}, false, {10}},
        {"a negative edge index", {-1}, false, {}},
    };
    const ModelerAPI::MeshBody body = Square();
    for (const Case& c : cases) {
        GS::Array<API_Coord3D> outline;
        EXPECT_EQ(GetZoneBoundaryOutline(body, ModelerAPI::Polygon(c.edges), outline), c.read) << c.what;
        EXPECT_EQ(Xs(outline), c.xs) << c.what;
        for (const API_Coord3D& point : outline)
            EXPECT_EQ(point.z, 2) << c.what;
    }
}

TEST(ZoneBoundaryOutlineTest, AnEdgeNamingNoVertexIsRefused)
{
    ModelerAPI::MeshBody body = Square();
    // The body accepts an edge to vertex 7 although it has four vertices, so the check has to
    // happen when the outline is read.
    const Int32 broken = body.AddEdge(4, 7);
    GS::Array<API_Coord3D> outline;
    EXPECT_FALSE(GetZoneBoundaryOutline(body, ModelerAPI::Polygon({1, 2, 3, broken}), outline));
    EXPECT_EQ(outline.GetSize(), 4u) << "the first vertex of the broken edge is still read, its second is not";
}

TEST(Base64ConverterTest, EncodesWithPaddingAndBreaksLinesAfter76Characters)
{
    // The last vector gives its length because a plain literal would end at the zero byte. FF 00
    // 80 splits into the six-bit values 63, 48, 2 and 0, which are "/wCA".
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {std::string("\xFF\x00\x80", 3), "/wCA"},
    };
    for (const auto& [bytes, text] : vectors) {
        GS::UniString encoded;
        ASSERT_TRUE(Base64Converter::Encode(bytes.data(), static_cast<USize>(bytes.size()), encoded));
        EXPECT_EQ(encoded.ToUtf8(), text);
    }

    // 114 bytes are 152 characters: two full lines, the line feed between them only.
    const std::string bytes(114, 'a');
    GS::UniString encoded;
    ASSERT_TRUE(Base64Converter::Encode(bytes.data(), static_cast<USize>(bytes.size()), encoded));
    const std::string text = encoded.ToUtf8();
    ASSERT_EQ(text.size(), 153u);
    // The first and the last line feed are at the same place, so there is exactly one, and none
    // ends the text. Each full line stands for 57 bytes, as 57 / 3 * 4 = 76.
    EXPECT_EQ(text.find('\n'), 76u);
    EXPECT_EQ(text.rfind('\n'), 76u);
}

TEST(NativeImageTest, AnImageTheHostNeverDrewHasNothingToEncode)
{
    const NewDisplay::NativeImage image(16, 16, 32, nullptr, 1.0);
    EXPECT_FALSE(image.HasPixels()) << "pixels are allocated only when the renderer asks for them";
    // The result is an empty optional, so a caller can tell an image without pixels from encoded
    // text.
    EXPECT_FALSE(EncodeImageAsBase64Line(image, NewDisplay::NativeImage::Encoding::PNG).has_value());
    // With a width of zero even an explicit request for pixels yields null, so the pointer must be
    // checked before it is written through.
    NewDisplay::NativeImage empty(0, 10, 32, nullptr, 1.0);
    EXPECT_EQ(empty.GetPixelsForRendering(), nullptr);
}

}  // namespace
