/*
 * Tests, cuts and simplifies closed outlines. The edge walks join the last point to the first
 * themselves, so an outline needs no repeated end point. Clipping collects its result through
 * AddToPoly, while ConvertPolyToBox erases points from its own copy until four remain. The
 * rectangle checks round coordinates to integers, so small deviations from an edge do not matter
 * there.
 */
#include "core/model/PolygonGeometry.h"

#include "core/model/RectOps.h"
#include "core/model/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace Tavolin {

namespace {

constexpr double kSamePointTolerance = 1.1920928955078125e-07;
// Stands in for an exactly axis-parallel edge's zero extent.
constexpr double kTiny = 1e-30;

// Corners taken in outline order 0, 1, 3, 2.
Box<double> BoxFromOutline(std::list<Point<double>> const& four)
{
    // Reads four points unchecked; both calls test the size first.
    auto it = four.begin();
    Box<double> box;
    box.c0 = *it++;
    box.c1 = *it++;
    box.c3 = *it++;
    box.c2 = *it;
    return box;
}

} // namespace

// Sums signed crossings of the ray from p toward larger x. For the square 0..10, p = (10, 10)
// meets the right edge once and is inside; for p = (0, 0) every corner has y >= 0, so no edge
// changes side and the sum stays 0.
template <typename T>
bool Contains(Point<T> const& p, std::list<Point<T>> const& polygon)
{
    if (polygon.empty()) {
        return false;
    }
    int winding = 0;
    Point<double> const q(p);
    Point<double> prev(polygon.back());
    for (auto const& pt : polygon) {
        Point<double> const cur(pt);
        bool const prevAbove = prev.y >= q.y;
        if (prevAbove != (cur.y >= q.y)) {
            bool counts = false;
            if ((cur.x >= q.x) == (prev.x >= q.x)) {
                counts = prev.x >= q.x;
            } else {
                // The two ends lie on different sides of q.y here, so the divisor cannot be zero.
                counts = cur.x - (prev.x - cur.x) * (cur.y - q.y) / (prev.y - cur.y) >= q.x;
            }
            if (counts) {
                winding += prevAbove ? -1 : 1;
            }
        }
        prev = cur;
    }
    return winding != 0;
}

// The template body is visible only here, so a further coordinate type needs its own
// instantiation.
template bool Contains<double>(Point<double> const&, std::list<Point<double>> const&);

void AddToPoly(std::list<Point<double>>& polygon, Point<double> p)
{
    if (!polygon.empty()) {
        Point<double> const& last = polygon.back();
        if (std::fabs(last.x - p.x) <= kSamePointTolerance && std::fabs(last.y - p.y) <= kSamePointTolerance) {
            return;
        }
    }
    polygon.push_back(p);
}

// Treats each edge as p + t * (q - p) and finds the t at which it enters and leaves the x and y
// strips of r. With r at 0..10, the edge (-5, 5) to (5, 5) enters x at 0.5 and leaves at 1.5, so
// (0, 5) and then q are added.
std::list<Point<double>> ClipPolyToRect(Rect<double> const& r, std::list<Point<double>> const& polygon)
{
    std::list<Point<double>> out;
    double const xmin = r.x;
    double const xmax = r.x + r.width;
    double const ymin = r.y;
    double const ymax = r.y + r.height;
    for (auto it = polygon.begin(); it != polygon.end(); ++it) {
        Point<double> const p = *it;
        auto const nx = std::next(it);
        Point<double> const q = nx == polygon.end() ? polygon.front() : *nx;

        double dx = q.x - p.x;
        double dy = q.y - p.y;
        // A zero extent would divide by zero below. The sign is chosen so that a line exactly on
        // xmin or xmax still counts as inside the strip.
        if (dx == 0) {
            dx = p.x > xmin ? -kTiny : kTiny;
        }
        if (dy == 0) {
            dy = p.y > ymin ? -kTiny : kTiny;
        }
        double const xin = dx > 0 ? xmin : xmax;
        double const xout = dx > 0 ? xmax : xmin;
        double const yin = dy > 0 ? ymin : ymax;
        double const yout = dy > 0 ? ymax : ymin;

        double const tinx = (xin - p.x) / dx;
        double const tiny = (yin - p.y) / dy;
        double const tin1 = std::min(tinx, tiny);
        double const tin2 = std::max(tinx, tiny);
        if (tin1 > 1) {
            continue;
        }
        // The edge enters its first strip after p, so the result may turn at this corner. With r
        // at 0..10, an edge along x = -5 from y = -5 to 15 enters y at 0.25 and adds (0, 0).
        if (tin1 > 0) {
            AddToPoly(out, {xin, yin});
        }
        if (tin2 > 1) {
            continue;
        }
        double const toutx = (xout - p.x) / dx;
        double const touty = (yout - p.y) / dy;
        double const tout1 = std::min(toutx, touty);
        if (!(tin2 > 0) && !(tout1 > 0)) {
            continue;
        }
        // The line crosses r only if it enters the second strip before leaving the first. From
        // (-4, 8) to (4, 16), tin2 is 0.5 and tout1 0.25, so the corner (0, 10) is added instead.
        if (tin2 <= tout1) {
            if (tin2 > 0) {
                AddToPoly(out, tinx > tiny ? Point<double>(xin, p.y + tinx * dy) : Point<double>(p.x + tiny * dx, yin));
            }
            if (tout1 < 1) {
                AddToPoly(
                    out, toutx < touty ? Point<double>(xout, p.y + toutx * dy) : Point<double>(p.x + touty * dx, yout));
            } else {
                AddToPoly(out, q);
            }
        } else {
            // The edge passes outside a corner of the rectangle: keep the corner.
            AddToPoly(out, tinx > tiny ? Point<double>(xin, yout) : Point<double>(xout, yin));
        }
    }
    return out;
}

Box<double> ConvertPolyToBox(std::list<Point<double>> polygon)
{
    if (polygon.size() < 5) {
        return polygon.size() == 4 ? BoxFromOutline(polygon) : Box<double>();
    }
    double minX = polygon.front().x, maxX = minX;
    double minY = polygon.front().y, maxY = minY;
    for (auto const& p : polygon) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // 64-bit sums: the rounded edges may lie at the ends of the int range.
    std::int64_t const left = RoundToInt(minX);
    std::int64_t const top = RoundToInt(minY);
    std::int64_t const right = left + RoundToInt(maxX - minX);
    std::int64_t const bottom = top + RoundToInt(maxY - minY);

    // An erased point is gone at once, so later points are tested against the neighbours that
    // remain. From (0, 0), (5, 0), (10, 0), (10, 10), (0, 10) only (5, 0) is dropped, and the walk
    // stops at four.
    auto it = polygon.begin();
    while (it != polygon.end()) {
        Point<double> const p = *it;
        Point<int> const rp = Rounded(p);
        bool remove = false;
        if (rp.x != left && rp.x != right && rp.y != top && rp.y != bottom) {
            remove = true;
        } else {
            Point<double> const prev = it == polygon.begin() ? polygon.back() : *std::prev(it);
            auto const nx = std::next(it);
            Point<double> const next = nx == polygon.end() ? polygon.front() : *nx;
            if (Rounded(next) == rp) {
                remove = true;
            } else {
                // Twice the signed area of the triangle prev, p, next; near 0 the three are almost
                // on one line.
                double const area = next.x * (prev.y - p.y) + p.x * (next.y - prev.y) + (p.y - next.y) * prev.x;
                remove = std::fabs(area) < 1e-5;
            }
        }
        if (remove) {
            it = polygon.erase(it);
            if (polygon.size() == 4) {
                return BoxFromOutline(polygon);
            }
        } else {
            ++it;
        }
    }
    return Box<double>();
}

// Each corner must be met and each point must lie on the line of some edge; start point and
// direction do not matter. A rectangle of zero width or height never matches, since a point on two
// coinciding corners is credited to just one.
bool PolyEqualsRect(Rect<int> const& r, std::list<Point<double>> const& polygon)
{
    std::int64_t const left = r.x;
    std::int64_t const top = r.y;
    std::int64_t const right = left + r.width;
    std::int64_t const bottom = top + r.height;
    bool topLeft = false, topRight = false, bottomRight = false, bottomLeft = false;
    for (auto const& p : polygon) {
        std::int64_t const rx = RoundToInt(p.x);
        std::int64_t const ry = RoundToInt(p.y);
        if (rx == left && ry == top) {
            topLeft = true;
        } else if (rx == right) {
            if (ry == top) {
                topRight = true;
            } else if (ry == bottom) {
                bottomRight = true;
            }
        } else if (rx == left && ry == bottom) {
            bottomLeft = true;
        } else if (rx != left && rx != right && ry != top && ry != bottom) {
            return false;
        }
    }
    return topLeft && topRight && bottomRight && bottomLeft;
}

} // namespace Tavolin
