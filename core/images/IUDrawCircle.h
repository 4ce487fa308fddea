#pragma once
// Draws the soft round brush tip into a tiled matte: a filled disc of a value,
// drawn at four times the resolution when the matte is narrower than 100
// pixels, softened at its rim by a Gaussian of the feather width.

#include "core/images/ImagePixel.h"
#include "core/images/TiledImage.h"

namespace Tavolin {

// The disc is centred in the matte's largest odd-sized part; parts of the disc
// that do not fit are left out. The matte is written only at the end (absent
// tiles stay absent), so an allocation failure (bad_alloc_image) leaves it
// unchanged.
void IUDrawCircle(TiledImage<MattePixel>& matte, int radius, unsigned char value, int feather);

} // namespace Tavolin
