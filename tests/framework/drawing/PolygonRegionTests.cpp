#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BandRegionSupport.h"
#include "framework/drawing/XQGRegion.h"

using namespace band_test;

namespace {

struct Owned {
    XQGRegion* r;
    explicit Owned(XQGRegion* region) : r(region) {}
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { XQGDestroyRegion(r); }
};

// Crossings of the polygon's edges with the scan line through y + 0.5 left of
// x + 0.5: independent of the converter's edge stepping. The converter takes
// its spans at the top of each scan line, so the model samples the centre
// only where the edges are vertical or the crossings fall on whole columns.
int Winding(const std::vector<XQGPoint>& p, double x, double y)
{
    int w = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        XQGPoint a = p[i], b = p[(i + 1) % p.size()];
        if ((a.y <= y) != (b.y <= y)) {
            double t = (y - a.y) / (b.y - a.y);
            double cx = a.x + t * (b.x - a.x);
            if (cx < x)
                w += b.y > a.y ? 1 : -1;
        }
    }
    return w;
}

TEST(PolygonRegion, AxisParallelRectanglesTakeTheShortcut)
{
    XQGPoint four[4] = {{2, 3}, {12, 3}, {12, 9}, {2, 9}};
    Owned a(XQGPolygonRegion(four, 4, kXQGEvenOddRule));
    ASSERT_EQ(a.r->count, 1);
    EXPECT_EQ(a.r->boxes[0].x1, 2);
    EXPECT_EQ(a.r->boxes[0].x2, 12);
    EXPECT_EQ(a.r->boxes[0].y1, 3);
    EXPECT_EQ(a.r->boxes[0].y2, 9);
    XQGPoint five[5] = {{12, 9}, {12, 3}, {2, 3}, {2, 9}, {12, 9}};
    Owned b(XQGPolygonRegion(five, 5, kXQGWindingRule));
    EXPECT_EQ(XQGEqualRegion(a.r, b.r), 1);
    XQGPoint flat[4] = {{2, 3}, {12, 3}, {12, 3}, {2, 3}};
    Owned c(XQGPolygonRegion(flat, 4, kXQGEvenOddRule));
    EXPECT_EQ(c.r->count, 0);
    EXPECT_EQ(c.r->extents.x1, 0);
    EXPECT_EQ(c.r->extents.x2, 0);
    EXPECT_EQ(c.r->extents.y1, 0);
    EXPECT_EQ(c.r->extents.y2, 0);
}

TEST(PolygonRegion, TooFewPointsGiveEmptyRegions)
{
    XQGPoint p[2] = {{0, 0}, {10, 10}};
    for (int n = 0; n <= 2; ++n) {
        Owned r(XQGPolygonRegion(p, n, kXQGEvenOddRule));
        ASSERT_NE(r.r, nullptr);
        EXPECT_EQ(r.r->count, 0);
        EXPECT_TRUE(Banded(r.r));
    }
}

TEST(PolygonRegion, TriangleSpansLeaveOutApexAndBase)
{
    XQGPoint tri[3] = {{10, 0}, {20, 10}, {0, 10}};
    Owned r(XQGPolygonRegion(tri, 3, kXQGEvenOddRule));
    ASSERT_EQ(r.r->count, 9);
    for (int i = 0; i < 9; ++i) {
        const XQGRegionBox& b = r.r->boxes[i];
        int y = i + 1;
        EXPECT_EQ(b.y1, y);
        EXPECT_EQ(b.y2, y + 1);
        // Edges from the apex step one column per scan line each way.
        EXPECT_EQ(b.x1, 10 - y);
        EXPECT_EQ(b.x2, 10 + y);
    }
    EXPECT_TRUE(Banded(r.r, false));
}

TEST(PolygonRegion, StarUnderBothRules)
{
    // A five-pointed star drawn in one stroke, vertices on whole coordinates.
    std::vector<XQGPoint> star = {{20, 0}, {32, 38}, {0, 14}, {40, 14}, {8, 38}};
    Owned even(XQGPolygonRegion(star.data(), 5, kXQGEvenOddRule));
    Owned winding(XQGPolygonRegion(star.data(), 5, kXQGWindingRule));
    EXPECT_TRUE(Banded(even.r, false));
    EXPECT_TRUE(Banded(winding.r, false));
    EXPECT_EQ(XQGPointInRegion(even.r, 20, 22), 0);
    EXPECT_EQ(XQGPointInRegion(winding.r, 20, 22), 1);
    // A point tip and an arm are inside under both rules.
    for (const XQGRegion* r : {even.r, winding.r}) {
        EXPECT_EQ(XQGPointInRegion(r, 20, 8), 1);
        EXPECT_EQ(XQGPointInRegion(r, 4, 15), 1);
        EXPECT_EQ(XQGPointInRegion(r, 20, 36), 0); // between the two lower tips
    }
    // Away from the edges the rules agree with the crossing count.
    int checked = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 42; ++x) {
            double cx = x + 0.5, cy = y + 0.5;
            bool nearEdge = false;
            for (int dx = -2; dx <= 2 && !nearEdge; ++dx)
                for (int dy = -2; dy <= 2 && !nearEdge; ++dy)
                    nearEdge = std::abs(Winding(star, cx, cy)) != std::abs(Winding(star, cx + dx, cy + dy));
            if (nearEdge)
                continue;
            int w = Winding(star, cx, cy);
            EXPECT_EQ(XQGPointInRegion(even.r, x, y), w % 2 != 0 ? 1 : 0) << x << "," << y;
            EXPECT_EQ(XQGPointInRegion(winding.r, x, y), w != 0 ? 1 : 0) << x << "," << y;
            ++checked;
        }
    EXPECT_GT(checked, 300);
}

// What the region's points say of a rectangle: none, all or some of them inside.
int Containment(const XQGRegion* r, int x, int y, int w, int h)
{
    int in = 0;
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            in += XQGPointInRegion(r, xx, yy);
    return in == 0 ? kXQGRectangleOut : in == w * h ? kXQGRectangleIn : kXQGRectanglePart;
}

TEST(PolygonRegion, RectangleContainmentAgreesWithThePointsOfEveryRegionMade)
{
    // An even-odd bow tie: on its crossing line the two halves' spans touch.
    const std::vector<XQGPoint> bowTie = {{8, 8}, {8, 0}, {0, 8}, {0, 0}};
    Owned tie(XQGPolygonRegion(bowTie.data(), 4, kXQGEvenOddRule));
    EXPECT_EQ(XQGRectInRegion(tie.r, 0, 4, 8, 1), kXQGRectangleIn);
    const std::vector<XQGPoint> star = {{20, 0}, {32, 38}, {0, 14}, {40, 14}, {8, 38}};
    for (int rule : {kXQGEvenOddRule, kXQGWindingRule}) {
        for (const std::vector<XQGPoint>* shape : {&bowTie, &star}) {
            Owned region(XQGPolygonRegion(shape->data(), int(shape->size()), rule));
            // Every rectangle of a few sizes over the shape, and its part with a band.
            Owned clipped(XQGCreateRegion());
            const XQGRect band{0, 3, 60, 9};
            XQGUnionRectWithRegion(&band, clipped.r, clipped.r);
            XQGIntersectRegion(region.r, clipped.r, clipped.r);
            for (const XQGRegion* r : {region.r, clipped.r})
                for (int y = -1; y < 40; ++y)
                    for (int x = -1; x < 42; ++x)
                        for (int w : {1, 2, 3, 5, 8, 13})
                            for (int h : {1, 2, 4, 7})
                                ASSERT_EQ(XQGRectInRegion(r, x, y, w, h), Containment(r, x, y, w, h))
                                    << rule << " " << shape->size() << " at " << x << "," << y << " " << w << "x" << h;
        }
    }
}

TEST(PolygonRegion, RepeatedSingleSpansMergeDownward)
{
    // A quadrilateral with vertical sides: one box per run of equal spans.
    XQGPoint quad[4] = {{0, 0}, {10, 0}, {10, 20}, {0, 30}};
    Owned r(XQGPolygonRegion(quad, 4, kXQGEvenOddRule));
    EXPECT_TRUE(Banded(r.r, false));
    ASSERT_GE(r.r->count, 1);
    EXPECT_EQ(r.r->boxes[0].x1, 0);
    EXPECT_EQ(r.r->boxes[0].x2, 10);
    EXPECT_EQ(r.r->boxes[0].y1, 0);
    EXPECT_GE(r.r->boxes[0].y2, 20);
}

TEST(PolygonRegion, ExtentsAreTheBoundsOfTheBoxes)
{
    std::vector<std::vector<XQGPoint>> shapes = {
        {{5, 1}, {30, 7}, {22, 29}, {3, 18}},
        {{0, 0}, {31, 3}, {4, 9}, {28, 20}, {2, 30}},
        {{10, 10}, {11, 10}, {11, 11}},
    };
    for (const auto& s : shapes) {
        for (int rule : {kXQGEvenOddRule, kXQGWindingRule}) {
            Owned r(XQGPolygonRegion(s.data(), static_cast<int>(s.size()), rule));
            EXPECT_TRUE(Banded(r.r, false));
        }
    }
}

TEST(PolygonRegion, FarVerticesAreKeptInsideTheSentinels)
{
    XQGPoint wide[3] = {{-5000000, 0}, {5000000, 0}, {0, 20}};
    Owned r(XQGPolygonRegion(wide, 3, kXQGWindingRule));
    ASSERT_NE(r.r, nullptr);
    EXPECT_TRUE(Banded(r.r, false));
    EXPECT_GT(r.r->count, 0);
    EXPECT_GT(r.r->extents.x1, -1000000);
    EXPECT_LT(r.r->extents.x2, 1000000);
    EXPECT_EQ(XQGPointInRegion(r.r, 0, 5), 1);
}

TEST(PolygonRegion, ManyScanLinesAndPointsSpillIntoFurtherBlocks)
{
    // 60 distinct top scan lines and over 200 points on the way down.
    std::vector<XQGPoint> zig;
    for (int i = 0; i < 60; ++i)
        zig.push_back({i % 2 ? 40 : 30, i * 5});
    zig.push_back({0, 300});
    zig.push_back({0, 0});
    Owned r(XQGPolygonRegion(zig.data(), static_cast<int>(zig.size()), kXQGEvenOddRule));
    EXPECT_TRUE(Banded(r.r, false));
    EXPECT_EQ(XQGPointInRegion(r.r, 10, 150), 1);
    EXPECT_EQ(XQGPointInRegion(r.r, 45, 150), 0);
}

} // namespace
