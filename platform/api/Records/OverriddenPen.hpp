#pragma once

// A pen given to an element part instead of the one its settings would choose.

#include "GSRoot/Definitions.hpp"

struct API_OverriddenPen {
    bool overridden;
    Int16 penIndex;
};
