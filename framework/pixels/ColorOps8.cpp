/*
 * Converts 8-bit pixels between RGB and HSV in integer arithmetic and blends planes under a mask.
 * The HSV view forms walk the rows and hand each pixel to the single-pixel functions. The
 * compositing forms all end in CompositeRows, which gets its two samples from small functions, so
 * that a view or a solid colour can stand on either side. Width and height come from the
 * destination view, and the other views must cover that area.
 */
#include "framework/pixels/ColorOps8.h"

#include <cstdint>

#include "framework/pixels/PixOpsSupport.h"

namespace Kalvex {

using pixops::Row;

// The value is the largest sample, the saturation is 255 * delta / v rounded, and the hue is an
// offset from the base of the largest sample. For 200, 100, 50: v is 200, delta 150, s is (100 +
// 38250) / 200 = 191 and h is 43 * 50 / 150 = 14.
void RGBToHSV_8(unsigned char& r, unsigned char& g, unsigned char& b)
{
    const int red = r, green = g, blue = b;
    int v = red > green ? red : green;
    if (blue > v)
        v = blue;
    int low = red < green ? red : green;
    if (blue < low)
        low = blue;
    // Black leaves here because v is a divisor below.
    if (v == 0) {
        r = g = b = 0;
        return;
    }
    const int delta = v - low;
    const int s = (v / 2 + 255 * delta) / v;
    int h = 0;
    // A grey has delta 0 and keeps hue 0. On ties red is tested first, then green, so yellow (255,
    // 255, 0) takes the red branch and gets 43.
    if (delta != 0) {
        if (red == v)
            h = 43 * (green - blue) / delta;
        else if (green == v)
            h = 85 + 43 * (blue - red) / delta;
        else
            h = 170 + 43 * (red - green) / delta;
    }
    // Only the red branch can go below 0, and the mask wraps it round the circle: 255, 0, 128
    // gives 43 * -128 / 255 = -21, stored as 235.
    r = static_cast<unsigned char>(h & 0xFF);
    g = static_cast<unsigned char>(s);
    b = static_cast<unsigned char>(v);
}

// The hue picks one of six sectors, and f tells how far into it the hue lies. Taking 14, 191, 200:
// sector 0, f = 84, p = 64 * 200 / 256 = 50 and t = 100, so the result is 200, 100, 50.
void HSVToRGB_8(unsigned char& h, unsigned char& s, unsigned char& v)
{
    const std::uint32_t hue = h, sat = s, val = v;
    // Without this exit a grey would lose a step: for a value of 200, p would be 255 * 200 / 256 =
    // 199.
    if (sat == 0) {
        h = s = v;
        return;
    }
    // The quotient steps up exactly at 43, 86, 129, 172 and 215, so hue - 43 * sector stays in 0
    // to 42 and f in 0 to 252.
    const std::uint32_t sector = (hue * 191) / 8192;
    const std::uint32_t f = 6 * ((hue - 43 * sector) & 0xFF);
    const auto p = static_cast<unsigned char>(((255 - sat) * val) / 256);
    // f * sat is at most 64260, so the difference stays above 0, and 65535 * 256 * 255 still fits
    // 32 unsigned bits.
    const auto q = static_cast<unsigned char>(((65535 - f * sat) * 256 * val) >> 24);
    const auto t = static_cast<unsigned char>(((65535 - (255 - f) * sat) * 256 * val) >> 24);
    const auto vv = static_cast<unsigned char>(val);
    unsigned char out[3];
    switch (sector) {
    case 0:
        out[0] = vv, out[1] = t, out[2] = p;
        break;
    case 1:
        out[0] = q, out[1] = vv, out[2] = p;
        break;
    case 2:
        out[0] = p, out[1] = vv, out[2] = t;
        break;
    case 3:
        out[0] = p, out[1] = q, out[2] = vv;
        break;
    case 4:
        out[0] = t, out[1] = p, out[2] = vv;
        break;
    default:
        out[0] = vv, out[1] = p, out[2] = q;
        break;
    }
    h = out[0];
    s = out[1];
    v = out[2];
}

namespace {

// All three samples of a pixel are read before one is written, which lets dst and src be the same
// view.
template <typename Convert>
void ConvertPlanes(CPixels& dst, const CPixels& src, Convert convert)
{
    if (pixops::NoArea(dst))
        return;
    for (int y = dst.height - 1; y >= 0; --y) {
        unsigned char* d[3] = {Row(dst, 0, y), Row(dst, 1, y), Row(dst, 2, y)};
        const unsigned char* s[3] = {Row(src, 0, y), Row(src, 1, y), Row(src, 2, y)};
        for (int x = dst.width - 1; x >= 0; --x) {
            unsigned char a = s[0][x], b = s[1][x], c = s[2][x];
            convert(a, b, c);
            d[0][x] = a;
            d[1][x] = b;
            d[2][x] = c;
        }
    }
}

// Row m of the table weighs fore and row 255 - m weighs back: m = 64 with samples 200 and 100
// reads entries 16584 and 48996. While no entry exceeds its row number, the sum cannot pass 255.
inline unsigned char Mix(const unsigned char* table, unsigned int m, unsigned char fore, unsigned char back)
{
    return static_cast<unsigned char>(table[m * 256 + fore] + table[(255 - m) * 256 + back]);
}

// fore(p, x) and back(p, x) give the plane's two samples; m = 0 leaves the
// destination alone when keepOnZero is set.
template <int N, typename Fore, typename Back>
void CompositeRows(CPixels& dst, const CPixels& mask, const unsigned char* table, bool invert, bool keepOnZero,
                   Fore fore, Back back)
{
    if (pixops::NoArea(dst))
        return;
    for (int y = dst.height - 1; y >= 0; --y) {
        unsigned char* d[N];
        for (int p = 0; p < N; ++p)
            d[p] = Row(dst, p, y);
        const unsigned char* mrow = Row(mask, 0, y);
        for (int x = dst.width - 1; x >= 0; --x) {
            unsigned int m = mrow[x];
            if (invert)
                m = 255 - m;
            // The two ends of the mask range take a sample as it is, without the table.
            if (m == 255) {
                for (int p = 0; p < N; ++p)
                    d[p][x] = fore(p, y, x);
            } else if (m == 0) {
                if (!keepOnZero)
                    for (int p = 0; p < N; ++p)
                        d[p][x] = back(p, y, x);
            } else {
                for (int p = 0; p < N; ++p)
                    d[p][x] = Mix(table, m, fore(p, y, x), back(p, y, x));
            }
        }
    }
}

// The destination is its own back sample, so mask 0 needs no write.
template <int N>
void CompositeOver(CPixels& dst, const CPixels& src, const CPixels& mask, const unsigned char* table)
{
    CompositeRows<N>(
        dst, mask, table, false, true, [&](int p, int y, int x) { return Row(src, p, y)[x]; },
        [&](int p, int y, int x) { return Row(dst, p, y)[x]; });
}

template <int N>
void CompositeTwo(CPixels& dst, const CPixels& a, const CPixels& b, const CPixels& mask, const unsigned char* table)
{
    CompositeRows<N>(
        dst, mask, table, false, false, [&](int p, int y, int x) { return Row(b, p, y)[x]; },
        [&](int p, int y, int x) { return Row(a, p, y)[x]; });
}

// solid holds N bytes, one per plane. With invert set, a mask of 255 becomes 0 and the pixel takes
// the solid colour.
template <int N>
void CompositeOnSolid(CPixels& dst, const CPixels& src, const CPixels& mask, const unsigned char* solid,
                      const unsigned char* table, bool invert)
{
    CompositeRows<N>(
        dst, mask, table, invert, false, [&](int p, int y, int x) { return Row(src, p, y)[x]; },
        [&](int p, int, int) { return solid[p]; });
}

template <int N>
void CompositeSolids(CPixels& dst, const CPixels& mask, const unsigned char* c1, const unsigned char* c2,
                     const unsigned char* table)
{
    CompositeRows<N>(
        dst, mask, table, false, false, [&](int p, int, int) { return c1[p]; }, [&](int p, int, int) { return c2[p]; });
}

} // namespace

void RGBToHSV_8(CPixels& pixels)
{
    RGBToHSV_8(pixels, pixels);
}

void RGBToHSV_8(CPixels& dst, const CPixels& src)
{
    ConvertPlanes(dst, src, [](unsigned char& a, unsigned char& b, unsigned char& c) { RGBToHSV_8(a, b, c); });
}

// Gives the same v as RGBToHSV_8 without the hue and saturation work.
void RGBToV_8(CPixels& dst, const CPixels& src)
{
    if (pixops::NoArea(dst))
        return;
    for (int y = dst.height - 1; y >= 0; --y) {
        unsigned char* d = Row(dst, 0, y);
        const unsigned char* s0 = Row(src, 0, y);
        const unsigned char* s1 = Row(src, 1, y);
        const unsigned char* s2 = Row(src, 2, y);
        for (int x = dst.width - 1; x >= 0; --x) {
            unsigned char v = s0[x] > s1[x] ? s0[x] : s1[x];
            d[x] = v > s2[x] ? v : s2[x];
        }
    }
}

void HSVToRGB_8(CPixels& pixels)
{
    HSVToRGB_8(pixels, pixels);
}

void HSVToRGB_8(CPixels& dst, const CPixels& src)
{
    ConvertPlanes(dst, src, [](unsigned char& a, unsigned char& b, unsigned char& c) { HSVToRGB_8(a, b, c); });
}

// One use defines the four public functions for a plane count N; ## joins N into their names,
// which a template cannot do.
#define KALVEX_COMPOSITE_FAMILY(N)                                                                                     \
    void Composite##N##_8(CPixels& dst, const CPixels& src, const CPixels& mask, const unsigned char* table)           \
    {                                                                                                                  \
        CompositeOver<N>(dst, src, mask, table);                                                                       \
    }                                                                                                                  \
    void Composite##N##_8(CPixels& dst, const CPixels& a, const CPixels& b, const CPixels& mask,                       \
                          const unsigned char* table)                                                                  \
    {                                                                                                                  \
        CompositeTwo<N>(dst, a, b, mask, table);                                                                       \
    }                                                                                                                  \
    void CompositeOnSolid##N##_8(CPixels& dst, const CPixels& src, const CPixels& mask, const unsigned char* solid,    \
                                 const unsigned char* table, bool invert)                                              \
    {                                                                                                                  \
        CompositeOnSolid<N>(dst, src, mask, solid, table, invert);                                                     \
    }                                                                                                                  \
    void CompositeSolids##N##_8(CPixels& dst, const CPixels& mask, const unsigned char* c1, const unsigned char* c2,   \
                                const unsigned char* table)                                                            \
    {                                                                                                                  \
        CompositeSolids<N>(dst, mask, c1, c2, table);                                                                  \
    }

KALVEX_COMPOSITE_FAMILY(1)
KALVEX_COMPOSITE_FAMILY(2)
KALVEX_COMPOSITE_FAMILY(3)
KALVEX_COMPOSITE_FAMILY(4)

#undef KALVEX_COMPOSITE_FAMILY

} // namespace Kalvex
