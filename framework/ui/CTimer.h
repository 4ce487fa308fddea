#pragma once
// The framework's repeating timer. A ticking timer's native partner keeps a platform
// timer in the default, modal-panel and event-tracking modes, so ticks go on inside
// nested runs, modal panels and tracking loops; each tick reaches DoFire, which calls
// the callback. Ticking timers also sit on one global list for polling.

#include <memory>

#include "framework/foundation/CFlags.h"
#include "framework/foundation/CSystemTime.h"
#include "platform/ui/Timer.h"

namespace Kalvex {

class CWindow;
class CTimer;

// The native partner: holds the framework timer and its platform timer while started.
class OrthelionCocoaTimer {
public:
    explicit OrthelionCocoaTimer(CTimer* timer) : timer_(timer) {}
    ~OrthelionCocoaTimer();
    void startTimer(double interval);
    void stopTimer();
    void timerDidFire(Native::Timer* timer);

private:
    CTimer* timer_;
    std::unique_ptr<Native::Timer> native_;
};

class CTimer {
public:
    using Callback = void (*)(CTimer& timer, const CSystemTime& now, const CSystemTime& elapsed, void* data);
    enum : unsigned int { kTicking = 0x1, kHeld = 0x2 };

    explicit CTimer(CWindow* window = nullptr);
    CTimer(const CSystemTime& period, CWindow* window = nullptr);
    CTimer(Callback callback, void* data, CWindow* window = nullptr);
    CTimer(const CSystemTime& period, Callback callback, void* data, CWindow* window = nullptr);
    CTimer(const CTimer&) = delete;
    CTimer& operator=(const CTimer&) = delete;
    virtual ~CTimer();

    virtual void DoStartTicking() {}
    virtual void DoStopTicking() {}
    virtual void DoFire(const CSystemTime& now, const CSystemTime& elapsed);

    void StartTicking();
    void StopTicking();
    void SetTicking(bool on)
    {
        if (on)
            StartTicking();
        else
            StopTicking();
    }
    bool IsTicking() const { return flags_.IsSet(kTicking); }
    void SetHeld(bool on) { flags_.Set(kHeld, on); }

    const CSystemTime& GetPeriod() const { return period_; }
    void SetPeriod(const CSystemTime& period);
    const CSystemTime& GetLastTime() const { return lastTime_; }
    void ResetTime();

    void SetCallback(Callback callback, void* data)
    {
        callback_ = callback;
        data_ = data;
    }
    void ClearCallback() { SetCallback(nullptr, nullptr); }
    void AssociateWindow(CWindow* window) { window_ = window; }
    CWindow* GetWindow() const { return window_; }

    void Fire();
    void Fire(const CSystemTime& now);

    void NextWait(const CSystemTime& now, CSystemTime& wait) const;
    void Poll(const CSystemTime& now);
    static void NextTimerWait(const CSystemTime& now, CSystemTime& wait);
    static void PollTimers(const CSystemTime& now);

    void InstallOSTimer();
    void RemoveOSTimer();
    void OSTimerProc(const CSystemTime& now);

private:
    void Link();
    void Unlink();
    OrthelionCocoaTimer& Partner();

    CTimer* previous_ = nullptr;
    CTimer* next_ = nullptr;
    CFlags<unsigned int> flags_;
    CSystemTime period_{1.0};
    CSystemTime lastTime_;
    Callback callback_ = nullptr;
    void* data_ = nullptr;
    CWindow* window_ = nullptr;
    std::unique_ptr<OrthelionCocoaTimer> partner_;
};

} // namespace Kalvex
