#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <string>
#include <type_traits>
#include <vector>

#include "core/exchange/HostBlocks.h"
#include "core/exchange/HostPixels.h"
#include "core/images/PlatformProgress.h"
#include "core/images/SourceImage.h"
#include "core/model/DocumentData.h"

namespace Tavolin {

using namespace HostBlocks;

namespace {

using Channel = HostAccess::Channel;

[[noreturn]] void HostFailed()
{
    throw std::int16_t{-128};
}

// The index of the component a channel type writes: r, g, b, a; -1 for none.
int ComponentIndex(int type)
{
    switch (type) {
    case kChannelRed:
        return 0;
    case kChannelGreen:
        return 1;
    case kChannelBlue:
        return 2;
    case kChannelFourth:
        return 3;
    default:
        return -1;
    }
}

// A block as four planes of the components (r, g, b, a), so that each pass runs over
// plain arrays. Pixels of absent tiles count as the default pixel at the start of every
// pass, as when each pass visits a fresh scratch pixel.
template <class T>
class Planes {
public:
    using C = typename PixelTraits<T>::Channel;

    Planes() : data_(4 * static_cast<std::size_t>(kBlock) * kBlock) {}
    std::int32_t* Plane(int k) { return data_.data() + static_cast<std::size_t>(k) * kBlock * kBlock; }

    void Gather(TiledImage<T>& image, Rect<int> const& block)
    {
        absent_.clear();
        std::int32_t *r = Plane(0), *g = Plane(1), *b = Plane(2), *a = Plane(3);
        ForEachSegment(image, block, [&](T const* p, std::size_t i, std::size_t n) {
            if (p == nullptr) {
                absent_.emplace_back(i, n);
                return;
            }
            std::size_t k = 0;
#if defined(__SSE2__)
            if constexpr (sizeof(C) == 1) {
                // Four pixels at a time: bytes b, g, r, a make one little-endian word.
                static_assert(sizeof(T) == 4);
                __m128i const low = _mm_set1_epi32(0xFF);
                for (; k + 4 <= n; k += 4) {
                    __m128i const x = _mm_loadu_si128(reinterpret_cast<__m128i const*>(p + k));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(b + i + k), _mm_and_si128(x, low));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(g + i + k), _mm_and_si128(_mm_srli_epi32(x, 8), low));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(r + i + k), _mm_and_si128(_mm_srli_epi32(x, 16), low));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(a + i + k), _mm_srli_epi32(x, 24));
                }
            } else {
                // Four pixels of four words each, sorted by component in two rounds of unpacks.
                static_assert(sizeof(T) == 8);
                __m128i const zero = _mm_setzero_si128();
                for (; k + 4 <= n; k += 4) {
                    __m128i const x0 = _mm_loadu_si128(reinterpret_cast<__m128i const*>(p + k));
                    __m128i const x1 = _mm_loadu_si128(reinterpret_cast<__m128i const*>(p + k + 2));
                    __m128i const t0 = _mm_unpacklo_epi16(x0, x1), t1 = _mm_unpackhi_epi16(x0, x1);
                    __m128i const bg = _mm_unpacklo_epi16(t0, t1), ra = _mm_unpackhi_epi16(t0, t1);
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(b + i + k), _mm_unpacklo_epi16(bg, zero));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(g + i + k), _mm_unpackhi_epi16(bg, zero));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(r + i + k), _mm_unpacklo_epi16(ra, zero));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(a + i + k), _mm_unpackhi_epi16(ra, zero));
                }
            }
#endif
            for (; k < n; ++k) {
                r[i + k] = p[k].r;
                g[i + k] = p[k].g;
                b[i + k] = p[k].b;
                a[i + k] = p[k].a;
            }
        });
        Refresh();
    }
    // The pixels of absent tiles back to the default pixel.
    void Refresh()
    {
        constexpr T d = PixelTraits<T>::Default();
        for (auto const& [i, n] : absent_) {
            std::fill_n(Plane(0) + i, n, d.r);
            std::fill_n(Plane(1) + i, n, d.g);
            std::fill_n(Plane(2) + i, n, d.b);
            std::fill_n(Plane(3) + i, n, d.a);
        }
    }
    void Scatter(TiledImage<T>& image, Rect<int> const& block)
    {
        std::int32_t *r = Plane(0), *g = Plane(1), *b = Plane(2), *a = Plane(3);
        ForEachSegment(image, block, [&](T* p, std::size_t i, std::size_t n) {
            if (p == nullptr)
                return;
            std::size_t k = 0;
#if defined(__SSE2__)
            auto load = [&](std::int32_t const* q) {
                return _mm_loadu_si128(reinterpret_cast<__m128i const*>(q + i + k));
            };
            if constexpr (sizeof(C) == 1) {
                // The planes hold bytes, so the shifted words do not overlap.
                for (; k + 4 <= n; k += 4) {
                    __m128i const x =
                        _mm_or_si128(_mm_or_si128(load(b), _mm_slli_epi32(load(g), 8)),
                                     _mm_or_si128(_mm_slli_epi32(load(r), 16), _mm_slli_epi32(load(a), 24)));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + k), x);
                }
            } else {
                // The planes hold words; each is sign-extended so that the signed pack keeps it.
                auto word = [&](std::int32_t const* q) { return _mm_srai_epi32(_mm_slli_epi32(load(q), 16), 16); };
                for (; k + 4 <= n; k += 4) {
                    __m128i const bg = _mm_packs_epi32(word(b), word(g)), ra = _mm_packs_epi32(word(r), word(a));
                    __m128i const t0 = _mm_unpacklo_epi16(bg, ra), t1 = _mm_unpackhi_epi16(bg, ra);
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + k), _mm_unpacklo_epi16(t0, t1));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + k + 2), _mm_unpackhi_epi16(t0, t1));
                }
            }
#endif
            for (; k < n; ++k) {
                p[k].r = static_cast<C>(r[i + k]);
                p[k].g = static_cast<C>(g[i + k]);
                p[k].b = static_cast<C>(b[i + k]);
                p[k].a = static_cast<C>(a[i + k]);
            }
        });
    }

private:
    std::vector<std::int32_t> data_;
    std::vector<std::pair<std::size_t, std::size_t>> absent_;
};

// f(i) for i below n, in runs of a fixed length the compiler can vectorize.
template <class F>
void Chunked(std::size_t n, F&& f)
{
    constexpr std::size_t kRun = 64;
    std::size_t i = 0;
    for (; i + kRun <= n; i += kRun)
        for (std::size_t k = 0; k < kRun; ++k)
            f(i + k);
    for (; i < n; ++i)
        f(i);
}

#if defined(__SSE2__)
// Four colours under partly transparent pixels at once, R being the range's full value in
// both forms: (c R - (R - a) v) / a truncated and clamped to 0..R; alpha 0 and R keep c.
inline __m128i UnmatteLanes(__m128i ci, __m128i ai, __m128i vi, __m128 R, __m128i full)
{
    __m128 const zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    __m128i const none = _mm_setzero_si128();
    __m128 const af = _mm_cvtepi32_ps(ai);
    __m128 const num =
        _mm_sub_ps(_mm_mul_ps(_mm_cvtepi32_ps(ci), R), _mm_mul_ps(_mm_sub_ps(R, af), _mm_cvtepi32_ps(vi)));
    __m128i const isNone = _mm_cmpeq_epi32(ai, none);
    __m128 const den =
        _mm_or_ps(_mm_and_ps(_mm_castsi128_ps(isNone), one), _mm_andnot_ps(_mm_castsi128_ps(isNone), af));
    __m128i const t = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(_mm_div_ps(num, den), zero), R));
    __m128i const keep = _mm_or_si128(isNone, _mm_cmpeq_epi32(ai, full));
    return _mm_or_si128(_mm_and_si128(keep, ci), _mm_andnot_si128(keep, t));
}
#endif

// The colour under a partly transparent pixel taken out of the merged sample, as the
// float formula has it: (c R - (R - a) v) / a truncated and clamped; alpha 0 and R keep c.
// With R = 255 each product is an integer below 2^24, exact in single precision whether
// it is formed in integers or in floats, and clamping before truncating gives what
// truncating before clamping does.
void Unmatte8(std::int32_t* c, std::int32_t const* a, std::int32_t const* v, std::size_t n)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    __m128 const k255 = _mm_set1_ps(255.0f);
    __m128i const full = _mm_set1_epi32(255);
    for (; i + 4 <= n; i += 4) {
        __m128i const ci = _mm_loadu_si128(reinterpret_cast<__m128i const*>(c + i));
        __m128i const ai = _mm_loadu_si128(reinterpret_cast<__m128i const*>(a + i));
        __m128i const vi = _mm_loadu_si128(reinterpret_cast<__m128i const*>(v + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(c + i), UnmatteLanes(ci, ai, vi, k255, full));
    }
#endif
    for (; i < n; ++i) {
        std::int32_t const ai = a[i];
        if (ai == 0 || ai == 255)
            continue;
        float const x =
            (static_cast<float>(c[i] * 255) - static_cast<float>((255 - ai) * v[i])) / static_cast<float>(ai);
        c[i] = std::clamp(static_cast<std::int32_t>(x), 0, 255);
    }
}

// The target's colour under the layer's mask: where the mask is set, a partly covered
// pixel takes (v (R - a) + c a) / R and an opaque one keeps c; a pixel nothing was
// painted on (a = 0) takes the layer's own sample v also where the layer is clear, whose
// working colour is only the white the loaded image was flattened over. The result is
// kept in a byte. Every y below 2^24 gives y / 255 as the truncated single-precision
// quotient, so the vector form divides in floats.
void Compose8(std::int32_t* c, std::int32_t const* a, std::int32_t const* v, std::int32_t const* m, std::size_t n)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    __m128 const k255 = _mm_set1_ps(255.0f);
    __m128i const full = _mm_set1_epi32(255), none = _mm_setzero_si128(), byte = _mm_set1_epi32(0xFF);
    for (; i + 4 <= n; i += 4) {
        __m128i const ci = _mm_loadu_si128(reinterpret_cast<__m128i const*>(c + i));
        __m128i const ai = _mm_loadu_si128(reinterpret_cast<__m128i const*>(a + i));
        __m128i const vi = _mm_loadu_si128(reinterpret_cast<__m128i const*>(v + i));
        __m128i const mi = _mm_loadu_si128(reinterpret_cast<__m128i const*>(m + i));
        __m128 const af = _mm_cvtepi32_ps(ai);
        __m128 const y =
            _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(vi), _mm_sub_ps(k255, af)), _mm_mul_ps(_mm_cvtepi32_ps(ci), af));
        __m128i mixed = _mm_cvttps_epi32(_mm_div_ps(y, k255));
        __m128i const clear = _mm_cmpeq_epi32(ai, none);
        mixed = _mm_or_si128(_mm_and_si128(clear, vi), _mm_andnot_si128(clear, mixed));
        __m128i const keep =
            _mm_or_si128(_mm_andnot_si128(clear, _mm_cmpeq_epi32(mi, none)), _mm_cmpeq_epi32(ai, full));
        __m128i const out = _mm_or_si128(_mm_and_si128(keep, ci), _mm_andnot_si128(keep, _mm_and_si128(mixed, byte)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(c + i), out);
    }
#endif
    for (; i < n; ++i) {
        std::int32_t const ai = a[i];
        if ((m[i] == 0 && ai != 0) || ai == 255)
            continue;
        c[i] = static_cast<std::uint8_t>(ai == 0 ? v[i] : (v[i] * (255 - ai) + c[i] * ai) / 255);
    }
}

// The layer's transparency over the mask: ((R - a) m + R a) / R in a byte.
void CoverAlpha8(std::int32_t* a, std::int32_t const* m, std::size_t n)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    __m128 const k255 = _mm_set1_ps(255.0f);
    __m128i const byte = _mm_set1_epi32(0xFF);
    for (; i + 4 <= n; i += 4) {
        __m128 const af = _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<__m128i const*>(a + i)));
        __m128 const mf = _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<__m128i const*>(m + i)));
        __m128 const y = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(k255, af), mf), _mm_mul_ps(k255, af));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(a + i), _mm_and_si128(_mm_cvttps_epi32(_mm_div_ps(y, k255)), byte));
    }
#endif
    for (; i < n; ++i)
        a[i] = static_cast<std::uint8_t>(((255 - a[i]) * m[i] + 255 * a[i]) / 255);
}

#if defined(__SSE2__)
// The low 32 bits of each lane's product, which is what the unsigned formulas keep.
__m128i Mul32(__m128i x, __m128i y)
{
    __m128i const even = _mm_mul_epu32(x, y);
    __m128i const odd = _mm_mul_epu32(_mm_srli_si128(x, 4), _mm_srli_si128(y, 4));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}
#endif

// The 16-bit colour under a partly transparent pixel, by the same float formula with
// R = 32768. c R is exact in single precision and (R - a) v is rounded once whether it is
// formed in integers or in floats, as long as a is within R; a group with an alpha past R,
// where the unsigned R - a wraps, takes the formula itself.
void Unmatte16(std::int32_t* c, std::int32_t const* a, std::int32_t const* v, std::size_t n)
{
    constexpr std::uint32_t R = 32768;
    auto single = [&](std::size_t i) {
        std::uint32_t const ai = static_cast<std::uint32_t>(a[i]);
        if (ai == 0 || ai == R)
            return;
        std::uint32_t const ci = static_cast<std::uint32_t>(c[i]), vi = static_cast<std::uint32_t>(v[i]);
        float const x = (static_cast<float>(ci * R) - static_cast<float>((R - ai) * vi)) / static_cast<float>(ai);
        c[i] = static_cast<std::int32_t>(std::clamp<std::int64_t>(static_cast<std::int64_t>(x), 0, R));
    };
    std::size_t i = 0;
#if defined(__SSE2__)
    __m128 const kR = _mm_set1_ps(32768.0f);
    __m128i const full = _mm_set1_epi32(static_cast<int>(R));
    for (; i + 4 <= n; i += 4) {
        __m128i const ci = _mm_loadu_si128(reinterpret_cast<__m128i const*>(c + i));
        __m128i const ai = _mm_loadu_si128(reinterpret_cast<__m128i const*>(a + i));
        __m128i const vi = _mm_loadu_si128(reinterpret_cast<__m128i const*>(v + i));
        if (_mm_movemask_epi8(_mm_cmpgt_epi32(ai, full)) != 0) {
            for (std::size_t k = 0; k < 4; ++k)
                single(i + k);
            continue;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(c + i), UnmatteLanes(ci, ai, vi, kR, full));
    }
#endif
    for (; i < n; ++i)
        single(i);
}

// The 16-bit target colour, as the 8-bit one, in the unsigned words of the formula and
// kept in a word: (v (R - a) + c a) / R where the mask is set, v where nothing was painted
// (a = 0), c where the pixel is opaque.
void Compose16(std::int32_t* c, std::int32_t const* a, std::int32_t const* v, std::int32_t const* m, std::size_t n)
{
    constexpr std::uint32_t R = 32768;
    std::size_t i = 0;
#if defined(__SSE2__)
    __m128i const full = _mm_set1_epi32(static_cast<int>(R)), none = _mm_setzero_si128();
    __m128i const word = _mm_set1_epi32(0xFFFF);
    for (; i + 4 <= n; i += 4) {
        __m128i const ci = _mm_loadu_si128(reinterpret_cast<__m128i const*>(c + i));
        __m128i const ai = _mm_loadu_si128(reinterpret_cast<__m128i const*>(a + i));
        __m128i const vi = _mm_loadu_si128(reinterpret_cast<__m128i const*>(v + i));
        __m128i const mi = _mm_loadu_si128(reinterpret_cast<__m128i const*>(m + i));
        __m128i mixed = _mm_srli_epi32(_mm_add_epi32(Mul32(vi, _mm_sub_epi32(full, ai)), Mul32(ci, ai)), 15);
        __m128i const clear = _mm_cmpeq_epi32(ai, none);
        mixed = _mm_and_si128(_mm_or_si128(_mm_and_si128(clear, vi), _mm_andnot_si128(clear, mixed)), word);
        __m128i const keep =
            _mm_or_si128(_mm_andnot_si128(clear, _mm_cmpeq_epi32(mi, none)), _mm_cmpeq_epi32(ai, full));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(c + i),
                         _mm_or_si128(_mm_and_si128(keep, ci), _mm_andnot_si128(keep, mixed)));
    }
#endif
    for (; i < n; ++i) {
        std::uint32_t const ai = static_cast<std::uint32_t>(a[i]);
        if ((m[i] == 0 && ai != 0) || ai == R)
            continue;
        std::uint32_t const vi = static_cast<std::uint32_t>(v[i]), ci = static_cast<std::uint32_t>(c[i]);
        c[i] = static_cast<std::uint16_t>(ai == 0 ? vi : (vi * (R - ai) + ci * ai) / R);
    }
}

// The 16-bit layer's transparency over the mask: ((R - a) m + R a) / R in a word.
void CoverAlpha16(std::int32_t* a, std::int32_t const* m, std::size_t n)
{
    constexpr std::uint32_t R = 32768;
    std::size_t i = 0;
#if defined(__SSE2__)
    __m128i const full = _mm_set1_epi32(static_cast<int>(R)), word = _mm_set1_epi32(0xFFFF);
    for (; i + 4 <= n; i += 4) {
        __m128i const ai = _mm_loadu_si128(reinterpret_cast<__m128i const*>(a + i));
        __m128i const mi = _mm_loadu_si128(reinterpret_cast<__m128i const*>(m + i));
        __m128i const y = _mm_add_epi32(Mul32(_mm_sub_epi32(full, ai), mi), _mm_slli_epi32(ai, 15));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(a + i), _mm_and_si128(_mm_srli_epi32(y, 15), word));
    }
#endif
    for (; i < n; ++i) {
        std::uint32_t const ai = static_cast<std::uint32_t>(a[i]);
        a[i] = static_cast<std::uint16_t>(((R - ai) * static_cast<std::uint32_t>(m[i]) + R * ai) / R);
    }
}

// A channel's samples of the block, filled at depth, in the writer's range, and back.
void UnpackSamples(Scratch& buffer, int depth, std::size_t n, bool wide, std::int32_t* out)
{
    std::size_t i = 0;
    if (depth == 16 && !wide) {
        std::uint16_t const* s = buffer.Words();
        Chunked(n, [&](std::size_t k) { out[k] = static_cast<std::int32_t>((std::uint32_t{s[k]} * 255u) >> 15); });
    } else if (depth == 16) {
        std::uint16_t const* s = buffer.Words();
#if defined(__SSE2__)
        __m128i const zero = _mm_setzero_si128();
        for (; i + 8 <= n; i += 8) {
            __m128i const x = _mm_loadu_si128(reinterpret_cast<__m128i const*>(s + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi16(x, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4), _mm_unpackhi_epi16(x, zero));
        }
#endif
        for (; i < n; ++i)
            out[i] = s[i];
    } else if (wide) {
        std::uint8_t const* s = buffer.Bytes();
        Chunked(n, [&](std::size_t k) { out[k] = static_cast<std::int32_t>(std::uint32_t{s[k]} * 32768u / 255u); });
    } else {
        std::uint8_t const* s = buffer.Bytes();
#if defined(__SSE2__)
        __m128i const zero = _mm_setzero_si128();
        for (; i + 16 <= n; i += 16) {
            __m128i const x = _mm_loadu_si128(reinterpret_cast<__m128i const*>(s + i));
            __m128i const lo = _mm_unpacklo_epi8(x, zero), hi = _mm_unpackhi_epi8(x, zero);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi16(lo, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4), _mm_unpackhi_epi16(lo, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpacklo_epi16(hi, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 12), _mm_unpackhi_epi16(hi, zero));
        }
#endif
        for (; i < n; ++i)
            out[i] = s[i];
    }
}

// The planes hold values of the writer's range (bytes for 8 bits, words for 16).
void PackSamples(Scratch& buffer, int depth, std::size_t n, bool wide, std::int32_t const* in)
{
    std::size_t i = 0;
    if (depth == 16 && !wide) {
        std::uint16_t* s = buffer.Words();
        Chunked(n, [&](std::size_t k) {
            s[k] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(in[k]) * 32768u / 255u);
        });
    } else if (depth == 16) {
        std::uint16_t* s = buffer.Words();
#if defined(__SSE2__)
        // Sign-extended words pass the signed pack unchanged.
        auto load = [&](std::size_t at) {
            __m128i const x = _mm_loadu_si128(reinterpret_cast<__m128i const*>(in + at));
            return _mm_srai_epi32(_mm_slli_epi32(x, 16), 16);
        };
        for (; i + 8 <= n; i += 8)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(s + i), _mm_packs_epi32(load(i), load(i + 4)));
#endif
        for (; i < n; ++i)
            s[i] = static_cast<std::uint16_t>(in[i]);
    } else if (wide) {
        std::uint8_t* s = buffer.Bytes();
        Chunked(n, [&](std::size_t k) {
            s[k] = static_cast<std::uint8_t>((static_cast<std::uint32_t>(in[k]) * 255u) >> 15);
        });
    } else {
        std::uint8_t* s = buffer.Bytes();
#if defined(__SSE2__)
        // Bytes in, so the saturating packs keep every value.
        for (; i + 16 <= n; i += 16) {
            auto load = [&](std::size_t at) { return _mm_loadu_si128(reinterpret_cast<__m128i const*>(in + at)); };
            __m128i const lo = _mm_packs_epi32(load(i), load(i + 4));
            __m128i const hi = _mm_packs_epi32(load(i + 8), load(i + 12));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(s + i), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; i < n; ++i)
            s[i] = static_cast<std::uint8_t>(in[i]);
    }
}

// One block: the merged colour taken out of the working pixels, the layer's own colour
// blended in under its mask, its transparency covered, and the layer's channels written,
// each pass over the block's planes.
template <class T>
void WriteBlock(TiledImage<T>& image, Rect<int> const& block, Planes<T>& planes, HostAccess::ChannelPorts& ports,
                HostAccess::Channels const& channels, Channel const* transparency, Scratch& buffer, std::int32_t* v,
                std::int32_t* m)
{
    constexpr bool wide = sizeof(typename PixelTraits<T>::Channel) == 2;
    constexpr std::int32_t R = static_cast<std::int32_t>(PixelTraits<T>::kMax);
    HostAccess::Area const at = ToArea(block);
    std::size_t const n = static_cast<std::size_t>(block.width) * static_cast<std::size_t>(block.height);
    std::int32_t* const alpha = planes.Plane(3);
    auto unpack = [&](int depth, std::int32_t* out) { UnpackSamples(buffer, depth, n, wide, out); };
    auto pack = [&](int depth, std::int32_t const* in) { PackSamples(buffer, depth, n, wide, in); };

    planes.Gather(image, block);
    for (Channel const& c : channels.mergedComposite) {
        int const k = ComponentIndex(c.type);
        if (c.readPort == nullptr)
            continue;
        if (ports.CanRead(c.readPort) != 0 || ports.Read(c.readPort, at, buffer.Memory(block.width, c.depth)) != 0)
            HostFailed();
        if (k < 0)
            continue;
        unpack(c.depth, v);
        planes.Refresh();
        if constexpr (wide)
            Unmatte16(planes.Plane(k), alpha, v, n);
        else
            Unmatte8(planes.Plane(k), alpha, v, n);
    }

    // The layer's mask; full without a transparency channel.
    if (transparency && transparency->readPort) {
        if (ports.Read(transparency->readPort, at, buffer.Memory(block.width, transparency->depth)) != 0)
            HostFailed();
        unpack(transparency->depth, m);
    } else {
        std::fill(m, m + n, R);
    }

    for (Channel const& c : channels.targetComposite) {
        if (c.readPort == nullptr)
            continue;
        if (ports.Read(c.readPort, at, buffer.Memory(block.width, c.depth)) != 0)
            HostFailed();
        int const k = ComponentIndex(c.type);
        if (k < 0)
            continue;
        unpack(c.depth, v);
        planes.Refresh();
        if constexpr (wide)
            Compose16(planes.Plane(k), alpha, v, m, n);
        else
            Compose8(planes.Plane(k), alpha, v, m, n);
    }
    planes.Refresh();
    if constexpr (wide)
        CoverAlpha16(alpha, m, n);
    else
        CoverAlpha8(alpha, m, n);

    for (Channel const& c : channels.targetComposite) {
        if (c.readPort == nullptr)
            continue;
        if (ports.CanWrite(c.writePort) != 0)
            HostFailed();
        int const k = ComponentIndex(c.type);
        if (k < 0) {
            std::fill(v, v + n, 0);
            pack(c.depth, v);
        } else {
            planes.Refresh();
            pack(c.depth, planes.Plane(k));
        }
        if (ports.Write(c.writePort, at, buffer.Memory(block.width, c.depth)) != 0)
            HostFailed();
    }
    if (transparency && transparency->readPort && transparency->type == kChannelTransparency) {
        if (ports.CanWrite(transparency->writePort) != 0)
            HostFailed();
        planes.Refresh();
        pack(transparency->depth, alpha);
        if (ports.Write(transparency->writePort, at, buffer.Memory(block.width, transparency->depth)) != 0)
            HostFailed();
    }
    planes.Scatter(image, block);
}

template <class T>
void WriteHostPixels(TiledImage<T>& image)
{
    HostAccess& host = TheHost();
    std::unique_ptr<HostAccess::ChannelPorts> ports = host.AcquireChannelPorts();
    if (!ports)
        HostFailed();
    host.ClearAutoMask();

    HostAccess::Channels const channels = host.DocumentChannels();
    HostAccess::Area const f = host.FilterRect();
    Point<int> const whole = host.WholeSize();
    std::int64_t const left = std::max<std::int64_t>(f.left, 0);
    std::int64_t const top = std::max<std::int64_t>(f.top, 0);
    std::int64_t const right = std::min<std::int64_t>({f.right, whole.x, image.Size().x});
    std::int64_t const bottom = std::min<std::int64_t>({f.bottom, whole.y, image.Size().y});
    Rect<int> area;
    if (right > left && bottom > top)
        area = Rect<int>(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                         static_cast<int>(bottom - top));

    PlatformProgress progress;
    progress.SetProgress(0);
    // The host fills the buffer at each channel's own depth.
    int deepest = 8;
    auto deeper = [&](Channel const& c) { deepest = std::max(deepest, CheckedDepth(host, c)); };
    for (auto const* list : {&channels.mergedComposite, &channels.targetComposite, &channels.alpha})
        for (Channel const& c : *list)
            deeper(c);
    if (channels.targetTransparency)
        deeper(*channels.targetTransparency);
    Scratch buffer(deepest);
    double const step = ProgressStep(area.width, area.height);
    double value = 0;
    Channel const* const transparency = channels.targetTransparency ? &*channels.targetTransparency : nullptr;

    std::vector<std::int32_t> samples(static_cast<std::size_t>(kBlock) * kBlock);
    std::vector<std::int32_t> mask(samples.size());
    auto planes = std::make_unique<Planes<T>>();

    ForEachBlock(area, [&](Rect<int> const& block) {
        WriteBlock(image, block, *planes, *ports, channels, transparency, buffer, samples.data(), mask.data());
        value += step;
        progress.SetProgress(std::min(value, 1.0));
    });
}

void StorePlanesResource(HostAccess& host, std::string const& text)
{
    std::unique_ptr<HostAccess::Resources> resources = host.AcquireResources();
    if (!resources)
        HostFailed();
    int const count = resources->Count(kPlanesResourceType);
    if (count >= 2)
        return;
    // The new handle first, so that a host out of memory keeps the old planes.
    std::unique_ptr<HostAccess::Handle> handle = resources->NewHandle(text.size());
    if (!handle)
        host.Fail(-108);
    handle->Fill(text);
    if (count == 1)
        resources->Delete(kPlanesResourceType, 1);
    resources->Add(kPlanesResourceType, *handle);
}

} // namespace

void WriteHostPixels8(TiledImage<ImagePixel>& image)
{
    WriteHostPixels(image);
}

void WriteHostPixels16(TiledImage<ImagePixel16>& image)
{
    WriteHostPixels(image);
}

void SaveImage(Document& document)
{
    DocumentData& data = *document.GetDocumentData();
    SourceImage* const source = data.GetSourceImage();
    if (source == nullptr)
        return;
    if (ImageReference<TiledImage>* const ref = source->GetImage()) {
        if (ref->Get8())
            WriteHostPixels8(*ref->Get8());
        else if (ref->Get16())
            WriteHostPixels16(*ref->Get16());
    }
    std::string const text = data.DataRef();
    StorePlanesResource(TheHost(), text);
}

} // namespace Tavolin
