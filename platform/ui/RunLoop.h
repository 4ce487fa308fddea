#pragma once
// The main thread's run loop: glib's default main context iterated by hand
// (prepare, query, the before-waiting observers when the poll would block, poll,
// check, dispatch), with timers on the loop's own clock and three modes. Passes
// nest: a callback may run the loop again.
#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Native {

class Timer;

enum RunLoopMode : unsigned {
    kDefaultRunLoopMode = 1,
    kModalPanelRunLoopMode = 2,
    kEventTrackingRunLoopMode = 4,
    kCommonRunLoopModes = 7,
};

inline constexpr double kDistantFuture = std::numeric_limits<double>::infinity();

// Thrown by a headless pass that would have to wait while nothing (no timer, no
// deadline, no wake-up) can end the wait, or would move the virtual clock past a day
// from its start (only repeating timers keep such a loop going). Its text says why,
// in the user's words, when the loop was told (SetEndlessWaitReason).
struct EndlessWait : std::exception {
    EndlessWait() = default;
    explicit EndlessWait(std::string why) : why_(std::move(why)) {}
    const char* what() const noexcept override
    {
        return why_.empty() ? "run loop: a wait that nothing can end" : why_.c_str();
    }

private:
    std::string why_;
};

class RunLoop {
public:
    using Callback = std::function<void()>;

    static RunLoop& Main();

    // Seconds on the loop's clock: the system's uptime, or the virtual clock.
    double Now() const;
    // A virtual clock moves only through the loop (to the next timer or deadline when
    // it would wait) or through AdvanceClock; the poll never blocks.
    void UseVirtualClock(double start);
    void UseRealClock();
    bool HasVirtualClock() const { return virtual_; }
    void AdvanceClock(double seconds);

    // A before-waiting observer in the given modes; lower orders run first, equals in
    // the order they were added. A one-shot observer is removed after its first call.
    int AddObserver(unsigned modes, bool repeats, int order, Callback callback);
    void RemoveObserver(int id);

    // Makes the next or current wait end at once. Safe from any thread.
    void WakeUp();

    // What an endless wait says from now on: the reason's answer at the moment of the
    // throw (empty for the plain text). The event player tells it why its script
    // leaves nothing to end the wait.
    void SetEndlessWaitReason(std::function<std::string()> reason);

    // One pass in the mode: due timers, then glib's sources, waiting at most until the
    // deadline (the loop's clock); a deadline already past makes a pass that never
    // waits and runs no observer.
    void RunOnce(RunLoopMode mode, double deadline);
    // The mode of the innermost pass; 0 outside any.
    unsigned CurrentMode() const { return modes_.empty() ? 0 : modes_.back(); }
    // The earliest fire time of a timer in the mode; infinity when none.
    double NextTimerDate(unsigned mode) const;

private:
    friend class Timer;
    struct Observer {
        int id;
        unsigned modes;
        bool repeats;
        int order;
        Callback callback;
    };

    RunLoop();
    void AddTimer(Timer* timer);
    void RemoveTimer(Timer* timer);
    void FireDueTimers(unsigned mode);
    void RunObservers(unsigned mode);

    bool virtual_ = false;
    double virtualNow_ = 0;
    double virtualLimit_ = 0;
    std::function<std::string()> endlessWaitReason_;
    std::atomic<bool> woken_{false};
    int nextObserverId_ = 1;
    std::vector<std::shared_ptr<Observer>> observers_;
    std::vector<Timer*> timers_;
    std::vector<unsigned> modes_;
};

} // namespace Native
