/*
 * Draws pixmaps and layers through the display routine in the host's record, and moves samples
 * between filter pixmaps and the host's layer. The pixel tests keep the host's own routine and
 * read the port afterwards; the tests about tiles, versions and missing contexts put Recording in
 * its place, which draws nothing and logs what it was asked. Source pixmaps made by Pixmap() hold
 * a value computed from plane and position, so an expected sample can be worked out for any place.
 * The log and the refusal code are globals that the fixture resets when a test ends.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "PluginFixture.h"
#include "framework/foundation/CAbort.h"
#include "framework/foundation/KalvexStartup.h"
#include "framework/pixels/CImagePort.h"
#include "framework/pixels/CMemoryPixmap.h"
#include "framework/pixels/CVirtualBlock.h"
#include "framework/pixels/CVirtualPixmap.h"
#include "framework/pixels/CopyPixels.h"
#include "platform/graphics/GraphicsContext.h"

using namespace PluginTest;
using Kalvex::CRectL;

namespace {

// What a display routine of the test was asked.
struct DisplayCall {
    int version;
    HostRect source;
    std::int32_t row, column;
    // A copy too, but its own bitmap pointer still leads to memory of the finished call, so
    // afterwards it is good for a null check and nothing more.
    DisplayContext context;
    DisplayBitmap bitmap; // a copy: the record's bitmap lives for the call only
};
// The display routine is a plain function, so it finds the log of the running fixture here; null
// outside a test.
std::vector<DisplayCall>* gCalls = nullptr;
std::int16_t gRefuseVersion2 = 0;

// Logs the call before answering, so a refused call is counted as well. gRefuseVersion2 is
// returned for maps of version 2 and up; older maps get 0, which means accepted. A context without
// a bitmap is logged with a zeroed one.
std::int16_t Recording(const QXPixelMap* map, const HostRect* source, std::int32_t row, std::int32_t column,
                       void* context)
{
    const auto& c = *static_cast<DisplayContext*>(context);
    gCalls->push_back({map->version, *source, row, column, c, c.bitmap ? *c.bitmap : DisplayBitmap{}});
    return map->version >= 2 ? gRefuseVersion2 : 0;
}

class HostDisplay : public PluginFixture {
protected:
    void SetUp() override
    {
        PluginFixture::SetUp();
        filter = std::make_unique<TestFilter>();
        EXPECT_EQ(filter->DispatchParameters(&Record(), &Session().DataSlot()), 0);
        gCalls = &calls;
        // The refusal is static state of the class and outlives a filter, so it is cleared on both
        // sides of a test.
        Kalvex::CMarrowickPlugin::ForgetPixelMapRefusal();
    }
    void TearDown() override
    {
        Kalvex::CMarrowickPlugin::ForgetPixelMapRefusal();
        gCalls = nullptr;
        gRefuseVersion2 = 0;
        filter.reset();
        Kalvex::KalvexDispose();
        Kalvex::CVirtualBlock::SetAllocator(nullptr);
        PluginFixture::TearDown();
    }
    // An 8-bit planar pixmap whose sample of plane k at (x, y) is k * 60 + y * 7 + x.
    static std::unique_ptr<Kalvex::CMemoryPixmap> Pixmap(CRectL bounds, int planes)
    {
        // Coordinates are absolute, while storage starts at the top-left corner: with bounds from
        // (5, 3) the first byte of plane 0 is 3 * 7 + 5 = 26.
        auto p = std::make_unique<Kalvex::CMemoryPixmap>(bounds, 8, planes, 1, 0);
        for (int k = 0; k < planes; ++k)
            for (int y = bounds.top; y < bounds.bottom; ++y)
                for (int x = bounds.left; x < bounds.right; ++x)
                    Plane(*p, k)[std::size_t(y - bounds.top) * p->GetRowBytes() + std::size_t(x - bounds.left)] =
                        Value(k, x, y);
        return p;
    }
    static unsigned char* Plane(Kalvex::CMemoryPixmap& p, int k)
    {
        return p.Base() + std::size_t(k) * std::size_t(p.GetHeight()) * std::size_t(p.GetRowBytes());
    }
    // The sum wraps at 256, as in plane 3 at (11, 11), where 268 is stored as 12.
    static std::uint8_t Value(int k, int x, int y) { return std::uint8_t(k * 60 + y * 7 + x); }
    // Four bytes a pixel in the order alpha, red, green, blue, so plane k of a pixmap is found at
    // byte 1 + k.
    static const std::uint8_t* Pixel(Kalvex::CImage& image, int x, int y)
    {
        const Kalvex::CDisplayPixmap& p = image.Pixmap();
        return p.Base() + std::size_t(y) * std::size_t(p.GetRowBytes()) + std::size_t(x) * 4;
    }

    // A session over another document and a filter of its own: a filter keeps the suites
    // of its host.
    void UseDocument(const Host::PngImage& image)
    {
        filter.reset();
        host = std::make_unique<HostTest::SessionOver>(image);
        filter = std::make_unique<TestFilter>();
        EXPECT_EQ(filter->DispatchParameters(&Record(), &Session().DataSlot()), 0);
    }
    // A host sample on the 8-bit scale. 16-bit samples run from 0 to 32768 and are rounded to the
    // nearest: 16384 gives 128, and 32768 gives 255.
    std::uint32_t Host8(int k, std::size_t i)
    {
        const std::uint32_t v = host->document->Layer()[std::size_t(k)]->HostValue(i);
        return host->document->Depth() == 8 ? v : (v * 255 + 16384) >> 15;
    }

    std::unique_ptr<TestFilter> filter;
    std::vector<DisplayCall> calls;
};

TEST_F(HostDisplay, APixmapDrawnThroughTheHostLandsInThePortAtItsPlace)
{
    auto pixmap = Pixmap(CRectL(5, 3, 25, 13), 3);
    Kalvex::CImage port(Kalvex::kImageFormatRGB, 32, 40, 30);
    std::memset(port.Pixmap().Base(), 0, port.Pixmap().ByteCount());
    // The area of 14 by 8 starting at (6, 4) goes to (10, 2), so port pixel (10, 2) must show 4 *
    // 7 + 6 = 34 in red.
    filter->DisplayPixmap(*pixmap, CRectL(6, 4, 20, 12), port, 10, 2, false);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const std::uint8_t* px = Pixel(port, x, y);
            // Back from port to pixmap coordinates; pixels outside the drawn area must still have
            // the zeros set above, alpha included.
            const int sx = x - 10 + 6, sy = y - 2 + 4;
            if (sx < 6 || sx >= 20 || sy < 4 || sy >= 12) {
                EXPECT_EQ(px[0] | px[1] | px[2] | px[3], 0) << x << "," << y;
                continue;
            }
            ASSERT_EQ(px[0], 255) << x << "," << y;
            ASSERT_EQ(px[1], Value(0, sx, sy)) << x << "," << y;
            ASSERT_EQ(px[2], Value(1, sx, sy)) << x << "," << y;
            ASSERT_EQ(px[3], Value(2, sx, sy)) << x << "," << y;
        }
}

TEST_F(HostDisplay, TheTransparencyPlaneAsMaskShowsTheHostsCheckerboardInPixmapCoordinates)
{
    auto pixmap = Pixmap(CRectL(3, 2, 23, 22), 4);
    std::memset(Plane(*pixmap, 3), 0, std::size_t(pixmap->GetPlaneBytes()));
    Plane(*pixmap, 3)[0] = 255; // (3, 2) opaque
    Kalvex::CImage port(Kalvex::kImageFormatRGB, 32, 20, 20);
    filter->DisplayModePixmap(*pixmap, CRectL(3, 2, 23, 22), port, 0, 0, true, kHostModeRGB);
    EXPECT_EQ(Pixel(port, 0, 0)[1], Value(0, 3, 2));
    // Row 0 starts at x = 1 to skip the one opaque pixel. Port pixel (5, 0) is pixmap (8, 2), the
    // first of the second square, and so dark.
    for (int y = 0; y < 20; ++y)
        for (int x = (y == 0 ? 1 : 0); x < 20; ++x) {
            // Squares of 8 in the pixmap's coordinates: the phase is its top-left (3, 2).
            const bool dark = (((x + 3) / 8) + ((y + 2) / 8)) % 2 == 1;
            ASSERT_EQ(Pixel(port, x, y)[2], dark ? 204 : 255) << x << "," << y;
        }
    // Without the mask the colour shows.
    filter->DisplayModePixmap(*pixmap, CRectL(3, 2, 23, 22), port, 0, 0, false, kHostModeRGB);
    EXPECT_EQ(Pixel(port, 5, 5)[3], Value(2, 8, 7));
}

TEST_F(HostDisplay, TilesShrinkWithTheBackingScaleAndTheirSourcesAreScaled)
{
    Record().displayPixels = &Recording;
    auto pixmap = Pixmap(CRectL(0, 0, 300, 280), 3);
    Kalvex::CImage port(Kalvex::kImageFormatRGB, 32, 600, 560);
    // The scale of the context is what the port reports as its backing scale: 300 by 280 points
    // become 600 by 560 pixels.
    port.GetOSPort()->ScaleCTM(2, 2);
    ASSERT_EQ(port.GetBackingScaleFactor(), 2.0f);
    filter->DisplayModePixmap(*pixmap, CRectL(0, 0, 300, 280), port, 0, 0, false, kHostModeRGB);
    // Tiles of 256 points, column by column and down each column.
    const std::vector<std::vector<int>> expected = {
        {0, 0, 512, 512}, {512, 0, 560, 512}, {0, 512, 512, 600}, {512, 512, 560, 600}};
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const HostRect& s = calls[i].source;
        // Listed as top, left, bottom, right in scaled pixels. A tile of 256 points is 512 pixels,
        // and the last column has the remaining 600 - 512 = 88.
        EXPECT_EQ((std::vector<int>{s.top, s.left, s.bottom, s.right}), expected[i]) << i;
        EXPECT_EQ(calls[i].row, 0);
        EXPECT_EQ(calls[i].column, 0);
        ASSERT_NE(calls[i].context.bitmap, nullptr) << "the offscreen tile's memory";
        // Full width even for the narrow last column, while the height of the context's bounds
        // follows the cut tile.
        EXPECT_EQ(calls[i].bitmap.width, 512);
        EXPECT_EQ(calls[i].bitmap.depth, 32);
        EXPECT_EQ(calls[i].context.bottom - calls[i].context.top, s.bottom - s.top);
    }
}

TEST_F(HostDisplay, AHostThatRefusesNewMapsGetsThemAsVersionOneFromThenOn)
{
    Record().displayPixels = &Recording;
    gRefuseVersion2 = -50;
    QXPixelMap map{};
    map.version = 2;
    Kalvex::CImage port(Kalvex::kImageFormatRGB, 32, 8, 8);
    filter->DisplayPixels(map, HostRect{0, 0, 2, 3}, port, 4, 5);
    // One request, two calls: the refused version 2 map is offered again at once as version 1.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].version, 2);
    EXPECT_EQ(calls[1].version, 1);
    EXPECT_EQ(calls[1].row, 5) << "the row is v";
    EXPECT_EQ(calls[1].column, 4) << "the column is h";
    EXPECT_EQ(calls[1].context.right - calls[1].context.left, 3);
    EXPECT_TRUE(Kalvex::CMarrowickPlugin::HostRefusesNewPixelMaps());
    calls.clear();
    filter->DisplayPixels(map, HostRect{0, 0, 2, 3}, port, 4, 5);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].version, 1);

    // A host that takes them is asked once.
    Kalvex::CMarrowickPlugin::ForgetPixelMapRefusal();
    gRefuseVersion2 = 0;
    calls.clear();
    filter->DisplayPixels(map, HostRect{0, 0, 2, 3}, port, 4, 5);
    ASSERT_EQ(calls.size(), 1u);
    // map still says 2 here, so the earlier fallback did not change the caller's map.
    EXPECT_EQ(calls[0].version, 2);
}

TEST_F(HostDisplay, NothingIsDrawnWithoutTheRoutineOrAContext)
{
    Record().displayPixels = &Recording;
    QXPixelMap map{};
    map.version = 1;
    Kalvex::CImagePort bare(Kalvex::kImageFormatRGB, 32, 8, 8); // no pixmap, no context
    // Either gap means a quiet return: no call reaches the routine and nothing is thrown.
    filter->DisplayPixels(map, HostRect{0, 0, 2, 2}, bare, 0, 0);
    EXPECT_TRUE(calls.empty());
    Record().displayPixels = nullptr;
    Kalvex::CImage port(Kalvex::kImageFormatRGB, 32, 8, 8);
    filter->DisplayPixels(map, HostRect{0, 0, 2, 2}, port, 0, 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(HostDisplay, ALayerIsReadFromTheHostAndDrawnOpaqueWithoutTransparency)
{
    // The document is the fixture's 4 x 3 RGB pattern.
    Kalvex::CImage port(Kalvex::kImageFormatRGB, 32, 4, 3);
    // kGroupNone as the transparency group makes the layer draw as opaque, so the port gets the
    // raw samples with no checkerboard mixed in.
    filter->DisplayLayer(CRectL(0, 0, 4, 3), port, 0, 0, Kalvex::CMarrowickFilter::kGroupTarget,
                         Kalvex::CMarrowickFilter::kGroupNone);
    Host::HostDocument& doc = *host->document;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(Pixel(port, x, y)[1 + k], doc.Layer()[std::size_t(k)]->samples[std::size_t(y * 4 + x)])
                    << x << "," << y << " plane " << k;
}

TEST_F(HostDisplay, OutDataReachesTheHostsLayerThroughItsAdvanceState)
{
    auto pixmap = Pixmap(CRectL(1, 1, 3, 3), 3);
    filter->SetOutData(*pixmap, 0);
    Host::HostDocument& doc = *host->document;
    for (int k = 0; k < 3; ++k)
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                if (x >= 1 && x < 3 && y >= 1 && y < 3) {
                    EXPECT_EQ(doc.Layer()[std::size_t(k)]->samples[std::size_t(y * 4 + x)], Value(k, x, y));
                }
    // Three planes take two advances altogether, so the count is not one for each plane.
    EXPECT_EQ(Session().Advances(), 2);
    EXPECT_EQ(Record().outData, nullptr);
}

TEST_F(HostDisplay, TheCheckerboardsAreTheHostsDrawnOnceAndKept)
{
    const int size = 20;
    Kalvex::CVirtualPixmap* rgb = filter->GetRGBCheckers(size);
    Kalvex::CVirtualPixmap* gray = filter->GetGrayCheckers(size);
    ASSERT_TRUE(rgb && gray);
    EXPECT_EQ(rgb->GetPixBits(), 32);
    EXPECT_EQ(gray->GetPixBits(), 8);
    Kalvex::CMemoryPixmap colour(CRectL(0, 0, size, size), 32, 1, 1, 0), eight(CRectL(0, 0, size, size), 8, 1, 1, 0);
    Kalvex::CopyPixels(colour, *rgb, 0, 1, 0, 1);
    Kalvex::CopyPixels(eight, *gray, 0, 1, 0, 1);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const std::uint8_t expected = ((x / 8) + (y / 8)) % 2 == 1 ? 204 : 255;
            const std::uint8_t* px = colour.Base() + std::size_t(y) * std::size_t(colour.GetRowBytes()) + 4 * x;
            ASSERT_EQ(px[0], 255) << x << "," << y;
            ASSERT_EQ(px[1], expected) << x << "," << y;
            ASSERT_EQ(px[3], expected) << x << "," << y;
            ASSERT_EQ(eight.Base()[std::size_t(y) * std::size_t(eight.GetRowBytes()) + x], expected) << x << "," << y;
        }
    // The first request fixes the size: asking for 64 still returns the board of 20.
    EXPECT_EQ(filter->GetRGBCheckers(64), rgb) << "kept whatever size is asked";
    EXPECT_EQ(filter->GetGrayCheckers(8), gray);
}

TEST_F(HostDisplay, WithoutTheRoutineTheCheckerboardStaysCleared)
{
    // Taken away before the first request, since a board once made is kept.
    Record().displayPixels = nullptr;
    Kalvex::CVirtualPixmap* rgb = filter->GetRGBCheckers(200);
    ASSERT_TRUE(rgb);
    EXPECT_EQ(rgb->GetWidth(), 200);
    Kalvex::CMemoryPixmap colour(CRectL(0, 0, 200, 200), 32, 1, 1, 0);
    Kalvex::CopyPixels(colour, *rgb, 0, 1, 0, 1);
    for (std::size_t i = 0; i < std::size_t(colour.GetRowBytes()) * 200; ++i)
        ASSERT_EQ(colour.Base()[i], 0) << i;
}

TEST_F(HostDisplay, ACancelSetInTheHostIsAnAbortAndLeavesTheLayerAndNoRequest)
{
    // A copy, to compare with after the cancelled write, which covers the whole 4 by 3 layer.
    const std::vector<std::uint8_t> kept = host->document->Layer()[0]->samples;
    Session().SetAdvanceCancel(true);
    auto pixmap = Pixmap(CRectL(0, 0, 4, 3), 3);
    EXPECT_THROW(filter->SetOutData(*pixmap, 0), Kalvex::CAbort);
    // The empty outRect and null outData leave no request open in the record.
    EXPECT_EQ(Record().outRect.right, 0);
    EXPECT_EQ(Record().outData, nullptr);
    EXPECT_EQ(host->document->Layer()[0]->samples, kept);
}

// a x v / 255 to the nearest, as the blend table has it.
std::uint32_t Mat(std::uint32_t v, std::uint32_t a)
{
    // Adding 127 before the division rounds to the nearest: v = 200 at a = 128 gives 25727 / 255 =
    // 100. At a = 255 v comes back unchanged, at 0 the result is 0.
    return (a * v + 127) / 255;
}

TEST_F(HostDisplay, ALayerBecomesDisplayPlanesAndItsTransparency)
{
    for (int depth : {8, 16})
        for (bool blackMat : {false, true}) {
            SCOPED_TRACE(testing::Message() << depth << (blackMat ? " black matte" : ""));
            UseDocument(HostTest::Pattern(6, 4, 4, depth));
            Kalvex::CMemoryPixmap display(CRectL(0, 0, 6, 4), 8, 4, 1, 0);
            filter->GetLayerDisplayPixmap(display, Kalvex::CMarrowickFilter::kGroupTarget,
                                          Kalvex::CMarrowickFilter::kGroupNone, blackMat);
            // One flat index serves host and display alike, which holds as long as the display's
            // rows of 6 bytes have no padding.
            for (std::size_t i = 0; i < 24; ++i) {
                const std::uint32_t a = Host8(3, i);
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(Plane(display, k)[i], blackMat ? Mat(Host8(k, i), a) : Host8(k, i)) << k << " " << i;
                ASSERT_EQ(Plane(display, 3)[i], a) << i;
            }
        }
}

TEST_F(HostDisplay, AColourLayerInATwoPlaneDisplayIsItsInvertedGrayAndTransparency)
{
    UseDocument(HostTest::Pattern(5, 3, 4, 8));
    Kalvex::CMemoryPixmap display(CRectL(0, 0, 5, 3), 8, 2, 1, 0);
    filter->GetLayerDisplayPixmap(display, Kalvex::CMarrowickFilter::kGroupTarget, Kalvex::CMarrowickFilter::kGroupNone,
                                  false);
    for (std::size_t i = 0; i < 15; ++i) {
        // The tile is drawn in colour and copied into the gray image: the platform's
        // conversion may round a luminance differently by one.
        const int gray = int((299 * Host8(0, i) + 587 * Host8(1, i) + 114 * Host8(2, i) + 500) / 1000);
        // The plane holds the inverse of the luminance: pure red comes to 76 and is stored as 179.
        // The transparency plane is compared exactly, as no colour conversion touches it.
        ASSERT_NEAR(Plane(display, 0)[i], 255 - gray, 1) << i;
        ASSERT_EQ(Plane(display, 1)[i], Host8(3, i)) << i;
    }
}

TEST_F(HostDisplay, AGrayImageIsReadStraightIntoTheDisplay)
{
    UseDocument(HostTest::Pattern(5, 3, 4, 8));
    Record().imageMode = kHostModeGrayScale; // its first channel is the gray
    Kalvex::CMemoryPixmap display(CRectL(0, 0, 5, 3), 8, 2, 1, 0);
    filter->GetLayerDisplayPixmap(display, Kalvex::CMarrowickFilter::kGroupTarget, Kalvex::CMarrowickFilter::kGroupNone,
                                  true);
    for (std::size_t i = 0; i < 15; ++i) {
        // Not inverted, unlike the gray made from a colour layer, and darkened by the matte.
        ASSERT_EQ(Plane(display, 0)[i], Mat(Host8(0, i), Host8(3, i))) << i;
        ASSERT_EQ(Plane(display, 1)[i], Host8(3, i)) << i;
    }
}

TEST_F(HostDisplay, ANativeAreaGoesToItsPlaceInTheDisplay)
{
    auto native = Pixmap(CRectL(10, 10, 16, 14), 4);
    Kalvex::CMemoryPixmap display(CRectL(0, 0, 8, 8), 8, 4, 1, 0);
    // A filler that none of the copied samples equals, so a stray write or a missed pixel shows.
    std::memset(display.Base(), 7, std::size_t(display.GetPlaneBytes()) * 4);
    filter->NativeToDisplayPixmap(display, *native, CRectL(2, 3, 5, 5), CRectL(11, 11, 14, 13), false);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            for (int k = 0; k < 4; ++k) {
                const std::uint8_t got = Plane(display, k)[std::size_t(y * display.GetRowBytes() + x)];
                const bool inside = x >= 2 && x < 5 && y >= 3 && y < 5;
                // Display (2, 3) takes native (11, 11), hence the offsets 9 and 8; in plane 0 that
                // is 11 * 7 + 11 = 88.
                ASSERT_EQ(got, inside ? Value(k, x + 9, y + 8) : 7) << x << "," << y << " plane " << k;
            }
}

} // namespace
