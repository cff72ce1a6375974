/*
 * Lists the graphic override combinations as pairs of guid and name. Execute ignores its
 * parameters and asks the host for the guids in one call, then for the names in a separate call
 * per guid. Only a failure of the first call turns into an error result; a failed name lookup
 * shortens the list and the answer still reports success.
 */
#include "Src/Commands/GetGraphicOverrideCombinationsCommand.hpp"

#include "HostOperations.hpp"
#include "Src/OwnCommand/OwnResults.hpp"

namespace Ombravo {

namespace {

constexpr const char* kResponseSchema = R"({
	"type": "object",
	"properties": {
		"success": {"type": "boolean", "description": "Whether the combinations were listed."},
		"combinations": {
			"type": "array",
			"description": "The graphic override combinations, in Archicad's order.",
			"items": {
				"type": "object",
				"properties": {"guid": {"type": "string"}, "name": {"type": "string"}}
			}
		},
		"error": {"type": "object", "description": "Why the combinations could not be listed."}
	}
})";

}  // namespace

GS::String GetGraphicOverrideCombinationsCommand::GetCommandName() const
{
    return GS::String("GetGraphicOverrideCombinations");
}

GS::Optional<GS::UniString> GetGraphicOverrideCombinationsCommand::GetCheckedResponseSchema() const
{
    return GS::UniString(kResponseSchema);
}

GS::ObjectState GetGraphicOverrideCombinationsCommand::Execute(const GS::ObjectState& /*parameters*/,
                                                              GS::ProcessControl& /*processControl*/) const
{
    GS::Array<API_Guid> guids;
    if (const GSErrCode err = HostGraphicOverrideCombinationList(&guids); err != NoError)
        return MakeErrorResult(GS::UniString("Failed to list the graphic override combinations."), err);

    GS::ObjectState answer = MakeSuccessResult();
    // addCombination appends to the list inside answer, so answer has to outlive the loop.
    const auto addCombination = answer.AddList<GS::ObjectState>("combinations");
    // A combination the host cannot name is left out.
    for (const API_Guid& guid : guids) {
        // Made anew on each pass, so a name from the previous combination cannot carry over.
        GS::UniString name;
        if (HostGraphicOverrideCombinationGet(&guid, &name) == NoError)
            addCombination(GS::ObjectState("guid", APIGuidToString(guid), "name", name));
    }
    return answer;
}

}  // namespace Ombravo
