/*
 * Tests point lists treated as closed polygons: containment, appending, clipping to a rectangle,
 * and reduction or comparison to a four-cornered shape. Small tables fix exact results and edge
 * cases, including the order in which clipped points come out. Clipping is also checked against a
 * second algorithm written here, by comparing areas, so the two need not agree on the starting
 * point.
 */
#include "core/model/PolygonGeometry.h"
#include "support/GeometryPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <string>
#include <vector>

using namespace Tavolin;

namespace {

using Poly = std::list<Point<double>>;

// Compares point by point from the first, so the same outline with a different start fails. The
// size check comes first because the loop advances through actual without testing for its end.
void ExpectPolyNear(Poly const& actual, Poly const& expected, std::string const& what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    auto a = actual.begin();
    for (auto const& e : expected) {
        EXPECT_NEAR(a->x, e.x, 1e-9) << what;
        EXPECT_NEAR(a->y, e.y, 1e-9) << what;
        ++a;
    }
}

TEST(PolygonGeometry, ContainsUsesNonZeroWindingWithHalfOpenEdges)
{
    Poly const square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // Walking the outline backwards flips the sign of the winding number but not whether it is
    // zero, so the answers must stay the same.
    Poly const reversed(square.rbegin(), square.rend());
    // Points on the edges x = 10 and y = 10 count as inside, those on x = 0 and y = 0 as outside.
    // Squares placed side by side therefore never both claim a point on their shared edge.
    struct Case {
        Point<double> p;
        bool inside;
    } const cases[] = {
        {{5, 5}, true},  {{10, 5}, true}, {{5, 10}, true},  {{10, 10}, true}, {{0, 5}, false},
        {{5, 0}, false}, {{0, 0}, false}, {{11, 5}, false}, {{-1, 5}, false}, {{5, 11}, false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(Contains(c.p, square), c.inside) << c.p.x << "," << c.p.y;
        EXPECT_EQ(Contains(c.p, reversed), c.inside) << "reversed " << c.p.x << "," << c.p.y;
    }
    EXPECT_FALSE(Contains(Point<double>(0, 0), Poly{}));

    // A pentagram winds twice around its centre: inside by non-zero winding,
    // where an even-odd rule would call it outside.
    Poly star;
    // Five steps of 144 degrees make 720, two full turns, which gives the centre its winding
    // number of 2.
    for (int k = 0; k < 5; ++k) {
        double const a = (90 + 144.0 * k) * 3.141592653589793 / 180;
        star.push_back({100 * std::cos(a), 100 * std::sin(a)});
    }
    EXPECT_TRUE(Contains(Point<double>(0, 0), star));
    // The topmost tip is at (0, 100), so this point lies above the whole star.
    EXPECT_FALSE(Contains(Point<double>(0, 150), star));
}

TEST(PolygonGeometry, AddToPolyDropsOnlyNearDuplicatesOfTheLastPoint)
{
    // The tolerance includes its limit: a difference of exactly 2^-23 still counts as the same
    // point, while 1e-6 does not. A point equal to the first one is kept, so a closing point is
    // not removed here.
    struct Case {
        const char* name;
        Poly before;
        Point<double> p;
        std::size_t size;
    } const cases[] = {
        {"empty", {}, {1, 1}, 1},
        {"within 2^-23", {{1 + 1e-8, 1}}, {1, 1}, 1},
        {"exactly 2^-23 apart", {{1, 1 + 1.1920928955078125e-07}}, {1, 1}, 1},
        {"beyond", {{1 + 1e-6, 1}}, {1, 1}, 2},
        {"first point is not compared", {{1, 1}, {5, 5}}, {1, 1}, 3},
    };
    for (auto const& c : cases) {
        Poly poly = c.before;
        AddToPoly(poly, c.p);
        EXPECT_EQ(poly.size(), c.size) << c.name;
    }
}

TEST(PolygonGeometry, ClipPolyToRectExamples)
{
    Rect<double> const r(0, 0, 10, 10);
    // The order of the output is part of the expectation. The L case shows that a result with
    // points need not mean overlap: the shape passes around the corner outside and leaves the
    // single point (0, 0).
    struct Case {
        const char* name;
        Poly in;
        Poly out;
    } const cases[] = {
        {"inside: starts at the second point", {{2, 2}, {8, 2}, {8, 8}, {2, 8}}, {{8, 2}, {8, 8}, {2, 8}, {2, 2}}},
        {"covering", {{-5, -5}, {15, -5}, {15, 15}, {-5, 15}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"right half out", {{5, -5}, {15, -5}, {15, 15}, {5, 15}}, {{10, 0}, {10, 10}, {5, 10}, {5, 0}}},
        {"wholly left", {{-5, 2}, {-3, 2}, {-3, 8}, {-5, 8}}, {}},
        {"L around a corner", {{-5, -5}, {5, -5}, {5, -1}, {-1, -1}, {-1, 5}, {-5, 5}}, {{0, 0}}},
        {"empty", {}, {}},
    };
    for (auto const& c : cases) {
        ExpectPolyNear(ClipPolyToRect(r, c.in), c.out, c.name);
    }
}

// Independent reference: Sutherland-Hodgman clipping of a convex polygon, then
// the shoelace area.
double ClippedArea(Rect<double> const& r, std::vector<Point<double>> poly)
{
    auto clip = [&](auto inside, auto cross) {
        std::vector<Point<double>> out;
        // The modulo closes the outline from the last point to the first. An empty polygon skips
        // the loop, so there is no division by zero.
        for (std::size_t i = 0; i < poly.size(); ++i) {
            Point<double> const a = poly[i];
            Point<double> const b = poly[(i + 1) % poly.size()];
            if (inside(b)) {
                // When the edge enters, the crossing goes in before b, which keeps the points in
                // outline order.
                if (!inside(a)) {
                    out.push_back(cross(a, b));
                }
                out.push_back(b);
            } else if (inside(a)) {
                out.push_back(cross(a, b));
            }
        }
        // The result becomes the input of the next call, so the four clips below narrow the
        // polygon one side at a time.
        poly = out;
    };
    auto atX = [](double x) {
        return [x](Point<double> a, Point<double> b) {
            // The divisor cannot be zero, because a crossing is asked for only when a and b lie on
            // different sides of the line x.
            return Point<double>(x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x));
        };
    };
    auto atY = [](double y) {
        return [y](Point<double> a, Point<double> b) {
            return Point<double>(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y);
        };
    };
    clip([&](Point<double> p) { return p.x >= r.x; }, atX(r.x));
    clip([&](Point<double> p) { return p.x <= r.x + r.width; }, atX(r.x + r.width));
    clip([&](Point<double> p) { return p.y >= r.y; }, atY(r.y));
    clip([&](Point<double> p) { return p.y <= r.y + r.height; }, atY(r.y + r.height));
    double area = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        Point<double> const a = poly[i];
        Point<double> const b = poly[(i + 1) % poly.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return std::fabs(area) / 2;
}

// The absolute value makes the direction of the outline irrelevant, and an empty list gives 0. A
// 10 by 10 square sums to 200, so its area is 100.
double ShoelaceArea(Poly const& poly)
{
    double area = 0;
    for (auto it = poly.begin(); it != poly.end(); ++it) {
        auto nx = std::next(it) == poly.end() ? poly.begin() : std::next(it);
        area += it->x * nx->y - nx->x * it->y;
    }
    return std::fabs(area) / 2;
}

TEST(PolygonGeometry, ClipPolyToRectKeepsTheAreaInsideTheRectangle)
{
    // Covers x from 10 to 110 and y from 20 to 70. The third polygon lies wholly within it, so its
    // area must come through unchanged.
    Rect<double> const r(10, 20, 100, 50);
    std::vector<std::vector<Point<double>>> const polygons = {
        {{0, 0}, {200, 30}, {60, 120}},
        {{50, 10}, {130, 45}, {50, 80}, {-20, 45}},
        {{20, 30}, {90, 25}, {100, 60}, {30, 65}},
        {{-50, 60}, {40, 0}, {160, 10}, {150, 100}, {0, 110}},
        {{60, 40}, {300, 41}, {61, 300}},
    };
    for (auto const& poly : polygons) {
        Poly const clipped = ClipPolyToRect(r, Poly(poly.begin(), poly.end()));
        EXPECT_NEAR(ShoelaceArea(clipped), ClippedArea(r, poly), 1e-6) << poly.size() << " points";
        // Equal area alone would not show where the points are, so each one is also held to the
        // rectangle.
        for (auto const& p : clipped) {
            EXPECT_GE(p.x, r.x - 1e-9);
            EXPECT_LE(p.x, r.x + r.width + 1e-9);
            EXPECT_GE(p.y, r.y - 1e-9);
            EXPECT_LE(p.y, r.y + r.height + 1e-9);
        }
    }
}

TEST(PolygonGeometry, ConvertPolyToBoxReducesToFourCorners)
{
    // The box takes its corners row by row, while a polygon runs around the outline. The third and
    // fourth points therefore change places in the expected boxes.
    Box<double> const square({0, 0}, {10, 0}, {0, 10}, {10, 10});
    // Extra points are dropped until four are left. In the near-duplicate case (9.8, 0.2) is about
    // 0.28 from (10, 0), and the later point is kept. Inputs that do not come down to four corners
    // give a default box.
    struct Case {
        const char* name;
        Poly in;
        Box<double> box;
    } const cases[] = {
        {"four points in outline order",
         {{1, 2}, {11, 3}, {12, 13}, {0, 12}},
         Box<double>({1, 2}, {11, 3}, {0, 12}, {12, 13})},
        {"midpoint of an edge", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, square},
        {"point off every bounding line", {{0, 0}, {10, 0}, {10, 10}, {3, 4}, {0, 10}}, square},
        {"near-duplicate of the next point",
         {{0, 0}, {9.8, 0.2}, {10, 0}, {10, 10}, {0, 10}},
         Box<double>({0, 0}, {10, 0}, {0, 10}, {10, 10})},
        {"L-shape keeps five", {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}}, Box<double>()},
        {"three points", {{0, 0}, {10, 0}, {10, 10}}, Box<double>()},
        {"empty", {}, Box<double>()},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(ConvertPolyToBox(c.in), c.box) << c.name;
    }
}

TEST(PolygonGeometry, PolyEqualsRectNeedsAllFourCornersAndNoStrayPoint)
{
    // The corner values are x 2 and 12, y 3 and 23. Coordinates are rounded before comparing: 11.5
    // becomes 12, 1.5 becomes 2 and 23.49 becomes 23.
    Rect<int> const r(2, 3, 10, 20);
    // An extra point is accepted if it lies on one of the four lines, even past a corner as (30,
    // 3) does. The point (7, 10) is on none of them and spoils the match.
    struct Case {
        const char* name;
        Poly in;
        bool equal;
    } const cases[] = {
        {"corners", {{2, 3}, {12, 3}, {12, 23}, {2, 23}}, true},
        {"corners in another order", {{12, 23}, {2, 3}, {2, 23}, {12, 3}}, true},
        {"corners after rounding", {{2.4, 2.6}, {11.5, 3}, {12, 23.49}, {1.5, 23}}, true},
        {"extra point on an edge line", {{2, 3}, {7, 3}, {12, 3}, {12, 23}, {2, 23}}, true},
        {"point on a line beyond a corner", {{2, 3}, {12, 3}, {30, 3}, {12, 23}, {2, 23}}, true},
        {"three corners", {{2, 3}, {12, 3}, {12, 23}}, false},
        {"stray point", {{2, 3}, {12, 3}, {7, 10}, {12, 23}, {2, 23}}, false},
        {"empty", {}, false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(PolyEqualsRect(r, c.in), c.equal) << c.name;
    }
}

} // namespace
