#pragma once
// Polygons are ordered lists of points, closed implicitly (the last point joins
// the first, which is not repeated). These cut selection outlines at plane and
// image edges and recognise outlines that are plain rectangles.
#include "core/model/Box.h"
#include "core/model/Point.h"
#include "core/model/Rect.h"

#include <list>

namespace Tavolin {

// Non-zero winding rule; on an axis-aligned rectangle the right and bottom edges
// count as inside, the left and top edges as outside.
template <typename T>
bool Contains(Point<T> const& p, std::list<Point<T>> const& polygon);

// Appends p unless the last point lies within 2^-23 of it in both coordinates.
void AddToPoly(std::list<Point<double>>& polygon, Point<double> p);

// The part of polygon inside r (r.x .. r.x + width, r.y .. r.y + height).
std::list<Point<double>> ClipPolyToRect(Rect<double> const& r, std::list<Point<double>> const& polygon);

// The polygon reduced to its four corners in box order, or the all-zero box when
// it does not reduce to exactly four points.
Box<double> ConvertPolyToBox(std::list<Point<double>> polygon);

// True when the polygon, rounded to integers, traces exactly the rectangle r.
bool PolyEqualsRect(Rect<int> const& r, std::list<Point<double>> const& polygon);

} // namespace Tavolin
