/*
 * Turns a layer combination's name into its attribute index and has Archicad apply that
 * combination. Execute takes two host steps: a search by name that fills in the index, then an
 * activation by that index. Each step that fails ends the call with its own message and the host's
 * error code, so a caller can tell an unknown name from a combination Archicad would not apply.
 */
#include "Src/Commands/ActivateLayerCombinationCommand.hpp"

#include "HostOperations.hpp"
#include "Src/OwnCommand/OwnReaders.hpp"
#include "Src/OwnCommand/OwnResults.hpp"

namespace Ombravo {

namespace {

constexpr const char* kInputSchema = R"({
	"type": "object",
	"properties": {
		"name": {"type": "string", "description": "The layer combination's name, as Archicad's layer settings show it."}
	},
	"additionalProperties": false,
	"required": ["name"]
})";

constexpr const char* kResponseSchema = R"({
	"type": "object",
	"properties": {
		"success": {"type": "boolean", "description": "Whether the layer combination now applies."},
		"index": {"type": "integer", "description": "The layer combination's attribute index."},
		"error": {"type": "object", "description": "Why the layer combination could not be applied."}
	}
})";

}  // namespace

GS::String ActivateLayerCombinationCommand::GetCommandName() const
{
    return GS::String("ActivateLayerCombination");
}

GS::Optional<GS::UniString> ActivateLayerCombinationCommand::GetInputSchema() const
{
    return GS::UniString(kInputSchema);
}

GS::Optional<GS::UniString> ActivateLayerCombinationCommand::GetCheckedResponseSchema() const
{
    return GS::UniString(kResponseSchema);
}

GS::ObjectState ActivateLayerCombinationCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::UniString name;
    // A missing name and an empty one are refused alike, before the host is asked.
    if (!parameters.Get("name", name) || name.IsEmpty())
        return MakeErrorResult(GS::UniString("A layer combination needs a name."), APIERR_BADPARS);

    // Cleared first, so that the search sees only the type and the name. nameKeeper sits in this
    // scope so that it is still alive when the search below uses the header.
    API_Attr_Head header;
    ZeroFill(header);
    header.typeID = API_LayerCombID;
    GS::UniString nameKeeper;
    SetAttributeHeaderName(name, header, nameKeeper);
    if (const GSErrCode err = HostAttributeSearch(&header); err != NoError)
        return MakeErrorResult(GS::UniString("No layer combination named '") + name + "' in this project.", err);
    if (const GSErrCode err = HostLayerCombinationActivate(header.index); err != NoError)
        return MakeErrorResult(GS::UniString("Found '") + name + "' but Archicad would not activate it.", err);

    GS::ObjectState answer = MakeSuccessResult();
    answer.Add("index", Int32(header.index));
    return answer;
}

}  // namespace Ombravo
