#include "core/model/SurfaceBox.h"
#include "support/BoxBuilders.h"
#include "support/GeometryPrinters.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Tavolin;
using Tavolin::test::SpoofedBox;

namespace {

// A square whose corner 0 sits at `origin`, corner 1 along x and corner 2 along y
// (each +-100); rays 1/5 go to vpA, 7/3 to vpB.
SurfaceBox Square(Point<double> origin, double dx, double dy, EVanishPoint vpA = kVP0, EVanishPoint vpB = kVP1)
{
    Point<double> const c1(origin.x + dx, origin.y);
    Point<double> const c2(origin.x, origin.y + dy);
    Point<double> const c3(origin.x + dx, origin.y + dy);
    return SpoofedBox(origin, c1, c2, c3, vpA, vpB);
}

// The same square with corners 1 and 2 exchanged: the other turning sense.
SurfaceBox Mirrored(EVanishPoint vpA, EVanishPoint vpB)
{
    return SpoofedBox({0, 0}, {0, 100}, {100, 0}, {100, 100}, vpA, vpB);
}

TEST(SurfaceBoxOrientation, WindingToRightByVanishingLines)
{
    struct Case {
        EVanishPoint a1, a2, b1, b2;
        bool right;
    } const cases[] = {
        {kVP0, kVP1, kVP0, kVP2, true}, // lines (0, 2)
        {kVP0, kVP1, kVP1, kVP2, false}, // lines (0, 1)
        {kVP1, kVP2, kVP0, kVP1, true}, // lines (1, 0)
        {kVP1, kVP2, kVP0, kVP2, false}, // lines (1, 2)
        {kVP0, kVP2, kVP1, kVP2, true}, // lines (2, 1)
        {kVP0, kVP2, kVP0, kVP1, false}, // lines (2, 0)
        {kVP0, kVP1, kVP1, kVP0, false}, // both vanishing points shared
    };
    for (auto const& c : cases) {
        SurfaceBox const a = Square({0, 0}, 100, 100, c.a1, c.a2);
        SurfaceBox const b = Square({0, 0}, 100, 100, c.b1, c.b2);
        EXPECT_EQ(a.IsWindingToRight(b), c.right) << c.a1 << c.a2 << " vs " << c.b1 << c.b2;
    }
}

TEST(SurfaceBoxOrientation, ModifyBoxTurnsAndMirrorsCorners)
{
    Point<double> const P0(1, 1), P1(2, 2), P2(3, 3), P3(4, 4);
    Box<double> const labels(P0, P1, P2, P3);
    SurfaceBox const self = Square({0, 0}, 100, 100, kVP0, kVP1);
    // Ray 7 toward vp 0: the primary ray of the shared vanishing point is 7, not 1.
    SurfaceBox const selfSwapped = Square({0, 0}, 100, 100, kVP1, kVP0);
    struct Case {
        const char* name;
        SurfaceBox const& self;
        SurfaceBox other;
        Box<double> expected;
    } const cases[] = {
        {"same vanishing points", self, Square({50, 50}, 30, 30, kVP1, kVP0), labels},
        // Lines (0, 2): winding right, corners 2, 0, 3, 1; same turning sense.
        {"winding right", self, Square({0, 0}, 100, 100, kVP0, kVP2), Box<double>(P2, P0, P3, P1)},
        // Lines (0, 1): corners 1, 3, 0, 2.
        {"winding left", self, Square({0, 0}, 100, 100, kVP1, kVP2), Box<double>(P1, P3, P0, P2)},
        // Turned as winding right, then mirrored about ray 1: 0 <-> 1, 2 <-> 3.
        {"mirrored about ray 1", self, Mirrored(kVP0, kVP2), Box<double>(P0, P2, P1, P3)},
        // Turned as winding right (lines 0, 2), then mirrored about ray 7: 0 <-> 2, 1 <-> 3.
        {"mirrored about ray 7", selfSwapped, Mirrored(kVP0, kVP2), Box<double>(P3, P1, P2, P0)},
    };
    for (auto const& c : cases) {
        Box<double> box = labels;
        c.self.ModifyBox(box, c.other);
        EXPECT_EQ(box, c.expected) << c.name;
    }
}

TEST(SurfaceBoxOrientation, GlobalOriginQuadrantIsWhereCornerZeroSitsOnScreen)
{
    struct Case {
        const char* name;
        SurfaceBox box;
        int quadrant;
    } const cases[] = {
        {"upright square", Square({0, 0}, 100, 100), 0},
        {"origin top right", Square({100, 0}, -100, 100), 1},
        {"origin bottom right", Square({100, 100}, -100, -100), 2},
        {"origin bottom left", Square({0, 100}, 100, -100), 3},
        {"upright, axes exchanged", Square({0, 0}, 100, 100, kVP1, kVP0), 0},
        {"origin top right, other numbering", Square({100, 0}, -100, 100, kVP2, kVP0), 1},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(c.box.GetGlobalOriginQuadrent(), c.quadrant) << c.name;
    }
}

TEST(SurfaceBoxOrientation, HackeyQuadrantOfTheUprightSquare)
{
    EXPECT_EQ(Square({0, 0}, 100, 100).GetHackeyRevGlobalOriginQuadrent(), 0);
    EXPECT_EQ(Square({0, 0}, 100, 100, kVP2, kVP1).GetHackeyRevGlobalOriginQuadrent(), 0);
}

TEST(SurfaceBoxOrientation, NaNCornersStillGiveAQuadrant)
{
    double const nan = std::numeric_limits<double>::quiet_NaN();
    SurfaceBox const box = SpoofedBox({nan, 0}, {100, 0}, {0, 100}, {100, nan});
    for (int q : {box.GetGlobalOriginQuadrent(), box.GetHackeyRevGlobalOriginQuadrent()}) {
        EXPECT_GE(q, 0);
        EXPECT_LE(q, 3);
    }
}

} // namespace
