#pragma once

// Small value records shared by many host interfaces.

#include "GSRoot/Definitions.hpp"

struct API_RGBColor {
    double f_red;
    double f_green;
    double f_blue;
};

struct API_Coord {
    double x;
    double y;
};

struct API_Coord3D {
    double x;
    double y;
    double z;
};

// A Unicode text field of a host record: 256 UTF-16 units, always terminated.
using API_UniCharBuffer256 = char16_t[256];
using API_UniCharBuffer128 = char16_t[128];
using API_UniCharBuffer32 = char16_t[32];
