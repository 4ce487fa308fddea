/*
 * Checks the healing code from its map helpers up to the blends that correct a source image
 * towards a target. The relaxation tests repeat the expected level sequence by hand on a float
 * copy with a Convolver and demand equal bytes, so the order of radii, the areas and the final
 * pass are all fixed by them. The blend tests use constant images, whose correction is simply
 * target minus source, or patchy images with absent tiles, where the blend is recomputed pixel by
 * pixel. Progress reports and the fast luma runs are compared with what the plain classes and
 * conversions produce.
 */
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "core/images/ColorConversion.h"
#include "core/images/Convolver.h"
#include "core/images/HealMaps.h"
#include "core/images/IUBlendColor.h"
#include "core/images/IUBlendLighting.h"
#include "support/ProgressRecorder.h"

using namespace Tavolin;

namespace {

using Tiled8 = TiledImage<ImagePixel>;
using Tiled16 = TiledImage<ImagePixel16>;

using testing_support::Filled;

ImagePixel Grey(int v, int a = 255)
{
    return ImagePixel{std::uint8_t(v), std::uint8_t(v), std::uint8_t(v), std::uint8_t(a)};
}

// A byte map with detail and a mask covering an inset blob.
struct Relaxation {
    // The formula for the map jumps strongly between neighbours, so relaxing has work to do. The
    // mask is an ellipse touching the borders: at x = 0 dx is -1 and the pixel stays outside,
    // while at x = 99 of 100 dx is 0.98 and the middle row is inside.
    Relaxation(int w, int h) : map(Point<int>(w, h)), mask(Point<int>(w, h))
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                map[y][x] = static_cast<unsigned char>((x * 37 + y * 91 + (x * y) % 53) % 256);
                double const dx = (x - w / 2) / (w / 2.0), dy = (y - h / 2) / (h / 2.0);
                mask[y][x] = dx * dx + dy * dy < 1 ? 255 : 0;
            }
    }
    PixelMap<unsigned char> map;
    PixelMap<unsigned char> mask;
};

// Repeats passes at one radius until the value returned by BoxBlurNext falls below the threshold,
// so a radius gets at least one pass. The loop has no cap of its own: callers need a threshold
// that is reached, and the comparison counts on SmoothMapInMask getting there within
// kHealPassesPerLevel passes too.
void RelaxByHand(Convolver& engine, Rect<int> area, std::vector<int> const& radii, double threshold)
{
    for (int r : radii)
        while (engine.BoxBlurNext(area, r) >= threshold) {}
}

// Sends the expected reports through a real PlatformProgress and returns what the recorder saw.
// Whatever the root does to values on their way to the display then applies to expectation and
// result alike.
std::vector<double> ShownThroughARoot(std::vector<double> const& reports)
{
    support::ProgressRecorder recorder;
    PlatformProgress root;
    // Puts the root into the same starting state as the run helper in the progress test; the clear
    // that follows drops this report from the result.
    root.SetProgress(0.5);
    recorder.shown.clear();
    for (double v : reports)
        root.SetProgress(v);
    return recorder.shown;
}

} // namespace

TEST(CalcHealRadius, GrowsWithTheDepthOfTheCoveredRegion)
{
    struct Case {
        int side, radius;
    };
    // 60: 29 rings plus one pass; 150: 38 passes on the 75 x 75 reduction, times 2.
    for (Case c : {Case{60, 30}, Case{150, 76}, Case{2, 1}}) {
        PixelMap<unsigned char> mask(Point<int>(c.side, c.side));
        mask.Fill(255);
        EXPECT_EQ(CalcHealRadius(mask), c.radius) << c.side;
        EXPECT_EQ(mask[c.side / 2][c.side / 2], 255); // the mask itself is left alone
    }
    // The shorter side decides, and the factor doubles until the reduced side is at most 200: 201
    // / 2 = 100.5 needs one halving, 401 / 2 = 200.5 is still too long and needs a second.
    EXPECT_EQ(CalcScaleFactor(Point<int>(500, 200)), 1.0);
    EXPECT_EQ(CalcScaleFactor(Point<int>(201, 900)), 2.0);
    EXPECT_EQ(CalcScaleFactor(Point<int>(401, 401)), 4.0);
}

TEST(SmoothMapInMask, RelaxesLevelByLevelAtFullSize)
{
    // 100 x 40 with start radius 20: radii 20, 10, 5, 2, then 1 over the whole map.
    Relaxation work(100, 40);
    // The convolver works on floats in place, so the expectation starts as a float copy taken
    // before SmoothMapInMask changes the byte map.
    PixelMap<float> expected(work.map.Size());
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            expected[y][x] = work.map[y][x];
    Convolver engine(expected.Rows(), expected.Size(), work.mask.Rows());
    // The levels leave a border of one pixel out of the area. Radii halve as integers, so 5 is
    // followed by 2.
    RelaxByHand(engine, Rect<int>(1, 1, 98, 38), {20, 10, 5, 2}, 5.0);
    // Radius 1 is no level with a threshold but one closing pass, and the only one whose area
    // includes the border.
    engine.BoxBlurNext(Rect<int>(0, 0, 100, 40), 1);

    unsigned char const corner = work.map[0][0];
    SmoothMapInMask(work.map, work.mask, 20, 5.0);
    // The cast truncates, as the code under test has to: a value of 99.9 is expected as 99. A
    // different order of passes would also show up here, since the comparison has no tolerance.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(work.map[y][x], static_cast<unsigned char>(expected[y][x])) << x << ", " << y;
    EXPECT_EQ(work.map[0][0], corner); // outside the mask
}

TEST(SmoothMapInMask, LargeAreasStartOnAReducedMap)
{
    // Shorter side 300, radius 150: factor 2, coarse radii 75, 37, 18, then 18, 9, 4, 2 at full size.
    Relaxation work(300, 300);
    PixelMap<float> expected(work.map.Size());
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            expected[y][x] = work.map[y][x];
    {
        // Both the map and its mask are halved to 150 x 150, which makes the inner area 148 x 148
        // and the start radius 150 / 2 = 75.
        auto coarse = expected.CreateScaledPixelMap(0.5, nullptr);
        auto coarseMask = work.mask.CreateScaledPixelMap(0.5, nullptr);
        Convolver engine(coarse->Rows(), coarse->Size(), coarseMask->Rows());
        RelaxByHand(engine, Rect<int>(1, 1, 148, 148), {75, 37, 18}, 5.0);
        // Brings the coarse result back into the full-size map through the full-size mask. This
        // must come before the passes below, which take it as their starting point.
        coarse->ScalePixelMap(2.0, expected, &work.mask);
    }
    Convolver engine(expected.Rows(), expected.Size(), work.mask.Rows());
    // Full size resumes with 18, the last coarse radius, although 18 coarse pixels span 36 here.
    RelaxByHand(engine, Rect<int>(1, 1, 298, 298), {18, 9, 4, 2}, 5.0);
    engine.BoxBlurNext(Rect<int>(0, 0, 300, 300), 1);
    SmoothMapInMask(work.map, work.mask, 150, 5.0);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            ASSERT_EQ(work.map[y][x], static_cast<unsigned char>(expected[y][x])) << x << ", " << y;

    // A shorter side of 200 relaxes at full size from the start.
    Relaxation square(200, 200);
    PixelMap<float> direct(square.map.Size());
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            direct[y][x] = square.map[y][x];
    Convolver full(direct.Rows(), direct.Size(), square.mask.Rows());
    // The chain ends at 3, because 3 / 2 = 1 is left to the closing pass.
    RelaxByHand(full, Rect<int>(1, 1, 198, 198), {100, 50, 25, 12, 6, 3}, 5.0);
    full.BoxBlurNext(Rect<int>(0, 0, 200, 200), 1);
    SmoothMapInMask(square.map, square.mask, 100, 5.0);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(square.map[y][x], static_cast<unsigned char>(direct[y][x])) << x << ", " << y;
}

TEST(SmoothMapInMask, ALevelThatNeverSettlesStopsAtTheCap)
{
    // A threshold of 0 is never undercut: each level runs its most passes.
    Relaxation work(24, 20);
    PixelMap<float> expected(work.map.Size());
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 24; ++x)
            expected[y][x] = work.map[y][x];
    Convolver engine(expected.Rows(), expected.Size(), work.mask.Rows());
    // The passes are counted here because RelaxByHand would not come to an end with a threshold of
    // 0.
    for (int r : {4, 2})
        for (int pass = 0; pass < kHealPassesPerLevel; ++pass)
            engine.BoxBlurNext(Rect<int>(1, 1, 22, 18), r);
    engine.BoxBlurNext(Rect<int>(0, 0, 24, 20), 1);
    SmoothMapInMask(work.map, work.mask, 4, 0.0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 24; ++x)
            ASSERT_EQ(work.map[y][x], static_cast<unsigned char>(expected[y][x])) << x << ", " << y;
}

TEST(ExtendMapsOutward, CopiesBorderValuesOutwardAlongRowsAndColumns)
{
    // 7 x 5, mask at (3, 2) only: walks reach the row and column through it;
    // the row ends of the other rows stay unreached (their first inward pixel
    // within half the row has no value either).
    PixelMap<unsigned char> a(Point<int>(7, 5)), b(Point<int>(7, 5)), mask(Point<int>(7, 5));
    a.Fill(0);
    b.Fill(0);
    mask.Fill(0);
    // Maps are indexed row first, so this is x = 3, y = 2.
    mask[2][3] = 255;
    a[2][3] = 40;
    b[2][3] = 70;
    // The typed null stands for a map that is not there. The two present maps carry different
    // values, 40 and 70, so that a mix-up between them would be noticed.
    ExtendMapsOutward(a.Rows(), b.Rows(), static_cast<unsigned char**>(nullptr), mask);
    for (int x = 0; x < 7; ++x)
        EXPECT_EQ(a[2][x], 40) << x;
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(b[y][3], 70) << y;
    EXPECT_EQ(a[0][0], 0);
    EXPECT_EQ(a[4][6], 0);
}

// Where a value goes depends on the mask alone: maps extended one at a time
// come out as when they are extended together, over a ragged mask with holes,
// runs reaching the edges and rows no walk reaches.
TEST(ExtendMapsOutward, EachMapAloneComesOutAsWithTheOthers)
{
    Point<int> const size(61, 43);
    // The factors depend on k, which gives the three maps different contents; a value taken from
    // the wrong map or position is then unlikely to go unnoticed.
    auto value = [](int k, int x, int y) { return static_cast<unsigned char>((x * (k + 3) + y * (2 * k + 1)) % 251); };
    PixelMap<unsigned char> mask(size);
    PixelMap<unsigned char> together[3] = {PixelMap<unsigned char>(size), PixelMap<unsigned char>(size),
                                           PixelMap<unsigned char>(size)};
    PixelMap<unsigned char> alone[3] = {PixelMap<unsigned char>(size), PixelMap<unsigned char>(size),
                                        PixelMap<unsigned char>(size)};
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            double const dx = x - 30, dy = y - 20;
            // The ellipse covers rows 8 to 32 at most, and the remainder test punches holes into
            // it. Row 5 adds a separate run from column 41 to the right edge, while rows such as 0
            // or 40 have no mask pixel.
            bool const in = dx * dx / 400 + dy * dy / 150 < 1 && (x * 7 + y * 3) % 11 != 0;
            mask[y][x] = in || (y == 5 && x > 40) ? 255 : 0;
            for (int k = 0; k < 3; ++k)
                together[k][y][x] = alone[k][y][x] = value(k, x, y);
        }
    ExtendMapsOutward(together[0].Rows(), together[1].Rows(), together[2].Rows(), mask);
    for (auto& map : alone)
        ExtendMapsOutward(map.Rows(), static_cast<unsigned char**>(nullptr), static_cast<unsigned char**>(nullptr),
                          mask);
    int moved = 0;
    for (int k = 0; k < 3; ++k)
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                ASSERT_EQ(alone[k][y][x], together[k][y][x]) << k << ": " << x << ", " << y;
                // Counts pixels off the mask that no longer have their starting value. Without
                // this count the test would also pass if ExtendMapsOutward did nothing.
                moved += mask[y][x] == 0 && together[k][y][x] != value(k, x, y);
            }
    EXPECT_GT(moved, 1000);
}

TEST(IUBlendLighting, KeepsLumaAndRebuildsColourFromIt)
{
    struct Case {
        ImagePixel pixel, want;
    };
    // Source and target are equal, so the shift is 0 and any change comes from the way through
    // luma and back. Pure red does not survive that in 8 bits, grey does.
    for (Case c : {Case{ImagePixel{0, 0, 255, 255}, ImagePixel{0, 16, 221, 255}}, Case{Grey(128), Grey(128)}}) {
        auto source = Filled(Point<int>(12, 10), c.pixel);
        auto target = Filled(Point<int>(12, 10), c.pixel);
        IUBlendLighting(*source, *target, source->Bounds(), target->Bounds(), nullptr);
        EXPECT_EQ(source->Get(5, 5), c.want);
        EXPECT_EQ(target->Get(5, 5), c.pixel);
        auto same = Filled(Point<int>(12, 10), c.pixel);
        auto under = Filled(Point<int>(12, 10), c.pixel);
        // The colour variant shifts the channels themselves, so with equal images even red comes
        // back unchanged.
        IUBlendColor(*same, *under, same->Bounds(), under->Bounds(), nullptr);
        EXPECT_EQ(same->Get(5, 5), c.pixel);
    }
    // 16 bits: the round trip through luma and chroma.
    ImagePixel16 const red{0, 0, 32768, 32768};
    YUVColorSpace<std::uint16_t> yuv;
    RGBtoYUV(red, yuv);
    // Starts as a copy of red so that the alpha is already in place when the colour is written
    // back.
    ImagePixel16 want = red;
    YUVtoRGB(yuv, want);
    auto source = Filled(Point<int>(8, 8), red);
    auto target = Filled(Point<int>(8, 8), red);
    IUBlendLighting(*source, *target, source->Bounds(), target->Bounds(), nullptr);
    EXPECT_EQ(source->Get(3, 3), want);
}

TEST(IUBlendColor, ShiftsBroughtPixelsToTheSurroundings)
{
    // Constant maps relax to themselves: the whole shift is target - source.
    auto source = Filled(Point<int>(30, 20), ImagePixel{200, 150, 100, 255});
    auto target = Filled(Point<int>(40, 40), ImagePixel{50, 60, 70, 255});
    // Both areas are 30 x 20, but the target's starts at (5, 5). Blue moves by 50 - 200 = -150,
    // green by 60 - 150 = -90 and red by 70 - 100 = -30; the corner pixel shows that the border is
    // shifted too.
    IUBlendColor(*source, *target, Rect<int>(0, 0, 30, 20), Rect<int>(5, 5, 30, 20), nullptr);
    EXPECT_EQ(source->Get(0, 0), (ImagePixel{50, 60, 70, 255}));
    EXPECT_EQ(source->Get(17, 9), (ImagePixel{50, 60, 70, 255}));

    auto bright = Filled(Point<int>(30, 20), Grey(200));
    auto dark = Filled(Point<int>(30, 20), Grey(50));
    IUBlendLighting(*bright, *dark, bright->Bounds(), dark->Bounds(), nullptr);
    EXPECT_EQ(bright->Get(15, 10), Grey(50));

    // Nothing covered, nothing changes; an area wholly outside changes nothing.
    auto clear = Filled(Point<int>(10, 10), Grey(200, 0));
    IUBlendColor(*clear, *dark, clear->Bounds(), clear->Bounds(), nullptr);
    EXPECT_EQ(clear->Get(5, 5), Grey(200, 0));
    auto outside = Filled(Point<int>(10, 10), Grey(200));
    // The source area starts at (50, 50), beyond the 10 x 10 image, so clipping leaves nothing to
    // heal.
    IUBlendColor(*outside, *dark, Rect<int>(50, 50, 5, 5), Rect<int>(0, 0, 5, 5), nullptr);
    EXPECT_EQ(outside->Get(5, 5), Grey(200));

    // 16 bits: the same shift, in 16-bit maps, over a working rectangle above
    // 200 pixels so that the relaxation starts on a reduced map.
    auto deepSource = Filled(Point<int>(210, 205), ImagePixel16{30000, 20000, 10000, 32768});
    auto deepTarget = Filled(Point<int>(210, 205), ImagePixel16{1000, 2000, 3000, 32768});
    // The shorter side is 205, which gives factor 2. It is also odd, so the check in row 204
    // covers the last row, where halving does not come out even.
    IUBlendColor(*deepSource, *deepTarget, deepSource->Bounds(), deepTarget->Bounds(), nullptr);
    EXPECT_EQ(deepSource->Get(100, 100), (ImagePixel16{1000, 2000, 3000, 32768}));
    EXPECT_EQ(deepSource->Get(0, 204), (ImagePixel16{1000, 2000, 3000, 32768}));

    // A 16-bit alpha below 129 narrows to a mask byte of 0.
    auto faint = Filled(Point<int>(10, 10), ImagePixel16{30000, 30000, 30000, 128});
    auto under = Filled(Point<int>(10, 10), ImagePixel16{100, 100, 100, 32768});
    IUBlendColor(*faint, *under, faint->Bounds(), under->Bounds(), nullptr);
    EXPECT_EQ(faint->Get(5, 5), (ImagePixel16{30000, 30000, 30000, 128}));
    auto solid = Filled(Point<int>(10, 10), ImagePixel16{30000, 30000, 30000, 129});
    IUBlendColor(*solid, *under, solid->Bounds(), under->Bounds(), nullptr);
    // The mask only says yes or no: even the faintest covered pixel gets the full shift, and its
    // alpha stays as it was.
    EXPECT_EQ(solid->Get(5, 5), (ImagePixel16{100, 100, 100, 129}));
}

TEST(IUBlendColor, ThreeImagesHealOnlyOverTheTargetsTiles)
{
    // The target holds the pixels from before the stroke in tile (0, 0) only.
    Point<int> const size(300, 40);
    auto source = Filled(size, Grey(200));
    Tiled8 target(size, false);
    // A one pixel area is enough to create the whole 256 x 256 tile around it. Columns 256 to 299
    // belong to the next tile, which stays absent in the target.
    target.CreateArea(Rect<int>(0, 0, 1, 1));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 256; ++x)
            target.Set(Grey(50), x, y);
    auto destination = Filled(size, Grey(9, 0));
    // The covered block runs from column 200 to 279 and so straddles the tile border at 256. Its
    // left part has a target, its right part has none.
    for (int y = 5; y < 35; ++y)
        for (int x = 200; x < 280; ++x)
            destination->Set(Grey(9, 255), x, y);
    IUBlendColor(*source, target, *destination, nullptr);
    EXPECT_EQ(destination->Get(210, 20), Grey(50)); // alpha 255: the corrected source exactly
    EXPECT_EQ(source->Get(210, 20), Grey(50));
    EXPECT_EQ(destination->Get(270, 20), Grey(9)); // no target tile: neither healed nor blended
    EXPECT_EQ(source->Get(270, 20), Grey(200));
    // The target has a tile here, but the destination's alpha is 0, so the pixel is not blended.
    EXPECT_EQ(destination->Get(100, 20), Grey(9, 0));

    // A target without tiles: nothing happens.
    Tiled8 bare(size, false);
    auto untouched = Filled(size, Grey(200));
    IUBlendLighting(*untouched, bare, *destination, nullptr);
    EXPECT_EQ(untouched->Get(210, 20), Grey(200));
}

TEST(IUBlendLighting, ReportsItsSteps)
{
    // Runs one call against a root prepared exactly as in ShownThroughARoot, and returns what was
    // shown during that call. The two setups have to stay alike, or the comparisons lose their
    // meaning.
    auto run = [](auto&& call) {
        support::ProgressRecorder recorder;
        PlatformProgress root;
        root.SetProgress(0.5);
        recorder.shown.clear();
        call(&root);
        return recorder.shown;
    };
    ImageReference<TiledImage> source(Filled(Point<int>(20, 20), Grey(100)), nullptr);
    ImageReference<TiledImage> target(Filled(Point<int>(20, 20), Grey(120)), nullptr);
    EXPECT_EQ(run([&](PlatformProgress* p) { IUBlendLighting(source, target, source.Bounds(), target.Bounds(), p); }),
              ShownThroughARoot({0.0, 0.2, 0.4, 0.6, 0.8, 1.0}));
    // The doubles are compared exactly. The middle steps are therefore computed as 0.4 + 0.1 * i,
    // because a literal such as 0.7 may differ from the computed value in its last bit.
    std::vector<double> colour = {0.0, 0.1, 0.2, 0.3};
    for (int i = 0; i < 6; ++i)
        colour.push_back(0.4 + 0.1 * i);
    colour.push_back(1.0);
    EXPECT_EQ(run([&](PlatformProgress* p) { IUBlendColor(source, target, source.Bounds(), target.Bounds(), p); }),
              ShownThroughARoot(colour));

    // Mixed depths: nothing, not even progress.
    ImageReference<TiledImage> deep(nullptr, Filled(Point<int>(20, 20), ImagePixel16{}));
    EXPECT_TRUE(
        run([&](PlatformProgress* p) { IUBlendColor(source, deep, source.Bounds(), deep.Bounds(), p); }).empty());
    // This reference is 8-bit but has no tiles. Unlike the mixed depths above, the call gets as
    // far as its first report and then finds nothing to heal.
    ImageReference<TiledImage> bare(kReference8Bit, Point<int>(20, 20));
    EXPECT_EQ(run([&](PlatformProgress* p) { IUBlendLighting(source, bare, target, p); }), std::vector<double>({0.0}));
}

namespace {

// Coverage in patches over three tile columns and two tile rows; each image
// misses some tiles.
template <class P>
P Pixel(int x, int y, std::uint32_t alpha)
{
    // The remainder by 32769 keeps 16-bit channels within 0 to 32768, the full value included. The
    // 8-bit channels simply wrap in the cast.
    if constexpr (std::is_same_v<P, ImagePixel16>)
        return P{std::uint16_t((x * 97) % 32769), std::uint16_t((y * 131) % 32769), std::uint16_t((x + y) * 41 % 32769),
                 std::uint16_t(alpha)};
    else
        return P{std::uint8_t(x * 7), std::uint8_t(y * 5), std::uint8_t(x + y), std::uint8_t(alpha)};
}

// Fills a complete image first and then copies tile by tile into a second one, leaving out the
// tiles whose top left corner lies in the missing rectangle. The second image is the one returned,
// so the tiles left out are really absent there and not merely transparent.
template <class P>
std::unique_ptr<TiledImage<P>> Patchy(Point<int> size, Rect<int> missing, int seed)
{
    auto image = std::make_unique<TiledImage<P>>(size, false);
    image->CreateArea(Rect<int>(0, 0, size.x, size.y));
    auto hole = std::make_unique<TiledImage<P>>(size, false);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            // Cells of 23 x 17 pixels form the patches, and one in three stays empty; the seed
            // moves which one. Coverage is confined to columns 301 to 699 and rows from 41 on.
            bool const covered = ((x / 23 + y / 17 + seed) % 3) != 0 && x > 300 && x < 700 && y > 40;
            std::uint32_t const a = covered ? (x * 3 + y) % (PixelTraits<P>::kMax + 1) : 0;
            image->Set(Pixel<P>(x + seed, y, a), x, y);
        }
    // The missing tiles go: copy the rest into a fresh image.
    for (int y = 0; y < size.y; y += 256)
        for (int x = 0; x < size.x; x += 256)
            if (!(x >= missing.x && x < missing.x + missing.width && y >= missing.y && y < missing.y + missing.height))
                hole->RecordArea(*image, Rect<int>(x, y, 1, 1), false);
    return hole;
}

// Recomputes the three-image blend from the images as they are after the call. The source then
// holds its corrected pixels, so this checks the blend and the choice of pixels, not the
// correction itself.
template <class P>
void ExpectBlendOfCorrectedSource(bool colour)
{
    Point<int> const size(720, 300);
    // Each image lacks a different tile: the source the third of the top row, the target the
    // second of the bottom row, the destination the first of the top row.
    auto source = Patchy<P>(size, Rect<int>(512, 0, 256, 256), 1);
    auto target = Patchy<P>(size, Rect<int>(256, 256, 256, 256), 2);
    auto destination = Patchy<P>(size, Rect<int>(0, 0, 256, 256), 0);
    // The call blends into the destination, so its old pixels, which supply the weights, must be
    // copied beforehand.
    TiledImage<P> before(*destination, true);
    if (colour)
        IUBlendColor(*source, *target, *destination, nullptr);
    else
        IUBlendLighting(*source, *target, *destination, nullptr);
    std::uint32_t const top = PixelTraits<P>::kMax;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            P want = before.Get(x, y);
            std::uint32_t const a = want.a;
            // Pixels without a tile in the destination or target, or with alpha 0, have to stay
            // exactly as they were.
            if (destination->GetTile(x, y) != nullptr && target->GetTile(x, y) != nullptr && a != 0) {
                P const s = source->Get(x, y), t = target->Get(x, y);
                // The destination's alpha weighs source against target, and the result truncates:
                // alpha 100 with source 50 and target 200 gives (5000 + 31000) / 255 = 141. In 16
                // bits the shift applies to the whole sum, which is at most 2^30 and fits 32 bits.
                auto mix = [&](std::uint32_t sc, std::uint32_t tc) {
                    return static_cast<typename PixelTraits<P>::Channel>(
                        top == 255 ? (a * sc + (255 - a) * tc) / 255 : (a * sc + (32768 - a) * tc) >> 15);
                };
                want.b = mix(s.b, t.b);
                want.g = mix(s.g, t.g);
                want.r = mix(s.r, t.r);
            }
            ASSERT_EQ(destination->Get(x, y), want) << x << ", " << y;
        }
}

} // namespace

TEST(FindHealArea, EnclosesTheCoveredPixelsOverTheTargetsTiles)
{
    Point<int> const size(720, 300);
    auto destination = Patchy<ImagePixel>(size, Rect<int>(0, 0, 256, 256), 0);
    auto target = Patchy<ImagePixel>(size, Rect<int>(512, 0, 256, 256), 2);
    // Start values that the first hit replaces on every side. The maxima are inclusive, hence the
    // + 1 in the expected width and height.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            if (destination->GetTile(x, y) && target->GetTile(x, y) && destination->Get(x, y).a != 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    Rect<int> area(0, 0, size.x, size.y);
    FindHealArea(*destination, *target, area);
    EXPECT_EQ(area, Rect<int>(x0, y0, x1 - x0 + 1, y1 - y0 + 1));
    // Nothing covered: the area stays as it was.
    Rect<int> empty(0, 0, 200, 30);
    FindHealArea(*destination, *target, empty);
    EXPECT_EQ(empty, Rect<int>(0, 0, 200, 30));
}

TEST(IUBlendLighting, ThreeImagesBlendTheCorrectedSourceOverTheTarget)
{
    ExpectBlendOfCorrectedSource<ImagePixel>(false);
    ExpectBlendOfCorrectedSource<ImagePixel16>(false);
    ExpectBlendOfCorrectedSource<ImagePixel>(true);
    ExpectBlendOfCorrectedSource<ImagePixel16>(true);
}

TEST(HealLuma, ColoursAcrossTheCubeMatchTheConversions)
{
    // Every red and green with a blue every fifth value and at both ends, in
    // runs of 4096 (the last three short, so runs of every length below four
    // occur), against RGBtoYUV and YUVtoRGB; the shifts sweep -255..255 and
    // every fifth pixel or so is off the mask.
    std::vector<ImagePixel> all;
    // Blue steps by 5 up to 250, then takes 254 and 255; 256 ends the loop. That makes 53 blues
    // with 65536 pixels each, or 848 runs of 4096.
    for (int b = 0; b < 256; b = b == 250 ? 254 : b == 254 ? 255 : b == 255 ? 256 : b + 5)
        for (int c = 0; c < 65536; ++c)
            all.push_back(ImagePixel{std::uint8_t(b), std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c * 7)});
    std::vector<ImagePixel> shifted(4096);
    std::vector<unsigned char> luma(4096), mask(4096), target(4096), source(4096);
    for (std::size_t first = 0; first < all.size(); first += 4096) {
        int const n = int(std::min<std::size_t>(4096, all.size() - first)) - (first + 4096 >= all.size() ? 3 : 0);
        ImagePixel const* const pixels = all.data() + first;
        for (int i = 0; i < n; ++i) {
            // The index over the whole sequence, not within the run, feeds the scrambling below,
            // so mask and shifts differ from run to run. The products wrap as unsigned numbers.
            std::uint32_t const c = std::uint32_t(first) + std::uint32_t(i);
            mask[i] = (c * 2654435761u >> 7) % 5 == 0 ? 0 : 255;
            target[i] = std::uint8_t(c * 40503u >> 9);
            source[i] = std::uint8_t(c * 12289u >> 3);
        }
        heal::LumaRun(pixels, luma.data(), n);
        // ShiftLumaRun changes pixels in place, so it gets a copy and the originals remain for
        // working out the expectation.
        std::copy(pixels, pixels + n, shifted.begin());
        heal::ShiftLumaRun(shifted.data(), mask.data(), target.data(), source.data(), n);
        for (int i = 0; i < n; ++i) {
            YUVColorSpace<std::uint8_t> yuv;
            RGBtoYUV(pixels[i], yuv);
            ASSERT_EQ(luma[i], yuv.y) << first + i;
            ImagePixel want = pixels[i];
            // Off the mask the pixel must be untouched. Even a shift of 0 would not do, as the way
            // through YUV can alter colours.
            if (mask[i] != 0) {
                // The sum is formed in int and clamped before narrowing: luma 200 with target 255
                // and source 0 gives 455 and ends as 255 instead of wrapping.
                yuv.y = std::uint8_t(std::clamp(int(yuv.y) + int(target[i]) - int(source[i]), 0, 255));
                YUVtoRGB(yuv, want);
            }
            ASSERT_EQ(shifted[i], want) << first + i;
        }
    }
}
