#pragma once

// Named data blocks the study application keeps in the project, one host add-on object each.
// Stored format (projects saved with it must stay readable): the object is named "Ombravo/"
// followed by the block's name exactly as given, and holds the text's UTF-8 bytes, nothing else.

#include "GSRoot/UniString.hpp"

namespace Ombravo {

GS::UniString MakeProjectDataObjectName(const GS::UniString& name);

}  // namespace Ombravo
