// Mouse tracking on the headless back end: the tracker's own event loop, the
// ending mouse-up, auto-scrolling while the mouse rests outside the view, the hook
// order when a track is refused or fails, and the hand tool's constraints.
#include <stdexcept>

#include "ViewFixture.h"
#include "framework/ui/CTracker.h"
#include "platform/ui/RunLoop.h"

namespace {

using namespace Kalvex;
using namespace viewtest;

// A context that counts its captures.
class CapturingContext : public TestContext {
public:
    using TestContext::TestContext;
    // Both overrides only count, without calling the base, so a test can check that a capture is
    // matched by a release.
    void CaptureMouse() override { ++captures; }
    void ReleaseMouse() override { ++releases; }
    int captures = 0, releases = 0;
};

// Logs its hooks; every pass of its loop costs a little virtual time, as a real
// pass does, so that the loop's idle passes come round.
class LoggingTracker : public CTracker {
public:
    LoggingTracker(std::vector<std::string>& log, CView& view, unsigned int options, CPointL minimum = CPointL())
        : CTracker(view, CFlags<unsigned int>(options), minimum), log_(log)
    {}
    bool WouldAutoScroll(const CPointL& global) override
    {
        // The tracker's loop asks this question as it goes round, which makes it the place to move
        // the virtual clock. At 0.011 a pass, the limit of 2000 passes is reached after about 22
        // virtual seconds.
        Native::RunLoop::Main().AdvanceClock(0.011);
        if (++passes > 2000)
            MouseUp(); // a runaway loop fails the test instead of hanging it
        return CTracker::WouldAutoScroll(global);
    }
    void TrackInitialize() override { log_.push_back("Initialize"); }
    bool TrackBegin() override
    {
        log_.push_back("Begin");
        // Recorded inside the hook, because both pointers are cleared again by the time Track
        // returns and a test could no longer see them.
        currentDuringTrack = CTracker::gTracker == this && CView::GetPaintTracker() == this;
        return beginAnswer;
    }
    bool TrackChange(bool moved, bool) override
    {
        log_.push_back(moved ? "Change" : "Modifiers");
        if (throwOnChange)
            throw std::runtime_error("hook failed");
        // A tracker can be made from a context alone and then has no view, so the position is
        // noted only where there is one.
        if (GetView())
            positions.push_back(GetView()->GetScrollXPos());
        // Answering false ends the track. endAtZero reads the scroll position without a check, so
        // set it only on a tracker that has a view.
        return !(endAtZero && GetView()->GetScrollXPos() == 0);
    }
    void TrackEnd(bool cancelled) override { log_.push_back(cancelled ? "End cancelled" : "End"); }
    void TrackDispose() override { log_.push_back("Dispose"); }

    bool beginAnswer = true;
    bool throwOnChange = false;
    bool endAtZero = false;
    bool currentDuringTrack = false;
    int passes = 0;
    std::vector<int> positions;

private:
    std::vector<std::string>& log_;
};

class TrackerTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // Events left in the application's queue by an earlier test would otherwise be taken by
        // the first tracking loop.
        app->DiscardEvents(Native::kAnyEvent);
        // The window's content lies at (100, 600)-(300, 700) in global coordinates.
        root = std::make_unique<CapturingContext>(CRectL(0, 0, 200, 100));
        root->Open();
        // The view is 100 wide over content 300 wide, so x scrolls from 0 to 200. Starting at 100
        // leaves room both ways. Added to the window's origin, the pane covers global x 120 to 220
        // and y 610 to 660, which decides whether a posted point counts as outside.
        pane = new CPane(*root, CRectL(20, 10, 120, 60), 0, kBind_XScrollable, 300, 50, kID_NULL);
        pane->SetScrollPosition(CPointL(100, 0));
    }
    void TearDown() override
    {
        app->DiscardEvents(Native::kAnyEvent);
        root.reset();
        ViewTest::TearDown();
    }
    // A mouse event at a global point (framework coordinates).
    void Post(Native::EventType type, double gx, double gy, int button = 0)
    {
        Native::Event e;
        e.type = type;
        // Event locations count y upwards and the framework's global y runs down, so the value is
        // flipped against 900: a gy of 620 becomes 280. LeftClick does the same, and the two must
        // agree for the drag distances to come out right.
        e.location = {gx, 900 - gy};
        e.buttonNumber = button;
        // This only queues the event. Tests post the whole gesture first and then call Track,
        // whose loop takes the events in order; without a closing mouse-up, something else has to
        // end the track.
        app->ReceiveEvent(e);
    }
    // A left click as the pane receives it: in its local coordinates, the port
    // oriented and clipped to it.
    CMouseClick LeftClick(double gx, double gy) const
    {
        Native::Event e;
        e.type = Native::EventType::LeftMouseDown;
        e.location = {gx, 900 - gy};
        CMouseClick c(&e, kMsg_MouseDown);
        CPointD p = c.GetPosition();
        // The click starts out in global coordinates. GlobalToLocal rewrites the point in place,
        // and it is stored back before the port is set up for the pane.
        pane->GlobalToLocal(p);
        c.SetPosition(p);
        pane->Orient();
        pane->ClipView();
        return c;
    }
    std::vector<std::string> log;
    std::unique_ptr<CapturingContext> root;
    CPane* pane = nullptr;
};

TEST_F(TrackerTest, OnlyTheStartingButtonsMouseUpEndsTheTrackAndItIsSeenAgainAfterwards)
{
    LoggingTracker t(log, *pane, 0);
    // Comes first in the queue on purpose. If any button's release ended the track, the loop would
    // stop here and Change would be missing from the log.
    Post(Native::EventType::RightMouseUp, 150, 620, 1);
    Post(Native::EventType::LeftMouseDragged, 160, 625);
    Post(Native::EventType::LeftMouseUp, 160, 625);
    t.Track(LeftClick(150, 620));
    const std::vector<std::string> expected = {"Initialize", "Begin", "Change", "End", "Dispose"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(root->captures, 1);
    EXPECT_EQ(root->releases, 1);
    EXPECT_TRUE(t.currentDuringTrack);
    EXPECT_EQ(CTracker::gTracker, nullptr);
    EXPECT_EQ(CView::GetPaintTracker(), nullptr);
    // The right mouse-up and the drag were used up by the loop, so the first event still waiting
    // is the release that ended the track. The last argument takes it off the queue.
    Native::EventRef next = app->NextEvent(Native::kAnyEvent, 0, Native::kDefaultRunLoopMode, true);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->type, Native::EventType::LeftMouseUp);
}

TEST_F(TrackerTest, RestingOutsideTheViewScrollsByAtLeastTheMinimumOnEveryIdlePassUntilPinned)
{
    struct Case {
        double gx;
        // Scroll positions seen by successive TrackChange calls. At 115 the mouse is 5 outside,
        // less than the minimum, so each step is 8: 100, 92, and so on to 4, where a full step
        // would give -4 and is pinned to 0. At 100 it is 20 outside, more than the minimum, so
        // each step is 20.
        std::vector<int> positions;
    };
    // The view's left edge is at global x 120.
    const Case cases[] = {
        {115, {92, 84, 76, 68, 60, 52, 44, 36, 28, 20, 12, 4, 0}}, // 5 away: the minimum of 8
        {100, {80, 60, 40, 20, 0}}, // 20 away: 20
    };
    for (const Case& k : cases) {
        // The previous case left the pane at 0, where there is nothing more to scroll.
        pane->SetScrollPosition(CPointL(100, 0));
        log.clear();
        LoggingTracker t(log, *pane, CTracker::kTrack_AutoScrollX, CPointL(8, 8));
        // No mouse-up is posted, so reaching 0 is what ends this track. The single drag below is
        // the only event; the further steps come from idle passes.
        t.endAtZero = true;
        Post(Native::EventType::LeftMouseDragged, k.gx, 630);
        t.Track(LeftClick(150, 630));
        EXPECT_EQ(t.positions, k.positions) << k.gx;
        EXPECT_EQ(pane->GetScrollXPos(), 0);
    }
}

TEST_F(TrackerTest, ATrackerWithoutAutoScrollOnANonScrollingAxisNeverScrolls)
{
    // The requested axis is one the pane cannot scroll, so the general kAutoScroll flag is off as
    // well. The drag goes 20 past the left edge, far enough to move the pane if x scrolling had
    // been on.
    LoggingTracker t(log, *pane, CTracker::kTrack_AutoScrollY); // the pane scrolls only in x
    EXPECT_FALSE(t.GetFlags().IsSet(CTracker::kAutoScroll));
    Post(Native::EventType::LeftMouseDragged, 100, 630);
    Post(Native::EventType::LeftMouseUp, 100, 630);
    t.Track(LeftClick(150, 630));
    EXPECT_EQ(pane->GetScrollXPos(), 100);
}

TEST_F(TrackerTest, ARefusedBeginCapturesNothingRunsNoLoopAndStillDisposes)
{
    LoggingTracker t(log, *pane, 0);
    t.beginAnswer = false;
    Post(Native::EventType::LeftMouseDragged, 160, 625);
    t.Track(LeftClick(150, 620));
    // There is no End: TrackEnd belongs to a begin that was accepted, while TrackDispose follows
    // TrackInitialize even after a refusal.
    const std::vector<std::string> expected = {"Initialize", "Begin", "Dispose"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(root->captures, 0);
    EXPECT_FALSE(t.IsTracking());
    EXPECT_EQ(CTracker::gTracker, nullptr);
    // The loop never ran, so the drag is still queued.
    EXPECT_TRUE(app->NextEvent(Native::kAnyEvent, 0, Native::kDefaultRunLoopMode, true));
}

TEST_F(TrackerTest, AThrowingHookCancelsInOrderAndPropagates)
{
    LoggingTracker t(log, *pane, 0);
    t.throwOnChange = true;
    Post(Native::EventType::LeftMouseDragged, 160, 625);
    // The exception reaches the caller only after the track has been wound up: TrackEnd is told of
    // the cancellation, then TrackDispose runs, and the mouse is released.
    EXPECT_THROW(t.Track(LeftClick(150, 620)), std::runtime_error);
    const std::vector<std::string> expected = {"Initialize", "Begin", "Change", "End cancelled", "Dispose"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(root->releases, 1);
    EXPECT_TRUE(t.IsCancelled());
    // The tracker is a local of this test, so a pointer left in the static would dangle once the
    // test returns.
    EXPECT_EQ(CTracker::gTracker, nullptr);
    EXPECT_TRUE(app->IsMouseCoalescingEnabled());
}

TEST_F(TrackerTest, ATrackWithoutAContextDoesNotStayCurrent)
{
    // With neither view nor context there is nothing to track on. The smooth-mouse option is set
    // so that the last check can show that coalescing is on after such a call too.
    CTracker t(CFlags<unsigned int>(CTracker::kTrack_SmoothMouse), nullptr);
    t.Track(LeftClick(150, 620));
    EXPECT_EQ(CTracker::gTracker, nullptr);
    EXPECT_FALSE(CProcess::GetHooks().trackerActive());
    EXPECT_TRUE(app->IsMouseCoalescingEnabled());
}

TEST_F(TrackerTest, OptionsNeedingAViewAreDroppedWithoutOne)
{
    // Sets the seven low option bits at once. Pinning and auto-scrolling depend on a view's bounds
    // and scroll position, so those flags are dropped; the event and smoothing flags do not and
    // must all remain.
    CTracker t(CFlags<unsigned int>(0x7Fu), root.get());
    const CFlags<unsigned int> f = t.GetFlags();
    EXPECT_FALSE(
        f.IsSet(CTracker::kPinToBounds | CTracker::kAutoScroll | CTracker::kAutoScrollX | CTracker::kAutoScrollY));
    EXPECT_TRUE(
        f.AllSet(CTracker::kKeyEvents | CTracker::kClickEvents | CTracker::kIdleEvents | CTracker::kSmoothMouse));
}

TEST_F(TrackerTest, SmoothMouseTurnsCoalescingOffForTheTrackOnly)
{
    class Probe : public LoggingTracker {
    public:
        using LoggingTracker::LoggingTracker;
        bool TrackBegin() override
        {
            // Read before the base hook runs, which shows that coalescing is already off when
            // TrackBegin is called.
            coalescingDuringTrack = Native::Application::Shared().IsMouseCoalescingEnabled();
            return LoggingTracker::TrackBegin();
        }
        // Starts as true, so the test also fails if TrackBegin is not called at all.
        bool coalescingDuringTrack = true;
    } t(log, *pane, CTracker::kTrack_SmoothMouse);
    Post(Native::EventType::LeftMouseUp, 150, 620);
    t.Track(LeftClick(150, 620));
    EXPECT_FALSE(t.coalescingDuringTrack);
    EXPECT_TRUE(app->IsMouseCoalescingEnabled());
    {
        // The guard has the same effect outside a track: coalescing is off while it lives and on
        // again at the end of the block.
        CPreserveMouseSmoothing keep(true);
        EXPECT_FALSE(app->IsMouseCoalescingEnabled());
    }
    EXPECT_TRUE(app->IsMouseCoalescingEnabled());
}

TEST_F(TrackerTest, PanningWithBothConstraintsAndShiftFollowsTheLargerAxisVerticallyOnATie)
{
    struct Case {
        unsigned int constraints;
        unsigned int mods;
        CPointD d;
        CPointD expected;
    };
    CKeyboardMod shift, shiftOption, shiftCommand;
    shift.SetShift();
    shiftOption.SetShift();
    shiftOption.SetOption();
    shiftCommand.SetShift();
    shiftCommand.SetCommand();
    // Both flags together leave movement free until Shift is held: (4, -3) passes unchanged. Shift
    // then keeps the axis with the larger magnitude, so (2, -9) becomes (0, -9). Adding Option
    // forces horizontal and adding Command vertical, whichever is larger. A single flag holds with
    // or without Shift, and with no flag Shift has no effect.
    const unsigned int both = CPanner::kHorizontalOnly | CPanner::kVerticalOnly;
    const Case cases[] = {
        {both, shift.GetFlags(), CPointD(7, -3), CPointD(7, 0)},
        {both, shift.GetFlags(), CPointD(2, -9), CPointD(0, -9)},
        {both, shift.GetFlags(), CPointD(4, -4), CPointD(0, -4)}, // a tie goes vertically
        {both, 0, CPointD(4, -3), CPointD(4, -3)},
        {both, shiftOption.GetFlags(), CPointD(2, -9), CPointD(2, 0)},
        {both, shiftCommand.GetFlags(), CPointD(9, -2), CPointD(0, -2)},
        {CPanner::kHorizontalOnly, shift.GetFlags(), CPointD(2, -9), CPointD(2, 0)},
        {CPanner::kVerticalOnly, 0, CPointD(9, -2), CPointD(0, -2)},
        {0, shift.GetFlags(), CPointD(9, -2), CPointD(9, -2)},
    };
    for (const Case& k : cases) {
        CKeyboardMod m;
        m.SetFlags(k.mods);
        // Movement is called without a panner, so the constraint rules are checked here apart from
        // any view or event loop.
        EXPECT_EQ(CPanner::Movement(CFlags<unsigned int>(k.constraints), m, k.d), k.expected)
            << k.constraints << " " << k.mods << " " << k.d.h << "," << k.d.v;
    }
}

TEST_F(TrackerTest, APanMovesTheContentWithTheMouse)
{
    CPanner panner(*pane, CFlags<unsigned int>(0u));
    // Dragging 30 to the right shows content 30 further left.
    Post(Native::EventType::LeftMouseDragged, 180, 620);
    Post(Native::EventType::LeftMouseUp, 180, 620);
    panner.Track(LeftClick(150, 620));
    // The pane started at 100 and the mouse went from 150 to 180, so 100 - 30 = 70. That lies
    // inside the range of 0 to 200, so pinning plays no part in the result.
    EXPECT_EQ(pane->GetScrollXPos(), 70);
}

} // namespace
