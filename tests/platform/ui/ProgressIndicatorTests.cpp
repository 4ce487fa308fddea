#include "platform/ui/ProgressIndicator.h"

#include <gtest/gtest.h>

#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace {

using namespace Native;

class NativeProgress : public ::testing::Test {
protected:
    Application& app = Application::UseHeadless();
};

TEST_F(NativeProgress, KeepsItsValueAsGivenAndOnlyRecordsTheAnimation)
{
    ProgressIndicator p({{0, 0}, {50, 10}});
    EXPECT_FALSE(p.IsIndeterminate());
    p.SetIndeterminate(true);
    p.SetDoubleValue(-100);
    EXPECT_TRUE(p.IsIndeterminate());
    EXPECT_EQ(p.DoubleValue(), -100);
    EXPECT_FALSE(p.IsAnimating());
    p.StartAnimation();
    EXPECT_TRUE(p.IsAnimating());
    p.StopAnimation();
    EXPECT_FALSE(p.IsAnimating());
}

TEST_F(NativeProgress, TheHookTakesTheDrawingElseItsOwnBarFillsTheFraction)
{
    ProgressIndicator p({{0, 0}, {40, 10}});
    auto surface = GraphicsContext::MakeSurface(40, 10, 1.0, true);
    p.SetDoubleValue(25);
    p.Draw(*surface, p.Bounds());
    const std::uint32_t fill = surface->PixelAt(5, 5), track = surface->PixelAt(30, 5);
    EXPECT_NE(fill, track);
    EXPECT_EQ(surface->PixelAt(9, 5), fill);
    EXPECT_EQ(surface->PixelAt(10, 5), track);

    int hooked = 0;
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
    p->RemoveFromSuperview();
    EXPECT_TRUE(ControlsOf(&window).empty());
    EXPECT_EQ(p->GetWindow(), nullptr);
}

} // namespace
