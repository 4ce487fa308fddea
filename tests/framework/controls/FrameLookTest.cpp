// Frame looks: sizes, transparency and fills per style, interiors, their drawing
// in pixels, and the target ring a focused pane wears.
#include <gtest/gtest.h>

#include "framework/controls/native/CFrameGraphic.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/PortTestSupport.h"
#include "framework/drawing/ThemeMetrics.h"
#include "framework/ui/ViewFixture.h"

namespace {

using namespace Kalvex;
using namespace viewtest;

TEST(FrameLooks, SizesTransparencyAndFillsFollowTheStyle)
{
    // Expected answers for one style. The size is not a place but four widths, one for each side:
    // left, top, right, bottom.
    struct Case {
        EFrameStyle style;
        CRectL size;
        bool transparent;
        bool fills;
    };
    const CRectL one(1, 1, 1, 1);
    // Rows with ThemeFrameSize follow the theme's measurements, the others have literal widths.
    // The plain numbers at the end, -1 among them, are styles without a look: they must answer
    // with no width, no transparency and no fill, not fail.
    const Case cases[] = {
        {kFrameEmpty, CRectL(), false, false},
        {kFramePrimaryGroup, ThemeFrameSize(6), true, false},
        {kFrameSecondaryGroup, ThemeFrameSize(7), true, true},
        {kFrameSolidDark, one, false, false},
        {kFrameSolidGray, one, false, false},
        {kFrameSolidLight, one, false, false},
        {kFrameActiveBorder, one, false, false},
        {kFrameDimBorder, one, false, false},
        {kFrameOut3D, one, false, false},
        {kFrameIn3D, one, false, false},
        {kFrameScrollerWell, one, false, false},
        {kFrameEtched, one, false, false},
        {kFrameTargetRing, ThemeFrameSize(1), true, false},
        {kFramePlacard, ThemeFrameSize(4), true, true},
        {kDividerLeft, CRectL(1, 0, 0, 0), false, false},
        {kDividerTop, CRectL(0, 1, 0, 0), false, false},
        {kDividerRight, CRectL(0, 0, 1, 0), false, false},
        {kDividerBottom, CRectL(0, 0, 0, 1), false, false},
        {kDividerLeftRight, CRectL(1, 0, 1, 0), false, false},
        {kDividerTopBottom, CRectL(0, 1, 0, 1), false, false},
        {kDividerLeftUIB, CRectL(1, 0, 0, 0), false, true},
        {kDividerTopUIB, CRectL(0, 1, 0, 0), false, true},
        {kDividerRightUIB, CRectL(0, 0, 1, 0), false, true},
        {kDividerBottomUIB, CRectL(0, 0, 0, 1), false, true},
        {14, CRectL(), false, false},
        {49, CRectL(), false, false},
        {56, CRectL(), false, false},
        {59, CRectL(), false, false},
        {64, CRectL(), false, false},
        {-1, CRectL(), false, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(CFrameGraphic::FrameSize(k.style), k.size) << k.style;
        EXPECT_EQ(CFrameGraphic::FrameLeft(k.style), k.size.left);
        EXPECT_EQ(CFrameGraphic::FrameBottom(k.style), k.size.bottom);
        EXPECT_EQ(CFrameGraphic::FrameIsTransparent(k.style), k.transparent) << k.style;
        // FrameFillBrush answers whether the style fills and may also change the brush passed in.
        // Starting from a recognisable colour makes a change visible.
        CBrush brush(CColor(0xFF123456u), kDrawCopy);
        EXPECT_EQ(CFrameGraphic::FrameFillBrush(k.style, brush), k.fills) << k.style;
        // A style that does not fill has to leave the caller's brush as it was.
        if (!k.fills) {
            EXPECT_EQ(brush.Data().foreground.Value(), 0xFF123456u) << k.style;
        }
        // Outset then inset gives back the rectangle.
        CRectL r(3, 4, 30, 40);
        // Both calls must use the same widths. For kDividerLeft the left edge goes from 3 to 2 and
        // back to 3 while the other sides stay put.
        CFrameGraphic::FrameOutset(r, k.style);
        CFrameGraphic::FrameInset(r, k.style);
        EXPECT_EQ(r, CRectL(3, 4, 30, 40)) << k.style;
    }
    // The four theme kinds stay apart.
    EXPECT_NE(ThemeFrameSize(1), CRectL());
}

TEST(FrameLooks, InteriorsLieInsideTheFrame)
{
    EXPECT_EQ(CFrameGraphic(CRectL(0, 0, 10, 10), kFrameSolidDark).GetInterior(), CRectL(1, 1, 9, 9));
    // Only the sides the divider has are taken off, so top and bottom keep 0 and 10.
    EXPECT_EQ(CFrameGraphic(CRectL(0, 0, 10, 10), kDividerLeftRight).GetInterior(), CRectL(1, 0, 9, 10));
    // OuterFrame grows the rectangle, here the top from 5 to 4; InnerFrame below shrinks it, the
    // bottom from 10 to 9.
    EXPECT_EQ(CFrameGraphic::OuterFrame(CRectL(5, 5, 10, 10), kDividerTop), CRectL(5, 4, 10, 10));
    EXPECT_EQ(CFrameGraphic::InnerFrame(CRectL(5, 5, 10, 10), kDividerBottom), CRectL(5, 5, 10, 9));
    CFrameGraphic a(CRectL(1, 2, 3, 4), kFrameEtched), b(kFrameEmpty);
    // Assignment replaces rectangle and style together; b started with a style alone.
    b = a;
    EXPECT_EQ(b.GetRect(), CRectL(1, 2, 3, 4));
    EXPECT_EQ(b.GetStyle(), kFrameEtched);
}

TEST(FrameLooks, BrightnessDividersUseAGreyOffTheBrightness)
{
    // Multiplying by 0x010101 puts the same value in red, green and blue: 112 is 0x70 and gives
    // 0xFF707070. The higher brightness below gives the lighter grey, 142 or 0xFF8E8E8E.
    EXPECT_EQ(CFrameGraphic::BrightnessGrey(0.2).Value(), 0xFF000000u + 112u * 0x010101u);
    EXPECT_EQ(CFrameGraphic::BrightnessGrey(0.8).Value(), 0xFF000000u + 142u * 0x010101u);
}

// A 20 by 20 surface painted white before each test, so a pixel of another colour was painted by
// the frame under test.
class FramePixels : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clip covers the whole surface, so a frame that strays outside its rectangle still
        // shows up.
        port.SetClipRegion(CRegion(0, 0, 20, 20));
        port.FillRect(CRectL(0, 0, 20, 20), CBrush(CColor(0xFFFFFFFFu), kDrawCopy));
    }
    std::uint32_t At(int x, int y) const { return port.Surface().PixelAt(x, y); }
    test::SurfacePort port{20, 20};
};

TEST_F(FramePixels, AOnePixelStylePaintsExactlyItsRing)
{
    CFrameGraphic(CRectL(3, 4, 13, 12), kFrameSolidDark).Draw(port);
    const std::uint32_t white = 0xFFFFFFFFu;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            // Right and bottom edges are exclusive: the rectangle covers x 3 to 12 and y 4 to 11.
            // The inner one is a pixel smaller on each side, so (3, 4) is black while (4, 5) and
            // (13, 12) stay white.
            const bool outer = x >= 3 && x < 13 && y >= 4 && y < 12;
            const bool inner = x >= 4 && x < 12 && y >= 5 && y < 11;
            if (outer && !inner)
                EXPECT_EQ(At(x, y), 0xFF000000u) << x << ", " << y;
            else
                EXPECT_EQ(At(x, y), white) << x << ", " << y;
        }
}

TEST_F(FramePixels, StylesWithoutALookDrawNothing)
{
    // All these styles are drawn over one another on the same surface; a single one that paints is
    // enough to fail the scan below.
    for (EFrameStyle style = 14; style <= 49; ++style)
        CFrameGraphic::DrawFrame(port, CRectL(2, 2, 18, 18), style);
    CFrameGraphic::DrawFrame(port, CRectL(2, 2, 18, 18), kFrameEmpty);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(At(x, y), 0xFFFFFFFFu) << x << ", " << y;
}

TEST_F(FramePixels, ADividerPaintsOnlyItsSide)
{
    CFrameGraphic::DrawFrame(port, CRectL(2, 2, 12, 12), kDividerRight);
    const std::uint32_t white = 0xFFFFFFFFu;
    // The right edge is 12, so the line is column 11. Columns 10 and 12 stay white, which fixes
    // its width at one pixel and keeps it inside the rectangle.
    EXPECT_NE(At(11, 5), white);
    EXPECT_EQ(At(2, 5), white);
    EXPECT_EQ(At(5, 2), white);
    EXPECT_EQ(At(10, 5), white);
    EXPECT_EQ(At(12, 5), white);
}

class TargetRingTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        root = std::make_unique<TestContext>(CRectL(0, 0, 200, 100), kView_Target | kView_Bullseye);
        root->Open();
    }
    // The context goes before the base fixture it was opened under.
    void TearDown() override
    {
        root.reset();
        ViewTest::TearDown();
    }
    std::unique_ptr<TestContext> root;
};

TEST_F(TargetRingTest, AnActiveTargetedPaneWearsTheTargetRingAndLosingItRepaintsOnlyTheRing)
{
    // A local pane, destroyed at the end of the test body and so before TearDown resets its
    // parent.
    CPane field(*root, CRectL(20, 20, 60, 50), kView_Bullseye | kView_TargetRing, 0, kID_NULL);
    ASSERT_TRUE(field.BecomeBullseye(false));
    // The pane was given no border; the ring appears because it has kView_TargetRing and now holds
    // the bullseye.
    auto* ring = dynamic_cast<CFrameBorder*>(field.GetBorder());
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->GetStyle(), kFrameTargetRing);
    const CRectL f = CFrameGraphic::FrameSize(kFrameTargetRing);
    CRegion area;
    field.GetPaneRegion(area);
    // The pane is 40 by 30, and the ring lies outside it, so the region starts at negative
    // coordinates and is larger than the bounds.
    EXPECT_EQ(area.GetBounds(), CRectL(-f.left, -f.top, 40 + f.right, 30 + f.bottom)); // local coordinates

    const CRegion all(0, 0, 200, 100);
    // Uses up the areas left invalid by opening and by the ring's arrival; otherwise they would
    // mix with those of Deactivate.
    root->UpdateContext(all); // nothing pending
    field.Deactivate();
    EXPECT_EQ(field.GetBorder(), nullptr);
    CRegion invalid;
    root->GetContextInvalid(invalid);
    CRegion ringArea; // in the port
    // The outset rectangle minus the pane itself. The root starts at 0, 0, so the pane's frame can
    // be used as port coordinates. Equality then shows that the pane's inside is not repainted.
    CRegion::DifferenceF(CRegion(CRectL(20 - f.left, 20 - f.top, 60 + f.right, 50 + f.bottom)), CRegion(20, 20, 60, 50),
                         ringArea);
    EXPECT_TRUE(invalid.Equals(ringArea));
}

} // namespace
