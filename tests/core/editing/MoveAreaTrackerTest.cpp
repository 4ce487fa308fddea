/*
 * Drags marquees and floating duplicates across planes and checks where they end up. The place of
 * the grab is expressed by WithinQuad as fractions of the selection's quad, so it can be compared
 * before and after a drag even if the plane and its perspective have changed. Duplicates are
 * either lifted by an Option drag or made beforehand with CreateDuplicate, after which a plain
 * drag moves them.
 */
#include "core/editing/MarqueeModeManager.h"
#include "core/editing/SurfaceSelection.h"
#include "core/model/MultiUndoer.h"
#include "core/model/Surface.h"
#include "core/model/TransformMatrix.h"
#include "core/tools/ECursorID.h"
#include "support/MarqueeCanvas.h"

#include <gtest/gtest.h>

namespace {

using namespace Tavolin;
using support::MarqueeCanvas;

// Where a point lies within a quad: (0, 0) at corner 0, (1, 0) at corner 1,
// (0, 1) at corner 2, (1, 1) at corner 3, through the projective map of the
// unit square onto the quad.
Point<double> WithinQuad(Box<double> const& quad, Point<double> const& p)
{
    Point<double> out;
    // CreateMatrix leads from the unit square to the quad, so its inverse is needed to get from a
    // data point to fractions.
    Transform(p, out, CreateInverseMatrix(CreateMatrix(quad)));
    return out;
}

// Whatever plane the duplicate is dropped on, the spot that was grabbed must lie under the mouse
// at the end, and the plane below the mouse must become both destination and selected plane.
TEST(MoveDuplicateTracker, TheGrabPointStaysUnderTheMouseAcrossPlanes)
{
    struct Case {
        char const* name;
        Surface* support::DuplicateScene::*plane; // null: the card
        Point<double> target; // fractions of that plane's extent
    };
    Case const cases[] = {
        {"onto the wall across the fold", &support::DuplicateScene::wall, {0.35, 0.45}},
        {"further down the wall", &support::DuplicateScene::wall, {0.3, 0.7}},
        {"onto a plane of another group", nullptr, {0.5, 0.5}},
    };
    for (Case const& k : cases) {
        MarqueeCanvas c;
        Surface* const floor = c.scene.floor;
        Surface* const target = k.plane != nullptr ? c.scene.*(k.plane) : c.card;
        Point<double> const e = support::DuplicateScene::Extent(*floor);
        // The area spans 0.3 to 0.75 of the floor's extent one way and 0.25 to 0.65 the other. The
        // grab at (0.45, 0.4) is thus 0.15 / 0.45, a third, and 0.15 / 0.4, or 0.375, of the way
        // into it.
        ASSERT_TRUE(c.Select(floor, Rect<double>(e.x * 0.3, e.y * 0.25, e.x * 0.45, e.y * 0.4)));
        Box<double> const before = c.Selection()->GetSourceDataArea(SurfaceSelection::kDataCoordinates);
        Point<double> const grab = MarqueeCanvas::AtFraction(floor, 0.45, 0.4);
        Point<double> const grabWithin = WithinQuad(before, grab);
        Point<double> const to = MarqueeCanvas::AtFraction(target, k.target.x, k.target.y);

        // Option lifts a frozen copy and drags it.
        c.Drag(grab, {MarqueeCanvas::AtFraction(floor, 0.5, 0.2), to}, kOptionKey);
        ASSERT_EQ(c.Marquee().GetState(), 2) << k.name;
        SurfaceSelection const& s = *c.Selection();
        EXPECT_EQ(s.GetDestSurface(), target) << k.name;
        EXPECT_TRUE(target->selected) << k.name;
        EXPECT_EQ(c.cursors.Last(), kMoveFloatingCursor) << k.name;
        // Measured in the destination quad, which may have quite another shape than the source
        // quad; only the fractions have to agree.
        Point<double> const within = WithinQuad(s.GetDestDataArea(SurfaceSelection::kDataCoordinates), to);
        EXPECT_NEAR(within.x, grabWithin.x, 1e-6) << k.name;
        EXPECT_NEAR(within.y, grabWithin.y, 1e-6) << k.name;
    }
}

// Shift keeps the component with the larger magnitude and drops the other: (-8, 2) moves by (-8,
// 0). On a tie the y component stays, so (5, 5) moves by (0, 5).
TEST(MoveAreaTrackers, ShiftKeepsTheMoveToTheAxisItWentFartherAlong)
{
    struct Case {
        Point<double> by; // plane units
        Point<double> moved;
    };
    Case const cases[] = {
        {{10, 3}, {10, 0}}, {{3, 10}, {0, 10}}, {{5, 5}, {0, 5}}, {{-8, 2}, {-8, 0}}, {{-2, -9}, {0, -9}}};
    Point<double> const centre(55, 57);
    for (bool const floating : {true, false}) {
        for (Case const& k : cases) {
            MarqueeCanvas c;
            ASSERT_TRUE(c.Select(c.card, Rect<double>(40, 45, 30, 24)));
            if (floating) {
                c.Marquee().CreateDuplicate(false, false);
            }
            // A duplicate moves by its destination and a plain marquee by its source area. Both
            // start at the centre (55, 57), so one subtraction below serves for either.
            auto place = [&] {
                return floating ? c.Selection()->GetDestLocation() : c.Selection()->GetSourceSurfaceAreaPos();
            };
            Point<double> const grab = centre + Point<double>(3, 2);
            // Through a point off the axis on the way: only the end counts.
            c.Drag(MarqueeCanvas::ToData(c.card, grab),
                   {MarqueeCanvas::ToData(c.card, grab + Point<double>(k.by.y, k.by.x)),
                    MarqueeCanvas::ToData(c.card, grab + k.by)},
                   kShiftKey);
            Point<double> const moved = place() - centre;
            EXPECT_NEAR(moved.x, k.moved.x, 1e-6) << (floating ? "duplicate " : "marquee ") << k.by.x << "," << k.by.y;
            EXPECT_NEAR(moved.y, k.moved.y, 1e-6) << (floating ? "duplicate " : "marquee ") << k.by.x << "," << k.by.y;
        }
    }
}

} // namespace

namespace {

// A place the duplicate cannot take is refused without ending the drag. The refusal cursor shows,
// the last accepted location stays, and the next good point continues with the same grab.
TEST(MoveDuplicateTracker, ARefusedPlaceKeepsTheLastOneAndTheDragGoesOn)
{
    MarqueeCanvas c;
    Surface* const wall = c.scene.wall;
    Point<double> const e = support::DuplicateScene::Extent(*wall);
    ASSERT_TRUE(c.Select(wall, Rect<double>(e.x * 0.3, e.y * 0.3, e.x * 0.3, e.y * 0.3)));
    c.Marquee().CreateDuplicate(false, false);
    Box<double> const lifted = c.Selection()->GetDestDataArea(SurfaceSelection::kDataCoordinates);
    Point<double> const grab = MarqueeCanvas::AtFraction(wall, 0.42, 0.48);
    Point<double> const grabWithin = WithinQuad(lifted, grab);

    c.driver.Move(grab);
    c.driver.Press(grab);
    Point<double> const onWall = MarqueeCanvas::AtFraction(wall, 0.5, 0.55);
    c.driver.Move(onWall);
    // Read after the first move on the wall, so the later comparison is with a moved place and not
    // with where the duplicate was lifted.
    Point<double> const accepted = c.Selection()->GetDestLocation();
    // Off every plane, where the wall's perspective folds the area over.
    c.driver.Move(Point<double>(64, 64));
    EXPECT_EQ(c.cursors.Last(), kRefusalCursor);
    // Compared exactly: a refused move must leave the stored location untouched, not recompute it.
    EXPECT_EQ(c.Selection()->GetDestLocation(), accepted);
    EXPECT_FALSE(wall->selected);
    Point<double> const back = MarqueeCanvas::AtFraction(wall, 0.45, 0.6);
    c.driver.Move(back);
    EXPECT_EQ(c.cursors.Last(), kMoveFloatingCursor);
    EXPECT_TRUE(wall->selected);
    c.driver.Release(back);

    // The fractions still match those taken before the press, so the refused point left no offset
    // in the drag.
    Point<double> const within = WithinQuad(c.Selection()->GetDestDataArea(SurfaceSelection::kDataCoordinates), back);
    EXPECT_NEAR(within.x, grabWithin.x, 1e-6);
    EXPECT_NEAR(within.y, grabWithin.y, 1e-6);
}

} // namespace
