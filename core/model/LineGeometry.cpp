/*
 * Solves line problems with cross products of unnormalised directions and one shared parallel
 * test. Crossings are found as a parameter along the first line, which may lie outside 0 .. 1
 * because lines are treated as infinite.
 */
#include "core/model/LineGeometry.h"

#include "core/model/CreateTransMatrix.h"

#include <cmath>
#include <cstdint>

namespace Tavolin {

namespace {

// The bound is absolute, so segment length counts: directions (0.01, 0) and (0, 0.005) give
// 0.00005 and pass as parallel.
bool IsParallel(double cross)
{
    return -kParallelTolerance < cross && cross < kParallelTolerance;
}

} // namespace

template <typename T>
Line<T> ConstructPerpendicular(Line<T> const& l)
{
    TransformMatrix const m = CreateTransMatrix::Translate(l.start.x, l.start.y, 1.0) * CreateTransMatrix::Rotate(-90)
        * CreateTransMatrix::Translate(-l.start.x, -l.start.y, 1.0);
    Line<T> out;
    Transform(l, out, m);
    return out;
}

template Line<double> ConstructPerpendicular<double>(Line<double> const&);

template <typename T>
bool ClipLine(Line<T>& l, Line<T> const& a, Line<T> const& b)
{
    Point<double> const s(l.start);
    Point<double> const d = Point<double>(l.end) - s;
    Point<double> const u = Point<double>(a.end) - Point<double>(a.start);
    Point<double> const v = Point<double>(b.end) - Point<double>(b.start);
    double const da = d.x * u.y - d.y * u.x;
    if (IsParallel(da)) {
        return false;
    }
    double const db = d.x * v.y - d.y * v.x;
    if (IsParallel(db)) {
        return false;
    }
    // Both parameters come from the old start and direction, so l may change only after both are
    // known. For l from (0, 0) to (1, 0), a on x = 2 and b on x = 5, they are 2 and 5, and l
    // becomes (2, 0) to (5, 0).
    double const ta = ((s.y - a.start.y) * u.x - u.y * (s.x - a.start.x)) / da;
    double const tb = ((s.y - b.start.y) * v.x - v.y * (s.x - b.start.x)) / db;
    l.start = Point<T>(s + d * ta);
    l.end = Point<T>(s + d * tb);
    return true;
}

template bool ClipLine<double>(Line<double>&, Line<double> const&, Line<double> const&);

template <>
bool Clockwise<double>(Point<double> const& a, Point<double> const& b, Point<double> const& c)
{
    // For a (0, 0), b (1, 0) and c (0, 1) this is 1, a clockwise turn with y downward.
    return (c.y - a.y) * (b.x - a.x) - (c.x - a.x) * (b.y - a.y) > 0;
}

// Integer points: the products are taken wide enough that no coordinates overflow.
template <>
bool Clockwise<int>(Point<int> const& a, Point<int> const& b, Point<int> const& c)
{
    using Wide = __int128;
    // A product of two int differences can approach 2 to the 64th, past the range of std::int64_t.
    Wide const lhs = Wide(std::int64_t(c.y) - a.y) * Wide(std::int64_t(b.x) - a.x);
    Wide const rhs = Wide(std::int64_t(c.x) - a.x) * Wide(std::int64_t(b.y) - a.y);
    return lhs > rhs;
}

bool CrossLines(Point<double> const& p, Point<double> const& u, Point<double> const& q, Point<double> const& v,
                Point<double>& out)
{
    double const den = u.x * v.y - u.y * v.x;
    if (IsParallel(den)) {
        return false;
    }
    double const t = ((p.y - q.y) * v.x - v.y * (p.x - q.x)) / den;
    out = p + u * t;
    return true;
}

Point<double> CrossingOr(Point<double> const& p, Point<double> const& u, Point<double> const& q, Point<double> const& v,
                         Point<double> const& fallback)
{
    // CrossLines leaves out alone when it fails, so the preset fallback survives.
    Point<double> out = fallback;
    CrossLines(p, u, q, v, out);
    return out;
}

Point<double> CrossingOrOrigin(Line<double> const& a, Line<double> const& b)
{
    return CrossingOr(a.start, a.end - a.start, b.start, b.end - b.start, Point<double>(0, 0));
}

bool OppositeSides(Point<double> const& p, Point<double> const& q, Line<double> const& l)
{
    Point<double> const d = l.end - l.start;
    auto side = [&](Point<double> const& r) { return d.x * (r.y - l.start.y) - d.y * (r.x - l.start.x); };
    // A point on the line has side 0, which makes the product 0 and the answer false.
    return side(p) * side(q) < 0;
}

double PointDistance(Point<double> const& a, Point<double> const& b)
{
    double const dx = b.x - a.x;
    double const dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace Tavolin
