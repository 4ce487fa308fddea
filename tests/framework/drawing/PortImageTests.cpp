/*
 * Checks how image ports draw pixmaps, masks, icons, pictures and copies of other ports by reading
 * single pixels back. Most tests make a fresh white canvas, draw one small source whose pixel
 * values are known, then look just inside and just outside the destination, where a rectangle's
 * right and bottom edges are exclusive. Expected colours come from helpers that work out the same
 * result independently of the port. Where only the placement or the device handling matters, small
 * port subclasses override a virtual call and record what reached it. Drawing coordinates differ
 * from port pixels once an origin is set, so several tests move the origin on purpose.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CGraphic.h"
#include "framework/pixels/CImagePort.h"
#include "framework/pixels/CMemoryPixmap.h"
#include "platform/graphics/GraphicsContext.h"

namespace Kalvex {
namespace {

// Pixels read back as 0xAARRGGBB, so opaque white is all ones; a pixel still equal to this counts
// as untouched.
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// A white 32-bit port to draw on. The clip is opened to the whole image before the erase, because
// the erase is itself a drawing call and is limited by the clip.
struct Canvas {
    explicit Canvas(int w = 40, int h = 40) : image(kImageFormatRGB, 32, w, h)
    {
        image.ClipAll();
        image.EraseRect(CRectL(0, 0, w, h), CBrush(CColor(0xFFFFFF), kDrawCopy));
    }
    // Reads by port pixel, not by drawing coordinates: an origin set on the image does not shift x
    // and y here.
    std::uint32_t At(int x, int y) const { return image.GetOSPort()->PixelAt(x, y); }
    CImage image;
};

// Writes one 8-bit sample. Planes lie one after another, each GetPlaneBytes() long, and x is added
// as a byte offset, so this suits only pixmaps with 8 bits per sample. Nothing checks the indexes;
// the caller must stay within the pixmap.
void Set(CMemoryPixmap& pix, int plane, int x, int y, unsigned char v)
{
    pix.Base()[std::size_t(plane) * pix.GetPlaneBytes() + std::size_t(y) * pix.GetRowBytes() + x] = v;
}

// A pixmap whose plane p at (x, y) holds values[p] for x below half the width
// and 255 - values[p] elsewhere.
CMemoryPixmap Halves(int planes, const unsigned char* values, int w = 4, int h = 2)
{
    CMemoryPixmap pix(8, w, h, planes, 4, 0);
    for (int p = 0; p < planes; ++p)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                Set(pix, p, x, y, x < w / 2 ? values[p] : 255 - values[p]);
    return pix;
}

// The expected display of a planar pixel over white: gray, gray and alpha, RGB,
// or RGB and alpha composited.
std::uint32_t OverWhite(int planes, const unsigned char* v)
{
    // Alpha stays 1 for one and three planes, which makes the mix below return the plain colour.
    double r, g, b, a = 1;
    switch (planes) {
    case 1:
        r = g = b = v[0];
        break;
    case 2:
        r = g = b = v[0], a = v[1] / 255.0;
        break;
    case 3:
        r = v[0], g = v[1], b = v[2];
        break;
    default:
        r = v[0], g = v[1], b = v[2], a = v[3] / 255.0;
        break;
    }
    // Blends one channel over white and rounds to nearest. For 200 at alpha 128 that is 200 * 128
    // / 255 + 127 = 227.39, giving 227.
    auto mix = [&](double c) { return std::uint32_t(std::lround(c * a + 255 * (1 - a))); };
    return 0xFF000000u | mix(r) << 16 | mix(g) << 8 | mix(b);
}

// Compares the four bytes of two pixels and allows a difference of 1 in each, so that a port which
// rounds its blending differently from OverWhite still passes.
bool Near(std::uint32_t p, std::uint32_t q)
{
    for (int s = 0; s < 32; s += 8)
        if (std::abs(int((p >> s) & 0xFF) - int((q >> s) & 0xFF)) > 1)
            return false;
    return true;
}

// Draws a 4 x 2 pixmap into an 8 x 4 rectangle, so each sample covers 2 x 2 pixels: source columns
// 0 and 1 land on x 10 to 13, columns 2 and 3 on x 14 to 17.
TEST(PortPixmaps, OneToFourPlanesScaledIntoTheDestination)
{
    // The two arrays differ only in the last entry, which is read as alpha in the four-plane pass
    // alone. There the right half gets alpha 255 - 255 = 0 and must look white, while the
    // translucent array gives it 127.
    const unsigned char values[4] = {200, 100, 50, 255};
    const unsigned char translucent[4] = {200, 100, 50, 128};
    for (int planes = 1; planes <= 4; ++planes) {
        for (const unsigned char* v : {values, translucent}) {
            if (planes == 2 && v == values)
                continue; // gray's alpha is plane 1
            Canvas canvas;
            const CMemoryPixmap pix = Halves(planes, v);
            canvas.image.DrawPixmap(pix, CRectL(0, 0, 4, 2), CRectL(10, 10, 18, 14), nullptr);
            unsigned char inverse[4];
            for (int i = 0; i < 4; ++i)
                inverse[i] = 255 - v[i];
            if (planes == 2)
                inverse[1] = 255 - v[1];
            EXPECT_TRUE(Near(canvas.At(10, 10), OverWhite(planes, v)))
                << planes << std::hex << " " << canvas.At(10, 10);
            // The corners of each half are probed, (10, 10) and (13, 13) on the left, (14, 10) and
            // (17, 13) on the right, so a split that is off by one pixel shows up.
            EXPECT_TRUE(Near(canvas.At(13, 13), OverWhite(planes, v))) << planes;
            EXPECT_TRUE(Near(canvas.At(14, 10), OverWhite(planes, inverse))) << planes;
            EXPECT_TRUE(Near(canvas.At(17, 13), OverWhite(planes, inverse))) << planes;
            // The three probes sit directly right of, below and diagonally before the destination
            // (10, 10, 18, 14).
            EXPECT_EQ(canvas.At(18, 10), kWhite);
            EXPECT_EQ(canvas.At(10, 14), kWhite);
            EXPECT_EQ(canvas.At(9, 9), kWhite);
        }
    }
}

// The source rectangle covers only the left half of the 4 x 2 pixmap, where each plane holds v[p]
// itself. At equal size nothing is interpolated, so the colour must match exactly: 10, 20, 30 is
// 0x0A141E. A count of five planes leaves the canvas as it was.
TEST(PortPixmaps, ThreePlanesIgnoreAlphaAndFivePlanesDrawNothing)
{
    Canvas three;
    const unsigned char v[5] = {10, 20, 30, 40, 50};
    three.image.DrawPixmap(Halves(3, v), CRectL(0, 0, 2, 2), CRectL(0, 0, 2, 2), nullptr);
    EXPECT_EQ(three.At(0, 0), 0xFF0A141Eu);
    Canvas five;
    five.image.DrawPixmap(Halves(5, v), CRectL(0, 0, 2, 2), CRectL(0, 0, 2, 2), nullptr);
    EXPECT_EQ(five.At(0, 0), kWhite);
}

TEST(PortPixmaps, FirstRowGoesOnTopAndEmptyRectanglesDrawNothing)
{
    // One column, two rows: black in row 0, white in row 1. Doubled in size, row 0 covers y 0 and
    // 1 and row 1 covers y 2 and 3, so the change of colour lies between the two probes.
    CMemoryPixmap pix(8, 1, 2, 1, 4, 0);
    Set(pix, 0, 0, 0, 0);
    Set(pix, 0, 0, 1, 255);
    Canvas canvas;
    canvas.image.DrawPixmap(pix, CRectL(0, 0, 1, 2), CRectL(0, 0, 2, 4), nullptr);
    EXPECT_EQ(canvas.At(1, 1), 0xFF000000u);
    EXPECT_EQ(canvas.At(1, 2), 0xFFFFFFFFu);
    Canvas empty;
    // First the source has no width, then the destination has no height (top and bottom are both
    // 4). Both are tried on a canvas where the black row would be visible.
    empty.image.DrawPixmap(pix, CRectL(0, 0, 0, 2), CRectL(0, 0, 2, 4), nullptr);
    empty.image.DrawPixmap(pix, CRectL(0, 0, 1, 2), CRectL(0, 4, 2, 4), nullptr);
    EXPECT_EQ(empty.At(1, 1), kWhite);
}

// The scale is 1 to 1, so asking for columns -1 to 2 puts the real columns 0 and 1 at x 1 and 2.
// The destination keeps its full width: the missing columns leave gaps instead of stretching the
// rest.
TEST(PortPixmaps, SourceReachingOutsideThePixmapReadsOnlyInside)
{
    CMemoryPixmap pix(8, 2, 2, 1, 4, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            Set(pix, 0, x, y, 0);
    Canvas canvas;
    // Four columns asked of a two-column pixmap starting one column left of it.
    canvas.image.DrawPixmap(pix, CRectL(-1, 0, 3, 2), CRectL(0, 0, 4, 2), nullptr);
    EXPECT_EQ(canvas.At(0, 0), kWhite); // outside: transparent
    EXPECT_EQ(canvas.At(1, 0), 0xFF000000u);
    EXPECT_EQ(canvas.At(2, 1), 0xFF000000u);
    EXPECT_EQ(canvas.At(3, 1), kWhite);
    Canvas outside;
    // This source rectangle does not touch the pixmap at all, so there is nothing to draw.
    outside.image.DrawPixmap(pix, CRectL(10, 10, 12, 12), CRectL(0, 0, 2, 2), nullptr);
    EXPECT_EQ(outside.At(0, 0), kWhite);
}

// A port pixel is the drawing coordinate minus the origin: -5 - (-5) = 0. The destination (-10,
// -10, 10, 10) would cover port pixels -5 to 14, so only the clip can keep (5, 5) white.
TEST(PortPixmaps, DrawInDrawCoordinatesUnderTheClip)
{
    Canvas canvas;
    canvas.image.SetOrigin(CPointL(-5, -5));
    canvas.image.SetClipRegion(CRegion(-5, -5, 0, 0)); // port pixels 0..4
    const unsigned char v[1] = {0};
    // A single black sample is stretched over the whole destination, which makes every pixel the
    // clip lets through black.
    canvas.image.DrawPixmap(Halves(1, v, 2, 2), CRectL(0, 0, 1, 1), CRectL(-10, -10, 10, 10), nullptr);
    EXPECT_EQ(canvas.At(0, 0), 0xFF000000u);
    EXPECT_EQ(canvas.At(4, 4), 0xFF000000u);
    EXPECT_EQ(canvas.At(5, 5), kWhite);
}

// Copying -------------------------------------------------------------------------

// A source image with a distinct colour per pixel: 0xRRGGBB = (x, y, 0).
struct Source {
    Source() : image(kImageFormatRGB, 32, 20, 20)
    {
        image.ClipAll();
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                image.FillRect(CRectL(x, y, x + 1, y + 1),
                               CBrush(CColor(std::uint32_t(x) << 16 | std::uint32_t(y) << 8), kDrawCopy));
    }
    CImage image;
};

// The colour Source gives to its pixel (x, y), as read back with full alpha. The arguments are
// port pixels, without any origin.
std::uint32_t Cell(int x, int y)
{
    return 0xFF000000u | std::uint32_t(x) << 16 | std::uint32_t(y) << 8;
}

TEST(PortCopies, CopyTakesTheSourceRectangleInItsDrawCoordinates)
{
    Source source;
    source.image.SetOrigin(CPointL(100, 200));
    Canvas canvas;
    // The source rectangle is taken relative to the source's own origin: (103, 204) less (100,
    // 200) is pixel (3, 4). The destination uses the canvas's coordinates, which have no offset.
    canvas.image.Copy(source.image, CRectL(103, 204, 106, 207), CRectL(0, 0, 3, 3));
    EXPECT_EQ(canvas.At(0, 0), Cell(3, 4));
    EXPECT_EQ(canvas.At(2, 2), Cell(5, 6));
    EXPECT_EQ(canvas.At(3, 3), kWhite);
    // Scaled to twice the size.
    Canvas twice;
    twice.image.Copy(source.image, CRectL(100, 200, 102, 202), CRectL(10, 10, 14, 14));
    EXPECT_EQ(twice.At(11, 11), Cell(0, 0));
    // Back through the doubling: (12 - 10) / 2 = 1 and (13 - 10) / 2 = 1 after dropping the
    // fraction, hence Cell(1, 1).
    EXPECT_EQ(twice.At(12, 13), Cell(1, 1));
}

TEST(PortCopies, BufferedCopyGivesTheSamePixels)
{
    Source source;
    source.image.SetOrigin(CPointL(-7, 3));
    Canvas direct, buffered;
    direct.image.Copy(source.image, CRectL(-5, 5, 5, 15), CRectL(20, 20, 30, 30));
    buffered.image.CopyBuffered(source.image, CRectL(-5, 5, 5, 15), CRectL(20, 20, 30, 30));
    // The scan reaches two pixels beyond the destination on every side, so a buffered copy that
    // spills over its edge fails as well.
    for (int y = 18; y < 32; ++y)
        for (int x = 18; x < 32; ++x)
            EXPECT_EQ(buffered.At(x, y), direct.At(x, y)) << x << "," << y;
    // Guards against both copies being wrong in the same way: -5 - (-7) = 2 and 5 - 3 = 2.
    EXPECT_EQ(buffered.At(20, 20), Cell(2, 2));
}

TEST(PortCopies, ASourceWithoutAnImageCopiesNothing)
{
    Canvas a;
    // An image port without a pixmap has no offscreen image.
    CImagePort vacant(kImageFormatRGB, 32, 10, 10);
    a.image.Copy(vacant, CRectL(0, 0, 5, 5), CRectL(0, 0, 5, 5));
    EXPECT_EQ(a.At(0, 0), kWhite);
}

// Graphics and pictures -------------------------------------------------------------

class DevicePort : public CImage {
public:
    DevicePort() : CImage(kImageFormatRGB, 32, 10, 10) {}
    // The address of a member serves as the token. RestoreDevice counts only when that same
    // pointer comes back, so a lost or swapped token shows as a missing count.
    void* PrepareDevice() override { return &prepared; }
    void RestoreDevice(void* d) override
    {
        if (d == &prepared)
            ++restored;
    }
    int prepared = 0, restored = 0;
};

// Notes the port it was drawn on, or throws before noting it when fail is set. The recording
// fields are mutable because Draw is const.
struct Drawn : CGraphic {
    void Draw(CSystemPort& port) const override
    {
        ++draws;
        if (fail)
            throw std::runtime_error("look");
        seen = &port;
    }
    mutable int draws = 0;
    mutable CSystemPort* seen = nullptr;
    bool fail = false;
};

TEST(PortGraphics, DrawInsidePreparedDeviceEvenWhenThrowing)
{
    DevicePort port;
    Drawn look;
    port.DrawGraphic(look);
    EXPECT_EQ(look.seen, &port);
    EXPECT_EQ(port.restored, 1);
    look.fail = true;
    EXPECT_THROW(port.DrawGraphic(look), std::runtime_error);
    // The device has to be restored on the way out of an exception too, and the exception must
    // still reach the caller.
    EXPECT_EQ(port.restored, 2);
}

class PicturePort : public CImage {
public:
    PicturePort() : CImage(kImageFormatRGB, 32, 10, 10) {}
    using CImage::DrawPicture;
    void DrawPicture(const CPicture&, const CRectL& r) override { placed = r; }
    CRectL placed;
};

TEST(PortPictures, AnchoredPlacementAndNothingDrawn)
{
    PicturePort port;
    CPicture picture{nullptr, 16, 16};
    // The anchor is a fraction of the size: 10 - 0.5 * 16 = 2 on both axes, and the far edges are
    // 2 + 16 = 18. With anchor 0 the point itself is the top-left corner.
    port.DrawPicture(picture, CPointL(10, 10), 0.5, 0.5, std::floor);
    EXPECT_EQ(port.placed, CRectL(2, 2, 18, 18));
    port.DrawPicture(picture, CPointL(10, 10), 0, 0, std::floor);
    EXPECT_EQ(port.placed, CRectL(10, 10, 26, 26));
    Canvas canvas;
    int dummy = 0;
    canvas.image.DrawPicture(CPicture{&dummy, 10, 10}, CRectL(0, 0, 10, 10));
    EXPECT_EQ(canvas.At(5, 5), kWhite);
    // What is no icon reference (the platform made none at that address) draws nothing.
    canvas.image.Plot(static_cast<const void*>(&dummy), CRectL(0, 0, 10, 10));
    EXPECT_EQ(canvas.At(5, 5), kWhite);
    canvas.image.Plot(nullptr, CRectL(0, 0, 10, 10));
    EXPECT_EQ(canvas.At(5, 5), kWhite);
}

} // namespace
} // namespace Kalvex

#include "PortTestSupport.h"
#include "framework/pixels/CIcon.h"

namespace Kalvex {
namespace {

// A one-plane map: 0 left of half the width, 255 from there.
CMemoryPixmap* LeftDark(int w, int h)
{
    // The caller receives a plain owning pointer. The mask tests put it into a unique_ptr; the
    // icon tests hand it to a CIcon and do not delete it themselves.
    auto* pix = new CMemoryPixmap(8, w, h, 1, 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            Set(*pix, 0, x, y, x < w / 2 ? 0 : 255);
    return pix;
}

// The mask's light right half lets the brush through; invert swaps the halves. The port's own
// brush must be the same after the call as before, although the fill was made with another one.
TEST(PortMasks, FillWhereTheLastPlaneIsLightAndKeepTheBrush)
{
    const CBrush red(CColor(0xFF0000), kDrawCopy);
    std::unique_ptr<CMemoryPixmap> mask(LeftDark(2, 1));
    for (bool invert : {false, true}) {
        Canvas canvas;
        const CBrush before(CColor(0x00FF00), kDrawCopy);
        canvas.image.SetBrush(before, false);
        canvas.image.FillPixmap(*mask, CRectL(0, 0, 2, 1), CRectL(10, 10, 18, 14), red, invert);
        const std::uint32_t left = invert ? 0xFFFF0000u : kWhite, right = invert ? kWhite : 0xFFFF0000u;
        EXPECT_EQ(canvas.At(10, 10), left) << invert;
        // The scaler grows the two samples linearly in between.
        EXPECT_EQ(canvas.At(17, 13), right) << invert;
        EXPECT_EQ(canvas.At(18, 10), kWhite);
        EXPECT_EQ(canvas.At(9, 10), kWhite);
        EXPECT_TRUE(canvas.image.GetBrush().Equals(before));
    }
}

// Plane 0 is light everywhere, so if it were taken as the mask, (1, 1) would be filled too.
TEST(PortMasks, TheLastPlaneIsTheMaskAndEmptyRectanglesFillNothing)
{
    CMemoryPixmap pix(8, 2, 2, 2, 4, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            Set(pix, 0, x, y, 255); // gray: light everywhere
            Set(pix, 1, x, y, y == 0 ? 255 : 0); // alpha: top row only
        }
    Canvas canvas;
    canvas.image.FillPixmap(pix, CRectL(0, 0, 2, 2), CRectL(0, 0, 2, 2), CBrush(CColor(0), kDrawCopy), false);
    EXPECT_EQ(canvas.At(0, 0), 0xFF000000u);
    EXPECT_EQ(canvas.At(1, 1), kWhite);
    // The destination has no width. Inverting is on here, so the call would have dark mask samples
    // to fill through if the rectangle were not empty.
    canvas.image.FillPixmap(pix, CRectL(0, 0, 2, 2), CRectL(5, 5, 5, 9), CBrush(CColor(0), kDrawCopy), true);
    EXPECT_EQ(canvas.At(5, 5), kWhite);
}

// Two sources that must leave the canvas alone: a rectangle wholly outside an 8-bit mask, and a
// mask with 16-bit samples.
TEST(PortMasks, ASourceTheScalerRefusesFillsNothing)
{
    std::unique_ptr<CMemoryPixmap> mask(LeftDark(2, 2));
    CMemoryPixmap wide(16, 2, 2, 1, 4, 0);
    // All bytes are set, so this mask is light everywhere and would fill the whole destination if
    // it were accepted.
    std::fill_n(wide.Base(), std::size_t(wide.BlockSize()), 0xFF);
    for (const CMemoryPixmap* pix : {mask.get(), &wide}) {
        Canvas canvas;
        const CRectL src = pix == mask.get() ? CRectL(100, 100, 102, 102) : CRectL(0, 0, 2, 2);
        canvas.image.FillPixmap(*pix, src, CRectL(0, 0, 20, 20), CBrush(CColor(0), kDrawCopy), false);
        for (int y = 0; y < 20; y += 3)
            for (int x = 0; x < 20; x += 3)
                EXPECT_EQ(canvas.At(x, y), kWhite) << x << "," << y;
    }
}

// The first CIcon argument is the low-resolution map, the second the high-resolution one, as the
// density test below also relies on.
TEST(PortIcons, StampFillsThroughTheLowResolutionMap)
{
    CIcon icon(LeftDark(4, 4), nullptr);
    Canvas canvas;
    canvas.image.Stamp(icon, CPointL(20, 20), CBrush(CColor(0x0000FF), kDrawCopy), false, 0.5, 0.5, std::floor);
    // A 4 x 4 icon centred on (20, 20): (18, 18, 22, 22), light on its right half.
    EXPECT_EQ(canvas.At(18, 18), kWhite);
    EXPECT_EQ(canvas.At(20, 18), 0xFF0000FFu);
    EXPECT_EQ(canvas.At(21, 21), 0xFF0000FFu);
    EXPECT_EQ(canvas.At(22, 21), kWhite);
    Canvas none;
    none.image.Stamp(CIcon(), CRectL(0, 0, 4, 4), CBrush(CColor(0), kDrawCopy), false);
    EXPECT_EQ(none.At(1, 1), kWhite);
}

TEST(PortIcons, PlotPicksTheMapForTheDensity)
{
    // Single density with only a high-resolution map: that map, scaled into r.
    Canvas single;
    CIcon highOnly(nullptr, LeftDark(8, 8));
    single.image.Plot(highOnly, CRectL(0, 0, 4, 4));
    EXPECT_EQ(single.At(0, 0), 0xFF000000u);
    EXPECT_EQ(single.At(3, 3), 0xFFFFFFFFu);
    // Double density with only a low map: the icon falls back to it.
    test::SurfacePort dense(10, 10, 2.0);
    dense.ClipAll();
    CIcon lowOnly(LeftDark(4, 4), nullptr);
    dense.Plot(lowOnly, CRectL(0, 0, 4, 4));
    EXPECT_EQ(dense.Surface().PixelAt(0, 0), 0xFF000000u);
    EXPECT_EQ(dense.Surface().PixelAt(7, 7), 0xFFFFFFFFu);
    EXPECT_EQ(dense.Surface().PixelAt(8, 8), 0u);
    // Nothing without maps.
    Canvas empty;
    empty.image.Plot(CIcon(), CRectL(0, 0, 4, 4));
    EXPECT_EQ(empty.At(0, 0), kWhite);
}

class PlotPort : public CImage {
public:
    PlotPort() : CImage(kImageFormatRGB, 32, 10, 10) {}
    using CImage::Plot;
    void Plot(const CIcon&, const CRectL& r) override { placed = r; }
    CRectL placed;
};

// As with pictures, the anchored overload ends in the overridden rectangle form: 10 - 0.5 * 16 =
// 2.
TEST(PortIcons, AnchoredPlotCentresTheIcon)
{
    PlotPort port;
    CIcon icon(LeftDark(16, 16), nullptr);
    port.Plot(icon, CPointL(10, 10), 0.5, 0.5, std::floor);
    EXPECT_EQ(port.placed, CRectL(2, 2, 18, 18));
}

} // namespace
} // namespace Kalvex

#include "platform/graphics/IconReferences.h"

namespace Kalvex {
namespace {

// Native icon references land in the rectangle (draw coordinates), centred and upright:
// the caution triangle's point at the top, nothing outside the rectangle.
TEST(PortIconReferences, AnIconReferenceIsCentredUprightInItsRectangle)
{
    Canvas canvas(60, 40);
    canvas.image.SetOrigin(CPointL(-10, -5)); // draw (0, 0) is port (10, 5)
    const void* caution = Native::GetIconRef(Native::kCautionIconType);
    canvas.image.Plot(caution, CRectL(0, 0, 40, 30));
    // The reference is given back only after Plot has used it.
    Native::ReleaseIconRef(caution);
    // A 30-point square centred in port (10, 5) to (50, 35): x 15 to 45.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            if (x < 15 || x >= 45 || y < 5 || y >= 35) {
                // ASSERT stops at the first stray pixel; there are 1500 pixels outside the square
                // that could otherwise each report a failure.
                ASSERT_EQ(canvas.At(x, y), kWhite) << x << ", " << y;
            }
    // Counts the painted pixels in two rows, each about five pixels from an edge of the square. An
    // upright triangle is narrow in the upper row and wide in the lower one; upside down, the
    // counts would swap. If nothing were drawn, 0 < 0 would fail too.
    int top = 0, bottom = 0;
    for (int x = 15; x < 45; ++x) {
        top += canvas.At(x, 10) != kWhite;
        bottom += canvas.At(x, 30) != kWhite;
    }
    EXPECT_LT(top, bottom / 3) << "the point is at the top";
    EXPECT_NE(canvas.At(30, 20), kWhite);
    canvas.image.Plot(nullptr, CRectL(0, 0, 40, 30)); // no reference draws nothing
}

} // namespace
} // namespace Kalvex
