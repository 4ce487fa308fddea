#include "core/editing/DuplicateSurfaceAreaDeed.h"
#include "core/editing/MarqueeModeManager.h"
#include "core/editing/SurfaceSelection.h"
#include "core/editing/SurfaceSelectionGeometry.h"
#include "core/model/CreateTransMatrix.h"
#include "core/model/MultiUndoer.h"
#include "core/model/Surface.h"
#include "core/tools/ECursorID.h"
#include "core/tools/EHelperText.h"
#include "support/MarqueeCanvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Tavolin;
using support::MarqueeCanvas;

constexpr double kPi = 3.14159265358979323846;

// A floating duplicate of the area on the card, lifted in place.
void Float(MarqueeCanvas& c, Rect<double> const& area)
{
    ASSERT_TRUE(c.Select(c.card, area));
    c.Marquee().CreateDuplicate(false, false);
    ASSERT_EQ(c.Marquee().GetState(), 2);
}

// The point at the distance from the centre in the direction whose angle,
// counted counter-clockwise on screen from the plane's x axis, is given.
Point<double> Around(Point<double> const& centre, double degrees, double distance)
{
    double const a = degrees * kPi / 180;
    return centre + Point<double>(std::cos(a), -std::sin(a)) * distance;
}

TEST(MarqueeRotateTracker, TheTurnAboutTheCentreRotatesTheDuplicateAndShiftSnaps)
{
    struct Case {
        double turn; // of the mouse about the centre, counter-clockwise on screen
        bool shift;
        double rotation;
    };
    Case const cases[] = {
        {-44, false, -44},   {-44, true, -30}, {29.4, true, 15}, {29.6, true, 30},
        {29.4, false, 29.4}, {90, false, 90},  {-90, true, -90}, {7, true, 0},
    };
    Rect<double> const area(40, 45, 30, 24);
    Point<double> const centre(55, 57);
    for (Case const& k : cases) {
        MarqueeCanvas c;
        Float(c, area);
        std::size_t const before = c.History().Count();
        // The mouse turns against the rotation: the start straight above the
        // centre, the end the turn further clockwise.
        Point<double> const from = MarqueeCanvas::ToData(c.card, Around(centre, 90, 40));
        Point<double> const to = MarqueeCanvas::ToData(c.card, Around(centre, 90 - k.turn, 40));
        EKeyModifiers const modifiers = k.shift ? kOptionKey | kShiftKey : kOptionKey;
        c.driver.Move(from, modifiers);
        EXPECT_EQ(c.cursors.Last(), kRotateTopCursor) << k.turn;
        c.driver.Drag(from, {to}, modifiers);
        ASSERT_EQ(c.Marquee().GetState(), 2);
        // The card's edges are not quite parallel, so the centre of the area's
        // bounds lies a little off its location: a hundredth of a degree.
        EXPECT_NEAR(c.Selection()->GetDestRotation(), k.rotation, k.shift ? 0.0 : 0.02)
            << k.turn << (k.shift ? " Shift" : "");
        EXPECT_EQ(c.History().Count(), before + 1) << k.turn;
        c.History().Undo();
        EXPECT_EQ(c.Selection()->GetDestRotation(), 0) << k.turn;
    }
}

TEST(MarqueeRotateTracker, TheCursorPointsFromTheCentreToTheMouse)
{
    struct Case {
        double degrees; // counter-clockwise on screen
        ECursorID cursor;
    };
    Case const cases[] = {
        {0, kRotateRightCursor},         {-45, kRotateBottomRightCursor}, {-90, kRotateBottomCursor},
        {-135, kRotateBottomLeftCursor}, {180, kRotateLeftCursor},        {135, kRotateTopLeftCursor},
        {90, kRotateTopCursor},          {45, kRotateTopRightCursor},     {20, kRotateRightCursor},
        {-70, kRotateBottomCursor},
    };
    MarqueeCanvas c;
    Float(c, Rect<double>(40, 45, 30, 24));
    c.Data().SetCurTool(kToolTransform);
    for (Case const& k : cases) {
        c.driver.Move(MarqueeCanvas::ToData(c.card, Around(Point<double>(55, 57), k.degrees, 45)));
        EXPECT_EQ(c.cursors.Last(), k.cursor) << k.degrees;
        EXPECT_EQ(c.help.GetCurrentHelpText(), kHelpRotateFloating) << k.degrees;
    }
    EXPECT_EQ(c.Selection()->GetDestRotation(), 0);
}

TEST(MarqueeScaleTracker, ANodeScalesTheDuplicateAboutTheOppositeNodeOrWithOptionAboutTheCentre)
{
    using Node = SurfaceSelection::EditNode;
    struct Case {
        char const* name;
        Node node;
        Point<double> by; // plane units
        EKeyModifiers modifiers;
        Point<double> scale;
        ECursorID cursor;
    };
    Case const cases[] = {
        {"corner 4 with Shift",
         SurfaceSelection::kCorner3,
         {10, 20},
         kShiftKey,
         {1.1, 1.1},
         kResizeTopLeftBottomRightCursor},
        {"corner 0, its changes negated",
         SurfaceSelection::kCorner0,
         {-10, -10},
         kNoModifiers,
         {1.1, 0.88},
         kResizeTopLeftBottomRightCursor},
        {"corner 6", SurfaceSelection::kCorner2, {-10, 10}, kNoModifiers, {1.1, 0.88}, kResizeBottomLeftTopRightCursor},
        {"corner 2 with Shift, the smaller change",
         SurfaceSelection::kCorner1,
         {-10, -20},
         kShiftKey,
         {0.9, 0.9},
         kResizeBottomLeftTopRightCursor},
        {"edge 3", SurfaceSelection::kEdge13, {5, 7}, kNoModifiers, {1.05, 0.8}, kResizeLeftRightCursor},
        {"edge 3, Shift has no effect",
         SurfaceSelection::kEdge13,
         {5, 7},
         kShiftKey,
         {1.05, 0.8},
         kResizeLeftRightCursor},
        {"edge 1", SurfaceSelection::kEdge01, {3, -10}, kNoModifiers, {1.0, 0.88}, kResizeTopBottomCursor},
        {"edge 3 with Option grows both sides",
         SurfaceSelection::kEdge13,
         {5, 0},
         kOptionKey,
         {1.1, 0.8},
         kResizeLeftRightCursor},
    };
    // Where each node lies on the 100 x 100 destination area, in half sides.
    Point<double> const side[8] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
    Point<double> const centre(56, 57);
    TransformMatrix const identity = CreateTransMatrix::Identity();
    for (Case const& k : cases) {
        MarqueeCanvas c;
        // 100 x 125 at the press scale (1, 0.8) is a 100 x 100 destination area.
        Float(c, Rect<double>(centre.x - 50, centre.y - 62.5, 100, 125));
        // Set as a step of another kind, so that the drag makes a step of its own.
        c.Marquee().SetupTrackerBegin(DuplicateSurfaceAreaDeed::kMove, 1.0);
        SurfaceSelection pressed = *c.Selection();
        Point<double> pressScale(1.0, 0.8);
        pressed.SetDestScale(pressScale);
        ASSERT_TRUE(c.Marquee().ModifyDuplicate(DuplicateSurfaceAreaDeed::kMove, pressed, kNearestFilter));
        c.Marquee().SetupTrackerEnd(DuplicateSurfaceAreaDeed::kMove);
        ASSERT_NEAR(c.Selection()->GetDestSurfaceAreaSize().x, 100, 1e-9);
        ASSERT_NEAR(c.Selection()->GetDestSurfaceAreaSize().y, 100, 1e-9);

        bool const option = k.modifiers == kOptionKey;
        Node const held = static_cast<Node>((k.node + 4) % 8);
        Point<double> const heldBefore = option
            ? c.Selection()->GetDestLocation()
            : SurfaceSelectionGeometry(*c.Selection(), identity, identity, false).GetPosition(held, false);
        std::size_t const before = c.History().Count();

        c.Data().SetCurTool(kToolTransform);
        Point<double> const node = centre + side[k.node] * 50.0;
        Point<double> const from = MarqueeCanvas::ToData(c.card, node);
        c.driver.Move(from, k.modifiers);
        EXPECT_EQ(c.cursors.Last(), k.cursor) << k.name;
        ASSERT_FALSE(c.help.shown.empty());
        EXPECT_EQ(c.help.shown.back().value, kHelpScaleFloating) << k.name;
        c.driver.Drag(from, {MarqueeCanvas::ToData(c.card, node + k.by)}, k.modifiers);

        SurfaceSelection const& s = *c.Selection();
        EXPECT_NEAR(s.GetDestScale().x, k.scale.x, 1e-9) << k.name;
        EXPECT_NEAR(s.GetDestScale().y, k.scale.y, 1e-9) << k.name;
        Point<double> const heldAfter = option
            ? s.GetDestLocation()
            : SurfaceSelectionGeometry(s, identity, identity, false).GetPosition(held, false);
        // An edge node is its edge's midpoint in the image, which the card's
        // slight perspective moves by a few millionths.
        EXPECT_NEAR(heldAfter.x, heldBefore.x, 1e-4) << k.name;
        EXPECT_NEAR(heldAfter.y, heldBefore.y, 1e-4) << k.name;
        EXPECT_EQ(c.History().Count(), before + 1) << k.name;
    }
}

} // namespace
