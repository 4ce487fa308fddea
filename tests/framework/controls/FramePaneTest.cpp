/*
 * Checks how a frame pane divides its bounds into inset, frame line and interior, how inserts
 * widen the inset, and what size layout text produces. The fixture installs a look with fixed
 * frame widths, so most expectations are plain numbers, and puts the default look back afterwards.
 * Panes are built under the owner from the base fixture, directly or from layout text. An insert
 * reaches its parent's inset as it is built, so the tests read the result straight after.
 */
#include "framework/controls/drawn/CFramePane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ValueModelSupport.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/CViewBuilder.h"

using namespace Kalvex;
using ValueModelSupport::PaneTest;

namespace {

const CFlags<unsigned int> kNone;
// Two style numbers for the look below: kLine is 1 wide all round, kWide 3 at the sides and 2 at
// top and bottom.
constexpr EFrameStyle kLine = 1, kWide = 2;

class FramePane : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        CFrameLook look;
        // Widths in the order left, top, right, bottom. Every style other than kLine gets the wide
        // ones.
        look.frameSize = [](EFrameStyle s) { return s == kLine ? CRectL(1, 1, 1, 1) : CRectL(3, 2, 3, 2); };
        CFramePane::SetFrameLook(look);
    }
    void TearDown() override
    {
        // The look is set on the class, not on a pane, and would otherwise carry over into later
        // tests.
        CFramePane::SetFrameLook(CFrameLook());
        PaneTest::TearDown();
    }
};

TEST_F(FramePane, AFramelessPaneWithoutInsetHasItsBoundsForInterior)
{
    auto* f =
        new CFramePane(*owner, CRectL(10, 10, 110, 60), CRectL(0, 0, 0, 0), kNone, kNone, CObjID("t/f"), kFrameEmpty);
    // The installed look would answer 3 and 2 for this style too, so equality also shows that
    // kFrameEmpty gets no width from it.
    EXPECT_EQ(f->GetBounds(), f->Interior(kInterior_FrameInterior));
    EXPECT_EQ(f->GetBounds(), f->Interior(9));
}

TEST_F(FramePane, TheOddExtraPixelGoesOutsideTheFrameLine)
{
    // For each side the extra is the inset minus the frame width, never below zero, and its larger
    // half goes outside. Outer is the bounds less that half, inner is outer less the frame line,
    // and interior is inner less the rest. In the last case right and bottom have no extra, so the
    // line touches 100 and 50.
    struct Case {
        EFrameStyle style;
        CRectL inset, outer, inner, interior;
    } cases[] = {
        // Extra 3 each side: 2 outside, 1 inside.
        {kLine, CRectL(4, 4, 4, 4), CRectL(2, 2, 98, 48), CRectL(3, 3, 97, 47), CRectL(4, 4, 96, 46)},
        // An inset below the frame width changes nothing.
        {kLine, CRectL(0, 1, 0, 0), CRectL(0, 0, 100, 50), CRectL(1, 1, 99, 49), CRectL(1, 1, 99, 49)},
        // Extra 2 on the left: 1 and 1; 5 on top: 3 outside, 2 inside.
        {kWide, CRectL(5, 7, 3, 2), CRectL(1, 3, 100, 50), CRectL(4, 5, 97, 48), CRectL(5, 7, 97, 48)},
    };
    for (const Case& c : cases) {
        CRectL outer, inner, interior;
        CFramePane::CalcFrameRects(c.style, CRectL(0, 0, 100, 50), c.inset, outer, inner, interior);
        EXPECT_EQ(c.outer, outer) << c.style;
        EXPECT_EQ(c.inner, inner) << c.style;
        EXPECT_EQ(c.interior, interior) << c.style;
    }
}

TEST_F(FramePane, BandsAreInteriorsAndTheDeltaIsTheLargerOfInsetAndFrame)
{
    auto* f = new CFramePane(*owner, CRectL(0, 0, 100, 50), CRectL(0, 6, 1, 0), kNone, kNone, CObjID("t/f"), kWide);
    // Taken side by side from inset (0, 6, 1, 0) and frame (3, 2, 3, 2): only the top inset is
    // larger, which gives (3, 6, 3, 2).
    EXPECT_EQ(CRectL(3, 6, 3, 2), f->GetInteriorDelta());
    const CRectL b = f->GetBounds();
    EXPECT_EQ(CRectL(b.left + 3, b.top + 6, b.right - 3, b.bottom - 2), f->Interior(kInterior_FrameInterior));
    // Each band runs the full length of its side, so neighbouring bands overlap in the corners.
    EXPECT_EQ(CRectL(b.left, b.top, b.right, b.top + 6), f->Interior(kInterior_FrameInsertTop));
    EXPECT_EQ(CRectL(b.left, b.top, b.left + 3, b.bottom), f->Interior(kInterior_FrameInsertLeft));
    EXPECT_EQ(CRectL(b.left, b.bottom - 2, b.right, b.bottom), f->Interior(kInterior_FrameInsertBottom));
    EXPECT_EQ(CRectL(b.right - 3, b.top, b.right, b.bottom), f->Interior(kInterior_FrameInsertRight));
    // The static form gives the same widths without a pane.
    EXPECT_EQ(CRectL(3, 6, 3, 2), CFramePane::MeasureDelta(kWide, CRectL(0, 6, 1, 0)));
}

TEST_F(FramePane, InsertsWidenTheirBandToTheLargerExtentAndLeaveOtherParentsAlone)
{
    auto* f =
        new CFramePane(*owner, CRectL(0, 0, 200, 100), CRectL(0, 0, 0, 0), kNone, kNone, CObjID("t/f"), kFrameEmpty);
    new CFrameInsert(*f, CRectL(10, 0, 60, 14), kNone, kNone, CObjID("t/a"), CFrameInsert::kSideTop);
    new CFrameInsert(*f, CRectL(70, 0, 90, 9), kNone, kNone, CObjID("t/b"), CFrameInsert::kSideTop);
    new CFrameInsert(*f, CRectL(0, 20, 25, 40), kNone, kNone, CObjID("t/c"), CFrameInsert::kSideLeft);
    // The top inserts are 14 and 9 high and the band takes the larger, not the sum of 23. The left
    // insert adds its width of 25, and the sides without inserts stay at 0.
    EXPECT_EQ(CRectL(25, 14, 0, 0), f->GetInset());
    auto* plain = new CPane(*owner, CRectL(0, 120, 100, 180), kNone, kNone, CObjID("t/p"));
    // An insert may sit in a parent that is no frame pane. It then has no band to widen and still
    // answers for its regions: all its bounds, and nothing for children.
    auto* stray = new CFrameInsert(*plain, CRectL(0, 0, 50, 20), kNone, kNone, CObjID("t/s"), CFrameInsert::kSideTop);
    CRegion own, children;
    stray->GetInsertRegions(own, children);
    EXPECT_EQ(stray->GetBounds(), own.GetBounds());
    EXPECT_TRUE(children.IsEmpty());
}

TEST_F(FramePane, AnInsertKeepsTwoPixelsAroundEachVisibleChildOutOfItsOwnRegion)
{
    auto* f =
        new CFramePane(*owner, CRectL(0, 0, 200, 100), CRectL(0, 0, 0, 0), kNone, kNone, CObjID("t/f"), kFrameEmpty);
    auto* insert = new CFrameInsert(*f, CRectL(10, 0, 110, 20), kNone, kNone, CObjID("t/i"), CFrameInsert::kSideTop);
    new CPane(*insert, CRectL(20, 5, 40, 15), kNone, kNone, CObjID("t/child"));
    CRegion own, children;
    insert->GetInsertRegions(own, children);
    const CRectL b = insert->GetBounds();
    // The child at (20, 5, 40, 15) grows by 2 on each side to (18, 3, 42, 17).
    EXPECT_EQ(CRectL(b.left + 18, b.top + 3, b.left + 42, b.top + 17), children.GetBounds());
    // The child's area is a hole in the middle, so the outer bounds do not change; the empty
    // intersection below shows that the hole is there.
    EXPECT_EQ(b, own.GetBounds());
    CRegion overlap;
    EXPECT_FALSE(CRegion::IntersectF(own, children, overlap));
}

TEST_F(FramePane, AStaticImageCentresItsIconWithTheOddUnitToTheRight)
{
    // One unit is spare across; the icon starts at 0 and leaves it on the right.
    EXPECT_EQ(CRectL(0, 0, 32, 32), CStaticImage::IconRect(CRectL(0, 0, 33, 32), 32, 32));
    // 24 spare across gives 12 on the left, 14 spare down gives 7 on top.
    EXPECT_EQ(CRectL(12, 7, 28, 23), CStaticImage::IconRect(CRectL(0, 0, 40, 30), 16, 16));
    // A larger icon overhangs evenly.
    EXPECT_EQ(CRectL(-4, -4, 36, 36), CStaticImage::IconRect(CRectL(0, 0, 32, 32), 40, 40));
    auto* image = new CStaticImage(*owner, CRectL(0, 0, 50, 50), CRectL(2, 0, 0, 0), kNone, kNone, CObjID("t/img"),
                                   CIconSet(), kLine);
    EXPECT_EQ(CPointL(3, 2), image->GetMinSize());
    EXPECT_EQ(image->GetMinSize(), image->GetDefaultSize());
}

} // namespace

namespace {

TEST_F(FramePane, LayoutsMeasureTheBands)
{
    // The frame looks' widths of the style, whatever they are.
    const CRectL f = CFrameGraphic::FrameSize(kLine);
    const std::string style = "frame_style: " + std::to_string(kLine);
    // Without a width or height a frame pane measures its bands alone, so an inset of 4 on the
    // left gives 4 by 0. A given size wins over the bands. A static image starts from a 32 by 32
    // interior and adds the frame around it.
    struct Case {
        std::string text;
        int width, height;
    } cases[] = {
        {"CFramePane(" + style + ", frame_size_left: 4);", std::max(4, f.left) + f.right, f.top + f.bottom},
        {"CFramePane(frame_size_left: 4);", 4, 0},
        {"CFramePane(width: 10, height: 10, " + style + ");", 10, 10},
        {"CStaticImage();", 32, 32},
        {"CStaticImage(" + style + ", interior_width: 20);", 20 + f.left + f.right, 32 + f.top + f.bottom},
    };
    for (const Case& c : cases) {
        CExpressView ev;
        // Owns the pane for one round, so it is gone from the owner before the next is built.
        std::unique_ptr<CView> made(ev.MakePane(c.text.c_str(), *owner));
        ASSERT_NE(nullptr, made) << c.text;
        const CRectL b = made->GetBounds();
        EXPECT_EQ(c.width, b.right - b.left) << c.text;
        EXPECT_EQ(c.height, b.bottom - b.top) << c.text;
    }
}

TEST_F(FramePane, ALayoutInsertWidensTheBandItsPlacementNames)
{
    CExpressView ev;
    std::unique_ptr<CView> made(ev.MakePane(
        "CFramePane(width: 100, height: 60) { CFrameInsert(width: 30, height: 12, vertical: align_bottom); }", *owner));
    auto* frame = dynamic_cast<CFramePane*>(made.get());
    ASSERT_NE(nullptr, frame);
    // The alignment picks the bottom side, so the insert's height of 12 becomes the inset there;
    // its width of 30 plays no part.
    EXPECT_EQ(CRectL(0, 0, 0, 12), frame->GetInset());
    EXPECT_EQ(CFrameInsert::GetBuilder(), CViewBuilderBase::GetBuilder("CFrameInsert"));
    EXPECT_EQ(CStaticImage::GetBuilder(), CViewBuilderBase::GetBuilder("CStaticImage"));
}

} // namespace

namespace {

TEST_F(FramePane, ALayoutChildLandsInTheInteriorByDefault)
{
    CExpressView ev;
    std::unique_ptr<CView> made(ev.MakePane("CFramePane(frame_size: 4) { CPane(width: 10, height: 10); }", *owner));
    auto* frame = dynamic_cast<CFramePane*>(made.get());
    ASSERT_NE(nullptr, frame);
    ASSERT_EQ(1u, frame->ChildCount());
    CRectL child = frame->GetChild(0)->GetBounds();
    // The child's bounds and the frame's interior are each in their own pane's coordinates, so
    // both are converted to the port before they are compared.
    frame->GetChild(0)->LocalToPort(child);
    CRectL in = frame->Interior(kInterior_FrameInterior);
    frame->LocalToPort(in);
    EXPECT_EQ(in, child);
}

} // namespace
