#pragma once
// Fills a whole matte with a value that fades to 0 towards its border.

#include "core/images/ImagePixel.h"
#include "core/images/TiledImage.h"
#include "core/model/Rect.h"

namespace Tavolin {

// Width 0: the value everywhere. Otherwise the value inset by trunc(width)
// pixels from every edge, then blurred with width (IUBlur). area is not
// consulted: the whole matte is always filled. A width that is negative or not
// a number counts as 0.
void IUFeatherAlpha(TiledImage<MattePixel>& matte, Rect<int> const& area, unsigned char value, double width);

} // namespace Tavolin
