/*
 * Tests a number that can be pinned between limits and written to or read from a byte container.
 * The stream tests write and read through the same container, so the read position must be set
 * back to 0 in between.
 */
#include "framework/controls/drawn/CNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "framework/foundation/CContainer.h"

using namespace Kalvex;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct PinCase {
    double value, minimum, maximum, expected;
};

TEST(CNumber, PinKeepsValuesInsideAndMovesThoseOutsideToTheNearerLimit)
{
    const PinCase cases[] = {
        {5, 0, 10, 5},
        {-1, 0, 10, 0},
        {11, 0, 10, 10},
        {0, 0, 10, 0},
        {10, 0, 10, 10},
        {-0.5, -1, -0.25, -0.5},
        // Limits crossed: below the minimum wins before the maximum is looked at.
        {5, 10, 0, 10},
        {20, 10, 0, 0},
        {-3, 10, 0, 10},
    };
    for (const PinCase& c : cases) {
        // With crossed limits 10 and 0, the value 5 is below the minimum and becomes 10, with no
        // second step down to 0; 20 passes the minimum and drops to 0.
        CNumber n(c.value);
        n.Pin(c.minimum, c.maximum);
        EXPECT_EQ(c.expected, n.Value()) << c.value << " in [" << c.minimum << ", " << c.maximum << "]";
    }
}

TEST(CNumber, PinLeavesNotANumberAndReturnsItself)
{
    // Comparisons with NaN are false, so neither limit takes hold.
    CNumber n(kNaN);
    CNumber& pinned = n.Pin(0, 10);
    EXPECT_EQ(&n, &pinned);
    EXPECT_TRUE(std::isnan(n.Value()));
    // A limit that is not a number never pins.
    EXPECT_EQ(5.0, CNumber(5).Pin(kNaN, kNaN).Value());
}

TEST(CNumber, StreamRoundTripKeepsTheExactDoubleWithAndWithoutSwap)
{
    // -0.0 equals 0.0 under ==, so the checks compare bytes; 5e-324 is the smallest double above
    // zero.
    const double values[] = {0.1, -1e300, 5e-324, 2147483647.0, -0.0};
    for (bool swap : {false, true}) {
        for (double v : values) {
            CMemoryContainer container;
            // The setting covers both the write and the later read, which is why the value
            // survives the swap.
            container.SetSwap(swap);
            CNumber(v).PutStream(container);
            ASSERT_EQ(8u, container.GetLength());
            double raw;
            std::memcpy(&raw, container.GetData(), 8);
            if (!swap) {
                EXPECT_EQ(0, std::memcmp(&raw, &v, 8));
            }
            unsigned char reversed[8];
            for (int i = 0; i < 8; ++i)
                reversed[i] = reinterpret_cast<const unsigned char*>(&v)[7 - i];
            if (swap) {
                EXPECT_EQ(0, std::memcmp(container.GetData(), reversed, 8));
            }
            container.SetReadPosition(0);
            // Starts from another number, so a read that did nothing would show.
            CNumber back(42);
            back.GetStream(container);
            double read = back.Value();
            EXPECT_EQ(0, std::memcmp(&v, &read, 8)) << v << " swap " << swap;
        }
    }
}

TEST(CNumber, ReadingPastTheEndFailsAndKeepsTheNumber)
{
    CMemoryContainer container;
    // Four bytes are too few for the eight of a double; the number may change only once the read
    // has succeeded.
    container.Put_unum32(7);
    container.SetReadPosition(0);
    CNumber n(3);
    EXPECT_ANY_THROW(n.GetStream(container));
    EXPECT_EQ(3.0, n.Value());
}

} // namespace
