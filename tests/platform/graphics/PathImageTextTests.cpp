/*
 * Draws strokes, fills, images, masks, text and theme parts into small contexts and checks which
 * pixels they touch. Painted collects the non-zero pixels of a context and Box builds the set of a
 * rectangle, so a test can compare the two or check that one holds the other. PixelAt counts
 * device pixels from the top row down, whichever way user space runs; flipping only changes the
 * coordinates given to the drawing calls. State such as line width, clip and color is set before
 * the call that paints.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"

namespace Native {
namespace {

using Lit = std::set<std::pair<int, int>>;

// The sizes are in device pixels, so a 10 x 10 surface at scale 2 is scanned as 20 x 20. A pixel
// counts when its value is not 0, which works because a new surface starts out clear.
Lit Painted(const GraphicsContext& c)
{
    Lit p;
    for (int y = 0; y < c.PixelHeight(); ++y)
        for (int x = 0; x < c.PixelWidth(); ++x)
            if (c.PixelAt(x, y) != 0)
                p.insert({x, y});
    return p;
}

// The right and bottom edges are left out: Box(0, 3, 10, 4) is the ten pixels of row 3.
Lit Box(int l, int t, int r, int b)
{
    Lit p;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x)
            p.insert({x, y});
    return p;
}

// A flipped surface: user space grows downward, as in the framework's ports.
std::shared_ptr<GraphicsContext> Flipped(int w, int h, double scale = 1)
{
    return GraphicsContext::MakeSurface(w, h, scale, true);
}

TEST(AliasedStrokes, TiesGoLeftAndUpAtScaleOne)
{
    // These lines run exactly along the border between two pixels, so one side has to be chosen.
    // The expected sets take the row above but the column to the right: y 4 lights row 3, and x 2
    // lights column 2.
    struct Case {
        double x1, y1, x2, y2;
        Lit lit;
    } cases[] = {
        {5, 6, 6, 6, {{5, 5}}}, // a point
        {0, 4, 10, 4, Box(0, 3, 10, 4)}, // a row
        {2, 0, 2, 10, Box(2, 0, 3, 10)}, // a column
    };
    for (const Case& k : cases) {
        auto c = Flipped(20, 20);
        c->SetShouldAntialias(false);
        c->SetLineWidth(0.5); // thinner than a pixel: still one pixel
        c->BeginPath();
        c->MoveToPoint(k.x1, k.y1);
        c->AddLineToPoint(k.x2, k.y2);
        c->StrokePath();
        EXPECT_EQ(Painted(*c), k.lit) << k.x1 << "," << k.y1;
        // Stroking uses up the path, so the next shape has to start with a new one.
        EXPECT_TRUE(c->IsPathEmpty());
    }
}

TEST(AliasedStrokes, AtScaleTwoAUnitStrokeCoversTwoDevicePixels)
{
    auto c = Flipped(10, 10, 2);
    c->SetShouldAntialias(false);
    c->SetLineWidth(1);
    c->BeginPath();
    c->MoveToPoint(2, 0);
    c->AddLineToPoint(2, 5);
    c->StrokePath();
    // x 2 lands on device column 4 and the unit width becomes 2 pixels, so the stroke covers 3 to
    // 5, with no tie to settle. The length of 5 becomes 10 rows.
    EXPECT_EQ(Painted(*c), Box(3, 0, 5, 10));
}

TEST(AliasedStrokes, RectangleRing)
{
    auto c = Flipped(30, 30);
    c->SetShouldAntialias(false);
    c->SetLineWidth(0.5);
    // The edges lie at x 10 and 19 and at y 11 and 20. By the same choice of side as for single
    // lines they light columns 10 and 19 and rows 10 and 19.
    c->StrokeRect({{10, 11}, {9, 9}});
    Lit ring;
    // Keeping the border of a 10 x 10 box leaves 100 - 64 = 36 pixels.
    for (const auto& p : Box(10, 10, 20, 20))
        if (p.first == 10 || p.first == 19 || p.second == 10 || p.second == 19)
            ring.insert(p);
    EXPECT_EQ(Painted(*c), ring);
}

TEST(Paths, FillsEllipsesAndCurvesInsideTheirBounds)
{
    auto c = Flipped(40, 40);
    // No fill color is set, so this also relies on the default, opaque black, which the center
    // pixel confirms.
    c->FillEllipseInRect({{10, 10}, {20, 10}});
    const Lit lit = Painted(*c);
    for (const auto& [x, y] : lit) {
        EXPECT_GE(x, 10);
        EXPECT_LT(x, 30);
        EXPECT_GE(y, 10);
        EXPECT_LT(y, 20);
    }
    EXPECT_EQ(c->PixelAt(20, 15), 0xFF000000u);
    // The corner of the bounding box lies outside the ellipse, so a filled rectangle would fail
    // here.
    EXPECT_EQ(c->PixelAt(10, 10), 0u);
    c->BeginPath();
    c->MoveToPoint(0, 0);
    // The curve bends toward its control point (10, 0) without reaching it. At y 2 it has come
    // only to about x 6.9, so pixel (8, 1) stays outside while (2, 8) is well inside.
    c->AddQuadCurveToPoint(10, 0, 10, 10);
    c->AddLineToPoint(0, 10);
    c->ClosePath();
    c->FillPath();
    EXPECT_EQ(c->PixelAt(2, 8), 0xFF000000u);
    EXPECT_EQ(c->PixelAt(8, 1), 0u);
}

TEST(Paths, DrawIntoCallerMemoryAndHonourTheClip)
{
    std::vector<unsigned char> bytes(16 * 16 * 4, 0);
    auto c = GraphicsContext::MakeBitmap(bytes.data(), bytes.size(), 16, 16, 8, 32, 64, ColorSpace::RGB,
                                         AlphaInfo::PremultipliedFirst);
    ASSERT_TRUE(c);
    // The clip keeps the left half, columns 0 to 7, of an ellipse that fills the whole bitmap.
    c->ClipToRect({{0, 0}, {8, 16}});
    c->SetFillColor({1, 0, 0, 1});
    c->FillEllipseInRect({{0, 0}, {16, 16}});
    // Bytes A, R, G, B in memory; y up in an unflipped context, so row 8 is the middle.
    const unsigned char* mid = bytes.data() + 8 * 64;
    EXPECT_EQ(mid[4 * 4 + 0], 0xFF);
    EXPECT_EQ(mid[4 * 4 + 1], 0xFF);
    // Pixel 12 lies inside the ellipse, so it is the clip that leaves it at zero.
    EXPECT_EQ(mid[12 * 4 + 0], 0x00);
}

// A 2 x 2 image: first row red, green; second row blue, white.
std::shared_ptr<Image> Quad(std::vector<unsigned char>& bytes)
{
    // The bytes go into the caller's vector and Make gets no owner, so the vector must outlive the
    // image and keep its storage.
    bytes = {0xFF, 0xFF, 0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    return Image::Make(bytes.data(), bytes.size(), 2, 2, 8, 32, 8, ColorSpace::RGB, AlphaInfo::PremultipliedFirst,
                       false);
}

TEST(Images, FirstRowLandsAtTheYUpTopScaledByNearest)
{
    std::vector<unsigned char> bytes;
    auto image = Quad(bytes);
    ASSERT_TRUE(image);
    // Unflipped: user y up, so the rectangle's top is its larger y, the device's top row.
    auto c = GraphicsContext::MakeSurface(8, 8, 1, false);
    // Each source pixel covers a 4 x 4 block. The checks at (3, 3) and (4, 3) sit on both sides of
    // a seam and expect pure colors, which blending would spoil.
    c->DrawImage({{0, 0}, {8, 8}}, *image);
    EXPECT_EQ(c->PixelAt(0, 0), 0xFFFF0000u);
    EXPECT_EQ(c->PixelAt(3, 3), 0xFFFF0000u);
    EXPECT_EQ(c->PixelAt(4, 3), 0xFF00FF00u);
    EXPECT_EQ(c->PixelAt(0, 4), 0xFF0000FFu);
    EXPECT_EQ(c->PixelAt(7, 7), 0xFFFFFFFFu);
    // Flipped with the caller's own flip over the rectangle: the same picture.
    auto f = Flipped(8, 8);
    f->SaveGState();
    f->TranslateCTM(0, 0);
    // This maps y to 8 - y, so the rectangle's edge at y 8 goes to 0. It cancels the flip of the
    // surface, and the image's first row is on top again.
    f->ConcatCTM({1, 0, 0, -1, 0, 8});
    f->DrawImage({{0, 0}, {8, 8}}, *image);
    f->RestoreGState();
    EXPECT_EQ(f->PixelAt(0, 0), 0xFFFF0000u);
    EXPECT_EQ(f->PixelAt(7, 7), 0xFFFFFFFFu);
}

TEST(Images, GrayMaskLetsLightThrough)
{
    std::vector<unsigned char> gray = {0, 255, 255, 0};
    auto mask = Image::Make(gray.data(), gray.size(), 2, 2, 8, 8, 2, ColorSpace::Gray, AlphaInfo::None, false);
    ASSERT_TRUE(mask);
    auto c = GraphicsContext::MakeSurface(4, 4, 1, false);
    c->SaveGState();
    // The 2 x 2 mask is stretched over 4 x 4, so each gray byte rules a 2 x 2 block: 0 blocks the
    // fill and 255 lets it through.
    c->ClipToMask({{0, 0}, {4, 4}}, *mask);
    c->SetFillColor({0, 0, 1, 1});
    c->FillRect({{0, 0}, {8, 8}});
    c->RestoreGState();
    EXPECT_EQ(c->PixelAt(0, 0), 0u); // first row, dark
    EXPECT_EQ(c->PixelAt(2, 0), 0xFF0000FFu); // first row, light
    EXPECT_EQ(c->PixelAt(0, 2), 0xFF0000FFu);
    EXPECT_EQ(c->PixelAt(3, 3), 0u);
    // The mask left with the state (and the fill colour with it).
    c->FillRect({{0, 0}, {1, 1}});
    // User y 0 to 1 is the bottom row, device row 3, in an unflipped context. The pixel was blue
    // before; black shows that the restored color was used.
    EXPECT_EQ(c->PixelAt(0, 3), 0xFF000000u);
}

TEST(Text, SizesGrowWithTheTextAndWrapWithinTheWidth)
{
    auto font = Font::SystemFontOfSize(13);
    ASSERT_TRUE(font);
    const Size one = GraphicsContext::TextSize("abc", *font);
    const Size two = GraphicsContext::TextSize("abcabc", *font);
    EXPECT_GT(one.width, 0);
    EXPECT_NEAR(two.width, 2 * one.width, 1.0);
    // The descender is negative, so subtracting it adds the part below the baseline. The half unit
    // allows for rounding.
    EXPECT_GE(one.height, font->Ascender() - font->Descender() - 0.5);
    EXPECT_EQ(GraphicsContext::TextSize("", *font).width, 0);
    const Size line = GraphicsContext::TextSize("word word word word", *font);
    // Half the width of the single line forces at least one wrap.
    const Size wrapped = GraphicsContext::TextBoundingSize("word word word word", *font, line.width / 2);
    EXPECT_LE(wrapped.width, line.width / 2 + 0.5);
    // A factor of 1.5 tells two lines from one without fixing the exact line spacing.
    EXPECT_GT(wrapped.height, 1.5 * line.height);
    // Invalid UTF-8 measures nothing rather than failing.
    EXPECT_EQ(GraphicsContext::TextSize("\xff\xfe", *font).width, 0);
}

// The framework's texts mark a line break with a carriage return ("^r"): alone or before
// a line feed it breaks the line as a line feed does, measured and drawn, and the pair is
// one break, not two.
TEST(Text, ACarriageReturnBreaksTheLineAsALineFeedDoes)
{
    auto font = Font::BoldSystemFontOfSize(13);
    ASSERT_TRUE(font);
    const Size line = GraphicsContext::TextSize("is required.", *font);
    const Size fed = GraphicsContext::TextBoundingSize("is\nrequired.", *font, 300);
    EXPECT_GT(fed.height, 1.5 * line.height);
    // After the break the widest line is only part of the whole text, so the box must be narrower
    // than the unbroken line.
    EXPECT_LT(fed.width, line.width);
    // Each call draws on a new surface with the same style and rectangle, so the text is the only
    // thing that can make two results differ.
    auto draw = [&](const char* text) {
        auto c = GraphicsContext::MakeSurface(300, 60, 1, true);
        GraphicsContext::TextStyle style;
        style.font = font;
        c->DrawTextBox(text, style, GraphicsContext::kTextAlignLeft, {{0, 0}, {300, 60}});
        return c;
    };
    const auto fedDrawn = draw("is\nrequired.");
    // The second line's ink lies below the first line.
    int lowest = -1;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 300; ++x)
            if (fedDrawn->PixelAt(x, y) >> 24)
                lowest = y;
    EXPECT_GT(lowest, line.height);
    // The line feed version is the reference. Were the pair taken as two breaks, its box would
    // come out taller than fed.
    for (const char* text : {"is\rrequired.", "is\r\nrequired."}) {
        SCOPED_TRACE(text);
        const Size broken = GraphicsContext::TextBoundingSize(text, *font, 300);
        EXPECT_DOUBLE_EQ(broken.height, fed.height);
        EXPECT_DOUBLE_EQ(broken.width, fed.width);
        const auto drawn = draw(text);
        int differing = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 300; ++x)
                differing += drawn->PixelAt(x, y) != fedDrawn->PixelAt(x, y);
        EXPECT_EQ(differing, 0) << "drawn as with a line feed";
    }
}

TEST(Text, DrawsUprightInsideItsRectangle)
{
    auto font = Font::SystemFontOfSize(20);
    ASSERT_TRUE(font);
    for (bool flipped : {true, false}) {
        // On a surface 40 high, the band from y 5 to 35 is the same seen from the top or the
        // bottom, so the two rounds can share one rectangle.
        auto c = GraphicsContext::MakeSurface(60, 40, 1, flipped);
        GraphicsContext::TextStyle style;
        style.font = font;
        style.color = {0, 0, 0, 1};
        // "T": a bar on top in device space whichever way user space runs.
        c->DrawText("T", style, flipped ? Rect{{10, 5}, {30, 30}} : Rect{{10, 5}, {30, 30}});
        // Both start outside the 40 rows. If nothing is drawn, 99 is not less than -1 and the
        // assertion stops the test before the rows are read.
        int top = 99, bottom = -1;
        for (const auto& [x, y] : Painted(*c))
            top = std::min(top, y), bottom = std::max(bottom, y);
        ASSERT_LT(top, bottom) << flipped;
        int topWidth = 0, bottomWidth = 0;
        // The shift by 31 leaves the top bit of alpha, so a pixel counts from alpha 128 up and
        // faint edges do not. The rows are taken one in from the ink's ends, where coverage may be
        // partial.
        for (int x = 0; x < 60; ++x) {
            topWidth += c->PixelAt(x, top + 1) >> 31;
            bottomWidth += c->PixelAt(x, bottom - 1) >> 31;
        }
        // An upright T has its wide bar near the top and only the stem near the bottom; upside
        // down, the comparison would turn round.
        EXPECT_GT(topWidth, bottomWidth) << flipped;
        for (const auto& [x, y] : Painted(*c)) {
            EXPECT_GE(x, 10);
            EXPECT_LT(x, 40);
        }
    }
}

TEST(Theme, FramesAndButtonsStayInsideTheirRectangle)
{
    // Kinds 0 and 10 lie just outside the range 1 to 9 and must draw nothing.
    for (int kind = 0; kind <= 10; ++kind) {
        auto c = Flipped(40, 40);
        c->DrawThemeFrame({{10, 10}, {20, 20}}, kind, 1);
        const Lit lit = Painted(*c);
        if (kind < 1 || kind > 9) {
            EXPECT_TRUE(lit.empty()) << kind;
            continue;
        }
        EXPECT_FALSE(lit.empty()) << kind;
        for (const auto& p : lit)
            EXPECT_TRUE(Box(10, 10, 30, 30).count(p)) << kind;
    }
    auto c = Flipped(40, 40);
    c->DrawThemeButton({{5, 5}, {30, 20}}, 5, 0, 1);
    for (const auto& p : Painted(*c))
        EXPECT_TRUE(Box(5, 5, 35, 25).count(p));
    // The loop above would pass on an empty drawing, so the middle of the button must be painted.
    EXPECT_NE(c->PixelAt(20, 15), 0u);
}

} // namespace
} // namespace Native

namespace Native {
namespace {

// The ink a drawing leaves, summed over its alpha.
long Ink(const GraphicsContext& c)
{
    long sum = 0;
    for (int y = 0; y < c.PixelHeight(); ++y)
        for (int x = 0; x < c.PixelWidth(); ++x)
            sum += c.PixelAt(x, y) >> 24;
    return sum;
}

TEST(Text, UnderlineAddsALine)
{
    auto font = Font::WithFamily("DejaVu Sans Mono", 0, 20);
    ASSERT_TRUE(font);
    const Size size = GraphicsContext::TextSize("o", *font);
    int bottoms[2]; // the ink of each
    for (int u = 0; u < 2; ++u) {
        auto c = GraphicsContext::MakeSurface(60, 60, 1, true);
        GraphicsContext::TextStyle style;
        style.font = font;
        style.underline = u == 1;
        c->DrawText("o", style, {{10, 10}, {size.width, size.height}});
        bottoms[u] = int(Ink(*c));
    }
    // The underline must add more than the alpha of eight opaque pixels, 8 * 255 = 2040, so a
    // faint change in the glyph alone does not pass.
    EXPECT_GT(bottoms[1], bottoms[0] + 255 * 8);
}

} // namespace
} // namespace Native

namespace Native {
namespace {

// Opaque images drawn straight into caller memory or the surface give what the drawing library
// gives for the same placement, at several scales and clips.
TEST(Images, DirectDrawingMatchesTheLibrary)
{
    std::vector<unsigned char> pixels(7 * 5 * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // Alpha is full in every pixel, so First, PremultipliedFirst and NoneSkipFirst must all
        // give the same colors.
        pixels[i] = 0xFF;
        // Three different factors, cut to a byte, keep the channels apart: the second pixel, at i
        // = 4, gets 28, 52, 116.
        pixels[i + 1] = static_cast<unsigned char>(i * 7);
        pixels[i + 2] = static_cast<unsigned char>(i * 13);
        pixels[i + 3] = static_cast<unsigned char>(i * 29);
    }
    // For the 7 x 5 image the rectangles mean twice the size, one to one, three times, an uneven
    // enlargement that runs off the 32 x 24 target, and a reduction to 5 x 3.
    struct Case {
        AlphaInfo alpha;
        Rect r;
        bool clip;
    } cases[] = {{AlphaInfo::First, {{3, 2}, {14, 10}}, false},
                 {AlphaInfo::PremultipliedFirst, {{0, 0}, {7, 5}}, false},
                 {AlphaInfo::NoneSkipFirst, {{1, 1}, {21, 15}}, true},
                 {AlphaInfo::First, {{-4, -3}, {40, 31}}, true},
                 {AlphaInfo::First, {{2, 3}, {5, 3}}, false}};
    for (const Case& c : cases) {
        auto image = Image::Make(pixels.data(), pixels.size(), 7, 5, 8, 32, 28, ColorSpace::RGB, c.alpha, false);
        ASSERT_TRUE(image);
        // The 0x55 filling makes untouched pixels of the caller's memory differ from those of a
        // surface, which are 0.
        std::vector<unsigned char> memory(32 * 24 * 4, 0x55);
        auto direct = GraphicsContext::MakeBitmap(memory.data(), memory.size(), 32, 24, 8, 32, 128, ColorSpace::RGB,
                                                  AlphaInfo::PremultipliedFirst);
        auto surface = GraphicsContext::MakeSurface(32, 24, 1, false);
        auto library = GraphicsContext::MakeSurface(32, 24, 1, false);
        ASSERT_TRUE(direct && surface && library);
        // Without antialiasing the library draws the image itself.
        library->SetShouldAntialias(false);
        for (auto* ctx : {direct.get(), surface.get(), library.get()}) {
            if (c.clip) {
                // Two separate areas, columns 0 to 9 at full height and columns 20 to 31 in rows 5
                // to 14, so a row can be cut into two runs.
                const Rect clips[2] = {{{0, 0}, {10, 24}}, {{20, 5}, {12, 10}}};
                ctx->ClipToRects(clips, 2);
            }
            ctx->DrawImage(c.r, *image);
        }
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x) {
                const std::uint32_t d = direct->PixelAt(x, y), l = library->PixelAt(x, y);
                // Both surfaces start clear, so they must agree even where nothing was drawn.
                EXPECT_EQ(surface->PixelAt(x, y), l) << x << "," << y;
                if (l == 0)
                    continue; // untouched by the library: the direct side kept its bytes
                EXPECT_EQ(d, l) << x << "," << y;
            }
    }
}

} // namespace
} // namespace Native
