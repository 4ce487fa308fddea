// Clone-stamp strokes through the canvas: the pixels they leave, their one
// undo step, the preview and the heal at the end.
#include "core/editing/BrushDeed.h"
#include "core/editing/CloneBrushDeed.h"
#include "core/editing/CloneBrushModeManager.h"
#include "core/images/SelectionMatte.h"
#include "core/model/LineGeometry.h"
#include "support/BrushScene.h"

#include "../images/FailingAllocation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {

using namespace Tavolin;
using support::BrushScene;

using Pixel = ImagePixel16;

// Distance from p to the segment ab.
double ToSegment(Point<double> p, Point<double> a, Point<double> b)
{
    Point<double> const d = b - a;
    double const l2 = d.x * d.x + d.y * d.y;
    double t = l2 > 0 ? ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return PointDistance(p, a + d * t);
}

bool Near(Pixel const& a, Pixel const& b, int tolerance)
{
    return std::abs(int(a.b) - int(b.b)) <= tolerance && std::abs(int(a.g) - int(b.g)) <= tolerance
        && std::abs(int(a.r) - int(b.r)) <= tolerance && std::abs(int(a.a) - int(b.a)) <= tolerance;
}

std::string Show(Pixel const& p)
{
    return std::to_string(p.b) + "," + std::to_string(p.g) + "," + std::to_string(p.r) + "," + std::to_string(p.a);
}

std::vector<Pixel> Colours(std::vector<Pixel> pixels)
{
    for (Pixel& p : pixels) {
        p.a = 0;
    }
    return pixels;
}

// The pointer comes to the first point, then drags along the points; every
// idle tick is delivered before the release.
void Stroke(BrushScene& b, std::vector<Point<double>> const& path, EKeyModifiers modifiers = kNoModifiers)
{
    b.driver.Move(path.front(), modifiers);
    b.driver.Press(path.front(), modifiers);
    for (std::size_t i = 1; i < path.size(); ++i) {
        b.driver.Move(path[i], modifiers);
    }
    b.Idle();
    b.driver.Release(path.back());
}

Rect<int> const kFoldArea(850, 380, 400, 220);

// On the plane parallel to the image a stroke copies the source with the
// pointer's offset: the plane-to-plane map is (nearly) that translation. With
// a small offset the source runs into the stroke and is read as it was
// before the stroke began.
TEST(CloneStroke, OnOnePlaneTheSourceIsCopiedWithTheStrokesOffset)
{
    // Linear ramps: resampling reproduces them.
    auto original = [](int x, int y) {
        return Pixel{static_cast<std::uint16_t>(std::clamp(x - 150, 0, 255)),
                     static_cast<std::uint16_t>(std::clamp(y - 200, 0, 255)), 50, 255};
    };
    for (int offset : {110, 30}) {
        BrushScene b;
        b.InstallImage(false, {255, 255, 255, 255});
        for (int y = 100; y < 500; ++y) {
            for (int x = 100; x < 500; ++x) {
                b.Set(x, y, original(x, y));
            }
        }
        b.Clone().SetBrushWidth(50);
        b.Clone().SetHardness(100);
        Point<double> const from(330, 300);
        Point<double> const to(380, 300);
        b.SetSource({from.x - offset, 300});
        Stroke(b, {from, {355, 300}, to});
        // The dab's disc: radius 24 of a 52-pixel tip laid over 50 data units;
        // its rim is softened a few pixels each way.
        double const disc = 24.0 / 52.0 * 50.0;
        int inside = 0;
        for (int y = 250; y < 350; ++y) {
            for (int x = 280; x < 440; ++x) {
                double const d = ToSegment({double(x), double(y)}, from, to);
                if (d < disc - 5) {
                    ++inside;
                    ASSERT_TRUE(Near(b.Get(x, y), original(x - offset, y), 1))
                        << x << "," << y << ": " << Show(b.Get(x, y)) << " for " << Show(original(x - offset, y));
                } else if (d > disc + 6) {
                    ASSERT_EQ(b.Get(x, y), original(x, y)) << x << "," << y << " at " << d;
                }
            }
        }
        EXPECT_GT(inside, 2500);
    }
}

// Under the host's selection the stroke changes nothing where the matte is 0
// and, where it is 255, exactly what it changes without a selection.
TEST(CloneStroke, TheHostSelectionLimitsTheStroke)
{
    auto original = [](int x, int y) {
        return Pixel{static_cast<std::uint16_t>((x * 7 + y * 3) % 256), static_cast<std::uint16_t>((x ^ y) & 255),
                     static_cast<std::uint16_t>(y % 256), 255};
    };
    auto stroke = [&](bool selected) {
        BrushScene b;
        b.InstallImage(false, {255, 255, 255, 255});
        for (int y = 150; y < 450; ++y) {
            for (int x = 100; x < 600; ++x) {
                b.Set(x, y, original(x, y));
            }
        }
        if (selected) {
            auto matte = std::make_unique<TiledImage<MattePixel>>(Point<int>(2000, 600), true);
            for (int y = 0; y < 600; ++y) {
                for (int x = 0; x < 2000; ++x) {
                    matte->Set(x < 400 ? 255 : x < 404 ? 128 : 0, x, y);
                }
            }
            b.Data().SetSelectionMatte(std::make_unique<SelectionMatte>(std::move(matte)));
        }
        b.Clone().SetBrushWidth(120);
        b.Clone().SetHardness(40);
        b.SetSource({250, 290});
        Stroke(b, {{340, 300}, {370, 310}, {400, 300}, {440, 296}});
        return b.Snapshot(Rect<int>(200, 150, 400, 300));
    };
    std::vector<Pixel> const free = stroke(false), limited = stroke(true);
    ASSERT_EQ(free.size(), limited.size());
    int changed = 0;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 400; ++x) {
            std::size_t const i = static_cast<std::size_t>(y) * 400 + static_cast<std::size_t>(x);
            int const ix = 200 + x, iy = 150 + y;
            if (ix < 400) {
                ASSERT_EQ(limited[i], free[i]) << ix << "," << iy;
                changed += free[i] != original(ix, iy);
            } else if (ix >= 404) {
                ASSERT_EQ(limited[i], original(ix, iy)) << ix << "," << iy;
            }
        }
    }
    EXPECT_GT(changed, 5000);
}

// From a black source on the floor onto white across the floor's edge with
// the wall: the stroke continues on the wall, both sides solid, no seam.
TEST(CloneStroke, AcrossTheFoldBothPlanesAreCoveredWithoutASeam)
{
    BrushScene b;
    b.InstallImage(false, {255, 255, 255, 255});
    b.Fill(Rect<int>(0, 0, 1030, 600), {0, 0, 0, 255});
    b.Clone().SetBrushWidth(30);
    b.Clone().SetHardness(100);
    b.SetSource({900, 470});
    Point<double> const from(1060, 500);
    Point<double> const to(1100, 570);
    Stroke(b, {from, {1080, 535}, to});
    EXPECT_EQ(b.Clone().GetSelection()->GetDestSurface(), b.scene.wall);
    EXPECT_TRUE(b.scene.wall->selected);

    // The floor's edge with the wall runs from (1000, 600) to (1200, 480).
    auto belowEdge = [](double x, double y) { return y > 600 - 0.6 * (x - 1000); };
    int floorSide = 0;
    int wallSide = 0;
    for (int y = 440; y < 600; ++y) {
        for (int x = 1030; x < 1200; ++x) {
            double const d = ToSegment({double(x), double(y)}, from, to);
            if (d < 5) {
                ++(belowEdge(x, y) ? wallSide : floorSide);
                ASSERT_EQ(b.Get(x, y), (Pixel{0, 0, 0, 255})) << x << "," << y;
            } else if (d > 40) {
                ASSERT_EQ(b.Get(x, y), (Pixel{255, 255, 255, 255})) << x << "," << y;
            }
        }
    }
    EXPECT_GT(floorSide, 200);
    EXPECT_GT(wallSide, 200);
}

// Coverage only grows to the strongest single dab: with opacity 50 every
// overlapped pixel of the core is mixed once, f = 127, from alpha 0.
TEST(CloneStroke, OverlappingDabsDoNotBuildUp)
{
    BrushScene b;
    b.InstallImage(false, {200, 200, 200, 0});
    b.Fill(Rect<int>(100, 100, 160, 400), {0, 0, 0, 0});
    b.Clone().SetBrushWidth(40);
    b.Clone().SetHardness(100);
    b.Clone().SetOpacity(50);
    b.SetSource({180, 300});
    // Back and forth over the same stretch, the source following within the black.
    Point<double> const from(300, 300);
    Point<double> const to(340, 300);
    Stroke(b, {from, {320, 301}, to, {310, 299}, {335, 300}, from});
    std::uint32_t const s = 50 * 255 / 100;
    auto const f = static_cast<std::uint32_t>(double(s) / 255.0 * 255.0);
    int const mixed = static_cast<int>(((255 - f) * 200 + f * 0) / 255);
    std::uint16_t maxAlpha = 0;
    for (int y = 260; y < 340; ++y) {
        for (int x = 260; x < 460; ++x) {
            Pixel const p = b.Get(x, y);
            maxAlpha = std::max(maxAlpha, p.a);
            if (ToSegment({double(x), double(y)}, from, to) < 10) {
                ASSERT_EQ(p.a, s) << x << "," << y;
                // The first dab's core is mixed exactly once; later pixels took
                // their coverage in steps, each rounded down.
                int const tolerance = PointDistance({double(x), double(y)}, from) < 10 ? 0 : 1;
                ASSERT_NEAR(p.b, mixed, tolerance) << x << "," << y;
                ASSERT_EQ(p.b, p.g);
                ASSERT_EQ(p.b, p.r);
            }
        }
    }
    EXPECT_EQ(maxAlpha, s);
}

class CloneStrokeUndo : public ::testing::TestWithParam<bool> {};

// Bit for bit, alpha included, on both depths and across the fold.
TEST_P(CloneStrokeUndo, OneUndoStepRestoresEveryPixelAndRedoRepeatsTheStroke)
{
    bool const sixteen = GetParam();
    BrushScene b;
    b.InstallImage(sixteen, {0, 0, 0, 0});
    int const unit = sixteen ? 128 : 1;
    for (int y = kFoldArea.y; y < kFoldArea.Bottom(); ++y) {
        for (int x = kFoldArea.x; x < kFoldArea.Right(); ++x) {
            b.Set(x, y,
                  Pixel{static_cast<std::uint16_t>((x * 7 % 256) * unit),
                        static_cast<std::uint16_t>((y * 3 % 256) * unit),
                        static_cast<std::uint16_t>(((x + y) % 256) * unit),
                        static_cast<std::uint16_t>((x % 3) * 127 * unit)});
        }
    }
    b.Clone().SetBrushWidth(40);
    b.Clone().SetHardness(30);
    b.Clone().SetOpacity(80);
    b.SetSource({920, 480});
    std::vector<Pixel> const before = b.Snapshot(kFoldArea);
    std::size_t const steps = b.Undoer().Count();
    Stroke(b, {{1040, 480}, {1070, 530}, {1110, 565}});
    std::vector<Pixel> const after = b.Snapshot(kFoldArea);
    EXPECT_EQ(b.Undoer().Count(), steps + 1);
    ASSERT_FALSE(after == before);
    for (int round = 0; round < 2; ++round) {
        b.Undoer().Undo();
        ASSERT_TRUE(b.Snapshot(kFoldArea) == before) << round;
        b.Undoer().Redo();
        ASSERT_TRUE(b.Snapshot(kFoldArea) == after) << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, CloneStrokeUndo, ::testing::Values(false, true),
                         [](auto const& info) { return info.param ? "Sixteen" : "Eight"; });

TEST(CloneStroke, APreviewIsTakenBackWithoutTrace)
{
    BrushScene b;
    b.InstallImage(false, {90, 120, 150, 0});
    b.Fill(Rect<int>(150, 250, 100, 100), {10, 20, 30, 255});
    b.SetSource({200, 300});
    Rect<int> const area(100, 100, 400, 400);
    std::vector<Pixel> const before = b.Snapshot(area);
    b.driver.Move({350, 300});
    EXPECT_EQ(b.cursors.Last(), kCrossHairCursor);
    EXPECT_FALSE(b.Snapshot(area) == before) << "the preview dab shows under the pointer";
    b.driver.Move({380, 320});
    b.Clone().ReleasePreview(true, false);
    EXPECT_TRUE(b.Snapshot(area) == before);
    EXPECT_EQ(b.Undoer().Count(), 0u);
}

// The cloned colours stay as the clone blend made them until the release;
// only then, and only with a heal mode, are they recomputed.
TEST(CloneStroke, HealingRunsOnceAtTheEndOfTheStroke)
{
    std::vector<std::vector<Pixel>> released;
    for (int blending : {0, 1, 2}) {
        BrushScene b;
        b.InstallImage(false, {200, 200, 200, 255});
        b.Fill(Rect<int>(100, 100, 150, 400), {160, 60, 60, 255});
        b.Clone().SetBrushWidth(40);
        b.Clone().SetBlending(blending);
        b.SetSource({180, 300});
        b.driver.Move({300, 300});
        b.driver.Press({300, 300});
        b.driver.Move({330, 300});
        b.driver.Move({360, 300});
        b.Idle();
        Rect<int> const area(260, 260, 140, 80);
        std::vector<Pixel> const painted = Colours(b.Snapshot(area));
        EXPECT_TRUE(Near(b.Get(330, 300), Pixel{160, 60, 60, 255}, 1)) << blending;
        b.driver.Release({360, 300});
        std::vector<Pixel> const done = Colours(b.Snapshot(area));
        if (blending == 0) {
            EXPECT_TRUE(done == painted);
        } else {
            EXPECT_FALSE(done == painted) << blending;
        }
        released.push_back(done);
    }
    EXPECT_FALSE(released[1] == released[2]) << "luminance and full heal differ";
}

TEST(BrushDeed, TipSizeFollowsWidthAndHardness)
{
    struct Case {
        int width;
        int hardness;
        int radius;
        int feather;
        int side;
    };
    Case const cases[] = {
        {100, 50, 49, 13, 126}, {100, 0, 49, 26, 152}, {100, 100, 49, 1, 102},  {1, 0, 1, 1, 3},
        {5, 50, 1, 1, 7},       {4, 0, 1, 1, 6},       {500, 100, 249, 1, 502}, {50, 50, 24, 6, 62},
    };
    for (Case const& c : cases) {
        BrushDeed::TipSize const t = BrushDeed::CalcTipSize(c.width, c.hardness);
        EXPECT_EQ(t.radius, c.radius) << c.width << " " << c.hardness;
        EXPECT_EQ(t.feather, c.feather) << c.width << " " << c.hardness;
        EXPECT_EQ(t.side, c.side) << c.width << " " << c.hardness;
    }
    BrushScene b;
    b.InstallImage(false, {0, 0, 0, 0});
    b.Clone().SetBrushWidth(100);
    b.Clone().SetHardness(50);
    b.SetSource({200, 300});
    b.driver.Move({350, 300});
    ASSERT_NE(BrushDeed::GetCachedBrushMatte(), nullptr);
    EXPECT_EQ(BrushDeed::GetCachedBrushMatte()->Size(), Point<int>(126, 126));
}

// A heal that fails still leaves an undoable stroke with its alpha restored;
// the failure is reported afterwards.
TEST(CloneStroke, AFailedHealStillPostsTheStrokeAndReportsTheFailure)
{
    BrushScene b;
    b.InstallImage(false, {200, 200, 200, 255});
    b.Fill(Rect<int>(100, 100, 150, 400), {160, 60, 60, 255});
    b.Clone().SetBrushWidth(40);
    b.Clone().SetHardness(0);
    b.Clone().SetBlending(1);
    b.SetSource({180, 300});
    Rect<int> const area(260, 260, 140, 80);
    std::vector<Pixel> const before = b.Snapshot(area);
    b.driver.Move({300, 300});
    b.driver.Press({300, 300});
    b.driver.Move({360, 300});
    b.Idle();
    testing_support::FailNextArrayAllocation();
    b.driver.Release({360, 300});
    ASSERT_EQ(b.scene.shell.reported.size(), 1u);
    EXPECT_EQ(b.Clone().GetState(), 1);
    ASSERT_EQ(b.Undoer().Count(), 1u);
    std::vector<Pixel> const after = b.Snapshot(area);
    ASSERT_FALSE(after == before);
    for (Pixel const& p : after) {
        ASSERT_EQ(p.a, 255) << "the stroke's coverage is folded back into the opaque image";
    }
    b.Undoer().Undo();
    EXPECT_TRUE(b.Snapshot(area) == before);
    b.Undoer().Redo();
    EXPECT_TRUE(b.Snapshot(area) == after);
}

// A record that cannot undo the stroke: the stroke is drawn back out of the
// image, nothing reaches the history, and the failure is passed on.
TEST(CloneStroke, AStrokeWhoseRecordCannotUndoItIsTakenBackAndNotPosted)
{
    struct Spoiling : CloneBrushModeManager {
        using CloneBrushModeManager::CloneBrushModeManager;
        // The same tiles in an image one row taller than the working image.
        void SpoilRecord()
        {
            std::unique_ptr<ImageReference<TiledImage>>& record = StrokeRecord();
            Point<int> const size = record->Size();
            auto other = std::make_unique<ImageReference<TiledImage>>(*record, Point<int>(size.x, size.y + 1), false);
            other->RecordArea(*record, *record);
            record = std::move(other);
        }
    };
    BrushScene b;
    b.InstallImage(false, {200, 200, 200, 255});
    b.Fill(Rect<int>(100, 100, 150, 400), {160, 60, 60, 255});
    Spoiling manager(&b.scene.document);
    manager.Init();
    manager.CreateNewSelection(*[&] {
        b.SetSource({180, 300});
        return b.Clone().GetSelection();
    }());
    Rect<int> const area(260, 260, 140, 80);
    std::vector<Pixel> const before = b.Snapshot(area);
    Point<double> start;
    Transform(Point<double>(300, 300), start, b.square->DataToSurfaceXForm(b.square));
    ASSERT_TRUE(manager.EnterBrushing(b.square, start, false));
    ASSERT_TRUE(manager.ContinueBrushing(b.square, start + Point<double>(1, 0), true));
    ASSERT_FALSE(b.Snapshot(area) == before);
    manager.SpoilRecord();
    EXPECT_THROW(manager.ExitBrushing(), std::logic_error);
    EXPECT_EQ(manager.GetState(), 1);
    EXPECT_TRUE(b.Snapshot(area) == before);
    EXPECT_EQ(b.Undoer().Count(), 0u);
}

} // namespace

class CloneStrokeDabImages : public ::testing::TestWithParam<bool> {};

// Each dab may start from the last dab's image, cleared, instead of a new
// one: a stroke over tile seams and the fold, healed at the end, leaves the
// very pixels it leaves when every dab starts from a new image. The moves are
// closer than the dab spacing, so every dab is a move's own.
TEST_P(CloneStrokeDabImages, ReusedDabImagesLeaveTheSamePixelsAsNewOnes)
{
    std::vector<std::vector<Pixel>> results;
    for (bool fresh : {false, true}) {
        BrushScene b;
        bool const sixteen = GetParam();
        b.InstallImage(sixteen, {0, 0, 0, 255});
        int const unit = sixteen ? 128 : 1;
        for (int y = kFoldArea.y; y < kFoldArea.Bottom(); ++y) {
            for (int x = kFoldArea.x; x < kFoldArea.Right(); ++x) {
                b.Set(x, y,
                      Pixel{static_cast<std::uint16_t>((x * 7 % 256) * unit),
                            static_cast<std::uint16_t>((y * 3 % 256) * unit),
                            static_cast<std::uint16_t>(((x + y) % 256) * unit),
                            static_cast<std::uint16_t>(255 * unit)});
            }
        }
        b.Clone().SetBrushWidth(40);
        b.Clone().SetHardness(30);
        b.Clone().SetOpacity(80);
        b.Clone().SetBlending(2);
        b.SetSource({920, 470});
        Point<double> const from(1005, 490), to(1130, 560);
        int const moves = 48;
        b.driver.Move(from);
        b.driver.Press(from);
        for (int i = 1; i <= moves; ++i) {
            if (fresh) {
                BrushDeed::ReleaseSpareDabImage();
            }
            b.driver.Move(from + (to - from) * (double(i) / moves));
        }
        b.Idle();
        b.driver.Release(to);
        results.push_back(b.Snapshot(kFoldArea));
    }
    EXPECT_TRUE(results[0] == results[1]);
}

INSTANTIATE_TEST_SUITE_P(Depths, CloneStrokeDabImages, ::testing::Values(false, true),
                         [](auto const& info) { return info.param ? "Sixteen" : "Eight"; });

namespace {

// The resampling step on its own.
struct ResampleProbe : BrushDeed {
    using BrushDeed::ResampleCovered;
};

} // namespace

// Covered pixels in patches and a ring, over flat runs of colour (where a
// bicubic sum sits on a whole number and the least change of position shows)
// and fine texture: resampled row by row, they come out exactly as one warp
// over the whole rectangle gives them, the uncovered pixels untouched.
TEST(BrushDeed, ResamplingTheCoveredRowsEqualsOneWarpOverTheArea)
{
    Point<int> const size(700, 600);
    auto source = std::make_unique<TiledImage<ImagePixel>>(size, true);
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            bool const flat = (x / 64 + y / 64) % 2 == 0;
            source->Set(flat ? ImagePixel{90, 140, 200, 255}
                             : ImagePixel{std::uint8_t(x * 3), std::uint8_t((x ^ y) & 255), std::uint8_t(y), 255},
                        x, y);
        }
    }
    ImageReference<TiledImage> const from(std::move(source), nullptr);
    Rect<int> const area(180, 150, 330, 290);
    auto covered = [&](int x, int y) {
        double const dx = x - 345.5, dy = y - 295.5, d = std::sqrt(dx * dx + dy * dy);
        return (d > 60 && d < 140 && x > 300) || ((x / 9 + y / 13) % 7 == 0 && y < 200);
    };
    auto scratch = [&] {
        auto image = std::make_unique<TiledImage<ImagePixel>>(size, false);
        image->CreateArea(area);
        for (int y = area.y; y < area.Bottom(); ++y) {
            for (int x = area.x; x < area.Right(); ++x) {
                image->Set(ImagePixel{1, 2, 3, std::uint8_t(covered(x, y) ? 40 + (x + y) % 200 : 0)}, x, y);
            }
        }
        return std::make_unique<ImageReference<TiledImage>>(std::move(image), nullptr);
    };
    TransformMatrix const toSource(1.27, 0.013, -40.25, -0.009, 1.31, -60.5, 0.00011, -0.00007, 1.02);
    for (ImageFilterType filter : {kBilinearFilter, kBicubicFilter}) {
        SCOPED_TRACE(filter);
        auto banded = scratch();
        auto whole = scratch();
        ResampleProbe::ResampleCovered(from, *banded, area, toSource, filter, nullptr);
        IUTransformArea(from, *whole, area, toSource, filter, true, false, nullptr);
        int changed = 0;
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                ASSERT_EQ(banded->Get8()->Get(x, y), whole->Get8()->Get(x, y)) << x << ", " << y;
                changed += covered(x, y) && x >= area.x && x < area.Right() && y >= area.y && y < area.Bottom();
            }
        }
        EXPECT_GT(changed, 10000);
    }
}
