#pragma once

// Records of the project's geographic placement, its calculation units and printing.

#include "ApiTypes.hpp"

#include "GSRoot/UniString.hpp"

// The project location (as the place keeps it) and the survey point. The one host record that
// holds texts, so it is not trivially copyable: the caller value-initialises it (numbers 0,
// texts empty) instead of zero-filling it.
struct API_GeoLocation {
    double longitude;  // degrees
    double latitude;   // degrees
    double altitude;   // metres
    double north;      // radians
    double eastings;
    double northings;
    double elevation;
    GS::UniString crsName;
    GS::UniString description;
    GS::UniString geodeticDatum;
    GS::UniString verticalDatum;
    GS::UniString mapProjection;
    GS::UniString mapZone;
};

// Preference kinds of HostPreferencesGet.
inline constexpr Int32 APIPrefs_CalcUnitsID = 3;

// How the project counts and shows lengths, areas, volumes and angles.
struct API_CalcUnitPrefs {
    Int16 lengthUnit;  // 0 m, 1 dm, 2 cm, 3 mm, 4 ft & fractional in, 5 ft & decimal in, 6 decimal ft, 7 fractional in, 8 decimal in
    Int16 lengthRounding;  // accuracy of fractions: 0 off, 1 to 4 small 5, 25, 1, 01, 10 inch fractions
    Int16 lengthDecimals;
    Int16 areaUnit;  // 0 m², 3 cm², 4 mm², 5 ft², 6 in²
    Int16 areaRounding;
    Int16 areaDecimals;
    Int16 volumeUnit;  // 0 m³, 2 l, 3 cm³, 4 mm³, 5 ft³, 6 in³, 7 yd³, 8 gallon
    Int16 volumeRounding;
    Int16 volumeDecimals;
    Int16 angleUnit;  // 0 decimal degree, 1 degree-minute-second, 2 grad, 3 radian, 4 surveyor's
    Int16 angleDecimals;
    Int16 angleAccuracy;
};

// What to print of the front window. Zero-filled; the rest stays zero.
struct API_PrintPars {
    Int16 scale;
    bool printGrid;
    bool fixedTextSize;
    Int32 printArea;  // 0 the current view, 1 the entire drawing, 2 the marquee
    char reserved[392];
};
static_assert(sizeof(API_PrintPars) == 400);
