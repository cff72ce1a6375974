/*
 * Changes the story range shown by the 3D window or by one 3D Document, then answers with what the
 * host holds afterwards. FilterTarget hides which of the two is meant: Execute calls Read, edits
 * through Filter, then calls Write, in that order. Write gives up a document's settings, so the
 * answer comes from a second FilterTarget that reads afresh.
 */
#include "Src/Commands/Set3DFilterCommand.hpp"

#include "HostOperations.hpp"
#include "Src/Documents/DocumentSettings.hpp"
#include "Src/OwnCommand/OwnReaders.hpp"
#include "Src/OwnCommand/OwnResults.hpp"

#include <optional>

namespace Ombravo {

namespace {

// No member is required: an empty request writes the filter back as it was read and reports it.
constexpr const char* kInputSchema = R"({
	"type": "object",
	"properties": {
		"allStories": {"type": "boolean", "description": "Show every story."},
		"firstStory": {"type": "integer", "description": "The lowest story shown."},
		"lastStory": {"type": "integer", "description": "The highest story shown."},
		"trimToStoryRange": {"type": "boolean", "description": "Cut elements at the story range's limits."},
		"databaseId": {
			"type": "object",
			"description": "A 3D Document to change instead of the 3D window.",
			"properties": {"guid": {"type": "string"}}
		}
	},
	"additionalProperties": false
})";

constexpr const char* kResponseSchema = R"({
	"type": "object",
	"properties": {
		"success": {"type": "boolean", "description": "Whether the filter was written."},
		"allStories": {"type": "boolean", "description": "Whether every story is shown, as read back."},
		"firstStory": {"type": "integer", "description": "The lowest story shown, as read back."},
		"lastStory": {"type": "integer", "description": "The highest story shown, as read back."},
		"trimToStoryRange": {"type": "boolean", "description": "Whether elements are cut at the range's limits, as read back."},
		"error": {"type": "object", "description": "Why the filter could not be written or read back."}
	}
})";

// The filter of the 3D window, or the copy a 3D Document keeps in its settings.
class FilterTarget {
public:
    // An empty optional selects the 3D window for the object's whole life.
    explicit FilterTarget(std::optional<API_Guid> document) : document_(document) { ZeroFill(windowFilter_); }

    bool IsDocument() const { return document_.has_value(); }

    // Must succeed before Filter is used, since it loads the values that edits are laid over.
    GSErrCode Read()
    {
        if (IsDocument())
            return holder_.Read(*document_);
        return Host3DFilterGet(&windowFilter_);
    }

    // Returns a reference, so changes made through it are what Write sends.
    API_3DFilter& Filter() { return IsDocument() ? holder_.Settings().filter : windowFilter_; }

    GSErrCode Write()
    {
        if (!IsDocument())
            return Host3DFilterSet(&windowFilter_, 1);
        // The code is kept so the settings are released whether or not the write worked; a
        // document's Filter must not be used after this without another Read.
        const GSErrCode err = holder_.Write(*document_);
        holder_.Release();
        return err;
    }

private:
    std::optional<API_Guid> document_;
    DocumentSettingsHolder holder_;
    API_3DFilter windowFilter_;
};

// Members left out keep the values read from the host. With stories 0 to 5, a request giving only
// lastStory 3 leaves 0 to 3, and allStories stays as it was.
void ApplyStoryRange(const GS::ObjectState& parameters, API_3DFilter& filter)
{
    bool flag = false;
    // flag is shared by the two reads, and each copies it only when its own member was found.
    if (parameters.Get("allStories", flag))
        filter.allStories = flag;
    ReadShortField(parameters, "firstStory", filter.firstStory);
    ReadShortField(parameters, "lastStory", filter.lastStory);
    if (parameters.Get("trimToStoryRange", flag))
        filter.trimToStoryRange = flag;
}

}  // namespace

GS::String Set3DFilterCommand::GetCommandName() const
{
    return GS::String("Set3DFilter");
}

GS::Optional<GS::UniString> Set3DFilterCommand::GetInputSchema() const
{
    return GS::UniString(kInputSchema);
}

GS::Optional<GS::UniString> Set3DFilterCommand::GetCheckedResponseSchema() const
{
    return GS::UniString(kResponseSchema);
}

GS::ObjectState Set3DFilterCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    std::optional<API_Guid> document;
    GS::ObjectState databaseId;
    if (parameters.Get("databaseId", databaseId)) {
        GS::UniString guidText;
        if (!databaseId.Get("guid", guidText))
            return MakeErrorResult(GS::UniString("databaseId needs a guid."), APIERR_BADPARS);
        // From here the optional has a value, and both targets below work on the document.
        document = APIGuidFromString(guidText);
    }

    FilterTarget target(document);
    if (const GSErrCode err = target.Read(); err != NoError)
        return MakeErrorResult(GS::UniString(target.IsDocument() ? "Failed to read the 3D Document's settings." : "Failed to read the 3D filter settings."),
                               err);
    ApplyStoryRange(parameters, target.Filter());
    if (const GSErrCode err = target.Write(); err != NoError)
        return MakeErrorResult(GS::UniString(target.IsDocument() ? "Failed to write the 3D Document's filter." : "Failed to write the 3D filter settings."),
                               err);

    // The same identifier gives the same target with storage of its own, so an adjustment made by
    // the host shows in the answer.
    FilterTarget readBack(document);
    if (const GSErrCode err = readBack.Read(); err != NoError)
        return MakeErrorResult(GS::UniString("The 3D filter was written but could not be read back."), err);
    const API_3DFilter& filter = readBack.Filter();
    GS::ObjectState answer = MakeSuccessResult();
    answer.Add("allStories", filter.allStories);
    // Widened to Int32 for the answer, as the filter keeps its stories in shorter integers.
    answer.Add("firstStory", Int32(filter.firstStory));
    answer.Add("lastStory", Int32(filter.lastStory));
    answer.Add("trimToStoryRange", filter.trimToStoryRange);
    return answer;
}

}  // namespace Ombravo
