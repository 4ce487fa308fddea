#pragma once
// Raises the destination's coverage to the source's and mixes the colour by the
// gain in coverage only, so that laying the same source twice over the same
// place changes nothing the second time.

#include <type_traits>

#include "core/images/Image.h"
#include "core/images/ImagePixel.h"
#include "core/images/ImageReference.h"
#include "core/images/TiledImage.h"
#include "core/model/Rect.h"

namespace Tavolin {

template <class Source, class Destination>
inline constexpr bool kIUCloneBlendMember =
    (std::is_same_v<Source, Image<ImagePixel>> && std::is_same_v<Destination, TiledImage<ImagePixel>>)
    || (std::is_same_v<Source, TiledImage<ImagePixel>> && std::is_same_v<Destination, TiledImage<ImagePixel>>)
    || (std::is_same_v<Source, TiledImage<ImagePixel16>> && std::is_same_v<Destination, TiledImage<ImagePixel16>>);

// A destination already covered at least as much as the source, or a source
// alpha of 0, is left; a fully opaque source is copied; otherwise the source
// weighs (sa - da) / (max - da) of the colour and the alpha becomes sa. Areas
// are clipped as a pair. Given a matte, nothing changes. The rows of a large
// area may be shared among the row pool's threads, which changes no pixel.
template <class Source, class Destination>
requires kIUCloneBlendMember<Source, Destination>
void IUCloneBlend(Source const& source, Destination& destination, Rect<int> const& sourceArea,
                  Rect<int> const& destinationArea, TiledImage<MattePixel> const* matte);

// Both 8-bit or both 16-bit; mixed depths and empty references do nothing.
void IUCloneBlend(ImageReference<TiledImage> const& source, ImageReference<TiledImage>& destination,
                  Rect<int> const& sourceArea, Rect<int> const& destinationArea, TiledImage<MattePixel> const* matte);

} // namespace Tavolin
