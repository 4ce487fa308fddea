/*
 * Drives the plane creation tool with simulated clicks, probes and drags on a PlaneCanvas and
 * checks what it leaves behind. Pending corners live in the canvas's plane collection as
 * creationPoints: committed corners in click order and, once the mouse has moved or a second
 * corner is set, a rubber-band entry at the end. The fourth click empties that list and either
 * adds a plane with one undo step and switches to the edit tool, or adds nothing when the quad is
 * not valid. After completing a plane, a test must select the creation tool again to place more
 * corners.
 */
#include "core/tools/CreateSurfaceTracker.h"
#include "core/tools/EditSurfaceUtils.h"
#include "support/PlaneCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace Tavolin::test {
namespace {

using Points = std::list<Point<double>>;

// The last entry d of four is joined to c before it and, since four entries close the quad, to the
// first entry a as well; the result {c, d, a} therefore covers both segments that move. With three
// or five entries there is just the segment to the previous one, so two points are enough.
TEST(CreateSurfaceTracker, LimitToLastTwoPointsKeepsTheSegmentsThatMoveWithTheLastEntry)
{
    Point<double> const a(1, 1), b(2, 2), c(3, 3), d(4, 4), e(5, 5);
    struct Case {
        Points in;
        Points out;
    } const cases[] = {
        {{}, {}},
        {{a}, {a}},
        {{a, b}, {a, b}},
        {{a, b, c}, {b, c}},
        {{a, b, c, d}, {c, d, a}},
        {{a, b, c, d, e}, {d, e}},
    };
    for (Case const& c : cases)
        EXPECT_EQ(LimitToLastTwoPoints(c.in), c.out) << c.in.size() << " entries";
}

// A convex quad, clockwise on screen from its top-left corner.
std::array<Point<double>, 4> const kQuad{Point<double>(200, 200), Point<double>(600, 230), Point<double>(580, 520),
                                         Point<double>(220, 480)};

// Compares without regard to order, since the box numbers its corners by its own rules and not by
// click order. A matched corner is erased so that it cannot pair with two expected ones; both
// sides hold four, so finding all four means nothing is left over.
bool SameCorners(Box<double> const& box, std::array<Point<double>, 4> const& quad)
{
    std::vector<Point<double>> got{box.c0, box.c1, box.c2, box.c3};
    for (Point<double> const& q : quad) {
        auto it = std::find_if(got.begin(), got.end(), [&](Point<double> const& p) {
            return std::abs(p.x - q.x) < 1e-6 && std::abs(p.y - q.y) < 1e-6;
        });
        if (it == got.end())
            return false;
        got.erase(it);
    }
    return true;
}

struct CreateSurfaceTrackerTest : ::testing::Test {
    CreateSurfaceTrackerTest() { canvas.Data().SetCurTool(kToolCreatePlane); }

    Points const& Pending() const { return canvas.Planes().creationPoints; }

    PlaneCanvas canvas;
};

TEST_F(CreateSurfaceTrackerTest, FourClicksFromAnyCornerInEitherDirectionMakeTheSamePlane)
{
    std::optional<SurfaceBox> first;
    for (int direction : {1, -1}) {
        for (int start = 0; start < 4; ++start) {
            // A fresh canvas hides the fixture's, so the plane count, undo count and current tool
            // start anew for each of the eight click orders.
            PlaneCanvas canvas;
            canvas.Data().SetCurTool(kToolCreatePlane);
            // Adding 4 before the second remainder keeps the index in range when direction is -1:
            // start 1 visits 1, 0, then -1 as 3 and -2 as 2.
            for (int i = 0; i < 4; ++i)
                canvas.Click(kQuad[((start + direction * i) % 4 + 4) % 4]);
            SCOPED_TRACE(testing::Message() << "start " << start << " direction " << direction);
            ASSERT_EQ(canvas.Planes().size(), 1u);
            Surface* const plane = *canvas.Planes().begin();
            EXPECT_TRUE(SameCorners(plane->GetSurfaceBox().GetBox(), kQuad));
            EXPECT_TRUE(plane->GetSurfaceBox().IsValid());
            EXPECT_EQ(plane->GetCalibrationSurface(), nullptr);
            EXPECT_TRUE(canvas.Planes().creationPoints.empty());
            EXPECT_EQ(canvas.Undoer().Count(), 1u);
            EXPECT_EQ(canvas.Data().GetCurTool(), kToolEditPlane);
            // The first box is the reference; the other seven must equal it by the box's own
            // comparison, which the order-free match in SameCorners does not cover.
            if (!first)
                first = plane->GetSurfaceBox();
            else
                EXPECT_TRUE(plane->GetSurfaceBox() == *first);
        }
    }
}

TEST_F(CreateSurfaceTrackerTest, ClicksOutOfTheirOrderAroundTheQuadStillMakeThePlane)
{
    // Corners 0, 1, 3, 2: q0-q2 and q1-q3 are opposite edges that never cross
    // inside the quad, so the corners are ordered around their mean.
    for (int i : {0, 1, 3, 2})
        canvas.Click(kQuad[i]);
    ASSERT_EQ(canvas.Planes().size(), 1u);
    Surface* const plane = *canvas.Planes().begin();
    EXPECT_TRUE(SameCorners(plane->GetSurfaceBox().GetBox(), kQuad));
    EXPECT_TRUE(plane->GetSurfaceBox().IsValid());

    Point<double> const mean = CreateSurfaceTracker::CreationCentre(kQuad[0], kQuad[1], kQuad[3], kQuad[2]);
    EXPECT_DOUBLE_EQ(mean.x, (200 + 600 + 580 + 220) / 4.0);
    EXPECT_DOUBLE_EQ(mean.y, (200 + 230 + 520 + 480) / 4.0);
    // In order around the quad the centre is where the diagonals cross.
    Point<double> const crossing = CreateSurfaceTracker::CreationCentre(kQuad[0], kQuad[1], kQuad[2], kQuad[3]);
    // A cross product of zero puts the centre on the line through corners 0 and 2; the second one
    // below does the same for corners 1 and 3, so together they pin it to the intersection.
    Point<double> const u = kQuad[2] - kQuad[0];
    Point<double> const v = crossing - kQuad[0];
    EXPECT_NEAR(u.x * v.y - u.y * v.x, 0, 1e-6);
    Point<double> const w = kQuad[1] - kQuad[3];
    Point<double> const x = crossing - kQuad[3];
    EXPECT_NEAR(w.x * x.y - w.y * x.x, 0, 1e-6);
}

TEST_F(CreateSurfaceTrackerTest, TheRubberBandFollowsProbesAndItsHorizontalSegmentIsRepainted)
{
    canvas.fake.ClearRecords();
    canvas.Probe(Point<double>(100, 100));
    EXPECT_EQ(canvas.cursors.Last(), kCreateSurfaceCursor);
    EXPECT_TRUE(Pending().empty());
    EXPECT_TRUE(canvas.fake.invalidated.empty());

    canvas.Click(Point<double>(100, 100));
    EXPECT_EQ(Pending(), (Points{Point<double>(100, 100)}));
    canvas.fake.ClearRecords();
    canvas.Probe(Point<double>(300, 100));
    EXPECT_EQ(Pending(), (Points{Point<double>(100, 100), Point<double>(300, 100)}));
    // The segment from (100, 100) to (300, 100) has no height; grown by the
    // inset 4 it is repainted all the same.
    ASSERT_FALSE(canvas.fake.invalidated.empty());
    EXPECT_EQ(canvas.fake.invalidated.front(), Rect<double>(96, 96, 208, 8));

    // A further probe replaces the band entry instead of appending one, so the list stays at two.
    canvas.Probe(Point<double>(320, 140));
    EXPECT_EQ(Pending(), (Points{Point<double>(100, 100), Point<double>(320, 140)}));
    canvas.Click(Point<double>(320, 140));
    // The rubber band became the second corner; the click point is the new band.
    EXPECT_EQ(Pending(), (Points{Point<double>(100, 100), Point<double>(320, 140), Point<double>(320, 140)}));
    EXPECT_EQ(canvas.help.shown.back().value, kHelpCreatingSurface);
}

TEST_F(CreateSurfaceTrackerTest, ACommittedCornerIsGrabbedAndDraggedButTheRubberBandIsNot)
{
    canvas.Click(Point<double>(100, 100));
    canvas.Click(Point<double>(400, 120));
    canvas.Probe(Point<double>(402, 300));
    ASSERT_EQ(Pending(), (Points{Point<double>(100, 100), Point<double>(400, 120), Point<double>(402, 300)}));

    // Within 3 units of the first corner: the probe announces the grab.
    canvas.Probe(Point<double>(103, 97));
    EXPECT_EQ(canvas.cursors.Last(), kMoveNodeCursor);
    EXPECT_EQ(canvas.help.shown.back().value, kHelpOverDuringCreate);
    EXPECT_EQ(Pending().size(), 3u);

    // Pressing on a committed corner drops the band. The drag then puts the corner at the mouse
    // itself: keeping the grab offset of (3, -3) would give (147, 133), not (150, 130).
    canvas.driver.Press(Point<double>(103, 97));
    EXPECT_EQ(Pending(), (Points{Point<double>(100, 100), Point<double>(400, 120)}));
    canvas.driver.Move(Point<double>(150, 130));
    EXPECT_EQ(Pending(), (Points{Point<double>(150, 130), Point<double>(400, 120)}));
    canvas.driver.Release(Point<double>(150, 130));
    EXPECT_EQ(Pending(), (Points{Point<double>(150, 130), Point<double>(400, 120), Point<double>(150, 130)}));

    // Within 3 units of the rubber band only: a new corner, no grab.
    canvas.Probe(Point<double>(300, 300));
    // This is 2 units from the band on both axes, which would be a grab if the band counted as a
    // node; here the click replaces it as the third corner and starts a new band there.
    canvas.Click(Point<double>(302, 298));
    EXPECT_EQ(
        Pending(),
        (Points{Point<double>(150, 130), Point<double>(400, 120), Point<double>(302, 298), Point<double>(302, 298)}));
}

TEST_F(CreateSurfaceTrackerTest, AFourthClickOnAQuadThatIsNotValidMakesNothing)
{
    // A dart: the fourth corner lies inside the triangle of the other three.
    for (Point<double> p : {Point<double>(100, 100), Point<double>(500, 100), Point<double>(300, 500)})
        canvas.Click(p);
    canvas.fake.ClearRecords();
    canvas.Click(Point<double>(300, 200));
    EXPECT_TRUE(canvas.Planes().empty());
    EXPECT_EQ(canvas.Undoer().Count(), 0u);
    EXPECT_TRUE(Pending().empty());
    // The outline goes at once: the visible area is drawn and validated now.
    ASSERT_FALSE(canvas.fake.validated.empty());
    EXPECT_EQ(canvas.fake.validated.back(), canvas.fake.ViewPortDataArea());
}

TEST_F(CreateSurfaceTrackerTest, UndoRemovesTheNewPlaneWithoutBringingTheCornersBack)
{
    for (Point<double> const& q : kQuad)
        canvas.Click(q);
    ASSERT_EQ(canvas.Planes().size(), 1u);
    // The emptied corner list is not part of the undo step, so undoing takes the plane away and
    // leaves no half-made quad.
    canvas.Undoer().Undo();
    EXPECT_TRUE(canvas.Planes().empty());
    EXPECT_TRUE(Pending().empty());
    canvas.Undoer().Redo();
    EXPECT_EQ(canvas.Planes().size(), 1u);
}

TEST_F(CreateSurfaceTrackerTest, PendingCornersTakeEveryClickEvenOnASelectedPlanesNode)
{
    for (Point<double> const& q : kQuad)
        canvas.Click(q);
    Surface* const plane = *canvas.Planes().begin();
    canvas.SelectOnly(plane);
    canvas.Data().SetCurTool(kToolCreatePlane);
    canvas.Click(Point<double>(50, 50));
    ASSERT_EQ(Pending().size(), 1u);
    // Corner 0 of the plane is a node; the pending corner takes the click.
    canvas.Click(plane->GetSurfaceBox().GetBox().c0);
    // From one entry to three: the click commits the second corner and adds the new band at the
    // same point.
    EXPECT_EQ(Pending().size(), 3u);
    EXPECT_EQ(canvas.Planes().size(), 1u);
}

} // namespace
} // namespace Tavolin::test
