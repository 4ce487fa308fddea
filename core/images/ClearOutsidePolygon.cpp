/*
 * Sets alpha to 0 outside a polygon, one row of the area at a time. The x positions where the row
 * cuts the polygon's edges are collected and sorted, and each pair encloses a stretch that stays;
 * the gaps before, between and after the pairs go to ClearColumns, which clips them to the image.
 * The reference overload only picks the depth.
 */
#include "core/images/ClearOutsidePolygon.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/images/IUFillAlpha.h"

namespace Tavolin {

namespace {

// trunc toward zero, held inside a range where every later sum stays exact.
std::int64_t Truncate(double v)
{
    // NaN would pass through clamp, and converting it to an integer is undefined.
    if (!(v == v))
        return 0;
    return static_cast<std::int64_t>(std::clamp(std::trunc(v), -4294967296.0, 4294967296.0));
}

template <class ImageT>
void ClearColumns(ImageT& image, int y, std::int64_t first, std::int64_t last)
{
    first = std::max<std::int64_t>(first, 0);
    last = std::min<std::int64_t>(last, image.Size().x - 1);
    if (last >= first)
        IUFillAlpha(image, Rect<int>(int(first), y, int(last - first + 1), 1), 0);
}

} // namespace

template <class ImageT>
requires kClearOutsidePolygonMember<ImageT>
void ClearOutsidePolygon(ImageT& image, Rect<int> const& area, std::list<Point<double>> polygon)
{
    int const mid = static_cast<int>((std::int64_t(area.height) + 2 * std::int64_t(area.y)) / 2);
    // The strict tests below count no edge that merely ends on a row. With y 10 and height 5 the
    // middle is 12: a vertex at 10 moves to 9.999999 and one at 14 to 14.000001, so rows 10 and 14
    // are still crossed.
    for (auto& p : polygon)
        if (p.y == std::floor(p.y))
            p.y = p.y < mid ? p.y - 1e-6 : p.y + 1e-6;
    if (area.height < 1)
        return;
    std::vector<Point<double>> const vertices(polygon.begin(), polygon.end());
    std::vector<double> crossings;
    crossings.reserve(vertices.size());
    // Rows outside the image would clear nothing.
    std::int64_t const firstRow = std::max<std::int64_t>(area.y, 0);
    std::int64_t const endRow = std::min<std::int64_t>(std::int64_t(area.y) + area.height, image.Size().y);
    std::int64_t const left = area.x;
    std::int64_t const right = std::int64_t(area.x) + area.width - 1;
    for (std::int64_t row = firstRow; row < endRow; ++row) {
        double const Y = static_cast<double>(row);
        crossings.clear();
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            Point<double> const& p = vertices[i];
            Point<double> const& q = vertices[(i + 1) % vertices.size()];
            // Both tests fail for a horizontal edge, so the divisor is never 0.
            if ((p.y < Y && Y < q.y) || (q.y < Y && Y < p.y))
                crossings.push_back((q.x - p.x) * ((Y - p.y) / (q.y - p.y)) + p.x);
        }
        std::sort(crossings.begin(), crossings.end());
        int const y = static_cast<int>(row);
        std::int64_t start = left;
        // With columns 0 to 99 and crossings at 10.5 and 20.5, columns 0 to 8 are cleared here and
        // 21 to 99 after the loop, leaving 9 to 20.
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Spans are held to the area: crossings beyond it clear nothing outside.
            ClearColumns(image, y, std::max(start, left), std::min(Truncate(crossings[i]) - 2, right));
            start = Truncate(crossings[i + 1]) + 1;
        }
        ClearColumns(image, y, std::max(start, left), right);
    }
}

void ClearOutsidePolygon(ImageReference<TiledImage>& image, Rect<int> const& area, std::list<Point<double>> polygon)
{
    if (auto* i8 = image.Get8())
        ClearOutsidePolygon(*i8, area, std::move(polygon));
    else if (auto* i16 = image.Get16())
        ClearOutsidePolygon(*i16, area, std::move(polygon));
}

// The template body is visible only here, so each type that kClearOutsidePolygonMember admits
// needs its own instantiation.
template void ClearOutsidePolygon<TiledImage<MattePixel>>(TiledImage<MattePixel>&, Rect<int> const&,
                                                          std::list<Point<double>>);
template void ClearOutsidePolygon<TiledImage<ImagePixel>>(TiledImage<ImagePixel>&, Rect<int> const&,
                                                          std::list<Point<double>>);
template void ClearOutsidePolygon<TiledImage<ImagePixel16>>(TiledImage<ImagePixel16>&, Rect<int> const&,
                                                            std::list<Point<double>>);

} // namespace Tavolin
