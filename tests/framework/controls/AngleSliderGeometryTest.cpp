/*
 * Checks the arithmetic that ties together a dial's value, its position along the arc in degrees,
 * and a point on the screen. One chain goes from value to position to indicator point, the other
 * from mouse point to position to value, and both use the same 36-pixel dial. Angles run
 * counter-clockwise from the right unless the clockwise flag is set. The other tests cover the
 * wrapping and clamping that keep odd limits, offsets and ranges usable.
 */
#include "framework/controls/drawn/AngleSliderGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Kalvex;
using namespace Kalvex::AngleSliderGeometry;

namespace {

const CRectL kDial(0, 0, 36, 36); // centre (18, 18), radius (18 - 1) x 0.6 = 10.2
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(AngleSliderGeometry, AQuarterOfTheRangePointsUpOrClockwiseDown)
{
    double position = ValueToPosition(25, 0, 100, 360);
    EXPECT_DOUBLE_EQ(90.0, position);
    // Screen y grows downwards, so up is 18 - 10.2 = 7.8, rounded to 8, and down is 28.2, rounded
    // to 28.
    EXPECT_EQ(CPointL(18, 8), IndicatorPoint(kDial, 0, position, false));
    EXPECT_EQ(CPointL(18, 28), IndicatorPoint(kDial, 0, position, true));
    EXPECT_EQ(CPointL(28, 18), IndicatorPoint(kDial, 0, 0, false));
    EXPECT_EQ(CPointL(8, 18), IndicatorPoint(kDial, 90, 90, false));
    // -450 is a full turn and a further -90, so the indicator points straight down.
    EXPECT_EQ(CPointL(18, 28), IndicatorPoint(kDial, -450, 0, false));
}

TEST(AngleSliderGeometry, TheMouseLeftOfTheCentreIsHalfTheRange)
{
    double position = MouseToPosition(kDial, 0, 360, false, CPointL(2, 18));
    EXPECT_DOUBLE_EQ(180.0, position);
    EXPECT_DOUBLE_EQ(50.0, PositionToValue(position, 0, 100, 360));
    // Straight up is 90 counter-clockwise and 270 clockwise; the offset turns the arc.
    EXPECT_DOUBLE_EQ(90.0, MouseToPosition(kDial, 0, 360, false, CPointL(18, 0)));
    EXPECT_DOUBLE_EQ(270.0, MouseToPosition(kDial, 0, 360, true, CPointL(18, 0)));
    EXPECT_DOUBLE_EQ(0.0, MouseToPosition(kDial, 90, 360, false, CPointL(18, 0)));
    // Offset 450 counts as 90; the mouse lies at 0 degrees, and 0 - 90 wraps to 270.
    EXPECT_DOUBLE_EQ(270.0, MouseToPosition(kDial, 450, 360, false, CPointL(30, 18)));
    // The centre has no direction, so it gives the start of the arc.
    EXPECT_DOUBLE_EQ(0.0, MouseToPosition(kDial, 0, 360, false, CPointL(18, 18)));
}

TEST(AngleSliderGeometry, TheDeadQuarterOfA270DegreeArcSnapsToItsNearerEnd)
{
    // 300 degrees (first half of 270..360) is the maximum's end, 330 the minimum's.
    double nearMax = MouseToPosition(kDial, 0, 270, false, CPointL(28, 35));
    double nearMin = MouseToPosition(kDial, 0, 270, false, CPointL(35, 28));
    EXPECT_EQ(270.0, nearMax);
    EXPECT_EQ(0.0, nearMin);
    EXPECT_EQ(100.0, PositionToValue(nearMax, 0, 100, 270));
    EXPECT_EQ(0.0, PositionToValue(nearMin, 0, 100, 270));
    // The dead arc 270..360 has its middle at 315, which itself still goes to the maximum's end.
    EXPECT_EQ(270.0, PinPosition(315, 270));
    EXPECT_EQ(0.0, PinPosition(315.5, 270));
    EXPECT_EQ(100.0, PinPosition(460, 270));
    EXPECT_EQ(350.0, PinPosition(-10, 360));
    EXPECT_EQ(0.0, PinPosition(kNaN, 270));
}

TEST(AngleSliderGeometry, ValuesOutsideTheLimitsWrapOrPin)
{
    // The maximum is not wrapped (360 stays 360), while 725 loses two turns and gives 5. Reversed
    // limits cover the same span: -20 in 100..0 wraps to 80.
    struct Case {
        double value, minimum, maximum;
        bool pin;
        double expected;
    } cases[] = {
        {370, 0, 360, false, 10},  {370, 0, 360, true, 360}, {-30, 0, 360, false, 330}, {-30, 0, 360, true, 0},
        {360, 0, 360, false, 360}, {725, 0, 360, false, 5},  {150, 100, 0, true, 100},  {-20, 100, 0, false, 80},
        {50, 100, 0, true, 50},    {9, 4, 4, false, 4},      {kNaN, 0, 360, true, 0},   {kNaN, 0, 360, false, 0},
        {kInf, 10, 20, false, 10}, {kInf, 10, 20, true, 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, PinValue(c.value, c.minimum, c.maximum, c.pin))
            << c.value << " in " << c.minimum << ".." << c.maximum << (c.pin ? " pinned" : " wrapped");
}

TEST(AngleSliderGeometry, OffsetAndRangeAreNormalised)
{
    EXPECT_EQ(90.0, NormalizeOffset(450));
    // Whole turns are dropped but the sign is kept.
    EXPECT_EQ(-90.0, NormalizeOffset(-450));
    EXPECT_EQ(0.0, NormalizeOffset(kNaN));
    EXPECT_EQ(0.0, NormalizeOffset(kInf));
    EXPECT_EQ(270.0, NormalizeRange(270));
    EXPECT_EQ(360.0, NormalizeRange(500));
    EXPECT_EQ(0.0, NormalizeRange(-5));
    EXPECT_EQ(0.0, NormalizeRange(kNaN));
    // A dial with an offset that is no number draws as with no offset.
    EXPECT_EQ(CPointL(28, 18), IndicatorPoint(kDial, kNaN, 0, false));
    EXPECT_EQ(CPointL(28, 18), IndicatorPoint(kDial, -kInf, 0, true));
}

TEST(AngleSliderGeometry, EqualLimitsAndAnEmptyArcGiveTheMinimumAtTheOffset)
{
    EXPECT_EQ(0.0, ValueToPosition(12, 5, 5, 360));
    EXPECT_EQ(5.0, PositionToValue(200, 5, 5, 360));
    // An arc of 0 degrees cannot tell positions apart, so 200 gives the minimum.
    EXPECT_EQ(3.0, PositionToValue(200, 3, 9, 0));
    EXPECT_EQ(CPointL(18, 8), IndicatorPoint(kDial, 90, ValueToPosition(12, 5, 5, 360), false));
}

} // namespace
