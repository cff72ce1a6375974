/*
 * Holds what the command needs whatever the host version: its name, its schemas and the text
 * helpers behind the shared steps. ReadViewDesignOptionsRequest checks the views and trims the
 * combination's text, and the shared template then passes that text to ParseGuidText to match it
 * by guid as well as by name.
 */
#include "Src/Commands/SetViewDesignOptionsCommand.hpp"

#include "Src/Commands/SetViewDesignOptionsSteps.hpp"

#include <algorithm>

namespace Ombravo {

namespace {

constexpr const char* kInputSchema = R"({
	"type": "object",
	"properties": {
		"navigatorItemIds": {
			"type": "array",
			"description": "The views, by their View Map navigator item guids.",
			"items": {
				"type": "object",
				"properties": {"guid": {"type": "string"}},
				"required": ["guid"]
			}
		},
		"combination": {"type": "string", "description": "The Design Option Combination, by guid or name. Blank: Main Model Only."}
	},
	"additionalProperties": false,
	"required": ["navigatorItemIds"]
})";

constexpr const char* kResponseSchema = R"({
	"type": "object",
	"properties": {
		"success": {"type": "boolean", "description": "Whether every view was set."},
		"name": {"type": "string", "description": "The combination the views now show; blank for Main Model Only."},
		"views": {"type": "integer", "description": "Views set."},
		"error": {"type": "object", "description": "Why a view could not be set."}
	}
})";

// Each of these characters is a single UTF-16 unit, so testing unit by unit cannot split a
// surrogate pair.
bool IsWhiteSpace(char16_t unit)
{
    switch (unit) {
        case u' ': case u'\t': case u'\n': case u'\v': case u'\f': case u'\r':
        case u'\u0085': case u'\u00A0': case u'\u1680': case u'\u2028': case u'\u2029':
        case u'\u202F': case u'\u205F': case u'\u3000': return true;
        default: return unit >= u'\u2000' && unit <= u'\u200A';
    }
}

}  // namespace

GS::String SetViewDesignOptionsCommand::GetCommandName() const
{
    return GS::String("SetViewDesignOptions");
}

GS::Optional<GS::UniString> SetViewDesignOptionsCommand::GetInputSchema() const
{
    return GS::UniString(kInputSchema);
}

GS::Optional<GS::UniString> SetViewDesignOptionsCommand::GetCheckedResponseSchema() const
{
    return GS::UniString(kResponseSchema);
}

GS::UniString TrimWhiteSpace(const GS::UniString& text)
{
    const std::u16string& units = text.ToU16String();
    const auto first = std::find_if_not(units.begin(), units.end(), IsWhiteSpace);
    // The reverse search's base() is one past the last kept unit. For "  A B ", first is 2 and
    // last is 5, giving "A B" with its inner space.
    const auto last = std::find_if_not(units.rbegin(), units.rend(), IsWhiteSpace).base();
    // In a blank text first reaches the end and last the beginning, so this test avoids building a
    // string from a reversed range.
    return first < last ? GS::UniString(std::u16string(first, last)) : GS::UniString();
}

std::optional<API_Guid> ParseGuidText(const GS::UniString& text)
{
    GS::Guid guid;
    // Text that is no guid is an ordinary case, not an error: it may be a combination's name.
    if (!guid.ConvertFromString(text))
        return std::nullopt;
    return GSGuid2APIGuid(guid);
}

// An empty optional means success with request filled in; a value is the error answer to return.
std::optional<GS::ObjectState> ReadViewDesignOptionsRequest(const GS::ObjectState& parameters, ViewDesignOptionsRequest& request)
{
    if (!parameters.Get("navigatorItemIds", request.views) || request.views.IsEmpty())
        return MakeErrorResult(GS::UniString("Name at least one view by its navigator item guid."), APIERR_BADPARS);
    GS::UniString combination;
    // A missing combination stays empty, and so means the same as a blank one: Main Model Only.
    parameters.Get("combination", combination);
    request.combination = TrimWhiteSpace(combination);
    return std::nullopt;
}

}  // namespace Ombravo
