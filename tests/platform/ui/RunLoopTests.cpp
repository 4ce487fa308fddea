/*
 * Tests the main run loop's passes, observers and timers on the headless clock. That clock moves
 * only when a pass waits or a test advances it: a wait jumps to the next timer or to the deadline,
 * whichever comes first, so times can be compared exactly and nothing really sleeps. A pass runs
 * its observers before it waits, and both observers and timers take part only in the modes they
 * were registered for. The loop is shared by all the tests, so what a test adds to it must be
 * taken off again.
 */
#include "platform/ui/RunLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Timer.h"

namespace {

using namespace Native;

class NativeRunLoop : public ::testing::Test {
protected:
    void SetUp() override { Application::UseHeadless(); }
    // The observers capture locals of the test body, which are gone by now; one left on the shared
    // loop would be called by a later test's pass.
    void TearDown() override
    {
        for (int id : observers)
            loop.RemoveObserver(id);
    }
    // Adds an observer and notes its id for TearDown.
    int Observe(unsigned modes, bool repeats, int order, std::function<void()> f)
    {
        observers.push_back(loop.AddObserver(modes, repeats, order, std::move(f)));
        return observers.back();
    }
    RunLoop& loop = RunLoop::Main();
    std::vector<int> observers;
};

// Added out of order on purpose: -1 gives a, 0 gives b, and the two at 5 keep the order they were
// added in, c then d. The second pass lacks b.
TEST_F(NativeRunLoop, ObserversRunBeforeWaitingByOrderThenAddition)
{
    std::string trace;
    Observe(kCommonRunLoopModes, true, 5, [&] { trace += "c"; });
    Observe(kCommonRunLoopModes, true, -1, [&] { trace += "a"; });
    Observe(kCommonRunLoopModes, true, 5, [&] { trace += "d"; });
    Observe(kCommonRunLoopModes, false, 0, [&] { trace += "b"; });
    const double start = loop.Now();
    loop.RunOnce(kDefaultRunLoopMode, start + 1);
    loop.RunOnce(kDefaultRunLoopMode, start + 2);
    EXPECT_EQ(trace, "abcdacd"); // the one-shot observer ran once
    EXPECT_DOUBLE_EQ(loop.Now(), start + 2); // each wait moved the clock to its deadline
}

TEST_F(NativeRunLoop, ObserversRunOnlyInTheirModes)
{
    struct Case {
        unsigned observerModes;
        RunLoopMode passMode;
        bool runs;
    } cases[] = {
        {kDefaultRunLoopMode, kDefaultRunLoopMode, true},
        {kDefaultRunLoopMode, kModalPanelRunLoopMode, false},
        {kEventTrackingRunLoopMode, kEventTrackingRunLoopMode, true},
        {kModalPanelRunLoopMode | kEventTrackingRunLoopMode, kDefaultRunLoopMode, false},
        {kCommonRunLoopModes, kModalPanelRunLoopMode, true},
    };
    // Each observer is removed within its own case, so that it cannot run in the passes of the
    // next ones.
    for (const Case& c : cases) {
        int calls = 0;
        const int id = loop.AddObserver(c.observerModes, true, 0, [&] { ++calls; });
        loop.RunOnce(c.passMode, loop.Now() + 1);
        loop.RemoveObserver(id);
        EXPECT_EQ(calls, c.runs ? 1 : 0) << c.observerModes << " in " << c.passMode;
    }
}

TEST_F(NativeRunLoop, PassWithPastDeadlineNeitherWaitsNorObserves)
{
    int calls = 0;
    Observe(kCommonRunLoopModes, true, 0, [&] { ++calls; });
    const double start = loop.Now();
    // A deadline equal to the present already counts as past.
    loop.RunOnce(kDefaultRunLoopMode, start);
    EXPECT_EQ(calls, 0);
    EXPECT_DOUBLE_EQ(loop.Now(), start);
}

TEST_F(NativeRunLoop, WakeUpFromAnObserverEndsTheWait)
{
    // Without the wake-up the clock would jump to start + 10; that it stays at start shows the
    // wait was cut off before it began.
    Observe(kCommonRunLoopModes, true, 0, [&] { loop.WakeUp(); });
    const double start = loop.Now();
    loop.RunOnce(kDefaultRunLoopMode, start + 10);
    EXPECT_DOUBLE_EQ(loop.Now(), start);
}

TEST_F(NativeRunLoop, WaitThatNothingCanEndFailsInsteadOfHanging)
{
    // No timer is scheduled and the deadline never comes, so on a simulated clock this wait could
    // not return. The mode must be back to 0 afterwards even though the pass was left by an
    // exception.
    EXPECT_THROW(loop.RunOnce(kDefaultRunLoopMode, kDistantFuture), EndlessWait);
    // The loop is still usable afterwards.
    EXPECT_EQ(loop.CurrentMode(), 0u);
    loop.RunOnce(kDefaultRunLoopMode, loop.Now() + 1);
}

TEST_F(NativeRunLoop, AnEndlessWaitSaysTheReasonItWasGivenAtTheMomentItIsThrown)
{
    std::string reason = "first";
    // The callback reads the variable when the exception is made, so the text assigned after this
    // line is the one reported, not "first".
    loop.SetEndlessWaitReason([&] { return reason; });
    // Clears the callback however the test is left, since it refers to a local string.
    struct Forget {
        RunLoop& loop;
        ~Forget() { loop.SetEndlessWaitReason(nullptr); }
    } forget{loop};
    reason = "The event script ended with the dialog still open.";
    try {
        loop.RunOnce(kDefaultRunLoopMode, kDistantFuture);
        ADD_FAILURE() << "no endless wait";
    } catch (const EndlessWait& e) {
        EXPECT_STREQ(e.what(), "The event script ended with the dialog still open.");
    }
    // An empty reason, or none, leaves the plain text.
    reason.clear();
    try {
        loop.RunOnce(kDefaultRunLoopMode, kDistantFuture);
        ADD_FAILURE() << "no endless wait";
    } catch (const EndlessWait& e) {
        EXPECT_STREQ(e.what(), "run loop: a wait that nothing can end");
    }
}

TEST_F(NativeRunLoop, TimersFireOnlyInTheirModes)
{
    // In two seconds a 0.5 s timer is due at 0.5, 1.0, 1.5 and 2.0, and the one falling on the
    // deadline still fires: four in all. The other timer has every common mode but the one being
    // run.
    for (RunLoopMode mode : {kDefaultRunLoopMode, kModalPanelRunLoopMode, kEventTrackingRunLoopMode}) {
        int inMode = 0, outside = 0;
        Timer common(0.5, true, [&](Timer&) { ++inMode; });
        Timer other(0.5, true, [&](Timer&) { ++outside; });
        common.Schedule(kCommonRunLoopModes);
        other.Schedule(kCommonRunLoopModes & ~mode);
        const double start = loop.Now();
        // A pass returns once a timer has fired, so reaching the end takes several.
        while (loop.Now() < start + 2)
            loop.RunOnce(mode, start + 2);
        EXPECT_EQ(inMode, 4) << mode;
        EXPECT_EQ(outside, 0) << mode;
    }
}

TEST_F(NativeRunLoop, WaitEndsAtTheNextTimer)
{
    std::vector<double> fired;
    Timer t(0.25, false, [&](Timer&) { fired.push_back(loop.Now()); });
    t.Schedule(kDefaultRunLoopMode);
    const double start = loop.Now();
    // The distant deadline does not throw here, because the scheduled timer can end the wait.
    loop.RunOnce(kDefaultRunLoopMode, kDistantFuture);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_DOUBLE_EQ(fired[0], start + 0.25);
    EXPECT_FALSE(t.IsValid()); // a one-time timer is done
}

TEST_F(NativeRunLoop, LateTimerFiresOnceAndCountsAgainFromNow)
{
    int fires = 0;
    Timer t(1.0, true, [&](Timer&) { ++fires; });
    t.Schedule(kDefaultRunLoopMode);
    const double start = loop.Now();
    // The ticks due at 1, 2 and 3 have all been missed, but one pass fires only once. The next is
    // then due at 3.5 + 1 = 4.5, with no catching up.
    loop.AdvanceClock(3.5);
    loop.RunOnce(kDefaultRunLoopMode, loop.Now());
    EXPECT_EQ(fires, 1);
    EXPECT_DOUBLE_EQ(t.FireDate(), start + 4.5);
    // The clock is now at 4.75, 0.25 past the due time, so the next tick is 4.75 + 1 = 5.75 and
    // not 5.5.
    loop.AdvanceClock(1.25); // late by less than an interval: still from now
    loop.RunOnce(kDefaultRunLoopMode, loop.Now());
    EXPECT_EQ(fires, 2);
    EXPECT_DOUBLE_EQ(t.FireDate(), start + 5.75);
}

TEST_F(NativeRunLoop, OnTimeTimerKeepsItsPhase)
{
    int fires = 0;
    Timer t(0.3, true, [&](Timer&) { ++fires; });
    t.Schedule(kDefaultRunLoopMode);
    const double start = loop.Now();
    // Each wait stops exactly at the due time, so the ticks stay at multiples of 0.3 from the
    // start. Adding 0.3 repeatedly rounds, hence the tolerance below.
    for (int i = 0; i < 3; ++i)
        loop.RunOnce(kDefaultRunLoopMode, kDistantFuture);
    EXPECT_EQ(fires, 3);
    EXPECT_NEAR(loop.Now(), start + 0.9, 1e-9);
    EXPECT_NEAR(t.FireDate(), start + 1.2, 1e-9);
}

TEST_F(NativeRunLoop, TimerInvalidatedByAnotherTimerDoesNotFire)
{
    int second = 0;
    // Declared first so that the callback of a can refer to it. Both are due at the same moment
    // and a is scheduled first, so b is invalidated in the very pass that would have fired it.
    Timer b(1.0, true, [&](Timer&) { ++second; });
    Timer a(1.0, true, [&](Timer&) { b.Invalidate(); });
    a.Schedule(kDefaultRunLoopMode);
    b.Schedule(kDefaultRunLoopMode);
    loop.RunOnce(kDefaultRunLoopMode, kDistantFuture);
    EXPECT_EQ(second, 0);
}

TEST_F(NativeRunLoop, ThrowingTimerLeavesThePassAndKeepsTicking)
{
    int fires = 0;
    Timer t(1.0, true, [&](Timer&) {
        ++fires;
        throw std::runtime_error("tick");
    });
    t.Schedule(kDefaultRunLoopMode);
    // The exception passes through RunOnce to the caller. The timer must have its next date all
    // the same, or the second pass would have nothing to wait for.
    EXPECT_THROW(loop.RunOnce(kDefaultRunLoopMode, kDistantFuture), std::runtime_error);
    EXPECT_TRUE(t.IsValid());
    EXPECT_THROW(loop.RunOnce(kDefaultRunLoopMode, kDistantFuture), std::runtime_error);
    EXPECT_EQ(fires, 2);
}

TEST_F(NativeRunLoop, PassesNestAndReportTheInnermostMode)
{
    std::vector<unsigned> modes;
    Timer inner(0.1, false, [&](Timer&) { modes.push_back(loop.CurrentMode()); });
    Timer outer(0.1, false, [&](Timer&) {
        modes.push_back(loop.CurrentMode());
        // Scheduled only for the tracking mode, so just the nested pass below can fire it. The
        // outer callback notes the mode before and after that pass, which shows that the inner
        // mode is taken off again when it returns.
        inner.Schedule(kEventTrackingRunLoopMode);
        loop.RunOnce(kEventTrackingRunLoopMode, kDistantFuture);
        modes.push_back(loop.CurrentMode());
    });
    outer.Schedule(kDefaultRunLoopMode);
    loop.RunOnce(kDefaultRunLoopMode, kDistantFuture);
    EXPECT_EQ(modes, (std::vector<unsigned>{kDefaultRunLoopMode, kEventTrackingRunLoopMode, kDefaultRunLoopMode}));
    EXPECT_EQ(loop.CurrentMode(), 0u);
}

} // namespace
