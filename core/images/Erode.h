#pragma once
// Erosion of a byte map: measures how many 4-connected rings deep the non-zero
// region of a mask is.

#include "core/images/PixelMap.h"

namespace Tavolin {

// Binarises the map (outermost rows and columns 0, other samples 255 or 0) and
// peels it ring by ring, marking each ring with its pass's level. Returns the
// number of passes up to and including the first that marks nothing.
int erode(PixelMap<unsigned char>& map);

// One pass at level: every untouched sample (255) off the border with a
// 4-neighbour below level becomes level. Returns how many changed; 0 for maps
// of fewer than 3 rows or columns.
int erodeOne(PixelMap<unsigned char>& map, unsigned char level);

} // namespace Tavolin
