/*
 * Checks the byte-level conversions between 8-bit planes and display pixels, whose bytes lie in
 * memory as alpha or filler, then red, green and blue. The kernels work on CPixels views, while
 * the direct converters take maps with rectangles, and both are compared with values read straight
 * from the source planes. Destinations are usually filled with a marker first, so a byte that must
 * be written can be told from one that must stay. CBlendTable supplies the rounded products
 * expected where colour is multiplied by alpha.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/foundation/CService.h"
#include "framework/pixels/CBlendTable.h"
#include "framework/pixels/CDisplayPixmap.h"
#include "framework/pixels/CMemoryPixmap.h"
#include "framework/pixels/DisplayPixels.h"

namespace {

using namespace Kalvex;
using Bytes = std::vector<unsigned char>;

// Planes lie one after another, each GetHeight() rows of GetRowBytes() long. With 3 rows of 4
// bytes, plane 1 at (1, 2) is byte 12 + 8 + 1 = 21. Adding x directly is right only for 8-bit
// samples.
unsigned char* Sample(CMemoryPixmap& p, int plane, int x, int y)
{
    return p.Base() + std::size_t(plane) * p.GetHeight() * p.GetRowBytes() + y * p.GetRowBytes() + x;
}

// Coordinates count from the first byte of the buffer and ignore the map's origin, which matters
// once a test has moved that origin.
Bytes Pixel(const CDisplayPixmap& p, int x, int y)
{
    const unsigned char* b = p.Base() + y * p.GetRowBytes() + 4 * x;
    return {b[0], b[1], b[2], b[3]};
}

// A planar map whose samples differ by plane, column and row.
CMemoryPixmap Planar(int planes, int w, int h)
{
    CMemoryPixmap p(8, w, h, planes, 1, 0);
    // The sum wraps at 256: plane 1 at (2, 1) is 14 + 31 + 61 + 3 = 109. At one pixel the four
    // planes always differ, so a converter that mixes up planes is noticed.
    for (int c = 0; c < planes; ++c)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                *Sample(p, c, x, y) = static_cast<unsigned char>(x * 7 + y * 31 + c * 61 + 3);
    return p;
}

// The value serves as a marker: a byte that still holds it after a conversion was not changed.
void Fill(CDisplayPixmap& p, unsigned char v)
{
    std::memset(p.Base(), v, p.ByteCount());
}

TEST(CBlendTable, EntriesAreTheRoundedProducts)
{
    const CBlendTable* t = CBlendTable::Get(true);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetSize(), 65536u);
    for (unsigned a = 0; a < 256; ++a)
        for (unsigned v = 0; v < 256; ++v) {
            // Nearest integer to a v / 255, worked in doubles.
            const unsigned expected = unsigned(double(a) * v / 255.0 + 0.5);
            ASSERT_EQ(t->At(a, v), expected) << a << " " << v;
        }
    EXPECT_EQ(t->At(0, 77), 0);
    EXPECT_EQ(t->At(77, 0), 0);
    EXPECT_EQ(t->At(255, 77), 77);
    EXPECT_EQ(t->At(1, 128), 1);
    EXPECT_EQ(t->At(1, 127), 0);
    EXPECT_EQ(t->At(128, 255), 128);
}

TEST(CBlendTable, AServiceMadeOnDemandAndDisposedAtShutDown)
{
    // Makes sure there is a table to dispose of. Get(true) creates one when needed, while
    // Get(false) only reports what exists, so a pointer obtained before DisposeAll must not be
    // used after it.
    CBlendTable::Get(true);
    CService::DisposeAll();
    EXPECT_EQ(CBlendTable::Get(false), nullptr);
    CBlendTable* made = CBlendTable::Get(true);
    ASSERT_TRUE(made);
    EXPECT_EQ(CBlendTable::Get(false), made);
}

TEST(DisplayPixelKernels, WorkedExamples)
{
    CMemoryPixmap ga(8, 1, 1, 2, 1, 0);
    *Sample(ga, 0, 0, 0) = 200;
    *Sample(ga, 1, 0, 0) = 100;
    CDisplayPixmap out(32, 1, 1);
    // The gray of 200 is stored as it is, not multiplied by the alpha of 100.
    PrepareDisplayGrayAlpha(ga, out, ga.Bounds(), out.Bounds());
    EXPECT_EQ(Pixel(out, 0, 0), (Bytes{100, 200, 200, 200}));
    CPixels d, s;
    out.Pixels(d);
    ga.Pixels(s);
    // Cleared so that the kernel's check cannot pass on the pixel the converter has just left
    // there.
    Fill(out, 0);
    MakeARGBDisplayPix_AGray(d, s);
    EXPECT_EQ(Pixel(out, 0, 0), (Bytes{100, 200, 200, 200}));

    CMemoryPixmap red(8, 1, 1, 4, 1, 0);
    *Sample(red, 0, 0, 0) = 255;
    *Sample(red, 1, 0, 0) = 0;
    *Sample(red, 2, 0, 0) = 0;
    *Sample(red, 3, 0, 0) = 128;
    // Blending scales red by alpha, 255 x 128 / 255 = 128, and leaves alpha itself alone. The
    // NoBlend form below keeps red at 255.
    PrepareDisplayRGBAlpha(red, out, red.Bounds(), out.Bounds());
    EXPECT_EQ(Pixel(out, 0, 0), (Bytes{128, 128, 0, 0}));
    PrepareDisplayRGBAlphaNoBlend(red, out, red.Bounds(), out.Bounds());
    EXPECT_EQ(Pixel(out, 0, 0), (Bytes{128, 255, 0, 0}));
}

// Every kernel against a per-pixel reading of its table, over a width that has
// whole blocks of sixteen and a tail.
TEST(DisplayPixelKernels, EveryKernelByItsTable)
{
    const int w = 37, h = 3;
    CMemoryPixmap src = Planar(4, w, h);
    CDisplayPixmap out(32, w, h);
    struct Case {
        void (*kernel)(CPixels&, const CPixels&);
        int planes;
        int a, r, g, b; // source plane of each byte, -1 for 255, -2 for 0
    } cases[] = {
        {MakeRGBDisplayPix_RGB, 3, -2, 0, 1, 2},   {MakeRGBDisplayPix_Gray, 1, -2, 0, 0, 0},
        {MakeARGBDisplayPix_ARGB, 4, 3, 0, 1, 2},  {MakeARGBDisplayPix_RGB, 3, -1, 0, 1, 2},
        {MakeARGBDisplayPix_AGray, 2, 1, 0, 0, 0}, {MakeARGBDisplayPix_Gray, 1, -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The marker is neither 0 nor 255, so the constant first bytes in the table are seen only
        // if the kernel really writes them.
        Fill(out, 0x5A);
        CPixels d, s;
        out.Pixels(d);
        src.MakePixels(s, 0, 0, 0, 0, 0, c.planes);
        c.kernel(d, s);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                auto byte = [&](int plane) -> unsigned char {
                    return plane == -1 ? 255 : plane == -2 ? 0 : *Sample(src, plane, x, y);
                };
                ASSERT_EQ(Pixel(out, x, y), (Bytes{byte(c.a), byte(c.r), byte(c.g), byte(c.b)}))
                    << c.planes << " " << x;
            }
    }
}

TEST(DisplayPixelKernels, SwapTwiceRestores)
{
    CDisplayPixmap p(32, 5, 2);
    // Bytes count upwards from 0, which makes the first pixel 0, 1, 2, 3 and its reversal 3, 2, 1,
    // 0.
    for (std::uint64_t i = 0; i < p.ByteCount(); ++i)
        p.Base()[i] = static_cast<unsigned char>(i);
    const Bytes before(p.Base(), p.Base() + p.ByteCount());
    CPixels v;
    p.Pixels(v);
    SwapRGBDisplayPix(v);
    EXPECT_EQ(Pixel(p, 0, 0), (Bytes{3, 2, 1, 0}));
    SwapRGBDisplayPix(v);
    EXPECT_EQ(Bytes(p.Base(), p.Base() + p.ByteCount()), before);
}

TEST(DirectConverters, EveryConverterByItsTable)
{
    const int w = 37, h = 3;
    CMemoryPixmap src = Planar(4, w, h);
    const CBlendTable* t = CBlendTable::Get(true);
    CDisplayPixmap out(32, w, h);
    // All four converters get the same four-plane source. Those that need fewer planes must take
    // the leading ones and ignore the rest.
    for (int which = 0; which < 4; ++which) {
        Fill(out, 0x5A);
        switch (which) {
        case 0:
            PrepareDisplayGrayToRGBNoAlpha(src, out, src.Bounds(), out.Bounds());
            break;
        case 1:
            PrepareDisplayRGB(src, out, src.Bounds(), out.Bounds());
            break;
        case 2:
            PrepareDisplayRGBAlphaNoBlend(src, out, src.Bounds(), out.Bounds());
            break;
        case 3:
            PrepareDisplayRGBAlpha(src, out, src.Bounds(), out.Bounds());
            break;
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned char r = *Sample(src, 0, x, y), g = *Sample(src, 1, x, y), b = *Sample(src, 2, x, y),
                                    a = *Sample(src, 3, x, y);
                Bytes want;
                switch (which) {
                case 0:
                    want = {255, r, r, r};
                    break;
                case 1:
                    // PrepareDisplayRGB leaves the first byte untouched, unlike the kernel
                    // MakeRGBDisplayPix_RGB, which writes 0 there.
                    want = {0x5A, r, g, b};
                    break;
                case 2:
                    want = {a, r, g, b};
                    break;
                case 3:
                    want = {a, t->At(a, r), t->At(a, g), t->At(a, b)};
                    break;
                }
                ASSERT_EQ(Pixel(out, x, y), want) << which << " " << x << "," << y;
            }
    }
}

TEST(DirectConverters, GrayInvertsIntoOneBytePerPixel)
{
    CMemoryPixmap src(8, 3, 1, 1, 1, 0);
    *Sample(src, 0, 0, 0) = 0;
    *Sample(src, 0, 1, 0) = 255;
    *Sample(src, 0, 2, 0) = 100;
    CDisplayPixmap out(8, 3, 1);
    // The output is 255 minus the sample, so 100 becomes 155, and the destination has to be an
    // 8-bit map.
    PrepareDisplayGray(src, out, src.Bounds(), out.Bounds());
    EXPECT_EQ(Bytes(out.Base(), out.Base() + 3), (Bytes{255, 0, 155}));
}

TEST(DirectConverters, MaskFormsSplitColourAndAlpha)
{
    CMemoryPixmap src = Planar(4, 4, 2);
    CDisplayPixmap color(32, 4, 2), mask(8, 4, 2);
    Fill(color, 0x11);
    // With a separate mask, alpha goes there and the colour pixel's first byte keeps its old
    // value. The colours are copied without being multiplied.
    PrepareDisplayRGBAlpha(src, color, mask, src.Bounds(), color.Bounds());
    EXPECT_EQ(Pixel(color, 2, 1), (Bytes{0x11, *Sample(src, 0, 2, 1), *Sample(src, 1, 2, 1), *Sample(src, 2, 2, 1)}));
    EXPECT_EQ(mask.Base()[mask.GetRowBytes() + 2], *Sample(src, 3, 2, 1));
    CMemoryPixmap ga = Planar(2, 4, 2);
    Fill(color, 0x22);
    PrepareDisplayGrayAlpha(ga, color, mask, ga.Bounds(), color.Bounds());
    const unsigned char g = *Sample(ga, 0, 3, 0);
    EXPECT_EQ(Pixel(color, 3, 0), (Bytes{0x22, g, g, g}));
    EXPECT_EQ(mask.Base()[3], *Sample(ga, 1, 3, 0));
}

// Rows long enough for the wide kernels and their tails, over a first byte that
// differs from pixel to pixel and must stay.
TEST(DirectConverters, LongRowsKeepEachFirstByte)
{
    // 53 is three blocks of sixteen and a tail of five.
    const int w = 53, h = 2;
    for (int planes : {2, 3, 4}) {
        SCOPED_TRACE(planes);
        CMemoryPixmap src = Planar(planes, w, h);
        CDisplayPixmap color(32, w, h), mask(8, w, h);
        for (std::uint64_t i = 0; i < color.ByteCount(); ++i)
            color.Base()[i] = static_cast<unsigned char>(i * 13 + 5);
        // Copied before the conversion, because the expected first byte of each pixel is the one
        // that was there beforehand.
        const Bytes before(color.Base(), color.Base() + color.ByteCount());
        if (planes == 2)
            PrepareDisplayGrayAlpha(src, color, mask, src.Bounds(), color.Bounds());
        else if (planes == 3)
            PrepareDisplayRGB(src, color, src.Bounds(), color.Bounds());
        else
            PrepareDisplayRGBAlpha(src, color, mask, src.Bounds(), color.Bounds());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned char r = *Sample(src, 0, x, y);
                const unsigned char g = planes == 2 ? r : *Sample(src, 1, x, y);
                const unsigned char b = planes == 2 ? r : *Sample(src, 2, x, y);
                const unsigned char first = before[std::size_t(y) * color.GetRowBytes() + 4 * x];
                ASSERT_EQ(Pixel(color, x, y), (Bytes{first, r, g, b})) << x << "," << y;
                // The three-plane converter is given no mask, so there is nothing to compare.
                // Otherwise alpha is the last plane: 1 for gray, 3 for colour.
                if (planes != 3) {
                    ASSERT_EQ(mask.Base()[y * mask.GetRowBytes() + x], *Sample(src, planes - 1, x, y));
                }
            }
    }
}

TEST(DirectConverters, MattePremultipliesWhatIsThere)
{
    CMemoryPixmap matte(8, 2, 1, 1, 1, 0);
    *Sample(matte, 0, 0, 0) = 128;
    *Sample(matte, 0, 1, 0) = 0;
    CDisplayPixmap out(32, 2, 1);
    Fill(out, 255);
    // The matte scales all four bytes already in the pixel, the first included: 255 becomes 128
    // under a matte of 128, and 0 under a matte of 0.
    MatDisplayRGBAlpha(matte, out, matte.Bounds(), out.Bounds());
    EXPECT_EQ(Pixel(out, 0, 0), (Bytes{128, 128, 128, 128}));
    EXPECT_EQ(Pixel(out, 1, 0), (Bytes{0, 0, 0, 0}));
}

TEST(DirectConverters, RectanglesAreTakenFromBothMaps)
{
    CMemoryPixmap src = Planar(4, 8, 8);
    CDisplayPixmap out(32, 4, 4);
    // The map now covers (10, 10) to (14, 14), and the destination rectangles below are given in
    // those coordinates.
    out.SetOriginXY(10, 10);
    Fill(out, 0);
    // The source rectangle reaches past its map: only the common part converts.
    PrepareDisplayRGBAlphaNoBlend(src, out, CRectL(6, 6, 10, 10), CRectL(10, 10, 14, 14));
    // Clipped to the 8 x 8 source, the rectangle shrinks to (6, 6)-(8, 8). Only the first 2 x 2
    // output pixels are written, the last of them from source (7, 7), and (2, 2) keeps its zeros.
    EXPECT_EQ(Pixel(out, 1, 1)[1], *Sample(src, 0, 7, 7));
    EXPECT_EQ(Pixel(out, 2, 2), (Bytes{0, 0, 0, 0}));
    // Too few planes or the wrong pixel size: nothing.
    CMemoryPixmap rgb = Planar(3, 4, 4);
    PrepareDisplayRGBAlpha(rgb, out, rgb.Bounds(), CRectL(10, 10, 14, 14));
    EXPECT_EQ(Pixel(out, 3, 3), (Bytes{0, 0, 0, 0}));
    CDisplayPixmap gray(8, 4, 4);
    Fill(gray, 9);
    PrepareDisplayRGB(rgb, gray, rgb.Bounds(), gray.Bounds());
    EXPECT_EQ(gray.Base()[0], 9);
}

} // namespace
