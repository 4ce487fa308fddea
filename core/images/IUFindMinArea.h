#pragma once
// Shrinks a rectangle to the covered pixels in it.

#include "core/images/ImagePixel.h"
#include "core/images/TiledImage.h"
#include "core/model/Rect.h"

namespace Tavolin {

// area (clipped to the image) becomes {smallest column, smallest row, largest
// - smallest column, largest - smallest row} of the pixels with non-zero
// alpha, so a single pixel gives width and height 0; with none, {999999,
// 999999, -999999, -999999}.
void IUFindMinArea(TiledImage<ImagePixel>& image, Rect<int>& area);

} // namespace Tavolin
