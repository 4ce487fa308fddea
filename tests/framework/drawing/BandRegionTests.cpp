/*
 * Runs banded region arithmetic beside a plain bit grid: random regions are built in both forms,
 * the same operation is applied to each, and the cells must agree. Hand-worked cases pin what
 * cells cannot show, such as the split into boxes, status values and zero extents. Boxes are
 * half-open, with x2 and y2 outside, and banding is checked separately because equal cells do not
 * prove a well-formed box list. The last tests install an allocator that runs dry, then restore it
 * and its counter, which are shared by the whole process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <random>
#include <vector>

#include "BandRegionSupport.h"
#include "framework/drawing/XQGRegion.h"

using namespace band_test;

namespace {

std::vector<XQGRegionBox> Boxes(const XQGRegion* r)
{
    return std::vector<XQGRegionBox>(r->boxes, r->boxes + r->count);
}

// Giving both end iterators makes lists of unequal length differ instead of reading past the
// shorter one. Order counts too.
bool SameBoxes(const std::vector<XQGRegionBox>& a, const std::vector<XQGRegionBox>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const XQGRegionBox& p, const XQGRegionBox& q) {
        return p.x1 == q.x1 && p.x2 == q.x2 && p.y1 == q.y1 && p.y2 == q.y2;
    });
}

enum Op { kUnion, kIntersect, kSubtract, kXor };

// Status is 1 from three of the operations but 0 from XQGXorRegion. EXPECT lets the caller still
// compare the result after a wrong status. out may be a or b themselves.
void Apply(Op op, XQGRegion* a, XQGRegion* b, XQGRegion* out)
{
    switch (op) {
    case kUnion:
        EXPECT_EQ(XQGUnionRegion(a, b, out), 1);
        break;
    case kIntersect:
        EXPECT_EQ(XQGIntersectRegion(a, b, out), 1);
        break;
    case kSubtract:
        EXPECT_EQ(XQGSubtractRegion(a, b, out), 1);
        break;
    case kXor:
        EXPECT_EQ(XQGXorRegion(a, b, out), 0);
        break;
    }
}

// Expected cells by plain set logic: a = 1100 and b = 1010 give 1110, 1000, 0100 and 0110 in the
// order of Op.
Grid Model(Op op, const Grid& a, const Grid& b)
{
    switch (op) {
    case kUnion:
        return a | b;
    case kIntersect:
        return a & b;
    case kSubtract:
        return a & ~b;
    case kXor:
        return a ^ b;
    }
    return {};
}

TEST(BandRegion, CreatedRegionIsEmpty)
{
    RegionHolder r;
    ASSERT_NE(r.r, nullptr);
    // Storage for one box exists from the start, so creation needs two allocations, as
    // CreationFailureGivesNull relies on.
    EXPECT_EQ(r->capacity, 1);
    EXPECT_EQ(r->count, 0);
    EXPECT_EQ(XQGEmptyRegion(r), 1);
    XQGRect clip{9, 9, 9, 9};
    EXPECT_EQ(XQGClipBox(r, &clip), 1);
    EXPECT_EQ(clip.x, 0);
    EXPECT_EQ(clip.width, 0);
}

TEST(BandRegion, RandomOperationsMatchTheBitGrid)
{
    std::mt19937 rng(20261227);
    const Op ops[] = {kUnion, kIntersect, kSubtract, kXor};
    for (int round = 0; round < 400; ++round) {
        for (Op op : ops) {
            RegionHolder a, b;
            Grid ga = RandomRegion(rng, a, 6);
            Grid gb = RandomRegion(rng, b, 6);
            ASSERT_TRUE(Banded(a));
            ASSERT_EQ(ToGrid(a), ga);
            ASSERT_EQ(ToGrid(b), gb);
            Grid want = Model(op, ga, gb);

            RegionHolder out;
            Apply(op, a, b, out);
            ASSERT_TRUE(Banded(out)) << "op " << op << " round " << round;
            ASSERT_EQ(ToGrid(out), want) << "op " << op << " round " << round;

            // The result may be either operand, or both operands may be one region.
            RegionHolder a1, b1;
            // Uniting a region with itself serves as a copy, leaving a and b intact for the runs
            // that follow.
            XQGUnionRegion(a, a, a1);
            XQGUnionRegion(b, b, b1);
            Apply(op, a1, b, a1);
            ASSERT_TRUE(Banded(a1));
            // Box for box, because writing over an operand must not change even the split, which
            // equal cells would not reveal.
            ASSERT_TRUE(SameBoxes(Boxes(a1), Boxes(out))) << "into the first operand, op " << op;
            RegionHolder a2;
            XQGUnionRegion(a, a, a2);
            Apply(op, a2, b1, b1);
            ASSERT_TRUE(Banded(b1));
            ASSERT_TRUE(SameBoxes(Boxes(b1), Boxes(out))) << "into the second operand, op " << op;
            RegionHolder self;
            XQGUnionRegion(a, a, self);
            Apply(op, self, self, self);
            ASSERT_TRUE(Banded(self));
            // With one region as both operands, union and intersection give it back, while
            // subtraction and exclusive or leave nothing.
            ASSERT_EQ(ToGrid(self), Model(op, ga, ga));
        }
    }
}

// Erosion (all cells of the window inside) or dilation (any inside) of a grid
// along one axis by d each side.
Grid Morph(const Grid& g, int d, bool xAxis, bool grow)
{
    Grid out;
    for (int y = 0; y < kGrid; ++y)
        for (int x = 0; x < kGrid; ++x) {
            // One hit is enough to set any, one miss to clear all. With d = 1 and a run of cells 4
            // to 6, erosion keeps 5 and dilation gives 3 to 7.
            bool any = false, all = true;
            for (int k = -d; k <= d; ++k) {
                int xx = xAxis ? x + k : x, yy = xAxis ? y : y + k;
                // Neighbours beyond the grid count as outside, so erosion also eats in from the
                // border. The range tests come first so that && skips Cell for such coordinates.
                bool in = xx >= 0 && xx < kGrid && yy >= 0 && yy < kGrid && Cell(g, xx, yy);
                any = any || in;
                all = all && in;
            }
            if (grow ? any : all)
                out.set(static_cast<std::size_t>(y * kGrid + x));
        }
    return out;
}

TEST(BandRegion, ShrinkAndGrowMatchTheBitGrid)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        RegionHolder r;
        Grid g0 = RandomRegion(rng, r, 5);
        // Keep a margin of 4 cells for growing: the random region is built in the
        // square's middle half.
        RegionHolder mid;
        RegionHolder box;
        // Leaves cells 4 to kGrid - 5, so growing by the largest amount, 4, still ends inside the
        // grid.
        AddRect(box, 4, 4, kGrid - 8, kGrid - 8);
        XQGIntersectRegion(r, box, mid);
        Grid g = ToGrid(mid);
        std::uniform_int_distribution<int> amount(-4, 4);
        int dx = amount(rng), dy = amount(rng);
        EXPECT_EQ(XQGShrinkRegion(mid, dx, dy), 0);
        ASSERT_TRUE(Banded(mid)) << dx << " " << dy;
        // The x axis goes first, which matters with mixed signs: growing in y before shrinking in
        // x could join stepped boxes into a run wide enough to survive, where this order loses
        // them.
        Grid want = g;
        if (dx)
            want = Morph(want, std::abs(dx), true, dx < 0);
        if (dy)
            want = Morph(want, std::abs(dy), false, dy < 0);
        ASSERT_EQ(ToGrid(mid), want) << "round " << round << " by " << dx << ", " << dy;
        (void)g0;
    }
}

TEST(BandRegion, ShrinkExamples)
{
    RegionHolder r;
    AddRect(r, 10, 10, 3, 5);
    XQGShrinkRegion(r, 1, 0);
    ASSERT_EQ(r->count, 1);
    EXPECT_EQ(r->boxes[0].x1, 11);
    EXPECT_EQ(r->boxes[0].x2, 12);
    EXPECT_EQ(r->boxes[0].y1, 10);
    EXPECT_EQ(r->boxes[0].y2, 15);

    RegionHolder gone;
    AddRect(gone, 10, 10, 3, 5);
    // Taking 2 from both sides of 10..13 would leave 12..11, so the box vanishes instead of
    // turning inside out.
    XQGShrinkRegion(gone, 2, 0);
    EXPECT_EQ(gone->count, 0);
    EXPECT_TRUE(Banded(gone));

    RegionHolder grown;
    AddRect(grown, 10, 10, 3, 5);
    XQGShrinkRegion(grown, -1, -1);
    ASSERT_EQ(grown->count, 1);
    EXPECT_EQ(grown->boxes[0].x1, 9);
    EXPECT_EQ(grown->boxes[0].x2, 14);
    EXPECT_EQ(grown->boxes[0].y1, 9);
    EXPECT_EQ(grown->boxes[0].y2, 16);

    RegionHolder still;
    AddRect(still, 10, 10, 3, 5);
    EXPECT_EQ(XQGShrinkRegion(still, 0, 0), 0);
    EXPECT_EQ(still->boxes[0].x2, 13);
}

TEST(BandRegion, UnionWithEmptyCopiesBoxForBox)
{
    RegionHolder a, empty, out;
    AddRect(a, 0, 0, 5, 5);
    // The overlap in height cuts a into bands at y 0..2, 2..5 and 5..11 with four boxes, so the
    // copy has a real split to preserve.
    AddRect(a, 8, 2, 5, 9);
    XQGUnionRegion(a, empty, out);
    EXPECT_TRUE(SameBoxes(Boxes(out), Boxes(a)));
    EXPECT_EQ(XQGEqualRegion(out, a), 1);
    RegionHolder out2;
    XQGUnionRegion(empty, a, out2);
    EXPECT_EQ(XQGEqualRegion(out2, a), 1);
}

TEST(BandRegion, DisjointIntersectionIsEmptyWithZeroExtents)
{
    RegionHolder a, b, out;
    AddRect(a, 0, 0, 5, 5);
    AddRect(b, 5, 0, 5, 5);
    // Gives out a box and extents of its own, so leftovers from before the call would show.
    AddRect(out, 100, 100, 1, 1);
    XQGIntersectRegion(a, b, out);
    EXPECT_EQ(out->count, 0);
    EXPECT_EQ(out->extents.x1, 0);
    EXPECT_EQ(out->extents.x2, 0);
    EXPECT_EQ(out->extents.y1, 0);
    EXPECT_EQ(out->extents.y2, 0);
}

TEST(BandRegion, TouchingBoxesMergeAndCoalesce)
{
    RegionHolder side;
    AddRect(side, 0, 0, 5, 5);
    AddRect(side, 5, 0, 5, 5);
    ASSERT_EQ(side->count, 1);
    EXPECT_EQ(side->boxes[0].x2, 10);

    RegionHolder stacked;
    AddRect(stacked, 0, 0, 5, 5);
    AddRect(stacked, 0, 5, 5, 5);
    ASSERT_EQ(stacked->count, 1);
    EXPECT_EQ(stacked->boxes[0].y2, 10);

    RegionHolder steps;
    AddRect(steps, 0, 0, 5, 5);
    // The x ranges 0..5 and 0..6 differ, so these touching bands cannot fold into one.
    AddRect(steps, 0, 5, 6, 5);
    EXPECT_EQ(steps->count, 2);
    EXPECT_TRUE(Banded(steps));
}

TEST(BandRegion, RectangleContainment)
{
    RegionHolder r;
    AddRect(r, 0, 0, 10, 10);
    AddRect(r, 20, 0, 10, 10);
    // The two boxes leave a gap at x 10..20. Sharing just an edge counts as out, and so does a
    // width of zero or less, even at a point inside.
    struct Case {
        int x, y, w, h, want;
    } cases[] = {
        {5, 2, 20, 3, kXQGRectanglePart}, // straddles the gap of one band
        {2, 2, 5, 5, kXQGRectangleIn},     {20, 0, 10, 10, kXQGRectangleIn},
        {10, 0, 10, 10, kXQGRectangleOut}, // the gap, touching both boxes along edges
        {0, 10, 10, 5, kXQGRectangleOut}, // below, touching the bottom edge
        {-5, 0, 5, 5, kXQGRectangleOut},   {5, 5, 10, 10, kXQGRectanglePart},
        {0, 0, 30, 10, kXQGRectanglePart}, {-100, -100, 300, 300, kXQGRectanglePart},
        {3, 3, -2, 4, kXQGRectangleOut},   {3, 3, 0, 4, kXQGRectangleOut},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XQGRectInRegion(r, c.x, c.y, c.w, c.h), c.want) << c.x << "," << c.y;

    RegionHolder l;
    AddRect(l, 0, 0, 10, 5);
    AddRect(l, 0, 5, 5, 5);
    // No single box holds this rectangle: its halves lie in bands of width 10 and 5, so the answer
    // must be put together across bands.
    EXPECT_EQ(XQGRectInRegion(l, 0, 0, 5, 10), kXQGRectangleIn);
    EXPECT_EQ(XQGRectInRegion(l, 0, 0, 10, 10), kXQGRectanglePart);
    RegionHolder empty;
    EXPECT_EQ(XQGRectInRegion(empty, 0, 0, 10, 10), kXQGRectangleOut);
}

TEST(BandRegion, RectangleContainmentMatchesTheBitGrid)
{
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> pos(0, kGrid - 1);
    for (int round = 0; round < 2000; ++round) {
        RegionHolder r;
        Grid g = RandomRegion(rng, r, 4);
        int x = pos(rng), y = pos(rng);
        // The upper limits keep the rectangle on the grid for Cell, and the lower limit of 1 means
        // in and out cannot both be zero.
        std::uniform_int_distribution<int> ws(1, kGrid - x), hs(1, kGrid - y);
        int w = ws(rng), h = hs(rng);
        int in = 0, out = 0;
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx)
                (Cell(g, xx, yy) ? in : out)++;
        int want = in == 0 ? kXQGRectangleOut : out == 0 ? kXQGRectangleIn : kXQGRectanglePart;
        ASSERT_EQ(XQGRectInRegion(r, x, y, w, h), want) << "round " << round;
    }
}

TEST(BandRegion, PointEdgesAreExclusive)
{
    RegionHolder r;
    AddRect(r, 2, 3, 4, 5);
    EXPECT_EQ(XQGPointInRegion(r, 2, 3), 1);
    EXPECT_EQ(XQGPointInRegion(r, 5, 7), 1);
    EXPECT_EQ(XQGPointInRegion(r, 6, 4), 0);
    EXPECT_EQ(XQGPointInRegion(r, 3, 8), 0);
    EXPECT_EQ(XQGPointInRegion(r, 1, 4), 0);
    RegionHolder empty;
    EXPECT_EQ(XQGPointInRegion(empty, 0, 0), 0);
}

TEST(BandRegion, RectanglesWithoutAreaChangeNothing)
{
    RegionHolder source, destination;
    AddRect(source, 0, 0, 4, 4);
    AddRect(destination, 10, 10, 4, 4);
    auto before = Boxes(destination);
    const XQGRect flat[] = {{0, 0, 0, 5}, {0, 0, 5, 0}, {1, 1, -3, 4}, {1, 1, 4, -3}, {1, 1, -3, -3}};
    // Status 0 goes with a destination left as it was: it does not even receive a copy of source.
    for (const XQGRect& rect : flat) {
        EXPECT_EQ(XQGUnionRectWithRegion(&rect, source, destination), 0);
        EXPECT_TRUE(SameBoxes(Boxes(destination), before));
    }
    XQGRect real{20, 20, 1, 1};
    EXPECT_EQ(XQGUnionRectWithRegion(&real, source, destination), 1);
    // Source's box plus the new one; the old box at 10, 10 was replaced, or there would be three.
    EXPECT_EQ(destination->count, 2);
}

TEST(BandRegion, EqualityComparesTheSplit)
{
    RegionHolder a, b;
    AddRect(a, 0, 0, 10, 5);
    AddRect(a, 0, 5, 5, 5);
    AddRect(b, 0, 0, 5, 10);
    AddRect(b, 5, 0, 5, 5);
    EXPECT_EQ(ToGrid(a), ToGrid(b));
    EXPECT_EQ(XQGEqualRegion(a, b), 1); // the same area banded the one way
    RegionHolder c, d;
    c->count = 0;
    EXPECT_EQ(XQGEqualRegion(c, d), 1);
    // The same area made of a different split is not equal box for box.
    XQGRegionBox split[2] = {{0, 5, 0, 10}, {5, 10, 0, 10}};
    // Built by hand because the operations would merge the two columns. Its boxes live on the
    // stack, so it must not be grown or destroyed, just read.
    XQGRegion manual{2, 2, split, {0, 10, 0, 10}};
    RegionHolder whole;
    AddRect(whole, 0, 0, 10, 10);
    EXPECT_EQ(XQGEqualRegion(&manual, whole), 0);
}

TEST(BandRegion, OffsetWrapsAround)
{
    RegionHolder r;
    AddRect(r, 10, 20, 5, 5);
    EXPECT_EQ(XQGOffsetRegion(r, -3, 4), 1);
    EXPECT_EQ(r->boxes[0].x1, 7);
    EXPECT_EQ(r->boxes[0].y2, 29);
    EXPECT_EQ(r->extents.x2, 12);
    XQGOffsetRegion(r, INT_MAX, 0);
    // Worked out in unsigned because signed overflow is undefined: 7 + 2147483647 wraps round to
    // -2147483642.
    EXPECT_EQ(r->boxes[0].x1, static_cast<int>(7u + static_cast<unsigned>(INT_MAX)));
    RegionHolder empty;
    XQGOffsetRegion(empty, 5, 5);
    EXPECT_TRUE(Banded(empty)); // zero extents still
}

TEST(BandRegion, IterationStopsWhenTheCallbackSaysSo)
{
    RegionHolder r;
    for (int i = 0; i < 5; ++i)
        AddRect(r, i * 10, 0, 5, 5);
    ASSERT_EQ(r->count, 5);
    std::vector<int> seen;
    // Without a capture the lambda converts to a plain function pointer, so its state travels
    // through user. It returns 1 for the first two boxes and 0 for the third, which ends the walk.
    auto collect = [](const XQGRegionBox* b, void* user) -> std::int32_t {
        auto* v = static_cast<std::vector<int>*>(user);
        v->push_back(b->x1);
        return v->size() < 3 ? 1 : 0;
    };
    XQGRegionIterateRects(r, collect, &seen);
    EXPECT_EQ(seen, (std::vector<int>{0, 10, 20}));
}

// An allocator whose n-th allocation or reallocation fails.
int gAllowed = -1;
// A count below 0 means no limit. Otherwise both functions draw on the same count, which stays at
// 0 once there: with 3, three requests succeed and later ones fail until it is set anew.
void* FailingAllocate(std::size_t n)
{
    if (gAllowed == 0)
        return nullptr;
    if (gAllowed > 0)
        --gAllowed;
    return std::malloc(n);
}
// A refusal leaves the block at p untouched, as std::realloc does on failure, so the caller still
// owns it.
void* FailingReallocate(void* p, std::size_t n)
{
    if (gAllowed == 0)
        return nullptr;
    if (gAllowed > 0)
        --gAllowed;
    return std::realloc(p, n);
}
const XQGAllocator kFailing{FailingAllocate, FailingReallocate, std::free};

TEST(BandRegion, FailedAllocationsLeaveValidRegions)
{
    std::mt19937 rng(5);
    for (int failAt = 0; failAt < 120; ++failAt) {
        RegionHolder a, b, c;
        RandomRegion(rng, a, 8);
        RandomRegion(rng, b, 8);
        XQGSetAllocator(&kFailing);
        gAllowed = failAt;
        // Statuses are ignored from here on, since a call may run out of memory; what must hold is
        // that surviving regions stay banded.
        XQGUnionRegion(a, b, c);
        XQGSubtractRegion(c, a, c);
        XQGIntersectRegion(a, b, a);
        XQGXorRegion(a, b, b);
        XQGShrinkRegion(c, -2, 1);
        XQGRect rect{3, 3, 7, 7};
        XQGUnionRectWithRegion(&rect, c, a);
        XQGUnionRegion(b, c, b);
        XQGRegion* made = XQGCreateRegion();
        XQGPoint star[5] = {{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}};
        XQGRegion* polygon = XQGPolygonRegion(star, 5, kXQGWindingRule);
        XQGSetAllocator(nullptr);
        gAllowed = -1;
        for (XQGRegion* r : {a.r, b.r, c.r, made, polygon}) {
            if (r) {
                EXPECT_TRUE(Banded(r, r != polygon)) << "failing at " << failAt;
            }
        }
        XQGDestroyRegion(made);
        XQGDestroyRegion(polygon);
    }
}

TEST(BandRegion, CreationFailureGivesNull)
{
    XQGSetAllocator(&kFailing);
    gAllowed = 0;
    // EXPECT, not ASSERT: the test has to reach its end to restore the allocator and counter, or
    // later tests would inherit the failures.
    EXPECT_EQ(XQGCreateRegion(), nullptr);
    gAllowed = 1;
    EXPECT_EQ(XQGCreateRegion(), nullptr); // the record, then its box fails: nothing leaks
    XQGSetAllocator(nullptr);
    gAllowed = -1;
}

} // namespace
