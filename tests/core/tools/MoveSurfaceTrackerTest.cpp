/*
 * Checks dragging a whole plane by its inside. The drag is a shift in the plane's own coordinates,
 * so the corners move by different amounts on the canvas while the perspective stays the same. The
 * fixture keeps the box and the transform from before the drag, and the tests measure every
 * displacement against those two. A drag starts once the pointer leaves a small zone around the
 * press, and it is worked out from the press point, so coming back restores the plane.
 */
#include "core/tools/MoveSurfaceTracker.h"
#include "core/model/LineGeometry.h"
#include "support/BoxBuilders.h"
#include "support/PlaneCanvas.h"

#include <gtest/gtest.h>

namespace Tavolin::test {
namespace {

struct MoveSurfaceTrackerTest : ::testing::Test {
    MoveSurfaceTrackerTest()
    {
        plane = canvas.Add(PerspectiveBox(Point<double>(300, 500), Point<double>(600, 480), Point<double>(310, 300),
                                          Point<double>(1800, 400), Point<double>(400, -1500)));
        canvas.SelectOnly(plane);
        start = plane->GetSurfaceBox();
        // Taken before any drag and used for both the old and the new corners. A transform fetched
        // after the move would follow the plane and hide the shift.
        toPlane = plane->DataToSurfaceXForm(nullptr);
    }

    // The corners' displacement in the plane's coordinates at the press.
    Point<double> PlaneDisplacement(int corner) const
    {
        Point<double> before;
        Point<double> after;
        Transform(start.GetBox()[corner], before, toPlane);
        Transform(plane->GetSurfaceBox().GetBox()[corner], after, toPlane);
        return after - before;
    }

    Point<double> const inside{450, 400};
    PlaneCanvas canvas;
    Surface* plane = nullptr;
    SurfaceBox start;
    TransformMatrix toPlane;
};

TEST_F(MoveSurfaceTrackerTest, EveryCornerSlidesByTheMouseDisplacementOnThePlane)
{
    canvas.Probe(inside);
    EXPECT_EQ(canvas.cursors.Last(), kMoveSurfaceCursor);
    EXPECT_EQ(canvas.help.shown.back().value, kHelpMoveSurface);

    Point<double> const to = inside + Point<double>(30, 20);
    // The move in between must not add to the result: the plane ends up where the last position
    // alone puts it.
    canvas.Drag(inside, {inside + Point<double>(10, 5), to});
    Point<double> p;
    Point<double> s;
    Transform(to, p, toPlane);
    Transform(inside, s, toPlane);
    for (int corner = 0; corner < 4; ++corner) {
        EXPECT_NEAR(PlaneDisplacement(corner).x, (p - s).x, 1e-6) << corner;
        EXPECT_NEAR(PlaneDisplacement(corner).y, (p - s).y, 1e-6) << corner;
    }
    // A shift within the plane leaves its vanishing points in place, so the ray's location must
    // match exactly, not just nearly.
    EXPECT_EQ(plane->GetSurfaceBox().GetVanishRay(VanishRay::kRay1).location,
              start.GetVanishRay(VanishRay::kRay1).location);
    ASSERT_EQ(canvas.Undoer().Count(), 1u);
    canvas.Undoer().Undo();
    EXPECT_TRUE(plane->GetSurfaceBox() == start);
}

TEST_F(MoveSurfaceTrackerTest, MovesInsideTheDeadZoneChangeNothing)
{
    // Offsets of 4 on both axes are still inside the zone, so the drag never starts and posts no
    // step.
    canvas.Drag(inside, {inside + Point<double>(4, -4), inside + Point<double>(-4, 4)});
    EXPECT_TRUE(plane->GetSurfaceBox() == start);
    EXPECT_EQ(canvas.Undoer().Count(), 0u);

    // Once out of the zone, coming back moves the plane back to its press box.
    canvas.Drag(inside, {inside + Point<double>(4.5, 0), inside + Point<double>(1, 0)});
    // The drag ends 1 from the press, well inside the zone, yet the plane has moved: the zone
    // counts only until the pointer has left it once.
    EXPECT_FALSE(plane->GetSurfaceBox() == start);
    canvas.Undoer().Undo();
    canvas.Drag(inside, {inside + Point<double>(9, 0), inside});
    EXPECT_TRUE(plane->GetSurfaceBox() == start);
    // This count is the step of the drag before, undone but still there for redo. A drag that ends
    // on the press box posts nothing, so that step was not dropped and there is nothing to undo.
    EXPECT_EQ(canvas.Undoer().Count(), 1u);
    EXPECT_FALSE(canvas.Undoer().CanUndo());
}

TEST_F(MoveSurfaceTrackerTest, ShiftKeepsTheLargerPlaneComponentAndATieKeepsTheVertical)
{
    Point<double> s;
    Transform(inside, s, toPlane);
    TransformMatrix const toData = plane->SurfaceToDataXForm(nullptr);
    // The larger part is chosen in plane coordinates, not on the canvas: (2, 0.5) becomes (2, 0),
    // (0.5, 2) becomes (0, 2) and the tie (1, 1) becomes (0, 1).
    for (Point<double> const shift : {Point<double>(2, 0.5), Point<double>(0.5, 2), Point<double>(1, 1)}) {
        SCOPED_TRACE(testing::Message() << shift.x << ", " << shift.y);
        Point<double> to;
        // Maps the wanted shift on the plane back to the canvas point where the pointer has to go.
        Transform(s + shift, to, toData);
        // Shift at the press would toggle the selected plane instead.
        canvas.driver.Press(inside);
        canvas.driver.Move(to, kShiftKey);
        // Released without Shift, and the constraint still holds, so the result comes from the
        // last move and the release does not work it out again.
        canvas.driver.Release(to);
        // One corner is enough, as the four shift alike on the plane.
        Point<double> const d = PlaneDisplacement(0);
        Point<double> const expected =
            std::abs(shift.x) > std::abs(shift.y) ? Point<double>(shift.x, 0) : Point<double>(0, shift.y);
        EXPECT_NEAR(d.x, expected.x, 1e-6);
        EXPECT_NEAR(d.y, expected.y, 1e-6);
        // Puts the plane back to its press box, which the next case needs because s, start and
        // toPlane all belong to that position.
        canvas.Undoer().Undo();
    }
}

} // namespace
} // namespace Tavolin::test
