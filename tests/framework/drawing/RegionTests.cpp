/*
 * Checks the geometry of CRegion, its set operations and its exchange of raw XQG regions.
 * Coordinates go in as whole units and are held as hundredths in a list of boxes; the tests read
 * the boxes through Bands and the whole-unit view through GetBounds, Contains and GetCGRects. Raw
 * holders obtained from GetXqgRgn(nullptr) or Rgn_Allocate belong to the caller and end with
 * Rgn_Dispose. The last test replaces the shared allocator and has to put it back before other
 * regions are made.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>

#include "BandRegionSupport.h"
#include "framework/drawing/CRegion.h"
#include "framework/foundation/CSystemError.h"
#include "framework/foundation/KalvexMath.h"

using namespace Kalvex;

namespace {

// Copies the region into the caller's holder and returns the boxes inside it, so the pointer is
// good only as long as scratch lives and isn't refilled.
const XQGRegion* Bands(const CRegion& r, CXQGRegion& scratch)
{
    return r.GetXqgRgn(&scratch)->Region();
}

TEST(Region, RectangleEntersInHundredths)
{
    CRegion r(10, 20, 30, 40);
    EXPECT_EQ(r.GetBounds(), CRectL(10, 20, 30, 40));
    CXQGRegion raw;
    const XQGRegion* b = Bands(r, raw);
    ASSERT_EQ(b->count, 1);
    EXPECT_EQ(b->boxes[0].x1, 1000);
    EXPECT_EQ(b->boxes[0].x2, 3000);
    EXPECT_EQ(b->boxes[0].y1, 2000);
    EXPECT_EQ(b->boxes[0].y2, 4000);

    Native::Rect rects[2];
    EXPECT_EQ(r.GetCGRects(rects, 2), 1);
    EXPECT_DOUBLE_EQ(rects[0].origin.x, 10.0);
    EXPECT_DOUBLE_EQ(rects[0].origin.y, 20.0);
    EXPECT_DOUBLE_EQ(rects[0].size.width, 20.0);
    EXPECT_DOUBLE_EQ(rects[0].size.height, 20.0);
    // The return value is the number of boxes in the region, not the number written. With room for
    // 0 it still returns 1 and leaves the array alone, so a caller can ask for the size first.
    Native::Rect untouched[1] = {{{7, 7}, {7, 7}}};
    EXPECT_EQ(r.GetCGRects(untouched, 0), 1);
    EXPECT_EQ(untouched[0].origin.x, 7);

    Native::ShortRect os = r.GetOSBounds();
    EXPECT_EQ(os.top, 20);
    EXPECT_EQ(os.left, 10);
    EXPECT_EQ(os.bottom, 40);
    EXPECT_EQ(os.right, 30);
}

TEST(Region, CoordinatesBeyondTheRangeSaturate)
{
    // 21474836 * 100 is 2147483600, just below INT_MAX at 2147483647. One unit more would make
    // 2147483700, so it is held at the limit instead of wrapping round to a negative number.
    EXPECT_EQ(CRegion::ToHundredths(21474836), 2147483600);
    EXPECT_EQ(CRegion::ToHundredths(21474837), INT_MAX);
    EXPECT_EQ(CRegion::ToHundredths(-21474837), INT_MIN);
    EXPECT_EQ(CRegion::ToHundredths(INT_MAX), INT_MAX);
    EXPECT_EQ(CRegion::ToHundredths(-3), -300);
    CRegion huge(-30000000, 0, 30000000, 10);
    EXPECT_FALSE(huge.IsEmpty());
    // Both x edges were cut to the limits of int, and 21000000, or 2100000000 hundredths, still
    // lies between them.
    EXPECT_TRUE(huge.Contains(CPointL(21000000, 5)));
    CXQGRegion raw;
    EXPECT_TRUE(band_test::Banded(Bands(huge, raw)));
}

TEST(Region, RectanglesWithoutAreaAreEmpty)
{
    // The last rectangle is reversed on both axes: -10 * -10 is a positive 100, so a check of the
    // area alone would take it for a real one.
    const CRectL flat[] = {{0, 0, 0, 10}, {0, 0, 10, 0}, {10, 0, 0, 10}, {0, 10, 10, 0}, {5, 5, -5, -5}};
    for (const CRectL& r : flat) {
        CRegion region(r);
        EXPECT_TRUE(region.IsEmpty());
        EXPECT_EQ(region.GetBounds(), CRectL());
        CRegion grown(0, 0, 3, 3);
        // An empty operand must add nothing, not even its own corner, to the bounds of the union.
        CRegion::UnionF(grown, region, grown);
        EXPECT_EQ(grown.GetBounds(), CRectL(0, 0, 3, 3));
        EXPECT_FALSE(CRegion(0, 0, 10, 10).Contains(r));
    }
}

TEST(Region, ContainmentOfPointsAndRectangles)
{
    CRegion r(0, 0, 10, 10);
    // For a rectangle, Contains asks for overlap and not for full enclosure: (5, 5, 20, 20)
    // reaches outside and still counts, while (10, 0, 20, 10) only touches the edge and doesn't.
    EXPECT_TRUE(r.Contains(CRectL(5, 5, 20, 20)));
    EXPECT_TRUE(r.Contains(CRectL(2, 2, 4, 4)));
    EXPECT_FALSE(r.Contains(CRectL(10, 0, 20, 10)));
    EXPECT_TRUE(r.Contains(CPointL(9, 9)));
    // Right and bottom edges are exclusive, so 9 is the last point inside on either axis.
    EXPECT_FALSE(r.Contains(CPointL(10, 5)));
    EXPECT_FALSE(r.Contains(CPointL(5, 10)));
}

TEST(Region, FramesAndGrids)
{
    CRegion frame;
    // A frame is the outer rectangle minus the inner one: equal rectangles leave nothing, an inner
    // one that lies elsewhere takes nothing away, and an enclosed one leaves a ring.
    frame.SetFrame(CRectL(0, 0, 10, 10), CRectL(0, 0, 10, 10));
    EXPECT_TRUE(frame.IsEmpty());
    frame.SetFrame(CRectL(0, 0, 10, 10), CRectL(20, 20, 30, 30));
    EXPECT_TRUE(frame.Equals(CRegion(0, 0, 10, 10)));
    frame.SetFrame(CRectL(0, 0, 10, 10), CRectL(2, 2, 8, 8));
    EXPECT_TRUE(frame.IsComplex());
    EXPECT_TRUE(frame.Contains(CPointL(1, 5)));
    EXPECT_FALSE(frame.Contains(CPointL(5, 5)));

    CRegion grid;
    // The arguments are the start, the columns and rows, the cell size and the gaps. Three columns
    // make 3 * 10 + 2 * 5 = 40 units and two rows make 2 * 10 + 5 = 25.
    grid.SetGrid(CPointL(0, 0), CPointL(3, 2), CPointL(10, 10), CPointL(5, 5));
    EXPECT_EQ(grid.GetBounds(), CRectL(0, 0, 40, 25));
    Native::Rect cells[8];
    EXPECT_EQ(grid.GetCGRects(cells, 8), 6);
    // Boxes come row by row, so index 4 is the second cell of the second row, at (15, 15).
    EXPECT_DOUBLE_EQ(cells[4].origin.x, 15.0);
    EXPECT_DOUBLE_EQ(cells[4].origin.y, 15.0);
    // Without gaps the cells touch and merge into one rectangle.
    grid.SetGrid(CPointL(0, 0), CPointL(3, 2), CPointL(10, 10), CPointL(0, 0));
    EXPECT_TRUE(grid.Equals(CRegion(0, 0, 30, 20)));
    // A count of zero, or a negative one as below, gives an empty grid.
    grid.SetGrid(CPointL(0, 0), CPointL(0, 2), CPointL(10, 10), CPointL(0, 0));
    EXPECT_TRUE(grid.IsEmpty());
    grid.SetGrid(CPointL(5, 5), CPointL(2, -1), CPointL(10, 10), CPointL(0, 0));
    EXPECT_TRUE(grid.IsEmpty());
}

TEST(Region, OutlinesInsideAndOutside)
{
    CRegion ring(0, 0, 10, 10);
    ring.CreateOutline(true);
    CRegion want;
    want.SetFrame(CRectL(0, 0, 10, 10), CRectL(1, 1, 9, 9));
    EXPECT_TRUE(ring.Equals(want));

    CRegion around(0, 0, 10, 10);
    around.CreateOutline(false);
    CRegion expected;
    // The outer outline is four strips without corners. Growing the square to (-1, -1, 11, 11) and
    // taking out the middle would be wrong, as that would include (-1, -1).
    const CRectL sides[] = {{0, -1, 10, 0}, {-1, 0, 0, 10}, {10, 0, 11, 10}, {0, 10, 10, 11}};
    for (const CRectL& s : sides)
        CRegion::UnionF(expected, CRegion(s), expected);
    EXPECT_TRUE(around.Equals(expected));
    EXPECT_FALSE(around.Contains(CPointL(-1, -1)));
    EXPECT_TRUE(around.Contains(CPointL(-1, 0)));
}

TEST(Region, RectangleAndComplexity)
{
    CRegion empty;
    // An empty region counts as a rectangle, so IsRectangle alone doesn't tell whether there is
    // any area.
    EXPECT_TRUE(empty.IsRectangle());
    EXPECT_FALSE(empty.IsComplex());
    CRegion one(1, 2, 3, 4);
    EXPECT_TRUE(one.IsRectangle());
    EXPECT_FALSE(one.IsComplex());
    CRegion l(0, 0, 10, 5);
    CRegion::UnionF(l, CRegion(0, 5, 5, 10), l);
    EXPECT_FALSE(l.IsRectangle());
    EXPECT_TRUE(l.IsComplex());
}

TEST(Region, BooleanOperationsIntoEitherOperand)
{
    CRegion a(0, 0, 10, 10), b(5, 0, 15, 10);
    EXPECT_TRUE(CRegion::UnionF(a, b, a));
    EXPECT_EQ(a.GetBounds(), CRectL(0, 0, 15, 10));

    CRegion c(0, 0, 10, 10), d(5, 0, 15, 10);
    // The result goes into the second operand, and difference depends on the order: c minus d
    // leaves x 0 to 5, while d minus c would leave 10 to 15.
    EXPECT_TRUE(CRegion::DifferenceF(c, d, d));
    EXPECT_TRUE(d.Equals(CRegion(0, 0, 5, 10)));

    CRegion e(0, 0, 10, 10), f(5, 0, 15, 10);
    EXPECT_TRUE(CRegion::IntersectF(e, f, f));
    EXPECT_TRUE(f.Equals(CRegion(5, 0, 10, 10)));

    CRegion g(0, 0, 10, 10), h(5, 0, 15, 10);
    EXPECT_TRUE(CRegion::XOrF(g, h, h));
    CRegion want(0, 0, 5, 10);
    CRegion::UnionF(want, CRegion(10, 0, 15, 10), want);
    EXPECT_TRUE(h.Equals(want));

    CRegion disjoint1(0, 0, 1, 1), disjoint2(5, 5, 6, 6), out;
    // Both results are empty, which the return value reports as false.
    EXPECT_FALSE(CRegion::IntersectF(disjoint1, disjoint2, out));
    EXPECT_FALSE(CRegion::DifferenceF(disjoint1, disjoint1, out));

    // By now a is the union (0, 0, 15, 10), so its intersection with b is b itself.
    CRegion made(a, b, CRegion::IntersectF);
    EXPECT_TRUE(made.Equals(CRegion(5, 0, 15, 10)));
}

TEST(Region, OffsetInsetAndCopies)
{
    CRegion r(0, 0, 10, 10);
    r.Offset(5, -3);
    EXPECT_EQ(r.GetBounds(), CRectL(5, -3, 15, 7));
    // Inset moves opposite edges towards each other: x 5 to 15 becomes 7 to 13 and y -3 to 7
    // becomes -2 to 6. Negative amounts move them apart again.
    r.Inset(2, 1);
    EXPECT_EQ(r.GetBounds(), CRectL(7, -2, 13, 6));
    r.Inset(-2, -1);
    EXPECT_EQ(r.GetBounds(), CRectL(5, -3, 15, 7));

    CRegion copy(r);
    copy.Offset(1, 1);
    EXPECT_EQ(r.GetBounds(), CRectL(5, -3, 15, 7));
    CRegion assigned;
    assigned = copy;
    EXPECT_TRUE(assigned.Equals(copy));
    CRegion& self = assigned;
    // Assigning a region to itself must keep its boxes, even though assignment replaces the old
    // content.
    assigned = self;
    EXPECT_TRUE(assigned.Equals(copy));
    assigned = CRectL(1, 1, 2, 2);
    EXPECT_EQ(assigned.GetBounds(), CRectL(1, 1, 2, 2));
}

TEST(Region, RawHolders)
{
    CRegion r(0, 0, 4, 4);
    CXQGRegion* mine = r.GetXqgRgn(nullptr);
    CRegion fromRaw(mine);
    EXPECT_TRUE(fromRaw.Equals(r));
    CRegion::Rgn_Dispose(mine);
    // Rgn_Dispose also sets the caller's pointer to null, so the second call finds nothing to
    // free.
    EXPECT_EQ(mine, nullptr);
    CRegion::Rgn_Dispose(mine);

    CXQGRegion* other = CRegion::Rgn_Allocate();
    EXPECT_EQ(XQGEmptyRegion(other->Region()), 1);
    // A holder passed in is refilled and returned, so no second one is made that would need
    // disposing.
    EXPECT_EQ(r.GetXqgRgn(other), other);
    EXPECT_EQ(other->Region()->count, 1);
    CRegion assigned;
    assigned = other;
    EXPECT_TRUE(assigned.Equals(r));
    r.SetEmpty();
    EXPECT_TRUE(assigned.Contains(CPointL(1, 1))); // copies, not shares
    CXQGRegion* copy = assigned.GetXqgRgn(nullptr);
    CRegion::Rgn_Copy(copy, nullptr); // nothing to copy into
    // The second argument is the destination.
    CRegion::Rgn_Copy(other, copy);
    EXPECT_EQ(XQGEqualRegion(copy->Region(), other->Region()), 1);
    CRegion::Rgn_Dispose(copy);
    CRegion::Rgn_Dispose(other);
}

double Floor(double x)
{
    return std::floor(x);
}

TEST(Region, SetLocPutsAFractionOfTheBoundsOnThePoint)
{
    CRegion r(10, 20, 30, 60);
    r.SetLoc(CPointL(0, 0), 0, 0, RoundF);
    EXPECT_EQ(r.GetBounds(), CRectL(0, 0, 20, 40));
    r.SetLoc(CPointL(100, 100), 0.5, 0.5, RoundF);
    EXPECT_EQ(r.GetBounds(), CRectL(90, 80, 110, 120));
    CRegion odd(0, 0, 5, 5);
    // Rounding acts on the distance into the bounds: 5 * 0.5 = 2.5 is floored to 2, which puts the
    // left edge at -2. Flooring -2.5 would give -3.
    odd.SetLoc(CPointL(0, 0), 0.5, 0.5, Floor);
    EXPECT_EQ(odd.GetBounds(), CRectL(-2, -2, 3, 3));
}

TEST(Region, SameSizeMapMovesEveryBox)
{
    CRegion l(0, 0, 10, 5);
    CRegion::UnionF(l, CRegion(0, 5, 5, 10), l);
    CRegion moved(l);
    moved.Map(CRectL(0, 0, 100, 100), CRectL(7, -3, 107, 97), RoundF);
    CRegion want(l);
    want.Offset(7, -3);
    EXPECT_TRUE(moved.Equals(want));
    EXPECT_EQ(moved.GetBounds(), CRectL(7, -3, 17, 7));
}

TEST(Region, SetBoundsScalesTheBoxes)
{
    CRegion l(0, 0, 10, 5);
    CRegion::UnionF(l, CRegion(0, 5, 5, 10), l);
    CRegion doubled(l);
    // The bounds grow from 10 by 10 to 20 by 20, so each box is doubled and then moved by 100: the
    // lower box (0, 5, 5, 10) becomes (100, 110, 110, 120).
    doubled.SetBounds(CRectL(100, 100, 120, 120));
    EXPECT_EQ(doubled.GetBounds(), CRectL(100, 100, 120, 120));
    CRegion want(100, 100, 120, 110);
    CRegion::UnionF(want, CRegion(100, 110, 110, 120), want);
    EXPECT_TRUE(doubled.Equals(want));

    CRegion halved(l);
    // The inner edges at 5 halve to 2.5. The missing corner must survive this, and the boxes must
    // still form proper bands.
    halved.Map(CRectL(0, 0, 10, 10), CRectL(0, 0, 5, 5), RoundF);
    EXPECT_EQ(halved.GetBounds(), CRectL(0, 0, 5, 5));
    EXPECT_TRUE(halved.Contains(CPointL(2, 2)));
    EXPECT_FALSE(halved.Contains(CPointL(4, 4)));
    CXQGRegion raw;
    EXPECT_TRUE(band_test::Banded(Bands(halved, raw)));

    CRegion emptied(l);
    emptied.SetBounds(CRectL(5, 5, 5, 9));
    EXPECT_TRUE(emptied.IsEmpty());
    CRegion stays;
    // An empty region has no bounds to scale from, so it stays empty whatever the target.
    stays.SetBounds(CRectL(0, 0, 10, 10));
    EXPECT_TRUE(stays.IsEmpty());
    CRegion flat(l);
    // A source rectangle without width gives no scale factor, and the region ends up empty.
    flat.Map(CRectL(0, 0, 0, 10), CRectL(0, 0, 50, 50), RoundF);
    EXPECT_TRUE(flat.IsEmpty());
}

TEST(Region, RegionsThatCannotBeMadeThrow)
{
    auto fail = [](std::size_t) -> void* { return nullptr; };
    auto refuse = [](void*, std::size_t) -> void* { return nullptr; };
    XQGAllocator none{fail, refuse, std::free};
    // Made before the allocator is replaced, because building a region needs memory too.
    CRegion kept(0, 0, 3, 3);
    XQGSetAllocator(&none);
    int code = 0;
    // Caught by hand because the code inside the exception is checked as well; it stays 0 if
    // nothing is thrown.
    try {
        CRegion r;
    } catch (const CSystemError& e) {
        code = e.Code();
    }
    EXPECT_EQ(code, -108);
    EXPECT_THROW(kept.SetEmpty(), CSystemError);
    EXPECT_THROW(kept.SetRectangle(0, 0, 1, 1), CSystemError);
    // The normal allocator must be back before this test ends, or later tests couldn't make
    // regions. The check after it shows that the failed calls left the old content in place.
    XQGSetAllocator(nullptr);
    EXPECT_EQ(kept.GetBounds(), CRectL(0, 0, 3, 3));
}

} // namespace
