// The geo location (read whole, changed member by member in one undo step), the calculation
// units by their names, and printing and rebuilding the current view.

#include "ProjectCommandsSupport.hpp"

namespace HostTests {
namespace {

// Runs the commands for the geo location, the calculation units and the view against the sample
// project and compares the answers, the undo steps and what reached the host. These values are the
// expected answer for the untouched sample, and tests of a change edit a copy of them. Setting the
// location first reads the whole of it, lays the given members over it, and writes it back inside
// an undoable command. The failure tests strike at each of these three steps and then read the
// location again.
const Json kSampleGeoLocation = {
    {"projectLocation", {{"longitude", 151.2093}, {"latitude", -33.8688}, {"altitude", 22.0}, {"north", 0.2617993877991494}}},
    {"surveyPoint",
     {{"position", {{"eastings", 333520.0}, {"northings", 6251640.0}, {"elevation", 22.0}}},
      {"geoReferencingParameters",
       {{"crsName", "GDA2020 / MGA zone 56"},
        {"description", "Site survey, June 2026"},
        {"geodeticDatum", "GDA2020"},
        {"verticalDatum", "AHD"},
        {"mapProjection", "Transverse Mercator"},
        {"mapZone", "56"}}}}}};

using GeoLocationAndViewCommandsTest = ProjectCommandsTest;

TEST_F(GeoLocationAndViewCommandsTest, TheGeoLocationIsReadWhole)
{
    EXPECT_EQ(Run("GetGeoLocation"), kSampleGeoLocation);
    // The project location is the place the own family reads too.
    host->project.place.latitude = 51.5;
    // The model is changed directly and the answer follows, so the command reads the place at the
    // time of the call and keeps no copy of its own.
    EXPECT_EQ(Run("GetGeoLocation")["projectLocation"]["latitude"], 51.5);
}

TEST_F(GeoLocationAndViewCommandsTest, ARequestChangesOnlyTheMembersItGives)
{
    // Each case pairs a request with the edit it should make to the sample answer, so members the
    // edit leaves alone are checked to be unchanged as well.
    const struct {
        Json request;
        std::function<void(Json&)> expected;
    } cases[] = {
        {{{"projectLocation", {{"north", 1.5}}}}, [](Json& g) { g["projectLocation"]["north"] = 1.5; }},
        {{{"surveyPoint", {{"position", {{"elevation", 3}}}, {"geoReferencingParameters", {{"mapZone", "55"}, {"description", ""}}}}}},
         [](Json& g) {
             g["surveyPoint"]["position"]["elevation"] = 3.0;
             g["surveyPoint"]["geoReferencingParameters"]["mapZone"] = "55";
             // An empty text that is given is a value and clears the description; it is not
             // treated like a member left out.
             g["surveyPoint"]["geoReferencingParameters"]["description"] = "";
         }},
        // A member of the wrong type is not read; the others of the request still are.
        {{{"projectLocation", {{"north", "east"}, {"altitude", 30.5}}}}, [](Json& g) { g["projectLocation"]["altitude"] = 30.5; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request.dump());
        // Loads the sample again without changes, so a case does not start from the values written
        // by the one before.
        LoadChangedSample([](Json&) {});
        // Empties the list of undo steps, so the title found below comes from this request alone.
        host->logs.UndoSteps(true);
        EXPECT_EQ(Run("SetGeoLocation", c.request), kSucceeded);
        Json expected = kSampleGeoLocation;
        c.expected(expected);
        EXPECT_EQ(Run("GetGeoLocation"), expected);
        // The second case changes both the position and the referencing parameters and still makes
        // one step, so a single undo takes back the whole request.
        EXPECT_EQ(UndoTitles(), std::vector<std::string>{"Change GeoLocation"});
    }
}

TEST_F(GeoLocationAndViewCommandsTest, ARequestThatGivesNothingToChangeMakesNoUndoStep)
{
    // Nothing usable is left in any of these: no members at all, an empty or wrongly typed part,
    // or a latitude outside projectLocation, where it is not looked for.
    for (const Json& request : {Json::object(), Json{{"projectLocation", Json::object()}}, Json{{"projectLocation", 3}},
                                Json{{"surveyPoint", {{"position", "here"}}}}, Json{{"latitude", 10.0}}}) {
        SCOPED_TRACE(request.dump());
        EXPECT_EQ(Run("SetGeoLocation", request), FailedResult(APIERR_BADPARS, "No valid input parameters provided to update geolocation."));
    }
    EXPECT_TRUE(UndoTitles().empty());
    EXPECT_TRUE(host->logs.Calls(false).empty()) << "the request is refused before the host is asked";
}

TEST_F(GeoLocationAndViewCommandsTest, ARefusedChangeLeavesTheGeoLocationAsItWas)
{
    Fail(HostOpId::HostGeoLocationSet);
    EXPECT_EQ(Run("SetGeoLocation", {{"projectLocation", {{"north", 1.5}}}}), FailedResult(kInjected, "Failed to set geolocation."));
    // Here the undoable command itself is turned down, so the change inside it does not run. The
    // message is the same as for a failed write, and the code tells the two apart.
    Fail(HostOpId::HostUndoableCommandRun, APIERR_REFUSEDCMD);
    EXPECT_EQ(Run("SetGeoLocation", {{"projectLocation", {{"north", 1.5}}}}), FailedResult(APIERR_REFUSEDCMD, "Failed to set geolocation."));
    // The host refuses a latitude beyond the poles.
    EXPECT_EQ(Run("SetGeoLocation", {{"projectLocation", {{"latitude", 91.0}}}}), FailedResult(APIERR_BADPARS, "Failed to set geolocation."));
    // One reading after three refusals: none of them left a part of its change behind.
    EXPECT_EQ(Run("GetGeoLocation"), kSampleGeoLocation);
}

TEST_F(GeoLocationAndViewCommandsTest, CalculationUnitsAreAnsweredByTheirNames)
{
    EXPECT_EQ(Run("GetCalculationUnits"), Json({{"length", {{"unit", "Millimeter"}, {"accuracy", "Off"}, {"decimals", 0}}},
                                                {"area", {{"unit", "SquareMeter"}, {"accuracy", "Off"}, {"decimals", 2}}},
                                                {"volume", {{"unit", "CubicMeter"}, {"accuracy", "Off"}, {"decimals", 2}}},
                                                {"angle", {{"unit", "DecimalDegree"}, {"decimals", 2}, {"accuracy", 0}}}}));
    // The codes are set directly in the model to reach names the sample does not use. Area unit 1
    // and volume rounding 7 have no name and answer Unknown, while the angle's accuracy stays a
    // plain number.
    API_CalcUnitPrefs& units = host->project.settings.calculationUnits;
    units.lengthUnit = 4;
    units.lengthRounding = 10;
    units.areaUnit = 1;
    units.volumeUnit = 8;
    units.volumeRounding = 7;
    units.angleUnit = 4;
    units.angleAccuracy = 3;
    EXPECT_EQ(Run("GetCalculationUnits"), Json({{"length", {{"unit", "FootFracInch"}, {"accuracy", "InchCaseFractions"}, {"decimals", 0}}},
                                                {"area", {{"unit", "Unknown"}, {"accuracy", "Off"}, {"decimals", 2}}},
                                                {"volume", {{"unit", "Gallon"}, {"accuracy", "Unknown"}, {"decimals", 2}}},
                                                {"angle", {{"unit", "Surveyors"}, {"decimals", 2}, {"accuracy", 3}}}}));
}

TEST_F(GeoLocationAndViewCommandsTest, ARefusedReadIsAnsweredAsSuchAndNothingIsWrittenOnIt)
{
    // Zeros and first names would pass for the project's own values.
    Fail(HostOpId::HostPreferencesGet);
    // A failed read answers an error object, and not a set of units that looks complete.
    EXPECT_EQ(Run("GetCalculationUnits"), ErrorObject(kInjected, "Failed to get calculation units."));
    Fail(HostOpId::HostGeoLocationGet);
    EXPECT_EQ(Run("GetGeoLocation"), ErrorObject(kInjected, "Failed to get geolocation."));
    // A change written over a failed read would put zeros and empty texts in place of every
    // value the request leaves out.
    Fail(HostOpId::HostGeoLocationGet);
    // The message says get although a change was asked for, because the reading before the write
    // is what failed.
    EXPECT_EQ(Run("SetGeoLocation", {{"projectLocation", {{"north", 1.5}}}}), FailedResult(kInjected, "Failed to get geolocation."));
    EXPECT_TRUE(Calls("HostGeoLocationSet").empty());
    EXPECT_TRUE(UndoTitles().empty());
    EXPECT_EQ(Run("GetGeoLocation"), kSampleGeoLocation);
}

TEST_F(GeoLocationAndViewCommandsTest, PrintHandsTheHostTheSettingsOrTheirDefaults)
{
    // A request and the settings the host should receive. The first case gives the defaults: scale
    // 100, no grid, no fixed text, area 0. The area names map to 0 for currentView, 1 for
    // entireDrawing and 2 for marquee.
    const struct {
        Json request;
        Int16 scale;
        bool grid;
        bool fixText;
        Int32 area;
    } cases[] = {
        {Json::object(), 100, false, false, 0},
        {{{"grid", true}, {"scale", 200}, {"printArea", "entireDrawing"}}, 200, true, false, 1},
        {{{"fixText", true}, {"printArea", "marquee"}}, 100, false, true, 2},
        {{{"printArea", "currentView"}, {"scale", 50}}, 50, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request.dump());
        // The host collects its print jobs, so they are cleared to make job 0 the one of this
        // request.
        host->printJobs.clear();
        EXPECT_EQ(Run("PrintView", c.request), kSucceeded);
        ASSERT_EQ(host->printJobs.size(), 1u);
        const API_PrintPars& print = host->printJobs[0].print;
        EXPECT_EQ(print.scale, c.scale);
        EXPECT_EQ(print.printGrid, c.grid);
        EXPECT_EQ(print.fixedTextSize, c.fixText);
        EXPECT_EQ(print.printArea, c.area);
        // The request names no window; the job goes to the one in front.
        EXPECT_EQ(host->printJobs[0].window, host->project.frontWindow);
    }
}

TEST_F(GeoLocationAndViewCommandsTest, PrintRefusalsPrintNothing)
{
    // The names are matched exactly: another capital or a space is refused, and no default area is
    // used in their place.
    for (const char* area : {"CurrentView", "entire drawing", ""}) {
        SCOPED_TRACE(area);
        EXPECT_EQ(Run("PrintView", {{"printArea", area}}), FailedResult(APIERR_BADPARS, "printArea parameter is invalid"));
    }
    Fail(HostOpId::HostViewPrint);
    EXPECT_EQ(Run("PrintView"), FailedResult(kInjected, "Failed to print the current view."));
    // Covers both kinds of refusal, the name turned down by the command and the printing turned
    // down by the host.
    EXPECT_TRUE(host->printJobs.empty());
}

TEST_F(GeoLocationAndViewCommandsTest, RebuildAnswersTheHostsCode)
{
    EXPECT_EQ(Run("RebuildView"), kSucceeded);
    EXPECT_EQ(Run("RebuildView", {{"regenerate", true}}), kSucceeded);
    Fail(HostOpId::HostViewRebuild);
    EXPECT_EQ(Run("RebuildView"), FailedResult(kInjected, "Failed to rebuild the view."));
    // Three requests make three calls: the refused one is counted too, and regenerate does not add
    // another.
    EXPECT_EQ(Calls("HostViewRebuild").size(), 3u);
}

}  // namespace
}  // namespace HostTests
