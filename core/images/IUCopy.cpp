/*
 * Copies a rectangle of pixels between flat or tiled images under a mode that selects which
 * channels move and which pixels count. The reference form resolves both depths and calls the
 * template, which rejects unknown modes and clips the two areas together. Each stretch of pixels
 * that results goes to CopyRun, where the mode is decided once per run and not once per pixel.
 * Null destination runs are skipped, and null source runs are replaced by default pixels.
 */
#include "core/images/IUCopy.h"

#include <algorithm>

#include "core/images/ImageRuns.h"

namespace Tavolin {

namespace {

template <class SP, class DP>
void CopyRun(SP const* s, DP* d, int n, int mode)
{
    constexpr auto kOpaque = PixelTraits<DP>::kMax;
    // Mattes are split off at compile time, because a matte pixel is a bare value without the .a
    // member the other branch uses.
    if constexpr (std::is_same_v<DP, MattePixel>) {
        switch (mode) {
        case kCopyAll:
        case kCopyAlpha:
            std::copy_n(s, n, d);
            break;
        case kCopyOpaque:
            std::fill_n(d, n, MattePixel(kOpaque));
            break;
        // Source values 0, 7 over destination values 5, 5 give 5 and kMax here, whereas
        // kCopyMasked gives 5 and 7.
        case kCopyMaskedOpaque:
            for (int i = 0; i < n; ++i)
                d[i] = s[i] != 0 ? MattePixel(kOpaque) : d[i];
            break;
        case kCopyMasked:
            for (int i = 0; i < n; ++i)
                d[i] = s[i] != 0 ? s[i] : d[i];
            break;
        default: // colour only has no channel to copy on a matte
            break;
        }
    } else {
        using C = typename PixelTraits<DP>::Channel;
        switch (mode) {
        case kCopyAll:
            for (int i = 0; i < n; ++i)
                d[i] = ConvertPixel<DP>(s[i]);
            break;
        case kCopyColor:
            for (int i = 0; i < n; ++i) {
                // ConvertPixel replaces the whole pixel, so the destination's alpha has to be
                // saved before and put back after.
                C const a = d[i].a;
                d[i] = ConvertPixel<DP>(s[i]);
                d[i].a = a;
            }
            break;
        // The whole pixel is converted to get an alpha already scaled to the destination's depth.
        case kCopyAlpha:
            for (int i = 0; i < n; ++i)
                d[i].a = ConvertPixel<DP>(s[i]).a;
            break;
        case kCopyOpaque:
            for (int i = 0; i < n; ++i) {
                d[i] = ConvertPixel<DP>(s[i]);
                d[i].a = C(kOpaque);
            }
            break;
        // The test reads the unconverted source alpha, so a 16-bit alpha that narrows to 0 still
        // counts as covered.
        case kCopyMaskedOpaque:
            for (int i = 0; i < n; ++i)
                if (s[i].a != 0) {
                    d[i] = ConvertPixel<DP>(s[i]);
                    d[i].a = C(kOpaque);
                }
            break;
        case kCopyMasked:
            for (int i = 0; i < n; ++i)
                if (s[i].a != 0)
                    d[i] = ConvertPixel<DP>(s[i]);
            break;
        default:
            break;
        }
    }
}

} // namespace

template <class Source, class Destination>
requires kIUCopyMember<Source, Destination>
void IUCopy(Source const& source, Destination& destination, Rect<int> const& sourceArea,
            Rect<int> const& destinationArea, int mode)
{
    using SP = typename Source::PixelType;
    using DP = typename Destination::PixelType;
    // Rejected before any run is visited, and the range test relies on the mode numbers staying
    // contiguous from kCopyAll to kCopyMasked.
    if (mode < kCopyAll || mode > kCopyMasked)
        return;
    runs::ForEachClippedPair(source, sourceArea, destination, destinationArea, [mode](SP const* s, DP* d, int n) {
        if (d)
            CopyRun(s ? s : runs::DefaultRun<SP>(), d, n, mode);
    });
}

void IUCopy(ImageReference<TiledImage> const& source, ImageReference<TiledImage>& destination,
            Rect<int> const& sourceArea, Rect<int> const& destinationArea, int mode)
{
    runs::WithPictures(source, destination,
                       [&](auto const& s, auto& d) { IUCopy(s, d, sourceArea, destinationArea, mode); });
}

// The template body is visible only here, so a pair added to kIUCopyMember also needs a line
// below, or its callers will not link.
#define TAVOLIN_IUCOPY(S, D) template void IUCopy<S, D>(S const&, D&, Rect<int> const&, Rect<int> const&, int);
TAVOLIN_IUCOPY(Image<ImagePixel>, Image<ImagePixel>)
TAVOLIN_IUCOPY(Image<MattePixel>, Image<MattePixel>)
TAVOLIN_IUCOPY(TiledImage<ImagePixel>, Image<ImagePixel>)
TAVOLIN_IUCOPY(TiledImage<MattePixel>, Image<MattePixel>)
TAVOLIN_IUCOPY(Image<ImagePixel>, TiledImage<ImagePixel>)
TAVOLIN_IUCOPY(Image<MattePixel>, TiledImage<MattePixel>)
TAVOLIN_IUCOPY(TiledImage<MattePixel>, TiledImage<MattePixel>)
TAVOLIN_IUCOPY(TiledImage<ImagePixel>, TiledImage<ImagePixel>)
TAVOLIN_IUCOPY(Image<ImagePixel16>, Image<ImagePixel16>)
TAVOLIN_IUCOPY(Image<ImagePixel16>, TiledImage<ImagePixel16>)
TAVOLIN_IUCOPY(Image<ImagePixel>, TiledImage<ImagePixel16>)
TAVOLIN_IUCOPY(TiledImage<ImagePixel16>, Image<ImagePixel16>)
TAVOLIN_IUCOPY(TiledImage<ImagePixel16>, Image<ImagePixel>)
TAVOLIN_IUCOPY(Image<ImagePixel16>, Image<ImagePixel>)
TAVOLIN_IUCOPY(TiledImage<ImagePixel>, TiledImage<ImagePixel16>)
TAVOLIN_IUCOPY(TiledImage<ImagePixel16>, TiledImage<ImagePixel>)
TAVOLIN_IUCOPY(TiledImage<ImagePixel16>, TiledImage<ImagePixel16>)
#undef TAVOLIN_IUCOPY

} // namespace Tavolin
