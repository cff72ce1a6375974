// Host operations of the open project's identity, its project information fields (autotexts),
// its geo location and its calculation units.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

#include "IO/Location.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

namespace HostImplementation {

using DevHost::TheHost;

namespace {

// Marks the fields made by HostAutoTextCreate; HostAutoTextDelete refuses fields whose key lacks
// it.
constexpr const char* kCustomFieldPrefix = "autotext-";

bool IsCustomKey(const std::string& key)
{
    // Searching backwards from position 0 can match at the start alone, so "my-autotext-1" is not
    // a custom key.
    return key.rfind(kCustomFieldPrefix, 0) == 0;
}

}  // namespace

// Reports where the project lives, locally, on a server or both. The location, path and name
// objects are allocated here and pass to the caller on success.
GSErrCode HostProjectInfoGet(API_Token, API_ProjectInfo* info)
{
    if (info == nullptr)
        return APIERR_BADPARS;
    const DevHost::Host& host = TheHost();
    const HostModel::Teamwork& teamwork = host.project.teamwork;
    // Clears whatever the caller left in the record, so the pointers for a location that does not
    // apply end up null.
    ZeroFill(*info);
    info->isTeamwork = teamwork.shared;
    // A shared project counts as titled even when it has no local file, because the server
    // location identifies it.
    info->isUntitled = !host.projectPath.has_value() && !teamwork.shared;
    // Made whole before any is handed over, so a failed allocation leaves the caller nothing.
    std::unique_ptr<IO::Location> location;
    std::unique_ptr<IO::Location> teamworkLocation;
    std::unique_ptr<GS::UniString> path;
    if (host.projectPath) {
        location = std::make_unique<IO::Location>(*host.projectPath);
        path = std::make_unique<GS::UniString>(*host.projectPath, CC_UTF8);
    }
    if (teamwork.shared) {
        teamworkLocation = std::make_unique<IO::Location>(teamwork.serverLocation);
        // The server knows the project by the user who reaches it.
        if (const HostModel::TeamworkUser* user = teamwork.FindUser(teamwork.localUserId))
            teamworkLocation->SetUserName(GS::UniString(user->name, CC_UTF8));
        // The local path wins when there are both; the server location stands in when there is no
        // file.
        if (!path)
            path = std::make_unique<GS::UniString>(teamwork.serverLocation, CC_UTF8);
    }
    auto name = std::make_unique<GS::UniString>(host.project.name, CC_UTF8);
    // Releasing cannot fail, so the four pointers are handed over together. Those not made above
    // are released as null.
    info->location = location.release();
    info->teamworkLocation = teamworkLocation.release();
    info->projectPath = path.release();
    info->projectName = name.release();
    return NoError;
}

// Each row holds a field's name, key and value, in that order. Another kind is no error: it
// succeeds with an empty list, which replaces the caller's rows.
GSErrCode HostAutoTextList(API_Token, GS::Array<GS::Array<GS::UniString>>* rows, Int32 kind)
{
    if (rows == nullptr)
        return APIERR_BADPARS;
    GS::Array<GS::Array<GS::UniString>> list;
    // The project information fields are the only autotexts this host keeps.
    if (kind == APIAutoText_ProjectInfo) {
        for (const HostModel::ProjectInfoField& field : TheHost().project.settings.projectInfo)
            list.Push(GS::Array<GS::UniString>{GS::UniString(field.name, CC_UTF8), GS::UniString(field.key, CC_UTF8),
                                               GS::UniString(field.value, CC_UTF8)});
    }
    *rows = std::move(list);
    return NoError;
}

// Changes an existing field, built-in or custom, and does not create one. A null value empties the
// field.
GSErrCode HostAutoTextValueSet(API_Token, const GS::UniString* key, const GS::UniString* value)
{
    if (key == nullptr)
        return APIERR_BADPARS;
    HostModel::ProjectInfoField* field = TheHost().project.settings.FindField(key->ToUtf8());
    if (field == nullptr)
        return APIERR_NOTFOUND;
    field->value = value != nullptr ? value->ToUtf8() : std::string();
    return NoError;
}

GSErrCode HostAutoTextCreate(API_Token, const API_Guid* guid, const char* name)
{
    if (guid == nullptr || *guid == APINULLGuid || name == nullptr)
        return APIERR_BADPARS;
    HostModel::ProjectSettings& settings = TheHost().project.settings;
    // The key is derived from the guid, so the same guid gives the same key again. The null guid
    // is refused above, and the new field starts with an empty value.
    const std::string key = kCustomFieldPrefix + APIGuid2GSGuid(*guid).ToString().ToStdString();
    // The name comes in the default character code, which is UTF-8 on this host.
    if (!settings.projectInfo.Add({key, GS::UniString(name, CC_Default).ToUtf8(), std::string()}))
        return APIERR_NAMEALREADYUSED;
    return NoError;
}

GSErrCode HostAutoTextDelete(API_Token, const char* key)
{
    if (key == nullptr)
        return APIERR_BADPARS;
    const std::string text = GS::UniString(key, CC_Default).ToUtf8();
    HostModel::ProjectInfoFields& fields = TheHost().project.settings.projectInfo;
    // Looked up before the prefix is checked, so an unknown key answers not found even when it
    // does not look like a custom one.
    if (fields.Find(text) == nullptr)
        return APIERR_NOTFOUND;
    if (!IsCustomKey(text))
        return APIERR_REFUSEDCMD;  // the built-in fields belong to the host
    fields.Remove(text);
    return NoError;
}

// Puts one record together from two sources: the position and north from the project's place, the
// rest from the survey point in the settings.
GSErrCode HostGeoLocationGet(API_Token, API_GeoLocation* geoLocation)
{
    if (geoLocation == nullptr)
        return APIERR_BADPARS;
    const HostModel::Project& project = TheHost().project;
    const HostModel::SurveyPoint& survey = project.settings.surveyPoint;
    // The project location is the place's: one position, whichever interface asks.
    geoLocation->longitude = project.place.longitude;
    geoLocation->latitude = project.place.latitude;
    geoLocation->altitude = project.place.altitude;
    geoLocation->north = project.place.north;
    geoLocation->eastings = survey.eastings;
    geoLocation->northings = survey.northings;
    geoLocation->elevation = survey.elevation;
    geoLocation->crsName = GS::UniString(survey.crsName, CC_UTF8);
    geoLocation->description = GS::UniString(survey.description, CC_UTF8);
    geoLocation->geodeticDatum = GS::UniString(survey.geodeticDatum, CC_UTF8);
    geoLocation->verticalDatum = GS::UniString(survey.verticalDatum, CC_UTF8);
    geoLocation->mapProjection = GS::UniString(survey.mapProjection, CC_UTF8);
    geoLocation->mapZone = GS::UniString(survey.mapZone, CC_UTF8);
    return NoError;
}

// Writes back to the same two sources that HostGeoLocationGet reads. It needs an open undo step,
// and it checks the numbers before the first write, so a refused call changes nothing.
GSErrCode HostGeoLocationSet(API_Token, const API_GeoLocation* geoLocation)
{
    if (geoLocation == nullptr)
        return APIERR_BADPARS;
    DevHost::Host& host = TheHost();
    if (!host.undoStepOpen)
        return APIERR_REFUSEDCMD;
    const double numbers[] = {geoLocation->longitude, geoLocation->latitude, geoLocation->altitude, geoLocation->north,
                              geoLocation->eastings,  geoLocation->northings, geoLocation->elevation};
    // The finite test is needed besides the limits, since a NaN latitude compares false with 90
    // and would pass. The limits themselves are allowed: latitude 90.0 is accepted and 90.5
    // refused. North, altitude and the survey numbers need just be finite.
    if (!std::all_of(std::begin(numbers), std::end(numbers), [](double value) { return std::isfinite(value); }) ||
        std::fabs(geoLocation->latitude) > 90.0 || std::fabs(geoLocation->longitude) > 180.0)
        return APIERR_BADPARS;
    HostModel::Project& project = host.project;
    project.place.longitude = geoLocation->longitude;
    project.place.latitude = geoLocation->latitude;
    project.place.altitude = geoLocation->altitude;
    project.place.north = geoLocation->north;
    // A reference into the project's settings, so the assignments below change the project
    // directly.
    HostModel::SurveyPoint& survey = project.settings.surveyPoint;
    survey.eastings = geoLocation->eastings;
    survey.northings = geoLocation->northings;
    survey.elevation = geoLocation->elevation;
    survey.crsName = geoLocation->crsName.ToUtf8();
    survey.description = geoLocation->description.ToUtf8();
    survey.geodeticDatum = geoLocation->geodeticDatum.ToUtf8();
    survey.verticalDatum = geoLocation->verticalDatum.ToUtf8();
    survey.mapProjection = geoLocation->mapProjection.ToUtf8();
    survey.mapZone = geoLocation->mapZone.ToUtf8();
    return NoError;
}

// The buffer is untyped, so the kind has to be checked before the cast. For the accepted kind the
// caller must pass an API_CalcUnitPrefs, which nothing here can verify.
GSErrCode HostPreferencesGet(API_Token, void* preferences, Int32 kind)
{
    if (preferences == nullptr)
        return APIERR_BADPARS;
    if (kind != APIPrefs_CalcUnitsID)
        return APIERR_BADPARS;  // the only preferences this host keeps
    *static_cast<API_CalcUnitPrefs*>(preferences) = TheHost().project.settings.calculationUnits;
    return NoError;
}

GSErrCode HostAutoTextFlagGet(API_Token, bool* flag)
{
    if (flag == nullptr)
        return APIERR_BADPARS;
    *flag = TheHost().project.autoTextFlag;
    return NoError;
}

// Takes effect at once on the open project and, unlike HostGeoLocationSet, asks for no open undo
// step.
GSErrCode HostAutoTextFlagSet(API_Token, bool flag)
{
    TheHost().project.autoTextFlag = flag;
    return NoError;
}

}  // namespace HostImplementation
