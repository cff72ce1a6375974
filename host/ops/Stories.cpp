// Host operations of the stories.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

#include "GSRoot/MemoryHandles.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>

namespace HostImplementation {

using DevHost::TheHost;

namespace {

void SortStories(std::vector<HostModel::Story>& stories)
{
    std::sort(stories.begin(), stories.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
}

HostModel::Story* FindStory(HostModel::Project& project, Int16 index)
{
    for (HostModel::Story& story : project.stories)
        if (story.index == index)
            return &story;
    return nullptr;
}

// A story's height is the distance to the story above it; the topmost keeps its own.
void DeriveHeights(std::vector<HostModel::Story>& stories)
{
    SortStories(stories);
    for (std::size_t i = 0; i + 1 < stories.size(); ++i)
        stories[i].height = stories[i + 1].level - stories[i].level;
}

// Everything that names a story by its index follows a renumbering: the model's elements, the
// story the floor plan shows, the story ranges of the 3D window and the 3D Documents, and the
// navigator's story items.
void RenumberStories(HostModel::Project& project, const std::function<Int16(Int16)>& renumber)
{
    for (HostModel::Story& story : project.stories)
        story.index = renumber(story.index);
    for (HostModel::Element& element : project.elements.AllForChange())
        if (element.database == APINULLGuid)
            element.record.header.floorInd = renumber(element.record.header.floorInd);
    project.currentStory = renumber(project.currentStory);
    auto renumberRange = [&](HostModel::StoryRange& range) {
        range.firstStory = renumber(range.firstStory);
        range.lastStory = renumber(range.lastStory);
    };
    renumberRange(project.view3D.storyRange);
    for (HostModel::Document3D& document : project.documents3D.documents)
        renumberRange(document.storyRange);
    for (HostModel::NavigatorItem& item : project.navigator.items)
        if (item.type == API_StoryNavItem)
            item.storyIndex = renumber(item.storyIndex);
}

// Keeps the story shown and the story ranges on stories the project still has.
void ClampStoryReferences(HostModel::Project& project)
{
    SortStories(project.stories);
    const Int16 first = project.stories.front().index;
    const Int16 last = project.stories.back().index;
    auto clamp = [&](Int16& index) { index = std::clamp(index, first, last); };
    clamp(project.currentStory);
    auto clampRange = [&](HostModel::StoryRange& range) {
        clamp(range.firstStory);
        clamp(range.lastStory);
    };
    clampRange(project.view3D.storyRange);
    for (HostModel::Document3D& document : project.documents3D.documents)
        clampRange(document.storyRange);
}

std::string NameOf(const API_UniCharBuffer256& name)
{
    std::size_t length = 0;
    while (length < 256 && name[length] != 0)
        ++length;
    return GS::Utf16ToUtf8(std::u16string_view(name, length));
}

// Above every floor id in use, so that a deleted story's id is not given to another; the
// lowest free one only when the ids have run out.
Int16 NewFloorId(const HostModel::Project& project)
{
    std::set<Int16> used;
    for (const HostModel::Story& story : project.stories)
        used.insert(story.floorId);
    if (used.empty())
        return 1;
    if (*used.rbegin() < INT16_MAX)
        return static_cast<Int16>(std::max<Int16>(*used.rbegin(), 0) + 1);
    Int16 id = 1;
    while (used.count(id) != 0)
        ++id;
    return id;
}

// Deletes the story with the model elements standing on it; the stories beyond it (above for
// index 0 and up, below for basements) close the gap.
GSErrCode DeleteStory(HostModel::Project& project, Int16 index)
{
    if (project.stories.size() == 1)
        return APIERR_REFUSEDCMD;  // a project keeps at least one story
    std::vector<API_Guid> standing;
    for (const HostModel::Element& element : project.elements.All())
        if (element.database == APINULLGuid && element.record.header.floorInd == index)
            standing.push_back(element.record.header.guid);
    for (const API_Guid& guid : standing) {
        project.elements.Remove(guid);
        project.teamwork.reservations.erase(guid);
    }
    // The story's own item in the navigator goes with it.
    auto& items = project.navigator.items;
    items.erase(std::remove_if(items.begin(), items.end(),
                               [index](const HostModel::NavigatorItem& item) {
                                   return item.type == API_StoryNavItem && item.storyIndex == index;
                               }),
                items.end());
    project.stories.erase(std::remove_if(project.stories.begin(), project.stories.end(),
                                         [index](const HostModel::Story& story) { return story.index == index; }),
                          project.stories.end());
    if (index >= 0)
        RenumberStories(project, [index](Int16 i) { return i > index ? static_cast<Int16>(i - 1) : i; });
    else
        RenumberStories(project, [index](Int16 i) { return i < index ? static_cast<Int16>(i + 1) : i; });
    ClampStoryReferences(project);
    DeriveHeights(project.stories);
    return NoError;
}

// A new story right above the story: the stories above it move up one index (for basements,
// the story and those below it move down one), their levels stay.
GSErrCode InsertStoryAbove(HostModel::Project& project, const API_StoryCmdType& command)
{
    if (!std::isfinite(command.level) || !std::isfinite(command.height))
        return APIERR_BADPARS;
    const Int16 below = command.index;
    HostModel::Story story;
    story.name = NameOf(command.uName);
    story.level = command.level;
    story.height = command.height;
    story.dispOnSections = command.dispOnSections;
    story.floorId = NewFloorId(project);
    if (below >= 0) {
        if (below == INT16_MAX)
            return APIERR_BADPARS;
        RenumberStories(project, [below](Int16 i) { return i > below ? static_cast<Int16>(i + 1) : i; });
        story.index = static_cast<Int16>(below + 1);
    } else {
        const bool full = std::any_of(project.stories.begin(), project.stories.end(),
                                      [](const HostModel::Story& s) { return s.index == INT16_MIN; });
        if (full)
            return APIERR_BADPARS;
        RenumberStories(project, [below](Int16 i) { return i <= below ? static_cast<Int16>(i - 1) : i; });
        story.index = below;
    }
    project.stories.push_back(story);
    DeriveHeights(project.stories);
    return NoError;
}

// A new level or height moves every story above by the difference, as the host's own story
// settings do, so that their own heights stay.
GSErrCode SetStoryLevelOrHeight(HostModel::Project& project, HostModel::Story& story, double HostModel::Story::*field, double value)
{
    if (!std::isfinite(value))
        return APIERR_BADPARS;
    const double change = value - story.*field;
    const Int16 index = story.index;
    for (HostModel::Story& other : project.stories)
        if (other.index > index)
            other.level += change;
    FindStory(project, index)->*field = value;
    DeriveHeights(project.stories);
    return NoError;
}

}  // namespace

GSErrCode HostStorySettingsGet(API_Token, API_StoryInfo* storyInfo, Int32 /*mask*/)
{
    if (storyInfo == nullptr)
        return APIERR_BADPARS;
    std::vector<HostModel::Story> stories = TheHost().project.stories;
    SortStories(stories);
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
        records[i].floorId = stories[i].floorId;
        records[i].dispOnSections = stories[i].dispOnSections;
        const std::u16string name = GS::Utf8ToUtf16(stories[i].name);
        std::memcpy(records[i].uName, name.data(), std::min<std::size_t>(name.size(), 255) * sizeof(char16_t));
    }
    storyInfo->firstStory = stories.front().index;
    storyInfo->lastStory = stories.back().index;
    storyInfo->actStory = TheHost().project.currentStory;
    storyInfo->data = reinterpret_cast<API_StoryType**>(handle);
    return NoError;
}

GSErrCode HostStoryCommandApply(API_Token, const API_StoryCmdType* command)
{
    if (command == nullptr)
        return APIERR_BADPARS;
    HostModel::Project& project = TheHost().project;
    HostModel::Story* story = FindStory(project, command->index);
    if (story == nullptr)
        return APIERR_BADPARS;
    switch (command->action) {
        case APIStory_Delete: return DeleteStory(project, command->index);
        case APIStory_InsertAbove: return InsertStoryAbove(project, *command);
        case APIStory_SetHeight: return SetStoryLevelOrHeight(project, *story, &HostModel::Story::height, command->height);
        case APIStory_Rename: story->name = NameOf(command->uName); return NoError;
        case APIStory_SetLevel: return SetStoryLevelOrHeight(project, *story, &HostModel::Story::level, command->level);
        case APIStory_SetDispOnSections: story->dispOnSections = command->dispOnSections; return NoError;
        default: return APIERR_BADPARS;
    }
}

}  // namespace HostImplementation
