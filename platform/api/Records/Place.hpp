#pragma once

// The project's place: where it stands and the clock it keeps.

#include "GSRoot/Definitions.hpp"

struct API_PlaceInfo {
    double longitude;  // degrees east
    double latitude;   // degrees north
    double altitude;   // metres
    double north;      // radians
    Int16 timeZoneInMinutes;
    Int16 timeZoneOffset;
    bool summerTime;
    UInt16 year;
    UInt16 month;
    UInt16 day;
    UInt16 hour;
    UInt16 minute;
    UInt16 second;
};
