/*
 * Checks how CPixBufPool hands out and takes back CPixBuffer objects, and how a buffer's view
 * follows its pixmap. The pool keeps released buffers in lists by bit depth and plane count, and
 * Acquire takes the last one released from the matching list before it makes a new one. A caller
 * gives back what it acquired with Release, and a reused buffer comes with its old bounds and
 * view, so the caller has to set them. The CPixBuffer tests check sizes, clipping and plane
 * offsets by address.
 */
#include <gtest/gtest.h>

#include "framework/pixels/CPixBufPool.h"

using namespace Kalvex;

namespace {

TEST(PixBufPool, ReusesTheLastReleasedBufferOfItsKind)
{
    CPixBufPool pool(4, 4096);
    CPixBuffer* a = pool.Acquire(8, 3);
    // A new buffer has its depth and planes but no area until it is given a size or bounds.
    EXPECT_EQ(a->Pixmap().Size(), CPointL(0, 0));
    EXPECT_EQ(a->Pixmap().GetPlanes(), 3);
    pool.Release(a);
    CPixBuffer* other = pool.Acquire(8, 4);
    CPixBuffer* wide = pool.Acquire(16, 3);
    EXPECT_NE(other, a);
    EXPECT_NE(wide, a);
    EXPECT_EQ(pool.Acquire(8, 3), a);
    pool.Release(other);
    pool.Release(wide);
    pool.Release(a);
}

// Each kind works as a stack. After c and b are taken and c is put back, the list holds c over a,
// so those two come next; then it is empty and a new buffer is made.
TEST(PixBufPool, LastInFirstOut)
{
    CPixBufPool pool(4, 0);
    CPixBuffer* a = pool.Acquire(32, 1);
    CPixBuffer* b = pool.Acquire(32, 1);
    CPixBuffer* c = pool.Acquire(32, 1);
    pool.Release(a);
    pool.Release(b);
    pool.Release(c);
    EXPECT_EQ(pool.Acquire(32, 1), c);
    EXPECT_EQ(pool.Acquire(32, 1), b);
    pool.Release(c);
    EXPECT_EQ(pool.Acquire(32, 1), c);
    EXPECT_EQ(pool.Acquire(32, 1), a);
    CPixBuffer* fresh = pool.Acquire(32, 1);
    EXPECT_NE(fresh, a);
    for (CPixBuffer* x : {a, b, c, fresh})
        pool.Release(x);
}

TEST(PixBufPool, ReleasedBuffersKeepTheirState)
{
    CPixBufPool pool(4, 4096);
    CPixBuffer* a = pool.Acquire(8, 2);
    a->SetBounds(CRectL(5, 6, 15, 12));
    a->Reset(CRectL(7, 7, 9, 9));
    pool.Release(a);
    CPixBuffer* again = pool.Acquire(8, 2);
    ASSERT_EQ(again, a);
    EXPECT_EQ(again->Pixmap().Bounds(), CRectL(5, 6, 15, 12));
    EXPECT_EQ(again->View().GetBounds(), CRectL(7, 7, 9, 9));
    pool.Release(again);
}

// The lists cover 8, 16, 32 and 64 bits with 1 to 8 planes. Other kinds can still be acquired, but
// Release deletes them, so their pointers must not be used afterwards. Releasing null does
// nothing.
TEST(PixBufPool, KindsOutsideTheListsAreNeverKept)
{
    CPixBufPool pool(4, 0);
    CPixBuffer* odd = pool.Acquire(24, 3);
    CPixBuffer* many = pool.Acquire(8, 9);
    EXPECT_EQ(odd->Pixmap().GetPixBits(), 24);
    EXPECT_EQ(many->Pixmap().GetPlanes(), 9);
    pool.Release(odd); // deleted (the sanitizer build would see a leak otherwise)
    pool.Release(many);
    CPixBuffer* again = pool.Acquire(24, 3);
    EXPECT_EQ(again->Pixmap().GetPixBits(), 24);
    pool.Release(again);
    pool.Release(nullptr);
}

TEST(PixBufPool, EveryKindHasItsOwnList)
{
    CPixBufPool pool(1, 0);
    CPixBuffer* made[4][8];
    const int bits[4] = {8, 16, 32, 64};
    for (int w = 0; w < 4; ++w)
        for (int p = 0; p < 8; ++p)
            made[w][p] = pool.Acquire(bits[w], p + 1);
    for (int w = 0; w < 4; ++w)
        for (int p = 0; p < 8; ++p)
            pool.Release(made[w][p]);
    // Runs through the kinds in reverse. Each list holds one buffer, so getting the right one back
    // cannot come from the order of release.
    for (int w = 3; w >= 0; --w)
        for (int p = 7; p >= 0; --p) {
            CPixBuffer* b = pool.Acquire(bits[w], p + 1);
            EXPECT_EQ(b, made[w][p]);
            pool.Release(b);
        }
    // DisposeAll drops the kept buffers, after which the pointers in made are no longer valid. The
    // pool itself goes on working.
    pool.DisposeAll();
    CPixBuffer* fresh = pool.Acquire(8, 1);
    fresh->SetSize(CPointL(3, 3));
    pool.Release(fresh);
}

TEST(PixBuffer, ProcessPoolSizingKeepsTheGrownBlock)
{
    CPixBufPool pool(4, 4096);
    CPixBuffer* b = pool.Acquire(8, 1);
    b->SetSize(CPointL(100, 100));
    EXPECT_EQ(b->Pixmap().GetRowBytes(), 100);
    // 100 rows of 100 bytes need 10000 bytes, rounded up to three steps of 4096. The later 10 x 10
    // size needs 10 rows of 12 bytes and keeps the larger block.
    EXPECT_EQ(b->Pixmap().BlockSize(), 12288u);
    EXPECT_EQ(b->View().GetBounds(), CRectL(0, 0, 100, 100));
    b->SetSize(CPointL(10, 10));
    EXPECT_EQ(b->Pixmap().BlockSize(), 12288u);
    EXPECT_EQ(b->View().GetBounds(), CRectL(0, 0, 10, 10));
    EXPECT_EQ(b->View().rowBytes, 12);
    pool.Release(b);
}

TEST(PixBuffer, ViewsFollowTheirRectanglesAndPlanes)
{
    CPixBuffer b(CRectL(10, 20, 30, 30), 8, 4, 4, 0);
    EXPECT_EQ(b.View().planeCount, 4);
    EXPECT_EQ(b.View().GetBounds(), CRectL(10, 20, 30, 30));

    b.Reset(CRectL(0, 0, 15, 25));
    // A requested rectangle is cut to the pixmap's bounds.
    EXPECT_EQ(b.View().GetBounds(), CRectL(10, 20, 15, 25));
    EXPECT_EQ(b.View().planeCount, 4);
    b.Readjust(1, 2);
    EXPECT_EQ(b.View().GetBounds(), CRectL(10, 20, 15, 25));
    EXPECT_EQ(b.View().firstPlane, 1);
    EXPECT_EQ(b.View().planeCount, 2);
    // A plane takes 20 * 10 = 200 bytes, so plane 1 starts there.
    EXPECT_EQ(b.View().GetPtr(0), b.Pixmap().Base() + 10 * 20);
    // Reset with planes goes back to the full bounds, whereas Readjust kept the rectangle. Five
    // planes from plane 3 are cut to the one that exists.
    b.Reset(3, 5);
    EXPECT_EQ(b.View().GetBounds(), CRectL(10, 20, 30, 30));
    EXPECT_EQ(b.View().firstPlane, 3);
    EXPECT_EQ(b.View().planeCount, 1);
    b.Readjust(CRectL(12, 22, 14, 40), 0, 1);
    EXPECT_EQ(b.View().GetBounds(), CRectL(12, 22, 14, 30));

    CPixels out;
    // A rectangle outside the pixmap gives a view with null planes, which callers can test for.
    b.Make(out, CRectL(100, 100, 120, 120));
    EXPECT_EQ(out.planes, nullptr);
    // A count of -1 means the rest, here planes 2 and 3.
    b.Make(out, 2, -1);
    EXPECT_EQ(out.planeCount, 2);
    EXPECT_EQ(out.GetBounds(), CRectL(10, 20, 30, 30));
    b.Make(out, CRectL(11, 21, 12, 22), 3, 1);
    EXPECT_EQ(out.GetPtr(0), b.Pixmap().Base() + 3 * 200 + 20 + 1);

    b.SetOrigin(CPointL(0, 0));
    EXPECT_EQ(b.View().GetBounds(), CRectL(0, 0, 20, 10));
    b.SetEmpty();
    EXPECT_EQ(b.View().planes, nullptr);
    EXPECT_EQ(b.Pixmap().BlockSize(), 0u);
}

TEST(PixBuffer, CopiesViewTheirOwnPixels)
{
    CPixBuffer a(8, 4, 3, 2, 4, 0);
    for (int i = 0; i < 2 * 3 * 4; ++i)
        a.Pixmap().Base()[i] = static_cast<unsigned char>(i);
    a.Reset(CRectL(1, 1, 3, 2));
    a.Readjust(1, 1);
    CPixBuffer b(a);
    EXPECT_NE(b.Pixmap().Base(), a.Pixmap().Base());
    EXPECT_EQ(b.View().GetBounds(), CRectL(1, 1, 3, 2));
    EXPECT_EQ(b.View().firstPlane, 1);
    // A copied view must point into the copy's own block: 12 bytes for plane 0, 4 for row 0 and 1
    // for the column make 17, which is also the value stored there.
    EXPECT_EQ(b.View().GetPtr(0), b.Pixmap().Base() + 12 + 4 + 1);
    EXPECT_EQ(*b.View().GetPtr(0), 17);
    // Starts with another depth and plane count to show that assignment takes over the source's
    // format.
    CPixBuffer c(16, 1, 4, 0);
    c = a;
    EXPECT_EQ(c.View().GetPtr(0), c.Pixmap().Base() + 12 + 4 + 1);
    EXPECT_EQ(c.Pixmap().GetPixBits(), 8);
}

} // namespace
