/*
 * Overwrites the alpha of every present pixel in a rectangle, clipped to the image, through one
 * template that serves flat and tiled images of all three pixel types. The reference form passes
 * the picture's full bounds to it.
 */
#include "core/images/IUFillAlpha.h"

#include "core/images/ImageRuns.h"

namespace Tavolin {

template <class ImageT>
requires kIUFillAlphaMember<ImageT>
void IUFillAlpha(ImageT& image, Rect<int> const& area, unsigned char value)
{
    using P = typename ImageT::PixelType;
    // Brought to the pixel's depth once, before the walk; mattes and 8-bit pixels take the value
    // as it is.
    auto const alpha = std::is_same_v<P, ImagePixel16> ? Widen8To16(value) : value;
    runs::ForEachRun(image, ClipToSize(area, image.Size()), [alpha](int, int, P* p, int n) {
        if (p)
            for (int i = 0; i < n; ++i)
                PixelTraits<P>::SetAlpha(p[i], alpha);
    });
}

void IUFillAlpha(ImageReference<Image>& image, unsigned char value)
{
    if (auto* i8 = image.Get8())
        IUFillAlpha(*i8, image.Bounds(), value);
    else if (auto* i16 = image.Get16())
        IUFillAlpha(*i16, image.Bounds(), value);
}

// These instantiations match kIUFillAlphaMember one for one; a type admitted there without a line
// here would compile but not link.
template void IUFillAlpha<Image<MattePixel>>(Image<MattePixel>&, Rect<int> const&, unsigned char);
template void IUFillAlpha<Image<ImagePixel>>(Image<ImagePixel>&, Rect<int> const&, unsigned char);
template void IUFillAlpha<Image<ImagePixel16>>(Image<ImagePixel16>&, Rect<int> const&, unsigned char);
template void IUFillAlpha<TiledImage<ImagePixel>>(TiledImage<ImagePixel>&, Rect<int> const&, unsigned char);
template void IUFillAlpha<TiledImage<ImagePixel16>>(TiledImage<ImagePixel16>&, Rect<int> const&, unsigned char);
template void IUFillAlpha<TiledImage<MattePixel>>(TiledImage<MattePixel>&, Rect<int> const&, unsigned char);

} // namespace Tavolin
