// The view frame of a sun eye view: angles to axes, matrices and the host's azimuth; the switch
// to a parallel view; the sun's date read from a request.

#include "Src/Projection/ViewFrame.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using Ombravo::ViewVector;

// Loose enough for rounding, yet tight enough to tell the fixed vertical frame from a computed
// one: at altitude 89 an unsnapped forward.z would be 0.99985, which is 1.5e-4 away from 1.
constexpr double kTolerance = 1e-4;

void ExpectNear(const ViewVector& actual, const ViewVector& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

// The shared starting record of the tests below. Its perspective fields are all non-zero, so a
// value that survives the switch to a parallel view by mistake shows up.
API_3DProjectionInfo PerspectiveWithSun()
{
    API_3DProjectionInfo projection;
    // Clears the whole record before the fields are set, because later tests compare records with
    // memcmp and need the remaining bytes to be defined.
    ZeroFill(projection);
    projection.isPersp = true;
    API_PerspPars& pars = projection.u.persp;
    pars.azimuth = 225.0;
    pars.viewCone = 60.0;
    pars.distance = 85.0;
    pars.camera = {-45.0, -45.0, 30.0};
    // The third value, computeFromDate, starts at 0, so a test can see that reading a date turns
    // it into APISun_FromDate.
    pars.sun = {12.5, 32.7, 0, 2026, 6, 21, 12, 30, 15, true};
    return projection;
}

// The expected frames fix the convention: bearing 0 looks along +y, bearing 90 along +x, and
// altitude lifts forward towards +z. In each row right × up = forward, for example (-1, 0, 0) ×
// (0, 0, 1) = (0, 1, 0).
TEST(ViewFrameTest, AxesOfTheStatedViews)
{
    struct Case {
        double bearing, altitude;
        ViewVector right, up, forward;
    };
    // The sine and cosine of 45 degrees, so bearing 90 with altitude 45 gives forward = (h, 0, h).
    const double h = std::sqrt(0.5);
    const Case cases[] = {
        {0, 0, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {90, 45, {0, 1, 0}, {-h, 0, h}, {h, 0, h}},
        {180, 30, {1, 0, 0}, {0, 0.5, std::sqrt(0.75)}, {0, -std::sqrt(0.75), 0.5}},
        // |forward.z| = 0.99985: within the near-vertical band, the fixed axes.
        {37, 89, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {37, -90, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bearing " << c.bearing << ", altitude " << c.altitude);
        const Ombravo::ViewAxes axes = Ombravo::ViewAxesFromAngles(c.bearing, c.altitude);
        ExpectNear(axes.right, c.right, "right");
        ExpectNear(axes.up, c.up, "up");
        ExpectNear(axes.forward, c.forward, "forward");
    }
}

TEST(ViewFrameTest, NearVerticalBandBeginsStrictlyAbove99983)
{
    // 88.9 degrees gives |forward.z| = 0.99982: the general case, whose forward is the direction
    // itself and whose right axis stays horizontal.
    const ViewVector direction = Ombravo::DirectionFromAngles(37, 88.9);
    // Stops the test if the sample is not below the limit, since the checks after it only mean
    // something for the general case.
    ASSERT_LT(direction.z, 0.99983);
    const Ombravo::ViewAxes axes = Ombravo::ViewAxesFromAngles(37, 88.9);
    // Compared exactly, not within a tolerance: outside the band, forward has to carry the very
    // numbers of DirectionFromAngles.
    EXPECT_EQ(axes.forward.x, direction.x);
    EXPECT_EQ(axes.forward.z, direction.z);
    EXPECT_DOUBLE_EQ(axes.right.z, 0.0);
    EXPECT_NEAR(std::hypot(axes.right.x, axes.right.y), 1.0, 1e-12);
    const Ombravo::ViewAxes vertical = Ombravo::ViewAxesFromAngles(37, 89);
    EXPECT_EQ(vertical.forward.z, 1.0) << "exactly (0, 0, 1) in the band";
    EXPECT_EQ(vertical.forward.x, 0.0);
}

TEST(ViewFrameTest, MatricesAreTheAxesAsRowsAndTheirTranspose)
{
    // The first element is spelled std::pair to fix the element type for the bare braces after it.
    // The last pair, at altitude 89.5, covers the fixed vertical axes as well.
    for (const auto& [bearing, altitude] : {std::pair{0.0, 0.0}, {123.4, 17.0}, {-40.0, -60.0}, {10.0, 89.5}}) {
        SCOPED_TRACE(testing::Message() << bearing << " / " << altitude);
        const Ombravo::ViewAxes a = Ombravo::ViewAxesFromAngles(bearing, altitude);
        const API_Tranmat view = Ombravo::ViewMatrixFromAngles(bearing, altitude);
        const API_Tranmat inverse = Ombravo::InverseViewMatrixFromAngles(bearing, altitude);
        // The matrix has three rows of four cells. Cells 3, 7 and 11 are the offset column, which
        // stays zero because the view only rotates.
        const double rows[12] = {a.right.x, a.right.y, a.right.z, 0, a.up.x, a.up.y, a.up.z, 0, a.forward.x, a.forward.y, a.forward.z, 0};
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(view.tmx[i], rows[i]) << "view " << i;
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(inverse.tmx[r * 4 + 3], 0.0);
            // Cell (r, c) of the inverse is cell (c, r) of the view: inverse cell 1 holds up.x,
            // which is view cell 4.
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(inverse.tmx[r * 4 + c], view.tmx[c * 4 + r]) << "inverse " << r << "," << c;
        }
        // The rotation is orthonormal, so the transpose undoes it.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                // Each sum is the dot product of axis r and axis c, so it is 1 for an axis with
                // itself and 0 for two different axes.
                double sum = 0;
                for (int k = 0; k < 3; ++k)
                    sum += view.tmx[r * 4 + k] * inverse.tmx[k * 4 + c];
                EXPECT_NEAR(sum, r == c ? 1.0 : 0.0, 1e-12);
            }
    }
}

TEST(ViewFrameTest, HostAzimuthIsTheTruncatingRemainderAndKeepsItsSign)
{
    // The values follow fmod(450 - bearing, 360): bearing 180 gives 270, while 500 gives -50 and
    // not 310. The bearing must therefore not be reduced before the subtraction, as 500 reduced to
    // 140 would yield 310.
    const std::pair<double, double> cases[] = {{0, 90}, {90, 0}, {180, 270}, {270, 180}, {500, -50}, {-300, 30}, {460, -10}, {450, 0}};
    for (const auto& [bearing, azimuth] : cases) {
        API_AxonoPars pars;
        ZeroFill(pars);
        Ombravo::SetViewFromAngles(bearing, 10, pars);
        EXPECT_DOUBLE_EQ(pars.azimuth, azimuth) << "bearing " << bearing;
        EXPECT_EQ(pars.projMod, 15);
    }
}

// The remainder of an angle is taken before it turns into radians, so a huge finite angle gives
// the frame of its remainder instead of overflowing into numbers that are not finite.
TEST(ViewFrameTest, HugeFiniteAnglesGiveTheFrameOfTheirRemainder)
{
    const std::pair<double, double> cases[] = {{1e308, 0}, {-1e308, 45}, {1.7e308, -1.7e308}, {7.2e20 + 90, 1e300}, {3690, 30}};
    for (const auto& [bearing, altitude] : cases) {
        SCOPED_TRACE(testing::Message() << bearing << " / " << altitude);
        API_AxonoPars huge;
        API_AxonoPars reduced;
        ZeroFill(huge);
        ZeroFill(reduced);
        Ombravo::SetViewFromAngles(bearing, altitude, huge);
        // std::fmod is exact and leaves an already reduced angle unchanged, so both calls work
        // from identical angles and the matrices can be compared bit for bit.
        Ombravo::SetViewFromAngles(std::fmod(bearing, 360.0), std::fmod(altitude, 360.0), reduced);
        // Only finiteness is checked here. The azimuth is not compared with the reduced one
        // because its sign depends on the full bearing: 500 gives -50, but its remainder 140 gives
        // 310.
        EXPECT_TRUE(std::isfinite(huge.azimuth));
        for (int i = 0; i < 12; ++i) {
            EXPECT_TRUE(std::isfinite(huge.tranmat.tmx[i])) << i;
            EXPECT_EQ(huge.tranmat.tmx[i], reduced.tranmat.tmx[i]) << i;
            EXPECT_EQ(huge.invtranmat.tmx[i], reduced.invtranmat.tmx[i]) << i;
        }
        EXPECT_TRUE(Ombravo::GivesFiniteView(bearing, altitude));
    }
    const double infinity = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each argument is made non-finite on its own, so a check of just one of the two would fail.
    // Such an angle has no remainder to use: std::fmod of infinity or NaN is NaN.
    for (const auto& [bearing, altitude] : {std::pair{infinity, 10.0}, {10.0, -infinity}, {nan, 10.0}, {10.0, nan}})
        EXPECT_FALSE(Ombravo::GivesFiniteView(bearing, altitude)) << bearing << " / " << altitude;
}

TEST(ViewFrameTest, SetViewFromAnglesLeavesTheSunAlone)
{
    API_3DProjectionInfo projection = PerspectiveWithSun();
    Ombravo::SwitchToParallelView(projection);
    const API_SunInfo sun = projection.u.axono.sun;
    Ombravo::SetViewFromAngles(90, 45, projection.u.axono);
    EXPECT_EQ(std::memcmp(&projection.u.axono.sun, &sun, sizeof sun), 0);
    // Shows that the view really was written: the right axis at bearing 90 is (0, 1, 0), so cell 1
    // goes from the zero left by the switch to 1.
    EXPECT_DOUBLE_EQ(projection.u.axono.tranmat.tmx[1], 1.0);
}

TEST(ViewFrameTest, SwitchingAPerspectiveViewKeepsOnlyItsSun)
{
    const API_3DProjectionInfo perspective = PerspectiveWithSun();
    API_3DProjectionInfo projection = perspective;
    Ombravo::SwitchToParallelView(projection);
    EXPECT_FALSE(projection.isPersp);
    EXPECT_EQ(std::memcmp(&projection.u.axono.sun, &perspective.u.persp.sun, sizeof(API_SunInfo)), 0);
    // The perspective azimuth was 225, so a zero here means that it was not carried over.
    EXPECT_EQ(projection.u.axono.azimuth, 0.0);
    // With the sun cleared in a copy, one memcmp against a zeroed record covers the remaining
    // fields, including any added later.
    API_AxonoPars zeroSun = projection.u.axono;
    ZeroFill(zeroSun.sun);
    API_AxonoPars zero;
    ZeroFill(zero);
    EXPECT_EQ(std::memcmp(&zeroSun, &zero, sizeof zero), 0) << "everything but the sun is zeroed";

    // A parallel view stays as it is.
    API_3DProjectionInfo parallel = projection;
    // Arbitrary non-zero values that a second reset would wipe out, which makes the unchanged
    // record below a real check.
    parallel.u.axono.projMod = 3;
    parallel.u.axono.tranmat.tmx[0] = 0.5;
    API_3DProjectionInfo switched = parallel;
    Ombravo::SwitchToParallelView(switched);
    EXPECT_EQ(std::memcmp(&switched, &parallel, sizeof parallel), 0);
}

TEST(ViewFrameTest, SunDateTakesTheLow16BitsOfTheIntegersGiven)
{
    API_SunInfo sun = PerspectiveWithSun().u.persp.sun;
    const API_SunInfo before = sun;
    // A request naming a single field changes that field and switches the sun to its date; the
    // fields left out keep their values.
    Ombravo::ReadSunDate(GS::ObjectState("hour", 9), sun);
    EXPECT_EQ(sun.computeFromDate, APISun_FromDate);
    EXPECT_EQ(sun.hour, 9);
    EXPECT_EQ(sun.year, before.year);
    EXPECT_EQ(sun.month, before.month);
    EXPECT_EQ(sun.day, before.day);
    EXPECT_EQ(sun.minute, before.minute);
    EXPECT_EQ(sun.second, before.second);
    EXPECT_EQ(sun.summerTime, before.summerTime);
    EXPECT_EQ(sun.sunAzimuth, before.sunAzimuth) << "the angles are the host's to work out";
    EXPECT_EQ(sun.sunAltitude, before.sunAltitude);

    // 65536 + 2027 keeps 2027, -1 becomes 0xFFFF, and 0x123450012, too wide for 32 bits, keeps
    // 0x0012. The month shows that values are cut to 16 bits without a check of the calendar
    // range.
    GS::ObjectState request("year", Int64(65536 + 2027), "month", -1, "day", 3.0, "minute", Int64(0x123450012), "summerTime", false);
    Ombravo::ReadSunDate(request, sun);
    EXPECT_EQ(sun.year, 2027);
    EXPECT_EQ(sun.month, 0xFFFF);
    EXPECT_EQ(sun.day, before.day) << "a number that is not an integer is not taken";
    EXPECT_EQ(sun.minute, 0x0012);
    EXPECT_FALSE(sun.summerTime);
}

TEST(ViewFrameTest, ViewRequestNeedsBothAnglesAndSaysWhetherItChangedAnything)
{
    const API_3DProjectionInfo perspective = PerspectiveWithSun();
    API_3DProjectionInfo projection = perspective;
    // One angle alone returns false and must leave the record byte for byte as it was, so a lone
    // angle may not trigger the switch to a parallel view either.
    EXPECT_FALSE(Ombravo::ApplyViewRequest(GS::ObjectState("viewAzimuth", 90.0), projection));
    EXPECT_FALSE(Ombravo::ApplyViewRequest(GS::ObjectState("viewAltitude", 45), projection));
    EXPECT_EQ(std::memcmp(&projection, &perspective, sizeof projection), 0) << "a single angle is ignored";

    EXPECT_TRUE(Ombravo::ApplyViewRequest(GS::ObjectState("sun", GS::ObjectState("day", 22)), projection));
    EXPECT_TRUE(projection.isPersp) << "the sun alone keeps the view";
    EXPECT_EQ(projection.u.persp.sun.day, 22);
    EXPECT_EQ(projection.u.persp.sun.computeFromDate, APISun_FromDate);

    // One angle is an integer and the other a real: both kinds count as angles, unlike the date
    // fields, which take integers only.
    EXPECT_TRUE(Ombravo::ApplyViewRequest(GS::ObjectState("viewAzimuth", 90, "viewAltitude", 45.0), projection));
    EXPECT_FALSE(projection.isPersp);
    EXPECT_DOUBLE_EQ(projection.u.axono.azimuth, 0.0);
    // The day set by the previous request survives the switch, because the sun is carried from the
    // perspective record to the parallel one.
    EXPECT_EQ(projection.u.axono.sun.day, 22);
}

TEST(ViewFrameTest, SunAndMatrixOnTheWire)
{
    const API_SunInfo sun = {12.5, 32.7, APISun_FromDate, 2026, 6, 21, 12, 30, 15, true};
    const GS::ObjectState json = Ombravo::SunToJson(sun);
    std::vector<std::string> names;
    for (const auto& member : json.GetMembers())
        names.push_back(member.first.ToStdString());
    // Compares the order as well as the names, so reordering the members fails the test too.
    EXPECT_EQ(names, (std::vector<std::string>{"azimuth", "altitude", "givenByDate", "year", "month", "day", "hour", "minute", "second",
                                               "summerTime"}));
    bool givenByDate = false;
    ASSERT_TRUE(json.Get("givenByDate", givenByDate));
    EXPECT_TRUE(givenByDate);
    API_SunInfo notByDate = sun;
    notByDate.computeFromDate = 2;
    ASSERT_TRUE(Ombravo::SunToJson(notByDate).Get("givenByDate", givenByDate));
    EXPECT_FALSE(givenByDate) << "only 1 means by date";

    GS::Array<double> numbers;
    ASSERT_TRUE(Ombravo::MatrixToJson(Ombravo::ViewMatrixFromAngles(90, 45)).Get("tmx", numbers));
    ASSERT_EQ(numbers.GetSize(), 12u);
    // Cell 1 is right.y, which is 1 for this view. The transposed matrix would have up.x there,
    // about -0.707, so this also pins the row order.
    EXPECT_DOUBLE_EQ(numbers[1], 1.0);
}

}  // namespace
