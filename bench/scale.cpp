// Resampling four 8-bit planes of 3840 x 2160 to 960 x 540 (area average) and back
// up (linear), beside pixman scaling the same a8r8g8b8 image: a separable box
// convolution for the shrink, bilinear for the grow.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <vector>

#include "framework/pixels/CMemoryPixmap.h"
#include "framework/pixels/CPixScaler.h"

using namespace Kalvex;

namespace {

// Both axes scale by exactly 4 (3840 / 960 and 2160 / 540). The box filter in
// Pixman_ShrinkBoxConvolution has this 4.0 written out, so it must change along with these sizes.
constexpr int kBigW = 3840, kBigH = 2160, kSmallW = 960, kSmallH = 540;

void Paint(CMemoryPixmap& p)
{
    const std::size_t bytes = std::size_t(p.GetPlanes()) * p.GetHeight() * p.GetRowBytes();
    // The low byte rises by 131 per step, modulo 256, and the shifted term adds 1 every 8192
    // bytes: index 2 gives 262, stored as 6, and index 8192 gives 1.
    for (std::size_t i = 0; i < bytes; ++i)
        p.Base()[i] = static_cast<unsigned char>(i * 131 + (i >> 13));
}

void Planes_Shrink(benchmark::State& state)
{
    CMemoryPixmap src(8, kBigW, kBigH, 4, 4, 0), dst(8, kSmallW, kSmallH, 4, 4, 0);
    Paint(src);
    for (auto _ : state) {
        ScalePixels(dst, src, kPixSample_U8, 0, -1, 0, -1);
        benchmark::DoNotOptimize(dst.Base());
    }
}
BENCHMARK(Planes_Shrink)->Unit(benchmark::kMillisecond);

void Planes_Grow(benchmark::State& state)
{
    CMemoryPixmap src(8, kSmallW, kSmallH, 4, 4, 0), dst(8, kBigW, kBigH, 4, 4, 0);
    Paint(src);
    for (auto _ : state) {
        // The arguments are the same as for shrinking; only the sizes of the two pixmaps make this
        // an enlargement.
        ScalePixels(dst, src, kPixSample_U8, 0, -1, 0, -1);
        benchmark::DoNotOptimize(dst.Base());
    }
}
BENCHMARK(Planes_Grow)->Unit(benchmark::kMillisecond);

struct PixmanPair {
    // The pixman images use these buffers in place without owning them, so the vectors must keep
    // their size while the images exist. The destructor's body drops the images before the vectors
    // are freed.
    std::vector<std::uint32_t> srcBits, dstBits;
    pixman_image_t* src;
    pixman_image_t* dst;
    PixmanPair(int sw, int sh, int dw, int dh) : srcBits(std::size_t(sw) * sh), dstBits(std::size_t(dw) * dh)
    {
        for (std::size_t i = 0; i < srcBits.size(); ++i)
            srcBits[i] = std::uint32_t(i * 2654435761u);
        // The stride is in bytes: 3840 pixels make 15,360.
        src = pixman_image_create_bits(PIXMAN_a8r8g8b8, sw, sh, srcBits.data(), sw * 4);
        dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, dw, dh, dstBits.data(), dw * 4);
        pixman_transform_t t;
        // pixman's transform maps destination positions to source positions, so the factor is
        // source over destination: 4 when shrinking, 0.25 when growing. Both are exact in 16.16
        // fixed point.
        pixman_transform_init_scale(&t, pixman_double_to_fixed(double(sw) / dw),
                                    pixman_double_to_fixed(double(sh) / dh));
        pixman_image_set_transform(src, &t);
    }
    ~PixmanPair()
    {
        pixman_image_unref(src);
        pixman_image_unref(dst);
    }
};

void Pixman_ShrinkBoxConvolution(benchmark::State& state)
{
    PixmanPair p(kBigW, kBigH, kSmallW, kSmallH);
    int n = 0;
    // Returns an allocated parameter array and stores its length in n. Setting the filter copies
    // the array, so it can be freed before the loop.
    pixman_fixed_t* params = pixman_filter_create_separable_convolution(
        &n, pixman_double_to_fixed(4.0), pixman_double_to_fixed(4.0), PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX,
        PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 1, 1);
    pixman_image_set_filter(p.src, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, n);
    free(params);
    for (auto _ : state) {
        // The scaling happens here, during compositing. The width and height count destination
        // pixels, and the SRC operator replaces the old contents, so every iteration does the same
        // work.
        pixman_image_composite32(PIXMAN_OP_SRC, p.src, nullptr, p.dst, 0, 0, 0, 0, 0, 0, kSmallW, kSmallH);
        benchmark::DoNotOptimize(p.dstBits.data());
    }
}
BENCHMARK(Pixman_ShrinkBoxConvolution)->Unit(benchmark::kMillisecond);

void Pixman_GrowBilinear(benchmark::State& state)
{
    PixmanPair p(kSmallW, kSmallH, kBigW, kBigH);
    pixman_image_set_filter(p.src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, p.src, nullptr, p.dst, 0, 0, 0, 0, 0, 0, kBigW, kBigH);
        benchmark::DoNotOptimize(p.dstBits.data());
    }
}
BENCHMARK(Pixman_GrowBilinear)->Unit(benchmark::kMillisecond);

} // namespace
