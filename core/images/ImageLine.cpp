/*
 * Draws a line by stepping along its longer axis and stamping a square pen at each position. The
 * reference overload picks the depth, the template converts the colour once, and Stamp stores it
 * through Set, so overlapping stamps simply write the same value again.
 */
#include "core/images/ImageLine.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace Tavolin {

namespace {

template <class P>
void Stamp(TiledImage<P>& image, P const& pixel, std::int64_t x, std::int64_t y, std::int64_t lo, std::int64_t hw)
{
    // Only the part of the pen over the image is visited.
    std::int64_t const x0 = std::max<std::int64_t>(x - lo, 0);
    std::int64_t const x1 = std::min<std::int64_t>(x + hw - 1, image.Size().x - 1);
    std::int64_t const y0 = std::max<std::int64_t>(y - lo, 0);
    std::int64_t const y1 = std::min<std::int64_t>(y + hw - 1, image.Size().y - 1);
    for (std::int64_t py = y0; py <= y1; ++py)
        for (std::int64_t px = x0; px <= x1; ++px)
            image.Set(pixel, int(px), int(py));
}

} // namespace

template <class P>
void ImageLine(Point<int> const& from, Point<int> const& to, TiledImage<P>& image, ImagePixel const& colour, int width)
{
    if (width < 1)
        return;
    P const pixel = ConvertPixel<P>(colour);
    double const half = width * 0.5;
    // Width 3 gives hw 2 and lo 1, covering x - 1 to x + 1; width 4 gives 2 and 2, covering x - 2
    // to x + 1.
    std::int64_t const hw = static_cast<std::int64_t>(half > 0 ? half + 0.5 : half - 0.5);
    std::int64_t const lo = width - hw;
    std::int64_t x = from.x, y = from.y;
    Stamp(image, pixel, x, y, lo, hw);
    // 64 bits, because the difference of two ints can overflow an int.
    std::int64_t const dx = std::int64_t(to.x) - from.x, dy = std::int64_t(to.y) - from.y;
    std::int64_t const sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    std::int64_t const ax = std::llabs(dx), ay = std::llabs(dy);
    if (2 * ay < 2 * ax) {
        // From (0, 0) to (4, 2) the error starts at 0, so y rises at x = 1 and x = 3 and the walk
        // ends on (4, 2).
        std::int64_t error = 2 * ay - ax;
        while (x != to.x) {
            x += sx;
            if (error >= 0) {
                y += sy;
                error -= 2 * ax;
            }
            error += 2 * ay;
            Stamp(image, pixel, x, y, lo, hw);
        }
    } else {
        // Exact diagonals come here too, as does a single point, whose loop ends at once after the
        // first stamp.
        std::int64_t error = 2 * ax - ay;
        while (y != to.y) {
            y += sy;
            if (error >= 0) {
                x += sx;
                error -= 2 * ay;
            }
            error += 2 * ax;
            Stamp(image, pixel, x, y, lo, hw);
        }
    }
    image.RemoveReference();
}

void ImageLine(Point<int> const& from, Point<int> const& to, ImageReference<TiledImage>& image,
               ImagePixel const& colour, int width)
{
    if (auto* i8 = image.Get8())
        ImageLine(from, to, *i8, colour, width);
    else if (auto* i16 = image.Get16())
        ImageLine(from, to, *i16, colour, width);
}

template void ImageLine<ImagePixel>(Point<int> const&, Point<int> const&, TiledImage<ImagePixel>&, ImagePixel const&,
                                    int);
template void ImageLine<ImagePixel16>(Point<int> const&, Point<int> const&, TiledImage<ImagePixel16>&,
                                      ImagePixel const&, int);

} // namespace Tavolin
