#pragma once

// Stories and elevations. Elements stand on a story with an offset above its level; clients
// speak in absolute elevations or in a story index of their choice.

#include "GSRoot/Definitions.hpp"
#include "GSRoot/ObjectState.hpp"

#include <map>
#include <utility>

struct Story {
    short index;
    double level;  // the story's elevation
};

// Keyed by story index, ascending.
using StoryMap = std::map<short, Story>;

// The project's stories; empty when the host cannot give them.
StoryMap BuildStoryMap();

// The offset plus the level of that story; the offset alone when the map lacks the story.
double GetElevationFromStory(short storyIndex, double offset, const StoryMap& stories);

// (story index, offset above its level): the last story, in index order, before the first
// whose level lies above the elevation; (0, elevation) when there is none.
std::pair<short, double> FindStoryByElevation(double elevation, const StoryMap& stories);

// The story given by the member (read as a 16-bit integer) with the elevation's offset above
// it, or, when the member is missing, the story found for the elevation.
std::pair<short, double> GetFloorIndexAndOffset(const GS::ObjectState& object, const GS::String& memberName,
                                                double elevation, const StoryMap& stories);
