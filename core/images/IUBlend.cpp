/*
 * Composites one rectangle of pixels over another, run by run and in integer arithmetic. The
 * overload for references picks the depth and calls the template, which has the two areas clipped
 * together and passes each pair of runs to BlendRun. BlendRun settles clear and opaque source
 * pixels by itself and leaves the rest to Mix, channel by channel.
 */
#include "core/images/IUBlend.h"

#include "core/images/ImageRuns.h"

namespace Tavolin {

namespace {

// Expects a + ia == max, so the sum is at most max * max, which fits 32 bits at either depth (2^30
// for 32768). The result is truncated: d = 100, s = 200, a = 128, ia = 127 gives 38300 / 255 =
// 150.
inline std::uint32_t Mix(std::uint32_t d, std::uint32_t s, std::uint32_t a, std::uint32_t ia, std::uint32_t max)
{
    if (max == 32768)
        return (d * ia + s * a) >> 15;
    return (d * ia + s * a) / 255;
}

template <class P>
void BlendRun(P const* s, P* d, int n)
{
    using C = typename PixelTraits<P>::Channel;
    constexpr std::uint32_t kMax = PixelTraits<P>::kMax;
    for (int i = 0; i < n; ++i) {
        std::uint32_t const a = s[i].a;
        if (a == 0)
            continue;
        if (a == kMax) {
            d[i] = s[i];
            continue;
        }
        std::uint32_t const ia = kMax - a;
        d[i].b = C(Mix(d[i].b, s[i].b, a, ia, kMax));
        d[i].g = C(Mix(d[i].g, s[i].g, a, ia, kMax));
        d[i].r = C(Mix(d[i].r, s[i].r, a, ia, kMax));
        // Alpha is mixed toward kMax rather than toward the source's alpha, so coverage builds up:
        // 128 over 128 gives 48896 / 255 = 191.
        d[i].a = C(Mix(d[i].a, kMax, a, ia, kMax));
    }
}

} // namespace

template <class Source, class Destination>
requires kIUBlendMember<Source, Destination>
void IUBlend(Source const& source, Destination& destination, Rect<int> const& sourceArea,
             Rect<int> const& destinationArea, TiledImage<MattePixel> const* matte)
{
    using P = typename Source::PixelType;
    if (matte)
        return;
    runs::ForEachClippedPair(source, sourceArea, destination, destinationArea, [](P const* s, P* d, int n) {
        // A destination run without a tile is skipped, so blending there leaves no trace; a source
        // run without one reads as the default pixels.
        if (d)
            BlendRun(s ? s : runs::DefaultRun<P>(), d, n);
    });
}

void IUBlend(ImageReference<TiledImage> const& source, ImageReference<TiledImage>& destination,
             Rect<int> const& sourceArea, Rect<int> const& destinationArea, TiledImage<MattePixel> const* matte)
{
    if (auto* s8 = source.Get8()) {
        if (auto* d8 = destination.Get8())
            IUBlend(*s8, *d8, sourceArea, destinationArea, matte);
    } else if (auto* s16 = source.Get16()) {
        if (auto* d16 = destination.Get16())
            IUBlend(*s16, *d16, sourceArea, destinationArea, matte);
    }
}

// The template bodies live in this file, so each pair that kIUBlendMember admits needs its line
// here, or its callers fail to link.
#define TAVOLIN_IUBLEND(S, D)                                                                                          \
    template void IUBlend<S, D>(S const&, D&, Rect<int> const&, Rect<int> const&, TiledImage<MattePixel> const*);
TAVOLIN_IUBLEND(Image<ImagePixel>, Image<ImagePixel>)
TAVOLIN_IUBLEND(Image<ImagePixel>, TiledImage<ImagePixel>)
TAVOLIN_IUBLEND(TiledImage<ImagePixel>, TiledImage<ImagePixel>)
TAVOLIN_IUBLEND(TiledImage<ImagePixel16>, TiledImage<ImagePixel16>)
#undef TAVOLIN_IUBLEND

} // namespace Tavolin
