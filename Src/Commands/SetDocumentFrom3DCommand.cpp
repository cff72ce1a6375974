/*
 * Edits a 3D Document in place by reading its whole settings, overlaying the members the request
 * carries, and writing the whole back. Execute checks the request before it touches the document,
 * then works on one settings record lent by a DocumentSettingsHolder, so Read has to come before
 * Settings, and Write before Release. The answer is built last from the database identifier, not
 * from the edited record.
 */
#include "Src/Commands/SetDocumentFrom3DCommand.hpp"

#include "HostOperations.hpp"
#include "Src/Documents/DocumentSettings.hpp"
#include "Src/OwnCommand/OwnResults.hpp"
#include "Src/Projection/ViewFrame.hpp"

namespace Ombravo {

namespace {

// Besides databaseId every member is optional, and one left out is meant to keep the document's
// setting. The schema does not make guid required inside databaseId, so Execute checks for it. The
// sun and shadowFill objects list no members here, so the schema accepts any.
constexpr const char* kInputSchema = R"({
	"type": "object",
	"properties": {
		"databaseId": {
			"type": "object",
			"description": "The 3D Document's database.",
			"properties": {"guid": {"type": "string"}}
		},
		"viewAzimuth": {"type": "number", "description": "Where the camera stands: degrees clockwise from the project's +Y axis. Applied only together with viewAltitude."},
		"viewAltitude": {"type": "number", "description": "Degrees above the horizon. Applied only together with viewAzimuth."},
		"sun": {"type": "object", "description": "The date and time the document keeps its sun at: year, month, day, hour, minute, second, summerTime."},
		"shadowFill": {"type": "object", "description": "The fill of the sun shadows: fillIndex, fillPen, backgroundPen, contourPen."},
		"fillUncutSurfaces": {"type": "boolean", "description": "Fill the uncut surfaces."},
		"uncutSurfaces": {
			"type": "object",
			"description": "How the uncut surfaces are filled; its fill wins over fillUncutSurfaces.",
			"properties": {
				"fill": {"type": "boolean"},
				"fillType": {"type": "string", "enum": ["penColor", "materialShaded", "materialNotShaded"]},
				"pen": {"type": "integer", "description": "The pen of a penColor fill; 0 is transparent."}
			},
			"additionalProperties": false
		},
		"effects3D": {"type": "integer", "description": "The document's vectorial effects flags, copied whole from a document read back with the effects wanted."}
	},
	"additionalProperties": false,
	"required": ["databaseId"]
})";

constexpr const char* kResponseSchema = R"({
	"type": "object",
	"properties": {
		"success": {"type": "boolean", "description": "Whether the document's settings were changed."},
		"effects3D": {"type": "integer", "description": "The document's vectorial effects flags."},
		"shadowFill": {"type": "object", "description": "The shadow fill: fillIndex, fillPen, backgroundPen, contourPen."},
		"fillUncutSurfaces": {"type": "boolean", "description": "Whether the uncut surfaces are filled."},
		"uncutSurfaces": {"type": "object", "description": "The uncut surfaces' fill, fillType and pen."},
		"isPerspective": {"type": "boolean", "description": "Whether the document shows a perspective view."},
		"error": {"type": "object", "description": "Why the settings could not be changed."}
	}
})";

}  // namespace

GS::String SetDocumentFrom3DCommand::GetCommandName() const
{
    return GS::String("SetDocumentFrom3D");
}

GS::Optional<GS::UniString> SetDocumentFrom3DCommand::GetInputSchema() const
{
    return GS::UniString(kInputSchema);
}

GS::Optional<GS::UniString> SetDocumentFrom3DCommand::GetCheckedResponseSchema() const
{
    return GS::UniString(kResponseSchema);
}

GS::ObjectState SetDocumentFrom3DCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::ObjectState databaseId;
    GS::UniString guidText;
    if (!parameters.Get("databaseId", databaseId) || !databaseId.Get("guid", guidText))
        return MakeErrorResult(GS::UniString("databaseId needs a guid."), APIERR_BADPARS);
    const API_Guid database = APIGuidFromString(guidText);
    // Tested before the settings are read, so a view refused here leaves the document untouched.
    if (!RequestGivesFiniteView(parameters))
        return MakeErrorResult(GS::UniString(kNoFiniteViewMessage), APIERR_BADPARS);

    DocumentSettingsHolder holder;
    if (const GSErrCode err = holder.Read(database); err != NoError)
        return MakeErrorResult(GS::UniString("Failed to read the 3D Document's settings."), err);
    // A reference into the holder, not a copy: the edits below change what Write sends. It must
    // not be used after Release.
    API_3DDocumentSettings& settings = holder.Settings();
    // Takes the whole request, because the two angles count only as a pair.
    ApplyViewRequest(parameters, settings.projection);
    GS::ObjectState shadowFill;
    if (parameters.Get("shadowFill", shadowFill))
        ReadShadowFill(shadowFill, settings.fills);
    ReadUncutSurfaces(parameters, settings.fills);
    Int64 effects = 0;
    // The flags field is 16 bits wide, so only the low 16 bits of the number are kept: 65537
    // (0x10001) becomes 1, and -1 becomes 0xFFFF. The new value replaces all the flags rather than
    // being merged into them, which is why callers copy it whole from another document.
    if (parameters.Get("effects3D", effects))
        settings.vectorialEffects = static_cast<UInt16>(static_cast<UInt64>(effects) & 0xFFFFu);

    const GSErrCode written = holder.Write(database);
    // Released before the result is tested, so a failed write gives the settings back as well.
    holder.Release();
    if (written != NoError)
        return MakeErrorResult(GS::UniString("Failed to change the 3D Document's settings."), written);

    GS::ObjectState answer;
    DocumentSettingsToJson(answer, database);
    return answer;
}

}  // namespace Ombravo
