/*
 * Checks that a model turns into the right bytes and that those bytes reach the disk whole. The
 * tests fill a ModelFile with small helpers, turn it into bytes through BuildModelFile or a
 * ModelFileBuilder, then either compare the bytes directly or decode them with a reader that
 * shares no code with the writer, so a layout mistake cannot cancel itself out. The disk tests
 * share a fixture that gives each test an empty temporary folder, and they often count the
 * folder's entries to catch temporary files left behind. A builder is driven in a fixed order:
 * Start with the element count, then Append or Place, then Finish.
 */
#include "Src/ModelExport/ModelFile.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Ombravo::BuildModelFile;
using Ombravo::ElementTriangles;
using Ombravo::ModelElementRecord;
using Ombravo::ModelFile;
using Ombravo::ModelFileSummary;
using Ombravo::ModelPlace;
using Bytes = std::vector<std::uint8_t>;

// ---- a reader of the file, written from its layout alone ----

struct ReadElement {
    // The texts stand in the order in which the file holds them, and ReadModelFile depends on
    // reading them in that order.
    std::string guid, layer, ifcClass, elementId, zone, storey;
    // Nine per triangle, so the triangle count is floats.size() / 9.
    std::vector<float> floats;
    // One byte per triangle in format 4; stays empty for other formats, whose files hold no such
    // bytes.
    Bytes transparency;
};

// Holds what was decoded without judging it: the magic and the format number are stored as found,
// and the tests compare them.
struct ReadModel {
    std::string magic;
    std::int32_t format = 0;
    // North comes before altitude in the file, whereas ModelPlace is initialised with altitude
    // before north.
    double latitude = 0, longitude = 0, north = 0, altitude = 0;
    std::vector<ReadElement> elements;
};

// A cursor over the bytes that decodes little-endian values by hand, so the result does not depend
// on the byte order of the machine. Each read returns false when too few bytes remain. After a
// failed read the position may already have moved, for example past a length whose text is cut
// short, so a caller has to give up rather than try again.
class Reader {
public:
    explicit Reader(const Bytes& bytes) : bytes_(bytes) {}

    // The one place that moves the position; all other reads go through it. It hands out a pointer
    // into the vector instead of a copy, valid as long as the vector is neither changed nor
    // destroyed. A count of zero succeeds even at the end of the data.
    bool Take(std::size_t count, const std::uint8_t*& at)
    {
        // Subtracting cannot wrap because pos_ never passes the size, whereas pos_ + count could
        // overflow for a huge count.
        if (bytes_.size() - pos_ < count)
            return false;
        at = bytes_.data() + pos_;
        pos_ += count;
        return true;
    }
    bool U32(std::uint32_t& value)
    {
        const std::uint8_t* at = nullptr;
        if (!Take(4, at))
            return false;
        // Each byte is widened before its shift so that the top byte is not shifted into the sign
        // bit of an int. The bytes 0, 0, 0x80, 0x3F give 0x3F800000, which F32 then turns into
        // 1.0f.
        value = std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
        return true;
    }
    bool I32(std::int32_t& value)
    {
        std::uint32_t raw = 0;
        if (!U32(raw))
            return false;
        // Copies the bit pattern, so 0xFFFFFFFF becomes -1 and a negative length or count can be
        // recognised by the caller.
        std::memcpy(&value, &raw, 4);
        return true;
    }
    bool F32(float& value)
    {
        std::uint32_t raw = 0;
        if (!U32(raw))
            return false;
        std::memcpy(&value, &raw, 4);
        return true;
    }
    bool F64(double& value)
    {
        std::uint32_t low = 0, high = 0;
        if (!U32(low) || !U32(high))
            return false;
        // The low word comes first in the file. The high word is widened before the shift because
        // shifting a 32-bit value by 32 is undefined. For latitude 0.5 the words are 0 and
        // 0x3FE00000.
        const std::uint64_t raw = std::uint64_t(high) << 32 | low;
        std::memcpy(&value, &raw, 8);
        return true;
    }
    // A text is a signed 32-bit byte count followed by that many bytes, with no terminator. The
    // bytes are kept undecoded, so tests compare the encoded form.
    bool Str(std::string& value)
    {
        std::int32_t length = 0;
        const std::uint8_t* at = nullptr;
        // The negative check has to come before the cast to size_t, which would turn -1 into an
        // enormous count. A length of zero is valid and gives an empty text.
        if (!I32(length) || length < 0 || !Take(std::size_t(length), at))
            return false;
        value.assign(reinterpret_cast<const char*>(at), std::size_t(length));
        return true;
    }
    bool AtEnd() const { return pos_ == bytes_.size(); }

private:
    // A reference, not a copy: the vector must outlive the reader.
    const Bytes& bytes_;
    // Offset of the next unread byte, never greater than bytes_.size().
    std::size_t pos_ = 0;
};

// The whole file or nothing: a short file or bytes left over fail the read.
std::optional<ReadModel> ReadModelFile(const Bytes& bytes)
{
    Reader in(bytes);
    ReadModel model;
    const std::uint8_t* magic = nullptr;
    std::int32_t count = 0;
    // The || chain stops at the first failure and runs left to right, so the order of these calls
    // is the order of the header fields: 8 + 4 + 4 * 8 + 4 = 48 bytes.
    if (!in.Take(8, magic) || !in.I32(model.format) || !in.F64(model.latitude) || !in.F64(model.longitude) ||
        !in.F64(model.north) || !in.F64(model.altitude) || !in.I32(count) || count < 0)
        return std::nullopt;
    model.magic.assign(reinterpret_cast<const char*>(magic), 8);
    for (std::int32_t e = 0; e < count; ++e) {
        ReadElement element;
        std::int32_t triangles = 0;
        if (!in.Str(element.guid) || !in.Str(element.layer) || !in.Str(element.ifcClass) || !in.Str(element.elementId) ||
            !in.Str(element.zone) || !in.Str(element.storey) || !in.I32(triangles) || triangles < 0)
            return std::nullopt;
        // Nine floats per triangle, three for each corner; the cast makes the multiplication
        // happen in size_t instead of 32-bit int.
        element.floats.resize(std::size_t(triangles) * 9);
        for (float& f : element.floats)
            if (!in.F32(f))
                return std::nullopt;
        // The transparency bytes follow the floats as one block, not interleaved with the
        // triangles. Reading them for format 3 would swallow the start of the next element.
        if (model.format == 4) {
            const std::uint8_t* at = nullptr;
            if (!in.Take(std::size_t(triangles), at))
                return std::nullopt;
            element.transparency.assign(at, at + triangles);
        }
        model.elements.push_back(std::move(element));
    }
    if (!in.AtEnd())
        return std::nullopt;
    return model;
}

// ---- building models ----

API_Guid Guid(const char* text)
{
    return APIGuidFromString(text);
}

// n triangles whose coordinates count up from first, so their order shows in the file.
ElementTriangles Triangles(int n, float first, Bytes transparency = {})
{
    // Triangles(2, 100.0f) holds 100 to 117. The values stay exact while they are below 2^24,
    // which lets tests compare them with EXPECT_EQ. The transparency list is taken as given and
    // not matched to n.
    ElementTriangles t;
    for (int i = 0; i < n * 9; ++i)
        t.floats.push_back(first + float(i));
    t.transparency = std::move(transparency);
    return t;
}

// The element ID and storey are fixed texts that the layout test expects to read back. The zone
// name stays empty, as for an element that is no zone; a caller that needs one sets it afterwards.
ModelElementRecord Record(ElementTriangles triangles, const char* layer = "Walls", const char* ifc = "IfcWall")
{
    ModelElementRecord r;
    r.layerName = GS::UniString(layer);
    r.ifcClassName = GS::UniString(ifc);
    r.elementId = GS::UniString("W-001");
    r.storeyName = GS::UniString("Ground Floor");
    r.triangles = std::move(triangles);
    return r;
}

// Uses EXPECT rather than ASSERT because a fatal assertion returns void and cannot stand in a
// function with a result. After a failed build the test therefore goes on with whatever bytes came
// back.
Bytes Build(const ModelFile& model, ModelFileSummary* summary = nullptr)
{
    Bytes bytes;
    EXPECT_EQ(BuildModelFile(model, bytes, summary), NoError);
    return bytes;
}

// Builds and decodes in one step, for tests that care about the values and not the raw bytes.
ReadModel BuildAndRead(const ModelFile& model, ModelFileSummary* summary = nullptr)
{
    const Bytes bytes = Build(model, summary);
    std::optional<ReadModel> read = ReadModelFile(bytes);
    EXPECT_TRUE(read.has_value()) << "the file does not follow its layout";
    // An unreadable file gives an empty model instead of dereferencing an empty optional. That is
    // why callers assert the number of elements before they index into them.
    return read.value_or(ReadModel{});
}

// The wall's text sorts before the zone's, so the wall is element 0 of the file and the zone
// element 1. Both are in upper case because the file writes them so and the tests compare the text
// directly.
const char* const kWallGuid = "0A1B2C3D-0000-4000-8000-00000000000A";
const char* const kZoneGuid = "1A1B2C3D-0000-4000-8000-00000000000B";

// A wall with two triangles of which one is see-through, and a zone without triangles.
ModelFile TwoElements(bool transparency)
{
    // Comes to 320 bytes with transparency: 48 for the header, 167 for the wall and 105 for the
    // zone. Without it the wall loses its two bytes and the file has 318.
    ModelFile model;
    model.transparency = transparency;
    model.place = ModelPlace{47.5, 19.25, 120.0, 0.0};
    // The transparency bytes are filled in whichever format is asked for, so the format 3 case
    // proves that they are left out on writing.
    model.elements[Guid(kWallGuid)] = Record(Triangles(2, 1.0f, {0, 60}));
    ModelElementRecord zone = Record({}, "Zones", "IfcSpace");
    zone.zoneName = GS::UniString("Living Room");
    model.elements[Guid(kZoneGuid)] = zone;
    return model;
}

// ---- layout ----

TEST(ModelFileLayout, TinyModelIsExactlyTheseBytes)
{
    // The expected array is spelled out by hand and pins the layout independently of both the
    // builder and the reader above. It adds up to 160 bytes: 48 of header, 71 of texts with their
    // lengths, 4 for the triangle count, 36 for the floats and 1 for transparency.
    ModelFile model;
    model.transparency = true;
    model.place = ModelPlace{0.5, -2.0, 10.0, 0.0};  // latitude, longitude, altitude, north
    ModelElementRecord record;
    record.layerName = GS::UniString("L");
    record.ifcClassName = GS::UniString("IfcWall");
    record.elementId = GS::UniString("W1");
    record.storeyName = GS::UniString("S");
    record.triangles.floats = {1.0f, 0.0f, 2.0f, -1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
    record.triangles.transparency = {75};
    // Given in lower case on purpose: the expected bytes have upper case, so the text must come
    // from the identifier and not from this string.
    model.elements[Guid("01234567-89ab-cdef-0123-456789abcdef")] = record;

    const Bytes expected = {
        'R', 'U', 'R', 'U', 'V', 'A', 'V', 'I',          // magic
        4, 0, 0, 0,                                      // format 4
        0, 0, 0, 0, 0, 0, 0xE0, 0x3F,                    // latitude 0.5
        0, 0, 0, 0, 0, 0, 0x00, 0xC0,                    // longitude -2.0
        0, 0, 0, 0, 0, 0xE0, 0x70, 0x40,                 // north 270.0
        0, 0, 0, 0, 0, 0, 0x24, 0x40,                    // altitude 10.0
        1, 0, 0, 0,                                      // one element
        36, 0, 0, 0,                                     // GUID text, upper case
        '0', '1', '2', '3', '4', '5', '6', '7', '-', '8', '9', 'A', 'B', '-', 'C', 'D', 'E', 'F', '-',
        '0', '1', '2', '3', '-', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F',
        1, 0, 0, 0, 'L',                                 // layer
        7, 0, 0, 0, 'I', 'f', 'c', 'W', 'a', 'l', 'l',   // IFC class
        2, 0, 0, 0, 'W', '1',                            // element ID
        0, 0, 0, 0,                                      // zone name: none
        1, 0, 0, 0, 'S',                                 // storey
        1, 0, 0, 0,                                      // one triangle
        0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0x40,     // 1, 0, 2
        0, 0, 0x80, 0xBF, 0, 0, 0, 0, 0, 0, 0, 0,        // -1, 0, 0
        0, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0,        // 0, 1, 0
        75,                                              // transparency
    };
    ModelFileSummary summary;
    EXPECT_EQ(Build(model, &summary), expected);
    EXPECT_EQ(summary.bytes, Int64(expected.size()));
}

// The same model in both formats: format 4 adds exactly T bytes after each element's floats
// and nothing else; format 3 drops the bytes the triangulation collected.
TEST(ModelFileLayout, FormatThreeAndFour)
{
    for (const bool transparency : {false, true}) {
        SCOPED_TRACE(transparency ? "format 4" : "format 3");
        ModelFileSummary summary;
        const Bytes bytes = Build(TwoElements(transparency), &summary);
        const std::optional<ReadModel> read = ReadModelFile(bytes);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->magic, "RURUVAVI");
        EXPECT_EQ(read->format, transparency ? 4 : 3);
        ASSERT_EQ(read->elements.size(), 2u);

        const ReadElement& wall = read->elements[0];
        EXPECT_EQ(wall.guid, kWallGuid);
        EXPECT_EQ(wall.layer, "Walls");
        EXPECT_EQ(wall.ifcClass, "IfcWall");
        EXPECT_EQ(wall.elementId, "W-001");
        EXPECT_EQ(wall.zone, "");
        EXPECT_EQ(wall.storey, "Ground Floor");
        // Two triangles of nine floats, counting from 1 to 18; checking both ends shows that none
        // was dropped or moved.
        ASSERT_EQ(wall.floats.size(), 18u);
        EXPECT_EQ(wall.floats.front(), 1.0f);
        EXPECT_EQ(wall.floats.back(), 18.0f);
        EXPECT_EQ(wall.transparency, transparency ? Bytes({0, 60}) : Bytes());

        const ReadElement& zone = read->elements[1];
        EXPECT_EQ(zone.ifcClass, "IfcSpace");
        EXPECT_EQ(zone.zone, "Living Room");
        EXPECT_TRUE(zone.floats.empty());
        EXPECT_TRUE(zone.transparency.empty());

        EXPECT_EQ(summary.elements, 2);
        EXPECT_EQ(summary.triangles, 2);
        // Of the bytes 0 and 60 only the non-zero one counts as transparent. In format 3 nothing
        // transparent is written, so the count is 0 although the model still carries the bytes.
        EXPECT_EQ(summary.transparentTriangles, transparency ? 1 : 0);
        EXPECT_EQ(summary.bytes, Int64(bytes.size()));
    }
    // The only difference between the formats: the format field and the wall's two bytes.
    EXPECT_EQ(Build(TwoElements(true)).size(), Build(TwoElements(false)).size() + 2);
}

TEST(ModelFileLayout, EmptyModelIsHeaderOnly)
{
    ModelFileSummary summary;
    const Bytes bytes = Build(ModelFile{}, &summary);
    // 8 bytes of magic, 4 of format, four 8-byte doubles and a 4-byte element count of zero.
    ASSERT_EQ(bytes.size(), 48u);
    const std::optional<ReadModel> read = ReadModelFile(bytes);
    ASSERT_TRUE(read.has_value());
    // A default model has transparency switched off, which selects format 3.
    EXPECT_EQ(read->format, 3);
    EXPECT_TRUE(read->elements.empty());
    EXPECT_EQ(summary.elements, 0);
    EXPECT_EQ(summary.bytes, 48);
}

// ---- place ----

TEST(ModelFilePlace, UnreadablePlaceGivesZeroZeroTwoSeventyZero)
{
    // The missing place gives the same north as an angle of 0 radians would: 0 turned by 270
    // degrees.
    ModelFile model;  // no place
    const ReadModel read = BuildAndRead(model);
    EXPECT_EQ(read.latitude, 0.0);
    EXPECT_EQ(read.longitude, 0.0);
    EXPECT_EQ(read.north, 270.0);
    EXPECT_EQ(read.altitude, 0.0);
}

// Four different values, so that any two fields swapped on the way to the file would show.
TEST(ModelFilePlace, LatitudeLongitudeNorthAltitudeInThatOrder)
{
    ModelFile model;
    // The last value is north in radians: pi is 180 degrees, plus 270 makes 450, and the remainder
    // by 360 is 90.
    model.place = ModelPlace{-33.875, 151.25, 58.5, std::numbers::pi};
    const ReadModel read = BuildAndRead(model);
    EXPECT_EQ(read.latitude, -33.875);
    EXPECT_EQ(read.longitude, 151.25);
    EXPECT_EQ(read.north, 90.0);
    EXPECT_EQ(read.altitude, 58.5);
}

// North passes through still in radians; turning it into degrees happens when the header is
// written, so converting it here too would apply the change twice.
TEST(ModelFilePlace, HostPlaceRecordKeepsEachValueInItsField)
{
    API_PlaceInfo host{};
    host.longitude = 19.25;
    host.latitude = 47.5;
    host.altitude = 96.0;
    host.north = 0.5;
    const ModelPlace place = Ombravo::ModelPlaceFromHost(host);
    EXPECT_EQ(place.latitude, 47.5);
    EXPECT_EQ(place.longitude, 19.25);
    EXPECT_EQ(place.altitude, 96.0);
    EXPECT_EQ(place.north, 0.5);
}

// North in radians becomes degrees turned by 270, with the remainder keeping the sign.
TEST(ModelFilePlace, NorthConversion)
{
    const double pi = std::numbers::pi;
    // The rule is the remainder of (degrees + 270) by 360, with the sign of the dividend. For -3
    // pi that is -540 + 270 = -270, which stays negative and is not wrapped to 90; for 4 pi it is
    // 720 + 270 = 990, which leaves 270.
    const struct {
        double radians;
        double degrees;
    } cases[] = {
        {0.0, 270.0},       {pi / 2, 0.0},      {pi, 90.0},         {-pi / 2, 180.0},
        {-2 * pi, -90.0},   {-3 * pi, -270.0},  {4 * pi, 270.0},    {0.25, 284.3239448782706},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radians);
        ModelFile model;
        model.place = ModelPlace{1.0, 2.0, 3.0, c.radians};
        const ReadModel read = BuildAndRead(model);
        // A tolerance is needed because pi has no exact double, so the converted angles may be off
        // by rounding.
        EXPECT_NEAR(read.north, c.degrees, 1e-12);
        // Tells 0.0 from -0.0, which the comparison above treats as equal but which differ in the
        // file's bytes.
        EXPECT_EQ(std::signbit(read.north), std::signbit(c.degrees));
    }
}

// ---- strings ----

TEST(ModelFileStrings, NonZoneElementHasFourZeroBytesForItsZone)
{
    ModelFile model;
    // With no triangles and no texts the element shrinks to its identifier and its length fields,
    // 40 + 24 = 64 bytes.
    ModelElementRecord record;  // every text empty
    model.elements[Guid(kWallGuid)] = record;
    const Bytes bytes = Build(model);
    // After the header: GUID (4 + 36), then five empty strings and T = 0, all four zero bytes.
    ASSERT_EQ(bytes.size(), 48u + 40u + 6 * 4u);
    // 88 is the end of the header and identifier, 48 + 40. The remaining 24 bytes are six 4-byte
    // zeros, so an empty text takes up its length field and nothing more.
    EXPECT_EQ(Bytes(bytes.begin() + 88, bytes.end()), Bytes(24, 0));
}

// Lengths count the bytes of the converted text, not its characters; a zero character ends it.
TEST(ModelFileStrings, TextsAreWrittenInCharacterCodeNinetyNine)
{
    // The expected bytes are UTF-8: two characters of three bytes each give a length of 6, and the
    // surrogate pair U+1F3E0 becomes one sequence of four bytes. The texts with a zero character
    // are built with an explicit length, since a plain literal would already end at the zero
    // before reaching the code under test.
    const struct {
        std::u16string text;
        std::string bytes;
    } cases[] = {
        {u"", ""},
        {u"\u00c9tage 1", "\xc3\x89tage 1"},
        {u"\u5c4b\u6839", "\xe5\xb1\x8b\xe6\xa0\xb9"},
        {u"Room \U0001F3E0", "Room \xf0\x9f\x8f\xa0"},
        {std::u16string(u"Ab\0cd", 5), "Ab"},
        {std::u16string(u"Ab\0\u00e9", 4), "Ab"},
        {std::u16string(u"\u00e9\0cd", 4), "\xc3\xa9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        ModelFile model;
        ModelElementRecord record;
        record.storeyName = GS::UniString(c.text);
        model.elements[Guid(kZoneGuid)] = record;
        const ReadModel read = BuildAndRead(model);
        ASSERT_EQ(read.elements.size(), 1u);
        EXPECT_EQ(read.elements[0].storey, c.bytes);
    }
}

// ---- elements ----

// Element order is the identifiers' text order, not the order of insertion nor of their bytes
// in memory (where the first field is little-endian).
TEST(ModelFileElements, ElementsAreInGuidOrder)
{
    // The first two fields of the list decide between text and memory order: in little-endian
    // memory 00000100 starts with a 00 byte and 00000001 with 01, so a byte comparison would put
    // 00000100 first. The others differ only in later fields, one field at a time.
    const char* const inserted[] = {
        "FFFFFFFF-0000-0000-0000-000000000000", "00000100-0000-0000-0000-000000000000",
        "00000001-0000-0000-0000-000000000002", "00000001-0000-0000-0000-000000000001",
        "00000001-0001-0000-0000-000000000000", "00000001-0000-0000-0100-000000000000",
    };
    const std::vector<std::string> expected = {
        "00000001-0000-0000-0000-000000000001", "00000001-0000-0000-0000-000000000002",
        "00000001-0000-0000-0100-000000000000", "00000001-0001-0000-0000-000000000000",
        "00000100-0000-0000-0000-000000000000", "FFFFFFFF-0000-0000-0000-000000000000",
    };
    ModelFile model;
    for (const char* guid : inserted)
        model.elements[Guid(guid)] = Record(Triangles(1, 0.0f));
    const ReadModel read = BuildAndRead(model);
    std::vector<std::string> order;
    for (const ReadElement& e : read.elements)
        order.push_back(e.guid);
    EXPECT_EQ(order, expected);
}

// As the export fills the table: each body of an element appends to that element's entry.
TEST(ModelFileElements, TwoBodiesOfOneElementGiveOneRecord)
{
    ModelFile model;
    model.transparency = true;
    const ElementTriangles bodies[] = {Triangles(2, 100.0f, {10, 20}), Triangles(1, 500.0f, {30})};
    for (const ElementTriangles& body : bodies) {
        // The first body creates the entry and the second finds it again, so the element count
        // stays 1 while the lists grow.
        ElementTriangles& entry = model.elements[Guid(kWallGuid)].triangles;
        entry.floats.insert(entry.floats.end(), body.floats.begin(), body.floats.end());
        entry.transparency.insert(entry.transparency.end(), body.transparency.begin(), body.transparency.end());
    }
    ModelFileSummary summary;
    const ReadModel read = BuildAndRead(model, &summary);
    ASSERT_EQ(read.elements.size(), 1u);
    const ReadElement& e = read.elements[0];
    ASSERT_EQ(e.floats.size(), 27u);
    // Indexes 0 to 17 are the first body's two triangles and 18 to 26 the second body's one.
    // Checking both sides of the seam shows that the bodies are joined in order without a gap.
    EXPECT_EQ(e.floats[0], 100.0f);
    EXPECT_EQ(e.floats[17], 117.0f);
    EXPECT_EQ(e.floats[18], 500.0f);
    EXPECT_EQ(e.floats[26], 508.0f);
    EXPECT_EQ(e.transparency, Bytes({10, 20, 30}));
    EXPECT_EQ(summary.elements, 1);
    EXPECT_EQ(summary.triangles, 3);
    EXPECT_EQ(summary.transparentTriangles, 3);
}

// Lists that do not match their triangle count must not shift the fields after them: only
// whole triangles are written, and format 4 has exactly one byte per triangle.
TEST(ModelFileElements, MismatchedListsStillGiveAReadableFile)
{
    // The triangle count is the number of floats divided by nine, rounded down: 19 floats make 2
    // triangles and the last float is dropped. Transparency is then cut or filled with zeros to
    // that count, so 27 floats with the single byte 9 give 9, 0, 0.
    const struct {
        const char* name;
        std::size_t floats;
        Bytes transparency;
        std::size_t triangles;
        Bytes written;
    } cases[] = {
        {"a stray float", 19, {5, 6, 7}, 2, {5, 6}},
        {"fewer bytes than triangles", 27, {9}, 3, {9, 0, 0}},
        {"no bytes", 9, {}, 1, {0}},
        {"only a partial triangle", 8, {4}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelFile model;
        model.transparency = true;
        ModelElementRecord wall = Record({});
        wall.triangles.floats.assign(c.floats, 1.5f);
        wall.triangles.transparency = c.transparency;
        model.elements[Guid(kWallGuid)] = wall;
        // Sorts after the wall, so it is read from wherever the wall's data ended. If the wall
        // wrote a byte too many or too few, this element would no longer decode.
        model.elements[Guid(kZoneGuid)] = Record(Triangles(1, 0.0f, {0}), "Zones", "IfcSpace");
        ModelFileSummary summary;
        const ReadModel read = BuildAndRead(model, &summary);
        ASSERT_EQ(read.elements.size(), 2u);
        EXPECT_EQ(read.elements[0].floats.size(), c.triangles * 9);
        EXPECT_EQ(read.elements[0].transparency, c.written);
        EXPECT_EQ(read.elements[1].ifcClass, "IfcSpace");
        // The wall's whole triangles plus the one of the zone.
        EXPECT_EQ(summary.triangles, Int64(c.triangles + 1));
    }
}

// ---- writing to disk ----

// Elements placed at their positions in any order give the file appended in order would; a
// position out of range, taken twice or left empty fails the build, and no bytes are left.
TEST(ModelFileElements, PlacedElementsFillTheirPositionsOnly)
{
    const ModelFile model = TwoElements(true);
    // References into the model, which is const here, so the pointers kept in the steps below stay
    // valid for the whole test.
    const auto& wall = *model.elements.begin();  // file position 0
    const auto& zone = *std::next(model.elements.begin());
    const Bytes inOrder = Build(model);

    using Step = std::pair<std::size_t, const std::pair<const API_Guid, ModelElementRecord>*>;
    // An error sticks to the builder: in the case of a position taken twice both positions are
    // filled, yet Finish still fails. A position left empty can only be noticed by Finish, so
    // there the last Place succeeds.
    const struct {
        const char* name;
        std::vector<Step> steps;
        GSErrCode lastPlaced;
        GSErrCode finished;
    } cases[] = {
        {"in order", {{0, &wall}, {1, &zone}}, NoError, NoError},
        {"zone first", {{1, &zone}, {0, &wall}}, NoError, NoError},
        {"beyond the count", {{0, &wall}, {2, &zone}}, APIERR_GENERAL, APIERR_GENERAL},
        {"taken twice", {{1, &zone}, {0, &wall}, {1, &zone}}, APIERR_GENERAL, APIERR_GENERAL},
        {"one left empty", {{1, &zone}}, NoError, APIERR_GENERAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ombravo::ModelFileBuilder builder;
        // The count fixes the valid positions in advance: with 2 they are 0 and 1, and position 2
        // is refused.
        ASSERT_EQ(builder.Start(model.transparency, model.place, 2), NoError);
        GSErrCode last = NoError;
        for (const auto& [position, element] : c.steps)
            last = builder.Place(position, element->first, element->second);
        EXPECT_EQ(last, c.lastPlaced);
        // Starts with contents so that the test can tell a cleared result from an untouched one.
        Bytes bytes{1, 2, 3};
        EXPECT_EQ(builder.Finish(bytes), c.finished);
        EXPECT_EQ(bytes, c.finished == NoError ? inOrder : Bytes());
    }
}

// Gives each test an empty folder of its own, which lets a test compare the number of entries with
// an exact figure.
class ModelFileWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process ID keeps test programs running at the same time out of each other's folders.
        folder_ = std::filesystem::temp_directory_path() / ("ombravo-modelfile-" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same ID would upset the entry counts.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    static GS::UniString Path(const std::filesystem::path& path) { return GS::UniString(path.string().c_str(), CC_Default); }
    // Reads in binary mode, so no line ending is translated. A file that cannot be opened gives an
    // empty list and no error, so the result of the write has to be checked separately.
    static Bytes Contents(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path folder_;
};

TEST_F(ModelFileWrite, WritesTheBytesAndReplacesALongerFile)
{
    const std::filesystem::path path = folder_ / "Mod\u00e8le.bin";
    // Far longer than the 320 bytes that replace it: writing over it without cutting it short
    // would leave 4680 old bytes at the end.
    std::ofstream(path, std::ios::binary) << std::string(5000, 'x');
    const Bytes bytes = Build(TwoElements(true));
    ASSERT_EQ(Ombravo::WriteModelFileBytes(Path(path), bytes), NoError);
    EXPECT_EQ(Contents(path), bytes);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 1)
        << "no temporary file is left beside it";
}

// A model of several megabytes is built in buffers (one element larger than a buffer among them)
// and written whole from them, its elements appended in file order or placed the other way
// round: the file reads back with every element's triangles in place.
TEST_F(ModelFileWrite, ALargeModelIsWrittenWholeFromItsPieces)
{
    ModelFile model;
    model.transparency = true;
    const char* const guids[] = {"00000001-0000-4000-8000-000000000001", "00000002-0000-4000-8000-000000000002",
                                 "00000003-0000-4000-8000-000000000003", "00000004-0000-4000-8000-000000000004"};
    // A triangle takes 37 bytes in format 4, 36 for floats and one for transparency. The second
    // element is therefore about 1.67 million bytes and the whole file about 3.5 million, while
    // the third has one triangle to put a tiny element between large ones.
    const int triangleCounts[] = {20000, 45000, 1, 30000};
    for (int i = 0; i < 4; ++i)
        model.elements[Guid(guids[i])] = Record(Triangles(triangleCounts[i], float(i), Bytes(triangleCounts[i], 7)));

    for (const bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "placed last to first" : "appended in file order");
        Ombravo::ModelFileBuilder builder;
        ASSERT_EQ(builder.Start(model.transparency, model.place, model.elements.size()), NoError);
        if (backwards) {
            std::size_t position = model.elements.size();
            // Walks the table from its end, so --position gives 3, 2, 1, 0 and each element still
            // gets the position that its identifier has in the file.
            for (auto element = model.elements.rbegin(); element != model.elements.rend(); ++element)
                ASSERT_EQ(builder.Place(--position, element->first, element->second), NoError);
        } else {
            for (const auto& [guid, record] : model.elements)
                ASSERT_EQ(builder.Append(guid, record), NoError);
        }
        Ombravo::ModelFileChunks chunks;
        ModelFileSummary summary;
        ASSERT_EQ(builder.Finish(chunks, &summary), NoError);
        // Guards the purpose of the test: if everything fitted into one buffer, writing from
        // several would not be exercised.
        EXPECT_GE(chunks.buffers.size(), 3u);

        const std::filesystem::path path = folder_ / "large.bin";
        ASSERT_EQ(Ombravo::WriteModelFileBytes(Path(path), chunks), NoError);
        const Bytes written = Contents(path);
        EXPECT_EQ(static_cast<Int64>(written.size()), summary.bytes);
        // Compares with the file built in a single block, so both ways of building must agree byte
        // for byte.
        EXPECT_EQ(written, Build(model));
        const std::optional<ReadModel> read = ReadModelFile(written);
        ASSERT_TRUE(read.has_value());
        ASSERT_EQ(read->elements.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            const ReadElement& element = read->elements[static_cast<std::size_t>(i)];
            ASSERT_EQ(element.floats.size(), 9u * static_cast<std::size_t>(triangleCounts[i])) << guids[i];
            EXPECT_EQ(element.floats.front(), float(i)) << guids[i];
            // The largest value is 1 + 404999 = 405000, well within what a float holds exactly, so
            // equality is a fair check.
            EXPECT_EQ(element.floats.back(), float(i) + float(9 * triangleCounts[i] - 1)) << guids[i];
            EXPECT_EQ(element.transparency, Bytes(triangleCounts[i], 7)) << guids[i];
        }
    }
}

// Thousands of small elements placed in a scattered order leave the file in thousands of pieces,
// more than one system call takes at once: every byte still arrives in file order.
TEST_F(ModelFileWrite, ManyElementsPlacedOutOfOrderAreWrittenInFileOrder)
{
    ModelFile model;
    model.transparency = true;
    constexpr std::size_t kElements = 3001;
    for (std::size_t i = 0; i < kElements; ++i) {
        // 36 characters and the terminator. The number is padded to eight upper-case hex digits,
        // so numeric order and text order are the same.
        char guid[37];
        std::snprintf(guid, sizeof guid, "%08zX-0000-4000-8000-000000000000", i + 1);
        // One to three triangles by turns and a transparency value that changes from element to
        // element, so elements that swapped places would differ in size or content.
        model.elements[Guid(guid)] = Record(Triangles(1 + int(i % 3), float(i), Bytes(1 + i % 3, std::uint8_t(i % 101))));
    }
    // Pointers to the table's own entries, indexed by file position. The table must not change
    // until the last element is placed.
    std::vector<const std::pair<const API_Guid, ModelElementRecord>*> inFileOrder;
    for (const auto& element : model.elements)
        inFileOrder.push_back(&element);

    Ombravo::ModelFileBuilder builder;
    ASSERT_EQ(builder.Start(model.transparency, model.place, kElements), NoError);
    for (std::size_t step = 0; step < kElements; ++step) {
        // Because there is no common factor, the 3001 steps reach each position exactly once: 0,
        // 1237, 2474, 710 and so on. Elements placed one after the other are never neighbours in
        // the file, so their bytes cannot simply be joined.
        const std::size_t position = (step * 1237) % kElements;  // 1237 and 3001 have no common factor
        ASSERT_EQ(builder.Place(position, inFileOrder[position]->first, inFileOrder[position]->second), NoError);
    }
    Ombravo::ModelFileChunks chunks;
    ASSERT_EQ(builder.Finish(chunks), NoError);
    // Makes sure that the scattered order really leaves many pieces; with few of them the write
    // would prove nothing about long lists.
    EXPECT_GT(chunks.pieces.size(), 2000u);

    const std::filesystem::path path = folder_ / "scattered.bin";
    ASSERT_EQ(Ombravo::WriteModelFileBytes(Path(path), chunks), NoError);
    EXPECT_EQ(Contents(path), Build(model));
}

// Empty pieces among the others add nothing, wherever they stand.
TEST_F(ModelFileWrite, EmptyPiecesAddNothing)
{
    const std::string text = "first,second,third";
    // The lengths 6, 7 and 5 cover the 18 characters of the text. Empty pieces stand first, last
    // and twice in a row, both with a null pointer and with a valid one.
    const IO::FilePiece pieces[] = {{text.data(), 0}, {text.data(), 6}, {nullptr, 0}, {nullptr, 0},
                                    {text.data() + 6, 7}, {text.data() + 13, 5}, {nullptr, 0}};
    const std::filesystem::path path = folder_ / "pieces.txt";
    ASSERT_EQ(IO::WriteWholeFile(path.string(), std::span<const IO::FilePiece>(pieces)), NoError);
    EXPECT_EQ(Contents(path), Bytes(text.begin(), text.end()));
}

TEST_F(ModelFileWrite, FailuresAreReportedAsTheWriteError)
{
    const Bytes bytes = Build(TwoElements(false));
    // Handed over as a std::string in the list below. Path() passes only c_str(), which would end
    // at the zero and hide the case.
    const std::string embeddedZero = (folder_ / "model").string() + std::string(1, '\0') + ".bin";
    // Different causes, one result: the caller gets kModelFileWriteError whether the folder is
    // missing, the target is a folder or the path itself is unusable.
    const struct {
        const char* name;
        GS::UniString path;
    } cases[] = {
        {"missing folder", Path(folder_ / "missing" / "model.bin")},
        {"a folder", Path(folder_)},
        {"empty path", GS::UniString()},
        {"zero character in the path", GS::UniString(embeddedZero, CC_Default)},
        {"trailing separator", Path(folder_ / "model") + "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Ombravo::WriteModelFileBytes(c.path, bytes), Ombravo::kModelFileWriteError);
    }
    // The name before the zero character was not written in its place, and nothing was left behind.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "model"));
    // Also shows that the missing folder was not created on the way.
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

// Every name the folder takes is written, up to its limit of 255 bytes: the temporary file beside
// the target has a short name of its own.
TEST_F(ModelFileWrite, NamesUpToTheFoldersLimitAreWritten)
{
    const Bytes bytes = Build(TwoElements(false));
    // A temporary name made by adding to the target's name would pass 255 bytes for the longer
    // ones, and the write would fail although the target's own name is allowed.
    for (const std::size_t length : {std::size_t(215), std::size_t(240), std::size_t(255)}) {
        SCOPED_TRACE(length);
        // The length counts the file name alone, with 4 of its characters for the extension.
        const std::filesystem::path path = folder_ / (std::string(length - 4, 'm') + ".bin");
        for (int write = 0; write < 2; ++write)  // made, then replaced
            ASSERT_EQ(Ombravo::WriteModelFileBytes(Path(path), bytes), NoError);
        EXPECT_EQ(Contents(path), bytes);
        std::filesystem::remove(path);
        EXPECT_TRUE(std::filesystem::is_empty(folder_)) << "no temporary file is left";
    }
}

// A link leads to the file it names, which is replaced; the link itself stays as it was.
TEST_F(ModelFileWrite, ALinkIsFollowedAndKept)
{
#ifdef _WIN32
    GTEST_SKIP() << "the Windows build's standard library makes no symbolic links.";
#else
    std::ofstream(folder_ / "real.bin", std::ios::binary) << std::string(5000, 'x');
    // A relative target is resolved from the folder of the link and not from the working directory
    // of the test.
    std::filesystem::create_symlink("real.bin", folder_ / "link.bin");
    std::filesystem::create_symlink("link.bin", folder_ / "chain.bin");
    // Points to a file that does not exist yet: the write has to create made.bin and not put a
    // regular file in place of the link.
    std::filesystem::create_symlink(folder_ / "made.bin", folder_ / "dangling.bin");
    const Bytes bytes = Build(TwoElements(true));
    const struct {
        const char* link;
        const char* file;
    } cases[] = {{"link.bin", "real.bin"}, {"chain.bin", "real.bin"}, {"dangling.bin", "made.bin"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const std::filesystem::path link = folder_ / c.link;
        const std::filesystem::path before = std::filesystem::read_symlink(link);
        // Starts each case with old contents again, otherwise the chain case would find the bytes
        // that the link case wrote and pass without writing.
        std::filesystem::remove(folder_ / "real.bin");
        std::ofstream(folder_ / "real.bin", std::ios::binary) << std::string(5000, 'x');
        ASSERT_EQ(Ombravo::WriteModelFileBytes(Path(link), bytes), NoError);
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(std::filesystem::read_symlink(link), before);
        // symlink_status does not follow links, so this looks at the named file itself and would
        // notice if it had become a link.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(folder_ / c.file)));
        EXPECT_EQ(Contents(folder_ / c.file), bytes);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 5)
        << "the four names and the file made through the dangling link, no temporary file";
#endif
}

TEST_F(ModelFileWrite, AnExistingFileKeepsItsPermissionBits)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows files have no POSIX permission bits.";
#else
    using std::filesystem::perms;
    // A file that is replaced by a new one takes on the new one's mode unless the old bits are
    // carried over, and this test holds the write to that.
    const std::filesystem::path path = folder_ / "model.bin";
    for (const perms mode : {perms(0640), perms(0604), perms(0755)}) {
        SCOPED_TRACE(static_cast<int>(mode));
        std::ofstream(path, std::ios::binary) << "old";
        // Set after the file is made, so the process's umask has no influence on the mode.
        std::filesystem::permissions(path, mode, std::filesystem::perm_options::replace);
        ASSERT_EQ(Ombravo::WriteModelFileBytes(Path(path), Build(TwoElements(false))), NoError);
        EXPECT_EQ(std::filesystem::status(path).permissions() & perms::mask, mode);
        std::filesystem::remove(path);
    }
#endif
}

// A device or a pipe takes the bytes itself and stays what it is; a folder is never written.
TEST_F(ModelFileWrite, TargetThatIsNoRegularFileIsWrittenDirectly)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no /dev devices or named pipes made with mkfifo.";
#else
    const Bytes bytes = Build(TwoElements(true));
    const std::filesystem::path folder = folder_ / "a folder";
    std::filesystem::create_directory(folder);
    // The error must leave the folder as it was, even though it is empty and could be removed.
    EXPECT_EQ(Ombravo::WriteModelFileBytes(Path(folder), bytes), Ombravo::kModelFileWriteError);
    EXPECT_TRUE(std::filesystem::is_directory(folder));

    EXPECT_EQ(Ombravo::WriteModelFileBytes(GS::UniString("/dev/null"), bytes), NoError);
    // Replacing the target by a renamed temporary file would have turned the device into a regular
    // file.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    // Not every POSIX system has this device, so the check is made only where it exists.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_EQ(Ombravo::WriteModelFileBytes(GS::UniString("/dev/full"), bytes), Ombravo::kModelFileWriteError)
            << "a device that takes no bytes fails the write";
        EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    }

    const std::filesystem::path pipe = folder_ / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    Bytes received;
    // Opening a named pipe waits for the other end, so the reader needs its own thread and has to
    // be started before the write.
    std::thread reader([&] {
        std::ifstream in(pipe, std::ios::binary);
        received.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    // The result is kept and checked after the join: leaving the test early with the thread still
    // joinable would end the whole program.
    const GSErrCode written = Ombravo::WriteModelFileBytes(Path(pipe), bytes);
    if (written != NoError)
        std::ofstream(pipe, std::ios::binary).close();  // the reader waits for a writer to come and go
    // The received bytes may be read only from here on, since the other thread fills them until it
    // ends.
    reader.join();
    EXPECT_EQ(written, NoError);
    EXPECT_EQ(received, bytes);
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
#endif
}

// Where the folder takes no new file, a writable target is written in place, as a plain write
// would; what a plain write could not open stays as it is.
TEST_F(ModelFileWrite, AFolderThatTakesNoNewFileHasItsWritableTargetWrittenInPlace)
{
#ifdef _WIN32
    GTEST_SKIP() << "wine keeps no POSIX folder permissions that refuse new files.";
#else
    using std::filesystem::perms;
    // Mode 0555 set below lets files in the folder be opened but none be created, so neither a
    // temporary file nor a new target can be made there.
    const std::filesystem::path locked = folder_ / "locked";
    std::filesystem::create_directory(locked);
    std::ofstream(locked / "model.bin", std::ios::binary) << std::string(5000, 'x');
    std::filesystem::permissions(locked / "model.bin", perms(0666), std::filesystem::perm_options::replace);
    std::ofstream(folder_ / "protected.bin", std::ios::binary) << "old";
    // The opposite case: the file is read-only. For an ordinary user its folder does take new
    // files, so swapping in a replacement would succeed there where a plain write is refused.
    std::filesystem::permissions(folder_ / "protected.bin", perms(0444), std::filesystem::perm_options::replace);
    std::filesystem::permissions(locked, perms(0555), std::filesystem::perm_options::replace);
    const Bytes bytes = Build(TwoElements(true));
    // Returns one bool instead of using assertions because it may run in a child process, which
    // can report back only its exit code. The checks run in order: the writable target is
    // rewritten with nothing beside it, a new name fails and is not created, and the read-only
    // file keeps its old text.
    const auto writesAsAPlainWriteWould = [&] {
        return Ombravo::WriteModelFileBytes(Path(locked / "model.bin"), bytes) == NoError && Contents(locked / "model.bin") == bytes &&
               std::distance(std::filesystem::directory_iterator(locked), std::filesystem::directory_iterator()) == 1 &&
               Ombravo::WriteModelFileBytes(Path(locked / "new.bin"), bytes) == Ombravo::kModelFileWriteError &&
               !std::filesystem::exists(locked / "new.bin") &&
               Ombravo::WriteModelFileBytes(Path(folder_ / "protected.bin"), bytes) == Ombravo::kModelFileWriteError &&
               Contents(folder_ / "protected.bin") == Bytes{'o', 'l', 'd'};
    };
    if (::geteuid() == 0) {
        // Permissions do not stop the superuser: the writes run as an unprivileged user.
        EXPECT_EXIT(
            {
                if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                    std::_Exit(2);
                std::_Exit(writesAsAPlainWriteWould() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    } else {
        EXPECT_TRUE(writesAsAPlainWriteWould());
    }
    // Without write permission an ordinary user could not delete the folder's contents, and
    // TearDown would fail. The checks above are EXPECTs so that this line is reached even when
    // they fail.
    std::filesystem::permissions(locked, perms(0755), std::filesystem::perm_options::replace);
#endif
}

}  // namespace
