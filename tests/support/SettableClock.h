#pragma once
// A clock that stands still until a test moves it; installed for its lifetime.
#include "core/tools/PlatformClock.h"

#include <cstdint>

namespace Tavolin::test {

class SettableClock : public PlatformClock {
public:
    explicit SettableClock(std::uint64_t start = 0) : mNow(start), mPrevious(Install(this)) {}
    ~SettableClock() override { Install(mPrevious); }

    void Set(std::uint64_t milliseconds) { mNow = milliseconds; }
    void Advance(std::uint64_t milliseconds) { mNow += milliseconds; }

protected:
    std::uint64_t DoGet1000ths() const override { return mNow; }

private:
    std::uint64_t mNow;
    PlatformClock* mPrevious;
};

} // namespace Tavolin::test
