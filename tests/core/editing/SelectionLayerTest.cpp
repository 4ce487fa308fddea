/*
 * Checks what the selection layer draws and which parts of the view it asks to redraw. A real view
 * with the layer installed sits on a fake framework view that records draw calls, delayed redraws
 * as invalidated rectangles and immediate ones as validated rectangles. The tests change the
 * selection through the marquee manager, whose messages reach the layer, and then read those
 * records. Records pile up, so they are cleared before each step that is to be counted.
 */
#include "core/editing/SelectionLayer.h"

#include "core/editing/MarqueeModeManager.h"
#include "core/editing/SurfaceSelection.h"
#include "core/model/Rounding.h"
#include "core/tools/CanvasViewBase.h"
#include "support/FakeFrameworkView.h"
#include "support/SelectionScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace Tavolin;
using support::SelectionScene;
using test::DrawCall;

RGBColor const kWhite{255, 255, 255, 255};
RGBColor const kBlack{255, 0, 0, 0};

// The upright rectangle around a quad. In perspective any corner can be the outermost one, so all
// four enter each minimum and maximum.
Rect<double> Bounds(Box<double> const& b)
{
    double const minX = std::min({b.c0.x, b.c1.x, b.c2.x, b.c3.x});
    double const maxX = std::max({b.c0.x, b.c1.x, b.c2.x, b.c3.x});
    double const minY = std::min({b.c0.y, b.c1.y, b.c2.y, b.c3.y});
    double const maxY = std::max({b.c0.y, b.c1.y, b.c2.y, b.c3.y});
    return Rect<double>(minX, minY, maxX - minX, maxY - minY);
}

// Moves each side out by 4: (20, 30, 10, 10) becomes (16, 26, 18, 18).
Rect<double> Grown4(Rect<double> const& r)
{
    return Rect<double>(r.x - 4, r.y - 4, r.width + 8, r.height + 8);
}

void ExpectRect(Rect<double> const& a, Rect<double> const& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
    EXPECT_NEAR(a.width, b.width, 1e-9);
    EXPECT_NEAR(a.height, b.height, 1e-9);
}

class SelectionLayerTest : public ::testing::Test {
protected:
    SelectionLayerTest()
    {
        view.ResizeDataSize(Point<int>(2000, 600), false);
        view.SetZoom(2, Point<double>(1000, 500));
        auto l = std::make_unique<SelectionLayer>(&scene.document, &view);
        // The view takes over the layer in the next step, so a plain pointer is kept for the
        // tests.
        layer = l.get();
        view.InstallLayer(std::move(l));
        // Sizing, zooming and installing may leave records of their own; the tests start from
        // none.
        fake.ClearRecords();
    }

    // The rectangle is given in fractions of the plane's extent. On a plane of 2 by 3 units, {0.3,
    // 0.3, 0.4, 0.4} becomes position (0.6, 0.9) and size 0.8 by 1.2.
    SurfaceSelection Selection(Surface* plane, Rect<double> const& fractions, bool multi = false)
    {
        Point<double> const e = SelectionScene::Extent(*plane);
        return SurfaceSelection(scene.Image(), scene.Image(), plane,
                                {e.x * fractions.x, e.y * fractions.y, e.x * fractions.width, e.y * fractions.height},
                                noClip, multi, true);
    }
    // A destination plane is what makes the selection float. It starts right on top of its source,
    // so tests can move it from a known place.
    SurfaceSelection Floating(Rect<double> const& fractions)
    {
        SurfaceSelection s = Selection(scene.floor, fractions);
        s.SetDestSurface(scene.floor);
        s.SetDestLocation(s.GetSourceSurfaceAreaPos());
        return s;
    }
    // Works out the view's mapping from data to view units independently: scale by the zoom, add
    // the translation, round to whole units.
    Point<int> Local(Point<double> const& p) const
    {
        Point<double> const z = view.GetZoomFactor();
        Point<int> const t = view.GetTranslation();
        return Point<int>(RoundToInt(p.x * z.x + t.x), RoundToInt(p.y * z.y + t.y));
    }
    // Redraws the whole data area and returns only the calls of that pass.
    std::vector<DrawCall> Draw()
    {
        fake.Log().Clear();
        view.UpdateDataRect(Rect<double>(0, 0, 2000, 600), false);
        return fake.Log().calls;
    }

    SelectionScene scene;
    MarqueeModeManager& marquee = *scene.Data().GetMarqueeModeManager();
    // Has to stay above the view, which takes its address: members are built in the order they are
    // declared.
    test::FakeFrameworkView fake{Point<int>(800, 600)};
    CanvasViewBase view{&fake};
    SelectionLayer* layer = nullptr;
    std::shared_ptr<PseudoClipboard> noClip;
    Rect<double> const inside{0.3, 0.3, 0.4, 0.4};
};

TEST_F(SelectionLayerTest, TheOutlineIsWhiteUnderDashedBlack)
{
    SurfaceSelection const s = Selection(scene.floor, inside);
    marquee.SetSelection(s, false);
    std::vector<DrawCall> const calls = Draw();
    std::list<Line<double>> const edges = s.GetEdgeLineList(SurfaceSelection::kDataCoordinates);
    ASSERT_EQ(edges.size(), 4u);
    // Four edges drawn twice: first all in solid white, then all in dashed black on top.
    ASSERT_EQ(calls.size(), 8u);
    auto edge = edges.begin();
    for (std::size_t i = 0; i < calls.size(); ++i, ++edge) {
        // The second pass runs over the same edges again, so the iterator goes back to the start
        // after the fourth call.
        if (i == 4) {
            edge = edges.begin();
        }
        DrawCall const& c = calls[i];
        EXPECT_EQ(c.op, DrawCall::kStrokeLine);
        EXPECT_EQ(c.penWidth, 1u);
        EXPECT_EQ(c.pen, i < 4 ? kWhite : kBlack);
        EXPECT_EQ(c.penDashed, i >= 4);
        EXPECT_EQ(c.from, Local(edge->start));
        EXPECT_EQ(c.to, Local(edge->end));
    }
}

TEST_F(SelectionLayerTest, ASelectionAcrossTheFoldIsOutlinedOnBothPlanes)
{
    Point<double> const e = SelectionScene::Extent(*scene.floor);
    // The area runs from -0.3 to 0.3 of the floor's width. Its left half lies off the floor and,
    // with several planes allowed, continues on the wall.
    SurfaceSelection const s(scene.Image(), scene.Image(), scene.floor, {-e.x * 0.3, e.y * 0.3, e.x * 0.6, e.y * 0.3},
                             noClip, true, true);
    marquee.SetSelection(s, false);
    std::size_t const lines = s.GetEdgeLineList(SurfaceSelection::kDataCoordinates).size();
    // A selection on one plane has 4 edges; one bent over the fold has to have more.
    EXPECT_GE(lines, 6u);
    EXPECT_EQ(Draw().size(), 2 * lines);
}

TEST_F(SelectionLayerTest, HandlesOnlyForAFloatingSelectionUnderTheTransformTool)
{
    struct Case {
        bool floating;
        ToolID tool;
        bool showEdges;
        std::size_t lines;
        std::size_t handles;
    };
    // Each row after the first changes one condition. The handles depend on all three, the outline
    // on the edges being shown.
    Case const cases[] = {
        {true, kToolTransform, true, 8, 8},
        {false, kToolTransform, true, 8, 0},
        {true, kToolMarquee, true, 8, 0},
        {true, kToolTransform, false, 0, 0},
    };
    for (Case const& c : cases) {
        marquee.SetSelection(c.floating ? Floating(inside) : Selection(scene.floor, inside), false);
        scene.Data().SetCurTool(c.tool);
        scene.Data().SetShowEdges(c.showEdges);
        std::vector<DrawCall> const calls = Draw();
        std::size_t lines = 0;
        std::size_t handles = 0;
        for (DrawCall const& call : calls) {
            if (call.op == DrawCall::kStrokeLine) {
                ++lines;
            } else if (call.op == DrawCall::kFillStrokeRect) {
                ++handles;
                EXPECT_EQ(call.frame, kBlack);
                EXPECT_EQ(call.fill, kWhite);
                // The handles keep this size in view units although the view is zoomed.
                EXPECT_EQ(call.rect.width, 6);
                EXPECT_EQ(call.rect.height, 6);
            }
        }
        EXPECT_EQ(lines, c.lines) << c.floating << " " << c.tool;
        EXPECT_EQ(handles, c.handles) << c.floating << " " << c.tool;
        if (c.handles > 0) {
            // The last call must not use the dashed pen left from the black outline.
            EXPECT_FALSE(calls.back().penDashed);
        }
    }
}

TEST_F(SelectionLayerTest, ANewSelectionInvalidatesItsQuadGrownByFour)
{
    SurfaceSelection const s = Selection(scene.floor, inside);
    ASSERT_TRUE(marquee.CreateNewSelection(s, true));
    // One delayed redraw, and nothing drawn at once.
    ASSERT_EQ(fake.invalidated.size(), 1u);
    ExpectRect(fake.invalidated[0], Grown4(Bounds(s.GetSourceDataArea(SurfaceSelection::kDataCoordinates))));
    EXPECT_TRUE(fake.validated.empty());

    // The first selection is removed and the records cleared, so that its own redraw is not
    // counted below.
    marquee.ClearIfSelection();
    fake.ClearRecords();
    SurfaceSelection const f = Floating(Rect<double>(0.2, 0.2, 0.3, 0.3));
    marquee.SetSelection(f, true);
    ASSERT_EQ(fake.invalidated.size(), 2u);
    // A floating selection asks for two rectangles; the one for its destination comes second.
    ExpectRect(fake.invalidated[1], Grown4(Bounds(f.GetDestDataArea(SurfaceSelection::kDataCoordinates))));

    fake.ClearRecords();
    marquee.ClearIfSelection();
    ASSERT_EQ(fake.invalidated.size(), 2u);
    ExpectRect(fake.invalidated[0], Grown4(f.GetEnclosingArea(SurfaceSelection::kDataCoordinates, true)));
}

TEST_F(SelectionLayerTest, ChangesRedrawTheUnionAtOnceAndStartingToFloatLater)
{
    SurfaceSelection const a = Floating(inside);
    marquee.SetSelection(a, false);
    fake.ClearRecords();
    // Setting an equal selection again changes nothing on screen, so no redraw of either kind may
    // follow.
    marquee.SetSelection(a, true);
    EXPECT_TRUE(fake.validated.empty());
    EXPECT_TRUE(fake.invalidated.empty());

    // Dragging the floating copy: old and new destination together, at once.
    SurfaceSelection b = a;
    Point<double> const e = SelectionScene::Extent(*scene.floor);
    b.SetDestLocation(a.GetDestLocation() + Point<double>(e.x * 0.1, 0));
    marquee.SetSelection(b, true);
    ASSERT_EQ(fake.validated.size(), 1u);
    Rect<double> const da = a.GetEnclosingArea(SurfaceSelection::kDataCoordinates, false);
    Rect<double> const db = b.GetEnclosingArea(SurfaceSelection::kDataCoordinates, false);
    // The union is formed by hand: the smaller left and top, then the larger right and bottom less
    // those. Redrawing both places together removes the old outline as the new one appears.
    double const x = std::min(da.x, db.x);
    double const y = std::min(da.y, db.y);
    ExpectRect(
        fake.validated[0],
        Grown4(Rect<double>(x, y, std::max(da.Right(), db.Right()) - x, std::max(da.Bottom(), db.Bottom()) - y)));

    // Landing: a plain selection after a floating one.
    fake.ClearRecords();
    SurfaceSelection const plain = Selection(scene.floor, inside);
    marquee.SetSelection(plain, true);
    ASSERT_EQ(fake.invalidated.size(), 1u);
    // The place the floating copy has left is redrawn later.
    ExpectRect(fake.invalidated[0], Grown4(db));
    EXPECT_EQ(fake.validated.size(), 1u);
}

TEST_F(SelectionLayerTest, ADisabledLayerIgnoresTheMessages)
{
    layer->Enabled(false);
    // The manager still accepts the selection; only the layer stays silent.
    ASSERT_TRUE(marquee.CreateNewSelection(Selection(scene.floor, inside), true));
    marquee.ClearIfSelection();
    EXPECT_TRUE(fake.invalidated.empty());
}

} // namespace
