/*
 * Verifies the helpers that name vanishing points and the lines between them, derive a third
 * vanishing point, and compare rays and boxes that share one. Most tests walk a table of cases and
 * label a failure with the case's name or inputs. Where a result is geometric, the expected value
 * is recomputed in the test from a defining property, such as perpendicular altitudes or the sign
 * of a cross product, and not copied from a run. Boxes with hand-set corners keep the distances
 * easy to check by eye.
 */
#include "core/model/PerspectiveGeometry.h"
#include "support/BoxBuilders.h"
#include "support/GeometryPrinters.h"
#include "support/LogicErrorText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

using namespace Tavolin;
using Tavolin::test::LogicErrorText;
using Tavolin::test::PerspectiveBox;
using Tavolin::test::SpoofedBox;

namespace {

double Len(Point<double> a, Point<double> b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Lets a test build values outside the enumeration, such as 3, to reach the error paths.
EVanishPoint VP(int v)
{
    return static_cast<EVanishPoint>(v);
}

TEST(PerspectiveGeometry, VanishingPointAndLineNames)
{
    EXPECT_EQ(GetSetOfAllVanishPoints(), (std::set<EVanishPoint>{kVP0, kVP1, kVP2}));

    struct LineCase {
        EVanishPoint a, b;
        E_VanishOrMeasureLine line;
    } const lines[] = {{kVP0, kVP1, kLine01}, {kVP1, kVP0, kLine01}, {kVP1, kVP2, kLine12},
                       {kVP2, kVP1, kLine12}, {kVP2, kVP0, kLine02}, {kVP0, kVP2, kLine02}};
    // Each line appears with its two ends in both orders, since the name must not depend on the
    // argument order.
    for (auto const& c : lines) {
        EXPECT_EQ(PointsToLine(c.a, c.b), c.line) << c.a << c.b;
    }

    struct OthersCase {
        EVanishPoint vp;
        std::pair<EVanishPoint, EVanishPoint> others;
    } const others[] = {{kVP0, {kVP1, kVP2}}, {kVP1, {kVP0, kVP2}}, {kVP2, {kVP0, kVP1}}};
    for (auto const& c : others) {
        EXPECT_EQ(GetOtherVps(c.vp), c.others) << c.vp;
    }

    EXPECT_EQ(GetOtherVP(std::set<EVanishPoint>{kVP0, kVP2}), kVP1);
    EXPECT_EQ(GetOtherVP(std::set<EVanishPoint>{kVP1, kVP2}), kVP0);
    // Two points are missing from this set, 0 and 2, and the lower one is returned.
    EXPECT_EQ(GetOtherVP(std::set<EVanishPoint>{kVP1}), kVP0);
    // With a second argument the question changes: the answer is the member of the set that is not
    // that argument, so {1, 2} without 2 gives 1.
    EXPECT_EQ(GetOtherVP(std::set<EVanishPoint>{kVP1, kVP2}, kVP2), kVP1);
    EXPECT_EQ(GetOtherVP(std::set<EVanishPoint>{kVP0, kVP2}, kVP0), kVP2);
    EXPECT_EQ(GetOtherVP(SpoofedBox({0, 0}, {100, 0}, {0, 100}, {100, 100}, kVP2, kVP0)), kVP1);
}

TEST(PerspectiveGeometry, MeasurePointOfAVanishingPoint)
{
    Line<double> const l({1, 2}, {3, 4});
    struct Case {
        E_VanishOrMeasureLine line;
        EVanishPoint vp;
        bool end;
    } const cases[] = {
        {kLine01, kVP0, true},  {kLine01, kVP1, false}, {kLine12, kVP1, true},
        {kLine12, kVP2, false}, {kLine02, kVP2, true},  {kLine02, kVP0, false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(GetMeasurePointForVP(c.line, l, c.vp), c.end ? l.end : l.start) << c.line << c.vp;
    }
}

TEST(PerspectiveGeometry, InvalidNamesThrowFixedTexts)
{
    SurfaceBox const a = SpoofedBox({0, 0}, {100, 0}, {0, 100}, {100, 100}, kVP0, kVP1);
    VanishRay const r({0, 0}, {10, 0}, false, kVP1, VanishRay::kRay1);
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string text;
    } const cases[] = {
        {"equal line ends", [] { PointsToLine(kVP1, kVP1); }, "Invalid line end points. (PointsToLine)"},
        {"line end out of range", [] { PointsToLine(VP(3), kVP0); }, "Invalid line end points. (PointsToLine)"},
        {"other vps of 3", [] { GetOtherVps(VP(3)); }, "Invalid VP. (GetOtherVps)"},
        {"measure point of line 3", [] { GetMeasurePointForVP(static_cast<E_VanishOrMeasureLine>(3), {}, kVP0); },
         "Invalid line ID. (GetMeasurePointForVP)"},
        {"rays of one vanishing point",
         [&] {
             EVanishPoint o;
             bool d;
             // Both rays aim at vanishing point 1, so no line joins them. The error comes from the
             // line lookup and carries that function's name, not this one's.
             GetOtherVPAndDir(r, r, o, d);
         },
         "Invalid line end points. (PointsToLine)"},
        {"boxes with both vanishing points shared", [&] { FindCommonRayForMeasureBar(a, a); },
         "Incompatible boxes passed to FindCommonRayForMeasureBar"},
    };
    for (auto const& c : cases) {
        // Compares the whole message, so rewording one of these texts breaks the test.
        EXPECT_EQ(LogicErrorText(c.call), c.text) << c.name;
    }
}

// c is the orthocentre of triangle (a, b, centre) when c - a is perpendicular to
// b - centre and c - centre perpendicular to b - a.
void ExpectOrthocentre(Point<double> a, Point<double> b, Point<double> centre, Point<double> c)
{
    auto dot = [](Point<double> u, Point<double> v) { return u.x * v.x + u.y * v.y; };
    // Dividing by two lengths makes the tolerance relative to the size of the triangle. The points
    // a and b, and also a and c, must differ, or this would be zero.
    double const scale = Len(a, b) * Len(a, c);
    EXPECT_NEAR(dot(c - a, b - centre) / scale, 0, 1e-12);
    EXPECT_NEAR(dot(c - centre, b - a) / scale, 0, 1e-12);
}

TEST(PerspectiveGeometry, ThirdVanishingPointFromTwoAndTheCentre)
{
    bool ok = false;
    Point<double> const c = ComputeOtherVPFromVPsAndZP({-1000, 0}, {1000, 0}, {0, 300}, ok);
    EXPECT_NEAR(c.x, 0, 1e-9);
    // By symmetry x is 0. The altitude from a needs (1000, y) perpendicular to (1000, -300), so
    // 1000000 - 300y = 0 and y is 3333.33.
    EXPECT_NEAR(c.y, 10000.0 / 3, 1e-9);
    EXPECT_TRUE(ok);

    struct Case {
        const char* name;
        Point<double> a, b, centre;
        bool ok;
    } const cases[] = {
        {"tilted acute", {-800, -100}, {1200, 150}, {100, 400}, true},
        {"centre above the horizon", {-1000, 0}, {1000, 0}, {0, -300}, true},
        // Foot of the altitude outside the segment a-b: an obtuse base angle.
        {"foot beyond b", {-1000, 0}, {1000, 0}, {1500, 300}, false},
    };
    for (auto const& k : cases) {
        // Starts as the opposite of the expected flag, so the check fails if the function leaves
        // it unwritten.
        bool valid = !k.ok;
        Point<double> const third = ComputeOtherVPFromVPsAndZP(k.a, k.b, k.centre, valid);
        EXPECT_EQ(valid, k.ok) << k.name;
        // Also holds for the case that reports false: the point is still computed, and the flag
        // alone tells that the triangle is unsuitable.
        ExpectOrthocentre(k.a, k.b, k.centre, third);
    }

    // Centre on the line a-b: the two altitudes are parallel, so (0, 0).
    Point<double> const degenerate = ComputeOtherVPFromVPsAndZP({-1000, 50}, {1000, 50}, {200, 50}, ok);
    EXPECT_EQ(degenerate, Point<double>(0, 0));
}

TEST(PerspectiveGeometry, CheesyLineDistance)
{
    // For the slanted pair, the direction is (3, 4) with length 5 and the offset between the lines
    // is (4, -3). The cross product is 25 in size, and 25 / 5 gives the distance 5.
    struct Case {
        const char* name;
        Line<double> a, b;
        double distance;
    } const cases[] = {
        {"parallel lines 5 apart", {{0, 0}, {10, 0}}, {{-3, 5}, {20, 5}}, 5},
        {"slanted parallels", {{0, 0}, {3, 4}}, {{4, -3}, {7, 1}}, 5},
        // The perpendicular is parallel to b: it stays as built, as long as a.
        {"right angle", {{0, 0}, {10, 0}}, {{0, 0}, {0, 10}}, 10},
    };
    for (auto const& c : cases) {
        EXPECT_NEAR(CheesyLineDistForRays(c.a, c.b), c.distance, 1e-9) << c.name;
    }
}

TEST(PerspectiveGeometry, CommonRayIsTheClosestPairTowardTheSharedVanishingPoint)
{
    // Two squares side by side sharing the edge x = 100, both with vertical edges toward vp 1.
    SurfaceBox const left = SpoofedBox({0, 0}, {100, 0}, {0, 100}, {100, 100}, kVP0, kVP1);
    SurfaceBox const right = SpoofedBox({100, 0}, {200, 0}, {100, 100}, {200, 100}, kVP2, kVP1);
    // The first ray of the pair belongs to the first box, the second to the second box. Both rays
    // lie on x = 100, at distance 0, and swapping the boxes swaps the pair.
    EXPECT_EQ(FindCommonRayForMeasureBar(left, right), std::make_pair(VanishRay::kRay3, VanishRay::kRay7));
    EXPECT_EQ(FindCommonRayForMeasureBar(right, left), std::make_pair(VanishRay::kRay7, VanishRay::kRay3));

    // Stacked squares sharing the edge y = 100 along vp 0.
    SurfaceBox const top = SpoofedBox({0, 0}, {100, 0}, {0, 100}, {100, 100}, kVP0, kVP1);
    SurfaceBox const below = SpoofedBox({0, 100}, {100, 100}, {0, 200}, {100, 200}, kVP0, kVP2);
    // Here the shared point is 0, so the horizontal edges are compared: the lower edge of the top
    // box meets the upper edge of the one below.
    EXPECT_EQ(FindCommonRayForMeasureBar(top, below), std::make_pair(VanishRay::kRay5, VanishRay::kRay1));
}

TEST(PerspectiveGeometry, OtherVanishingPointAndTurningSenseOfTwoRays)
{
    // Ray origins at (0, 0); far points lie 100 away from each ray's vanishing point.
    VanishRay const right({0, 0}, {1000, 0}, false, kVP0, VanishRay::kRay1);
    VanishRay const down({0, 0}, {0, 1000}, false, kVP1, VanishRay::kRay7);
    VanishRay const up({0, 0}, {0, -1000}, false, kVP1, VanishRay::kRay7);
    VanishRay const downTo2({0, 0}, {0, 1000}, false, kVP2, VanishRay::kRay7);
    VanishRay const rightTo2({0, 0}, {1000, 0}, false, kVP2, VanishRay::kRay1);
    // Clockwise(origin, far point of the first, far point of the second), computed out.
    auto clockwise = [](VanishRay const& f, VanishRay const& s) {
        Point<double> const o = f.origin;
        // The far point lies on the side away from the vanishing point. For the ray toward (1000,
        // 0) that is (-100, 0), and for the one toward (0, 1000) it is (0, -100).
        Point<double> const b = o + (o - f.location) * (100 / Len(o, f.location));
        Point<double> const c = s.origin + (s.origin - s.location) * (100 / Len(s.origin, s.location));
        return (c.y - o.y) * (b.x - o.x) - (c.x - o.x) * (b.y - o.y) > 0;
    };
    // Here r0 and r1 are in call order, while first and second give the order the line's name
    // imposes. The sense is measured in that second order, so swapping the arguments must not
    // change it.
    struct Case {
        const char* name;
        VanishRay r0, r1;
        EVanishPoint other;
        VanishRay const* first;
        VanishRay const* second;
    } const cases[] = {
        {"vp 0 and 1", right, down, kVP2, &right, &down},
        {"vp 1 and 0, swapped", down, right, kVP2, &right, &down},
        {"vp 0 and 1, other sense", right, up, kVP2, &right, &up},
        // Line 1 orders vanishing point 1 first.
        {"vp 1 and 2", rightTo2, up, kVP0, &up, &rightTo2},
        // Line 2 orders vanishing point 2 first.
        {"vp 0 and 2", right, downTo2, kVP1, &downTo2, &right},
    };
    for (auto const& c : cases) {
        EVanishPoint other = kVP0;
        bool dir = false;
        GetOtherVPAndDir(c.r0, c.r1, other, dir);
        EXPECT_EQ(other, c.other) << c.name;
        // The direction flag is the negated clockwise test. For right and down the cross product
        // is (-100)(-100) = 10000, which is positive, so the flag is false.
        EXPECT_EQ(dir, !clockwise(*c.first, *c.second)) << c.name;
    }
    EVanishPoint other;
    bool dirA = false, dirB = true;
    GetOtherVPAndDir(right, down, other, dirA);
    GetOtherVPAndDir(right, up, other, dirB);
    EXPECT_NE(dirA, dirB);
}

TEST(PerspectiveGeometry, HandednessOfTheThreeVanishingPoints)
{
    // a shows vanishing points 0 (right) and 1 (below); b adds vanishing point 2.
    SurfaceBox const a = PerspectiveBox({0, 0}, {100, 0}, {0, 100}, {1000, 0}, {0, 1000}, kVP0, kVP1);
    struct Case {
        Point<double> vp2;
    } const cases[] = {{{-1000, -1000}}, {{2000, 2000}}, {{-500, 3000}}};
    for (auto const& c : cases) {
        // Shares vanishing point 1 at (0, 1000) with box a, so the two boxes together supply all
        // three points.
        SurfaceBox const b = PerspectiveBox({0, 0}, {0, 100}, {100, 0}, {0, 1000}, c.vp2, kVP1, kVP2);
        Point<double> const l0(1000, 0), l1(0, 1000);
        // The sign tells on which side of the line through points 0 and 1 the third one lies. For
        // (-1000, -1000) it is 1000000 + 2000000, so true; for (2000, 2000) it is -2000000 -
        // 1000000, so false.
        bool const expected = (c.vp2.y - l0.y) * (l1.x - l0.x) - (c.vp2.x - l0.x) * (l1.y - l0.y) > 0;
        EXPECT_EQ(CoordinateSystemIsLH(a, b), expected) << c.vp2.x << "," << c.vp2.y;
    }
}

} // namespace
