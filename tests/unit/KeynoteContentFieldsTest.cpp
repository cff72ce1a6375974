// The names of the keynote fields a label may show, read as the requests spell them.

#include "Vexal/Commands/KeynoteCommands.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Selector = ACAPI::Keynote::KeynoteManager::AutoTextTokenSelector;

// Runs each spelling through ParseKeynoteContentField and compares the optional it returns: the
// four exact names give their selector, while a change of case, a space at either end, an added
// letter, the empty text and keyToken give nullopt.
TEST(KeynoteContentFieldsTest, OnlyTheExactNamesAreFields)
{
    const struct {
        const char* name;
        std::optional<Selector> selector;
    } cases[] = {
        {"Key", Selector::Key},
        {"Title", Selector::Title},
        {"Description", Selector::Description},
        {"Reference", Selector::Reference},
        {"title", std::nullopt},
        {"KEY", std::nullopt},
        {"Title ", std::nullopt},
        {" Key", std::nullopt},
        {"Titles", std::nullopt},
        {"", std::nullopt},
        {"keyToken", std::nullopt},
    };
    for (const auto& c : cases) {
        // Puts the spelling into the failure message, since the compared selectors do not show it.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseKeynoteContentField(GS::UniString(c.name)), c.selector);
    }
}

}  // namespace
