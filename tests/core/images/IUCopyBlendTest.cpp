/*
 * Checks clipping, copying and the alpha-driven blends on small images with hand-worked results,
 * and then sweeps 8-bit coverages against rules written out in the tests. Plain, tiled and matte
 * images, both depths and the reference overloads are mixed, because the operations have to agree
 * across them. Absent tiles get cases of their own: they read as transparent, and writing does not
 * create them. The arithmetic truncates throughout, so the expected numbers are exact and allow no
 * rounding to nearest.
 */
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "core/images/IUBlend.h"
#include "core/images/IUClearIfAlreadySet.h"
#include "core/images/IUClipRects.h"
#include "core/images/IUCloneBlend.h"
#include "core/images/IUCopy.h"

using namespace Tavolin;

namespace {

using Tiled8 = TiledImage<ImagePixel>;
using Tiled16 = TiledImage<ImagePixel16>;

// Takes the channels in storage order, blue first, and narrows ints so that the tests can pass
// computed values.
ImagePixel Px(int b, int g, int r, int a)
{
    return ImagePixel{std::uint8_t(b), std::uint8_t(g), std::uint8_t(r), std::uint8_t(a)};
}

using testing_support::Filled;

} // namespace

TEST(IUClipRects, KeepsTheOffsetBetweenTheAreas)
{
    struct Case {
        char const* name;
        Rect<int> sourceBounds, destinationBounds, source, destination;
        Rect<int> wantSource, wantDestination;
    };
    // In the first case 5 columns are lost on the left, so the source starts at 15 instead of 10
    // and both widths drop to 15. In the second the top loses 4 rows and the left 3 columns; then
    // the source has 30 - 23 = 7 columns left and the destination 40 - 34 = 6 rows, which gives 7
    // x 6 for both.
    std::vector<Case> const cases = {
        {"destination hangs 5 columns over the left edge",
         {0, 0, 50, 50},
         {0, 0, 50, 50},
         {10, 10, 20, 20},
         {-5, 10, 20, 20},
         {15, 10, 15, 20},
         {0, 10, 15, 20}},
        {"both clipped, on different sides",
         {0, 0, 30, 30},
         {0, 0, 40, 40},
         {20, -4, 20, 20},
         {-3, 30, 20, 20},
         {23, 0, 7, 6},
         {0, 34, 7, 6}},
        {"different sizes, nothing to clip: the smaller size",
         {0, 0, 100, 100},
         {0, 0, 100, 100},
         {0, 0, 30, 20},
         {50, 50, 10, 40},
         {0, 0, 10, 20},
         {50, 50, 10, 20}},
        {"only the source clipped at the top: the destination moves down",
         {0, 0, 20, 20},
         {0, 0, 100, 100},
         {5, -6, 10, 10},
         {40, 40, 10, 10},
         {5, 0, 10, 4},
         {40, 46, 10, 4}},
        {"wholly outside", {0, 0, 20, 20}, {0, 0, 20, 20}, {25, 0, 5, 5}, {0, 0, 5, 5}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"empty", {0, 0, 20, 20}, {0, 0, 20, 20}, {3, 3, 0, 5}, {0, 0, 5, 5}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"extreme coordinates do not overflow",
         {0, 0, 20, 20},
         {0, 0, 20, 20},
         {2147483600, 0, 100, 5},
         {-2147483600, 0, 100, 5},
         {0, 0, 0, 0},
         {0, 0, 0, 0}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // The rectangles are clipped in place, so the case's own values are kept for the offset
        // check.
        Rect<int> s = c.source, d = c.destination;
        IUClipRects(c.sourceBounds, c.destinationBounds, s, d);
        EXPECT_EQ(s, c.wantSource);
        EXPECT_EQ(d, c.wantDestination);
        // An empty result is set to zeros on both sides and no longer carries the offset, so the
        // check applies to non-empty results only.
        if (s.width > 0) {
            EXPECT_EQ(d.x - s.x, c.destination.x - c.source.x);
            EXPECT_EQ(d.y - s.y, c.destination.y - c.source.y);
        }
    }
}

TEST(IUCopy, ModesOnColourPixels)
{
    // The two pixels differ in every channel, so the result shows where each channel came from.
    ImagePixel const src = Px(10, 20, 30, 40), dst = Px(1, 2, 3, 4);
    struct Case {
        int mode;
        ImagePixel sourcePixel;
        ImagePixel want;
    };
    // Mode 0 copies the whole pixel, 1 the colour, 2 the alpha, and 3 the colour with an opaque
    // alpha. Modes 4 and 5 act like 3 and 0 but skip source pixels with alpha 0. The numbers 7 and
    // -1 name no mode and leave the destination alone.
    std::vector<Case> const cases = {
        {0, src, src},
        {1, src, Px(10, 20, 30, 4)},
        {2, src, Px(1, 2, 3, 40)},
        {3, src, Px(10, 20, 30, 255)},
        {4, src, Px(10, 20, 30, 255)},
        {4, Px(10, 20, 30, 0), dst},
        {5, src, src},
        {5, Px(10, 20, 30, 0), dst},
        {7, src, dst},
        {-1, src, dst},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " source alpha " << int(c.sourcePixel.a));
        Image<ImagePixel> source(Point<int>(4, 3), false);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                source.Set(c.sourcePixel, x, y);
        auto destination = Filled(Point<int>(6, 6), dst);
        // The copy lands on columns 2 to 5 and rows 2 to 4. The checks take its first and last
        // pixel, then one pixel just left of it and one just below.
        IUCopy(source, *destination, Rect<int>(0, 0, 4, 3), Rect<int>(2, 2, 4, 3), c.mode);
        EXPECT_EQ(destination->Get(2, 2), c.want);
        EXPECT_EQ(destination->Get(5, 4), c.want);
        EXPECT_EQ(destination->Get(1, 2), dst);
        EXPECT_EQ(destination->Get(2, 5), dst);
    }
}

TEST(IUCopy, AbsentTilesOnEitherSide)
{
    // Source tile (0, 0) absent: reads as white with alpha 0.
    Tiled8 source(Point<int>(300, 10), false);
    source.CreateArea(Rect<int>(256, 0, 1, 1));
    source.Set(Px(9, 9, 9, 9), 256, 0);
    struct Case {
        int mode;
        ImagePixel fromAbsent, fromPresent;
    };
    // Modes 0 and 3 carry the white of the absent tile over, and 3 even makes it opaque. Modes 4
    // and 5 see alpha 0 and keep the destination's pixel.
    for (Case c : {Case{0, Px(255, 255, 255, 0), Px(9, 9, 9, 9)}, Case{3, Px(255, 255, 255, 255), Px(9, 9, 9, 255)},
                   Case{4, Px(5, 5, 5, 5), Px(9, 9, 9, 255)}, Case{5, Px(5, 5, 5, 5), Px(9, 9, 9, 9)}}) {
        SCOPED_TRACE(c.mode);
        auto destination = Filled(Point<int>(10, 10), Px(5, 5, 5, 5));
        // The source area starts at column 250, so destination columns 0 to 5 come from the absent
        // tile and column 6 is source column 256, the first of the present one.
        IUCopy(source, *destination, Rect<int>(250, 0, 10, 10), Rect<int>(0, 0, 10, 10), c.mode);
        EXPECT_EQ(destination->Get(0, 0), c.fromAbsent);
        EXPECT_EQ(destination->Get(6, 0), c.fromPresent);
    }
    // Nothing lands in an absent destination tile, and it stays absent.
    Tiled8 sparse(Point<int>(300, 10), false);
    sparse.CreateArea(Rect<int>(256, 0, 1, 1));
    auto full = Filled(Point<int>(300, 10), Px(1, 2, 3, 4));
    IUCopy(*full, sparse, full->Bounds(), sparse.Bounds(), 0);
    EXPECT_EQ(sparse.GetTile(0, 0), nullptr);
    EXPECT_EQ(sparse.Get(256, 0), Px(1, 2, 3, 4));
}

TEST(IUCopy, MattesCopyTheirOneByte)
{
    struct Case {
        int mode;
        MattePixel fromZero, fromValue; // results where the source byte is 0 and 77
    };
    // The single byte of a matte acts as its alpha. Mode 1, which copies colour without alpha,
    // therefore changes nothing, and mode 3 writes 255 whatever the source holds. Mode 4 writes
    // 255 and mode 5 the byte itself, both just where the source is not 0.
    for (Case c : {Case{0, 0, 77}, Case{1, 9, 9}, Case{2, 0, 77}, Case{3, 255, 255}, Case{4, 9, 255}, Case{5, 9, 77}}) {
        SCOPED_TRACE(c.mode);
        Image<MattePixel> source(Point<int>(2, 1), true);
        source.Set(77, 1, 0);
        TiledImage<MattePixel> destination(Point<int>(2, 1), true);
        destination.Set(9, 0, 0);
        destination.Set(9, 1, 0);
        IUCopy(source, destination, source.Bounds(), destination.Bounds(), c.mode);
        EXPECT_EQ(destination.Get(0, 0), c.fromZero);
        EXPECT_EQ(destination.Get(1, 0), c.fromValue);
    }
}

TEST(IUCopy, ConvertsBetweenDepthsChannelByChannel)
{
    auto eight = Filled(Point<int>(3, 3), Px(128, 255, 0, 128));
    auto sixteen = Filled(Point<int>(3, 3), ImagePixel16{});
    IUCopy(*eight, *sixteen, eight->Bounds(), sixteen->Bounds(), 0);
    EXPECT_EQ(sixteen->Get(1, 1), (ImagePixel16{16448, 32768, 0, 16448}));
    auto back = Filled(Point<int>(3, 3), Px(0, 0, 0, 0));
    IUCopy(*sixteen, *back, sixteen->Bounds(), back->Bounds(), 0);
    // The way back loses one step: 128 became 16448, and 16448 * 255 / 32768 = 127.998 truncates
    // to 127. The end values 0 and 255 survive.
    EXPECT_EQ(back->Get(1, 1), Px(127, 255, 0, 127));
    // Mode 4 tests the source alpha in the source's scale and writes the
    // destination's opaque value.
    auto faint = Filled(Point<int>(1, 1), ImagePixel16{100, 100, 100, 1});
    IUCopy(*faint, *back, faint->Bounds(), back->Bounds(), 4);
    EXPECT_EQ(back->Get(0, 0), Px(0, 0, 0, 255));

    // The reference dispatch picks the same members; an empty side does nothing.
    ImageReference<TiledImage> from(Filled(Point<int>(2, 2), Px(128, 128, 128, 255)), nullptr);
    ImageReference<TiledImage> to(nullptr, Filled(Point<int>(2, 2), ImagePixel16{}));
    IUCopy(from, to, from.Bounds(), to.Bounds(), 0);
    EXPECT_EQ(to.Get16()->Get(1, 1), (ImagePixel16{16448, 16448, 16448, 32768}));
    ImageReference<TiledImage> empty(kReferenceEmpty, Point<int>(2, 2));
    IUCopy(empty, to, to.Bounds(), to.Bounds(), 0);
    EXPECT_EQ(to.Get16()->Get(1, 1), (ImagePixel16{16448, 16448, 16448, 32768}));
}

TEST(IUBlend, MixesBySourceAlpha)
{
    struct Case {
        ImagePixel source, destination, want;
    };
    // The destination's alpha has no part in the colour weight: white at alpha 128 over
    // transparent black gives 128, not 255. Alpha accumulates separately, so 128 over 255 stays
    // 255. Source alpha 0 leaves the destination as it is and 255 replaces it.
    std::vector<Case> const cases = {
        {Px(255, 255, 255, 128), Px(0, 0, 0, 0), Px(128, 128, 128, 128)},
        {Px(255, 0, 255, 128), Px(0, 0, 0, 255), Px(128, 0, 128, 255)},
        {Px(9, 9, 9, 0), Px(1, 2, 3, 4), Px(1, 2, 3, 4)},
        {Px(9, 8, 7, 255), Px(1, 2, 3, 4), Px(9, 8, 7, 255)},
        // (40 * 155 + 240 * 100) / 255 = 118, (100 * 155 + 100 * 255) / 255 = 160
        {Px(240, 240, 240, 100), Px(40, 40, 40, 100), Px(118, 118, 118, 160)},
    };
    for (auto const& c : cases) {
        Image<ImagePixel> source(Point<int>(1, 1), false);
        source.Set(c.source, 0, 0);
        Image<ImagePixel> destination(Point<int>(1, 1), false);
        destination.Set(c.destination, 0, 0);
        IUBlend(source, destination, source.Bounds(), destination.Bounds(), nullptr);
        EXPECT_EQ(destination.Get(0, 0), c.want) << int(c.source.a) << " over " << int(c.destination.a);
    }

    // 16 bits: (1000 * 16384 + 20000 * 16384) >> 15 = 10500.
    auto s16 = Filled(Point<int>(2, 2), ImagePixel16{20000, 0, 0, 16384});
    auto d16 = Filled(Point<int>(2, 2), ImagePixel16{1000, 0, 0, 0});
    IUBlend(*s16, *d16, s16->Bounds(), d16->Bounds(), nullptr);
    EXPECT_EQ(d16->Get(1, 1), (ImagePixel16{10500, 0, 0, 16384}));

    // A matte, or mixed depths, leave the destination alone.
    TiledImage<MattePixel> matte(Point<int>(2, 2), true);
    auto s8 = Filled(Point<int>(2, 2), Px(9, 9, 9, 255));
    auto d8 = Filled(Point<int>(2, 2), Px(1, 1, 1, 1));
    IUBlend(*s8, *d8, s8->Bounds(), d8->Bounds(), &matte);
    EXPECT_EQ(d8->Get(0, 0), Px(1, 1, 1, 1));
    // Both images move into the references here, so the earlier result has to be read through r16
    // from now on.
    ImageReference<TiledImage> r8(std::move(s8), nullptr), r16(nullptr, std::move(d16));
    IUBlend(r8, r16, r8.Bounds(), r16.Bounds(), nullptr);
    EXPECT_EQ(r16.Get16()->Get(0, 0), (ImagePixel16{10500, 0, 0, 16384}));
}

TEST(IUCloneBlend, BlendsByTheGainInCoverageOnly)
{
    auto source = Filled(Point<int>(4, 4), Px(240, 240, 240, 200));
    auto destination = Filled(Point<int>(4, 4), Px(40, 40, 40, 100));
    IUCloneBlend(*source, *destination, source->Bounds(), destination->Bounds(), nullptr);
    // weight trunc(100 / 155 * 255) = 164: (40 * 91 + 240 * 164) / 255 = 168.
    EXPECT_EQ(destination->Get(2, 2), Px(168, 168, 168, 200));
    // After the first blend both alphas are 200. There is no gain in coverage left, so repeating
    // the call must not change the colour again.
    IUCloneBlend(*source, *destination, source->Bounds(), destination->Bounds(), nullptr);
    EXPECT_EQ(destination->Get(2, 2), Px(168, 168, 168, 200));

    auto opaque = Filled(Point<int>(1, 1), Px(1, 2, 3, 255));
    auto covered = Filled(Point<int>(1, 1), Px(9, 9, 9, 254));
    // The gain of 1 is all that was missing, 1 / (255 - 254), so the weight is full and the source
    // replaces the pixel despite the tiny step.
    IUCloneBlend(*opaque, *covered, opaque->Bounds(), covered->Bounds(), nullptr);
    EXPECT_EQ(covered->Get(0, 0), Px(1, 2, 3, 255));

    // 16 bits: weight trunc(12000 / 22768 * 32768) = 17270.
    int const w = int(12000.0 / 22768.0 * 32768.0);
    // Confirms the hand-worked weight before it is used: the gain is 22000 - 10000 and the missing
    // coverage 32768 - 10000. The blue expected below is then (2000 * 15498 + 30000 * 17270) >> 15
    // = 16757.
    ASSERT_EQ(w, 17270);
    auto s16 = Filled(Point<int>(1, 1), ImagePixel16{30000, 0, 0, 22000});
    auto d16 = Filled(Point<int>(1, 1), ImagePixel16{2000, 0, 0, 10000});
    IUCloneBlend(*s16, *d16, s16->Bounds(), d16->Bounds(), nullptr);
    EXPECT_EQ(d16->Get(0, 0), (ImagePixel16{std::uint16_t((2000 * (32768 - w) + 30000 * w) >> 15), 0, 0, 22000}));
}

TEST(IUCloneBlend, EveryPairOfCoveragesFollowsTheWeightRule)
{
    // One pixel per pair da < sa of 8-bit coverages, against the rule worked out here.
    Image<ImagePixel> source(Point<int>(256, 256), true);
    auto destination = Filled(Point<int>(256, 256), Px(0, 0, 0, 0));
    for (int sa = 0; sa < 256; ++sa)
        for (int da = 0; da < 256; ++da) {
            // The column is the destination's coverage and the row the source's, so a failing
            // position names its pair directly. The colours cover a rising, a falling and a nearly
            // equal channel.
            source.Set(Px(240, 7, 129, sa), da, sa);
            destination->Set(Px(40, 250, 128, da), da, sa);
        }
    IUCloneBlend(source, *destination, source.Bounds(), destination->Bounds(), nullptr);
    for (int sa = 0; sa < 256; ++sa)
        for (int da = 0; da < 256; ++da) {
            ImagePixel want = Px(40, 250, 128, da);
            // With an opaque source the weight comes to 255 and the mix to the source itself, so
            // the pixel is expected directly. Where da is not below sa the destination keeps its
            // pixel, alpha included.
            if (da < sa && sa == 255) {
                want = Px(240, 7, 129, 255);
            } else if (da < sa) {
                // Here da is below sa, so 255 - da is at least 1 and the division is defined. For
                // 200 over 100 the weight is 164, as in the single case above.
                int const w = int(double(sa - da) / double(255 - da) * 255.0);
                auto mix = [w](int d, int s) { return (d * (255 - w) + s * w) / 255; };
                want = Px(mix(40, 240), mix(250, 7), mix(128, 129), sa);
            }
            ASSERT_EQ(destination->Get(da, sa), want) << "source " << sa << " over " << da;
        }
}

TEST(IUCloneBlend, ExtremeColoursOverEveryPairOfCoverages)
{
    // Every pair of 8-bit coverages (the source's alpha by row, the
    // destination's by column, shifted by 3 so that runs end in every
    // position of a group of four and cross a tile edge) with colours at and
    // near both ends of the range.
    struct Colours {
        ImagePixel s, d;
    };
    // Opposite ends in both directions, both at full, and both at 0. Equal colours must come out
    // unchanged: 255 with any weight sums to 255 * 255 = 65025, and dividing by 255 gives 255
    // again.
    for (Colours c :
         {Colours{Px(255, 0, 254, 0), Px(0, 255, 1, 0)}, Colours{Px(255, 255, 255, 0), Px(255, 255, 255, 0)},
          Colours{Px(1, 137, 0, 0), Px(254, 61, 0, 0)}}) {
        TiledImage<ImagePixel> source(Point<int>(262, 256), true);
        TiledImage<ImagePixel> destination(Point<int>(262, 256), true);
        // Replaces the alpha and keeps the colour, which is why the alphas in the colour table are
        // just 0.
        auto with = [](ImagePixel p, int a) { return Px(p.b, p.g, p.r, a); };
        for (int sa = 0; sa < 256; ++sa)
            for (int x = 0; x < 262; ++x) {
                source.Set(with(c.s, sa), x, sa);
                // Column 0 has coverage 3 and column 253 starts again at 0. The 262 columns thus
                // contain all 256 coverages, and the last 6 lie in a second tile.
                destination.Set(with(c.d, (x + 3) % 256), x, sa);
            }
        IUCloneBlend(source, destination, source.Bounds(), destination.Bounds(), nullptr);
        for (int sa = 0; sa < 256; ++sa)
            for (int x = 0; x < 262; ++x) {
                // Has to repeat the formula used for filling, because the old alpha is gone from
                // the destination after the blend.
                int const da = (x + 3) % 256;
                ImagePixel want = with(c.d, da);
                if (da < sa) {
                    int const w = sa == 255 ? 255 : int(double(sa - da) / double(255 - da) * 255.0);
                    auto mix = [w](int d, int s) { return (d * (255 - w) + s * w) / 255; };
                    want = Px(mix(c.d.b, c.s.b), mix(c.d.g, c.s.g), mix(c.d.r, c.s.r), sa);
                }
                ASSERT_EQ(destination.Get(x, sa), want) << "source " << sa << " over " << da;
            }
    }
}

TEST(IUClearIfAlreadySet, EveryPairOfAlphasFollowsTheRule)
{
    // One pixel per pair of 8-bit alphas, in rows that run into a second
    // tile where the stroke has none (alpha 0 there).
    auto dab = Filled(Point<int>(300, 256), Px(0, 0, 0, 0));
    // The stroke gets its left tile only; what the loop below sets from column 256 on does not
    // land anywhere.
    TiledImage<ImagePixel> stroke(Point<int>(300, 256), false);
    stroke.CreateArea(Rect<int>(0, 0, 256, 256));
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 300; ++x) {
            // The dab's alpha runs diagonally, so within the first 256 columns it meets each
            // stroke alpha once for each of its own values.
            dab->Set(Px(x % 251, y, 9, (x + y) % 256), x, y);
            stroke.Set(Px(1, 2, 3, x % 256), x, y);
        }
    IUClearIfAlreadySet(*dab, stroke, dab->Bounds(), stroke.Bounds());
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 300; ++x) {
            int const a = (x + y) % 256, covered = x < 256 ? x : 0;
            // The comparison includes equality, and clearing touches the alpha alone while the
            // colour stays. In the absent tile the stroke counts as 0, so a dab with any alpha
            // keeps it.
            ASSERT_EQ(dab->Get(x, y), Px(x % 251, y, 9, covered >= a ? 0 : a)) << x << ", " << y;
        }
}

TEST(IUClearIfAlreadySet, ClearsDabPixelsTheStrokeAlreadyCovers)
{
    struct Case {
        int dab, stroke, want;
    };
    // The values sit around the limit: 100 against 100 is cleared, 100 against 99 is kept whole
    // rather than reduced by the difference.
    for (Case c : {Case{100, 100, 0}, Case{100, 99, 100}, Case{100, 200, 0}, Case{0, 0, 0}}) {
        auto dab = Filled(Point<int>(2, 2), Px(7, 7, 7, c.dab));
        auto stroke = Filled(Point<int>(2, 2), Px(1, 1, 1, c.stroke));
        IUClearIfAlreadySet(*dab, *stroke, dab->Bounds(), stroke->Bounds());
        EXPECT_EQ(dab->Get(1, 1), Px(7, 7, 7, c.want)) << c.dab << " against " << c.stroke;
    }
    // The same rule at equal alphas in 16 bits, this time through the reference overload.
    ImageReference<TiledImage> dab(nullptr, Filled(Point<int>(2, 2), ImagePixel16{7, 7, 7, 500}));
    ImageReference<TiledImage> stroke(nullptr, Filled(Point<int>(2, 2), ImagePixel16{1, 1, 1, 500}));
    IUClearIfAlreadySet(dab, stroke, dab.Bounds(), stroke.Bounds());
    EXPECT_EQ(dab.Get16()->Get(0, 0), (ImagePixel16{7, 7, 7, 0}));
}
