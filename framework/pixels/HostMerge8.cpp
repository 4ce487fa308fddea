/*
 * Assembles planar rows from a display image and a transparency plane, and scales an already
 * planar gray image in place. Two private routines do the assembling; their public callers differ
 * only in passing a blend table or null, and null stores the colour unscaled. The transparency is
 * copied unchanged into the last plane and, with a table, also picks the 256-entry row that scales
 * the colour. Sizes come from the destination alone, so the sources must cover at least its width
 * and height.
 */
#include "framework/pixels/HostMerge8.h"

#include "framework/pixels/PixOpsSupport.h"

namespace Kalvex {

using pixops::Row;

namespace {

// Colour 32-bit pixels and transparency into four planes; matte null merges.
void ColorPlanes(CPixels& dst, const CPixels& color, const CPixels& alpha, const unsigned char* matte)
{
    if (pixops::NoArea(dst))
        return;
    for (int y = dst.height - 1; y >= 0; --y) {
        unsigned char* d[4] = {Row(dst, 0, y), Row(dst, 1, y), Row(dst, 2, y), Row(dst, 3, y)};
        const unsigned char* c = Row(color, 0, y);
        const unsigned char* a = Row(alpha, 0, y);
        for (int x = dst.width - 1; x >= 0; --x) {
            const unsigned char* pixel = c + 4 * x;
            const unsigned char t = a[x];
            if (matte) {
                // Row t of the table holds the results for that transparency: t = 128 and a red of
                // 200 read entry 128 x 256 + 200 = 32968.
                const unsigned char* scale = matte + t * 256;
                d[0][x] = scale[pixel[1]];
                d[1][x] = scale[pixel[2]];
                d[2][x] = scale[pixel[3]];
            } else {
                d[0][x] = pixel[1];
                d[1][x] = pixel[2];
                d[2][x] = pixel[3];
            }
            d[3][x] = t;
        }
    }
}

void GrayPlanes(CPixels& dst, const CPixels& gray, const CPixels& alpha, const unsigned char* matte)
{
    if (pixops::NoArea(dst))
        return;
    const int w = dst.width;
    for (int y = dst.height - 1; y >= 0; --y) {
        unsigned char* m = Row(dst, 0, y);
        unsigned char* x8 = Row(dst, 1, y);
        const unsigned char* g = Row(gray, 0, y);
        const unsigned char* a = Row(alpha, 0, y);
        // The short loop below promises the compiler unaliased pointers, so a destination row that
        // touches the gray or transparency row must take the other loop.
        const bool apart = !pixops::Overlap(m, static_cast<std::size_t>(w), g, static_cast<std::size_t>(w))
            && !pixops::Overlap(m, static_cast<std::size_t>(w), a, static_cast<std::size_t>(w))
            && !pixops::Overlap(x8, static_cast<std::size_t>(w), g, static_cast<std::size_t>(w))
            && !pixops::Overlap(x8, static_cast<std::size_t>(w), a, static_cast<std::size_t>(w));
        if (apart && !matte) {
            unsigned char* __restrict mm = m;
            unsigned char* __restrict xx = x8;
            const unsigned char* __restrict gg = g;
            const unsigned char* __restrict aa = a;
            for (int x = 0; x < w; ++x) {
                // Inverting the bits equals 255 - g: 200 gives 55.
                mm[x] = static_cast<unsigned char>(~gg[x]);
                xx[x] = aa[x];
            }
            continue;
        }
        for (int x = w - 1; x >= 0; --x) {
            // Both sources are read before either write, so m may be the gray or the transparency
            // row itself.
            const unsigned char t = a[x];
            const auto inverted = static_cast<unsigned char>(255 - g[x]);
            // The table is applied after the inversion: g = 200 with t = 128 reads entry 128 x 256
            // + 55.
            m[x] = matte ? matte[t * 256 + inverted] : inverted;
            x8[x] = t;
        }
    }
}

} // namespace

void Merge_RGBX8_Color32_X8(CPixels& dst, const CPixels& color, const CPixels& alpha)
{
    ColorPlanes(dst, color, alpha, nullptr);
}

void Merge_MX8_Gray8_X8(CPixels& dst, const CPixels& gray, const CPixels& alpha)
{
    GrayPlanes(dst, gray, alpha, nullptr);
}

void BlackMat_RGBX8_Color32_X8(CPixels& dst, const CPixels& color, const CPixels& alpha, const unsigned char* table)
{
    ColorPlanes(dst, color, alpha, table);
}

void BlackMat_MX8_Gray8_X8(CPixels& dst, const CPixels& gray, const CPixels& alpha, const unsigned char* table)
{
    GrayPlanes(dst, gray, alpha, table);
}

void BlackMat_MX8(CPixels& pixels, const unsigned char* table)
{
    if (pixops::NoArea(pixels))
        return;
    for (int y = pixels.height - 1; y >= 0; --y) {
        unsigned char* m = Row(pixels, 0, y);
        const unsigned char* x8 = Row(pixels, 1, y);
        // Plane 1 is only read, so a second call would scale the already scaled samples again.
        for (int x = pixels.width - 1; x >= 0; --x)
            m[x] = table[x8[x] * 256 + m[x]];
    }
}

} // namespace Kalvex
