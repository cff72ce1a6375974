// The group "Project Commands": reading and rewriting the story structure.

#include "Vexal/Commands/ProjectCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

#include "GSRoot/MemoryHandles.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Two levels, or two level differences, closer than this are the same.
constexpr double kLevelTolerance = 0.0001;

// How many visits in a row, each changing the story, one story gets before it is given up.
constexpr Int32 kVisitsPerStory = 3;

// The host's story structure, read afresh by Read; the handle is freed before every read and
// at the end, whatever the host answered.
class StoryStructure {
public:
    StoryStructure() { ZeroFill(info_); }
    ~StoryStructure() { Free(); }
    StoryStructure(const StoryStructure&) = delete;
    StoryStructure& operator=(const StoryStructure&) = delete;

    GSErrCode Read()
    {
        Free();
        ZeroFill(info_);
        const GSErrCode err = HostStorySettingsGet(&info_, 0);
        if (err != NoError)
            Free();
        return err;
    }

    const API_StoryInfo& Info() const { return info_; }

    // The records from the first to the last index, but never more than the handle holds.
    Int32 Count() const
    {
        if (info_.data == nullptr)
            return 0;
        const GSSize held = BMGetHandleSize(reinterpret_cast<GSConstHandle>(info_.data)) / static_cast<GSSize>(sizeof(API_StoryType));
        const GSSize announced = static_cast<GSSize>(info_.lastStory) - static_cast<GSSize>(info_.firstStory) + 1;
        return static_cast<Int32>(std::max<GSSize>(0, std::min(held, announced)));
    }

    const API_StoryType& Record(Int32 position) const { return (*info_.data)[position]; }

private:
    void Free()
    {
        GSHandle data = reinterpret_cast<GSHandle>(info_.data);
        BMKillHandle(&data);
        info_.data = nullptr;
    }

    API_StoryInfo info_;
};

GS::UniString NameOfRecord(const API_UniCharBuffer256& name)
{
    std::size_t length = 0;
    while (length < 256 && name[length] != 0)
        ++length;
    return GS::UniString(std::u16string(name, length));
}

// The name as the story command carries it: through the host's default character code, copied
// as plain characters (never read as a format) and cut to the field, never inside a pair of
// surrogates.
void WriteStoryName(const GS::UniString& name, API_UniCharBuffer256& field)
{
    const std::string eightBit = name.ToCStr(CC_Default);
    std::u16string units = GS::UniString(eightBit.c_str(), CC_Default).ToU16String();
    units = units.substr(0, units.find(u'\0'));
    std::size_t length = std::min<std::size_t>(units.size(), 255);
    if (length > 0 && length < units.size() && units[length - 1] >= 0xD800 && units[length - 1] <= 0xDBFF)
        --length;
    std::memset(field, 0, sizeof field);
    std::memcpy(field, units.data(), length * sizeof(char16_t));
}

// One story command of a visit and what the answer says when the host refuses it.
struct StoryChange {
    API_StoryCmdType command;
    const char* failure;
};

// The story commands that make story record j what item j asks, in the order they are applied:
// show-on-sections, name, then level or, when the level already agrees, the height (the
// distance to the story above, when both the record and the item above exist and the item has
// a level). Every command is compared with the same read of the structure.
GS::Array<StoryChange> ChangesOfStory(const API_StoryType& record, const GS::ObjectState& item, const API_StoryType* recordAbove,
                                      const GS::ObjectState* itemAbove)
{
    GS::Array<StoryChange> changes;
    API_StoryCmdType command;
    ZeroFill(command);
    command.index = record.index;
    auto change = [&](API_StoryCommandAction action, const char* failure) {
        command.action = action;
        changes.Push(StoryChange{command, failure});
    };

    bool dispOnSections = false;
    item.Get("dispOnSections", dispOnSections);
    command.dispOnSections = dispOnSections;
    if (dispOnSections != record.dispOnSections)
        change(APIStory_SetDispOnSections, "Failed to modify dispOnSections settings.");

    GS::UniString name;
    item.Get("name", name);
    WriteStoryName(name, command.uName);
    // Compared as the host would keep it, so that a name cut to the field is not renamed again.
    if (NameOfRecord(command.uName) != NameOfRecord(record.uName))
        change(APIStory_Rename, "Failed to rename story.");

    double level = 0.0;
    item.Get("level", level);
    command.level = level;
    double levelAbove = 0.0;
    if (!(std::fabs(level - record.level) < kLevelTolerance)) {
        change(APIStory_SetLevel, "Failed to change story level.");
    } else if (recordAbove != nullptr && itemAbove != nullptr && itemAbove->Get("level", levelAbove)) {
        const double wanted = levelAbove - level;
        const double actual = recordAbove->level - record.level;
        if (!(std::fabs(wanted - actual) < kLevelTolerance)) {
            command.height = wanted;
            change(APIStory_SetHeight, "Failed to change story height.");
        }
    }
    return changes;
}

// Names the story by its index and the name the request gives it.
GS::UniString StoryGivenUpMessage(Int16 index, const GS::ObjectState& item)
{
    GS::UniString name;
    item.Get("name", name);
    return GS::UniString("Story ") + GS::UniString(std::to_string(index).c_str()) + GS::UniString(" '") + name +
           GS::UniString("' still differs from the request after three changes.");
}

}  // namespace

GetStoriesCommand::GetStoriesCommand() : CommandBase(kWithoutCommonSchema) {}

GS::String GetStoriesCommand::GetCommandName() const
{
    return "GetStories";
}

GS::Optional<GS::UniString> GetStoriesCommand::GetDocumentedResponseSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "firstStory": {
            "type": "integer",
            "description": "The index of the lowest story."
        },
        "lastStory": {
            "type": "integer",
            "description": "The index of the highest story."
        },
        "actStory": {
            "type": "integer",
            "description": "The index of the story shown in 2D."
        },
        "skipNullFloor": {
            "type": "boolean",
            "description": "Whether the story indices skip 0."
        },
        "stories": {
            "$ref": "#/StoriesParameters"
        }
    },
    "additionalProperties": false,
    "required": [
        "firstStory",
        "lastStory",
        "actStory",
        "skipNullFloor",
        "stories"
    ]
})");
}

GS::ObjectState GetStoriesCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    StoryStructure structure;
    if (const GSErrCode err = structure.Read(); err != NoError)
        return CreateErrorResponse(err, GS::UniString("Failed to retrive stories info."));

    const API_StoryInfo& info = structure.Info();
    GS::ObjectState response("firstStory", static_cast<Int32>(info.firstStory), "lastStory", static_cast<Int32>(info.lastStory),
                             "actStory", static_cast<Int32>(info.actStory), "skipNullFloor", info.skipNullFloor);
    const auto addStory = response.AddList<GS::ObjectState>("stories");
    const Int32 count = structure.Count();
    for (Int32 p = 0; p < count; ++p) {
        const API_StoryType& record = structure.Record(p);
        GS::ObjectState story("index", static_cast<Int32>(record.index), "floorId", static_cast<Int32>(record.floorId),
                              "dispOnSections", record.dispOnSections, "level", record.level);
        if (p + 1 < count)
            story.Add("height", structure.Record(p + 1).level - record.level);
        story.Add("name", NameOfRecord(record.uName));
        addStory(story);
    }
    return response;
}

SetStoriesCommand::SetStoriesCommand() : CommandBase(kUsesCommonSchema) {}

GS::String SetStoriesCommand::GetCommandName() const
{
    return "SetStories";
}

GS::Optional<GS::UniString> SetStoriesCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "stories": {
            "$ref": "#/StoriesSettings",
            "description": "The stories the project is to have, the lowest first."
        }
    },
    "additionalProperties": false,
    "required": [
        "stories"
    ]
})");
}

GS::Optional<GS::UniString> SetStoriesCommand::GetDocumentedResponseSchema() const
{
    return GS::UniString(R"({
    "$ref": "#/ExecutionResult"
})");
}

GS::ObjectState SetStoriesCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // A missing, unreadable or empty list would ask for no stories at all and delete every
    // story but the last with what stands on them, so it is refused before anything changes.
    GS::Array<GS::ObjectState> items;
    if (!parameters.Get("stories", items) || items.IsEmpty())
        return CreateFailedExecutionResult(APIERR_BADPARS, GS::UniString("stories is missing or empty."));
    const Int32 n = static_cast<Int32>(items.GetSize());

    StoryStructure structure;
    if (const GSErrCode err = structure.Read(); err != NoError)
        return CreateFailedExecutionResult(err, GS::UniString("Failed to retrive stories info."));
    Int32 count = structure.Count();

    auto apply = [](const API_StoryCmdType& command, const char* message) -> GS::Optional<GS::ObjectState> {
        if (const GSErrCode err = HostStoryCommandApply(&command); err != NoError)
            return CreateFailedExecutionResult(err, GS::UniString(message));
        return {};
    };

    if (count < n) {
        // Every new story goes right above the top story read now; the heights of the new
        // stories come from that list alone, the walk below sets the final ones.
        const Int16 topIndex = structure.Info().lastStory;
        const double height = count > 1 ? structure.Record(count - 1).level - structure.Record(count - 2).level : 0.0;
        for (Int32 i = count; i < n; ++i) {
            API_StoryCmdType command;
            ZeroFill(command);
            command.action = APIStory_InsertAbove;
            command.index = topIndex;
            command.height = height;
            bool dispOnSections = false;
            items[i].Get("dispOnSections", dispOnSections);
            command.dispOnSections = dispOnSections;
            items[i].Get("level", command.level);
            GS::UniString name;
            items[i].Get("name", name);
            WriteStoryName(name, command.uName);
            if (auto failed = apply(command, "Failed to create new story."))
                return *failed;
        }
    } else if (count > n) {
        for (Int32 position = count - 1; position >= n; --position) {
            API_StoryCmdType command;
            ZeroFill(command);
            command.action = APIStory_Delete;
            command.index = structure.Record(position).index;
            if (auto failed = apply(command, "Failed to delete story."))
                return *failed;
        }
    }
    if (count != n) {
        if (const GSErrCode err = structure.Read(); err != NoError)
            return CreateFailedExecutionResult(err, GS::UniString("Failed to retrive stories info."));
        count = structure.Count();
    }

    // Each visit of a story applies every difference it finds, then reads the structure again
    // and looks at the same story once more. A story that still differs after three visits
    // that each changed it is given up, and the request fails naming it.
    Int32 pass = 0;
    for (Int32 j = 0; j < count && j < n;) {
        const API_StoryType* above = j + 1 < count ? &structure.Record(j + 1) : nullptr;
        const GS::ObjectState* itemAbove = j + 1 < n ? &items[j + 1] : nullptr;
        const GS::Array<StoryChange> changes = ChangesOfStory(structure.Record(j), items[j], above, itemAbove);
        if (changes.IsEmpty()) {
            pass = 0;
            ++j;
            continue;
        }
        if (pass == kVisitsPerStory)
            return CreateFailedExecutionResult(APIERR_GENERAL, StoryGivenUpMessage(structure.Record(j).index, items[j]));
        for (const StoryChange& change : changes)
            if (auto failed = apply(change.command, change.failure))
                return *failed;
        // The list is stale after a change.
        if (const GSErrCode err = structure.Read(); err != NoError)
            return CreateFailedExecutionResult(err, GS::UniString("Failed to retrive stories info."));
        count = structure.Count();
        ++pass;
    }
    return CreateSuccessfulExecutionResult();
}
