/*
 * Reads the host's stories into a map and converts between absolute elevations and a story index
 * with an offset. Callers build the map once and pass it to the conversions, which do not call the
 * host.
 */
#include "Vexal/Framework/StoryHelpers.hpp"

#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "HostOperations.hpp"
#include "Records/Stories.hpp"

#include <algorithm>

StoryMap BuildStoryMap()
{
    StoryMap stories;
    // Declared before the guard, which refers to it, so it still exists when the guard runs at
    // scope exit.
    API_StoryInfo info;
    ZeroFill(info);
    // Armed before the call: whatever the host hands back is freed, also with a refusal.
    const ScopeExitAction freeStories([&info] {
        GSHandle data = reinterpret_cast<GSHandle>(info.data);
        BMKillHandle(&data);
        info.data = nullptr;
    });
    if (HostStorySettingsGet(&info, 0) != NoError || info.data == nullptr)
        return stories;
    // Never more records than the handle holds, whatever the first and last indices say.
    const GSSize held = BMGetHandleSize(reinterpret_cast<GSConstHandle>(info.data)) / static_cast<GSSize>(sizeof(API_StoryType));
    // Both ends count: first -2 and last 5 announce 8 records.
    const GSSize announced = static_cast<GSSize>(info.lastStory) - static_cast<GSSize>(info.firstStory) + 1;
    const GSSize count = std::min(held, announced);
    for (GSSize i = 0; i < count; ++i) {
        const API_StoryType& record = (*info.data)[i];
        stories.emplace(record.index, Story{record.index, record.level});  // the first record of an index wins
    }
    return stories;
}

double GetElevationFromStory(short storyIndex, double offset, const StoryMap& stories)
{
    const auto found = stories.find(storyIndex);
    // A story the map lacks counts as level 0.
    return found == stories.end() ? offset : offset + found->second.level;
}

std::pair<short, double> FindStoryByElevation(double elevation, const StoryMap& stories)
{
    const Story* passed = nullptr;
    for (const auto& [index, story] : stories) {
        // A level equal to the elevation still belongs to its story. With levels 0, 3 and 6 for
        // stories 0 to 2, elevation 4.5 gives (1, 1.5) and 3 gives (1, 0).
        if (story.level > elevation)
            break;
        passed = &story;
    }
    if (passed == nullptr)
        return {0, elevation};
    return {passed->index, elevation - passed->level};
}

std::pair<short, double> GetFloorIndexAndOffset(const GS::ObjectState& object, const GS::String& memberName,
                                                double elevation, const StoryMap& stories)
{
    Int16 storyIndex = 0;
    // Offset 0.0 makes the call return the bare level; an unknown story keeps its index and gets
    // the whole elevation as offset.
    if (GetInt16FromField(object, memberName, storyIndex))
        return {storyIndex, elevation - GetElevationFromStory(storyIndex, 0.0, stories)};
    return FindStoryByElevation(elevation, stories);
}
