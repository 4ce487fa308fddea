#include "core/images/IUTransformAlpha.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>

#include "core/images/ImageRuns.h"
#include "core/images/RowPool.h"
#include "core/images/WarpSampling.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tavolin {

namespace {

enum class AlphaRule { kAffine, kNearest, kMaximum };

template <class P>
std::uint32_t AlphaAt(unsigned char const* p)
{
    return PixelTraits<P>::Alpha(*reinterpret_cast<P const*>(p));
}

#if defined(__SSE2__)
// The fixed-point source positions (x 256, truncated) of n consecutive
// pixels, or -1 for a position outside the source (or not finite), with xy
// and divisor advanced past them. The pair X, Y is stepped and divided in one
// go; each lane takes the very operations of the one-pixel walk.
template <bool Affine>
void FixedPositions(__m128d& xy, __m128d& divisor, __m128d step, __m128d divisorStep, __m128d high, int n,
                    std::int32_t* out)
{
    __m128d const k256 = _mm_set1_pd(256.0);
    __m128d const low = _mm_set1_pd(-1.0);
    __m128i const ones = _mm_set1_epi32(-1);
    for (int k = 0; k < n; ++k) {
        __m128d const position = Affine ? xy : _mm_div_pd(xy, divisor);
        xy = _mm_add_pd(xy, step);
        if constexpr (!Affine)
            divisor = _mm_add_pd(divisor, divisorStep);
        __m128d const scaled = _mm_mul_pd(position, k256);
        __m128d const inside = _mm_and_pd(_mm_cmpgt_pd(scaled, low), _mm_cmplt_pd(scaled, high));
        __m128d const both = _mm_and_pd(inside, _mm_shuffle_pd(inside, inside, 1));
        __m128i const keep = _mm_shuffle_epi32(_mm_castpd_si128(both), _MM_SHUFFLE(2, 0, 2, 0));
        __m128i const fixed = _mm_or_si128(_mm_cvttpd_epi32(scaled), _mm_andnot_si128(keep, ones));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 2 * k), fixed);
    }
}

// Refreshes the cached tile of the source that holds pixel (ix, iy).
template <class SP>
void CacheTile(TiledImage<SP> const& source, int ix, int iy, int& tileCol, int& tileRow, unsigned char const*& base,
               std::ptrdiff_t& stride)
{
    constexpr int kTile = TiledImage<SP>::kTileSize;
    if (ix / kTile == tileCol && iy / kTile == tileRow)
        return;
    tileCol = ix / kTile;
    tileRow = iy / kTile;
    Image<SP> const* const tile = source.GetTile(ix, iy);
    base = tile ? reinterpret_cast<unsigned char const*>(tile->At(0, 0)) : nullptr;
    stride = tile ? static_cast<std::ptrdiff_t>(tile->RowBytes()) : 0;
}

// One pixel from its fixed-point position (-1: outside): the 2 x 2
// neighbourhood from the tile that holds it, or through the source's own
// sampler where it straddles tiles or meets the last column or row.
template <class SP>
std::uint32_t SampleOne(TiledImage<SP> const& source, warp::Reader<TiledImage<SP>>& reader, int fx, int fy, int width,
                        int height, int& tileCol, int& tileRow, unsigned char const*& base, std::ptrdiff_t& stride)
{
    constexpr int kTile = TiledImage<SP>::kTileSize;
    constexpr std::ptrdiff_t kPixel = sizeof(SP);
    if (fx < 0)
        return 0;
    int const ix = fx >> 8, iy = fy >> 8;
    int const lx = ix & (kTile - 1), ly = iy & (kTile - 1);
    if (ix + 1 >= width || iy + 1 >= height || lx + 1 >= kTile || ly + 1 >= kTile) {
        // Its exact multiple of 1/256 maps back onto the same fixed position.
        return warp::BilinearAlpha(reader, fx / 256.0, fy / 256.0);
    }
    CacheTile(source, ix, iy, tileCol, tileRow, base, stride);
    if (!base)
        return PixelTraits<SP>::Alpha(PixelTraits<SP>::Default());
    unsigned char const* const p = base + ly * stride + lx * kPixel;
    unsigned char const* const q = p + stride;
    std::uint32_t const ax = static_cast<std::uint32_t>(fx & 255);
    std::uint32_t const ay = static_cast<std::uint32_t>(fy & 255);
    std::uint32_t const top = AlphaAt<SP>(p) * (256 - ax) + AlphaAt<SP>(p + kPixel) * ax;
    std::uint32_t const bottom = AlphaAt<SP>(q) * (256 - ax) + AlphaAt<SP>(q + kPixel) * ax;
    return (top * (256 - ay) + bottom * ay) >> 16;
}

// Four pixels of a matte source at a time, while the four 2 x 2
// neighbourhoods lie inside the source and in one present tile; returns how
// many pixels it settled (a multiple of four), leaving the rest to the
// one-pixel walk. The weighted sums are whole numbers below 2^24, so float
// lanes hold them exactly and the truncated quotient is the fixed-point
// result.
template <AlphaRule Rule, class DP>
int SampleFours(TiledImage<MattePixel> const& source, std::int32_t const* fixed, int k, int n, DP* run, int width,
                int height, int& tileCol, int& tileRow, unsigned char const*& base, std::ptrdiff_t& stride)
{
    constexpr int kTile = TiledImage<MattePixel>::kTileSize;
    __m128i const lastX = _mm_set1_epi32(width - 1), lastY = _mm_set1_epi32(height - 1);
    __m128i const minusOne = _mm_set1_epi32(-1);
    __m128i const byte = _mm_set1_epi32(255);
    __m128 const k256 = _mm_set1_ps(256.0f), scale = _mm_set1_ps(1.0f / 65536.0f);
    for (; k + 4 <= n; k += 4) {
        __m128 const a = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<__m128i const*>(fixed + 2 * k)));
        __m128 const b = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<__m128i const*>(fixed + 2 * k + 4)));
        __m128i const fx = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
        __m128i const fy = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
        int const ix0 = fixed[2 * k] >> 8, iy0 = fixed[2 * k + 1] >> 8;
        if (ix0 < 0)
            break;
        __m128i const ix = _mm_srai_epi32(fx, 8), iy = _mm_srai_epi32(fy, 8);
        __m128i const col = _mm_set1_epi32(ix0 / kTile), row = _mm_set1_epi32(iy0 / kTile);
        __m128i const ix1 = _mm_sub_epi32(ix, minusOne), iy1 = _mm_sub_epi32(iy, minusOne);
        // Inside (fx not -1), not on the last column or row, and the
        // neighbourhood in the tile of the first pixel.
        __m128i ok = _mm_and_si128(_mm_cmpgt_epi32(fx, minusOne), _mm_cmplt_epi32(ix, lastX));
        ok = _mm_and_si128(ok, _mm_cmplt_epi32(iy, lastY));
        ok = _mm_and_si128(ok, _mm_cmpeq_epi32(_mm_srai_epi32(ix, 8), col));
        ok = _mm_and_si128(ok, _mm_cmpeq_epi32(_mm_srai_epi32(ix1, 8), col));
        ok = _mm_and_si128(ok, _mm_cmpeq_epi32(_mm_srai_epi32(iy, 8), row));
        ok = _mm_and_si128(ok, _mm_cmpeq_epi32(_mm_srai_epi32(iy1, 8), row));
        if (_mm_movemask_epi8(ok) != 0xffff)
            break;
        CacheTile(source, ix0, iy0, tileCol, tileRow, base, stride);
        if (!base || stride > kTile)
            break;
        // Offsets in the tile: below 2^16, so 16-bit products serve.
        __m128i const lx = _mm_and_si128(ix, byte), ly = _mm_and_si128(iy, byte);
        alignas(16) std::int32_t offset[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(offset),
                        _mm_add_epi32(_mm_mullo_epi16(ly, _mm_set1_epi32(static_cast<int>(stride))), lx));
        __m128i top = _mm_setzero_si128(), bottom = _mm_setzero_si128();
        auto pair = [](unsigned char const* p) {
            std::uint16_t v;
            std::memcpy(&v, p, 2);
            return static_cast<int>(v);
        };
        top = _mm_insert_epi16(top, pair(base + offset[0]), 0);
        bottom = _mm_insert_epi16(bottom, pair(base + offset[0] + stride), 0);
        top = _mm_insert_epi16(top, pair(base + offset[1]), 2);
        bottom = _mm_insert_epi16(bottom, pair(base + offset[1] + stride), 2);
        top = _mm_insert_epi16(top, pair(base + offset[2]), 4);
        bottom = _mm_insert_epi16(bottom, pair(base + offset[2] + stride), 4);
        top = _mm_insert_epi16(top, pair(base + offset[3]), 6);
        bottom = _mm_insert_epi16(bottom, pair(base + offset[3] + stride), 6);
        __m128 const ax = _mm_cvtepi32_ps(_mm_and_si128(fx, byte));
        __m128 const ay = _mm_cvtepi32_ps(_mm_and_si128(fy, byte));
        __m128 const bx = _mm_sub_ps(k256, ax), by = _mm_sub_ps(k256, ay);
        auto lerp = [&](__m128i pairs) {
            __m128 const left = _mm_cvtepi32_ps(_mm_and_si128(pairs, byte));
            __m128 const right = _mm_cvtepi32_ps(_mm_srli_epi32(pairs, 8));
            return _mm_add_ps(_mm_mul_ps(left, bx), _mm_mul_ps(right, ax));
        };
        __m128 const sum = _mm_add_ps(_mm_mul_ps(lerp(top), by), _mm_mul_ps(lerp(bottom), ay));
        __m128i const v = _mm_cvttps_epi32(_mm_mul_ps(sum, scale));
        if constexpr (std::is_same_v<DP, ImagePixel>) {
            __m128i* const d = reinterpret_cast<__m128i*>(run + k);
            __m128i const old = _mm_loadu_si128(d);
            __m128i const alpha = _mm_slli_epi32(v, 24);
            // The maximum rule is a byte maximum: the colour bytes meet zeros.
            _mm_storeu_si128(d,
                             Rule == AlphaRule::kMaximum
                                 ? _mm_max_epu8(old, alpha)
                                 : _mm_or_si128(_mm_and_si128(old, _mm_set1_epi32(0x00ffffff)), alpha));
        } else {
            alignas(16) std::int32_t values[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(values), v);
            for (int i = 0; i < 4; ++i) {
                std::uint32_t w = static_cast<std::uint32_t>(values[i]);
                if constexpr (std::is_same_v<DP, ImagePixel16>)
                    w = Widen8To16(w);
                DP& d = run[k + i];
                if (Rule != AlphaRule::kMaximum || w > PixelTraits<DP>::Alpha(d))
                    PixelTraits<DP>::SetAlpha(d, w);
            }
        }
    }
    return k;
}

// The bilinear rules over a tiled source: positions a run at a time, then the
// 2 x 2 neighbourhood read straight from the tile that holds it (through the
// source's own sampler where it straddles tiles). The same positions and
// fixed-point arithmetic as BilinearAlpha, so the same values.
template <AlphaRule Rule, class SP, class DP>
void WarpBilinearTiled(TiledImage<SP> const& source, TiledImage<DP>& destination, Rect<int> const& c,
                       TransformMatrix const& matrix, int rowBegin, int rowEnd)
{
    static_assert(Rule != AlphaRule::kNearest);
    constexpr bool kAffine = Rule == AlphaRule::kAffine;
    auto const& m = matrix.m;
    int const width = source.Size().x, height = source.Size().y;
    warp::Reader<TiledImage<SP>> reader(source);
    __m128d const high = _mm_set_pd(static_cast<double>(height) * 256.0, static_cast<double>(width) * 256.0);
    __m128d const step = _mm_set_pd(m[3], m[0]);
    __m128d const divisorStep = _mm_set1_pd(m[6]);
    alignas(16) std::int32_t fixed[2 * runs::kTile];
    int tileCol = -1, tileRow = -1;
    unsigned char const* base = nullptr;
    std::ptrdiff_t stride = 0;
    for (int y = c.y + rowBegin; y < c.y + rowEnd; ++y) {
        __m128d xy = _mm_set_pd(m[3] * c.x + m[4] * y + m[5], m[0] * c.x + m[1] * y + m[2]);
        __m128d divisor = _mm_set1_pd(kAffine ? 1.0 : m[6] * c.x + m[7] * y + m[8]);
        for (int x = c.x; x < c.x + c.width;) {
            int n = 0;
            DP* run = runs::RowRun(destination, x, y, c.x + c.width - x, n);
            if (!run) {
                // Nothing is written here, but the steps are taken all the same.
                for (int k = 0; k < n; ++k) {
                    xy = _mm_add_pd(xy, step);
                    if constexpr (!kAffine)
                        divisor = _mm_add_pd(divisor, divisorStep);
                }
                x += n;
                continue;
            }
            FixedPositions<kAffine>(xy, divisor, step, divisorStep, high, n, fixed);
            for (int k = 0; k < n;) {
                if constexpr (std::is_same_v<SP, MattePixel>)
                    k = SampleFours<Rule>(source, fixed, k, n, run, width, height, tileCol, tileRow, base, stride);
                // What the fours leave, up to the next group of four.
                for (int const end = std::min(n, k + 4); k < end; ++k) {
                    std::uint32_t v = SampleOne(source, reader, fixed[2 * k], fixed[2 * k + 1], width, height, tileCol,
                                                tileRow, base, stride);
                    if constexpr (std::is_same_v<DP, ImagePixel16>)
                        v = Widen8To16(v);
                    DP& d = run[k];
                    if (Rule != AlphaRule::kMaximum || v > PixelTraits<DP>::Alpha(d))
                        PixelTraits<DP>::SetAlpha(d, v);
                }
            }
            x += n;
        }
    }
}
#endif

// Rows [rowBegin, rowEnd) of c, counted from its top.
template <AlphaRule Rule, class Source, class Destination>
void WarpAlpha(Source const& source, Destination& destination, Rect<int> const& c, TransformMatrix const& matrix,
               int rowBegin, int rowEnd)
{
    using SP = typename Source::PixelType;
    using DP = typename Destination::PixelType;
    auto const& m = matrix.m;
    warp::Reader<Source> reader(source);
    for (int y = c.y + rowBegin; y < c.y + rowEnd; ++y) {
        double X = m[0] * c.x + m[1] * y + m[2];
        double Y = m[3] * c.x + m[4] * y + m[5];
        double D = Rule == AlphaRule::kAffine ? 1.0 : m[6] * c.x + m[7] * y + m[8];
        for (int x = c.x; x < c.x + c.width;) {
            int n = 0;
            DP* run = runs::RowRun(destination, x, y, c.x + c.width - x, n);
            for (int k = 0; k < n; ++k) {
                double const sx = Rule == AlphaRule::kAffine ? X : X / D;
                double const sy = Rule == AlphaRule::kAffine ? Y : Y / D;
                X += m[0];
                Y += m[3];
                if constexpr (Rule != AlphaRule::kAffine)
                    D += m[6];
                if (!run)
                    continue;
                std::uint32_t v;
                if constexpr (Rule == AlphaRule::kNearest)
                    v = PixelTraits<SP>::Alpha(warp::Nearest(reader, sx, sy));
                else
                    v = warp::BilinearAlpha(reader, sx, sy);
                if constexpr (std::is_same_v<DP, ImagePixel16>)
                    v = Widen8To16(v);
                DP& d = run[k];
                if (Rule != AlphaRule::kMaximum || v > PixelTraits<DP>::Alpha(d))
                    PixelTraits<DP>::SetAlpha(d, v);
            }
            x += n;
        }
    }
}

} // namespace

template <class Source, class Destination>
requires kIUTransformAlphaMember<Source, Destination>
void IUTransformAlpha(Source const& source, Destination& destination, Rect<int> const& area,
                      TransformMatrix const& matrix, ImageFilterType filter)
{
    warp::SourceUse<Source> use(source);
    Rect<int> const c = ClipToSize(area, destination.Size());
    auto const& m = matrix.m;
    bool const affine = m[6] == 0 && m[7] == 0 && m[8] == 1;
    std::function<void(int, int)> rows;
#if defined(__SSE2__)
    // The fast walk truncates positions to 32 bits.
    if ((affine || filter != kNearestFilter) && source.Size().x < (1 << 23) && source.Size().y < (1 << 23)) {
        rows = [&](int begin, int end) {
            if (affine)
                WarpBilinearTiled<AlphaRule::kAffine>(source, destination, c, matrix, begin, end);
            else
                WarpBilinearTiled<AlphaRule::kMaximum>(source, destination, c, matrix, begin, end);
        };
    }
#endif
    if (!rows) {
        rows = [&](int begin, int end) {
            if (affine)
                WarpAlpha<AlphaRule::kAffine>(source, destination, c, matrix, begin, end);
            else if (filter == kNearestFilter)
                WarpAlpha<AlphaRule::kNearest>(source, destination, c, matrix, begin, end);
            else
                WarpAlpha<AlphaRule::kMaximum>(source, destination, c, matrix, begin, end);
        };
    }
    // Each row starts from the matrix, reads the source through its own
    // reader and writes only itself, so the rows may be shared out unless the
    // source is the destination.
    if (c.height >= warp::kRowsToShare && static_cast<void const*>(&source) != static_cast<void const*>(&destination))
        RowPool::ForEachRange(c.height, warp::RowsPerTask(c.height), rows);
    else
        rows(0, c.height);
}

void IUTransformAlpha(TiledImage<MattePixel> const& source, ImageReference<TiledImage>& destination,
                      Rect<int> const& area, TransformMatrix const& matrix, ImageFilterType filter)
{
    if (auto* d8 = destination.Get8())
        IUTransformAlpha(source, *d8, area, matrix, filter);
    else if (auto* d16 = destination.Get16())
        IUTransformAlpha(source, *d16, area, matrix, filter);
}

#define TAVOLIN_IUTRANSFORMALPHA(S, D)                                                                                 \
    template void IUTransformAlpha<S, D>(S const&, D&, Rect<int> const&, TransformMatrix const&, ImageFilterType);
TAVOLIN_IUTRANSFORMALPHA(TiledImage<ImagePixel>, TiledImage<ImagePixel>)
TAVOLIN_IUTRANSFORMALPHA(TiledImage<MattePixel>, TiledImage<ImagePixel>)
TAVOLIN_IUTRANSFORMALPHA(TiledImage<MattePixel>, TiledImage<MattePixel>)
TAVOLIN_IUTRANSFORMALPHA(TiledImage<MattePixel>, TiledImage<ImagePixel16>)
#undef TAVOLIN_IUTRANSFORMALPHA

} // namespace Tavolin
