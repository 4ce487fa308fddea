// Placing a framework window on the headless screens: keeping it on screen across two
// monitors, the placement operations by deltas and offsets, centring, the sizes it
// answers, and the view tree following a change of the native window's size.
#include <gtest/gtest.h>

#include <memory>

#include "ViewFixture.h"
#include "framework/ui/CDesktop.h"
#include "framework/ui/CWindow.h"
#include "framework/ui/CWindowPartners.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/headless/HeadlessBackend.h"

using namespace Kalvex;

namespace {

class PlacedWindow : public CWindow {
public:
    PlacedWindow(int kind, unsigned int features, const CWindowState& state)
        : CWindow(nullptr, kind, CFlags<unsigned int>(features), state, kID_NULL, false)
    {}
    ~PlacedWindow() override { DestructWindow(); }
};

class WindowPlacement : public viewtest::ViewTest {
protected:
    void TearDown() override
    {
        Native::Headless::SetScreens(Native::HeadlessBackend::DefaultScreens());
        if (CDesktop* desktop = CDesktop::Get(false))
            desktop->UpdateMonitors();
        viewtest::ViewTest::TearDown();
    }
    // A document window (22-unit title bar) with its content at (left, top), w x h.
    std::unique_ptr<PlacedWindow> Open(int left, int top, int w, int h, int kind = kWin_Document, unsigned features = 0)
    {
        auto window = std::make_unique<PlacedWindow>(
            kind, features, CWindowState(kWinState_Normal, CRectL(left, top, left + w, top + h)));
        window->Open();
        return window;
    }
    // The main screen as the headless default has it (1440 x 900, its visible frame 22
    // short at the top) and a second one of 1280 x 900 to its right, all of it free.
    static void TwoScreensSideBySide()
    {
        Native::ScreenInfo main = Native::HeadlessBackend::DefaultScreens().front();
        Native::ScreenInfo right = main;
        right.frame = {{1440, 0}, {1280, 900}};
        right.visibleFrame = right.frame;
        right.id = 2;
        Native::Headless::SetScreens({main, right});
        CDesktop::Get(true)->UpdateMonitors();
    }
    static CRectL Content(const CWindow& w)
    {
        CRectL r;
        w.GetDesktopBounds(r);
        return r;
    }
};

} // namespace

TEST_F(WindowPlacement, ConfirmOnScreenKeepsTheWorkAreaOfTheMonitorTheWindowIsMostOn)
{
    TwoScreensSideBySide();
    // Framework work areas: the main (0, 22, 1440, 900), the second (1440, 0, 2720, 900).
    struct Case {
        const char* what;
        CRectL content, after;
    } cases[] = {
        {"across both screens, inside the work region", {1300, 200, 1600, 300}, {1300, 200, 1600, 300}},
        {"on the second screen", {2000, 300, 2300, 400}, {2000, 300, 2300, 400}},
        // The frame's right edge (2900) goes back to the second screen's (2720).
        {"past the second screen's right edge", {2600, 300, 2900, 400}, {2420, 300, 2720, 400}},
        // The frame's bottom (950) goes back up to the second screen's (900).
        {"below the second screen", {2000, 850, 2300, 950}, {2000, 800, 2300, 900}},
    };
    for (const Case& c : cases) {
        auto w =
            Open(c.content.left, c.content.top, c.content.right - c.content.left, c.content.bottom - c.content.top);
        w->ConfirmOnScreen(false);
        EXPECT_EQ(Content(*w), c.after) << c.what;
    }
}

TEST_F(WindowPlacement, TheMaximumIntersectingScreenBoundsAreThatMonitorsWorkArea)
{
    TwoScreensSideBySide();
    auto w = Open(1400, 300, 400, 100); // 40 units on the main screen, 360 on the second
    CRectL r;
    w->GetMaxIntersectingScreenBounds(r);
    EXPECT_EQ(r, CRectL(1440, 0, 2720, 900));
    w->Position(CRectL(100, 300, 300, 400));
    w->GetMaxIntersectingScreenBounds(r);
    EXPECT_EQ(r, CRectL(0, 22, 1440, 900));
}

TEST_F(WindowPlacement, DeltasAndOffsetsMoveTheContentBounds)
{
    auto w = Open(100, 200, 200, 100);
    w->PositionDelta(CRectL(10, 20, 30, 40));
    EXPECT_EQ(Content(*w), CRectL(110, 220, 330, 340));
    w->SizeDelta(20, -10);
    EXPECT_EQ(Content(*w), CRectL(110, 220, 350, 330));
    w->MoveOffset(CPointL(15, -5));
    EXPECT_EQ(Content(*w), CRectL(125, 215, 365, 325));
    EXPECT_EQ(w->GetBoundsSize(), CPointL(240, 110));
    EXPECT_EQ(w->GetFrameSize(), CPointL(240, 132)); // the title bar on top
    CRectL frame;
    w->GetDesktopFrame(frame);
    EXPECT_EQ(frame, CRectL(125, 193, 365, 325));
}

TEST_F(WindowPlacement, ZeroDeltasPlaceNothing)
{
    auto w = Open(100, 200, 200, 100);
    // A native frame below the minimum size: any placement would raise it to 16 x 16.
    Native::Window* native = w->GetOSWindow();
    native->SetFrame({{100, 600}, {5, 5}});
    w->PositionDelta(CRectL(0, 0, 0, 0));
    w->SizeDelta(0, 0);
    EXPECT_EQ(w->GetBoundsSize(), CPointL(5, 5));
    w->SizeDelta(1, 0);
    EXPECT_EQ(w->GetBoundsSize(), CPointL(16, 16));
}

TEST_F(WindowPlacement, TheViewTreeFollowsANativeChangeOfSize)
{
    auto w = Open(100, 200, 200, 100);
    Native::Window* native = w->GetOSWindow();
    Native::Rect r = native->ContentRect();
    r.size = {260, 150};
    native->SetFrame(r);
    EXPECT_EQ(w->GetView(), CRectL(0, 0, 260, 150));
}

TEST_F(WindowPlacement, AutoPositionCentresOnTheMainWorkAreaOrTheScreen)
{
    auto w = Open(100, 200, 200, 100); // a frame of 200 x 122
    Native::Window* native = w->GetOSWindow();
    // Without an owner: the main work area {0, 22, 1440, 900} taken as x 0, y 22,
    // width 1440, height 878: (0 + 720 - 100, 22 + 439 - 61).
    w->AutoPosition(kWinPosition_CenterOnOwner);
    EXPECT_EQ(native->WindowFrame().origin.x, 620);
    EXPECT_EQ(native->WindowFrame().origin.y, 400);
    // On the first screen's visible frame (1440 x 878): exactly across, with less room
    // above the frame than below it.
    w->AutoPosition(kWinPosition_CenterOnScreen);
    const Native::Rect f = native->WindowFrame();
    EXPECT_EQ(f.origin.x, 620);
    const double below = f.origin.y, above = 878 - (f.origin.y + f.size.height);
    EXPECT_GT(below, above);
    EXPECT_GE(above, 0);
    EXPECT_EQ(f.size.width, 200);
    EXPECT_EQ(f.size.height, 122);
    // Any other position leaves the window where it is.
    w->AutoPosition(kWinPosition_None);
    EXPECT_EQ(native->WindowFrame().origin.x, f.origin.x);
    EXPECT_EQ(native->WindowFrame().origin.y, f.origin.y);
}

TEST_F(WindowPlacement, ZoomingAsksAboutTheWindowsOwnScreen)
{
    TwoScreensSideBySide();
    auto w = Open(2000, 300, 300, 100, kWin_Document, kWin_CanZoom | kWin_CanSize);
    Native::WindowDelegate* delegate = w->GetOSWindow()->Delegate();
    // Wider than the second screen, as tall as the main screen's visible frame.
    EXPECT_FALSE(delegate->WindowShouldZoom({{0, 0}, {1400, 850}}));
    EXPECT_TRUE(delegate->WindowShouldZoom({{0, 0}, {1280, 900}}));
    w->Position(CRectL(100, 300, 400, 400));
    EXPECT_TRUE(delegate->WindowShouldZoom({{0, 0}, {1400, 850}}));
    EXPECT_FALSE(delegate->WindowShouldZoom({{0, 0}, {1280, 900}}));
}

TEST_F(WindowPlacement, ANativeZoomLeavesTheViewTreeNormalized)
{
    OrthelionCocoaWindowDelegate::ResetStandardFrame();
    auto w = Open(100, 200, 300, 150, kWin_Document, kWin_CanZoom | kWin_CanSize);
    w->SetMinimized();
    ASSERT_FALSE(w->IsNormalized());
    w->GetOSWindow()->Zoom();
    EXPECT_TRUE(w->IsNormalized());
}

TEST_F(WindowPlacement, TheContentViewAndTheResolutionField)
{
    PlacedWindow w(kWin_Document, 0, CWindowState(kWinState_Normal, CRectL(100, 200, 300, 300)));
    EXPECT_EQ(w.GetOSFrameView(), nullptr);
    EXPECT_EQ(w.GetOSContentView(), nullptr);
    w.Open();
    EXPECT_NE(w.GetOSContentView(), nullptr);
    EXPECT_EQ(w.GetOSFrameView(), w.GetOSContentView());
    EXPECT_TRUE(w.ShouldRespondToOSDPIChangeMessage());
    EXPECT_TRUE(w.SetShouldRespondToOSDPIChangeMessage(false));
    EXPECT_FALSE(w.SetShouldRespondToOSDPIChangeMessage(true));
    EXPECT_TRUE(w.ShouldRespondToOSDPIChangeMessage());
}
