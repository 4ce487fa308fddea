// The nearest-pixel scaler filling the canvas's 1600 x 1000 pixels from a picture
// at zoom 1, 1/3 and 2 on each vector path, beside a memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/images/IUQuickScale.h"
#include "core/images/TiledImage.h"
#include "core/images/WarpPath.h"
#include "core/model/CreateTransMatrix.h"

using namespace Tavolin;

namespace {

constexpr int kWidth = 1600, kHeight = 1000;

void Fill(TiledImage<ImagePixel>& image)
{
    int n = 0;
    auto const end = image.end();
    for (auto it = image.begin(); it != end; ++it, ++n)
        **it = ImagePixel{std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(n >> 16), 255};
}

// range(0): source pixels per canvas pixel in tenths; range(1): 1 for the AVX2 path.
void BM_QuickScaleCanvas(benchmark::State& state)
{
    double const step = state.range(0) / 10.0;
    warp::ForceVectorPath(state.range(1) ? warp::VectorPath::kAVX2 : warp::VectorPath::kSSE2);
    TiledImage<ImagePixel> source(Point<int>(int(kWidth * step) + 1, int(kHeight * step) + 1), true);
    Fill(source);
    TiledImage<ImagePixel> destination(Point<int>(kWidth, kHeight), true);
    TransformMatrix const m = CreateTransMatrix::Translate(7, 5, 1.0) * CreateTransMatrix::Scale(step, step);
    for (auto _ : state)
        IUQuickScale(source, destination, destination.Bounds(), m, true, false);
    warp::ForceVectorPath(warp::VectorPath::kAuto);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_QuickScaleCanvas)
    ->ArgNames({"step", "avx2"})
    ->ArgsProduct({{10, 30, 5}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_MemcpyCanvasBytes(benchmark::State& state)
{
    std::vector<unsigned char> from(std::size_t(kWidth) * kHeight * 4, 7), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(from.size()));
}
BENCHMARK(BM_MemcpyCanvasBytes)->Unit(benchmark::kMillisecond);

} // namespace
