#pragma once
// The time the core reads for its idle-time slices, in milliseconds of a
// steady clock. The shell may install the framework's clock and tests a
// settable one; without either the standard steady clock answers.
#include <cstdint>

namespace Tavolin {

class PlatformClock {
public:
    PlatformClock() = default;
    PlatformClock(PlatformClock const&) = delete;
    PlatformClock& operator=(PlatformClock const&) = delete;
    virtual ~PlatformClock();

    static std::uint64_t Get1000ths();

    // Not owned; null uninstalls. Returns the previous clock.
    static PlatformClock* Install(PlatformClock* clock);

protected:
    virtual std::uint64_t DoGet1000ths() const = 0;
};

} // namespace Tavolin
