/*
 * Reports the project's location, time zone and date. Execute makes a single host call that fills
 * one record, and copies its fields into the answer without converting units or checking ranges.
 * The parameters are ignored, and the caller gets either the whole set of values or just an error
 * result.
 */
#include "Src/Commands/GetPlaceCommand.hpp"

#include "HostOperations.hpp"
#include "Src/OwnCommand/OwnResults.hpp"

namespace Ombravo {

namespace {

// north is in radians while longitude and latitude are in degrees, so a caller must not treat the
// three alike.
constexpr const char* kResponseSchema = R"({
	"type": "object",
	"properties": {
		"success": {"type": "boolean", "description": "Whether the place was read."},
		"longitude": {"type": "number", "description": "Degrees east of Greenwich."},
		"latitude": {"type": "number", "description": "Degrees north of the equator."},
		"altitude": {"type": "number", "description": "Metres above sea level."},
		"north": {"type": "number", "description": "The north angle in radians, as Archicad reports it."},
		"timeZoneInMinutes": {"type": "integer", "description": "The time zone in minutes east of Greenwich: the clock in which a sun date is read."},
		"timeZoneOffset": {"type": "integer", "description": "Archicad's tie-breaker between zones with the same minutes."},
		"summerTime": {"type": "boolean", "description": "Whether daylight saving is in effect on the project's date."},
		"date": {
			"type": "object",
			"description": "The date and time the project location keeps.",
			"properties": {
				"year": {"type": "integer"},
				"month": {"type": "integer"},
				"day": {"type": "integer"},
				"hour": {"type": "integer"},
				"minute": {"type": "integer"},
				"second": {"type": "integer"}
			}
		},
		"error": {"type": "object", "description": "Why the place could not be read."}
	}
})";

}  // namespace

GS::String GetPlaceCommand::GetCommandName() const
{
    return GS::String("GetPlace");
}

GS::Optional<GS::UniString> GetPlaceCommand::GetCheckedResponseSchema() const
{
    return GS::UniString(kResponseSchema);
}

GS::ObjectState GetPlaceCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    // Value-initialised, so a field the host leaves alone reads as zero and not as garbage.
    API_PlaceInfo place{};
    if (const GSErrCode err = HostProjectPlaceGet(&place); err != NoError)
        return MakeErrorResult(GS::UniString("Failed to read the project location."), err);

    // The arguments are pairs of key and value, so each key must stay directly before its value.
    // The Int32 conversions give the whole-number fields one integer type, whatever width the
    // record uses; the date goes in as a nested object.
    return MakeSuccessResult(
        "longitude", place.longitude, "latitude", place.latitude, "altitude", place.altitude, "north", place.north,
        "timeZoneInMinutes", Int32(place.timeZoneInMinutes), "timeZoneOffset", Int32(place.timeZoneOffset), "summerTime",
        place.summerTime, "date",
        GS::ObjectState("year", Int32(place.year), "month", Int32(place.month), "day", Int32(place.day), "hour",
                        Int32(place.hour), "minute", Int32(place.minute), "second", Int32(place.second)));
}

}  // namespace Ombravo
