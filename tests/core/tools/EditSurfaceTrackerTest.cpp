/*
 * Presses, moves and releases the mouse on plane nodes to exercise corner editing: free drags,
 * Shift-constrained ones, refused steps and planes joined at an angle. Expected directions are
 * worked out from the vanishing rays before the press, then compared with where the corner ends
 * up. A refused step or a return to the start leaves the boxes as they were at the press, while a
 * drag that did change the plane adds one undo step. The fixture supplies one selected perspective
 * plane; tests that need another setup build their own canvas.
 */
#include "core/tools/EditSurfaceTracker.h"
#include "core/model/LineGeometry.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/tools/SurfaceGeometry.h"
#include "core/tools/SurfacesTool.h"
#include "support/BoxBuilders.h"
#include "support/PlaneCanvas.h"

#include <gtest/gtest.h>

namespace Tavolin::test {
namespace {

// A plane in two-point perspective, its vanishing points well outside it.
SurfaceBox Perspective()
{
    // Corners 1 and 2 have to lie on the lines from corner 0 to the two vanishing points. Toward
    // (1800, 400) the line rises 100 over 1500, so at x = 600 it is 20 higher, y = 480; toward
    // (400, -1500) it shifts 100 over 2000, so at y = 300 it is 10 to the right, x = 310.
    return PerspectiveBox(Point<double>(300, 500), Point<double>(600, 480), Point<double>(310, 300),
                          Point<double>(1800, 400), Point<double>(400, -1500));
}

Point<double> Corner(Surface const* plane, SurfaceGeometry::EditNode node)
{
    return PlaneCanvas::NodePosition(plane, node);
}

double Cross(Point<double> const& u, Point<double> const& v)
{
    // Zero when the vectors are parallel. Divided by both lengths it is the sine of the angle
    // between them, which the tests hold to 1e-9 whatever the length of the drag.
    return u.x * v.y - u.y * v.x;
}

struct EditSurfaceTrackerTest : ::testing::Test {
    EditSurfaceTrackerTest()
    {
        plane = canvas.Add(Perspective());
        canvas.SelectOnly(plane);
        canvas.fake.ClearRecords();
    }

    PlaneCanvas canvas;
    Surface* plane = nullptr;
};

TEST(EditSurfaceTracker, EachCornerFollowsTheMouseAndTheDragIsOneUndoStep)
{
    for (SurfaceGeometry::EditNode node :
         {SurfaceGeometry::kCorner0, SurfaceGeometry::kCorner1, SurfaceGeometry::kCorner3, SurfaceGeometry::kCorner2}) {
        SCOPED_TRACE(testing::Message() << "node " << node);
        PlaneCanvas canvas;
        Surface* const plane = canvas.Add(Perspective());
        canvas.SelectOnly(plane);
        SurfaceBox const before = plane->GetSurfaceBox();
        Point<double> const from = Corner(plane, node);
        Point<double> const to = from + Point<double>(12, -9);
        canvas.Drag(from, {from + Point<double>(5, -3), to});
        EXPECT_NEAR(Corner(plane, node).x, to.x, 1e-6);
        EXPECT_NEAR(Corner(plane, node).y, to.y, 1e-6);
        EXPECT_TRUE(plane->GetSurfaceBox().IsValid());
        ASSERT_EQ(canvas.Undoer().Count(), 1u);
        canvas.Undoer().Undo();
        EXPECT_TRUE(plane->GetSurfaceBox() == before);
        canvas.Undoer().Redo();
        EXPECT_NEAR(Corner(plane, node).x, to.x, 1e-6);
    }
}

TEST_F(EditSurfaceTrackerTest, ShiftHoldsTheCornerOnOneEdgeLineAndPressingItReRunsTheStep)
{
    Point<double> const c0 = Corner(plane, SurfaceGeometry::kCorner0);
    Point<double> const toVP0 = plane->GetSurfaceBox().GetVanishRay(VanishRay::kRay1).location - c0;
    // Mostly sideways, so Shift picks the flat edge line, direction (1500, -100), over the steep
    // one toward the other vanishing point, (100, -2000).
    Point<double> const to = c0 + Point<double>(-40, 12);
    canvas.driver.Move(c0);
    canvas.driver.Press(c0);
    canvas.driver.Move(to);
    Point<double> const free = Corner(plane, SurfaceGeometry::kCorner0);
    EXPECT_NEAR(free.x, to.x, 1e-6);
    // Shift pressed without moving: the step runs again, constrained.
    canvas.driver.Move(to, kShiftKey);
    Point<double> const held = Corner(plane, SurfaceGeometry::kCorner0);
    // Makes sure the corner did move, since the next check divides by the distance covered.
    EXPECT_GT(std::abs(held.x - c0.x), 1);
    EXPECT_NEAR(Cross(held - c0, toVP0) / PointDistance(held, c0) / PointDistance(toVP0, Point<double>()), 0, 1e-9);
    canvas.driver.Release(to);
    EXPECT_EQ(canvas.Undoer().Count(), 1u);
}

TEST_F(EditSurfaceTrackerTest, CommandOptionSwitchesCalculatedProjectionOffForTheDragOnly)
{
    // The first drag starts with the setting off and has it turned on midway; the release must
    // leave that alone. The second starts with it on, so it is off from the press to the release
    // and then on again.
    canvas.Data().SetCalcProjection(false);
    Point<double> const c1 = Corner(plane, SurfaceGeometry::kCorner1);
    EKeyModifiers const both = kCommandKey | kOptionKey;
    canvas.driver.Move(c1, both);
    // Command with the edit tool on a corner goes through the tear-off tool to
    // this tracker.
    canvas.driver.Press(c1, both);
    canvas.Data().SetCalcProjection(true);
    canvas.driver.Move(c1 + Point<double>(10, 5), both);
    canvas.driver.Release(c1 + Point<double>(10, 5));
    EXPECT_TRUE(canvas.Data().GetCalcProjection());

    canvas.driver.Press(c1 + Point<double>(10, 5), both);
    EXPECT_FALSE(canvas.Data().GetCalcProjection());
    canvas.driver.Move(c1 + Point<double>(14, 5), both);
    EXPECT_FALSE(canvas.Data().GetCalcProjection());
    canvas.driver.Release(c1 + Point<double>(14, 5));
    EXPECT_TRUE(canvas.Data().GetCalcProjection());
}

TEST_F(EditSurfaceTrackerTest, ARefusedStepLeavesThePressStateAndTheNextStepTriesAgain)
{
    auto const before = canvas.Boxes();
    Point<double> const c3 = Corner(plane, SurfaceGeometry::kCorner3);
    Point<double> const c0 = Corner(plane, SurfaceGeometry::kCorner0);
    canvas.driver.Move(c3);
    canvas.driver.Press(c3);
    canvas.driver.Move(c3 + Point<double>(6, 4));
    EXPECT_EQ(canvas.cursors.Last(), kMoveNodeCursor);
    // Corner 3 dragged onto corner 0 folds the quad: the group refuses.
    canvas.driver.Move(c0);
    EXPECT_EQ(canvas.cursors.Last(), kRefusalCursor);
    // The boxes go back to the press state, not to the accepted step of (6, 4) before it.
    EXPECT_TRUE(canvas.Boxes() == before);
    canvas.driver.Move(c3 + Point<double>(8, 4));
    EXPECT_EQ(canvas.cursors.Last(), kMoveNodeCursor);
    canvas.driver.Move(c0);
    canvas.driver.Release(c0);
    EXPECT_TRUE(canvas.Boxes() == before);
    EXPECT_EQ(canvas.Undoer().Count(), 0u);
}

TEST_F(EditSurfaceTrackerTest, ADragThatEndsWhereItStartedPostsNothing)
{
    Point<double> const c2 = Corner(plane, SurfaceGeometry::kCorner2);
    canvas.Drag(c2, {c2 + Point<double>(20, 0), c2});
    EXPECT_EQ(canvas.Undoer().Count(), 0u);
}

TEST_F(EditSurfaceTrackerTest, TwoPlanesAtARightAngleHoldEveryCornerDragToOneEdgeLine)
{
    // Tearing off is the first undo step, which is why the drag below makes the count 2 and a
    // single Undo returns to the boxes recorded after the tear-off.
    Surface* const child = canvas.TearOff(plane, SurfaceGeometry::kStretch1, Point<double>(0, 60));
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(plane->GetRelations()->GetConstraint(), 1);
    canvas.SelectOnly(plane);
    auto const before = canvas.Boxes();
    // Corner 3 of the root is off the shared edge, so it has a node.
    Point<double> const c3 = Corner(plane, SurfaceGeometry::kCorner3);
    // Ray 5 runs from corner 2 through corner 3, so its vanishing point seen from corner 3 gives
    // the direction of that edge.
    Point<double> const toVP0 = plane->GetSurfaceBox().GetVanishRay(VanishRay::kRay5).location - c3;
    canvas.Drag(c3, {c3 + Point<double>(10, 6), c3 + Point<double>(20, 6)});
    Point<double> const moved = Corner(plane, SurfaceGeometry::kCorner3);
    ASSERT_GT(PointDistance(moved, c3), 1);
    EXPECT_NEAR(Cross(moved - c3, toVP0) / PointDistance(moved, c3) / PointDistance(toVP0, Point<double>()), 0, 1e-9);
    ASSERT_EQ(canvas.Undoer().Count(), 2u);
    canvas.Undoer().Undo();
    EXPECT_TRUE(canvas.Boxes() == before);
}

TEST(EditSurfaceTracker, ShiftInImageModeTurnsAnExactDiagonalIntoAPlaneVerticalMove)
{
    // Rays 1 and 5 converge, 7 and 3 stand upright: no valid measuring data.
    Point<double> const c0(300, 500), c2(300, 300), va(1500, 420);
    Point<double> const c1 = c0 + (va - c0) * 0.25;
    // The box moves the origin of a spoofed secondary edge 0.25 outward, so corner 3 is placed
    // 0.25 further along as well: with corner 1 at (600, 480), x3 is about 600.25, and ray 3
    // stands upright.
    double const x3 = c1.x + (c1 - c0).x * (0.25 / PointDistance(c0, c1));
    Point<double> const c3 = c2 + (va - c2) * ((x3 - c2.x) / (va.x - c2.x));
    PlaneCanvas canvas;
    Surface* const plane = canvas.Add(
        SurfaceBox(VanishRay(c0, va, false, kVP0, VanishRay::kRay1), VanishRay(c2, va, false, kVP0, VanishRay::kRay5),
                   VanishRay(c0, c2, true, kVP1, VanishRay::kRay7), VanishRay(c1, c3, true, kVP1, VanishRay::kRay3)));
    ASSERT_FALSE(plane->GetRelations()->GetProjectionData().GetProjectionData(plane)->valid);
    canvas.SelectOnly(plane);

    Point<double> const from = Corner(plane, SurfaceGeometry::kCorner3);
    // Both matrices are taken before the drag, while they still match the unmoved plane. A move of
    // (-0.5, -0.5) is an exact diagonal in plane units but not in the perspective image, so the
    // target points are built on the plane and mapped back.
    TransformMatrix const toPlane = plane->DataToSurfaceXForm(nullptr);
    TransformMatrix const toData = plane->SurfaceToDataXForm(nullptr);
    Point<double> onPlane;
    Transform(from, onPlane, toPlane);
    Point<double> diagonal;
    Transform(onPlane + Point<double>(-0.5, -0.5), diagonal, toData);
    Point<double> vertical;
    Transform(onPlane + Point<double>(0, -0.5), vertical, toData);

    canvas.driver.Move(from);
    canvas.driver.Press(from);
    canvas.driver.Move(diagonal, kShiftKey);
    canvas.driver.Release(diagonal);
    // The corners may be renumbered once the upright pair meets; the dragged
    // one is where the vertical move puts it.
    Box<double> const b = plane->GetSurfaceBox().GetBox();
    bool found = false;
    for (Point<double> const& c : {b.c0, b.c1, b.c2, b.c3})
        found = found || (std::abs(c.x - vertical.x) < 1e-6 && std::abs(c.y - vertical.y) < 1e-6);
    EXPECT_TRUE(found) << vertical.x << ", " << vertical.y;
    EXPECT_EQ(canvas.Undoer().Count(), 1u);
}

} // namespace
} // namespace Tavolin::test
