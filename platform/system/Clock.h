#pragma once
// The platform clock for intervals (dates are packed file times,
// PackedFileTime.h), and the process id.
#include <cstdint>

namespace Native {

// Nanoseconds since an arbitrary start; never goes back.
std::uint64_t MonotonicNanoseconds();
// Seconds since the system started.
double UptimeSeconds();

// The process id.
int CurrentProcessId();

} // namespace Native
