#pragma once

// Times of the host kit: a 32-bit count of seconds since 1970-01-01 00:00:00 UTC, and its text.

#include "GSRoot/Definitions.hpp"
#include "GSRoot/UniString.hpp"

using GSTime = UInt32;

// The time as "YYYY-MM-DD HH:MM:SS" in UTC, whatever the machine's locale and zone, so that
// texts sort as the times do. Flags 0 is that format; the kit knows no others and answers the
// same text for any flags.
GS::UniString TIGetTimeString(GSTime time, UInt32 flags);
