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

// A channel's sample in the writer's range R, and back.
template <std::uint32_t R>
std::uint32_t FromChannel(std::uint32_t s, int depth)
{
    if (R == 255 && depth == 16)
        return (s * 255u) >> 15;
    if (R == 32768 && depth != 16)
        return s * 32768u / 255u;
    return s;
}

template <std::uint32_t R>
std::uint32_t ToChannel(std::uint32_t v, int depth)
{
    if (R == 255 && depth == 16)
        return v * 32768u / 255u;
    if (R == 32768 && depth != 16)
        return (v * 255u) >> 15;
    return v;
}

// The pixel's component for a channel type; null for a type without one.
template <class T>
auto Component(int type)
{
    using C = typename PixelTraits<T>::Channel;
    using Member = C T::*;
    switch (type) {
    case kChannelRed:
        return Member{&T::r};
    case kChannelGreen:
        return Member{&T::g};
    case kChannelBlue:
        return Member{&T::b};
    case kChannelFourth:
        return Member{&T::a};
    default:
        return Member{nullptr};
    }
}

// The block's samples of a buffer filled at depth, in the range R.
template <std::uint32_t R>
void Unpack(Scratch& buffer, int depth, std::size_t n, std::uint32_t* out)
{
    buffer.Typed(depth, [&](auto const* s) {
        for (std::size_t i = 0; i < n; ++i)
            out[i] = FromChannel<R>(s[i], depth);
    });
}

template <std::uint32_t R>
void Pack(Scratch& buffer, int depth, std::size_t n, std::uint32_t const* in)
{
    buffer.Typed(depth, [&](auto* s) {
        using S = std::remove_reference_t<decltype(*s)>;
        for (std::size_t i = 0; i < n; ++i)
            s[i] = static_cast<S>(ToChannel<R>(in[i], depth));
    });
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

// An 8-bit block as four planes of the components (r, g, b, a), so that each pass runs
// over plain arrays. Pixels of absent tiles count as the default pixel at the start of
// every pass, as when each pass visits a fresh scratch pixel.
class Planes8 {
public:
    Planes8() : data_(4 * static_cast<std::size_t>(kBlock) * kBlock) {}
    std::int32_t* Plane(int k) { return data_.data() + static_cast<std::size_t>(k) * kBlock * kBlock; }

    void Gather(TiledImage<ImagePixel>& image, Rect<int> const& block)
    {
        absent_.clear();
        std::int32_t *r = Plane(0), *g = Plane(1), *b = Plane(2), *a = Plane(3);
        Segments(image, block, [&](ImagePixel const* p, std::size_t i, std::size_t n) {
            if (p == nullptr) {
                absent_.emplace_back(i, n);
                return;
            }
            std::size_t k = 0;
#if defined(__SSE2__)
            // Four pixels at a time: bytes b, g, r, a make one little-endian word.
            static_assert(sizeof(ImagePixel) == 4);
            __m128i const low = _mm_set1_epi32(0xFF);
            for (; k + 4 <= n; k += 4) {
                __m128i const x = _mm_loadu_si128(reinterpret_cast<__m128i const*>(p + k));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(b + i + k), _mm_and_si128(x, low));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(g + i + k), _mm_and_si128(_mm_srli_epi32(x, 8), low));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(r + i + k), _mm_and_si128(_mm_srli_epi32(x, 16), low));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(a + i + k), _mm_srli_epi32(x, 24));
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
        constexpr ImagePixel d = PixelTraits<ImagePixel>::Default();
        for (auto const& [i, n] : absent_) {
            std::fill_n(Plane(0) + i, n, d.r);
            std::fill_n(Plane(1) + i, n, d.g);
            std::fill_n(Plane(2) + i, n, d.b);
            std::fill_n(Plane(3) + i, n, d.a);
        }
    }
    void Scatter(TiledImage<ImagePixel>& image, Rect<int> const& block)
    {
        std::int32_t *r = Plane(0), *g = Plane(1), *b = Plane(2), *a = Plane(3);
        Segments(image, block, [&](ImagePixel* p, std::size_t i, std::size_t n) {
            if (p == nullptr)
                return;
            std::size_t k = 0;
#if defined(__SSE2__)
            // The planes hold bytes, so the shifted words do not overlap.
            for (; k + 4 <= n; k += 4) {
                auto load = [&](std::int32_t const* q) {
                    return _mm_loadu_si128(reinterpret_cast<__m128i const*>(q + i + k));
                };
                __m128i const x = _mm_or_si128(_mm_or_si128(load(b), _mm_slli_epi32(load(g), 8)),
                                               _mm_or_si128(_mm_slli_epi32(load(r), 16), _mm_slli_epi32(load(a), 24)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(p + k), x);
            }
#endif
            for (; k < n; ++k) {
                p[k].r = static_cast<std::uint8_t>(r[i + k]);
                p[k].g = static_cast<std::uint8_t>(g[i + k]);
                p[k].b = static_cast<std::uint8_t>(b[i + k]);
                p[k].a = static_cast<std::uint8_t>(a[i + k]);
            }
        });
    }

private:
    // f(first pixel or null for an absent tile, index, count) for the row segments.
    template <class F>
    static void Segments(TiledImage<ImagePixel>& image, Rect<int> const& block, F&& f)
    {
        std::size_t i = 0;
        for (int y = block.y; y < block.Bottom(); ++y)
            for (int x = block.x; x < block.Right();) {
                int const end = std::min(block.Right(), (x / kBlock + 1) * kBlock);
                auto* tile = image.GetTile(x, y);
                std::size_t const n = static_cast<std::size_t>(end - x);
                f(tile ? tile->At(x % kBlock, y % kBlock) : nullptr, i, n);
                i += n;
                x = end;
            }
    }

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

// The colour under a partly transparent pixel taken out of the merged sample, as the
// float formula has it: (c R - (R - a) v) / a truncated and clamped; alpha 0 and R keep c.
// With R = 255 each product is an integer below 2^24, exact in single precision whether
// it is formed in integers or in floats, and clamping before truncating gives what
// truncating before clamping does.
void Unmatte8(std::int32_t* c, std::int32_t const* a, std::int32_t const* v, std::size_t n)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    __m128 const k255 = _mm_set1_ps(255.0f), zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    __m128i const full = _mm_set1_epi32(255), none = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        __m128i const ci = _mm_loadu_si128(reinterpret_cast<__m128i const*>(c + i));
        __m128i const ai = _mm_loadu_si128(reinterpret_cast<__m128i const*>(a + i));
        __m128i const vi = _mm_loadu_si128(reinterpret_cast<__m128i const*>(v + i));
        __m128 const af = _mm_cvtepi32_ps(ai);
        __m128 const num =
            _mm_sub_ps(_mm_mul_ps(_mm_cvtepi32_ps(ci), k255), _mm_mul_ps(_mm_sub_ps(k255, af), _mm_cvtepi32_ps(vi)));
        __m128i const isNone = _mm_cmpeq_epi32(ai, none);
        __m128 const den =
            _mm_or_ps(_mm_and_ps(_mm_castsi128_ps(isNone), one), _mm_andnot_ps(_mm_castsi128_ps(isNone), af));
        __m128i const t = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(_mm_div_ps(num, den), zero), k255));
        __m128i const keep = _mm_or_si128(isNone, _mm_cmpeq_epi32(ai, full));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(c + i),
                         _mm_or_si128(_mm_and_si128(keep, ci), _mm_andnot_si128(keep, t)));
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

// One block of an 8-bit image: the same passes as the generic writer, over planes.
void WriteBlock8(TiledImage<ImagePixel>& image, Rect<int> const& block, Planes8& planes,
                 HostAccess::ChannelPorts& ports, HostAccess::Channels const& channels, Channel const* transparency,
                 Scratch& buffer, std::uint32_t* v32, std::uint32_t* m32)
{
    constexpr std::int32_t R = 255;
    HostAccess::Area const at = ToArea(block);
    std::size_t const n = static_cast<std::size_t>(block.width) * static_cast<std::size_t>(block.height);
    auto* v = reinterpret_cast<std::int32_t*>(v32);
    auto* m = reinterpret_cast<std::int32_t*>(m32);
    std::int32_t* const alpha = planes.Plane(3);
    // The buffer's samples, filled at depth, in the range 0..255.
    auto unpack = [&](int depth, std::int32_t* out) {
        if (depth == 16) {
            std::uint16_t const* s = buffer.Words();
            Chunked(n, [&](std::size_t i) { out[i] = static_cast<std::int32_t>((std::uint32_t{s[i]} * 255u) >> 15); });
        } else {
            std::uint8_t const* s = buffer.Bytes();
            std::size_t i = 0;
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
    };
    auto pack = [&](int depth, std::int32_t const* in) {
        if (depth == 16) {
            std::uint16_t* s = buffer.Words();
            Chunked(n, [&](std::size_t i) {
                s[i] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(in[i]) * 32768u / 255u);
            });
        } else {
            std::uint8_t* s = buffer.Bytes();
            std::size_t i = 0;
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
    };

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
        Unmatte8(planes.Plane(k), alpha, v, n);
    }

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
        Compose8(planes.Plane(k), alpha, v, m, n);
    }
    planes.Refresh();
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
    constexpr std::uint32_t R = PixelTraits<T>::kMax;
    using C = typename PixelTraits<T>::Channel;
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
    int deepest = 8;
    for (auto const* list : {&channels.mergedComposite, &channels.targetComposite, &channels.alpha})
        for (Channel const& c : *list)
            deepest = std::max(deepest, SampleBytes(c.depth) * 8);
    if (channels.targetTransparency)
        deepest = std::max(deepest, SampleBytes(channels.targetTransparency->depth) * 8);
    Scratch buffer(deepest);
    double const step = ProgressStep(area.width, area.height);
    double value = 0;
    Channel const* const transparency = channels.targetTransparency ? &*channels.targetTransparency : nullptr;

    std::vector<std::uint32_t> samples(static_cast<std::size_t>(kBlock) * kBlock);
    std::vector<std::uint32_t> mask(samples.size());
    std::uint32_t* const v = samples.data();
    std::uint32_t* const m = mask.data();

    [[maybe_unused]] std::unique_ptr<Planes8> planes;
    if constexpr (R == 255)
        planes = std::make_unique<Planes8>();

    ForEachBlock(area, [&](Rect<int> const& block) {
        HostAccess::Area const at = ToArea(block);
        std::size_t const n = static_cast<std::size_t>(block.width) * static_cast<std::size_t>(block.height);
        if constexpr (R == 255) {
            WriteBlock8(image, block, *planes, *ports, channels, transparency, buffer, v, m);
            value += step;
            progress.SetProgress(std::min(value, 1.0));
            return;
        }
        // The buffer filled from the pixels; straight when the channel has the writer's depth.
        auto fill = [&](int depth, auto get) {
            if (depth == (R == 255 ? 8 : 16)) {
                buffer.Typed(depth, [&](auto* s) {
                    using S = std::remove_reference_t<decltype(*s)>;
                    ForEachPixel(image, block, [&](T& p, std::size_t i) { s[i] = static_cast<S>(get(p)); });
                });
            } else {
                ForEachPixel(image, block, [&](T& p, std::size_t i) { v[i] = get(p); });
                Pack<R>(buffer, depth, n, v);
            }
        };
        for (Channel const& c : channels.mergedComposite) {
            auto const member = Component<T>(c.type);
            if (c.readPort == nullptr)
                continue;
            if (ports->CanRead(c.readPort) != 0
                || ports->Read(c.readPort, at, buffer.Memory(block.width, c.depth)) != 0)
                HostFailed();
            if (member == nullptr)
                continue;
            Unpack<R>(buffer, c.depth, n, v);
            ForEachPixel(image, block, [&](T& p, std::size_t i) {
                std::uint32_t const a = p.a;
                // Alpha R keeps the colour exactly, as the formula does.
                if (a == 0 || a == R)
                    return;
                C& comp = p.*member;
                float const x =
                    (static_cast<float>(comp * R) - static_cast<float>((R - a) * v[i])) / static_cast<float>(a);
                comp = static_cast<C>(std::clamp<std::int64_t>(static_cast<std::int64_t>(x), 0, R));
            });
        }

        // The layer's mask; full without a transparency channel.
        if (transparency && transparency->readPort) {
            if (ports->Read(transparency->readPort, at, buffer.Memory(block.width, transparency->depth)) != 0)
                HostFailed();
            Unpack<R>(buffer, transparency->depth, n, m);
        } else {
            std::fill(m, m + n, R);
        }

        for (Channel const& c : channels.targetComposite) {
            if (c.readPort == nullptr)
                continue;
            if (ports->Read(c.readPort, at, buffer.Memory(block.width, c.depth)) != 0)
                HostFailed();
            auto const member = Component<T>(c.type);
            if (member == nullptr)
                continue;
            Unpack<R>(buffer, c.depth, n, v);
            ForEachPixel(image, block, [&](T& p, std::size_t i) {
                std::uint32_t const a = p.a;
                // Unpainted pixels give the layer back its own colour, clear or not.
                if (m[i] == 0 && a != 0)
                    return;
                C& comp = p.*member;
                if (a == 0)
                    comp = static_cast<C>(v[i]);
                else if (a != R)
                    comp = static_cast<C>((v[i] * (R - a) + std::uint32_t{comp} * a) / R);
            });
        }
        ForEachPixel(image, block, [&](T& p, std::size_t i) {
            std::uint32_t const a = p.a;
            p.a = static_cast<C>(((R - a) * m[i] + R * a) / R);
        });

        for (Channel const& c : channels.targetComposite) {
            if (c.readPort == nullptr)
                continue;
            if (ports->CanWrite(c.writePort) != 0)
                HostFailed();
            auto const member = Component<T>(c.type);
            if (member == nullptr) {
                std::fill(v, v + n, 0u);
                Pack<R>(buffer, c.depth, n, v);
            } else {
                fill(c.depth, [member](T const& p) { return std::uint32_t{p.*member}; });
            }
            if (ports->Write(c.writePort, at, buffer.Memory(block.width, c.depth)) != 0)
                HostFailed();
        }
        if (transparency && transparency->readPort && transparency->type == kChannelTransparency) {
            if (ports->CanWrite(transparency->writePort) != 0)
                HostFailed();
            fill(transparency->depth, [](T const& p) { return std::uint32_t{p.a}; });
            if (ports->Write(transparency->writePort, at, buffer.Memory(block.width, transparency->depth)) != 0)
                HostFailed();
        }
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
