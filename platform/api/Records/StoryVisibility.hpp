#pragma once

// On which stories an element that stands on one story is also drawn.

#include "GSRoot/Definitions.hpp"

struct API_StoryVisibility {
    bool showOnHome;
    bool showAllAbove;
    bool showAllBelow;
    Int16 showRelAbove;  // this many stories above, when not all of them
    Int16 showRelBelow;
};
