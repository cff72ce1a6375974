#pragma once

// Story records of the host interface.

#include "Records/Common.hpp"

struct API_StoryType {
    Int16 index;
    double level;
    double height;
    API_UniCharBuffer256 uName;
    Int16 floorId;        // the story's own number, kept while indices shift
    bool dispOnSections;  // the story's level line shows on sections
};

// The stories from firstStory to lastStory; data holds one record per story, in index order.
// The caller frees data with BMKillHandle.
struct API_StoryInfo {
    Int16 firstStory;
    Int16 lastStory;
    Int16 actStory;
    API_StoryType** data;
    bool skipNullFloor;
};

// What one story command does (HostStoryCommandApply).
enum API_StoryCommandAction : Int32 {
    APIStory_Delete = 1,             // index
    APIStory_InsertAbove = 2,        // index, dispOnSections, height, level, uName
    APIStory_SetHeight = 4,          // index, height
    APIStory_Rename = 5,             // index, uName
    APIStory_SetLevel = 6,           // index, level
    APIStory_SetDispOnSections = 7,  // index, dispOnSections
};

struct API_StoryCmdType {
    API_StoryCommandAction action;
    Int16 index;
    bool dispOnSections;
    double height;
    double level;
    API_UniCharBuffer256 uName;
};
