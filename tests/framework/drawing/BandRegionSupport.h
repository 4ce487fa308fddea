#pragma once
// Helpers of the band-region tests: the banding invariant, and a bit-grid model
// of a region over a small square of the plane.
#include <gtest/gtest.h>

#include <bitset>
#include <cstdint>
#include <random>
#include <vector>

#include "framework/drawing/XQGRegion.h"

namespace band_test {

constexpr int kGrid = 32; // the model covers 0 <= x, y < kGrid
using Grid = std::bitset<kGrid * kGrid>;

inline bool Cell(const Grid& g, int x, int y)
{
    return g[static_cast<std::size_t>(y * kGrid + x)];
}

// A region's cells; boxes must lie inside the model's square.
inline Grid ToGrid(const XQGRegion* r)
{
    Grid g;
    for (int i = 0; i < r->count; ++i) {
        const XQGRegionBox& b = r->boxes[i];
        for (int y = b.y1; y < b.y2; ++y)
            for (int x = b.x1; x < b.x2; ++x)
                if (x >= 0 && x < kGrid && y >= 0 && y < kGrid)
                    g.set(static_cast<std::size_t>(y * kGrid + x));
    }
    return g;
}

// Valid record, invariant 1 to 3, extents equal to the boxes' bounds (zero when
// empty) and, with coalesced set, no two touching bands of equal x ranges.
// Polygon regions (coalesced false) may have boxes touching within a band
// where two edges cross.
inline ::testing::AssertionResult Banded(const XQGRegion* r, bool coalesced = true)
{
    if (r->capacity < 1 || r->count < 0 || r->count > r->capacity || !r->boxes)
        return ::testing::AssertionFailure() << "count " << r->count << " capacity " << r->capacity;
    XQGRegionBox e{0, 0, 0, 0};
    for (int i = 0; i < r->count; ++i) {
        const XQGRegionBox& b = r->boxes[i];
        if (b.x1 >= b.x2 || b.y1 >= b.y2)
            return ::testing::AssertionFailure() << "box " << i << " is inverted";
        if (i == 0) {
            e = b;
        } else {
            const XQGRegionBox& p = r->boxes[i - 1];
            if (p.y1 == b.y1) {
                if (p.y2 != b.y2)
                    return ::testing::AssertionFailure() << "band of box " << i << " has two bottoms";
                if (coalesced ? p.x2 >= b.x1 : p.x2 > b.x1)
                    return ::testing::AssertionFailure() << "box " << i << " touches the one before";
            } else if (b.y1 < p.y2) {
                return ::testing::AssertionFailure() << "band of box " << i << " overlaps or precedes the one above";
            }
            if (b.x1 < e.x1)
                e.x1 = b.x1;
            if (b.x2 > e.x2)
                e.x2 = b.x2;
            e.y2 = b.y2;
        }
    }
    const XQGRegionBox& x = r->extents;
    if (x.x1 != e.x1 || x.x2 != e.x2 || x.y1 != e.y1 || x.y2 != e.y2)
        return ::testing::AssertionFailure()
            << "extents " << x.x1 << "," << x.y1 << "," << x.x2 << "," << x.y2 << " differ from the boxes' " << e.x1
            << "," << e.y1 << "," << e.x2 << "," << e.y2;
    if (coalesced) {
        // Bands as index ranges; neighbours touching with equal x ranges must not exist.
        std::vector<std::pair<int, int>> bands;
        for (int i = 0; i < r->count;) {
            int j = i;
            while (j < r->count && r->boxes[j].y1 == r->boxes[i].y1)
                ++j;
            bands.emplace_back(i, j);
            i = j;
        }
        for (std::size_t k = 1; k < bands.size(); ++k) {
            auto [a0, a1] = bands[k - 1];
            auto [b0, b1] = bands[k];
            if (r->boxes[a0].y2 != r->boxes[b0].y1 || a1 - a0 != b1 - b0)
                continue;
            bool same = true;
            for (int i = 0; i < a1 - a0; ++i)
                same = same && r->boxes[a0 + i].x1 == r->boxes[b0 + i].x1 && r->boxes[a0 + i].x2 == r->boxes[b0 + i].x2;
            if (same)
                return ::testing::AssertionFailure() << "bands at boxes " << a0 << " and " << b0 << " were not merged";
        }
    }
    return ::testing::AssertionSuccess();
}

struct RegionHolder {
    XQGRegion* r = XQGCreateRegion();
    RegionHolder() = default;
    RegionHolder(const RegionHolder&) = delete;
    RegionHolder& operator=(const RegionHolder&) = delete;
    ~RegionHolder() { XQGDestroyRegion(r); }
    XQGRegion* operator->() const { return r; }
    operator XQGRegion*() const { return r; }
};

inline void AddRect(XQGRegion* r, int x, int y, int w, int h)
{
    XQGRect rect{x, y, w, h};
    XQGUnionRectWithRegion(&rect, r, r);
}

// A random region of up to `rects` rectangles inside the model's square, and its grid.
inline Grid RandomRegion(std::mt19937& rng, XQGRegion* r, int rects)
{
    Grid g;
    std::uniform_int_distribution<int> pos(0, kGrid - 1);
    std::uniform_int_distribution<int> n(0, rects);
    int count = n(rng);
    for (int i = 0; i < count; ++i) {
        int x = pos(rng), y = pos(rng);
        std::uniform_int_distribution<int> ws(1, kGrid - x), hs(1, kGrid - y);
        int w = ws(rng), h = hs(rng);
        if (rng() % 3 == 0)
            w = std::min(w, 3);
        AddRect(r, x, y, w, h);
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx)
                g.set(static_cast<std::size_t>(yy * kGrid + xx));
    }
    return g;
}

} // namespace band_test
