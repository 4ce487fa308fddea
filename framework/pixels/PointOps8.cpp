/*
 * Applies per-sample arithmetic and table lookups to whole images. Small loop templates own the
 * traversal and the treatment of overlapping rows, while each public function supplies just the
 * formula as a lambda. Rows that are apart, or in most loops identical, run left to right; partly
 * overlapping rows run right to left, one sample at a time. The choice is made afresh for each
 * row. The destination sets the size, so sources must cover its width, height and the planes read.
 */
#include "framework/pixels/PointOps8.h"

#include "framework/pixels/PixOpsSupport.h"

namespace Kalvex {

using pixops::FreeOrder;
using pixops::Pin;
using pixops::Row;

namespace {

// d = f(d, s) at every position of every plane.
template <typename F>
void Each2(CPixels& dst, const CPixels& src, F f)
{
    if (pixops::Empty(dst))
        return;
    const int w = dst.width;
    for (int p = dst.planeCount - 1; p >= 0; --p) {
        for (int y = dst.height - 1; y >= 0; --y) {
            unsigned char* d = Row(dst, p, y);
            const unsigned char* s = Row(src, p, y);
            if (FreeOrder(d, s, w)) {
                // The same row gets its own loop because the restrict pointers of the other one
                // may not refer to the same bytes.
                if (d == s) {
                    for (int x = 0; x < w; ++x)
                        d[x] = f(d[x], d[x]);
                } else {
                    unsigned char* __restrict dd = d;
                    const unsigned char* __restrict ss = s;
                    for (int x = 0; x < w; ++x)
                        dd[x] = f(dd[x], ss[x]);
                }
            } else {
                // Going right to left keeps sources intact when the destination starts higher in
                // memory: with d = s + 1, writing d[x] changes s[x + 1], which the previous step
                // has already used.
                for (int x = w - 1; x >= 0; --x)
                    d[x] = f(d[x], s[x]);
            }
        }
    }
}

// d = f(a, b) at every position of every plane.
template <typename F>
void Each3(CPixels& dst, const CPixels& a, const CPixels& b, F f)
{
    if (pixops::Empty(dst))
        return;
    const int w = dst.width;
    for (int p = dst.planeCount - 1; p >= 0; --p) {
        for (int y = dst.height - 1; y >= 0; --y) {
            unsigned char* d = Row(dst, p, y);
            const unsigned char* sa = Row(a, p, y);
            const unsigned char* sb = Row(b, p, y);
            // Both sources must allow it; one partly overlapping source is enough to need the
            // fixed order. No restrict is used here, as d may be a or b itself.
            if (FreeOrder(d, sa, w) && FreeOrder(d, sb, w)) {
                for (int x = 0; x < w; ++x)
                    d[x] = f(sa[x], sb[x]);
            } else {
                for (int x = w - 1; x >= 0; --x)
                    d[x] = f(sa[x], sb[x]);
            }
        }
    }
}

template <typename F>
void Each1(CPixels& pixels, F f)
{
    if (pixops::Empty(pixels))
        return;
    for (int p = pixels.planeCount - 1; p >= 0; --p)
        for (int y = pixels.height - 1; y >= 0; --y) {
            unsigned char* d = Row(pixels, p, y);
            // Each result depends on its own sample only, so the direction does not affect the
            // outcome.
            for (int x = pixels.width - 1; x >= 0; --x)
                d[x] = f(d[x]);
        }
}

// Destination plane 0 from the first n source planes.
template <int N, typename F>
void Gather(CPixels& dst, const CPixels& src, F f)
{
    // Only the area is checked, not the plane count: src must have at least N planes.
    if (pixops::NoArea(dst))
        return;
    const int w = dst.width;
    for (int y = dst.height - 1; y >= 0; --y) {
        unsigned char* d = Row(dst, 0, y);
        const unsigned char* s[N];
        bool free = true;
        for (int i = 0; i < N; ++i) {
            s[i] = Row(src, i, y);
            // One partly overlapping plane sends the whole row to the right-to-left loop, since
            // the sum mixes all planes.
            free = free && FreeOrder(d, s[i], w);
        }
        if (free) {
            for (int x = 0; x < w; ++x) {
                int sum = 0;
                for (int i = 0; i < N; ++i)
                    sum += s[i][x];
                // Stored only once the sum is complete, so the destination may be one of the
                // summed planes.
                d[x] = f(sum);
            }
        } else {
            for (int x = w - 1; x >= 0; --x) {
                int sum = 0;
                for (int i = 0; i < N; ++i)
                    sum += s[i][x];
                d[x] = f(sum);
            }
        }
    }
}

template <int N>
void Replicate(CPixels& dst, const CPixels& src)
{
    if (pixops::NoArea(dst))
        return;
    const int w = dst.width;
    for (int y = dst.height - 1; y >= 0; --y) {
        const unsigned char* s = Row(src, 0, y);
        unsigned char* d[N];
        bool free = true;
        for (int i = 0; i < N; ++i) {
            d[i] = Row(dst, i, y);
            // Unlike FreeOrder, this also rejects a destination row that is the source row,
            // because the copy below goes through restrict pointers.
            free = free && !pixops::Overlap(d[i], static_cast<std::size_t>(w), s, static_cast<std::size_t>(w));
        }
        if (free) {
            // Whole planes are copied one after another, which is valid only because no
            // destination row touches the source.
            for (int i = 0; i < N; ++i) {
                unsigned char* __restrict dd = d[i];
                const unsigned char* __restrict ss = s;
                for (int x = 0; x < w; ++x)
                    dd[x] = ss[x];
            }
        } else {
            for (int x = w - 1; x >= 0; --x) {
                // Held in a local because the first write may overwrite s[x], as when plane 0 of
                // dst is the source; the remaining planes still get the original value.
                unsigned char v = s[x];
                for (int i = 0; i < N; ++i)
                    d[i][x] = v;
            }
        }
    }
}

} // namespace

void MapLUT_8(CPixels& pixels, const unsigned char* table)
{
    Each1(pixels, [table](unsigned char d) { return table[d]; });
}

void MapLUT_8(CPixels& dst, const CPixels& src, const unsigned char* table)
{
    // The old destination sample is passed in but ignored, so dst need not hold anything
    // meaningful beforehand.
    Each2(dst, src, [table](unsigned char, unsigned char s) { return table[s]; });
}

void DimPix_8(CPixels& pixels, const unsigned char* blend, unsigned int level)
{
    // Selects one 256-entry row: level 3 uses entries 768 .. 1023. The level is not checked, so
    // the table must hold that row.
    const unsigned char* row = blend + level * 256;
    Each1(pixels, [row](unsigned char d) { return row[d]; });
}

void AddMod_8(CPixels& dst, const CPixels& src)
{
    // The cast keeps the sum modulo 256: 200 + 100 = 300 is stored as 44, where the pinned form
    // stores 255.
    Each2(dst, src, [](unsigned char d, unsigned char s) { return static_cast<unsigned char>(d + s); });
}

void AddMod_8(CPixels& dst, const CPixels& a, const CPixels& b)
{
    Each3(dst, a, b, [](unsigned char x, unsigned char y) { return static_cast<unsigned char>(x + y); });
}

void AddPin_8(CPixels& dst, const CPixels& src)
{
    Each2(dst, src, [](unsigned char d, unsigned char s) {
        int v = d + s;
        return static_cast<unsigned char>(v > 255 ? 255 : v);
    });
}

void AddPin_8(CPixels& dst, const CPixels& a, const CPixels& b)
{
    Each3(dst, a, b, [](unsigned char x, unsigned char y) {
        int v = x + y;
        return static_cast<unsigned char>(v > 255 ? 255 : v);
    });
}

void AddMap_8(CPixels& dst, const CPixels& src, const int* map)
{
    Each2(dst, src, [map](unsigned char d, unsigned char s) {
        // The map is indexed by the second operand and may hold any int, negative ones included;
        // the wider type keeps an entry near the int limit from overflowing when d is added.
        long long v = static_cast<long long>(d) + map[s];
        return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
    });
}

void AddMap_8(CPixels& dst, const CPixels& a, const CPixels& b, const int* map)
{
    Each3(dst, a, b, [map](unsigned char x, unsigned char y) {
        long long v = static_cast<long long>(x) + map[y];
        return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
    });
}

void SubMod_8(CPixels& dst, const CPixels& src)
{
    // The destination is the left operand, and a negative difference wraps: 50 - 100 is stored as
    // 206, where the pinned form stores 0.
    Each2(dst, src, [](unsigned char d, unsigned char s) { return static_cast<unsigned char>(d - s); });
}

void SubMod_8(CPixels& dst, const CPixels& a, const CPixels& b)
{
    Each3(dst, a, b, [](unsigned char x, unsigned char y) { return static_cast<unsigned char>(x - y); });
}

void SubPin_8(CPixels& dst, const CPixels& src)
{
    Each2(dst, src, [](unsigned char d, unsigned char s) { return Pin(d - s); });
}

void SubPin_8(CPixels& dst, const CPixels& a, const CPixels& b)
{
    Each3(dst, a, b, [](unsigned char x, unsigned char y) { return Pin(x - y); });
}

void Average_8(CPixels& dst, const CPixels& src)
{
    // Halves round down: 10 and 13 give 23 >> 1 = 11.
    Each2(dst, src, [](unsigned char d, unsigned char s) { return static_cast<unsigned char>((d + s) >> 1); });
}

void SumAve2_8(CPixels& dst, const CPixels& src)
{
    // Halves round up here, so 10 and 13 give 12, one more than Average_8 gives for the same pair.
    Gather<2>(dst, src, [](int sum) { return static_cast<unsigned char>((sum + 1) / 2); });
}

void SumAve3_8(CPixels& dst, const CPixels& src)
{
    // Adding 2 before dividing by 3 rounds every fraction up: a sum of 31 gives 11, as does 32.
    // The largest sum, 765, still gives 255.
    Gather<3>(dst, src, [](int sum) { return static_cast<unsigned char>((sum + 2) / 3); });
}

void SumAve4_8(CPixels& dst, const CPixels& src)
{
    // Here adding 2 rounds to the nearest, with halves up: a sum of 41 gives 10 and 42 gives 11.
    Gather<4>(dst, src, [](int sum) { return static_cast<unsigned char>((sum + 2) / 4); });
}

void Replicate2_8(CPixels& dst, const CPixels& src)
{
    // The template argument sets how many planes are written, whatever dst's plane count says, so
    // dst must have that many.
    Replicate<2>(dst, src);
}
void Replicate3_8(CPixels& dst, const CPixels& src)
{
    Replicate<3>(dst, src);
}
void Replicate4_8(CPixels& dst, const CPixels& src)
{
    Replicate<4>(dst, src);
}

} // namespace Kalvex
