/*
 * Checks how a drawn scroll bar is divided into arrows, track and thumb, and how points and values
 * are read back from that division. Calc turns a frame, a style and a value into Boxes;
 * PointToPart, PartBounds and ValueToPosition work on those boxes, while PositionToValue starts
 * from the frame again. PartStep and RepeatTimer give the size and the timing of a held button's
 * steps. Most expectations use one bar, 200 long with arrows of 14, a track of 172 and a thumb of
 * 16, which leaves 156 pixels of travel.
 */
#include "framework/controls/drawn/ScrollbarGeometry.h"

#include <gtest/gtest.h>

using namespace Kalvex;
using namespace Kalvex::ScrollbarGeometry;

namespace {

const CRectL kFrame(0, 0, 200, 15);

Boxes Spanwell(double value)
{
    return Calc(kFrame, false, kScrollbarStyle_Spanwell, value, 0, 100, 10);
}

TEST(ScrollbarGeometry, SpanwellBoxesOfAHundredWithAPageOfTen)
{
    Boxes b = Spanwell(50);
    EXPECT_EQ(CRectL(0, 0, 14, 15), b.decArrow);
    EXPECT_EQ(CRectL(186, 0, 200, 15), b.incArrow);
    EXPECT_EQ(CRectL(14, 0, 186, 15), b.track);
    // 172 x 10 / 110 = 15.6 gives 16; 0.5 x (172 - 16) = 78.
    EXPECT_EQ(CRectL(92, 0, 108, 15), b.thumb);
    EXPECT_EQ(78, ValueToPosition(b, false));
}

TEST(ScrollbarGeometry, VerticalBarsRunDownAndShortTracksKeepTheMinimumThumb)
{
    Boxes b = Calc(CRectL(0, 0, 11, 30), true, kScrollbarStyle_SpanwellMini, 0, 0, 1000, 1);
    EXPECT_EQ(CRectL(0, 0, 11, 10), b.decArrow);
    EXPECT_EQ(CRectL(0, 20, 11, 30), b.incArrow);
    EXPECT_EQ(CRectL(0, 10, 11, 20), b.track);
    EXPECT_EQ(CRectL(0, 10, 11, 18), b.thumb); // 10 x 1 / 1001 rounds to 0: the minimum 8
    // A page far larger than the range: 64 x 1000 / 1010 = 63.4, one pixel of travel.
    Boxes full = Calc(CRectL(0, 0, 15, 100), true, kScrollbarStyle_Outline, 10, 0, 10, 1000);
    EXPECT_EQ(CRectL(0, 19, 15, 82), full.thumb);
}

TEST(ScrollbarGeometry, AnEmptyRangeIsAllTrack)
{
    // With equal ends there is nothing to scroll: the arrows and the thumb vanish, the track takes
    // the whole frame and a hit on it is the track, not a page part. Any position gives the
    // minimum.
    Boxes b = Calc(kFrame, false, kScrollbarStyle_Outline, 5, 5, 5, 10);
    EXPECT_EQ(kFrame, b.track);
    EXPECT_TRUE(IsEmpty(b.thumb));
    EXPECT_TRUE(IsEmpty(b.decArrow));
    EXPECT_TRUE(IsEmpty(b.incArrow));
    EXPECT_EQ(kScrollbarPart_Track, PointToPart(b, false, CPointL(100, 5)));
    EXPECT_TRUE(IsEmpty(PartBounds(b, false, kScrollbarPart_PageDec, false)));
    EXPECT_EQ(5.0, PositionToValue(kFrame, false, kScrollbarStyle_Outline, 5, 5, 10, 30, true));
}

TEST(ScrollbarGeometry, ARangeThatRunsDownwardPlacesTheThumbFromItsMinimum)
{
    Boxes b = Calc(kFrame, false, kScrollbarStyle_Spanwell, 75, 100, 0, 10);
    EXPECT_EQ(14 + 39, b.thumb.left); // a quarter of the way: RoundF(0.25 x 156)
    // A step follows the direction of the range, not the sign of the increment: increasing parts
    // go towards the maximum, which here means down from 100 to 0.
    EXPECT_EQ(-10.0, PartStep(kScrollbarPart_PageInc, 1, 10, 100, 0));
    EXPECT_EQ(1.0, PartStep(kScrollbarPart_DecArrow, 1, 10, 100, 0));
    EXPECT_EQ(-1.0, PartStep(kScrollbarPart_DecArrow, 1, 10, 0, 100));
    EXPECT_EQ(10.0, PartStep(kScrollbarPart_PageInc, 1, 10, 0, 100));
    EXPECT_EQ(0.0, PartStep(kScrollbarPart_Thumb, 1, 10, 0, 100));
}

TEST(ScrollbarGeometry, PointsHitPartsWithLeftAndTopEdgesOnly)
{
    // Each box holds its left and top edge but not its right and bottom one, so neighbours share
    // no pixel: 91 is still the page area, 92 to 107 the thumb and 108 the next page area.
    Boxes b = Spanwell(50);
    struct Case {
        int h, v;
        EScrollbarPart part;
    } cases[] = {
        {0, 0, kScrollbarPart_DecArrow},   {13, 14, kScrollbarPart_DecArrow}, {14, 7, kScrollbarPart_PageDec},
        {91, 7, kScrollbarPart_PageDec},   {92, 7, kScrollbarPart_Thumb},     {107, 7, kScrollbarPart_Thumb},
        {108, 7, kScrollbarPart_PageInc},  {185, 7, kScrollbarPart_PageInc},  {186, 7, kScrollbarPart_IncArrow},
        {199, 7, kScrollbarPart_IncArrow}, {200, 7, kScrollbarPart_None},     {100, 15, kScrollbarPart_None},
        {-1, 7, kScrollbarPart_None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.part, PointToPart(b, false, CPointL(c.h, c.v))) << c.h << "," << c.v;
}

TEST(ScrollbarGeometry, PageAreasRunToTheThumbOrToItsCentre)
{
    Boxes b = Spanwell(50);
    EXPECT_EQ(CRectL(14, 0, 92, 15), PartBounds(b, false, kScrollbarPart_PageDec, false));
    // The last argument extends a page area under the thumb to its centre, 92 + 16 / 2 = 100, so
    // that the two areas meet there.
    EXPECT_EQ(CRectL(14, 0, 100, 15), PartBounds(b, false, kScrollbarPart_PageDec, true));
    EXPECT_EQ(CRectL(108, 0, 186, 15), PartBounds(b, false, kScrollbarPart_PageInc, false));
    EXPECT_EQ(CRectL(100, 0, 186, 15), PartBounds(b, false, kScrollbarPart_PageInc, true));
    EXPECT_TRUE(IsEmpty(PartBounds(b, false, kScrollbarPart_None, false)));
}

TEST(ScrollbarGeometry, ThumbPositionsGiveValuesOverTheThumbsTravel)
{
    // At the maximum the thumb starts 156 into the track.
    struct Case {
        // Positions count from the start of the track, not of the frame. 77 of 156 is 49.36, which
        // the whole flag rounds to 49, and positions off either end are held to the range.
        int position;
        bool whole;
        double expected;
    } cases[] = {{78, true, 50}, {77, true, 49},   {77, false, 100.0 * 77 / 156},
                 {-5, true, 0},  {500, true, 100}, {156, false, 100}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.expected,
                         PositionToValue(kFrame, false, kScrollbarStyle_Spanwell, 0, 100, 10, c.position, c.whole))
            << c.position;
    // A thumb that fills the track cannot travel.
    EXPECT_EQ(0.0, PositionToValue(kFrame, false, kScrollbarStyle_Spanwell, 0, 100, 1e9, 40, true));
}

TEST(ScrollbarGeometry, APagePressStepsUntilTheThumbReachesThePointer)
{
    const CPointL pointer(150, 7);
    double value = 50;
    int steps = 0;
    // The value moves the thumb and the thumb decides whether to go on, so the part has to be
    // worked out again for each step. The limit of 20 ends the loop if the thumb never gets there.
    while (PointToPart(Spanwell(value), false, pointer) == kScrollbarPart_PageInc && steps < 20) {
        value += PartStep(kScrollbarPart_PageInc, 1, 10, 0, 100);
        ++steps;
    }
    // Thumbs of 16 start at 14 + RoundF(fraction x 156): 108 at 60, 123 at 70, 139 at 80.
    EXPECT_EQ(3, steps);
    EXPECT_EQ(80.0, value);
    EXPECT_EQ(kScrollbarPart_Thumb, PointToPart(Spanwell(value), false, pointer));
}

TEST(ScrollbarGeometry, RepeatsComeAfterAThirdOfASecondThenTwiceAsSoon)
{
    // The timer counts from the moment it was made and then from the last repeat that was due. The
    // first wait lies between 0.3 and 0.3331 s; each due repeat halves it until kMinimumDelay
    // stops the halving. The passes one second apart at the end are always due.
    RepeatTimer timer(1.0);
    EXPECT_FALSE(timer.Due(1.3));
    EXPECT_TRUE(timer.Due(1.3331));
    EXPECT_DOUBLE_EQ(0.1665, timer.Delay());
    EXPECT_FALSE(timer.Due(1.3331 + 0.166));
    EXPECT_TRUE(timer.Due(1.3331 + 0.1666));
    double t = 2;
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(timer.Due(t += 1));
    EXPECT_EQ(RepeatTimer::kMinimumDelay, timer.Delay());
}

TEST(ScrollbarGeometry, StyleTable)
{
    // The second argument is used by the default style alone; the other styles keep their own
    // thickness and overlap whatever is passed.
    EXPECT_EQ(17, Thickness(kScrollbarStyle_Default, 17));
    EXPECT_EQ(15, Thickness(kScrollbarStyle_Outline, 17));
    EXPECT_EQ(15, Thickness(kScrollbarStyle_Spanwell, 17));
    EXPECT_EQ(11, Thickness(kScrollbarStyle_SpanwellMini, 17));
    EXPECT_EQ(3, Overlap(kScrollbarStyle_Default, 3));
    EXPECT_EQ(0, Overlap(kScrollbarStyle_Spanwell, 3));
    EXPECT_EQ(18, ArrowLength(kScrollbarStyle_Outline));
    EXPECT_EQ(18, MinThumbLength(kScrollbarStyle_Default));
}

} // namespace

namespace {

TEST(ScrollbarGeometry, ChevronsPointOutOfTheirArrowBoxes)
{
    // Boxes 14 wide: h = 7.
    Chevron up = ArrowChevron(CRectL(0, 0, 14, 14), true, false);
    // Each arm runs 3 pixels both ways from the tip. An arrow towards the start has its two ends
    // on the centre line of the box and its tip 3 before it; one towards the end has its tip on
    // the centre line and its ends 3 before it, as with 93 and 90 in the second box.
    EXPECT_EQ(CPointL(7, 4), up.tip);
    EXPECT_EQ(CPointL(4, 7), up.end1);
    EXPECT_EQ(CPointL(10, 7), up.end2);
    Chevron down = ArrowChevron(CRectL(0, 86, 14, 100), true, true);
    EXPECT_EQ(CPointL(7, 93), down.tip);
    EXPECT_EQ(CPointL(4, 90), down.end1);
    EXPECT_EQ(CPointL(10, 90), down.end2);
    Chevron left = ArrowChevron(CRectL(0, 0, 14, 15), false, false);
    EXPECT_EQ(CPointL(4, 7), left.tip);
    EXPECT_EQ(CPointL(7, 10), left.end1);
    EXPECT_EQ(CPointL(7, 4), left.end2);
    Chevron right = ArrowChevron(CRectL(186, 0, 200, 15), false, true);
    EXPECT_EQ(CPointL(193, 7), right.tip);
    EXPECT_EQ(CPointL(190, 10), right.end1);
    EXPECT_EQ(CPointL(190, 4), right.end2);
}

TEST(ScrollbarGeometry, FlatLookColoursPressedOverRollover)
{
    CColor c;
    ASSERT_TRUE(PartColor(kScrollbarPart_Track, false, false, c));
    EXPECT_EQ(CColor(0xFFFF00), c);
    ASSERT_TRUE(PartColor(kScrollbarPart_Thumb, false, false, c));
    EXPECT_EQ(CColor(0xFF0000), c);
    ASSERT_TRUE(PartColor(kScrollbarPart_IncArrow, false, false, c));
    EXPECT_EQ(CColor(0x0000FF), c);
    // A page part has no colour while both flags are off. The call then returns false, and the
    // colour in c must not be used.
    EXPECT_FALSE(PartColor(kScrollbarPart_PageDec, false, false, c));
    ASSERT_TRUE(PartColor(kScrollbarPart_PageDec, true, false, c));
    EXPECT_EQ(CColor(0x00FF00), c);
    ASSERT_TRUE(PartColor(kScrollbarPart_Thumb, true, true, c));
    EXPECT_EQ(CColor(0xFF00FF), c);
}

} // namespace
