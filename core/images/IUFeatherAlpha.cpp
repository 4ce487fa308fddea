/*
 * Fills the matte with a value fading out at the border, by clearing it, filling an inset
 * rectangle and blurring the result.
 */
#include "core/images/IUFeatherAlpha.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/images/IUBlur.h"
#include "core/images/IUFillAlpha.h"

namespace Tavolin {

void IUFeatherAlpha(TiledImage<MattePixel>& matte, Rect<int> const&, unsigned char value, double width)
{
    // Written as a negation so that a NaN width also takes this branch.
    if (!(width > 0.0)) {
        IUFillAlpha(matte, matte.Bounds(), value);
        return;
    }
    IUFillAlpha(matte, matte.Bounds(), 0);
    Point<int> const size = matte.Size();
    // An inset beyond half the matte leaves nothing to fill; held in 64 bits.
    auto const inset = static_cast<std::int64_t>(std::min(std::trunc(width), 1e10));
    // A 10-pixel side with width 3.7 has inset 3 and keeps 4 pixels.
    std::int64_t const w = std::int64_t(size.x) - 2 * inset;
    std::int64_t const h = std::int64_t(size.y) - 2 * inset;
    if (w > 0 && h > 0)
        IUFillAlpha(matte, Rect<int>(int(inset), int(inset), int(w), int(h)), value);
    IUBlur(matte, width);
}

} // namespace Tavolin
