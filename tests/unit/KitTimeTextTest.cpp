// The kit's time text, which answers carry for revision times: one fixed UTC format.

#include "GSRoot/Time.hpp"

#include <gtest/gtest.h>

namespace {

TEST(TimeTextTest, SecondsSinceTheEpochReadAsUtcDateAndTime)
{
    const struct {
        GSTime time;
        const char* text;
    } cases[] = {
        {0, "1970-01-01 00:00:00"},
        {951782400, "2000-02-29 00:00:00"},  // a leap day of a century year
        {1709251199, "2024-02-29 23:59:59"},  // the last second of a day
        {1735689600, "2025-01-01 00:00:00"},
        {4294967295u, "2106-02-07 06:28:15"},  // the last time the 32 bits hold
    };
    for (const auto& c : cases)
        EXPECT_EQ(TIGetTimeString(c.time, 0).ToUtf8(), c.text) << c.time;
}

}  // namespace
