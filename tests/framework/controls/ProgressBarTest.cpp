// Progress bars on the headless back end: the values they keep, when the
// indeterminate look steps, what a finished auto-hiding bar shows, the drawn fill,
// and the native bar's view from its first showing to the pane's end.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "framework/controls/drawn/CProgressBar.h"
#include "framework/controls/drawn/CSystemProgress.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/layout/CExpressView.h"
#include "framework/ui/ViewFixture.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/RunLoop.h"

using namespace Kalvex;
using namespace viewtest;

namespace {

const CFlags<unsigned int> kNone;

// One recorded call of DoChangeProgress: the value the bar left and the one it took.
struct Change {
    double from, to;
};

// Wraps either kind of bar and notes the calls to three of its virtual hooks. Each override
// records first and then calls Base, so the bar under test behaves as it would unwrapped. Dropping
// a Base call would leave the counts right but the bar's own work undone.
template <typename Base>
class Watched : public Base {
public:
    using Base::Base;
    void DoChangeProgress(double o, double n, bool redraw) override
    {
        changes.push_back({o, n});
        Base::DoChangeProgress(o, n, redraw);
    }
    void DoShow() override
    {
        ++shows;
        Base::DoShow();
    }
    void DoHide() override
    {
        ++hides;
        Base::DoHide();
    }
    std::vector<Change> changes;
    int shows = 0, hides = 0;
};

using Bar = Watched<CProgressBar>;
using NativeBar = Watched<CSystemProgress>;

// Keeps the low 24 bits of the colour and drops the byte above them, as Pixel() does with what it
// reads back, so that the two can be compared directly.
std::uint32_t Opaque(const CColor& c)
{
    return c.Value() & 0xFFFFFF;
}

// Gives each test an open context of 200 by 100 to put its bars in. The bars are made with plain
// new and handed root as their parent.
class ProgressBar : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        root = std::make_unique<TestContext>(CRectL(0, 0, 200, 100));
        root->Open();
    }
    void TearDown() override
    {
        // The context goes before the base fixture is torn down, the reverse of the order in
        // SetUp.
        root.reset();
        ViewTest::TearDown();
    }
    // Invalidates the whole context before updating it, so a value set with redraw false is on the
    // surface afterwards too.
    void Paint()
    {
        root->InvalidateContext(Rect(0, 0, 200, 100));
        root->UpdateContext(Rect(0, 0, 200, 100));
    }
    std::uint32_t Pixel(int x, int y) { return root->GetOSPort()->PixelAt(x, y) & 0xFFFFFF; }
    Bar* MakeBar(const CRectL& frame, bool autoHide)
    {
        return new Bar(*root, frame, kNone, kNone, CObjID("t/bar"), autoHide);
    }
    std::unique_ptr<TestContext> root;
};

} // namespace

TEST_F(ProgressBar, ValuesAboveOneAndEmptyTotalsCountAsFinished)
{
    Bar* bar = MakeBar(CRectL(10, 10, 110, 20), false);
    struct Case {
        // Traced: 1.5 / 1 is cut to 1.0, and a total of 0 gives 1.0 whether 3 or 0 is done. 1 / 4
        // is kept as 0.25, and -2 / 1 stays -2.0, since negative values stand for the
        // indeterminate look and are not raised to 0.
        double done, total, stored;
    } cases[] = {{1.5, 1, 1.0}, {3, 0, 1.0}, {1, 4, 0.25}, {-2, 1, -2.0}, {0, 0, 1.0}};
    for (const Case& c : cases) {
        bar->SetComplete(c.done, c.total, false);
        EXPECT_EQ(bar->GetProgress(), c.stored) << c.done << "/" << c.total;
    }
    // Not-a-number compares false with everything, so a plain "greater than 1" check would let it
    // through; the bar has to store 1.0 for it.
    bar->SetProgress(std::numeric_limits<double>::quiet_NaN(), false);
    EXPECT_EQ(bar->GetProgress(), 1.0);
    bar->SetStarting(false);
    EXPECT_EQ(bar->GetProgress(), 0.0);
    bar->SetFinished(false);
    EXPECT_EQ(bar->GetProgress(), 1.0);
}

// Four calls, two changes: 0 to 0.5, then 0.5 to 1.0. The 2.0 is limited to 1.0 before it is
// compared, which makes the following 1.0 a repeat.
TEST_F(ProgressBar, RepeatingAValueChangesNothing)
{
    Bar* bar = MakeBar(CRectL(10, 10, 110, 20), false);
    bar->SetProgress(0.5, false);
    bar->SetProgress(0.5, false);
    bar->SetProgress(2.0, false);
    bar->SetProgress(1.0, false);
    ASSERT_EQ(bar->changes.size(), 2u);
    EXPECT_EQ(bar->changes[0].from, 0.0);
    EXPECT_EQ(bar->changes[0].to, 0.5);
    EXPECT_EQ(bar->changes[1].to, 1.0);
}

TEST_F(ProgressBar, TheIndeterminateLookStepsOnlyWhenMoreThanFiveHundredthsOfASecondHavePassed)
{
    Bar* bar = MakeBar(CRectL(10, 10, 110, 20), false);
    bar->SetProgress(0.3, false);
    bar->SetProgress(-1, false);
    // The first negative value is a change of its own and no step.
    ASSERT_EQ(bar->changes.size(), 2u);
    EXPECT_EQ(bar->GetStep(), 0);
    // No time has passed since the first negative value, so this one is dropped, and so is the
    // next at 0.04 seconds.
    bar->SetProgress(-1, false);
    Native::RunLoop::Main().AdvanceClock(0.04);
    bar->SetProgress(-1, false);
    EXPECT_EQ(bar->changes.size(), 2u);
    EXPECT_EQ(bar->GetStep(), 0);
    // Now 0.07 seconds have passed since the first negative value but only 0.03 since the last
    // call. The step taken here shows that dropped calls do not restart the wait.
    Native::RunLoop::Main().AdvanceClock(0.03);
    bar->SetProgress(-0.5, false);
    EXPECT_EQ(bar->changes.size(), 3u);
    EXPECT_EQ(bar->GetStep(), 1);
    EXPECT_EQ(bar->GetProgress(), -0.5);
    // The clock has not moved since the step, so the wait starts over and the count stays at 1.
    bar->SetProgress(-0.5, false);
    EXPECT_EQ(bar->GetStep(), 1);
}

TEST_F(ProgressBar, AutoHideHidesOnReachingOrLeavingTheFinishAndShowsOtherwise)
{
    Bar* bar = MakeBar(CRectL(10, 10, 110, 20), true);
    bar->SetProgress(0.5, false);
    EXPECT_EQ(bar->shows, 1);
    EXPECT_EQ(bar->hides, 0);
    bar->SetFinished(false);
    EXPECT_EQ(bar->hides, 1);
    // Going from 1.0 to 0.2 counts as leaving the finish, so DoHide runs a second time and DoShow
    // does not. Only the next change, from 0.2 to 0.3, shows the bar again.
    bar->SetProgress(0.2, false);
    EXPECT_EQ(bar->hides, 2);
    EXPECT_EQ(bar->shows, 1);
    bar->SetProgress(0.3, false);
    EXPECT_EQ(bar->shows, 2);
}

TEST_F(ProgressBar, TheDrawnFillRoundsItsWidthAndHasNoFrame)
{
    CDrawTools& tools = *CDrawTools::Get();
    const std::uint32_t done = Opaque(tools.Color_3DSelect()),
                        rest = tools.Brush_WindowContent().GetForeground().Value() & 0xFFFFFF;
    // With equal colours the pixel checks below could not tell the filled part from the rest.
    ASSERT_NE(done, rest);
    // The bar is only 3 wide and 4 high, so a single pixel of rounding shows.
    Bar* bar = MakeBar(CRectL(20, 10, 23, 14), false);
    struct Case {
        double value;
        // The filled width is the value times 3, rounded to nearest with the half going up: 0.5
        // gives 1.5 and so 2, 0.16 gives 0.48 and so 0, 0.17 gives 0.51 and so 1.
        int filled;
    } cases[] = {{0.5, 2}, {0.0, 0}, {1.0, 3}, {0.16, 0}, {0.17, 1}};
    for (const Case& c : cases) {
        bar->SetProgress(c.value, false);
        Paint();
        // Every pixel of the bar is compared, edges included, so a frame of another colour would
        // fail here.
        for (int x = 0; x < 3; ++x)
            for (int y = 10; y < 14; ++y)
                ASSERT_EQ(Pixel(20 + x, y), x < c.filled ? done : rest) << c.value << " at " << x << "," << y;
    }
    bar->SetProgress(-1, false);
    Paint();
    EXPECT_EQ(Pixel(21, 12), done);
}

// FillWidth is called without a bar, so this test needs neither the fixture nor a window. Half of
// 41 is 20.5 and rounds up to 21. The result is not cut to the bar's width, but it has to be
// limited before it becomes an integer, because converting a double outside the integer's range is
// undefined.
TEST(ProgressBarFill, AFractionThatIsNotANumberFillsAsFinished)
{
    EXPECT_EQ(CProgressBar::FillWidth(std::numeric_limits<double>::quiet_NaN(), 40), 40);
    EXPECT_EQ(CProgressBar::FillWidth(0.5, 41), 21);
    // Far beyond the bar, the fill stays a coordinate.
    EXPECT_EQ(CProgressBar::FillWidth(1e300, 40), kCoordinateLimit);
    EXPECT_EQ(CProgressBar::FillWidth(-1e300, 40), -kCoordinateLimit);
}

TEST_F(ProgressBar, AFinishedAutoHidingBarPaintsOnlyWhatLiesBehindIt)
{
    Paint();
    // Read before the bar is made, so this is the background's own colour at a point the bar will
    // cover.
    const std::uint32_t behind = Pixel(30, 12);
    Bar* hiding = MakeBar(CRectL(20, 10, 60, 14), true);
    hiding->SetFinished(false);
    Paint();
    for (int x = 20; x < 60; x += 7)
        EXPECT_EQ(Pixel(x, 12), behind) << x;
    // At 0.0 the fill has no width, so the pixel differs from the background because the unfilled
    // part is painted again.
    hiding->SetProgress(0.0, false);
    Paint();
    EXPECT_NE(Pixel(30, 12), behind);
}

TEST_F(ProgressBar, BuildsFromALayoutWithAutoHide)
{
    CExpressView ev;
    // The layout gives no left or top, and the pane lands at 0, 0. The pointer owns the pane and
    // deletes it at the end of the test, before TearDown destroys the context.
    std::unique_ptr<CPane> p(ev.MakePane("CProgressBar(width: 40, height: 6, progress_auto_hide: true);", *root));
    auto* bar = dynamic_cast<CProgressBar*>(p.get());
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->GetAutoHide());
    EXPECT_EQ(bar->GetBounds(), CRectL(0, 0, 40, 6));
}

TEST_F(ProgressBar, ANativeBarFromABareLayoutMeasuresOneHundredByThirteen)
{
    CExpressView ev;
    std::unique_ptr<CPane> p(ev.MakePane("CSystemProgress();", *root));
    auto* bar = dynamic_cast<CSystemProgress*>(p.get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetBounds(), CRectL(0, 0, 100, 13));
    EXPECT_EQ(bar->GetMinSize(), CPointL(16, 13));
    EXPECT_EQ(bar->GetDefaultSize(), CPointL(100, 13));
    // Building the pane and measuring it must not create the native view.
    EXPECT_EQ(bar->GetNativeView(), nullptr);
}

TEST_F(ProgressBar, TheFirstShowMakesTheNativeViewWhichFollowsTheValue)
{
    auto* bar = new NativeBar(*root, CRectL(10, 20, 110, 33), kNone, kNone, CObjID("t/native"), true);
    EXPECT_EQ(bar->GetNativeView(), nullptr);
    // Even with redraw false this first value creates the view, and the view already carries it,
    // scaled by 100: 0.25 becomes 25.
    bar->SetProgress(0.25, false);
    CCocoaProgressBar* view = bar->GetNativeView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetPane(), bar);
    const auto controls = Native::ControlsOf(root->GetOSWindow());
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls[0], view);
    // The view takes the pane's rectangle unchanged: origin 10, 20 and size 110 - 10 by 33 - 20.
    EXPECT_EQ(view->Frame().origin.x, 10);
    EXPECT_EQ(view->Frame().origin.y, 20);
    EXPECT_EQ(view->Frame().size.width, 100);
    EXPECT_EQ(view->Frame().size.height, 13);
    EXPECT_FALSE(view->IsHidden());
    EXPECT_TRUE(view->IsAnimating());
    EXPECT_FALSE(view->IsIndeterminate());
    EXPECT_EQ(view->DoubleValue(), 25.0);

    // The value reaches the view when the bar draws.
    bar->SetProgress(-1, true);
    EXPECT_TRUE(view->IsIndeterminate());
    EXPECT_EQ(view->DoubleValue(), -100.0);

    // Hiding the view and stopping its animation do not wait for a draw, unlike the value above.
    bar->SetFinished(false);
    EXPECT_TRUE(view->IsHidden());
    EXPECT_FALSE(view->IsAnimating());
    // Back from the finish it stays hidden until the next change.
    bar->SetProgress(0.1, false);
    EXPECT_TRUE(view->IsHidden());
    bar->SetProgress(0.2, false);
    EXPECT_FALSE(view->IsHidden());
}

// Values reported before the window opens (the dialog reads its image first): once the
// window is open, a finished bar shows nothing and an unfinished one its last value,
// never the value its view was made with.
TEST_F(ProgressBar, AWindowOpeningAfterTheBarsValuesShowsTheLastOfThem)
{
    struct Case {
        double first, last;
        bool hidden;
    } cases[] = {{0.5, 1.0, true}, {1.0 / 28, 1.0, true}, {0.25, 0.5, false}};
    for (const Case& c : cases) {
        // Each case has a context of its own, not yet open while the values arrive. Opening and
        // painting must come after both values, or the case would test an ordinary update.
        TestContext shut(CRectL(0, 0, 200, 100));
        auto* bar = new CSystemProgress(shut, CRectL(10, 20, 110, 33), kNone, kNone, CObjID("t/native"), true);
        bar->SetProgress(c.first, true);
        bar->SetProgress(c.last, true);
        shut.Open();
        shut.InvalidateContext(Rect(0, 0, 200, 100));
        shut.UpdateContext(Rect(0, 0, 200, 100));
        CCocoaProgressBar* view = bar->GetNativeView();
        ASSERT_NE(view, nullptr) << c.first;
        EXPECT_EQ(view->IsHidden(), c.hidden) << c.first << " then " << c.last;
        if (!c.hidden) {
            EXPECT_EQ(view->DoubleValue(), c.last * 100) << c.first << " then " << c.last;
        }
    }
}

TEST_F(ProgressBar, ResizingMovesTheNativeViewOnlyOnceItExists)
{
    auto* bar = new CSystemProgress(*root, CRectL(10, 20, 110, 33), kNone, kNone, CObjID("t/native"), false);
    // There is no view to resize yet, so the pane keeps the width and the view made by the first
    // value starts at 50. From then on a resize reaches the view at once.
    bar->SetViewSize(50, 13);
    EXPECT_EQ(bar->GetNativeView(), nullptr);
    bar->SetProgress(0.5, false);
    ASSERT_NE(bar->GetNativeView(), nullptr);
    EXPECT_EQ(bar->GetNativeView()->Frame().size.width, 50);
    bar->SetViewSize(70, 13);
    EXPECT_EQ(bar->GetNativeView()->Frame().size.width, 70);
}

TEST_F(ProgressBar, DestroyingTheNativeBarLeavesNoViewInTheWindow)
{
    auto* bar = new CSystemProgress(*root, CRectL(10, 20, 110, 33), kNone, kNone, CObjID("t/native"), false);
    bar->SetProgress(0.5, false);
    ASSERT_EQ(Native::ControlsOf(root->GetOSWindow()).size(), 1u);
    delete bar;
    EXPECT_TRUE(Native::ControlsOf(root->GetOSWindow()).empty());
    // Painting after the delete checks that the context no longer draws through the destroyed bar.
    Paint();
}

TEST_F(ProgressBar, TheNativeBarsFillEndsAtTheInnerEdgesAndAPartialRedrawKeepsItsGeometry)
{
    // The first argument is a percentage, the others the inner left and right edges: 50 gives 1 +
    // 0.5 * 98 = 50.
    EXPECT_EQ(CCocoaProgressBar::FillEnd(0, 1, 99), 1);
    EXPECT_EQ(CCocoaProgressBar::FillEnd(100, 1, 99), 99);
    EXPECT_EQ(CCocoaProgressBar::FillEnd(50, 1, 99), 50);

    // Placed at 0, 0 with the size of the surfaces below, so a point in the view is the same pixel
    // on the surface.
    auto* bar = new CSystemProgress(*root, CRectL(0, 0, 100, 13), kNone, kNone, CObjID("t/native"), false);
    bar->SetProgress(0.5, false);
    CCocoaProgressBar* view = bar->GetNativeView();
    ASSERT_NE(view, nullptr);
    CDrawTools& tools = *CDrawTools::Get();
    const std::uint32_t done = Opaque(tools.Color_3DSelect()), rest = Opaque(tools.Color_3DContent());
    const std::uint32_t back = bar->GetEraser(nullptr).GetForeground().Value() & 0xFFFFFF;
    ASSERT_NE(done, rest);
    auto surface = Native::GraphicsContext::MakeSurface(100, 13, 1.0, true);
    auto at = [&](int x, int y) { return surface->PixelAt(x, y) & 0xFFFFFF; };
    // The middle row is y = 6; the bar covers rows 2 to 9, from 1 to 99.
    view->Draw(*surface, view->Bounds());
    EXPECT_EQ(at(30, 6), done);
    EXPECT_EQ(at(70, 6), rest);
    EXPECT_EQ(at(30, 0), back);
    EXPECT_EQ(at(30, 11), back);
    EXPECT_EQ(at(0, 6), back);

    // Only the right half redrawn: its rest stays where the whole bar puts it.
    auto half = Native::GraphicsContext::MakeSurface(100, 13, 1.0, true);
    // Black beforehand, so that a pixel the partial draw leaves alone reads as 0.
    half->SetFillColor(Native::Color{0, 0, 0, 1});
    half->FillRect({{0, 0}, {100, 13}});
    // The fill ends at x = 50 for the whole bar, so 60 belongs to the rest. Measured from the
    // redrawn half alone, the fill would end near 75 and 60 would have the done colour. 40 lies
    // outside the redrawn part and stays black.
    view->Draw(*half, {{50, 0}, {50, 13}});
    EXPECT_EQ(half->PixelAt(60, 6) & 0xFFFFFF, rest);
    EXPECT_EQ(half->PixelAt(40, 6) & 0xFFFFFF, 0u);
}

namespace {

// An indeterminate value makes the native bar a striped capsule, stripes of the done
// part's colour over the rest's, and its running animation moves them along: a
// twentieth of a second later the picture has moved.
TEST_F(ProgressBar, AnIndeterminateNativeBarShowsStripesThatMoveWhileItAnimates)
{
    auto* bar = new CSystemProgress(*root, CRectL(0, 0, 100, 13), kNone, kNone, CObjID("t/native"), false);
    bar->SetProgress(-1, false);
    CCocoaProgressBar* view = bar->GetNativeView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->IsIndeterminate());
    EXPECT_TRUE(view->IsAnimating());
    EXPECT_TRUE(view->IsStepping());
    CDrawTools& tools = *CDrawTools::Get();
    const std::uint32_t done = Opaque(tools.Color_3DSelect()), rest = Opaque(tools.Color_3DContent());
    // Draws the view onto a fresh surface at each call and returns its middle row, so two calls
    // compare the picture at two moments.
    const auto row = [&] {
        auto surface = Native::GraphicsContext::MakeSurface(100, 13, 1.0, true);
        view->Draw(*surface, view->Bounds());
        std::vector<std::uint32_t> r;
        for (int x = 0; x < 100; ++x)
            r.push_back(surface->PixelAt(x, 6) & 0xFFFFFF);
        return r;
    };
    const std::vector<std::uint32_t> first = row();
    int striped = 0, plain = 0;
    // Leaves out 8 pixels at either end, where the capsule is rounded. Of the 84 left, a pixel of
    // neither exact colour counts for neither total.
    for (int x = 8; x < 92; ++x) {
        striped += first[std::size_t(x)] == done;
        plain += first[std::size_t(x)] == rest;
    }
    EXPECT_GT(striped, 20) << "stripes of the done colour";
    EXPECT_GT(plain, 20) << "over the rest's";
    const int phase = view->Phase();
    // One step interval and a millisecond more: time for one step, not for two.
    const double until = Native::RunLoop::Main().Now() + Native::ProgressIndicator::kStepInterval + 0.001;
    // A single pass may return before the deadline, so the loop goes by the clock and not by a
    // number of passes.
    while (Native::RunLoop::Main().Now() < until)
        Native::RunLoop::Main().RunOnce(Native::kDefaultRunLoopMode, until);
    // The phase wraps around at the stripe period, so a step from its last value leads back to 0.
    EXPECT_EQ(view->Phase(), (phase + 1) % Native::ProgressIndicator::kStripePeriod);
    EXPECT_NE(row(), first) << "the stripes moved";
    bar->SetProgress(0.5, true); // the value reaches the view as the bar draws
    EXPECT_FALSE(view->IsStepping()) << "a known value stops them";
}

} // namespace
