/*
 * Heals one image area against another: each source pixel under the mask is shifted, in luma or
 * per colour channel, by the smoothed target value minus the smoothed source value at its place,
 * so it keeps its fine detail and takes on the target's broad tone. The mask is filled first, from
 * an alpha channel, since gathering, extending and smoothing all go by it. Masked values are
 * gathered into maps, spread outward past the mask and relaxed with shrinking box blurs; then the
 * source is changed in place. One form stops there, the other goes on to blend source and target
 * into a destination by the destination's alpha.
 */
#include "core/images/HealMaps.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>

#include "core/images/ColorConversion.h"
#include "core/images/Convolver.h"
#include "core/images/Erode.h"
#include "core/images/IUClipRects.h"
#include "core/images/ImageReference.h"
#include "core/images/ImageRuns.h"
#include "core/images/PixelMapDumper.h"
#include "core/images/RowPool.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tavolin {

// ---- helpers ----------------------------------------------------------------

template <class P>
void FindHealArea(TiledImage<P> const& destination, TiledImage<P> const& target, Rect<int>& area)
{
    Rect<int> const c = ClipToSize(ClipToSize(area, destination.Size()), target.Size());
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    // The callback is given no coordinates, so it keeps its own: x grows by each run's length and
    // wraps to the next row at the right edge. This counts on runs arriving left to right, row by
    // row, none crossing a row's end. Runs with a null pointer are not searched but must still
    // advance x.
    runs::ForEachPairRun(destination, c, target, c, [&, y = c.y, x = c.x](P const* d, P const* t, int n) mutable {
        if (d && t) {
            // Only the first and the last covered pixel of a run count.
            int first = 0;
            // With alphas 0 0 7 0 9 0 and the run starting at x = 10, first is 2 and last is 4,
            // which widens the bounds to 12..14. The gap in between needs no look.
            while (first < n && d[first].a == 0)
                ++first;
            // A non-zero alpha at first also stops the backward search, so that loop needs no
            // bound of its own.
            if (first < n) {
                int last = n - 1;
                while (d[last].a == 0)
                    --last;
                minX = std::min(minX, x + first);
                maxX = std::max(maxX, x + last);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
        x += n;
        if (x >= c.x + c.width) {
            x = c.x;
            ++y;
        }
    });
    // maxX is still INT_MIN when no covered pixel was found. The area then keeps the caller's
    // value, not even clipped, so a caller has to clip it again.
    if (maxX >= minX)
        area = Rect<int>(minX, minY, maxX - minX + 1, maxY - minY + 1);
}

// Estimates the blur radius as the depth of the mask in erosion rings. Large masks are measured on
// a reduced copy, as erosion makes one pass over the map per ring. The result is at least 1, since
// erode counts its last, idle pass too, even for an empty mask.
int CalcHealRadius(PixelMap<unsigned char>& mask)
{
    int const s = std::min(mask.Width(), mask.Height());
    int const f = s <= 100 ? 1 : s <= 200 ? 2 : s <= 400 ? 4 : s <= 800 ? 8 : 16;
    // erode overwrites its map with ring levels, and the caller still needs the mask, hence the
    // copy.
    if (f == 1) {
        PixelMap<unsigned char> copy(mask.Size());
        copy.Copy(mask);
        return erode(copy);
    }
    auto reduced = mask.CreateScaledPixelMap(1.0 / f, nullptr);
    // A mask with a short side of 300 is reduced by f = 4; 10 passes there stand for a radius of
    // 40.
    return erode(*reduced) * f;
}

// The reduction for coarse smoothing, by the shorter side: 200 gives 1, 201 gives 2, 401 gives 4.
// Correct and SmoothMapInMask both take it from here, so that a coarse mask made by the one fits
// the coarse map made by the other.
double CalcScaleFactor(Point<int> const& size)
{
    int const s = std::min(size.x, size.y);
    return s <= 200 ? 1.0 : s <= 400 ? 2.0 : 4.0;
}

// Fills the unmasked part of up to three maps with values from the mask's rim. Each masked pixel
// with an unmasked 4-neighbour sends its value straight out in that direction until the next
// masked pixel or the map's edge, and the nearest sender wins. Corners no ray can reach are filled
// along their row afterwards. b and c may be null; a may not.
template <class M>
void ExtendMapsOutward(M** a, M** b, M** c, PixelMap<unsigned char>& mask)
{
    int const w = mask.Width(), h = mask.Height();
    if (w <= 0 || h <= 0)
        return;
    // Stands for "no ray came here". Real distances are whole steps from 1, and the value is exact
    // in a float, so it can be compared with != below.
    constexpr float kFar = 99999.0f;
    PixelMap<float> distance(mask.Size());
    distance.Fill(kFar);
    auto copy = [&](int fromX, int fromY, int toX, int toY) {
        a[toY][toX] = a[fromY][fromX];
        if (b)
            b[toY][toX] = b[fromY][fromX];
        if (c)
            c[toY][toX] = c[fromY][fromX];
    };
    static constexpr int kSteps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}}; // up, down, left, right
    // Pixels of the outermost rows and columns send no rays, which keeps the four neighbour reads
    // inside the map.
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) {
            if (mask[y][x] == 0)
                continue;
            for (auto const& step : kSteps) {
                int qx = x + step[0], qy = y + step[1];
                if (mask[qy][qx] != 0)
                    continue;
                float d = 1.0f;
                // Rays write unmasked pixels only and start from masked ones, so a sender's value
                // is never overwritten and no value is passed on second hand.
                while (qx >= 0 && qx < w && qy >= 0 && qy < h && mask[qy][qx] == 0) {
                    // On equal distance the earlier ray stays. With masked pixels at x = 4 and x =
                    // 8 in a row, pixel 7 first gets the value of 4 at distance 3, then that of 8
                    // at distance 1; pixel 6 is 2 from both and keeps the value of 4, which was
                    // scanned first.
                    if (d < distance[qy][qx]) {
                        distance[qy][qx] = d;
                        copy(x, y, qx, qy);
                    }
                    qx += step[0];
                    qy += step[1];
                    d += 1.0f;
                }
            }
        }
    // At these widths w / 2 is at most 1 and both searches below would be empty.
    if (w <= 3)
        return;
    // Rays run only along rows and columns, so areas diagonal to the mask are still unreached
    // here.
    auto reached = [&](int x, int y) { return mask[y][x] != 0 || distance[y][x] != kFar; };
    for (int y = 0; y < h; ++y) {
        if (!reached(0, y)) {
            for (int u = 1; u < w / 2; ++u)
                if (reached(u, y)) {
                    // u is the first reached column and column 0 is not reached, so everything
                    // left of u is empty and no ray's value is lost.
                    for (int x = 0; x < u; ++x) {
                        copy(u, y, x, y);
                        distance[y][x] = 1.0f;
                    }
                    break;
                }
        }
        // The same from the right end, searching leftwards and stopping before the middle column.
        if (!reached(w - 1, y)) {
            for (int u = w - 2; u > w / 2; --u)
                if (reached(u, y)) {
                    for (int x = u + 1; x < w; ++x) {
                        copy(u, y, x, y);
                        distance[y][x] = 1.0f;
                    }
                    break;
                }
        }
    }
}

namespace {

// Repeats one level's pass until it moves no sample by threshold or more.
void RelaxLevel(Convolver& engine, Rect<int> const& area, int radius, double threshold)
{
    // The pass count bounds the work of a level whose samples keep moving by the threshold or
    // more.
    for (int pass = 0; pass < kHealPassesPerLevel; ++pass)
        if (engine.BoxBlurNext(area, radius) < threshold)
            return;
}

} // namespace

// Smooths a map from coarse to fine: wide radii run on a reduced copy, where they cost less, then
// the result is scaled back up and the remaining radii run at full size. Radii halve from level to
// level, so broad differences settle first and small ones last. coarseMask may be null or of
// another size; a reduced mask is then made here.
template <class M>
void SmoothMapInMask(PixelMap<M>& map, PixelMap<unsigned char>& mask, int radius, double threshold,
                     PixelMap<unsigned char>* coarseMask)
{
    int const w = map.Width(), h = map.Height();
    if (w <= 0 || h <= 0)
        return;
    // The passes work on floats, so changes smaller than one map step are not lost between them.
    PixelMap<float> F(map.Size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            F[y][x] = static_cast<float>(map[y][x]);
    // The engine is bound to F's row pointers. The upscaled coarse result therefore has to be
    // written into F itself, and F has to outlive the engine.
    Convolver engine(F.Rows(), F.Size(), mask.Rows());
    int R = radius;
    if (std::min(w, h) > 200) {
        double const f = CalcScaleFactor(map.Size());
        // For a 500 x 600 map and radius 100, f is 4 and k is 25. The coarse levels run at 25 and
        // 12, k ends at 6, R becomes 24, and the full-size levels run at 24, 12, 6 and 3.
        int k = static_cast<int>(radius / f);
        {
            auto Fs = F.CreateScaledPixelMap(1.0 / f, nullptr);
            std::unique_ptr<PixelMap<unsigned char>> own;
            PixelMap<unsigned char>* Ms = coarseMask;
            // The engine reads the mask with the map's own row and column numbers, so a mask of
            // another size cannot be used.
            if (!Ms || Ms->Size() != Fs->Size()) {
                own = mask.CreateScaledPixelMap(1.0 / f, nullptr);
                Ms = own.get();
            }
            Convolver coarse(Fs->Rows(), Fs->Size(), Ms->Rows());
            Rect<int> const inner(1, 1, Fs->Width() - 2, Fs->Height() - 2);
            // Below 11 no coarse pass runs and the radius is merely rounded down to a multiple of
            // f: 30 at f = 4 gives k = 7 and R = 28.
            if (k >= 11) {
                for (;;) {
                    RelaxLevel(coarse, inner, k, threshold);
                    // Tested before halving, so the last coarse radius lies between 11 and 21 and
                    // k leaves the loop between 5 and 10, the next size down for the full-size
                    // passes.
                    bool const more = k > 21;
                    k /= 2;
                    if (!more)
                        break;
                }
            }
            Fs->ScalePixelMap(f, F, &mask);
        }
        // Back in full-size samples. k was already halved past the last coarse level, so no radius
        // is run twice.
        R = static_cast<int>(k * f);
    }
    if (R >= 2) {
        // Not empty for the radii passed in this file: a map with a side below 3 gives a radius of
        // at most 1 and does not get here.
        Rect<int> const inner(1, 1, w - 2, h - 2);
        for (;;) {
            RelaxLevel(engine, inner, R, threshold);
            // The last level has radius 2 or 3, whatever the start: 4 and 5 end at 2, 6 and 7 at
            // 3.
            if (R <= 3)
                break;
            R /= 2;
        }
    }
    // A closing pass at the smallest radius, run whatever R was and over the full area, outermost
    // rows and columns included, which the levels above leave out of theirs.
    engine.BoxBlurNext(Rect<int>(0, 0, w, h), 1);
    // The limit is that of the map's type; 16-bit channels themselves end at 32768. The cast drops
    // the fraction, so 99.9 becomes 99.
    constexpr float kTop = std::is_same_v<M, unsigned char> ? 255.0f : 65535.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            // The blur only averages map values, so the clamp never bites.
            map[y][x] = static_cast<M>(std::clamp(F[y][x], 0.0f, kTop));
}

// ---- the operations ------------------------------------------------------

namespace heal {

namespace {

#if defined(__SSE2__)
// Integer conversions in float lanes: every product and sum here is a whole
// number below 2^19, so exact. The quotient by 1000, truncated toward zero,
// is the truncated product of n + 1/2 (n - 1/2 below 0) with 1/1000: that
// lies at least 1/2000 from any whole number, and the product's error stays
// below 1/10000.
inline __m128 Div1000(__m128 n)
{
    // The And keeps just the sign bit of n and the Or puts it on 0.5. So -2999 becomes -2999.5 and
    // the result is -2, truncated toward zero as integer division does.
    __m128 const half = _mm_or_ps(_mm_and_ps(n, _mm_set1_ps(-0.0f)), _mm_set1_ps(0.5f));
    return _mm_cvtepi32_ps(_mm_cvttps_epi32(_mm_mul_ps(_mm_add_ps(n, half), _mm_set1_ps(0.001f))));
}

// The colour channels of four pixels as whole-number floats; lane k belongs to pixel k.
struct Channels4 {
    __m128 b, g, r;
};

inline Channels4 Unpack4(ImagePixel const* p)
{
    // Relies on a pixel being four bytes with b lowest, then g, then r. The top byte is left out.
    // The load is unaligned, as a run may start at any pixel.
    __m128i const v = _mm_loadu_si128(reinterpret_cast<__m128i const*>(p));
    __m128i const byte = _mm_set1_epi32(255);
    return {_mm_cvtepi32_ps(_mm_and_si128(v, byte)), _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(v, 8), byte)),
            _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(v, 16), byte))};
}

inline __m128 Luma4(Channels4 const& c)
{
    // The weights add up to 1000, so white gives 255000 / 1000 = 255 and the result stays within
    // 0..255. Runs finish their last pixels through RGBtoYUV, so the two have to agree or luma
    // would depend on a pixel's position in its run.
    return Div1000(_mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(299.0f), c.r), _mm_mul_ps(_mm_set1_ps(587.0f), c.g)),
                              _mm_mul_ps(_mm_set1_ps(114.0f), c.b)));
}

// Four bytes from four whole-number lanes in 0..255.
inline std::uint32_t Bytes4(__m128 v)
{
    // Narrows 32 to 16 to 8 bits. Lane k ends up in byte k, counted from the lowest, which the
    // shifts by 8 * k in ShiftLumaRun depend on.
    __m128i const i = _mm_cvttps_epi32(v);
    __m128i const words = _mm_packs_epi32(i, i);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}

// Four map bytes as float lanes.
inline __m128 Samples4(unsigned char const* p)
{
    // Copied through memcpy because p may have any alignment; interleaving with zeros twice then
    // widens each byte to 32 bits.
    std::uint32_t bits;
    std::memcpy(&bits, p, 4);
    __m128i const zero = _mm_setzero_si128();
    return _mm_cvtepi32_ps(
        _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(bits)), zero), zero));
}
#endif

void LumaOne(ImagePixel const& p, unsigned char& luma)
{
    YUVColorSpace<std::uint8_t> yuv;
    RGBtoYUV(p, yuv);
    luma = yuv.y;
}

// One pixel's luma moved by shift with its colour parts kept. The sum is taken in int and clamped,
// since 200 + 80 would wrap in a byte.
void ShiftLumaOne(ImagePixel& p, int shift)
{
    YUVColorSpace<std::uint8_t> yuv;
    RGBtoYUV(p, yuv);
    yuv.y = static_cast<std::uint8_t>(std::clamp(int(yuv.y) + shift, 0, 255));
    YUVtoRGB(yuv, p);
}

} // namespace

void LumaRun(ImagePixel const* pixels, unsigned char* luma, int n)
{
    int i = 0;
#if defined(__SSE2__)
    // Whole groups of four go here and the remainder below: a run of 10 takes two groups, then two
    // single pixels.
    for (; i + 4 <= n; i += 4) {
        std::uint32_t const y = Bytes4(Luma4(Unpack4(pixels + i)));
        std::memcpy(luma + i, &y, 4);
    }
#endif
    for (; i < n; ++i)
        LumaOne(pixels[i], luma[i]);
}

// Moves each masked pixel's luma by target minus source and leaves pixels with a zero mask byte as
// they are. The vector part repeats the steps of ShiftLumaOne, conversion to YUV and back with a
// truncation at each step, so both have to change together.
void ShiftLumaRun(ImagePixel* pixels, unsigned char const* mask, unsigned char const* target,
                  unsigned char const* source, int n)
{
    int i = 0;
#if defined(__SSE2__)
    __m128 const zero = _mm_setzero_ps(), top = _mm_set1_ps(255.0f), offset = _mm_set1_ps(127.0f);
    for (; i + 4 <= n; i += 4) {
        // Four mask bytes are tested as one integer, which skips groups wholly outside the mask
        // before any conversion.
        std::uint32_t inMask;
        std::memcpy(&inMask, mask + i, 4);
        if (inMask == 0)
            continue;
        Channels4 const c = Unpack4(pixels + i);
        __m128 const y = Luma4(c);
        // U keeps its offset; V is clamped as RGBtoYUV clamps it. Both carry
        // the offset off again for the way back.
        __m128 const du = Div1000(_mm_mul_ps(_mm_sub_ps(c.b, y), _mm_set1_ps(495.0f)));
        // Pure red has luma 76, so V is 877 * 179 / 1000 = 156, and with the offset 283, clamped
        // to 255; 128 is left. U needs no clamp: with its offset it stays between 16 and 238.
        __m128 const dv = _mm_sub_ps(
            _mm_min_ps(
                _mm_max_ps(_mm_add_ps(Div1000(_mm_mul_ps(_mm_sub_ps(c.r, y), _mm_set1_ps(877.0f))), offset), zero),
                top),
            offset);
        // Luma 200 with target 180 and source 120 would be 260 and becomes 255.
        __m128 const shifted =
            _mm_min_ps(_mm_max_ps(_mm_add_ps(y, _mm_sub_ps(Samples4(target + i), Samples4(source + i))), zero), top);
        // Luma is brought to thousandths so that each channel is summed in whole numbers and
        // truncated once, at the end.
        __m128 const thousand = _mm_mul_ps(shifted, _mm_set1_ps(1000.0f));
        auto clamp = [&](__m128 v) { return _mm_min_ps(_mm_max_ps(v, zero), top); };
        __m128 const r = clamp(Div1000(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(1140.0f), dv), thousand)));
        __m128 const g = clamp(Div1000(_mm_sub_ps(_mm_sub_ps(thousand, _mm_mul_ps(_mm_set1_ps(395.0f), du)),
                                                  _mm_mul_ps(_mm_set1_ps(580.0f), dv))));
        __m128 const b = clamp(Div1000(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(2032.0f), du), thousand)));
        std::uint32_t const rs = Bytes4(r), gs = Bytes4(g), bs = Bytes4(b);
        // All four lanes were computed, but only masked ones are stored. Channels are written
        // singly, so alpha keeps its value.
        for (int k = 0; k < 4; ++k) {
            if (mask[i + k] == 0)
                continue;
            pixels[i + k].b = static_cast<std::uint8_t>(bs >> (8 * k));
            pixels[i + k].g = static_cast<std::uint8_t>(gs >> (8 * k));
            pixels[i + k].r = static_cast<std::uint8_t>(rs >> (8 * k));
        }
    }
#endif
    for (; i < n; ++i)
        if (mask[i] != 0)
            ShiftLumaOne(pixels[i], int(target[i]) - int(source[i]));
}

namespace {

// What differs between the pixel depths. There is no general definition, so another pixel type
// fails to compile.
template <class P>
struct Depth;

template <>
struct Depth<ImagePixel> {
    using Map = unsigned char;
    static constexpr double kThreshold = 5.0;
    static constexpr int kMax = 255;
    static unsigned char MaskByte(std::uint32_t alpha) { return static_cast<unsigned char>(alpha); }
    static std::uint32_t Blend(std::uint32_t a, std::uint32_t s, std::uint32_t t)
    {
        // Alpha 255 gives s exactly and 0 gives t. Alpha 128 with s = 200 and t = 100 gives 38300
        // / 255 = 150.
        return (a * s + (255 - a) * t) / 255;
    }
};

template <>
struct Depth<ImagePixel16> {
    using Map = unsigned short;
    // The same share of the range as 5 of 255, about 642.5, so both depths stop relaxing at a
    // comparable change.
    static constexpr double kThreshold = 5.0 * 32768 / 255;
    static constexpr int kMax = 32768;
    static unsigned char MaskByte(std::uint32_t alpha) { return Narrow16To8(alpha); }
    static std::uint32_t Blend(std::uint32_t a, std::uint32_t s, std::uint32_t t)
    {
        // Full alpha is 32768, or 2^15, so the shift divides by it. For channels up to 32768 the
        // sum is at most 2^30 and fits 32 bits.
        return (a * s + (32768 - a) * t) >> 15;
    }
};

template <class P>
int Luma(P const& p)
{
    YUVColorSpace<typename PixelTraits<P>::Channel> yuv;
    RGBtoYUV(p, yuv);
    return yuv.y;
}

// The working maps of one call: source channels first, then the target's.
template <class P>
struct Maps {
    using M = typename Depth<P>::Map;
    // Six maps hold r, g, b of the source and then of the target; two hold the source's luma and
    // the target's. So the partner of map k is k + 3 or k + 1. Everything starts at zero because
    // gathering writes masked pixels only.
    Maps(Point<int> size, bool colour) : mask(size), count(colour ? 6 : 2)
    {
        mask.Fill(0);
        for (int i = 0; i < count; ++i) {
            channel[i] = PixelMap<M>(size);
            channel[i].Fill(0);
        }
    }
    // Records the pairs of a run of n from (x, y) of the working rectangle
    // where the mask is set.
    void GatherRun(int x, int y, P const* s, P const* t, int n)
    {
        unsigned char const* const inMask = mask[y] + x;
        if constexpr (std::is_same_v<P, ImagePixel>) {
            if (count == 2) {
                // Stack buffers of one tile's width; a longer run is cut into pieces by the loop.
                unsigned char ls[runs::kTile], lt[runs::kTile];
                for (int done = 0; done < n; done += runs::kTile) {
                    int const k = std::min(n - done, runs::kTile);
                    LumaRun(s + done, ls, k);
                    LumaRun(t + done, lt, k);
                    // LumaRun converts the whole piece, so values outside the mask are dropped
                    // here and their map samples stay zero.
                    for (int i = 0; i < k; ++i)
                        if (inMask[done + i] != 0) {
                            channel[0][y][x + done + i] = ls[i];
                            channel[1][y][x + done + i] = lt[i];
                        }
                }
                return;
            }
        }
        for (int i = 0; i < n; ++i)
            if (inMask[i] != 0)
                Gather(x + i, y, s[i], t[i]);
    }
    // Records the pair at (x, y) of the working rectangle.
    void Gather(int x, int y, P const& s, P const& t)
    {
        if (count == 2) {
            channel[0][y][x] = static_cast<M>(Luma(s));
            channel[1][y][x] = static_cast<M>(Luma(t));
        } else {
            channel[0][y][x] = s.r;
            channel[1][y][x] = s.g;
            channel[2][y][x] = s.b;
            channel[3][y][x] = t.r;
            channel[4][y][x] = t.g;
            channel[5][y][x] = t.b;
        }
    }

    PixelMap<unsigned char> mask;
    int count;
    // Only the first count maps are given a size.
    PixelMap<M> channel[6];
};

void Report(PlatformProgress* progress, double value)
{
    if (progress)
        progress->SetProgress(value);
}

// Rows of a heal's maps and images worked by one thread at a time.
constexpr int kBandRows = 16;

// Calls work(first, end) over bands of the rows [0, rows), shared among the
// row pool's threads: for the steps that work each pixel on its own and write
// only its own row, so that no value changes.
template <class Work>
void ForEachBand(int rows, Work const& work)
{
    RowPool::ForEachRange(rows, kBandRows, work);
}

// Fills the channel maps from source and target over the working rectangle
// (origins so and to in the two images) where the mask is set.
template <class P>
void GatherMaps(Maps<P>& maps, TiledImage<P> const& source, Point<int> so, TiledImage<P> const& target, Point<int> to)
{
    // The mask has to be complete before this, since it decides which samples are recorded.
    Point<int> const size = maps.mask.Size();
    ForEachBand(size.y, [&](int first, int end) {
        Rect<int> const rs(so.x, so.y + first, size.x, end - first), rt(to.x, to.y + first, size.x, end - first);
        int x = 0, y = first;
        runs::ForEachPairRun(source, rs, target, rt, [&](P const* s, P const* t, int n) {
            // A null run is replaced by default pixels, so masked samples there still get a
            // defined value.
            s = s ? s : runs::DefaultRun<P>();
            t = t ? t : runs::DefaultRun<P>();
            maps.GatherRun(x, y, s, t, n);
            x += n;
            if (x >= size.x) {
                x = 0;
                ++y;
            }
        });
    });
}

// Smooths the channel maps and shifts the source pixels inside the mask.
template <class P>
void Correct(Maps<P>& maps, TiledImage<P> const& source, Point<int> origin, int radius, PlatformProgress* progress)
{
    using C = typename PixelTraits<P>::Channel;
    using D = Depth<P>;
    // Extends and smooths every map, then adds the target map minus the source map to the source's
    // masked pixels. The pixels are written through the runs of the const source image, so the
    // caller's source is changed.
    auto& m = maps.channel;
    bool const colour = maps.count == 6;
    pixelMapDumper(maps.mask, "heal mask");
    // Every map relaxes under the same mask, so its coarse reduction is made once.
    std::unique_ptr<PixelMap<unsigned char>> coarse;
    // The same condition as in SmoothMapInMask; smaller maps have no coarse stage and the pointer
    // stays null.
    if (std::min(maps.mask.Width(), maps.mask.Height()) > 200)
        coarse = maps.mask.CreateScaledPixelMap(1.0 / CalcScaleFactor(maps.mask.Size()), nullptr);
    // Each map is extended and relaxed on its own: where a value is copied
    // outward depends on the mask alone, and the relaxation has its own engine
    // and float copy under the shared mask and its reduction, which are only
    // read. So the maps are shared among threads, one map to a thread, and no
    // value changes. The reports follow in their order.
    auto relax = [&](int count) {
        RowPool::ForEachRange(count, 1, [&](int first, int end) {
            for (int i = first; i < end; ++i) {
                // Has to come before the smoothing: the blur reads samples beyond the mask's rim,
                // and the zeros left there by gathering would pull the rim's values down.
                ExtendMapsOutward(m[i].Rows(), static_cast<typename D::Map**>(nullptr),
                                  static_cast<typename D::Map**>(nullptr), maps.mask);
                SmoothMapInMask(m[i], maps.mask, radius, D::kThreshold, coarse.get());
            }
        });
    };
    if (colour) {
        Report(progress, 0.1);
        Report(progress, 0.2);
        Report(progress, 0.3);
        relax(6);
        for (int i = 0; i < 6; ++i)
            Report(progress, 0.4 + 0.1 * i);
    } else {
        Report(progress, 0.2);
        Report(progress, 0.4);
        relax(2);
        Report(progress, 0.6);
        Report(progress, 0.8);
    }
    pixelMapDumper(m[0], "heal smoothed source");
    Point<int> const size = maps.mask.Size();
    ForEachBand(size.y, [&](int first, int end) {
        Rect<int> const band(origin.x, origin.y + first, size.x, end - first);
        runs::ForEachRun(source, band, [&](int y, int x, P* p, int n) {
            if (!p)
                return;
            // Runs carry image coordinates, the maps start at origin.
            int const row = y - origin.y, col = x - origin.x;
            unsigned char const* inMask = maps.mask[row] + col;
            if constexpr (std::is_same_v<P, ImagePixel>) {
                if (!colour) {
                    ShiftLumaRun(p, inMask, m[1][row] + col, m[0][row] + col, n);
                    return;
                }
            }
            for (int i = 0; i < n; ++i) {
                if (inMask[i] == 0)
                    continue;
                auto shift = [&](int k, int value) {
                    // A value of 120 with target 90 and source 100 moves to 110. The sum is taken
                    // in int and clamped before it is narrowed to the channel type.
                    int const moved = value + int(m[k + (colour ? 3 : 1)][row][col + i]) - int(m[k][row][col + i]);
                    return static_cast<C>(std::clamp(moved, 0, D::kMax));
                };
                if (colour) {
                    p[i].r = shift(0, p[i].r);
                    p[i].g = shift(1, p[i].g);
                    p[i].b = shift(2, p[i].b);
                } else {
                    YUVColorSpace<C> yuv;
                    RGBtoYUV(p[i], yuv);
                    yuv.y = shift(0, yuv.y);
                    YUVtoRGB(yuv, p[i]);
                }
            }
        });
    });
}

} // namespace

// Heals sourceArea of the source against targetArea of the target, with the source's own alpha as
// the mask. The result stays in the source and the target is only read. The radius is half the
// shorter side of the clipped area, with no measuring of the mask's depth.
template <class P>
void AreaForm(TiledImage<P> const& source, TiledImage<P> const& target, Rect<int> sourceArea, Rect<int> targetArea,
              PlatformProgress* progress, bool colour)
{
    using D = Depth<P>;
    Report(progress, 0.0);
    // Both areas are walked with the source area's size from here on, so they have to come out of
    // the clipping equally large.
    IUClipRects(source.Bounds(), target.Bounds(), sourceArea, targetArea);
    Point<int> const size(sourceArea.width, sourceArea.height);
    Maps<P> maps(size, colour);
    int x = 0, y = 0;
    runs::ForEachPairRun(source, sourceArea, target, targetArea, [&](P const* s, P const* t, int n) {
        s = s ? s : runs::DefaultRun<P>();
        t = t ? t : runs::DefaultRun<P>();
        // The run's mask bytes are set before GatherRun, which reads them to choose its samples.
        for (int i = 0; i < n; ++i)
            maps.mask[y][x + i] = D::MaskByte(s[i].a);
        maps.GatherRun(x, y, s, t, n);
        x += n;
        if (x >= size.x) {
            x = 0;
            ++y;
        }
    });
    Correct(maps, source, Point<int>(sourceArea.x, sourceArea.y), std::min(size.x, size.y) / 2, progress);
    Report(progress, 1.0);
}

// Heals where the destination's alpha is non-zero. The source is corrected in place against the
// target, then mixed with the target into the destination's colour channels; the destination's
// alpha is the weight and stays unchanged. All three images are addressed with the same
// coordinates.
template <class P>
void ThreeImageForm(TiledImage<P> const& source, TiledImage<P> const& target, TiledImage<P>& destination,
                    PlatformProgress* progress, bool colour)
{
    using D = Depth<P>;
    Report(progress, 0.0);
    Rect<int> area = target.GetMinEnclosingRect();
    if (area.width < 0 || area.height < 0)
        return;
    // Shrinks the area to the covered pixels, which keeps the maps small. If nothing is covered
    // the area comes back as it was, and the clipping below still applies.
    FindHealArea(destination, target, area);
    // The images share coordinates; only what all three have is healed.
    area = ClipToSize(ClipToSize(ClipToSize(area, target.Size()), source.Size()), destination.Size());
    Point<int> const size(area.width, area.height);
    Point<int> const origin(area.x, area.y);
    Maps<P> maps(size, colour);
    ForEachBand(size.y, [&](int first, int end) {
        Rect<int> const band(area.x, area.y + first, area.width, end - first);
        // Each band counts its own position, starting at its first row, as bands may run at the
        // same time.
        int x = 0, y = first;
        runs::ForEachPairRun(destination, band, target, band, [&](P const* d, P const* t, int n) {
            // Where the destination or the target has no pixels the mask keeps its initial zero,
            // so nothing is healed there.
            if (d && t)
                for (int i = 0; i < n; ++i)
                    maps.mask[y][x + i] = D::MaskByte(d[i].a);
            x += n;
            if (x >= size.x) {
                x = 0;
                ++y;
            }
        });
    });
    // Measured once the mask is complete, and before the maps are gathered and smoothed with it.
    int const radius = CalcHealRadius(maps.mask);
    GatherMaps(maps, source, origin, target, origin);
    Correct(maps, source, origin, radius, progress);

    // The three images share coordinates and so their tiles: runs of one
    // are runs of the others.
    ForEachBand(area.height, [&](int first, int end) {
        for (int yy = area.y + first; yy < area.y + end; ++yy) {
            for (int xx = area.x; xx < area.x + area.width;) {
                int n = 0, ns = 0, nt = 0;
                P* d = runs::RowRun(destination, xx, yy, area.x + area.width - xx, n);
                P const* s = runs::RowRun(source, xx, yy, n, ns);
                P const* t = runs::RowRun(target, xx, yy, n, nt);
                // The shortest of the three runs is taken, so one index is valid in all of them.
                n = std::min({n, ns, nt});
                // Advanced before the skip below; otherwise a missing tile would be looked up
                // again without end.
                xx += n;
                if (!d || !t)
                    continue;
                s = s ? s : runs::DefaultRun<P>();
                using C = typename PixelTraits<P>::Channel;
                for (int i = 0; i < n; ++i) {
                    // The weight is the alpha in the image's own depth, not the mask's byte. Full
                    // alpha takes the corrected source alone.
                    std::uint32_t const a = d[i].a;
                    if (a == 0)
                        continue;
                    d[i].b = static_cast<C>(D::Blend(a, s[i].b, t[i].b));
                    d[i].g = static_cast<C>(D::Blend(a, s[i].g, t[i].g));
                    d[i].r = static_cast<C>(D::Blend(a, s[i].r, t[i].r));
                }
            }
        }
    });
    Report(progress, 1.0);
}

template <class T>
void Area(T const& source, T& target, Rect<int> const& sourceArea, Rect<int> const& targetArea,
          PlatformProgress* progress, bool colour)
{
    // An ImageReference is resolved to its 8-bit or 16-bit image here. If source and target differ
    // in depth the call does nothing and reports no progress.
    if constexpr (std::is_same_v<T, ImageReference<TiledImage>>) {
        if (auto* s8 = source.Get8()) {
            if (auto* t8 = target.Get8())
                AreaForm(*s8, *t8, sourceArea, targetArea, progress, colour);
        } else if (auto* s16 = source.Get16()) {
            if (auto* t16 = target.Get16())
                AreaForm(*s16, *t16, sourceArea, targetArea, progress, colour);
        }
    } else {
        AreaForm(source, target, sourceArea, targetArea, progress, colour);
    }
}

template <class T>
void ThreeImage(T const& source, T& target, T& destination, PlatformProgress* progress, bool colour)
{
    // As in Area, but all three images need the same depth.
    if constexpr (std::is_same_v<T, ImageReference<TiledImage>>) {
        if (auto* s8 = source.Get8()) {
            auto* t8 = target.Get8();
            auto* d8 = destination.Get8();
            if (t8 && d8)
                ThreeImageForm(*s8, *t8, *d8, progress, colour);
        } else if (auto* s16 = source.Get16()) {
            auto* t16 = target.Get16();
            auto* d16 = destination.Get16();
            if (t16 && d16)
                ThreeImageForm(*s16, *t16, *d16, progress, colour);
        }
    } else {
        ThreeImageForm(source, target, destination, progress, colour);
    }
}

// The templates are defined in this source file, so each image type that other files use has to be
// instantiated here.
#define TAVOLIN_HEAL(T)                                                                                                \
    template void Area<T>(T const&, T&, Rect<int> const&, Rect<int> const&, PlatformProgress*, bool);                  \
    template void ThreeImage<T>(T const&, T&, T&, PlatformProgress*, bool);
TAVOLIN_HEAL(TiledImage<ImagePixel>)
TAVOLIN_HEAL(TiledImage<ImagePixel16>)
TAVOLIN_HEAL(ImageReference<TiledImage>)
#undef TAVOLIN_HEAL

template void AreaForm<ImagePixel>(TiledImage<ImagePixel> const&, TiledImage<ImagePixel> const&, Rect<int>, Rect<int>,
                                   PlatformProgress*, bool);
template void AreaForm<ImagePixel16>(TiledImage<ImagePixel16> const&, TiledImage<ImagePixel16> const&, Rect<int>,
                                     Rect<int>, PlatformProgress*, bool);
template void ThreeImageForm<ImagePixel>(TiledImage<ImagePixel> const&, TiledImage<ImagePixel> const&,
                                         TiledImage<ImagePixel>&, PlatformProgress*, bool);
template void ThreeImageForm<ImagePixel16>(TiledImage<ImagePixel16> const&, TiledImage<ImagePixel16> const&,
                                           TiledImage<ImagePixel16>&, PlatformProgress*, bool);

} // namespace heal

// The helpers are instantiated by pixel type or, for the two map functions, by sample type: bytes
// for 8-bit images, unsigned short for 16-bit ones.
template void FindHealArea<ImagePixel>(TiledImage<ImagePixel> const&, TiledImage<ImagePixel> const&, Rect<int>&);
template void FindHealArea<ImagePixel16>(TiledImage<ImagePixel16> const&, TiledImage<ImagePixel16> const&, Rect<int>&);
template void ExtendMapsOutward<unsigned char>(unsigned char**, unsigned char**, unsigned char**,
                                               PixelMap<unsigned char>&);
template void ExtendMapsOutward<unsigned short>(unsigned short**, unsigned short**, unsigned short**,
                                                PixelMap<unsigned char>&);
template void SmoothMapInMask<unsigned char>(PixelMap<unsigned char>&, PixelMap<unsigned char>&, int, double,
                                             PixelMap<unsigned char>*);
template void SmoothMapInMask<unsigned short>(PixelMap<unsigned short>&, PixelMap<unsigned char>&, int, double,
                                              PixelMap<unsigned char>*);

} // namespace Tavolin
