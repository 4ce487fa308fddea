#pragma once
// Repaint rectangles around plane geometry. A bounding box of nothing is
// absent; a box of zero width or height (a point, an exactly horizontal or
// vertical segment) still counts, so that growing it by the inset repaints the
// segment.
#include "core/model/Box.h"
#include "core/model/Point.h"
#include "core/model/Rect.h"

#include <list>
#include <optional>

namespace Tavolin {

std::optional<Rect<double>> BoundsOf(std::list<Point<double>> const& points);
Rect<double> BoundsOf(Box<double> const& box);
// The smallest rectangle holding both; an absent one contributes nothing.
std::optional<Rect<double>> Unite(std::optional<Rect<double>> const& a, std::optional<Rect<double>> const& b);
// Grown by inset on every side.
Rect<double> Grow(Rect<double> const& rect, double inset);

} // namespace Tavolin
