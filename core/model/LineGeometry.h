#pragma once
// Line helpers shared by the plane model: perpendiculars, re-cutting a line
// between two others, line crossings and the turning sense of three points.
// Image y grows downward, so "clockwise" is clockwise on screen.
#include "core/model/Line.h"
#include "core/model/Point.h"

namespace Tavolin {

// Two lines count as parallel when the cross product of their unnormalised
// directions lies strictly inside (-kParallelTolerance, kParallelTolerance).
inline constexpr double kParallelTolerance = 0.0001;

// Same start; the end turned by -90 degrees (counter-clockwise on screen) about it.
template <typename T>
Line<T> ConstructPerpendicular(Line<T> const& l);

// Moves l's start onto the line through a and its end onto the line through b.
// False, with l untouched, when l is parallel to a or to b.
template <typename T>
bool ClipLine(Line<T>& l, Line<T> const& a, Line<T> const& b);

// True when a, b, c turn clockwise on screen; collinear points give false.
template <typename T>
bool Clockwise(Point<T> const& a, Point<T> const& b, Point<T> const& c);
template <>
bool Clockwise<double>(Point<double> const& a, Point<double> const& b, Point<double> const& c);
template <>
bool Clockwise<int>(Point<int> const& a, Point<int> const& b, Point<int> const& c);

// Crossing of the lines p + t*u and q + s*v (directions not normalised); false,
// with out untouched, when they count as parallel.
bool CrossLines(Point<double> const& p, Point<double> const& u, Point<double> const& q, Point<double> const& v,
                Point<double>& out);

// The same crossing, or fallback when the lines count as parallel.
Point<double> CrossingOr(Point<double> const& p, Point<double> const& u, Point<double> const& q, Point<double> const& v,
                         Point<double> const& fallback);

// Crossing of the infinite lines through a and b, or (0, 0) when parallel.
Point<double> CrossingOrOrigin(Line<double> const& a, Line<double> const& b);

// True when p and q lie strictly on opposite sides of the infinite line through l.
bool OppositeSides(Point<double> const& p, Point<double> const& q, Line<double> const& l);

// Euclidean length of b - a.
double PointDistance(Point<double> const& a, Point<double> const& b);

} // namespace Tavolin
