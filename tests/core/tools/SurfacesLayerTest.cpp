/*
 * Exercises the layer that draws planes and pending corners, through a PlaneCanvas that supplies
 * the document, view, undo stack and a fake host. Drawing tests set up planes, tools or
 * creationPoints, have DoImageRect paint into a RecordingDrawer and compare the logged calls with
 * expected shapes and colours. Key tests send key codes and look at the planes, the pending
 * corners and the undo count. Repaint tests clear the fake's records, cause a change and inspect
 * the rectangles invalidated since then, so that clearing must come directly before the step under
 * test.
 */
#include "core/tools/SurfacesLayer.h"
#include "core/images/ColorConversion.h"
#include "core/model/EditSurfaceDeed.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/model/SurfaceRelationsSnapshot.h"
#include "core/tools/RemoveSurfaceDeed.h"
#include "core/tools/SurfacesTool.h"
#include "support/BoxBuilders.h"
#include "support/PlaneBoxes.h"
#include "support/PlaneCanvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tavolin::test {
namespace {

using Points = std::list<Point<double>>;

// Components run alpha, red, green, blue: further down {255, 255, 0, 0} serves as red.
RGBColor const kPlaneBlue{255, 79, 128, 255};
RGBColor const kWhite{255, 255, 255, 255};
RGBColor const kCreationBlue{255, 0, 0, 255};
RGBColor const kGreen{255, 74, 255, 74};

// All points are offsets from o, so planes made at different places are exact translates of one
// another. The position still matters to the projection: at (300, 300) the group gets status 0, at
// (100, 100) status 1.
SurfaceBox PerspectiveAt(Point<double> o)
{
    return PerspectiveBox(o + Point<double>(0, 200), o + Point<double>(300, 180), o + Point<double>(10, 0),
                          o + Point<double>(1500, 100), o + Point<double>(100, -1800));
}

struct SurfacesLayerTest : ::testing::Test {
    // Paints the fixture's canvas once and returns what was drawn. The log is new on each call, so
    // the result never contains calls of an earlier painting. The rectangle spans -2000 to 4000 on
    // both axes.
    std::vector<DrawCall> Draw() const
    {
        DrawLog log;
        RecordingDrawer drawer(log, 1.0f, Rect<int>(0, 0, 1200, 1000));
        canvas.surfacesLayer->DoImageRect(Rect<double>(-2000, -2000, 6000, 6000), drawer);
        return log.calls;
    }

    // GoogleTest builds a new fixture for each test, so no plane or corner carries over between
    // tests. Loops inside one test do share this canvas and must reset what they change.
    PlaneCanvas canvas;
};

TEST_F(SurfacesLayerTest, PendingCornersAreDrawnOpenUntilTheFourthCloses)
{
    // The canvas is centred: data (0, 0) lies at local (100, 100).
    Point<int> const t = canvas.view.GetTranslation();
    // The last row expects five points for four corners because the closed outline repeats its
    // first point at the end.
    struct Case {
        Points points;
        std::size_t polylinePoints; // 0: nothing drawn
    } const cases[] = {
        {{Point<double>(10, 10)}, 0},
        {{Point<double>(10, 10), Point<double>(50.5, 10)}, 2},
        {{Point<double>(10, 10), Point<double>(50, 10), Point<double>(50, 60)}, 3},
        {{Point<double>(10, 10), Point<double>(50, 10), Point<double>(50, 60), Point<double>(10, 60)}, 5},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.points.size());
        canvas.Planes().creationPoints = c.points;
        std::vector<DrawCall> const calls = Draw();
        // A single corner leaves no trace at all, not even its own square.
        if (c.polylinePoints == 0) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        // One polyline comes first, then one square per corner: three corners give four calls.
        ASSERT_EQ(calls.size(), 1 + c.points.size());
        EXPECT_EQ(calls[0].op, DrawCall::kStrokePolygon);
        EXPECT_EQ(calls[0].pen, kCreationBlue);
        ASSERT_EQ(calls[0].points.size(), c.polylinePoints);
        // Corners are stored in data coordinates and drawn in local ones, so (10, 10) appears at
        // (110, 110).
        EXPECT_EQ(calls[0].points.front(), Point<int>(10 + t.x, 10 + t.y));
        if (c.points.size() == 4) {
            EXPECT_EQ(calls[0].points.back(), calls[0].points.front());
        }
        // The squares follow the order of the corners, hence the list iterator advances along with
        // the call index, which starts at 1 to skip the polyline.
        auto it = c.points.begin();
        for (std::size_t i = 1; i < calls.size(); ++i, ++it) {
            EXPECT_EQ(calls[i].op, DrawCall::kFillStrokeRect);
            // The fractional corner pins down the rounding: 50.5 rounds to 51, local x is 151, and
            // the square of side 6 starts at 148. The y values are whole numbers, so a plain cast
            // is enough for them.
            int const x = static_cast<int>(std::lround(it->x)) + t.x;
            EXPECT_EQ(calls[i].rect, Rect<int>(x - 3, static_cast<int>(it->y) + t.y - 3, 6, 6));
            EXPECT_EQ(calls[i].frame, kPlaneBlue);
            EXPECT_EQ(calls[i].fill, kWhite);
        }
    }
}

TEST_F(SurfacesLayerTest, TheOutlineColourFollowsTheGroupsProjection)
{
    struct Case {
        Point<double> at;
        std::int32_t status;
        RGBColor colour;
    } const cases[] = {
        // All three vanishing points known, the centre inside their triangle.
        {Point<double>(300, 300), 0, kPlaneBlue},
        // Only two known.
        {Point<double>(100, 100), 1, RGBColor{255, 255, 255, 0}},
    };
    for (Case const& c : cases) {
        // Hides the fixture's canvas so that each case has exactly one plane and one group. Draw()
        // would paint the fixture's canvas instead, which is why the recording is written out
        // here.
        PlaneCanvas canvas;
        Surface* const plane = canvas.Add(PerspectiveAt(c.at));
        // Checked first, because a wrong status would make the colour comparison below
        // meaningless.
        ASSERT_EQ(plane->GetRelations()->GetProjectionData().projectionType, c.status);
        DrawLog log;
        RecordingDrawer drawer(log, 1.0f, Rect<int>(0, 0, 1200, 1000));
        canvas.surfacesLayer->DoImageRect(Rect<double>(-2000, -2000, 6000, 6000), drawer);
        ASSERT_EQ(log.calls.size(), 1u);
        EXPECT_EQ(log.calls[0].op, DrawCall::kStrokeBox);
        // The outline is drawn in an adjusted group colour, not the plain one; the grid lines in
        // the next test use the plain one.
        EXPECT_EQ(log.calls[0].pen, AdjustColor(c.colour, 0.6));
    }
}

TEST_F(SurfacesLayerTest, APlaneIsOutlinedAndASelectedOneGetsGridAndNodes)
{
    Surface* const plane = canvas.Add(PerspectiveAt(Point<double>(300, 300)));
    std::vector<DrawCall> calls = Draw();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].op, DrawCall::kStrokeBox);
    EXPECT_EQ(calls[0].pen, AdjustColor(kPlaneBlue, 0.6));

    // Add() is followed by a bare outline, so the plane has to be selected explicitly before grid
    // and nodes can be expected.
    canvas.SelectOnly(plane);
    calls = Draw();
    std::size_t lines = 0;
    std::size_t nodes = 0;
    for (DrawCall const& c : calls) {
        // Each comparison yields 0 or 1 and so counts the calls of its kind.
        lines += c.op == DrawCall::kStrokeLine;
        nodes += c.op == DrawCall::kFillStrokeRect;
        if (c.op == DrawCall::kStrokeLine) {
            EXPECT_EQ(c.pen, kPlaneBlue);
        }
    }
    // The number of grid lines is left open, but the nodes are counted exactly: four corners and
    // four stretch handles.
    EXPECT_GT(lines, 0u);
    EXPECT_EQ(nodes, 8u);

    // In measure mode green, without nodes; hiding edges hides planes but not
    // pending corners.
    canvas.Data().SetCurTool(kToolMeasure);
    calls = Draw();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].pen, AdjustColor(kGreen, 0.6));
    for (DrawCall const& c : calls)
        EXPECT_NE(c.op, DrawCall::kFillStrokeRect);
    canvas.Data().SetShowEdges(false);
    canvas.Planes().creationPoints = {Point<double>(1, 1), Point<double>(5, 5)};
    calls = Draw();
    // One polyline and two corner squares make three calls, so the plane contributes neither
    // outline nor grid.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].op, DrawCall::kStrokePolygon);
}

TEST_F(SurfacesLayerTest, OutsidePlanesAndMeasureModesTheLayerIsOffAndForgetsPendingCorners)
{
    struct Case {
        ToolID tool;
        bool enabled;
        bool keepsCorners;
    } const cases[] = {{kToolEditPlane, true, true},
                       {kToolMeasure, true, false},
                       {kToolMarquee, false, false},
                       {kToolCloneStamp, false, false},
                       {kToolBrush, false, false}};
    for (Case const& c : cases) {
        // Filled again for each case, since the previous tool may have dropped the corners.
        canvas.Planes().creationPoints = {Point<double>(1, 1)};
        canvas.Data().SetCurTool(c.tool);
        // Writes back the mode just read, so the tool is the one thing that differs between cases.
        canvas.Data().SetEditingMode(canvas.Data().GetEditingMode());
        EXPECT_EQ(canvas.surfacesLayer->Enabled(), c.enabled) << c.tool;
        // Being enabled and keeping corners are separate results: the measure tool leaves the
        // layer on but still drops the pending plane.
        EXPECT_EQ(canvas.Planes().creationPoints.empty(), !c.keepsCorners) << c.tool;
        // Asks the layer directly, even while it is off. A null tracker also fails the cast, so it
        // counts as not being a SurfacesTool.
        std::unique_ptr<Tracker> const t = canvas.surfacesLayer->DoAcquireTracker(Point<double>(1, 1), false);
        EXPECT_EQ(dynamic_cast<SurfacesTool*>(t.get()) != nullptr, c.tool == kToolEditPlane) << c.tool;
    }
}

TEST_F(SurfacesLayerTest, BackspaceShortensThePendingPlaneAndCommandPeriodCancelsIt)
{
    Point<double> const a(1, 1), b(2, 2), r(3, 3);
    // Three points lose the last one. Two points go together, because a single leftover is not
    // kept: {a, r} becomes empty, not {a}.
    struct Case {
        Points before;
        Points after;
    } const cases[] = {{{a, b, r}, {a, b}}, {{a, r}, {}}, {{a}, {}}};
    for (Case const& c : cases) {
        canvas.Planes().creationPoints = c.before;
        // Without this, rectangles from the previous case would spoil the exact comparison with
        // one full viewport repaint.
        canvas.fake.ClearRecords();
        EXPECT_TRUE(canvas.Key(8));
        EXPECT_EQ(canvas.Planes().creationPoints, c.after);
        EXPECT_EQ(canvas.fake.invalidated, (std::vector<Rect<double>>{canvas.fake.ViewPortDataArea()}));
    }
    canvas.Planes().creationPoints = {a, b, r};
    // A repeated Delete is not taken. The next line proves that it also removed nothing: one fresh
    // press, here with Shift, takes three points to two.
    EXPECT_FALSE(canvas.Key(46, kNoModifiers, KeyEvent::kKeyRepeat));
    EXPECT_TRUE(canvas.Key(46, kShiftKey));
    EXPECT_EQ(canvas.Planes().creationPoints, (Points{a, b}));
    EXPECT_TRUE(canvas.Key(190, kCommandKey));
    EXPECT_TRUE(canvas.Planes().creationPoints.empty());
    // With nothing pending and no plane selected, neither key finds work and both are reported as
    // not handled.
    EXPECT_FALSE(canvas.Key(190, kCommandKey));
    EXPECT_FALSE(canvas.Key(8));
}

TEST_F(SurfacesLayerTest, DeleteRemovesTheSelectionWithItsDescendantsInOneStep)
{
    // Five planes in three groups: lone and other stand by themselves, while root, child and
    // grandchild form a chain.
    Surface* const lone = canvas.Add(PerspectiveAt(Point<double>(-500, 300)));
    Surface* const root = canvas.Add(PerspectiveAt(Point<double>(300, 300)));
    Surface* const child = canvas.TearOff(root, SurfaceGeometry::kStretch1, Point<double>(0, 40));
    ASSERT_NE(child, nullptr);
    Surface* const grandchild = canvas.TearOff(child, SurfaceGeometry::kStretch5, Point<double>(0, 30));
    ASSERT_NE(grandchild, nullptr);
    Surface* const other = canvas.Add(PerspectiveAt(Point<double>(1000, 300)));
    // Drops whatever the set-up recorded, so that the counts below are those of the delete key
    // alone.
    canvas.Undoer().Reset();

    canvas.Planes().DeselectAll();
    EXPECT_FALSE(canvas.Key(46));
    EXPECT_EQ(canvas.Undoer().Count(), 0u);

    // Child and grandchild are not in the selection; they must go because root goes. Of five
    // planes four disappear and other remains.
    canvas.Planes().Select(std::list<Selectable*>{lone, root});
    // Taken or not, the key goes on to the layers behind.
    EXPECT_FALSE(canvas.surfacesLayer->DoProcessKeyEvent(KeyEvent{46, kNoModifiers, KeyEvent::kKeyDown}));
    EXPECT_EQ(canvas.Planes().size(), 1u);
    EXPECT_EQ(*canvas.Planes().begin(), other);
    ASSERT_EQ(canvas.Undoer().Count(), 1u);
    canvas.Undoer().Undo();
    EXPECT_EQ(canvas.Planes().size(), 5u);
    // The old pointers are used again after the undo, so the same plane objects must come back,
    // with their parent links, and not copies of them.
    EXPECT_EQ(grandchild->GetCalibrationSurface(), child);
    EXPECT_EQ(child->GetCalibrationSurface(), root);
}

TEST_F(SurfacesLayerTest, PlaneMessagesInvalidateTheOldAndNewBoxesGrownByTheInset)
{
    Surface* const plane = canvas.Add(PerspectiveAt(Point<double>(100, 100)));
    // The box is a general quadrilateral and any corner may be the outermost, so each side of the
    // bounding rectangle is taken over all four.
    Box<double> const b = plane->GetSurfaceBox().GetBox();
    double const left = std::min({b.c0.x, b.c1.x, b.c2.x, b.c3.x});
    double const top = std::min({b.c0.y, b.c1.y, b.c2.y, b.c3.y});
    double const right = std::max({b.c0.x, b.c1.x, b.c2.x, b.c3.x});
    double const bottom = std::max({b.c0.y, b.c1.y, b.c2.y, b.c3.y});

    // Moved 30 right: the union of both boxes, grown by 4 at zoom 1.
    canvas.SelectOnly(plane);
    Point<double> const inside(250, 200);
    canvas.driver.Press(inside);
    // Cleared after the press, so the first record belongs to the move.
    canvas.fake.ClearRecords();
    canvas.driver.Move(inside + Point<double>(30, 0));
    ASSERT_FALSE(canvas.fake.invalidated.empty());
    Rect<double> const r = canvas.fake.invalidated.front();
    // The new extents are read back from the plane rather than computed as the old ones plus 30.
    Box<double> const n = plane->GetSurfaceBox().GetBox();
    double const newRight = std::max({n.c0.x, n.c1.x, n.c2.x, n.c3.x});
    // The plane moved right, so its old left edge bounds the union.
    EXPECT_DOUBLE_EQ(r.x, left - 4);
    EXPECT_DOUBLE_EQ(r.y, std::min(top, std::min({n.c0.y, n.c1.y, n.c2.y, n.c3.y})) - 4);
    EXPECT_DOUBLE_EQ(r.x + r.width, std::max(right, newRight) + 4);
    EXPECT_GE(r.y + r.height, bottom + 4);
    canvas.driver.Release(inside + Point<double>(30, 0));

    canvas.fake.ClearRecords();
    // Depends on the release above having ended the drag as an undoable step.
    canvas.Undoer().Undo();
    ASSERT_FALSE(canvas.fake.invalidated.empty());
}

TEST_F(SurfacesLayerTest, AfterEveryUndoAndRedoOfACornerChangeTheWholeGroupIsDrawnInItsProjectionsColour)
{
    // A group folded like the inside corner of a box: valid, all blue. Moving the
    // ground's first vanishing point to (-1000, 900) breaks the group's projection,
    // so all three turn red, though only the ground's box changes.
    using support::MakeBox;
    // The altitudes of the triangle (-1000, 0), (1000, 0), (0, third) meet at (0, 1000 * 1000 /
    // third) = (0, 300), a point inside it.
    double const third = 10000.0 / 3.0;
    // Each plane shares one vanishing point with the one before: kVP1 joins ground and wall, kVP2
    // joins wall and side, and kVP0 leads back to the ground. The second argument of Add puts them
    // all in one group.
    Surface* const ground = canvas.Add(MakeBox({0, 600}, {-1000, 0}, {1000, 0}, 0.2, kVP0, kVP1));
    Surface* const wall = canvas.Add(MakeBox({0, 600}, {1000, 0}, {0, third}, 0.2, kVP1, kVP2), ground);
    Surface* const side = canvas.Add(MakeBox({0, 600}, {0, third}, {-1000, 0}, 0.2, kVP2, kVP0), wall);
    SurfaceRelations* const group = ground->GetRelations().get();
    ASSERT_EQ(0, group->GetProjectionData().projectionType);
    // Must be taken before the box changes, since this is the state that undo returns to.
    std::unique_ptr<SurfaceRelationsSnapshot> before = group->SnapshotRelation();
    ground->SetSurfaceBox(MakeBox({0, 600}, {-1000, 900}, {1000, 0}, 0.2, kVP0, kVP1), false);
    // The projection status is read after this call, once the group has taken the new box into
    // account.
    group->UpdateRelations();
    ASSERT_EQ(2, group->GetProjectionData().projectionType);
    // The change is already in place when the deed is posted. The snapshot moves into the deed, so
    // before is null from here on.
    canvas.Undoer().PostDeed(std::make_shared<EditSurfaceDeed>(canvas.document, std::move(before), group));

    // Paints anew on each call and keeps the outline pens, one per plane.
    auto outlines = [&] {
        std::vector<RGBColor> pens;
        for (DrawCall const& call : Draw())
            if (call.op == DrawCall::kStrokeBox)
                pens.push_back(call.pen);
        return pens;
    };
    RGBColor const red = AdjustColor(RGBColor{255, 255, 0, 0}, 0.6), blue = AdjustColor(kPlaneBlue, 0.6);
    EXPECT_EQ(outlines(), std::vector<RGBColor>(3, red));
    // Two full rounds, so that the second undo and redo run on state that the first ones left
    // behind.
    for (bool undo : {true, false, true, false}) {
        SCOPED_TRACE(undo ? "undone" : "redone");
        canvas.fake.ClearRecords();
        undo ? canvas.Undoer().Undo() : canvas.Undoer().Redo();
        ASSERT_EQ(undo ? 0 : 2, group->GetProjectionData().projectionType);
        // The unchanged wall and side are repainted too: their colour changed.
        for (Surface* plane : {wall, side}) {
            // Only the ground was edited, so this box is the same in both states and can be read
            // at any point of the loop.
            Box<double> const b = plane->GetSurfaceBox().GetBox();
            bool covered = false;
            // One rectangle has to contain the whole plane; several that cover it jointly do not
            // count.
            for (Rect<double> const& r : canvas.fake.invalidated)
                covered = covered
                    || (r.x <= std::min({b.c0.x, b.c1.x, b.c2.x, b.c3.x})
                        && r.y <= std::min({b.c0.y, b.c1.y, b.c2.y, b.c3.y})
                        && r.x + r.width >= std::max({b.c0.x, b.c1.x, b.c2.x, b.c3.x})
                        && r.y + r.height >= std::max({b.c0.y, b.c1.y, b.c2.y, b.c3.y}));
            EXPECT_TRUE(covered) << (plane == wall ? "wall" : "side");
        }
        EXPECT_EQ(outlines(), std::vector<RGBColor>(3, undo ? blue : red));
    }
}

} // namespace
} // namespace Tavolin::test
