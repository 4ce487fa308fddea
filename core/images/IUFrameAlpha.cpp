/*
 * Draws a rectangle's frame as four one-pixel fills, leaving the clipping to IUFillAlpha.
 */
#include "core/images/IUFrameAlpha.h"

#include <climits>
#include <cstdint>

#include "core/images/IUFillAlpha.h"

namespace Tavolin {

void IUFrameAlpha(TiledImage<MattePixel>& matte, Rect<int> const& area, unsigned char value)
{
    if (area.width < 1 || area.height < 1)
        return;
    // Inclusive edges, so x 2 with width 5 ends at 6; summed in 64 bits because x plus width can
    // exceed an int.
    std::int64_t const right = std::int64_t(area.x) + area.width - 1;
    std::int64_t const bottom = std::int64_t(area.y) + area.height - 1;
    // Corners are written twice with the same value, which does no harm.
    IUFillAlpha(matte, Rect<int>(area.x, area.y, area.width, 1), value);
    IUFillAlpha(matte, Rect<int>(area.x, area.y, 1, area.height), value);
    // A last row or column beyond the int range lies outside every matte.
    if (bottom <= INT_MAX)
        IUFillAlpha(matte, Rect<int>(area.x, int(bottom), area.width, 1), value);
    if (right <= INT_MAX)
        IUFillAlpha(matte, Rect<int>(int(right), area.y, 1, area.height), value);
}

} // namespace Tavolin
