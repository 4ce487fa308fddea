#include <gtest/gtest.h>

#include "framework/drawing/CScreenPort.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace Kalvex {
namespace {

class FixedScreenPort : public CScreenPort {
public:
    Native::GraphicsContext* GetOSPort() const override { return nullptr; }
    void GetPortBounds(CRectL& r) const override { r = CRectL(0, 0, 50, 40); }
    void GetDrawBounds(CRectL& r) const override { r = CRectL(0, 0, 50, 40); }
    CPointL GetGlobalOrigin() const override { return CPointL(100, 200); }
    Native::Window* GetOSWindow() const override { return nullptr; }
};

TEST(ScreenPorts, ConversionsMoveByTheOffsetsAndRoundTrip)
{
    FixedScreenPort port;
    port.SetOrigin(CPointL(5, 5));
    CPointL p(5, 5);
    port.DrawToGlobal(p);
    EXPECT_EQ(p, CPointL(100, 200));
    port.GlobalToDraw(p);
    EXPECT_EQ(p, CPointL(5, 5));
    port.PortToGlobal(p);
    EXPECT_EQ(p, CPointL(105, 205));
    port.GlobalToPort(p);
    EXPECT_EQ(p, CPointL(5, 5));

    CPointD d(1.25, -3.5);
    port.PortToGlobal(d);
    EXPECT_EQ(d, CPointD(101.25, 196.5));
    port.GlobalToPort(d);
    EXPECT_EQ(d, CPointD(1.25, -3.5));

    CRectL r(1, 2, 30, 40);
    port.DrawToGlobal(r);
    EXPECT_EQ(r, CRectL(96, 197, 125, 235));
    port.GlobalToDraw(r);
    EXPECT_EQ(r, CRectL(1, 2, 30, 40));
    CRectD rd(0.5, 0.5, 2.5, 3.5);
    port.DrawToGlobal(rd);
    port.GlobalToDraw(rd);
    EXPECT_EQ(rd, CRectD(0.5, 0.5, 2.5, 3.5));

    CRegion g;
    CRegion::UnionF(CRegion(0, 0, 10, 10), CRegion(20, 20, 30, 25), g);
    CRegion moved(g);
    port.PortToGlobal(moved);
    EXPECT_EQ(moved.GetBounds(), CRectL(100, 200, 130, 225));
    port.GlobalToPort(moved);
    EXPECT_TRUE(moved.Equals(g));

    CRectL bounds;
    port.GetGlobalBounds(bounds);
    EXPECT_EQ(bounds, CRectL(100, 200, 150, 240));
}

// A window port over a headless native window; its context is the window's own.
class TestWindowPort : public CWindowPort {
public:
    explicit TestWindowPort(Native::Window* w) : window_(w) {}
    Native::GraphicsContext* GetOSPort() const override { return nullptr; }
    Native::Window* GetOSWindow() const override { return window_; }

private:
    Native::Window* window_;
};

class WindowPorts : public ::testing::Test {
protected:
    void SetUp() override
    {
        Native::Application::UseHeadless();
        std::vector<Native::ScreenInfo> screens(1);
        screens[0].frame = {{0, 0}, {800, 600}};
        screens[0].visibleFrame = screens[0].frame;
        Native::Headless::SetScreens(screens);
    }
};

TEST_F(WindowPorts, BoundsAndGlobalOriginFromTheContent)
{
    Native::Window window({{40, 300}, {100, 50}});
    TestWindowPort port(&window);
    CRectL r;
    port.GetPortBounds(r);
    EXPECT_EQ(r, CRectL(0, 0, 100, 50));
    port.GetDrawBounds(r);
    EXPECT_EQ(r, CRectL(0, 0, 100, 50));
    // y down from the top of the 600-high screen: 600 - 300 - 50.
    EXPECT_EQ(port.GetGlobalOrigin(), CPointL(40, 250));
    CRegion visible;
    port.GetVisibleRegion(visible);
    EXPECT_EQ(visible.GetBounds(), CRectL(0, 0, 100, 50));
}

TEST_F(WindowPorts, WithoutAContentViewEverythingIsEmpty)
{
    TestWindowPort port(nullptr);
    CRectL r(1, 2, 3, 4);
    port.GetPortBounds(r);
    EXPECT_EQ(r, CRectL());
    r = CRectL(1, 2, 3, 4);
    port.GetDrawBounds(r);
    EXPECT_EQ(r, CRectL());
    CRegion visible(0, 0, 5, 5);
    port.GetVisibleRegion(visible);
    EXPECT_TRUE(visible.IsEmpty());
    CRegion update;
    port.Scroll(CRectL(0, 0, 10, 10), 2, 0, update);
    EXPECT_EQ(update.GetBounds(), CRectL(0, 0, 2, 10));
}

TEST_F(WindowPorts, ScrollReturnsTheExposedStrips)
{
    Native::Window window({{0, 0}, {100, 50}});
    TestWindowPort port(&window);
    struct Case {
        int dh, dv;
        CRegion expect;
    };
    CRegion both;
    CRegion::UnionF(CRegion(0, 0, 10, 50), CRegion(0, 45, 100, 50), both);
    const Case cases[] = {{0, 0, CRegion()},
                          {10, 0, CRegion(0, 0, 10, 50)},
                          {0, -5, CRegion(0, 45, 100, 50)},
                          {10, -5, both},
                          {-20, 7, [] {
                               CRegion r;
                               CRegion::UnionF(CRegion(80, 0, 100, 50), CRegion(0, 0, 100, 7), r);
                               return r;
                           }()}};
    for (const Case& c : cases) {
        CRegion update;
        port.Scroll(CRectL(0, 0, 100, 50), c.dh, c.dv, update);
        EXPECT_TRUE(update.Equals(c.expect)) << c.dh << "," << c.dv;
    }
}

TEST_F(WindowPorts, ScrollMovesPixelsInDrawCoordinatesAndKeepsOriginAndClip)
{
    Native::Window window({{0, 0}, {100, 50}});
    // A marker at content (20, 10), y down; the backing context's base space is y up.
    Native::GraphicsContext* c = window.BackingContext();
    ASSERT_NE(c, nullptr);
    c->SetFillColor({1, 0, 0, 1});
    c->FillRect({{20, 50 - 11}, {1, 1}});
    ASSERT_EQ(window.PixelAt(20, 10), 0xFFFF0000u);
    TestWindowPort port(&window);
    port.SetOrigin(CPointL(-5, -5));
    port.SetClipRegion(CRegion(0, 0, 3, 3));
    CRegion update;
    port.Scroll(CRectL(-5, -5, 95, 45), 10, 5, update);
    EXPECT_EQ(window.PixelAt(30, 15), 0xFFFF0000u);
    EXPECT_EQ(port.GetOrigin(), CPointL(-5, -5));
    CRegion clip;
    port.GetClipRegion(clip);
    EXPECT_EQ(clip.GetBounds(), CRectL(0, 0, 3, 3));
    CRegion expect;
    CRegion::UnionF(CRegion(-5, -5, 5, 45), CRegion(-5, -5, 95, 0), expect);
    EXPECT_TRUE(update.Equals(expect));
}

TEST(WrapperPorts, HandBackTheirContextAndDrawNothingUntilClipped)
{
    auto surface = Native::GraphicsContext::MakeSurface(10, 10, 1, true);
    int device = 0;
    CWrapperPort port(surface.get(), &device);
    EXPECT_EQ(port.GetOSPort(), surface.get());
    EXPECT_EQ(port.GetOSDevice(), &device);
    CRectL r(1, 2, 3, 4);
    port.GetPortBounds(r);
    EXPECT_EQ(r, CRectL(1, 2, 3, 4));
    EXPECT_EQ(port.GetGlobalOrigin(), CPointL());
    port.FillRect(CRectL(0, 0, 10, 10), CBrush(CColor(0), kDrawCopy));
    EXPECT_EQ(surface->PixelAt(5, 5), 0u);
    // Its port bounds are all zero, so the origin lands one bounds height, none, above
    // the flipped context's top: draw coordinates run from y = -10 here.
    port.SetClipRegion(CRegion(0, -10, 10, 0));
    port.FillRect(CRectL(0, -10, 10, 0), CBrush(CColor(0), kDrawCopy));
    EXPECT_EQ(surface->PixelAt(5, 5), 0xFF000000u);
}

} // namespace
} // namespace Kalvex
