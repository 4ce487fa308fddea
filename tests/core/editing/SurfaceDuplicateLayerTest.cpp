/*
 * Checks how the duplicate layer answers the user in a view: which tracker it hands out, which
 * keys and double clicks it takes, and how it frames the planes. Input goes through the view to
 * the layer, which works on the scene's marquee manager and its undo history, so the tests read
 * the outcome there. The current tool decides most answers: the marquee and transform tools form
 * the marquee mode, and outside it the layer is disabled. A fake framework view records draws and
 * redraw requests.
 */
#include "core/editing/SurfaceDuplicateLayer.h"

#include "core/editing/MarqueeModeManager.h"
#include "core/editing/MarqueeTool.h"
#include "core/editing/SurfaceSelection.h"
#include "core/editing/TransformTool.h"
#include "core/images/SelectionMatte.h"
#include "core/model/MultiUndoer.h"
#include "core/model/SelectionDeed.h"
#include "core/model/Surface.h"
#include "core/tools/CanvasViewBase.h"
#include "core/tools/KeyEvent.h"
#include "core/tools/Tracker.h"
#include "support/DuplicateScene.h"
#include "support/FakeFrameworkView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using namespace Tavolin;
using support::DuplicateScene;
using test::DrawCall;

// The members are public because the key cases hold functions that reach them through a reference
// to this base class, which protected access would not allow from a derived test.
class SurfaceDuplicateLayerTest : public ::testing::Test {
public:
    SurfaceDuplicateLayerTest()
    {
        view.ResizeDataSize(Point<int>(64, 64), false);
        // At zoom 2 the 64 by 64 image fills the 128 by 128 view.
        view.SetZoom(2, Point<double>(32, 32));
        auto l = std::make_unique<SurfaceDuplicateLayer>(&scene.document, &view);
        layer = l.get();
        view.InstallLayer(std::move(l));
        // Set after the layer is installed and before the records are cleared, so the change of
        // tool leaves no trace in the tests.
        scene.Data().SetCurTool(kToolMarquee);
        fake.ClearRecords();
    }

    // A small selection on the front plane, a fifth of its extent each way, with its position and
    // size given as fractions of that extent. It has no destination plane, so it does not float.
    SurfaceSelection Plain()
    {
        Point<double> const e = DuplicateScene::Extent(*scene.front);
        return SurfaceSelection(scene.Image(), scene.Image(), scene.front, {e.x * 0.2, e.y * 0.6, e.x * 0.2, e.y * 0.2},
                                noClip, false, true);
    }

    // The scene comes first because the two references below are taken from it, and the fake view
    // comes before the view that points to it.
    DuplicateScene scene;
    MarqueeModeManager& marquee = scene.Marquee();
    MultiUndoer& history = *scene.Data().GetMultiUndoer();
    test::FakeFrameworkView fake{Point<int>(128, 128)};
    CanvasViewBase view{&fake};
    SurfaceDuplicateLayer* layer = nullptr;
    std::shared_ptr<PseudoClipboard> noClip;
};

TEST_F(SurfaceDuplicateLayerTest, HandsOutTheTrackerOfTheCurrentTool)
{
    struct Case {
        ToolID tool;
        char const* tracker; // null: none
    };
    // The types are compared by name, since the table needs a plain value that can also be null.
    Case const cases[] = {
        {kToolMarquee, typeid(MarqueeTool).name()},
        {kToolTransform, typeid(TransformTool).name()},
        {kToolCloneStamp, nullptr},
        {kToolBrush, nullptr},
        {kToolEditPlane, nullptr},
        {kToolMeasure, nullptr},
    };
    for (Case const& c : cases) {
        scene.Data().SetCurTool(c.tool);
        std::unique_ptr<Tracker> const t = layer->DoAcquireTracker(Point<double>(10, 10), false);
        if (c.tracker == nullptr) {
            EXPECT_EQ(t, nullptr) << c.tool;
        } else {
            ASSERT_NE(t, nullptr) << c.tool;
            // Applied to a reference to a polymorphic class, typeid gives the type of the actual
            // object and not Tracker.
            Tracker const& tracker = *t;
            EXPECT_STREQ(typeid(tracker).name(), c.tracker) << c.tool;
        }
    }
    // A disabled layer hands out nothing, whatever the tool.
    scene.Data().SetCurTool(kToolMarquee);
    layer->Enabled(false);
    EXPECT_EQ(layer->DoAcquireTracker(Point<double>(10, 10), false), nullptr);
}

TEST_F(SurfaceDuplicateLayerTest, TakesTheMarqueeKeys)
{
    // What stands before the keys arrive: a plain selection, a floating duplicate that has already
    // cost one undo step, or a plain selection with a filled clipboard.
    enum Start { kPlain, kFloating, kCopied };
    // The keys are sent in order. The check runs after the last one and looks at the effect, which
    // is separate from whether the key was taken.
    struct Case {
        char const* what;
        Start start;
        ToolID tool;
        std::vector<KeyEvent> keys;
        bool taken; // the answer to the last key
        std::function<bool(SurfaceDuplicateLayerTest&)> done;
    };
    auto const down = [](std::int32_t code, EKeyModifiers m = kNoModifiers) {
        return KeyEvent{code, m, KeyEvent::kKeyDown};
    };
    auto const up = [](std::int32_t code, EKeyModifiers m = kNoModifiers) {
        return KeyEvent{code, m, KeyEvent::kKeyUp};
    };
    auto const repeat = [](std::int32_t code, EKeyModifiers m = kNoModifiers) {
        return KeyEvent{code, m, KeyEvent::kKeyRepeat};
    };
    EKeyModifiers const cmd = kCommandKey;
    // The plain selection's centre in the image.
    auto const centre = [](SurfaceDuplicateLayerTest& t) {
        SurfaceSelection const& s = *t.marquee.GetSelection();
        Point<double> p;
        Transform(s.GetSourceSurfaceAreaPos(), p, s.GetSourceSurfaceToDataXForm());
        return p;
    };
    // The point each case starts from, computed from a fresh selection without touching the
    // manager's.
    Point<double> const start = [&] {
        Point<double> p;
        SurfaceSelection const s = Plain();
        Transform(s.GetSourceSurfaceAreaPos(), p, s.GetSourceSurfaceToDataXForm());
        return p;
    }();
    // A tolerance is needed because the point goes from plane units to the image and back.
    auto const near = [](Point<double> a, Point<double> b) {
        return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9;
    };
    // An arrow moves the selection by 1 pixel, with shift by 10. The press and each repeat move it
    // and the release does not, so shift with up, pressed and repeated once, gives -20. A delete
    // key does its work but answers false, so the view may pass it on. Deleting after a duplicate
    // leaves two steps in the history, one for each action.
    std::vector<Case> const cases = {
        {"left tapped",
         kPlain,
         kToolMarquee,
         {down(37), up(37)},
         true,
         [&](SurfaceDuplicateLayerTest& t) { return near(centre(t), start + Point<double>(-1, 0)); }},
        {"shift up held",
         kPlain,
         kToolMarquee,
         {down(38, kShiftKey), repeat(38, kShiftKey), up(38, kShiftKey)},
         true,
         [&](SurfaceDuplicateLayerTest& t) { return near(centre(t), start + Point<double>(0, -20)); }},
        {"right then down",
         kPlain,
         kToolTransform,
         {down(39), up(39), down(40), up(40)},
         true,
         [&](SurfaceDuplicateLayerTest& t) { return near(centre(t), start + Point<double>(1, 1)); }},
        {"arrow with command",
         kPlain,
         kToolMarquee,
         {down(39, cmd), up(39, cmd)},
         false,
         [&](SurfaceDuplicateLayerTest& t) { return near(centre(t), start); }},
        {"arrow outside marquee mode",
         kPlain,
         kToolBrush,
         {down(39), up(39)},
         false,
         [&](SurfaceDuplicateLayerTest& t) { return near(centre(t), start); }},
        {"copy",
         kPlain,
         kToolMarquee,
         {down(67, cmd)},
         true,
         [](SurfaceDuplicateLayerTest& t) { return t.scene.Data().pseudoClipboard != nullptr; }},
        {"copy repeating",
         kPlain,
         kToolMarquee,
         {repeat(67, cmd)},
         false,
         [](SurfaceDuplicateLayerTest& t) { return t.scene.Data().pseudoClipboard == nullptr; }},
        {"copy outside marquee mode",
         kPlain,
         kToolBrush,
         {down(67, cmd)},
         false,
         [](SurfaceDuplicateLayerTest& t) { return t.scene.Data().pseudoClipboard == nullptr; }},
        {"paste from the brush",
         kCopied,
         kToolBrush,
         {down(86, cmd)},
         true,
         [](SurfaceDuplicateLayerTest& t) {
             // Pasting works from a tool outside the marquee mode and switches back to the
             // marquee. The count is 1 because neither selecting nor copying adds an undo step.
             return t.marquee.GetState() == 2 && t.scene.Data().GetCurTool() == kToolMarquee && t.history.Count() == 1;
         }},
        {"duplicate",
         kPlain,
         kToolMarquee,
         {down(84, cmd | kOptionKey)},
         true,
         [](SurfaceDuplicateLayerTest& t) { return t.marquee.GetState() == 2 && t.history.Count() == 1; }},
        {"duplicate with shift repeats",
         kFloating,
         kToolMarquee,
         {down(84, cmd | kOptionKey | kShiftKey)},
         true,
         [](SurfaceDuplicateLayerTest& t) { return t.history.Count() == 2; }},
        {"repeat",
         kFloating,
         kToolTransform,
         {down(84, cmd | kShiftKey)},
         true,
         [](SurfaceDuplicateLayerTest& t) { return t.history.Count() == 2; }},
        {"command T alone",
         kPlain,
         kToolMarquee,
         {down(84, cmd)},
         false,
         [](SurfaceDuplicateLayerTest& t) { return t.marquee.GetState() == 1 && t.history.Count() == 0; }},
        {"backspace deletes, unconsumed",
         kFloating,
         kToolMarquee,
         {down(8)},
         false,
         [](SurfaceDuplicateLayerTest& t) { return t.marquee.GetState() == 0 && t.history.Count() == 2; }},
        {"forward delete",
         kFloating,
         kToolMarquee,
         {down(46)},
         false,
         [](SurfaceDuplicateLayerTest& t) { return t.marquee.GetState() == 0; }},
        {"delete outside marquee mode",
         kFloating,
         kToolBrush,
         {down(8)},
         false,
         [](SurfaceDuplicateLayerTest& t) { return t.marquee.GetState() == 2; }},
    };
    for (Case const& c : cases) {
        SurfaceDuplicateLayerTest& t = *this;
        // The cases share one scene, so the selection, clipboard, history and tool are all put
        // back before each. The history is reset after the selection is cleared, so that nothing
        // from clearing it can remain there.
        t.marquee.ClearIfSelection();
        t.scene.Data().pseudoClipboard.reset();
        t.history.Reset();
        t.scene.Data().SetCurTool(kToolMarquee);
        ASSERT_TRUE(t.marquee.CreateNewSelection(Plain(), true)) << c.what;
        if (c.start == kFloating) {
            t.marquee.CreateDuplicate(false, false);
            // Confirms the starting count that the expected totals build on: one more action has
            // to give 2.
            ASSERT_EQ(t.history.Count(), 1u) << c.what;
        } else if (c.start == kCopied) {
            t.marquee.CopyToPseudoClipboard();
        }
        // The tool under test is chosen only now, as the starting state is built in marquee mode.
        t.scene.Data().SetCurTool(c.tool);
        bool taken = false;
        for (KeyEvent const& k : c.keys) {
            // Each answer replaces the one before, so a tap is judged by its release.
            taken = t.view.ProcessKeyEvent(k);
        }
        EXPECT_EQ(taken, c.taken) << c.what;
        EXPECT_TRUE(c.done(t)) << c.what;
    }
}

TEST_F(SurfaceDuplicateLayerTest, ADoubleClickSelectsThePlaneInOneStep)
{
    // A smaller selection is there first, so that undoing the double click has something to bring
    // back.
    ASSERT_TRUE(marquee.CreateNewSelection(Plain(), true));
    // Only the front plane lies under this point.
    Point<double> const point(4, 60);
    EXPECT_TRUE(view.ProcessDoubleClick(kNoModifiers, point));
    EXPECT_TRUE(scene.front->selected);
    EXPECT_FALSE(scene.floor->selected);
    ASSERT_EQ(marquee.GetState(), 1);
    SurfaceSelection const& s = *marquee.GetSelection();
    EXPECT_EQ(s.GetSourceSurface(), scene.front);
    Point<double> const e = DuplicateScene::Extent(*scene.front);
    Rect<double> const whole = s.GetSourceSurfaceArea();
    // The new area starts at the plane's origin and ends at its extent, so it covers the whole
    // plane.
    EXPECT_NEAR(whole.x, 0, 1e-9);
    EXPECT_NEAR(whole.y, 0, 1e-9);
    EXPECT_NEAR(whole.x + whole.width, e.x, 1e-6);
    EXPECT_NEAR(whole.y + whole.height, e.y, 1e-6);
    // Replacing the old selection and making the new one count as a single step.
    ASSERT_EQ(history.Count(), 1u);
    auto const* step = dynamic_cast<SelectionDeed const*>(history.GetCurrent());
    ASSERT_NE(step, nullptr);
    // The history records the double click as if the marquee had been drawn by hand.
    EXPECT_EQ(step->GetSelectionType(), SelectionDeed::kMarqueeDrawn);
    history.Undo();
    // One undo brings back the earlier selection and does not leave the manager empty.
    ASSERT_EQ(marquee.GetState(), 1);
    EXPECT_EQ(marquee.GetSelection()->GetSourceSurfaceArea().width, Plain().GetSourceSurfaceArea().width);

    // Beside every plane, or with another tool, nothing happens.
    EXPECT_FALSE(view.ProcessDoubleClick(kNoModifiers, Point<double>(-20, -20)));
    // The point is the one that worked above, so only the tool can be the reason for the refusal.
    scene.Data().SetCurTool(kToolTransform);
    EXPECT_FALSE(view.ProcessDoubleClick(kNoModifiers, point));
    EXPECT_EQ(history.Count(), 1u);
}

TEST_F(SurfaceDuplicateLayerTest, LeavingMarqueeModeTurnsTheMaskOnAndRedrawsEverything)
{
    // A selection matte the size of the image, in place before the tool changes.
    scene.Data().SetSelectionMatte(std::make_unique<SelectionMatte>(
        std::make_unique<TiledImage<MattePixel>>(Point<int>(DuplicateScene::kSize, DuplicateScene::kSize), false)));
    ASSERT_TRUE(marquee.CreateNewSelection(Plain(), true));
    // Set by hand, to see that coming back to the marquee mode clears it.
    scene.front->selected = true;
    scene.Data().SetCurTool(kToolBrush);
    EXPECT_FALSE(layer->Enabled());
    EXPECT_TRUE(marquee.GetMaskMode());
    // Asserted first because back() on an empty vector is undefined.
    ASSERT_FALSE(fake.invalidated.empty());
    Rect<double> const visible = fake.ViewPortDataArea();
    // Only the last request is compared: other, smaller ones may come before the one for the whole
    // visible area.
    EXPECT_EQ(fake.invalidated.back(), visible);

    fake.ClearRecords();
    // The transform tool belongs to the marquee mode too, so it undoes what leaving did: the layer
    // is enabled and the mask mode ends.
    scene.Data().SetCurTool(kToolTransform);
    EXPECT_TRUE(layer->Enabled());
    EXPECT_FALSE(marquee.GetMaskMode());
    EXPECT_FALSE(scene.front->selected);
    ASSERT_FALSE(fake.invalidated.empty());
    EXPECT_EQ(fake.invalidated.back(), visible);
}

TEST_F(SurfaceDuplicateLayerTest, FramesThePlanesInTheRedrawnArea)
{
    // One selected plane among three, so exactly one frame has to be drawn with the wide pen.
    scene.floor->selected = true;
    // Redraws the given area and keeps only the plane frames, leaving out other kinds of calls.
    auto const draw = [&](Rect<double> const& area) {
        fake.Log().Clear();
        view.UpdateDataRect(area, false);
        return fake.Log().Of(DrawCall::kStrokeBox);
    };
    std::vector<DrawCall> const all = draw(Rect<double>(0, 0, 64, 64));
    ASSERT_EQ(all.size(), 3u);
    RGBColor const blue{255, 79, 128, 255};
    int wide = 0;
    for (DrawCall const& c : all) {
        EXPECT_EQ(c.pen, blue);
        // The comparison adds 1 for a wide frame and 0 for a narrow one.
        wide += c.penWidth == 3;
        EXPECT_TRUE(c.penWidth == 1 || c.penWidth == 3);
    }
    EXPECT_EQ(wide, 1);
    // The floor's frame in view units.
    Box<double> const f = scene.floor->GetSurfaceBox().GetBox();
    Point<double> const z = view.GetZoomFactor();
    Point<int> const shift = view.GetTranslation();
    // The same mapping as the view's: zoom, shift, then round, so that the boxes can be compared
    // exactly.
    auto const local = [&](Point<double> p) {
        return Point<int>(RoundToInt(p.x * z.x + shift.x), RoundToInt(p.y * z.y + shift.y));
    };
    bool found = false;
    for (DrawCall const& c : all) {
        // Matches width and corners together. The frames are searched because their order is not
        // part of the test.
        found = found || (c.penWidth == 3 && c.box == Box<int>(local(f.c0), local(f.c1), local(f.c2), local(f.c3)));
    }
    EXPECT_TRUE(found);

    // Far from the fold only the front plane's frame meets the area.
    EXPECT_EQ(draw(Rect<double>(1, 58, 4, 4)).size(), 1u);
    // With edges hidden not even the selected plane is framed.
    scene.Data().SetShowEdges(false);
    EXPECT_TRUE(draw(Rect<double>(0, 0, 64, 64)).empty());
}

} // namespace
