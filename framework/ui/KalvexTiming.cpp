/*
 * Reads the main run loop's clock as ticks and waits either by moving a virtual clock or by
 * sleeping the thread.
 */
#include "framework/ui/KalvexTiming.h"

#include <chrono>
#include <thread>

#include "platform/ui/RunLoop.h"

namespace Kalvex {

unsigned long SystemTicks()
{
    const double now = Native::RunLoop::Main().Now();
    // Fractions are cut off: 1.51 seconds gives 90 ticks. Zero and negative times give 0.
    return now > 0 ? (unsigned long)(now * 60.0) : 0ul;
}

void Wait(const CSystemTime& time)
{
    const int ms = time.Get1000ths();
    if (ms <= 0)
        return;
    Native::RunLoop& loop = Native::RunLoop::Main();
    if (loop.HasVirtualClock()) {
        loop.AdvanceClock(ms / 1000.0);
        return;
    }
    std::this_thread::sleep_until(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms));
}

} // namespace Kalvex
