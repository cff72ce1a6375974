// The attribute framework's readers: type names, attribute references against an in-process
// host, and the fixed-buffer text readers with the kit's truncation beneath them.

#include "AddOnWithHost.hpp"

#include "GSRoot/CH.hpp"
#include "JSONConversion/JSONConversion.hpp"
#include "Vexal/Framework/AttributeReferences.hpp"
#include "Vexal/Framework/TextBufferReaders.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

TEST(AttributeTypeNamesTest, EveryNameAndNothingElse)
{
    // Twelve names have a type, and the five last rows must fall to API_ZombieAttrID. The names
    // are matched exactly and are not those of the API constants: "Line" gives API_LinetypeID,
    // while "LineType" gives nothing.
    const std::pair<const char*, API_AttrTypeID> cases[] = {
        {"Layer", API_LayerID},           {"Line", API_LinetypeID},        {"Fill", API_FilltypeID},
        {"Composite", API_CompWallID},    {"Surface", API_MaterialID},     {"LayerCombination", API_LayerCombID},
        {"ZoneCategory", API_ZoneCatID},  {"Profile", API_ProfileID},      {"PenTable", API_PenTableID},
        {"MEPSystem", API_MEPSystemID},   {"OperationProfile", API_OperationProfileID}, {"BuildingMaterial", API_BuildingMaterialID},
        {"layer", API_ZombieAttrID},      {"Layer ", API_ZombieAttrID},    {"", API_ZombieAttrID},
        {"Zombie", API_ZombieAttrID},     {"LineType", API_ZombieAttrID},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(GetAttributeTypeFromName(GS::UniString(name)), type) << name;
}

class AttributeReferencesTest : public AddOnWithHostTest {};

TEST_F(AttributeReferencesTest, IndicesAndReferencesTurnIntoEachOther)
{
    const HostModel::Attribute* roofs = host->project.attributes.FindByName(API_LayerID, "Roofs");
    ASSERT_NE(roofs, nullptr);
    const API_AttributeIndex index = roofs->record.header.index;
    // The shape both directions agree on: the guid sits one level down, inside "attributeId".
    const GS::ObjectState reference("attributeId", GS::ObjectState("guid", APIGuidToString(roofs->record.header.guid)));

    const GS::Optional<GS::ObjectState> made = CreateAttributeIdObjectState(API_LayerID, index);
    ASSERT_TRUE(made.has_value());
    // Comparing the serialized texts checks the whole object at once, so an additional member
    // would fail the test too.
    EXPECT_EQ(JSON::SerializeObjectState(*made), JSON::SerializeObjectState(reference));
    // Zero, a negative index and one beyond the existing layers all give an empty optional instead
    // of a reference to nothing.
    for (const API_AttributeIndex none : {0, -1, 999})
        EXPECT_FALSE(CreateAttributeIdObjectState(API_LayerID, none).has_value()) << none;
    EXPECT_FALSE(CreateAttributeIdObjectState(API_MaterialID, 99).has_value());

    // The odd start value shows whether the reader wrote to its output. It must be replaced on
    // success and, in the misses below, stay as it is.
    API_AttributeIndex found = -7;
    EXPECT_TRUE(GetAttributeIndexFromObjectState(reference, API_LayerID, found));
    EXPECT_EQ(found, index);
    struct Miss {
        const char* what;
        GS::ObjectState reference;
        API_AttrTypeID type;
    };
    // Each row breaks one condition. In the first the guid is real but belongs to a layer, so
    // looking it up as a surface has to fail; in the second the guid lacks the "attributeId"
    // object around it.
    const Miss misses[] = {
        {"another type", reference, API_MaterialID},
        {"the identifier without its member", GS::ObjectState("guid", APIGuidToString(roofs->record.header.guid)), API_LayerID},
        {"no member at all", GS::ObjectState(), API_LayerID},
        {"an identifier of nothing", GS::ObjectState("attributeId", GS::ObjectState("guid", "11111111-2222-3333-4444-555555555555")), API_LayerID},
    };
    for (const Miss& miss : misses) {
        API_AttributeIndex untouched = -7;
        EXPECT_FALSE(GetAttributeIndexFromObjectState(miss.reference, miss.type, untouched)) << miss.what;
        EXPECT_EQ(untouched, -7) << miss.what;
    }
}

// Reads up to the first null, or to the end of the buffer if there is none, so a missing
// terminator shows up as a wrong text and not as a read past the end.
std::u16string BufferText(const API_UniCharBuffer256& buffer)
{
    return std::u16string(buffer, std::find(std::begin(buffer), std::end(buffer), u'\0'));
}

TEST(TextBufferReadersTest, UnicodeBufferTakesAtMost255UnitsAndNeverHalfACharacter)
{
    const std::u16string clef = u"\U0001D11E";  // two UTF-16 units
    struct Case {
        std::u16string text;
        std::u16string stored;
    };
    // The last two rows lie on either side of the limit. After 254 letters the clef would need
    // units 255 and 256, so it is dropped whole; after 253 it ends exactly at 255 and only the "b"
    // is lost.
    const Case cases[] = {
        {u"Office", u"Office"},
        {std::u16string(255, u'a'), std::u16string(255, u'a')},
        {std::u16string(300, u'a'), std::u16string(255, u'a')},
        {std::u16string(254, u'a') + clef, std::u16string(254, u'a')},
        {std::u16string(253, u'a') + clef + u"b", std::u16string(253, u'a') + clef},
    };
    for (const Case& c : cases) {
        API_UniCharBuffer256 buffer;
        // The filler makes sure that any null found afterwards was written by the reader.
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_TRUE(GetStringFieldAsUniCharBuffer256(GS::ObjectState("code", GS::UniString(c.text)), "code", buffer));
        EXPECT_EQ(BufferText(buffer), c.stored) << c.text.size();
        // The last unit has to be null even after a short text such as "Office", where the
        // terminator behind the text comes much earlier.
        EXPECT_EQ(buffer[255], u'\0');
    }
}

TEST(TextBufferReadersTest, EightBitBufferIsCutBeforeACharacterThatDoesNotFit)
{
    struct Case {
        std::string utf8;
        std::string stored;
    };
    // The limit is 127 bytes plus the null, counted in bytes and not in characters. Two bytes
    // after 126 would make 128, so the text stops at 126; three bytes after 124 make exactly 127
    // and stay.
    const Case cases[] = {
        {"Pens", "Pens"},
        {std::string(127, 'p'), std::string(127, 'p')},
        {std::string(200, 'p'), std::string(127, 'p')},
        {std::string(126, 'p') + "\xC3\xA9", std::string(126, 'p')},
        {std::string(125, 'p') + "\xC3\xA9" + "q", std::string(125, 'p') + "\xC3\xA9"},
        {std::string(124, 'p') + "\xE2\x82\xAC", std::string(124, 'p') + "\xE2\x82\xAC"},
        {std::string(125, 'p') + "\xE2\x82\xAC", std::string(125, 'p')},
    };
    for (const Case& c : cases) {
        char buffer[128];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_TRUE(GetStringFieldAsCharBuffer128(GS::ObjectState("name", c.utf8.c_str()), "name", buffer));
        EXPECT_EQ(std::string(buffer), c.stored) << c.utf8.size();
    }
}

TEST(TextBufferReadersTest, MissingOrNonTextMembersLeaveTheBuffer)
{
    // One member of each wrong kind, and "absent" for a name the object does not have. A number is
    // not converted to text.
    const GS::ObjectState item("number", 5, "object", GS::ObjectState("a", 1));
    for (const char* member : {"number", "object", "absent"}) {
        API_UniCharBuffer256 wide;
        std::fill(std::begin(wide), std::end(wide), u'#');
        char narrow[128];
        std::memset(narrow, '#', sizeof narrow);
        EXPECT_FALSE(GetStringFieldAsUniCharBuffer256(item, member, wide)) << member;
        EXPECT_FALSE(GetStringFieldAsCharBuffer128(item, member, narrow)) << member;
        // On failure not even a terminator is written, so a caller that goes on after false has to
        // have filled the buffer itself.
        EXPECT_TRUE(std::all_of(std::begin(wide), std::end(wide), [](char16_t c) { return c == u'#'; })) << member;
        EXPECT_TRUE(std::all_of(std::begin(narrow), std::end(narrow), [](char c) { return c == '#'; })) << member;
    }
}

TEST(CHTruncateTest, CopiesWholeCharactersAndHandlesDegenerateBuffers)
{
    char buffer[4];
    // The result counts the bytes copied without the terminator, so a buffer of 4 holds at most 3.
    EXPECT_EQ(CHTruncate("abc", buffer, 4), 3);
    EXPECT_STREQ(buffer, "abc");
    // One byte for the letter and three for the sign make 4, one more than fits.
    EXPECT_EQ(CHTruncate("a\xE2\x82\xAC", buffer, 4), 1) << "the euro sign needs three bytes";
    EXPECT_STREQ(buffer, "a");
    // A null source is treated as an empty text, and the buffer is still terminated.
    EXPECT_EQ(CHTruncate(nullptr, buffer, 4), 0);
    EXPECT_STREQ(buffer, "");
    // The call before left a null here, so a visible character is put in to reveal any write.
    buffer[0] = 'x';
    EXPECT_EQ(CHTruncate("abc", buffer, 0), 0);
    EXPECT_EQ(buffer[0], 'x') << "nothing is written into an empty buffer";
}

}  // namespace
