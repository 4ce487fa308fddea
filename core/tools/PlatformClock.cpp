/*
 * Answers from the installed clock, or from the standard steady clock when none is installed.
 */
#include "core/tools/PlatformClock.h"

#include <chrono>

namespace Tavolin {

namespace {

PlatformClock* sClock = nullptr;

} // namespace

PlatformClock::~PlatformClock()
{
    // Destroying a clock that was replaced leaves its successor installed.
    if (sClock == this)
        sClock = nullptr;
}

std::uint64_t PlatformClock::Get1000ths()
{
    if (sClock != nullptr)
        return sClock->DoGet1000ths();
    // The epoch is arbitrary, so only differences between readings mean anything.
    auto const since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

PlatformClock* PlatformClock::Install(PlatformClock* clock)
{
    PlatformClock* const previous = sClock;
    sClock = clock;
    return previous;
}

} // namespace Tavolin
