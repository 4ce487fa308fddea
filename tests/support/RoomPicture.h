#pragma once
// The sample room's floor as its picture shows it: where the checker's dark and light
// squares meet along a row or down a column, found to a fraction of a pixel, and the
// straight lines the squares' sides make in depth.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "host/PngFile.h"

namespace support {

inline double Luma(const Host::PngImage& room, int x, int y)
{
    const std::uint8_t* p =
        room.pixels.data() + (std::size_t(y) * std::size_t(room.width) + std::size_t(x)) * std::size_t(room.channels);
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
}

// The checker's two levels: the darkest and lightest luma along the bottom row's middle.
inline std::pair<double, double> CheckerLevels(const Host::PngImage& room)
{
    double dark = 1e9, light = -1e9;
    for (int x = room.width * 3 / 8; x < room.width * 5 / 8; ++x) {
        dark = std::min(dark, Luma(room, x, room.height - 10));
        light = std::max(light, Luma(room, x, room.height - 10));
    }
    return {dark, light};
}

// Where, along a run of pixels (sample(i) for i from 0 to n - 1), the floor switches
// between its dark and light squares: the crossings of the middle level between
// neighbours, kept only where two pure pixels of one square lie on either side (a
// wall's mortar is nearly as light as the floor, but only a pixel or two wide).
template <class Sample>
std::vector<double> CheckerCrossings(int n, double dark, double light, Sample sample)
{
    std::vector<double> edges;
    const double mid = (dark + light) / 2;
    auto near = [&](double v, double c) { return std::fabs(v - c) < 12; };
    for (int i = 2; i + 4 < n; ++i) {
        const double a = sample(i), b = sample(i + 1);
        if ((a - mid) * (b - mid) > 0 || a == b)
            continue;
        const double l1 = sample(i - 1), l2 = sample(i - 2), r1 = sample(i + 2), r2 = sample(i + 3);
        auto pureLeft = [&](double c) { return near(l1, c) && near(l2, c); };
        auto pureRight = [&](double c) { return near(r1, c) && near(r2, c); };
        if ((pureLeft(dark) && pureRight(light)) || (pureLeft(light) && pureRight(dark)))
            edges.push_back(i + 0.5 + (mid - a) / (b - a));
    }
    return edges;
}

inline std::vector<double> CheckerEdges(const Host::PngImage& room, int y, double dark, double light)
{
    return CheckerCrossings(room.width, dark, light, [&](int x) { return Luma(room, x, y); });
}

inline std::vector<double> CheckerEdgesDown(const Host::PngImage& room, int x, double dark, double light)
{
    return CheckerCrossings(room.height, dark, light, [&](int y) { return Luma(room, x, y); });
}

// A line x = a + b y of the picture.
struct DepthLine {
    double a = 0, b = 0;
    double X(double y) const { return a + b * y; }
};

// The floor's lines in depth, fitted over the rows of its lower part that cross all
// seven inner sides of its squares: lines[0] is the wall seam on the left, lines[1] to
// lines[7] the inner sides, lines[8] the seam on the right (the seams one square's width
// beyond the outer sides, as the squares along a row are of one width). Nothing when
// too few rows are clean.
inline std::optional<std::vector<DepthLine>> FloorDepthLines(const Host::PngImage& room)
{
    const auto [dark, light] = CheckerLevels(room);
    // Each row's crossings lie on the line through its pixels' centres, half a pixel down.
    std::vector<std::pair<double, std::vector<double>>> rows;
    for (int y = room.height * 7 / 10; y <= room.height - 5; y += 5) {
        std::vector<double> e = CheckerEdges(room, y, dark, light);
        if (e.size() != 7)
            continue;
        e.insert(e.begin(), e[0] - (e[1] - e[0]));
        e.push_back(e[7] + (e[7] - e[6]));
        rows.push_back({y + 0.5, e});
    }
    if (rows.size() < 4)
        return std::nullopt;
    std::vector<DepthLine> lines(9);
    for (std::size_t k = 0; k < 9; ++k) {
        double n = 0, sy = 0, sx = 0, syy = 0, sxy = 0;
        for (const auto& [y, e] : rows) {
            n += 1;
            sy += y;
            sx += e[k];
            syy += y * y;
            sxy += y * e[k];
        }
        lines[k].b = (n * sxy - sy * sx) / (n * syy - sy * sy);
        lines[k].a = (sx - lines[k].b * sy) / n;
    }
    return lines;
}

// Where two depth lines meet.
inline std::pair<double, double> Crossing(const DepthLine& p, const DepthLine& q)
{
    const double y = (q.a - p.a) / (p.b - q.b);
    return {p.X(y), y};
}

} // namespace support
