#include "core/tools/ResizeSurfaceTracker.h"
#include "core/tools/RotateSurfaceTracker.h"
#include "core/tools/SurfacesTool.h"
#include "support/BoxBuilders.h"
#include "support/PlaneCanvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tavolin::test {
namespace {

SurfaceBox Perspective()
{
    return PerspectiveBox(Point<double>(300, 500), Point<double>(600, 480), Point<double>(310, 300),
                          Point<double>(1800, 400), Point<double>(400, -1500));
}

bool Same(Point<double> const& a, Point<double> const& b)
{
    return std::abs(a.x - b.x) < 1e-6 && std::abs(a.y - b.y) < 1e-6;
}

TEST(ResizeSurfaceTracker, EachStretchNodeMovesOnlyItsEdgeAlongThePlane)
{
    // The corners on the dragged edge, and the plane component they follow.
    struct Case {
        SurfaceGeometry::EditNode node;
        int moved[2];
        int kept[2];
        bool vertical;
    } const cases[] = {
        {SurfaceGeometry::kStretch1, {0, 1}, {2, 3}, true},
        {SurfaceGeometry::kStretch3, {1, 3}, {0, 2}, false},
        {SurfaceGeometry::kStretch5, {2, 3}, {0, 1}, true},
        {SurfaceGeometry::kStretch7, {0, 2}, {1, 3}, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "node " << c.node);
        PlaneCanvas canvas;
        Surface* const plane = canvas.Add(Perspective());
        canvas.SelectOnly(plane);
        SurfaceBox const start = plane->GetSurfaceBox();
        TransformMatrix const toPlane = plane->DataToSurfaceXForm(nullptr);
        Point<double> const from = PlaneCanvas::NodePosition(plane, c.node);
        Point<double> const to = from + Point<double>(-9, 13);
        Point<double> p;
        Point<double> s;
        Transform(to, p, toPlane);
        Transform(from, s, toPlane);
        Point<double> const d = c.vertical ? Point<double>(0, (p - s).y) : Point<double>((p - s).x, 0);

        canvas.Drag(from, {from + Point<double>(-3, 4), to});
        Box<double> const now = plane->GetSurfaceBox().GetBox();
        for (int k : c.kept)
            EXPECT_TRUE(Same(now[k], start.GetBox()[k])) << "corner " << k;
        for (int k : c.moved) {
            Point<double> before;
            Point<double> after;
            Transform(start.GetBox()[k], before, toPlane);
            Transform(now[k], after, toPlane);
            EXPECT_NEAR((after - before).x, d.x, 1e-6) << "corner " << k;
            EXPECT_NEAR((after - before).y, d.y, 1e-6) << "corner " << k;
        }
        EXPECT_EQ(canvas.help.shown.back().value, kHelpNone);
        ASSERT_EQ(canvas.Undoer().Count(), 1u);
        canvas.Undoer().Undo();
        EXPECT_TRUE(plane->GetSurfaceBox() == start);
    }
}

struct ResizeRotateTest : ::testing::Test {
    ResizeRotateTest()
    {
        plane = canvas.Add(Perspective());
        canvas.SelectOnly(plane);
    }

    PlaneCanvas canvas;
    Surface* plane = nullptr;
};

TEST_F(ResizeRotateTest, ResizeShowsThePlaneSizeAndComingBackToThePressPointRestoresThePressBox)
{
    SurfaceBox const start = plane->GetSurfaceBox();
    Point<double> const node = PlaneCanvas::NodePosition(plane, SurfaceGeometry::kStretch3);
    canvas.driver.Move(node);
    canvas.driver.Press(node);
    canvas.driver.Move(node + Point<double>(30, 0));
    ASSERT_FALSE(canvas.help.shown.empty());
    EXPECT_EQ(canvas.help.shown.back().value, kHelpSurfaceMeasurement);
    EXPECT_EQ(canvas.help.shown.back().parameters.size(), 2u);
    EXPECT_FALSE(plane->GetSurfaceBox() == start);
    canvas.driver.Move(node);
    EXPECT_TRUE(plane->GetSurfaceBox() == start);
    EXPECT_NE(canvas.cursors.Last(), kRefusalCursor);
    canvas.driver.Release(node);
    EXPECT_EQ(canvas.Undoer().Count(), 0u);
    EXPECT_EQ(canvas.help.shown.back().value, kHelpNone);
}

TEST_F(ResizeRotateTest, ProbesChooseTheCursorByTheOctantAroundThePlanesCentre)
{
    Box<double> const b = plane->GetSurfaceBox().GetBox();
    Point<double> const centre((b.c0.x + b.c3.x) / 2, (b.c0.y + b.c3.y) / 2);
    struct Case {
        Point<double> offset;
        int octant;
        ECursorID stretch;
    } const cases[] = {
        {{10, 0}, 0, kResizeLeftRightCursor},
        {{10, 10}, 1, kResizeTopLeftBottomRightCursor},
        {{0, 10}, 2, kResizeTopBottomCursor},
        {{-10, 10}, 3, kResizeBottomLeftTopRightCursor},
        {{-10, 0}, 4, kResizeLeftRightCursor},
        {{0, -10}, 6, kResizeTopBottomCursor},
        {{10, -10}, 7, kResizeBottomLeftTopRightCursor},
        {{0, 0}, 0, kResizeLeftRightCursor},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
        EXPECT_EQ(ResizeSurfaceTracker::ProbeOctant(*plane, centre + c.offset), c.octant);
        ResizeSurfaceTracker resize(&canvas.document, plane, &canvas.view);
        resize.BeginTracking(kNoModifiers, centre + c.offset, true);
        EXPECT_EQ(canvas.cursors.Last(), c.stretch);
        EXPECT_EQ(ResizeSurfaceTracker::lastStretchCursor, c.stretch);
    }
    // A root plane cannot turn: the rotate probe refuses but still explains.
    RotateSurfaceTracker rotate(&canvas.document, plane, &canvas.view);
    rotate.BeginTracking(kNoModifiers, centre + Point<double>(0, 10), true);
    EXPECT_EQ(canvas.cursors.Last(), kRefusalCursor);
    EXPECT_EQ(canvas.help.shown.back().value, kHelpRotateSurface);
}

TEST(RotateSurfaceTracker, SnappingRoundsToWholeDegreesThenTruncatesToFifteen)
{
    struct Case {
        double in;
        double out;
    } const cases[] = {{29.4, 15}, {29.6, 30}, {-44, -30}, {-29.6, -30}, {14.4, 0}, {45, 45}, {359.7, 360}};
    for (Case const& c : cases)
        EXPECT_EQ(RotateSurfaceTracker::SnapAngle(c.in), c.out) << c.in;
}

TEST_F(ResizeRotateTest, OptionDragTurnsAChildAboutItsSharedEdgeInOneUndoStep)
{
    Surface* const child = canvas.TearOff(plane, SurfaceGeometry::kStretch1, Point<double>(0, 80));
    ASSERT_NE(child, nullptr);
    canvas.SelectOnly(child);
    auto const before = canvas.Boxes();
    std::size_t const steps = canvas.Undoer().Count();

    SurfaceGeometry::EditNode const node = SurfaceGeometry::kStretch5;
    Point<double> const from = PlaneCanvas::NodePosition(child, node);
    {
        SurfacesTool tool(&canvas.document, &canvas.view);
        tool.BeginTracking(kOptionKey, from, true);
        ASSERT_NE(dynamic_cast<RotateSurfaceTracker*>(tool.GetDelegate()), nullptr);
    }
    EXPECT_EQ(canvas.cursors.Last(), RotateSurfaceTracker::lastRotateCursor);
    EXPECT_EQ(canvas.help.shown.back().value, kHelpRotateSurface);

    canvas.driver.Press(from, kOptionKey);
    canvas.driver.Move(from + Point<double>(0, 25), kOptionKey);
    canvas.driver.Move(from + Point<double>(4, 40), kOptionKey | kShiftKey);
    double const angle = child->GetSurfaceBox().GetAngle();
    EXPECT_EQ(std::fmod(angle, 15.0), 0.0) << angle;
    EXPECT_EQ(canvas.help.shown.back().value, kHelpSurfaceAngle);
    ASSERT_EQ(canvas.help.shown.back().parameters.size(), 1u);
    canvas.driver.Release(from + Point<double>(4, 40));

    EXPECT_FALSE(canvas.Boxes() == before);
    ASSERT_EQ(canvas.Undoer().Count(), steps + 1);
    canvas.Undoer().Undo();
    EXPECT_TRUE(canvas.Boxes() == before);
}

TEST_F(ResizeRotateTest, ARotateDragBackToThePressPointPutsThePressBoxBackAndPostsNothing)
{
    Surface* const child = canvas.TearOff(plane, SurfaceGeometry::kStretch1, Point<double>(0, 80));
    ASSERT_NE(child, nullptr);
    canvas.SelectOnly(child);
    auto const before = canvas.Boxes();
    std::size_t const steps = canvas.Undoer().Count();
    Point<double> const from = PlaneCanvas::NodePosition(child, SurfaceGeometry::kStretch5);
    canvas.driver.Move(from, kOptionKey);
    canvas.driver.Press(from, kOptionKey);
    canvas.driver.Move(from + Point<double>(0, 30), kOptionKey);
    ASSERT_FALSE(canvas.Boxes() == before);
    canvas.driver.Move(from, kOptionKey);
    EXPECT_TRUE(canvas.Boxes() == before);
    EXPECT_NE(canvas.cursors.Last(), kRefusalCursor);
    canvas.driver.Release(from);
    EXPECT_EQ(canvas.Undoer().Count(), steps);
    EXPECT_EQ(canvas.help.shown.back().value, kHelpNone);
}

} // namespace
} // namespace Tavolin::test
