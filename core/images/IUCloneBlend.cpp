#include "core/images/IUCloneBlend.h"

#include <array>
#include <cstdint>

#include "core/images/ImageRuns.h"
#include "core/images/RowPool.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tavolin {

namespace {

// The 8-bit source weights trunc((sa - da) / (255 - da) * 255.0) for every
// pair da < sa < 255, worked out once by the very same double arithmetic; 255
// (a plain copy) for sa = 255 over less, and 0 (no change) where da >= sa.
std::uint8_t const* Weights8()
{
    static std::array<std::uint8_t, 256 * 256> const table = [] {
        std::array<std::uint8_t, 256 * 256> t{};
        for (int sa = 1; sa < 255; ++sa)
            for (int da = 0; da < sa; ++da)
                t[std::size_t(sa) * 256 + std::size_t(da)] =
                    static_cast<std::uint8_t>(double(sa - da) / double(255 - da) * 255.0);
        for (int da = 0; da < 255; ++da)
            t[255 * 256 + std::size_t(da)] = 255;
        return t;
    }();
    return table.data();
}

#if defined(__SSE2__)
// Four pixels with the weight rule written without branches: the weight
// from the table (0 where nothing rises, 255 for an opaque source), each
// colour (d (255 - w) + s w) / 255 in 16-bit lanes (the sum stays below 2^16,
// and x / 255 is (x * 0x8081) >> 23 for every such x), the alpha the larger
// of the two.
void CloneBlendFour(ImagePixel const* s, ImagePixel* d, std::uint8_t const* weights, __m128i sv, __m128i dv)
{
    auto weight = [&](int k) { return std::uint32_t(weights[std::size_t(s[k].a) * 256 + d[k].a]); };
    std::uint32_t const packed = weight(0) | weight(1) << 8 | weight(2) << 16 | weight(3) << 24;
    __m128i const zero = _mm_setzero_si128();
    __m128i w = _mm_cvtsi32_si128(static_cast<int>(packed));
    w = _mm_unpacklo_epi8(w, w);
    w = _mm_unpacklo_epi16(w, w);
    __m128i const full = _mm_set1_epi16(255);
    __m128i const magic = _mm_set1_epi16(static_cast<short>(0x8081));
    auto mix = [&](__m128i dc, __m128i sc, __m128i wc) {
        __m128i const x = _mm_add_epi16(_mm_mullo_epi16(dc, _mm_sub_epi16(full, wc)), _mm_mullo_epi16(sc, wc));
        return _mm_srli_epi16(_mm_mulhi_epu16(x, magic), 7);
    };
    __m128i const lo = mix(_mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(w, zero));
    __m128i const hi = mix(_mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(w, zero));
    __m128i const alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
    __m128i const colour = _mm_andnot_si128(alpha, _mm_packus_epi16(lo, hi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_or_si128(colour, _mm_and_si128(alpha, _mm_max_epu8(sv, dv))));
}
#endif

void CloneBlendRun(ImagePixel const* s, ImagePixel* d, int n)
{
    std::uint8_t const* weights = Weights8();
    for (int i = 0; i < n; ++i) {
#if defined(__SSE2__)
        // Four at a time; four whose source covers no more than the
        // destination change nothing and are passed over.
        if (i + 4 <= n) {
            __m128i const sv = _mm_loadu_si128(reinterpret_cast<__m128i const*>(s + i));
            __m128i const dv = _mm_loadu_si128(reinterpret_cast<__m128i const*>(d + i));
            __m128i const rise = _mm_and_si128(_mm_subs_epu8(sv, dv), _mm_set1_epi32(static_cast<int>(0xff000000u)));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(rise, _mm_setzero_si128())) != 0xffff)
                CloneBlendFour(s + i, d + i, weights, sv, dv);
            i += 3;
            continue;
        }
#endif
        std::uint32_t const sa = s[i].a;
        std::uint32_t const da = d[i].a;
        if (da >= sa)
            continue;
        if (sa == 255) {
            d[i] = s[i];
            continue;
        }
        std::uint32_t const w = weights[sa * 256 + da];
        std::uint32_t const iw = 255 - w;
        d[i].b = static_cast<std::uint8_t>((d[i].b * iw + s[i].b * w) / 255);
        d[i].g = static_cast<std::uint8_t>((d[i].g * iw + s[i].g * w) / 255);
        d[i].r = static_cast<std::uint8_t>((d[i].r * iw + s[i].r * w) / 255);
        d[i].a = static_cast<std::uint8_t>(sa);
    }
}

template <class P>
void CloneBlendRun(P const* s, P* d, int n)
{
    using C = typename PixelTraits<P>::Channel;
    constexpr std::uint32_t kMax = PixelTraits<P>::kMax;
    for (int i = 0; i < n; ++i) {
        std::uint32_t const sa = s[i].a;
        std::uint32_t const da = d[i].a;
        if (da >= sa) // also sa = 0
            continue;
        if (sa == kMax) {
            d[i] = s[i];
            continue;
        }
        auto const w = static_cast<std::uint32_t>(double(sa - da) / double(kMax - da) * double(kMax));
        std::uint32_t const iw = kMax - w;
        auto mix = [&](std::uint32_t dc, std::uint32_t sc) {
            return kMax == 32768 ? C((dc * iw + sc * w) >> 15) : C((dc * iw + sc * w) / 255);
        };
        d[i].b = mix(d[i].b, s[i].b);
        d[i].g = mix(d[i].g, s[i].g);
        d[i].r = mix(d[i].r, s[i].r);
        d[i].a = C(sa);
    }
}

// Rows given to one thread at a time, and the fewest worth sharing.
constexpr int kRowsPerTask = 8;
constexpr int kRowsToShare = 32;

} // namespace

template <class Source, class Destination>
requires kIUCloneBlendMember<Source, Destination>
void IUCloneBlend(Source const& source, Destination& destination, Rect<int> const& sourceArea,
                  Rect<int> const& destinationArea, TiledImage<MattePixel> const* matte)
{
    using P = typename Source::PixelType;
    if (matte)
        return;
    Rect<int> rs = sourceArea, rd = destinationArea;
    IUClipRects(source.Bounds(), destination.Bounds(), rs, rd);
    auto rows = [&](int first, int end) {
        Rect<int> const s(rs.x, rs.y + first, rs.width, end - first), d(rd.x, rd.y + first, rd.width, end - first);
        runs::ForEachPairRun(source, s, destination, d, [](P const* s, P* d, int n) {
            // An absent source tile reads as alpha 0 and so changes nothing.
            if (d && s)
                CloneBlendRun(s, d, n);
        });
    };
    // Each pixel is blended on its own, so the rows may be shared out among
    // the row pool's threads, unless the two are one image.
    if (rs.height >= kRowsToShare && static_cast<void const*>(&source) != static_cast<void const*>(&destination))
        RowPool::ForEachRange(rs.height, kRowsPerTask, rows);
    else
        rows(0, rs.height);
}

void IUCloneBlend(ImageReference<TiledImage> const& source, ImageReference<TiledImage>& destination,
                  Rect<int> const& sourceArea, Rect<int> const& destinationArea, TiledImage<MattePixel> const* matte)
{
    if (auto* s8 = source.Get8()) {
        if (auto* d8 = destination.Get8())
            IUCloneBlend(*s8, *d8, sourceArea, destinationArea, matte);
    } else if (auto* s16 = source.Get16()) {
        if (auto* d16 = destination.Get16())
            IUCloneBlend(*s16, *d16, sourceArea, destinationArea, matte);
    }
}

#define TAVOLIN_IUCLONEBLEND(S, D)                                                                                     \
    template void IUCloneBlend<S, D>(S const&, D&, Rect<int> const&, Rect<int> const&, TiledImage<MattePixel> const*);
TAVOLIN_IUCLONEBLEND(Image<ImagePixel>, TiledImage<ImagePixel>)
TAVOLIN_IUCLONEBLEND(TiledImage<ImagePixel>, TiledImage<ImagePixel>)
TAVOLIN_IUCLONEBLEND(TiledImage<ImagePixel16>, TiledImage<ImagePixel16>)
#undef TAVOLIN_IUCLONEBLEND

} // namespace Tavolin
