#pragma once
// Composites a rectangle of a source over a same-sized rectangle of a
// destination by the source's straight alpha.

#include <type_traits>

#include "core/images/Image.h"
#include "core/images/ImagePixel.h"
#include "core/images/ImageReference.h"
#include "core/images/TiledImage.h"
#include "core/model/Rect.h"

namespace Tavolin {

template <class Source, class Destination>
inline constexpr bool kIUBlendMember =
    (std::is_same_v<Source, Image<ImagePixel>> && std::is_same_v<Destination, Image<ImagePixel>>)
    || (std::is_same_v<Source, Image<ImagePixel>> && std::is_same_v<Destination, TiledImage<ImagePixel>>)
    || (std::is_same_v<Source, TiledImage<ImagePixel>> && std::is_same_v<Destination, TiledImage<ImagePixel>>)
    || (std::is_same_v<Source, TiledImage<ImagePixel16>> && std::is_same_v<Destination, TiledImage<ImagePixel16>>);

// Alpha 0 leaves the destination pixel, full alpha copies the source pixel;
// otherwise colour and alpha mix by the source alpha in integer arithmetic.
// Areas are clipped as a pair. Given a matte, nothing changes.
template <class Source, class Destination>
requires kIUBlendMember<Source, Destination>
void IUBlend(Source const& source, Destination& destination, Rect<int> const& sourceArea,
             Rect<int> const& destinationArea, TiledImage<MattePixel> const* matte);

// Both 8-bit or both 16-bit; mixed depths and empty references do nothing.
void IUBlend(ImageReference<TiledImage> const& source, ImageReference<TiledImage>& destination,
             Rect<int> const& sourceArea, Rect<int> const& destinationArea, TiledImage<MattePixel> const* matte);

} // namespace Tavolin
