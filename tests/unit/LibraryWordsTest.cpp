// The words of library kinds and library part types, the types a registration takes, and the main
// identifier read from a part's own identifier text.

#include "Vexal/Commands/LibraryCommands.hpp"
#include "Vexal/Framework/ElementDetailWriters.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LibraryWordsTest, KindsAndPartTypesByTheHostsNumbers)
{
    const struct {
        Int32 value;
        const char* kind;
        const char* partType;
    } cases[] = {
        {-1, "", "Unknown"},         {0, "Undefined", "Unknown"},         {1, "LocalLibrary", "Spec"},
        {3, "BuiltInLibrary", "Door"}, {7, "ServerLibrary", "Property"},     {8, "", "PlanSign"},
        {11, "", "Picture"},         {14, "", "OpeningSymbol"},           {15, "", "Unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(LibraryKindName(c.value).ToUtf8(), c.kind);
        EXPECT_EQ(LibraryPartTypeName(c.value).ToUtf8(), c.partType);
    }
}

TEST(LibraryWordsTest, RegistrationTakesEveryNamedTypeButSpecAndReadsPictAsPicture)
{
    const struct {
        const char* word;
        std::optional<API_LibTypeID> type;
    } cases[] = {
        {"Pict", APILib_PictID},   {"Picture", APILib_PictID}, {"Window", APILib_WindowID},
        {"OpeningSymbol", APILib_OpeningSymbolID},             {"Spec", std::nullopt},
        {"Unknown", std::nullopt}, {"door", std::nullopt},     {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(LibraryPartTypeToRegister(GS::UniString(c.word)), c.type);
    }
}

TEST(LibraryWordsTest, OnlyAWholeIdentifierPairGivesTheMainIdentifier)
{
    const std::string main = "{8A39B29F-A4A4-5C84-BF74-60EABD69861B}";
    const std::string revision = "{973D2B44-12E2-565D-AAF9-D1F440D332AB}";
    const struct {
        std::string text;
        bool read;
    } cases[] = {
        {main + "-" + revision, true},
        {" \t " + main + "-" + revision, true},  // blanks and tabs before the brace
        {main, false},                           // no revision
        {main + "-", false},
        {main + revision, false},                // no hyphen
        {"{8A39B29F-A4A4-5C84-BF74-60EABD69861}-" + revision, false},  // a main identifier that does not read
        {main + "-{not a guid}", false},
        {"\n" + main + "-" + revision, false},   // only blanks and tabs are skipped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const API_Guid read = ParseGuidPair(c.text.c_str()).first;
        EXPECT_EQ(APIGuidToString(read).ToUtf8(), c.read ? "8A39B29F-A4A4-5C84-BF74-60EABD69861B" : "00000000-0000-0000-0000-000000000000");
    }
}

}  // namespace
