// The group "Project Commands": the geo location, the calculation units, printing and rebuilding
// the current view.

#include "Vexal/Commands/ProjectCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"

#include "JSONConversion/JSONConversion.hpp"

#include <utility>

namespace {

// Turns command requests into host calls and host records into structured answers. The two readers
// answer a plain error response when the host refuses, while the commands that change, print or
// rebuild something answer an execution result. The geo location passes through tables pairing a
// wire name with a record field, and the same tables serve the answer of the get command and the
// request of the set command. One schema text likewise serves both: as it stands for the request,
// and with every member made required for the answer. The Execute methods work on local records,
// so nothing is carried from one call to the next.
constexpr const char* kExecutionResultSchema = R"({
    "$ref": "#/ExecutionResult"
})";

// Shared by the get command and by the set command, which has to read the location before it can
// change it, so both report a refused read in the same words.
constexpr const char* kGeoLocationReadFailed = "Failed to get geolocation.";

// Looks the number up in a short list written out by the caller. The numbers need not be
// consecutive, which is why the tables below spell each one out instead of relying on array
// positions.
GS::UniString NameFromTable(std::initializer_list<std::pair<Int32, const char*>> table, Int32 value)
{
    // The first match wins, so a number listed twice would give the earlier name.
    for (const auto& [number, name] : table)
        if (number == value)
            return GS::UniString(name);
    // A number without an entry is not treated as an error: the command still succeeds and the
    // answer carries this word in place of a name.
    return GS::UniString("Unknown");
}

// The thirteen values of the geo location by their members on the wire.
struct GeoNumber {
    // Used as the key both when answering and when reading a request, so it has to match the
    // property name in kGeoLocationInputSchema letter for letter.
    const char* name;
    // A pointer to member lets one loop read or write the field of whichever record it is given,
    // through geo.*number.field.
    double API_GeoLocation::*field;
};
// These sit directly under "projectLocation". A value added here also needs a property in the
// schema, because the schema allows no additional properties: the answer would otherwise break its
// own documentation.
constexpr GeoNumber kProjectLocationNumbers[] = {
    {"longitude", &API_GeoLocation::longitude},
    {"latitude", &API_GeoLocation::latitude},
    {"altitude", &API_GeoLocation::altitude},
    {"north", &API_GeoLocation::north},
};
// These sit one level deeper than the project location numbers, under "surveyPoint" and then
// "position".
constexpr GeoNumber kSurveyPointNumbers[] = {
    {"eastings", &API_GeoLocation::eastings},
    {"northings", &API_GeoLocation::northings},
    {"elevation", &API_GeoLocation::elevation},
};
// A separate type from GeoNumber because the type of the field is part of a pointer to member, so
// numbers and texts cannot share one table.
struct GeoText {
    const char* name;
    GS::UniString API_GeoLocation::*field;
};
// These sit under "surveyPoint" and then "geoReferencingParameters". The entry "description" is a
// data member here, not the schema keyword of the same name.
constexpr GeoText kGeoReferencingTexts[] = {
    {"crsName", &API_GeoLocation::crsName},
    {"description", &API_GeoLocation::description},
    {"geodeticDatum", &API_GeoLocation::geodeticDatum},
    {"verticalDatum", &API_GeoLocation::verticalDatum},
    {"mapProjection", &API_GeoLocation::mapProjection},
    {"mapZone", &API_GeoLocation::mapZone},
};

// The geo location as a request gives it: every member optional. The answer's schema is the
// same with every member required.
constexpr const char* kGeoLocationInputSchema = R"({
    "type": "object",
    "properties": {
        "projectLocation": {
            "type": "object",
            "description": "The location of the project.",
            "properties": {
                "longitude": {
                    "type": "number",
                    "description": "longitude in degrees"
                },
                "latitude": {
                    "type": "number",
                    "description": "latitude in degrees"
                },
                "altitude": {
                    "type": "number",
                    "description": "altitude in meters"
                },
                "north": {
                    "type": "number",
                    "description": "north direction in radians"
                }
            },
            "additionalProperties": false
        },
        "surveyPoint": {
            "type": "object",
            "description": "The survey point of the project.",
            "properties": {
                "position": {
                    "type": "object",
                    "description": "The position of the survey point.",
                    "properties": {
                        "eastings": {
                            "type": "number"
                        },
                        "northings": {
                            "type": "number"
                        },
                        "elevation": {
                            "type": "number"
                        }
                    },
                    "additionalProperties": false
                },
                "geoReferencingParameters": {
                    "type": "object",
                    "description": "The parameters of the geo-referencing.",
                    "properties": {
                        "crsName": {
                            "type": "string"
                        },
                        "description": {
                            "type": "string"
                        },
                        "geodeticDatum": {
                            "type": "string"
                        },
                        "verticalDatum": {
                            "type": "string"
                        },
                        "mapProjection": {
                            "type": "string"
                        },
                        "mapZone": {
                            "type": "string"
                        }
                    },
                    "additionalProperties": false
                }
            },
            "additionalProperties": false
        }
    },
    "additionalProperties": false
})";

// The schema with every property of every object required.
GS::ObjectState RequireEveryMember(const GS::ObjectState& schema)
{
    // Builds a copy and leaves the given schema as it is. The function calls itself for each
    // property definition, so nested objects get their own "required" list. For example, the root
    // gets ["projectLocation", "surveyPoint"], and the definition of "projectLocation" gets
    // ["longitude", "latitude", "altitude", "north"].
    GS::ObjectState result;
    // Holds the property names of this level only; each recursive call collects its own, so names
    // from different depths do not mix.
    GS::Array<GS::UniString> names;
    for (const auto& [name, value] : schema.GetMembers()) {
        // Only an object under the keyword "properties" is rewritten. Other keywords, such as
        // "type" or "additionalProperties", are copied unchanged by the branch below.
        if (name == GS::String("properties") && value.GetType() == GS::ObjectStateValue::Type::Object) {
            GS::ObjectState properties;
            // The keys at this level are names of data members, not keywords. That is why the
            // "description" of the geo-referencing parameters is collected as a required member,
            // while the "description" text beside a "type" is merely copied.
            for (const auto& [property, definition] : value.GetObject().GetMembers()) {
                names.Push(GS::UniString(property));
                // The recursion takes the definition, not the property map, so the next call again
                // starts at a level of keywords.
                if (definition.GetType() == GS::ObjectStateValue::Type::Object)
                    properties.Add(property, RequireEveryMember(definition.GetObject()));
                else
                    properties.Add(property, definition);
            }
            result.Add(name, properties);
        } else {
            result.Add(name, value);
        }
    }
    // A leaf such as {"type": "number"} has no properties and so gets no "required" list. The
    // source schema has no "required" of its own, so the key is added once per object; a source
    // that already had one would meet a second Add here.
    if (!names.IsEmpty())
        result.Add("required", names);
    return result;
}

// The counterpart of ReadGeoLocation: it walks the same three tables and builds the same nesting,
// so an answer of the get command has the form the set command accepts. Every member is written,
// even when its value is zero or empty, which is what lets the response schema require them all.
GS::ObjectState GeoLocationToObjectState(const API_GeoLocation& geo)
{
    GS::ObjectState projectLocation;
    for (const GeoNumber& number : kProjectLocationNumbers)
        projectLocation.Add(number.name, geo.*number.field);
    GS::ObjectState position;
    for (const GeoNumber& number : kSurveyPointNumbers)
        position.Add(number.name, geo.*number.field);
    GS::ObjectState parameters;
    for (const GeoText& text : kGeoReferencingTexts)
        parameters.Add(text.name, geo.*text.field);
    return GS::ObjectState("projectLocation", projectLocation, "surveyPoint",
                           GS::ObjectState("position", position, "geoReferencingParameters", parameters));
}

// Reads the members the request holds into the record; answers how many it read.
Int32 ReadGeoLocation(const GS::ObjectState& parameters, API_GeoLocation& geo)
{
    // Counts members that are present, not values that differ: an altitude of 0 counts as one. A
    // request of {"surveyPoint": {"position": {}}} counts zero, although two of its objects exist.
    // The set command uses the zero to tell that a request asks for nothing.
    Int32 read = 0;
    GS::ObjectState projectLocation;
    // Each group is optional on its own, and so is each member within it. Fields without a member
    // in the request must keep what the record held before, since the set command passes in the
    // project's current values.
    if (parameters.Get("projectLocation", projectLocation))
        for (const GeoNumber& number : kProjectLocationNumbers)
            read += projectLocation.Get(number.name, geo.*number.field) ? 1 : 0;
    GS::ObjectState surveyPoint;
    // The position and the geo-referencing parameters are looked up independently, so a request
    // may give either one without the other.
    if (parameters.Get("surveyPoint", surveyPoint)) {
        GS::ObjectState position;
        if (surveyPoint.Get("position", position))
            for (const GeoNumber& number : kSurveyPointNumbers)
                read += position.Get(number.name, geo.*number.field) ? 1 : 0;
        GS::ObjectState referencing;
        if (surveyPoint.Get("geoReferencingParameters", referencing))
            for (const GeoText& text : kGeoReferencingTexts)
                read += referencing.Get(text.name, geo.*text.field) ? 1 : 0;
    }
    return read;
}

}  // namespace

// Here and in the functions below, the numbers are the host's codes as they arrive in the unit
// record, and the names are what the answer shows. Changing a name changes what clients receive.
GS::UniString LengthUnitName(Int32 unit)
{
    return NameFromTable({{0, "Meter"}, {1, "Decimeter"}, {2, "Centimeter"}, {3, "Millimeter"}, {4, "FootFracInch"},
                          {5, "FootDecInch"}, {6, "DecFoot"}, {7, "FracInch"}, {8, "DecInch"}},
                         unit);
}

// The codes have a gap: 1 and 2 have no entry and give "Unknown", while 3 gives
// "SquareCentimeter". The area codes do not line up with the length codes, so the tables cannot be
// merged.
GS::UniString AreaUnitName(Int32 unit)
{
    return NameFromTable({{0, "SquareMeter"}, {3, "SquareCentimeter"}, {4, "SquareMillimeter"}, {5, "SquareFoot"}, {6, "SquareInch"}},
                         unit);
}

// Code 1 has no entry and gives "Unknown"; 2 gives "Liter".
GS::UniString VolumeUnitName(Int32 unit)
{
    return NameFromTable({{0, "CubicMeter"}, {2, "Liter"}, {3, "CubicCentimeter"}, {4, "CubicMillimeter"}, {5, "CubicFoot"},
                          {6, "CubicInch"}, {7, "CubicYard"}, {8, "Gallon"}},
                         unit);
}

GS::UniString AngleUnitName(Int32 unit)
{
    return NameFromTable({{0, "DecimalDegree"}, {1, "DegreeMinSec"}, {2, "Grad"}, {3, "Radian"}, {4, "Surveyors"}}, unit);
}

// Serves length, area and volume alike. The codes run from 0 to 4 and then jump to 10, so 5 to 9
// give "Unknown". The accuracy of angles does not pass through here and is answered as a number.
GS::UniString AccuracyName(Int32 accuracy)
{
    return NameFromTable({{0, "Off"}, {1, "ShowSmall5"}, {2, "ShowSmall25"}, {3, "ShowSmall1"}, {4, "ShowSmall01"},
                          {10, "InchCaseFractions"}},
                         accuracy);
}

GetCalculationUnitsCommand::GetCalculationUnitsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetCalculationUnitsCommand::GetCommandName() const
{
    return "GetCalculationUnits";
}

GS::Optional<GS::UniString> GetCalculationUnitsCommand::GetDocumentedResponseSchema() const
{
    // Has to be kept in step with the keys Execute writes, since none of the objects allows
    // additional properties. The accuracy is a named type for length, area and volume but a plain
    // integer for angles.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "length": {
            "type": "object",
            "properties": {
                "unit": {
                    "$ref": "#/LengthType"
                },
                "accuracy": {
                    "$ref": "#/AccuracyType"
                },
                "decimals": {
                    "type": "integer"
                },
                "roundInch": {
                    "type": "integer",
                    "description": "Fractional inches."
                }
            },
            "additionalProperties": false,
            "required": [
                "unit",
                "accuracy",
                "decimals"
            ]
        },
        "area": {
            "type": "object",
            "properties": {
                "unit": {
                    "$ref": "#/AreaType"
                },
                "accuracy": {
                    "$ref": "#/AccuracyType"
                },
                "decimals": {
                    "type": "integer"
                }
            },
            "additionalProperties": false,
            "required": [
                "unit",
                "accuracy",
                "decimals"
            ]
        },
        "volume": {
            "type": "object",
            "properties": {
                "unit": {
                    "$ref": "#/VolumeType"
                },
                "accuracy": {
                    "$ref": "#/AccuracyType"
                },
                "decimals": {
                    "type": "integer"
                }
            },
            "additionalProperties": false,
            "required": [
                "unit",
                "accuracy",
                "decimals"
            ]
        },
        "angle": {
            "type": "object",
            "properties": {
                "unit": {
                    "$ref": "#/AngleType"
                },
                "decimals": {
                    "type": "integer"
                },
                "accuracy": {
                    "type": "integer"
                }
            },
            "additionalProperties": false,
            "required": [
                "unit",
                "decimals",
                "accuracy"
            ]
        }
    },
    "additionalProperties": false,
    "required": [
        "length",
        "area",
        "volume",
        "angle"
    ]
})");
}

GS::ObjectState GetCalculationUnitsCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    API_CalcUnitPrefs units;
    ZeroFill(units);
    // A refused read is answered as such: the names of an all-zero record would pass for the
    // project's units.
    if (const GSErrCode err = HostPreferencesGet(&units, APIPrefs_CalcUnitsID); err != NoError)
        return CreateErrorResponse(err, GS::UniString("Failed to get calculation units."));
    // The arguments alternate between key and value, so a key added without its value would shift
    // all that follow. The casts give the numbers one integer type whatever the width of the
    // record's fields.
    return GS::ObjectState(
        "length",
        GS::ObjectState("unit", LengthUnitName(units.lengthUnit), "accuracy", AccuracyName(units.lengthRounding), "decimals",
                        static_cast<Int32>(units.lengthDecimals)),
        "area",
        GS::ObjectState("unit", AreaUnitName(units.areaUnit), "accuracy", AccuracyName(units.areaRounding), "decimals",
                        static_cast<Int32>(units.areaDecimals)),
        "volume",
        GS::ObjectState("unit", VolumeUnitName(units.volumeUnit), "accuracy", AccuracyName(units.volumeRounding), "decimals",
                        static_cast<Int32>(units.volumeDecimals)),
        "angle",
        GS::ObjectState("unit", AngleUnitName(units.angleUnit), "decimals", static_cast<Int32>(units.angleDecimals), "accuracy",
                        static_cast<Int32>(units.angleAccuracy)));
}

GetGeoLocationCommand::GetGeoLocationCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetGeoLocationCommand::GetCommandName() const
{
    return "GetGeoLocation";
}

GS::Optional<GS::UniString> GetGeoLocationCommand::GetDocumentedResponseSchema() const
{
    // Derived from the input schema at each call instead of being written out a second time, so a
    // member added to that text appears in both schemas.
    GS::ObjectState schema;
    // If the text above cannot be parsed, the command documents no response schema; Execute does
    // not depend on it and answers as before.
    if (!JSON::ParseObjectState(kGeoLocationInputSchema, schema))
        return {};
    // The character code is named explicitly, so the text is not read through the platform's
    // default one.
    return GS::UniString(JSON::SerializeObjectState(RequireEveryMember(schema), 4).c_str(), CC_UTF8);
}

GS::ObjectState GetGeoLocationCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    // A refused read is answered as such: zero numbers and empty texts would pass for the
    // project's placement.
    API_GeoLocation geo{};
    // The record holds UniString members, so it is initialised with braces and not with ZeroFill
    // as the unit record is: overwriting the bytes of live string objects would bypass their
    // constructors.
    if (const GSErrCode err = HostGeoLocationGet(&geo); err != NoError)
        return CreateErrorResponse(err, GS::UniString(kGeoLocationReadFailed));
    return GeoLocationToObjectState(geo);
}

SetGeoLocationCommand::SetGeoLocationCommand() : CommandBase(kUsesCommonSchema) {}

GS::String SetGeoLocationCommand::GetCommandName() const
{
    return "SetGeoLocation";
}

GS::Optional<GS::UniString> SetGeoLocationCommand::GetInputSchema() const
{
    // No member is required in this schema, so an empty request conforms to it. Execute is what
    // turns such a request down.
    return GS::UniString(kGeoLocationInputSchema);
}

GS::Optional<GS::UniString> SetGeoLocationCommand::GetDocumentedResponseSchema() const
{
    return GS::UniString(kExecutionResultSchema);
}

GS::ObjectState SetGeoLocationCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // The request is looked at before the host is asked.
    if (API_GeoLocation scratch{}; ReadGeoLocation(parameters, scratch) == 0)
        return CreateFailedExecutionResult(APIERR_BADPARS, GS::UniString("No valid input parameters provided to update geolocation."));
    // Starts from what the project has, so that a request changes only what it names; without
    // that, zeros and empty texts would be written over every value the request leaves out.
    API_GeoLocation geo{};
    // This read has to succeed before anything is written. Going on after a refusal would merge
    // the request into an empty record.
    if (const GSErrCode err = HostGeoLocationGet(&geo); err != NoError)
        return CreateFailedExecutionResult(err, GS::UniString(kGeoLocationReadFailed));
    // Lays the request over the current values. If the project has latitude 47 and north 0 and the
    // request gives only north as 1.57, the record ends with latitude 47 and north 1.57. The count
    // is not needed again, because the same request was already found to hold at least one member.
    ReadGeoLocation(parameters, geo);

    const GS::UniString title("Change GeoLocation");
    // The body holds geo by reference, and the run below receives pointers to the title and the
    // body. All three are locals, so they serve only as long as the run is finished when its call
    // returns; a body kept for later would refer to a dead record.
    const API_UndoableCommandBody body = [&geo]() -> GSErrCode { return HostGeoLocationSet(&geo); };
    // The write happens inside an undoable command, under the title given above. The body returns
    // the error code of the write to the run, and the answer is decided by the code the run itself
    // returns.
    if (const GSErrCode err = HostUndoableCommandRun(&title, &body); err != NoError)
        return CreateFailedExecutionResult(err, GS::UniString("Failed to set geolocation."));
    return CreateSuccessfulExecutionResult();
}

PrintViewCommand::PrintViewCommand() : CommandBase(kUsesCommonSchema) {}

GS::String PrintViewCommand::GetCommandName() const
{
    return "PrintView";
}

GS::Optional<GS::UniString> PrintViewCommand::GetInputSchema() const
{
    // The defaults named in these descriptions are set by hand in Execute, so a change to one has
    // to be made in both places.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "grid": {
            "type": "boolean",
            "description": "Print the grid. The default is false."
        },
        "fixText": {
            "type": "boolean",
            "description": "Use fixed text size. The default is false."
        },
        "scale": {
            "type": "integer",
            "description": "Print scale. The default is 100."
        },
        "printArea": {
            "type": "string",
            "description": "The area to print. The default is 'currentView'.",
            "enum": [
                "currentView",
                "entireDrawing",
                "marquee"
            ]
        }
    },
    "additionalProperties": false
})");
}

GS::Optional<GS::UniString> PrintViewCommand::GetDocumentedResponseSchema() const
{
    return GS::UniString(kExecutionResultSchema);
}

GS::ObjectState PrintViewCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    API_PrintPars print;
    // Besides clearing the fields this command never sets, this supplies the default false for the
    // grid and the fixed text size.
    ZeroFill(print);
    // The default is set before the lookup, whose result is not examined, so a request without
    // "printArea" prints the current view.
    GS::UniString area("currentView");
    parameters.Get("printArea", area);
    // The names are the same three the input schema lists. Any other text, for example "marque",
    // is refused here and does not fall back to the default, and since this comes before the host
    // call, nothing is printed.
    if (area == GS::UniString("currentView"))
        print.printArea = 0;
    else if (area == GS::UniString("entireDrawing"))
        print.printArea = 1;
    else if (area == GS::UniString("marquee"))
        print.printArea = 2;
    else
        return CreateFailedExecutionResult(APIERR_BADPARS, GS::UniString("printArea parameter is invalid"));

    // Both flags are optional. The results of the lookups are ignored, so an absent flag keeps the
    // false left by the zero fill.
    parameters.Get("grid", print.printGrid);
    parameters.Get("fixText", print.fixedTextSize);
    // Has to come after the zero fill and before the lookup: the zero fill would wipe it out, and
    // the lookup must be able to replace it. Without this line a request with no "scale" would
    // reach the host with a scale of 0.
    print.scale = 100;
    GetInt16FromField(parameters, "scale", print.scale);
    if (const GSErrCode err = HostViewPrint(&print); err != NoError)
        return CreateFailedExecutionResult(err, GS::UniString("Failed to print the current view."));
    return CreateSuccessfulExecutionResult();
}

RebuildViewCommand::RebuildViewCommand() : CommandBase(kUsesCommonSchema) {}

GS::String RebuildViewCommand::GetCommandName() const
{
    return "RebuildView";
}

GS::Optional<GS::UniString> RebuildViewCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "regenerate": {
            "type": "boolean",
            "description": "Regenerate the view. The default is false, meaning the view will not be regenerated, but rebuilt."
        }
    },
    "additionalProperties": false
})");
}

GS::Optional<GS::UniString> RebuildViewCommand::GetDocumentedResponseSchema() const
{
    return GS::UniString(kExecutionResultSchema);
}

GS::ObjectState RebuildViewCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // Set before the lookup, so a request without the member asks for the plain rebuild, as the
    // input schema promises.
    bool regenerate = false;
    parameters.Get("regenerate", regenerate);
    // One host call covers both modes, with the flag choosing between them, so a refused
    // regeneration is also reported with the rebuild message.
    if (const GSErrCode err = HostViewRebuild(regenerate); err != NoError)
        return CreateFailedExecutionResult(err, GS::UniString("Failed to rebuild the view."));
    return CreateSuccessfulExecutionResult();
}
