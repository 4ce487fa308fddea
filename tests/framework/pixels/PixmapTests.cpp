/*
 * Checks how CMemoryPixmap lays out rows, planes and its block, and how CPixels views point into
 * that block. The expected addresses are computed by hand from Base(), the row bytes and the
 * height, so they do not depend on the code that makes the views. Later tests cover what happens
 * to the block on resizing, copying, clearing and a failed memory request. Each test builds its
 * own maps; the forced memory failure is the one setting that reaches beyond a test, and it is put
 * back there.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "framework/foundation/CError.h"
#include "framework/foundation/CSystemError.h"
#include "framework/pixels/CMemoryPixmap.h"
#include "framework/pixels/CPixels.h"
#include "platform/system/Memory.h"

using namespace Kalvex;

namespace {

// align is in bytes, bits is the size of one sample.
struct RowBytesCase {
    int width, bits, align, rowBytes;
};

TEST(Pixmap, RowBytesRoundUpToTheAlignment)
{
    const RowBytesCase cases[] = {
        {5, 1, 1, 1},  {5, 1, 4, 4},   {10, 8, 4, 12}, {9, 1, 1, 2},     {0, 8, 4, 0},
        {3, 16, 4, 8}, {3, 32, 1, 12}, {7, 8, 1, 7},   {100, 8, 4, 100}, {13, 4, 2, 8},
    };
    for (const auto& c : cases) {
        // Independent: the smallest multiple of align that holds width x bits bits.
        int need = (c.width * c.bits + 7) / 8;
        // For 13 samples of 4 bits aligned to 2: 52 bits need 7 bytes, and (7 + 1) / 2 * 2 = 8.
        int expected = (need + c.align - 1) / c.align * c.align;
        EXPECT_EQ(expected, c.rowBytes) << c.width << " " << c.bits << " " << c.align;
        EXPECT_EQ(CBasicPixmap::CalcRowBytes(c.width, c.bits, c.align), c.rowBytes)
            << c.width << " " << c.bits << " " << c.align;
    }
}

TEST(Pixmap, RowAlignmentBelowOneIsRefused)
{
    // Zero and negative alignments are refused both by the calculation and by the constructors,
    // even by the one that is given no size.
    EXPECT_THROW(CBasicPixmap::CalcRowBytes(10, 8, 0), CError);
    EXPECT_THROW(CMemoryPixmap(8, 10, 3, 1, -4, 0), CError);
    EXPECT_THROW(CMemoryPixmap(8, 1, 0, 0), CError);
}

TEST(Pixmap, PlaneStepsOfOneAndTwoPlanes)
{
    CMemoryPixmap one(8, 10, 3, 1, 4, 0);
    // One plane has no next plane to step to, so its step is 0 and not the size of the plane.
    EXPECT_EQ(one.GetPlaneBits(), 0);
    EXPECT_EQ(one.GetPlaneBytes(), 0);
    CMemoryPixmap two(8, 10, 3, 2, 4, 0);
    EXPECT_EQ(two.GetRowBytes(), 12);
    EXPECT_EQ(two.GetRowBits(), 96);
    // Plane step is row bytes times height, 12 * 3 = 36, and the block holds two of them.
    EXPECT_EQ(two.GetPlaneBytes(), 36);
    EXPECT_EQ(two.GetPlaneBits(), 288);
    EXPECT_EQ(two.BlockSize(), 72u);
}

TEST(Pixmap, ConstructorsSetOriginAndSize)
{
    // The arguments are depth, left, top, width, height, planes, row alignment and block quantum.
    // The shorter forms leave out the position, or position and size.
    CMemoryPixmap a(16, -3, 7, 5, 4, 3, 4, 0);
    EXPECT_EQ(a.Bounds(), CRectL(-3, 7, 2, 11));
    EXPECT_EQ(a.GetPixBytes(), 2);
    CMemoryPixmap b(CRectL(2, 3, 12, 8), 8, 2, 1, 0);
    EXPECT_EQ(b.Origin(), CPointL(2, 3));
    EXPECT_EQ(b.Size(), CPointL(10, 5));
    EXPECT_EQ(b.BlockSize(), 100u);
    // Without a size there is no block, so Base() is null.
    CMemoryPixmap empty(8, 3, 4, 0);
    EXPECT_EQ(empty.Size(), CPointL(0, 0));
    EXPECT_EQ(empty.Base(), nullptr);
}

TEST(Pixmap, SingleTileGeometry)
{
    CMemoryPixmap m(8, 10, 20, 30, 40, 1, 4, 0);
    EXPECT_EQ(m.GetTileWidth(), 30);
    EXPECT_EQ(m.GetTileHeight(), 40);
    // The whole map is one tile, so tile index 5 still gives the left edge, and x = 33 lies in
    // tile 0 at offset 33 - 10 = 23.
    EXPECT_EQ(m.XTileToPix(5), 10);
    EXPECT_EQ(m.YTileToPix(5), 20);
    EXPECT_EQ(m.XPixToTile(33), 0);
    EXPECT_EQ(m.XPixToOffset(33), 23);
    EXPECT_EQ(m.YPixToOffset(21), 1);
    // Offsets count from the tile's corner, and rows of 30 samples are padded to 32 bytes.
    EXPECT_EQ(m.GetOffsetBytes(3, 2), 3 + 2 * 32);
    EXPECT_EQ(m.GetOffsetBits(3, 2), 24 + 2 * 256);
}

TEST(Pixmap, WholeViewAddressesEachPlane)
{
    CMemoryPixmap m(8, 4, 5, 6, 3, 3, 4, 0);
    CPixels v;
    m.Pixels(v);
    EXPECT_EQ(v.GetBounds(), CRectL(4, 5, 10, 8));
    EXPECT_EQ(v.planeCount, 3);
    EXPECT_EQ(v.rowBytes, 8);
    EXPECT_EQ(v.rowBits, 64);
    EXPECT_EQ(v.columnBits, 8);
    EXPECT_EQ(v.columnBytes, 1);
    // Rows of 6 samples take 8 bytes and a plane has 3 rows, so the planes start 24 bytes apart.
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(v.GetPtr(p), m.Base() + p * 3 * 8);
}

// wantFirst is not looked at when wantCount is 0, as there is then no view.
struct MakeCase {
    int first, count;
    int wantFirst, wantCount;
};

TEST(Pixmap, MakePixelsChoosesThePlaneRange)
{
    CMemoryPixmap m(8, 10, 4, 3, 4, 0);
    // A first plane past the end becomes the last one, a negative one becomes 0; a negative count,
    // or one too large, takes what remains.
    const MakeCase cases[] = {{7, 1, 2, 1}, {-5, 2, 0, 2}, {1, -1, 1, 2}, {0, 9, 0, 3}, {1, 1, 1, 1}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        CPixels v;
        // Position 2, 1 is an offset from the corner of the map, followed by width and height.
        m.MakePixels(v, 2, 1, 3, 2, c.first, c.count);
        ASSERT_EQ(v.planeCount, c.wantCount) << c.first << " " << c.count;
        if (c.wantCount == 0) {
            EXPECT_EQ(v.planes, nullptr);
            continue;
        }
        // GetPtr counts from the first plane of the view, not of the map. For {1, -1}, GetPtr(1)
        // is map plane 2: 2 * 48 + 12 + 2 = 110 bytes from the base.
        EXPECT_EQ(v.firstPlane, c.wantFirst);
        for (int i = 0; i < c.wantCount; ++i)
            EXPECT_EQ(v.GetPtr(i), m.Base() + (c.wantFirst + i) * 4 * 12 + 1 * 12 + 2);
    }
}

TEST(Pixmap, MakePixelsWithoutSizeReachesTheEdges)
{
    CMemoryPixmap m(8, 100, 200, 10, 6, 1, 4, 0);
    CPixels v;
    // Width and height 0 mean up to the edge: 10 - 3 = 7 columns and 6 - 2 = 4 rows. The offset is
    // relative, the bounds are in map coordinates.
    m.MakePixels(v, 3, 2, 0, 0, 0, -1);
    EXPECT_EQ(v.GetBounds(), CRectL(103, 202, 110, 206));
    EXPECT_EQ(v.bitOffset, 0);
}

TEST(Pixmap, MakePixelsOfOneBitSamplesKeepsABitOffset)
{
    CMemoryPixmap m(1, 20, 2, 1, 1, 0);
    CPixels v;
    // Sample 11 of a row is bit 3 of byte 1. The pointer can only name the byte, so the view keeps
    // the rest in bitOffset.
    m.MakePixels(v, 11, 1, 4, 1, 0, 1);
    EXPECT_EQ(v.bitOffset, 3);
    EXPECT_EQ(v.GetPtr(0), m.Base() + m.GetRowBytes() + 1);
    EXPECT_EQ(v.columnBits, 1);
    EXPECT_EQ(v.columnBytes, 0);
}

TEST(Pixmap, MakeSubPixelsClipsToTheBounds)
{
    CMemoryPixmap m(8, 10, 10, 8, 6, 2, 4, 0);
    CPixels v;
    // Unlike MakePixels, this takes map coordinates. The map ends at y = 16, so the bottom edge of
    // 20 is cut to that.
    m.MakeSubPixels(v, CRectL(12, 11, 14, 20), 0, -1);
    EXPECT_EQ(v.GetBounds(), CRectL(12, 11, 14, 16));
    EXPECT_EQ(v.GetPtr(1), m.Base() + 6 * 8 + 1 * 8 + 2);

    // A rectangle reaching left of and above the map starts at its corner.
    m.MakeSubPixels(v, CRectL(0, 0, 12, 12), 0, 1);
    EXPECT_EQ(v.GetBounds(), CRectL(10, 10, 12, 12));
    EXPECT_EQ(v.GetPtr(0), m.Base());

    // The view still holds the previous result, so this also shows that a rectangle outside the
    // map resets the fields.
    m.MakeSubPixels(v, CRectL(30, 30, 40, 40), 0, -1);
    EXPECT_EQ(v.planes, nullptr);
    EXPECT_EQ(v.planeCount, 0);
    EXPECT_EQ(v.GetBounds(), CRectL());
    EXPECT_EQ(v.rowBytes, 0);
    EXPECT_EQ(v.columnBits, 0);
}

TEST(Pixels, ReadjustLeftAcrossAByteBoundary)
{
    CMemoryPixmap m(1, 16, 4, 2, 1, 0);
    CPixels v;
    m.MakePixels(v, 8, 1, 4, 2, 0, -1);
    ASSERT_EQ(v.bitOffset, 0);
    unsigned char* p0 = v.GetPtr(0);
    unsigned char* p1 = v.GetPtr(1);
    // Going from sample 8 to 7 moves from bit 0 of byte 1 to bit 7 of byte 0. The byte step must
    // round down: in C++ -1 / 8 is 0, which would leave the pointer one byte too far right.
    v.Readjust(CRectL(7, 1, 11, 3));
    EXPECT_EQ(v.bitOffset, 7);
    EXPECT_EQ(v.GetPtr(0), p0 - 1);
    EXPECT_EQ(v.GetPtr(1), p1 - 1);
    EXPECT_EQ(v.GetBounds(), CRectL(7, 1, 11, 3));
}

TEST(Pixels, ReadjustAndTheMovedCopyAgreeWithMakePixels)
{
    CMemoryPixmap m(8, 2, 3, 12, 9, 3, 4, 0);
    CPixels whole;
    m.Pixels(whole);
    // An inner part, the full map, and its last sample alone.
    const CRectL targets[] = {{5, 6, 9, 10}, {2, 3, 14, 12}, {13, 11, 14, 12}};
    for (const CRectL& r : targets) {
        CPixels expected;
        // MakePixels wants offsets, so the origin (2, 3) is taken off: {5, 6, 9, 10} becomes 3, 3
        // with size 4 by 4.
        m.MakePixels(expected, r.left - 2, r.top - 3, r.right - r.left, r.bottom - r.top, 0, -1);
        CPixels moved(whole, r);
        CPixels again(whole);
        again.Readjust(r);
        for (const CPixels* v : {&moved, &again}) {
            EXPECT_EQ(v->GetBounds(), r);
            for (int p = 0; p < 3; ++p)
                EXPECT_EQ(v->GetPtr(p), expected.GetPtr(p));
        }
    }
}

TEST(Pixels, PlaneArrayGrowsInGroupsOfFour)
{
    EXPECT_EQ(CPixels::PlanesToArraySize(0), 0);
    EXPECT_EQ(CPixels::PlanesToArraySize(1), 4 * static_cast<int>(sizeof(void*)));
    EXPECT_EQ(CPixels::PlanesToArraySize(5), 8 * static_cast<int>(sizeof(void*)));

    CPixels v;
    // A negative count leaves no planes, and GetPtr then returns null instead of reading a missing
    // array.
    v.SetPlanes(0, -3);
    EXPECT_EQ(v.planeCount, 0);
    EXPECT_EQ(v.planes, nullptr);
    EXPECT_EQ(v.GetPtr(0), nullptr);
    v.SetPlanes(0, 4);
    unsigned char** four = v.planes;
    v.SetPlanes(0, 3);
    EXPECT_EQ(v.planes, four); // same rounded size: kept
    v.SetPlanes(1, 5);
    unsigned char** five = v.planes;
    EXPECT_NE(five, nullptr);
    v.SetPlanes(2, 8);
    EXPECT_EQ(v.planes, five); // five and eight round to the same size
    EXPECT_EQ(v.firstPlane, 2);
    // The array was kept for the new range, but its entries must be null until a map fills them.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(v.GetPtr(i), nullptr);
}

TEST(Pixels, CopiesCarryEveryFieldAndPointer)
{
    CMemoryPixmap m(8, 1, 2, 6, 5, 2, 4, 0);
    CPixels a;
    m.MakePixels(a, 1, 1, 3, 2, 0, -1);
    CPixels b(a);
    CPixels c;
    c = a;
    // Self-assignment goes through a reference; it must not drop the plane array before copying
    // from it.
    CPixels& self = c;
    c = self;
    for (const CPixels* v : {&b, &c}) {
        // Each copy has its own plane array, but the pointers in it lead to the same samples of
        // the map.
        EXPECT_NE(v->planes, a.planes);
        EXPECT_EQ(v->GetBounds(), a.GetBounds());
        EXPECT_EQ(v->planeCount, 2);
        EXPECT_EQ(v->rowBytes, a.rowBytes);
        EXPECT_EQ(v->GetPtr(0), a.GetPtr(0));
        EXPECT_EQ(v->GetPtr(1), a.GetPtr(1));
    }
    c.SetEmpty();
    EXPECT_EQ(c.planes, nullptr);
    EXPECT_EQ(c.width, 0);
    // Nulls the pointers but keeps the count, whereas SetEmpty drops the array too.
    b.ClearPointers();
    EXPECT_EQ(b.planeCount, 2);
    EXPECT_EQ(b.GetPtr(1), nullptr);
}

TEST(Pixmap, QuantumBlocksOnlyGrowInWholeSteps)
{
    CMemoryPixmap q(8, 1, 4, 4096);
    q.SetDimensions(100, 100);
    // 10000 bytes round up to 3 * 4096. The 120 bytes of the next size fit in that, so the block
    // stays; 100 by 123 needs 12300, just over it, and takes a fourth step.
    EXPECT_EQ(q.BlockSize(), 12288u);
    q.SetDimensions(10, 10);
    EXPECT_EQ(q.BlockSize(), 12288u);
    EXPECT_EQ(q.GetRowBytes(), 12);
    q.SetDimensions(100, 123);
    EXPECT_EQ(q.BlockSize(), 16384u);
    q.SetEmpty();
    EXPECT_EQ(q.BlockSize(), 0u);
    EXPECT_EQ(q.Bounds(), CRectL());

    // With quantum 0 the block follows the exact size both ways, so it shrinks to 12 * 10 bytes.
    CMemoryPixmap exact(8, 1, 4, 0);
    exact.SetDimensions(100, 100);
    EXPECT_EQ(exact.BlockSize(), 10000u);
    exact.SetDimensions(10, 10);
    EXPECT_EQ(exact.BlockSize(), 120u);
    exact.SetEmpty();
    EXPECT_EQ(exact.BlockSize(), 0u);

    // Quantum 1 also grows to the exact size, but the block does not shrink until the map is
    // emptied.
    CMemoryPixmap one(8, 1, 1, 1);
    one.SetDimensions(7, 3);
    EXPECT_EQ(one.BlockSize(), 21u);
    one.SetDimensions(2, 2);
    EXPECT_EQ(one.BlockSize(), 21u);
}

TEST(Pixmap, SetBoundsAndSetSizeKeepOrderOfEffects)
{
    CMemoryPixmap m(8, 2, 4, 0);
    m.SetBounds(CRectL(-5, 3, 5, 8));
    EXPECT_EQ(m.Bounds(), CRectL(-5, 3, 5, 8));
    EXPECT_EQ(m.BlockSize(), 2u * 5 * 12);
    // A new size keeps the top left corner and moves the right and bottom edges. Area() counts one
    // plane, not both.
    m.SetSize(CPointL(4, 4));
    EXPECT_EQ(m.Bounds(), CRectL(-5, 3, -1, 7));
    EXPECT_EQ(m.Area(), 16);
}

TEST(Pixmap, FailedResizeKeepsTheOldDimensions)
{
    CMemoryPixmap m(8, 10, 10, 1, 4, 0);
    unsigned char* base = m.Base();
    Native::FailNextMemoryRequests(2);
    try {
        // Needs 250000 bytes where 120 are held, so the map must ask for memory and meet the
        // forced failure.
        m.SetDimensions(500, 500);
        ADD_FAILURE() << "no failure";
    } catch (const CSystemError& e) {
        EXPECT_EQ(e.Code(), -108);
    }
    // Cancels any failure not yet used up, so that later requests do not meet it.
    Native::FailNextMemoryRequests(0);
    EXPECT_EQ(m.Size(), CPointL(10, 10));
    EXPECT_EQ(m.GetRowBytes(), 12);
    // The old block must still be in place, so it cannot be given up before the new one is
    // obtained.
    EXPECT_EQ(m.Base(), base);
    EXPECT_GE(m.BlockSize(), static_cast<std::uint64_t>(m.GetRowBytes()) * m.GetHeight());
}

TEST(Pixmap, CopiesHoldTheirOwnPixels)
{
    CMemoryPixmap a(8, 1, 2, 3, 2, 2, 4, 0);
    // Fills the padding byte at the end of each row too, so the copies are compared with it
    // included.
    for (int i = 0; i < 2 * 2 * 4; ++i)
        a.Base()[i] = static_cast<unsigned char>(i + 1);
    CMemoryPixmap b(a);
    EXPECT_NE(b.Base(), a.Base());
    EXPECT_EQ(b.Bounds(), a.Bounds());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(b.Base()[i], i + 1);
    // Starts with another depth, plane count, alignment and quantum, so the assignment has to
    // replace the layout as well as the samples.
    CMemoryPixmap c(16, 1, 1, 4096);
    c = a;
    EXPECT_EQ(c.GetPixBits(), 8);
    EXPECT_EQ(c.GetPlanes(), 2);
    EXPECT_EQ(c.Quantum(), 0u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(c.Base()[i], i + 1);
}

TEST(Pixmap, ClearZeroesEveryPlane)
{
    CMemoryPixmap m(8, 5, 3, 3, 4, 0);
    // 72 bytes: 3 planes of 3 rows, each row 5 samples padded to 8 bytes. Clear must reach the
    // padding as well.
    for (int i = 0; i < 3 * 3 * 8; ++i)
        m.Base()[i] = 0xAB;
    m.Clear();
    for (int i = 0; i < 3 * 3 * 8; ++i)
        ASSERT_EQ(m.Base()[i], 0);
}

} // namespace
