#pragma once
// A straight line of a colour with a square pen, for rendering measurements
// and grids into the document image.

#include "core/images/ImagePixel.h"
#include "core/images/ImageReference.h"
#include "core/images/TiledImage.h"
#include "core/model/Point.h"

namespace Tavolin {

// Bresenham from from to to, both ends included, every pixel stamped once with
// a width x width pen that covers x - lo .. x + hw - 1 (hw = width / 2 rounded
// half away from zero, lo = width - hw). Pen pixels take all four channels of
// the colour (widened for 16 bits); pixels outside the image or in absent
// tiles are dropped. A width below 1 draws nothing.
template <class P>
void ImageLine(Point<int> const& from, Point<int> const& to, TiledImage<P>& image, ImagePixel const& colour, int width);

// Either depth; an empty reference does nothing.
void ImageLine(Point<int> const& from, Point<int> const& to, ImageReference<TiledImage>& image,
               ImagePixel const& colour, int width);

} // namespace Tavolin
