/*
 * Checks the origin, clip and drawing state that CSystemPort keeps, and the two scoped helpers
 * that work on it. CTemporaryClipContext prepares the platform context from the port's origin and
 * clip for one drawing operation and restores it at the end. CSaveGraphicsPort saves origin and
 * clip, and for a port without an OS port it also attaches the current context for its scope.
 * SurfacePort supplies the pixels and call counts that reveal these effects.
 */
#include <gtest/gtest.h>

#include "PortTestSupport.h"
#include "framework/drawing/CSystemPort.h"
#include "platform/graphics/GraphicsContext.h"

namespace {

using namespace Kalvex;
using Kalvex::test::SurfacePort;

CRectL Bounds(const CRegion& r)
{
    return r.GetBounds();
}

CRegion ClipOf(const CSystemPort& port)
{
    CRegion r;
    port.GetClipRegion(r);
    return r;
}

// Fills the port's whole draw bounds through a prepared context.
void FillAll(CSystemPort& port)
{
    // The fill below uses draw coordinates, so it lands correctly only while this object has the
    // port's origin and clip applied. Its context is null when the port has no OS port.
    CTemporaryClipContext clip(&port);
    if (!clip.Context())
        return;
    CRectL b;
    port.GetDrawBounds(b);
    clip.Context()->SetFillColor({1, 0, 0, 1});
    clip.Context()->FillRect({{double(b.left), double(b.top)}, {double(b.right - b.left), double(b.bottom - b.top)}});
}

TEST(CSystemPort, ConstructionState)
{
    SurfacePort port(10, 10);
    EXPECT_EQ(port.GetOrigin(), CPointL(0, 0));
    // A new port has an empty clip, so nothing shows until a clip is set.
    EXPECT_TRUE(ClipOf(port).IsEmpty());
    EXPECT_TRUE(port.GetBrush().Equals(CBrush(CColor(0u), kDrawCopy)));
    EXPECT_EQ(port.GetPen().GetWidth(), 1);
    EXPECT_EQ(port.GetPen().GetHeight(), 1);
    EXPECT_EQ(port.GetEraser().GetForeground().Value(), 0xFFFFFFu);
    EXPECT_EQ(port.GetFont().GetMode(), kTextTransparent);
    EXPECT_TRUE(port.IsColor());
    EXPECT_FALSE(port.IsIndexed());
    EXPECT_EQ(port.PixelDepth(), 32);
    EXPECT_FALSE(port.IsBusy());
    EXPECT_EQ(port.GetOSDevice(), nullptr);
}

TEST(CSystemPort, OriginMovesTheClipWithIt)
{
    SurfacePort port(100, 100);
    port.SetClipRegion(CRegion(0, 0, 100, 100));
    port.SetOrigin(CPointL(10, 20));
    // The clip shifts by the change of origin and so keeps covering the same pixels: (0, 0, 100,
    // 100) moved by (10, 20).
    EXPECT_EQ(Bounds(ClipOf(port)), CRectL(10, 20, 110, 120));
    port.SetOrigin(CPointL(0, 0));
    EXPECT_EQ(Bounds(ClipOf(port)), CRectL(0, 0, 100, 100));
    port.AddOrigin(CPointL(5, 5));
    EXPECT_EQ(port.GetOrigin(), CPointL(5, 5));
    port.SubOrigin(CPointL(5, 5));
    EXPECT_EQ(port.GetOrigin(), CPointL(0, 0));
    EXPECT_TRUE(ClipOf(port).Equals(CRegion(0, 0, 100, 100)));
}

TEST(CSystemPort, ConversionsBetweenPortAndDrawCoordinates)
{
    SurfacePort port(50, 50);
    port.SetOrigin(CPointL(3, -4));
    CPointL p(1, 1);
    port.PortToDraw(p);
    // Port to draw adds the origin, 1 + 3 = 4 and 1 - 4 = -3; draw to port subtracts it.
    EXPECT_EQ(p, CPointL(4, -3));
    port.DrawToPort(p);
    EXPECT_EQ(p, CPointL(1, 1));
    CRectL r(0, 0, 10, 10);
    port.PortToDraw(r);
    EXPECT_EQ(r, CRectL(3, -4, 13, 6));
    CRegion g(0, 0, 2, 2);
    port.PortToDraw(g);
    EXPECT_EQ(Bounds(g), CRectL(3, -4, 5, -2));
    port.DrawToPort(g);
    EXPECT_EQ(Bounds(g), CRectL(0, 0, 2, 2));
}

TEST(CSystemPort, DefaultsClipToTheDrawBounds)
{
    SurfacePort port(30, 20);
    port.SetOrigin(CPointL(7, 7));
    // The origin returns to zero before the clip is taken from the draw bounds; otherwise the clip
    // would be (7, 7, 37, 27).
    port.SetDefaults();
    EXPECT_EQ(port.GetOrigin(), CPointL(0, 0));
    EXPECT_EQ(Bounds(ClipOf(port)), CRectL(0, 0, 30, 20));
    port.SetOrigin(CPointL(2, 2));
    // Unlike SetDefaults, this leaves the clip empty.
    port.InitOriginAndClip();
    EXPECT_EQ(port.GetOrigin(), CPointL(0, 0));
    EXPECT_TRUE(ClipOf(port).IsEmpty());
    port.SetOriginAndClip(CPointL(1, 2), CRegion(0, 0, 5, 5));
    EXPECT_EQ(port.GetOrigin(), CPointL(1, 2));
    EXPECT_EQ(Bounds(ClipOf(port)), CRectL(0, 0, 5, 5)); // set as given, after the origin
    CPointL o;
    CRegion c;
    port.GetOriginAndClip(o, c);
    EXPECT_EQ(o, CPointL(1, 2));
    EXPECT_TRUE(c.Equals(CRegion(0, 0, 5, 5)));
}

TEST(CSystemPort, AnEmptyClipDrawsNothing)
{
    SurfacePort port(8, 8);
    port.InitOriginAndClip();
    FillAll(port);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(port.Surface().PixelAt(x, y), 0u);
}

TEST(CSystemPort, DrawingLandsWhereOriginAndClipSay)
{
    SurfacePort port(8, 8);
    port.SetOrigin(CPointL(100, 200));
    port.SetClipRegion(CRegion(102, 201, 104, 203)); // port pixels x 2..3, y 1..2
    FillAll(port);
    // Subtracting the origin from the clip gives the pixels: 102 - 100 = 2 and 201 - 200 = 1. Rows
    // count from the top.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(port.Surface().PixelAt(x, y), (x >= 2 && x < 4 && y >= 1 && y < 3) ? 0xFFFF0000u : 0u) << x << y;
    // The state is restored after the operation.
    EXPECT_EQ(port.Surface().GetCTM(), (Native::AffineTransform{1, 0, 0, -1, 0, 8}));
    // Depth 0 shows that the state saved for the fill was popped when FillAll returned.
    EXPECT_EQ(port.Surface().GStateDepth(), 0);
}

TEST(CTemporaryClipContext, LeavesAMatchingTransformUntouched)
{
    SurfacePort port(8, 8);
    port.ClipAll();
    CTemporaryClipContext clip(&port);
    ASSERT_EQ(clip.Context(), &port.Surface());
    // With the origin at zero the surface's own flip, y to 8 - y, already fits, so only a saved
    // state is added, which the depth of 1 shows.
    EXPECT_EQ(clip.Context()->GetCTM(), (Native::AffineTransform{1, 0, 0, -1, 0, 8}));
    EXPECT_EQ(clip.Context()->GStateDepth(), 1);
}

TEST(CTemporaryClipContext, NoContextWithoutAnOSPort)
{
    SurfacePort port(8, 8, 1.0, false);
    CTemporaryClipContext clip(&port);
    EXPECT_EQ(clip.Context(), nullptr);
    CTemporaryClipContext none(nullptr);
    EXPECT_EQ(none.Context(), nullptr);
}

TEST(CSystemPort, PixelAlignmentAndBackingScale)
{
    // The value times the second argument is rounded to a whole number and multiplied by the
    // third: 3 * 2 = 6, times 0.5 is 3. Halves go upwards, so 1.5 becomes 2 but -1.5 becomes -1.
    EXPECT_EQ(CSystemPort::ToREALPixelAligned(3, 2.0f, 0.5f), 3.0f);
    EXPECT_EQ(CSystemPort::ToREALPixelAligned(1, 1.5f, 1.0f), 2.0f);
    EXPECT_EQ(CSystemPort::ToREALPixelAligned(-1, 1.5f, 1.0f), -1.0f);
    for (double scale : {1.0, 2.0}) {
        SurfacePort port(4, 4, scale);
        EXPECT_EQ(port.GetBackingScaleFactor(), float(scale));
    }
    SurfacePort detached(4, 4, 2.0, false);
    // The surface has a scale of 2, but a port without an OS port reports 1.
    EXPECT_EQ(detached.GetBackingScaleFactor(), 1.0f);
}

TEST(CSaveGraphicsPort, WithAnOSPortOnlyRestoresOriginAndClip)
{
    SurfacePort port(20, 20);
    port.SetOriginAndClip(CPointL(3, 4), CRegion(0, 0, 10, 10));
    {
        CSaveGraphicsPort save(&port);
        port.SetOriginAndClip(CPointL(9, 9), CRegion(1, 1, 2, 2));
    }
    // An OS port is already there, so neither the focus is locked nor a context attached.
    EXPECT_EQ(port.locks, 0);
    EXPECT_EQ(port.attachCalls, 0);
    EXPECT_EQ(port.GetOrigin(), CPointL(3, 4));
    EXPECT_TRUE(ClipOf(port).Equals(CRegion(0, 0, 10, 10)));
}

TEST(CSaveGraphicsPort, WithoutOneAttachesTheCurrentContextForItsScope)
{
    SurfacePort port(20, 20, 1.0, false);
    auto current = Native::GraphicsContext::MakeSurface(20, 20, 1, true);
    int flushes = 0;
    // The handler refers to the local counter, so it must not run after this test ends.
    current->SetFlushHandler([&] { ++flushes; });
    Native::GraphicsContext::SetCurrent(current);
    port.SetOriginAndClip(CPointL(5, 6), CRegion(5, 6, 15, 16));
    {
        CSaveGraphicsPort save(&port);
        EXPECT_EQ(port.locks, 1);
        EXPECT_EQ(port.GetOSPort(), current.get());
        EXPECT_EQ(port.GetOrigin(), CPointL(5, 6)); // put back after attaching
        EXPECT_TRUE(ClipOf(port).IsEmpty()); // as attaching left it
        EXPECT_EQ(flushes, 0);
    }
    // Leaving the scope flushes the attached context once, then the counts and the null OS port
    // show that focus and context were given back.
    EXPECT_EQ(flushes, 1);
    EXPECT_EQ(port.unlocks, 1);
    EXPECT_EQ(port.GetOSPort(), nullptr);
    // Detaching goes through SetOSPort, which clears origin and clip again, so the saved values
    // have to be restored after it.
    EXPECT_EQ(port.GetOrigin(), CPointL(5, 6));
    EXPECT_TRUE(ClipOf(port).Equals(CRegion(5, 6, 15, 16)));
    // The current context outlives the test's scope, so it is cleared to keep later tests from
    // attaching it.
    Native::GraphicsContext::SetCurrent(nullptr);
}

} // namespace
