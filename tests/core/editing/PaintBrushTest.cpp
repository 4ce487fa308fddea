/*
 * Paints with the brush through a simulated pointer and checks pixels, cursor, manager state and
 * undo count. The dab tests follow one path: install an image, choose the tool and brush settings,
 * then move, press and release through the scene's driver and read pixels back. The move has to
 * come before the press, since a hover gives the manager the selection that a stroke paints from.
 * Pixels close to an edge are left out of the checks, and counters make sure that enough others
 * were looked at. The last test runs a deed directly instead of a stroke.
 */
#include "core/editing/PaintBrushDeed.h"
#include "core/editing/PaintBrushModeManager.h"
#include "core/editing/PaintBrushingTracker.h"
#include "core/images/SelectionMatte.h"
#include "core/model/LineGeometry.h"
#include "support/BrushScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace Tavolin;
using support::BrushScene;

using Pixel = ImagePixel16;

// The three colour values differ from one another, so a dab that swapped two channels would fail
// the comparison.
RGBColor const kPaint{255, 200, 40, 10};

// The floor's edge with the wall runs from (1000, 600) to (1200, 480); the
// wall lies below it.
double BelowEdge(int x, int y)
{
    // Vertical distance to the edge, positive on the wall. At x = 1110 the edge lies at y = 600 -
    // 66 = 534, so (1110, 534) gives 0 and (1110, 540) gives 6.
    return y - (600 - 0.6 * (x - 1000));
}

// One combination of depth and brush setup; the name becomes the suffix of the test's name, so it
// has to be unique and free of spaces.
struct DabCase {
    char const* name;
    bool sixteen;
    bool multiPlane;
    bool matte;
};

class PaintDab : public ::testing::TestWithParam<DabCase> {};

// One click of the paint brush on the floor's edge with the wall.
TEST_P(PaintDab, ColoursTheInsideLeavesTheOutsideAndFollowsPlanesAndMatte)
{
    DabCase const c = GetParam();
    BrushScene b;
    b.InstallImage(c.sixteen, {0, 0, 0, 0});
    // The full channel value: sixteen-bit pixels run to 32768 here, not to 65535.
    std::uint32_t const full = c.sixteen ? 32768 : 255;
    auto widen = [&](std::uint8_t v) { return static_cast<std::uint16_t>(c.sixteen ? Widen8To16(v) : v); };
    Pixel const painted{widen(kPaint.b), widen(kPaint.g), widen(kPaint.r), static_cast<std::uint16_t>(full)};
    if (c.matte) {
        // Selected left of x = 1118, half selected up to 1122, unselected beyond.
        auto matte = std::make_unique<TiledImage<MattePixel>>(Point<int>(2000, 600), true);
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 2000; ++x) {
                matte->Set(x < 1118 ? 255 : x < 1122 ? 128 : 0, x, y);
            }
        }
        b.Data().SetSelectionMatte(std::make_unique<SelectionMatte>(std::move(matte)));
    }
    // The tool and all the brush settings are in place before the pointer moves, because the hover
    // already makes the selection and its dab.
    b.Data().SetCurTool(kToolBrush);
    b.Paint().SetCurrentBrushColor(kPaint);
    b.Paint().SetBrushWidth(40);
    b.Paint().SetHardness(100);
    b.Paint().SetDoMultiSurfaceSelection(c.multiPlane);
    b.Paint().SetClipEditsToSurface(true);
    // This point lies exactly on the fold, so the dab covers floor and wall in equal parts.
    Point<double> const centre(1110, 534);
    b.driver.Move(centre);
    ASSERT_EQ(b.cursors.Last(), kCrossHairCursor);
    b.driver.Press(centre);
    b.driver.Release(centre);
    // A press and a release without a drag between them make exactly one undo step.
    ASSERT_EQ(b.Undoer().Count(), 1u);

    int floorSide = 0;
    int wallSide = 0;
    // The scanned block reaches at least 65 pixels from the centre on each side, so it includes a
    // ring beyond the 45 pixels where paint may lie.
    for (int y = 440; y < 600; ++y) {
        for (int x = 1040; x < 1190; ++x) {
            double const d = PointDistance({double(x), double(y)}, centre);
            Pixel const p = b.Get(x, y);
            if (d > 45) {
                ASSERT_EQ(p, (Pixel{0, 0, 0, 0})) << x << "," << y;
                continue;
            }
            // Only the core of the dab has a definite colour. The ring from 6 to 45 pixels and a
            // band of 1.5 pixels on either side of the fold may be blended, so they are not
            // checked.
            if (d > 6 || std::abs(BelowEdge(x, y)) < 1.5) {
                continue;
            }
            bool const wall = BelowEdge(x, y) > 0;
            // The side is counted before the expected colour is chosen, so the wall counts even
            // where it must stay unpainted.
            ++(wall ? wallSide : floorSide);
            if ((wall && !c.multiPlane) || (c.matte && x >= 1122)) {
                ASSERT_EQ(p, (Pixel{0, 0, 0, 0})) << x << "," << y;
            } else if (c.matte && x >= 1118) {
                ASSERT_EQ(p.a, static_cast<std::uint32_t>(full * (128 / 255.0))) << x << "," << y;
            } else {
                ASSERT_EQ(p, painted) << x << "," << y;
            }
        }
    }
    // Without these counts the test would pass if the filters above skipped every pixel.
    EXPECT_GT(floorSide, 20);
    EXPECT_GT(wallSide, 20);
}

INSTANTIATE_TEST_SUITE_P(Cases, PaintDab,
                         ::testing::Values(DabCase{"EightBitAcrossTheFold", false, true, false},
                                           DabCase{"SixteenBitAcrossTheFold", true, true, false},
                                           DabCase{"EightBitClippedToOnePlane", false, false, false},
                                           DabCase{"SixteenBitClippedToOnePlane", true, false, false},
                                           DabCase{"EightBitHostSelection", false, true, true},
                                           DabCase{"SixteenBitHostSelection", true, true, true}),
                         [](auto const& info) { return std::string(info.param.name); });

// The parameter is the image depth: true for sixteen bits, false for eight.
class PaintDabAtAnOuterEdge : public ::testing::TestWithParam<bool> {};

// The floor's far edge runs from (1000, 400) to (1200, 480) and no plane lies
// beyond it: a dab over it paints the floor's side only.
TEST_P(PaintDabAtAnOuterEdge, IsClippedToThePlane)
{
    bool const sixteen = GetParam();
    BrushScene b;
    b.InstallImage(sixteen, {0, 0, 0, 0});
    b.Data().SetCurTool(kToolBrush);
    b.Paint().SetCurrentBrushColor(kPaint);
    b.Paint().SetBrushWidth(40);
    b.Paint().SetHardness(100);
    // The edge is at y = 440 for x = 1100, so the centre lies 2 pixels inside the floor. The press
    // lands on a plane while the dab still reaches over the edge.
    Point<double> const centre(1100, 442);
    b.driver.Move(centre);
    b.driver.Press(centre);
    b.driver.Release(centre);
    std::uint16_t const full = sixteen ? 32768 : 255;
    int inside = 0;
    int beyond = 0;
    for (int y = 420; y < 465; ++y) {
        for (int x = 1085; x < 1115; ++x) {
            // Positive on the floor's side: the centre gives 442 - 440 = 2.
            double const below = y - (400 + 0.4 * (x - 1000));
            if (PointDistance({double(x), double(y)}, centre) > 6 || std::abs(below) < 1.5) {
                continue;
            }
            Pixel const p = b.Get(x, y);
            if (below > 0) {
                ++inside;
                ASSERT_EQ(p.a, full) << x << "," << y;
            } else {
                ++beyond;
                ASSERT_EQ(p, (Pixel{0, 0, 0, 0})) << x << "," << y;
            }
        }
    }
    EXPECT_GT(inside, 20);
    // The limit is lower than for the inside because the centre sits below the edge, which leaves
    // fewer core pixels beyond it.
    EXPECT_GT(beyond, 10);
}

INSTANTIATE_TEST_SUITE_P(Depths, PaintDabAtAnOuterEdge, ::testing::Values(false, true),
                         [](auto const& info) { return info.param ? "Sixteen" : "Eight"; });

TEST(PaintBrush, OnlyAColourThatDiffersInSomeByteIsAnnounced)
{
    // Keeps each announced colour in order, so both missing and surplus messages show up in one
    // comparison.
    struct ColourLog : Listener<ChangeBrushColorMessage const&> {
        void ListenToMessage(ChangeBrushColorMessage const& m) override { heard.push_back(m.color); }
        std::vector<RGBColor> heard;
    };
    BrushScene b;
    ColourLog log;
    b.Paint().RegisterForChangeBrushColor(&log);
    b.Paint().SetCurrentBrushColor(RGBColor{255, 0, 0, 0});
    b.Paint().SetCurrentBrushColor(RGBColor{0, 0, 0, 0});
    b.Paint().SetCurrentBrushColor(RGBColor{0, 0, 0, 0});
    b.Paint().SetCurrentBrushColor(RGBColor{0, 0, 9, 0});
    // Four calls, two messages: the first colour is the one the brush already has, and the third
    // repeats the second. The second differs from the first in its leading byte alone, and that is
    // enough.
    EXPECT_EQ(log.heard, (std::vector<RGBColor>{{0, 0, 0, 0}, {0, 0, 9, 0}}));
}

// Without a brush selection there is nothing to paint from.
TEST(PaintBrush, APressWithoutABrushSelectionStartsNoStroke)
{
    BrushScene b;
    b.InstallImage(false, {1, 2, 3, 4});
    b.Data().SetCurTool(kToolBrush);
    std::vector<Pixel> const before = b.Snapshot({250, 250, 100, 100});
    // The press is answered with true although no stroke starts; the refusal shows in the cursor
    // and in the state.
    ASSERT_TRUE(b.driver.Press({300, 300}));
    EXPECT_EQ(b.cursors.Last(), kRefusalCursor);
    EXPECT_EQ(b.Paint().GetState(), 0);
    // A move with the button down does not act as a hover: the state stays 0, so no selection
    // comes up in the middle of a refused drag.
    b.driver.Move({320, 300});
    b.driver.Release({320, 300});
    EXPECT_EQ(b.Paint().GetState(), 0);
    EXPECT_EQ(b.Undoer().Count(), 0u);
    EXPECT_TRUE(b.Snapshot({250, 250, 100, 100}) == before);
}

// A hover gives the manager a selection on the plane under the pointer and
// shows the dab there; another group gets a selection of its own.
TEST(PaintBrush, AHoverMakesABrushSelectionOnThePlaneUnderThePointer)
{
    BrushScene b;
    b.InstallImage(false, {0, 0, 0, 0});
    b.Data().SetCurTool(kToolBrush);
    b.driver.Move({300, 300});
    // State 1 means that a selection is held; 0 in the test above means none.
    ASSERT_EQ(b.Paint().GetState(), 1);
    EXPECT_EQ(b.Paint().GetSelection()->GetSourceSurface(), b.square);
    EXPECT_EQ(b.Paint().GetSelection()->GetDestSurface(), b.square);
    EXPECT_TRUE(b.square->selected);
    EXPECT_EQ(b.cursors.Last(), kCrossHairCursor);
    b.driver.Move({1000, 500});
    EXPECT_EQ(b.Paint().GetSelection()->GetSourceSurface(), b.scene.floor);
    b.driver.Move({50, 50});
    EXPECT_EQ(b.Paint().GetSelection()->GetDestSurface(), b.scene.floor) << "outside every plane the dab stays";
}

// Two pieces: a half dab, then a whole one elsewhere. The whole piece may
// become the work image only while nothing was drawn into it.
TEST(PaintBrush, AWholePieceMergesIntoAWorkImageThatAlreadyHoldsAPiece)
{
    // Replaces the single piece by two calls of the base operation within one run of the deed. The
    // points passed in are ignored, and each quad is built from the selection's destination area
    // instead.
    struct TwoPieces : PaintBrushDeed {
        using PaintBrushDeed::PaintBrushDeed;
        void DoImageOperationOnSurface(Box<double> source, std::list<Point<double>>) override
        {
            Box<double> const q = GetSelection().GetDestDataArea(SurfaceSelection::kProxyCoordinates);
            auto mid = [](Point<double> a, Point<double> b) { return Point<double>((a.x + b.x) / 2, (a.y + b.y) / 2); };
            // The corners are listed around the quad, c0, c1, c3, c2. Taking the midpoints of
            // c0-c1 and c2-c3 in place of c1 and c3 keeps the half next to c0 and c2.
            PaintBrushDeed::DoImageOperationOnSurface(source, {q.c0, mid(q.c0, q.c1), mid(q.c2, q.c3), q.c2});
            Selection().SetDestLocation(Selection().GetDestLocation() + Point<double>(5, 0));
            // Read again after the move, since q still describes the old place.
            Box<double> const w = GetSelection().GetDestDataArea(SurfaceSelection::kProxyCoordinates);
            PaintBrushDeed::DoImageOperationOnSurface(source, {w.c0, w.c1, w.c3, w.c2});
        }
    };
    BrushScene b;
    b.InstallImage(false, {0, 0, 0, 0});
    b.Data().SetCurTool(kToolBrush);
    b.Paint().SetHardness(100);
    b.Paint().SetCurrentBrushColor(kPaint);
    b.driver.Move({200, 300});
    // The hover's dab is released first, so that the pixels read below come from the deed.
    b.Paint().ReleasePreview(false, false);
    SurfaceSelection const& s = *b.Paint().GetSelection();
    // Taken before the deed runs, as the place of the first piece.
    Point<double> const first = BrushScene::DestPoint(s);
    TwoPieces deed(kPaint, b.scene.document, s, &b.Image(), kBilinearFilter, true, nullptr, nullptr, nullptr, 50, 100,
                   100, 0);
    deed.Redo();
    Pixel const painted{kPaint.b, kPaint.g, kPaint.r, 255};
    EXPECT_EQ(b.Get(int(first.x) - 8, int(first.y)), painted) << "the half dab stays";
    EXPECT_EQ(b.Get(int(first.x) + 8, int(first.y)), (Pixel{0, 0, 0, 0})) << "outside the half dab";
    Point<double> const second = BrushScene::DestPoint(deed.GetSelection());
    // The two pieces must lie well apart, or the second could cover the points checked for the
    // first.
    EXPECT_GT(second.x, first.x + 100);
    EXPECT_EQ(b.Get(int(second.x), int(second.y)), painted);
}

} // namespace
