#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/Room.h"
#include "support/RoomPicture.h"

namespace {

using support::CheckerEdges;
using support::Luma;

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

// The room is seen by a camera whose principal point is the picture's centre, as the
// editor takes the centre of projection to be: the floor's lines in depth all meet
// there, to within a pixel.
TEST(Room, TheFloorsLinesInDepthMeetAtThePicturesCentre)
{
    const Host::PngImage room = Host::MakeRoom();
    const auto lines = support::FloorDepthLines(room);
    ASSERT_TRUE(lines);
    for (std::size_t k = 0; k < lines->size(); ++k) {
        if (k == lines->size() / 2)
            continue; // the middle line runs straight up through it
        const auto [x, y] = support::Crossing((*lines)[k], (*lines)[lines->size() - 1 - k]);
        EXPECT_NEAR(x, room.width / 2.0, 1.0) << "lines " << k << " and " << lines->size() - 1 - k;
        EXPECT_NEAR(y, room.height / 2.0, 1.0) << "lines " << k << " and " << lines->size() - 1 - k;
    }
}

} // namespace
