/*
 * Fires repeating timers from two sources: a platform timer held by each timer's partner, and a
 * poll of one global list. A platform tick runs through timerDidFire and OSTimerProc to DoFire;
 * PollTimers reaches DoFire through Poll once the period has passed. Both sources share lastTime_,
 * so a tick from one also moves the due time the other sees. A timer is on the list while kTicking
 * is set.
 */
#include "framework/ui/CTimer.h"

#include <new>

#include "framework/foundation/CSystemError.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CallbackGuard.h"
#include "platform/ui/Timer.h"

namespace Kalvex {

namespace {
CTimer* g_head = nullptr;
CTimer* g_tail = nullptr;
constexpr int kMemFullErr = -108;
} // namespace

OrthelionCocoaTimer::~OrthelionCocoaTimer()
{
    stopTimer();
}

void OrthelionCocoaTimer::startTimer(double interval)
{
    // A running platform timer keeps its old interval, so SetPeriod and ResetTime stop it before
    // they start it again.
    if (native_)
        return;
    native_ = std::make_unique<Native::Timer>(interval, true, [this](Native::Timer& t) { timerDidFire(&t); });
    native_->Schedule(Native::kDefaultRunLoopMode | Native::kModalPanelRunLoopMode | Native::kEventTrackingRunLoopMode);
}

void OrthelionCocoaTimer::stopTimer()
{
    if (!native_)
        return;
    native_->Invalidate();
    native_.reset();
}

void OrthelionCocoaTimer::timerDidFire(Native::Timer* timer)
{
    // Drops a tick from a platform timer that a stop or restart has already replaced.
    if (timer != native_.get())
        return;
    if (CProcess* process = CProcess::Get())
        if (process->GetExecuteFlags().IsSet(CProcess::kExecuteQuiet))
            return;
    CTimer* owner = timer_;
    GuardedCall([owner] { owner->OSTimerProc(CSystemTime::Now()); });
}

CTimer::CTimer(CWindow* window) : lastTime_(CSystemTime::Now()), window_(window) {}

CTimer::CTimer(const CSystemTime& period, CWindow* window)
    : period_(period), lastTime_(CSystemTime::Now()), window_(window)
{}

CTimer::CTimer(Callback callback, void* data, CWindow* window)
    : lastTime_(CSystemTime::Now()), callback_(callback), data_(data), window_(window)
{}

CTimer::CTimer(const CSystemTime& period, Callback callback, void* data, CWindow* window)
    : period_(period), lastTime_(CSystemTime::Now()), callback_(callback), data_(data), window_(window)
{}

CTimer::~CTimer()
{
    // DoStopTicking is not called here, since a virtual call from this destructor would reach only
    // CTimer's own empty version.
    if (IsTicking()) {
        Unlink();
        flags_.Clear(kTicking);
        if (partner_)
            partner_->stopTimer();
    }
    ClearCallback();
    partner_.reset();
}

OrthelionCocoaTimer& CTimer::Partner()
{
    if (!partner_) {
        try {
            partner_ = std::make_unique<OrthelionCocoaTimer>(this);
        } catch (const std::bad_alloc&) {
            RSThrow(kMemFullErr);
        }
    }
    return *partner_;
}

void CTimer::Link()
{
    previous_ = g_tail;
    next_ = nullptr;
    (g_tail ? g_tail->next_ : g_head) = this;
    g_tail = this;
}

// Needs a linked timer: with both links null it would null g_head and g_tail and lose the whole
// list. Callers test IsTicking first.
void CTimer::Unlink()
{
    (previous_ ? previous_->next_ : g_head) = next_;
    (next_ ? next_->previous_ : g_tail) = previous_;
    previous_ = next_ = nullptr;
}

void CTimer::StartTicking()
{
    if (IsTicking())
        return;
    // Comes before the link and the flag, so a failure to make the partner leaves the timer
    // stopped and off the list.
    Partner().startTimer(period_.GetSeconds());
    lastTime_ = CSystemTime::Now();
    Link();
    flags_.Set(kTicking);
    DoStartTicking();
}

void CTimer::StopTicking()
{
    if (!IsTicking())
        return;
    Unlink();
    flags_.Clear(kTicking);
    if (partner_)
        partner_->stopTimer();
    DoStopTicking();
}

// Starts the platform timer alone; while kTicking is clear, OSTimerProc drops its ticks.
void CTimer::InstallOSTimer()
{
    Partner().startTimer(period_.GetSeconds());
}

void CTimer::RemoveOSTimer()
{
    if (partner_)
        partner_->stopTimer();
}

void CTimer::SetPeriod(const CSystemTime& period)
{
    if (period == period_)
        return;
    period_ = period;
    if (!IsTicking())
        return;
    lastTime_ = CSystemTime::Now();
    OrthelionCocoaTimer& partner = Partner();
    partner.stopTimer();
    partner.startTimer(period_.GetSeconds());
}

void CTimer::ResetTime()
{
    lastTime_ = CSystemTime::Now();
    if (!IsTicking())
        return;
    OrthelionCocoaTimer& partner = Partner();
    partner.stopTimer();
    partner.startTimer(period_.GetSeconds());
}

void CTimer::OSTimerProc(const CSystemTime& now)
{
    if (!IsTicking())
        return;
    const CSystemTime elapsed(now.GetSeconds() - lastTime_.GetSeconds());
    // Set before DoFire, so a poll run inside the callback counts from this tick.
    lastTime_ = now;
    GuardedCall([&] { DoFire(now, elapsed); });
}

void CTimer::Fire()
{
    Fire(CSystemTime::Now());
}

void CTimer::Fire(const CSystemTime& now)
{
    OSTimerProc(now);
}

void CTimer::DoFire(const CSystemTime& now, const CSystemTime& elapsed)
{
    if (callback_)
        callback_(*this, now, elapsed, data_);
}

void CTimer::NextWait(const CSystemTime& now, CSystemTime& wait) const
{
    if (!IsTicking())
        return;
    // With a last tick at 10, a period of 2 and now at 11.5, 0.5 remains: a wait of 3 or a
    // negative one (no limit yet) becomes 0.5, while 0.2 stays.
    const double remaining = lastTime_.GetSeconds() + period_.GetSeconds() - now.GetSeconds();
    if (remaining > 0) {
        if (wait.GetSeconds() < 0 || wait.GetSeconds() > remaining)
            wait = CSystemTime(remaining);
    } else {
        wait = CSystemTime(0);
    }
}

void CTimer::Poll(const CSystemTime& now)
{
    if (!IsTicking() || flags_.IsSet(kHeld))
        return;
    const CSystemTime elapsed(now.GetSeconds() - lastTime_.GetSeconds());
    if (elapsed.GetSeconds() >= period_.GetSeconds()) {
        // Counts on from now, not from the due time: a tick due at 12 but polled at 12.5 makes the
        // next one due at 14.5 for a period of 2.
        lastTime_ = now;
        DoFire(now, elapsed);
    }
}

void CTimer::NextTimerWait(const CSystemTime& now, CSystemTime& wait)
{
    for (CTimer* t = g_head; t; t = t->next_)
        t->NextWait(now, wait);
}

void CTimer::PollTimers(const CSystemTime& now)
{
    for (CTimer* t = g_head; t;) {
        // Read before Poll, because a timer that stops itself in its callback has its next_ set to
        // null.
        CTimer* next = t->next_;
        t->Poll(now);
        t = next;
    }
}

} // namespace Kalvex
