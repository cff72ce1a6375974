/*
 * Makes one of the project's renovation filters the active one. Execute looks the requested guid
 * up in the host's list first, then fetches the filter's name, and switches last, so every refusal
 * before the switch leaves the display as it was.
 */
#include "Src/Commands/SetRenovationFilterCommand.hpp"

#include "HostOperations.hpp"
#include "Src/OwnCommand/OwnResults.hpp"

namespace Ombravo {

namespace {

constexpr const char* kInputSchema = R"({
	"type": "object",
	"properties": {
		"guid": {"type": "string", "description": "The renovation filter, as GetRenovationFilters lists it."}
	},
	"additionalProperties": false,
	"required": ["guid"]
})";

constexpr const char* kResponseSchema = R"({
	"type": "object",
	"properties": {
		"success": {"type": "boolean", "description": "Whether the floor plan now shows the filter."},
		"name": {"type": "string", "description": "What Archicad calls the filter now shown."},
		"error": {"type": "object", "description": "Why the filter could not be shown."}
	}
})";

}  // namespace

GS::String SetRenovationFilterCommand::GetCommandName() const
{
    return GS::String("SetRenovationFilter");
}

GS::Optional<GS::UniString> SetRenovationFilterCommand::GetInputSchema() const
{
    return GS::UniString(kInputSchema);
}

GS::Optional<GS::UniString> SetRenovationFilterCommand::GetCheckedResponseSchema() const
{
    return GS::UniString(kResponseSchema);
}

GS::ObjectState SetRenovationFilterCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::UniString guidText;
    if (!parameters.Get("guid", guidText) || guidText.IsEmpty())
        return MakeErrorResult(GS::UniString("A renovation filter needs its guid."), APIERR_BADPARS);
    const API_Guid wanted = APIGuidFromString(guidText);

    GS::Array<API_Guid> filters;
    // A failure here is reported with a general code; the host's own error code is not passed on.
    if (HostRenovationFilterList(&filters) != NoError)
        return MakeErrorResult(GS::UniString("Failed to list the renovation filters."), APIERR_GENERAL);
    // Gives an unknown guid its own message, apart from the case where the filter exists but the
    // host declines to show it.
    if (!filters.Contains(wanted))
        return MakeErrorResult(GS::UniString("No renovation filter with the guid '") + guidText + "' in this project.", APIERR_BADPARS);

    GS::UniString name;
    // The name serves only the messages and the answer, so failing to get it does not stop the
    // command: the guid text stands in, and "name" then holds the guid as the caller wrote it.
    if (HostRenovationFilterNameGet(&wanted, &name) != NoError)
        name = guidText;
    if (const GSErrCode err = HostActiveRenovationFilterSet(&wanted); err != NoError)
        return MakeErrorResult(GS::UniString("Found '") + name + "' but Archicad would not show it.", err);

    GS::ObjectState answer = MakeSuccessResult();
    answer.Add("name", name);
    return answer;
}

}  // namespace Ombravo
