#pragma once
// Sets the one-pixel frame of a rectangle of a tiled matte to a value.

#include "core/images/ImagePixel.h"
#include "core/images/TiledImage.h"
#include "core/model/Rect.h"

namespace Tavolin {

// Top and bottom rows, left and right columns of area, clipped to the matte.
// An empty area has no frame and changes nothing.
void IUFrameAlpha(TiledImage<MattePixel>& matte, Rect<int> const& area, unsigned char value);

} // namespace Tavolin
