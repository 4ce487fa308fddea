/*
 * Checks CTimer both through the run loop and through its static polling functions. The fixture
 * runs the loop for a stretch of time while a callback notes the time and the elapsed time of each
 * tick, and the tests compare these with the exact times at which ticks fall due. Modes, quiet
 * execution, exceptions, period changes and holding are covered in turn.
 */
#include "framework/ui/CTimer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "ProcessFixture.h"
#include "platform/ui/Timer.h"

namespace {

using namespace Kalvex;

struct Ticks {
    std::vector<double> at, elapsed;
    bool fail = false;
    // Static because the timer takes a plain function and hands the Ticks object back through
    // data.
    static void Record(CTimer&, const CSystemTime& now, const CSystemTime& elapsed, void* data)
    {
        auto* t = static_cast<Ticks*>(data);
        t->at.push_back(now.GetSeconds());
        t->elapsed.push_back(elapsed.GetSeconds());
        // Thrown after the tick is recorded, so failing ticks still count.
        if (t->fail)
            throw std::runtime_error("tick");
    }
};

class CTimerTest : public ProcessFixture {
protected:
    void RunFor(double seconds, unsigned mode = Native::kDefaultRunLoopMode)
    {
        const double end = Now() + seconds;
        // One RunOnce may return before end, for instance after a single timer has fired, so it is
        // repeated until the time is up.
        while (Now() < end)
            Native::RunLoop::Main().RunOnce(Native::RunLoopMode(mode), end);
    }
    Ticks ticks;
};

TEST_F(CTimerTest, TicksInEveryFrameworkModeAndNoOther)
{
    CTimer timer(CSystemTime(0.25), &Ticks::Record, &ticks);
    timer.StartTicking();
    for (unsigned mode :
         {Native::kDefaultRunLoopMode, Native::kModalPanelRunLoopMode, Native::kEventTrackingRunLoopMode}) {
        // Each pass lasts four whole periods, so the next mode starts in phase and again sees 4
        // ticks, the last one right at its end.
        ticks.at.clear();
        RunFor(1.0, mode);
        EXPECT_EQ(ticks.at.size(), 4u) << mode;
    }
    ticks.at.clear();
    RunFor(1.0, 8); // a mode of someone else's
    EXPECT_TRUE(ticks.at.empty());
}

TEST_F(CTimerTest, ElapsedTimeIsTheTimeSinceTheLastDeliveredTick)
{
    const double start = Now();
    CTimer timer(CSystemTime(0.25), &Ticks::Record, &ticks);
    timer.StartTicking();
    RunFor(0.5);
    ASSERT_EQ(ticks.at.size(), 2u);
    EXPECT_DOUBLE_EQ(ticks.at[0], start + 0.25);
    EXPECT_DOUBLE_EQ(ticks.elapsed[0], 0.25); // the first tick after the start: one period
    EXPECT_DOUBLE_EQ(ticks.elapsed[1], 0.25);
}

TEST_F(CTimerTest, TicksDuringAQuietExecuteAreDroppedNotQueued)
{
    CTimer timer(CSystemTime(0.25), &Ticks::Record, &ticks);
    timer.StartTicking();
    const double start = Now();
    // Execute returns only when something stops the application; this one-shot timer does so after
    // 1.1 seconds.
    Native::Timer stop(1.1, false, [&](Native::Timer&) { Native::Application::Shared().Stop(); });
    stop.Schedule(Native::kDefaultRunLoopMode);
    process->Execute(CFlags<unsigned int>(CProcess::kExecuteQuiet));
    EXPECT_TRUE(ticks.at.empty());
    RunFor(0.2);
    // The ticks due at 0.25, 0.5, 0.75 and 1.0 fell into the quiet run and are lost. Running on to
    // 1.3 delivers just the one at 1.25, whose elapsed time reaches back to the start.
    ASSERT_EQ(ticks.at.size(), 1u);
    EXPECT_DOUBLE_EQ(ticks.at[0], start + 1.25);
    EXPECT_DOUBLE_EQ(ticks.elapsed[0], 1.25);
}

TEST_F(CTimerTest, ThrowingCallbackIsReportedAndTheTimerTicksOn)
{
    ticks.fail = true;
    CTimer timer(CSystemTime(0.25), &Ticks::Record, &ticks);
    timer.StartTicking();
    RunFor(0.5);
    EXPECT_EQ(ticks.at.size(), 2u);
    // One alert for each tick that threw.
    EXPECT_EQ(alerts.alerts.size(), 2u);
    EXPECT_TRUE(timer.IsTicking());
}

TEST_F(CTimerTest, SamePeriodKeepsThePhaseAnotherRestartsFromNow)
{
    const double start = Now();
    CTimer timer(CSystemTime(0.5), &Ticks::Record, &ticks);
    timer.StartTicking();
    RunFor(0.3);
    // Had this restarted the timer, the tick would move from 0.5 to 0.8, past the 0.6 reached
    // below.
    timer.SetPeriod(CSystemTime(0.5));
    RunFor(0.3);
    ASSERT_EQ(ticks.at.size(), 1u);
    EXPECT_DOUBLE_EQ(ticks.at[0], start + 0.5);
    timer.SetPeriod(CSystemTime(0.4)); // at start + 0.6
    RunFor(0.5);
    ASSERT_EQ(ticks.at.size(), 2u);
    EXPECT_DOUBLE_EQ(ticks.at[1], start + 1.0);
    // Counted from the restart at 0.6, not from the tick at 0.5, which would give 0.5.
    EXPECT_NEAR(ticks.elapsed[1], 0.4, 1e-12);
}

TEST_F(CTimerTest, StartAndStopAreIdempotentAndTheListFollows)
{
    // The process's idle timer has a period of 0.2 and would otherwise be the next one due.
    process->GetIdleTimer()->StopTicking();
    CTimer a(CSystemTime(1.0)), b(CSystemTime(2.0));
    a.StartTicking();
    a.StartTicking();
    b.StartTicking();
    // No real wait is negative, so -1 shows whether NextTimerWait stored a result.
    CSystemTime wait(-1);
    CTimer::NextTimerWait(CSystemTime(Now() + 0.25), wait);
    EXPECT_DOUBLE_EQ(wait.GetSeconds(), 0.75);
    a.StopTicking();
    a.StopTicking();
    EXPECT_FALSE(a.IsTicking());
    wait = CSystemTime(-1);
    CTimer::NextTimerWait(CSystemTime(Now() + 0.25), wait);
    EXPECT_DOUBLE_EQ(wait.GetSeconds(), 1.75);
}

TEST_F(CTimerTest, PollingFiresDueTimersThatAreNotHeld)
{
    CTimer a(CSystemTime(1.0), &Ticks::Record, &ticks);
    a.StartTicking();
    // Polling is given its time as an argument, so the test picks times relative to the timer's
    // own last time and never runs the loop.
    const double t0 = a.GetLastTime().GetSeconds();
    CTimer::PollTimers(CSystemTime(t0 + 0.5));
    EXPECT_TRUE(ticks.at.empty());
    a.SetHeld(true);
    CTimer::PollTimers(CSystemTime(t0 + 1.5));
    EXPECT_TRUE(ticks.at.empty());
    a.SetHeld(false);
    CTimer::PollTimers(CSystemTime(t0 + 1.5));
    ASSERT_EQ(ticks.elapsed.size(), 1u);
    // The poll while held did not move the last time, so the whole 1.5 seconds are reported.
    EXPECT_DOUBLE_EQ(ticks.elapsed[0], 1.5);
}

TEST_F(CTimerTest, ProcessIdleTimerRunsEveryFifthOfASecond)
{
    ASSERT_NE(process->GetIdleTimer(), nullptr);
    EXPECT_TRUE(process->GetIdleTimer()->IsTicking());
    EXPECT_DOUBLE_EQ(process->GetIdleTimer()->GetPeriod().GetSeconds(), 0.2);
}

} // namespace
