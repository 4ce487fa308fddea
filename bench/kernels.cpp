// The 9 x 9 box blur of one 8-bit 3840 x 2160 plane by running sums beside
// pixman's 9 x 9 convolution filter over the same a8 image.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <random>
#include <vector>

#include "framework/pixels/AreaOps8.h"
#include "framework/pixels/CMemoryPixmap.h"

using namespace Kalvex;

namespace {

// Both benchmarks read the same random source, built once by Source, and write a kWidth x kHeight
// plane of their own. The source is larger by the window's margin, so each output sample has a
// full 9 x 9 neighbourhood and no edge handling enters the comparison. Megapixels counts output
// samples for both.
constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kWindow = 9;

// The source with the window's margin: (W + 8) x (H + 8) samples.
CMemoryPixmap& Source()
{
    static CMemoryPixmap map = [] {
        CMemoryPixmap m(8, kWidth + kWindow - 1, kHeight + kWindow - 1, 1, 4, 0);
        std::mt19937 rng(3);
        // The loop covers the whole block, including any padding at the row ends; the fixed seed
        // repeats the same samples in each run.
        for (std::uint64_t i = 0; i < m.BlockSize(); ++i)
            m.Base()[i] = static_cast<unsigned char>(rng());
        return m;
    }();
    return map;
}

void Megapixels(benchmark::State& state)
{
    state.counters["Mpix/s"] =
        benchmark::Counter(double(kWidth) * kHeight * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_AreaBlur8(benchmark::State& state)
{
    CMemoryPixmap& src = Source();
    CMemoryPixmap dst(8, kWidth, kHeight, 1, 4, 0);
    CPixels s, d;
    src.Pixels(s);
    dst.Pixels(d);
    for (auto _ : state) {
        AreaBlur_8(d, s, kWindow, kWindow, 0, true);
        benchmark::DoNotOptimize(dst.Base()[0]);
    }
    Megapixels(state);
}

void BM_PixmanConvolution(benchmark::State& state)
{
    CMemoryPixmap& src = Source();
    CMemoryPixmap dst(8, kWidth, kHeight, 1, 4, 0);
    // pixman works directly on the pixmaps' memory without copying it, so src and dst must outlive
    // both images. The stride is given in bytes and has to be a multiple of four.
    pixman_image_t* in = pixman_image_create_bits(PIXMAN_a8, src.GetWidth(), src.GetHeight(),
                                                  reinterpret_cast<std::uint32_t*>(src.Base()), src.GetRowBytes());
    pixman_image_t* out = pixman_image_create_bits(PIXMAN_a8, kWidth, kHeight,
                                                   reinterpret_cast<std::uint32_t*>(dst.Base()), dst.GetRowBytes());
    // The filter takes width and height first, then 81 weights, hence 83 entries with the first
    // two overwritten below. In 16.16 fixed point 1/81 becomes 809, so the weights add up to 65529
    // rather than 65536.
    std::vector<pixman_fixed_t> params(2 + kWindow * kWindow, pixman_double_to_fixed(1.0 / (kWindow * kWindow)));
    params[0] = pixman_int_to_fixed(kWindow);
    params[1] = pixman_int_to_fixed(kWindow);
    pixman_image_set_filter(in, PIXMAN_FILTER_CONVOLUTION, params.data(), static_cast<int>(params.size()));
    // The kernel is centred on its sample: source (x + 4, y + 4) for destination (x, y).
    for (auto _ : state) {
        // Output column 0 reads source columns 0 to 8, and column 3839 reads 3839 to 3847, the
        // last one.
        pixman_image_composite32(PIXMAN_OP_SRC, in, nullptr, out, kWindow / 2, kWindow / 2, 0, 0, 0, 0, kWidth,
                                 kHeight);
        benchmark::DoNotOptimize(dst.Base()[0]);
    }
    pixman_image_unref(in);
    pixman_image_unref(out);
    Megapixels(state);
}

// With wall-clock time, work done on other threads would count towards the result as well.
BENCHMARK(BM_AreaBlur8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PixmanConvolution)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
