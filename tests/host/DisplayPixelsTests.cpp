/*
 * Small planar maps and bitmaps are built in memory and passed to Host::DisplayPixels, and the
 * bytes it writes are compared with values worked out from the map. PlanarMap owns the source and
 * mask bytes, and Target owns a destination filled with 0x11, so a pixel that was not drawn can be
 * told from one that was. Both structs hold pointers into their own members, so the tests keep
 * them as locals and hand them on by reference. Rectangles are given as top, left, bottom, right.
 */
#include <gtest/gtest.h>

#include <vector>

#include "HostFixtures.h"
#include "host/DisplayPixels.h"

namespace {

// A planar map over the test's bytes: plane p of pixel (y, x) at p * planeBytes +
// (y - top) * rowBytes + (x - left).
struct PlanarMap {
    // The mask bytes are prepared as fully opaque but stay unattached: map.masks is null until
    // UseMask. baseAddr and maskData point into this object's vectors, so a copy of the struct
    // would still point at the bytes of the first one.
    PlanarMap(int mode, HostRect32 bounds, int planes) : planes(planes)
    {
        const int w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
        bytes.resize(std::size_t(w * h * planes));
        mask.assign(std::size_t(w * h), 255);
        // Since 7 is odd, any 256 bytes in a row all differ. A wrong row, column or plane
        // therefore shows as a wrong value in maps as small as these.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = std::uint8_t(i * 7 + 3);
        map.version = 1;
        map.bounds = bounds;
        map.imageMode = mode;
        map.rowBytes = w;
        map.colBytes = 1;
        map.planeBytes = w * h;
        map.baseAddr = bytes.data();
        maskEntry.maskData = mask.data();
        maskEntry.rowBytes = w;
        maskEntry.colBytes = 1;
    }
    std::uint8_t Sample(int p, int y, int x) const
    {
        return bytes[std::size_t(p * map.planeBytes + (y - map.bounds.top) * map.rowBytes + (x - map.bounds.left))];
    }
    void UseMask() { map.masks = &maskEntry; }
    int planes;
    std::vector<std::uint8_t> bytes, mask;
    QXPixelMask maskEntry{};
    QXPixelMap map{};
};

struct Target {
    // Rows are packed without padding: 8 pixels at 32 bits give rowBytes 32.
    Target(int w, int h, int depth) : pixels(std::size_t(w * h * depth / 8), 0x11)
    {
        bitmap = DisplayBitmap{pixels.data(), w, h, w * depth / 8, depth};
        context.bitmap = &bitmap;
    }
    // The offset comes from width and not from rowBytes, which holds only while rows are packed.
    // In an 8-wide 32-bit bitmap, (3, 3) is at (3 * 8 + 3) * 32 / 8 = 108.
    const std::uint8_t* At(int y, int x) { return pixels.data() + (y * bitmap.width + x) * bitmap.depth / 8; }
    std::vector<std::uint8_t> pixels;
    DisplayBitmap bitmap{};
    DisplayContext context{};
};

TEST(HostDisplayPixels, RgbLandsAsOpaqueARGBAtTheRowAndColumnLessTheDrawingOffset)
{
    PlanarMap m(kHostModeRGB, HostRect32{10, 20, 14, 25}, 3);
    Target t(8, 8, 32);
    t.context.top = 1;
    t.context.left = 2;
    const HostRect source{11, 21, 13, 24}; // 2 rows, 3 columns
    ASSERT_EQ(Host::DisplayPixels(&m.map, &source, 4, 5, &t.context), 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The inverse of the placement: the source corner (11, 21) lands at row 4 - 1 = 3 and
            // column 5 - 2 = 3. Rows 3 to 4 and columns 3 to 5 are drawn, and (3, 3) must hold
            // sample (11, 21), which is byte 6 of plane 0, or 6 * 7 + 3 = 45.
            const int sy = y - (4 - 1) + 11, sx = x - (5 - 2) + 21;
            const bool inside = sy >= 11 && sy < 13 && sx >= 21 && sx < 24;
            const std::uint8_t* px = t.At(y, x);
            if (!inside) {
                // Byte 0 is the alpha, 255 wherever something was drawn, so 0x11 here shows the
                // pixel was skipped.
                EXPECT_EQ(px[0], 0x11) << y << "," << x;
                continue;
            }
            EXPECT_EQ(px[0], 255);
            EXPECT_EQ(px[1], m.Sample(0, sy, sx));
            EXPECT_EQ(px[2], m.Sample(1, sy, sx));
            EXPECT_EQ(px[3], m.Sample(2, sy, sx));
        }
}

TEST(HostDisplayPixels, GrayAndRgbIntoAGrayBitmap)
{
    PlanarMap gray(kHostModeGrayScale, HostRect32{0, 0, 2, 2}, 1);
    PlanarMap rgb(kHostModeRGB, HostRect32{0, 0, 2, 2}, 3);
    // Twelve bytes replace twelve, so they fit the storage baseAddr already points to. The pixels
    // are pure red, green and blue, then (10, 20, 30), whose luminance is 2.99 + 11.74 + 3.42 =
    // 18.15, or 18.
    rgb.bytes = {255, 0, 0, 10, /*g*/ 0, 255, 0, 20, /*b*/ 0, 0, 255, 30};
    const HostRect all{0, 0, 2, 2};
    Target g(2, 2, 8), c(2, 2, 8), argb(2, 2, 32);
    ASSERT_EQ(Host::DisplayPixels(&gray.map, &all, 0, 0, &g.context), 0);
    ASSERT_EQ(Host::DisplayPixels(&rgb.map, &all, 0, 0, &c.context), 0);
    ASSERT_EQ(Host::DisplayPixels(&gray.map, &all, 0, 0, &argb.context), 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g.pixels[std::size_t(i)], gray.bytes[std::size_t(i)]);
        const std::uint8_t* px = argb.pixels.data() + 4 * i;
        EXPECT_EQ(px[1], gray.bytes[std::size_t(i)]);
        EXPECT_EQ(px[2], px[1]);
        EXPECT_EQ(px[3], px[1]);
    }
    // Luminance 0.299 R + 0.587 G + 0.114 B, rounded.
    EXPECT_EQ(c.pixels, (std::vector<std::uint8_t>{76, 150, 29, 18}));
}

TEST(HostDisplayPixels, TransparentPixelsShowTheCheckerboardInMapCoordinatesMovedByThePhase)
{
    PlanarMap m(kHostModeRGB, HostRect32{0, 0, 20, 20}, 3);
    m.UseMask();
    // With the mask at 0 everywhere none of the map's colour may show, so each pixel is pure
    // checkerboard.
    m.mask.assign(m.mask.size(), 0);
    m.map.maskPhaseRow = 4;
    m.map.maskPhaseCol = 0;
    Target t(20, 20, 32);
    const HostRect all{0, 0, 20, 20};
    ASSERT_EQ(Host::DisplayPixels(&m.map, &all, 0, 0, &t.context), 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            // Squares are 8 pixels wide, and the phase is added to the row before the division.
            // With phase 4 the first change down column 0 comes at row 4, not at row 8.
            const bool dark = (((y + 4) / 8) + (x / 8)) % 2 == 1;
            EXPECT_EQ(t.At(y, x)[1], dark ? 204 : 255) << y << "," << x;
            EXPECT_EQ(t.At(y, x)[3], t.At(y, x)[1]);
        }
}

TEST(HostDisplayPixels, APartialMaskBlendsOverTheCheckerboardAtAnyVersion)
{
    // Both accepted versions must honour the mask in the same way.
    for (int version : {1, 2}) {
        PlanarMap m(kHostModeGrayScale, HostRect32{0, 0, 1, 9}, 1);
        m.UseMask();
        m.map.version = version;
        m.bytes = {0, 0, 0, 0, 0, 0, 0, 0, 100};
        m.mask = {255, 128, 0, 0, 0, 0, 0, 0, 51};
        Target t(9, 1, 8);
        const HostRect all{0, 0, 1, 9};
        ASSERT_EQ(Host::DisplayPixels(&m.map, &all, 0, 0, &t.context), 0);
        EXPECT_EQ(t.pixels[0], 0);
        // Adding 127 before dividing by 255 rounds to nearest: (0 + 32385 + 127) / 255 = 127.
        // Column 8 gives (5100 + 41616 + 127) / 255 = 183.
        EXPECT_EQ(t.pixels[1], (0 * 128 + 255 * 127 + 127) / 255);
        EXPECT_EQ(t.pixels[2], 255);
        // Column 8 lies in the next square: 100 x 0.2 + 204 x 0.8.
        EXPECT_EQ(t.pixels[8], (100 * 51 + 204 * 204 + 127) / 255);
    }
}

TEST(HostDisplayPixels, PartsOutsideTheBitmapAreLeftAlone)
{
    PlanarMap m(kHostModeGrayScale, HostRect32{0, 0, 4, 4}, 1);
    Target t(3, 3, 8);
    const HostRect all{0, 0, 4, 4};
    // Source row 0 would land at row -1 and source columns 2 and 3 at columns 3 and 4, so all of
    // these are clipped. Bitmap column 0 lies left of the image and keeps its 0x11.
    ASSERT_EQ(Host::DisplayPixels(&m.map, &all, -1, 1, &t.context), 0);
    EXPECT_EQ(t.pixels,
              (std::vector<std::uint8_t>{0x11, m.Sample(0, 1, 0), m.Sample(0, 1, 1), 0x11, m.Sample(0, 2, 0),
                                         m.Sample(0, 2, 1), 0x11, m.Sample(0, 3, 0), m.Sample(0, 3, 1)}));
}

TEST(HostDisplayPixels, RefusesWhatItDoesNotDraw)
{
    // Each case spoils one thing in a set-up that is otherwise like the ones drawn above, so the
    // refusal can be put down to that one change.
    struct Case {
        const char* what;
        void (*spoil)(PlanarMap&, Target&, HostRect&);
    };
    const Case cases[] = {
        {"CMYK", [](PlanarMap& m, Target&, HostRect&) { m.map.imageMode = kHostModeCMYK; }},
        {"RGB 48", [](PlanarMap& m, Target&, HostRect&) { m.map.imageMode = kHostModeRGB48; }},
        {"version 3", [](PlanarMap& m, Target&, HostRect&) { m.map.version = 3; }},
        {"version 0", [](PlanarMap& m, Target&, HostRect&) { m.map.version = 0; }},
        {"no bitmap", [](PlanarMap&, Target& t, HostRect&) { t.context.bitmap = nullptr; }},
        {"16-bit bitmap", [](PlanarMap&, Target& t, HostRect&) { t.bitmap.depth = 16; }},
        {"short rows", [](PlanarMap&, Target& t, HostRect&) { t.bitmap.rowBytes = 4; }},
        {"source past the bounds", [](PlanarMap&, Target&, HostRect& r) { r.right = 3; }},
        {"source before the bounds", [](PlanarMap&, Target&, HostRect& r) { r.top = -1; }},
        {"mask of another kind",
         [](PlanarMap& m, Target&, HostRect&) {
             m.UseMask();
             m.maskEntry.maskDescription = 1;
         }},
    };
    // Everything is built anew for each case, so one spoiled field cannot leak into the next. The
    // bitmap must keep all 16 of its bytes, which means the refusal comes before any pixel is
    // written.
    for (const Case& c : cases) {
        PlanarMap m(kHostModeRGB, HostRect32{0, 0, 2, 2}, 3);
        Target t(2, 2, 32);
        HostRect r{0, 0, 2, 2};
        c.spoil(m, t, r);
        EXPECT_EQ(Host::DisplayPixels(&m.map, &r, 0, 0, &t.context), kHostParamError) << c.what;
        EXPECT_EQ(t.pixels, std::vector<std::uint8_t>(16, 0x11)) << c.what;
    }
}

TEST(HostDisplayPixels, TheRecordOffersTheRoutine)
{
    HostTest::SessionOver s{HostTest::Pattern(2, 2, 3, 8)};
    EXPECT_EQ(s.Record().displayPixels, &Host::DisplayPixels);
}

} // namespace
