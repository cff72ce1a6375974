/*
 * Puts the 3D window into a parallel view by changing the host's current projection settings
 * rather than building new ones. Execute validates the angles, reads the settings, switches them
 * to parallel, derives the view from the angles, overlays the sun's date and writes everything
 * back. The switch has to come before the other edits, since they all work on the parallel member
 * of a union.
 */
#include "Src/Commands/SetProjectionCommand.hpp"

#include "HostOperations.hpp"
#include "Src/OwnCommand/OwnResults.hpp"
#include "Src/Projection/ViewFrame.hpp"

namespace Ombravo {

namespace {

// Both angles are required, while sun and each of its members may be left out.
constexpr const char* kInputSchema = R"({
	"type": "object",
	"properties": {
		"viewAzimuth": {"type": "number", "description": "Where the camera stands: degrees clockwise from the project's +Y axis. For a sun eye view, the sun's bearing turned by the project's north angle."},
		"viewAltitude": {"type": "number", "description": "Degrees above the horizon."},
		"sun": {
			"type": "object",
			"description": "The date and time Archicad works the sun out of. Members left out keep the project's values.",
			"properties": {
				"year": {"type": "integer"},
				"month": {"type": "integer"},
				"day": {"type": "integer"},
				"hour": {"type": "integer"},
				"minute": {"type": "integer"},
				"second": {"type": "integer"},
				"summerTime": {"type": "boolean"}
			},
			"additionalProperties": false
		}
	},
	"additionalProperties": false,
	"required": ["viewAzimuth", "viewAltitude"]
})";

constexpr const char* kResponseSchema = R"({
	"type": "object",
	"properties": {
		"success": {"type": "boolean", "description": "Whether the 3D window now shows the view."},
		"transformation": {
			"type": "object",
			"description": "The transformation written, 3 by 4, row by row.",
			"properties": {"tmx": {"type": "array", "items": {"type": "number"}}}
		},
		"error": {"type": "object", "description": "Why the view could not be set."}
	}
})";

}  // namespace

GS::String SetProjectionCommand::GetCommandName() const
{
    return GS::String("SetProjection");
}

GS::Optional<GS::UniString> SetProjectionCommand::GetInputSchema() const
{
    return GS::UniString(kInputSchema);
}

GS::Optional<GS::UniString> SetProjectionCommand::GetCheckedResponseSchema() const
{
    return GS::UniString(kResponseSchema);
}

bool SetProjectionCommand::ShowsProcessWindow() const
{
    return true;
}

GS::ObjectState SetProjectionCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    double bearing = 0.0;
    double altitude = 0.0;
    if (!parameters.Get("viewAzimuth", bearing) || !parameters.Get("viewAltitude", altitude))
        return MakeErrorResult(GS::UniString("viewAzimuth and viewAltitude are both required, in degrees."), APIERR_BADPARS);
    // Refuses the angles before the host is asked for anything, so a bad view changes nothing.
    if (!GivesFiniteView(bearing, altitude))
        return MakeErrorResult(GS::UniString(kNoFiniteViewMessage), APIERR_BADPARS);

    API_3DProjectionInfo projection;
    ZeroFill(projection);
    // The current settings are the starting point, so whatever the steps below leave alone is
    // written back as it was. If they cannot be read, the command stops rather than write a zeroed
    // record.
    if (const GSErrCode err = Host3DProjectionGet(&projection); err != NoError)
        return MakeErrorResult(GS::UniString("Failed to read the 3D projection settings before changing them."), err);

    SwitchToParallelView(projection);
    SetViewFromAngles(bearing, altitude, projection.u.axono);
    GS::ObjectState sun;
    // Read over the settings fetched above, which is how members missing from the request keep the
    // project's values: {"hour": 9} is meant to change the hour and leave the day.
    if (parameters.Get("sun", sun))
        ReadSunDate(sun, projection.u.axono.sun);

    if (const GSErrCode err = Host3DProjectionSet(&projection, nullptr); err != NoError)
        return MakeErrorResult(GS::UniString("Failed to change the 3D projection settings."), err);

    GS::ObjectState answer = MakeSuccessResult();
    // Comes from the local record that was just written, not from a second read of the host. In
    // the 3 by 4 layout, counting from 0, row r and column c sit at 4r + c, so row 1, column 3 is
    // entry 7.
    answer.Add("transformation", MatrixToJson(projection.u.axono.tranmat));
    return answer;
}

}  // namespace Ombravo
