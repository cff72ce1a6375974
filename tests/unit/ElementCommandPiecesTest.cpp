// The name tables of the element commands: filter names and their host bits, solid operation
// names and codes, and solid link flags, each compared exactly.

#include "Vexal/Commands/ElementCommands.hpp"
#include "Vexal/Commands/SolidElementOperationCommands.hpp"

#include <gtest/gtest.h>

namespace {

// The lookup answers 0 for a name it does not know, which is also the answer for
// "IncludeSubElemObjects", so a caller cannot tell the two apart by the result. Case and trailing
// blanks count.
TEST(ElementFilterNamesTest, EachNameIsItsHostBitAndNothingElseIsABit)
{
    // The bits do not follow from a name's place in the list: 0x100 is left out between
    // "InCroppedView" (0x80) and "HasAccessRight" (0x200).
    const std::pair<const char*, UInt32> names[] = {
        {"IsEditable", 0x1},           {"IsVisibleByLayer", 0x2},        {"OnActualFloor", 0x4},
        {"IsVisibleIn3D", 0x8},        {"InMyWorkspace", 0x10},          {"IsIndependent", 0x20},
        {"OnActualLayout", 0x40},      {"InCroppedView", 0x80},          {"HasAccessRight", 0x200},
        {"IsVisibleByRenovation", 0x400}, {"IsOverriddenByRenovation", 0x800}, {"IsVisibleByStructureDisplay", 0x1000},
        {"IncludeSubElemObjects", 0},  {"iseditable", 0},                {"IsEditable ", 0}, {"", 0},
    };
    for (const auto& [name, bit] : names)
        EXPECT_EQ(GetElementFilterFlagFromName(GS::UniString(name)), bit) << name;
}

TEST(SolidOperationNamesTest, NamesAndCodesGoBothWaysAndAnythingElseIsASubtraction)
{
    const std::pair<const char*, GSType> operations[] = {
        {"Subtraction", MakeFourCharCode("SSUB")},          {"SubtractionUpwards", MakeFourCharCode("SSUU")},
        {"SubtractionDownwards", MakeFourCharCode("SSUD")}, {"Intersection", MakeFourCharCode("SINT")},
        {"Addition", MakeFourCharCode("SADD")},
    };
    for (const auto& [name, code] : operations) {
        EXPECT_EQ(SolidOperationFromString(GS::UniString(name)), code) << name;
        EXPECT_EQ(SolidOperationToString(code).ToUtf8(), name);
    }
    // "addition" differs from a known name by its first letter alone and still gives SSUB, not
    // SADD.
    for (const char* other : {"addition", "Union", ""})
        EXPECT_EQ(SolidOperationFromString(GS::UniString(other)), MakeFourCharCode("SSUB")) << other;
    EXPECT_EQ(SolidOperationToString(MakeFourCharCode("XXXX")).ToUtf8(), "Subtraction");
}

TEST(SolidLinkFlagsTest, PresentTrueMembersAreBitsAndBothAreWrittenBack)
{
    // The two members stand for 0x1 and 0x4, so both together give 0x5. A member counts when it
    // holds a Boolean true; the integer 1 sets no bit.
    const struct {
        GS::ObjectState flags;
        UInt32 bits;
    } cases[] = {
        {GS::ObjectState("inheritOperatorAttributes", true, "skipPolygonHoles", false), 0x1},
        {GS::ObjectState("inheritOperatorAttributes", true, "skipPolygonHoles", true), 0x5},
        {GS::ObjectState("skipPolygonHoles", true), 0x4},
        {GS::ObjectState("inheritOperatorAttributes", 1), 0},
        {GS::ObjectState(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadSolidLinkFlags(c.flags), c.bits);
    EXPECT_EQ(WriteSolidLinkFlags(0x4), GS::ObjectState("inheritOperatorAttributes", false, "skipPolygonHoles", true));
    // 0x2 belongs to neither member, so it is dropped, and both members are still written out as
    // false.
    EXPECT_EQ(WriteSolidLinkFlags(0x2), GS::ObjectState("inheritOperatorAttributes", false, "skipPolygonHoles", false));
}

}  // namespace

TEST(OpeningAnchorHeightTest, TheRowOfTheAnchorDecidesTheShareOfTheHeight)
{
    // The expected values follow anchor / 3 with a height of 2.0: 0 to 2 give the full 2.0, 3 to 5
    // half of it, 6 to 8 nothing. Anchors outside 0 to 8 also give 0.0.
    const struct {
        Int32 anchor;
        double expected;
    } cases[] = {{0, 2.0}, {1, 2.0}, {2, 2.0}, {3, 1.0}, {4, 1.0}, {5, 1.0}, {6, 0.0}, {7, 0.0}, {8, 0.0}, {-1, 0.0}, {9, 0.0}};
    for (const auto& c : cases)
        EXPECT_EQ(OpeningAnchorHeight(c.anchor, 2.0), c.expected) << "anchor " << c.anchor;
}
