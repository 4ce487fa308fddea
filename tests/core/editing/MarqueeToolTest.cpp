/*
 * Plays mouse gestures on a MarqueeCanvas and checks what they leave behind: the marquee's area,
 * the selected plane, the cursor and help shown, and the steps in the undo history. Each test, and
 * in the table-driven tests each case, builds a fresh canvas, so no selection or history carries
 * over. Places are chosen in plane units or as fractions of a plane, turned into data coordinates
 * for the mouse, and the resulting areas are compared in plane units again. Pixels of a lifted
 * duplicate are checked against the image that support::ExpectDuplicate predicts.
 */
#include "core/editing/MarqueeModeManager.h"
#include "core/editing/SurfaceSelection.h"
#include "core/model/MultiUndoer.h"
#include "core/model/SelectionDeed.h"
#include "core/model/Surface.h"
#include "core/tools/ECursorID.h"
#include "core/tools/EHelperText.h"
#include "core/tools/GetWrappedPointOnDestSurface.h"
#include "support/DuplicateModel.h"
#include "support/MarqueeCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <typeinfo>

namespace {

using namespace Tavolin;
using support::MarqueeCanvas;

// Absolute tolerance for coordinates that went from plane units to data coordinates and came back
// through the tool.
constexpr double kNear = 1e-6;

// Gives null for an empty history and also when the current deed is of another class. The types
// are compared exactly, so a class derived from SelectionDeed does not count either.
SelectionDeed const* TopSelectionStep(MarqueeCanvas& c)
{
    // The null test has to come first: typeid on a dereferenced null pointer throws
    // std::bad_typeid.
    Deed const* top = c.History().GetCurrent();
    return top != nullptr && typeid(*top) == typeid(SelectionDeed) ? static_cast<SelectionDeed const*>(top) : nullptr;
}

// The parameters of the newest size read-out, or none.
std::list<std::wstring> LastSizeReadOut(MarqueeCanvas& c)
{
    // Goes backwards because other help may have been shown after the newest measurement.
    for (auto it = c.help.shown.rbegin(); it != c.help.shown.rend(); ++it) {
        if (it->value == kHelpSelectionMeasurement) {
            return it->parameters;
        }
    }
    // An empty list never equals a width and height pair, so a missing read-out fails the
    // comparison in the caller.
    return {};
}

// Checks the four numbers one by one with EXPECT, so a failure lists each side that is off, along
// with the case name in what.
void ExpectRect(Rect<double> const& actual, Rect<double> const& expected, char const* what)
{
    EXPECT_NEAR(actual.x, expected.x, kNear) << what;
    EXPECT_NEAR(actual.y, expected.y, kNear) << what;
    EXPECT_NEAR(actual.width, expected.width, kNear) << what;
    EXPECT_NEAR(actual.height, expected.height, kNear) << what;
}

void ExpectPoint(Point<double> const& actual, Point<double> const& expected, char const* what)
{
    EXPECT_NEAR(actual.x, expected.x, kNear) << what;
    EXPECT_NEAR(actual.y, expected.y, kNear) << what;
}

// Every firm pixel as the model of the duplicate says.
void ExpectDuplicateImage(MarqueeCanvas& c, std::vector<ImagePixel> const& under, support::Placement const& placed,
                          char const* what)
{
    support::ExpectedImage const e =
        support::ExpectDuplicate(under, c.original, support::DuplicateScene::kSize, placed, support::Sampling::kCubic);
    // A count of zero wrong pixels would prove little if the duplicate covered next to nothing, so
    // a minimum coverage is required first.
    EXPECT_GT(e.covered, 60) << what;
    // Integer division: with 100 covered pixels the limit is 5, so at most 4 may be fragile.
    EXPECT_LT(e.FragileCount(), e.covered / 20) << what;
    EXPECT_EQ(c.WrongPixels(e), 0) << what;
}

// Draws one rectangle per case, checking cursor and read-out while the button is down and the
// selection and its deed after the release. With Shift the shorter side sets both lengths and each
// side keeps its own sign, so a drag of (30, -10) draws (10, -10).
TEST(MarqueeTool, DragDrawsTheRectangleInPlaneUnitsSquareWithShift)
{
    // The width and height texts are lengths without a sign. A null width marks the case that
    // draws nothing and switches the loop to the refusal checks.
    struct Case {
        char const* name;
        Point<double> drag; // plane units
        bool shift;
        Point<double> size; // the rectangle drawn, before normalising; (0, 0): refused
        wchar_t const* width;
        wchar_t const* height;
    };
    Case const cases[] = {
        {"plain", {30, -10}, false, {30, -10}, L"30", L"10"},
        {"square takes the smaller side", {30, -10}, true, {10, -10}, L"10", L"10"},
        {"leftward and upward", {-20, -35}, false, {-20, -35}, L"20", L"35"},
        {"square keeps each side's sign", {-20, 35}, true, {-20, 20}, L"20", L"20"},
        {"equal sides", {25, 25}, true, {25, 25}, L"25", L"25"},
        {"a zero side squares to nothing", {0, 25}, true, {0, 0}, nullptr, nullptr},
    };
    Point<double> const a(40, 60);
    for (Case const& k : cases) {
        MarqueeCanvas c;
        Point<double> const from = MarqueeCanvas::ToData(c.card, a);
        // Hovering alone selects the plane, before any button is pressed.
        c.driver.Move(from);
        EXPECT_TRUE(c.card->selected) << k.name;
        c.driver.Press(from, k.shift ? kShiftKey : kNoModifiers);
        c.driver.Move(MarqueeCanvas::ToData(c.card, a + k.drag), k.shift ? kShiftKey : kNoModifiers);
        if (k.width == nullptr) {
            EXPECT_EQ(c.cursors.Last(), kRefusalCursor) << k.name;
        } else {
            EXPECT_EQ(c.cursors.Last(), kCloneSourceCursor) << k.name;
            EXPECT_EQ(LastSizeReadOut(c), (std::list<std::wstring>{k.width, k.height})) << k.name;
        }
        // No modifier is passed to the release, yet the Shift cases still expect a square: the
        // rectangle of the last move stands.
        c.driver.Release(MarqueeCanvas::ToData(c.card, a + k.drag));

        SurfaceSelection const* const s = c.Selection();
        SelectionDeed const* const step = TopSelectionStep(c);
        ASSERT_NE(step, nullptr) << k.name;
        if (k.width == nullptr) {
            EXPECT_EQ(s, nullptr) << k.name;
            // Even a drag that draws nothing leaves a SelectionDeed on top, of the cleared kind,
            // which is why the step is asserted for every case before this branch.
            EXPECT_EQ(step->GetSelectionType(), SelectionDeed::kMarqueeCleared) << k.name;
            continue;
        }
        ASSERT_NE(s, nullptr) << k.name;
        EXPECT_EQ(step->GetSelectionType(), SelectionDeed::kMarqueeDrawn) << k.name;
        EXPECT_EQ(s->GetOriginSurface(), c.card) << k.name;
        EXPECT_EQ(s->GetDestSurface(), nullptr) << k.name;
        // The expected area is normalised: the drag (-20, -35) from (40, 60) gives x 20, y 25,
        // width 20 and height 35.
        ExpectRect(s->GetOriginSurfaceArea(),
                   Rect<double>(std::min(a.x, a.x + k.size.x), std::min(a.y, a.y + k.size.y), std::fabs(k.size.x),
                                std::fabs(k.size.y)),
                   k.name);
        // The position of the source area is its centre: for the plain drag (30, -10) that is (55,
        // 55).
        ExpectPoint(s->GetSourceSurfaceAreaPos(), a + k.size * 0.5, k.name);
    }
}

// Marquee steps of one kind that follow each other share a step. Three drags add one, holding the
// last marquee, and two clicks add another, so two undos lead from no marquee to the third one and
// then to none.
TEST(MarqueeTool, RunsOfMarqueeStepsAreOneUndoStep)
{
    MarqueeCanvas c;
    auto at = [&](double x, double y) { return MarqueeCanvas::ToData(c.card, Point<double>(x, y)); };
    std::size_t const before = c.History().Count();
    c.Drag(at(10, 10), {at(30, 20), at(40, 30)});
    c.Drag(at(50, 50), {at(70, 80)});
    c.Drag(at(20, 60), {at(35, 90)});
    EXPECT_EQ(c.History().Count(), before + 1);
    ASSERT_NE(c.Selection(), nullptr);
    // The last drag ran from (20, 60) to (35, 90), which makes 15 by 30.
    ExpectRect(c.Selection()->GetOriginSurfaceArea(), Rect<double>(20, 60, 15, 30), "third");

    // Clicks off the marquee clear it, again as one step.
    c.Click(at(90, 20));
    EXPECT_EQ(c.Selection(), nullptr);
    c.Click(at(95, 25));
    EXPECT_EQ(c.History().Count(), before + 2);
    ASSERT_NE(TopSelectionStep(c), nullptr);
    EXPECT_EQ(TopSelectionStep(c)->GetSelectionType(), SelectionDeed::kMarqueeCleared);

    c.History().Undo();
    ASSERT_NE(c.Selection(), nullptr);
    // The third marquee comes back, not the first or second: those were absorbed into the same
    // step.
    ExpectRect(c.Selection()->GetOriginSurfaceArea(), Rect<double>(20, 60, 15, 30), "after undoing the clicks");
    c.History().Undo();
    EXPECT_EQ(c.Selection(), nullptr);
    EXPECT_FALSE(c.History().CanUndo());
}

TEST(MarqueeTool, HoverSelectsThePlaneUnderTheMouseAndOffEveryPlaneKeepsTheMarquee)
{
    MarqueeCanvas c;
    // Without a marquee to begin with, the state check at the end would say nothing about keeping
    // it.
    ASSERT_TRUE(c.Select(c.card, Rect<double>(30, 40, 30, 20)));
    c.driver.Move(MarqueeCanvas::AtFraction(c.scene.floor, 0.5, 0.5));
    EXPECT_TRUE(c.scene.floor->selected);
    EXPECT_FALSE(c.card->selected);
    c.driver.Move(MarqueeCanvas::AtFraction(c.card, 0.9, 0.1));
    EXPECT_TRUE(c.card->selected);
    EXPECT_FALSE(c.scene.floor->selected);
    c.driver.Move(Point<double>(10, 5)); // on no plane
    EXPECT_FALSE(c.card->selected);
    EXPECT_EQ(c.cursors.Last(), kArrowCursor);
    // In these tests the state is 1 while there is a plain marquee and 2 once a duplicate has been
    // lifted from it.
    EXPECT_EQ(c.Marquee().GetState(), 1);
}

// Moves of a marquee merge with each other but not with the step that drew it. The centre starts
// at (45, 50) and three moves by (5, 3) bring it to (60, 59); one undo takes back all three, the
// next one the drawing.
TEST(MarqueeTool, ThreeMovesOfTheMarqueeLeaveOneStep)
{
    MarqueeCanvas c;
    auto at = [&](Point<double> p) { return MarqueeCanvas::ToData(c.card, p); };
    c.Drag(at({30, 40}), {at({60, 60})});
    Point<double> const start = c.Selection()->GetSourceSurfaceAreaPos();
    std::size_t const drawn = c.History().Count();
    Point<double> const step(5, 3);
    for (int i = 0; i < 3; ++i) {
        // Worked out anew on each pass because the marquee has moved. The point lies just off the
        // centre, well inside the 30 by 20 area, so the press takes hold of the marquee and does
        // not start a new one.
        Point<double> const grab = c.Selection()->GetSourceSurfaceAreaPos() + Point<double>(2, -1);
        c.Drag(at(grab), {at(grab + step * 0.5), at(grab + step)});
    }
    EXPECT_EQ(c.History().Count(), drawn + 1);
    EXPECT_EQ(c.Marquee().GetState(), 1);
    ExpectPoint(c.Selection()->GetSourceSurfaceAreaPos(), start + step * 3.0, "moved");
    c.History().Undo();
    ExpectPoint(c.Selection()->GetSourceSurfaceAreaPos(), start, "undone");
    c.History().Undo();
    EXPECT_EQ(c.Selection(), nullptr);
}

// Option moves a copy while its source area stays put; Command keeps the destination and moves the
// source area beneath it. With both keys down, Option's behaviour wins.
TEST(MarqueeTool, OptionLiftsAFrozenCopyAndCommandFillsTheSelectionFromTheSource)
{
    struct Case {
        char const* name;
        EKeyModifiers modifiers;
        ECursorID probeCursor;
        EHelperText probeHelp;
        bool frozen;
    };
    Case const cases[] = {
        {"Option", kOptionKey, kCopyArrowCursor, kHelpCreateFloating, true},
        {"Command", kCommandKey, kFillFromSourceCursor, kHelpSourceDuplicateSelection, false},
        {"Command with Option", kCommandKey | kOptionKey, kCopyArrowCursor, kHelpCreateFloating, true},
    };
    // The centre of this area is (26 + 24, 36 + 20), the point (50, 56) used as the grab below.
    Rect<double> const area(26, 36, 48, 40);
    Point<double> const centre(50, 56);
    Point<double> const by(12, -8);
    for (Case const& k : cases) {
        MarqueeCanvas c;
        ASSERT_TRUE(c.Select(c.card, area));
        std::size_t const before = c.History().Count();
        Point<double> const from = MarqueeCanvas::ToData(c.card, centre);
        // A move with the keys held but no button pressed must only announce the action through
        // cursor and help; lifting waits for the drag.
        c.driver.Move(from, k.modifiers);
        EXPECT_EQ(c.cursors.Last(), k.probeCursor) << k.name;
        ASSERT_FALSE(c.help.shown.empty());
        EXPECT_EQ(c.help.shown.back().value, k.probeHelp) << k.name;
        EXPECT_EQ(c.Marquee().GetState(), 1) << k.name << ": a probe changes nothing";

        c.driver.Drag(from,
                      {MarqueeCanvas::ToData(c.card, centre + by * 0.5), MarqueeCanvas::ToData(c.card, centre + by)},
                      k.modifiers);
        ASSERT_EQ(c.Marquee().GetState(), 2) << k.name;
        SurfaceSelection const& s = *c.Selection();
        // A frozen duplicate reads from an image of its own, the Command fill from the scene's
        // image.
        EXPECT_EQ(s.GetSourceImage() != c.scene.Image(), k.frozen) << k.name;
        EXPECT_EQ(s.GetDestSurface(), c.card) << k.name;
        if (k.frozen) {
            ExpectPoint(s.GetDestLocation(), centre + by, k.name);
            ExpectPoint(s.GetSourceSurfaceAreaPos(), centre, k.name);
            // The copy lands with its centre at (62, 48), while its pixels still come from the
            // original area.
            ExpectDuplicateImage(c, c.original, {c.card, area, centre + by}, k.name);
        } else {
            ExpectPoint(s.GetDestLocation(), centre, k.name);
            ExpectPoint(s.GetSourceSurfaceAreaPos(), centre + by, k.name);
            // Here the pixels come from the area shifted to (38, 28) and are placed at the unmoved
            // centre (50, 56).
            ExpectDuplicateImage(c, c.original,
                                 {c.card, Rect<double>(area.x + by.x, area.y + by.y, area.width, area.height), centre},
                                 k.name);
        }
        // The lift and the drag are two steps; both undo to the untouched image.
        EXPECT_EQ(c.History().Count(), before + 2) << k.name;
        c.History().Undo();
        c.History().Undo();
        EXPECT_EQ(c.Pixels(), c.original) << k.name;
        EXPECT_EQ(c.Marquee().GetState(), 1) << k.name;
    }
}

} // namespace

namespace {

// A drag that begins on the floor carries its marquee over to the wall, which is joined to it by
// the fold. Over the card, which belongs to another group, the marquee stays on the floor, and the
// mouse position is measured in the floor's own units.
TEST(MarqueeSelectTracker, TheMarqueeFollowsTheMouseOntoConnectedPlanesOnly)
{
    struct Case {
        char const* name;
        bool toWall; // else onto the card, another group
        // A pointer to member lets the table name a plane before the canvas that holds it exists;
        // it is resolved against each case's own scene.
        Surface* support::DuplicateScene::*expected;
    };
    Case const cases[] = {
        {"across the fold", true, &support::DuplicateScene::wall},
        {"onto another group", false, &support::DuplicateScene::floor},
    };
    for (Case const& k : cases) {
        MarqueeCanvas c;
        Surface* const floor = c.scene.floor;
        Point<double> const from = MarqueeCanvas::AtFraction(floor, 0.3, 0.3);
        Point<double> const to =
            k.toWall ? MarqueeCanvas::AtFraction(c.scene.wall, 0.3, 0.4) : MarqueeCanvas::AtFraction(c.card, 0.5, 0.2);
        c.Drag(from, {MarqueeCanvas::AtFraction(floor, 0.6, 0.5), to});
        Surface* const expected = c.scene.*(k.expected);
        ASSERT_NE(c.Selection(), nullptr) << k.name;
        EXPECT_EQ(c.Selection()->GetOriginSurface(), expected) << k.name;
        EXPECT_TRUE(expected->selected) << k.name;
        // The start point goes across the shared edge with the marquee: the
        // rectangle runs from where the press was carried to, to the mouse.
        Point<double> const a = MarqueeCanvas::ToPlane(expected, GetWrappedPointOnDestSurface(floor, expected, from));
        Point<double> const b = MarqueeCanvas::ToPlane(expected, to);
        ExpectRect(c.Selection()->GetOriginSurfaceArea(),
                   Rect<double>(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)),
                   k.name);
        // The floor stays selected exactly when the marquee did not leave it.
        EXPECT_NE(floor->selected, k.toWall) << k.name;
    }
}

// Drawing turns hidden edges on for the length of the drag, and the release puts the earlier
// setting back.
TEST(MarqueeSelectTracker, HiddenPlaneEdgesShowWhileTheMarqueeIsDrawn)
{
    MarqueeCanvas c;
    c.Data().SetShowEdges(false);
    auto at = [&](double x, double y) { return MarqueeCanvas::ToData(c.card, Point<double>(x, y)); };
    c.driver.Move(at(20, 20));
    c.driver.Press(at(20, 20));
    c.driver.Move(at(50, 40));
    EXPECT_TRUE(c.Data().GetShowEdges());
    c.driver.Release(at(50, 40));
    EXPECT_FALSE(c.Data().GetShowEdges());
    ASSERT_NE(c.Selection(), nullptr);

    // The other starting value: edges that were already shown must stay shown, so the release may
    // not simply hide them.
    c.Data().SetShowEdges(true);
    c.Drag(at(60, 60), {at(80, 90)});
    EXPECT_TRUE(c.Data().GetShowEdges());
}

} // namespace
