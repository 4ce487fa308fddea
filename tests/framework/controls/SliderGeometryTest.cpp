/*
 * Checks the arithmetic behind a slider's layout, hit testing, keyboard steps and fill colours,
 * using plain rectangles and numbers with no view or window. A Metrics, chosen by slider kind and
 * control size, and a Frame, made of bounds, a vertical flag and a flipped flag, go into
 * PositionRange. The first and last pixel positions it returns then feed the conversions between
 * values and positions. The lengths and popup sizes work the other way, from a count of positions
 * to the room they need. The tests share nothing but one constant Metrics, so they can run in any
 * order.
 */
#include "framework/controls/drawn/SliderGeometry.h"

#include <gtest/gtest.h>

#include "framework/pixels/ColorOps8.h"

using namespace Kalvex;
using namespace Kalvex::SliderGeometry;

namespace {

const Metrics kStandard = GetMetrics(kSlider_Standard, kControlSize_Normal);

Frame Horizontal(const CRectL& bounds)
{
    return {bounds, false, false};
}

// Both arrays are indexed by the orientation's numeric value, so reordering the enumeration breaks
// this test. Only 4, vertical, and 6, horizontal, are flipped.
TEST(SliderGeometry, OrientationsVerticalAndFlipped)
{
    const bool vertical[] = {false, false, true, true, true, false, false};
    const bool flipped[] = {false, false, false, false, true, false, true};
    for (int o = 0; o <= 6; ++o) {
        EXPECT_EQ(vertical[o], IsVertical(EControlOrient(o))) << o;
        EXPECT_EQ(!vertical[o], IsHorizontal(EControlOrient(o))) << o;
        EXPECT_EQ(flipped[o], IsFlipped(EControlOrient(o))) << o;
    }
}

// The standard insets are 6 in front and 7 behind: 100 - 7 = 93. That leaves 88 positions, which
// the values 0 to 87 fill one to one.
TEST(SliderGeometry, AStandardSliderOfAHundredHasPositionsSixToNinetyThree)
{
    int first, last;
    PositionRange(Horizontal(CRectL(0, 0, 100, 12)), kStandard, first, last);
    EXPECT_EQ(6, first);
    EXPECT_EQ(93, last);
    // 0..87 is one pixel per value, both ways.
    for (int v = 0; v <= 87; ++v) {
        EXPECT_EQ(6 + v, ValueToPosition(v, 0, 87, first, last));
        EXPECT_EQ(v, PositionToValue(6 + v, 0, 87, first, last));
    }
    // Not pinned without a mapping hook.
    EXPECT_EQ(6 + 97, ValueToPosition(97, 0, 87, first, last));
    EXPECT_DOUBLE_EQ(10.0 * 44 / 87, PositionToValue(50, 0, 10, first, last));
    EXPECT_EQ(6 + 44, ValueToPosition(5.05, 0, 10, first, last)); // 43.9 rounds up
    // The other insets: 8 and 9 for Large, 4 and 5 for Block.
    PositionRange(Horizontal(CRectL(0, 0, 100, 16)), GetMetrics(kSlider_Standard, kControlSize_Large), first, last);
    EXPECT_EQ(8, first);
    EXPECT_EQ(91, last);
    // A vertical frame measures along its height and adds its top edge: 10 + 4 = 14 and 110 - 5 =
    // 105.
    PositionRange(Frame{CRectL(0, 10, 16, 110), true, false}, GetMetrics(kSlider_Block, kControlSize_Small), first,
                  last);
    EXPECT_EQ(14, first);
    EXPECT_EQ(105, last);
}

// In 10 pixels the last position would be 10 - 7 = 3, in front of the first, so it is raised to 6.
// The conversions must then not divide by the zero distance between the positions, nor by a zero
// range of values.
TEST(SliderGeometry, ShortBoundsAndEmptyRangesHaveOnePosition)
{
    int first, last;
    PositionRange(Horizontal(CRectL(0, 0, 10, 12)), kStandard, first, last);
    EXPECT_EQ(6, first);
    EXPECT_EQ(6, last);
    for (double v : {-5.0, 0.0, 3.0, 100.0})
        EXPECT_EQ(6, ValueToPosition(v, 0, 10, first, last));
    EXPECT_EQ(0.0, PositionToValue(40, 0, 10, first, last));
    // Minimum equal to maximum: every value at the first position, every position the minimum.
    EXPECT_EQ(6, ValueToPosition(50, 4, 4, 6, 93));
    EXPECT_EQ(4.0, PositionToValue(80, 4, 4, 6, 93));
    EXPECT_EQ(6, PinPosition(-3, 6, 93));
    EXPECT_EQ(93, PinPosition(94, 6, 93));
    EXPECT_EQ(50, PinPosition(50, 6, 93));
}

// A range of 10 would give 0.1, which is raised to 1, while 1000 gives 10. The limit itself is not
// above five, so 0 to 5 keeps its step of 0.05.
TEST(SliderGeometry, ArrowStepIsAHundredthButAtLeastOneOverRangesAboveFive)
{
    EXPECT_EQ(1.0, KeyboardStep(0, 10));
    EXPECT_DOUBLE_EQ(0.03, KeyboardStep(0, 3));
    EXPECT_EQ(10.0, KeyboardStep(0, 1000));
    EXPECT_DOUBLE_EQ(0.05, KeyboardStep(0, 5));
}

// The far edges are exclusive: 100 + 100 = 200 is out and 199.9 is in. On the near side the
// fraction is dropped towards zero, so -100.7 counts as -100 and is in, while -101 is out.
// Rounding down instead would fail the -100.7 and -50.9 cases.
TEST(SliderGeometry, TheDragAreaReachesAHundredAlongAndFiftyAcross)
{
    const CRectL b(0, 0, 100, 12);
    struct Case {
        double h, v;
        bool in;
    } cases[] = {{199.9, 5, true}, {200, 5, false}, {-100, 5, true},   {-100.7, 5, true}, {-101, 5, false},
                 {50, 61.5, true}, {50, 62, false}, {50, -50.9, true}, {50, -51, false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.in, InDrag(b, false, CPointD(c.h, c.v))) << c.h << "," << c.v;
    // On a vertical slider the two reaches change places: 50 sideways and 100 up and down.
    EXPECT_TRUE(InDrag(CRectL(0, 0, 12, 100), true, CPointD(-50, 199)));
    EXPECT_FALSE(InDrag(CRectL(0, 0, 12, 100), true, CPointD(-51, 100)));
}

// The indicator is 11 wide and centred on its position, so 50 gives 45 to 56 with an exclusive
// end. Flipping mirrors the depth: the track at 5 to 10 of 12 becomes 2 to 7. A vertical frame
// swaps the axes of the same numbers.
TEST(SliderGeometry, RegionsStandAgainstTheBaseEdge)
{
    const Frame h = Horizontal(CRectL(0, 0, 100, 12));
    EXPECT_EQ(CRectL(2, 5, 98, 10), TrackRect(h, kStandard));
    EXPECT_EQ(CRectL(45, 3, 56, 12), IndicatorRect(h, kStandard, 50));
    EXPECT_EQ(CRectL(46, 1, 55, 11), IndicatorIconRect(h, kStandard, 50));
    EXPECT_EQ(CRectL(50, 0, 51, 12), TickRect(h, kStandard, 50));
    EXPECT_EQ(CRectL(4, 6, 96, 9), TrackFillRect(h, kStandard));
    const Frame down{CRectL(0, 0, 100, 12), false, true};
    EXPECT_EQ(CRectL(2, 2, 98, 7), TrackRect(down, kStandard));
    const Frame v{CRectL(0, 0, 12, 100), true, false};
    EXPECT_EQ(CRectL(5, 2, 10, 98), TrackRect(v, kStandard));
    EXPECT_EQ(CRectL(3, 45, 12, 56), IndicatorRect(v, kStandard, 50));
    const Frame right{CRectL(0, 0, 12, 100), true, true};
    EXPECT_EQ(CRectL(2, 2, 7, 98), TrackRect(right, kStandard));
    CRectL fill;
    // The return value tells whether this kind has a fill at all; a standard slider has none, so
    // the rectangle counts just after a true result.
    EXPECT_FALSE(IndicatorFillRect(h, kSlider_Standard, 50, fill));
    ASSERT_TRUE(IndicatorFillRect(Horizontal(CRectL(0, 0, 100, 16)), kSlider_Block, 50, fill));
    EXPECT_EQ(CRectL(49, 2, 52, 12), fill);
}

// The depth is 14 from the base edge, here the bottom: 30 - 14 = 16 is the first row that hits.
// The right and bottom bounds are exclusive.
TEST(SliderGeometry, TheTrackIsHitWithinItsDepthOfTheBaseEdge)
{
    const Frame tall = Horizontal(CRectL(0, 0, 100, 30));
    EXPECT_FALSE(InTrack(tall, kStandard, CPointD(50, 15.9)));
    EXPECT_TRUE(InTrack(tall, kStandard, CPointD(50, 16)));
    EXPECT_TRUE(InTrack(tall, kStandard, CPointD(0, 29.9)));
    EXPECT_FALSE(InTrack(tall, kStandard, CPointD(50, 30)));
    EXPECT_FALSE(InTrack(tall, kStandard, CPointD(100, 20)));
    // A depth beyond the bounds is clipped to them.
    const Frame flat = Horizontal(CRectL(0, 0, 100, 12));
    EXPECT_TRUE(InTrack(flat, kStandard, CPointD(99, 0)));
    EXPECT_FALSE(InTrack(flat, kStandard, CPointD(99, -1)));
}

// Each length is a fixed 13, 9 or 17 plus room for the steps between the limits. The minimum takes
// 1 pixel a step up to 100 and the default 5 a step up to 200, so a range of 10 gives 10 and 50.
TEST(SliderGeometry, LengthsFromThePositionCount)
{
    EXPECT_EQ(113, MinLength(kSlider_Standard, kControlSize_Normal, 0, 1000));
    EXPECT_EQ(213, DefaultLength(kSlider_Standard, kControlSize_Normal, 0, 1000));
    EXPECT_EQ(13 + 10, MinLength(kSlider_Standard, kControlSize_Normal, 0, 10));
    EXPECT_EQ(13 + 50, DefaultLength(kSlider_Standard, kControlSize_Normal, 0, 10));
    EXPECT_EQ(9 + 100, MinLength(kSlider_Block, kControlSize_Normal, -0.6, 99.5)); // -1 to 100
    EXPECT_EQ(13 + 32, CalcDefaultLength(kSlider_Standard, kControlSize_Normal, 0, 10, nullptr));
    EXPECT_EQ(17 + 302, CalcDefaultLength(kSlider_Standard, kControlSize_Large, 0, 1000, nullptr));
    const int given = 101, none = 0;
    // A given count replaces the limits: 101 positions have 100 steps between them, hence 13 +
    // 100. A count of 0 adds nothing, where a plain count - 1 would give 12.
    EXPECT_EQ(113, CalcDefaultLength(kSlider_Standard, kControlSize_Normal, 0, 10, &given));
    EXPECT_EQ(13, CalcDefaultLength(kSlider_Standard, kControlSize_Normal, 0, 10, &none));
}

// The first span is 4294967295, too large for a 32-bit int, and 1e300 fits no integer type. The
// span therefore has to be capped while it is still a double.
TEST(SliderGeometry, WideLimitsCountPositionsWithoutOverflow)
{
    EXPECT_EQ(113, MinLength(kSlider_Standard, kControlSize_Normal, -2147483648.0, 2147483647.0));
    EXPECT_EQ(213, DefaultLength(kSlider_Standard, kControlSize_Normal, -1e300, 1e300));
    EXPECT_EQ(13 + 302, CalcDefaultLength(kSlider_Standard, kControlSize_Normal, -2147483648.0, 2147483647.0, nullptr));
}

// Three cells stand at 0, 0.5 and 1, and the middle one, 127.5, rounds up to 128. The CMY fill
// gives the complement of each channel.
TEST(SliderGeometry, AGradientStripOfThreeIsBlackMidGreyAndWhite)
{
    const unsigned char expected[] = {0, 128, 255};
    for (int i = 0; i < 3; ++i) {
        unsigned char r, g, b;
        FillColor(kSliderFill_GradientRGB, 0xFF000000, 0xFFFFFFFF, StripT(i, 3), r, g, b);
        EXPECT_EQ(expected[i], r) << i;
        EXPECT_EQ(expected[i], g) << i;
        EXPECT_EQ(expected[i], b) << i;
        FillColor(kSliderFill_GradientCMY, 0xFF000000, 0xFFFFFFFF, StripT(i, 3), r, g, b);
        EXPECT_EQ(255 - expected[i], r) << i;
    }
    // A strip of one cell must give 0 and not divide 0 by 0.
    EXPECT_EQ(0.0, StripT(0, 1));
}

// Hue, saturation and value are packed where red, green and blue would be. The hue goes from 250
// down to 10 over 240 steps, although the way round through 0 would take just 16.
TEST(SliderGeometry, AnHSVGradientRunsStraightBetweenTheHuesNeverThroughZero)
{
    const CColor from = 0xFF000000 | (250u << 16) | (255u << 8) | 255u;
    const CColor to = 0xFF000000 | (10u << 16) | (255u << 8) | 255u;
    for (int i = 0; i <= 8; ++i) {
        double t = i / 8.0;
        unsigned char r, g, b;
        FillColor(kSliderFill_GradientHSV, from, to, t, r, g, b);
        double hue = 250 - 240 * t;
        unsigned char h = static_cast<unsigned char>(hue + 0.5), s = 255, v = 255;
        // Converts in place: after this call h, s and v hold red, green and blue.
        HSVToRGB_8(h, s, v);
        EXPECT_EQ(h, r) << t;
        EXPECT_EQ(s, g) << t;
        EXPECT_EQ(v, b) << t;
    }
    // Half-way is hue 130, cyan: no red at all, where a way through 0 would be red.
    unsigned char r, g, b;
    FillColor(kSliderFill_GradientHSV, from, to, 0.5, r, g, b);
    EXPECT_EQ(0, r);
    EXPECT_GT(g, 200);
    EXPECT_GT(b, 200);
}

// Solid fills ignore the second colour, the fraction 0.7 and the zero alpha of the first. A fill
// kind without a rule of its own gives mid grey, so the outputs are set in that case too.
TEST(SliderGeometry, SolidFillsAndGreyForTheRest)
{
    unsigned char r, g, b;
    FillColor(kSliderFill_SolidRGB, 0x00102030, 0xFFFFFFFF, 0.7, r, g, b);
    EXPECT_EQ(0x10, r);
    EXPECT_EQ(0x20, g);
    EXPECT_EQ(0x30, b);
    FillColor(kSliderFill_SolidCMY, 0x00102030, 0xFFFFFFFF, 0.7, r, g, b);
    EXPECT_EQ(255 - 0x10, r);
    EXPECT_EQ(255 - 0x30, b);
    for (int fill : {0, 1, 8, -1}) {
        FillColor(ESliderFill(fill), 0xFF000000, 0xFFFFFFFF, 0.3, r, g, b);
        EXPECT_EQ(128, r) << fill;
        EXPECT_EQ(128, g) << fill;
        EXPECT_EQ(128, b) << fill;
    }
}

} // namespace

namespace {

// The width is 13 + 101 + 5 = 119. Inside it the slider is 113 long with margins of 3 at both
// ends, and the height is 6 + 12 + 3 = 21.
TEST(SliderGeometry, APopupOfAHundredAndOnePositionsIs119By21)
{
    const CPointL size = PopupSize(kControlSize_Normal, kControlOrient_Horizontal, 101);
    EXPECT_EQ(CPointL(119, 21), size);
    const CRectL slider = PopupSliderRect(CRectL(0, 0, size.h, size.v), kControlSize_Normal, kControlOrient_Horizontal);
    EXPECT_EQ(CRectL(3, 6, 116, 18), slider);
    int first, last;
    PositionRange(Frame{slider, false, false}, kStandard, first, last);
    // Closes the circle: the size computed from 101 positions must yield exactly 101 of them
    // again, not one more or less.
    EXPECT_EQ(101, last - first + 1);
    EXPECT_EQ(CPointL(21, 119), PopupSize(kControlSize_Normal, kControlOrient_Right, 101));
    EXPECT_EQ(CPointL(17 + 40 + 5, 16 + 9), PopupSize(kControlSize_Large, kControlOrient_Up, 40));
}

// The margin is 6 on one side across the slider and 3 on the other, and the orientation decides
// which. Left puts the 6 on the left, 10 + 6 = 16, and Right puts it on the right, 31 - 6 = 25.
// Down and Up do the same with top and bottom, and keep the depth of 12 even in this tall window.
TEST(SliderGeometry, PopupSlidersStandWhereTheirOrientationPutsThem)
{
    const CRectL w(10, 20, 31, 139);
    EXPECT_EQ(CRectL(16, 23, 28, 136), PopupSliderRect(w, kControlSize_Normal, kControlOrient_Vertical));
    EXPECT_EQ(CRectL(16, 23, 28, 136), PopupSliderRect(w, kControlSize_Normal, kControlOrient_Left));
    EXPECT_EQ(CRectL(13, 23, 25, 136), PopupSliderRect(w, kControlSize_Normal, kControlOrient_Right));
    EXPECT_EQ(CRectL(13, 23, 28, 35), PopupSliderRect(w, kControlSize_Normal, kControlOrient_Down));
    EXPECT_EQ(CRectL(13, 26, 28, 38), PopupSliderRect(w, kControlSize_Normal, kControlOrient_Up));
}

// Left and right mean the same everywhere, but on a vertical popup down adds and up subtracts,
// because positions grow downwards. A code that is none of the four arrows gives 0, so no step is
// taken.
TEST(SliderGeometry, TheDownArrowOnAVerticalPopupIncreases)
{
    struct Case {
        EControlOrient orientation;
        int left, right, down, up;
    } cases[] = {{kControlOrient_Horizontal, -1, 1, -1, 1},
                 {kControlOrient_Default, -1, 1, -1, 1},
                 {kControlOrient_Vertical, -1, 1, 1, -1},
                 {kControlOrient_Right, -1, 1, 1, -1},
                 {kControlOrient_Down, -1, 1, -1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.left, PopupArrowStep(c.orientation, 123)) << c.orientation;
        EXPECT_EQ(c.right, PopupArrowStep(c.orientation, 124)) << c.orientation;
        EXPECT_EQ(c.down, PopupArrowStep(c.orientation, 125)) << c.orientation;
        EXPECT_EQ(c.up, PopupArrowStep(c.orientation, 126)) << c.orientation;
        EXPECT_EQ(0, PopupArrowStep(c.orientation, 36)) << c.orientation;
    }
}

} // namespace
