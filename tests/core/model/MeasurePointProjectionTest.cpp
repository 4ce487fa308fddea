#include "core/model/MeasurePointProjection.h"

#include "support/GeometryPrinters.h"
#include "support/PlaneBoxes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using namespace Tavolin;
using support::MakeBox;

// A ground plane: horizon y = 0 with vanishing points 0 and 1 at x = -1000 and
// 1000, the centre of projection 300 below it, corner 0 at (0, 600).
struct GroundPlane {
    Point<double> centre{0, 300};
    SurfaceBox box = MakeBox({0, 600}, {-1000, 0}, {1000, 0}, 0.2);
    VanishPointMap vps;
    MeasurePointMap mps;
    MeasureBarMap bars;
    bool valid = false;

    GroundPlane()
    {
        valid = GetMapsForBox(centre, box, vps, mps, bars);
        PositionMBMapForSurfaceBox(box, bars, box.GetBox().c0);
    }

    DistanceMap Distance(Point<double> p1, Point<double> p2, double ticks, bool isSigned) const
    {
        return FindDistance(box, vps, bars, mps, p1, p2, ticks, isSigned);
    }
};

TEST(MeasurePointProjection, FindLocationUndoesSignedFindDistance)
{
    GroundPlane const g;
    ASSERT_TRUE(g.valid);
    struct Case {
        Point<double> p1;
        Point<double> p2;
        double ticks;
    };
    Case const cases[] = {
        {{0, 600}, {0, 400}, 1.0},    {{0, 400}, {0, 600}, 7.5},    {{-200, 480}, {200, 480}, 30.0},
        {{10, 550}, {-60, 500}, 2.0}, {{-30, 420}, {40, 590}, 1.0}, {{0, 500}, {0, 500}, 3.0},
    };
    for (Case const& c : cases) {
        DistanceMap const d = g.Distance(c.p1, c.p2, c.ticks, true);
        Point<double> const back = FindLocation(g.box, g.vps, g.bars, g.mps, c.p1, d, c.ticks);
        EXPECT_NEAR(back.x, c.p2.x, 1e-6) << c.p1.x << "," << c.p1.y;
        EXPECT_NEAR(back.y, c.p2.y, 1e-6) << c.p1.x << "," << c.p1.y;
    }
}

// The ground plane's coordinates of an image point, worked out from the pinhole camera
// that sees it: the centre (0, 300) with the focal length that puts the two vanishing
// points at a right angle, the plane through corner 0 at depth f (so that a bar pixel
// at corner 0 is one unit), each coordinate negative toward its vanishing point. A
// point above the horizon is the plane's point behind the eye on the same line.
Point<double> GroundCoordinates(Point<double> p)
{
    using V = std::array<double, 3>;
    double const f = std::sqrt(1000.0 * 1000.0 - 300.0 * 300.0);
    auto ray = [f](Point<double> q) { return V{q.x, q.y - 300, f}; };
    auto dot = [](V a, V b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    auto unit = [&](V a) {
        double const l = std::sqrt(dot(a, a));
        return V{a[0] / l, a[1] / l, a[2] / l};
    };
    V const d0 = unit(ray({-1000, 0})), d1 = unit(ray({1000, 0}));
    V const n{d0[1] * d1[2] - d0[2] * d1[1], d0[2] * d1[0] - d0[0] * d1[2], d0[0] * d1[1] - d0[1] * d1[0]};
    V const c0 = ray({0, 600});
    V const r = ray(p);
    double const t = dot(n, c0) / dot(n, r);
    V const offset{r[0] * t - c0[0], r[1] * t - c0[1], r[2] * t - c0[2]};
    return {-dot(offset, d0), -dot(offset, d1)};
}

TEST(MeasurePointProjection, AcrossTheHorizonTheDistancesAreThoseOfThePlanesPointsBehindTheEye)
{
    GroundPlane const g;
    ASSERT_TRUE(g.valid);
    Point<double> const nearA{10, 550}, nearB{-60, 420}, up{0, -100}, right{300, -20}, far{-500, -300}, high{50, -2000};
    struct Case {
        Point<double> p1;
        Point<double> p2;
    };
    Case const cases[] = {{nearA, nearB}, {nearA, up}, {nearB, right}, {up, nearA},
                          {right, nearB}, {up, right}, {far, high},    {high, up}};
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p1.x << "," << c.p1.y << " to " << c.p2.x << "," << c.p2.y);
        DistanceMap const d = FindDistanceAcrossHorizon(g.box, g.vps, g.bars, g.mps, c.p1, c.p2, 1.0);
        Point<double> const expected = GroundCoordinates(c.p2) - GroundCoordinates(c.p1);
        double const tolerance = 1e-7 * (1 + std::fabs(expected.x) + std::fabs(expected.y));
        EXPECT_NEAR(d.at(kVP0), expected.x, tolerance);
        EXPECT_NEAR(d.at(kVP1), expected.y, tolerance);
    }
    // On the plane's side of the horizon the signed FindDistance gives the same values.
    DistanceMap const across = FindDistanceAcrossHorizon(g.box, g.vps, g.bars, g.mps, nearA, nearB, 2.5);
    EXPECT_EQ(across, g.Distance(nearA, nearB, 2.5, true));
}

TEST(MeasurePointProjection, DistanceOfAPointToItselfIsZero)
{
    GroundPlane const g;
    DistanceMap const d = g.Distance({30, 500}, {30, 500}, 1.0, true);
    EXPECT_EQ(d.at(kVP0), 0.0);
    EXPECT_EQ(d.at(kVP1), 0.0);
}

TEST(MeasurePointProjection, AMoveTowardAVanishingPointIsNegativeWhenSigned)
{
    GroundPlane const g;
    Box<double> const b = g.box.GetBox();
    DistanceMap const s = g.Distance(b.c0, b.c1, 1.0, true);
    DistanceMap const u = g.Distance(b.c0, b.c1, 1.0, false);
    EXPECT_LT(s.at(kVP0), 0);
    EXPECT_DOUBLE_EQ(-s.at(kVP0), u.at(kVP0));
    EXPECT_NEAR(u.at(kVP1), 0, 1e-9);
}

TEST(MeasurePointProjection, FindAngleMeasuresFromTheFirstAxisTowardTheSecond)
{
    GroundPlane const g;
    Box<double> const b = g.box.GetBox();
    Point<double> const away0 = b.c0 + (b.c0 - b.c1); // along ray 1, away from vanishing point 0
    Point<double> const away1 = b.c0 + (b.c0 - b.c2); // along ray 7, away from vanishing point 1
    struct Case {
        Point<double> to;
        double degrees;
    };
    Case const cases[] = {{away0, 0}, {away1, 90}, {b.c1, 180}, {b.c2, 270}, {b.c0, 0}};
    for (Case const& c : cases) {
        EXPECT_NEAR(FindAngle(g.box, g.vps, g.bars, g.mps, b.c0, c.to), c.degrees, 1e-9) << c.degrees;
    }
}

TEST(MeasurePointProjection, FindLocationByAngleMovesAlongTheAxesItNames)
{
    GroundPlane const g;
    Point<double> const p{0, 500};
    struct Case {
        double angle;
        double first;
        double second;
    };
    // Ticks 2: lengths of 5 measure units.
    Case const cases[] = {{90, 0, 5}, {0, 5, 0}, {180, -5, 0}, {270, 0, -5}};
    for (Case const& c : cases) {
        Point<double> const q = FindLocation(g.box, g.vps, g.bars, g.mps, p, c.angle, 5, 2.0);
        DistanceMap const d = g.Distance(p, q, 2.0, true);
        EXPECT_NEAR(d.at(kVP0), c.first, 1e-9) << c.angle;
        EXPECT_NEAR(d.at(kVP1), c.second, 1e-9) << c.angle;
    }
}

TEST(MeasurePointProjection, MeasurePointsLieAtTheStationPointsDistance)
{
    // Vanishing points 2 at (-100, 0) and 0 at (100, 0): the line runs from 2 to 0.
    // The centre (0, 50) has its foot at the midpoint, so the station point is 100
    // from it (the half-width) on the far side: (0, -100), 141.42 from each end.
    SurfaceBox const box = MakeBox({0, 300}, {100, 0}, {-100, 0}, 0.5, kVP0, kVP2);
    VanishPointMap vps;
    MeasurePointMap mps;
    MeasureBarMap bars;
    ASSERT_TRUE(GetMapsForBox({0, 50}, box, vps, mps, bars));
    double const f = std::sqrt(2.0) * 100;
    Line<double> const mp = mps.at(kLine02).first;
    EXPECT_NEAR(mp.start.x, 100 - f, 1e-9); // the measure point of vanishing point 0
    EXPECT_NEAR(mp.start.y, 0, 1e-9);
    EXPECT_NEAR(mp.end.x, -100 + f, 1e-9);
    Line<double> const bar = bars.at(kLine02);
    EXPECT_EQ(bar.start, Point<double>(0, 50));
    EXPECT_NEAR(bar.end.x, 200, 1e-9);
}

TEST(MeasurePointProjection, ACentreOnTheVanishingLineStillGivesAStationPoint)
{
    Point<double> station;
    Point<double> foot;
    ASSERT_TRUE(FindStationPoint(Line<double>({-100, 0}, {100, 0}), {0, 0}, station, foot));
    EXPECT_NEAR(station.x, 0, 1e-9);
    EXPECT_NEAR(std::fabs(station.y), 100, 1e-9);

    SurfaceBox const box = MakeBox({0, 300}, {-100, 0}, {100, 0}, 0.5);
    VanishPointMap vps;
    MeasurePointMap mps;
    MeasureBarMap bars;
    ASSERT_TRUE(GetMapsForBox({0, 0}, box, vps, mps, bars));
    Line<double> const mp = mps.at(kLine01).first;
    EXPECT_NEAR(mp.start.x, 100 - std::sqrt(2.0) * 100, 1e-9);
    EXPECT_NEAR(mp.end.x, -100 + std::sqrt(2.0) * 100, 1e-9);
}

TEST(MeasurePointProjection, ValidOnlyWhenTheFootFallsBetweenTheVanishingPoints)
{
    Point<double> station;
    Point<double> foot;
    Line<double> const line({-100, 0}, {100, 0});
    struct Case {
        Point<double> centre;
        bool valid;
    };
    Case const cases[] = {{{0, 40}, true}, {{0, 4000}, true}, {{99, 10}, true}, {{150, 10}, false}, {{-101, 5}, false}};
    for (Case const& c : cases) {
        EXPECT_EQ(FindStationPoint(line, c.centre, station, foot), c.valid) << c.centre.x;
    }
}

} // namespace
