/*
 * Reads the system's monotonic and boot clocks as plain numbers, and the process id.
 */
#include "platform/system/Clock.h"

#include <unistd.h>

#include <ctime>

namespace Native {

std::uint64_t MonotonicNanoseconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::uint64_t>(t.tv_sec) * 1000000000ULL + static_cast<std::uint64_t>(t.tv_nsec);
}

double UptimeSeconds()
{
    timespec t{};
    // On Linux this clock also counts time spent suspended, which CLOCK_MONOTONIC leaves out.
    clock_gettime(CLOCK_BOOTTIME, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int CurrentProcessId()
{
    return static_cast<int>(getpid());
}

} // namespace Native
