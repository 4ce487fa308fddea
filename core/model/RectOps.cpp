/*
 * Works in edges and stores sizes: the bounding, union and intersection functions find the edges
 * first and subtract to get width and height. Geometry on doubles stays unrounded; the steps to
 * int go through RoundToInt or Scaled, which saturate at the ends of the range and turn NaN into
 * 0.
 */
#include "core/model/RectOps.h"

#include "core/model/Rounding.h"

#include <algorithm>
#include <cstdint>
#include <limits>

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
    double const left = std::min({box.c0.x, box.c1.x, box.c2.x, box.c3.x});
    double const right = std::max({box.c0.x, box.c1.x, box.c2.x, box.c3.x});
    double const top = std::min({box.c0.y, box.c1.y, box.c2.y, box.c3.y});
    double const bottom = std::max({box.c0.y, box.c1.y, box.c2.y, box.c3.y});
    return Rect<double>(left, top, right - left, bottom - top);
}

Rect<double> Union(Rect<double> const& a, Rect<double> const& b)
{
    double const left = std::min(a.x, b.x);
    double const top = std::min(a.y, b.y);
    return Rect<double>(left, top, std::max(a.Right(), b.Right()) - left, std::max(a.Bottom(), b.Bottom()) - top);
}

// When neither has area the result is b as it stands, its position included.
Rect<double> UnionIgnoringEmpty(Rect<double> const& a, Rect<double> const& b)
{
    if (!HasArea(a)) {
        return b;
    }
    if (!HasArea(b)) {
        return a;
    }
    return Union(a, b);
}

bool Overlap(Rect<double> const& a, Rect<double> const& b)
{
    double const width = std::min(a.Right(), b.Right()) - std::max(a.x, b.x);
    double const height = std::min(a.Bottom(), b.Bottom()) - std::max(a.y, b.y);
    return width > 0 && height > 0;
}

// A negative inset shrinks and is not clamped: width 4 with inset -3 gives -2.
Rect<double> Grow(Rect<double> const& rect, double inset)
{
    return Rect<double>(rect.x - inset, rect.y - inset, rect.width + 2 * inset, rect.height + 2 * inset);
}

// Width is rounded by itself, not from the right edge: x 0.4 and width 0.4 give 0 and 0, though
// the right edge 0.8 alone would round to 1.
Rect<int> Rounded(Rect<double> const& r)
{
    return Rect<int>(RoundToInt(r.x), RoundToInt(r.y), RoundToInt(r.width), RoundToInt(r.height));
}

Point<int> Rounded(Point<double> const& p)
{
    return Point<int>(RoundToInt(p.x), RoundToInt(p.y));
}

Box<int> Rounded(Box<double> const& b)
{
    return Box<int>(Rounded(b.c0), Rounded(b.c1), Rounded(b.c2), Rounded(b.c3));
}

Rect<int> Intersection(Rect<int> const& a, Rect<int> const& b)
{
    std::int64_t const x0 = std::max<std::int64_t>(a.x, b.x);
    std::int64_t const y0 = std::max<std::int64_t>(a.y, b.y);
    std::int64_t const x1 = std::min<std::int64_t>(std::int64_t(a.x) + a.width, std::int64_t(b.x) + b.width);
    std::int64_t const y1 = std::min<std::int64_t>(std::int64_t(a.y) + a.height, std::int64_t(b.y) + b.height);
    // Also catches rectangles of zero or negative size. Past this test the size is at most the
    // smaller input size and the corner comes from an input, so the casts to int lose nothing.
    if (x1 - x0 < 1 || y1 - y0 < 1) {
        return Rect<int>(0, 0, 0, 0);
    }
    return Rect<int>(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
}

namespace {

int Scaled(int v, float factor)
{
    float const p = static_cast<float>(v) * factor;
    // Written negated so that NaN lands here too and is told apart by p != p.
    if (!(p > static_cast<float>(std::numeric_limits<int>::min()))) {
        return p != p ? 0 : std::numeric_limits<int>::min();
    }
    // As a float the int maximum becomes 2147483648, so this stops every larger value the cast
    // could not hold.
    if (!(p < static_cast<float>(std::numeric_limits<int>::max()))) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(p);
}

} // namespace

Rect<int> Scaled(Rect<int> const& r, float factor)
{
    return Rect<int>(Scaled(r.x, factor), Scaled(r.y, factor), Scaled(r.width, factor), Scaled(r.height, factor));
}

} // namespace Tavolin
