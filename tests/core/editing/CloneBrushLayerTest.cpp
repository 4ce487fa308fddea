/*
 * Drives the layer that serves the clone stamp and the paint brush through a scene with a fake
 * canvas, and checks what it leaves behind. Keys go in through the view and are read back from the
 * brush managers, while pointer moves go through the scene's driver and are judged by image pixels
 * and by the recorded draw, invalidate and validate calls. Those records accumulate, so a test
 * clears them just before the step it measures. The current tool decides which manager a key
 * changes and whether the layer takes part at all.
 */
#include "core/editing/CloneBrushLayer.h"

#include "core/editing/BrushTool.h"
#include "core/editing/PaintBrushingTracker.h"
#include "core/model/Rounding.h"
#include "core/tools/KeyEvent.h"
#include "support/BrushScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace Tavolin;
using support::BrushScene;
using test::DrawCall;

KeyEvent Key(std::int32_t code, EKeyModifiers modifiers = kNoModifiers, KeyEvent::Kind kind = KeyEvent::kKeyDown)
{
    KeyEvent e;
    e.code = code;
    e.modifiers = modifiers;
    e.kind = kind;
    return e;
}

// Codes of the [ and ] keys, as the failure message of the first test prints them.
constexpr std::int32_t kLeft = 219;
constexpr std::int32_t kRight = 221;

// Edges that coincide count as held; the 1e-9 slack keeps floating-point rounding in transformed
// corners from failing a rectangle that fits exactly.
bool Holds(Rect<double> const& outer, Rect<double> const& inner)
{
    return outer.x <= inner.x + 1e-9 && outer.y <= inner.y + 1e-9 && outer.Right() >= inner.Right() - 1e-9
        && outer.Bottom() >= inner.Bottom() - 1e-9;
}

// GoogleTest builds a new fixture for each test, so tool, widths and source never carry over. The
// image starts as uniform opaque grey, on which a cloned dab shows only if its source was painted
// another colour first.
class CloneBrushLayerTest : public ::testing::Test {
protected:
    CloneBrushLayerTest() { b.InstallImage(false, {200, 200, 200, 255}); }
    BrushScene b;
};

TEST_F(CloneBrushLayerTest, BracketKeysStepTheWidthAndWithShiftTheHardness)
{
    struct Case {
        bool hardness;
        std::int32_t key;
        int from;
        int to;
    };
    // The step depends on direction as well as value: from 100 the width goes up by 25 but down by
    // 10, and from 300 up by 100 but down by 50. Values between steps land on the next stop, not a
    // full step away: 95 goes up to 100 and hardness 55 down to 50. Width stays within 5 to 500,
    // hardness within 0 to 100.
    Case const cases[] = {
        {false, kRight, 50, 60},   {false, kLeft, 50, 40},   {false, kRight, 100, 125}, {false, kLeft, 100, 90},
        {false, kLeft, 125, 100},  {false, kRight, 95, 100}, {false, kRight, 300, 400}, {false, kLeft, 300, 250},
        {false, kRight, 500, 500}, {false, kLeft, 5, 5},     {false, kLeft, 15, 10},    {false, kRight, 450, 500},
        {true, kRight, 95, 100},   {true, kRight, 100, 100}, {true, kLeft, 0, 0},       {true, kLeft, 10, 0},
        {true, kRight, 50, 60},    {true, kLeft, 55, 50},
    };
    for (Case const& c : cases) {
        BrushModeManager& m = b.Clone();
        if (c.hardness) {
            m.SetHardness(c.from);
        } else {
            m.SetBrushWidth(c.from);
        }
        // The key counts as handled even at a limit, where the value stays as it was.
        EXPECT_TRUE(b.view.ProcessKeyEvent(Key(c.key, c.hardness ? kShiftKey : kNoModifiers)));
        EXPECT_EQ(c.hardness ? m.GetHardness() : m.GetBrushWidth(), c.to) << c.from << (c.key == kRight ? "]" : "[");
    }
}

TEST_F(CloneBrushLayerTest, OnlyBracketKeysDownOrRepeatedWithoutCommandAreTaken)
{
    b.Clone().SetBrushWidth(50);
    EXPECT_FALSE(b.view.ProcessKeyEvent(Key(kRight, kCommandKey)));
    EXPECT_FALSE(b.view.ProcessKeyEvent(Key(kRight, kNoModifiers, KeyEvent::kKeyUp)));
    EXPECT_FALSE(b.view.ProcessKeyEvent(Key('B')));
    EXPECT_EQ(b.Clone().GetBrushWidth(), 50);
    // Repeats step like first presses: 50 to 60 to 70, which also shows that the three refused
    // keys above changed nothing.
    EXPECT_TRUE(b.view.ProcessKeyEvent(Key(kRight, kNoModifiers, KeyEvent::kKeyRepeat)));
    EXPECT_TRUE(b.view.ProcessKeyEvent(Key(kRight, kNoModifiers, KeyEvent::kKeyRepeat)));
    EXPECT_EQ(b.Clone().GetBrushWidth(), 70);
    b.Data().SetCurTool(kToolMarquee);
    EXPECT_FALSE(b.view.ProcessKeyEvent(Key(kRight))) << "disabled outside the brush modes";
}

TEST_F(CloneBrushLayerTest, WithTheBrushToolTheKeysChangeThePaintBrush)
{
    b.Data().SetCurTool(kToolBrush);
    EXPECT_TRUE(b.view.ProcessKeyEvent(Key(kRight)));
    EXPECT_TRUE(b.view.ProcessKeyEvent(Key(kLeft, kShiftKey)));
    // Nothing here sets a width or hardness, so these numbers rest on the starting values of both
    // managers.
    EXPECT_EQ(b.Paint().GetBrushWidth(), 60);
    EXPECT_EQ(b.Paint().GetHardness(), 40);
    EXPECT_EQ(b.Clone().GetBrushWidth(), 50);
    EXPECT_EQ(b.Clone().GetHardness(), 50);
}

TEST_F(CloneBrushLayerTest, TheModeGivesTheTracker)
{
    struct Case {
        ToolID tool;
        char kind;
    };
    Case const cases[] = {{kToolCloneStamp, 'B'}, {kToolBrush, 'P'}, {kToolMarquee, '-'}, {kToolMeasure, '-'}};
    for (Case const& c : cases) {
        b.Data().SetCurTool(c.tool);
        std::unique_ptr<Tracker> const t = b.layer->DoAcquireTracker({300, 300}, false);
        // A dynamic_cast of a null pointer gives null, so no tracker falls through to '-', while a
        // tracker of some other type yields '?' and cannot pass for none.
        char const kind = dynamic_cast<BrushTool*>(t.get()) ? 'B'
            : dynamic_cast<PaintBrushingTracker*>(t.get())  ? 'P'
            : t                                             ? '?'
                                                            : '-';
        EXPECT_EQ(kind, c.kind) << c.tool;
    }
    BrushScene empty;
    // begin() is fetched again on each pass because the removal changes the container being
    // walked.
    while (!empty.scene.Planes().empty()) {
        empty.scene.Planes().RemoveSurface(*empty.scene.Planes().begin(), true);
    }
    EXPECT_EQ(empty.layer->DoAcquireTracker({300, 300}, false), nullptr) << "no planes, no tracker";
}

// Leaving the clone stamp takes its preview out of the image and disables the
// layer; entering a brush mode deselects every plane.
TEST_F(CloneBrushLayerTest, AChangeOfModeReleasesThePreviewAndRedrawsTheViewPort)
{
    // The black patch ends at x = 250, where the snapshot area begins, so any change in the
    // snapshot comes from the dab and not from the patch.
    b.Fill({150, 250, 100, 100}, {0, 0, 0, 255});
    b.SetSource({200, 300});
    std::vector<ImagePixel16> const before = b.Snapshot({250, 250, 200, 100});
    b.driver.Move({350, 300});
    // Without a visible preview and a selected plane at this point, the checks after the tool
    // change would pass without proving anything.
    ASSERT_FALSE(b.Snapshot({250, 250, 200, 100}) == before);
    ASSERT_TRUE(b.square->selected);
    b.fake.ClearRecords();
    b.Data().SetCurTool(kToolMarquee);
    EXPECT_FALSE(b.layer->Enabled());
    EXPECT_TRUE(b.Snapshot({250, 250, 200, 100}) == before);
    EXPECT_TRUE(b.square->selected) << "nothing is deselected";
    ASSERT_FALSE(b.fake.invalidated.empty());
    EXPECT_TRUE(Holds(b.fake.invalidated.back(), b.fake.ViewPortDataArea()));
    EXPECT_EQ(b.Clone().GetState(), 1) << "the source stays";

    b.Data().SetCurTool(kToolBrush);
    EXPECT_TRUE(b.layer->Enabled());
    EXPECT_FALSE(b.square->selected);
}

TEST_F(CloneBrushLayerTest, TheSourcePlaneIsThinGreenWithTheCrossHairOtherPlanesBlue)
{
    b.SetSource({200, 300});
    // Gives the three planes distinct roles: the square holds the source, the floor is selected
    // and the card is neither, hence the pen widths 1, 3 and 1 below.
    b.scene.Planes().Select({b.scene.floor});
    b.fake.Log().Clear();
    b.view.UpdateDataRect(Rect<double>(0, 0, 2000, 600), false);
    std::vector<DrawCall> const boxes = b.fake.Log().Of(DrawCall::kStrokeBox);
    std::vector<DrawCall> const lines = b.fake.Log().Of(DrawCall::kStrokeLine);
    RGBColor const green{255, 0, 255, 0};
    RGBColor const blue{255, 79, 128, 255};
    // Finds a plane's outline by two rounded corners, c0 and c3. The result points into boxes,
    // which must outlive it.
    auto boxOf = [&](Surface* plane) -> DrawCall const* {
        Box<double> const c = plane->GetSurfaceBox().GetBox();
        for (DrawCall const& d : boxes) {
            if (d.box.c0 == Point<int>(RoundToInt(c.c0.x), RoundToInt(c.c0.y))
                && d.box.c3 == Point<int>(RoundToInt(c.c3.x), RoundToInt(c.c3.y))) {
                return &d;
            }
        }
        return nullptr;
    };
    struct Case {
        Surface* plane;
        RGBColor pen;
        unsigned width;
    };
    Case const cases[] = {{b.square, green, 1}, {b.scene.floor, blue, 3}, {b.scene.card, blue, 1}};
    for (Case const& c : cases) {
        DrawCall const* const d = boxOf(c.plane);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->pen, c.pen);
        EXPECT_EQ(d->penWidth, c.width);
    }
    // The view shows data at zoom 1 after the translation.
    Point<int> const t = b.view.GetTranslation();
    Point<int> const at(200 + t.x, 300 + t.y);
    ASSERT_EQ(lines.size(), 2u);
    // Each line runs from 5 before the centre to 6 past it, so with no translation the horizontal
    // one goes from 195 to 206 at y = 300.
    EXPECT_EQ(lines[0].from, Point<int>(at.x - 5, at.y));
    EXPECT_EQ(lines[0].to, Point<int>(at.x + 6, at.y));
    EXPECT_EQ(lines[1].from, Point<int>(at.x, at.y - 5));
    EXPECT_EQ(lines[1].to, Point<int>(at.x, at.y + 6));
    EXPECT_EQ(lines[0].pen, green);

    b.Data().SetCurTool(kToolBrush);
    b.fake.Log().Clear();
    b.view.UpdateDataRect(Rect<double>(0, 0, 2000, 600), false);
    EXPECT_TRUE(b.fake.Log().Of(DrawCall::kStrokeLine).empty()) << "no cross-hair for the paint brush";
}

// The dab under the pointer is redrawn at once over the old and new dab
// areas; only a moved source adds the two cross-hair squares.
TEST_F(CloneBrushLayerTest, AMovedDabRedrawsTheOldAndNewDabAreas)
{
    b.SetSource({200, 300});
    b.driver.Move({340, 300});
    // Copied by value, so it still describes the dab at 340 after the next move.
    SurfaceSelection const first = *b.Clone().GetSelection();
    b.fake.ClearRecords();
    b.driver.Move({360, 310});
    SurfaceSelection const second = *b.Clone().GetSelection();
    Rect<double> const a = first.GetEnclosingArea(SurfaceSelection::kDataCoordinates, false);
    Rect<double> const c = second.GetEnclosingArea(SurfaceSelection::kDataCoordinates, false);
    ASSERT_FALSE(b.fake.validated.empty());
    Rect<double> const drawn = b.fake.validated.back();
    EXPECT_TRUE(Holds(drawn, a));
    EXPECT_TRUE(Holds(drawn, c));
    // Together with the two checks above this bounds the redraw: it covers both dabs yet is only 2
    // wider than their union. Dabs spanning 315 to 365 and 335 to 385 would give 70 + 2 = 72.
    EXPECT_NEAR(drawn.width, std::max(a.Right(), c.Right()) - std::min(a.x, c.x) + 2, 1e-9);
    EXPECT_EQ(b.fake.validated.size(), 1u) << "the source did not move";

    // A parameter change redraws the dab where it stands.
    b.fake.ClearRecords();
    b.Clone().SetHardness(80);
    ASSERT_EQ(b.fake.validated.size(), 1u);
    // c was measured before the hardness changed, so the redraw must cover the area the dab had
    // until then.
    EXPECT_TRUE(Holds(b.fake.validated.back(), c));
}

} // namespace
