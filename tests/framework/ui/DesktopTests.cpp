// The desktop's monitors, the coordinate helpers and the counted process modes on
// the headless back end's screens.
#include <stdexcept>

#include "ProcessFixture.h"
#include "framework/foundation/CService.h"
#include "framework/ui/CDesktop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

using namespace Kalvex;

// A screen whose visible frame is its whole frame, at 4 points to the millimetre: 1000 points wide
// is 250 mm.
Native::ScreenInfo Screen(unsigned id, Native::Rect frame, int depth = 24)
{
    Native::ScreenInfo s;
    s.id = id;
    s.frame = frame;
    s.visibleFrame = frame;
    s.depth = depth;
    s.millimetres = {frame.size.width / 4, frame.size.height / 4};
    return s;
}

// Records the modal hooks.
class CountingDesktop : public CDesktop {
public:
    // Replaces the base hook without calling it, so only the counters change.
    void BeginModalState() override { ++begins; }
    void EndModalState() override { ++ends; }
    int begins = 0, ends = 0;
};

class DesktopTest : public ProcessFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first here and last in TearDown, so the screens are changed only
        // while it is set up.
        ProcessFixture::SetUp();
        // Two equal screens side by side, the main one on the left; its visible frame
        // leaves out 22 points at the top.
        Native::ScreenInfo main = Screen(7, {{0, 0}, {1000, 800}});
        // Native rectangles have their origin at the bottom left, so a height of 778 leaves out
        // the top of the screen.
        main.visibleFrame = {{0, 0}, {1000, 778}};
        Native::Headless::SetScreens({main, Screen(9, {{1000, 0}, {1000, 800}})});
        // The display bounds are cached and do not follow SetScreens by themselves.
        InvalidateDisplayBoundsCache();
    }
    void TearDown() override
    {
        // A test's hook may refer to a window on its stack, which no longer exists here.
        CDesktop::TopNonFloaterHook() = nullptr;
        Native::Screens::SetSystemUIMode(0, 0);
        // A desktop created through CDesktop::Get would otherwise last into the next test with
        // this test's monitors.
        CService::DisposeAll();
        // The screens are global to the back end, so a single screen is put back for the tests
        // that follow.
        Native::Headless::SetScreens({Screen(1, {{0, 0}, {1440, 900}})});
        InvalidateDisplayBoundsCache();
        ProcessFixture::TearDown();
    }
    static CRectL Device(const CMonitor* m)
    {
        CRectL r;
        m->GetDeviceBounds(r);
        return r;
    }
};

TEST_F(DesktopTest, MonitorsListTheMainDisplayFirstWithFlippedBoundsAndItsWorkArea)
{
    CDesktop desktop;
    ASSERT_EQ(desktop.MonitorCount(), 2u);
    CMonitor* main = desktop.GetMonitor(0);
    EXPECT_TRUE(main->IsMainDisplay());
    EXPECT_EQ(main->GetMonitorID(nullptr), 7u);
    EXPECT_EQ(Device(main), CRectL(0, 0, 1000, 800));
    CRectL work;
    main->GetDeviceWork(work);
    // In flipped coordinates the top is 0, so the 22 points left out at the top become the upper
    // edge of the work area.
    EXPECT_EQ(work, CRectL(0, 22, 1000, 800));
    CMonitor* second = desktop.GetMonitor(1);
    EXPECT_FALSE(second->IsMainDisplay());
    EXPECT_EQ(Device(second), CRectL(1000, 0, 2000, 800));
    second->GetDeviceWork(work);
    EXPECT_EQ(work, CRectL(1000, 0, 2000, 800));
    // 1000 points over 250 mm.
    EXPECT_DOUBLE_EQ(second->GetResolution().h, 1000 / 250.0 * 25.4);
    EXPECT_DOUBLE_EQ(second->GetBackingScaleFactor(), 1.0);
    CRectL all;
    desktop.GetMonitorsBounds(all);
    EXPECT_EQ(all, CRectL(0, 0, 2000, 800));
    desktop.GetWorkBounds(all);
    // The union of both work areas: the second screen has no strip left out, so its top of 0 hides
    // the 22 of the main one.
    EXPECT_EQ(all, CRectL(0, 0, 2000, 800));
    EXPECT_EQ(desktop.GetMainMenuBarHeight(), 0);
    // Valid indexes are 0 and 1; one past the end throws instead of returning null.
    EXPECT_THROW(desktop.GetMonitor(2), std::out_of_range);
}

TEST_F(DesktopTest, ARectangleHalfOnEachOfTwoEqualScreensBelongsToTheMainOne)
{
    CDesktop desktop;
    CMonitor* main = desktop.GetMonitor(0);
    CMonitor* second = desktop.GetMonitor(1);
    // The rectangle covers 100 points of each screen. On a tie the first monitor wins, so the main
    // one is returned.
    EXPECT_EQ(desktop.GetMaximumIntersectingMonitor(CRectL(900, 100, 1100, 300)), main);
    // Now 50 points lie on the main screen and 100 on the second.
    EXPECT_EQ(desktop.GetMaximumIntersectingMonitor(CRectL(950, 100, 1100, 300)), second);
    // The second point is a size: 950 to 1050 is again 50 points on each side, a tie. Read as a
    // corner it would not describe this rectangle.
    EXPECT_EQ(desktop.GetMaximumIntersectingMonitor(CPointL(950, 100), CPointL(100, 100)), main);
    EXPECT_EQ(desktop.GetMaximumIntersectingMonitor(CRectL(3000, 0, 3100, 10)), main); // none: main
    EXPECT_EQ(desktop.GetLargestIntersectingMonitorForDeviceRect(CRectL(900, 100, 1100, 300)), main);
    EXPECT_EQ(desktop.CountIntersectingMonitors(CRectL(900, 100, 1100, 300)), 2u);
    // Touching the shared edge at 1000 without covering any of the main screen does not count as
    // intersecting it.
    EXPECT_EQ(desktop.CountIntersectingMonitors(CRectL(1000, 100, 1100, 300)), 1u);
}

TEST_F(DesktopTest, RightAndBottomEdgesBelongToAMonitor)
{
    CDesktop desktop;
    CMonitor* main = desktop.GetMonitor(0);
    CMonitor* second = desktop.GetMonitor(1);
    // 2000 is the right edge itself, which still counts as inside; 2001 below does not, and falls
    // back to the main monitor.
    EXPECT_EQ(desktop.GetMonitorForPoint(CPointL(2000, 400)), second);
    EXPECT_EQ(desktop.GetMonitorForPoint(CPointL(1500, 800)), second);
    EXPECT_EQ(desktop.GetMonitorForPoint(CPointL(1000, 400)), main); // shared edge: the first
    EXPECT_EQ(desktop.GetMonitorForPoint(CPointL(2001, 400)), main); // on none
    const std::vector<CMonitor*> onlySecond{second};
    // The search is limited to the list passed in, so the second monitor is the answer although
    // the point lies on the main one.
    EXPECT_EQ(desktop.FindNearestDisplay(onlySecond, CPointL(5, 5)), second);
}

TEST_F(DesktopTest, DepthComesFromThePixelEncoding)
{
    struct Case {
        int depth;
        const char* encoding;
        int expected;
    };
    // With no encoding the depth decides: 24 is reported as 32 and an unsupported 12 as 1. A given
    // encoding overrides it: eight p's mean 8 bits, and an unknown string yields 1 even though the
    // depth is 24.
    const Case cases[] = {
        {24, "", 32},
        {32, "", 32},
        {30, "", 30},
        {16, "", 16},
        {24, "pppppppp", 8},
        {24, "-16R16G16B16", 64},
        {24, "RGB-not-known", 1},
        {12, "", 1},
    };
    for (const Case& k : cases) {
        Native::ScreenInfo s = Screen(3, {{0, 0}, {640, 480}}, k.depth);
        s.pixelEncoding = k.encoding;
        Native::Headless::SetScreens({s});
        // Created after SetScreens so that it describes the screen just installed.
        CMonitor m;
        EXPECT_EQ(m.GetDepth(), k.expected) << k.depth << " " << k.encoding;
    }
}

TEST_F(DesktopTest, ColourFollowsTheColourSpaceComponents)
{
    struct Case {
        int components;
        bool colour;
    };
    // Only a single component means no colour; 0 and 2 are both treated as colour.
    for (const Case& k : {Case{3, true}, Case{1, false}, Case{0, true}, Case{2, true}}) {
        Native::ScreenInfo s = Screen(3, {{0, 0}, {640, 480}});
        s.colorComponents = k.components;
        Native::Headless::SetScreens({s});
        CMonitor m;
        EXPECT_EQ(m.IsColorDisplay(), k.colour) << k.components;
    }
}

TEST_F(DesktopTest, ModalLevelsActOnTheFirstEnterAndTheLastLeaveAndRaiseAtTheSecond)
{
    Native::Window top({{10, 10}, {100, 100}});
    // The desktop asks this hook for the window to raise; TearDown clears it.
    CDesktop::TopNonFloaterHook() = [&] { return &top; };
    CountingDesktop desktop;
    desktop.EnterModalState();
    EXPECT_TRUE(desktop.InModalState());
    EXPECT_EQ(desktop.begins, 1);
    EXPECT_EQ(top.Level(), Native::kNormalWindowLevel);
    desktop.EnterModalState();
    EXPECT_EQ(desktop.begins, 1);
    // The window is raised at the second level, not at the first, and goes back to normal when
    // that level is left.
    EXPECT_EQ(top.Level(), Native::kFloatingWindowLevel);
    desktop.LeaveModalState();
    EXPECT_EQ(top.Level(), Native::kNormalWindowLevel);
    EXPECT_EQ(desktop.ends, 0);
    EXPECT_TRUE(desktop.InModalState());
    desktop.LeaveModalState();
    EXPECT_EQ(desktop.ends, 1);
    EXPECT_FALSE(desktop.InModalState());
    // One leave too many is ignored: the count stays at 0 instead of wrapping round, and the end
    // hook is not called again.
    desktop.LeaveModalState();
    EXPECT_EQ(desktop.ends, 1);
    EXPECT_EQ(desktop.ModalCount(), 0u);
}

TEST_F(DesktopTest, DormancyIsOneModalLevel)
{
    CountingDesktop desktop;
    desktop.EnterDormantState();
    desktop.EnterDormantState();
    EXPECT_TRUE(desktop.InDormantState());
    // However often dormancy is entered, it holds a single modal level, which is released only
    // with the last leave.
    EXPECT_EQ(desktop.ModalCount(), 1u);
    desktop.LeaveDormantState();
    EXPECT_EQ(desktop.ModalCount(), 1u);
    desktop.LeaveDormantState();
    // A surplus leave, which must not take away a second modal level.
    desktop.LeaveDormantState();
    EXPECT_FALSE(desktop.InDormantState());
    EXPECT_EQ(desktop.ModalCount(), 0u);
    EXPECT_EQ(desktop.ends, 1);
}

TEST_F(DesktopTest, NestedFullScreenKeepsTheSystemInterfaceHiddenUntilTheLastLeave)
{
    CDesktop desktop;
    desktop.EnterFullScreenState(true);
    desktop.EnterFullScreenState(false); // only the first level takes the flag
    // The flag picks the mode: true gives 4, and false gives 3, as the toggle below shows.
    EXPECT_EQ(Native::Screens::SystemUIMode(), 4);
    desktop.LeaveFullScreenState();
    EXPECT_TRUE(desktop.InFullScreenState());
    EXPECT_EQ(Native::Screens::SystemUIMode(), 4);
    desktop.LeaveFullScreenState();
    EXPECT_FALSE(desktop.InFullScreenState());
    EXPECT_EQ(Native::Screens::SystemUIMode(), 0);
    desktop.ToggleFullScreen(false);
    EXPECT_EQ(Native::Screens::SystemUIMode(), 3);
    // Shows the system interface again without leaving full screen, so the state below is still
    // true. Enabling it brings back mode 3, the one chosen on entry.
    desktop.EnableFullScreen(false);
    EXPECT_EQ(Native::Screens::SystemUIMode(), 0);
    EXPECT_TRUE(desktop.InFullScreenState());
    desktop.EnableFullScreen(true);
    EXPECT_EQ(Native::Screens::SystemUIMode(), 3);
    desktop.ToggleFullScreen(false);
    EXPECT_EQ(Native::Screens::SystemUIMode(), 0);
}

TEST_F(DesktopTest, TheServiceServesTheProcessHooks)
{
    // With false nothing is created, so the result is null until a call with true has made the
    // service.
    EXPECT_EQ(CDesktop::Get(false), nullptr);
    CDesktop* desktop = CDesktop::Get(true);
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(CDesktop::Get(true), desktop);
    CProcess::Hooks& hooks = CProcess::GetHooks();
    ASSERT_TRUE(hooks.enterModalState && hooks.exitModalState && hooks.desktopModal && hooks.updateMonitors);
    hooks.enterModalState();
    EXPECT_TRUE(hooks.desktopModal());
    hooks.exitModalState();
    EXPECT_FALSE(hooks.desktopModal());
    Native::Headless::SetScreens({Screen(4, {{0, 0}, {640, 480}})});
    // The desktop keeps its monitor list until this hook tells it to read the screens again.
    hooks.updateMonitors();
    EXPECT_EQ(desktop->MonitorCount(), 1u);
    EXPECT_EQ(Device(desktop->GetMainMonitor()), CRectL(0, 0, 640, 480));
}

TEST_F(DesktopTest, ScreenPointsAndRectanglesFlipAroundTheFirstScreensHeight)
{
    // The first screen is 800 high: the top is 800 - (20.5 + 50) = 729.5 and the bottom 800 - 20.5
    // = 779.5. The fractions are dropped, giving 729 and 779.
    EXPECT_EQ(TranslateUnflippedNSRectToFlippedCRect({{10.5, 20.5}, {100, 50}}), CRectL(10, 729, 110, 779));
    const Native::Rect back = TranslateFlippedCRectToUnflippedNSRect(CRectL(10, 730, 110, 780));
    EXPECT_EQ(back.origin.x, 10);
    EXPECT_EQ(back.origin.y, 20);
    EXPECT_EQ(back.size.width, 100);
    EXPECT_EQ(back.size.height, 50);
    const Native::Point p = TranslateFlippedCPointToUnflippedNSPoint(CPointL(5, 100));
    EXPECT_EQ(p.y, 700);
    EXPECT_EQ(TranslateUnflippedNSPointToFlippedFloatPoint({1.5, 700.25}), CPointD(1.5, 99.75));
    // The same point as above, with 1.5 and 99.75 cut to 1 and 99 rather than rounded.
    EXPECT_EQ(TranslateUnflippedNSPointToFlippedCPoint({1.5, 700.25}), CPointL(1, 99));
    EXPECT_EQ(GetFlippedAllDisplayBounds(), CRectL(0, 0, 2000, 800));
    // Kept until the cache is invalidated.
    Native::Headless::SetScreens({Screen(4, {{0, 0}, {640, 480}})});
    EXPECT_EQ(GetFlippedAllDisplayBounds(), CRectL(0, 0, 2000, 800));
    InvalidateDisplayBoundsCache();
    EXPECT_EQ(GetFlippedAllDisplayBounds(), CRectL(0, 0, 640, 480));
    CRectL work;
    GetMainWindowRectMinusDock(work);
    EXPECT_EQ(work, CRectL(0, 0, 640, 480));
}

} // namespace
