/*
 * Moves Unix seconds to the 1904 epoch and packs them above a binary fraction, so packed values
 * compare in time order.
 */
#include "platform/system/PackedFileTime.h"

#include <time.h>

namespace Native {

std::uint64_t PackFileTime(std::int64_t seconds, std::int64_t nanoseconds)
{
    // Brings the nanoseconds into 0 to 999,999,999: 10 s and -1 ns become 9 s and 999,999,999 ns.
    if (nanoseconds < 0 || nanoseconds >= 1000000000) {
        seconds += nanoseconds / 1000000000;
        nanoseconds %= 1000000000;
        if (nanoseconds < 0) {
            nanoseconds += 1000000000;
            --seconds;
        }
    }
    constexpr std::int64_t kLimit = std::int64_t{1} << 48;
    // Tested before the offset is added, so the sum cannot overflow.
    if (seconds < -kSecondsFrom1904To1970 || seconds >= kLimit - kSecondsFrom1904To1970)
        return 0;
    const std::uint64_t since1904 = static_cast<std::uint64_t>(seconds + kSecondsFrom1904To1970);
    // Half a second gives 32768; the result stays below 65536 and never reaches the seconds' bits.
    const std::uint64_t fraction = static_cast<std::uint64_t>(nanoseconds) * 65536 / 1000000000;
    return (since1904 << 16) | fraction;
}

std::uint64_t CurrentPackedFileTime()
{
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0)
        return 0;
    return PackFileTime(now.tv_sec, now.tv_nsec);
}

} // namespace Native
