/*
 * Runs one pass at a time over glib's default context, the timers and the before-waiting
 * observers. RunOnce asks glib what is ready, takes the nearer of the deadline and the next timer
 * as its target, and runs the observers only if it would wait. It then polls, or moves the virtual
 * clock to the target, lets glib dispatch, and fires due timers last. Callbacks may start nested
 * passes, so the lists they can change are copied before being walked.
 */
#include "platform/ui/RunLoop.h"

#include <glib.h>

#include <algorithm>
#include <cmath>

#include "platform/system/Clock.h"
#include "platform/ui/Timer.h"

namespace Native {

namespace {

// Pops the mode also when a callback or an endless wait throws, so CurrentMode falls back to the
// outer pass.
struct ModeScope {
    std::vector<unsigned>& modes;
    ModeScope(std::vector<unsigned>& m, unsigned mode) : modes(m) { modes.push_back(mode); }
    ~ModeScope() { modes.pop_back(); }
};

// Holds glib's default context for one pass; the main thread may hold it more than once.
struct ContextScope {
    GMainContext* context;
    // Acquiring fails while another thread owns the context; releasing is then not ours to do.
    bool acquired;
    explicit ContextScope(GMainContext* c) : context(c), acquired(g_main_context_acquire(c)) {}
    ~ContextScope()
    {
        if (acquired)
            g_main_context_release(context);
    }
};

} // namespace

RunLoop& RunLoop::Main()
{
    // Never destroyed: objects with static lifetimes (the application) leave it last.
    static RunLoop* loop = new RunLoop;
    return *loop;
}

RunLoop::RunLoop() = default;

double RunLoop::Now() const
{
    return virtual_ ? virtualNow_ : UptimeSeconds();
}

namespace {
constexpr double kVirtualDay = 86400;
}

void RunLoop::UseVirtualClock(double start)
{
    virtual_ = true;
    virtualNow_ = start;
    // The limit bounds the clock's own jumps: a start of 100 lets them reach 86500.
    virtualLimit_ = start + kVirtualDay;
}

void RunLoop::UseRealClock()
{
    virtual_ = false;
}

void RunLoop::AdvanceClock(double seconds)
{
    if (!virtual_ || !(seconds > 0))
        return;
    virtualNow_ += seconds;
    // The limit moves along, so time advanced by hand does not use up the day allowed for waits.
    virtualLimit_ += seconds;
}

void RunLoop::SetEndlessWaitReason(std::function<std::string()> reason)
{
    endlessWaitReason_ = std::move(reason);
}

int RunLoop::AddObserver(unsigned modes, bool repeats, int order, Callback callback)
{
    auto observer = std::make_shared<Observer>(Observer{nextObserverId_++, modes, repeats, order, std::move(callback)});
    // Kept sorted by order; equal orders keep the order they were added in.
    auto at = std::upper_bound(observers_.begin(), observers_.end(), order,
                               [](int o, const std::shared_ptr<Observer>& e) { return o < e->order; });
    observers_.insert(at, observer);
    return observer->id;
}

void RunLoop::RemoveObserver(int id)
{
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [id](const std::shared_ptr<Observer>& o) { return o->id == id; }),
                     observers_.end());
}

void RunLoop::WakeUp()
{
    woken_.store(true);
    g_main_context_wakeup(g_main_context_default());
}

void RunLoop::AddTimer(Timer* timer)
{
    if (std::find(timers_.begin(), timers_.end(), timer) == timers_.end())
        timers_.push_back(timer);
}

void RunLoop::RemoveTimer(Timer* timer)
{
    // The list holds bare pointers, so a timer has to be taken out before it is destroyed.
    timers_.erase(std::remove(timers_.begin(), timers_.end(), timer), timers_.end());
}

double RunLoop::NextTimerDate(unsigned mode) const
{
    double next = kDistantFuture;
    for (const Timer* t : timers_)
        if (t->modes_ & mode)
            next = std::min(next, t->fireDate_);
    return next;
}

void RunLoop::FireDueTimers(unsigned mode)
{
    // Read once for the whole batch, so time spent in callbacks makes no further timers due in
    // this pass.
    const double now = Now();
    std::vector<Timer*> due;
    for (Timer* t : timers_)
        if ((t->modes_ & mode) && t->fireDate_ <= now)
            due.push_back(t);
    std::stable_sort(due.begin(), due.end(),
                     [](const Timer* a, const Timer* b) { return a->fireDate_ < b->fireDate_; });
    for (Timer* t : due) {
        // An earlier callback may have stopped or destroyed this timer.
        if (std::find(timers_.begin(), timers_.end(), t) == timers_.end() || !(t->modes_ & mode) || t->fireDate_ > now)
            continue;
        t->FireAt(now);
    }
}

void RunLoop::RunObservers(unsigned mode)
{
    // A snapshot: observers may add or remove observers while they run.
    std::vector<std::shared_ptr<Observer>> due;
    for (const auto& o : observers_)
        if (o->modes & mode)
            due.push_back(o);
    for (const auto& o : due) {
        if (std::find(observers_.begin(), observers_.end(), o) == observers_.end())
            continue;
        // Removed before the call, so a nested pass cannot run a one-shot observer again. The
        // snapshot's shared pointer keeps the callback alive meanwhile.
        if (!o->repeats)
            RemoveObserver(o->id);
        o->callback();
    }
}

void RunLoop::RunOnce(RunLoopMode mode, double deadline)
{
    ModeScope modeScope(modes_, mode);
    GMainContext* context = g_main_context_default();
    ContextScope contextScope(context);

    gint maxPriority = 0;
    const bool ready = g_main_context_prepare(context, &maxPriority);
    std::vector<GPollFD> fds(8);
    gint glibTimeout = -1;
    gint count;
    // The query returns how many records it needs; the array grows until they all fit.
    while ((count = g_main_context_query(context, maxPriority, &glibTimeout, fds.data(), gint(fds.size())))
           > gint(fds.size()))
        fds.resize(std::size_t(count));

    double now = Now();
    double target = std::min(deadline, NextTimerDate(mode));
    // The exchange stands first, so a wake-up is used up by this pass even when something else
    // already keeps it from waiting.
    bool blocks = !woken_.exchange(false) && !ready && glibTimeout != 0 && target > now;
    if (blocks) {
        RunObservers(mode);
        // Observers take time and may add timers or call WakeUp, so clock, target and flag are all
        // read again before the wait.
        now = Now();
        target = std::min(deadline, NextTimerDate(mode));
        blocks = !woken_.exchange(false) && target > now;
    }

    gint waitMs = 0;
    if (blocks) {
        if (virtual_) {
            if (std::isinf(target) || target > virtualLimit_)
                throw EndlessWait(endlessWaitReason_ ? endlessWaitReason_() : std::string());
            // Jumps straight to the target and leaves waitMs at 0: a timer 5 seconds off fires in
            // this pass without real waiting.
            virtualNow_ = target;
        } else if (std::isinf(target)) {
            // With no target only glib's timeout bounds the wait; -1 waits until a source or a
            // wake-up ends it.
            waitMs = glibTimeout;
        } else {
            // Rounded up so that the poll does not end just short of the target: 0.4 ms waits 1,
            // where cutting it to 0 would spin through passes. The cap keeps the number within a
            // gint.
            const double ms = std::ceil((target - now) * 1000.0);
            waitMs = ms > 1e9 ? 1000000000 : gint(ms);
            if (glibTimeout >= 0)
                waitMs = std::min(waitMs, glibTimeout);
        }
    }
    if (count > 0 || waitMs != 0)
        g_poll(fds.data(), guint(count), waitMs);
    if (g_main_context_check(context, maxPriority, fds.data(), count))
        g_main_context_dispatch(context);
    // Reads the clock anew, so the timer the wait was for is now due.
    FireDueTimers(mode);
}

} // namespace Native
