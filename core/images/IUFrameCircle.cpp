/*
 * Plots a circle outline by computing one eighth of the arc and mirroring it, with a bounds test
 * on each point.
 */
#include "core/images/IUFrameCircle.h"

#include <cmath>
#include <cstdint>

namespace Tavolin {

namespace {

// Integer part of sqrt(r^2 - k^2) + 0.5, formed in 64 bits and double.
std::int64_t ArcColumn(std::int64_t r, std::int64_t k)
{
    return static_cast<std::int64_t>(std::sqrt(static_cast<double>(r * r - k * k)) + 0.5);
}

} // namespace

void IUFrameCircle(PixelMap<float>& map, Point<int> const& centre, int radius, unsigned char value)
{
    float const v = value;
    std::int64_t const cx = centre.x, cy = centre.y;
    auto set = [&](std::int64_t row, std::int64_t column) {
        if (row >= 0 && row < map.Height() && column >= 0 && column < map.Width())
            map[int(row)][int(column)] = v;
    };
    // Widened so that r * r and the centre offsets cannot overflow.
    std::int64_t const r = radius;
    set(cy, cx + r);
    set(cy, cx - r);
    set(cy + r, cx);
    set(cy - r, cx);
    // Radius 0 is the single centre point, already set above.
    if (r < 1)
        return;
    std::int64_t k = 1;
    std::int64_t j = ArcColumn(r, 1);
    // k stays at most r, so the root's argument is never negative. Radius 3 plots (1, 3), then
    // stops at k = j = 2.
    while (k < j) {
        set(cy + j, cx + k);
        set(cy + j, cx - k);
        set(cy - j, cx + k);
        set(cy - j, cx - k);
        set(cy + k, cx + j);
        set(cy + k, cx - j);
        set(cy - k, cx + j);
        set(cy - k, cx - j);
        ++k;
        j = ArcColumn(r, k);
    }
    // On the diagonal the eight mirror images collapse to four; radius 3 sets (2, 2) here.
    if (k == j) {
        set(cy + j, cx + j);
        set(cy + j, cx - j);
        set(cy - j, cx + j);
        set(cy - j, cx - j);
    }
}

} // namespace Tavolin
