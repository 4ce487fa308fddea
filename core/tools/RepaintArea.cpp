#include "core/tools/RepaintArea.h"

#include <algorithm>

namespace Tavolin {

std::optional<Rect<double>> BoundsOf(std::list<Point<double>> const& points)
{
    if (points.empty())
        return std::nullopt;
    double left = points.front().x;
    double right = left;
    double top = points.front().y;
    double bottom = top;
    for (Point<double> const& p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return Rect<double>(left, top, right - left, bottom - top);
}

Rect<double> BoundsOf(Box<double> const& box)
{
    return *BoundsOf(std::list<Point<double>>{box.c0, box.c1, box.c2, box.c3});
}

std::optional<Rect<double>> Unite(std::optional<Rect<double>> const& a, std::optional<Rect<double>> const& b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    double const left = std::min(a->x, b->x);
    double const top = std::min(a->y, b->y);
    double const right = std::max(a->Right(), b->Right());
    double const bottom = std::max(a->Bottom(), b->Bottom());
    return Rect<double>(left, top, right - left, bottom - top);
}

Rect<double> Grow(Rect<double> const& rect, double inset)
{
    return Rect<double>(rect.x - inset, rect.y - inset, rect.width + 2 * inset, rect.height + 2 * inset);
}

} // namespace Tavolin
