/*
 * Checks the process's event queue and the runs it serves. Posted events wait in the queue by
 * priority, and an observer pass, made by the run loop or called directly by a test, takes out one
 * of them, runs it and deletes it. The same passes end a run once its executable has asked to
 * close, and produce mouse moves for the window under the pointer. The queue tests make their
 * passes by hand, while the run tests use timers on the headless application, whose clock can be
 * compared exactly.
 */
#include "framework/ui/CProcess.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ProcessFixture.h"
#include "framework/foundation/CMessenger.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"

namespace {

using namespace Kalvex;

// Logs its text when it runs and "~" when it is deleted, so "1~2~" shows that the first event was
// gone before the second ran. Posting hands it over to the process, so tests never delete one.
class Note : public CProcessEvent {
public:
    Note(std::string& log, std::string text, signed char priority = 0)
        : CProcessEvent(priority), log_(log), text_(std::move(text))
    {}
    ~Note() override { log_ += "~"; }
    void Execute() override
    {
        log_ += text_;
        // Calling an empty std::function would throw, and most notes have no follow-up. The text
        // is logged first, so it shows even when the follow-up throws.
        if (then)
            then();
    }
    std::function<void()> then;

private:
    std::string& log_;
    std::string text_;
};

// Neither opened nor deleted automatically, so tests open it themselves and can keep it on the
// stack.
class Exec : public CExecutable {
public:
    explicit Exec(CExecutable* owner) : CExecutable(owner, false, false) {}
};

class CProcessQueue : public ProcessFixture {
protected:
    // One observer pass as the run loop makes it before a wait.
    void Pass() { CProcess::ObserverPass(); }
    std::string log;
};

// For {0, 5, -3, 5, 0} the two fives run first in posting order, B then D, then the zeros A and E,
// and C last. The second case uses both ends of the signed char range.
TEST_F(CProcessQueue, HighestPriorityFirstAndPostingOrderAmongEquals)
{
    struct Case {
        std::vector<int> priorities;
        std::string order;
    } cases[] = {
        {{0, 5, -3, 5, 0}, "BDAEC"},
        {{-128, 127, 0}, "BCA"},
        {{1, 1, 1}, "ABC"},
        {{-1, -2, -1, 3}, "DACB"},
    };
    for (const Case& c : cases) {
        std::string ran;
        for (std::size_t i = 0; i < c.priorities.size(); ++i)
            process->PostProcessEvent(
                new Note(ran, std::string(1, char('A' + i)), static_cast<signed char>(c.priorities[i])));
        // NextProcessEvent only looks at the front of the queue; DispatchProcessEvent removes the
        // event, runs it and deletes it.
        while (process->NextProcessEvent())
            process->DispatchProcessEvent();
        std::string order;
        for (char ch : ran)
            if (ch != '~')
                order += ch;
        EXPECT_EQ(order, c.order);
    }
}

// The first event posts "3" at priority 100 while it runs. That event waits for the next pass but
// then overtakes "2", and the fourth pass finds nothing to do.
TEST_F(CProcessQueue, OnePassRunsOneEventAndOnePostedByItRunsAPassLater)
{
    auto* first = new Note(log, "1");
    first->then = [&] { process->PostProcessEvent(new Note(log, "3", 100)); };
    process->PostProcessEvent(first);
    process->PostProcessEvent(new Note(log, "2"));
    Pass();
    EXPECT_EQ(log, "1~");
    Pass();
    EXPECT_EQ(log, "1~3~"); // the higher priority goes ahead of the older event
    Pass();
    EXPECT_EQ(log, "1~3~2~");
    Pass();
    EXPECT_EQ(log, "1~3~2~");
}

TEST_F(CProcessQueue, NullIsIgnoredAndVoidMessengerDropsInvalidEvents)
{
    // An event tied to a messenger: losing that messenger makes it invalid, which is the sign for
    // the process to drop it.
    class Bound : public CProcessEvent {
    public:
        explicit Bound(CMessenger* m) : m_(m) {}
        bool IsValid() const override { return m_ != nullptr; }
        void VoidMessenger(CMessenger* m) override
        {
            if (m == m_)
                m_ = nullptr;
        }
        void Execute() override {}

    private:
        CMessenger* m_;
    };
    process->PostProcessEvent(nullptr);
    EXPECT_EQ(process->NextProcessEvent(), nullptr);
    process->VoidMessenger(process.get()); // nothing queued: nothing happens
    Exec a(process.get()), b(process.get());
    // Bound to the other executable, so voiding a must leave it at the front of the queue.
    auto* keep = new Bound(&b);
    process->PostProcessEvent(new Bound(&a));
    process->PostProcessEvent(keep);
    process->VoidMessenger(&a);
    EXPECT_EQ(process->NextProcessEvent(), keep);
    process->DispatchProcessEvent();
    EXPECT_EQ(process->NextProcessEvent(), nullptr);
}

// Only the queue is shared between the threads. The string is written when events run or are
// deleted, and that happens on the main thread after the joins. All 4 x 200 events must arrive, in
// falling order of priority.
TEST_F(CProcessQueue, PostingFromOtherThreadsIsSafe)
{
    std::string ran;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i)
                process->PostProcessEvent(new Note(ran, "x", static_cast<signed char>(i % 7)));
        });
    for (auto& th : threads)
        th.join();
    int count = 0;
    // Starts at the highest signed char value, so the first event passes whatever its priority.
    signed char last = 127;
    while (CProcessEvent* next = process->NextProcessEvent()) {
        EXPECT_LE(next->GetPriority(), last);
        // Read before dispatching, which deletes the event.
        last = next->GetPriority();
        process->DispatchProcessEvent();
        ++count;
    }
    EXPECT_EQ(count, 800);
}

// The exception stops neither the deletion nor the queue: "!~" shows the event was freed, one
// alert reports it, and "b" runs on the next pass.
TEST_F(CProcessQueue, ThrowingEventIsDeletedReportedAndTheLoopGoesOn)
{
    auto* bad = new Note(log, "!");
    bad->then = [] { throw std::runtime_error("event"); };
    process->PostProcessEvent(bad);
    process->PostProcessEvent(new Note(log, "b", -1));
    Pass();
    EXPECT_EQ(log, "!~");
    EXPECT_EQ(alerts.alerts.size(), 1u);
    Pass();
    EXPECT_EQ(log, "!~b~");
}

// Two "~" without letters: both events were freed, and neither was run.
TEST_F(CProcessQueue, QueuedEventsAreDeletedUnrunWithTheProcess)
{
    process->PostProcessEvent(new Note(log, "a"));
    process->PostProcessEvent(new Note(log, "b"));
    process.reset();
    EXPECT_EQ(log, "~~");
}

class CProcessRuns : public ProcessFixture {
protected:
    // Counts the observer passes that follow the process's own in each pass.
    int CountPasses(int& passes)
    {
        // The counter writes to a local variable of the test through a reference, so the returned
        // number is needed to remove the observer before that variable goes away.
        return Native::RunLoop::Main().AddObserver(Native::kCommonRunLoopModes, true, 1, [&] { ++passes; });
    }
};

// The close request comes from a timer, and the next pass, exactly one later, ends the run. The
// stop posts one application-defined event, which the handler receives, and nothing may stay
// behind in the event queue for a later run.
TEST_F(CProcessRuns, NestedExecuteEndsOnTheFirstPassAfterItsExecutableClosedThroughThePostedEvent)
{
    Exec e(process.get());
    e.Open();
    int passes = 0, passesAtClose = -1;
    const int counter = CountPasses(passes);
    std::vector<Native::EventType> sent;
    app->SetEventHandler([&](const Native::Event& ev) { sent.push_back(ev.type); });
    Native::Timer close(0.5, false, [&](Native::Timer&) {
        e.SetClosing(true);
        passesAtClose = passes;
    });
    close.Schedule(Native::kDefaultRunLoopMode);
    const double start = Now();
    e.RunExecute();
    Native::RunLoop::Main().RemoveObserver(counter);
    EXPECT_EQ(passes, passesAtClose + 1);
    EXPECT_TRUE(e.IsClosed());
    EXPECT_DOUBLE_EQ(Now(), start + 0.5);
    EXPECT_EQ(sent, std::vector<Native::EventType>{Native::EventType::ApplicationDefined});
    EXPECT_EQ(app->NextEvent(Native::kAnyEvent, 0, Native::kDefaultRunLoopMode, true), nullptr);
}

// The request at 0.5 arrives while the modal window is up, so the run has to hold it until
// StopModal at 1.0. The end time is therefore start + 1.0, and just one more pass is needed after
// the modal run returns.
TEST_F(CProcessRuns, WhileAModalWindowIsUpTheRunDoesNotStopAndStopsOnTheFirstPassAfter)
{
    Exec e(process.get());
    e.Open();
    Native::Window panel({{0, 0}, {50, 50}});
    int passes = 0, passesAfterModal = -1;
    const int counter = CountPasses(passes);
    Native::Timer close(0.5, false, [&](Native::Timer&) { e.SetClosing(true); });
    Native::Timer endModal(1.0, false, [&](Native::Timer&) { app->StopModal(3); });
    app->SetEventHandler([&](const Native::Event& ev) {
        // The event that ends the run is application-defined too, so only the one marked 42 may
        // start the modal run.
        if (ev.data1 != 42)
            return;
        // Common modes let this timer fire during the modal run; in the default mode alone it
        // would have to wait until that run was over.
        close.Schedule(Native::kCommonRunLoopModes);
        endModal.Schedule(Native::kModalPanelRunLoopMode);
        EXPECT_EQ(app->RunModal(panel), 3);
        EXPECT_TRUE(e.IsOpen()); // passes ran meanwhile, but not the stop
        passesAfterModal = passes;
    });
    app->PostEvent(Native::MakeApplicationDefinedEvent(0, 42), false);
    const double start = Now();
    e.RunExecute();
    Native::RunLoop::Main().RemoveObserver(counter);
    EXPECT_GT(passesAfterModal, 2);
    EXPECT_EQ(passes, passesAfterModal + 1);
    EXPECT_TRUE(e.IsClosed());
    EXPECT_DOUBLE_EQ(Now(), start + 1.0);
}

// Execute is called directly, so no executable is running whose closing could end it. The queue is
// still served, and only the timer's Stop ends the run at 1.0.
TEST_F(CProcessRuns, WithoutARunningExecutableTheObserverNeverStops)
{
    Native::Timer stop(1.0, false, [&](Native::Timer&) { app->Stop(); });
    stop.Schedule(Native::kDefaultRunLoopMode);
    std::string log;
    process->PostProcessEvent(new Note(log, "a"));
    process->PostProcessEvent(new Note(log, "b"));
    const double start = Now();
    EXPECT_TRUE(process->Execute(CFlags<unsigned int>()));
    EXPECT_DOUBLE_EQ(Now(), start + 1.0);
    EXPECT_EQ(log, "a~b~");
}

// With no timer or event left to wait for, the headless application throws. EndlessWait passes
// through RunExecute without an alert, and both the running executable and the application's
// running state are restored on the way out.
TEST_F(CProcessRuns, ARunThatNothingStopsFailsInsteadOfTickingForever)
{
    Exec e(process.get());
    e.Open();
    EXPECT_THROW(e.RunExecute(), Native::EndlessWait);
    EXPECT_TRUE(alerts.alerts.empty());
    EXPECT_EQ(CExecutable::GetRunning(), nullptr);
    EXPECT_FALSE(app->IsRunning());
}

// Unlike the endless wait above, an ordinary exception from a timer is turned into an alert and
// Execute still returns true. The flags passed in are back at 0 afterwards, even though the run
// ended by an exception.
TEST_F(CProcessRuns, ExecuteReportsWhatLeavesTheRunAndAnswersTrue)
{
    Native::Timer bad(0.1, false, [](Native::Timer&) { throw std::logic_error("timer"); });
    bad.Schedule(Native::kDefaultRunLoopMode);
    EXPECT_TRUE(process->Execute(CFlags<unsigned int>(2)));
    EXPECT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(process->GetExecuteFlags().Value(), 0u);
}

// No Execute is active here, so the observer itself must also work in the modal mode. "a" runs
// first by priority, and "b" then ends the run with the answer 1.
TEST_F(CProcessRuns, ObserverServesTheQueueInTheModalRunToo)
{
    Native::Window panel({{0, 0}, {50, 50}});
    std::string log;
    auto* last = new Note(log, "b");
    last->then = [&] { app->StopModal(1); };
    process->PostProcessEvent(new Note(log, "a", 1));
    process->PostProcessEvent(last);
    EXPECT_EQ(app->RunModal(panel), 1);
    EXPECT_EQ(log, "a~b~");
}

// The failing event has the higher priority and runs first. The modal run can return 2 only if it
// survives the exception and reaches "b".
TEST_F(CProcessRuns, ThrowingEventInAModalRunIsReportedAndTheRunGoesOn)
{
    Native::Window panel({{0, 0}, {50, 50}});
    std::string log;
    auto* bad = new Note(log, "!", 1);
    bad->then = [] { throw std::runtime_error("in the modal run"); };
    auto* last = new Note(log, "b");
    last->then = [&] { app->StopModal(2); };
    process->PostProcessEvent(bad);
    process->PostProcessEvent(last);
    EXPECT_EQ(app->RunModal(panel), 2);
    EXPECT_EQ(log, "!~b~");
    EXPECT_EQ(alerts.alerts.size(), 1u);
}

// Stands in for the window under the mouse, covering 100 to 300 in both native directions, and
// records every move it is sent.
class Hovered : public CProcessMouseWindow {
public:
    Native::Rect OSWindowFrame() const override { return frame; }
    void SynthesizedMouseMove(const CMouseState& state) override { moves.push_back(state.GetPosition()); }
    Native::Rect frame{{100, 100}, {200, 200}};
    std::vector<CPointD> moves;
};

// Three moves are expected: the first at 150, the one to 160, and the return to 160 after leaving
// the window. The repeat and the point outside add none, the step made while tracking counts as
// one idle call instead, and the quiet run adds nothing.
TEST_F(CProcessRuns, SynthesisedMovesFollowTheMouseOnce)
{
    Hovered window;
    CProcess::Hooks& hooks = CProcess::GetHooks();
    // The framework's own hooks come back for the tests after this one.
    const CProcess::Hooks saved = hooks;
    hooks.mouseWindow = [&]() -> CProcessMouseWindow* { return &window; };
    bool tracking = false;
    int idles = 0;
    hooks.trackerActive = [&] { return tracking; };
    hooks.trackerIdle = [&](const CSystemTime&) { ++idles; };
    auto move = [&](double x, double y) {
        app->SetMouseLocation({x, y});
        CProcess::ObserverPass();
    };
    move(150, 150);
    move(150, 150); // no motion, no call
    move(160, 150);
    move(50, 50); // outside: forgets the location
    move(160, 150); // so re-entering at the same point is a call
    tracking = true;
    move(170, 150);
    tracking = false;
    // A quiet Execute still serves the queue, but synthesises nothing.
    std::string log;
    auto* quiet = new Note(log, "q");
    quiet->then = [&] {
        // A new point inside the window, which would give a fourth move if the quiet flag were
        // ignored.
        app->SetMouseLocation({180, 150});
        // The timer may be local because Execute returns only after it has fired.
        Native::Timer stop(0.1, false, [&](Native::Timer&) { app->Stop(); });
        stop.Schedule(Native::kDefaultRunLoopMode);
        process->Execute(CFlags<unsigned int>(CProcess::kExecuteQuiet));
    };
    process->PostProcessEvent(quiet);
    CProcess::ObserverPass();
    // The hooks capture local variables by reference, so they are put back while those still
    // exist, and ahead of the ASSERT below, which can leave the test early.
    hooks = saved;
    EXPECT_EQ(log, "q~");
    ASSERT_EQ(window.moves.size(), 3u);
    EXPECT_EQ(idles, 1);
    // Global framework coordinates: y flipped on the 900-point screen.
    EXPECT_DOUBLE_EQ(window.moves[0].h, 150);
    EXPECT_DOUBLE_EQ(window.moves[0].v, 750);
}

} // namespace
