/*
 * Makes a 3D Document and then adjusts it, in two phases. Sun shadows, shadow fill and uncut
 * surfaces are first switched in the host's defaults, which a new document takes, and the defaults
 * are put back right after the creation. The new document's own settings are then read, given the
 * requested view and fills, and written back if something was changed. A missing name or an
 * unusable view is refused before the host is touched; a failure after the creation leaves the
 * document in place, and the message says that it was created.
 */
#include "Src/Commands/CreateDocumentFrom3DCommand.hpp"

#include "HostOperations.hpp"
#include "Src/Documents/DocumentSettings.hpp"
#include "Src/OwnCommand/OwnReaders.hpp"
#include "Src/OwnCommand/OwnResults.hpp"
#include "Src/Projection/ViewFrame.hpp"
#include "Vexal/Framework/HostReport.hpp"

#include <string>

namespace Ombravo {

namespace {

constexpr const char* kInputSchema = R"({
	"type": "object",
	"properties": {
		"name": {"type": "string", "minLength": 1, "description": "The 3D Document's name in the Project Map."},
		"referenceId": {"type": "string", "description": "Its reference id; used when not empty."},
		"viewAzimuth": {"type": "number", "description": "Where the camera stands: degrees clockwise from the project's +Y axis. Applied only together with viewAltitude."},
		"viewAltitude": {"type": "number", "description": "Degrees above the horizon. Applied only together with viewAzimuth."},
		"sun": {"type": "object", "description": "The date and time the document keeps its sun at: year, month, day, hour, minute, second, summerTime."},
		"sunShadows": {"type": "boolean", "description": "Make the document with vectorial sun shadows on or off."},
		"shadowContours": {"type": "boolean", "description": "Draw the shadows with contour lines. Default false; read only together with sunShadows."},
		"shadowFill": {
			"type": "object",
			"description": "The fill of the sun shadows.",
			"properties": {
				"fillIndex": {"type": "integer", "description": "The fill attribute's index."},
				"fillPen": {"type": "integer"},
				"backgroundPen": {"type": "integer"},
				"contourPen": {"type": "integer"}
			},
			"additionalProperties": false
		},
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
		}
	},
	"additionalProperties": false,
	"required": ["name"]
})";

constexpr const char* kResponseSchema = R"({
	"type": "object",
	"properties": {
		"success": {"type": "boolean", "description": "Whether the 3D Document was made."},
		"effects3D": {"type": "integer", "description": "The document's vectorial effects flags."},
		"shadowFill": {"type": "object", "description": "The shadow fill: fillIndex, fillPen, backgroundPen, contourPen."},
		"fillUncutSurfaces": {"type": "boolean", "description": "Whether the uncut surfaces are filled."},
		"uncutSurfaces": {"type": "object", "description": "The uncut surfaces' fill, fillType and pen."},
		"isPerspective": {"type": "boolean", "description": "Whether the document shows a perspective view."},
		"databaseId": {
			"type": "object",
			"description": "The new document's database.",
			"properties": {"guid": {"type": "string"}}
		},
		"sunShadows": {"type": "boolean", "description": "The sun shadows asked for; only when asked."},
		"error": {"type": "object", "description": "Why the document could not be made, or what failed after it was."}
	}
})";

// The 3D Document defaults switched for one creation. Put back is what was read, whatever the
// creation answered. The answer does not depend on it; a failure is written to the host's report,
// since every document made afterwards would take the switched defaults.
class SwitchedDefaults {
public:
    explicit SwitchedDefaults(const API_3DDocumentDefaults& saved) : saved_(saved) {}

    // Has to be called explicitly, as no destructor does it; Execute calls it once, directly after
    // the creation.
    void Restore() const
    {
        if (const GSErrCode err = Host3DDocumentDefaultsSet(&saved_); err != NoError)
            WriteReportText(GS::UniString("Ombravo: the 3D Document defaults switched for a new 3D Document could not be put back (error ") +
                                GS::UniString(std::to_string(err).c_str()) + "); 3D Documents made from now on take them.",
                            false);
    }

private:
    // A copy, not a reference, because Execute goes on to edit the struct it was built from.
    API_3DDocumentDefaults saved_;
};

}  // namespace

GS::String CreateDocumentFrom3DCommand::GetCommandName() const
{
    return GS::String("CreateDocumentFrom3D");
}

GS::Optional<GS::UniString> CreateDocumentFrom3DCommand::GetInputSchema() const
{
    return GS::UniString(kInputSchema);
}

GS::Optional<GS::UniString> CreateDocumentFrom3DCommand::GetCheckedResponseSchema() const
{
    return GS::UniString(kResponseSchema);
}

bool CreateDocumentFrom3DCommand::ShowsProcessWindow() const
{
    return true;
}

GS::ObjectState CreateDocumentFrom3DCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::UniString name;
    if (!parameters.Get("name", name) || name.IsEmpty())
        return MakeErrorResult(GS::UniString("A 3D Document needs a name."), APIERR_BADPARS);
    // Tested before the creation, so that a view request that cannot be used leaves no document
    // behind.
    if (!RequestGivesFiniteView(parameters))
        return MakeErrorResult(GS::UniString(kNoFiniteViewMessage), APIERR_BADPARS);

    API_DatabaseInfo database;
    ZeroFill(database);
    database.typeID = APIWind_DocumentFrom3DID;
    CopyToUniCharBuffer(name, database.name);
    GS::UniString referenceId;
    // An empty reference id is passed over, and ref keeps the zeros from ZeroFill.
    if (parameters.Get("referenceId", referenceId) && !referenceId.IsEmpty())
        CopyToUniCharBuffer(referenceId, database.ref);

    bool sunShadows = false;
    // Whether the key was given is kept apart from its value: an explicit false switches the
    // shadows off, while a missing key leaves the default as it is.
    const bool sunShadowsGiven = parameters.Get("sunShadows", sunShadows);
    bool shadowContours = false;
    parameters.Get("shadowContours", shadowContours);
    GS::ObjectState shadowFill;
    const bool shadowFillGiven = parameters.Get("shadowFill", shadowFill);
    const bool uncutGiven = parameters.Contains("fillUncutSurfaces") || parameters.Contains("uncutSurfaces");

    GSErrCode created = NoError;
    // The defaults are touched only when the request has something to put in them. The order is
    // fixed: read, save, edit, set, create, restore. A request with just a name and a view goes
    // straight to the creation.
    if (sunShadowsGiven || shadowFillGiven || uncutGiven) {
        API_3DDocumentDefaults defaults;
        ZeroFill(defaults);
        if (const GSErrCode err = Host3DDocumentDefaultsGet(&defaults); err != NoError)
            return MakeErrorResult(GS::UniString("Could not read the 3D Document defaults to set the sun shadows."), err);
        // Must come before the edits below, since it saves the struct as it stands at this point.
        const SwitchedDefaults switched(defaults);
        if (sunShadowsGiven) {
            defaults.vectorialSunShadows = sunShadows;
            // The host's flag says the opposite of the request's. With shadowContours left out it
            // is false here, so the flag becomes true and the shadows are drawn without contours.
            defaults.shadowsWithoutContour = !shadowContours;
        }
        if (shadowFillGiven)
            ReadShadowFill(shadowFill, defaults.fills);
        // Runs in this branch even when only sunShadows was given. Its answer is not needed here,
        // as the defaults are set in any case.
        ReadUncutSurfaces(parameters, defaults.fills);
        if (const GSErrCode err = Host3DDocumentDefaultsSet(&defaults); err != NoError)
            return MakeErrorResult(GS::UniString("Could not set the 3D Document defaults for the sun shadows."), err);
        created = HostDatabaseCreate(&database, nullptr, 0);
        // Stands before the test of created, so that the defaults are put back after a failed
        // creation too.
        switched.Restore();
    } else {
        created = HostDatabaseCreate(&database, nullptr, 0);
    }
    if (created != NoError)
        return MakeErrorResult(GS::UniString("Failed to create the 3D Document."), created);

    // The creation has filled in databaseUnId, and from here on that identifier names the
    // document.
    DocumentSettingsHolder holder;
    if (const GSErrCode err = holder.Read(database.databaseUnId); err != NoError)
        return MakeErrorResult(GS::UniString("The 3D Document was created but its settings could not be read."), err);
    API_3DDocumentSettings& settings = holder.Settings();
    bool changed = ApplyViewRequest(parameters, settings.projection);
    if (shadowFillGiven) {
        // The shadow fill went into the defaults already; here it is applied a second time, to the
        // document's own settings. sunShadows, by contrast, is passed on through the defaults
        // alone.
        ReadShadowFill(shadowFill, settings.fills);
        changed = true;
    }
    // The call must stand left of the ||. The other way round, a view or shadow fill already
    // applied would make changed true, and the uncut surfaces would not be read at all.
    changed = ReadUncutSurfaces(parameters, settings.fills) || changed;
    if (changed) {
        if (const GSErrCode err = holder.Write(database.databaseUnId); err != NoError)
            return MakeErrorResult(GS::UniString("The 3D Document was created but its projection could not be set."), err);
    }
    holder.Release();

    GS::ObjectState answer;
    // Given the identifier and not the settings edited above, whose holder has been released by
    // now.
    DocumentSettingsToJson(answer, database.databaseUnId);
    answer.Add("databaseId", GS::ObjectState("guid", APIGuidToString(database.databaseUnId)));
    if (sunShadowsGiven)
        answer.Add("sunShadows", sunShadows);
    return answer;
}

}  // namespace Ombravo
