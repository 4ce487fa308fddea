/*
 * Checks how a duplicate step builds its matte, replays its result and reports its cost, mostly by
 * driving the scene's MarqueeModeManager. Lift installs a plain selection and turns it into a
 * floating duplicate; the tests then drag it with SetupTrackerBegin, ModifyDuplicate and
 * SetupTrackerEnd, in that order. Results are read back from the image pixels, the undo history
 * and the cached matte. That matte comes from a static getter and belongs to no single step, so a
 * test lifts before it reads one.
 */
#include "core/editing/DuplicateSurfaceAreaDeed.h"

#include "core/editing/MarqueeModeManager.h"
#include "core/editing/SurfaceSelection.h"
#include "core/images/IUFeatherAlpha.h"
#include "core/images/TiledImage.h"
#include "core/model/MultiUndoer.h"
#include "support/DuplicateModel.h"
#include "support/DuplicateScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace Tavolin;
using support::DuplicateScene;

// Flattens the matte row by row so that two mattes can be compared with one equality. The size is
// not part of the result: a 6 by 4 and a 4 by 6 matte of one value give the same 24 numbers.
std::vector<int> Values(TiledImage<MattePixel> const& m)
{
    std::vector<int> out;
    for (int y = 0; y < m.Size().y; ++y) {
        for (int x = 0; x < m.Size().x; ++x) {
            out.push_back(m.Get(x, y));
        }
    }
    return out;
}

// The matte an independent fill gives: the value feathered over the distance.
std::vector<int> Feathered(Point<int> size, unsigned char value, double distance)
{
    TiledImage<MattePixel> m(size, true);
    IUFeatherAlpha(m, Rect<int>(0, 0, size.x, size.y), value, distance);
    return Values(m);
}

class DuplicateSurfaceAreaDeedTest : public ::testing::Test {
protected:
    // Takes the rectangle as fractions of the front plane's extent, so 0.3 for x starts it at 30
    // percent of the width. The source is a parameter because the host clipboard test selects from
    // an image of its own.
    SurfaceSelection Plain(SourceImage* source, double x, double y, double w, double h)
    {
        Point<double> const e = DuplicateScene::Extent(*scene.front);
        return SurfaceSelection(source, scene.Image(), scene.front, {e.x * x, e.y * y, e.x * w, e.y * h}, noClip, false,
                                true);
    }
    // A failed assertion in here returns from this helper only; the calling test runs on. State 2
    // means that a duplicate is floating.
    void Lift(double x, double y, double w, double h)
    {
        ASSERT_TRUE(marquee.CreateNewSelection(Plain(scene.Image(), x, y, w, h), true));
        marquee.CreateDuplicate(false, false);
        ASSERT_EQ(marquee.GetState(), 2);
    }
    static TiledImage<MattePixel> const& Matte()
    {
        TiledImage<MattePixel> const* m = DuplicateSurfaceAreaDeed::GetCachedSquareAreaMatte();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    std::vector<ImagePixel> Pixels() { return support::ReadPixels(*scene.Image()->GetImage()->Get8()); }

    DuplicateScene scene;
    // Both references are bound through scene, so scene has to stay declared ahead of them.
    MarqueeModeManager& marquee = scene.Marquee();
    MultiUndoer& history = *scene.Data().GetMultiUndoer();
    std::shared_ptr<PseudoClipboard> noClip;
};

TEST_F(DuplicateSurfaceAreaDeedTest, TheAreaMatteCarriesTheOpacity)
{
    struct Case {
        int opacity;
        int value;
    };
    // Without feathering the matte has one value throughout, which the comparison with a constant
    // vector relies on.
    marquee.SetFeatherWidth(0, false);
    Lift(0.3, 0.3, 0.3, 0.2);
    // The opacity scales 255 and the fraction is cut off, not rounded: 50 percent of 255 is 127.5
    // and gives 127, 1 percent is 2.55 and gives 2.
    for (Case const c : {Case{100, 255}, Case{50, 127}, Case{1, 2}}) {
        marquee.SetOpacity(c.opacity, true);
        std::vector<int> const values = Values(Matte());
        // An empty matte would equal the empty expected vector and pass unnoticed.
        ASSERT_FALSE(values.empty());
        EXPECT_EQ(values, std::vector<int>(values.size(), c.value)) << c.opacity;
    }
}

TEST_F(DuplicateSurfaceAreaDeedTest, ADragOnHalfSizeProxiesFeathersOverHalfTheDistance)
{
    marquee.SetFeatherWidth(10, false);
    Lift(0.1, 0.1, 0.7, 0.7);
    Point<int> const full = Matte().Size();
    EXPECT_EQ(Values(Matte()), Feathered(full, 255, 10));

    // The scale of 0.5 switches the image to a proxy, and the feather width shrinks with it: 10 *
    // 0.5 = 5.
    marquee.SetupTrackerBegin(DuplicateSurfaceAreaDeed::kMove, 0.5);
    ASSERT_TRUE(scene.Image()->HasProxy());
    Point<int> const half = Matte().Size();
    EXPECT_LT(half.x, full.x);
    EXPECT_EQ(Values(Matte()), Feathered(half, 255, 5));
    // Shows that the two distances can be told apart at this size, so the match with 5 means
    // something.
    EXPECT_NE(Values(Matte()), Feathered(half, 255, 10));

    // Ending the drag is enough to return to full size; no ModifyDuplicate is needed in between.
    marquee.SetupTrackerEnd(DuplicateSurfaceAreaDeed::kMove);
    EXPECT_FALSE(scene.Image()->HasProxy());
    EXPECT_EQ(Values(Matte()), Feathered(full, 255, 10));
}

TEST_F(DuplicateSurfaceAreaDeedTest, TheHostClipIsNeverFeatheredAndKeepsItsTransparency)
{
    marquee.SetFeatherWidth(10, false);
    Lift(0.2, 0.2, 0.5, 0.5);
    Point<int> const size = Matte().Size();
    // Leaves a feathered matte of exactly this size in the cache, which the later duplicate must
    // not pick up.
    ASSERT_EQ(Values(Matte()), Feathered(size, 255, 10));

    // The host's clipboard image: the pattern, transparent in its left half.
    Point<int> const imageSize(DuplicateScene::kSize, DuplicateScene::kSize);
    auto tiled = std::make_unique<TiledImage<ImagePixel>>(imageSize, true);
    for (int y = 0; y < DuplicateScene::kSize; ++y) {
        for (int x = 0; x < DuplicateScene::kSize; ++x) {
            ImagePixel p = DuplicateScene::Pattern(x, y);
            p.a = x < 32 ? 0 : 255;
            tiled->Set(p, x, y);
        }
    }
    SourceImage host(std::make_unique<ImageReference<TiledImage>>(std::move(tiled), nullptr), L"clip");
    host.SetHostClipboard(true);
    // Takes the lifted duplicate back, so that the pixels read next are the picture without any
    // duplicate.
    history.Undo();
    std::vector<ImagePixel> const before = Pixels();
    SurfaceSelection const plain = Plain(&host, 0.2, 0.2, 0.5, 0.5);
    ASSERT_TRUE(marquee.CreateNewSelection(plain, false));
    SurfaceSelection floating = *marquee.GetSelection();
    // A plain selection has no destination plane. Setting one, with the source position as
    // destination, makes it a duplicate that floats in place.
    floating.SetDestSurface(scene.front);
    floating.SetDestLocation(floating.GetSourceSurfaceAreaPos());
    marquee.RecordLastSelection();
    // This overload takes a finished selection and is followed by CommitDuplicate, unlike the call
    // in Lift.
    marquee.CreateDuplicate(DuplicateSurfaceAreaDeed::kDuplicate, floating, kBicubicFilter);
    marquee.CommitDuplicate();

    // Same size, opacity and width as the cached matte, yet made afresh.
    ASSERT_EQ(Matte().Size(), size);
    // The feather width is still 10, yet the expected distance is 0.
    EXPECT_EQ(Values(Matte()), Feathered(size, 255, 0));
    std::vector<ImagePixel> const after = Pixels();
    int kept = 0;
    int taken = 0;
    Box<double> const quad = floating.GetDestDataArea(SurfaceSelection::kDataCoordinates);
    // The inset of two pixels keeps the loops off the border of the area. Taking c0 and c3 as
    // opposite corners works because the area is not rotated.
    for (int y = static_cast<int>(quad.c0.y) + 2; y < static_cast<int>(quad.c3.y) - 2; ++y) {
        for (int x = static_cast<int>(quad.c0.x) + 2; x < static_cast<int>(quad.c3.x) - 2; ++x) {
            std::size_t const i = static_cast<std::size_t>(y) * DuplicateScene::kSize + x;
            // Columns 31 and 32 are counted on neither side: the bicubic filter mixes the
            // transparent and the opaque half there.
            if (x < 31) {
                kept += after[i] == before[i];
            } else if (x > 32) {
                taken += after[i].a == 255;
            }
        }
    }
    // Makes sure that the loops really visited pixels on both sides; the exact comparison below
    // would also pass over an empty range.
    EXPECT_GT(kept, 50);
    EXPECT_GT(taken, 50);
    for (int y = static_cast<int>(quad.c0.y) + 2; y < static_cast<int>(quad.c3.y) - 2; ++y) {
        for (int x = static_cast<int>(quad.c0.x) + 2; x < 31; ++x) {
            std::size_t const i = static_cast<std::size_t>(y) * DuplicateScene::kSize + x;
            ASSERT_EQ(after[i], before[i]) << x << "," << y;
        }
    }
}

TEST_F(DuplicateSurfaceAreaDeedTest, AChangeOfHealModeAloneReusesTheMatte)
{
    marquee.SetOpacity(80, false);
    Lift(0.1, 0.3, 0.3, 0.2);
    // Away from its source the healing has something to match.
    marquee.SetupTrackerBegin(DuplicateSurfaceAreaDeed::kMove, 1);
    SurfaceSelection moved = *marquee.GetSelection();
    moved.SetDestLocation(moved.GetDestLocation() + Point<double>(0.9, 0.2));
    marquee.ModifyDuplicate(DuplicateSurfaceAreaDeed::kMove, moved, kNearestFilter);
    marquee.SetupTrackerEnd(DuplicateSurfaceAreaDeed::kMove);
    // Keeps the address, not the values, since the check is that the very same matte object is
    // still in use.
    TiledImage<MattePixel> const* const matte = &Matte();
    std::vector<ImagePixel> const unhealed = Pixels();
    marquee.SetAdjustLighting(1);
    EXPECT_EQ(&Matte(), matte);
    EXPECT_EQ(marquee.GetSelection()->GetAdjustLighting(), 1);
    // The lift, the move and the change of heal mode are one step each.
    EXPECT_EQ(history.Count(), 3u);
    EXPECT_NE(Pixels(), unhealed);
    history.Undo();
    EXPECT_EQ(Pixels(), unhealed);
}

TEST_F(DuplicateSurfaceAreaDeedTest, ACommittedStepReplaysItsResultWithoutResampling)
{
    Lift(0.3, 0.3, 0.3, 0.2);
    std::vector<ImagePixel> const lifted = Pixels();
    // Spoil the snapshot the duplicate reads from: a new resampling would show it.
    SourceImage* const snapshot = marquee.GetSelection()->GetSourceImage();
    // The duplicate has to read from a separate copy. If it were the scene's own image, the
    // overwriting below would destroy the picture under test.
    ASSERT_NE(snapshot, scene.Image());
    TiledImage<ImagePixel>& pixels = *snapshot->GetImage()->Get8();
    for (int y = 0; y < DuplicateScene::kSize; ++y) {
        for (int x = 0; x < DuplicateScene::kSize; ++x) {
            pixels.Set(ImagePixel{1, 2, 3, 4}, x, y);
        }
    }
    history.Undo();
    history.Redo();
    EXPECT_EQ(Pixels(), lifted);
}

TEST_F(DuplicateSurfaceAreaDeedTest, UndoAndRedoHandBackTheLastCreatedSelection)
{
    marquee.SetFeatherWidth(0, false);
    Lift(0.1, 0.3, 0.15, 0.2);
    Point<double> const source = marquee.GetSelection()->GetDestLocation();
    Point<double> const step(0.3, 0);
    marquee.SetupTrackerBegin(DuplicateSurfaceAreaDeed::kMove, 1);
    SurfaceSelection moved = *marquee.GetSelection();
    moved.SetDestLocation(source + step);
    marquee.ModifyDuplicate(DuplicateSurfaceAreaDeed::kMove, moved, kNearestFilter);
    marquee.SetupTrackerEnd(DuplicateSurfaceAreaDeed::kMove);
    // Moving the duplicate does not touch the last created selection, which still lies at the
    // source.
    ASSERT_EQ(marquee.GetLastCreateDuplicateSelection()->GetDestLocation(), source);

    // The offset is the way from the last created selection to the current one, here step, so the
    // new duplicate lands at source + step * 2.
    marquee.RepeatLastDupAndMove();
    ASSERT_EQ(history.Count(), 3u);
    // The repeat continues from the moved duplicate.
    EXPECT_EQ(marquee.GetLastCreateDuplicateSelection()->GetDestLocation(), source + step);

    // Undone, the repeat gives back what the manager had when it was made.
    history.Undo();
    EXPECT_EQ(marquee.GetLastCreateDuplicateSelection()->GetDestLocation(), source);
    // Redone, a creation sets it to the selection it was made from.
    history.Redo();
    EXPECT_EQ(marquee.GetLastCreateDuplicateSelection()->GetDestLocation(), source + step);
    // A move's redo leaves it alone.
    history.Undo();
    // The second undo takes back the move as well, so the next redo replays a move and not a
    // creation.
    history.Undo();
    SurfaceSelection marker = *marquee.GetSelection();
    marker.SetDestLocation(Point<double>(1, 1));
    marquee.SetLastCreateDuplicateSelection(marker);
    history.Redo();
    EXPECT_EQ(marquee.GetLastCreateDuplicateSelection()->GetDestLocation(), Point<double>(1, 1));
}

TEST_F(DuplicateSurfaceAreaDeedTest, OnlyFinalQualityShowsProgressAndHeals)
{
    struct Case {
        ImageFilterType filter;
        int heal;
        double share;
        bool progress;
    };
    // Progress depends on the filter alone, while the share also needs a heal mode: bicubic
    // without healing shows progress but has a share of 0.
    Case const cases[] = {
        {kNearestFilter, 2, 0, false},  {kBilinearFilter, 1, 0, false}, {kBicubicFilter, 0, 0, true},
        {kBicubicFilter, 1, 0.5, true}, {kBicubicFilter, 2, 0.7, true},
    };
    for (Case const& c : cases) {
        SurfaceSelection s = Plain(scene.Image(), 0.3, 0.3, 0.2, 0.2);
        s.SetAdjustLighting(c.heal);
        // The deed is only built and asked here; it is neither run nor posted to the history.
        DuplicateSurfaceAreaDeed const deed(DuplicateSurfaceAreaDeed::kMove, scene.document, s,
                                            scene.Image()->GetImage(), nullptr, c.filter);
        EXPECT_EQ(deed.CompleteImageOperationComplexity(), c.share) << c.filter << " " << c.heal;
        EXPECT_EQ(deed.ShowProgress(), c.progress) << c.filter << " " << c.heal;
    }
}

} // namespace
