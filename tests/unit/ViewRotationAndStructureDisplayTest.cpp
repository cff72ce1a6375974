// The rotation of a view's 3 by 4 matrix, read and written, and the structure display words.

#include "Vexal/Commands/NavigatorCommands.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

API_Tranmat MatrixWithOffset(double x, double y)
{
    // A skewed linear part and a non-zero row 2, so that a write must replace them.
    return API_Tranmat{{2.0, 0.5, 0.3, x, -0.7, 3.0, 0.2, y, 0.4, 0.6, 5.0, 9.0}};
}

TEST(ViewRotationTest, AWrittenAngleReadsBackWrappedIntoMinusPiToPi)
{
    const struct {
        double written;
        double read;
    } cases[] = {
        {0.0, 0.0},          {0.5, 0.5},           {-0.5, -0.5},         {kPi / 2, kPi / 2},  {-kPi / 2, -kPi / 2},
        {kPi, kPi},          {3 * kPi / 2, -kPi / 2}, {-3 * kPi / 2, kPi / 2}, {2 * kPi + 0.25, 0.25}, {-2 * kPi - 0.25, -0.25},
        {5.0, 5.0 - 2 * kPi},
    };
    for (const auto& c : cases) {
        API_Tranmat matrix = MatrixWithOffset(7.5, -3.25);
        SetRotationOfMatrix(matrix, c.written);
        const double read = GetRotationOfMatrix(matrix);
        // pi and -pi are the same direction; atan2 may give either for a sine of about zero.
        const double difference = std::remainder(read - c.read, 2 * kPi);
        EXPECT_NEAR(difference, 0.0, 1e-12) << "written " << c.written << ", read " << read;
        EXPECT_GE(read, -kPi) << c.written;
        EXPECT_LE(read, kPi) << c.written;
    }
}

TEST(ViewRotationTest, WritingKeepsTheOffsetAndReplacesEveryOtherCell)
{
    API_Tranmat matrix = MatrixWithOffset(12.0, -4.0);
    SetRotationOfMatrix(matrix, kPi / 6);
    const double c = std::cos(kPi / 6);
    const double s = std::sin(kPi / 6);
    const double expected[12] = {c, -s, 0.0, 12.0, s, c, 0.0, -4.0, 0.0, 0.0, 1.0, 0.0};
    for (int i = 0; i < 12; ++i)
        EXPECT_DOUBLE_EQ(matrix.tmx[i], expected[i]) << "cell " << i;

    SetRotationOfMatrix(matrix, 0.0);
    const double identity[12] = {1.0, 0.0, 0.0, 12.0, 0.0, 1.0, 0.0, -4.0, 0.0, 0.0, 1.0, 0.0};
    for (int i = 0; i < 12; ++i)
        EXPECT_DOUBLE_EQ(matrix.tmx[i], identity[i]) << "cell " << i;
}

TEST(ViewRotationTest, ReadingTakesTheColumnsOfTheLinearPartAndIgnoresTheOffset)
{
    const struct {
        API_Tranmat matrix;
        double angle;
    } cases[] = {
        // The x axis goes to column 0 (m00, m10): a mirror in y still reads 0.
        {{{1, 0, 0, 100, 0, -1, 0, -50, 0, 0, 1, 0}}, 0.0},
        {{{0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}}, kPi / 2},
        {{{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0}}, -kPi / 2},
        {{{-1, 0, 0, 3, 0, -1, 0, 4, 0, 0, 1, 0}}, kPi},
        // A scaled matrix reads its direction only.
        {{{2, -2, 0, 0, 2, 2, 0, 0, 0, 0, 1, 0}}, kPi / 4},
        // The all-zero matrix of a zeroed record reads 0.
        {{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(GetRotationOfMatrix(c.matrix), c.angle, 1e-12) << c.angle;
}

TEST(StructureDisplayWordsTest, NumbersToWordsAndBack)
{
    const struct {
        Int32 number;
        const char* word;
    } cases[] = {{0, "EntireStructure"}, {1, "CoreOnly"}, {2, "WithoutFinishes"}, {3, "StructureOnly"}};
    for (const auto& c : cases) {
        EXPECT_STREQ(GetStructureDisplayName(c.number), c.word);
        EXPECT_EQ(GetStructureDisplayFromName(GS::UniString(c.word, CC_UTF8)), c.number) << c.word;
    }
    for (Int32 other : {-1, 4, 1000})
        EXPECT_STREQ(GetStructureDisplayName(other), "EntireStructure") << other;
    for (const char* other : {"", "coreonly", "CoreOnly ", "Entire", "3"})
        EXPECT_EQ(GetStructureDisplayFromName(GS::UniString(other, CC_UTF8)), 0) << '"' << other << '"';
}

}  // namespace
