/*
 * Splits the count of seconds into a calendar day and the rest of that day, then prints both;
 * 86461 gives "1970-01-02 00:01:01".
 */
#include "GSRoot/Time.hpp"

#include <chrono>
#include <cstdio>

GS::UniString TIGetTimeString(GSTime time, UInt32 /*flags*/)
{
    using namespace std::chrono;
    const sys_seconds moment{seconds{time}};
    const sys_days day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss<seconds> clock{moment - day};
    // A 32-bit count ends in 2106, so the text takes 19 characters plus the terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02ld:%02ld:%02ld", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<long>(clock.hours().count()), static_cast<long>(clock.minutes().count()),
                  static_cast<long>(clock.seconds().count()));
    return GS::UniString(text, CC_UTF8);
}
