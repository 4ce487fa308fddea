#pragma once
// A recursive critical region: the thread that holds it may enter again, and
// leaves it as often as it entered. Calls answer 0 or a result code.
#include <cstdint>
#include <memory>

namespace Native {

constexpr int kRegionTimedOut = -2;
constexpr int kRegionNotOwner = -3;
constexpr int kRegionUnavailable = -4;
constexpr std::int64_t kWaitForever = -1;

class CriticalRegion {
public:
    // Null, with error set, when the system cannot make one.
    static std::unique_ptr<CriticalRegion> Create(int& error);
    ~CriticalRegion();

    int Enter(std::int64_t timeoutMilliseconds = kWaitForever);
    int Exit();

    CriticalRegion(const CriticalRegion&) = delete;
    CriticalRegion& operator=(const CriticalRegion&) = delete;

private:
    CriticalRegion();
    struct State;
    std::unique_ptr<State> state_;
};

// The calling thread's id; never 0.
std::uint64_t CurrentThreadId();

// Test seams: make the next region creations, or the next entries, fail.
void FailNextRegionCreations(unsigned count);
void FailNextRegionEntries(unsigned count);

} // namespace Native
