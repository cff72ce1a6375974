#pragma once

// The project's place: where it stands and the clock it keeps.

#include "GSRoot/Definitions.hpp"

struct API_PlaceInfo {
    double longitude = 0.0;  // degrees east
    double latitude = 0.0;   // degrees north
    double altitude = 0.0;   // metres
    double north = 0.0;      // radians
    Int16 timeZoneInMinutes = 0;
    Int16 timeZoneOffset = 0;
    bool summerTime = false;
    UInt16 year = 0;
    UInt16 month = 0;
    UInt16 day = 0;
    UInt16 hour = 0;
    UInt16 minute = 0;
    UInt16 second = 0;
};
