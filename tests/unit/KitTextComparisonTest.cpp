// The kit's name extensions and text comparison, which the project file checks rely on.

#include "GSRoot/UniString.hpp"
#include "IO/Location.hpp"

#include <gtest/gtest.h>

namespace {

// The case of the extension is kept as written: "Harbour.v2.PLA" gives "PLA", so a caller that
// takes both spellings has to fold it.
TEST(NameExtensionTest, TheExtensionIsWhatFollowsTheLastDot)
{
    const struct {
        const char* name;
        const char* extension;
    } cases[] = {
        {"Harbour.pln", "pln"}, {"Harbour.v2.PLA", "PLA"}, {"Harbour.pln.bak", "bak"}, {"Harbour", ""},
        {".pln", ""},  // a name that only starts with a dot has none
        {"Harbour.", ""}, {"Sonne\u2600.pln", "pln"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IO::Name(c.name).GetExtension().ToUtf8(), c.extension) << c.name;
}

TEST(TextCompareTest, CaseInsensitiveComparisonFoldsLettersOfEveryCase)
{
    using Result = GS::UniString::CompareResult;
    // Upper case sorts before lower case when case counts, so "PLN" is Less than "pln". "plo"
    // against "PLN" is Greater both ways: first by 'p' after 'P', and with case folded by 'o'
    // after 'n'.
    const struct {
        const char* a;
        const char* b;
        Result sensitive;
        Result insensitive;
    } cases[] = {
        {"pln", "pln", Result::Equal, Result::Equal},
        {"PLN", "pln", Result::Less, Result::Equal},
        {"Ärger", "ärger", Result::Less, Result::Equal},
        {"ΣΟΦΙΑ", "σοφια", Result::Less, Result::Equal},
        {"ДОМ", "дом", Result::Less, Result::Equal},
        {"pl", "pln", Result::Less, Result::Less},
        {"plo", "PLN", Result::Greater, Result::Greater},
        {"", "", Result::Equal, Result::Equal},
    };
    for (const auto& c : cases) {
        // The literals hold UTF-8 bytes, so the encoding is named for the Greek, Cyrillic and
        // umlaut rows to be read as letters.
        const GS::UniString a(c.a, CC_UTF8);
        const GS::UniString b(c.b, CC_UTF8);
        EXPECT_EQ(a.Compare(b), c.sensitive) << c.a << " " << c.b;
        EXPECT_EQ(a.Compare(b, GS::UniString::CaseInsensitive), c.insensitive) << c.a << " " << c.b;
    }
}

}  // namespace
