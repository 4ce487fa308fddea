#pragma once
// A clock that stands still until a test moves it; installed for its lifetime.
#include "core/tools/PlatformClock.h"

#include <cstdint>

namespace Tavolin::test {

class SettableClock : public PlatformClock {
public:
    explicit SettableClock(std::uint64_t start = 0) : now_(start), previous_(Install(this)) {}
    ~SettableClock() override { Install(previous_); }

    void Set(std::uint64_t milliseconds) { now_ = milliseconds; }
    void Advance(std::uint64_t milliseconds) { now_ += milliseconds; }

protected:
    std::uint64_t DoGet1000ths() const override { return now_; }

private:
    std::uint64_t now_;
    PlatformClock* previous_;
};

} // namespace Tavolin::test
