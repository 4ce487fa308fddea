/*
 * Checks drawing into in-memory images through ports, and the link between a port and the display
 * pixmap that supplies its memory. The drawing tests set origin and clip, fill a rectangle through
 * a temporary clip context and then read the raw bytes back. The others follow the link itself: a
 * port has a graphics context only while it has a pixmap of an accepted format, and the context is
 * rebuilt when that memory changes. Images made from the pixels either share the pixmap's memory
 * or hold a copy, which decides how long they may live.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "framework/pixels/CImagePort.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"

namespace {

using namespace Kalvex;

// The A, R, G, B bytes of a 32-bit display pixel in port coordinates.
std::vector<unsigned char> Argb(const CDisplayPixmap& p, int x, int y)
{
    const unsigned char* b = p.Base() + y * p.GetRowBytes() + 4 * x;
    return {b[0], b[1], b[2], b[3]};
}

// New pixels are not cleared.
void Clear(CImage& image)
{
    std::memset(image.Pixmap().Base(), 0, image.Pixmap().ByteCount());
}

// Fills r, given in drawing coordinates, with one colour. The clip context lasts until the end of
// this function; when none is available the port is left untouched. The rectangle is turned from
// edges into origin and size.
void Fill(CSystemPort& port, const CRectL& r, Native::Color c)
{
    CTemporaryClipContext clip(&port);
    if (!clip.Context())
        return;
    clip.Context()->SetFillColor(c);
    clip.Context()->FillRect({{double(r.left), double(r.top)}, {double(r.right - r.left), double(r.bottom - r.top)}});
}

TEST(CImagePort, ContextsOnlyForTheAcceptedFormats)
{
    // Pairs of format and depth. A refused pair still constructs an image, but GetOSPort returns
    // null for it.
    const struct {
        int format, bits;
        bool made;
    } cases[] = {{0, 16, true},  {0, 24, true}, {0, 32, true},  {2, 8, true},   {2, 16, true},
                 {2, 32, false}, {0, 8, false}, {2, 24, false}, {1, 32, false}, {3, 8, false}};
    for (const auto& c : cases) {
        CImage image(EImageFormat(c.format), c.bits, 4, 4);
        EXPECT_EQ(image.GetOSPort() != nullptr, c.made) << c.format << "/" << c.bits;
        if (image.GetOSPort()) {
            EXPECT_TRUE(image.GetOSPort()->IsFlipped());
        }
    }
}

TEST(CImagePort, BoundsFollowThePixmapAndTheOrigin)
{
    CImage image(kImageFormatRGB, 32, 30, 20);
    CRectL r;
    image.GetPortBounds(r);
    EXPECT_EQ(r, CRectL(0, 0, 30, 20));
    CRegion clip;
    image.GetClipRegion(clip);
    EXPECT_EQ(clip.GetBounds(), CRectL(0, 0, 30, 20));
    // Moving the origin shifts the pixmap bounds, the draw bounds and the clip, while the port
    // bounds stay at zero: 30 x 20 at (10, 20) ends at (40, 40).
    image.SetOrigin(CPointL(10, 20));
    EXPECT_EQ(image.Pixmap().Bounds(), CRectL(10, 20, 40, 40));
    image.GetPortBounds(r);
    EXPECT_EQ(r, CRectL(0, 0, 30, 20));
    image.GetDrawBounds(r);
    EXPECT_EQ(r, CRectL(10, 20, 40, 40));
    image.GetClipRegion(clip);
    EXPECT_EQ(clip.GetBounds(), CRectL(10, 20, 40, 40));
    image.SetOriginAndClip(CPointL(-1, -2), CRegion(0, 0, 1, 1));
    // The size is kept under a negative origin too: -1 + 30 = 29 and -2 + 20 = 18.
    EXPECT_EQ(image.Pixmap().Bounds(), CRectL(-1, -2, 29, 18));
}

TEST(CImagePort, DrawsWhereClipAndOriginSayInARGBBytes)
{
    CImage image(kImageFormatRGB, 32, 6, 4);
    Clear(image);
    // The origin has to be set before the clip, because moving it would shift a clip that is
    // already there.
    image.SetOrigin(CPointL(100, 50));
    image.SetClipRegion(CRegion(101, 51, 103, 53)); // port pixels x 1..2, y 1..2
    Fill(image, CRectL(100, 50, 106, 54), {0, 0, 1, 1});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            // The clip's right and bottom edges are exclusive: 101 - 100 = 1 is the first column
            // inside and 103 - 100 = 3 the first one outside.
            const bool in = x >= 1 && x < 3 && y >= 1 && y < 3;
            EXPECT_EQ(Argb(image.Pixmap(), x, y),
                      (in ? std::vector<unsigned char>{255, 0, 0, 255} : std::vector<unsigned char>{0, 0, 0, 0}))
                << x << "," << y;
        }
}

TEST(CImagePort, AnEmptyClipDrawsNothing)
{
    CImage image(kImageFormatRGB, 32, 4, 4);
    Clear(image);
    // Leaves the clip empty, so even a fill over the whole image must not change a byte, row
    // padding included.
    image.InitOriginAndClip();
    Fill(image, CRectL(0, 0, 4, 4), {1, 1, 1, 1});
    const CDisplayPixmap& p = image.Pixmap();
    EXPECT_EQ(std::vector<unsigned char>(p.Base(), p.Base() + p.ByteCount()),
              std::vector<unsigned char>(p.ByteCount(), 0));
}

TEST(CImagePort, GrayImagesDrawInOneBytePerPixel)
{
    CImage image(kImageFormatGray, 8, 4, 2);
    Clear(image);
    // Opens the clip to the whole image; without it the fill could be cut away.
    image.ClipAll();
    Fill(image, CRectL(0, 0, 2, 1), {1, 1, 1, 1});
    EXPECT_EQ(image.Pixmap().Base()[0], 255);
    EXPECT_EQ(image.Pixmap().Base()[1], 255);
    EXPECT_EQ(image.Pixmap().Base()[2], 0);
    // The first byte of the second row is found through the row bytes, not the width; it stays 0
    // because the fill is one row high.
    EXPECT_EQ(image.Pixmap().Base()[image.Pixmap().GetRowBytes()], 0);
}

TEST(CImagePort, SaveGraphicsPortRestoresOriginAndClip)
{
    CImage image(kImageFormatRGB, 32, 10, 10);
    image.SetOriginAndClip(CPointL(2, 3), CRegion(2, 3, 6, 7));
    {
        // The saved state comes back when this object leaves the inner scope, undoing the new
        // origin and the empty clip set below.
        CSaveGraphicsPort save(&image);
        image.SetOriginAndClip(CPointL(0, 0), CRegion());
    }
    EXPECT_EQ(image.GetOrigin(), CPointL(2, 3));
    CRegion clip;
    image.GetClipRegion(clip);
    EXPECT_TRUE(clip.Equals(CRegion(2, 3, 6, 7)));
    EXPECT_EQ(image.Pixmap().Bounds().left, 2);
    EXPECT_EQ(image.GetBackingScaleFactor(), 1.0f);
}

TEST(CImagePort, OffscreenImagesShareOrCopy)
{
    std::shared_ptr<Native::Image> copy, shared;
    {
        CImage image(kImageFormatRGB, 32, 4, 4);
        image.ClipAll();
        Fill(image, CRectL(0, 0, 4, 4), {1, 0, 0, 1});
        // False asks for a copy of the pixels and true for an image over the pixmap's own memory.
        copy = image.GetOffscreenImage(false, Native::ColorSpace::None);
        shared = image.GetOffscreenImage(true, Native::ColorSpace::None);
        ASSERT_TRUE(copy && shared);
        EXPECT_EQ(shared->Data(), image.Pixmap().Base());
        EXPECT_NE(copy->Data(), image.Pixmap().Base());
        EXPECT_EQ(shared->Alpha(), Native::AlphaInfo::NoneSkipFirst);
        // Painting green over the red shows the difference: the shared image follows at once, the
        // copy keeps the red.
        Fill(image, CRectL(0, 0, 4, 4), {0, 1, 0, 1});
        EXPECT_EQ(shared->PixelAt(0, 0), 0xFF00FF00u);
        EXPECT_EQ(copy->PixelAt(0, 0), 0xFFFF0000u);
        // The shared image points into the pixmap's memory, so it is released before the image
        // goes out of scope.
        shared.reset();
    }
    EXPECT_EQ(copy->PixelAt(3, 3), 0xFFFF0000u); // still valid after the image
    // A port without a pixmap has no pixels to hand out, so the result is null.
    CImagePort vacant(kImageFormatRGB, 32, 4, 4);
    EXPECT_EQ(vacant.GetOffscreenImage(false, Native::ColorSpace::None), nullptr);
}

TEST(CDisplayPixmap, PlatformImagesOverItsOwnMemory)
{
    // Both platform images point at this memory, so the pixmap is declared first and is destroyed
    // after them.
    CDisplayPixmap argb(32, 3, 2);
    auto withAlpha = argb.MakePlatformImage(true, Native::ColorSpace::None);
    auto without = argb.MakePlatformImage(false, Native::ColorSpace::None);
    ASSERT_TRUE(withAlpha && without);
    EXPECT_EQ(withAlpha->Alpha(), Native::AlphaInfo::First);
    EXPECT_EQ(without->Alpha(), Native::AlphaInfo::NoneSkipFirst);
    EXPECT_EQ(withAlpha->Space(), Native::ColorSpace::RGB);
    // Three pixels of 4 bytes fill 12 bytes, already a multiple of 4; the 5 gray bytes further
    // down are padded to 8.
    EXPECT_EQ(withAlpha->BytesPerRow(), 12u);
    EXPECT_EQ(withAlpha->Data(), argb.Base());
    CDisplayPixmap gray(8, 5, 5);
    auto g = gray.MakePlatformImage(true, Native::ColorSpace::RGB);
    ASSERT_TRUE(g);
    // The depth decides here: an 8-bit map is gray even when RGB is asked for.
    EXPECT_EQ(g->Space(), Native::ColorSpace::Gray);
    EXPECT_EQ(g->BytesPerRow(), 8u); // row alignment 4
    // A 16-bit map and a map without pixels both give null instead of an image.
    EXPECT_EQ(CDisplayPixmap(16, 4, 4).MakePlatformImage(false, Native::ColorSpace::None), nullptr);
    EXPECT_EQ(CDisplayPixmap(32, 0, 0).MakePlatformImage(false, Native::ColorSpace::None), nullptr);
}

TEST(CDisplayPixmap, BindingToPorts)
{
    // No pixmap yet, hence no context. Constructing the pixmap with the port links both sides and
    // creates the context.
    CImagePort port(kImageFormatRGB, 32, 0, 0);
    EXPECT_EQ(port.GetOSPort(), nullptr);
    CDisplayPixmap pixmap(port, 8, 4);
    EXPECT_EQ(port.GetPixmap(), &pixmap);
    EXPECT_EQ(pixmap.GetPort(), &port);
    EXPECT_EQ(pixmap.GetPixBits(), 32);
    EXPECT_EQ(pixmap.ByteCount(), 8u * 4 * 4);
    ASSERT_NE(port.GetOSPort(), nullptr);
    Native::GraphicsContext* before = port.GetOSPort();
    pixmap.SetPort(&port); // the same port: nothing
    EXPECT_EQ(port.GetOSPort(), before);
    // Unbinding also frees the pixel memory, so the byte count drops to 0. Binding to another port
    // allocates 8 * 4 * 4 = 128 bytes again.
    pixmap.SetPort(nullptr);
    EXPECT_EQ(port.GetPixmap(), nullptr);
    EXPECT_EQ(port.GetOSPort(), nullptr);
    EXPECT_EQ(pixmap.ByteCount(), 0u);
    EXPECT_EQ(pixmap.GetPort(), nullptr);
    CImagePort other(kImageFormatRGB, 32, 0, 0);
    pixmap.SetPort(&other);
    EXPECT_EQ(other.GetPixmap(), &pixmap);
    EXPECT_NE(other.GetOSPort(), nullptr);
    EXPECT_EQ(pixmap.ByteCount(), 8u * 4 * 4);
    // The port is declared after the pixmap and so is destroyed first; both sides are unlinked
    // before that.
    other.SetPixmap(nullptr);
    pixmap.SetPort(nullptr);
}

// Whichever side is destroyed first clears the other's pointer to it. A pixmap that kept a dead
// port's address would call into freed memory at its next SetPort.
TEST(CDisplayPixmap, EitherSideMayGoFirst)
{
    CImagePort port(kImageFormatRGB, 32, 0, 0);
    {
        CDisplayPixmap pixmap(port, 4, 4);
        ASSERT_NE(port.GetOSPort(), nullptr);
    }
    EXPECT_EQ(port.GetPixmap(), nullptr);
    EXPECT_EQ(port.GetOSPort(), nullptr);
    CDisplayPixmap pixmap(32, 4, 4);
    {
        CImagePort shortLived(kImageFormatRGB, 32, 0, 0);
        pixmap.SetPort(&shortLived);
    }
    EXPECT_EQ(pixmap.GetPort(), nullptr);
    pixmap.SetPort(&port); // nothing left to call back into
    EXPECT_EQ(port.GetPixmap(), &pixmap);
    port.SetPixmap(nullptr);
}

TEST(CImagePort, NewBoundsRebuildTheContextOverTheNewMemory)
{
    CImage image(kImageFormatRGB, 32, 4, 4);
    // The new rectangle is 20 x 10, so the memory is reallocated to 20 * 4 * 10 = 800 bytes and
    // the context must move to it.
    image.SetBounds(CRectL(5, 5, 25, 15));
    EXPECT_EQ(image.Pixmap().Bounds(), CRectL(5, 5, 25, 15));
    EXPECT_EQ(image.Pixmap().ByteCount(), 20u * 4 * 10);
    ASSERT_NE(image.GetOSPort(), nullptr);
    EXPECT_EQ(image.GetOSPort()->Width(), 20);
    image.SetOrigin(CPointL(5, 5));
    image.ClipAll();
    Fill(image, CRectL(5, 5, 25, 15), {0, 0, 1, 1});
    // Pixel (19, 9) is the last one, at (24, 14) in drawing coordinates, so the fill reached the
    // far corner of the new memory.
    EXPECT_EQ(Argb(image.Pixmap(), 19, 9), (std::vector<unsigned char>{255, 0, 0, 255}));
    CImagePort vacant(kImageFormatRGB, 32, 0, 0);
    vacant.SetBounds(CRectL(0, 0, 4, 4)); // no pixmap: nothing
    CRectL r;
    vacant.GetDrawBounds(r);
    EXPECT_EQ(r, CRectL());
}

TEST(CDisplayPixmap, CopiesTakeThePixels)
{
    CDisplayPixmap a(32, 2, 2);
    std::memset(a.Base(), 7, a.ByteCount());
    CDisplayPixmap b(a);
    EXPECT_NE(b.Base(), a.Base());
    // Byte 15 is the last of the 2 * 2 * 4 = 16, so the whole block was copied.
    EXPECT_EQ(b.Base()[15], 7);
    CDisplayPixmap c(8, 1, 1);
    // Assignment takes over depth and size as well as pixels: the 8-bit 1 x 1 map becomes a 32-bit
    // 2 x 2 one.
    c = a;
    EXPECT_EQ(c.GetPixBits(), 32);
    EXPECT_EQ(c.ByteCount(), a.ByteCount());
    EXPECT_EQ(c.Base()[3], 7);
}

} // namespace
