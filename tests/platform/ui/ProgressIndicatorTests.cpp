/*
 * Exercises a progress bar's stored state, its striped animation and its drawing. The animation is
 * driven by passes of the main run loop, whose headless clock jumps ahead instead of waiting, so
 * phases can be checked as exact numbers. Drawing goes to small off-screen surfaces whose pixels
 * are compared with each other, not with fixed colours.
 */
#include "platform/ui/ProgressIndicator.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Window.h"

namespace {

using namespace Native;

class NativeProgress : public ::testing::Test {
protected:
    Application& app = Application::UseHeadless();
};

TEST_F(NativeProgress, KeepsItsValueAsGivenAndRecordsTheAnimation)
{
    ProgressIndicator p({{0, 0}, {50, 10}});
    EXPECT_FALSE(p.IsIndeterminate());
    p.SetIndeterminate(true);
    // A value below zero is handed back as it was set, not clamped.
    p.SetDoubleValue(-100);
    EXPECT_TRUE(p.IsIndeterminate());
    EXPECT_EQ(p.DoubleValue(), -100);
    EXPECT_FALSE(p.IsAnimating());
    p.StartAnimation();
    EXPECT_TRUE(p.IsAnimating());
    p.StopAnimation();
    EXPECT_FALSE(p.IsAnimating());
}

// Started and indeterminate, the stripes move one step a twentieth of a second, in a
// modal run too; determinate or stopped they stand still.
TEST_F(NativeProgress, TheIndeterminateStripesMoveWhileTheAnimationRuns)
{
    ProgressIndicator p({{0, 0}, {40, 10}});
    RunLoop& loop = RunLoop::Main();
    // One pass may end early at a timer, so passes repeat until the time is used up. The 1e-9
    // keeps a rounding remainder from asking for another pass.
    const auto run = [&](double seconds, RunLoopMode mode) {
        const double until = loop.Now() + seconds;
        while (loop.Now() < until - 1e-9)
            loop.RunOnce(mode, until);
    };
    p.StartAnimation();
    // Stepping needs both conditions: the animation is started here, but the bar is still
    // determinate.
    EXPECT_FALSE(p.IsStepping()) << "determinate";
    run(0.3, kDefaultRunLoopMode);
    EXPECT_EQ(p.Phase(), 0);
    p.SetIndeterminate(true);
    EXPECT_TRUE(p.IsStepping());
    // At 0.05 s a step, 0.3 s makes six; the extra 0.01 keeps the sixth clear of rounding at the
    // deadline.
    run(0.3 + 0.01, kDefaultRunLoopMode);
    EXPECT_EQ(p.Phase(), 6);
    // The clock goes from 0.31 to 0.41 after stepping began, which takes in the steps due at 0.35
    // and 0.40: 6 + 2 = 8, which wraps to 0.
    run(0.1, kModalPanelRunLoopMode);
    EXPECT_EQ(p.Phase(), 0) << "eight steps come round";
    p.StopAnimation();
    EXPECT_FALSE(p.IsStepping());
    run(0.3, kDefaultRunLoopMode);
    EXPECT_EQ(p.Phase(), 0);

    // Each step moves the stripes along by a pixel: the picture of one step is that of
    // the step before shifted right.
    const auto picture = [&] {
        auto surface = GraphicsContext::MakeSurface(40, 10, 1.0, true);
        p.Draw(*surface, p.Bounds());
        std::vector<std::uint32_t> row;
        // One row through the middle is enough to compare, as a step moves the stripes sideways.
        for (int x = 0; x < 40; ++x)
            row.push_back(surface->PixelAt(x, 5));
        return row;
    };
    const std::vector<std::uint32_t> before = picture();
    p.Step();
    const std::vector<std::uint32_t> after = picture();
    EXPECT_NE(before, after);
    // Starts at 1 because column 0 receives a pixel that was outside the earlier picture.
    for (int x = 1; x < 40; ++x)
        EXPECT_EQ(after[std::size_t(x)], before[std::size_t(x - 1)]) << x;
    // Stripes half as wide as their period: along a row, half stripe, half track.
    double mean = 0;
    // Averages the lowest byte over the 40 columns. Equal shares of the shades 0.35 and 0.85 give
    // 0.6 x 255 = 153; the tolerance of 8 leaves room for blended stripe edges.
    for (std::uint32_t px : after)
        mean += double(px & 0xFF) / 40;
    EXPECT_NEAR(mean, (0.35 + 0.85) / 2 * 255, 8);
}

TEST_F(NativeProgress, TheHookTakesTheDrawingElseItsOwnBarFillsTheFraction)
{
    ProgressIndicator p({{0, 0}, {40, 10}});
    auto surface = GraphicsContext::MakeSurface(40, 10, 1.0, true);
    // 25 fills a quarter of the 40 columns: 0 to 9 are filled and 10 is the first of the track.
    p.SetDoubleValue(25);
    p.Draw(*surface, p.Bounds());
    const std::uint32_t fill = surface->PixelAt(5, 5), track = surface->PixelAt(30, 5);
    EXPECT_NE(fill, track);
    EXPECT_EQ(surface->PixelAt(9, 5), fill);
    EXPECT_EQ(surface->PixelAt(10, 5), track);

    int hooked = 0;
    // Returning true tells Draw that the hook has done the drawing, so the bar paints nothing and
    // the blank surface keeps its pixel.
    p.drawHook = [&](GraphicsContext&, const Rect& r) {
        ++hooked;
        EXPECT_EQ(r.size.width, 40);
        return true;
    };
    auto blank = GraphicsContext::MakeSurface(40, 10, 1.0, true);
    const std::uint32_t before = blank->PixelAt(5, 5);
    p.Draw(*blank, p.Bounds());
    EXPECT_EQ(hooked, 1);
    EXPECT_EQ(blank->PixelAt(5, 5), before);
}

TEST_F(NativeProgress, LeavesItsWindowWhenRemoved)
{
    Window window{{{0, 0}, {100, 60}}};
    auto p = std::make_unique<ProgressIndicator>(Rect{{0, 0}, {40, 10}});
    p->AddToWindow(&window);
    EXPECT_EQ(ControlsOf(&window).size(), 1u);
    // Removal has to clear both sides: the window's list of controls and the control's pointer to
    // its window.
    p->RemoveFromSuperview();
    EXPECT_TRUE(ControlsOf(&window).empty());
    EXPECT_EQ(p->GetWindow(), nullptr);
}

} // namespace
