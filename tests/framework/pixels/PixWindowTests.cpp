/*
 * Opens CPixWindow over memory and virtual maps and checks when its view points straight into the
 * map and when it is a buffer. Samples are read and written through the view, in map coordinates,
 * by ViewSample and PutViewSample. For a buffer, such a write reaches the map only if Changed
 * marks the window and Flush, another window or the destructor then writes it back. Further cases
 * cover how samples beyond the map's edge are filled and that they are dropped on the way back.
 */
#include <algorithm>

#include "PixelModel.h"
#include "VirtualTestSupport.h"
#include "framework/pixels/CMemoryPixmap.h"
#include "framework/pixels/CPixWindow.h"

namespace {

using namespace Kalvex;
using namespace vtest;

using PixWindow = HeapTest;

// Reads one sample at map coordinates, which may be negative: in a 16-bit view whose left is -2, x
// = 1 lies 6 bytes into the row. The value starts at zero because a narrow sample fills only part
// of its four bytes.
std::uint32_t ViewSample(const CPixels& v, int x, int y, int plane)
{
    const int bytes = v.columnBytes;
    std::uint32_t value = 0;
    std::memcpy(&value, v.GetPtr(plane) + (y - v.top) * v.rowBytes + (x - v.left) * bytes, bytes);
    return value;
}

// Writes into the view alone; the caller has to call Changed if a buffered sample is to reach the
// map.
void PutViewSample(CPixels& v, int x, int y, int plane, std::uint32_t value)
{
    std::memcpy(v.GetPtr(plane) + (y - v.top) * v.rowBytes + (x - v.left) * v.columnBytes, &value, v.columnBytes);
}

TEST_F(PixWindow, WindowInsideAMemoryMapIsDirect)
{
    CMemoryPixmap map(8, 5, 5, 20, 10, 2, 4, 0);
    Paint(map, 1);
    CPixWindow win(map, CRectL(8, 7, 12, 11), 0, -1, kEdgeFillConstant, false);
    EXPECT_FALSE(win.IsBuffered());
    CPixels& v = win.Pixels();
    // The origin is (5, 5), so the window's corner (8, 7) lies 2 rows and 3 columns into the
    // plane.
    EXPECT_EQ(v.GetPtr(1), map.Base() + map.GetPlaneBytes() + 2 * map.GetRowBytes() + 3);
    PutViewSample(v, 9, 8, 1, 77);
    EXPECT_EQ(GetSample(map, 9, 8, 1), 77u);
    const Model before = Model::Of(map);
    win.Flush();
    EXPECT_TRUE(Model::Of(map) == before);
}

TEST_F(PixWindow, BufferedWritesReachTheMapOnlyAfterChanged)
{
    CMemoryPixmap map(8, 0, 0, 10, 10, 1, 4, 0);
    Paint(map, 2);
    const std::uint32_t old = GetSample(map, 3, 3, 0);
    {
        // The last argument forces a buffer, although this window lies inside the map and could be
        // direct.
        CPixWindow win(map, CRectL(2, 2, 6, 6), 0, -1, kEdgeFillConstant, true);
        EXPECT_TRUE(win.IsBuffered());
        PutViewSample(win.Pixels(), 3, 3, 0, 200);
        win.Flush();
        EXPECT_EQ(GetSample(map, 3, 3, 0), old); // no Changed, nothing written back
        // Forcing the same rectangle loads it afresh and discards the unmarked 200.
        win.SetWindow(CRectL(2, 2, 6, 6), true);
        EXPECT_EQ(ViewSample(win.Pixels(), 3, 3, 0), old);
        PutViewSample(win.Pixels(), 3, 3, 0, 201);
        win.Changed();
        EXPECT_EQ(GetSample(map, 3, 3, 0), old);
        win.Flush();
        EXPECT_EQ(GetSample(map, 3, 3, 0), 201u);
        PutViewSample(win.Pixels(), 4, 4, 0, 202);
        win.Changed();
        // The same rectangle without force keeps the pending change ...
        win.SetWindow(CRectL(2, 2, 6, 6), false);
        EXPECT_NE(GetSample(map, 4, 4, 0), 202u);
        // No second Changed follows: the pending mark covers the whole window, so this sample is
        // written back as well.
        PutViewSample(win.Pixels(), 5, 5, 0, 203);
    }
    // ... which the destructor writes back.
    EXPECT_EQ(GetSample(map, 4, 4, 0), 202u);
    EXPECT_EQ(GetSample(map, 5, 5, 0), 203u);
}

TEST_F(PixWindow, WindowsReachingOutsideAreExtendedByTheirRule)
{
    CMemoryPixmap map(16, 0, 0, 6, 4, 2, 4, 0);
    Paint(map, 3);
    const CRectL w(-2, -1, 4, 5);
    // The part of the window that the map covers. Outside it rule 1 expects zero and the other two
    // the nearest covered sample, so (-2, -1) reads (0, 0) and (3, 4) reads (3, 3).
    const CRectL valid(0, 0, 4, 4);
    for (int rule = 1; rule <= 3; ++rule) {
        CPixWindow win(map, w, 0, -1, EEdgeFill(rule), false);
        ASSERT_TRUE(win.IsBuffered());
        const CPixels& v = win.Pixels();
        EXPECT_EQ(v.GetBounds(), w);
        for (int p = 0; p < 2; ++p)
            for (int y = w.top; y < w.bottom; ++y)
                for (int x = w.left; x < w.right; ++x) {
                    const bool inside = x >= 0 && y >= 0 && x < 4 && y < 4;
                    std::uint32_t expected;
                    if (inside)
                        expected = GetSample(map, x, y, p);
                    else if (rule == 1)
                        expected = 0;
                    else
                        expected = GetSample(map, std::clamp(x, valid.left, valid.right - 1), std::clamp(y, 0, 3), p);
                    ASSERT_EQ(ViewSample(v, x, y, p), expected) << rule << " " << p << " " << x << "," << y;
                }
    }
}

TEST_F(PixWindow, FillValuesOfTheCallerAndWindowsWhollyOutside)
{
    CMemoryPixmap map(8, 0, 0, 4, 4, 2, 4, 0);
    Paint(map, 4);
    // One fill byte for each plane; passing the block selects the constant rule by itself.
    CObjectBlock values(2, 0, 1);
    values.GetData()[0] = 9;
    values.GetData()[1] = 250;
    CPixWindow win(map, CRectL(2, 2, 6, 6), values, 0, -1, false);
    EXPECT_EQ(win.Edge(), kEdgeFillConstant);
    EXPECT_EQ(ViewSample(win.Pixels(), 5, 5, 0), 9u);
    EXPECT_EQ(ViewSample(win.Pixels(), 5, 2, 1), 250u);
    EXPECT_EQ(ViewSample(win.Pixels(), 3, 3, 1), GetSample(map, 3, 3, 1));
    win.SetWindow(CRectL(10, 10, 12, 12), false);
    EXPECT_EQ(ViewSample(win.Pixels(), 11, 11, 1), 250u);
    // Mirror over a window without any of the map: the fill values everywhere.
    CPixWindow mirror(map, CRectL(-9, 0, -7, 2), 0, -1, kEdgeFillMirror, false);
    EXPECT_EQ(ViewSample(mirror.Pixels(), -8, 1, 0), 0u);
    // Written samples outside the map are dropped at write-back.
    PutViewSample(win.Pixels(), 11, 11, 0, 1);
    win.Changed();
    // Taken after Changed, so a Flush that wrote anything into the map would show up.
    const Model before = Model::Of(map);
    win.Flush();
    EXPECT_TRUE(Model::Of(map) == before);
}

TEST_F(PixWindow, EmptyRectanglesEmptyTheWindowAndChangedBeforeAnyWindowDoesNothing)
{
    CMemoryPixmap map(8, 0, 0, 4, 4, 1, 4, 0);
    CPixWindow win(map, 0, -1, kEdgeFillRepeat, true);
    win.Changed();
    EXPECT_EQ(win.Flags(), CPixWindow::kAlwaysBuffer);
    win.SetWindow(CRectL(0, 0, 2, 2), false);
    EXPECT_EQ(win.Flags(), CPixWindow::kAlwaysBuffer | CPixWindow::kWindowSet | CPixWindow::kBuffered);
    PutViewSample(win.Pixels(), 1, 1, 0, 99);
    win.Changed();
    // The empty rectangle first writes the pending 99 back and then clears the window. Only the
    // flag set at construction survives.
    win.SetWindow(CRectL(3, 3, 3, 9), false);
    EXPECT_EQ(GetSample(map, 1, 1, 0), 99u);
    EXPECT_EQ(win.Flags(), CPixWindow::kAlwaysBuffer);
    EXPECT_EQ(win.Window(), CRectL());
    EXPECT_EQ(win.Pixels().planes, nullptr);
}

TEST_F(PixWindow, WindowsAcrossTileSeamsOfAVirtualMapAreBufferedAndWriteBack)
{
    Heap();
    CVirtualPixmap map(3, 600, 300, 2, 8, true, true); // 256 x 256 tiles
    Paint(map, 5);
    {
        CPixWindow inside(map, CRectL(10, 10, 50, 50), 0, -1, kEdgeFillConstant, false);
        EXPECT_FALSE(inside.IsBuffered());
        EXPECT_EQ(ViewSample(inside.Pixels(), 20, 30, 1), GetSample(map, 20, 30, 1));
        PutViewSample(inside.Pixels(), 20, 30, 1, 17);
        inside.Changed();
    }
    EXPECT_EQ(GetSample(map, 20, 30, 1), 17u);
    Model original = Model::Of(map);
    Model expected = original;
    {
        // The window crosses the seams at 256 both ways and reaches 20 rows below the map's last
        // row, 299.
        const CRectL w(250, 250, 262, 320);
        CPixWindow seam(map, w, 0, -1, kEdgeFillRepeat, false);
        ASSERT_TRUE(seam.IsBuffered());
        for (int p = 0; p < 2; ++p)
            for (int y = w.top; y < w.bottom; ++y)
                for (int x = w.left; x < w.right; ++x) {
                    // Rows from 300 on were filled from row 299 when the window was set, so
                    // overwriting row 299 in the buffer does not alter them.
                    ASSERT_EQ(ViewSample(seam.Pixels(), x, y, p), original.At(x, std::min(y, 299), p)) << x << "," << y;
                    PutViewSample(seam.Pixels(), x, y, p, (x + y + p) & 0xFF);
                    // Rows below the map are written too but left out of the expectation, because
                    // write-back drops them.
                    if (y < 300)
                        expected.At(x, y, p) = (x + y + p) & 0xFF;
                }
        seam.Changed();
        seam.Flush();
    }
    EXPECT_TRUE(Model::Of(map) == expected);
    ExpectSound();
}

} // namespace
