// Display pixel preparation over a 4K frame beside a plain copy of the destination
// bytes, and a full fill through a bitmap context over caller memory beside cairo
// filling its own surface.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstring>
#include <vector>

#include "framework/pixels/CDisplayPixmap.h"
#include "framework/pixels/CMemoryPixmap.h"
#include "framework/pixels/DisplayPixels.h"
#include "platform/graphics/GraphicsContext.h"

using namespace Kalvex;

namespace {

// Times three ways of turning a four-byte picture into display pixels, then opaque and
// half-transparent fills of a smaller square. The conversions share one source and one
// destination, built on first use before the timed loop, and each overwrites what the previous run
// left. Every benchmark reports its throughput through Bytes in destination bytes, so a conversion
// can be read against the memcpy and a context fill against cairo's.
constexpr int kWidth = 3840;
constexpr int kHeight = 2160;

CMemoryPixmap& Source()
{
    static CMemoryPixmap source = [] {
        CMemoryPixmap p(8, kWidth, kHeight, 4, 1, 0);
        const std::size_t bytes = std::size_t(4) * kWidth * kHeight;
        // The shifted term moves the pattern on by one every 8192 bytes, so it does not simply
        // repeat every 256: byte 0 is 0, while byte 8192 is 1.
        for (std::size_t i = 0; i < bytes; ++i)
            p.Base()[i] = static_cast<unsigned char>(i * 131 + (i >> 13));
        return p;
    }();
    return source;
}

CDisplayPixmap& Destination()
{
    static CDisplayPixmap destination(32, kWidth, kHeight);
    return destination;
}

// Bytes is the amount written by one iteration; the library divides the total by the measured
// time.
void Bytes(benchmark::State& state, std::size_t bytes)
{
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}

void BM_MemcpyDestination(benchmark::State& state)
{
    CDisplayPixmap& d = Destination();
    // Filling the vector touches its memory before timing starts, and its size matches the
    // destination exactly.
    std::vector<unsigned char> from(d.ByteCount(), 7);
    for (auto _ : state) {
        std::memcpy(d.Base(), from.data(), from.size());
        // Makes the compiler assume that the written memory is read, so the copy cannot be dropped
        // as unused. The other loops here rely on the same call.
        benchmark::ClobberMemory();
    }
    Bytes(state, d.ByteCount());
}
BENCHMARK(BM_MemcpyDestination)->Unit(benchmark::kMillisecond);

void BM_PrepareDisplayRGBAlpha(benchmark::State& state)
{
    CMemoryPixmap& s = Source();
    CDisplayPixmap& d = Destination();
    for (auto _ : state) {
        // Both rectangles are the full 3840 x 2160 bounds, so the picture is converted without
        // scaling.
        PrepareDisplayRGBAlpha(s, d, s.Bounds(), d.Bounds());
        benchmark::ClobberMemory();
    }
    Bytes(state, d.ByteCount());
}
BENCHMARK(BM_PrepareDisplayRGBAlpha)->Unit(benchmark::kMillisecond);

void BM_MakeARGBDisplayPix_ARGB(benchmark::State& state)
{
    CMemoryPixmap& s = Source();
    CDisplayPixmap& d = Destination();
    // The two descriptors are filled once, ahead of the loop, so only the conversion is timed.
    // BM_MakeARGBDisplayPixels passes the pixmaps themselves and includes whatever that adds.
    CPixels dv, sv;
    d.Pixels(dv);
    s.Pixels(sv);
    for (auto _ : state) {
        MakeARGBDisplayPix_ARGB(dv, sv);
        benchmark::ClobberMemory();
    }
    Bytes(state, d.ByteCount());
}
BENCHMARK(BM_MakeARGBDisplayPix_ARGB)->Unit(benchmark::kMillisecond);

void BM_MakeARGBDisplayPixels(benchmark::State& state)
{
    CMemoryPixmap& s = Source();
    CDisplayPixmap& d = Destination();
    for (auto _ : state) {
        MakeARGBDisplayPixels(d, s);
        benchmark::ClobberMemory();
    }
    Bytes(state, d.ByteCount());
}
BENCHMARK(BM_MakeARGBDisplayPixels)->Unit(benchmark::kMillisecond);

constexpr int kFillSide = 1024;

void BM_FillThroughBitmapContext(benchmark::State& state)
{
    // Declared before the context that draws into it, so it is destroyed after the context. It
    // holds 1024 x 1024 x 4 = 4,194,304 bytes in rows of 4096.
    std::vector<unsigned char> memory(std::size_t(4) * kFillSide * kFillSide);
    auto context =
        Native::GraphicsContext::MakeBitmap(memory.data(), memory.size(), kFillSide, kFillSide, 8, 32, 4 * kFillSide,
                                            Native::ColorSpace::RGB, Native::AlphaInfo::PremultipliedFirst);
    int n = 0;
    for (auto _ : state) {
        // Red alternates between 0.2 and 1.0, starting with 0.2, so that no fill repeats the
        // colour before it. The cairo loop does the same to keep the two comparable.
        context->SetFillColor({(n++ & 1) ? 1.0 : 0.2, 0.4, 0.6, 1});
        context->FillRect({{0, 0}, {kFillSide, kFillSide}});
        benchmark::ClobberMemory();
    }
    Bytes(state, memory.size());
}
BENCHMARK(BM_FillThroughBitmapContext)->Unit(benchmark::kMicrosecond);

void BM_CairoFillOwnSurface(benchmark::State& state)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kFillSide, kFillSide);
    cairo_t* cr = cairo_create(surface);
    int n = 0;
    for (auto _ : state) {
        cairo_set_source_rgba(cr, (n++ & 1) ? 1.0 : 0.2, 0.4, 0.6, 1);
        cairo_rectangle(cr, 0, 0, kFillSide, kFillSide);
        cairo_fill(cr);
        // Completes any pending drawing, so that the surface's bytes are up to date within the
        // timed span.
        cairo_surface_flush(surface);
        benchmark::ClobberMemory();
    }
    // The cairo context holds its own reference to the surface, so both destroy calls are needed
    // to free the pixels.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    Bytes(state, std::size_t(4) * kFillSide * kFillSide);
}
BENCHMARK(BM_CairoFillOwnSurface)->Unit(benchmark::kMicrosecond);

// A fill the direct path cannot take (half-transparent): the round trip through
// the library's layout.
void BM_BlendedFillThroughBitmapContext(benchmark::State& state)
{
    std::vector<unsigned char> memory(std::size_t(4) * kFillSide * kFillSide);
    auto context =
        Native::GraphicsContext::MakeBitmap(memory.data(), memory.size(), kFillSide, kFillSide, 8, 32, 4 * kFillSide,
                                            Native::ColorSpace::RGB, Native::AlphaInfo::PremultipliedFirst);
    // Set once, since the colour never changes. Each fill blends over the last result: alpha goes
    // 0, 0.5, 0.75 and so on towards 1, yet each pass still has to blend.
    context->SetFillColor({0.2, 0.4, 0.6, 0.5});
    for (auto _ : state) {
        context->FillRect({{0, 0}, {kFillSide, kFillSide}});
        benchmark::ClobberMemory();
    }
    Bytes(state, memory.size());
}
BENCHMARK(BM_BlendedFillThroughBitmapContext)->Unit(benchmark::kMicrosecond);

void BM_CairoBlendedFillOwnSurface(benchmark::State& state)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kFillSide, kFillSide);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, 0.2, 0.4, 0.6, 0.5);
    for (auto _ : state) {
        cairo_rectangle(cr, 0, 0, kFillSide, kFillSide);
        cairo_fill(cr);
        cairo_surface_flush(surface);
        benchmark::ClobberMemory();
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    Bytes(state, std::size_t(4) * kFillSide * kFillSide);
}
BENCHMARK(BM_CairoBlendedFillOwnSurface)->Unit(benchmark::kMicrosecond);

} // namespace
