// The host kit: value trees, texts, identifiers, tables, handles, JSON conversion, resources.

#include "GSRoot/Guid.hpp"
#include "GSRoot/HashTable.hpp"
#include "GSRoot/MemoryHandles.hpp"
#include "GSRoot/ObjectState.hpp"
#include "GSRoot/Thread.hpp"
#include "GSRoot/UniString.hpp"
#include "JSONConversion/JSONConversion.hpp"
#include "JSONConversion/NlohmannBridge.hpp"
#include "RS/Resources.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Exercises the host kit on small inputs built in memory and compares the results with literals or
// with a second route to the same answer, such as the JSON library's own dump or a sort by text.
// The tests make their own objects and can run in any order; the live handle count is shared
// beyond a test, so it is measured against a starting value. Where a failed read must leave its
// output alone, the output is preset to something recognizable and looked at afterwards. Handles
// and the resource module are released by the test that obtained them.
TEST(ObjectStateTest, KeepsInsertionOrderAndReplacesInPlace)
{
    GS::ObjectState state("success", true, "count", 3);
    state.Add("name", GS::UniString("A"));
    state.Add("count", 4);
    const auto names = state.GetFieldNames();
    ASSERT_EQ(names.GetSize(), 3u);
    EXPECT_EQ(names[0], GS::String("success"));
    EXPECT_EQ(names[1], GS::String("count"));
    EXPECT_EQ(names[2], GS::String("name"));
    Int32 count = 0;
    EXPECT_TRUE(state.Get("count", count));
    EXPECT_EQ(count, 4);

    // A name given twice among the pairs keeps its first place and takes its last value.
    const GS::ObjectState repeated("a", 1, "b", 2, "a", 3, "b", 4, "c", 5);
    ASSERT_EQ(repeated.GetSize(), 3u);
    EXPECT_EQ(repeated.GetMembers()[0].first, GS::String("a"));
    EXPECT_EQ(repeated.GetMembers()[1].first, GS::String("b"));
    EXPECT_EQ(repeated.GetMembers()[0].second.GetInteger(), 3);
    EXPECT_EQ(repeated.GetMembers()[1].second.GetInteger(), 4);
}

// Past a few members the names are found through an index: adds, replaces, removals and copies
// keep finding every member where it is, in the order it was added.
TEST(ObjectStateTest, LargeObjectsFindEveryMemberAfterChanges)
{
    constexpr int kMembers = 40;
    GS::ObjectState state;
    for (int i = 0; i < kMembers; ++i)
        state.Add(GS::String("m" + std::to_string(i)), i);
    state.Add("m3", 300);    // replaced in place
    state.Add("m30", 3000);  // after the index was made
    EXPECT_TRUE(state.Remove("m10"));
    EXPECT_FALSE(state.Remove("m10"));
    state.Add("m10", 1000);  // back, at the end
    GS::ObjectState copy = state;
    GS::ObjectState assigned;
    // Assigned from the copy rather than from state, so this object has been through both copy
    // construction and assignment when it is checked.
    assigned = copy;
    copy.Add("m0", -1);  // the copies are apart

    // Both objects are checked after copy changed its m0, so finding 0 there shows that they share
    // no members with it.
    for (const GS::ObjectState* object : {&state, &assigned}) {
        ASSERT_EQ(object->GetSize(), static_cast<USize>(kMembers));
        EXPECT_EQ(object->GetMembers().back().first, GS::String("m10"));
        // Removing m10 moved m11 from position 11 to 10, and the new m10 went to the back. An
        // index still holding the old positions would answer with a neighbour's value.
        EXPECT_EQ(object->GetMembers()[10].first, GS::String("m11"));
        for (int i = 0; i < kMembers; ++i) {
            const int expected = i == 3 ? 300 : i == 30 ? 3000 : i == 10 ? 1000 : i;
            // No member holds -2, so a read that reports success without writing fails the
            // comparison below.
            Int32 value = -2;
            EXPECT_TRUE(object->Get(GS::String("m" + std::to_string(i)), value)) << i;
            EXPECT_EQ(value, expected) << i;
        }
        // The names run from m0 to m39, which makes m40 the first one not added.
        EXPECT_FALSE(object->Contains("m40"));
    }
    Int32 first = 0;
    EXPECT_TRUE(copy.Get("m0", first));
    EXPECT_EQ(first, -1);
}

// Every typed read of a missing or mistyped member answers false and leaves the output alone.
TEST(ObjectStateTest, TypedReadsLeaveTheOutputUnchangedOnMismatch)
{
    GS::ObjectState state;
    state.Add("integer", 7);
    state.Add("double", 2.5);
    state.Add("text", "seven");
    state.Add("flag", true);
    // 2 to the power 40 is 1099511627776, beyond the Int32 maximum of 2147483647 but exact as a
    // double, so the Int32 read must fail and the double read succeed.
    state.Add("huge", Int64(1) << 40);
    state.Add("object", GS::ObjectState("a", 1));

    // One row per member name, with a flag for each output type telling whether the read must
    // succeed. An integer may be read as a double, but a double is not cut down to an integer.
    struct Case {
        const char* member;
        bool readsInt32, readsDouble, readsText, readsBool, readsObject;
    };
    const Case cases[] = {
        {"integer", true, true, false, false, false},  {"double", false, true, false, false, false},
        {"text", false, false, true, false, false},    {"flag", false, false, false, true, false},
        {"huge", false, true, false, false, false},    {"object", false, false, false, false, true},
        {"missing", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        Int32 i = -99;
        double d = -99.0;
        GS::UniString t("unchanged");
        bool b = false;
        GS::ObjectState o("keep", 1);
        // The type of the output variable picks the typed read, so the same member is tried as
        // five types.
        EXPECT_EQ(state.Get(c.member, i), c.readsInt32);
        EXPECT_EQ(state.Get(c.member, d), c.readsDouble);
        EXPECT_EQ(state.Get(c.member, t), c.readsText);
        EXPECT_EQ(state.Get(c.member, b), c.readsBool);
        EXPECT_EQ(state.Get(c.member, o), c.readsObject);
        // The preset value is checked after refused reads alone, because a successful read has
        // replaced it.
        if (!c.readsInt32) {
            EXPECT_EQ(i, -99);
        }
        if (!c.readsDouble) {
            EXPECT_EQ(d, -99.0);
        }
        if (!c.readsText) {
            EXPECT_EQ(t, GS::UniString("unchanged"));
        }
        if (!c.readsObject) {
            EXPECT_TRUE(o.Contains("keep"));
        }
    }
}

// A list is read into a typed array as a whole or refused as a whole: two objects come back as two
// items, while a list holding a text is refused as numbers and leaves the output array at its one
// item.
TEST(ObjectStateTest, ArraysReadOnlyWhenEveryItemHasTheType)
{
    GS::ObjectState state;
    // AddList hands back a callable, and calling it appends an item to the list stored under this
    // name.
    const auto add = state.AddList<GS::ObjectState>("items");
    add(GS::ObjectState("x", 1));
    add(GS::ObjectState("x", 2));
    state.Add("mixed", GS::Array<GS::UniString>{GS::UniString("a")});
    GS::Array<GS::ObjectState> items;
    ASSERT_TRUE(state.Get("items", items));
    ASSERT_EQ(items.GetSize(), 2u);
    Int32 x = 0;
    EXPECT_TRUE(items[1].Get("x", x));
    EXPECT_EQ(x, 2);
    GS::Array<Int32> numbers{5};
    EXPECT_FALSE(state.Get("mixed", numbers));
    EXPECT_EQ(numbers.GetSize(), 1u);
}

// Length and indexing count UTF-16 units, not characters: one for A, one for é and two for
// U+1F31E, four in all. The unit at index 2 is the high surrogate, 0xD800 + (0xF31E >> 10) =
// 0xD83C.
TEST(UniStringTest, KeepsUtf16UnitsAndConvertsBothCodes)
{
    const char* text = "A\xC3\xA9\xF0\x9F\x8C\x9E";  // "Aé" and U+1F31E, a surrogate pair in UTF-16
    const GS::UniString unicode(text, CC_UTF8);
    EXPECT_EQ(unicode.GetLength(), 4u);
    EXPECT_EQ(unicode[2], 0xD83C);
    EXPECT_EQ(unicode.ToCStr(CC_UTF8), text);
    // CC_Default means UTF-8 in this kit, so both codes must give the same bytes and read the same
    // text.
    EXPECT_EQ(unicode.ToCStr(CC_Default), text);
    EXPECT_EQ(GS::UniString(text, CC_Default), unicode);
}

TEST(UniStringTest, MalformedInputBecomesReplacementCharacters)
{
    EXPECT_EQ(GS::UniString("a\xFF" "b", CC_UTF8).ToU16String(), u"a\uFFFDb");
    EXPECT_EQ(GS::UniString("\xC3", CC_UTF8).ToU16String(), u"\uFFFD");
    // These three bytes are an overlong spelling of the slash, U+002F. The whole sequence gives
    // one replacement character, not one per byte.
    EXPECT_EQ(GS::UniString("\xE0\x80\xAF", CC_UTF8).GetLength(), 1u) << "overlong forms are refused";
    const std::u16string loneSurrogate = {u'x', char16_t(0xD800)};
    EXPECT_EQ(GS::UniString(loneSurrogate).ToUtf8(), "x\xEF\xBF\xBD");
}

// A copy into a fixed buffer is cut before a character that no longer fits, never inside it.
TEST(UniStringTest, CopyToCharBufferNeverSplitsACharacter)
{
    // The buffer size includes the closing zero. With size 3, "a" and the zero leave one byte, too
    // few for the two of é, so the text ends after "a". The four-byte character does not fit size
    // 4 either, and the "b" behind it is not copied in its place.
    struct Case {
        const char* text;
        USize bufferSize;
        const char* expected;
    };
    const Case cases[] = {
        {"abc", 4, "abc"},
        {"abcd", 4, "abc"},
        {"a\xC3\xA9", 3, "a"},
        {"a\xC3\xA9", 4, "a\xC3\xA9"},
        {"\xF0\x9F\x8C\x9E" "b", 4, ""},
        {"xyz", 1, ""},
    };
    for (const Case& c : cases) {
        // Larger than the biggest size in the table, so the byte just past the stated size can be
        // inspected without leaving the array.
        char buffer[8];
        std::memset(buffer, 'Z', sizeof buffer);
        GS::UniString(c.text, CC_UTF8).CopyToCharBuffer(buffer, c.bufferSize, CC_UTF8);
        EXPECT_STREQ(buffer, c.expected) << c.text << " into " << c.bufferSize;
        EXPECT_EQ(buffer[c.bufferSize], 'Z') << "nothing written past the buffer";
    }
}

// Braces are accepted as a pair and dropped from the text. Missing hyphens, a digit outside
// hexadecimal, a lone opening brace or an empty text give the null Guid rather than a partly read
// one.
TEST(GuidTest, TextFormIsUpperCaseAndAnyCaseIsRead)
{
    const GS::Guid guid("{108bf235-887d-47b0-93af-9a68ea5bcd4e}");
    EXPECT_EQ(guid.ToString(), GS::String("108BF235-887D-47B0-93AF-9A68EA5BCD4E"));
    EXPECT_EQ(GS::Guid("0000000a-000b-000c-0d0e-0f0000000001").ToString(), GS::String("0000000A-000B-000C-0D0E-0F0000000001"))
        << "every field keeps its leading zeros";
    EXPECT_EQ(GS::Guid("108BF235-887D-47B0-93AF-9A68EA5BCD4E"), guid);
    for (const char* bad : {"", "108BF235887D47B093AF9A68EA5BCD4E", "108BF235-887D-47B0-93AF-9A68EA5BCD4G",
                            "{108BF235-887D-47B0-93AF-9A68EA5BCD4E"}) {
        EXPECT_TRUE(GS::Guid(bad).IsNull()) << bad;
    }
}

// The texts have one length and upper-case digits, so their order is that of the hex digits from
// the left. Comparing raw little-endian memory would break this: a first field of 00000100 would
// sort before 00000001.
TEST(GuidTest, OrderingAgreesWithTextOrder)
{
    std::vector<GS::Guid> guids;
    for (int i = 0; i < 200; ++i)
        guids.push_back(GS::Guid::Generate());
    std::vector<GS::Guid> byValue = guids;
    std::sort(byValue.begin(), byValue.end());
    std::vector<GS::Guid> byText = guids;
    std::sort(byText.begin(), byText.end(), [](const GS::Guid& a, const GS::Guid& b) {
        return a.ToString().ToStdString() < b.ToString().ToStdString();
    });
    EXPECT_EQ(byValue, byText);
}

// Put on an existing key changes the value without moving the entry, and Delete closes the gap
// without reordering the rest: c, a, b, d becomes c1, b2, d1.
TEST(HashTableTest, IteratesInInsertionOrderAfterChanges)
{
    GS::HashTable<GS::UniString, Int32> table;
    for (const char* key : {"c", "a", "b", "d"})
        table.Add(GS::UniString(key), 1);
    EXPECT_FALSE(table.Add(GS::UniString("a"), 9)) << "an existing key is not added twice";
    table.Put(GS::UniString("b"), 2);
    table.Delete(GS::UniString("a"));
    std::string order;
    for (const auto& [key, value] : table)
        order += key.ToUtf8() + std::to_string(value);
    EXPECT_EQ(order, "c1b2d1");
    Int32 value = 0;
    EXPECT_TRUE(table.Get(GS::UniString("d"), &value));
    EXPECT_FALSE(table.Get(GS::UniString("a"), &value));
}

TEST(MemoryHandleTest, LiveCountFollowsAllocations)
{
    // Other code may hold handles already, so the checks below compare with this count instead of
    // zero.
    const Int64 before = BMGetLiveHandleCount();
    GSHandle handle = BMAllocateHandle(4, ALLOCATE_CLEAR, 0);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ((*handle)[3], 0);
    std::memcpy(*handle, "abcd", 4);
    // The returned handle replaces the old variable. The first four bytes must survive the growth,
    // and the block still counts as one live handle.
    handle = BMReallocHandle(handle, 100, 0, 0);
    EXPECT_EQ(BMGetHandleSize(handle), 100);
    EXPECT_EQ(std::string(*handle, 4), "abcd");
    EXPECT_EQ(BMGetLiveHandleCount(), before + 1);
    // Takes the address of the variable so that it can set it to null as well as free the block.
    BMKillHandle(&handle);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(BMGetLiveHandleCount(), before);
}

// The spelling decides the kind: 1 is an integer and 1.0 a double, and each is written back as it
// was. 18446744073709551615 is above the Int64 maximum of 9223372036854775807, so it becomes a
// double and is written rounded.
TEST(JsonConversionTest, KeepsIntegersDoublesAndOrderApart)
{
    GS::ObjectState state;
    std::string error;
    ASSERT_TRUE(JSON::ParseObjectState(R"({"z": 1, "a": 1.0, "big": 18446744073709551615, "t": "x", "n": null})", state, &error))
        << error;
    EXPECT_EQ(state.GetValue("z")->GetType(), GS::ObjectStateValue::Type::Integer);
    EXPECT_EQ(state.GetValue("a")->GetType(), GS::ObjectStateValue::Type::Double);
    EXPECT_EQ(state.GetValue("big")->GetType(), GS::ObjectStateValue::Type::Double);
    EXPECT_EQ(state.GetValue("n")->GetType(), GS::ObjectStateValue::Type::Null);
    EXPECT_EQ(JSON::SerializeObjectState(state), R"({"z":1,"a":1.0,"big":1.8446744073709552e+19,"t":"x","n":null})");
}

// The compact text is written without a JSON document in between; every byte stays what the
// JSON library writes for the same tree.
TEST(JsonConversionTest, CompactTextIsTheJsonLibrarysText)
{
    const std::u16string controls = {u'a', 0, u'\b', u'\t', u'\n', 0x0B, u'\f', u'\r', 0x1F, 0x7F, u'"', u'\\', u'/'};
    const std::u16string nonAscii = {u'\u00e9', u'\u20ac', 0xD83D, 0xDE00};
    const std::u16string loneSurrogate = {u'x', 0xD800, u'y'};
    GS::ObjectState inner("empty", GS::ObjectState(), "list", GS::ObjectStateValue(std::vector<GS::ObjectStateValue>{}));
    GS::ObjectState state;
    state.Add("controls", GS::UniString(controls));
    state.Add("nonAscii", GS::UniString(nonAscii));
    state.Add("lone", GS::UniString(loneSurrogate));
    state.Add("name \"quoted\"\t\\", 1);
    state.Add("n\xc3\xa4me", true);
    // The edges of number writing: both Int64 limits, negative zero, the smallest positive double
    // 5e-324, and infinity and NaN, which JSON cannot spell and the library writes as null.
    state.Add("numbers", GS::ObjectStateValue(std::vector<GS::ObjectStateValue>{
                             Int64(0), std::numeric_limits<Int64>::min(), std::numeric_limits<Int64>::max(), 0.1, -0.0,
                             1e300, 5e-324, 3.0, 1.0 / 3.0, std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(), GS::ObjectStateValue()}));
    state.Add("inner", inner);
    state.Add("deep", GS::ObjectStateValue(std::vector<GS::ObjectStateValue>{GS::ObjectState("x", false), inner}));
    // Names are looked at eight characters at a time: a character to escape in each place of a
    // word and of the tail.
    for (const std::string special : {"\"", "\\", "\x01", "\x1f", "\x7f", " ", "~", "\xc3\xa4"}) {
        // Places 0 and 7 are the ends of the first word, 8 and 15 those of the second, 16 and 19
        // those of the four-letter tail. The special text replaces one letter, so the names stay
        // distinct from each other.
        for (const std::size_t at : {0, 7, 8, 15, 16, 19}) {
            const std::string letters = "abcdefghijklmnopqrst";
            state.Add(letters.substr(0, at) + special + letters.substr(at + 1), Int32(at));
        }
    }
    // Names of exactly 8 and 16 bytes fill whole words and leave no tail.
    state.Add("exactly8", 8);
    state.Add("sixteen-letters!", 16);

    // An indent of -1 asks for compact text, false keeps non-ASCII characters unescaped, and the
    // replace handler puts U+FFFD for malformed UTF-8 where the default would throw.
    const std::string expected = JSON::ToJson(state).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    EXPECT_EQ(JSON::SerializeObjectState(state), expected);
    std::string appended = "prefix";
    JSON::AppendCompactText(state, appended);
    EXPECT_EQ(appended, "prefix" + expected);
    EXPECT_EQ(JSON::SerializeObjectState(GS::ObjectState()), "{}");
}

// A refused text must set the error and leave the state as it was. The error is cleared before
// each parse so that a message from the previous text cannot satisfy the check.
TEST(JsonConversionTest, RefusesWhatIsNotAnObjectOrTooDeep)
{
    GS::ObjectState state("kept", 1);
    std::string error;
    for (const std::string& text : {std::string("[1]"), std::string("{\"a\":"), std::string("\"text\""),
                                    std::string(600, '[') + std::string(600, ']'),
                                    "{\"a\":" + std::string(600, '[') + std::string(600, ']') + "}"}) {
        error.clear();
        EXPECT_FALSE(JSON::ParseObjectState(text, state, &error)) << text.substr(0, 20);
        EXPECT_FALSE(error.empty());
    }
    EXPECT_TRUE(state.Contains("kept"));
    // The object and its 400 arrays make 401 levels, which must pass, while the same shape with
    // 600 arrays was refused above.
    const std::string deepButAllowed = "{\"a\":" + std::string(400, '[') + std::string(400, ']') + "}";
    EXPECT_TRUE(JSON::ParseObjectState(deepButAllowed, state, &error)) << error;
}

// Builds a resource image by hand: a header, then per resource its type, id, byte count and bytes.
// Numbers go in with the machine's own byte order, as they lie in memory.
std::string ResourceImage()
{
    auto u32 = [](UInt32 v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    // The length 15 is given because the constructor would otherwise stop at the first zero: 6
    // bytes for "Title" and 9 for "Item one", closing zeros included.
    const std::string texts = std::string("Title\0Item one\0", 15);
    const std::string strings = u32(static_cast<UInt32>(texts.size())) + texts;
    const std::string file = u32(3) + "abc" + std::string(1, '\0');
    std::string image = "ORSC" + u32(1) + u32(2);
    image += u32(MakeFourCharCode("STRS")) + u32(7) + u32(static_cast<UInt32>(strings.size())) + strings;
    // Pads to a multiple of four without counting the padding in the stated size: 4 + 15 = 19
    // bytes need (4 - 3) % 4 = 1 more. The outer remainder turns 4 into 0 for sizes that already
    // fit.
    image += std::string((4 - strings.size() % 4) % 4, '\0');
    image += u32(MakeFourCharCode("FILE")) + u32(9) + u32(static_cast<UInt32>(file.size())) + file;
    return image;
}

TEST(ResourceTest, ReadsIndexedStringsAndRawResources)
{
    const std::string image = ResourceImage();
    GSResModule module = RSOpenModuleFromImage(image.data(), static_cast<USize>(image.size()));
    ASSERT_NE(module, nullptr);
    GS::UniString text("unchanged");
    // String indices start at 1, so 2 is the last string here and 3 is past the end.
    EXPECT_TRUE(RSGetIndString_ParamAdapter(&text, 7, 2, module));
    EXPECT_EQ(text.ToUtf8(), "Item one");
    EXPECT_FALSE(RSGetIndString_ParamAdapter(&text, 7, 3, module));
    EXPECT_FALSE(RSGetIndString_ParamAdapter(&text, 8, 1, module));
    EXPECT_EQ(text.ToUtf8(), "Item one");
    GSHandle handle = RSLoadResource_ParamAdapter(MakeFourCharCode("FILE"), module, 9);
    ASSERT_NE(handle, nullptr);
    // The raw resource comes back whole, with its leading count: 4 + 3 + 1 = 8 bytes.
    EXPECT_EQ(BMGetHandleSize(handle), 8);
    BMKillHandle(&handle);
    EXPECT_EQ(RSLoadResource_ParamAdapter(MakeFourCharCode("FILE"), module, 10), nullptr);
    RSCloseModule(module);
    // Twenty bytes hold the 12-byte header and the first resource's type and id, so the cut falls
    // just before its byte count.
    EXPECT_EQ(RSOpenModuleFromImage(image.data(), 20), nullptr) << "a cut image is refused";
}

TEST(ThreadTest, RunsItsBodyUnderItsName)
{
    GS::UniString seenName;
    GS::Thread thread([&seenName] { seenName = GS::Thread::GetCurrentName(); }, GS::UniString("ElementNotifications"));
    ASSERT_TRUE(thread.Start());
    // The body writes seenName through a reference, so the read below has to wait for Join;
    // without it the two threads would race on the string.
    thread.Join();
    EXPECT_EQ(seenName.ToUtf8(), "ElementNotifications");
    EXPECT_FALSE(thread.IsAlive());
    EXPECT_FALSE(GS::Thread().Start()) << "an empty thread object has nothing to run";
}

}  // namespace
