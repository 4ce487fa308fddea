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

    ForEachBlock(area, [&](Rect<int> const& block) {
        HostAccess::Area const at = ToArea(block);
        std::size_t const n = static_cast<std::size_t>(block.width) * static_cast<std::size_t>(block.height);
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
                if (m[i] == 0)
                    return;
                std::uint32_t const a = p.a;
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
