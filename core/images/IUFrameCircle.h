#pragma once
// Draws the outline of a circle into a float pixel map.

#include "core/images/PixelMap.h"
#include "core/model/Point.h"

namespace Tavolin {

// centre is {column, row}; value is stored as a float. The four axis points,
// then the eighth-arc points mirrored eight ways, then the diagonal points when
// the arc ends on the diagonal. Points outside the map are skipped.
void IUFrameCircle(PixelMap<float>& map, Point<int> const& centre, int radius, unsigned char value);

} // namespace Tavolin
