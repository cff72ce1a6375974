// Host operations of the stories.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

#include "GSRoot/MemoryHandles.hpp"

#include <algorithm>
#include <cstring>

namespace HostImplementation {

GSErrCode HostStorySettingsGet(API_Token, API_StoryInfo* storyInfo, Int32 /*mask*/)
{
    if (storyInfo == nullptr)
        return APIERR_BADPARS;
    std::vector<HostModel::Story> stories = DevHost::TheHost().project.stories;
    std::sort(stories.begin(), stories.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
    ZeroFill(*storyInfo);
    if (stories.empty())
        return APIERR_GENERAL;
    GSHandle handle = BMAllocateHandle(static_cast<GSSize>(stories.size() * sizeof(API_StoryType)), ALLOCATE_CLEAR, 0);
    if (handle == nullptr)
        return APIERR_MEMFULL;
    auto* records = reinterpret_cast<API_StoryType*>(*handle);
    for (std::size_t i = 0; i < stories.size(); ++i) {
        records[i].index = stories[i].index;
        records[i].level = stories[i].level;
        records[i].height = stories[i].height;
        const std::u16string name = GS::Utf8ToUtf16(stories[i].name);
        std::memcpy(records[i].uName, name.data(), std::min<std::size_t>(name.size(), 255) * sizeof(char16_t));
    }
    storyInfo->firstStory = stories.front().index;
    storyInfo->lastStory = stories.back().index;
    storyInfo->actStory = DevHost::TheHost().project.currentStory;
    storyInfo->data = reinterpret_cast<API_StoryType**>(handle);
    return NoError;
}

}  // namespace HostImplementation
