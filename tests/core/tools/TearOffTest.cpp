/*
 * Drags the stretch nodes of planes through a PlaneCanvas and checks the second plane that this
 * tears off. The first two tests build their own canvas for each case and take their boxes from
 * one table that runs from a plain rectangle to two vanishing points; the later ones share a
 * fixture holding the last kind. Some tests run a whole drag and read the resulting planes, undo
 * steps, tool and help. Others only probe a tracker and look at the delegate it picked or the
 * state it cleared.
 */
#include "core/model/LineGeometry.h"
#include "core/model/PerspectiveGeometry.h"
#include "core/tools/EditSurfaceTracker.h"
#include "core/tools/EditSurfaceUtils.h"
#include "core/tools/TearOffParallelSurfaceTracker.h"
#include "core/tools/TearOffSurfaceTool.h"
#include "core/tools/TearOffSurfaceTracker.h"
#include "core/tools/TearOffTo2VanishPointsTracker.h"
#include "core/tools/TearOffToVanishPointTracker.h"
#include "support/BoxBuilders.h"
#include "support/PlaneCanvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Tavolin::test {
namespace {

// Rays 1 and 5 run to a vanishing point; rays 7 and 3 stand upright, parallel
// also after the box pushes ray 3's origin a quarter unit along ray 1.
SurfaceBox OnePointBox()
{
    Point<double> const c0(300, 500);
    Point<double> const c2(300, 300);
    Point<double> const va(1500, 420);
    // A quarter of the way to the vanishing point gives c1 = (600, 480). Ray 1 is about 300.67
    // long, so the pushed origin has x3 of about 600.25, and c3 is the point of ray 5 with that x,
    // about (600.25, 330.02). Taking c3 at x 600 would leave ray 3 slightly tilted after the push.
    Point<double> const c1 = c0 + (va - c0) * 0.25;
    double const x3 = c1.x + (c1 - c0).x * (0.25 / PointDistance(c0, c1));
    Point<double> const c3 = c2 + (va - c2) * ((x3 - c2.x) / (va.x - c2.x));
    // The flag is false where the second point is the vanishing point and true where it is another
    // corner.
    return SurfaceBox(VanishRay(c0, va, false, kVP0, VanishRay::kRay1),
                      VanishRay(c2, va, false, kVP0, VanishRay::kRay5), VanishRay(c0, c2, true, kVP1, VanishRay::kRay7),
                      VanishRay(c1, c3, true, kVP1, VanishRay::kRay3));
}

// The same turned: rays 1 and 5 lie level, rays 7 and 3 run up to a vanishing
// point.
SurfaceBox LyingOnePointBox()
{
    Point<double> const c0(300, 500);
    Point<double> const c1(600, 500);
    Point<double> const vb(420, -1500);
    // c2 becomes (312, 300). Here it is ray 5 whose origin gets pushed, along ray 7, so c3 is
    // placed on ray 3 at the pushed height, y3 of about 299.75, to keep ray 5 level.
    Point<double> const c2 = c0 + (vb - c0) * 0.1;
    double const y3 = c2.y + (c2 - c0).y * (0.25 / PointDistance(c0, c2));
    Point<double> const c3 = c1 + (vb - c1) * ((y3 - c1.y) / (vb.y - c1.y));
    return SurfaceBox(VanishRay(c0, c1, true, kVP0, VanishRay::kRay1), VanishRay(c2, c3, true, kVP0, VanishRay::kRay5),
                      VanishRay(c0, vb, false, kVP1, VanishRay::kRay7),
                      VanishRay(c1, vb, false, kVP1, VanishRay::kRay3));
}

// A named way to build a box; the name only labels failures, and each call of box builds a new
// one.
struct Kind {
    char const* name;
    std::function<SurfaceBox()> box;
};

// The order counts: other tests pick rows by index, such as kKinds[3] for two vanishing points, so
// a new kind belongs at the end.
Kind const kKinds[] = {
    {"rectangle",
     [] {
         return EditSurfaceUtils::WoundPointsToSurfaceBox(Point<double>(300, 300), Point<double>(600, 300),
                                                          Point<double>(600, 500), Point<double>(300, 500));
     }},
    {"one vanishing point", [] { return OnePointBox(); }},
    {"one vanishing point, lying", [] { return LyingOnePointBox(); }},
    {"two vanishing points",
     [] {
         return PerspectiveBox(Point<double>(300, 500), Point<double>(600, 480), Point<double>(310, 300),
                               Point<double>(1800, 400), Point<double>(400, -1500));
     }},
};

// Compares each axis on its own, bounds included, so two points may lie up to 1.41 tolerances
// apart and still match.
bool Near(Point<double> const& a, Point<double> const& b, double tolerance)
{
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

// Accepts the point at any of the four corners, because a torn plane may number its corners
// differently from its parent.
bool HasCorner(Box<double> const& box, Point<double> const& p, double tolerance)
{
    return Near(box.c0, p, tolerance) || Near(box.c1, p, tolerance) || Near(box.c2, p, tolerance)
        || Near(box.c3, p, tolerance);
}

TEST(TearOff, EveryStretchNodeOfEveryKindOfPlaneGivesFourDistinctCornersInOneUndoStep)
{
    // Four kinds times four nodes give sixteen tear-offs, each on a new canvas so that the undo
    // count starts from nothing.
    for (Kind const& kind : kKinds) {
        for (SurfaceGeometry::EditNode node : {SurfaceGeometry::kStretch1, SurfaceGeometry::kStretch3,
                                               SurfaceGeometry::kStretch5, SurfaceGeometry::kStretch7}) {
            SCOPED_TRACE(testing::Message() << kind.name << ", node " << node);
            PlaneCanvas canvas;
            Surface* const parent = canvas.Add(kind.box());
            auto const before = canvas.Boxes();
            SurfaceBox const& box = parent->GetSurfaceBox();
            // The cast relies on a stretch node having the same number as the ray along its edge.
            // Both ends of that edge are copied before the drag and serve afterwards as the
            // corners the two planes must share.
            VanishRay const side = box.GetVanishRay(static_cast<VanishRay::EBoxVanishRay>(node));
            Point<double> const a = side.origin;
            Point<double> const e = box.GetVanishRayEndPoint(side.id);

            // Away from the plane, across the dragged edge.
            Box<double> const c = box.GetBox();
            Point<double> const centre((c.c0.x + c.c3.x) / 2, (c.c0.y + c.c3.y) / 2);
            Point<double> const from = PlaneCanvas::NodePosition(parent, node);
            // Towards the vanishing point of the torn edges where the group
            // knows it (only that direction makes them grow), else away from
            // the plane.
            VanishPointData const m = parent->GetRelations()->GetVanishPoint(GetOtherVP(box));
            Point<double> const way = m.known ? m.location - from : from - centre;
            // Dividing by the length of way makes each drag 40 units long, whatever the distance
            // to the vanishing point. The node must therefore not coincide with the point it is
            // aimed from or at.
            Surface* const torn = canvas.TearOff(parent, node, way * (40 / PointDistance(way, Point<double>())));
            // The checks below dereference torn, so a missing plane has to end the test here.
            ASSERT_NE(torn, nullptr);
            EXPECT_EQ(torn->GetCalibrationSurface(), parent);
            EXPECT_EQ(torn->GetRelations(), parent->GetRelations());
            Box<double> const corners = torn->GetSurfaceBox().GetBox();
            EXPECT_TRUE(DistinctCorners(corners));
            // The shared edge's ends, up to the quarter unit by which a
            // parallel pair is pushed apart.
            EXPECT_TRUE(HasCorner(corners, a, 0.3));
            EXPECT_TRUE(HasCorner(corners, e, 0.3));

            // One step covers both the creation and the drag, and it also shows that canvas.Add
            // records none. From the Undo on, torn is no longer read, because its plane has left
            // the collection; the Redo is checked by count alone.
            ASSERT_EQ(canvas.Undoer().Count(), 1u);
            canvas.Undoer().Undo();
            EXPECT_EQ(canvas.Planes().size(), 1u);
            EXPECT_TRUE(canvas.Boxes() == before);
            canvas.Undoer().Redo();
            EXPECT_EQ(canvas.Planes().size(), 2u);
        }
    }
}

TEST(TearOff, TheConstructionFollowsTheVanishingPointsOfGroupAndPlane)
{
    // In the planes with one vanishing point, an edge running to that point gives "one" and an
    // edge of the parallel pair gives "parallel". The rectangle and the plane with two vanishing
    // points both give "both".
    struct Case {
        int kind;
        SurfaceGeometry::EditNode node;
        char const* construction;
    } const cases[] = {
        {0, SurfaceGeometry::kStretch1, "both"},     {1, SurfaceGeometry::kStretch1, "one"},
        {1, SurfaceGeometry::kStretch3, "parallel"}, {2, SurfaceGeometry::kStretch5, "parallel"},
        {2, SurfaceGeometry::kStretch3, "one"},      {3, SurfaceGeometry::kStretch7, "both"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << kKinds[c.kind].name << ", node " << c.node);
        PlaneCanvas canvas;
        Surface* const parent = canvas.Add(kKinds[c.kind].box());
        TearOffSurfaceTracker tracker(&canvas.document, parent, &canvas.view);
        // A probe is enough to have the delegate chosen, so no plane has to be made to find out
        // which construction applies.
        tracker.BeginTracking(kCommandKey, PlaneCanvas::NodePosition(parent, c.node), true);
        Tracker* const chosen = tracker.GetDelegate();
        // The first cast that succeeds names the construction, and "none" also covers a null
        // delegate. Holding the name in a std::string makes the check below compare text rather
        // than pointers.
        std::string const got = dynamic_cast<TearOffTo2VanishPointsTracker*>(chosen) != nullptr ? "both"
            : dynamic_cast<TearOffToVanishPointTracker*>(chosen) != nullptr                     ? "one"
            : dynamic_cast<TearOffParallelSurfaceTracker*>(chosen) != nullptr                   ? "parallel"
                                                                                                : "none";
        EXPECT_EQ(got, c.construction);
        EXPECT_EQ(canvas.cursors.Last(), kTearOffCursor);
        EXPECT_EQ(canvas.help.shown.back().value, kHelpTearoffSurface);
    }
}

struct TearOffTest : ::testing::Test {
    TearOffTest()
    {
        // The parent starts as the only selected plane, so a test can tell that the selection has
        // moved to the torn one.
        parent = canvas.Add(kKinds[3].box());
        canvas.SelectOnly(parent);
    }

    PlaneCanvas canvas;
    Surface* parent = nullptr;
};

TEST_F(TearOffTest, APressWithoutADragMakesNothingAndAProbeDropsPendingCorners)
{
    Point<double> const node = PlaneCanvas::NodePosition(parent, SurfaceGeometry::kStretch3);
    canvas.Click(node, kCommandKey);
    EXPECT_EQ(canvas.Planes().size(), 1u);
    EXPECT_EQ(canvas.Undoer().Count(), 0u);

    // Planted after the click, so that only the probe can be what empties the list.
    canvas.Planes().creationPoints = {Point<double>(10, 10), Point<double>(20, 20)};
    TearOffSurfaceTracker probe(&canvas.document, parent, &canvas.view);
    probe.BeginTracking(kCommandKey, node, true);
    EXPECT_TRUE(canvas.Planes().creationPoints.empty());
}

TEST_F(TearOffTest, TheTwoVanishingPointTearOffSelectsTheNewPlaneAloneAndShowsItsSize)
{
    canvas.Data().SetCurTool(kToolCreatePlane);
    Point<double> const node = PlaneCanvas::NodePosition(parent, SurfaceGeometry::kStretch1);
    canvas.driver.Move(node);
    canvas.driver.Press(node);
    canvas.driver.Move(node + Point<double>(0, 30));
    // The new plane exists from the first move on, not just after the release, and the size help
    // is shown while the button is down.
    ASSERT_EQ(canvas.Planes().size(), 2u);
    EXPECT_EQ(canvas.help.shown.back().value, kHelpSurfaceMeasurement);
    canvas.driver.Move(node + Point<double>(0, 60));
    canvas.driver.Release(node + Point<double>(0, 60));
    // The torn plane is expected at the front of the collection, ahead of its parent.
    Surface* const torn = *canvas.Planes().begin();
    EXPECT_TRUE(torn->selected);
    EXPECT_FALSE(parent->selected);
    EXPECT_EQ(canvas.help.shown.back().value, kHelpNone);
    // Auto-revert brings the edit-plane tool back.
    EXPECT_EQ(canvas.Data().GetCurTool(), kToolEditPlane);
    EXPECT_EQ(canvas.Undoer().Count(), 1u);
}

TEST_F(TearOffTest, WithoutAutoRevertTheCreatePlaneToolStays)
{
    canvas.Data().SetAutoRevertToEditTool(false);
    canvas.Data().SetCurTool(kToolCreatePlane);
    Point<double> const node = PlaneCanvas::NodePosition(parent, SurfaceGeometry::kStretch5);
    // Negative y leads away from the first two corners of the box, which lie at y 500 and 480.
    canvas.Drag(node, {node + Point<double>(0, -20), node + Point<double>(0, -40)});
    EXPECT_EQ(canvas.Planes().size(), 2u);
    EXPECT_EQ(canvas.Data().GetCurTool(), kToolCreatePlane);
}

TEST_F(TearOffTest, ACornerNodeUnderTheTearOffToolEditsThePlane)
{
    Point<double> const corner = PlaneCanvas::NodePosition(parent, SurfaceGeometry::kCorner1);
    TearOffSurfaceTool tool(&canvas.document, parent, &canvas.view);
    // The command key is held as for a tear-off, so it is the corner node alone that makes the
    // tool choose the editing tracker.
    tool.BeginTracking(kCommandKey, corner, true);
    EXPECT_NE(dynamic_cast<EditSurfaceTracker*>(tool.GetDelegate()), nullptr);
}

} // namespace
} // namespace Tavolin::test
