#pragma once
// A run-loop timer: fires after its interval in the modes it was scheduled for, and
// repeats if asked. A timer found late fires once and re-arms from the time it fired.
#include <functional>

#include "platform/ui/RunLoop.h"

namespace Native {

class Timer {
public:
    using Callback = std::function<void(Timer&)>;

    Timer(double interval, bool repeats, Callback callback);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Schedules on the main run loop in the modes; the first fire is one interval
    // from now. Scheduling a scheduled timer moves it to the new modes and date.
    void Schedule(unsigned modes);
    void Invalidate();
    bool IsValid() const { return scheduled_; }

    double Interval() const { return interval_; }
    bool Repeats() const { return repeats_; }
    unsigned Modes() const { return modes_; }
    double FireDate() const { return fireDate_; }

private:
    friend class RunLoop;
    void FireAt(double now);

    double interval_;
    bool repeats_;
    Callback callback_;
    unsigned modes_ = 0;
    double fireDate_ = 0;
    bool scheduled_ = false;
};

} // namespace Native
