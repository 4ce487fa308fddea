/*
 * Checks the line helpers against small tables of hand-worked coordinates: perpendiculars,
 * clipping, turning direction and crossings. Each case feeds literal points to one helper and
 * compares the result, with particular attention to parallel, collinear and extreme input. Helpers
 * that write through a reference are also checked for leaving their argument alone when they fail.
 */
#include "core/model/LineGeometry.h"
#include "support/GeometryPrinters.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Tavolin;

namespace {

// The end is start + (dy, -dx), which looks counter-clockwise with y pointing down. For (2,3) to
// (2,7) the direction is (0,4), so the end is (2 + 4, 3 - 0) = (6,3).
TEST(LineGeometry, PerpendicularTurnsEndCounterClockwiseAboutStart)
{
    struct Case {
        Line<double> in;
        Point<double> end;
    } const cases[] = {
        {{{0, 0}, {1, 0}}, {0, -1}},
        {{{2, 3}, {2, 7}}, {6, 3}},
        // start + (dy, -dx) with (dx, dy) = (3, -4)
        {{{-1, 1}, {2, -3}}, {-5, -2}},
    };
    for (auto const& c : cases) {
        Line<double> const p = ConstructPerpendicular(c.in);
        EXPECT_EQ(p.start, c.in.start);
        EXPECT_NEAR(p.end.x, c.end.x, 1e-12);
        EXPECT_NEAR(p.end.y, c.end.y, 1e-12);
    }
}

// The segment counts as an endless line: in the first case it covers only x = 2 to 3, yet its ends
// move out to 0 and 10.
TEST(LineGeometry, ClipLineMovesEndsOntoBothLines)
{
    struct Case {
        const char* name;
        Line<double> l, a, b;
        Line<double> expected;
    } const cases[] = {
        {"between verticals", {{2, 5}, {3, 5}}, {{0, 0}, {0, 10}}, {{10, 0}, {10, 10}}, {{0, 5}, {10, 5}}},
        // y = x meets x + y = 2 at (1, 1) and x = 5 at (5, 5).
        {"slanted", {{0, 0}, {1, 1}}, {{0, 2}, {2, 0}}, {{5, 0}, {5, 1}}, {{1, 1}, {5, 5}}},
        // The ends may swap sides: start goes to a, end to b.
        {"reversed", {{3, 5}, {2, 5}}, {{10, 0}, {10, 10}}, {{0, 0}, {0, 10}}, {{10, 5}, {0, 5}}},
    };
    for (auto const& c : cases) {
        // ClipLine changes its argument in place, so each case works on a copy.
        Line<double> l = c.l;
        ASSERT_TRUE(ClipLine(l, c.a, c.b)) << c.name;
        EXPECT_NEAR(l.start.x, c.expected.start.x, 1e-12) << c.name;
        EXPECT_NEAR(l.start.y, c.expected.start.y, 1e-12) << c.name;
        EXPECT_NEAR(l.end.x, c.expected.end.x, 1e-12) << c.name;
        EXPECT_NEAR(l.end.y, c.expected.end.y, 1e-12) << c.name;
    }
}

TEST(LineGeometry, ClipLineLeavesLineUntouchedWhenParallel)
{
    // This line does meet the crossing one, at (4,0). In the second case the start could therefore
    // be moved before the parallel b is found, but a failure must leave both ends alone.
    Line<double> const l{{0, 0}, {10, 0}};
    Line<double> const parallel{{0, 3}, {5, 3}};
    Line<double> const crossing{{4, -1}, {4, 1}};
    struct Case {
        const char* name;
        Line<double> l, a, b;
    } const cases[] = {
        {"parallel to a, b crossing", l, parallel, crossing},
        {"parallel to b", l, crossing, parallel},
        // Perpendicular, but the unnormalised cross product 0.01 * 0.005 is under the tolerance.
        {"too short to tell", {{0, 0}, {0.01, 0}}, {{4, 0}, {4, 0.005}}, crossing},
    };
    for (auto const& c : cases) {
        Line<double> moved = c.l;
        EXPECT_FALSE(ClipLine(moved, c.a, c.b)) << c.name;
        EXPECT_EQ(moved, c.l) << c.name;
    }
}

// Collinear points and repeated points have no turning direction and count as not clockwise.
TEST(LineGeometry, ClockwiseFollowsScreenOrientation)
{
    struct Case {
        // With the extreme values the sides are 2^32 - 1 long, so the cross product is about
        // 1.8e19, which is above the signed 64-bit maximum of about 9.2e18 too.
        Point<int> a, b, c;
        bool clockwise;
    } const cases[] = {
        {{0, 0}, {1, 0}, {0, 1}, true},
        {{0, 0}, {0, 1}, {1, 0}, false},
        {{0, 0}, {1, 1}, {2, 2}, false},
        {{5, 5}, {5, 5}, {9, 1}, false},
        // Products far beyond 32 bits must not wrap.
        {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}, true},
        {{INT_MIN, INT_MIN}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(Clockwise(c.a, c.b, c.c), c.clockwise) << c.b.x << "," << c.b.y;
        // The double version must agree with the integer one; every int value converts to double
        // exactly.
        EXPECT_EQ(Clockwise(Point<double>(c.a), Point<double>(c.b), Point<double>(c.c)), c.clockwise);
    }
}

TEST(LineGeometry, CrossingFallsBackToOriginForParallelLines)
{
    EXPECT_EQ(CrossingOrOrigin({{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}), Point<double>(5, 5));
    // The fallback looks the same as a real crossing at (0,0), so a caller that must tell them
    // apart needs the result of CrossLines.
    EXPECT_EQ(CrossingOrOrigin({{1, 1}, {2, 1}}, {{1, 3}, {9, 3}}), Point<double>(0, 0));
    Point<double> untouched(7, 7);
    // The arguments are a point and a direction for each line, here (1,0) and (4,0), which are
    // parallel. The output keeps its earlier value on failure.
    EXPECT_FALSE(CrossLines({1, 1}, {1, 0}, {1, 3}, {4, 0}, untouched));
    EXPECT_EQ(untouched, Point<double>(7, 7));
}

} // namespace
