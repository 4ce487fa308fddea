#include "core/tools/EditSurfaceUtils.h"
#include "core/model/CreateTransMatrix.h"
#include "core/model/LineGeometry.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "support/BoxBuilders.h"
#include "support/FoldScene.h"
#include "support/LogicErrorText.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace Tavolin::test {
namespace {

using namespace EditSurfaceUtils;

void ExpectNear(Point<double> const& actual, Point<double> const& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The eight ways of listing a quad's corners in winding order.
std::vector<std::array<Point<double>, 4>> Windings(std::array<Point<double>, 4> const& q)
{
    std::vector<std::array<Point<double>, 4>> out;
    for (int start = 0; start < 4; ++start) {
        out.push_back({q[start], q[(start + 1) % 4], q[(start + 2) % 4], q[(start + 3) % 4]});
        out.push_back({q[start], q[(start + 3) % 4], q[(start + 2) % 4], q[(start + 1) % 4]});
    }
    return out;
}

SurfaceBox Wound(std::array<Point<double>, 4> const& w)
{
    return WoundPointsToSurfaceBox(w[0], w[1], w[2], w[3]);
}

// A pair of edges parallel in the image reaches the box as a spoofed pair,
// which the box replaces by a far vanishing point, pushing the secondary
// edge's origin 0.25 outward.
bool FarAway(Point<double> const& from, Point<double> const& to)
{
    return PointDistance(from, to) > 10000;
}

TEST(EditSurfaceUtils, RectangleFromAnyCornerAndDirectionGetsFarVanishingPoints)
{
    std::array<Point<double>, 4> const rect{Point<double>(0, 0), Point<double>(1200, 0), Point<double>(1200, 800),
                                            Point<double>(0, 800)};
    for (auto const& w : Windings(rect)) {
        SurfaceBox const box = Wound(w);
        Box<double> const corners = box.GetBox();
        // No pair meets: corner 0 is the third corner given, 1 the fourth, 2 the
        // second (each moved outward by the spoofing), 3 the first.
        EXPECT_EQ(corners.c0, w[2]);
        ExpectNear(corners.c1, w[3], 0.25 + 1e-9);
        ExpectNear(corners.c2, w[1], 0.25 + 1e-9);
        ExpectNear(corners.c3, w[0], 1e-6);
        EXPECT_TRUE(FarAway(corners.c0, box.GetVanishRay(VanishRay::kRay1).location));
        EXPECT_TRUE(FarAway(corners.c0, box.GetVanishRay(VanishRay::kRay7).location));
        EXPECT_EQ(box.GetVanishRay(VanishRay::kRay1).vp, kVP0);
        EXPECT_EQ(box.GetVanishRay(VanishRay::kRay7).vp, kVP1);
        EXPECT_TRUE(box.IsValid());
    }
}

TEST(EditSurfaceUtils, PerspectiveQuadFromAnyCornerStartsFarthestFromBothVanishingPoints)
{
    // Edges from (0, 0) toward A = (400, 50) and B = (50, 400); the far corner
    // (150, 150) is where (200, 25) -> B meets (25, 200) -> A.
    Point<double> const a(400, 50);
    Point<double> const b(50, 400);
    std::array<Point<double>, 4> const quad{Point<double>(0, 0), Point<double>(200, 25), Point<double>(150, 150),
                                            Point<double>(25, 200)};
    for (auto const& w : Windings(quad)) {
        SurfaceBox const box = Wound(w);
        Box<double> const corners = box.GetBox();
        EXPECT_EQ(corners.c0, Point<double>(0, 0));
        ExpectNear(corners.c3, Point<double>(150, 150));
        EXPECT_TRUE((corners.c1 == quad[1] && corners.c2 == quad[3])
                    || (corners.c1 == quad[3] && corners.c2 == quad[1]));
        VanishRay const r1 = box.GetVanishRay(VanishRay::kRay1);
        VanishRay const r7 = box.GetVanishRay(VanishRay::kRay7);
        EXPECT_FALSE(r1.spoofed);
        EXPECT_FALSE(r7.spoofed);
        ExpectNear(box.GetVanishRay(VanishRay::kRay5).location, r1.location);
        ExpectNear(box.GetVanishRay(VanishRay::kRay3).location, r7.location);
        Point<double> const toward1 = corners.c1 == quad[1] ? a : b;
        ExpectNear(r1.location, toward1, 1e-6);
        ExpectNear(r7.location, toward1 == a ? b : a, 1e-6);
        EXPECT_TRUE(box.IsValid());
    }
}

TEST(EditSurfaceUtils, TrapezoidHasOneRealVanishingPointAndStartsOnTheLongEdge)
{
    // Top edge 300 long, bottom edge 100 long; the sides meet at (150, 150).
    std::array<Point<double>, 4> const quad{Point<double>(0, 0), Point<double>(300, 0), Point<double>(200, 100),
                                            Point<double>(100, 100)};
    for (auto const& w : Windings(quad)) {
        SurfaceBox const box = Wound(w);
        Box<double> const corners = box.GetBox();
        EXPECT_EQ(corners.c0.y, 0.0);
        int real = 0;
        for (auto id : {VanishRay::kRay1, VanishRay::kRay7}) {
            Point<double> const at = box.GetVanishRay(id).location;
            if (PointDistance(at, Point<double>(150, 150)) < 1e-9)
                ++real;
            else
                EXPECT_TRUE(FarAway(corners.c0, at));
        }
        EXPECT_EQ(real, 1);
    }
}

// c0 (0, 0), c1 (200, 25), c2 (25, 200), c3 (150, 150); rays 1 and 5 toward
// (400, 50), rays 7 and 3 toward (50, 400).
SurfaceBox Perspective()
{
    return PerspectiveBox({0, 0}, {200, 25}, {25, 200}, {400, 50}, {50, 400});
}

TEST(EditSurfaceUtils, MoveOriginPastTheEndCornerReversesThePair)
{
    SurfaceBox const box = Perspective();
    VanishRay a = box.GetVanishRay(VanishRay::kRay1);
    VanishRay b = box.GetVanishRay(VanishRay::kRay5);
    // Corner 0 moved along its edge to (350, 43.75): nearer the vanishing point than corner 1.
    EXPECT_TRUE(MoveOrigin(a, b, box.GetVanishRay(VanishRay::kRay7), box.GetVanishRay(VanishRay::kRay3), box,
                           Point<double>(350, 43.75)));
    EXPECT_EQ(a.origin, Point<double>(200, 25));
    ExpectNear(b.origin, Point<double>(150, 150));
    EXPECT_EQ(a.location, Point<double>(400, 50));
    EXPECT_EQ(b.location, Point<double>(400, 50));
    EXPECT_FALSE(a.spoofed);
}

TEST(EditSurfaceUtils, TinyMoveKeepsTheVanishingPointExactly)
{
    SurfaceBox const box = Perspective();
    VanishRay a = box.GetVanishRay(VanishRay::kRay1);
    VanishRay b = box.GetVanishRay(VanishRay::kRay5);
    EXPECT_FALSE(MoveOrigin(a, b, box.GetVanishRay(VanishRay::kRay7), box.GetVanishRay(VanishRay::kRay3), box,
                            Point<double>(0.01, -0.01)));
    EXPECT_EQ(a.origin, Point<double>(0.01, -0.01));
    EXPECT_EQ(a.location, Point<double>(400, 50));
    EXPECT_EQ(b.location, Point<double>(400, 50));
}

TEST(EditSurfaceUtils, VanishingPointJumpingToItsMirrorImageIsNotSnappedBack)
{
    // Rays 1 and 5 meet at (400, 400), and ray 5's line y = x also runs through
    // (-400, -400). Corner 0 moves to (-25, -100), on the line from corner 1
    // (350, 200) through (-400, -400).
    SurfaceBox const box = PerspectiveBox({300, 0}, {350, 200}, {100, 100}, {400, 400}, {-100, 200});
    VanishRay a = box.GetVanishRay(VanishRay::kRay1);
    VanishRay b = box.GetVanishRay(VanishRay::kRay5);
    MoveOrigin(a, b, box.GetVanishRay(VanishRay::kRay7), box.GetVanishRay(VanishRay::kRay3), box,
               Point<double>(-325, -100));
    ExpectNear(a.location, Point<double>(-400, -400), 1e-6);
    ExpectNear(b.location, Point<double>(-400, -400), 1e-6);
}

TEST(EditSurfaceUtils, MoveEndPointFollowsTheNewEdge)
{
    SurfaceBox const box = Perspective();
    VanishRay a = box.GetVanishRay(VanishRay::kRay1);
    VanishRay b = box.GetVanishRay(VanishRay::kRay5);
    // Corner 1 to (200, 50): the edge y = x / 4 meets ray 5's line y = 210 - 0.4 x.
    EXPECT_FALSE(MoveEndPoint(a, b, box.GetVanishRay(VanishRay::kRay3), box.GetVanishRay(VanishRay::kRay7), box,
                              Point<double>(0, 25)));
    ExpectNear(a.location, Point<double>(210 / 0.65, 210 / 0.65 / 4));
    EXPECT_EQ(b.location, a.location);
    EXPECT_EQ(a.origin, Point<double>(0, 0));

    // Corner 1 to (250, -100): the edge runs parallel to ray 5, so the pair is
    // spoofed; ray 5 ends where ray 3's direction from the new corner meets it.
    VanishRay a2 = box.GetVanishRay(VanishRay::kRay1);
    VanishRay b2 = box.GetVanishRay(VanishRay::kRay5);
    EXPECT_FALSE(MoveEndPoint(a2, b2, box.GetVanishRay(VanishRay::kRay3), box.GetVanishRay(VanishRay::kRay7), box,
                              Point<double>(50, -125)));
    EXPECT_TRUE(a2.spoofed);
    EXPECT_TRUE(b2.spoofed);
    EXPECT_EQ(a2.location, Point<double>(250, -100));
    ExpectNear(b2.location, Point<double>(150, 150));
}

TEST(EditSurfaceUtils, OffsetVanishRayMovesInPlaneUnits)
{
    TransformMatrix const toPlane = CreateTransMatrix::Scale(2, 2);
    TransformMatrix const toData = CreateTransMatrix::Scale(0.5, 0.5);
    VanishRay spoofed(Point<double>(10, 10), Point<double>(50, 10), true, kVP0, VanishRay::kRay1);
    VanishRay real(Point<double>(10, 10), Point<double>(500, 10), false, kVP0, VanishRay::kRay1);
    OffsetVanishRay(spoofed, Point<double>(4, 6), toPlane, toData);
    OffsetVanishRay(real, Point<double>(4, 6), toPlane, toData);
    EXPECT_EQ(spoofed.origin, Point<double>(12, 13));
    EXPECT_EQ(spoofed.location, Point<double>(52, 13));
    EXPECT_EQ(real.origin, Point<double>(12, 13));
    EXPECT_EQ(real.location, Point<double>(500, 10));
}

TEST(EditSurfaceUtils, MatchedBoxKeepsTheSourceOrientation)
{
    SurfaceBox const source = SpoofedBox({0, 0}, {100, 0}, {0, 50}, {100, 50}, kVP2, kVP1);
    Box<double> const s = source.GetBox();
    ASSERT_TRUE(Clockwise(s.c0, s.c1, s.c3));
    ASSERT_EQ(source.GetGlobalOriginQuadrent(), 0);
    SurfaceBox const box = CreateMatchedBox(source, Rect<double>(10, 20, 30, 40));
    Box<double> const c = box.GetBox();
    EXPECT_EQ(c.c0, Point<double>(10, 20));
    ExpectNear(c.c1, Point<double>(40, 20), 0.25 + 1e-9);
    ExpectNear(c.c2, Point<double>(10, 60), 0.25 + 1e-9);
    ExpectNear(c.c3, Point<double>(40, 60), 1e-6);
    EXPECT_EQ(box.GetVanishRay(VanishRay::kRay1).vp, kVP2);
    EXPECT_EQ(box.GetVanishRay(VanishRay::kRay7).vp, kVP1);
}

TEST(EditSurfaceUtils, NodeAnglesRunCounterClockwiseFromStraightUp)
{
    Point<double> const centre(10, 10);
    EXPECT_DOUBLE_EQ(GetNodeAngle(centre, Point<double>(10, 0)), 90);
    EXPECT_DOUBLE_EQ(GetNodeAngle(centre, Point<double>(0, 10)), 180);
    EXPECT_DOUBLE_EQ(GetNodeAngle(centre, Point<double>(10, 20)), 270);
    EXPECT_DOUBLE_EQ(GetNodeAngle(centre, Point<double>(20, 10)), 360);
    EXPECT_DOUBLE_EQ(GetNodeAngle(centre, Point<double>(20, 0)), 45);
}

TEST(EditSurfaceUtils, FindNextNodeWalksTheCornersCounterClockwise)
{
    Point<double> const ul(-1, -1), ll(-1, 1), lr(1, 1), ur(1, -1);
    std::list<Point<double>> const square{ur, lr, ul, ll};
    struct Step {
        double from;
        Point<double> node;
        double angle;
    };
    Step const steps[] = {{90, ul, 135}, {135, ll, 225}, {225, lr, 315}, {315, ur, 45}};
    for (Step const& s : steps) {
        Point<double> found(99, 99);
        EXPECT_DOUBLE_EQ(FindNextNode(Point<double>(0, 0), square, s.from, found), s.angle) << s.from;
        EXPECT_EQ(found, s.node) << s.from;
    }
    Point<double> untouched(7, 7);
    EXPECT_DOUBLE_EQ(FindNextNode(Point<double>(0, 0), {}, 90, untouched), 90);
    EXPECT_EQ(untouched, Point<double>(7, 7));
    // Two nodes at one angle: the earlier one wins.
    Point<double> found;
    FindNextNode(Point<double>(0, 0), {Point<double>(-2, -2), ul}, 90, found);
    EXPECT_EQ(found, Point<double>(-2, -2));
}

} // namespace
} // namespace Tavolin::test

namespace Tavolin::test {
namespace {

// The side wall of the fold scene stands at a right angle to the wall, along
// their shared edge toward vanishing point 2 (the line x = 0); in the grid
// angles of its perpendicular measuring box it stands at 180.
TEST(EditSurfaceUtilsRotation, TurningATornOffPlaneAboutItsSharedEdge)
{
    support::FoldScene scene;
    Point<double> const centre = scene.group->GetProjectionData().centre;
    SurfaceBox const before = scene.side->GetSurfaceBox();
    Box<double> const b = before.GetBox();

    SurfaceBox const same = CreateRotatedBox(scene.side, 180, centre);
    Box<double> const s = same.GetBox();
    for (int i = 0; i < 4; ++i)
        ExpectNear(s[i], b[i], 1e-6);
    EXPECT_EQ(same.GetAngle(), 180);
    EXPECT_EQ(same.GetRotatedVP(), kVP0);

    // A quarter turn either way lays it into the wall's plane: its other edges
    // then run toward the wall's vanishing point 1 at (1000, 0).
    for (double angle : {90.0, 270.0}) {
        SurfaceBox const turned = CreateRotatedBox(scene.side, angle, centre);
        VanishRay const across = turned.GetPrimarySecondaryVanishRays(kVP0).first;
        ExpectNear(across.location, Point<double>(1000, 0), 1e-6);
        EXPECT_TRUE(turned.IsValid()) << angle;
        // The shared edge stays where it is: two corners on x = 0.
        int onEdge = 0;
        for (int i = 0; i < 4; ++i)
            if (std::fabs(turned.GetBox()[i].x) < 1e-6)
                ++onEdge;
        EXPECT_EQ(onEdge, 2) << angle;
    }
    EXPECT_EQ(LogicErrorText([&] { CreateRotatedBox(scene.ground, 90, centre); }),
              "Cannot be done for root surface. (GetPerpendicularBoxForMeasure)");
}

} // namespace
} // namespace Tavolin::test
