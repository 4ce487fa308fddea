/*
 * Pins down the arithmetic of the rectangle helpers: intersection, bounds, union, area, rounding
 * and scaling. Rectangles are written as x, y, width and height, so far edges have to be derived,
 * and many cases sit where that is delicate: the int limits, zero sizes and NaN. Each test builds
 * its own values and shares no state with the others.
 */
#include "core/model/RectOps.h"

#include <climits>
#include <cmath>
#include <list>

#include <gtest/gtest.h>

using namespace Tavolin;

namespace {

struct IntersectionCase {
    Rect<int> a;
    Rect<int> b;
    Rect<int> expected;
};

TEST(RectOps, IntersectionKeepsTheCommonPartAndNothingElse)
{
    // Without a common area the expected result is all zeros, not an empty rectangle at the
    // touching place. In the last case the far edge of a is INT_MIN + INT_MAX = -1, so -5 to -1
    // leaves 4 each way.
    IntersectionCase const cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {{5, 5, 10, 10}, {0, 0, 10, 10}, {5, 5, 5, 5}},
        {{-4, 2, 8, 3}, {0, 0, 100, 100}, {0, 2, 4, 3}},
        // Touching edges share no pixel.
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {0, 0, 0, 0}},
        {{20, 20, 1, 1}, {0, 0, 10, 10}, {0, 0, 0, 0}},
        {{3, 3, 0, 7}, {0, 0, 10, 10}, {0, 0, 0, 0}},
        // Far edges beyond the int range: INT_MAX - 10 + 100 would overflow.
        {{INT_MAX - 10, 0, 100, 4}, {INT_MAX - 20, 1, 15, 100}, {INT_MAX - 10, 1, 5, 3}},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {-5, -5, 10, 10}, {-5, -5, 4, 4}},
    };
    for (IntersectionCase const& c : cases) {
        EXPECT_EQ(Intersection(c.a, c.b), c.expected) << c.a.x << "," << c.a.y << " with " << c.b.x << "," << c.b.y;
    }
}

TEST(RectOps, BoundsOfNoPointsIsAbsentAndOfASegmentHasNoArea)
{
    EXPECT_FALSE(BoundsOf(std::list<Point<double>>{}).has_value());
    // A flat result is still a result: having a value and having an area are separate questions
    // for a caller.
    std::optional<Rect<double>> const segment = BoundsOf(std::list<Point<double>>{{2, 7}, {9, 7}});
    ASSERT_TRUE(segment.has_value());
    EXPECT_EQ(*segment, Rect<double>(2, 7, 7, 0));
    EXPECT_FALSE(HasArea(*segment));
}

TEST(RectOps, BoundsOfAQuadSpansItsExtremeCorners)
{
    // Each corner supplies one extreme: x runs from -2 to 10 and y from -1 to 9, hence 12 by 10.
    Box<double> const quad(Point<double>(3, -1), Point<double>(10, 2), Point<double>(-2, 5), Point<double>(6, 9));
    EXPECT_EQ(BoundsOf(quad), Rect<double>(-2, -1, 12, 10));
}

TEST(RectOps, UnionIgnoringEmptyPassesOverAnEmptySide)
{
    Rect<double> const a(0, 0, 4, 4);
    Rect<double> const b(10, -2, 2, 3);
    Rect<double> const flat(50, 50, 10, 0);
    // x spans 0 to 12 and y spans -2 to 4, so the gap between the two is covered as well.
    EXPECT_EQ(UnionIgnoringEmpty(a, b), Rect<double>(0, -2, 12, 6));
    EXPECT_EQ(UnionIgnoringEmpty(a, flat), a);
    EXPECT_EQ(UnionIgnoringEmpty(flat, b), b);
    // A plain union holds the flat one too.
    EXPECT_EQ(Union(a, flat), Rect<double>(0, 0, 60, 50));
}

TEST(RectOps, NaNSizesHaveNoArea)
{
    double const nan = std::nan("");
    // Comparisons with NaN are false, so a check for size <= 0 would let these through; the size
    // has to be shown to be positive.
    EXPECT_FALSE(HasArea(Rect<double>(0, 0, nan, 5)));
    EXPECT_FALSE(HasArea(Rect<double>(0, 0, 5, nan)));
    EXPECT_FALSE(Overlap(Rect<double>(0, 0, nan, 5), Rect<double>(0, 0, 5, 5)));
}

TEST(RectOps, RoundingGoesHalfAwayFromZero)
{
    // Sizes round by themselves, not through the far edge: y ends at -0.5 - 2.5 = -3, yet the
    // height is -3, not -3 - (-1) = -2.
    EXPECT_EQ(Rounded(Rect<double>(0.5, -0.5, 2.49, -2.5)), Rect<int>(1, -1, 2, -3));
    EXPECT_EQ(Rounded(Point<double>(-1.5, 1.5)), Point<int>(-2, 2));
}

// The device-pixel scaling of changed areas: single precision, each side on
// its own, truncated toward zero, clamped at the int range.
TEST(RectOps, ScaledTruncatesEachSideInSinglePrecision)
{
    // 4.5, -4.5, 7.5 and 10.5 all lose their fraction toward zero.
    EXPECT_EQ(Scaled(Rect<int>(3, -3, 5, 7), 1.5f), Rect<int>(4, -4, 7, 10));
    EXPECT_EQ(Scaled(Rect<int>(3, 5, 0, 1), 2.0f), Rect<int>(6, 10, 0, 2));
    // 16777217 has no float: it becomes 16777216 before the multiplication.
    EXPECT_EQ(Scaled(Rect<int>(16777217, 0, 1, 1), 1.0f), Rect<int>(16777216, 0, 1, 1));
    EXPECT_EQ(Scaled(Rect<int>(INT_MAX, INT_MIN, 2000000000, -2000000000), 2.0f),
              Rect<int>(INT_MAX, INT_MIN, INT_MAX, INT_MIN));
    // A NaN product has no int value, so each side is expected to become 0.
    EXPECT_EQ(Scaled(Rect<int>(1, 2, 3, 4), std::nanf("")), Rect<int>(0, 0, 0, 0));
}

} // namespace
