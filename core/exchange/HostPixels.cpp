#include "core/exchange/HostPixels.h"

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

template <class T>
std::unique_ptr<TiledImage<T>> ReadHostPixels(HostAccess& host, std::vector<Channel> const* list,
                                              Channel const* alphaSource, unsigned int& stamp)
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
    int deepest = 8;
    for (Channel const* c : sources)
        deepest = std::max(deepest, SampleBytes(c->depth) * 8);

    Point<int> const size = BoundsSize(host, list->front());
    Scratch scratch(deepest);
    auto image = std::make_unique<TiledImage<T>>(size, false);
    stamp = 0;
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
        for (Channel const* c : sources) {
            if (c->readPort == nullptr)
                continue;
            if (ports->CanRead(c->readPort) != 0
                || ports->Read(c->readPort, ToArea(block), scratch.Memory(block.width, c->depth)) != 0)
                host.Fail(-128);
            int const type = c->type;
            int const depth = c->depth;
            // A colour sample takes the reader's own width; the buffer is
            // walked at the channel's depth so that it is never overrun.
            ForEachPixel(*image, block,
                         [&](T& p, std::size_t i) { StoreSample(p, type, depth, scratch.Sample(i, depth), stamp); });
        }
        value += step;
        progress.SetProgress(std::min(value, 1.0));
    });
    if (!alphaSource)
        IUFillAlpha(*image, Rect<int>(0, 0, size.x, size.y), 0);
    return image;
}

template <class T>
void FlattenOverWhite(TiledImage<T>& image)
{
    constexpr std::uint32_t R = PixelTraits<T>::kMax;
    using C = typename PixelTraits<T>::Channel;
    ForEachBlock(image.Bounds(), [&](Rect<int> const& block) {
        ForEachPixel(image, block, [&](T& p, std::size_t) {
            std::uint32_t const a = p.a;
            if (a == 0) {
                p.r = p.g = p.b = static_cast<C>(R);
            } else if (a < R) {
                auto over = [&](C c) {
                    if constexpr (R == 255)
                        return static_cast<C>((c * a + (R - a) * R) / R);
                    else
                        return static_cast<C>((c * a + (R - a) * R) >> 15);
                };
                p.r = over(p.r);
                p.g = over(p.g);
                p.b = over(p.b);
            }
            p.a = 0;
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
    return ReadHostPixels<ImagePixel>(host, list, alphaSource, stamp);
}

std::unique_ptr<TiledImage<ImagePixel16>> ReadHostPixels16(HostAccess& host, std::vector<Channel> const* list,
                                                           Channel const* alphaSource, unsigned int& stamp)
{
    return ReadHostPixels<ImagePixel16>(host, list, alphaSource, stamp);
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
        image8 = ReadHostPixels8(host, &list, transparency, stamp);
        if (image8 && transparency)
            FlattenOverWhite8(*image8);
    } else {
        image16 = ReadHostPixels16(host, &list, transparency, stamp);
        if (image16 && transparency)
            FlattenOverWhite16(*image16);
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

    Scratch scratch(selection.depth);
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
