/*
 * Checks flat images from the raw buffer up: row layout, access at the borders, clipped iteration,
 * copying, and the two interpolating reads. Several pictures are filled with values that follow
 * from the position, so a wrong pixel shows where it came from. The sampling tests recompute
 * expected values in floating point and rely on the sum being truncated, not rounded. Allocation
 * failures are armed just before the statement under test, since the next array allocation is the
 * one that fails.
 */
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include <gtest/gtest.h>

#include "FailingAllocation.h"
#include "core/images/Image.h"
#include "core/images/PlatformImage.h"
#include "core/images/bad_alloc_image.h"

using namespace Tavolin;

namespace {

// A pixel that names its own position.
ImagePixel Code(int x, int y)
{
    // The values wrap at 256, so positions are distinct only in small pictures; Code(1, 2) is {1,
    // 2, 3, 200}. The alpha of 200 keeps it apart from the outside pixel, whose alpha is 0.
    return ImagePixel{std::uint8_t(x), std::uint8_t(y), std::uint8_t(x + y), 200};
}

Image<ImagePixel> Coded(int w, int h)
{
    Image<ImagePixel> image(Point<int>(w, h), false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.Set(Code(x, y), x, y);
    return image;
}

} // namespace

TEST(PlatformImage, RowBytesPackRowsTightly)
{
    struct Case {
        int width, height;
        unsigned bits;
        std::uint32_t rowBytes;
    };
    // A row takes width times bits, rounded up to whole bytes and not padded further: 9 pixels of
    // 1 bit need 2 bytes, 10 pixels of 8 bits need 10. With width 0 the byte loop never runs, so
    // the base address is not read.
    for (Case c : {Case{10, 3, 32, 40}, Case{10, 3, 8, 10}, Case{10, 3, 64, 80}, Case{9, 2, 1, 2}, Case{0, 4, 32, 0}}) {
        PlatformImage p(Point<int>(c.width, c.height), c.bits, true);
        EXPECT_EQ(p.RowBytes(), c.rowBytes) << c.width << " x " << c.bits;
        for (std::uint32_t i = 0; i < c.rowBytes * std::uint32_t(c.height); ++i)
            ASSERT_EQ(p.BaseAddress()[i], 0);
    }
    EXPECT_THROW(PlatformImage(Point<int>(-1, 5), 32, false), std::bad_alloc);
}

TEST(Image, EmptyImageHasNoBufferAndReadsOutside)
{
    Image<ImagePixel> empty(Point<int>(0, 0), true);
    EXPECT_EQ(empty.GetPlatformImage(), nullptr);
    // With no buffer behind the image, a read has to be answered without touching memory, and
    // begin must equal end so that a loop makes no step.
    EXPECT_EQ(empty.Get(0, 0), ImagePixel{});
    EXPECT_TRUE(empty.begin() == empty.end());
    EXPECT_EQ(empty.Get(0.0, 0.0), ImagePixel{});
    EXPECT_THROW(Image<ImagePixel>(Point<int>(-3, 3), false), bad_alloc_image);
}

TEST(Image, ReadsOutsideGiveTheOutsidePixelAndWritesThereAreIgnored)
{
    Image<ImagePixel> image = Coded(4, 3);
    Image<ImagePixel16> deep(Point<int>(4, 3), true);
    Image<MattePixel> matte(Point<int>(4, 3), false);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            matte.Set(9, x, y);
    struct P {
        int x, y;
    };
    // One step beyond the four sides, plus a point far away; x = 4 and y = 3 equal the size and
    // are already outside.
    for (P p : {P{-1, 0}, P{4, 0}, P{0, 3}, P{0, -1}, P{-100000, 5}}) {
        image.Set(ImagePixel{1, 1, 1, 1}, p.x, p.y);
        EXPECT_EQ(image.Get(p.x, p.y), ImagePixel{}) << p.x << "," << p.y;
        // The 16-bit outside pixel also uses 255, not 32768, and the matte one is 0 although the
        // picture is filled with 9.
        EXPECT_EQ(deep.Get(p.x, p.y), (ImagePixel16{255, 255, 255, 0}));
        EXPECT_EQ(matte.Get(p.x, p.y), 0);
    }
    EXPECT_EQ(Coded(4, 3).Get(0, 0), image.Get(0, 0)); // nothing inside changed
    EXPECT_EQ(image.Get(3, 2), Code(3, 2));
    EXPECT_EQ(deep.Get(3, 2), (ImagePixel16{0, 0, 0, 0})); // cleared
}

TEST(Image, IteratorVisitsTheClippedRectangleRowByRow)
{
    struct Case {
        Rect<int> r;
        Rect<int> clipped;
    };
    // In the first case columns -2 to 2 and rows 1 to 10 are cut to columns 0 to 2 and rows 1 to 3
    // of the 5 x 4 picture. A rectangle with nothing left becomes Rect<int>(), origin included.
    for (Case c :
         {Case{Rect<int>(-2, 1, 5, 10), Rect<int>(0, 1, 3, 3)}, Case{Rect<int>(0, 0, 5, 4), Rect<int>(0, 0, 5, 4)},
          Case{Rect<int>(4, 3, 9, 9), Rect<int>(4, 3, 1, 1)}, Case{Rect<int>(5, 0, 2, 2), Rect<int>()},
          Case{Rect<int>(1, 1, 0, 3), Rect<int>()}}) {
        SCOPED_TRACE(::testing::Message() << c.r.x << "," << c.r.y << " " << c.r.width << "x" << c.r.height);
        Image<ImagePixel> image = Coded(5, 4);
        std::vector<ImagePixel> seen;
        for (auto it = image.begin(c.r); it != image.end(c.r); ++it)
            seen.push_back(**it);
        std::vector<ImagePixel> expected;
        for (int y = c.clipped.y; y < c.clipped.y + c.clipped.height; ++y)
            for (int x = c.clipped.x; x < c.clipped.x + c.clipped.width; ++x)
                expected.push_back(Code(x, y));
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(image.begin(c.r).Bounds(), c.clipped);
    }
}

TEST(Image, NextRowSkipsTheRestOfTheRowAndEndsAfterTheLast)
{
    Image<ImagePixel> image = Coded(5, 4);
    auto it = image.begin(Rect<int>(1, 1, 3, 2));
    // From (1, 1) this step reaches (2, 1); NextRow then returns to the rectangle's first column,
    // at (1, 2), not to column 0.
    ++it;
    it.NextRow();
    EXPECT_EQ(**it, Code(1, 2));
    ++it;
    it.NextRow(); // from the middle of the last row
    EXPECT_TRUE(it == image.end());
}

TEST(Image, IteratorsHoldTheUseCount)
{
    Image<ImagePixel> image = Coded(3, 3);
    // RefCount answers true when no iterator holds the image and false while one does, so it reads
    // as "free", not as a number.
    EXPECT_TRUE(image.RefCount());
    {
        auto a = image.begin();
        EXPECT_FALSE(image.RefCount());
        auto b = a;
        Image<ImagePixel> other = Coded(2, 2);
        auto c = other.begin();
        c = b; // other's count drops, image's rises
        EXPECT_TRUE(other.RefCount());
    }
    EXPECT_TRUE(image.RefCount());
}

TEST(Image, CopiesAreDeepAndAFailedAssignmentKeepsTheTarget)
{
    Image<ImagePixel> source = Coded(6, 5);
    Image<ImagePixel> copy(source);
    source.Set(ImagePixel{0, 0, 0, 0}, 1, 1);
    EXPECT_EQ(copy.Get(1, 1), Code(1, 1));

    Image<ImagePixel> target = Coded(3, 2);
    testing_support::FailNextArrayAllocation();
    // For target to survive the failure, the new buffer has to be obtained before the old one is
    // given up.
    EXPECT_THROW(target = source, bad_alloc_image);
    EXPECT_EQ(target.Size(), Point<int>(3, 2));
    ASSERT_NE(target.GetPlatformImage(), nullptr);
    EXPECT_EQ(target.Get(2, 1), Code(2, 1));

    target = source;
    EXPECT_EQ(target.Size(), Point<int>(6, 5));
    EXPECT_EQ(target.Get(5, 4), Code(5, 4));
    target = Image<ImagePixel>(Point<int>(0, 0), false);
    EXPECT_EQ(target.GetPlatformImage(), nullptr);
    EXPECT_EQ(target.Get(0, 0), ImagePixel{});

    testing_support::FailNextArrayAllocation();
    // The braces are needed: with round brackets the statement would declare a new variable named
    // source instead of copying the existing one.
    EXPECT_THROW(Image<ImagePixel>{source}, bad_alloc_image);
}

namespace {

// The bilinear rule computed independently in floating point: weights from
// the 8-bit fractions, the sum truncated.
int ExpectedBilinear(double x, double y, int c00, int c10, int c01, int c11)
{
    // ax and ay are fractions in steps of 1/256, from 0 to 255, so the four weights sum to 65536.
    // For (0.3, 0.7) they are 76 and 179; with corners 10, 50, 110 and 150 the result is about
    // 91.8, truncated to 91.
    double ax = std::floor(x * 256) - 256 * std::floor(x), ay = std::floor(y * 256) - 256 * std::floor(y);
    double sum = c00 * (256 - ax) * (256 - ay) + c10 * ax * (256 - ay) + c01 * (256 - ax) * ay + c11 * ax * ay;
    return int(sum / 65536);
}

} // namespace

TEST(Sampling, BilinearEdgesAndInterior)
{
    Image<ImagePixel> image(Point<int>(3, 2), false);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.Set(ImagePixel{std::uint8_t(10 + 40 * x + 100 * y), 0, 255, std::uint8_t(250 - 60 * x)}, x, y);
    auto b = [&](int x, int y) { return int(image.Get(x, y).b); };

    struct Case {
        const char* name;
        double x, y;
        bool outside;
        int expectB;
    };
    // Positions act as steps of 1/256 truncated toward zero: -0.001 is -0.256 steps and becomes 0,
    // while -0.004 is -1.024 steps and becomes -1, which is outside. Between the last pixel and
    // the size a position is still inside, and the last row or column stands in for the missing
    // neighbour, so (2.5, 1.5) gives b(2, 1) = 190.
    std::vector<Case> cases = {
        {"last pixel plus a half repeats it", 2.5, 1.5, false, b(2, 1)},
        {"x = width is outside", 3.0, 0.0, true, 0},
        {"x = -0.001 counts as 0", -0.001, 0.0, false, b(0, 0)},
        {"x = -0.004 is outside", -0.004, 0.0, true, 0},
        {"exact pixel", 1.0, 1.0, false, b(1, 1)},
        {"between four pixels", 0.3, 0.7, false, ExpectedBilinear(0.3, 0.7, b(0, 0), b(1, 0), b(0, 1), b(1, 1))},
        {"between two rows at the last column", 2.0, 0.25, false,
         ExpectedBilinear(0, 0.25, b(2, 0), b(2, 0), b(2, 1), b(2, 1))},
        {"NaN is outside", std::nan(""), 0.0, true, 0},
        {"huge is outside", 1e300, 0.0, true, 0},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePixel p = image.Get(c.x, c.y);
        if (c.outside) {
            EXPECT_EQ(p, ImagePixel{});
        } else {
            EXPECT_EQ(p.b, c.expectB);
            EXPECT_EQ(p.r, 255); // a constant channel stays constant
        }
    }
    // Alpha is interpolated independently, not premultiplied.
    EXPECT_EQ(image.Get(0.5, 0.0).a, (250 + 190) / 2);

    Image<ImagePixel16> deep(Point<int>(2, 2), true);
    EXPECT_EQ(deep.Get(2.0, 0.0), (ImagePixel16{255, 255, 255, 0}));
    Image<MattePixel> matte(Point<int>(2, 1), false);
    matte.Set(0, 0, 0);
    matte.Set(255, 1, 0);
    EXPECT_EQ(matte.Get(0.5, 0.0), 127); // 255 * 128 * 256 >> 16
    EXPECT_EQ(matte.Get(-0.5, 0.0), 0);
    // A 2 x 1 picture has no room for the 4 x 4 window, so this read gives the bilinear value.
    EXPECT_EQ(matte.BicubicGet(0.5, 0.0), 127);
}

namespace {

// Catmull-Rom weight of sample i, at offset i - 1 from the base pixel, for the fraction t. At t =
// 0 the weights are 0, 1, 0, 0; at t = 0.5 they are -0.0625, 0.5625, 0.5625, -0.0625. The negative
// outer weights cause the overshoot.
double CubicWeight(int i, double t)
{
    double const t2 = t * t, t3 = t2 * t;
    switch (i) {
    case 0:
        return -0.5 * t3 + t2 - 0.5 * t;
    case 1:
        return 1.5 * t3 - 2.5 * t2 + 1;
    case 2:
        return -1.5 * t3 + 2 * t2 + 0.5 * t;
    default:
        return 0.5 * t3 - 0.5 * t2;
    }
}

} // namespace

TEST(Sampling, BicubicInsideFallsBackToBilinearNearTheEdge)
{
    int const w = 8, h = 6;
    Image<ImagePixel> image(Point<int>(w, h), false);
    // A sharp vertical edge: the kernel overshoots on both sides of it.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.Set(x < 4 ? ImagePixel{0, 0, 0, 255} : ImagePixel{255, 255, 255, 255}, x, y);

    struct Case {
        const char* name;
        double x, y;
        bool bicubic;
    };
    // The window runs from ix - 1 to ix + 2, so ix must lie in 1 to width - 3, and iy likewise: x
    // = 5.5 reads columns 4 to 7, while x = 6.0 would need column 8. At x = 4.3 the one black
    // column has weight -0.0735, so the sum is about 273.7 and ends as 255; at x = 2.7 it is about
    // -18.7 and ends as 0.
    std::vector<Case> cases = {
        {"ix = 0", 0.5, 2.5, false},
        {"ix = width - 3", w - 2.5, 2.5, true},
        {"ix + 2 = width", w - 2.0, 2.5, false},
        {"iy = height - 3", 3.5, h - 2.5, true},
        {"beside the edge", 3.6, 2.0, true},
        {"overshoot above 255 is clamped", 4.3, 2.0, true},
        {"undershoot below 0 is clamped", 2.7, 2.0, true},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePixel p = image.BicubicGet(c.x, c.y);
        if (!c.bicubic) {
            EXPECT_EQ(p, image.Get(c.x, c.y));
            continue;
        }
        int ix = int(c.x), iy = int(c.y);
        double sumB = 0;
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
                ImagePixel q = image.Get(ix - 1 + i, iy - 1 + j);
                sumB += q.b * CubicWeight(i, c.x - ix) * CubicWeight(j, c.y - iy);
            }
        EXPECT_EQ(p.b, int(std::fmin(255.0, std::fmax(0.0, sumB))));
        EXPECT_EQ(p.a, 255); // constant
    }

    Image<ImagePixel16> flat(Point<int>(6, 6), false);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            flat.Set(ImagePixel16{32768, 1000, 0, 32768}, x, y);
    // A constant image comes back as it was, the top of the 16-bit range
    // included.
    EXPECT_EQ(flat.BicubicGet(2.3, 2.7), (ImagePixel16{32768, 1000, 0, 32768}));
}

// The weights sum to 1 only up to rounding: summed as they stand, a channel
// level over the window truncates to one less at about a third of all
// positions. Such a channel comes back as its level, whatever the others do.
TEST(Sampling, BicubicGivesAChannelLevelOverTheWindowItsLevel)
{
    int const w = 8, h = 8;
    Image<ImagePixel> image(Point<int>(w, h), false);
    Image<ImagePixel16> deep(Point<int>(w, h), false);
    // Blue and alpha level everywhere, red level left of x = 5, green noise.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto const g = static_cast<std::uint8_t>((x * 37 + y * 91) % 256);
            image.Set(ImagePixel{255, g, std::uint8_t(x < 5 ? 1 : 200), 204}, x, y);
            deep.Set(ImagePixel16{32768, std::uint16_t(g * 128), std::uint16_t(x < 5 ? 1 : 30000), 1000}, x, y);
        }
    // The plain weighted sum, with the channel as a pointer to member so that one lambda serves
    // both depths. For channels that vary it gives the expected value; for blue, which is level,
    // it only probes whether a unit would be lost.
    auto literal = [](auto const& picture, auto channel, double x, double y, double max) {
        int const ix = int(x), iy = int(y);
        double sum = 0;
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
                sum += picture.Get(ix - 1 + i, iy - 1 + j).*channel * CubicWeight(i, x - ix) * CubicWeight(j, y - iy);
        return int(std::fmin(max, std::fmax(0.0, sum)));
    };
    int oneLess = 0;
    // Sixteen x positions for each of four y positions. x runs from 1.013 to 3.863 and y from
    // 1.502 to 3.812, so the window fits into the 8 x 8 picture throughout and the bilinear
    // fallback never takes part.
    for (int k = 0; k < 64; ++k) {
        // Windows from columns 0 .. 3 and 1 .. 4 (red level) and beyond (not).
        double const x = 1.0 + (k % 16) * 0.19 + 0.013, y = 1.5 + (k / 16) * 0.77 + 0.002;
        SCOPED_TRACE(::testing::Message() << "at " << x << ", " << y);
        ImagePixel const p = image.BicubicGet(x, y);
        ImagePixel16 const q = deep.BicubicGet(x, y);
        oneLess += literal(image, &ImagePixel::b, x, y, 255.0) == 254;
        oneLess += literal(deep, &ImagePixel16::b, x, y, 32768.0) == 32767;
        EXPECT_EQ(p.b, 255);
        EXPECT_EQ(p.a, 204);
        EXPECT_EQ(q.b, 32768);
        EXPECT_EQ(q.a, 1000);
        EXPECT_EQ(p.g, literal(image, &ImagePixel::g, x, y, 255.0));
        EXPECT_EQ(q.g, literal(deep, &ImagePixel16::g, x, y, 32768.0));
        // int(x) + 2 is the window's last column: below 5 all its red samples are 1, from 5 on the
        // window crosses the step.
        if (int(x) + 2 < 5) {
            EXPECT_EQ(p.r, 1);
            EXPECT_EQ(q.r, 1);
        } else {
            EXPECT_EQ(p.r, literal(image, &ImagePixel::r, x, y, 255.0));
            EXPECT_EQ(q.r, literal(deep, &ImagePixel16::r, x, y, 32768.0));
        }
    }
    // The positions include ones where summing the level would lose a unit.
    EXPECT_GT(oneLess, 8);
}
