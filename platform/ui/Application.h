#pragma once
// The shared application object: the event queue, nested and modal runs over the
// main run loop, the current event, and the live pointer and key state that the
// back end's events keep. Main thread only, except PostEvent and WakeUp.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/ui/Event.h"
#include "platform/ui/RunLoop.h"

namespace Native {

class Backend;
class Window;

class Application {
public:
    // Made on first use with the back end the setting asks for (ORTHELION_DISPLAY
    // "headless" or "desktop"); desktop falls back to headless when no display opens.
    // The event script the environment names starts playing then; ORTHELION_BACKING_SCALE
    // "2" gives a headless run screens of backing scale 2.
    static Application& Shared();
    // The application if it has been made, else null.
    static Application* Existing();
    // Makes the application on the headless back end (tests), or resets the headless
    // state of an existing one: empty queue, no windows, state cleared, clock at start.
    static Application& UseHeadless();

    Backend& GetBackend() { return *backend_; }
    bool IsHeadless() const;

    // Runs until Stop: each event taken from the queue is sent; runs nest.
    void Run();
    // Ends the innermost run once its current event has been sent; wakes the loop so
    // that a stop from a timer or an observer is not lost.
    void Stop();
    bool IsRunning() const { return !runs_.empty(); }
    // Runs the window modally in the modal-panel mode until StopModal; answers the code.
    // Mouse events for other windows are dropped meanwhile, and their keys go to the
    // modal window, unless the window works when modal or its input gate lets them through.
    int RunModal(Window& window);
    void StopModal(int code);
    Window* ModalWindow() const;
    // Whether the innermost modal run, one of another window (an alert over this one),
    // keeps the user's input from the window: its clicks are dropped meanwhile, its keys
    // go to the modal window.
    bool InputHeldFrom(const Window& window) const;
    // The window whose modal run, the innermost run, holds the user's input; null when
    // the innermost run is not modal.
    Window* InputHolder() const;
    // Whether the innermost modal run drops the keys typed into the window (its gate
    // asked): the window could take the keyboard but not use it.
    bool KeysHeldFrom(const Window& window) const;

    // Queues the event at the head or the tail; safe from any thread.
    void PostEvent(EventRef event, bool atHead);
    // The last event taken from the queue with dequeue set; null before any.
    EventRef CurrentEvent() const { return current_; }
    // The first queued event in the mask, running the loop in the mode until one comes
    // or the deadline (the loop's clock) passes, or the innermost run is stopped; a
    // deadline already past makes one non-blocking pass. Null when none came.
    EventRef NextEvent(EventMask mask, double deadline, RunLoopMode mode, bool dequeue);
    // Whether any event waits in the queue; safe from any thread.
    bool HasQueuedEvents() const;
    // Removes every queued event in the mask.
    void DiscardEvents(EventMask mask);
    // Hands the event to its window's handler, or to the application's handler; the
    // application's delegate hears of it first, whether a modal run then drops it or not.
    // A key typed ahead goes to the window that takes the keys now, as does one typed
    // into a window the modal run holds back.
    void SendEvent(const EventRef& event);
    // Whether the event is a key (a key-down, key-up or change of modifiers) typed ahead:
    // its window has gone since (closed by the key before it), or it was typed into a
    // toolkit dialog that had answered (kWindowGone). As in a desktop toolkit's event queue it
    // belongs to what comes next: the modal window or the key window, or the panel that
    // asks now.
    bool IsTypedAhead(const Event& event) const;
    using EventHandler = std::function<void(const Event&)>;
    void SetEventHandler(EventHandler handler) { handler_ = std::move(handler); }

    // An event from the outside world (the back end, or a test standing in for it):
    // updates the live state, merges with a queued motion of the same kind, and queues.
    void ReceiveEvent(Event event);

    // Live state: the pointer in screen coordinates (origin bottom left, y up), the
    // buttons held (bit n for button n), the modifier flags and the 128 virtual keys.
    Point MouseLocation() const;
    // Where the events last put the pointer (the headless back end's pointer).
    void SetMouseLocation(Point p) { mouse_ = p; }
    unsigned PressedMouseButtons() const { return buttons_; }
    unsigned ModifierFlags() const { return modifiers_; }
    bool IsKeyDown(unsigned virtualKey) const;
    // The key map as 16 bytes: key k is bit (k & 7) of byte (k >> 3).
    std::array<std::uint8_t, 16> KeyMap() const;

    // Whether queued motion merges with the next motion of its kind (on at first).
    bool IsMouseCoalescingEnabled() const { return coalescing_; }
    void SetMouseCoalescingEnabled(bool on) { coalescing_ = on; }

    // Whether the application is the front (active) one.
    bool IsActive() const { return active_; }
    void SetActive(bool active) { active_ = active; }

    // Visible windows display what is marked before every wait of the loop, after the
    // other observers.
    static constexpr int kDisplayObserverOrder = 2000000;
    // Windows by number; windows register themselves.
    Window* WindowWithNumber(int number) const;
    const std::vector<Window*>& Windows() const { return windows_; }
    // The window taking the keyboard, and the one it works for; null when none.
    Window* KeyWindow() const { return keyWindow_; }
    Window* MainWindow() const { return mainWindow_; }

    ~Application();

private:
    friend class Window;
    struct RunRecord {
        bool modal = false;
        bool stopped = false;
        Window* window = nullptr;
        int code = 0;
    };

    explicit Application(std::unique_ptr<Backend> backend);
    static std::unique_ptr<Application>& Instance();
    void Reset();
    EventRef TakeMatching(EventMask mask, bool dequeue);
    bool DroppedByModal(const Event& event) const;
    void UpdateLiveState(const Event& event);

    std::unique_ptr<Backend> backend_;
    mutable std::mutex queueLock_;
    std::deque<EventRef> queue_;
    EventRef current_;
    std::vector<RunRecord*> runs_;
    EventHandler handler_;
    std::vector<Window*> windows_;
    Window* keyWindow_ = nullptr;
    Window* mainWindow_ = nullptr;
    Point mouse_;
    unsigned buttons_ = 0;
    unsigned modifiers_ = 0;
    std::array<std::uint8_t, 16> keys_{};
    bool active_ = true;
    bool coalescing_ = true;
    int displayObserver_ = 0;
};

} // namespace Native
