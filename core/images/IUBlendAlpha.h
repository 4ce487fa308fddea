#pragma once
// Restricts an image's coverage to a matte: each alpha is scaled by the matte
// value at the paired position.

#include "core/images/ImagePixel.h"
#include "core/images/ImageReference.h"
#include "core/images/TiledImage.h"
#include "core/model/Rect.h"

namespace Tavolin {

// Areas are clipped as a pair. Matte 255 keeps the pixel, 0 clears its alpha,
// m between scales it to trunc(alpha * (m / 255.0)); colours are untouched.
// True when some matte value of the walk was 255.
template <class P>
bool IUBlendAlpha(TiledImage<P>& image, TiledImage<MattePixel> const& matte, Rect<int> const& imageArea,
                  Rect<int> const& matteArea);

// Either depth; an empty reference does nothing and gives false.
bool IUBlendAlpha(ImageReference<TiledImage>& image, TiledImage<MattePixel> const& matte, Rect<int> const& imageArea,
                  Rect<int> const& matteArea);

} // namespace Tavolin
