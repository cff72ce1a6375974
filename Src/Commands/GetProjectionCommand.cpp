/*
 * Reports the 3D window's projection and sun. Execute reads the host's projection record once,
 * then follows isPersp to one of the two members of its union u. Both kinds of view give an
 * azimuth and a sun; only a parallel one adds the mode and the two matrices. SunToJson and
 * MatrixToJson build the nested parts.
 */
#include "Src/Commands/GetProjectionCommand.hpp"

#include "HostOperations.hpp"
#include "Src/OwnCommand/OwnResults.hpp"
#include "Src/Projection/ViewFrame.hpp"

namespace Ombravo {

namespace {

// projectionMode, transformation and inverseTransformation are absent from a perspective answer,
// so a caller should look at isPerspective first.
constexpr const char* kResponseSchema = R"({
	"type": "object",
	"properties": {
		"success": {"type": "boolean", "description": "Whether the projection was read."},
		"isPerspective": {"type": "boolean", "description": "Whether the 3D window shows a perspective view."},
		"azimuth": {"type": "number", "description": "The view azimuth as Archicad holds it: degrees anticlockwise from the project's +X axis."},
		"projectionMode": {"type": "integer", "description": "The parallel projection's mode. Parallel views only."},
		"transformation": {
			"type": "object",
			"description": "The parallel view's transformation, 3 by 4, row by row. Parallel views only.",
			"properties": {"tmx": {"type": "array", "items": {"type": "number"}}}
		},
		"inverseTransformation": {
			"type": "object",
			"description": "The inverse of the transformation, 3 by 4, row by row. Parallel views only.",
			"properties": {"tmx": {"type": "array", "items": {"type": "number"}}}
		},
		"sun": {"type": "object", "description": "The sun: azimuth, altitude, givenByDate, year, month, day, hour, minute, second, summerTime."},
		"error": {"type": "object", "description": "Why the projection could not be read."}
	}
})";

}  // namespace

GS::String GetProjectionCommand::GetCommandName() const
{
    return GS::String("GetProjection");
}

GS::Optional<GS::UniString> GetProjectionCommand::GetCheckedResponseSchema() const
{
    return GS::UniString(kResponseSchema);
}

GS::ObjectState GetProjectionCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    API_3DProjectionInfo projection;
    ZeroFill(projection);
    if (const GSErrCode err = Host3DProjectionGet(&projection); err != NoError)
        return MakeErrorResult(GS::UniString("Failed to read the 3D projection settings."), err);

    GS::ObjectState answer = MakeSuccessResult();
    answer.Add("isPerspective", projection.isPersp);
    // isPersp tells which member of u holds data, so it must be tested before either is read;
    // reading the other would take the same bytes for different fields.
    if (projection.isPersp) {
        answer.Add("azimuth", projection.u.persp.azimuth);
        answer.Add("sun", SunToJson(projection.u.persp.sun));
        return answer;
    }
    // Reached only for a parallel view, since the perspective branch has returned. The reference
    // avoids copying the record, matrices included.
    const API_AxonoPars& parallel = projection.u.axono;
    answer.Add("azimuth", parallel.azimuth);
    answer.Add("projectionMode", Int32(parallel.projMod));
    answer.Add("transformation", MatrixToJson(parallel.tranmat));
    answer.Add("inverseTransformation", MatrixToJson(parallel.invtranmat));
    answer.Add("sun", SunToJson(parallel.sun));
    return answer;
}

}  // namespace Ombravo
