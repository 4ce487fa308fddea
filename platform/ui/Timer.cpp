#include "platform/ui/Timer.h"

#include <utility>

namespace Native {

Timer::Timer(double interval, bool repeats, Callback callback)
    : interval_(interval > 0 ? interval : 0.0001), repeats_(repeats), callback_(std::move(callback))
{}

Timer::~Timer()
{
    Invalidate();
}

void Timer::Schedule(unsigned modes)
{
    RunLoop& loop = RunLoop::Main();
    modes_ = modes;
    fireDate_ = loop.Now() + interval_;
    scheduled_ = true;
    loop.AddTimer(this);
}

void Timer::Invalidate()
{
    if (!scheduled_)
        return;
    scheduled_ = false;
    RunLoop::Main().RemoveTimer(this);
}

void Timer::FireAt(double now)
{
    if (repeats_) {
        // Counted from the fire: a late timer fires once, however many intervals it missed.
        fireDate_ = now + interval_;
    } else {
        Invalidate();
    }
    // A copy: the callback may destroy this timer.
    Callback callback = callback_;
    if (callback)
        callback(*this);
}

} // namespace Native
