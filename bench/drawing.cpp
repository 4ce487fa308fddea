// The drawing port beside cairo and pango: a four-plane pixmap drawn scaled into
// an image port beside cairo scaling the same ARGB picture on its own surface;
// a region of 1,000 boxes filled beside cairo filling the same rectangles; one
// line of text drawn beside pango drawing the same layout.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <vector>

#include "framework/drawing/CSystemPort.h"
#include "framework/pixels/CImagePort.h"
#include "framework/pixels/CMemoryPixmap.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"

using namespace Kalvex;

namespace {

// Measures three kinds of port drawing, each beside a cairo or pango loop that does like work:
// doubling a picture, filling many small boxes and drawing one line of text. Inputs are prepared
// before the timed loop in every case. The port loops then read one pixel back and the library
// loops flush their surface and read one byte, so the drawing has to be finished and its result
// counts as used.
constexpr int kSource = 1024, kDestination = 2048;

CMemoryPixmap& FourPlanes()
{
    static CMemoryPixmap pix = [] {
        CMemoryPixmap p(8, kSource, kSource, 4, 4, 0);
        // The planes lie one after another, so a sample's offset is plane, then row, then column.
        // The first three hold wrapping ramps and the fourth 255: plane 1 at x = 200, y = 10 is
        // 410, stored as 154.
        for (int plane = 0; plane < 4; ++plane)
            for (int y = 0; y < kSource; ++y)
                for (int x = 0; x < kSource; ++x)
                    p.Base()[std::size_t(plane) * p.GetPlaneBytes() + std::size_t(y) * p.GetRowBytes() + x] =
                        plane == 3 ? 255 : (unsigned char)(x * (plane + 1) + y);
        return p;
    }();
    return pix;
}

void BM_DrawPixmap(benchmark::State& state)
{
    CImage image(kImageFormatRGB, 32, kDestination, kDestination);
    image.ClipAll();
    const CMemoryPixmap& pix = FourPlanes();
    for (auto _ : state) {
        // Maps the 1024 square onto the 2048 square, the same factor of 2 that the cairo loop sets
        // with cairo_scale.
        image.DrawPixmap(pix, CRectL(0, 0, kSource, kSource), CRectL(0, 0, kDestination, kDestination), nullptr);
        benchmark::DoNotOptimize(image.GetOSPort()->PixelAt(7, 7));
    }
}
BENCHMARK(BM_DrawPixmap)->Unit(benchmark::kMillisecond);

void BM_CairoScaleARGB(benchmark::State& state)
{
    cairo_surface_t* src = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSource, kSource);
    auto* words = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(src));
    // Cairo gives the stride in bytes; dividing by 4 makes it an index step for 32-bit words. Rows
    // may be padded, so the width must not be used in its place.
    const int stride = cairo_image_surface_get_stride(src) / 4;
    // Packs the same ramps as FourPlanes into one word per pixel, with the top byte opaque: x = 1,
    // y = 2 gives 0xFF030405.
    for (int y = 0; y < kSource; ++y)
        for (int x = 0; x < kSource; ++x)
            words[y * stride + x] = 0xFF000000u | std::uint32_t((x + y) & 255) << 16
                | std::uint32_t((2 * x + y) & 255) << 8 | std::uint32_t((3 * x + y) & 255);
    // Cairo must be told that the pixels were changed directly, or it may go on using what it held
    // before.
    cairo_surface_mark_dirty(src);
    cairo_surface_t* dst = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kDestination, kDestination);
    cairo_t* cr = cairo_create(dst);
    for (auto _ : state) {
        // Save and restore keep the scale from building up; without them the second pass would
        // draw at 4 and the third at 8.
        cairo_save(cr);
        cairo_scale(cr, 2, 2);
        cairo_set_source_surface(cr, src, 0, 0);
        // The filter belongs to the pattern that the line above has just created, so it has to be
        // set again on every pass.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_flush(dst);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(dst)[28]);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(dst);
    cairo_surface_destroy(src);
}
BENCHMARK(BM_CairoScaleARGB)->Unit(benchmark::kMillisecond);

// 1,000 boxes of 12 x 12 on a 40 x 25 grid, 16 apart.
std::vector<CRectL> Boxes()
{
    std::vector<CRectL> boxes;
    // The gaps of 4 pixels keep the boxes from touching. The last one spans 624 to 636 across and
    // 384 to 396 down, inside the 640 x 400 images.
    for (int j = 0; j < 25; ++j)
        for (int i = 0; i < 40; ++i)
            boxes.emplace_back(i * 16, j * 16, i * 16 + 12, j * 16 + 12);
    return boxes;
}

void BM_FillRegion(benchmark::State& state)
{
    CImage image(kImageFormatRGB, 32, 640, 400);
    image.ClipAll();
    CRegion region;
    // The region is both input and output of the union, so it grows by one box per step. All of
    // this is done before timing.
    for (const CRectL& b : Boxes())
        CRegion::UnionF(region, CRegion(b), region);
    // The bytes 51, 102 and 153 over 255 are the 0.2, 0.4 and 0.6 that the cairo loop uses.
    const CBrush brush(CColor(0x336699), kDrawCopy);
    for (auto _ : state) {
        image.FillRegion(region, brush);
        benchmark::DoNotOptimize(image.GetOSPort()->PixelAt(1, 1));
    }
}
BENCHMARK(BM_FillRegion)->Unit(benchmark::kMicrosecond);

void BM_CairoFillRects(benchmark::State& state)
{
    cairo_surface_t* dst = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 400);
    cairo_t* cr = cairo_create(dst);
    const std::vector<CRectL> boxes = Boxes();
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 0.2, 0.4, 0.6);
        cairo_new_path(cr);
        for (const CRectL& b : boxes)
            cairo_rectangle(cr, b.left, b.top, b.right - b.left, b.bottom - b.top);
        // One call fills the path holding all the rectangles and clears it for the next pass.
        cairo_fill(cr);
        cairo_surface_flush(dst);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(dst)[5]);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(dst);
}
BENCHMARK(BM_CairoFillRects)->Unit(benchmark::kMicrosecond);

// Shared by the port and pango loops, so that they draw the same characters.
const char* const kLine = "The quick brown fox jumps over the lazy dog 0123456789";

void BM_DrawString(benchmark::State& state)
{
    CImage image(kImageFormatRGB, 32, 600, 40);
    image.ClipAll();
    const CFont font(CString("DejaVu Sans"), 13, CFlags<unsigned int>(0), kTextTransparent);
    const CString text(kLine);
    for (auto _ : state) {
        image.DrawString(text, CPointL(4, 4), font, kAlign_Left, 1, 0);
        benchmark::DoNotOptimize(image.GetOSPort()->PixelAt(1, 1));
    }
}
BENCHMARK(BM_DrawString)->Unit(benchmark::kMicrosecond);

// Two lines in turn, so that every call lays its text out afresh.
void BM_DrawStringAlternating(benchmark::State& state)
{
    CImage image(kImageFormatRGB, 32, 600, 40);
    image.ClipAll();
    const CFont font(CString("DejaVu Sans"), 13, CFlags<unsigned int>(0), kTextTransparent);
    const CString texts[2] = {CString(kLine), CString("Pack my box with five dozen liquor jugs 9876543210")};
    int i = 0;
    for (auto _ : state) {
        // The index flips before use, so the calls draw text 1, then 0, then 1 again.
        image.DrawString(texts[i ^= 1], CPointL(4, 4), font, kAlign_Left, 1, 0);
        benchmark::DoNotOptimize(image.GetOSPort()->PixelAt(1, 1));
    }
}
BENCHMARK(BM_DrawStringAlternating)->Unit(benchmark::kMicrosecond);

void BM_PangoShowLayout(benchmark::State& state)
{
    cairo_surface_t* dst = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 600, 40);
    cairo_t* cr = cairo_create(dst);
    // Used only for its description string, which gives pango the family and size that the port's
    // font asks for.
    const auto font = Native::Font::WithFamily("DejaVu Sans", 0, 13);
    // The same layout, made once and shown again and again.
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_from_string(font->Description().c_str());
    pango_layout_set_font_description(layout, desc);
    // The layout keeps its own copy of the description, so this one can be freed at once.
    pango_font_description_free(desc);
    pango_layout_set_text(layout, kLine, -1);
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        // The layout is drawn from the current point, here the same 4, 4 that the port loops pass.
        cairo_move_to(cr, 4, 4);
        pango_cairo_show_layout(cr, layout);
        cairo_surface_flush(dst);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(dst)[5]);
    }
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(dst);
}
BENCHMARK(BM_PangoShowLayout)->Unit(benchmark::kMicrosecond);

} // namespace
