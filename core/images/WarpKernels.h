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
// Where the compiler can build functions for AVX2 beside the baseline, the
// warp has both and picks one at run time (WarpPath.h).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TAVOLIN_WARP_DISPATCH 1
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

// Bilinear sampling with 8 fraction bits of two positions at once, A and B.
// With wx = 256 - ax and wy = 256 - ay, the samplers' sum c00 wx wy + c10 ax
// wy + c01 wx ay + c11 ax ay equals ht wy + hb ay with the row sums
// ht = c00 wx + c10 ax and hb = c01 wx + c11 ax, each in 0 .. 65280, which
// 16-bit lanes hold exactly. Taken 32768 down they fit signed words, and
// (ht - 32768) wy + (hb - 32768) ay = ht wy + hb ay - 2^23 is one exact
// multiply-add into 32 bits; shifted down 16 and 128 added back (2^23 is
// 128 << 16), it is the sampler's sum >> 16, 0 .. 255 as it must be.
class Bilinear8x2 {
public:
    // The blend's constants, which a loop may build once for all its blends.
    struct Constants {
        __m128i low8 = _mm_set1_epi32(255), whole = _mm_set1_epi16(256), half = _mm_set1_epi16(-32768);
        __m128i one = _mm_set1_epi32(256), flip = _mm_set1_epi8(-128);
        // Opaque from here on: seeing them as constants, the compiler builds
        // each anew from a general register on every pass of a busy loop.
        void Hold() { asm("" : "+x"(low8), "+x"(whole), "+x"(half), "+x"(one), "+x"(flip)); }
    };

    // top: the 8 bytes at A's (ix, iy) and B's, unpacked as [A00, B00, A10,
    // B10]; bottom the same one row down. fixed: [fxA, fyA, fxB, fyB], only
    // their low 8 bits are used. The two pixels come back in the low 8 bytes.
    static __m128i Blend(__m128i top, __m128i bottom, __m128i fixed) { return Blend(top, bottom, fixed, Constants{}); }

    static __m128i Blend(__m128i top, __m128i bottom, __m128i fixed, Constants const& k)
    {
        __m128i const zero = _mm_setzero_si128();
        __m128i const frac = _mm_and_si128(fixed, k.low8);
        __m128i const f16 = _mm_packs_epi32(frac, frac); // axA ayA axB ayB, twice
        __m128i const ax = _mm_shufflehi_epi16(_mm_shufflelo_epi16(f16, 0x00), 0xAA);
        __m128i const wx = _mm_sub_epi16(k.whole, ax);
        __m128i const ht = _mm_xor_si128(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(top, zero), wx),
                                                       _mm_mullo_epi16(_mm_unpackhi_epi8(top, zero), ax)),
                                         k.half);
        __m128i const hb = _mm_xor_si128(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(bottom, zero), wx),
                                                       _mm_mullo_epi16(_mm_unpackhi_epi8(bottom, zero), ax)),
                                         k.half);
        // Each lane (ay << 16) | (256 - ay): the word pair (wy, ay).
        __m128i const wy = _mm_add_epi32(_mm_sub_epi32(_mm_slli_epi32(frac, 16), frac), k.one);
        __m128i const a = _mm_madd_epi16(_mm_unpacklo_epi16(ht, hb), _mm_shuffle_epi32(wy, 0x55));
        __m128i const b = _mm_madd_epi16(_mm_unpackhi_epi16(ht, hb), _mm_shuffle_epi32(wy, 0xFF));
        __m128i const r = _mm_packs_epi32(_mm_srai_epi32(a, 16), _mm_srai_epi32(b, 16));
        return _mm_xor_si128(_mm_packs_epi16(r, r), k.flip);
    }
};

#endif

} // namespace warp

} // namespace Tavolin
