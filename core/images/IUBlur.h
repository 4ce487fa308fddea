#pragma once
// Softens a tiled matte with a Gaussian of the given half-width at half height.

#include "core/images/ImagePixel.h"
#include "core/images/TiledImage.h"

namespace Tavolin {

// The matte is blurred through a float copy of itself (absent tiles read 0 and
// stay absent); values are truncated back to bytes. bad_alloc_image when the
// copy cannot be had, the matte then unchanged.
void IUBlur(TiledImage<MattePixel>& matte, double radius);

} // namespace Tavolin
