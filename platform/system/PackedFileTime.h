#pragma once
// Packed file times: seconds since 1 January 1904 UTC in the upper 48 bits, the fraction of
// a second in 1/65,536 units in the lower 16.

#include <cstdint>

namespace Native {

constexpr std::int64_t kSecondsFrom1904To1970 = 2082844800;

// 0 for a moment before 1904 or beyond what 48 bits of seconds hold.
std::uint64_t PackFileTime(std::int64_t seconds, std::int64_t nanoseconds);
// The present moment; 0 when the clock cannot be read.
std::uint64_t CurrentPackedFileTime();

} // namespace Native
