/*
 * Turns a bearing and an altitude into three perpendicular unit axes, and those into the matrices
 * and azimuth of the host's parallel projection. ApplyViewRequest changes a projection record: it
 * tries the angles on a scratch record through GivesFiniteView, switches the record to the
 * parallel layout, writes the view and lastly the sun's date. That order matters, because the
 * switch may clear the parameters and decides which layout's sun is written. The JSON functions go
 * the other way, from the host's records to objects.
 */
#include "Src/Projection/ViewFrame.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Ombravo {

namespace {

constexpr double kPi = 3.141592653589793;
// Within about 1.06 degrees of straight up or down the horizontal axes are fixed, as the cross
// product with the vertical no longer gives a usable right axis there.
constexpr double kNearVertical = 0.99983;
constexpr Int16 kParallelProjectionMode = 15;

ViewVector Normalize(const ViewVector& v)
{
    // The zero vector has no direction and comes back as zeros, which avoids a division by zero
    // that would put NaN into the frame.
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length == 0.0)
        return {0.0, 0.0, 0.0};
    return {v.x / length, v.y / length, v.z / length};
}

ViewVector Cross(const ViewVector& a, const ViewVector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The remainder is taken in degrees first: a huge finite angle would overflow on its way to
// radians and leave nothing to take the sine of.
double Radians(double degrees)
{
    // fmod keeps the sign of the angle, so 450 becomes 90 and -450 becomes -90. An infinite angle
    // gives NaN here, which spreads into the matrices and is what GivesFiniteView detects.
    return std::fmod(degrees, 360.0) * kPi / 180.0;
}

bool IsFinite(const API_Tranmat& matrix)
{
    return std::all_of(std::begin(matrix.tmx), std::end(matrix.tmx), [](double number) { return std::isfinite(number); });
}

}  // namespace

ViewVector DirectionFromAngles(double bearing, double altitude)
{
    const double a = Radians(bearing);
    const double h = Radians(altitude);
    return {std::sin(a) * std::cos(h), std::cos(a) * std::cos(h), std::sin(h)};
}

ViewAxes ViewAxesFromAngles(double bearing, double altitude)
{
    const ViewVector forward = DirectionFromAngles(bearing, altitude);
    // The bearing has no influence in this branch. Altitude 90 gives up (0, 1, 0) and forward (0,
    // 0, 1); altitude -90 flips both signs, so that right cross up still equals forward.
    if (std::fabs(forward.z) > kNearVertical) {
        const double s = forward.z > 0.0 ? 1.0 : -1.0;
        return {{1.0, 0.0, 0.0}, {0.0, s, 0.0}, {0.0, 0.0, s}};
    }
    // A horizontal vector at right angles to forward. Bearing 0 and altitude 0 give forward (0, 1,
    // 0), right (-1, 0, 0) and up (0, 0, 1). Up needs no normalizing, as it is the cross product
    // of two perpendicular unit vectors.
    const ViewVector right = Normalize({-forward.y, forward.x, 0.0});
    return {right, Cross(forward, right), forward};
}

API_Tranmat ViewMatrixFromAngles(double bearing, double altitude)
{
    const ViewAxes axes = ViewAxesFromAngles(bearing, altitude);
    return {{axes.right.x, axes.right.y, axes.right.z, 0.0, axes.up.x, axes.up.y, axes.up.z, 0.0, axes.forward.x,
             axes.forward.y, axes.forward.z, 0.0}};
}

API_Tranmat InverseViewMatrixFromAngles(double bearing, double altitude)
{
    const ViewAxes axes = ViewAxesFromAngles(bearing, altitude);
    // The axes are perpendicular and of unit length, so the transpose is the exact inverse; this
    // holds only while both functions take their axes from ViewAxesFromAngles.
    return {{axes.right.x, axes.up.x, axes.forward.x, 0.0, axes.right.y, axes.up.y, axes.forward.y, 0.0, axes.right.z,
             axes.up.z, axes.forward.z, 0.0}};
}

void SetViewFromAngles(double bearing, double altitude, API_AxonoPars& parameters)
{
    // Bearing 0 gives 90, bearing 90 gives 0 and bearing 180 gives 270. A bearing above 450 stays
    // negative: 500 gives -50.
    parameters.azimuth = std::fmod(90.0 - bearing + 360.0, 360.0);
    parameters.projMod = kParallelProjectionMode;
    parameters.tranmat = ViewMatrixFromAngles(bearing, altitude);
    parameters.invtranmat = InverseViewMatrixFromAngles(bearing, altitude);
}

bool GivesFiniteView(double bearing, double altitude)
{
    API_AxonoPars parameters;
    ZeroFill(parameters);
    SetViewFromAngles(bearing, altitude, parameters);
    return std::isfinite(parameters.azimuth) && IsFinite(parameters.tranmat) && IsFinite(parameters.invtranmat);
}

bool RequestGivesFiniteView(const GS::ObjectState& request)
{
    double bearing = 0.0;
    double altitude = 0.0;
    // A request with just one of the angles passes, because ApplyViewRequest leaves the view alone
    // in that case.
    return !(request.Get("viewAzimuth", bearing) && request.Get("viewAltitude", altitude)) || GivesFiniteView(bearing, altitude);
}

void SwitchToParallelView(API_3DProjectionInfo& projection)
{
    if (projection.isPersp) {
        // The sun is copied out first because clearing the parameters wipes it too. A record that
        // is already parallel skips this block and keeps its parameters.
        const API_SunInfo sun = projection.u.persp.sun;
        ZeroFill(projection.u);
        projection.u.axono.sun = sun;
    }
    projection.isPersp = false;
}

void ReadSunDate(const GS::ObjectState& sunRequest, API_SunInfo& sun)
{
    sun.computeFromDate = APISun_FromDate;
    const std::pair<const char*, UInt16*> fields[] = {{"year", &sun.year},     {"month", &sun.month},   {"day", &sun.day},
                                                      {"hour", &sun.hour},     {"minute", &sun.minute}, {"second", &sun.second}};
    for (const auto& [name, field] : fields) {
        // A field that cannot be read as an integer keeps the value the record had. Larger values
        // wrap: 65537 is stored as 1 and -1 as 65535.
        Int64 value = 0;
        if (sunRequest.Get(name, value))
            *field = static_cast<UInt16>(static_cast<UInt64>(value) & 0xFFFFu);
    }
    bool summerTime = false;
    if (sunRequest.Get("summerTime", summerTime))
        sun.summerTime = summerTime;
}

GS::ObjectState SunToJson(const API_SunInfo& sun)
{
    return GS::ObjectState("azimuth", sun.sunAzimuth, "altitude", sun.sunAltitude, "givenByDate", sun.computeFromDate == APISun_FromDate,
                           "year", Int32(sun.year), "month", Int32(sun.month), "day", Int32(sun.day), "hour", Int32(sun.hour),
                           "minute", Int32(sun.minute), "second", Int32(sun.second), "summerTime", sun.summerTime);
}

GS::ObjectState MatrixToJson(const API_Tranmat& matrix)
{
    GS::Array<double> numbers;
    for (double number : matrix.tmx)
        numbers.Push(number);
    return GS::ObjectState("tmx", numbers);
}

bool ApplyViewRequest(const GS::ObjectState& request, API_3DProjectionInfo& projection)
{
    bool changed = false;
    double bearing = 0.0;
    double altitude = 0.0;
    if (request.Get("viewAzimuth", bearing) && request.Get("viewAltitude", altitude) && GivesFiniteView(bearing, altitude)) {
        // The switch has to come before the view is written, or its clearing would erase the new
        // matrices.
        SwitchToParallelView(projection);
        SetViewFromAngles(bearing, altitude, projection.u.axono);
        changed = true;
    }
    GS::ObjectState sun;
    if (request.Get("sun", sun)) {
        // The flag is read after a possible switch, so a request with both angles and a sun writes
        // the date into the parallel layout even if the record came in as a perspective.
        ReadSunDate(sun, projection.isPersp ? projection.u.persp.sun : projection.u.axono.sun);
        changed = true;
    }
    return changed;
}

}  // namespace Ombravo
