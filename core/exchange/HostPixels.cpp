#include "core/exchange/HostPixels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>

#include "core/exchange/HostBlocks.h"
#include "core/images/IUFillAlpha.h"
#include "core/images/PlatformProgress.h"
#include "core/images/SourceImage.h"
#include "core/model/DocumentData.h"

namespace Tavolin {

using namespace HostBlocks;

namespace {

using Channel = HostAccess::Channel;

// The size a channel's bounds describe; the host's -50 unless both sides are
// positive and within what a tiled image holds.
Point<int> CheckedSize(HostAccess& host, std::int64_t width, std::int64_t height)
{
    if (width <= 0 || height <= 0 || width > kMaxHostSide || height > kMaxHostSide)
        host.Fail(-50);
    return Point<int>(static_cast<int>(width), static_cast<int>(height));
}

Point<int> BoundsSize(HostAccess& host, Channel const& c)
{
    return CheckedSize(host, std::int64_t{c.bounds.right} - c.bounds.left,
                       std::int64_t{c.bounds.bottom} - c.bounds.top);
}

// A pixel laid over white by its alpha; alpha 0 gives white and full alpha keeps the
// colour, so one formula serves every alpha.
template <class T>
typename PixelTraits<T>::Channel OverWhite(std::uint32_t c, std::uint32_t a)
{
    constexpr std::uint32_t R = PixelTraits<T>::kMax;
    using C = typename PixelTraits<T>::Channel;
    if constexpr (R == 255)
        return static_cast<C>((c * a + (R - a) * R) / R);
    else
        return static_cast<C>((c * a + (R - a) * R) >> 15);
}

template <class T>
void FlattenPixel(T& p)
{
    p.r = OverWhite<T>(p.r, p.a);
    p.g = OverWhite<T>(p.g, p.a);
    p.b = OverWhite<T>(p.b, p.a);
    p.a = 0;
}

#if defined(__SSE2__)
// Eight 8-bit samples in 16-bit lanes laid over white by the alphas beside them;
// floor(x / 255) for x below 2^16 is (x * 0x8081) >> 23.
__m128i OverWhite8(__m128i c, __m128i a)
{
    __m128i const full = _mm_set1_epi16(255), magic = _mm_set1_epi16(static_cast<short>(0x8081));
    __m128i const x = _mm_add_epi16(_mm_mullo_epi16(c, a), _mm_mullo_epi16(_mm_sub_epi16(full, a), full));
    return _mm_srli_epi16(_mm_mulhi_epu16(x, magic), 7);
}

// The same for eight 16-bit samples, the arithmetic in 32-bit words as the formula's; the
// low 16 bits of each result are kept.
__m128i OverWhite16(__m128i c, __m128i a)
{
    __m128i const zero = _mm_setzero_si128(), full = _mm_set1_epi32(32768);
    __m128i const low = _mm_mullo_epi16(c, a), high = _mm_mulhi_epu16(c, a);
    auto half = [&](__m128i product, __m128i a32) {
        __m128i const x = _mm_srli_epi32(_mm_add_epi32(product, _mm_slli_epi32(_mm_sub_epi32(full, a32), 15)), 15);
        // Keeps the low 16 bits through the signed pack.
        return _mm_srai_epi32(_mm_slli_epi32(x, 16), 16);
    };
    return _mm_packs_epi32(half(_mm_unpacklo_epi16(low, high), _mm_unpacklo_epi16(a, zero)),
                           half(_mm_unpackhi_epi16(low, high), _mm_unpackhi_epi16(a, zero)));
}

// Each pixel's alpha in all four of its 16-bit lanes (two pixels a register).
__m128i SpreadAlpha(__m128i p)
{
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// The colour lanes of two pixels in 16-bit lanes, the alpha lanes cleared.
__m128i ColourLanes(__m128i p)
{
    return _mm_and_si128(p, _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1));
}
#endif

// n pixels of a row laid over white by their alpha, their alpha then 0.
void FlattenRun(ImagePixel* p, std::size_t n)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    static_assert(sizeof(ImagePixel) == 4);
    __m128i const zero = _mm_setzero_si128();
    auto over = [](__m128i c) { return ColourLanes(OverWhite8(c, SpreadAlpha(c))); };
    for (; i + 4 <= n; i += 4) {
        auto* q = reinterpret_cast<__m128i*>(p + i);
        __m128i const v = _mm_loadu_si128(q);
        _mm_storeu_si128(q, _mm_packus_epi16(over(_mm_unpacklo_epi8(v, zero)), over(_mm_unpackhi_epi8(v, zero))));
    }
#endif
    for (; i < n; ++i)
        FlattenPixel(p[i]);
}

void FlattenRun(ImagePixel16* p, std::size_t n)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    static_assert(sizeof(ImagePixel16) == 8);
    for (; i + 2 <= n; i += 2) {
        auto* q = reinterpret_cast<__m128i*>(p + i);
        __m128i const c = _mm_loadu_si128(q);
        _mm_storeu_si128(q, ColourLanes(OverWhite16(c, SpreadAlpha(c))));
    }
#endif
    for (; i < n; ++i)
        FlattenPixel(p[i]);
}

#if defined(__SSE2__)
// The sums of a register's two 64-bit lanes and of its four 32-bit lanes.
std::uint64_t LaneSum64(__m128i total)
{
    alignas(16) std::uint64_t lanes[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), total);
    return lanes[0] + lanes[1];
}

std::uint64_t LaneSum32(__m128i total)
{
    alignas(16) std::uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), total);
    return std::uint64_t{lanes[0]} + lanes[1] + lanes[2] + lanes[3];
}

// The whole sixteens (eights) of pixels of FlattenWithAlpha below, the colours taken apart
// into planes so that each step works on all of them at once; answers how many were laid.
std::size_t FlattenWithAlphaVector(ImagePixel* p, std::uint8_t const* alpha, std::size_t n, std::uint64_t& sum)
{
    std::size_t i = 0;
    __m128i const zero = _mm_setzero_si128(), low = _mm_set1_epi32(0xFF);
    __m128i total = zero;
    for (; i + 16 <= n; i += 16) {
        auto* q = reinterpret_cast<__m128i*>(p + i);
        __m128i const x0 = _mm_loadu_si128(q), x1 = _mm_loadu_si128(q + 1);
        __m128i const x2 = _mm_loadu_si128(q + 2), x3 = _mm_loadu_si128(q + 3);
        // Pixels 0 to 7 and 8 to 15 of one component in 16-bit lanes.
        auto plane = [&](int shift, __m128i a, __m128i b) {
            __m128i const s = _mm_cvtsi32_si128(shift);
            return _mm_packs_epi32(_mm_and_si128(_mm_srl_epi32(a, s), low), _mm_and_si128(_mm_srl_epi32(b, s), low));
        };
        __m128i const a = _mm_loadu_si128(reinterpret_cast<__m128i const*>(alpha + i));
        total = _mm_add_epi64(total, _mm_sad_epu8(a, zero));
        __m128i const aLow = _mm_unpacklo_epi8(a, zero), aHigh = _mm_unpackhi_epi8(a, zero);
        auto over = [&](int shift) {
            return _mm_packus_epi16(OverWhite8(plane(shift, x0, x1), aLow), OverWhite8(plane(shift, x2, x3), aHigh));
        };
        __m128i const B = over(0), G = over(8), R = over(16);
        __m128i const bgLow = _mm_unpacklo_epi8(B, G), bgHigh = _mm_unpackhi_epi8(B, G);
        __m128i const raLow = _mm_unpacklo_epi8(R, zero), raHigh = _mm_unpackhi_epi8(R, zero);
        _mm_storeu_si128(q, _mm_unpacklo_epi16(bgLow, raLow));
        _mm_storeu_si128(q + 1, _mm_unpackhi_epi16(bgLow, raLow));
        _mm_storeu_si128(q + 2, _mm_unpacklo_epi16(bgHigh, raHigh));
        _mm_storeu_si128(q + 3, _mm_unpackhi_epi16(bgHigh, raHigh));
    }
    sum += LaneSum64(total);
    return i;
}

std::size_t FlattenWithAlphaVector(ImagePixel16* p, std::uint16_t const* alpha, std::size_t n, std::uint64_t& sum)
{
    std::size_t i = 0;
    __m128i const zero = _mm_setzero_si128();
    __m128i total = zero;
    for (; i + 8 <= n; i += 8) {
        auto* q = reinterpret_cast<__m128i*>(p + i);
        // Two pixels a register, sorted by component in three rounds of unpacks.
        __m128i const x0 = _mm_loadu_si128(q), x1 = _mm_loadu_si128(q + 1);
        __m128i const x2 = _mm_loadu_si128(q + 2), x3 = _mm_loadu_si128(q + 3);
        __m128i const s0 = _mm_unpacklo_epi16(x0, x1), s1 = _mm_unpackhi_epi16(x0, x1);
        __m128i const s2 = _mm_unpacklo_epi16(x2, x3), s3 = _mm_unpackhi_epi16(x2, x3);
        __m128i const bg0 = _mm_unpacklo_epi16(s0, s1), ra0 = _mm_unpackhi_epi16(s0, s1);
        __m128i const bg1 = _mm_unpacklo_epi16(s2, s3), ra1 = _mm_unpackhi_epi16(s2, s3);
        __m128i const a = _mm_loadu_si128(reinterpret_cast<__m128i const*>(alpha + i));
        // A segment is at most a tile's row, so the word sums cannot wrap.
        total = _mm_add_epi32(total, _mm_add_epi32(_mm_unpacklo_epi16(a, zero), _mm_unpackhi_epi16(a, zero)));
        __m128i const B = OverWhite16(_mm_unpacklo_epi64(bg0, bg1), a);
        __m128i const G = OverWhite16(_mm_unpackhi_epi64(bg0, bg1), a);
        __m128i const R = OverWhite16(_mm_unpacklo_epi64(ra0, ra1), a);
        __m128i const bgLow = _mm_unpacklo_epi16(B, G), bgHigh = _mm_unpackhi_epi16(B, G);
        __m128i const raLow = _mm_unpacklo_epi16(R, zero), raHigh = _mm_unpackhi_epi16(R, zero);
        _mm_storeu_si128(q, _mm_unpacklo_epi32(bgLow, raLow));
        _mm_storeu_si128(q + 1, _mm_unpackhi_epi32(bgLow, raLow));
        _mm_storeu_si128(q + 2, _mm_unpacklo_epi32(bgHigh, raHigh));
        _mm_storeu_si128(q + 3, _mm_unpackhi_epi32(bgHigh, raHigh));
    }
    sum += LaneSum32(total);
    return i;
}
#endif

// n pixels laid over white by the n alpha samples given (their alpha then 0); answers the
// samples' sum.
template <class T>
std::uint64_t FlattenWithAlpha(T* p, typename PixelTraits<T>::Channel const* alpha, std::size_t n)
{
    std::size_t i = 0;
    std::uint64_t sum = 0;
#if defined(__SSE2__)
    i = FlattenWithAlphaVector(p, alpha, n, sum);
#endif
    for (; i < n; ++i) {
        sum += alpha[i];
        p[i].a = alpha[i];
        FlattenPixel(p[i]);
    }
    return sum;
}

// The component of a pixel a channel type fills, counted in the pixel's order b, g, r, a;
// -1 for a type stored nowhere.
int ComponentOf(int type)
{
    switch (type) {
    case kChannelBlue:
        return 0;
    case kChannelGreen:
        return 1;
    case kChannelRed:
        return 2;
    case kChannelFourth:
    case kChannelTransparency:
    case kChannelSelection:
        return 3;
    default:
        return -1;
    }
}

template <class T>
typename PixelTraits<T>::Channel& Component(T& p, int k)
{
    static_assert(offsetof(T, b) < offsetof(T, g) && offsetof(T, g) < offsetof(T, r)
                  && offsetof(T, r) < offsetof(T, a));
    return k == 0 ? p.b : k == 1 ? p.g : k == 2 ? p.r : p.a;
}

#if defined(__SSE2__)
// The whole sixteens (eights) of samples of TakeSamples below; answers how many were taken.
std::size_t TakeSamplesVector(ImagePixel* out, std::uint8_t const* in, std::size_t n, int k, std::uint64_t& sum)
{
    std::size_t i = 0;
    static_assert(sizeof(ImagePixel) == 4);
    __m128i const zero = _mm_setzero_si128();
    __m128i total = zero;
    __m128i const shift = _mm_cvtsi32_si128(8 * std::max(k, 0));
    __m128i const keep = _mm_set1_epi32(static_cast<int>(~(0xFFu << (8 * std::max(k, 0)))));
    for (; i + 16 <= n; i += 16) {
        __m128i const s = _mm_loadu_si128(reinterpret_cast<__m128i const*>(in + i));
        total = _mm_add_epi64(total, _mm_sad_epu8(s, zero));
        if (k < 0)
            continue;
        __m128i const low = _mm_unpacklo_epi8(s, zero), high = _mm_unpackhi_epi8(s, zero);
        auto* q = reinterpret_cast<__m128i*>(out + i);
        auto put = [&](int j, __m128i words) {
            _mm_storeu_si128(q + j,
                             _mm_or_si128(_mm_and_si128(_mm_loadu_si128(q + j), keep), _mm_sll_epi32(words, shift)));
        };
        put(0, _mm_unpacklo_epi16(low, zero));
        put(1, _mm_unpackhi_epi16(low, zero));
        put(2, _mm_unpacklo_epi16(high, zero));
        put(3, _mm_unpackhi_epi16(high, zero));
    }
    sum += LaneSum64(total);
    return i;
}

std::size_t TakeSamplesVector(ImagePixel16* out, std::uint16_t const* in, std::size_t n, int k, std::uint64_t& sum)
{
    std::size_t i = 0;
    static_assert(sizeof(ImagePixel16) == 8);
    __m128i const zero = _mm_setzero_si128();
    __m128i total = zero;
    __m128i const shift = _mm_cvtsi32_si128(16 * std::max(k, 0));
    __m128i const keep = _mm_set1_epi64x(static_cast<long long>(~(0xFFFFull << (16 * std::max(k, 0)))));
    for (; i + 8 <= n; i += 8) {
        __m128i const s = _mm_loadu_si128(reinterpret_cast<__m128i const*>(in + i));
        __m128i const low = _mm_unpacklo_epi16(s, zero), high = _mm_unpackhi_epi16(s, zero);
        // A segment is at most a tile's row, so the word sums cannot wrap.
        total = _mm_add_epi32(total, _mm_add_epi32(low, high));
        if (k < 0)
            continue;
        auto* q = reinterpret_cast<__m128i*>(out + i);
        auto put = [&](int j, __m128i words) {
            _mm_storeu_si128(q + j,
                             _mm_or_si128(_mm_and_si128(_mm_loadu_si128(q + j), keep), _mm_sll_epi64(words, shift)));
        };
        put(0, _mm_unpacklo_epi32(low, zero));
        put(1, _mm_unpackhi_epi32(low, zero));
        put(2, _mm_unpacklo_epi32(high, zero));
        put(3, _mm_unpackhi_epi32(high, zero));
    }
    sum += LaneSum32(total);
    return i;
}
#endif

// Stores n samples into component k of n pixels (none for k below 0) and answers their sum.
template <class T>
std::uint64_t TakeSamples(T* out, typename PixelTraits<T>::Channel const* in, std::size_t n, int k)
{
    std::size_t i = 0;
    std::uint64_t sum = 0;
#if defined(__SSE2__)
    i = TakeSamplesVector(out, in, n, k, sum);
#endif
    for (; i < n; ++i) {
        sum += in[i];
        if (k >= 0)
            Component(out[i], k) = in[i];
    }
    return sum;
}

// Stores the block of one channel that the buffer holds into the block's pixels, as its
// type says; sum gains every sample it counts. With flatten, each row is then laid over
// white while it is at hand.
template <class T>
void StoreChannel(TiledImage<T>& image, Rect<int> const& block, Channel const& c, Scratch& buffer, std::uint64_t& sum,
                  bool flatten)
{
    using C = typename PixelTraits<T>::Channel;
    constexpr int readerDepth = sizeof(C) * 8;
    auto done = [&](T* out, std::size_t n) {
        if (flatten && out)
            FlattenRun(out, n);
    };
    bool const mask = c.type == kChannelTransparency || c.type == kChannelSelection;
    if (mask && c.depth != 8 && c.depth != 16) {
        // Neither stored nor counted.
        ForEachSegment(image, block, [&](T* out, std::size_t, std::size_t n) { done(out, n); });
        return;
    }
    if (mask && c.depth != readerDepth) {
        // Taken at the channel's depth and brought to the reader's range.
        buffer.Typed(c.depth, [&](auto const* in) {
            ForEachSegment(image, block, [&](T* out, std::size_t i, std::size_t n) {
                for (std::size_t k = 0; k < n; ++k) {
                    std::uint32_t const s = in[i + k];
                    sum += s;
                    if (out)
                        out[k].a = static_cast<C>(c.depth == 16 ? (s * 255u) >> 15 : s * 32768u / 255u);
                }
                done(out, n);
            });
        });
        return;
    }
    // Any other sample is taken at the reader's own width.
    C const* in = nullptr;
    if constexpr (sizeof(C) == 2)
        in = buffer.Words();
    else
        in = buffer.Bytes();
    int const k = ComponentOf(c.type);
    ForEachSegment(image, block, [&](T* out, std::size_t i, std::size_t n) {
        if (out && flatten && k == 3) {
            sum += FlattenWithAlpha(out, in + i, n);
            return;
        }
        if (out) {
            sum += TakeSamples(out, in + i, n, k);
        } else {
            for (std::size_t j = 0; j < n; ++j)
                sum += in[i + j];
        }
        done(out, n);
    });
}

template <class T>
std::unique_ptr<TiledImage<T>> ReadHostPixels(HostAccess& host, std::vector<Channel> const* list,
                                              Channel const* alphaSource, unsigned int& stamp, bool flatten)
{
    if (list == nullptr || list->empty())
        return nullptr;
    std::unique_ptr<HostAccess::ChannelPorts> ports = host.AcquireChannelPorts();
    if (!ports)
        host.Fail(-128);

    std::vector<Channel const*> sources;
    for (Channel const& c : *list)
        sources.push_back(&c);
    if (alphaSource)
        sources.push_back(alphaSource);

    Point<int> const size = BoundsSize(host, list->front());
    constexpr int readerDepth = sizeof(typename PixelTraits<T>::Channel) * 8;
    // One block of one channel, reused for every channel of every block: each channel's
    // samples go into the pixels before the next is read. It holds a block at the
    // deepest channel's depth and at the reader's alike, as the host fills it at the one
    // and a colour sample is taken at the other.
    int deepest = readerDepth;
    for (Channel const* c : sources)
        deepest = std::max(deepest, CheckedDepth(host, *c));
    Scratch buffer(deepest);
    // The pixels are laid over white with the last channel read, once they are whole.
    std::size_t lastRead = sources.size();
    for (std::size_t k = 0; k < sources.size(); ++k)
        if (sources[k]->readPort != nullptr)
            lastRead = k;
    auto image = std::make_unique<TiledImage<T>>(size, false);
    stamp = 0;
    std::uint64_t sum = 0;
    PlatformProgress progress;
    progress.SetProgress(0);
    double const step = ProgressStep(size.x, size.y);
    double value = 0;

    ForEachBlock(image->Bounds(), [&](Rect<int> const& block) {
        try {
            image->CreateArea(block);
        } catch (...) {
            host.Fail(-108);
        }
        for (std::size_t k = 0; k < sources.size(); ++k) {
            Channel const* c = sources[k];
            if (c->readPort == nullptr)
                continue;
            // What the host leaves of a shallower channel's block reads as 0, not as
            // the channel before.
            if (c->depth < readerDepth)
                std::memset(buffer.Data(), 0, static_cast<std::size_t>(block.width) * block.height * (readerDepth / 8));
            if (ports->CanRead(c->readPort) != 0
                || ports->Read(c->readPort, ToArea(block), buffer.Memory(block.width, c->depth)) != 0)
                host.Fail(-128);
            StoreChannel(*image, block, *c, buffer, sum, flatten && k == lastRead);
        }
        if (flatten && lastRead == sources.size())
            ForEachSegment(*image, block, [](T* p, std::size_t, std::size_t n) {
                if (p)
                    FlattenRun(p, n);
            });
        value += step;
        progress.SetProgress(std::min(value, 1.0));
    });
    stamp = static_cast<unsigned int>(sum);
    if (!alphaSource)
        IUFillAlpha(*image, Rect<int>(0, 0, size.x, size.y), 0);
    return image;
}

template <class T>
void FlattenOverWhite(TiledImage<T>& image)
{
    ForEachBlock(image.Bounds(), [&](Rect<int> const& block) {
        ForEachSegment(image, block, [](T* p, std::size_t, std::size_t n) {
            if (p)
                FlattenRun(p, n);
        });
    });
}

void ReadPlanesResource(HostAccess& host, DocumentData& data)
{
    std::unique_ptr<HostAccess::Resources> resources = host.AcquireResources();
    if (!resources)
        host.Fail(-128);
    if (resources->Count(kPlanesResourceType) == 1) {
        if (std::optional<std::string> text = resources->Get(kPlanesResourceType, 1))
            data.DataRef(*text);
    }
}

} // namespace

std::unique_ptr<TiledImage<ImagePixel>> ReadHostPixels8(HostAccess& host, std::vector<Channel> const* list,
                                                        Channel const* alphaSource, unsigned int& stamp)
{
    return ReadHostPixels<ImagePixel>(host, list, alphaSource, stamp, false);
}

std::unique_ptr<TiledImage<ImagePixel16>> ReadHostPixels16(HostAccess& host, std::vector<Channel> const* list,
                                                           Channel const* alphaSource, unsigned int& stamp)
{
    return ReadHostPixels<ImagePixel16>(host, list, alphaSource, stamp, false);
}

void FlattenOverWhite8(TiledImage<ImagePixel>& image)
{
    FlattenOverWhite(image);
}

void FlattenOverWhite16(TiledImage<ImagePixel16>& image)
{
    FlattenOverWhite(image);
}

bool DoLoadImage(Document& document)
{
    HostAccess& host = TheHost();
    HostAccess::Channels const channels = host.DocumentChannels();
    std::vector<Channel> const& list = channels.mergedComposite.empty() ? channels.alpha : channels.mergedComposite;
    Channel const* transparency = channels.mergedTransparency ? &*channels.mergedTransparency : nullptr;
    unsigned int stamp = 0;
    std::unique_ptr<TiledImage<ImagePixel>> image8;
    std::unique_ptr<TiledImage<ImagePixel16>> image16;
    if (!list.empty() && list.front().depth == 8) {
        // Laid over white block by block as it is read.
        image8 = ReadHostPixels<ImagePixel>(host, &list, transparency, stamp, transparency != nullptr);
    } else {
        image16 = ReadHostPixels<ImagePixel16>(host, &list, transparency, stamp, transparency != nullptr);
    }
    DocumentData& data = *document.GetDocumentData();
    data.InstallSourceImage(std::make_unique<SourceImage>(
        std::make_unique<ImageReference<TiledImage>>(std::move(image8), std::move(image16)), std::wstring()));
    ReadPlanesResource(host, data);
    return true;
}

std::unique_ptr<ImageReference<TiledImage>> LoadClipboard(unsigned int& stamp)
{
    HostAccess& host = TheHost();
    if (!host.ClipboardFlag())
        return nullptr;
    std::optional<HostAccess::Channels> const clip = host.ClipboardChannels();
    if (!clip)
        return nullptr;
    std::vector<Channel> const& list = clip->targetComposite;
    Channel const* selection = clip->selection ? &*clip->selection : nullptr;
    std::unique_ptr<TiledImage<ImagePixel>> image8;
    std::unique_ptr<TiledImage<ImagePixel16>> image16;
    int const depth = list.empty() ? 0 : list.front().depth;
    if (depth == 16)
        image16 = ReadHostPixels16(host, &list, selection, stamp);
    else if (depth == 8)
        image8 = ReadHostPixels8(host, &list, selection, stamp);
    return std::make_unique<ImageReference<TiledImage>>(std::move(image8), std::move(image16));
}

std::unique_ptr<TiledImage<MattePixel>> LoadSelection()
{
    HostAccess& host = TheHost();
    HostAccess::Channels const channels = host.DocumentChannels();
    if (!channels.selection)
        return nullptr;
    Channel const& selection = *channels.selection;
    std::unique_ptr<HostAccess::ChannelPorts> ports = host.AcquireChannelPorts();
    if (!ports)
        return nullptr;

    HostAccess::Area const f = host.FilterRect();
    Point<int> const whole = host.WholeSize();
    Point<int> const size = CheckedSize(host, whole.x, whole.y);
    // The rectangle clipped to the document, in 64 bits until it fits.
    std::int64_t const left = std::max<std::int64_t>(f.left, 0);
    std::int64_t const top = std::max<std::int64_t>(f.top, 0);
    std::int64_t const right = std::min<std::int64_t>(f.right, size.x);
    std::int64_t const bottom = std::min<std::int64_t>(f.bottom, size.y);
    Rect<int> area;
    if (right > left && bottom > top)
        area = Rect<int>(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                         static_cast<int>(bottom - top));

    Scratch scratch(CheckedDepth(host, selection));
    auto matte = std::make_unique<TiledImage<MattePixel>>(size, false);
    try {
        matte->CreateArea(area);
    } catch (...) {
        host.Fail(-108);
    }
    PlatformProgress progress;
    progress.SetProgress(0);
    double const step = ProgressStep(area.width, area.height);
    double value = 0;
    int const depth = selection.depth;
    ForEachBlock(area, [&](Rect<int> const& block) {
        if (ports->Read(selection.readPort, ToArea(block), scratch.Memory(block.width, depth)) != 0)
            throw std::int16_t{-128};
        if (depth == 8 || depth == 16) {
            ForEachPixel(*matte, block, [&](MattePixel& m, std::size_t i) {
                std::uint32_t const s = scratch.Sample(i, depth);
                m = static_cast<MattePixel>(depth == 16 ? (s * 255u) >> 15 : s);
            });
        }
        value += step;
        progress.SetProgress(std::min(value, 1.0));
    });
    return matte;
}

} // namespace Tavolin
