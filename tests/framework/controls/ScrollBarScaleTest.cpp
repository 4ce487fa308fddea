/*
 * Checks the arithmetic behind a native scroll bar with plain numbers, without a window or a
 * clock. Free functions convert between a value in a range, a whole scroll position counted from 0
 * to ScrollMax, and a knob fraction from 0 to 1; the tests try these conversions at their ends and
 * where they round. KnobDrag and ArrowRepeat carry state from call to call, so their expectations
 * hold only in the order written. ArrowRepeat takes the time as an argument, which lets a test
 * decide when a repeat falls due.
 */
#include "framework/controls/native/ScrollBarScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Kalvex::ScrollBarScale;

namespace {

TEST(ScrollBarScale, ScrollMaximumIsTheCeilingOfTheRangeUpTo32767)
{
    struct Case {
        double minimum, maximum;
        int expected;
    } cases[] = {{0, 100, 100}, {0, 0.5, 1}, {-2, 2.4, 5}, {0, 100000, 32767}, {5, 5, 0}, {10, 0, 10}, {0, NAN, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ScrollMax(c.minimum, c.maximum)) << c.minimum << ".." << c.maximum;
}

TEST(ScrollBarScale, KnobOfAHundredWithAPageOfTen)
{
    // The knob takes page / (range + page) of the track; with no range, or with a negative page,
    // it fills the track.
    EXPECT_DOUBLE_EQ(10.0 / 110.0, KnobProportion(10, 0, 100));
    EXPECT_DOUBLE_EQ(0.5, KnobPosition(50, 0, 100));
    EXPECT_EQ(50, ValueToScroll(50, 0, 100));
    EXPECT_EQ(10, ScrollPage(10, 0, 100));
    EXPECT_EQ(1.0, KnobProportion(0, 0, 0));
    EXPECT_EQ(1.0, KnobProportion(-5, 0, 3));
}

TEST(ScrollBarScale, EmptyRangesShowTheKnobAtTheStartAndGiveTheMinimum)
{
    EXPECT_EQ(0, ValueToScroll(7, 7, 7));
    EXPECT_EQ(0.0, KnobPosition(7, 7, 7));
    EXPECT_EQ(7.0, ScrollToValue(12, 7, 7));
    EXPECT_EQ(7.0, KnobValue(1, 7, 7));
    EXPECT_EQ(0, ScrollPage(10, 7, 7));
}

TEST(ScrollBarScale, WideRangesMapThroughTheScrollMaximumAndReachTheirEnds)
{
    // 100000 is past what the scroller's positions hold: the knob still ends at 1 and a
    // knob at the end gives the maximum, never more.
    EXPECT_EQ(32767, ValueToScroll(100000, 0, 100000));
    EXPECT_DOUBLE_EQ(1.0, KnobPosition(100000, 0, 100000));
    EXPECT_EQ(100000.0, KnobValue(1, 0, 100000));
    EXPECT_EQ(0.0, KnobValue(0, 0, 100000));
    // 0.5 x 32767 = 16383.5 rounds to position 16384 before it is turned back into a value, so
    // half of the knob's way is not exactly 50000.
    EXPECT_DOUBLE_EQ(16384 * 100000.0 / 32767, KnobValue(0.5, 0, 100000));
    EXPECT_EQ(3, ScrollPage(10, 0, 100000)); // 32767 x 10 / 100000 = 3.28
    EXPECT_EQ(100000.0, ScrollToValue(40000, 0, 100000));
}

TEST(ScrollBarScale, FractionalRangesReachTheirMaximum)
{
    // 0..2.4 has three scroll positions; the last one is the maximum itself.
    EXPECT_EQ(3, ValueToScroll(2.4, 0, 2.4));
    EXPECT_DOUBLE_EQ(1.0, KnobPosition(2.4, 0, 2.4));
    EXPECT_DOUBLE_EQ(2.4, KnobValue(1, 0, 2.4));
    EXPECT_DOUBLE_EQ(1.6, KnobValue(0.6, 0, 2.4)); // RoundF(1.8) = 2 positions of 0.8
    EXPECT_DOUBLE_EQ(0.5 + 2 * 0.8, ScrollToValue(2, 0.5, 2.9));
}

TEST(ScrollBarScale, KnobDragMovesOnlyAfterComingBackOverTheOvershoot)
{
    // The knob starts at 0.5 x 80 = 40 and the moves add up unclamped: 60, 100, 80, 60, -140. Only
    // the returned fraction is held to 0..1, so the pointer has to come back below 80 before the
    // knob leaves the end.
    KnobDrag drag(100, 20, 0.5); // 80 pixels of free track
    EXPECT_DOUBLE_EQ(0.75, drag.Move(20));
    EXPECT_DOUBLE_EQ(1.0, drag.Move(40));
    EXPECT_DOUBLE_EQ(1.0, drag.Move(-20));
    EXPECT_DOUBLE_EQ(0.75, drag.Move(-20));
    EXPECT_DOUBLE_EQ(0.0, drag.Move(-200));
}

TEST(ScrollBarScale, KnobDragWithoutFreeTrackStays)
{
    for (double knob : {20.0, 30.0}) {
        KnobDrag drag(20, knob, 0.25);
        EXPECT_EQ(0.25, drag.Move(15));
        EXPECT_EQ(0.25, drag.Move(-40));
    }
}

TEST(ScrollBarScale, ArrowStepsAtOnceThenAfterThreeEighthsThenEachOneAndAHalfTimesSooner)
{
    ArrowRepeat arrows(1, 0, 0, 1000);
    const double first = 10.0;
    EXPECT_TRUE(arrows.Pass(ArrowRepeat::kLineDown, first));
    EXPECT_EQ(1.0, arrows.Value());
    EXPECT_EQ(0.0, arrows.Previous());
    EXPECT_EQ(ArrowRepeat::kLineDown, arrows.Highlighted());
    double t = first, wait = 0.375;
    // The waits are 0.375, 0.25, 0.1667 and 0.1111 s, each counted from the step before. A pass
    // one millisecond early must do nothing; the extra 1e-9 keeps rounding in the sum from making
    // a due pass look early.
    for (int n = 2; n <= 5; ++n) {
        EXPECT_FALSE(arrows.Pass(ArrowRepeat::kLineDown, t + wait - 0.001)) << "step " << n;
        t += wait + 1e-9;
        EXPECT_TRUE(arrows.Pass(ArrowRepeat::kLineDown, t)) << "step " << n;
        EXPECT_EQ(n, arrows.Value());
        wait /= 1.5;
    }
}

TEST(ScrollBarScale, ArrowStepsGrowOnceTheyComeEverySixtiethUpToTheCap)
{
    ArrowRepeat arrows(1, 0, 0, 1e9);
    double t = 0;
    std::vector<double> deltas;
    // Passes 0.4 s apart are always due, as the longest wait is 0.375 s. The step grows 1.25 times
    // a pass from the tenth on, and 1.25^68 is the first power above 1e9 / 300, so 80 passes reach
    // the cap long before the value reaches the maximum.
    for (int i = 0; i < 80; ++i) {
        double before = arrows.Value();
        ASSERT_TRUE(arrows.Pass(ArrowRepeat::kLineDown, t));
        deltas.push_back(arrows.Value() - before);
        t += 0.4;
    }
    // 0.375 shrinks by 1.5 below 1/60 at the ninth repeat: steps of 1 until then.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(1.0, deltas[i]) << i;
    EXPECT_EQ(1.25, deltas[9]);
    EXPECT_EQ(1.5625, deltas[10]);
    // The cap: max(2, max(50, range / 300) / step), here the range's.
    EXPECT_DOUBLE_EQ(1e9 / 300, deltas.back());
}

TEST(ScrollBarScale, ArrowPressPausesOffTheArrowsAndTurnsAtOnce)
{
    ArrowRepeat arrows(2.4, 50, 0, 100); // the step is the rounded increment, 2
    EXPECT_EQ(2, arrows.Step());
    EXPECT_TRUE(arrows.Pass(ArrowRepeat::kLineUp, 0));
    EXPECT_EQ(48.0, arrows.Value());
    // 6 is neither of the arrows: the highlight goes and the value stays, even at 5 s when a
    // repeat is long overdue. Back on the arrow that step comes at once, and the opposite arrow
    // then steps only 0.01 s later.
    EXPECT_FALSE(arrows.Pass(6, 0.01));
    EXPECT_EQ(0, arrows.Highlighted());
    EXPECT_FALSE(arrows.Pass(6, 5));
    EXPECT_TRUE(arrows.Pass(ArrowRepeat::kLineUp, 5.01));
    EXPECT_EQ(46.0, arrows.Value());
    EXPECT_TRUE(arrows.Pass(ArrowRepeat::kLineDown, 5.02));
    EXPECT_EQ(48.0, arrows.Value());
    EXPECT_EQ(46.0, arrows.Previous());
}

TEST(ScrollBarScale, ArrowWithAStepOfZeroOrAtTheEndNeverChanges)
{
    ArrowRepeat none(0.4, 5, 0, 10);
    EXPECT_EQ(0, none.Step());
    for (int i = 0; i < 50; ++i)
        EXPECT_FALSE(none.Pass(ArrowRepeat::kLineDown, i * 0.5));
    EXPECT_EQ(5.0, none.Value());
    ArrowRepeat atEnd(1, 10, 0, 10);
    EXPECT_FALSE(atEnd.Pass(ArrowRepeat::kLineDown, 0));
    EXPECT_EQ(10.0, atEnd.Value());
    ArrowRepeat nearEnd(3, 9, 0, 10);
    EXPECT_TRUE(nearEnd.Pass(ArrowRepeat::kLineDown, 0));
    EXPECT_EQ(10.0, nearEnd.Value());
}

} // namespace

namespace {

TEST(ScrollBarScale, TheKnobIsACapsuleTwoPixelsInFromItsLongSides)
{
    // Vertical knob (0.6, 10.9, 15.2, 60): edges 0, 10, 15, 60; x from 2 to 13, ends 8 high.
    KnobCapsule v = KnobShape(Kalvex::CRectD(0.6, 10.9, 15.2, 60), true);
    // The outline runs down the right side, round the bottom through two control points on the
    // knob's outer edge, up the left side and round the top to the start. With ends 8 long the
    // straight sides lie between 10 + 8 = 18 and 60 - 8 = 52.
    EXPECT_EQ(Kalvex::CPointL(13, 18), v.start);
    EXPECT_EQ(Kalvex::CPointL(13, 52), v.lineEnd1);
    EXPECT_EQ(Kalvex::CPointL(13, 60), v.control1a);
    EXPECT_EQ(Kalvex::CPointL(2, 60), v.control1b);
    EXPECT_EQ(Kalvex::CPointL(2, 52), v.curveEnd1);
    EXPECT_EQ(Kalvex::CPointL(2, 18), v.lineEnd2);
    EXPECT_EQ(Kalvex::CPointL(2, 10), v.control2a);
    EXPECT_EQ(Kalvex::CPointL(13, 10), v.control2b);
    // Horizontal knob (20, 0, 70, 15): y from 2 to 13, h = 0.75 x 11 = 8.25, so 8.
    KnobCapsule h = KnobShape(Kalvex::CRectD(20, 0, 70, 15), false);
    EXPECT_EQ(Kalvex::CPointL(28, 2), h.start);
    EXPECT_EQ(Kalvex::CPointL(62, 2), h.lineEnd1);
    EXPECT_EQ(Kalvex::CPointL(70, 2), h.control1a);
    EXPECT_EQ(Kalvex::CPointL(70, 13), h.control1b);
    EXPECT_EQ(Kalvex::CPointL(62, 13), h.curveEnd1);
    EXPECT_EQ(Kalvex::CPointL(28, 13), h.lineEnd2);
    EXPECT_EQ(Kalvex::CPointL(20, 13), h.control2a);
    EXPECT_EQ(Kalvex::CPointL(20, 2), h.control2b);
}

} // namespace
