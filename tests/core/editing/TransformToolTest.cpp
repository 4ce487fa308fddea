/*
 * Drives TransformTool with simulated presses and drags on a MarqueeCanvas, then compares the undo
 * history, the selection and the pixels with what each gesture should have left. A table-driven
 * test covers how selection state, pointer position, modifier key and move mode together decide
 * the tracker. A second test checks the pixels of a copy drag, and a third chains marquee, copy,
 * turn, scaling, flip and drop on one canvas. In the chain each gesture starts from the state the
 * previous one left, so its steps cannot be reordered.
 */
#include "core/editing/TransformTool.h"
#include "core/editing/DuplicateSurfaceAreaDeed.h"
#include "core/editing/MarqueeModeManager.h"
#include "core/editing/MarqueeRotateTracker.h"
#include "core/editing/MarqueeScaleTracker.h"
#include "core/editing/MoveDuplicateTracker.h"
#include "core/editing/MoveSourceTracker.h"
#include "core/editing/SurfaceSelection.h"
#include "core/editing/SurfaceSelectionGeometry.h"
#include "core/model/CreateTransMatrix.h"
#include "core/model/MultiUndoer.h"
#include "core/model/Surface.h"
#include "core/tools/ECursorID.h"
#include "core/tools/EHelperText.h"
#include "support/DuplicateModel.h"
#include "support/MarqueeCanvas.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

using namespace Tavolin;
using support::MarqueeCanvas;

// Makes GetDelegate public so a test can see which tracker BeginTracking installed, and inherits
// the constructors so it is built exactly like the tool itself.
class OpenTransformTool : public TransformTool {
public:
    using TransformTool::GetDelegate;
    using TransformTool::TransformTool;
};

// The type of the tracker, or "none".
std::string TypeOf(Tracker const* t)
{
    // The null test has to come first, because typeid on a dereferenced null pointer throws.
    // Dereferencing gives the dynamic type, so a Tracker pointer reports the concrete tracker
    // class. The spelling of name() depends on the compiler, so results are compared only with
    // other typeid names or with "none".
    return t == nullptr ? "none" : typeid(*t).name();
}

// Each case sets up a canvas, presses once, checks the tracker at once, releases at the same point
// and then looks at history and selection. The failure messages carry the case name.
TEST(TransformTool, ThePressChoosesTheTrackerAndACopyPressDuplicatesFirst)
{
    using Kind = DuplicateSurfaceAreaDeed::Types;
    // Resolved to a point per case: the middle of the area, 45 units below that middle, or the
    // position of the corner node kCorner3.
    enum Where { kInside, kOutside, kOnNode };
    struct Case {
        char const* name;
        // 0 is no selection, 1 a marquee, 2 a floating duplicate; the same numbers are compared
        // with GetState() after the gesture.
        int state;
        // Passed to SetMoveMode; 1 is what the case names call source mode.
        int moveMode;
        Where where;
        EKeyModifiers modifiers;
        // Handed to BeginTracking as its last argument. A probe is never continued or ended and
        // must leave no undo step, yet it can still install a tracker, as the node case with
        // Option shows.
        bool probe;
        // "none" matches what TypeOf returns for a null delegate.
        char const* tracker;
        // A press is released where it was made: the undo steps it left and
        // the kind of the duplicate step on top (0: none).
        int steps;
        // With 0 the top step is not examined at all: the plain drag inside a marquee expects one
        // step but does not name its kind.
        int topKind;
        // Looked at only when no tracker is expected; 0 then demands that no cursor was shown.
        ECursorID cursor; // shown by the tool itself; 0: none
        // kHelpNone skips the check and does not assert that the help stayed silent.
        EHelperText help;
    };
    // The pointers may be kept for the whole test, since type_info objects live until the program
    // ends.
    char const* const scale = typeid(MarqueeScaleTracker).name();
    char const* const rotate = typeid(MarqueeRotateTracker).name();
    char const* const moveDuplicate = typeid(MoveDuplicateTracker).name();
    char const* const moveSource = typeid(MoveSourceTracker).name();
    ECursorID const noCursor = ECursorID(0);
    // Copying out of a plain marquee takes two undo steps with a kMove on top, while copying a
    // floating duplicate takes a single kDuplicateAndMove. Option copies only a floating duplicate
    // here; inside a marquee the copying key is Command.
    Case const cases[] = {
        {"floating, a node", 2, 0, kOnNode, kNoModifiers, false, scale, 1, Kind::kScale, noCursor, kHelpNone},
        {"floating, a node with Option", 2, 0, kOnNode, kOptionKey, true, scale, 0, 0, noCursor, kHelpNone},
        {"floating, outside", 2, 0, kOutside, kNoModifiers, false, rotate, 1, Kind::kRotate, noCursor, kHelpNone},
        {"floating, outside with Command", 2, 0, kOutside, kCommandKey, false, rotate, 1, Kind::kRotate, noCursor,
         kHelpNone},
        {"floating, inside", 2, 0, kInside, kNoModifiers, false, moveDuplicate, 1, Kind::kMove, noCursor, kHelpNone},
        {"floating, inside, Option probe", 2, 0, kInside, kOptionKey, true, "none", 0, 0, kCopyArrowCursor,
         kHelpCreateFloating},
        {"floating, inside, Option press", 2, 0, kInside, kOptionKey, false, moveDuplicate, 1, Kind::kDuplicateAndMove,
         noCursor, kHelpNone},
        {"floating, inside, source mode press", 2, 1, kInside, kNoModifiers, false, moveSource, 1,
         Kind::kDuplicateAndMove, noCursor, kHelpNone},
        {"floating, inside, source mode probe", 2, 1, kInside, kNoModifiers, true, "none", 0, 0, kFillFromSourceCursor,
         kHelpSourceDuplicateSelection},
        {"marquee, outside, probe", 1, 0, kOutside, kNoModifiers, true, "none", 0, 0, kArrowCursor, kHelpNone},
        {"marquee, outside, Option press", 1, 0, kOutside, kOptionKey, false, "none", 0, 0, noCursor, kHelpNone},
        {"marquee, inside", 1, 0, kInside, kNoModifiers, false, moveSource, 1, 0, noCursor, kHelpNone},
        {"marquee, inside, Command press", 1, 0, kInside, kCommandKey, false, moveDuplicate, 2, Kind::kMove, noCursor,
         kHelpNone},
        {"marquee, inside, Command probe", 1, 0, kInside, kCommandKey, true, "none", 0, 0, kCopyArrowCursor,
         kHelpCreateFloating},
        {"marquee, inside, source mode press", 1, 1, kInside, kNoModifiers, false, moveSource, 2, Kind::kMove, noCursor,
         kHelpNone},
        {"nothing, Option press", 0, 0, kInside, kOptionKey, false, "none", 0, 0, noCursor, kHelpNone},
        {"nothing, probe", 0, 0, kInside, kNoModifiers, true, "none", 0, 0, noCursor, kHelpNone},
    };
    // Large enough that the middle lies off the handles at zoom 2.
    Point<double> const centre(55, 57);
    // Given as x, y, width, height: the middle is 25 + 60 / 2 = 55 and 33 + 48 / 2 = 57, which is
    // the centre above. The two must be changed together.
    Rect<double> const area(25, 33, 60, 48);
    TransformMatrix const identity = CreateTransMatrix::Identity();
    for (Case const& k : cases) {
        // A new canvas per case keeps history, selection and recorded cursors from leaking into
        // the next one.
        MarqueeCanvas c;
        if (k.state > 0) {
            ASSERT_TRUE(c.Select(c.card, area));
        }
        // State 2 passes through both branches: the area is selected first, then the duplicate is
        // lifted from it.
        if (k.state > 1) {
            c.Marquee().CreateDuplicate(false, false);
        }
        c.Marquee().SetMoveMode(k.moveMode);
        c.Data().SetCurTool(kToolTransform);
        // Positions are written in the card's own coordinates and converted by ToData. The outside
        // point has y = 57 + 45 = 102, well below the area's bottom edge at 33 + 48 = 81.
        Point<double> point =
            MarqueeCanvas::ToData(c.card, k.where == kOutside ? centre + Point<double>(0, 45) : centre);
        if (k.where == kOnNode) {
            // With identity matrices the geometry answers in data coordinates, so this point
            // replaces the earlier one without going through ToData.
            point = SurfaceSelectionGeometry(*c.Selection(), identity, identity, false)
                        .GetPosition(SurfaceSelection::kCorner3, false);
        }
        // What the later checks need is copied out before the press, because a copy press changes
        // the selection. beforeSource is afterwards only compared as an address, never
        // dereferenced.
        SurfaceSelection const* const before = c.Selection();
        // The null test covers state 0, where there is no selection. A selection without a
        // destination surface counts as a mere marquee.
        bool const wasFloating = before != nullptr && before->GetDestSurface() != nullptr;
        Point<double> const beforeLocation = wasFloating ? before->GetDestLocation() : Point<double>();
        SourceImage const* const beforeSource = before != nullptr ? before->GetSourceImage() : nullptr;
        // Counted after the setup, so that selecting and lifting do not add to the steps expected
        // of the gesture.
        std::size_t const steps = c.History().Count();
        // Drops whatever the setup recorded; otherwise the empty() check and Last() could see
        // cursors from before the press.
        c.cursors.shown.clear();
        c.help.shown.clear();

        {
            // The block ends the tool's life before history and selection are examined.
            OpenTransformTool tool(&c.scene.document, &c.view);
            tool.BeginTracking(k.modifiers, point, k.probe);
            EXPECT_EQ(TypeOf(tool.GetDelegate()), std::string(k.tracker)) << k.name;
            if (std::string(k.tracker) == "none") {
                if (k.cursor != 0) {
                    EXPECT_EQ(c.cursors.Last(), k.cursor) << k.name;
                } else {
                    EXPECT_TRUE(c.cursors.shown.empty()) << k.name;
                }
            }
            if (k.help != kHelpNone) {
                ASSERT_FALSE(c.help.shown.empty()) << k.name;
                EXPECT_EQ(c.help.shown.back().value, k.help) << k.name;
            }
            // A real press is continued and ended at its starting point, so the expected steps
            // appear even for a drag of zero length.
            if (!k.probe) {
                tool.ContinueTracking(k.modifiers, point);
                tool.EndTracking(k.modifiers, point);
            }
        }
        EXPECT_EQ(c.History().Count(), steps + k.steps) << k.name;
        // The cast gives null when the top step is of another deed type; that is a failure only
        // for cases that name a kind.
        auto const* top = dynamic_cast<DuplicateSurfaceAreaDeed const*>(c.History().GetCurrent());
        if (k.topKind != 0) {
            ASSERT_NE(top, nullptr) << k.name;
            EXPECT_EQ(top->GetKind(), k.topKind) << k.name;
        }
        // Probes and presses without steps must leave the state as it was. Leaving the loop body
        // here also keeps the cases without a selection away from the dereferences below.
        if (k.probe || k.steps == 0) {
            EXPECT_EQ(c.Marquee().GetState(), k.state) << k.name;
            continue;
        }
        // Both cases of this kind start in state 2, so beforeLocation holds a real position and
        // not the default point.
        if (k.topKind == Kind::kDuplicateAndMove) {
            // The new duplicate lies exactly where the floating one was.
            EXPECT_NEAR(c.Selection()->GetDestLocation().x, beforeLocation.x, 1e-9) << k.name;
            EXPECT_NEAR(c.Selection()->GetDestLocation().y, beforeLocation.y, 1e-9) << k.name;
        }
        // Selects the two cases that lift a copy out of a marquee: the Command press and the
        // source mode press. The comparison is of two booleans, so the image must be the same
        // object in source mode and a different one otherwise.
        if (k.state == 1 && k.steps == 2) {
            // Source mode reads the working image itself; Command a frozen copy.
            ASSERT_EQ(c.Marquee().GetState(), 2) << k.name;
            EXPECT_EQ(c.Selection()->GetSourceImage() == beforeSource, k.moveMode == 1) << k.name;
        }
    }
}

TEST(TransformTool, ACopyPressLeavesTheFloatingDuplicateAndDragsANewOne)
{
    MarqueeCanvas c;
    Rect<double> const area(26, 36, 48, 40);
    // The middle of the area: 26 + 48 / 2 = 50 and 36 + 40 / 2 = 56. Because the drags grab the
    // duplicate exactly at its middle, its destination location can be compared directly with the
    // pointer's end point.
    Point<double> const centre(50, 56);
    ASSERT_TRUE(c.Select(c.card, area));
    c.Marquee().CreateDuplicate(false, false);
    c.Data().SetCurTool(kToolTransform);
    auto at = [&](Point<double> p) { return MarqueeCanvas::ToData(c.card, p); };

    // A plain drag moves the floating duplicate away from its source.
    Point<double> const first = centre + Point<double>(-10, 12);
    c.Drag(at(centre), {at(centre + Point<double>(-5, 6)), at(first)});
    ASSERT_EQ(c.Marquee().GetState(), 2);
    // Taken with the first duplicate already moved to (40, 68); it is the backdrop for the second
    // copy and the image that one undo must restore.
    std::vector<ImagePixel> const moved = c.Pixels();
    std::size_t const steps = c.History().Count();

    // Option inside it: a second duplicate is dragged on, the first stays.
    Point<double> const second = first + Point<double>(16, -22);
    c.Drag(at(first), {at(first + Point<double>(8, -11)), at(second)}, kOptionKey);
    EXPECT_EQ(c.History().Count(), steps + 1);
    auto const* top = dynamic_cast<DuplicateSurfaceAreaDeed const*>(c.History().GetCurrent());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetKind(), DuplicateSurfaceAreaDeed::kDuplicateAndMove);
    EXPECT_NEAR(c.Selection()->GetDestLocation().x, second.x, 1e-6);
    EXPECT_NEAR(c.Selection()->GetDestLocation().y, second.y, 1e-6);

    // The expectation is built from moved as well as the original image, since the second copy is
    // laid over a picture that already shows the first.
    support::ExpectedImage const e = support::ExpectDuplicate(moved, c.original, support::DuplicateScene::kSize,
                                                              {c.card, area, second}, support::Sampling::kCubic);
    // These two limits keep the pixel comparison meaningful: enough pixels must be covered, and
    // with 200 covered, fewer than 10 may be fragile.
    EXPECT_GT(e.covered, 60);
    EXPECT_LT(e.FragileCount(), e.covered / 20);
    EXPECT_EQ(c.WrongPixels(e), 0);

    // Lifting and dragging were one step, so a single undo removes the new copy and brings the
    // selection back to the first duplicate.
    c.History().Undo();
    EXPECT_EQ(c.Pixels(), moved);
    EXPECT_NEAR(c.Selection()->GetDestLocation().x, first.x, 1e-6);
}

} // namespace

namespace {

// One gesture of the end-to-end edit: what the image and the history held
// after it.
struct Snapshot {
    // Names the gesture in failure messages.
    char const* after;
    std::vector<ImagePixel> pixels;
    // The total history count at that moment, not the steps of this gesture; the undo loop takes
    // the difference of neighbouring snapshots.
    std::size_t steps;
};

TEST(AreaEditing, AFloatingCopyGoesFromTheFloorOntoTheWallIsTransformedDroppedAndUndoneToTheOriginal)
{
    MarqueeCanvas c;
    Surface* const floor = c.scene.floor;
    Surface* const wall = c.scene.wall;
    TransformMatrix const identity = CreateTransMatrix::Identity();
    // The first entry is the untouched canvas, which gives the undo loop its lower bound.
    std::vector<Snapshot> states{{"the start", c.original, c.History().Count()}};
    // Call it after a gesture's checks: until then states.back() is still the image before that
    // gesture, which the EXPECT_NE lines rely on.
    auto record = [&](char const* after) { states.push_back({after, c.Pixels(), c.History().Count()}); };

    // A marquee on the floor.
    c.Drag(MarqueeCanvas::AtFraction(floor, 0.2, 0.25),
           {MarqueeCanvas::AtFraction(floor, 0.5, 0.5), MarqueeCanvas::AtFraction(floor, 0.8, 0.8)});
    ASSERT_EQ(c.Marquee().GetState(), 1);
    EXPECT_EQ(c.Selection()->GetOriginSurface(), floor);
    // Selecting alone must not touch the image.
    EXPECT_EQ(c.Pixels(), c.original);
    record("the marquee");

    // Option lifts a copy, dragged across the fold onto the wall.
    c.Drag(MarqueeCanvas::AtFraction(floor, 0.5, 0.52),
           {MarqueeCanvas::AtFraction(floor, 0.55, 0.2), MarqueeCanvas::AtFraction(wall, 0.4, 0.5)}, kOptionKey);
    // The press at (0.5, 0.52) falls inside the marquee dragged from (0.2, 0.25) to (0.8, 0.8), so
    // it lifts a copy. Ending on the wall changes the destination surface, while the source stays
    // the floor.
    ASSERT_EQ(c.Marquee().GetState(), 2);
    EXPECT_EQ(c.Selection()->GetDestSurface(), wall);
    EXPECT_EQ(c.Selection()->GetSourceSurface(), floor);
    EXPECT_NE(c.Pixels(), states.back().pixels);
    record("the copy on the wall");

    // The transform tool turns it from outside and scales it by a corner.
    c.Data().SetCurTool(kToolTransform);
    Point<double> const outside = MarqueeCanvas::AtFraction(wall, 0.9, 0.1);
    // Guards the premise of the turn: a press inside the copy or on a node would move or scale it
    // instead.
    ASSERT_FALSE(c.Selection()->HitTest(SurfaceSelection::kDataCoordinates, outside));
    ASSERT_EQ(SurfaceSelectionGeometry(*c.Selection(), identity, identity, false).FindNode(outside, 2),
              SurfaceSelection::kNoNode);
    c.Drag(outside, {Point<double>(29, 48), Point<double>(30, 36)});
    EXPECT_NE(c.Selection()->GetDestRotation(), 0);
    EXPECT_NE(c.Pixels(), states.back().pixels);
    record("the turn");

    // Computed after the turn, because the rotation has carried the corner to a new place.
    Point<double> const corner = SurfaceSelectionGeometry(*c.Selection(), identity, identity, false)
                                     .GetPosition(SurfaceSelection::kCorner3, false);
    c.Drag(corner, {corner + Point<double>(1, 1.5), corner + Point<double>(2, 3)});
    EXPECT_NE(c.Selection()->GetDestScale(), Point<double>(1, 1));
    EXPECT_EQ(c.Selection()->GetDestSurface(), wall);
    EXPECT_NE(c.Pixels(), states.back().pixels);
    record("the scaling");

    c.Marquee().SetHFlip(true);
    EXPECT_TRUE(c.Selection()->GetDestHFlip());
    EXPECT_NE(c.Pixels(), states.back().pixels);
    record("the flip");

    // A marquee-tool click on another plane drops it where it lies.
    c.Data().SetCurTool(kToolMarquee);
    c.Click(MarqueeCanvas::AtFraction(c.card, 0.5, 0.5));
    EXPECT_EQ(c.Marquee().GetState(), 0);
    // Dropping only ends the selection; the copy was already part of the image.
    EXPECT_EQ(c.Pixels(), states.back().pixels);
    record("the drop");
    // Undoing to the start needs each step still in the history, so the total has to stay below
    // the limit.
    EXPECT_LT(states.back().steps, MultiUndoer::kMaxDeeds);

    // Every step undoes; each gesture's undo steps give its before-image back.
    for (std::size_t k = states.size() - 1; k > 0; --k) {
        // With 5 steps in one snapshot and 3 in the one before, two undos run. A gesture that
        // added no step runs none, and its image must then equal the previous one.
        for (std::size_t n = states[k].steps; n > states[k - 1].steps; --n) {
            ASSERT_TRUE(c.History().CanUndo()) << states[k].after;
            c.History().Undo();
        }
        EXPECT_EQ(c.Pixels(), states[k - 1].pixels) << "undoing " << states[k].after;
    }
    // Holds only if the canvas also began with nothing to undo.
    EXPECT_FALSE(c.History().CanUndo());
    EXPECT_EQ(c.Pixels(), c.original);
    EXPECT_EQ(c.Marquee().GetState(), 0);
}

} // namespace
