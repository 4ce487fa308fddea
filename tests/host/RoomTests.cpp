#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/Room.h"

namespace {

double Luma(const Host::PngImage& room, int x, int y)
{
    const std::uint8_t* p = room.pixels.data() + (std::size_t(y) * std::size_t(room.width) + std::size_t(x)) * 3;
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
}

// Where, along row y, the floor switches between its dark and light squares: the
// crossings of the middle level between neighbouring pixels that are each nearly one
// colour of the checker, to a fraction of a pixel.
std::vector<double> CheckerEdges(const Host::PngImage& room, int y, double dark, double light)
{
    std::vector<double> edges;
    double mid = (dark + light) / 2;
    auto near = [&](double v, double c) { return std::fabs(v - c) < 12; };
    for (int x = 2; x + 4 < room.width; ++x) {
        double a = Luma(room, x, y), b = Luma(room, x + 1, y);
        if ((a - mid) * (b - mid) > 0 || a == b)
            continue;
        // A clean edge: pure squares on either side for two pixels (a wall's mortar is
        // nearly as light as the floor, but only a pixel or two wide).
        double l1 = Luma(room, x - 1, y), l2 = Luma(room, x - 2, y);
        double r1 = Luma(room, x + 2, y), r2 = Luma(room, x + 3, y);
        auto pure = [&](double c) { return near(l1, c) && near(l2, c); };
        auto pureRight = [&](double c) { return near(r1, c) && near(r2, c); };
        bool clean = (pure(dark) && pureRight(light)) || (pure(light) && pureRight(dark));
        if (clean)
            edges.push_back(x + 0.5 + (mid - a) / (b - a));
    }
    return edges;
}

TEST(Room, IsTheSameEveryTime)
{
    Host::PngImage a = Host::MakeRoom();
    Host::PngImage b = Host::MakeRoom();
    EXPECT_EQ(a.width, Host::kRoomWidth);
    EXPECT_EQ(a.height, Host::kRoomHeight);
    EXPECT_EQ(a.pixels, b.pixels);
}

TEST(Room, FloorCheckerCornersLieOnLinesThroughOneVanishingPoint)
{
    Host::PngImage room = Host::MakeRoom();
    // The checker's two colours are the most common values near the bottom middle.
    double dark = 1e9, light = -1e9;
    for (int x = 600; x < 1000; ++x) {
        dark = std::min(dark, Luma(room, x, 990));
        light = std::max(light, Luma(room, x, 990));
    }
    // Rows in the floor's lower part that cross the same squares in the middle of their
    // depth: find the rows whose edges are clean and all present.
    std::vector<std::pair<int, std::vector<double>>> rows;
    for (int y = 700; y <= 995; y += 5) {
        std::vector<double> e = CheckerEdges(room, y, dark, light);
        if (e.size() == 7)
            rows.push_back({y, e});
    }
    ASSERT_GE(rows.size(), 4u) << "rows with all seven inner edges of the floor";
    // Edge k of every row lies on the line through edge k of the first and last rows.
    const int y0 = rows.front().first, y1 = rows.back().first;
    const std::vector<double>& e0 = rows.front().second;
    const std::vector<double>& e1 = rows.back().second;
    // The vanishing point: where the outermost two of those lines cross.
    auto lineX = [&](int k, double y) { return e0[k] + (e1[k] - e0[k]) * (y - y0) / (y1 - y0); };
    double slope0 = (e1[0] - e0[0]) / (y1 - y0), slope6 = (e1[6] - e0[6]) / (y1 - y0);
    double vy = y0 + (e0[6] - e0[0]) / (slope0 - slope6);
    double vx = lineX(0, vy);
    EXPECT_GT(vy, 0);
    EXPECT_LT(vy, 700) << "above the floor";
    for (int k = 1; k < 6; ++k) {
        // The line of edge k, extended, passes through the same point.
        double slope = (e1[k] - e0[k]) / (y1 - y0);
        double atV = e0[k] + slope * (vy - y0);
        EXPECT_NEAR(atV, vx, 1.5) << "edge " << k;
    }
    for (const auto& [y, e] : rows)
        for (int k = 0; k < 7; ++k)
            EXPECT_NEAR(e[k], lineX(k, y), 0.35) << "row " << y << " edge " << k;
    // Edges are evenly spaced along every row, as squares of one size at one depth.
    for (const auto& [y, e] : rows)
        for (int k = 1; k + 1 < 7; ++k)
            EXPECT_NEAR(e[k + 1] - e[k], e[k] - e[k - 1], 0.5) << "row " << y;
}

} // namespace
