// The clone stamp's press handler, its source tracker and the stroke tracker,
// driven through the canvas.
#include "core/editing/BrushTool.h"
#include "core/editing/CloneBrushingTracker.h"
#include "core/editing/SurfaceSelection.h"
#include "core/model/TransformMatrix.h"
#include "support/BrushScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace Tavolin;
using support::BrushScene;

// The data points of the dabs painted in idle time (not under the pointer).
struct DabLog : Listener<ChangeBrushSelectionMessage const&> {
    explicit DabLog(BrushModeManager& m) { m.RegisterForChangeSelect(this); }
    void ListenToMessage(ChangeBrushSelectionMessage const& m) override
    {
        // Dabs under the pointer come as immediate messages and messages without a destination
        // show no dab; both are left out of idle but still update last.
        if (!m.immediate && m.newSelection.GetDestSurface() != nullptr) {
            idle.push_back(BrushScene::DestPoint(m.newSelection));
            // Runs in the middle of the idle slice, after the dab is recorded, which lets a test
            // move the clock on as if painting had taken time.
            if (onDab) {
                onDab();
            }
        }
        // Without a destination last falls back to a default point, so a check against it means
        // something only while the brush is over a plane.
        last = m.newSelection.GetDestSurface() != nullptr ? BrushScene::DestPoint(m.newSelection) : Point<double>();
    }
    std::vector<Point<double>> idle;
    Point<double> last;
    std::function<void()> onDab;
};

class BrushTrackerTest : public ::testing::Test {
protected:
    // A flat light grey image makes painted pixels easy to tell: where a test fills the source
    // area black, black elsewhere came from a dab.
    BrushTrackerTest() { b.InstallImage(false, {200, 200, 200, 255}); }

    // The stroke tracker is found as the layer's idle tracker, so this answers null when there is
    // none or it is of another type. Ask for it while the button is held.
    CloneBrushingTracker* Stroke() { return dynamic_cast<CloneBrushingTracker*>(b.layer->GetIdleTracker()); }
    // Measures for a width of 50, the managers' default, so it fits tests that leave the width
    // alone.
    Point<double> PlaneSize(Point<double> at) { return b.Clone().CalcBrushSizeOnSurface(at, 50, b.square); }

    BrushScene b;
};

TEST_F(BrushTrackerTest, OptionClickSetsABrushSizedSourceCentredUnderThePoint)
{
    b.SetSource({200, 300});
    ASSERT_EQ(b.Clone().GetState(), 1);
    SurfaceSelection const& s = *b.Clone().GetSelection();
    EXPECT_EQ(s.GetSourceSurface(), b.square);
    EXPECT_EQ(s.GetDestSurface(), nullptr);
    EXPECT_TRUE(b.square->selected);
    Point<double> centre;
    Transform(Point<double>(200, 300), centre, b.square->DataToSurfaceXForm(nullptr));
    EXPECT_NEAR(s.GetSourceSurfaceAreaPos().x, centre.x, 1e-9);
    EXPECT_NEAR(s.GetSourceSurfaceAreaPos().y, centre.y, 1e-9);
    Point<double> const size = PlaneSize({200, 300});
    EXPECT_NEAR(s.GetSourceSurfaceArea().width, size.x, 1e-9);
    EXPECT_NEAR(s.GetSourceSurfaceArea().height, size.y, 1e-9);

    // Dragged past the plane's edge the source stays on the plane of the press.
    b.driver.Press({250, 300}, kOptionKey);
    // The point (560, 300) is off the square, yet it is mapped with the square's own transform,
    // which goes on past the edge. The source centre follows the pointer there instead of stopping
    // at the border.
    b.driver.Move({560, 300}, kOptionKey);
    b.driver.Release({560, 300});
    EXPECT_EQ(b.Clone().GetSelection()->GetSourceSurface(), b.square);
    Transform(Point<double>(560, 300), centre, b.square->DataToSurfaceXForm(nullptr));
    EXPECT_NEAR(b.Clone().GetSelection()->GetSourceSurfaceAreaPos().x, centre.x, 1e-9);
}

TEST_F(BrushTrackerTest, OptionClickOutsideEveryPlaneDropsTheSourceAndTheSelection)
{
    b.SetSource({200, 300});
    b.driver.Press({50, 50}, kOptionKey);
    EXPECT_EQ(b.cursors.Last(), kArrowCursor);
    b.driver.Release({50, 50});
    EXPECT_EQ(b.Clone().GetState(), 0);
    EXPECT_FALSE(b.square->selected);
    EXPECT_EQ(b.Undoer().Count(), 0u);
}

TEST_F(BrushTrackerTest, AnOptionProbeOnlyShowsTheSourceCursor)
{
    b.SetSource({200, 300});
    Point<double> const before = b.Clone().GetSelection()->GetSourceSurfaceAreaPos();
    // Moved with Option held but no button pressed: a probe must not set a source, so the earlier
    // position has to match exactly.
    b.driver.Move({260, 320}, kOptionKey);
    EXPECT_EQ(b.cursors.Last(), kCloneSourceCursor);
    EXPECT_EQ(b.Clone().GetSelection()->GetSourceSurfaceAreaPos(), before);
}

TEST_F(BrushTrackerTest, AClickWithoutASourceShowsTheArrowAndChangesNothing)
{
    std::vector<ImagePixel16> const before = b.Snapshot({250, 250, 100, 100});
    b.driver.Move({300, 300});
    EXPECT_EQ(b.cursors.Last(), kArrowCursor);
    b.driver.Press({300, 300});
    b.driver.Release({300, 300});
    EXPECT_EQ(b.cursors.Last(), kArrowCursor);
    EXPECT_EQ(b.Clone().GetState(), 0);
    EXPECT_EQ(b.Undoer().Count(), 0u);
    EXPECT_TRUE(b.Snapshot({250, 250, 100, 100}) == before);
}

TEST_F(BrushTrackerTest, AProbeOverAPlaneSelectsItAndShowsThePreviewThere)
{
    b.SetSource({200, 300});
    b.driver.Move({1000, 500});
    EXPECT_EQ(b.cursors.Last(), kCrossHairCursor);
    EXPECT_TRUE(b.scene.floor->selected);
    EXPECT_FALSE(b.square->selected);
    EXPECT_EQ(b.Clone().GetSelection()->GetDestSurface(), b.scene.floor);
}

TEST_F(BrushTrackerTest, APressAndReleaseWithoutMovingPaintsOneDabAsOneStep)
{
    // The black area runs from 150 to 250 across and 250 to 350 down, all round the source at
    // (200, 300). A brush 50 wide copies black alone, and the pixel under the press tells whether
    // the dab was painted.
    b.Fill({150, 250, 100, 100}, {0, 0, 0, 255});
    b.SetSource({200, 300});
    b.driver.Move({350, 300});
    b.driver.Press({350, 300});
    EXPECT_EQ(b.cursors.Last(), kCrossHairCursor);
    EXPECT_EQ(b.Clone().GetState(), 2);
    // Made after the press, so it hears what the release brings: no idle dabs, as a press without
    // movement leaves no segment to fill.
    DabLog log(b.Clone());
    b.driver.Release({350, 300});
    EXPECT_EQ(b.Clone().GetState(), 1);
    EXPECT_TRUE(log.idle.empty());
    EXPECT_EQ(b.Undoer().Count(), 1u);
    EXPECT_EQ(b.Get(350, 300), (ImagePixel16{0, 0, 0, 255}));
    EXPECT_EQ(b.Clone().GetLastStrokeEnd(), Point<double>(350, 300));
    EXPECT_FALSE(b.fake.IdleRunning());
}

// A dab 100 data units across: dabs every 10 units strictly between the ends.
TEST_F(BrushTrackerTest, DabsLieATenthOfTheirExtentApartAlongASegment)
{
    // Set before the source is picked, because the source takes its size from the brush width of
    // that moment.
    b.Clone().SetBrushWidth(100);
    b.SetSource({200, 300});
    b.driver.Move({300, 300});
    b.driver.Press({300, 300});
    DabLog log(b.Clone());
    b.driver.Move({325, 300});
    b.Idle();
    // From 300 to 325 with a spacing of 10 the dabs fall at 310 and 320; the next, 330, would lie
    // past the end.
    ASSERT_EQ(log.idle.size(), 2u);
    EXPECT_NEAR(log.idle[0].x, 310, 1e-6);
    EXPECT_NEAR(log.idle[1].x, 320, 1e-6);
    EXPECT_NEAR(BrushScene::DestPoint(*b.Clone().GetSelection()).x, 325, 1e-6) << "back under the pointer";
    log.idle.clear();
    b.driver.Move({335, 300});
    // The segment from 325 to 335 is 10 long, so its first dab would fall on the end itself, which
    // is not strictly between.
    b.Idle();
    EXPECT_TRUE(log.idle.empty()) << "a segment one spacing long gets no dab between its ends";
    b.driver.Release({335, 300});
}

// Each idle dab takes 25 ms on the clock: a slice runs whole segments of two
// dabs until one ends 101 ms or more after the slice began.
TEST_F(BrushTrackerTest, IdleSlicesEndAfterTheSegmentThatReaches101Milliseconds)
{
    b.Clone().SetBrushWidth(100);
    b.SetSource({200, 300});
    b.driver.Move({300, 250});
    b.driver.Press({300, 250});
    DabLog log(b.Clone());
    // The clock moves only through this hook, which makes the slice lengths exact and independent
    // of the machine's speed.
    log.onDab = [this] { b.clock.Advance(25); };
    for (int i = 1; i <= 5; ++i) {
        b.driver.Move({300 + 25.0 * i, 250});
    }
    CloneBrushingTracker* const tracker = Stroke();
    ASSERT_NE(tracker, nullptr);
    // The tracker is called directly to run one slice at a time. False means segments are still
    // waiting: three of the five are done, 3 * 2 = 6 dabs. The second slice paints the last two
    // segments in 100 ms and answers true because the queue is empty; a further call paints
    // nothing and still answers true.
    EXPECT_FALSE(tracker->ProcessIdleTime());
    EXPECT_EQ(log.idle.size(), 6u) << "50 and 100 ms go on, 150 ms ends the slice";
    EXPECT_TRUE(tracker->ProcessIdleTime());
    EXPECT_EQ(log.idle.size(), 10u);
    EXPECT_TRUE(tracker->ProcessIdleTime());
    EXPECT_EQ(log.idle.size(), 10u);
    b.driver.Release({425, 250});
}

TEST_F(BrushTrackerTest, ShiftFixesTheAxisOfTheFirstMovementUntilReleased)
{
    struct Case {
        Point<double> first;
        Point<double> expected;
    };
    // The larger part of the first movement picks the axis: (30, 10) is horizontal, so y stays at
    // 300, and (10, 30) is vertical, so x stays at 300. An equal movement of (20, 20) counts as
    // vertical.
    Case const cases[] = {{{330, 310}, {330, 300}}, {{310, 330}, {300, 330}}, {{320, 320}, {300, 320}}};
    for (Case const& c : cases) {
        BrushScene s;
        s.InstallImage(false, {200, 200, 200, 255});
        s.SetSource({200, 300});
        s.driver.Move({300, 300});
        s.driver.Press({300, 300}, kShiftKey);
        DabLog log(s.Clone());
        s.driver.Move(c.first, kShiftKey);
        EXPECT_NEAR(log.last.x, c.expected.x, 0.05) << c.first.x << "," << c.first.y;
        EXPECT_NEAR(log.last.y, c.expected.y, 0.05) << c.first.x << "," << c.first.y;
        s.driver.Move({350, 360});
        EXPECT_NEAR(log.last.x, 350, 1e-6) << "free once Shift is released";
        s.driver.Move({360, 370}, kShiftKey);
        EXPECT_NEAR(log.last.y, 370, 1e-6) << "Shift again does not constrain";
        s.driver.Release({360, 370});
    }
}

TEST_F(BrushTrackerTest, AShiftPressJoinsThePreviousStrokesEnd)
{
    b.SetSource({200, 300});
    b.driver.Move({300, 300});
    b.driver.Press({300, 300}, kShiftKey);
    ASSERT_NE(Stroke(), nullptr);
    // Shift has no earlier end to join to, so the queue holds the press alone.
    EXPECT_EQ(Stroke()->GetPointQueue().size(), 1u) << "no stroke has ended yet";
    b.driver.Release({300, 300});

    b.driver.Move({380, 340});
    b.driver.Press({380, 340}, kShiftKey);
    // A copy, since the release below goes on to work through the tracker's own queue. The earlier
    // stroke's end is at the back, which gives the idle painting a segment between it and the new
    // press.
    std::list<Point<double>> const queue = Stroke()->GetPointQueue();
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue.back(), Point<double>(300, 300));
    b.driver.Release({380, 340});
}

// The plane under a stroke goes while the button is held: the stroke ends as
// one undo step with what it painted, and the dropped source stays dropped.
TEST_F(BrushTrackerTest, AStrokeWhosePlaneIsRemovedEndsWithWhatItPainted)
{
    for (bool aligned : {true, false}) {
        BrushScene s;
        s.InstallImage(false, {200, 200, 200, 255});
        s.Fill({150, 250, 100, 100}, {0, 0, 0, 255});
        s.Clone().SetAligned(aligned);
        s.SetSource({200, 300});
        // Taken after the black fill and over the whole path of the stroke, so the undo below must
        // restore exactly the image the stroke started from.
        std::vector<ImagePixel16> const before = s.Snapshot({250, 250, 200, 100});
        s.driver.Move({300, 300});
        s.driver.Press({300, 300});
        s.driver.Move({320, 300});
        // Removed between two moves of one stroke: the move to 320 has painted by then, and the
        // move to 340 finds no plane and shows the refusal cursor.
        s.scene.Planes().RemoveSurface(s.square, true);
        s.driver.Move({340, 300});
        EXPECT_EQ(s.cursors.Last(), kRefusalCursor);
        s.Idle();
        s.driver.Release({340, 300});
        // The release must not bring the source back, in either mode, although a stroke normally
        // ends in state 1 with its source kept.
        EXPECT_EQ(s.Clone().GetState(), 0) << aligned;
        ASSERT_EQ(s.Undoer().Count(), 1u);
        std::vector<ImagePixel16> const after = s.Snapshot({250, 250, 200, 100});
        EXPECT_FALSE(after == before);
        s.Undoer().Undo();
        EXPECT_TRUE(s.Snapshot({250, 250, 200, 100}) == before);
        s.Undoer().Redo();
        EXPECT_TRUE(s.Snapshot({250, 250, 200, 100}) == after);
    }
}

// Across the floor's edge with the wall the stroke follows the plane under
// the pointer only with the multi-plane flag.
TEST_F(BrushTrackerTest, WithSeveralPlanesTheStrokeFollowsThePlaneUnderThePointer)
{
    for (bool multi : {true, false}) {
        BrushScene s;
        s.InstallImage(false, {200, 200, 200, 255});
        s.Clone().SetDoMultiSurfaceSelection(multi);
        s.SetSource({900, 470});
        // The stroke starts on the floor, and the next move ends over the wall. With the flag the
        // destination and the selected plane change to the wall; without it the dab stays on the
        // floor, extended past its edge.
        s.driver.Move({1060, 500});
        s.driver.Press({1060, 500});
        s.driver.Move({1100, 570});
        EXPECT_EQ(s.Clone().GetSelection()->GetDestSurface(), multi ? s.scene.wall : s.scene.floor) << multi;
        EXPECT_EQ(s.scene.wall->selected, multi);
        s.Idle();
        s.driver.Release({1100, 570});
        // Crossing from one plane to another does not split the stroke: it is still a single undo
        // step.
        EXPECT_EQ(s.Undoer().Count(), 1u);
    }
}

} // namespace
