/*
 * Drives the headless application and its main run loop through plain, nested and modal runs.
 * Events enter a queue through PostEvent or ReceiveEvent, come out through NextEvent or a run, and
 * reach a window's handler or the application's through SendEvent. Loop time is compared exactly
 * with timers and deadlines, so the headless clock has to land on those moments instead of
 * following real time. Handlers capture locals of their test by reference and are valid only while
 * it runs.
 */
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"

namespace {

using namespace Native;

// The number travels in data1, which the handlers read back to tell the events apart.
EventRef Defined(long data)
{
    return MakeApplicationDefinedEvent(0, data);
}

// Builds key events too, for which only the type and window matter. The location is relative to
// the window when one is given, and a screen position when the window number is 0.
Event Mouse(EventType type, double x, double y, int window = 0, int button = 0)
{
    Event e;
    e.type = type;
    e.location = {x, y};
    e.windowNumber = window;
    e.buttonNumber = button;
    return e;
}

class NativeApplication : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default handler records application-defined events only. Tests that need to act on
        // an event or see other types replace it.
        app.SetEventHandler([this](const Event& e) {
            if (e.type == EventType::ApplicationDefined)
                trace += std::to_string(e.data1);
        });
    }
    Application& app = Application::UseHeadless();
    RunLoop& loop = RunLoop::Main();
    std::string trace;
};

TEST_F(NativeApplication, StopEndsTheInnermostRunAfterItsCurrentEvent)
{
    app.SetEventHandler([&](const Event& e) {
        trace += std::to_string(e.data1);
        if (e.data1 == 1) {
            app.PostEvent(Defined(2), false);
            app.PostEvent(Defined(3), false);
            // Event 1 queues 2 and 3 and starts the inner run. That run takes 2, whose Stop ends
            // it alone, and the bar marks the return. The second Stop then ends the outer run
            // before it can take 3, which gives 12|.
            app.Run(); // nested
            trace += "|";
            app.Stop();
        }
        if (e.data1 == 2)
            app.Stop();
    });
    app.PostEvent(Defined(1), false);
    app.Run();
    EXPECT_EQ(trace, "12|");
    // The outer run left 3 queued.
    EXPECT_EQ(app.NextEvent(kAnyEvent, 0, kDefaultRunLoopMode, true)->data1, 3);
}

TEST_F(NativeApplication, StopFromATimerIsNotLost)
{
    // No event is queued, so the run is waiting when the timer fires. Stop has to end that wait
    // even though no event arrives to wake it.
    Timer t(0.5, false, [&](Timer&) { app.Stop(); });
    t.Schedule(kDefaultRunLoopMode);
    const double start = loop.Now();
    app.Run();
    EXPECT_DOUBLE_EQ(loop.Now(), start + 0.5);
    EXPECT_FALSE(app.IsRunning());
}

TEST_F(NativeApplication, StopFromAnObserverEndsTheRunOnThatPass)
{
    // The repeating timer does nothing itself; it keeps the run loop turning so that the observer
    // gets its three passes.
    Timer t(1.0, true, [](Timer&) {});
    t.Schedule(kDefaultRunLoopMode);
    int passes = 0;
    const int id = loop.AddObserver(kCommonRunLoopModes, true, 0, [&] {
        if (++passes == 3)
            app.Stop();
    });
    app.Run();
    // The observer refers to the local passes, so it must be gone before the test returns.
    loop.RemoveObserver(id);
    EXPECT_EQ(passes, 3);
}

TEST_F(NativeApplication, ModalRunAnswersItsCodeAndNamesItsWindow)
{
    Window panel({{10, 10}, {100, 80}});
    Window* seen = nullptr;
    app.SetEventHandler([&](const Event&) {
        // Read inside the handler, because ModalWindow is null again once the run has ended. The
        // event names no window, so it comes to the application's handler even during a modal run.
        seen = app.ModalWindow();
        app.StopModal(7);
    });
    app.PostEvent(Defined(0), false);
    EXPECT_EQ(app.RunModal(panel), 7);
    EXPECT_EQ(seen, &panel);
    EXPECT_EQ(app.ModalWindow(), nullptr);
    EXPECT_TRUE(panel.IsVisible());
}

TEST_F(NativeApplication, ModalWindowClosedDuringItsRunIsForgotten)
{
    auto panel = std::make_unique<Window>(Rect{{10, 10}, {100, 80}});
    app.SetEventHandler([&](const Event& e) {
        if (e.data1 == 1) {
            // The window dies while RunModal is still on the stack with a reference to it. Event 2
            // then shows that the run goes on without the window and can still be ended with a
            // code.
            panel.reset();
            app.PostEvent(Defined(2), false);
        } else {
            EXPECT_EQ(app.ModalWindow(), nullptr);
            app.StopModal(5);
        }
    });
    app.PostEvent(Defined(1), false);
    EXPECT_EQ(app.RunModal(*panel), 5);
}

// The clicks go nowhere; the keys go to the modal window, as a desktop toolkit's grab
// sends them (the display may give another window the keyboard while one window goes
// and the next comes), where they were dropped.
TEST_F(NativeApplication, ModalRunDropsClicksForOtherWindowsAndSendsTheirKeysToTheModalWindow)
{
    Window panel({{10, 10}, {100, 80}});
    Window other({{200, 10}, {100, 80}});
    std::vector<EventType> toOther, toPanel;
    other.SetEventHandler([&](const Event& e) { toOther.push_back(e.type); });
    panel.SetEventHandler([&](const Event& e) {
        toPanel.push_back(e.type);
        if (e.type == EventType::KeyUp)
            app.StopModal(1);
    });
    // All five events are queued before the modal run starts, so the choice of what to drop or
    // redirect cannot rest on a modal window at the time of arrival. Of these three, the click is
    // dropped, the motion still reaches the other window and the key goes to the panel.
    for (EventType t : {EventType::LeftMouseDown, EventType::MouseMoved, EventType::KeyDown})
        app.ReceiveEvent(Mouse(t, 5, 5, other.Number()));
    app.ReceiveEvent(Mouse(EventType::LeftMouseDown, 5, 5, panel.Number()));
    // Queued last, since its handler ends the run and events after it would stay in the queue.
    app.ReceiveEvent(Mouse(EventType::KeyUp, 0, 0, panel.Number()));
    app.RunModal(panel);
    EXPECT_EQ(toOther, std::vector<EventType>{EventType::MouseMoved});
    EXPECT_EQ(toPanel, (std::vector<EventType>{EventType::KeyDown, EventType::LeftMouseDown, EventType::KeyUp}));
}

// Keys typed ahead, as in a desktop toolkit's event queue: three Escapes typed into an
// alert, whose first answers it (and the alert goes), and a Return typed into a toolkit
// dialog that had answered: the second Escape goes to the window running modally next,
// and what is left, with no modal run, to the key window, where the keys for the gone
// alert were dropped and the next modal run waited for ever.
TEST_F(NativeApplication, KeysTypedAheadGoToTheWindowThatTakesTheKeysNow)
{
    std::vector<std::string> got;
    const auto key = [](unsigned short code, int window) {
        Event e;
        e.type = EventType::KeyDown;
        e.keyCode = code;
        e.windowNumber = window;
        return e;
    };
    // Gives a window a handler that logs its name and key code, then ends the modal run with the
    // given code; 0 leaves the run alone. The name and code are captured by value because the
    // handler outlives this call, while got is shared so that the order across windows shows.
    const auto taking = [&](Window& w, const std::string& name, int code) {
        w.SetEventHandler([&got, name, code, this](const Event& e) {
            if (e.type != EventType::KeyDown)
                return;
            got.push_back(name + " " + std::to_string(e.keyCode));
            if (code)
                app.StopModal(code);
        });
    };
    Window dialog({{10, 10}, {300, 200}}), panel({{40, 40}, {200, 100}});
    auto alert = std::make_unique<Window>(Rect{{60, 60}, {200, 100}});
    taking(dialog, "dialog", 0);
    taking(panel, "panel", 2);
    taking(*alert, "alert", 1);
    for (int i = 0; i < 3; ++i)
        app.ReceiveEvent(key(53, alert->Number()));
    app.ReceiveEvent(key(36, kWindowGone));
    // The first Escape ends this run with 1 and leaves two more queued under the alert's number.
    EXPECT_EQ(app.RunModal(*alert), 1);
    // Destroyed before the next run, so that the remaining Escapes name a window that no longer
    // exists.
    alert.reset();
    EXPECT_EQ(app.RunModal(panel), 2);
    dialog.MakeKeyWindow();
    // Drains the last Escape and the Return with no modal run in progress. The time 0 means not
    // waiting, so the loop ends as soon as the queue is empty.
    while (EventRef e = app.NextEvent(kAnyEvent, 0, kDefaultRunLoopMode, true))
        app.SendEvent(e);
    EXPECT_EQ(got, (std::vector<std::string>{"alert 53", "panel 53", "dialog 53", "dialog 36"}));
}

TEST_F(NativeApplication, DiscardRemovesEveryQueuedEventOfTheMask)
{
    app.ReceiveEvent(Mouse(EventType::LeftMouseDragged, 1, 1));
    app.PostEvent(Defined(1), false);
    app.ReceiveEvent(Mouse(EventType::LeftMouseDragged, 2, 2));
    app.ReceiveEvent(Mouse(EventType::MouseMoved, 3, 3));
    // The drags were received on either side of the posted event, so discarding has to look past
    // events that do not match and leave them in order.
    app.DiscardEvents(MaskOf(EventType::LeftMouseDragged));
    EXPECT_EQ(app.NextEvent(kAnyEvent, 0, kDefaultRunLoopMode, true)->type, EventType::ApplicationDefined);
    EXPECT_EQ(app.NextEvent(kAnyEvent, 0, kDefaultRunLoopMode, true)->type, EventType::MouseMoved);
    EXPECT_EQ(app.NextEvent(kAnyEvent, 0, kDefaultRunLoopMode, true), nullptr);
}

TEST_F(NativeApplication, PostAtHeadGoesBeforeTheQueue)
{
    app.PostEvent(Defined(1), false);
    app.PostEvent(Defined(2), false);
    // True puts the event at the head, so the queue 1, 2 becomes 3, 1, 2.
    app.PostEvent(Defined(3), true);
    for (int i = 0; i < 3; ++i)
        app.SendEvent(app.NextEvent(kAnyEvent, 0, kDefaultRunLoopMode, true));
    EXPECT_EQ(trace, "312");
}

TEST_F(NativeApplication, NextEventHonoursMaskDequeueAndDeadline)
{
    app.ReceiveEvent(Mouse(EventType::MouseMoved, 1, 1));
    app.ReceiveEvent(Mouse(EventType::LeftMouseUp, 1, 1));
    const double start = loop.Now();
    // The motion event is ahead in the queue; the mask passes over it without removing it. With
    // false the match stays queued, so the next call gets the same event object.
    EventRef peeked = app.NextEvent(MaskOf(EventType::LeftMouseUp), start, kEventTrackingRunLoopMode, false);
    ASSERT_TRUE(peeked);
    EXPECT_EQ(peeked->type, EventType::LeftMouseUp);
    EXPECT_EQ(app.CurrentEvent(), nullptr); // peeking is not taking
    EventRef taken = app.NextEvent(MaskOf(EventType::LeftMouseUp), start, kEventTrackingRunLoopMode, true);
    EXPECT_EQ(taken, peeked);
    EXPECT_EQ(app.CurrentEvent(), taken);
    // Nothing else matches: the wait lasts until the deadline, the moved event stays.
    EXPECT_EQ(app.NextEvent(MaskOf(EventType::KeyDown), start + 0.03, kEventTrackingRunLoopMode, true), nullptr);
    EXPECT_DOUBLE_EQ(loop.Now(), start + 0.03);
    EXPECT_EQ(app.NextEvent(kAnyEvent, 0, kDefaultRunLoopMode, true)->type, EventType::MouseMoved);
}

TEST_F(NativeApplication, NextEventReturnsWhatATimerPosts)
{
    // Scheduled in the mode that NextEvent waits in, so it fires during the wait. The posted event
    // ends the wait at 0.2, long before the deadline of 5.
    Timer t(0.2, false, [&](Timer&) { app.PostEvent(Defined(9), false); });
    t.Schedule(kEventTrackingRunLoopMode);
    const double start = loop.Now();
    EventRef e = app.NextEvent(kAnyEvent, start + 5, kEventTrackingRunLoopMode, true);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->data1, 9);
    EXPECT_DOUBLE_EQ(loop.Now(), start + 0.2);
}

TEST_F(NativeApplication, PostingFromOtherThreadsLosesNothing)
{
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // The number holds both the thread and its count: 1203 is thread 2, event 203. The
            // thread number is captured by value because the loop variable changes while the
            // threads run.
            for (int i = 0; i < kEach; ++i)
                app.PostEvent(Defined(t * kEach + i), false);
        });
    // All posting is over before the queue is drained, so an empty answer below really means the
    // end.
    for (auto& th : threads)
        th.join();
    // Starts at -1 so that event 0 of each thread counts as later than nothing.
    std::vector<int> last(kThreads, -1);
    int count = 0;
    while (EventRef e = app.NextEvent(kAnyEvent, 0, kDefaultRunLoopMode, true)) {
        const int t = int(e->data1) / kEach, i = int(e->data1) % kEach;
        EXPECT_GT(i, last[t]); // each thread's events keep their order
        last[t] = i;
        ++count;
    }
    EXPECT_EQ(count, kThreads * kEach);
}

TEST_F(NativeApplication, EventsKeepThePointerAndButtonState)
{
    Window w({{100, 200}, {300, 200}});
    // One event and the state expected after it. The buttons are bits: 1 left, 2 right, 4 for
    // button 2.
    struct Step {
        Event event;
        Point mouse;
        unsigned buttons;
    } steps[] = {
        {Mouse(EventType::MouseMoved, 10, 20, w.Number()), {110, 220}, 0},
        {Mouse(EventType::LeftMouseDown, 10, 20, w.Number(), 0), {110, 220}, 1},
        {Mouse(EventType::RightMouseDown, 11, 20, w.Number(), 1), {111, 220}, 3},
        {Mouse(EventType::OtherMouseDown, 500, 400, 0, 2), {500, 400}, 7},
        {Mouse(EventType::LeftMouseUp, 500, 400, 0, 0), {500, 400}, 6},
        {Mouse(EventType::KeyDown, 0, 0, w.Number()), {500, 400}, 6},
        {Mouse(EventType::OtherMouseUp, 1, 2, 0, 2), {1, 2}, 2},
    };
    // The steps build on each other. Window positions are added to the frame's origin, 100 + 10
    // and 200 + 20; the key event leaves the pointer where it was. The buttons go 1, 3, 7, then 6
    // when the left is released, and 2 at the end because the right is still held.
    for (const Step& s : steps) {
        app.ReceiveEvent(s.event);
        EXPECT_DOUBLE_EQ(app.MouseLocation().x, s.mouse.x) << int(s.event.type);
        EXPECT_DOUBLE_EQ(app.MouseLocation().y, s.mouse.y) << int(s.event.type);
        EXPECT_EQ(app.PressedMouseButtons(), s.buttons) << int(s.event.type);
    }
}

TEST_F(NativeApplication, KeyEventsKeepTheKeyMap)
{
    Event e;
    e.type = EventType::KeyDown;
    e.keyCode = 6; // z
    app.ReceiveEvent(e);
    // A modifier key sends the same event type for press and release. The flags tell which it is:
    // Command counts as down here, and as up when the event is repeated below with no modifiers.
    e.type = EventType::FlagsChanged;
    e.keyCode = 55; // Command
    e.modifiers = kCommandKey;
    app.ReceiveEvent(e);
    EXPECT_TRUE(app.IsKeyDown(6));
    EXPECT_TRUE(app.IsKeyDown(55));
    EXPECT_EQ(app.KeyMap()[6], 1u << 7); // 55 is bit 7 of byte 6
    EXPECT_EQ(app.KeyMap()[0], 1u << 6);
    EXPECT_EQ(app.ModifierFlags(), unsigned(kCommandKey));
    e.modifiers = 0;
    app.ReceiveEvent(e);
    e.type = EventType::KeyUp;
    e.keyCode = 6;
    app.ReceiveEvent(e);
    EXPECT_FALSE(app.IsKeyDown(6));
    EXPECT_FALSE(app.IsKeyDown(55));
    EXPECT_FALSE(app.IsKeyDown(200));
}

TEST_F(NativeApplication, QueuedMotionMerges)
{
    Event a = Mouse(EventType::LeftMouseDragged, 1, 1, 0);
    a.deltaX = 1;
    Event b = Mouse(EventType::LeftMouseDragged, 3, 4, 0);
    b.deltaX = 2;
    Event c = Mouse(EventType::MouseMoved, 5, 5, 0);
    app.ReceiveEvent(a);
    app.ReceiveEvent(b);
    app.ReceiveEvent(c);
    // The two drags arrive as one, with the later position and the sum of the deltas, 1 + 2. The
    // motion after them has another type and stays separate.
    EventRef first = app.NextEvent(kAnyEvent, 0, kDefaultRunLoopMode, true);
    EXPECT_EQ(first->type, EventType::LeftMouseDragged);
    EXPECT_DOUBLE_EQ(first->location.x, 3);
    EXPECT_DOUBLE_EQ(first->deltaX, 3);
    EXPECT_EQ(app.NextEvent(kAnyEvent, 0, kDefaultRunLoopMode, true)->type, EventType::MouseMoved);
    EXPECT_EQ(app.NextEvent(kAnyEvent, 0, kDefaultRunLoopMode, true), nullptr);
}

TEST_F(NativeApplication, EventsGoToTheirWindowsHandler)
{
    Window w({{0, 0}, {10, 10}});
    int toWindow = 0;
    w.SetEventHandler([&](const Event&) { ++toWindow; });
    // Types are written without a separator, so 115 reads as 1 for the mouse press and 15 for the
    // application-defined event.
    app.SetEventHandler([&](const Event& e) { trace += std::to_string(int(e.type)); });
    app.SendEvent(std::make_shared<Event>(Mouse(EventType::LeftMouseDown, 1, 1, w.Number())));
    app.SendEvent(std::make_shared<Event>(Mouse(EventType::LeftMouseDown, 1, 1, 999)));
    app.SendEvent(Defined(4));
    EXPECT_EQ(toWindow, 1);
    EXPECT_EQ(trace, "115"); // the unknown window's click, then the application's own event
}

} // namespace
