// The own family's answers, readers and fixed-buffer text copies.

#include "Src/OwnCommand/OwnReaders.hpp"
#include "Src/OwnCommand/OwnResults.hpp"

#include "JSONConversion/JSONConversion.hpp"

#include <gtest/gtest.h>

namespace {

// Comparing the serialized text pins the order of the fields as well as their values, and an extra
// field would fail too. The code is written as a signed 32-bit number: 0x81060068 is 2164654184
// unsigned, and less 4294967296 that gives -2130313112.
TEST(OwnResultsTest, FailureHasExactlySuccessAndErrorWithMessageThenCode)
{
    EXPECT_EQ(JSON::SerializeObjectState(Ombravo::MakeErrorResult(GS::UniString("Nope."), static_cast<GSErrCode>(0x81060068))),
              R"({"success":false,"error":{"message":"Nope.","code":-2130313112}})");
    EXPECT_EQ(JSON::SerializeObjectState(Ombravo::MakeSuccessResult()), R"({"success":true})");
}

TEST(OwnReadersTest, ColourChannelsAreFractions)
{
    // A failed read has two forms. An object with missing, non-numeric or out-of-range channels
    // gives a message naming the field, while an absent field or one that is no object gives an
    // empty message.
    struct Case {
        const char* json;
        bool read;
        const char* message;
    };
    const Case cases[] = {
        {R"({"c": {"red": 1, "green": 0.5, "blue": 0}})", true, ""},
        {R"({"c": {"red": 0.0, "green": 1.0, "blue": 1}})", true, ""},
        {R"({"c": {"red": 255, "green": 0, "blue": 0}})", false, "c takes 0 to 1 for each channel, not 0 to 255."},
        {R"({"c": {"red": -0.1, "green": 0, "blue": 0}})", false, "c takes 0 to 1 for each channel, not 0 to 255."},
        {R"({"c": {"red": 1}})", false, "c needs all three of red, green and blue."},
        {R"({"c": {"red": 1, "green": "0", "blue": 0}})", false, "c needs all three of red, green and blue."},
        {R"({"c": 3})", false, ""},
        {R"({})", false, ""},
    };
    for (const Case& c : cases) {
        GS::ObjectState parameters;
        ASSERT_TRUE(JSON::ParseObjectState(c.json, parameters));
        // No case contains 0.25, so finding it afterwards proves that nothing was written.
        API_RGBColor colour{0.25, 0.25, 0.25};
        GS::UniString message;
        EXPECT_EQ(Ombravo::ReadColorField(parameters, "c", colour, message), c.read) << c.json;
        EXPECT_EQ(message.ToUtf8(), c.message) << c.json;
        // The case with only red set to 1 matters here: red must not be stored before green and
        // blue have been read as well.
        if (!c.read) {
            EXPECT_EQ(colour.f_red, 0.25) << "an unread colour is left as it was";
        }
    }
}

TEST(OwnReadersTest, ShortFieldKeepsTheLow16Bits)
{
    // 70000 does not fit in 16 bits and is wrapped, not refused: 70000 - 65536 leaves 4464. A text
    // is refused even when it spells a number.
    GS::ObjectState parameters("wide", 70000, "negative", -2, "text", "5");
    Int16 value = 9;
    EXPECT_TRUE(Ombravo::ReadShortField(parameters, "wide", value));
    EXPECT_EQ(value, static_cast<Int16>(70000 & 0xFFFF));
    EXPECT_TRUE(Ombravo::ReadShortField(parameters, "negative", value));
    EXPECT_EQ(value, -2);
    // The value is reset because the reads above changed it; after both failed reads it must still
    // be 9.
    value = 9;
    EXPECT_FALSE(Ombravo::ReadShortField(parameters, "text", value));
    EXPECT_FALSE(Ombravo::ReadShortField(parameters, "absent", value));
    EXPECT_EQ(value, 9);
    Int32 integer = 4;
    // A fraction is refused and not truncated to 1.
    EXPECT_FALSE(Ombravo::ReadIntField(GS::ObjectState("x", 1.5), "x", integer));
    EXPECT_EQ(integer, 4);
}

TEST(OwnReadersTest, LongNamesAreCutToTheFixedFields)
{
    // Each of these characters takes two bytes in UTF-8 but one unit in UTF-16, so the two fixed
    // fields cut the same name at different places. A 128th character would need 256 bytes, and
    // half a character must not be left at the end.
    const GS::UniString longName(std::u16string(300, u'\u00E9'));
    API_Attr_Head header{};
    GS::UniString keeper;
    Ombravo::SetAttributeHeaderName(longName, header, keeper);
    EXPECT_EQ(std::strlen(header.name), 254u) << "127 two-byte characters fit in 255 bytes";
    // The header only points to the keeper, which holds the full uncut name, so the keeper has to
    // outlive any use of the header.
    EXPECT_EQ(header.uniStringNamePtr, &keeper);
    EXPECT_EQ(keeper, longName);

    API_UniCharBuffer256 buffer;
    // With no zero in the buffer beforehand, the text read back ends after 255 characters only if
    // the copy writes its own terminator.
    std::fill(std::begin(buffer), std::end(buffer), u'x');
    Ombravo::CopyToUniCharBuffer(longName, buffer);
    EXPECT_EQ(std::u16string(buffer), std::u16string(255, u'\u00E9'));
}

}  // namespace
