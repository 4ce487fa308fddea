/*
 * Checks the row-scaling kernels two ways: small cases worked by hand, and random images compared
 * with a second implementation written below. The comparison builds hints for a whole destination,
 * runs a kernel on a piece of it, sends the same samples through the model's x pass and then its y
 * pass, and expects equal values. Model and kernels read the same hints, so a wrong hint would
 * show in the hint tests, not in the comparison. The last tests aim 8-bit blends at the rounding
 * steps and check them against one double-precision formula.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <type_traits>
#include <vector>

#include "framework/pixels/ScaleKernels.h"

using namespace Kalvex;

namespace {

// Plain copy of a hint's four values, so that expected hints can be written as brace lists. w0
// weighs sample i0 and w1 weighs sample i1; in a shrink, the samples strictly between them count
// in full.
struct Hint {
    float w0, w1;
    int i0, i1;
};

// Copies the hints out by value, so the result stays usable after the same array is refilled.
std::vector<Hint> Hints(const FScaleHintArray& a)
{
    std::vector<Hint> v;
    for (std::uint64_t i = 0; i < a.Count(); ++i)
        v.push_back({a[i].w0, a[i].w1, a[i].i0, a[i].i1});
    return v;
}

// Compares weights exactly, so it suits only values a float holds exactly, such as halves and
// quarters. The count is asserted first because a shorter array would be indexed past its end.
void ExpectHints(const FScaleHintArray& a, const std::vector<Hint>& expected)
{
    ASSERT_EQ(a.Count(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(a[i].w0, expected[i].w0) << "hint " << i;
        EXPECT_EQ(a[i].w1, expected[i].w1) << "hint " << i;
        EXPECT_EQ(a[i].i0, expected[i].i0) << "hint " << i;
        EXPECT_EQ(a[i].i1, expected[i].i1) << "hint " << i;
    }
}

// Going from 3 samples to 2, each result covers 1.5 source samples: the first takes sample 0 whole
// and half of sample 1, the second the other half and sample 2 whole. The weights of a hint sum to
// 1.5, and the scale 2/3 turns that weighted sum into an average.
TEST(ScaleHints, ShrinkHintsGiveTheWorkedValues)
{
    struct Case {
        int size, count;
        std::vector<Hint> hints;
        float scale;
    };
    // Going from 4 to 3, the span is 4/3: weights 1 + 1/3, then 2/3 + 2/3, then 1/3 + 1.
    const float third = 1.0f / 3.0f;
    const Case cases[] = {
        {3, 2, {{1, 0.5f, 0, 1}, {0.5f, 1, 1, 2}}, static_cast<float>(2.0 / 3.0)},
        {4, 2, {{1, 1, 0, 1}, {1, 1, 2, 3}}, 0.5f},
        {4, 3, {{1, third, 0, 1}, {1 - third, 1 - third, 1, 2}, {third, 1, 2, 3}}, 0.75f},
    };
    for (const Case& c : cases) {
        FScaleHintArray a;
        // The destination count comes before the source size. The returned scale is compared
        // exactly, so 2/3 must come back rounded to a float.
        EXPECT_EQ(FCalcAveScaleHints(a, c.count, c.size, 0), c.scale) << c.size << " to " << c.count;
        ASSERT_EQ(a.Count(), c.hints.size());
        for (std::size_t i = 0; i < c.hints.size(); ++i) {
            // Thirds are held as the floats the steps give; compare within a float's step.
            EXPECT_NEAR(a[i].w0, c.hints[i].w0, 1e-6) << i;
            EXPECT_NEAR(a[i].w1, c.hints[i].w1, 1e-6) << i;
            EXPECT_EQ(a[i].i0, c.hints[i].i0) << i;
            EXPECT_EQ(a[i].i1, c.hints[i].i1) << i;
        }
    }
    FScaleHintArray a;
    // One array is filled twice: the second call must replace the hints, not append to them.
    // Halves and ones are exact in a float, so the strict comparison applies here.
    FCalcAveScaleHints(a, 2, 3, 0);
    ExpectHints(a, {{1, 0.5f, 0, 1}, {0.5f, 1, 1, 2}});
    FCalcAveScaleHints(a, 2, 4, 0);
    ExpectHints(a, {{1, 1, 0, 1}, {1, 1, 2, 3}});
}

// The span is 10/3. The first hint takes samples 0 to 2 and a third of 3, the second the other two
// thirds of 3, then 4, 5 and two thirds of 6, the last the remaining third of 6 and 7 to 9.
// Stepping by a rounded span must not push the final index to 10, which would read past the row.
TEST(ScaleHints, ShrinkTenToThreeEndsOnTheLastSourceSample)
{
    FScaleHintArray a;
    FCalcAveScaleHints(a, 3, 10, 0);
    const auto h = Hints(a);
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].i0, 0);
    EXPECT_EQ(h[0].i1, 3);
    EXPECT_EQ(h[0].w0, 1.0f);
    EXPECT_NEAR(h[0].w1, 1.0 / 3, 1e-6);
    EXPECT_EQ(h[1].i0, 3);
    EXPECT_EQ(h[1].i1, 6);
    EXPECT_NEAR(h[1].w0, 2.0 / 3, 1e-6);
    EXPECT_NEAR(h[1].w1, 2.0 / 3, 1e-6);
    EXPECT_EQ(h[2].i0, 6);
    EXPECT_EQ(h[2].i1, 9);
    EXPECT_NEAR(h[2].w0, 1.0 / 3, 1e-6);
    EXPECT_EQ(h[2].w1, 1.0f);
    // With an offset every index moves by it.
    FCalcAveScaleHints(a, 3, 10, 40);
    EXPECT_EQ(a[0].i0, 40);
    EXPECT_EQ(a[2].i1, 49);
}

// The array is filled with three hints first, so that a call which merely left it alone would
// fail. A count of zero also has to return a scale of 0 instead of dividing by the count.
TEST(ScaleHints, ShrinkToNothingEmptiesTheArray)
{
    FScaleHintArray a;
    FCalcAveScaleHints(a, 3, 10, 0);
    EXPECT_EQ(FCalcAveScaleHints(a, 0, 10, 0), 0.0f);
    EXPECT_EQ(a.Count(), 0u);
}

// Growing maps the end samples onto each other: 2 to 5 steps by (2 - 1) / (5 - 1) = 0.25. A
// position that falls on a sample gets weights 1 and 0 with i1 equal to i0, so no neighbour is
// needed at the row's end. With a single source sample every hint is such a copy, here of index 7.
TEST(ScaleHints, GrowHintsGiveTheWorkedValues)
{
    FScaleHintArray a;
    FCalcIntScaleHints(a, 5, 2, 0);
    ExpectHints(a, {{1, 0, 0, 0}, {0.75f, 0.25f, 0, 1}, {0.5f, 0.5f, 0, 1}, {0.25f, 0.75f, 0, 1}, {1, 0, 1, 1}});
    FCalcIntScaleHints(a, 4, 1, 7);
    ExpectHints(a, {{1, 0, 7, 7}, {1, 0, 7, 7}, {1, 0, 7, 7}, {1, 0, 7, 7}});
}

// Sweeps small sizes for what the kernels take for granted: indices inside the source, never
// moving backwards, and shrink hints that join without gap or overlap. Equal sizes are skipped
// because such an axis is copied without hints.
TEST(ScaleHints, EveryArrayKeepsThePropertiesTheKernelsRelyOn)
{
    for (int size = 1; size <= 40; ++size) {
        for (int count = 1; count <= 60; ++count) {
            if (count == size)
                continue;
            FScaleHintArray a;
            // Runs from -2 to 2, so the bounds are also tested with negative indices.
            const int offset = size % 5 - 2;
            if (count < size)
                FCalcAveScaleHints(a, count, size, offset);
            else
                FCalcIntScaleHints(a, count, size, offset);
            ASSERT_EQ(a.Count(), static_cast<std::uint64_t>(count));
            for (int j = 0; j < count; ++j) {
                const FScaleHint& h = a[j];
                ASSERT_LE(h.i0, h.i1);
                ASSERT_GE(h.i0, offset);
                ASSERT_LE(h.i1, offset + size - 1) << size << " to " << count << " hint " << j;
                if (j) {
                    const FScaleHint& g = a[j - 1];
                    ASSERT_GE(h.i0, g.i0);
                    ASSERT_GE(h.i1, g.i1);
                    if (count < size) {
                        // A sample split between two results gets weights that add up to one:
                        // after w1 = 0.25 the next hint starts on the same sample with 0.75. If
                        // the previous hint took its last sample whole, the next one starts on the
                        // sample after it.
                        if (g.w1 < 1) {
                            ASSERT_EQ(h.i0, g.i1);
                            ASSERT_EQ(h.w0, 1.0f - g.w1);
                        } else {
                            ASSERT_EQ(h.i0, g.i1 + 1);
                            ASSERT_EQ(h.w0, 1.0f);
                        }
                    }
                }
                if (count > size) {
                    // A grow hint is either a pure copy of one sample or a blend of two direct
                    // neighbours. ModelX relies on this when it reads i0 + 1 in place of i1.
                    ASSERT_TRUE((h.i1 == h.i0 && h.w0 == 1 && h.w1 == 0) || h.i1 == h.i0 + 1);
                }
            }
            if (count < size) {
                // The last shrink hint must reach the last source sample, or the edge of the image
                // would be dropped.
                ASSERT_EQ(a[count - 1].i1, offset + size - 1);
            }
            if (count > size) {
                ASSERT_EQ(a[0].i0, offset);
                ASSERT_EQ(a[count - 1].i0, offset + size - 1);
            }
        }
    }
}

// (10 + 20) / 2 is exactly 15, while (30 + 41) / 2 = 35.5 must become 36 rather than 35.
TEST(ScaleRowKernels, ShrinkRoundsHalfUp)
{
    FScaleHintArray a;
    const double scale = FCalcAveScaleHints(a, 2, 4, 0);
    const unsigned char src[] = {10, 20, 30, 41};
    unsigned char dst[2];
    Scale_XShrink_8(dst, src, a.Data(), scale, 2);
    EXPECT_EQ(dst[0], 15);
    EXPECT_EQ(dst[1], 36);
}

// The last hint has i1 equal to i0, so its sample is copied and nothing after the source row is
// needed. In 16 bits the middle value is 2000.5 and goes up to 2001, while 1500.25 goes down to
// 1500.
TEST(ScaleRowKernels, GrowCopiesTheEndSamples)
{
    FScaleHintArray a;
    FCalcIntScaleHints(a, 5, 2, 0);
    const unsigned char src[] = {0, 100};
    unsigned char dst[5];
    Scale_XGrow_8(dst, src, a.Data(), 5);
    EXPECT_EQ(std::vector<int>(dst, dst + 5), (std::vector<int>{0, 25, 50, 75, 100}));
    const unsigned short src16[] = {1000, 3001};
    unsigned short dst16[5];
    Scale_XGrow_16(dst16, src16, a.Data(), 5);
    EXPECT_EQ(std::vector<int>(dst16, dst16 + 5), (std::vector<int>{1000, 1500, 2001, 2501, 3001}));
}

// Calls the accumulating row kernel with weights below, above and inside the range 0 to 1, then
// with both flags set.
TEST(ScaleRowKernels, YShrinkWeights)
{
    const unsigned char row[] = {10, 200};
    double acc[2] = {1.5, 2.5};
    unsigned char out[2] = {0, 0};
    // Zero and negative weights add nothing. A weight above one counts as one, so 3.0 adds the
    // plain samples: 1.5 + 10 = 11.5 and 2.5 + 200 = 202.5.
    Scale_YShrink_8(out, row, acc, 0.0, 1.0, 2, false, false);
    EXPECT_EQ(acc[0], 1.5);
    Scale_YShrink_8(out, row, acc, -1.0, 1.0, 2, false, false);
    EXPECT_EQ(acc[1], 2.5);
    Scale_YShrink_8(out, row, acc, 3.0, 1.0, 2, false, false);
    EXPECT_EQ(acc[0], 11.5);
    EXPECT_EQ(acc[1], 202.5);
    // With both flags set the sums start afresh and the output is written in the same call: 10 *
    // 0.25 = 2.5 replaces the old 11.5, and 2.5 * 0.5 = 1.25 is what gets rounded.
    Scale_YShrink_8(out, row, acc, 0.25, 0.5, 2, true, true);
    EXPECT_EQ(acc[0], 2.5);
    EXPECT_EQ(acc[1], 50.0);
    EXPECT_EQ(out[0], 1); // 1.25 rounds down
    EXPECT_EQ(out[1], 25);
}

// Passing one row as both inputs, or the weights 1 and 0, must give back the first row unchanged.
// Two different rows at half each give the mean.
TEST(ScaleRowKernels, YGrowOverTheSameRowCopiesIt)
{
    const unsigned char a[] = {10, 20};
    const unsigned char b[] = {30, 40};
    unsigned char out[2];
    Scale_YGrow_8(out, a, a, 0.5, 0.5, 2);
    EXPECT_EQ(out[0], 10);
    Scale_YGrow_8(out, a, b, 1.0, 0.0, 2);
    EXPECT_EQ(out[1], 20);
    Scale_YGrow_8(out, a, b, 0.5, 0.5, 2);
    EXPECT_EQ(out[0], 20);
    EXPECT_EQ(out[1], 30);
}

// The blend is about 500000.05: it would change if it were rounded to a whole number or held to
// 255. The negative sample shows that there is no lower limit either: -3.25 * 0.5 = -1.625.
TEST(ScaleRowKernels, FloatKernelsNeitherClampNorRound)
{
    FScaleHintArray a;
    FCalcIntScaleHints(a, 3, 2, 0);
    const float src[] = {0.1f, 1e6f};
    float dst[3];
    Scale_XGrow_F32(dst, src, a.Data(), 3);
    EXPECT_EQ(dst[1], 0.5f * 1e6f + 0.5f * 0.1f);
    const float row[] = {-3.25f};
    double acc[1] = {0};
    float out[1];
    Scale_YShrink_F32(out, row, acc, 0.5, 1.0, 1, true, true);
    EXPECT_EQ(out[0], -1.625f);
}

// Row 0 averages to 10.5 and is stored as 11, row 1 gives 10, and their mean 10.5 becomes 11
// again. Rounding once at the end would give 41 / 4 = 10.25 and so 10, which tells the two orders
// apart.
TEST(ScaleKernels, TwoAxisShrinkRoundsAfterEachPass)
{
    FScaleHintArray x, y;
    const double xs = FCalcAveScaleHints(x, 1, 2, 0);
    const double ys = FCalcAveScaleHints(y, 1, 2, 0);
    unsigned char src[2][2] = {{10, 11}, {10, 10}};
    unsigned char dst = 0;
    CPixels s, d;
    s.SetPlanes(0, 1);
    s.SetPtr(0, &src[0][0]);
    s.width = s.height = 2;
    s.SetRowBytes(2);
    s.SetColumnBytes(1);
    d.SetPlanes(0, 1);
    d.SetPtr(0, &dst);
    d.width = d.height = 1;
    d.SetRowBytes(1);
    d.SetColumnBytes(1);
    // Scratch space for the kernel, one entry per destination column: the row after the x pass,
    // and the running sums of the y pass.
    unsigned char row[1];
    double acc[1];
    Scale_YShrink_XShrink_8(d, s, row, acc, x.Data(), y.Data(), xs, ys);
    EXPECT_EQ(dst, 11);
}

// The independent model: every source row through the x pass (converted to the
// sample type), then the y pass, written from the arithmetic of each mode.
enum Mode { kCopy, kShrink, kGrow };

template <typename T>
T Convert(double v)
{
    if constexpr (std::is_same_v<T, float>)
        return static_cast<float>(v);
    else
        return static_cast<T>(std::floor(v + 0.5));
}

// The x pass on one row. The row starts at source index first, so first is subtracted from each
// hint's indices before they are used. In copy mode the hints and the scale are not read.
template <typename T>
std::vector<T> ModelX(const std::vector<T>& row, Mode mode, const std::vector<FScaleHint>& h, int first, double scale)
{
    if (mode == kCopy)
        return row;
    std::vector<T> out;
    for (const FScaleHint& k : h) {
        const int i0 = k.i0 - first, i1 = k.i1 - first;
        if (mode == kShrink) {
            // The model is compared for equality, so precision matters: a float sample is
            // multiplied in single precision and then widened, an integer sample is widened first.
            auto term = [&](float w, T s) {
                if constexpr (std::is_same_v<T, float>)
                    return double(w * s);
                else
                    return double(w) * double(s);
            };
            double sum = term(k.w0, row[i0]);
            // A hint that covers one sample counts it once, through w0; without this test the same
            // sample would be added a second time with w1.
            if (i1 > i0) {
                // Samples strictly between the ends count whole: for 10 to 3, the first hint adds
                // samples 1 and 2 here.
                for (int m = i0 + 1; m < i1; ++m)
                    sum += double(row[m]);
                sum += term(k.w1, row[i1]);
            }
            out.push_back(Convert<T>(sum * scale));
        } else if (i0 < i1) {
            // Float blends stay in single precision and integer blends are done in double. Doing
            // either the other way could change the last bit or a rounding.
            if constexpr (std::is_same_v<T, float>)
                out.push_back(k.w1 * row[i0 + 1] + k.w0 * row[i0]);
            else
                out.push_back(Convert<T>(double(k.w1) * row[i0 + 1] + double(k.w0) * row[i0]));
        } else {
            // A copy hint may sit on the last sample, where reading i0 + 1 would leave the row.
            out.push_back(row[i0]);
        }
    }
    return out;
}

// Sends every source row through ModelX first, so the y pass works on values already converted to
// the sample type, as TwoAxisShrinkRoundsAfterEachPass demands. Row 0 of src stands for source
// index y0, and yh holds one hint per destination row unless the y axis is a copy.
template <typename T>
std::vector<std::vector<T>> Model(const std::vector<std::vector<T>>& src, Mode xm, Mode ym,
                                  const std::vector<FScaleHint>& xh, const std::vector<FScaleHint>& yh, int x0, int y0,
                                  double xs, double ys, int W, int H)
{
    std::vector<std::vector<T>> mid;
    for (const auto& row : src) {
        auto r = ModelX(row, xm, xh, x0, xs);
        r.resize(W);
        mid.push_back(r);
    }
    std::vector<std::vector<T>> out(H, std::vector<T>(W));
    for (int j = 0; j < H; ++j) {
        // Must come before yh is indexed, since a copy axis passes an empty list.
        if (ym == kCopy) {
            out[j] = mid[j];
            continue;
        }
        const FScaleHint& k = yh[j];
        const int i0 = k.i0 - y0, i1 = k.i1 - y0;
        for (int x = 0; x < W; ++x) {
            if (ym == kShrink) {
                double acc = 0;
                // Follows the weight rules of YShrinkWeights: nothing for zero or less, the plain
                // sample from one upwards, the product in between.
                auto add = [&](double w, T s) {
                    if (w <= 0)
                        return;
                    acc += w < 1 ? double(s) * w : double(s);
                };
                add(k.w0, mid[i0][x]);
                if (i1 > i0) {
                    for (int m = i0 + 1; m < i1; ++m)
                        add(1.0, mid[m][x]);
                    add(k.w1, mid[i1][x]);
                }
                out[j][x] = Convert<T>(acc * ys);
            } else {
                // Blending needs two rows and a first weight below one; otherwise row i0 is taken
                // as it is. Unlike the x pass, float samples are blended in double here.
                if (i1 != i0 && k.w0 < 1)
                    out[j][x] = Convert<T>(double(mid[i1][x]) * k.w1 + double(mid[i0][x]) * k.w0);
                else
                    out[j][x] = mid[i0][x];
            }
        }
    }
    return out;
}

// Float samples run from below 0 to above 255, so that clamping or rounding would show. Integer
// samples cover their full range; 256 and 65536 are powers of two, so the remainder favours no
// value.
template <typename T>
T RandomSample(std::mt19937& rng)
{
    if constexpr (std::is_same_v<T, float>)
        return std::uniform_real_distribution<float>(-2.0f, 300.0f)(rng);
    else
        return static_cast<T>(rng() % (std::is_same_v<T, unsigned char> ? 256 : 65536));
}

// Runs the kernel for one pair of modes on three random planes and compares it with Model. A copy
// axis must come with equal source and destination sizes: it gets no hints and its scale stays 1.
template <typename T>
void CheckTwoAxis(Mode xm, Mode ym, int srcW, int srcH, int dstW, int dstH, int firstCol, int firstRow)
{
    // Hints for the whole destination; the kernel is called on the piece from
    // (firstCol, firstRow) on, its source window starting at the piece's first hints.
    FScaleHintArray xa, ya;
    double xs = 1, ys = 1;
    // Offsets other than zero make hint indices differ from positions in the source buffer. The
    // kernel is not told the offset, so it has to measure indices from its first hint's i0.
    const int xOffset = 3, yOffset = -2;
    if (xm == kShrink)
        xs = FCalcAveScaleHints(xa, dstW, srcW, xOffset);
    if (xm == kGrow)
        FCalcIntScaleHints(xa, dstW, srcW, xOffset);
    if (ym == kShrink)
        ys = FCalcAveScaleHints(ya, dstH, srcH, yOffset);
    if (ym == kGrow)
        FCalcIntScaleHints(ya, dstH, srcH, yOffset);
    const int W = dstW - firstCol, H = dstH - firstRow;
    // Where the source window starts, with the offset taken out again. Shrinking 16 columns to 5
    // from column 1 on, the span is 3.2, so the first hint has i0 = 3 + 3 = 6 and the window
    // starts at column 3.
    const int sx = xm == kCopy ? firstCol : xa[firstCol].i0 - xOffset;
    const int sy = ym == kCopy ? firstRow : ya[firstRow].i0 - yOffset;
    const int planes = 3;
    // Seeded from the shape and the modes, so a failing case gives the same samples on every run.
    std::mt19937 rng(srcW * 97 + srcH * 13 + dstW + dstH * 7 + firstCol + int(xm) * 3 + int(ym));
    // Rows are three samples longer than the image, so a kernel that stepped by width instead of
    // row bytes would read the wrong samples.
    const int srcRowBytes = (srcW + 3) * int(sizeof(T));
    std::vector<std::vector<unsigned char>> srcPlanes(planes, std::vector<unsigned char>(srcRowBytes * srcH));
    std::vector<std::vector<std::vector<T>>> srcRows(planes);
    for (int p = 0; p < planes; ++p) {
        for (int y = 0; y < srcH; ++y) {
            std::vector<T> row(srcW);
            for (int x = 0; x < srcW; ++x)
                row[x] = RandomSample<T>(rng);
            std::memcpy(srcPlanes[p].data() + y * srcRowBytes, row.data(), srcW * sizeof(T));
            // The model sees only the window the kernel gets: rows from sy and samples from sx on.
            // Rows above it are still drawn and stored.
            if (y >= sy)
                srcRows[p].push_back(std::vector<T>(row.begin() + sx, row.end()));
        }
    }
    // One spare sample per row keeps the fill byte 0xEE, which shows whether a kernel writes past
    // its width.
    const int dstRowBytes = (W + 1) * int(sizeof(T));
    std::vector<std::vector<unsigned char>> dstPlanes(planes, std::vector<unsigned char>(dstRowBytes * H, 0xEE));
    CPixels s, d;
    s.SetPlanes(0, planes);
    d.SetPlanes(0, planes);
    for (int p = 0; p < planes; ++p) {
        // The pointer addresses the window's first sample, not the start of the plane; width and
        // height below shrink to match.
        s.SetPtr(p, srcPlanes[p].data() + sy * srcRowBytes + sx * sizeof(T));
        d.SetPtr(p, dstPlanes[p].data());
    }
    s.width = srcW - sx;
    s.height = srcH - sy;
    s.SetRowBytes(srcRowBytes);
    s.SetColumnBytes(sizeof(T));
    d.width = W;
    d.height = H;
    d.SetRowBytes(dstRowBytes);
    d.SetColumnBytes(sizeof(T));
    // Scratch for the two-pass kernels: a y shrink uses one x-scaled row and the sums, a y grow
    // uses two x-scaled rows.
    std::vector<T> rowA(W), rowB(W);
    std::vector<double> acc(W);
    const FScaleHint* xh = xm == kCopy ? nullptr : xa.Data() + firstCol;
    const FScaleHint* yh = ym == kCopy ? nullptr : ya.Data() + firstRow;

// Pastes the sample suffix onto the kernel names, which a template parameter could not do. Each
// axis has one of three modes, so exactly one of the nine conditions holds per call.
#define KERNELS(S)                                                                                                     \
    if (ym == kCopy && xm == kCopy)                                                                                    \
        Scale_YCopy_XCopy_##S(d, s);                                                                                   \
    if (ym == kCopy && xm == kShrink)                                                                                  \
        Scale_YCopy_XShrink_##S(d, s, xh, xs);                                                                         \
    if (ym == kCopy && xm == kGrow)                                                                                    \
        Scale_YCopy_XGrow_##S(d, s, xh);                                                                               \
    if (ym == kShrink && xm == kCopy)                                                                                  \
        Scale_YShrink_XCopy_##S(d, s, acc.data(), yh, ys);                                                             \
    if (ym == kShrink && xm == kShrink)                                                                                \
        Scale_YShrink_XShrink_##S(d, s, rowA.data(), acc.data(), xh, yh, xs, ys);                                      \
    if (ym == kShrink && xm == kGrow)                                                                                  \
        Scale_YShrink_XGrow_##S(d, s, rowA.data(), acc.data(), xh, yh, ys);                                            \
    if (ym == kGrow && xm == kCopy)                                                                                    \
        Scale_YGrow_XCopy_##S(d, s, yh);                                                                               \
    if (ym == kGrow && xm == kShrink)                                                                                  \
        Scale_YGrow_XShrink_##S(d, s, rowA.data(), rowB.data(), xh, yh, xs);                                           \
    if (ym == kGrow && xm == kGrow)                                                                                    \
        Scale_YGrow_XGrow_##S(d, s, rowA.data(), rowB.data(), xh, yh);
    // Only the branch for T is instantiated, so the calls for the other sample types need not
    // accept T's row buffers.
    if constexpr (std::is_same_v<T, unsigned char>) {
        KERNELS(8)
    }
    if constexpr (std::is_same_v<T, unsigned short>) {
        KERNELS(16)
    }
    if constexpr (std::is_same_v<T, float>) {
        KERNELS(F32)
    }
#undef KERNELS

    // The hints of the piece alone, as the model wants them. The mode test stands in the loop
    // condition so that a copy axis, whose hint array is empty, is never indexed.
    std::vector<FScaleHint> xv, yv;
    for (int i = firstCol; xm != kCopy && i < dstW; ++i)
        xv.push_back(xa[i]);
    for (int i = firstRow; ym != kCopy && i < dstH; ++i)
        yv.push_back(ya[i]);
    for (int p = 0; p < planes; ++p) {
        // On a scaled axis, sx + xOffset is the first hint's own i0, so the model's indices start
        // at 0 in the window; the y axis works the same way.
        const auto expected = Model<T>(srcRows[p], xm, ym, xv, yv, sx + xOffset, sy + yOffset, xs, ys, W, H);
        for (int y = 0; y < H; ++y) {
            std::vector<T> got(W);
            std::memcpy(got.data(), dstPlanes[p].data() + y * dstRowBytes, W * sizeof(T));
            ASSERT_EQ(got, expected[y]) << "plane " << p << " row " << y;
            // The padding after the row is never written.
            ASSERT_EQ(dstPlanes[p][y * dstRowBytes + W * sizeof(T)], 0xEE);
        }
    }
}

// Sizes of one scaling, plus the destination column and row where the tested piece starts; these
// must lie inside the destination.
struct Shape {
    int srcW, srcH, dstW, dstH, firstCol, firstRow;
};

// No shape has equal sizes on an axis, so each one scales both ways. Only {4, 30, 9, 7} grows in x
// while shrinking in y, and only {9, 3, 2, 8} does the reverse; without them those mixed kernels
// would go untested.
const Shape kShapes[] = {
    {7, 9, 3, 4, 0, 0},    {16, 12, 5, 5, 1, 2},   {3, 2, 11, 7, 0, 0},     {5, 4, 13, 10, 4, 3},
    {1, 1, 6, 5, 0, 0},    {13, 17, 12, 16, 0, 0}, {4, 30, 9, 7, 2, 1},     {9, 3, 2, 8, 1, 4},
    {37, 6, 101, 9, 3, 1}, {200, 9, 61, 4, 0, 0},  {64, 64, 67, 129, 5, 0},
};

// Picks the mode from the sizes: 7 to 3 shrinks, 3 to 11 grows, equal sizes copy.
Mode AxisMode(int src, int dst)
{
    return dst == src ? kCopy : dst < src ? kShrink : kGrow;
}

// Tries nine mode pairs per shape, of which four run: each axis as a copy and in the one direction
// its sizes allow.
template <typename T>
void CheckEveryMode()
{
    for (const Shape& sh : kShapes) {
        for (int xmode = 0; xmode < 3; ++xmode) {
            for (int ymode = 0; ymode < 3; ++ymode) {
                // The source extent of a copy axis equals the destination's.
                const int srcW = xmode == kCopy ? sh.dstW : sh.srcW;
                const int srcH = ymode == kCopy ? sh.dstH : sh.srcH;
                const Mode xm = xmode == kCopy ? kCopy : AxisMode(srcW, sh.dstW);
                const Mode ym = ymode == kCopy ? kCopy : AxisMode(srcH, sh.dstH);
                // Skips a direction the sizes don't give: for 7 to 3 the grow round gets kShrink
                // from AxisMode and is passed over.
                if (xm != Mode(xmode) && xmode != kCopy)
                    continue;
                if (ym != Mode(ymode) && ymode != kCopy)
                    continue;
                SCOPED_TRACE(::testing::Message() << srcW << "x" << srcH << " to " << sh.dstW << "x" << sh.dstH
                                                  << " modes " << xmode << "," << ymode);
                CheckTwoAxis<T>(xm, ym, srcW, srcH, sh.dstW, sh.dstH, sh.firstCol, sh.firstRow);
                // A failed ASSERT leaves only CheckTwoAxis, so the loops have to be stopped here
                // to keep one fault from repeating for every shape.
                if (::testing::Test::HasFatalFailure())
                    return;
            }
        }
    }
}

TEST(ScaleKernels, EightBitKernelsMatchTheTwoPassModel)
{
    CheckEveryMode<unsigned char>();
}
TEST(ScaleKernels, SixteenBitKernelsMatchTheTwoPassModel)
{
    CheckEveryMode<unsigned short>();
}
// The float comparison is exact as well, so it holds only while the model uses single and double
// precision in the same places as the kernels.
TEST(ScaleKernels, FloatKernelsMatchTheTwoPassModel)
{
    CheckEveryMode<float>();
}

TEST(ScaleKernels, WideningTableHoldsEachValue)
{
    for (int v = 0; v < 256; ++v)
        ASSERT_EQ(gTable_unum8_To_floatT[v], double(v));
}

} // namespace

// The blend b wb + a wa + 1/2 truncated, in double from float weights: the
// definition both 8-bit grow passes must keep, whatever shortcut they take.
static int Blend8(int a, int b, float wa, float wb)
{
    // Adding a half and truncating rounds half up because samples and weights are not negative: 3
    // and 4 at half each give 3.5 + 0.5 and so 4.
    return static_cast<int>(double(b) * double(wb) + double(a) * double(wa) + 0.5);
}

TEST(ScaleRowKernels, EightBitYGrowKeepsEveryPairAtRoundingSteps)
{
    // Every pair of samples, under weights whose blends land on or next to the
    // half where rounding turns: exact halves, thirds, and the grow hints'
    // own weights.
    std::vector<unsigned char> a(65536), b(65536), out(65536);
    // The low byte of the index is a and the high byte is b, so one row of 65536 columns holds
    // every pair once.
    for (int i = 0; i < 65536; ++i) {
        a[i] = static_cast<unsigned char>(i & 255);
        b[i] = static_cast<unsigned char>(i >> 8);
    }
    std::vector<std::pair<float, float>> weights = {
        {0.5f, 0.5f}, {0.75f, 0.25f}, {1 - 1.0f / 3, 1.0f / 3}, {0x1p-20f, 1 - 0x1p-20f}, {0.9999999f, 1e-7f}};
    FScaleHintArray grow;
    // Growing 540 to 2159 steps by 539 / 2158, slightly less than a quarter, so the weights drift
    // from hint to hint. Sampling starts at 1 because hint 0 is a copy, and other copies are left
    // out since they blend nothing.
    FCalcIntScaleHints(grow, 2159, 540, 0);
    for (std::uint64_t j = 1; j < grow.Count(); j += 97)
        if (grow[j].i1 > grow[j].i0)
            weights.emplace_back(grow[j].w0, grow[j].w1);
    for (auto [wa, wb] : weights) {
        Scale_YGrow_8(out.data(), a.data(), b.data(), wa, wb, 65536);
        for (int i = 0; i < 65536; ++i)
            ASSERT_EQ(out[i], Blend8(a[i], b[i], wa, wb))
                << "a " << int(a[i]) << " b " << int(b[i]) << " weights " << wa << ", " << wb;
    }
}

TEST(ScaleKernels, EightBitXGrowKeepsBlendsAtRoundingSteps)
{
    // One cell of columns that all blend two neighbours half and half (an odd
    // pair sum is an exact half), and a cell of thirds, over rows of every
    // pair of neighbouring values.
    const int W = 128, H = 512;
    for (float t : {0.5f, 1.0f / 3, 0.25f}) {
        // These hints are made by hand: each column d blends samples d and d + 1, so the source
        // rows are one sample wider than the destination.
        std::vector<FScaleHint> hints(W);
        for (int d = 0; d < W; ++d) {
            hints[d].w0 = 1 - t;
            hints[d].w1 = t;
            hints[d].i0 = d;
            hints[d].i1 = d + 1;
        }
        std::vector<unsigned char> src((W + 1) * H), dst(W * H);
        std::mt19937 rng(7);
        for (auto& v : src)
            v = static_cast<unsigned char>(rng());
        CPixels s, d;
        s.SetPlanes(0, 1);
        d.SetPlanes(0, 1);
        s.SetPtr(0, src.data());
        d.SetPtr(0, dst.data());
        s.width = W + 1;
        s.height = H;
        s.SetRowBytes(W + 1);
        s.SetColumnBytes(1);
        d.width = W;
        d.height = H;
        d.SetRowBytes(W);
        d.SetColumnBytes(1);
        Scale_YCopy_XGrow_8(d, s, hints.data());
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                ASSERT_EQ(dst[y * W + x], Blend8(src[y * (W + 1) + x], src[y * (W + 1) + x + 1], 1 - t, t))
                    << "row " << y << " column " << x << " t " << t;
    }
}

TEST(ScaleKernels, EightBitTwoAxisGrowKeepsBlendsAtRoundingSteps)
{
    // Both passes on blends that land on or next to the half where rounding turns,
    // over a full cell and a narrower one, with columns close together (one read
    // serves eight) and spread apart; the y rows advance every other row and
    // include copies, so rows are reused as A and as B. Halves a few float steps
    // apart put blends of odd sums within 2^-15 of a step, on either side, closer
    // than single precision can tell; a few more steps apart, around 2^-13.
    const float up = 0.5f + 0x1p-23f, down = 0.5f - 0x1p-24f;
    const float farUp = 0.5f + 0x1p-20f, farDown = 0.5f - 0x1p-21f;
    // Each uneven pair comes in both orders to reach both sides of a step. Samples 200 and 1 lie
    // just above 100.5 under (up, down) and give 101, but just below it under (down, up) and give
    // 100.
    std::vector<std::pair<float, float>> weights = {{0.5f, 0.5f},     {up, down},       {down, up},
                                                    {farUp, farDown}, {farDown, farUp}, {1 - 1.0f / 3, 1.0f / 3},
                                                    {0.75f, 0.25f}};
    FScaleHintArray grow;
    FCalcIntScaleHints(grow, 2159, 540, 0);
    for (std::uint64_t j = 1; j < grow.Count(); j += 211)
        if (grow[j].i1 > grow[j].i0)
            weights.emplace_back(grow[j].w0, grow[j].w1);
    // One run: the destination width, the distance in source samples between neighbouring columns,
    // and the x weights shared by all columns.
    struct Case {
        int width, step;
        float w0, w1;
    };
    const Case cases[] = {{128, 1, 0.5f, 0.5f},     {128, 1, up, down},           {128, 3, down, up},
                          {77, 1, up, down},        {128, 3, 2.0f / 3, 1.0f / 3}, {128, 1, 0.75f, 0.25f},
                          {128, 1, farUp, farDown}, {128, 1, farDown, farUp}};
    const int H = 600;
    for (const Case& c : cases) {
        const int W = c.width;
        std::vector<FScaleHint> xh(W), yh(H);
        for (int d = 0; d < W; ++d)
            xh[d] = FScaleHint{c.w0, c.w1, c.step * d, c.step * d + 1};
        for (int j = 0; j < H; ++j) {
            // j / 2 gives two successive rows the same source pair: rows 0 and 1 blend 0 with 1,
            // rows 2 and 3 blend 1 with 2, so row 1 serves first as the second input and then as
            // the first. Every fifth row is a copy; row 4 takes source row 2.
            const auto [w0, w1] = weights[j % weights.size()];
            yh[j] = j % 5 == 4 ? FScaleHint{1.0f, 0.0f, j / 2, j / 2} : FScaleHint{w0, w1, j / 2, j / 2 + 1};
        }
        // Just large enough for the last hints: column W - 1 reads up to step * (W - 1) + 1, and
        // row 599 reads up to 299 + 1 = 300, so 301 rows are needed.
        const int srcW = c.step * (W - 1) + 2, srcH = H / 2 + 1;
        std::vector<unsigned char> src(srcW * srcH), dst(W * H);
        std::mt19937 rng(W * 31 + c.step);
        for (auto& v : src)
            v = static_cast<unsigned char>(rng());
        CPixels s, d;
        s.SetPlanes(0, 1);
        d.SetPlanes(0, 1);
        s.SetPtr(0, src.data());
        d.SetPtr(0, dst.data());
        s.width = srcW;
        s.height = srcH;
        s.SetRowBytes(srcW);
        s.SetColumnBytes(1);
        d.width = W;
        d.height = H;
        d.SetRowBytes(W);
        d.SetColumnBytes(1);
        std::vector<unsigned char> rowA(W), rowB(W);
        Scale_YGrow_XGrow_8(d, s, rowA.data(), rowB.data(), xh.data(), yh.data());
        // Every source row after the x pass, already rounded to whole values. Blending unrounded
        // values in the y pass would give other results near a half.
        std::vector<std::vector<int>> mid(srcH, std::vector<int>(W));
        for (int r = 0; r < srcH; ++r)
            for (int x = 0; x < W; ++x)
                mid[r][x] = Blend8(src[r * srcW + xh[x].i0], src[r * srcW + xh[x].i1], xh[x].w0, xh[x].w1);
        for (int j = 0; j < H; ++j) {
            const FScaleHint& k = yh[j];
            for (int x = 0; x < W; ++x) {
                // A copy row takes its x-scaled source row directly and ignores the weights.
                const int want = k.i1 > k.i0 ? Blend8(mid[k.i0][x], mid[k.i1][x], k.w0, k.w1) : mid[k.i0][x];
                ASSERT_EQ(dst[j * W + x], want)
                    << "width " << W << " step " << c.step << " row " << j << " column " << x;
            }
        }
    }
}
