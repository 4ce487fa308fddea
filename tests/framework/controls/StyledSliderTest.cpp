/*
 * Checks the arithmetic, the fill and the painting of the standard slider on small sizes whose
 * results can be worked out by hand, and one custom scrollbar beside it. Tests build a slider with
 * Make, then either ask it for positions, sizes and colours or call Paint and read the surface
 * back through Pixel. Paint has to come before a read, since Pixel answers what was last drawn.
 * Pixel takes coordinates of the pane, so tests add the slider's origin to places given in its own
 * coordinates.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ValueModelSupport.h"
#include "framework/controls/drawn/CCustomScrollbar.h"
#include "framework/controls/drawn/CVelmoraSlider.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/pixels/CMemoryPixmap.h"

using namespace Kalvex;
using ValueModelSupport::PaneTest;

namespace {

// Counts redraw requests and passes them on, so the slider behaves as usual while a test can tell
// a change that redraws from one that does not.
class Slider : public CVelmoraSlider {
public:
    using CVelmoraSlider::CVelmoraSlider;
    // Declaring this override hides the base class's other forms of the name; the
    // using-declaration below it brings them back for callers.
    void RedrawContent(bool now) override
    {
        ++redraws;
        CVelmoraSlider::RedrawContent(now);
    }
    using CVelmoraSlider::RedrawContent;
    int redraws = 0;
};

class StyledSlider : public PaneTest {
protected:
    // The slider is made inside owner, and the tests of this fixture do not delete it. The tick
    // style is none, so a test that wants a tick sets it afterwards.
    Slider* Make(const CRectL& bounds, double value, double minimum, double maximum,
                 EControlOrient orientation = kControlOrient_Horizontal)
    {
        return new Slider(*owner, bounds, CFlags<unsigned int>(), CFlags<unsigned int>(), CObjID("test/styled"),
                          kSlider_Standard, kControlSize_Normal, orientation, kTicks_None, 0, value, minimum, maximum);
    }
    void Paint()
    {
        owner->InvalidateContext(viewtest::Rect(0, 0, 300, 200));
        owner->UpdateContext(viewtest::Rect(0, 0, 300, 200));
    }
    std::uint32_t Pixel(int x, int y) { return owner->GetOSPort()->PixelAt(x, y) & 0xFFFFFF; }
};

// The track leaves 6 pixels before the first position and ends at 100 - 7 = 93. That spans 87
// pixels, so with values 0 to 87 one value is one pixel and 40 lies at 46 in both directions of
// the conversion.
TEST_F(StyledSlider, AStandardSliderOfAHundredHasPositionsSixToNinetyThree)
{
    Slider* s = Make(CRectL(0, 0, 100, 12), 0, 0, 87);
    int first, last;
    s->GetPositionRange(first, last);
    EXPECT_EQ(6, first);
    EXPECT_EQ(93, last);
    EXPECT_EQ(6 + 40, s->ValueToPosition(40));
    EXPECT_EQ(40.0, s->PositionToValue(46));
    EXPECT_TRUE(s->InTrack(CPointD(50, 0)));
}

// The expected sizes are a track length plus the 13 pixels that the ends take up. Ten steps give
// 10 + 13 = 23 at least and 50 + 13 = 63 by default, while a thousand steps are held at 100 + 13
// and 200 + 13.
TEST_F(StyledSlider, SizesFromThePositionCount)
{
    Slider* s = Make(CRectL(0, 0, 100, 12), 0, 0, 1000);
    EXPECT_EQ(CPointL(113, 12), s->GetMinSize());
    EXPECT_EQ(CPointL(213, 12), s->GetDefaultSize());
    Slider* v = Make(CRectL(0, 20, 12, 120), 0, 0, 10, kControlOrient_Vertical);
    EXPECT_EQ(CPointL(12, 23), v->GetMinSize());
    EXPECT_EQ(CPointL(12, 63), v->GetDefaultSize());
    // This range spans 4294967295 steps, more than a signed 32-bit integer holds, so the expected
    // 113 also shows that counting the steps does not wrap round.
    Slider* wide = Make(CRectL(0, 140, 100, 152), 0, -2147483648.0, 2147483647.0);
    EXPECT_EQ(CPointL(113, 12), wide->GetMinSize());
    EXPECT_EQ(16, CVelmoraSlider::DefaultThickness(kSlider_Block, kControlSize_Normal));
    EXPECT_EQ(17, CVelmoraSlider::DefaultLength(kSlider_Standard, kControlSize_Large));
}

TEST_F(StyledSlider, AThreePixelGradientStripIsBlackMidGreyAndWhite)
{
    // A fill rectangle 4 in from each end of 11: three pixels.
    Slider* s = Make(CRectL(0, 0, 11, 12), 0, 0, 10);
    s->SetFill(kSliderFill_GradientRGB, 0xFF000000, 0xFFFFFFFF, nullptr, nullptr, false);
    CRectL fill;
    ASSERT_TRUE(s->GetTrackFillRect(fill));
    // With a width of 11 the fill runs from 4 to 11 - 4 = 7, which makes the strip three pixels
    // wide.
    EXPECT_EQ(CRectL(4, 6, 7, 9), fill);
    Paint();
    const CMemoryPixmap* strip = s->GetFillStrip();
    ASSERT_NE(nullptr, strip);
    EXPECT_TRUE(s->FillValid());
    ASSERT_EQ(3, strip->GetWidth());
    // The pixels stand at 0, one half and 1 of the gradient, so both end colours are reached
    // exactly and the middle, 127.5, is rounded up to 128.
    const unsigned char expected[] = {0, 128, 255};
    // p runs over the colour planes and i along the strip. Black to white is grey all the way, so
    // the three planes hold the same bytes.
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(expected[i], strip->Base()[p * strip->GetPlaneBytes() + i]) << p << "," << i;
}

// Without a function the two colours passed to SetFill play no part and each channel is 128. Once
// a function is set it is asked for the colour: 0.5 gives 50.
TEST_F(StyledSlider, ACustomFillWithoutAFunctionIsGrey)
{
    Slider* s = Make(CRectL(0, 0, 100, 12), 0, 0, 10);
    s->SetFill(kSliderFill_Custom, 0xFF000000, 0xFFFFFFFF, nullptr, nullptr, false);
    unsigned char r, g, b;
    s->CalculateFillColor(0.3, r, g, b);
    EXPECT_EQ(128, r);
    EXPECT_EQ(128, g);
    EXPECT_EQ(128, b);
    s->SetFillFunction([](double t, unsigned char& r, unsigned char& g, unsigned char& b, const CVelmoraSlider&,
                          void*) { r = g = b = static_cast<unsigned char>(t * 100); },
                       nullptr, false);
    s->CalculateFillColor(0.5, r, g, b);
    EXPECT_EQ(50, g);
}

TEST_F(StyledSlider, SetFillWithTheStoredValuesRedrawsNothing)
{
    Slider* s = Make(CRectL(0, 0, 100, 12), 0, 0, 10);
    s->SetFill(kSliderFill_SolidRGB, 0xFF00FF00, 0xFFFFFFFF, nullptr, nullptr, false);
    // One redraw after the first SetFill also shows that building the slider counted none: virtual
    // calls made while the base constructor runs do not reach the override in Slider.
    EXPECT_EQ(1, s->redraws);
    s->SetFill(kSliderFill_SolidRGB, 0xFF00FF00, 0xFFFFFFFF, nullptr, nullptr, false);
    EXPECT_EQ(1, s->redraws);
    s->RemoveFill(false);
    EXPECT_EQ(2, s->redraws);
    EXPECT_EQ(nullptr, s->GetFillStrip());
}

TEST_F(StyledSlider, ADisabledSliderShowsNeitherFillNorTick)
{
    Slider* s = Make(CRectL(10, 10, 110, 22), 0, 0, 87);
    s->SetFill(kSliderFill_SolidRGB, 0xFFFF0000, 0xFFFFFFFF, nullptr, nullptr, false);
    s->SetTickMarks(kTicks_OneLoc, 60, false);
    // Fill (4, 6, 96, 9) and the tick at 6 + 60 = 66, 12 deep, in pane coordinates.
    Paint();
    const std::uint32_t shadow = CDrawTools::Get()->Brush_3DShadow().GetForeground().Value() & 0xFFFFFF;
    // The value 0 keeps the indicator at position 6, away from both sampled columns. Row 7 lies in
    // the fill's rows 6 to 8, and row 2 is above the fill, where just the tick can show.
    EXPECT_EQ(0xFF0000u, Pixel(10 + 30, 10 + 7));
    EXPECT_EQ(shadow, Pixel(10 + 66, 10 + 2));
    // Column 30 in row 2 has neither fill nor tick, so it gives the plain background that both
    // places must return to once the slider is disabled.
    const std::uint32_t behind = Pixel(10 + 30, 10 + 2);
    s->Disable();
    Paint();
    EXPECT_EQ(behind, Pixel(10 + 30, 10 + 7));
    EXPECT_EQ(behind, Pixel(10 + 66, 10 + 2));
}

// The value 50 of 0 to 100 puts the knob over the middle of a bar 200 wide, so x = 100 is on it
// and x = 50 is beside it. Row 107 is the middle of rows 100 to 114.
TEST_F(StyledSlider, TheSpanwellBarPaintsItsKnobOverItsBackground)
{
    new CCustomScrollbar(*owner, CRectL(0, 100, 200, 115), CFlags<unsigned int>(), CFlags<unsigned int>(),
                         CObjID("test/bar"), kScrollbarStyle_Spanwell, kSlider_Horizontal, 50, 0, 100, 10, true);
    Paint();
    CDrawTools& tools = *CDrawTools::Get();
    EXPECT_EQ(tools.Color_ScrollBarKnob().Value() & 0xFFFFFF, Pixel(100, 107));
    EXPECT_EQ(tools.Color_ScrollBarBackground().Value() & 0xFFFFFF, Pixel(50, 107));
    // The right chevron's lines run from (193, 107) back to x = 190; the box's corners
    // stay background.
    const std::uint32_t arrow = tools.Color_ScrollBarArrow().Value() & 0xFFFFFF;
    // Counting pixels of the exact arrow colour, rather than naming them one by one, leaves room
    // for how the slanted lines are rasterised.
    int arrowPixels = 0;
    for (int y = 100; y < 115; ++y)
        for (int x = 186; x < 200; ++x)
            arrowPixels += Pixel(x, y) == arrow;
    EXPECT_GE(arrowPixels, 6);
    EXPECT_NE(arrow, Pixel(187, 101));
    EXPECT_NE(arrow, Pixel(198, 113));
}

} // namespace

namespace {

// Column 70 is far from the indicator at position 26 and serves as the column to compare with. The
// track line crosses both columns, so rows that differ between them come from the indicator.
TEST_F(StyledSlider, WithoutAFillTheWidgetPainterDrawsTheTrackLineAndTheIndicator)
{
    // Over 0..87 a value is a pixel from position 6; the line is three rows thick
    // through the middle of the track region, the rows beside it stay bare.
    Slider* s = Make(CRectL(10, 10, 110, 22), 20, 0, 87);
    Paint();
    CRegion track;
    s->GetTrackRegion(track);
    const CRectL b = track.GetBounds();
    // The line's middle row is taken from the track region that the slider reports, so the test
    // checks that the drawing and the region agree.
    const int mid = (b.top + b.bottom) / 2;
    const std::uint32_t bare = Pixel(10 + 70, 10 + 0);
    for (int y = mid - 1; y <= mid + 1; ++y)
        EXPECT_NE(bare, Pixel(10 + 70, 10 + y)) << y;
    EXPECT_EQ(bare, Pixel(10 + 70, 10 + mid - 2));
    EXPECT_EQ(bare, Pixel(10 + 70, 10 + mid + 2));
    // The indicator at 6 + 20 changes the column it stands on.
    int differ = 0;
    for (int y = 0; y < 12; ++y)
        differ += Pixel(10 + 26, 10 + y) != Pixel(10 + 70, 10 + y);
    EXPECT_GT(differ, 4);
}

} // namespace
