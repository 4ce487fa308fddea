#pragma once
// Pixel-for-pixel copy of a rectangle into a same-sized rectangle of another
// image under one of six modes, converting between 8-bit and 16-bit pixels.

#include <type_traits>

#include "core/images/Image.h"
#include "core/images/ImagePixel.h"
#include "core/images/ImageReference.h"
#include "core/images/TiledImage.h"
#include "core/model/Rect.h"

namespace Tavolin {

// Modes: 0 whole pixel; 1 colour only; 2 alpha only; 3 whole pixel made
// opaque; 4 as 3 where the source alpha is not 0; 5 as 0 where the source
// alpha is not 0; any other value copies nothing. A matte's byte is colour and
// alpha at once.
enum { kCopyAll = 0, kCopyColor = 1, kCopyAlpha = 2, kCopyOpaque = 3, kCopyMaskedOpaque = 4, kCopyMasked = 5 };

// The image pairs that IUCopy serves.
template <class Source, class Destination>
inline constexpr bool kIUCopyMember =
    // flat to flat
    (std::is_same_v<Source, Image<ImagePixel>>&& std::is_same_v<Destination, Image<ImagePixel>>)
    || (std::is_same_v<Source, Image<MattePixel>> && std::is_same_v<Destination, Image<MattePixel>>)
    || (std::is_same_v<Source, Image<ImagePixel16>> && std::is_same_v<Destination, Image<ImagePixel16>>)
    || (std::is_same_v<Source, Image<ImagePixel16>> && std::is_same_v<Destination, Image<ImagePixel>>)
    // tiled to flat
    || (std::is_same_v<Source, TiledImage<ImagePixel>> && std::is_same_v<Destination, Image<ImagePixel>>)
    || (std::is_same_v<Source, TiledImage<MattePixel>> && std::is_same_v<Destination, Image<MattePixel>>)
    || (std::is_same_v<Source, TiledImage<ImagePixel16>> && std::is_same_v<Destination, Image<ImagePixel16>>)
    || (std::is_same_v<Source, TiledImage<ImagePixel16>> && std::is_same_v<Destination, Image<ImagePixel>>)
    // flat to tiled
    || (std::is_same_v<Source, Image<ImagePixel>> && std::is_same_v<Destination, TiledImage<ImagePixel>>)
    || (std::is_same_v<Source, Image<MattePixel>> && std::is_same_v<Destination, TiledImage<MattePixel>>)
    || (std::is_same_v<Source, Image<ImagePixel16>> && std::is_same_v<Destination, TiledImage<ImagePixel16>>)
    || (std::is_same_v<Source, Image<ImagePixel>> && std::is_same_v<Destination, TiledImage<ImagePixel16>>)
    // tiled to tiled
    || (std::is_same_v<Source, TiledImage<MattePixel>> && std::is_same_v<Destination, TiledImage<MattePixel>>)
    || (std::is_same_v<Source, TiledImage<ImagePixel>> && std::is_same_v<Destination, TiledImage<ImagePixel>>)
    || (std::is_same_v<Source, TiledImage<ImagePixel>> && std::is_same_v<Destination, TiledImage<ImagePixel16>>)
    || (std::is_same_v<Source, TiledImage<ImagePixel16>> && std::is_same_v<Destination, TiledImage<ImagePixel>>)
    || (std::is_same_v<Source, TiledImage<ImagePixel16>> && std::is_same_v<Destination, TiledImage<ImagePixel16>>);

// Both areas are clipped as a pair (IUClipRects) against the two images. An
// absent source tile reads as the default pixel; pixels falling into absent
// destination tiles are dropped.
template <class Source, class Destination>
requires kIUCopyMember<Source, Destination>
void IUCopy(Source const& source, Destination& destination, Rect<int> const& sourceArea,
            Rect<int> const& destinationArea, int mode);

// Picks the member for the two depths; an empty reference on either side does nothing.
void IUCopy(ImageReference<TiledImage> const& source, ImageReference<TiledImage>& destination,
            Rect<int> const& sourceArea, Rect<int> const& destinationArea, int mode);

} // namespace Tavolin
