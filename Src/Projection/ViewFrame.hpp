#pragma once

// The view frame of a sun eye view: two angles (a bearing clockwise from the project's +Y axis
// and an altitude above the horizon, in degrees) turned into the host's parallel projection,
// and the reading and writing of the host's sun record.

#include "HostOperationList.hpp"

#include "GSRoot/ObjectState.hpp"

namespace Ombravo {

struct ViewVector {
    double x;
    double y;
    double z;
};

struct ViewAxes {
    ViewVector right;
    ViewVector up;
    ViewVector forward;  // from the model towards the camera
};

// Both angles are reduced by 360 before they turn into radians, so every finite angle gives a
// finite frame.
ViewVector DirectionFromAngles(double bearing, double altitude);
ViewAxes ViewAxesFromAngles(double bearing, double altitude);
// Rows (right, 0), (up, 0), (forward, 0).
API_Tranmat ViewMatrixFromAngles(double bearing, double altitude);
// The transpose of the rotation, with 0 in the fourth column.
API_Tranmat InverseViewMatrixFromAngles(double bearing, double altitude);

// Writes the view azimuth (the host's, anticlockwise from +X: the truncating remainder of
// 450 - bearing by 360, so it keeps that number's sign), projection mode 15 and both matrices;
// the rest of the parameters stays.
void SetViewFromAngles(double bearing, double altitude, API_AxonoPars& parameters);

// The host is never handed a number that is not finite: angles that give such a view (angles
// that are not finite themselves) are answered with this message and 0x81060068.
inline constexpr const char* kNoFiniteViewMessage = "viewAzimuth and viewAltitude must be finite numbers of degrees.";
bool GivesFiniteView(double bearing, double altitude);
// False only when the request gives both angles and they give no finite view.
bool RequestGivesFiniteView(const GS::ObjectState& request);

// Clears the perspective flag. A perspective record's parameters are zeroed first, all but its
// sun, which the parallel layout keeps in the same place.
void SwitchToParallelView(API_3DProjectionInfo& projection);

// Asks the host to work the sun out of its date, and takes the low 16 bits of each of "year",
// "month", "day", "hour", "minute" and "second" given as integers, and "summerTime". The sun's
// angles are never written.
void ReadSunDate(const GS::ObjectState& sunRequest, API_SunInfo& sun);

GS::ObjectState SunToJson(const API_SunInfo& sun);
GS::ObjectState MatrixToJson(const API_Tranmat& matrix);

// Applies "viewAzimuth" with "viewAltitude" (both, or neither) and "sun" of a request to a
// projection record, as "SetProjection" does to the 3D window's; angles that give no finite view
// are left out. True when it changed anything.
bool ApplyViewRequest(const GS::ObjectState& request, API_3DProjectionInfo& projection);

}  // namespace Ombravo
