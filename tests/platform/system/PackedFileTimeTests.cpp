#include "platform/system/PackedFileTime.h"

#include <time.h>

#include <gtest/gtest.h>

namespace {

using namespace Native;

TEST(NativePackedFileTime, PacksSecondsSince1904AndSixteenBitFraction)
{
    struct Case {
        std::int64_t seconds, nanoseconds;
        std::uint64_t expected;
    };
    // 1 January 1970 is 24107 days after 1 January 1904.
    const std::uint64_t epoch = 24107ull * 86400;
    const Case cases[] = {
        {0, 0, epoch << 16},
        {1, 500000000, ((epoch + 1) << 16) | 0x8000},
        {-static_cast<std::int64_t>(epoch), 0, 0}, // the first moment of 1904
        {-static_cast<std::int64_t>(epoch) - 1, 0, 0}, // before 1904
        {(std::int64_t{1} << 48), 0, 0}, // beyond 48 bits
        {1700000000, 999999999, ((epoch + 1700000000) << 16) | 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(PackFileTime(c.seconds, c.nanoseconds), c.expected);
    }
}

// The bounds are read from the clock the packed time is read from: time() reads a coarser
// one, a tick behind, so that just after a whole second the packed time was past "after".
TEST(NativePackedFileTime, CurrentTimeIsNow)
{
    const auto seconds = [] {
        timespec t{};
        clock_gettime(CLOCK_REALTIME, &t);
        return static_cast<std::int64_t>(t.tv_sec);
    };
    const std::uint64_t before = PackFileTime(seconds(), 0);
    const std::uint64_t now = CurrentPackedFileTime();
    const std::uint64_t after = PackFileTime(seconds() + 1, 0);
    EXPECT_GE(now, before);
    EXPECT_LT(now, after);
}

} // namespace
