#include "core/model/CreateTransMatrix.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/tools/AdjustAnchorPointOnSurfaceChange.h"
#include "core/tools/GetWrappedPointOnDestSurface.h"
#include "core/tools/SurfaceGeometry.h"
#include "support/FoldScene.h"

#include <gtest/gtest.h>

namespace Tavolin::test {
namespace {

void ExpectNear(Point<double> const& actual, Point<double> const& expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

SurfaceProjectionData const& Measuring(Surface const* plane)
{
    return *plane->GetRelations()->GetProjectionData().GetProjectionData(plane);
}

bool OnPlane(Surface const* plane, Point<double> const& p)
{
    TransformMatrix const id = CreateTransMatrix::Identity();
    return SurfaceGeometry(*plane, id, id).PtInBox(p);
}

struct CarryPoints : ::testing::Test {
    support::FoldScene scene;
    // The middle of the edge the ground shares with the wall (the ground's
    // ray 7, from (0, 600) to (200, 480)).
    Point<double> const edge{100, 540};

    // The point one grid tick from the shared edge on the ground's grid,
    // inside the ground or beyond it on the wall's side of the fold.
    Point<double> OneTickFromTheFold(bool intoTheGround) const
    {
        for (double d : {1.0, -1.0}) {
            Point<double> const p = Measuring(scene.ground).FindLocation(edge, {{kVP0, d}, {kVP1, 0.0}}, kGridTicks);
            if (OnPlane(scene.ground, p) == intoTheGround)
                return p;
        }
        ADD_FAILURE() << "no point one tick from the fold";
        return edge;
    }

    Point<double> OneTickIntoTheGround() const { return OneTickFromTheFold(true); }
};

TEST_F(CarryPoints, SamePlaneAndOtherGroupsLeaveThePointAlone)
{
    Point<double> const p(50, 550);
    EXPECT_EQ(GetWrappedPointOnDestSurface(scene.ground, scene.ground, p), p);
    EXPECT_EQ(AdjustAnchorPointOnSurfaceChange(scene.ground, scene.ground, p), p);

    support::FoldScene other;
    EXPECT_EQ(GetWrappedPointOnDestSurface(scene.ground, other.wall, p), p);
    EXPECT_EQ(AdjustAnchorPointOnSurfaceChange(scene.ground, other.wall, p), p);
    EXPECT_EQ(AdjustAnchorPointOnSurfaceChangeToAdjacent(scene.ground, other.wall, p), p);
}

TEST_F(CarryPoints, APointOnTheSharedEdgeStaysPut)
{
    ExpectNear(GetWrappedPointOnDestSurface(scene.ground, scene.wall, edge), edge);
    ExpectNear(GetWrappedPointOnDestSurface(scene.wall, scene.ground, edge), edge);
    ExpectNear(AdjustAnchorPointOnSurfaceChange(scene.ground, scene.wall, edge), edge);
}

TEST_F(CarryPoints, OneTickPastTheFoldLandsOneTickIntoTheOtherPlane)
{
    // Carrying keeps the point's side of the fold: one tick beyond the ground
    // lands one tick onto the wall, one tick into the ground one tick off it.
    for (bool intoTheGround : {false, true}) {
        Point<double> const p = OneTickFromTheFold(intoTheGround);
        Point<double> const q = GetWrappedPointOnDestSurface(scene.ground, scene.wall, p);
        EXPECT_EQ(OnPlane(scene.wall, q), !intoTheGround);
        DistanceMap const d = Measuring(scene.wall).FindDistance(edge, q, kGridTicks, false);
        EXPECT_NEAR(d.at(kVP1), 0, 1e-6);
        EXPECT_NEAR(d.at(kVP2), 1, 1e-6);
        // And back again.
        ExpectNear(GetWrappedPointOnDestSurface(scene.wall, scene.ground, q), p);
    }
}

TEST_F(CarryPoints, TwoFoldsAtOnceEqualOneFoldAfterTheOther)
{
    Point<double> const p = OneTickIntoTheGround();
    Point<double> const viaWall = GetWrappedPointOnAdjacentDestSurface(
        scene.wall, scene.side, GetWrappedPointOnAdjacentDestSurface(scene.ground, scene.wall, p));
    ExpectNear(GetWrappedPointOnDestSurface(scene.ground, scene.side, p), viaWall);

    Point<double> const anchorViaWall = AdjustAnchorPointOnSurfaceChangeToAdjacent(
        scene.wall, scene.side, AdjustAnchorPointOnSurfaceChangeToAdjacent(scene.ground, scene.wall, p));
    ExpectNear(AdjustAnchorPointOnSurfaceChange(scene.ground, scene.side, p), anchorViaWall);
}

TEST_F(CarryPoints, AnchorKeepsItsLineTowardTheSharedVanishingPoint)
{
    // Ground and wall share vanishing point 1 at (1000, 0): the carried anchor
    // lies on the line from the point toward it, and on the line from the edge
    // point reached along the ground's other direction toward the wall's.
    Point<double> const p(40, 560);
    Point<double> const q = AdjustAnchorPointOnSurfaceChange(scene.ground, scene.wall, p);
    Point<double> const v(1000, 0);
    double const cross = (q.x - p.x) * (v.y - p.y) - (q.y - p.y) * (v.x - p.x);
    EXPECT_NEAR(cross, 0, 1e-6 * PointDistance(p, v) * std::max(1.0, PointDistance(p, q)));
    EXPECT_NE(q, p);
}

TEST_F(CarryPoints, SurfaceDirectionTellsWhichSideOfTheEdgeThePlaneLies)
{
    // From the shared edge the ground reaches toward its other vanishing point
    // (0 at (-1000, 0)), and the wall toward its own (2 at (0, 3333.3)).
    VanishRay const groundEdge = scene.ground->GetSurfaceBox().GetVanishRay(VanishRay::kRay7);
    VanishRay const wallEdge = scene.wall->GetSurfaceBox().GetVanishRay(VanishRay::kRay1);
    EXPECT_EQ(CalcSurfaceDirection(scene.ground, kVP1, groundEdge, edge), -1);
    EXPECT_EQ(CalcSurfaceDirection(scene.wall, kVP1, wallEdge, edge), -1);
}

} // namespace
} // namespace Tavolin::test
