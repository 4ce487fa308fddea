// Mouse waits telling a click from a drag or a hold, and view trackers handing
// their hooks to the view, on the headless back end.
#include <string>
#include <vector>

#include "framework/controls/drawn/CMouseWait.h"
#include "framework/controls/drawn/CViewTracker.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/ui/ViewFixture.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Timer.h"

namespace {

using namespace Kalvex;
using namespace viewtest;

// Every pass of the loop costs 10 ms of virtual time, as a real pass takes time.
class TimedWait : public CMouseWait {
public:
    using CMouseWait::CMouseWait;
    bool WouldAutoScroll(const CPointL& global) override
    {
        Native::RunLoop::Main().AdvanceClock(0.01);
        // A wait that no event ends would loop for good. After 5000 passes, 50 seconds of virtual
        // time, it is told the button is up, so the test fails instead of hanging.
        if (++passes > 5000)
            MouseUp();
        return CMouseWait::WouldAutoScroll(global);
    }
    bool TrackChange(bool moved, bool changed) override
    {
        // The base class runs first, so its own test can fire before the cancel. Cancelling
        // earlier would not show that a cancel overrides a test already met.
        const bool go = CMouseWait::TrackChange(moved, changed);
        if (cancelAfterChange)
            Cancel();
        return go;
    }
    bool cancelAfterChange = false;
    int passes = 0;
};

class MouseWaitTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // A wait reads the application's queue, so an event left from before would be taken for
        // part of the gesture.
        app->DiscardEvents(Native::kAnyEvent);
        // The window's content lies at (100, 600) in global coordinates, the pane at (120, 610).
        root = std::make_unique<TestContext>(CRectL(0, 0, 200, 100));
        root->Open();
        pane = new CPane(*root, CRectL(20, 10, 120, 60), 0, 0, kID_NULL);
    }
    void TearDown() override
    {
        // The timers' callbacks hold this fixture and post to the application, so they go first,
        // before the queue is emptied and the window destroyed.
        timers.clear();
        app->DiscardEvents(Native::kAnyEvent);
        root.reset();
        ViewTest::TearDown();
    }
    // A mouse event at a point of the pane's local coordinates.
    Native::Event At(Native::EventType type, double x, double y) const
    {
        Native::Event e;
        e.type = type;
        // Event locations count y upwards, so the global y is taken from 900. The local point (30,
        // 20) is global (150, 630) and becomes (150, 270).
        e.location = {120 + x, 900 - (610 + y)};
        return e;
    }
    void Post(Native::EventType type, double x, double y) { app->ReceiveEvent(At(type, x, y)); }
    // Wait does not return until it has an answer, so an event that should arrive during it has to
    // come from a timer. The timer stays in the list because it must live until it fires.
    void Later(double delay, Native::EventType type, double x, double y)
    {
        timers.push_back(
            std::make_unique<Native::Timer>(delay, false, [this, type, x, y](Native::Timer&) { Post(type, x, y); }));
        // The common modes let the timer fire while a tracking loop runs, not just in the default
        // mode.
        timers.back()->Schedule(Native::kCommonRunLoopModes);
    }
    // The click is given in the pane's local coordinates, unlike the events from At, which are
    // global and flipped.
    CMouseClick Click(double x, double y) const
    {
        CMouseClick c(CPointD(x, y), CKeyboardMod(), CSystemTime::Now(), kID_PrimaryButton, kMsg_MouseDown);
        return c;
    }
    std::unique_ptr<TestContext> root;
    CPane* pane = nullptr;
    std::vector<std::unique_ptr<Native::Timer>> timers;
};

TEST_F(MouseWaitTest, ASlopIsReachedByEitherAxisAloneAndAReleaseShortOfItAnswersFalse)
{
    struct Case {
        double dx, dy;
        bool dragged;
    };
    // A distance of exactly 3 counts as reached, in either direction. The case (2, 2) is about 2.8
    // away and its offsets add up to 4, yet neither axis reaches 3, so it is no drag.
    const Case cases[] = {{3, 0, true}, {0, -3, true}, {2, 2, false}, {-2, 1, false}};
    for (const Case& k : cases) {
        // A wait that answers at the drag can leave the release in the queue, which must not reach
        // the next case.
        app->DiscardEvents(Native::kAnyEvent);
        Post(Native::EventType::LeftMouseDragged, 30 + k.dx, 20 + k.dy);
        Post(Native::EventType::LeftMouseUp, 30 + k.dx, 20 + k.dy);
        TimedWait wait(*pane);
        EXPECT_EQ(wait.Wait(Click(30, 20), CPointL(3, 3)), k.dragged) << k.dx << ", " << k.dy;
    }
}

TEST_F(MouseWaitTest, AnEmptySlopAnswersAtOnce)
{
    // The release serves as a witness: a wait that tracked the mouse would take it from the queue.
    Post(Native::EventType::LeftMouseUp, 30, 20);
    TimedWait wait(*pane);
    // One zero is enough to make the slop empty, although the other axis allows 5.
    EXPECT_TRUE(wait.Wait(Click(30, 20), CPointL(0, 5)));
    // Nothing was tracked: the release is still queued.
    EXPECT_TRUE(app->NextEvent(Native::kAnyEvent, 0, Native::kDefaultRunLoopMode, true));
}

TEST_F(MouseWaitTest, HoldingForTheDelayAnswersTrueAndAnEarlierReleaseFalse)
{
    {
        // The release at 0.7 is an upper bound. If the delay of 0.5 did not end the wait, the
        // release would, and the time checks below would show it.
        Later(0.7, Native::EventType::LeftMouseUp, 30, 20);
        TimedWait wait(*pane);
        const double start = Native::RunLoop::Main().Now();
        EXPECT_TRUE(wait.Wait(Click(30, 20), CSystemTime(0.5)));
        EXPECT_GE(Native::RunLoop::Main().Now() - start, 0.5);
        EXPECT_LT(Native::RunLoop::Main().Now() - start, 0.7);
    }
    // The release set for 0.7 is still pending after about 0.5. Left alone it would arrive some
    // 0.2 into the second wait, ahead of the one meant for 0.3.
    timers.clear();
    app->DiscardEvents(Native::kAnyEvent);
    {
        Later(0.3, Native::EventType::LeftMouseUp, 30, 20);
        TimedWait wait(*pane);
        EXPECT_FALSE(wait.Wait(Click(30, 20), CSystemTime(0.5)));
    }
}

TEST_F(MouseWaitTest, AClickAloneWaitsForTheReleaseAndAnswersFalse)
{
    // The drag goes 30 across and 20 down. Without a slop or a delay to test against, even that
    // distance must not turn the answer true.
    Post(Native::EventType::LeftMouseDragged, 60, 40);
    Post(Native::EventType::LeftMouseUp, 60, 40);
    TimedWait wait(*pane);
    EXPECT_FALSE(wait.Wait(Click(30, 20)));
    EXPECT_TRUE(app->NextEvent(Native::kAnyEvent, 0, Native::kDefaultRunLoopMode, true)); // the release, posted back
}

TEST_F(MouseWaitTest, ACancelledWaitAnswersFalseEvenAfterATestFired)
{
    Post(Native::EventType::LeftMouseDragged, 40, 20);
    TimedWait wait(*pane);
    // The drag of 10 is well past the slop of 3, so the base test fires on this very change and
    // the cancel follows it.
    wait.cancelAfterChange = true;
    EXPECT_FALSE(wait.Wait(Click(30, 20), CPointL(3, 3)));
}

// Answers and logs the tracking hooks a view tracker hands it.
class TrackedPane : public CPane {
public:
    using CPane::CPane;
    void TrackInitialize(CViewTracker& t) override { Log("Initialize", t); }
    // The comma operator logs the call first and then returns the flag, so the order of the log is
    // the order of the hooks.
    bool TrackBegin(CViewTracker& t) override { return Log("Begin", t), begin; }
    // The log tells a mouse movement, Change, from a call without one, Mods. The last argument is
    // not looked at.
    bool TrackChange(CViewTracker& t, bool moved, bool) override { return Log(moved ? "Change" : "Mods", t), change; }
    bool TrackKeyboard(CViewTracker& t, const CKeyboardMessage&) override { return Log("Keyboard", t), keyboard; }
    bool TrackClick(CViewTracker& t, const CMouseClick&) override { return Log("Click", t), click; }
    bool TrackIdle(CViewTracker& t, const CSystemTime&) override { return Log("Idle", t), idle; }
    void TrackEnd(CViewTracker& t, bool cancelled) override { Log(cancelled ? "End cancelled" : "End", t); }
    void TrackDispose(CViewTracker& t) override { Log("Dispose", t); }
    // All answers start as true, so a tracking run goes its full course unless a test refuses a
    // step.
    bool begin = true, change = true, keyboard = true, click = true, idle = true;
    std::vector<std::string> log;
    // The pointer is only compared with the one given to TrackView and never followed.
    void* lastData = nullptr;

private:
    void Log(const char* what, CViewTracker& t)
    {
        log.push_back(what);
        lastData = t.GetClientData();
    }
};

TEST_F(MouseWaitTest, AViewTrackerHandsEachHookToItsViewAndAnswersWhatTheViewAnswers)
{
    auto* view = new TrackedPane(*root, CRectL(0, 0, 50, 50), 0, 0, kID_NULL);
    int data = 0;
    CViewTracker tracker(*view, CFlags<unsigned int>(0u), nullptr);
    // One drag and one release are queued before tracking starts, which accounts for the single
    // Change and for an End that is not cancelled.
    Post(Native::EventType::LeftMouseDragged, 10, 10);
    Post(Native::EventType::LeftMouseUp, 10, 10);
    tracker.TrackView(Click(5, 5), &data);
    const std::vector<std::string> whole = {"Initialize", "Begin", "Change", "End", "Dispose"};
    EXPECT_EQ(view->log, whole);
    EXPECT_EQ(view->lastData, &data);

    // Both answers are tried, since a tracker that returned a constant would pass with one of
    // them. The hooks are called directly here, outside any tracking loop.
    for (bool answer : {false, true}) {
        view->begin = view->change = view->keyboard = view->click = view->idle = answer;
        EXPECT_EQ(tracker.TrackBegin(), answer);
        EXPECT_EQ(tracker.TrackChange(true, false), answer);
        EXPECT_EQ(tracker.TrackKeyboard(CKeyboardMessage()), answer);
        EXPECT_EQ(tracker.TrackClick(Click(1, 1)), answer);
        EXPECT_EQ(tracker.TrackIdle(CSystemTime::Now()), answer);
    }
    // The direct calls above were logged too and would spoil the comparison below.
    view->log.clear();
    view->begin = false;
    Post(Native::EventType::LeftMouseUp, 10, 10);
    tracker.TrackView(Click(5, 5), nullptr);
    // A refused Begin leads to neither Change nor End, but Dispose still comes, so whatever
    // Initialize set up can be let go there.
    const std::vector<std::string> refused = {"Initialize", "Begin", "Dispose"};
    EXPECT_EQ(view->log, refused);
}

} // namespace
