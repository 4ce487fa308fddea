/*
 * Clips two rectangles as one by working in source coordinates. ClipAxis intersects four intervals
 * along one axis, and IUClipRects runs it for x and y, then rebuilds both rectangles from the
 * result and the unchanged offset.
 */
#include "core/images/IUClipRects.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace Tavolin {

namespace {

// One axis: origin and extent of the clipped source side, in 64 bits so that
// no sum of two ints overflows.
bool ClipAxis(std::int64_t sa, std::int64_t sl, std::int64_t da, std::int64_t dl, std::int64_t sb, std::int64_t sbl,
              std::int64_t db, std::int64_t dbl, std::int64_t& first, std::int64_t& length)
{
    std::int64_t const offset = da - sa;
    // Subtracting the offset brings destination limits into source coordinates. With source area
    // -10 to 40 in bounds 0 to 100, and destination area 5 to 55 in bounds 0 to 30, the offset is
    // 15, low is 0 and high is 15.
    std::int64_t const low = std::max({sa, sb, db - offset});
    std::int64_t const high = std::min({sa + sl, sb + sbl, da + dl - offset, db + dbl - offset});
    first = low;
    length = high - low;
    // Both sides must stay addressable as ints.
    return length >= 1 && length <= INT_MAX && low >= INT_MIN && high <= INT_MAX && low + offset >= INT_MIN
        && high + offset <= INT_MAX;
}

} // namespace

void IUClipRects(Rect<int> const& sourceBounds, Rect<int> const& destinationBounds, Rect<int>& sourceArea,
                 Rect<int>& destinationArea)
{
    std::int64_t x = 0, w = 0, y = 0, h = 0;
    bool const okX = ClipAxis(sourceArea.x, sourceArea.width, destinationArea.x, destinationArea.width, sourceBounds.x,
                              sourceBounds.width, destinationBounds.x, destinationBounds.width, x, w);
    bool const okY = ClipAxis(sourceArea.y, sourceArea.height, destinationArea.y, destinationArea.height,
                              sourceBounds.y, sourceBounds.height, destinationBounds.y, destinationBounds.height, y, h);
    // One empty axis empties both rectangles, so callers never see a width without a height.
    if (!okX || !okY) {
        sourceArea = Rect<int>();
        destinationArea = Rect<int>();
        return;
    }
    // The offsets must be read before sourceArea is overwritten below.
    std::int64_t const ox = std::int64_t(destinationArea.x) - sourceArea.x;
    std::int64_t const oy = std::int64_t(destinationArea.y) - sourceArea.y;
    sourceArea = Rect<int>(int(x), int(y), int(w), int(h));
    destinationArea = Rect<int>(int(x + ox), int(y + oy), int(w), int(h));
}

} // namespace Tavolin
