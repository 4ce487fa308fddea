#pragma once
// Gives every covered pixel of a rectangle one colour and keeps its coverage.

#include "core/images/ImagePixel.h"
#include "core/images/ImageReference.h"
#include "core/images/TiledImage.h"
#include "core/model/Rect.h"

namespace Tavolin {

// Pixels with alpha 0 (absent tiles among them) keep their colour; 16-bit
// images receive the colour widened. area is clipped to the image.
template <class P>
void IUColorArea(ImagePixel const& colour, TiledImage<P>& image, Rect<int> const& area);

// Either depth; an empty reference does nothing.
void IUColorArea(ImagePixel const& colour, ImageReference<TiledImage>& image, Rect<int> const& area);

} // namespace Tavolin
