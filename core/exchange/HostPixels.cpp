#include "core/exchange/HostPixels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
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

template <class T>
void StoreSample(T& p, int type, int depth, std::uint32_t s, unsigned int& stamp)
{
    using C = typename PixelTraits<T>::Channel;
    constexpr bool wide = sizeof(C) == 2;
    switch (type) {
    case kChannelRed:
        p.r = static_cast<C>(s);
        break;
    case kChannelGreen:
        p.g = static_cast<C>(s);
        break;
    case kChannelBlue:
        p.b = static_cast<C>(s);
        break;
    case kChannelFourth:
        p.a = static_cast<C>(s);
        break;
    case kChannelTransparency:
    case kChannelSelection:
        if (depth == 16)
            p.a = static_cast<C>(wide ? s : (s * 255u) >> 15);
        else if (depth == 8)
            p.a = static_cast<C>(wide ? s * 32768u / 255u : s);
        else
            return; // neither stored nor counted
        break;
    default:
        break;
    }
    stamp += s;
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

// Which source fills each component when the sources are red, green and blue and at most
// one alpha, each once and at the reader's own depth; otherwise none.
struct Layout {
    int r = -1, g = -1, b = -1, a = -1;
};

template <class T>
std::optional<Layout> DirectLayout(std::vector<Channel const*> const& sources)
{
    constexpr int native = sizeof(typename PixelTraits<T>::Channel) == 2 ? 16 : 8;
    Layout l;
    for (std::size_t k = 0; k < sources.size(); ++k) {
        Channel const& c = *sources[k];
        if (c.readPort == nullptr || c.depth != native)
            return std::nullopt;
        int* slot = nullptr;
        switch (c.type) {
        case kChannelRed:
            slot = &l.r;
            break;
        case kChannelGreen:
            slot = &l.g;
            break;
        case kChannelBlue:
            slot = &l.b;
            break;
        case kChannelFourth:
        case kChannelTransparency:
        case kChannelSelection:
            slot = &l.a;
            break;
        default:
            return std::nullopt;
        }
        if (*slot >= 0)
            return std::nullopt;
        *slot = static_cast<int>(k);
    }
    if (l.r < 0 || l.g < 0 || l.b < 0)
        return std::nullopt;
    return l;
}

// Pixels i to n of a row laid one at a time from their planes (no alpha plane: alpha 0),
// optionally over white; sum gains every sample.
template <class P, class C>
void LayPixels(P* out, C const* r, C const* g, C const* b, C const* a, std::size_t i, std::size_t n, bool flatten,
               std::uint64_t& sum)
{
    for (; i < n; ++i) {
        P& p = out[i];
        p.r = r[i];
        p.g = g[i];
        p.b = b[i];
        p.a = a ? a[i] : 0;
        sum += std::uint64_t{p.r} + p.g + p.b + p.a;
        if (flatten)
            FlattenPixel(p);
    }
}

// One row of 8-bit pixels laid from its planes (no alpha plane: alpha 0), optionally over
// white; sum gains every sample.
void LayRow8(ImagePixel* out, std::uint8_t const* r, std::uint8_t const* g, std::uint8_t const* b,
             std::uint8_t const* a, std::size_t n, bool flatten, std::uint64_t& sum)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    static_assert(sizeof(ImagePixel) == 4);
    __m128i const zero = _mm_setzero_si128();
    __m128i total = zero;
    // floor(x / 255) for x below 2^16 is (x * 0x8081) >> 23.
    auto over = [&](__m128i c, __m128i alpha) {
        __m128i const full = _mm_set1_epi16(255), magic = _mm_set1_epi16(static_cast<short>(0x8081));
        auto half = [&](__m128i c16, __m128i a16) {
            __m128i const x = _mm_add_epi16(_mm_mullo_epi16(c16, a16), _mm_mullo_epi16(_mm_sub_epi16(full, a16), full));
            return _mm_srli_epi16(_mm_mulhi_epu16(x, magic), 7);
        };
        return _mm_packus_epi16(half(_mm_unpacklo_epi8(c, zero), _mm_unpacklo_epi8(alpha, zero)),
                                half(_mm_unpackhi_epi8(c, zero), _mm_unpackhi_epi8(alpha, zero)));
    };
    for (; i + 16 <= n; i += 16) {
        auto load = [&](std::uint8_t const* q) { return _mm_loadu_si128(reinterpret_cast<__m128i const*>(q + i)); };
        __m128i R = load(r), G = load(g), B = load(b);
        __m128i A = a ? load(a) : zero;
        total = _mm_add_epi64(total,
                              _mm_add_epi64(_mm_add_epi64(_mm_sad_epu8(R, zero), _mm_sad_epu8(G, zero)),
                                            _mm_add_epi64(_mm_sad_epu8(B, zero), _mm_sad_epu8(A, zero))));
        if (flatten) {
            R = over(R, A);
            G = over(G, A);
            B = over(B, A);
            A = zero;
        }
        __m128i const bgLow = _mm_unpacklo_epi8(B, G), bgHigh = _mm_unpackhi_epi8(B, G);
        __m128i const raLow = _mm_unpacklo_epi8(R, A), raHigh = _mm_unpackhi_epi8(R, A);
        auto* o = reinterpret_cast<__m128i*>(out + i);
        _mm_storeu_si128(o, _mm_unpacklo_epi16(bgLow, raLow));
        _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(bgLow, raLow));
        _mm_storeu_si128(o + 2, _mm_unpacklo_epi16(bgHigh, raHigh));
        _mm_storeu_si128(o + 3, _mm_unpackhi_epi16(bgHigh, raHigh));
    }
    alignas(16) std::uint64_t lanes[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), total);
    sum += lanes[0] + lanes[1];
#endif
    LayPixels(out, r, g, b, a, i, n, flatten, sum);
}

// The same for 16-bit pixels, the arithmetic in 32-bit words as the formula's.
void LayRow16(ImagePixel16* out, std::uint16_t const* r, std::uint16_t const* g, std::uint16_t const* b,
              std::uint16_t const* a, std::size_t n, bool flatten, std::uint64_t& sum)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    static_assert(sizeof(ImagePixel16) == 8);
    __m128i const zero = _mm_setzero_si128();
    __m128i total = zero;
    auto widen = [&](__m128i x) { return _mm_add_epi32(_mm_unpacklo_epi16(x, zero), _mm_unpackhi_epi16(x, zero)); };
    auto over = [&](__m128i c, __m128i alpha) {
        __m128i const full = _mm_set1_epi32(32768);
        __m128i const low = _mm_mullo_epi16(c, alpha), high = _mm_mulhi_epu16(c, alpha);
        auto half = [&](__m128i product, __m128i a32) {
            __m128i const x = _mm_srli_epi32(_mm_add_epi32(product, _mm_slli_epi32(_mm_sub_epi32(full, a32), 15)), 15);
            // Keeps the low 16 bits through the signed pack.
            return _mm_srai_epi32(_mm_slli_epi32(x, 16), 16);
        };
        return _mm_packs_epi32(half(_mm_unpacklo_epi16(low, high), _mm_unpacklo_epi16(alpha, zero)),
                               half(_mm_unpackhi_epi16(low, high), _mm_unpackhi_epi16(alpha, zero)));
    };
    for (; i + 8 <= n; i += 8) {
        auto load = [&](std::uint16_t const* q) { return _mm_loadu_si128(reinterpret_cast<__m128i const*>(q + i)); };
        __m128i R = load(r), G = load(g), B = load(b);
        __m128i A = a ? load(a) : zero;
        total =
            _mm_add_epi32(total, _mm_add_epi32(_mm_add_epi32(widen(R), widen(G)), _mm_add_epi32(widen(B), widen(A))));
        if (flatten) {
            R = over(R, A);
            G = over(G, A);
            B = over(B, A);
            A = zero;
        }
        __m128i const bgLow = _mm_unpacklo_epi16(B, G), bgHigh = _mm_unpackhi_epi16(B, G);
        __m128i const raLow = _mm_unpacklo_epi16(R, A), raHigh = _mm_unpackhi_epi16(R, A);
        auto* o = reinterpret_cast<__m128i*>(out + i);
        _mm_storeu_si128(o, _mm_unpacklo_epi32(bgLow, raLow));
        _mm_storeu_si128(o + 1, _mm_unpackhi_epi32(bgLow, raLow));
        _mm_storeu_si128(o + 2, _mm_unpacklo_epi32(bgHigh, raHigh));
        _mm_storeu_si128(o + 3, _mm_unpackhi_epi32(bgHigh, raHigh));
    }
    // The word sums wrap as the stamp does.
    alignas(16) std::uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), total);
    sum += std::uint64_t{lanes[0]} + lanes[1] + lanes[2] + lanes[3];
#endif
    LayPixels(out, r, g, b, a, i, n, flatten, sum);
}

// Lays a block that is one whole tile's part from the sources' buffers; false when the
// tile is absent.
template <class T>
bool LayBlock(TiledImage<T>& image, Rect<int> const& block, Layout const& l, std::vector<Scratch>& buffers,
              bool flatten, std::uint64_t& sum)
{
    using C = typename PixelTraits<T>::Channel;
    if (block.x % kBlock != 0 || block.y % kBlock != 0 || image.GetTile(block.x, block.y) == nullptr)
        return false;
    auto plane = [&](int k) -> C const* {
        if (k < 0)
            return nullptr;
        if constexpr (sizeof(C) == 2)
            return buffers[static_cast<std::size_t>(k)].Words();
        else
            return buffers[static_cast<std::size_t>(k)].Bytes();
    };
    C const *r = plane(l.r), *g = plane(l.g), *b = plane(l.b), *a = plane(l.a);
    auto* tile = image.GetTile(block.x, block.y);
    std::size_t const w = static_cast<std::size_t>(block.width);
    for (int y = 0; y < block.height; ++y) {
        std::size_t const at = static_cast<std::size_t>(y) * w;
        T* out = tile->At(0, y);
        if constexpr (sizeof(C) == 2)
            LayRow16(out, r + at, g + at, b + at, a ? a + at : nullptr, w, flatten, sum);
        else
            LayRow8(out, r + at, g + at, b + at, a ? a + at : nullptr, w, flatten, sum);
    }
    return true;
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
    // One buffer per source, so that a block's channels are all at hand when its pixels
    // are laid; each holds a block at the channel's depth and at the reader's alike, as
    // the host fills it at the one and a colour sample is taken at the other.
    std::vector<Scratch> buffers;
    buffers.reserve(sources.size());
    for (Channel const* c : sources)
        buffers.emplace_back(std::max(CheckedDepth(host, *c), readerDepth));
    std::optional<Layout> const direct = DirectLayout<T>(sources);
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
            // the block before.
            if (c->depth < readerDepth)
                std::memset(buffers[k].Data(), 0,
                            static_cast<std::size_t>(block.width) * block.height * (readerDepth / 8));
            if (ports->CanRead(c->readPort) != 0
                || ports->Read(c->readPort, ToArea(block), buffers[k].Memory(block.width, c->depth)) != 0)
                host.Fail(-128);
        }
        if (!direct || !LayBlock(*image, block, *direct, buffers, flatten, sum)) {
            for (std::size_t k = 0; k < sources.size(); ++k) {
                Channel const* c = sources[k];
                if (c->readPort == nullptr)
                    continue;
                int const type = c->type;
                int const depth = c->depth;
                // A transparency or mask sample is taken at the channel's depth, which
                // decides its scaling; any other at the reader's own width.
                int const width = type == kChannelTransparency || type == kChannelSelection ? depth : readerDepth;
                Scratch& buffer = buffers[k];
                ForEachPixel(*image, block,
                             [&](T& p, std::size_t i) { StoreSample(p, type, depth, buffer.Sample(i, width), stamp); });
            }
            if (flatten)
                ForEachPixel(*image, block, [](T& p, std::size_t) { FlattenPixel(p); });
        }
        value += step;
        progress.SetProgress(std::min(value, 1.0));
    });
    stamp += static_cast<unsigned int>(sum);
    if (!alphaSource)
        IUFillAlpha(*image, Rect<int>(0, 0, size.x, size.y), 0);
    return image;
}

template <class T>
void FlattenOverWhite(TiledImage<T>& image)
{
    ForEachBlock(image.Bounds(), [&](Rect<int> const& block) {
        ForEachPixel(image, block, [](T& p, std::size_t) { FlattenPixel(p); });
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
