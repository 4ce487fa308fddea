/*
 * Checks how a MultiSurfaceImageDeed walks the pairs of source and destination pieces, shares out
 * progress, undoes, redoes and blends. PairRecorder is the operation under the walk: for each pair
 * it notes the selection as it stands at that moment and paints a flat colour, so that the
 * resulting pixels can be predicted. Posting the deed to the MultiUndoer runs the setup, one call
 * per pair and the completion, after which the tests read the recorded lists. The fixture repeats
 * every test on an 8-bit and a 16-bit image.
 */
#include "core/editing/MultiSurfaceImageDeed.h"

#include "core/editing/SurfaceSelection.h"
#include "core/images/TiledImage.h"
#include "core/model/LineGeometry.h"
#include "core/model/MultiUndoer.h"
#include "core/model/PolygonGeometry.h"
#include "core/model/Rounding.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceBox.h"
#include "support/DuplicateScene.h"
#include "support/ProgressRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace Tavolin;
using support::DuplicateScene;

// What one pair saw of the selection when it was rendered.
struct Pair {
    Surface* source;
    Surface* destination;
    Point<double> scale;
    double rotation;
    double pieceShare;
    Box<double> sourceBounds;
    std::list<Point<double>> outline;
};

// Paints each pair's outline bounds in a colour of its own, at the alpha
// given, and records what it saw and how far the root progress got.
class PairRecorder : public MultiSurfaceImageDeed {
public:
    PairRecorder(Document& document, SurfaceSelection const& selection, bool cloneBlend, std::uint8_t alpha,
                 double completion)
        : MultiSurfaceImageDeed(document, selection, document.GetDocumentData()->GetSourceImage()->GetImage(),
                                cloneBlend),
          alpha_(alpha), completion_(completion)
    {}

    void SetupImageOperation() override { ++setups; }
    void DoImageOperationOnSurface(Box<double> sourceBounds, std::list<Point<double>> outline) override
    {
        SurfaceSelection const& s = GetSelection();
        pairs.push_back({s.GetSourceSurface(), s.GetDestSurface(), s.GetDestScale(), s.GetDestRotation(),
                         GetPieceShare(), sourceBounds, outline});
        // The progress pointer is null when none is shown; nothing is then added to reached.
        if (GetProgress() != nullptr) {
            // The inner progress takes only this pair's share of the root. Its scope closes before
            // the root is read below, so the recorded value is the one after the piece has ended.
            PlatformProgress piece(GetProgress(), GetPieceShare());
            piece.SetProgress(1);
        }
        if (GetProgress() != nullptr) {
            reached.push_back(GetProgress()->GetProgress());
        }
        Rect<int> const r = PaintRect(outline);
        GetWorkImage()->CreateArea(r);
        // The pair was appended above, so numbering starts at 1; a test that predicts the paint
        // has to pass the index plus one.
        ImagePixel const colour = Colour(pairs.size());
        for (int y = r.y; y < r.y + r.height; ++y) {
            for (int x = r.x; x < r.x + r.width; ++x) {
                if (auto* i8 = GetWorkImage()->Get8()) {
                    i8->Set(colour, x, y);
                } else {
                    // Takes 0 to 255 onto 0 to 32768, rounding down: 255 becomes 32768 and 100
                    // becomes 12850.
                    auto const wide = [](std::uint8_t v) { return static_cast<std::uint16_t>(v * 32768 / 255); };
                    GetWorkImage()->Get16()->Set(
                        ImagePixel16{wide(colour.b), wide(colour.g), wide(colour.r), wide(colour.a)}, x, y);
                }
            }
        }
        // The rectangle may be empty, when the outline lies outside the image.
        AddChangedArea(r);
    }
    // Uses up the share kept for the completion and adds one last value to reached, which
    // therefore holds one more entry than there are pairs.
    void CompleteImageOperation() override
    {
        ++completions;
        if (GetProgress() != nullptr) {
            PlatformProgress done(GetProgress(), GetCompletionShare());
            done.SetProgress(1);
            reached.push_back(GetProgress()->GetProgress());
        }
    }
    // Weighs the completion against the pairs: with 0.25, four pairs divide the remaining 0.75 and
    // get 0.1875 each.
    double CompleteImageOperationComplexity() const override { return completion_; }

    // The whole pixels of the outline's bounds, clipped to the image.
    static Rect<int> PaintRect(std::list<Point<double>> const& outline)
    {
        // The bounds start inside out, so the first point sets all four. An empty outline leaves
        // them so and ends up with zero width and height.
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (Point<double> const& p : outline) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        int const ix0 = std::max(RoundToInt(x0), 0);
        int const iy0 = std::max(RoundToInt(y0), 0);
        int const ix1 = std::min(RoundToInt(x1), DuplicateScene::kSize);
        int const iy1 = std::min(RoundToInt(y1), DuplicateScene::kSize);
        // Clipping an outline that lies wholly outside the image can put the end before the start,
        // so negative sizes are cut to zero.
        return Rect<int>(ix0, iy0, std::max(ix1 - ix0, 0), std::max(iy1 - iy0, 0));
    }
    ImagePixel Colour(std::size_t n) const
    {
        // The first two channels change with n, 40 and 170 for the first pair and 160 and 80 for
        // the fourth, so paint from different pairs can be told apart. The values fit a byte up to
        // n = 6.
        return ImagePixel{static_cast<std::uint8_t>(40 * n), static_cast<std::uint8_t>(200 - 30 * n), 90, alpha_};
    }

    int setups = 0;
    int completions = 0;
    std::vector<Pair> pairs;
    // Root progress after each pair and then after the completion, in call order.
    std::vector<double> reached;

private:
    std::uint8_t alpha_;
    double completion_;
};

// Every pixel of the working image, alpha included, on the 16-bit scale.
std::vector<std::uint64_t> Pixels(SourceImage const& image)
{
    // Row by row, with 16 bits per channel, blue at the top and alpha at the bottom. Values of an
    // 8-bit image are packed as they are, so only lists from images of the same depth can be
    // compared.
    std::vector<std::uint64_t> out;
    ImageReference<TiledImage> const& ref = *image.GetImage();
    for (int y = 0; y < DuplicateScene::kSize; ++y) {
        for (int x = 0; x < DuplicateScene::kSize; ++x) {
            if (ref.Get8() != nullptr) {
                ImagePixel const p = ref.Get8()->Get(x, y);
                out.push_back((std::uint64_t(p.b) << 48) | (std::uint64_t(p.g) << 32) | (std::uint64_t(p.r) << 16)
                              | p.a);
            } else {
                ImagePixel16 const p = ref.Get16()->Get(x, y);
                out.push_back((std::uint64_t(p.b) << 48) | (std::uint64_t(p.g) << 32) | (std::uint64_t(p.r) << 16)
                              | p.a);
            }
        }
    }
    return out;
}

// Corners 0, 1 and 3 follow each other around the outline, so three of them are enough to tell
// which way the quad turns.
bool Winding(Surface const* plane)
{
    Box<double> const b = plane->GetSurfaceBox().GetBox();
    return Clockwise(b.c0, b.c1, b.c3);
}

// The parameter picks the depth of the scene's image: true for 16 bits, false for 8.
class MultiSurfaceImageDeedTest : public ::testing::TestWithParam<bool> {
protected:
    MultiSurfaceImageDeedTest() : scene(GetParam()) {}

    // A floating selection on the wall at its own place that spills over the
    // fold onto the floor.
    SurfaceSelection AcrossTheFold()
    {
        Point<double> const e = DuplicateScene::Extent(*scene.wall);
        // The area runs from -0.15 to 0.15 of the wall's width, so half of it lies beyond the
        // edge.
        SurfaceSelection s(scene.Image(), scene.Image(), scene.wall, {-0.15 * e.x, 0.3 * e.y, 0.3 * e.x, 0.3 * e.y},
                           noClip, true, true);
        s.SetDestSurface(scene.wall);
        s.SetDestLocation(s.GetSourceSurfaceAreaPos());
        // Two different factors, so that exchanging the axes shows up in the recorded scale.
        Point<double> scale(1.25, 0.75);
        s.SetDestScale(scale);
        s.SetDestRotation(20);
        return s;
    }

    DuplicateScene scene;
    // Never assigned: the selections here are built with a null clipboard pointer.
    std::shared_ptr<PseudoClipboard> noClip;
};

TEST_P(MultiSurfaceImageDeedTest, EverySourcePieceMeetsEveryDestinationPieceAcrossTheFold)
{
    SurfaceSelection const s = AcrossTheFold();
    // The flag chooses the side: true lists the source pieces, false the destination pieces. Two
    // of each make the four pairs expected below.
    SurfaceSelection::MultiSurfaceInfoList const sources =
        s.GetMultiSurfaceInfoList(SurfaceSelection::kProxyCoordinates, true);
    SurfaceSelection::MultiSurfaceInfoList const destinations =
        s.GetMultiSurfaceInfoList(SurfaceSelection::kProxyCoordinates, false);
    ASSERT_EQ(sources.size(), 2u);
    ASSERT_EQ(destinations.size(), 2u);
    // The sign change of the rotation depends on the two planes winding in opposite ways, so that
    // is made sure of first.
    ASSERT_NE(Winding(scene.wall), Winding(scene.floor));

    auto deed = std::make_shared<PairRecorder>(scene.document, s, false, 255, 0.25);
    deed->SetPreview(false);
    scene.Data().GetMultiUndoer()->PostDeed(deed);

    EXPECT_EQ(deed->setups, 1);
    EXPECT_EQ(deed->completions, 1);
    ASSERT_EQ(deed->pairs.size(), 4u);
    // Source-major order. The floor lies one edge away from the wall: its
    // pieces are drawn with the scale's axes exchanged, and it winds the other
    // way, so with the rotation negated.
    std::size_t i = 0;
    for (SurfaceSelection::MultiSurfaceInfo const& src : sources) {
        // The source piece alone decides about the exchanged scale and negated rotation; both
        // destinations of one source see the same values.
        bool const crossed = src.surface != scene.wall;
        for (SurfaceSelection::MultiSurfaceInfo const& dst : destinations) {
            // The index moves on here, so the number in the failure messages counts pairs from 1.
            Pair const& p = deed->pairs[i++];
            EXPECT_EQ(p.source, src.surface) << i;
            EXPECT_EQ(p.destination, dst.surface) << i;
            EXPECT_EQ(p.scale, crossed ? Point<double>(0.75, 1.25) : Point<double>(1.25, 0.75)) << i;
            EXPECT_EQ(p.rotation, crossed ? -20.0 : 20.0) << i;
            EXPECT_EQ(p.sourceBounds, ConvertPolyToBox(src.outline)) << i;
            EXPECT_EQ(p.outline, dst.outline) << i;
        }
    }
    // The walk leaves the placement as it found it.
    EXPECT_EQ(deed->GetSelection().GetDestScale(), Point<double>(1.25, 0.75));
    EXPECT_EQ(deed->GetSelection().GetDestRotation(), 20.0);
}

// The shares must add up to exactly one. With a completion weight of 0.25 the root stands at
// 0.1875, 0.375, 0.5625 and 0.75 after the pairs and at 1 after the completion.
TEST_P(MultiSurfaceImageDeedTest, EachPairTakesItsShareSoThatProgressNeverPassesTheEnd)
{
    support::ProgressRecorder recorder;
    auto deed = std::make_shared<PairRecorder>(scene.document, AcrossTheFold(), false, 255, 0.25);
    // A deed still in progress shows none.
    EXPECT_FALSE(deed->ShowProgress());
    // The same deed shows progress once it is no longer a preview, so this has to come before
    // posting.
    deed->SetPreview(false);
    ASSERT_TRUE(deed->ShowProgress());
    scene.Data().GetMultiUndoer()->PostDeed(deed);

    ASSERT_EQ(deed->pairs.size(), 4u);
    std::vector<double> const expected = {0.1875, 0.375, 0.5625, 0.75, 1.0};
    ASSERT_EQ(deed->reached.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_NEAR(deed->reached[k], expected[k], 1e-12) << k;
    }
    for (Pair const& p : deed->pairs) {
        EXPECT_DOUBLE_EQ(p.pieceShare, 0.1875);
    }
    // Asserted because max_element on an empty list returns the end, which must not be
    // dereferenced.
    ASSERT_FALSE(recorder.shown.empty());
    EXPECT_LE(*std::max_element(recorder.shown.begin(), recorder.shown.end()), 1.0);
}

// Predicts the whole image from the recorded outlines, then goes through undo, redo and undo again
// and asks for identical pixels each time. Alpha 255 keeps the prediction simple, as no old colour
// shines through.
TEST_P(MultiSurfaceImageDeedTest, UndoAndRedoAreExactAndRedoDoesNotRenderAgain)
{
    std::vector<std::uint64_t> const before = Pixels(*scene.Image());
    auto deed = std::make_shared<PairRecorder>(scene.document, AcrossTheFold(), false, 255, 0);
    deed->SetPreview(false);
    MultiUndoer& history = *scene.Data().GetMultiUndoer();
    history.PostDeed(deed);

    // Opaque paint replaces the pixels: the later pair wins where two overlap.
    std::vector<std::uint64_t> expected = before;
    for (std::size_t n = 0; n < deed->pairs.size(); ++n) {
        Rect<int> const r = PairRecorder::PaintRect(deed->pairs[n].outline);
        ImagePixel const c = deed->Colour(n + 1);
        for (int y = r.y; y < r.y + r.height; ++y) {
            for (int x = r.x; x < r.x + r.width; ++x) {
                // Has to round down just as the recorder does when it paints, or the 16-bit run
                // would differ in the last digit.
                auto const ch = [&](std::uint8_t v) { return std::uint64_t(GetParam() ? v * 32768 / 255 : v); };
                expected[y * DuplicateScene::kSize + x] = (ch(c.b) << 48) | (ch(c.g) << 32) | (ch(c.r) << 16) | ch(c.a);
            }
        }
    }
    std::vector<std::uint64_t> const after = Pixels(*scene.Image());
    EXPECT_EQ(after, expected);
    // Rules out a pass in which nothing was painted, since the undo checks would then hold
    // trivially.
    EXPECT_NE(after, before);

    history.Undo();
    EXPECT_EQ(Pixels(*scene.Image()), before);
    history.Redo();
    EXPECT_EQ(Pixels(*scene.Image()), after);
    // Still four records after the redo: the pixels came back without another call to the
    // operation for each pair.
    EXPECT_EQ(deed->pairs.size(), 4u);
    history.Undo();
    EXPECT_EQ(Pixels(*scene.Image()), before);
}

// Paints at alpha 100 over the scene's pattern, once with each blend, and looks only at pixels
// whose own alpha is higher. The plain blend must change all of them, the clone blend none.
TEST_P(MultiSurfaceImageDeedTest, TheCloneBlendOnlyRaisesCoverage)
{
    struct Case {
        bool cloneBlend;
        bool coveredPixelChanges;
    };
    for (Case const c : {Case{false, true}, Case{true, false}}) {
        // A scene for each case, so that the second blend does not start from pixels the first one
        // painted.
        DuplicateScene fresh(GetParam());
        Point<double> const e = DuplicateScene::Extent(*fresh.wall);
        // Well inside the wall, from 0.3 to 0.6 of its extent both ways, so there is a single pair
        // and no overlap to account for.
        SurfaceSelection s(fresh.Image(), fresh.Image(), fresh.wall, {0.3 * e.x, 0.3 * e.y, 0.3 * e.x, 0.3 * e.y},
                           noClip, true, true);
        auto deed = std::make_shared<PairRecorder>(fresh.document, s, c.cloneBlend, 100, 0);
        deed->SetPreview(false);
        std::vector<std::uint64_t> const before = Pixels(*fresh.Image());
        fresh.Data().GetMultiUndoer()->PostDeed(deed);
        ASSERT_EQ(deed->pairs.size(), 1u);
        std::vector<std::uint64_t> const after = Pixels(*fresh.Image());
        Rect<int> const r = PairRecorder::PaintRect(deed->pairs[0].outline);
        // A pixel whose own alpha is above the paint's keeps it under the clone
        // blend; the plain blend mixes it.
        int changed = 0;
        int covered = 0;
        for (int y = r.y; y < r.y + r.height; ++y) {
            for (int x = r.x; x < r.x + r.width; ++x) {
                if (DuplicateScene::Pattern(x, y).a > 100) {
                    ++covered;
                    // The comparison counts as 1 when the pixel differs and 0 when it does not.
                    changed += after[y * DuplicateScene::kSize + x] != before[y * DuplicateScene::kSize + x];
                }
            }
        }
        // With no covered pixel, both equalities below would hold at once and tell the blends
        // apart no longer.
        ASSERT_GT(covered, 0);
        // The two checks together demand all or nothing: if only some of the covered pixels
        // changed, one of them fails for either blend.
        EXPECT_EQ(changed == covered, c.coveredPixelChanges) << c.cloneBlend;
        EXPECT_EQ(changed == 0, !c.coveredPixelChanges) << c.cloneBlend;
    }
}

// Runs every test of the fixture once per depth; the names returned here become the suffix that
// tells the two runs apart in the test report.
INSTANTIATE_TEST_SUITE_P(Depths, MultiSurfaceImageDeedTest, ::testing::Values(false, true),
                         [](::testing::TestParamInfo<bool> const& info) {
                             return info.param ? std::string("SixteenBit") : std::string("EightBit");
                         });

} // namespace
