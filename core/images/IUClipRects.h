#pragma once
// Clips a pair of same-offset rectangles to their two images while keeping the
// pixel correspondence between them.

#include "core/model/Rect.h"

namespace Tavolin {

// The offset from sourceArea's origin to destinationArea's is kept. Both areas
// become the largest pair of equal rectangles inside their given areas and
// bounds, or both {0, 0, 0, 0} when nothing is left.
void IUClipRects(Rect<int> const& sourceBounds, Rect<int> const& destinationBounds, Rect<int>& sourceArea,
                 Rect<int>& destinationArea);

} // namespace Tavolin
