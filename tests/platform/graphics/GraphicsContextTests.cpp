/*
 * Draws through GraphicsContext into bitmaps whose memory the tests own, and into surfaces from
 * MakeSurface, then reads back pixels, graphics state and reported bounds. Bitmap keeps the memory
 * and its context together, so a test can draw and then look at raw bytes with Pixel or at packed
 * 0xAARRGGBB values with PixelAt. User space runs upward from the bottom unless a surface is
 * flipped, while both readers count rows from the top: R(0, 0, 1, 1) in a context four pixels high
 * lands on row 3. The last tests compare the box that TakeDrawnPixels reports with the one Changed
 * finds by comparing bytes.
 */
#include "platform/graphics/GraphicsContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <vector>

#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"

namespace {

using namespace Native;

// Pixel memory and the context that draws into it. The context keeps using the address of bytes,
// so bytes must not be resized while the context lives, and a copy of this struct would have a
// context that still draws into the source's memory.
struct Bitmap {
    // Here bpp is in bits. Three spare bytes end each row, so code that takes the row length to be
    // width times pixel size goes wrong from the second row on: 8 pixels of 32 bits give 8 * 32 /
    // 8 + 3 = 35 bytes. The initialisers depend on the member order, since bytes is sized from
    // rowBytes.
    Bitmap(int w, int h, int bpc, int bpp, ColorSpace space, AlphaInfo alpha, unsigned char fill = 0)
        : width(w), height(h), rowBytes(std::size_t(w) * bpp / 8 + 3), bytes(rowBytes * h, fill)
    {
        context = GraphicsContext::MakeBitmap(bytes.data(), bytes.size(), w, h, bpc, bpp, rowBytes, space, alpha);
    }
    // Row 0 is the top of the picture. The pointer is writable, which lets a test change a pixel
    // behind the context's back.
    unsigned char* At(int x, int y) { return bytes.data() + rowBytes * y + x * bpp(); }
    // Bytes per pixel, unlike the constructor's parameter of the same name. Taking off the 3 spare
    // bytes gives it back: (35 - 3) / 8 = 4.
    int bpp() const { return int((rowBytes - 3) / width); }
    int width, height;
    std::size_t rowBytes;
    std::vector<unsigned char> bytes;
    // Declared after bytes, so it is destroyed first and this reference never outlasts the memory.
    std::shared_ptr<GraphicsContext> context;
};

Bitmap Argb(int w, int h)
{
    return Bitmap(w, h, 8, 32, ColorSpace::RGB, AlphaInfo::PremultipliedFirst);
}

// Copies one pixel in memory order, so the result shows byte order as well as value: opaque red
// reads 255, 255, 0, 0 in the 32-bit layout (alpha first) and 255, 0, 0 in the 24-bit one.
std::vector<unsigned char> Pixel(const Bitmap& b, int x, int y)
{
    const unsigned char* p = b.bytes.data() + b.rowBytes * y + x * b.bpp();
    return std::vector<unsigned char>(p, p + b.bpp());
}

using Bytes = std::vector<unsigned char>;

// Rectangles in the user space of a context that is not flipped: y up from the bottom.
Rect R(double x, double y, double w, double h)
{
    return {{x, y}, {w, h}};
}

TEST(NativeBitmapContext, AcceptsOnlyTheListedLayouts)
{
    // Bits per component, bits per pixel, colour space and alpha are judged as a combination.
    // Several refused rows differ from an accepted one in a single field, such as First in place
    // of PremultipliedFirst.
    struct Case {
        int bpc, bpp;
        ColorSpace space;
        AlphaInfo alpha;
        bool made;
    } cases[] = {
        {8, 32, ColorSpace::RGB, AlphaInfo::PremultipliedFirst, true},
        {8, 24, ColorSpace::RGB, AlphaInfo::None, true},
        {5, 16, ColorSpace::RGB, AlphaInfo::NoneSkipFirst, true},
        {8, 8, ColorSpace::Gray, AlphaInfo::None, true},
        {16, 16, ColorSpace::Gray, AlphaInfo::None, true},
        {8, 32, ColorSpace::RGB, AlphaInfo::First, false},
        {8, 32, ColorSpace::Gray, AlphaInfo::None, false},
        {8, 8, ColorSpace::RGB, AlphaInfo::None, false},
        {8, 32, ColorSpace::None, AlphaInfo::PremultipliedFirst, false},
        {5, 16, ColorSpace::RGB, AlphaInfo::None, false},
        {8, 16, ColorSpace::Gray, AlphaInfo::None, false},
    };
    // Large enough for the widest case, 8 pixels of 4 bytes in a row of 64, so a refusal can only
    // come from the layout and not from the size.
    std::vector<unsigned char> memory(64 * 8);
    for (const Case& c : cases)
        EXPECT_EQ(GraphicsContext::MakeBitmap(memory.data(), memory.size(), 8, 8, c.bpc, c.bpp, 64, c.space, c.alpha)
                      != nullptr,
                  c.made)
            << c.bpc << "/" << c.bpp;
}

TEST(NativeBitmapContext, MemoryMustHoldEveryRow)
{
    // Exactly ten rows of ten 4-byte pixels. The calls below each change one thing from the first,
    // which fits with no byte to spare; 399 is one byte short.
    std::vector<unsigned char> memory(40 * 10);
    auto make = [&](std::size_t bytes, int w, int h, std::size_t rowBytes) {
        return GraphicsContext::MakeBitmap(memory.data(), bytes, w, h, 8, 32, rowBytes, ColorSpace::RGB,
                                           AlphaInfo::PremultipliedFirst);
    };
    EXPECT_NE(make(400, 10, 10, 40), nullptr);
    EXPECT_EQ(make(399, 10, 10, 40), nullptr);
    // Eleven pixels need 44 bytes, more than the 40 of a row, even though the total size is
    // unchanged.
    EXPECT_EQ(make(400, 11, 10, 40), nullptr); // a row is shorter than its pixels
    EXPECT_EQ(make(400, 10, 0, 40), nullptr);
    EXPECT_EQ(make(400, -1, 10, 40), nullptr);
    // Row bytes times height beyond 64 bits must not wrap around to something small.
    EXPECT_EQ(make(400, 10, 4, std::numeric_limits<std::size_t>::max() / 2), nullptr);
    EXPECT_EQ(
        GraphicsContext::MakeBitmap(nullptr, 400, 10, 10, 8, 32, 40, ColorSpace::RGB, AlphaInfo::PremultipliedFirst),
        nullptr);
}

TEST(NativeBitmapContext, FillsInUserSpaceWithYUpward)
{
    Bitmap b = Argb(4, 4);
    ASSERT_TRUE(b.context);
    // A bitmap context starts with the identity transform, so user coordinates are pixel
    // coordinates counted from the bottom-left corner.
    EXPECT_EQ(b.context->GetCTM(), AffineTransform{});
    EXPECT_FALSE(b.context->IsFlipped());
    b.context->SetFillColor({1, 0, 0, 1});
    b.context->FillRect(R(0, 0, 1, 1));
    EXPECT_EQ(Pixel(b, 0, 3), (Bytes{255, 255, 0, 0})); // bottom-left pixel
    // The top-left pixel stays clear, which is where the fill would land if y ran downward.
    EXPECT_EQ(Pixel(b, 0, 0), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(b.context->PixelAt(0, 3), 0xFFFF0000u);
}

TEST(NativeBitmapContext, EveryLayoutKeepsTheBytesItDoesNotPaint)
{
    // Each layout stores the same red in its own way. In the 16-bit one, red is five set bits
    // below bit 15 (0x7C00); with bit 15 kept from the 0xA5 background that makes 0xFC00, high
    // byte first. The 16-bit grey repeats 77 in both bytes.
    struct Case {
        int bpc, bpp;
        ColorSpace space;
        AlphaInfo alpha;
        Bytes painted; // a fill of pure red, full opacity
    } cases[] = {
        {8, 32, ColorSpace::RGB, AlphaInfo::PremultipliedFirst, {255, 255, 0, 0}},
        {8, 24, ColorSpace::RGB, AlphaInfo::None, {255, 0, 0}},
        // bit 15 of the byte pattern below (0xA5 = 1010 0101) stays.
        {5, 16, ColorSpace::RGB, AlphaInfo::NoneSkipFirst, {0xFC, 0x00}},
        // Rec. 601 luma of red: (77 * 255 + 128) / 256.
        {8, 8, ColorSpace::Gray, AlphaInfo::None, {77}},
        {16, 16, ColorSpace::Gray, AlphaInfo::None, {77, 77}},
    };
    for (const Case& c : cases) {
        // The 0xA5 background is neither clear nor full, so a pixel that was cleared, or converted
        // to another format and back with a loss, shows up as a difference.
        Bitmap b(8, 8, c.bpc, c.bpp, c.space, c.alpha, 0xA5);
        ASSERT_TRUE(b.context);
        // Taken before any drawing, as the reference for each pixel that must not change.
        const Bytes before = b.bytes;
        // A direct write between two drawing operations survives the second.
        b.context->SetFillColor({1, 0, 0, 1});
        b.context->FillRect(R(0, 7, 1, 1)); // top-left pixel, whole
        // Written straight to memory after the first fill. If the context kept its own copy of the
        // pixels and wrote all of it back after the second fill, this byte would be lost.
        b.At(5, 5)[0] = 0x11;
        // Half a pixel wide: the library's path, its area converted there and back.
        b.context->FillRect(R(2.25, 6, 3.5, 1)); // row 1, x 2.25 to 5.75
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // User y 6 to 7 is row 8 - 7 = 1. Of x 2.25 to 5.75, pixels 3 and 4 are covered
                // whole and must be pure red, while 2 and 5 are covered three quarters and are
                // left unchecked.
                const Bytes got = Pixel(b, x, y);
                if (x == 0 && y == 0) {
                    EXPECT_EQ(got, c.painted) << c.bpp;
                } else if (y == 1 && x >= 3 && x <= 4) {
                    EXPECT_EQ(got, c.painted) << c.bpp << " " << x;
                } else if (y == 1 && (x == 2 || x == 5)) {
                    // an antialiased edge: something between
                } else if (x == 5 && y == 5) {
                    // Only the first byte was written by hand, so only that one is compared.
                    EXPECT_EQ(got[0], 0x11);
                } else {
                    EXPECT_EQ(got,
                              Bytes(before.begin() + b.rowBytes * y + x * b.bpp(),
                                    before.begin() + b.rowBytes * y + (x + 1) * b.bpp()))
                        << c.bpp << " at " << x << "," << y;
                }
            }
    }
}

// The fast path for whole-pixel fills gives what the drawing library gives.
TEST(NativeBitmapContext, WholePixelFillsMatchTheLibrarysFills)
{
    // The cases mix opaque, translucent and fully transparent colours with both modes. A copy with
    // alpha 0 has to erase the background, and a normal fill with alpha 0.25 has to blend with it,
    // so rounding must agree too.
    struct Case {
        Color color;
        int blend;
    } cases[] = {
        {{1, 0, 0, 1}, kBlendNormal},       {{0.2, 0.4, 0.6, 1}, kBlendNormal}, {{0.5, 0.5, 0.5, 1}, kBlendCopy},
        {{0.3, 0.9, 0.1, 0.5}, kBlendCopy}, {{1, 1, 1, 0}, kBlendCopy},         {{0.7, 0.2, 0.3, 0.25}, kBlendNormal},
    };
    const std::pair<int, AlphaInfo> layouts[] = {{32, AlphaInfo::PremultipliedFirst}, {24, AlphaInfo::None}};
    for (auto [bpp, alpha] : layouts)
        for (const Case& c : cases) {
            // Both start from the same 0x40 bytes. In the premultiplied layout that is a valid
            // pixel, as no component exceeds its alpha.
            Bitmap direct(8, 8, 8, bpp, ColorSpace::RGB, alpha, 0x40);
            Bitmap library(8, 8, 8, bpp, ColorSpace::RGB, alpha, 0x40);
            // A clip edge off the pixel grid, away from the fill, sends the second
            // context down the library's path.
            library.context->ClipToRect(R(0, 0, 7.5, 8));
            // The fill spans 1 to 6 on both axes, well inside the clip edge at 7.5, so the clip
            // changes the route taken but not the result expected.
            for (Bitmap* b : {&direct, &library}) {
                b->context->SetFillColor(c.color);
                b->context->SetBlendMode(c.blend);
                b->context->FillRect(R(1, 1, 5, 5));
            }
            // Compares the whole buffers, including the spare bytes at the end of each row.
            EXPECT_EQ(direct.bytes, library.bytes) << bpp << " " << c.color.red << " " << c.blend;
        }
}

TEST(NativeBitmapContext, ClipToRectsPaintsOnlyInsideTheirUnion)
{
    // The first and third rectangles share the pixel at user (1, 1) and the second stands apart.
    // The clip must therefore be a true union, neither the rectangles' intersection nor their
    // common bounds.
    Bitmap b = Argb(8, 8);
    const Rect rects[] = {R(0, 0, 2, 2), R(6, 6, 2, 2), R(1, 1, 2, 2)};
    b.context->ClipToRects(rects, 3);
    b.context->SetFillColor({0, 0, 1, 1});
    b.context->FillRect(R(0, 0, 8, 8));
    int painted = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const int uy = 7 - y; // user y of the row
            const bool inside = (x < 2 && uy < 2) || (x >= 6 && uy >= 6) || (x >= 1 && x < 3 && uy >= 1 && uy < 3);
            EXPECT_EQ(b.context->PixelAt(x, y), inside ? 0xFF0000FFu : 0u) << x << "," << y;
            painted += inside;
        }
    // Checks the test's own expectation: 4 + 4 pixels for the separate squares and 3 for the last
    // one, whose fourth pixel is already counted.
    EXPECT_EQ(painted, 4 + 4 + 3);
    // The bounding box reaches from the lowest to the highest rectangle and so covers the full 8
    // by 8, although the clip admits just 11 of those pixels.
    const Rect box = b.context->GetClipBoundingBox();
    EXPECT_EQ(box.origin.x, 0);
    EXPECT_EQ(box.origin.y, 0);
    EXPECT_EQ(box.size.width, 8);
    EXPECT_EQ(box.size.height, 8);
}

TEST(NativeBitmapContext, AnEmptyClipPaintsNothing)
{
    // With 0 the list is empty; with 1 it holds a rectangle of no width. Either way the clip must
    // admit nothing, and not be taken as no clip at all.
    for (int n : {0, 1}) {
        Bitmap b = Argb(4, 4);
        const Rect empty = R(1, 1, 0, 2);
        b.context->ClipToRects(&empty, n);
        b.context->SetFillColor({1, 1, 1, 1});
        b.context->FillRect(R(0, 0, 4, 4));
        EXPECT_EQ(b.bytes, Bytes(b.bytes.size(), 0));
        EXPECT_EQ(b.context->GetClipBoundingBox().size.width, 0);
    }
}

TEST(NativeBitmapContext, BlendModesCopyNormalAndInvert)
{
    // Three pixels are made green, then each gets a different blend mode, so the results can be
    // compared over the same background.
    Bitmap b = Argb(3, 1);
    b.context->SetFillColor({0, 1, 0, 1});
    b.context->FillRect(R(0, 0, 3, 1));
    b.context->SetFillColor({1, 0, 0, 0.5});
    b.context->SetBlendMode(kBlendCopy);
    b.context->FillRect(R(0, 0, 1, 1));
    b.context->SetBlendMode(kBlendNormal);
    b.context->FillRect(R(1, 0, 1, 1));
    b.context->SetBlendMode(kBlendInvert);
    b.context->SetFillColor({0.3, 0.3, 0.3, 0.1}); // the source does not matter
    b.context->FillRect(R(2, 0, 1, 1));
    // Copy replaces the pixel, leaving half alpha, premultiplied red of 128 and no green. Normal
    // mixes: red 255 * 0.5 is about 128, the green left is about 127, and alpha stays full. The
    // tolerance of 1 allows for rounding either way.
    const std::uint32_t copy = b.context->PixelAt(0, 0), normal = b.context->PixelAt(1, 0);
    EXPECT_NEAR(int(copy >> 24), 128, 1);
    EXPECT_NEAR(int((copy >> 16) & 0xFF), 128, 1);
    EXPECT_EQ(copy & 0xFFFF, 0u);
    EXPECT_EQ(normal >> 24, 255u);
    EXPECT_NEAR(int((normal >> 16) & 0xFF), 128, 1);
    EXPECT_NEAR(int((normal >> 8) & 0xFF), 127, 1);
    // Invert flips the colour components and keeps alpha: opaque 00FF00 becomes opaque FF00FF.
    EXPECT_EQ(b.context->PixelAt(2, 0), 0xFFFF00FFu);
}

TEST(NativeBitmapContext, AntialiasingIsOnAtFirstAndCanBeTurnedOff)
{
    Bitmap b = Argb(4, 1);
    EXPECT_TRUE(b.context->GetShouldAntialias());
    b.context->SetFillColor({1, 1, 1, 1});
    b.context->FillRect(R(0, 0, 1.5, 1));
    // The fill ends halfway through pixel 1, so its alpha should be near 127; the range leaves
    // room for how the library computes coverage.
    const std::uint32_t edge = b.context->PixelAt(1, 0);
    EXPECT_GT(edge >> 24, 100u);
    EXPECT_LT(edge >> 24, 155u);
    b.context->SetShouldAntialias(false);
    b.context->FillRect(R(2, 0, 1.6, 1));
    EXPECT_EQ(b.context->PixelAt(2, 0) >> 24, 255u);
    // Without antialiasing the pixel covered from 3 to 3.6 may be painted or left out, but nothing
    // in between. It is still 0 beforehand because the first fill stopped at 1.5.
    EXPECT_TRUE(b.context->PixelAt(3, 0) >> 24 == 255u || b.context->PixelAt(3, 0) == 0u);
}

TEST(NativeGraphicsState, RestoreBringsBackEverySetting)
{
    Bitmap b = Argb(8, 8);
    // Each setting gets a value before the save and a different one after it, so a setting that
    // RestoreGState forgets keeps the later value and fails its check. A setting added to the
    // saved state needs a line in all three places.
    GraphicsContext& c = *b.context;
    auto font = Font::SystemFontOfSize(0);
    c.SetFillColor({0.1, 0.2, 0.3, 0.4});
    c.SetStrokeColor({0.5, 0.6, 0.7, 0.8});
    c.SetLineWidth(3);
    const double dash[] = {4, 2};
    c.SetLineDash(1, dash, 2);
    c.SetBlendMode(kBlendCopy);
    c.SetFont(font);
    c.SaveGState();
    EXPECT_EQ(c.GStateDepth(), 1);
    c.TranslateCTM(2, 3);
    c.ScaleCTM(2, 2);
    c.SetFillColor(Color::White());
    c.SetStrokeColor(Color::White());
    c.SetLineWidth(9);
    c.SetLineDash(0, nullptr, 0);
    c.SetBlendMode(kBlendInvert);
    c.SetShouldAntialias(false);
    c.SetFont(nullptr);
    c.ClipToRect(R(0, 0, 1, 1));
    c.RestoreGState();
    EXPECT_EQ(c.GStateDepth(), 0);
    EXPECT_EQ(c.GetCTM(), AffineTransform{});
    EXPECT_EQ(c.GetFillColor(), (Color{0.1, 0.2, 0.3, 0.4}));
    EXPECT_EQ(c.GetStrokeColor(), (Color{0.5, 0.6, 0.7, 0.8}));
    EXPECT_EQ(c.GetLineWidth(), 3);
    EXPECT_EQ(c.GetLineDashPhase(), 1);
    EXPECT_EQ(c.GetLineDash(), (std::vector<double>{4, 2}));
    EXPECT_EQ(c.GetBlendMode(), kBlendCopy);
    EXPECT_TRUE(c.GetShouldAntialias());
    EXPECT_EQ(c.GetFont(), font);
    // The clip is restored as well: the box is 8 wide again and not narrowed to the rectangle set
    // after the save.
    EXPECT_EQ(c.GetClipBoundingBox().size.width, 8);
    // The depth must stay at 0 and not go negative, so a caller with one restore too many does no
    // harm to later saves.
    c.RestoreGState(); // unbalanced: ignored
    EXPECT_EQ(c.GStateDepth(), 0);
}

TEST(NativeGraphicsState, TransformsCompose)
{
    Bitmap b = Argb(8, 8);
    GraphicsContext& c = *b.context;
    c.TranslateCTM(10, 20);
    c.ScaleCTM(2, 3);
    // A point goes through the scale first, then the translation.
    const Point p = c.GetCTM().Apply({1, 1});
    // The latest operation applies to the point first: 1 * 2 + 10 = 12 and 1 * 3 + 20 = 23. The
    // opposite order would give 22 and 63.
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.y, 23);
    // The turn takes (1, 0) to (0, 1), the scale makes that (0, 3) and the translation (10, 23).
    c.ConcatCTM({0, 1, -1, 0, 0, 0}); // a quarter turn in user space
    const Point q = c.GetCTM().Apply({1, 0});
    EXPECT_EQ(q.x, 10);
    EXPECT_EQ(q.y, 23);
}

TEST(NativeGraphicsState, FlippedSurfaceStartsWithTheFlipAndScalesToDevice)
{
    for (double scale : {1.0, 2.0}) {
        // Width and height are in points; the pixel size is that times the scale, so at scale 2
        // the surface is 20 pixels wide.
        auto c = GraphicsContext::MakeSurface(10, 6, scale, true);
        ASSERT_TRUE(c);
        EXPECT_TRUE(c->IsFlipped());
        // The flip maps y to 6 - y in points. The scale is not part of GetCTM and appears only in
        // the device transform, where the same flip becomes 12 - 2y at scale 2.
        EXPECT_EQ(c->GetCTM(), (AffineTransform{1, 0, 0, -1, 0, 6}));
        EXPECT_EQ(c->PixelWidth(), int(10 * scale));
        const Rect unit = c->ConvertRectToDeviceSpace(R(0, 0, 1, 1));
        EXPECT_EQ(unit.size.width, scale);
        EXPECT_EQ(c->GetUserSpaceToDeviceSpaceTransform(), (AffineTransform{scale, 0, 0, -scale, 0, 6 * scale}));
        // y grows downward: the top-left point of user space is the top-left pixel.
        c->SetFillColor({0, 0, 0, 1});
        c->FillRect(R(0, 0, 1, 1));
        // One point covers scale by scale pixels. At scale 2 the pixels 0 and 1 are black and
        // pixel 2 is the first one untouched.
        EXPECT_EQ(c->PixelAt(0, 0), 0xFF000000u);
        EXPECT_EQ(c->PixelAt(int(scale) - 1, int(scale) - 1), 0xFF000000u);
        EXPECT_EQ(c->PixelAt(int(scale), 0), 0u);
    }
    auto plain = GraphicsContext::MakeSurface(4, 4, 1, false);
    EXPECT_EQ(plain->GetCTM(), AffineTransform{});
    // A width of zero or a scale of zero leaves no pixels to draw on, and the result is null.
    EXPECT_EQ(GraphicsContext::MakeSurface(0, 4, 1, true), nullptr);
    EXPECT_EQ(GraphicsContext::MakeSurface(4, 4, 0, true), nullptr);
}

// A port puts the draw point (origin.h, origin.v) on its top-left corner with one
// translation worked out from the reported transform and the height.
TEST(NativeGraphicsState, OriginTranslationLandsOnTheTopLeftCorner)
{
    auto c = GraphicsContext::MakeSurface(20, 10, 1, true);
    const int oh = 5, ov = -3;
    // The transform starts with tx 0 and ty 10, so the translation is (-5 - 0, 10 - 10 + 3) = (-5,
    // 3), which takes the draw point (5, -3) to (0, 0).
    const AffineTransform t = c->GetCTM();
    c->TranslateCTM(-oh - t.tx, t.ty - 10 - ov);
    c->SetFillColor({1, 1, 1, 1});
    c->FillRect(R(oh, ov, 1, 1));
    EXPECT_EQ(c->PixelAt(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(c->PixelAt(1, 0), 0u);
    // Worked out again, the translation is nothing.
    const AffineTransform u = c->GetCTM();
    // On the flipped axis a translation of 3 lowers ty from 10 to 7, and tx is now -5. The same
    // formula then gives -5 + 5 = 0 and 7 - 10 + 3 = 0, so a port can apply it repeatedly without
    // drifting.
    EXPECT_NEAR(-oh - u.tx, 0, 1e-9);
    EXPECT_NEAR(u.ty - 10 - ov, 0, 1e-9);
}

TEST(NativeGraphicsState, SingularTransformsDrawAndClipNothing)
{
    Bitmap b = Argb(4, 4);
    b.context->SetFillColor({1, 1, 1, 1});
    b.context->SaveGState();
    // A scale of 0 squeezes every x to one value, so the transform has no inverse. The fill must
    // leave the memory alone, and the save around it lets the restore undo both this transform and
    // the clip made under it.
    b.context->ScaleCTM(0, 1);
    b.context->FillRect(R(0, 0, 4, 4));
    b.context->ClipToRect(R(0, 0, 4, 4));
    b.context->RestoreGState();
    EXPECT_EQ(b.bytes, Bytes(b.bytes.size(), 0));
    b.context->FillRect(R(0, 0, 1, 1)); // the context still draws afterwards
    EXPECT_EQ(b.context->PixelAt(0, 3), 0xFFFFFFFFu);
}

TEST(NativeGraphicsState, CurrentContextSetGetAndRestore)
{
    auto first = GraphicsContext::MakeSurface(2, 2, 1, true);
    auto second = GraphicsContext::MakeSurface(2, 2, 1, true);
    GraphicsContext::SetCurrent(first);
    EXPECT_EQ(GraphicsContext::Current(), first);
    // Keeps the first context so that the restore can bring it back after another one has been
    // made current.
    GraphicsContext::SaveCurrent();
    GraphicsContext::SetCurrent(second);
    EXPECT_EQ(GraphicsContext::Current(), second);
    GraphicsContext::RestoreCurrent();
    EXPECT_EQ(GraphicsContext::Current(), first);
    GraphicsContext::RestoreCurrent(); // nothing kept: unchanged
    EXPECT_EQ(GraphicsContext::Current(), first);
    // The current context is static state that outlives this test, so it is cleared for whatever
    // runs next.
    GraphicsContext::SetCurrent(nullptr);
    EXPECT_EQ(GraphicsContext::Current(), nullptr);
}

TEST(NativeGraphicsState, ThemeBackgroundKindsSetTheirNamedColourAsFill)
{
    auto c = GraphicsContext::MakeSurface(2, 2, 1, true);
    const Color window{0xEC / 255.0, 0xEC / 255.0, 0xEC / 255.0, 1}, frame{0xAA / 255.0, 0xAA / 255.0, 0xAA / 255.0, 1};
    const std::pair<unsigned, Color> kinds[] = {{1, window}, {2, window}, {5, window},
                                                {3, frame},  {4, frame},  {6, frame}};
    for (auto [kind, color] : kinds) {
        // Set again before each call. Otherwise a kind that did nothing would still pass when the
        // one before it had left the same colour.
        c->SetFillColor({0.5, 0, 0, 1});
        c->ApplyThemeBackground(R(0, 0, 2, 2), 1, kind);
        EXPECT_EQ(c->GetFillColor(), color) << kind;
    }
    // Kinds outside 1 to 6 are ignored and leave the fill colour as it was.
    for (unsigned kind : {0u, 7u, 100u}) {
        c->SetFillColor({0.5, 0, 0, 1});
        c->ApplyThemeBackground(R(0, 0, 2, 2), 1, kind);
        EXPECT_EQ(c->GetFillColor(), (Color{0.5, 0, 0, 1})) << kind;
    }
}

TEST(NativeBitmapContext, SnapshotIsACopyInTheContextsLayout)
{
    Bitmap b = Argb(2, 2);
    b.context->SetFillColor({0, 0, 1, 1});
    b.context->FillRect(R(0, 0, 2, 2));
    auto image = b.context->CreateImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), 2);
    EXPECT_EQ(image->Alpha(), AlphaInfo::PremultipliedFirst);
    // The bitmap is painted over and the context released before the image is read, so blue can
    // only come from pixels the image holds for itself.
    b.context->SetFillColor({1, 0, 0, 1});
    b.context->FillRect(R(0, 0, 2, 2));
    b.context.reset();
    EXPECT_EQ(image->PixelAt(1, 1), 0xFF0000FFu);
}

} // namespace

namespace {

// The bounds (left, top, right, bottom) of the pixels that differ; all zero when none do.
struct Box {
    // Right and bottom are exclusive and rows count from the top. A single changed pixel at (0, 0)
    // gives (0, 0, 1, 1), which cannot be confused with the empty box.
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Box&) const = default;
};

// Compares four bytes per pixel, so it suits only bitmaps from Argb; before must be a copy of the
// same bitmap's bytes.
Box Changed(const Bitmap& b, const Bytes& before)
{
    // Starts inside out, with left and top at their largest and right and bottom at 0, so the
    // first differing pixel sets all four edges.
    Box box{b.width, b.height, 0, 0};
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (std::memcmp(b.bytes.data() + b.rowBytes * y + x * 4, before.data() + b.rowBytes * y + x * 4, 4) != 0)
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
    // A differing pixel makes right at least 1, so 0 here means that none was found.
    return box.right == 0 ? Box() : box;
}

std::ostream& operator<<(std::ostream& os, const Box& b)
{
    return os << "(" << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom << ")";
}

} // namespace

TEST(NativeBitmapContext, DrawingKeepsTheBoundsOfThePixelsItChangedUntilTaken)
{
    // Opaque blue, three by two, for the direct image path.
    std::vector<std::uint32_t> blue(6);
    // Copying the bytes in memory order A, R, G, B gives the layout the image expects whatever the
    // machine's byte order.
    for (std::uint32_t& w : blue) {
        const unsigned char p[4] = {0xFF, 0, 0, 0xFF};
        std::memcpy(&w, p, 4);
    }
    auto image = Image::Make(blue.data(), 24, 3, 2, 8, 32, 12, ColorSpace::RGB, AlphaInfo::PremultipliedFirst, false);
    ASSERT_TRUE(image);
    auto font = Font::SystemFontOfSize(12);
    // In rows from the top of a context ten high, the first fill gives (2, 7, 5, 9). The one half
    // off the context is cut to (18, 0, 20, 2), and the two fills apart are reported as one box,
    // (1, 1, 17, 9).
    struct Case {
        const char* what;
        std::function<void(GraphicsContext&)> draw;
        bool exact; // whole-pixel work changes exactly its bounds; the rest at least
    } cases[] = {
        {"a whole-pixel fill", [](GraphicsContext& c) { c.FillRect(R(2, 1, 3, 2)); }, true},
        {"a fill half off the context", [](GraphicsContext& c) { c.FillRect(R(18, 8, 6, 6)); }, true},
        {"an image one to one", [&](GraphicsContext& c) { c.DrawImage(R(4, 4, 3, 2), *image); }, true},
        {"a stroked outline",
         [](GraphicsContext& c) {
             c.SetShouldAntialias(false);
             c.StrokeRect(R(3.5, 2.5, 5, 4));
         },
         false},
        {"a fill of a fraction of pixels", [](GraphicsContext& c) { c.FillRect(R(1.25, 1.5, 2.5, 3)); }, false},
        {"text",
         [&](GraphicsContext& c) {
             c.DrawText("Ab", {font, Color::Black(), false}, R(1, 0, 18, 10));
         },
         false},
        {"two fills apart",
         [](GraphicsContext& c) {
             c.FillRect(R(1, 1, 1, 1));
             c.FillRect(R(15, 7, 2, 2));
         },
         true},
    };
    for (const Case& k : cases) {
        // A new context for each case, so that bounds left by one drawing cannot widen those of
        // the next.
        Bitmap b = Argb(20, 10);
        b.context->SetFillColor({1, 0, 0, 1});
        const Bytes before = b.bytes;
        k.draw(*b.context);
        const Box changed = Changed(b, before);
        // Something must have changed, or the comparisons below would say nothing about the
        // drawing.
        ASSERT_NE(changed, Box()) << k.what;
        Box taken;
        ASSERT_TRUE(b.context->TakeDrawnPixels(taken.left, taken.top, taken.right, taken.bottom)) << k.what;
        if (k.exact) {
            EXPECT_EQ(taken, changed) << k.what;
        } else {
            // Too small a box is the serious error, since a caller that refreshes only the
            // reported area would leave changed pixels out.
            EXPECT_TRUE(taken.left <= changed.left && taken.top <= changed.top && taken.right >= changed.right
                        && taken.bottom >= changed.bottom)
                << k.what << ": " << taken << " leaves out some of " << changed;
            // The box may be larger by up to 2 pixels on each side, which rules out simply
            // reporting the whole context.
            EXPECT_TRUE(taken.left >= changed.left - 2 && taken.top >= changed.top - 2
                        && taken.right <= changed.right + 2 && taken.bottom <= changed.bottom + 2)
                << k.what << ": " << taken << " is well beyond " << changed;
        }
        // Taking the bounds also clears them, so a second call with no drawing in between returns
        // false.
        EXPECT_FALSE(b.context->TakeDrawnPixels(taken.left, taken.top, taken.right, taken.bottom))
            << k.what << ": taken once";
    }
}

TEST(NativeBitmapContext, DrawingOutsideTheClipOrContextChangesNoBounds)
{
    Bitmap b = Argb(8, 8);
    int l = 0, t = 0, r = 0, bottom = 0;
    EXPECT_FALSE(b.context->TakeDrawnPixels(l, t, r, bottom)) << "nothing drawn yet";
    b.context->SetFillColor({1, 0, 0, 1});
    // Three ways to paint nothing: a fill beyond the 8 by 8 context, then a fill and a stroke
    // inside it but outside the clip. The bounds must be cut to the clip before they are recorded,
    // or these would be reported as drawn.
    b.context->FillRect(R(20, 20, 4, 4));
    b.context->ClipToRect(R(0, 0, 2, 2));
    b.context->FillRect(R(4, 4, 3, 3));
    b.context->StrokeRect(R(4.5, 4.5, 2, 2));
    EXPECT_FALSE(b.context->TakeDrawnPixels(l, t, r, bottom));
    EXPECT_EQ(b.bytes, Bytes(b.bytes.size(), 0));
}
