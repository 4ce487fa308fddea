/*
 * Checks maps of samples that own their rows, and the filters that run on them: scaling, copying
 * to mattes, Gaussian and box blurs, and erosion. A Convolver gets the map's row pointers and
 * changes the samples in place, so results are read from the map, which must keep its rows while
 * the engine is in use. The box blur and the erosion pass are also compared exactly with plain
 * versions, on pseudo-random data from fixed seeds that repeats from run to run.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "FailingAllocation.h"
#include "core/images/Convolver.h"
#include "core/images/Erode.h"
#include "core/images/PixelMap.h"

using namespace Tavolin;

namespace {

// The width comes from the first row, so there must be at least one row and none may be shorter
// than the first.
template <class T>
PixelMap<T> MapOf(std::vector<std::vector<T>> const& rows)
{
    PixelMap<T> map(Point<int>(int(rows[0].size()), int(rows.size())));
    for (int y = 0; y < map.Height(); ++y)
        for (int x = 0; x < map.Width(); ++x)
            map[y][x] = rows[y][x];
    return map;
}

// Samples of 200 count as set for erode, which binarises its map first; erodeOne alone marks only
// samples of exactly 255.
PixelMap<unsigned char> Full(int w, int h)
{
    PixelMap<unsigned char> map(Point<int>(w, h));
    map.Fill(200);
    return map;
}

} // namespace

TEST(PixelMap, TransferLeavesTheSourceEmpty)
{
    PixelMap<float> a(Point<int>(3, 2));
    a.Fill(4.0f);
    // Copying hands over the rows instead of duplicating them, so a map that was copied from is
    // empty afterwards.
    PixelMap<float> b(a);
    EXPECT_EQ(a.Size(), Point<int>(0, 0));
    EXPECT_EQ(a.Rows(), nullptr);
    EXPECT_EQ(b.Size(), Point<int>(3, 2));
    EXPECT_EQ(b[1][2], 4.0f);

    PixelMap<float> c(Point<int>(5, 5));
    c = b; // c's own rows are released first
    EXPECT_EQ(b.Size(), Point<int>(0, 0));
    EXPECT_EQ(c[0][0], 4.0f);
    PixelMap<float> d(std::move(c));
    EXPECT_EQ(c.Size(), Point<int>(0, 0));
    EXPECT_EQ(d.Size(), Point<int>(3, 2));
    // A transfer that first releases the target's rows would destroy the very rows it is about to
    // take, so self-assignment needs its own check.
    PixelMap<float>& alias = d;
    d = alias; // assignment to itself keeps the rows
    EXPECT_EQ(d[1][2], 4.0f);

    PixelMap<unsigned short> empty;
    EXPECT_EQ(empty.Size(), Point<int>(0, 0));
    PixelMap<unsigned char> none(Point<int>(0, 0));
    PixelMap<unsigned char> noColumns(Point<int>(0, 4));
    EXPECT_EQ(noColumns.Height(), 4);
}

TEST(PixelMap, FailedAllocationThrowsAndKeepsNothing)
{
    EXPECT_THROW(PixelMap<float>(Point<int>(3, -1)), bad_alloc_image);
    EXPECT_THROW(PixelMap<float>(Point<int>(-3, 2)), bad_alloc_image);
    // The number is how many array allocations succeed before one fails. With 3, the row array and
    // two rows exist when the third row fails; no destructor runs for a constructor that throws,
    // so it has to free them itself.
    for (int passes : {0, 1, 3}) { // the row array, the first row, a later row
        testing_support::FailArrayAllocationAfter(passes);
        EXPECT_THROW(PixelMap<unsigned char>(Point<int>(4, 5)), bad_alloc_image) << passes;
    }
    PixelMap<float> map(Point<int>(4, 4));
    testing_support::FailArrayAllocationAfter(2);
    EXPECT_THROW(Convolver(map.Rows(), map.Size(), nullptr), bad_alloc_image);
}

TEST(PixelMap, BlockAverageReduction)
{
    // v(x, y) = x + 10 y over 5 x 3.
    PixelMap<float> map(Point<int>(5, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            map[y][x] = float(x + 10 * y);
    // The new size is truncated, 5 x 3 giving 2 x 1, so the last column and row belong to no 2 x 2
    // block. The means are 22 / 4 = 5.5 and 30 / 4 = 7.5.
    auto half = map.CreateScaledPixelMap(0.5, nullptr);
    ASSERT_EQ(half->Size(), Point<int>(2, 1));
    EXPECT_EQ((*half)[0][0], (0 + 1 + 10 + 11) / 4.0f);
    EXPECT_EQ((*half)[0][1], (2 + 3 + 12 + 13) / 4.0f);

    // This mask has the source's size, and only samples under a nonzero entry enter the sum and
    // the count. The first block has none and must give 0, not a division by zero; the second
    // averages 2 and 13.
    auto mask = MapOf<unsigned char>({{0, 0, 1, 0, 1}, {0, 0, 0, 1, 1}, {1, 1, 1, 1, 1}});
    auto masked = map.CreateScaledPixelMap(0.5, &mask);
    EXPECT_EQ((*masked)[0][0], 0.0f);
    EXPECT_EQ((*masked)[0][1], (2 + 13) / 2.0f);

    // Byte maps truncate the mean; blocks at the edge repeat the last row and column.
    auto bytes = MapOf<unsigned char>({{1, 2, 4}, {8, 16, 32}, {64, 128, 255}});
    auto quarter = bytes.CreateScaledPixelMap(0.5, nullptr);
    ASSERT_EQ(quarter->Size(), Point<int>(1, 1));
    EXPECT_EQ((*quarter)[0][0], (1 + 2 + 8 + 16) / 4);
    auto third = bytes.CreateScaledPixelMap(1.0 / 3, nullptr);
    EXPECT_EQ((*third)[0][0], (1 + 2 + 4 + 8 + 16 + 32 + 64 + 128 + 255) / 9);
}

TEST(PixelMap, BilinearEnlargement)
{
    auto small = MapOf<float>({{10, 20, 40}, {50, 60, 80}});
    PixelMap<float> big(Point<int>(6, 4));
    big.Fill(-1.0f);
    // Target column x reads source position x / 2: column 5 lands at 2.5, past the last source
    // column, and gets that column's 40.
    small.ScalePixelMap(2.0, big, nullptr);
    EXPECT_EQ(big[0][0], 10.0f);
    EXPECT_EQ(big[0][1], 15.0f); // mean of (0, 0) and (1, 0)
    EXPECT_EQ(big[1][1], (10 + 20 + 50 + 60) / 4.0f);
    EXPECT_EQ(big[0][4], 40.0f); // the last column repeats
    EXPECT_EQ(big[0][5], 40.0f);
    EXPECT_EQ(big[3][5], 80.0f);

    // For enlarging, the mask has the target's size, 6 x 4, unlike in the reduction. Samples under
    // a 0 keep the -1 they were filled with.
    auto mask = MapOf<unsigned char>({{1, 0, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 0}});
    big.Fill(-1.0f);
    small.ScalePixelMap(2.0, big, &mask);
    EXPECT_EQ(big[0][1], -1.0f);
    EXPECT_EQ(big[3][5], -1.0f);
    EXPECT_EQ(big[0][2], 20.0f);

    // Byte and 16-bit maps sum in integers (or floats of the products) and truncate.
    auto bytes = MapOf<unsigned char>({{0, 255}});
    PixelMap<unsigned char> wide(Point<int>(4, 1));
    // Steps of a quarter pixel give weights 0, 64, 128 and 192 of 256, so the results are 0, 63,
    // 127 and 191.
    bytes.ScalePixelMap(4.0, wide, nullptr);
    EXPECT_EQ(std::vector<int>({wide[0][0], wide[0][1], wide[0][2], wide[0][3]}),
              std::vector<int>({0, 255 * 64 * 256 / 65536, 255 * 128 * 256 / 65536, 255 * 192 * 256 / 65536}));
    // 32768 times the weight total of 65536 is 2147483648, one more than a signed 32-bit integer
    // can hold.
    auto deep = MapOf<unsigned short>({{32768, 32768}});
    PixelMap<unsigned short> deeper(Point<int>(2, 1));
    deep.ScalePixelMap(1.0, deeper, nullptr);
    EXPECT_EQ(deeper[0][1], 32768);
}

TEST(PixelMap, CopyToMatteTruncatesModulo256)
{
    // The fraction is dropped and the low byte kept: 256.5 becomes 256 and then 0, -1.5 becomes -1
    // and then 255.
    auto map = MapOf<float>({{255.7f, 256.5f, -1.5f, 3.0f}, {0.9f, 1e20f, NAN, 128.0f}});
    TiledImage<MattePixel> matte(Point<int>(300, 2), false);
    matte.CreateArea(Rect<int>(0, 0, 1, 1));
    map.CopyToMatte(matte);
    EXPECT_EQ(matte.Get(0, 0), 255);
    EXPECT_EQ(matte.Get(1, 0), 0);
    EXPECT_EQ(matte.Get(2, 0), 255);
    EXPECT_EQ(matte.Get(3, 0), 3);
    EXPECT_EQ(matte.Get(0, 1), 0);
    EXPECT_EQ(matte.Get(3, 1), 128);
    EXPECT_EQ(matte.GetTile(256, 0), nullptr); // an absent tile stays absent
    Image<MattePixel> flat(Point<int>(2, 1), true);
    MapOf<unsigned char>({{7, 9}}).CopyToMatte(flat);
    EXPECT_EQ(flat.Get(1, 0), 9);
}

TEST(Convolver, GaussianKernel)
{
    PixelMap<float> map(Point<int>(5, 1));
    Convolver engine(map.Rows(), map.Size(), nullptr);
    engine.createKernel(1.0f);
    // The radius is sigma rounded up, and the kernel has 2 * radius + 1 entries with its centre at
    // index radius. Sigma is the distance of half height, so sigma 1 gives 1/2, 1, 1/2 before
    // scaling to a sum of 1.
    ASSERT_EQ(engine.KernelRadius(), 1);
    EXPECT_EQ(std::vector<float>(engine.Kernel(), engine.Kernel() + 3), std::vector<float>({0.25f, 0.5f, 0.25f}));
    engine.createKernel(1.2f);
    EXPECT_EQ(engine.KernelRadius(), 2);
    engine.createKernel(3.0f);
    EXPECT_EQ(engine.KernelRadius(), 3);
    float sum = 0;
    for (int i = 0; i < 7; ++i)
        sum += engine.Kernel()[i];
    EXPECT_NEAR(sum, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(engine.Kernel()[3 + 3] / engine.Kernel()[3], 0.5f); // half height at distance sigma

    // An impulse spreads 1/4, 1/2, 1/4; beyond the row's end the edge sample stands in.
    struct Case {
        std::vector<float> in, out;
    };
    for (Case c : {Case{{0, 0, 100, 0, 0}, {0, 25, 50, 25, 0}}, Case{{100, 0, 0, 0, 8}, {75, 25, 0, 2, 6}}}) {
        for (int x = 0; x < 5; ++x)
            map[0][x] = c.in[x];
        // On the first round the engine still has the kernel for sigma 3; the expected values hold
        // only if this call uses the sigma it is given.
        engine.ConvolveNext(Rect<int>(0, 0, 5, 1), 1.0f);
        EXPECT_EQ(std::vector<float>(map[0], map[0] + 5), c.out);
    }
    PixelMap<float> constant(Point<int>(6, 7));
    constant.Fill(42.0f);
    Convolver flat(constant.Rows(), constant.Size(), nullptr);
    flat.ConvolveNext(Rect<int>(0, 0, 6, 7), 1.0f);
    EXPECT_EQ(flat.LargestChange(), 0.0f);
    EXPECT_EQ(constant[3][3], 42.0f);
}

TEST(Convolver, MaskedBoxBlur)
{
    auto map = MapOf<float>({{10, 10, 10}, {10, 100, 10}, {10, 10, 10}});
    auto mask = MapOf<unsigned char>({{0, 0, 0}, {0, 1, 0}, {0, 0, 0}});
    Convolver engine(map.Rows(), map.Size(), mask.Rows());
    // The 3 x 3 mean is (8 * 10 + 100) / 9 = 20, and the call returns the largest change, 100 - 20
    // = 80.
    EXPECT_EQ(engine.BoxBlurNext(Rect<int>(1, 1, 1, 1), 1), 80.0f);
    EXPECT_EQ(map[1][1], 20.0f);
    float last = 20;
    for (int i = 0; i < 5; ++i) {
        engine.BoxBlurNext(Rect<int>(1, 1, 1, 1), 1);
        EXPECT_LT(map[1][1], last);
        EXPECT_GT(map[1][1], 10.0f);
        last = map[1][1];
    }
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if (x != 1 || y != 1) {
                EXPECT_EQ(map[y][x], 10.0f); // masked off: read, never written
            }

    auto ramp = MapOf<float>({{1, 5, 9, 2}, {7, 3, 8, 6}});
    auto all = MapOf<unsigned char>({{1, 1, 1, 1}, {1, 1, 1, 1}});
    Convolver identity(ramp.Rows(), ramp.Size(), all.Rows());
    EXPECT_EQ(identity.BoxBlurNext(Rect<int>(0, 0, 4, 2), 0), 0.0f);
    EXPECT_EQ(ramp[1][2], 8.0f);

    PixelMap<float> constant(Point<int>(9, 9));
    constant.Fill(7.0f);
    PixelMap<unsigned char> open(Point<int>(9, 9));
    open.Fill(255);
    Convolver still(constant.Rows(), constant.Size(), open.Rows());
    EXPECT_EQ(still.BoxBlurNext(Rect<int>(0, 0, 9, 9), 3), 0.0f);
}

// The box pass written out plainly, sample by sample, for comparison.
float PlainBoxPass(PixelMap<float>& map, PixelMap<unsigned char> const& mask, Rect<int> area, int r)
{
    // Rows are averaged over the whole map into scratch first, because the column sums also read
    // rows outside the area. Only the second step is limited to area and mask.
    int const w = map.Width(), h = map.Height();
    PixelMap<float> scratch(map.Size());
    auto at = [](int i, int n) { return std::min(std::max(i, 0), n - 1); };
    for (int y = 0; y < h; ++y) {
        // The window at x = 0 covers -r to r: the edge sample r times for the part left of the
        // map, then samples 0 to r. With r = 3 that is 3 + 4 = 7, the divisor 2 * r + 1. Results
        // are compared exactly, so float and double must stay as they are.
        double sum = double(float(r) * map[y][0]);
        for (int i = 0; i <= r; ++i)
            sum += map[y][at(i, w)];
        for (int x = 0; x < w; ++x) {
            scratch[y][x] = float(sum / (2 * r + 1));
            sum += double(map[y][at(x + r + 1, w)]) - double(map[y][at(x - r, w)]);
        }
    }
    float largest = 0;
    for (int x = area.x; x < area.x + area.width; ++x) {
        double sum = double(float(r) * scratch[0][x]);
        for (int i = 0; i <= r; ++i)
            sum += scratch[at(i, h)][x];
        // The running sum is seeded for row 0, so it has to advance from there even when the area
        // starts lower.
        for (int y = 0; y < area.y + area.height; ++y) {
            if (y >= area.y && mask[y][x] != 0) {
                float const v = float(sum / (2 * r + 1));
                // The change must be taken before the old value is overwritten. The sums read
                // scratch, so writing into map does not disturb them.
                largest = std::max(largest, std::fabs(map[y][x] - v));
                map[y][x] = v;
            }
            sum += double(scratch[at(y + r + 1, h)][x]) - double(scratch[at(y - r, h)][x]);
        }
    }
    return largest;
}

TEST(Convolver, BoxBlurMatchesThePlainPass)
{
    struct Case {
        int w, h, r;
        Rect<int> area;
    };
    // With radius 40 in a 9 x 70 map the window of 81 samples exceeds the map both ways, so
    // clamping acts at both ends at once.
    for (Case c : {Case{37, 29, 3, {1, 1, 35, 27}}, Case{64, 41, 11, {0, 0, 64, 41}}, Case{9, 70, 40, {2, 5, 6, 60}},
                   Case{5, 3, 1, {1, 1, 3, 1}}}) {
        SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h << " radius " << c.r);
        PixelMap<float> map(Point<int>(c.w, c.h)), plain(Point<int>(c.w, c.h));
        PixelMap<unsigned char> mask(Point<int>(c.w, c.h));
        std::uint32_t seed = 99;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                seed = seed * 1664525u + 1013904223u;
                // The 24 bits left after the shift fit a float exactly, so samples run from 0 to
                // just under 256 without rounding.
                map[y][x] = plain[y][x] = float(seed >> 8) / 65536.0f;
                mask[y][x] = (seed >> 4) % 7 == 0 ? 0 : 1;
            }
        Convolver engine(map.Rows(), map.Size(), mask.Rows());
        for (int pass = 0; pass < 3; ++pass) {
            float const want = PlainBoxPass(plain, mask, c.area, c.r);
            EXPECT_EQ(engine.BoxBlurNext(c.area, c.r), want);
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x)
                    ASSERT_EQ(map[y][x], plain[y][x]) << x << ", " << y << " after pass " << pass;
        }
    }
}

TEST(Erode, CountsPassesUpToTheFirstThatMarksNothing)
{
    struct Case {
        int w, h, passes;
    };
    // A full n x m map peels ceil((min - 2) / 2) rings, plus the pass that finds nothing.
    for (Case c :
         {Case{5, 5, 3}, Case{2, 5, 1}, Case{7, 20, 4}, Case{60, 60, 30}, Case{600, 600, 300}, Case{3, 3, 2}}) {
        auto map = Full(c.w, c.h);
        // A 5 x 5 map takes two rings and one empty pass. The 600 x 600 map peels 299 rings, more
        // than a byte can number, and the count must still reach 300.
        EXPECT_EQ(erode(map), c.passes) << c.w << " x " << c.h;
    }
    PixelMap<unsigned char> hollow(Point<int>(6, 6));
    hollow.Fill(0);
    hollow[0][0] = 9;
    EXPECT_EQ(erode(hollow), 1);
    EXPECT_EQ(hollow[0][0], 0); // binarised: the border is 0

    auto map = Full(5, 5);
    erode(map);
    // Samples end as the number of the pass that took them: 1 for the ring beside the border, 2
    // for the centre.
    EXPECT_EQ(map[0][0], 0);
    EXPECT_EQ(map[1][1], 1);
    EXPECT_EQ(map[2][2], 2);

    auto once = Full(5, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            once[y][x] = (x == 0 || y == 0 || x == 4 || y == 4) ? 0 : 255;
    // Eight of the nine inner samples touch a border 0. The centre sees only neighbours just set
    // to 1, which is not less than level 1, so it stays for a later pass.
    EXPECT_EQ(erodeOne(once, 1), 8);
    auto thin = Full(2, 9);
    EXPECT_EQ(erodeOne(thin, 1), 0);
}

TEST(Erode, OnePassMatchesThePlainRule)
{
    // Samples of 255 (untouched), 0 and levels in between, over widths on
    // both sides of sixteen; each pass compared with the rule applied to a
    // copy, sample by sample in row order.
    std::uint32_t seed = 7;
    for (int w : {3, 16, 17, 18, 31, 34, 100}) {
        // Level 0 marks nothing, as no sample is less than 0; level 255 still counts marks
        // although it writes 255 over 255.
        for (int level : {0, 1, 2, 9, 254, 255}) {
            SCOPED_TRACE(::testing::Message() << "width " << w << ", level " << level);
            int const h = 9;
            PixelMap<unsigned char> map(Point<int>(w, h)), plain(Point<int>(w, h));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    seed = seed * 1664525u + 1013904223u;
                    unsigned const pick = (seed >> 16) % 8;
                    unsigned char const v = pick < 5 ? 255 : pick == 5 ? 0 : static_cast<unsigned char>(seed >> 24);
                    map[y][x] = plain[y][x] = v;
                }
            int want = 0;
            // The copy is changed in place, so samples above and to the left may already be
            // marked. They hold level, which is not less than itself, so one mark never causes
            // another in the same pass.
            for (int y = 1; y < h - 1; ++y)
                for (int x = 1; x < w - 1; ++x)
                    if (plain[y][x] == 255
                        && (plain[y - 1][x] < level || plain[y + 1][x] < level || plain[y][x + 1] < level
                            || plain[y][x - 1] < level)) {
                        plain[y][x] = static_cast<unsigned char>(level);
                        ++want;
                    }
            EXPECT_EQ(erodeOne(map, static_cast<unsigned char>(level)), want);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(map[y][x], plain[y][x]) << x << ", " << y;
        }
    }
}
