/*
 * Lists the renovation filters as pairs of guid and name, and gives the active one by guid.
 * Execute collects the guids, looks up each name separately and then asks for the active filter.
 * Failure to get the guids is the only one that ends in an error result; later failures just leave
 * out the entry or key concerned.
 */
#include "Src/Commands/GetRenovationFiltersCommand.hpp"

#include "HostOperations.hpp"
#include "Src/OwnCommand/OwnResults.hpp"

namespace Ombravo {

namespace {

constexpr const char* kResponseSchema = R"({
	"type": "object",
	"properties": {
		"success": {"type": "boolean", "description": "Whether the renovation filters were listed."},
		"renovationFilters": {
			"type": "array",
			"description": "The renovation filters, in Archicad's order.",
			"items": {
				"type": "object",
				"properties": {"guid": {"type": "string"}, "name": {"type": "string"}}
			}
		},
		"actual": {"type": "string", "description": "The guid of the filter the floor plan shows now; only when Archicad tells it."},
		"error": {"type": "object", "description": "Why the renovation filters could not be listed."}
	}
})";

}  // namespace

GS::String GetRenovationFiltersCommand::GetCommandName() const
{
    return GS::String("GetRenovationFilters");
}

GS::Optional<GS::UniString> GetRenovationFiltersCommand::GetCheckedResponseSchema() const
{
    return GS::UniString(kResponseSchema);
}

GS::ObjectState GetRenovationFiltersCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    GS::Array<API_Guid> guids;
    if (const GSErrCode err = HostRenovationFilterList(&guids); err != NoError)
        return MakeErrorResult(GS::UniString("Failed to list the renovation filters."), err);

    // From here on the answer is a success, whatever the host calls below return.
    GS::ObjectState answer = MakeSuccessResult();
    const auto addFilter = answer.AddList<GS::ObjectState>("renovationFilters");
    // A filter the host cannot name is left out.
    for (const API_Guid& guid : guids) {
        GS::UniString name;
        if (HostRenovationFilterNameGet(&guid, &name) == NoError)
            addFilter(GS::ObjectState("guid", APIGuidToString(guid), "name", name));
    }
    API_Guid actual = APINULLGuid;
    // This query is independent of the list, so actual can hold the guid of a filter that was left
    // out above for want of a name.
    if (HostActiveRenovationFilterGet(&actual) == NoError)
        answer.Add("actual", APIGuidToString(actual));
    return answer;
}

}  // namespace Ombravo
