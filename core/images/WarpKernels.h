#pragma once
// Pieces of the 8-bit perspective warp's SSE2 walk: the source window (tile)
// that a run of samples reads, and the bilinear blend of two pixels, which
// gives exactly the images' own sampler's pixels (its arithmetic is regrouped
// only where integer identities keep it exact).

#include <algorithm>
#include <cstdint>

#include "core/images/Image.h"
#include "core/images/ImagePixel.h"
#include "core/images/TiledImage.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define TAVOLIN_WARP_SSE2 1
#endif

namespace Tavolin {

namespace warp {

// The tile (or, for a flat image, the 256 x 256 block) holding a pixel:
// its first byte, row step, origin and size.
struct SourceWindow {
    unsigned char const* base = nullptr;
    std::ptrdiff_t stride = 0;
    int x0 = 0, y0 = 0, w = 0, h = 0;
};

template <class P>
inline bool FindWindow(TiledImage<P> const& image, int x, int y, SourceWindow& win)
{
    constexpr int kTile = TiledImage<P>::kTileSize;
    Image<P> const* tile = image.GetTile(x, y);
    if (!tile)
        return false;
    win.base = reinterpret_cast<unsigned char const*>(tile->At(0, 0));
    win.stride = tile->RowBytes();
    win.x0 = x / kTile * kTile;
    win.y0 = y / kTile * kTile;
    win.w = tile->Size().x;
    win.h = tile->Size().y;
    return true;
}

template <class P>
inline bool FindWindow(Image<P> const& image, int x, int y, SourceWindow& win)
{
    win.x0 = x & ~255;
    win.y0 = y & ~255;
    win.w = std::min(256, image.Size().x - win.x0);
    win.h = std::min(256, image.Size().y - win.y0);
    win.base = reinterpret_cast<unsigned char const*>(image.At(win.x0, win.y0));
    win.stride = image.RowBytes();
    return true;
}

#if TAVOLIN_WARP_SSE2

// Bilinear sampling with 8 fraction bits of two positions at once. With
// wx = 256 - ax and wy = 256 - ay, the samplers' sum c00 wx wy + c10 ax wy +
// c01 wx ay + c11 ax ay (then >> 16) equals ht wy + hb ay with
// ht = c00 wx + c10 ax and hb = c01 wx + c11 ax, each at most 255 * 256. Split
// h = 256 q + s; then (256 (qt wy + qb ay) + (st wy + sb ay)) >> 16 equals
// ((qt wy + qb ay) + ((st wy + sb ay) >> 8)) >> 8. Every such u wv + v av lies
// in 0 .. 65280 and equals 256 u + (v - u) av, which 16-bit lanes compute
// exactly modulo 65536: the whole sample is exact with one multiply a term.
class Bilinear8x2 {
public:
    // Lanes: pixel A's b, g, r, a, then pixel B's. ax and ay hold each
    // pixel's fraction in its four lanes.
    static __m128i Blend(__m128i top, __m128i bottom, __m128i ax, __m128i ay)
    {
        __m128i const zero = _mm_setzero_si128();
        __m128i const c00 = _mm_unpacklo_epi8(top, zero), c10 = _mm_unpackhi_epi8(top, zero);
        __m128i const c01 = _mm_unpacklo_epi8(bottom, zero), c11 = _mm_unpackhi_epi8(bottom, zero);
        __m128i const ht = Lerp(c00, c10, ax);
        __m128i const hb = Lerp(c01, c11, ax);
        __m128i const low = _mm_set1_epi16(255);
        __m128i const aq = Lerp(_mm_srli_epi16(ht, 8), _mm_srli_epi16(hb, 8), ay);
        __m128i const as = Lerp(_mm_and_si128(ht, low), _mm_and_si128(hb, low), ay);
        __m128i const r = _mm_srli_epi16(_mm_add_epi16(aq, _mm_srli_epi16(as, 8)), 8);
        return _mm_packus_epi16(r, r);
    }

    // The fractions of two fixed positions (fxA, fyA, fxB, fyB) as the ax and
    // ay lanes of Blend.
    static void Fractions(__m128i fixed, __m128i& ax, __m128i& ay)
    {
        __m128i const frac = _mm_and_si128(fixed, _mm_set1_epi32(255));
        __m128i const f16 = _mm_packs_epi32(frac, frac); // axA ayA axB ayB, twice
        ax = _mm_shufflehi_epi16(_mm_shufflelo_epi16(f16, 0x00), 0xAA);
        ay = _mm_shufflehi_epi16(_mm_shufflelo_epi16(f16, 0x55), 0xFF);
    }

private:
    // u (256 - a) + v a for u, v in 0 .. 255 and a in 0 .. 255.
    static __m128i Lerp(__m128i u, __m128i v, __m128i a)
    {
        return _mm_add_epi16(_mm_slli_epi16(u, 8), _mm_mullo_epi16(_mm_sub_epi16(v, u), a));
    }
};

#endif

} // namespace warp

} // namespace Tavolin
