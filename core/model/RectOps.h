#pragma once
// Rectangle arithmetic shared by the deeds, the layers and the trackers: the
// bounding box of points or of a quad, union and overlap, the common part of
// two pixel rectangles, growing, and rounding of rectangles, points and quads.
#include "core/model/Box.h"
#include "core/model/Point.h"
#include "core/model/Rect.h"

#include <list>
#include <optional>

namespace Tavolin {

// True when both width and height are above zero (so never for NaN).
template <typename T>
constexpr bool HasArea(Rect<T> const& r)
{
    return r.width > 0 && r.height > 0;
}

// The bounding box of points; absent for none. A box of zero width or height
// (a point, an exactly horizontal or vertical segment) still counts.
std::optional<Rect<double>> BoundsOf(std::list<Point<double>> const& points);
Rect<double> BoundsOf(Box<double> const& box);

// The smallest rectangle holding both, whatever their sizes.
Rect<double> Union(Rect<double> const& a, Rect<double> const& b);
// The same, where a rectangle without area counts as nothing: an empty first
// gives the second, an empty second the first.
Rect<double> UnionIgnoringEmpty(Rect<double> const& a, Rect<double> const& b);
// True when the two share some area; touching edges do not.
bool Overlap(Rect<double> const& a, Rect<double> const& b);
// Grown by inset on every side.
Rect<double> Grow(Rect<double> const& rect, double inset);
// Half away from zero, each of x, y, width and height.
Rect<int> Rounded(Rect<double> const& r);
Point<int> Rounded(Point<double> const& p);
Box<int> Rounded(Box<double> const& b);
// The common part of two rectangles, worked out in 64 bits so that no edge
// overflows; {0, 0, 0, 0} when there is none.
Rect<int> Intersection(Rect<int> const& a, Rect<int> const& b);
// Each of x, y, width and height times factor in single precision, truncated
// toward zero; beyond the int range the nearest end, NaN 0.
Rect<int> Scaled(Rect<int> const& r, float factor);

} // namespace Tavolin
