#pragma once

// Small value records shared by many host interfaces.

#include "GSRoot/Definitions.hpp"

struct API_RGBColor {
    double f_red = 0.0;
    double f_green = 0.0;
    double f_blue = 0.0;
};

struct API_Coord {
    double x = 0.0;
    double y = 0.0;
};

struct API_Coord3D {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// A Unicode text field of a host record: 256 UTF-16 units, always terminated.
using API_UniCharBuffer256 = char16_t[256];
