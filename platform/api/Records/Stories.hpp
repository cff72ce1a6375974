#pragma once

// Story records of the host interface.

#include "Records/Common.hpp"

struct API_StoryType {
    Int16 index;
    double level;
    double height;
    API_UniCharBuffer256 uName;
};

// The stories from firstStory to lastStory; data holds one record per story, in index order.
// The caller frees data with BMKillHandle.
struct API_StoryInfo {
    Int16 firstStory;
    Int16 lastStory;
    Int16 actStory;
    API_StoryType** data;
};
