#pragma once

// Texts the IFC property value writer puts in place of logical values and between list items.

#include "GSRoot/UniString.hpp"

// Defined with the add-on's other load-time objects (Src/AddOnStatics.cpp).
extern const GS::UniString TrueText;
extern const GS::UniString FalseText;
extern const GS::UniString UnknownText;
extern const GS::UniString ValueSeparator;
