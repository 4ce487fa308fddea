// Throughput of the tiled images and the quick scale, in megapixels per second.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/images/IUQuickScale.h"
#include "core/images/TiledImage.h"
#include "core/model/CreateTransMatrix.h"

using namespace Tavolin;

namespace {

// Each benchmark allocates its images and fills the source before the loop, so the timed part
// holds just the copy, draw, iteration or scaling under test. Fill writes a pattern that depends
// on the running pixel number, in the 8-bit or the 16-bit pixel type. QuickScale is shared by the
// two source types, with the scale passed as a percentage. Megapixels then turns the pixels
// handled by one iteration into a rate.
constexpr int k4KWidth = 3840;
constexpr int k4KHeight = 2160;

template <class T>
void Fill(TiledImage<T>& image)
{
    // The counter ends at 8,294,400 for a 4K image, well within an int. In the 16-bit branch the
    // first channel stops at 32767 and the second at 32399, so neither exceeds the alpha of 32768.
    int n = 0;
    auto const end = image.end();
    for (auto it = image.begin(); it != end; ++it, ++n)
        if constexpr (std::is_same_v<T, ImagePixel>)
            **it = ImagePixel{std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(n >> 16), 255};
        else
            **it = ImagePixel16{std::uint16_t(n & 0x7FFF), std::uint16_t(n >> 8), 0, 32768};
}

void Megapixels(benchmark::State& state, double pixels)
{
    // The value passed is for one iteration; the flag makes the library multiply by the iteration
    // count and divide by the time. A 4K pass of 10 ms therefore shows as about 829 Mpix/s.
    state.counters["Mpix/s"] = benchmark::Counter(pixels * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_TiledImageDeepCopy(benchmark::State& state)
{
    TiledImage<ImagePixel> source(Point<int>(k4KWidth, k4KHeight), true);
    Fill(source);
    for (auto _ : state) {
        // The copy is also destroyed inside the loop, so releasing its tiles is part of the
        // measured time.
        TiledImage<ImagePixel> copy(source, true);
        benchmark::DoNotOptimize(copy.GetTile(0, 0));
    }
    Megapixels(state, double(k4KWidth) * k4KHeight);
}
BENCHMARK(BM_TiledImageDeepCopy)->Unit(benchmark::kMillisecond);

void BM_TiledImageDraw(benchmark::State& state)
{
    TiledImage<ImagePixel> source(Point<int>(k4KWidth, k4KHeight), true);
    TiledImage<ImagePixel> target(Point<int>(k4KWidth, k4KHeight), true);
    Fill(source);
    for (auto _ : state)
        benchmark::DoNotOptimize(source.Draw(target));
    Megapixels(state, double(k4KWidth) * k4KHeight);
}
BENCHMARK(BM_TiledImageDraw)->Unit(benchmark::kMillisecond);

void BM_TiledImageRunIteration(benchmark::State& state)
{
    TiledImage<ImagePixel> image(Point<int>(k4KWidth, k4KHeight), true);
    Fill(image);
    for (auto _ : state) {
        // The sum keeps the pixel reads from being optimised away. At most 255 * 8,294,400 =
        // 2,115,072,000 is reached, which fits in 32 bits.
        std::uint32_t sum = 0;
        auto const end = image.end();
        for (auto it = image.begin(); it != end; ++it)
            sum += (*it)->g;
        benchmark::DoNotOptimize(sum);
    }
    Megapixels(state, double(k4KWidth) * k4KHeight);
}
BENCHMARK(BM_TiledImageRunIteration)->Unit(benchmark::kMillisecond);

// Destination scale 1 (display at 100 %) or 0.5 (the proxy of a 4K image).
template <class Source>
void QuickScale(benchmark::State& state)
{
    double const scale = state.range(0) / 100.0;
    TiledImage<Source> source(Point<int>(k4KWidth, k4KHeight), true);
    Fill(source);
    Point<int> const size(int(k4KWidth * scale), int(k4KHeight * scale));
    TiledImage<ImagePixel> destination(size, true);
    // The matrix takes the inverse of the scale: argument 50 gives a 1920 x 1080 destination and a
    // factor of 2.
    TransformMatrix const m = CreateTransMatrix::Scale(1 / scale, 1 / scale);
    for (auto _ : state)
        IUQuickScale(source, destination, destination.Bounds(), m, true, false);
    // Destination pixels are counted, not source pixels, so argument 50 reports on 2,073,600
    // pixels per iteration.
    Megapixels(state, double(size.x) * size.y);
}

void BM_QuickScale4K_8to8(benchmark::State& state)
{
    QuickScale<ImagePixel>(state);
}
void BM_QuickScale4K_16to8(benchmark::State& state)
{
    QuickScale<ImagePixel16>(state);
}
BENCHMARK(BM_QuickScale4K_8to8)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickScale4K_16to8)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace

namespace {
// A picture that stays in the caches: the cost of the arithmetic alone.
void BM_QuickScaleCacheResident(benchmark::State& state)
{
    TiledImage<ImagePixel> source(Point<int>(512, 256), true);
    Fill(source);
    TiledImage<ImagePixel> destination(Point<int>(512, 256), true);
    // The identity matrix is built anew in each iteration, and its cost is included in the time.
    for (auto _ : state)
        IUQuickScale(source, destination, destination.Bounds(), CreateTransMatrix::Identity(), true, false);
    Megapixels(state, 512.0 * 256);
}
BENCHMARK(BM_QuickScaleCacheResident);
} // namespace
