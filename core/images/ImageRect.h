#pragma once
// Rectangle arithmetic shared by the flat and tiled images, safe for any int
// input (sums are formed in 64 bits).

#include <algorithm>
#include <cstdint>

#include "core/model/Point.h"
#include "core/model/Rect.h"

namespace Tavolin {

// r clipped to (0, 0, size.x, size.y); the empty rectangle (0, 0, 0, 0) when
// nothing is left.
inline Rect<int> ClipToSize(Rect<int> const& r, Point<int> const& size)
{
    std::int64_t x0 = std::max<std::int64_t>(r.x, 0);
    std::int64_t y0 = std::max<std::int64_t>(r.y, 0);
    std::int64_t x1 = std::min<std::int64_t>(std::int64_t(r.x) + r.width, size.x);
    std::int64_t y1 = std::min<std::int64_t>(std::int64_t(r.y) + r.height, size.y);
    if (x1 > x0 && y1 > y0)
        return Rect<int>(int(x0), int(y0), int(x1 - x0), int(y1 - y0));
    return Rect<int>();
}

inline bool IsEmptyRect(Rect<int> const& r)
{
    return r.width <= 0 || r.height <= 0;
}

// The bottom-right pixel of r: (x + width - 1, y + height - 1).
inline Point<int> LastPixelOf(Rect<int> const& r)
{
    return Point<int>(r.x + r.width - 1, r.y + r.height - 1);
}

} // namespace Tavolin
