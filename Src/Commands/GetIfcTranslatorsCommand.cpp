/*
 * Lists the names of the IFC export translators. Execute gets the identifiers from the host in one
 * call and passes each through TranslatorName, which copies the characters up to the first zero or
 * the end of the fixed-size name field. Nothing is filtered, so the names keep the host's order
 * and may repeat or be empty.
 */
#include "Src/Commands/GetIfcTranslatorsCommand.hpp"

#include "Src/Commands/IfcTranslators.hpp"
#include "Src/OwnCommand/OwnResults.hpp"

namespace Ombravo {

namespace {

constexpr const char* kResponseSchema = R"({
	"type": "object",
	"properties": {
		"success": {"type": "boolean", "description": "Whether the translators were listed."},
		"translators": {"type": "array", "items": {"type": "string"}, "description": "The export translators' names, in Archicad's order."},
		"error": {"type": "object", "description": "Why the translators could not be listed."}
	}
})";

}  // namespace

GS::String GetIfcTranslatorsCommand::GetCommandName() const
{
    return GS::String("GetIfcTranslators");
}

GS::Optional<GS::UniString> GetIfcTranslatorsCommand::GetCheckedResponseSchema() const
{
    return GS::UniString(kResponseSchema);
}

GS::ObjectState GetIfcTranslatorsCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    GS::Array<API_IFCTranslatorIdentifier> translators;
    // A failed call ends here with the host's code; a project with no translators is still a
    // success.
    if (const GSErrCode err = HostIfcExportTranslatorsGet(&translators); err != NoError)
        return MakeErrorResult(GS::UniString("Failed to list the IFC export translators."), err);
    GS::ObjectState answer = MakeSuccessResult();
    const auto addName = answer.AddList<GS::UniString>("translators");
    for (const API_IFCTranslatorIdentifier& translator : translators)
        addName(TranslatorName(translator));
    return answer;
}

}  // namespace Ombravo
