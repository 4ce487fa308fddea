// Throughput of the image operations: the perspective warp over a 4K
// destination, a clone-blend dab, and heal at the end of a brush stroke.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "core/images/Convolver.h"
#include "core/images/IUBlendColor.h"
#include "core/images/IUBlendLighting.h"
#include "core/images/IUCloneBlend.h"
#include "core/images/IUCopy.h"
#include "core/images/IUDrawCircle.h"
#include "core/images/IUFillAlpha.h"
#include "core/images/IUTransformAlpha.h"
#include "core/images/IUTransformArea.h"
#include "core/images/PixelMap.h"
#include "core/model/Box.h"
#include "core/model/TransformMatrix.h"

using namespace Tavolin;

namespace {

constexpr int k4KWidth = 3840;
constexpr int k4KHeight = 2160;

void Megapixels(benchmark::State& state, double pixels)
{
    state.counters["Mpix/s"] = benchmark::Counter(pixels * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

// A picture with detail at every scale: gradients and a fine texture.
void Paint(TiledImage<ImagePixel>& image, int alphaFrom = 255)
{
    Point<int> const s = image.Size();
    for (int y = 0; y < s.y; ++y)
        for (int x = 0; x < s.x; ++x)
            image.Set(ImagePixel{std::uint8_t(x * 255 / std::max(1, s.x - 1)), std::uint8_t((x ^ y) & 255),
                                 std::uint8_t(y * 255 / std::max(1, s.y - 1)), std::uint8_t(alphaFrom)},
                      x, y);
}

// A plane seen in perspective: the destination rectangle onto a quad of the source.
TransformMatrix PerspectiveMatrix()
{
    Box<double> const quad({310.0, 180.0}, {3525.0, 95.0}, {140.0, 2030.0}, {3700.0, 2110.0});
    Box<double> const rect({0, 0}, {double(k4KWidth), 0}, {0, double(k4KHeight)},
                           {double(k4KWidth), double(k4KHeight)});
    return CreateMatrix(quad) * CreateInverseMatrix(CreateMatrix(rect));
}

void Warp4K(benchmark::State& state, ImageFilterType filter)
{
    TiledImage<ImagePixel> source(Point<int>(k4KWidth, k4KHeight), true);
    Paint(source);
    TiledImage<ImagePixel> destination(Point<int>(k4KWidth, k4KHeight), true);
    TransformMatrix const m = PerspectiveMatrix();
    bool const skip = state.range(0) != 0;
    if (skip)
        Paint(destination, 200);
    for (auto _ : state)
        IUTransformArea(source, destination, destination.Bounds(), m, filter, skip, false, nullptr);
    Megapixels(state, double(k4KWidth) * k4KHeight);
}

void BM_TransformArea4K_Nearest(benchmark::State& state)
{
    Warp4K(state, kNearestFilter);
}
void BM_TransformArea4K_Bilinear(benchmark::State& state)
{
    Warp4K(state, kBilinearFilter);
}
void BM_TransformArea4K_Bicubic(benchmark::State& state)
{
    Warp4K(state, kBicubicFilter);
}
// Argument: 1 with skipTransparent over a covered destination (the clone stamp's call).
BENCHMARK(BM_TransformArea4K_Nearest)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransformArea4K_Bilinear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransformArea4K_Bicubic)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Source and destination small enough to stay in the caches: the arithmetic alone.
void WarpResident(benchmark::State& state, ImageFilterType filter)
{
    TiledImage<ImagePixel> source(Point<int>(512, 512), true);
    Paint(source);
    TiledImage<ImagePixel> destination(Point<int>(512, 256), true);
    Box<double> const quad({40.0, 30.0}, {470.0, 12.0}, {20.0, 270.0}, {495.0, 281.0});
    Box<double> const rect({0, 0}, {512.0, 0}, {0, 256.0}, {512.0, 256.0});
    TransformMatrix const m = CreateMatrix(quad) * CreateInverseMatrix(CreateMatrix(rect));
    for (auto _ : state)
        IUTransformArea(source, destination, destination.Bounds(), m, filter, false, false, nullptr);
    Megapixels(state, 512.0 * 256);
}
void BM_TransformAreaResident_Bilinear(benchmark::State& state)
{
    WarpResident(state, kBilinearFilter);
}
void BM_TransformAreaResident_Bicubic(benchmark::State& state)
{
    WarpResident(state, kBicubicFilter);
}
BENCHMARK(BM_TransformAreaResident_Bilinear)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransformAreaResident_Bicubic)->Unit(benchmark::kMicrosecond);

// A soft round dab of the given diameter.
std::unique_ptr<TiledImage<ImagePixel>> Dab(int diameter)
{
    auto dab = std::make_unique<TiledImage<ImagePixel>>(Point<int>(diameter, diameter), true);
    double const r = diameter / 2.0;
    for (int y = 0; y < diameter; ++y)
        for (int x = 0; x < diameter; ++x) {
            double const d = std::hypot(x + 0.5 - r, y + 0.5 - r) / r;
            int const a = d >= 1 ? 0 : int(255 * (1 - d * d));
            dab->Set(ImagePixel{std::uint8_t(x), std::uint8_t(y), 90, std::uint8_t(a)}, x, y);
        }
    return dab;
}

// Each iteration restores the stroke (a plain copy, BM_CopyDab alone) and lays the dab.
void BM_CloneBlendDab(benchmark::State& state)
{
    int const d = int(state.range(0));
    auto dab = Dab(d);
    TiledImage<ImagePixel> stroke(Point<int>(1024, 1024), true);
    Paint(stroke, 60);
    TiledImage<ImagePixel> saved(stroke, true);
    Rect<int> const at(300, 300, d, d);
    for (auto _ : state) {
        IUCopy(saved, stroke, at, at, 0);
        IUCloneBlend(*dab, stroke, dab->Bounds(), at, nullptr);
    }
    Megapixels(state, double(d) * d);
}
void BM_CopyDab(benchmark::State& state)
{
    int const d = int(state.range(0));
    TiledImage<ImagePixel> stroke(Point<int>(1024, 1024), true);
    TiledImage<ImagePixel> saved(stroke, true);
    Rect<int> const at(300, 300, d, d);
    for (auto _ : state)
        IUCopy(saved, stroke, at, at, 0);
    Megapixels(state, double(d) * d);
}
BENCHMARK(BM_CloneBlendDab)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyDab)->Arg(200)->Unit(benchmark::kMicrosecond);

// Heal at the end of a stroke: a disc of the given diameter painted over a
// picture, the target holding the pixels from before the stroke.
template <bool Colour>
void HealStroke(benchmark::State& state)
{
    int const d = int(state.range(0));
    Point<int> const size(d + 64, d + 64);
    TiledImage<ImagePixel> before(size, true);
    Paint(before);
    TiledImage<ImagePixel> stroke(size, true);
    TiledImage<ImagePixel> destination(size, true);
    double const r = d / 2.0, c = size.x / 2.0;
    auto reset = [&] {
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                bool const in = std::hypot(x + 0.5 - c, y + 0.5 - c) < r;
                ImagePixel p{std::uint8_t(200 - (x & 31)), std::uint8_t(60 + (y & 63)), 150, 255};
                stroke.Set(p, x, y);
                // The stroke's coverage limits the heal: the mask is the disc.
                ImagePixel under = before.Get(x, y);
                under.a = 0;
                destination.Set(in ? p : under, x, y);
            }
    };
    for (auto _ : state) {
        state.PauseTiming();
        reset();
        state.ResumeTiming();
        if constexpr (Colour)
            IUBlendColor(stroke, before, destination, nullptr);
        else
            IUBlendLighting(stroke, before, destination, nullptr);
    }
}
void BM_HealLightingStroke(benchmark::State& state)
{
    HealStroke<false>(state);
}
void BM_HealColorStroke(benchmark::State& state)
{
    HealStroke<true>(state);
}
BENCHMARK(BM_HealLightingStroke)->Arg(60)->Arg(150)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HealColorStroke)->Arg(60)->Arg(150)->Arg(400)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// One masked box-blur pass over a heal-sized float map (a stroke band), the
// relaxation's unit of work; reported per sample.
void BM_BoxBlurPass(benchmark::State& state)
{
    int const radius = int(state.range(0));
    Point<int> const size(int(state.range(1)), int(state.range(2)));
    PixelMap<float> map(size);
    PixelMap<unsigned char> mask(size);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            map[y][x] = float((x * 7 + y * 3) % 256);
            mask[y][x] = (x > 0 && y > 0 && x < size.x - 1 && y < size.y - 1) ? 255 : 0;
        }
    Convolver engine(map.Rows(), size, mask.Rows());
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.BoxBlurNext(Rect<int>(1, 1, size.x - 2, size.y - 2), radius));
    Megapixels(state, double(size.x) * size.y);
}
BENCHMARK(BM_BoxBlurPass)
    ->ArgNames({"radius", "w", "h"})
    ->Args({1, 578, 198})
    ->Args({100, 578, 198})
    ->Args({1, 200, 100})
    ->Args({1, 1200, 400})
    ->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// The coverage of one brush dab: a 254-pixel soft tip (width 200, hardness
// 50) warped onto a fresh 200 x 200 area through a nearly parallel plane's
// matrix; reported per destination pixel.
void BM_TipCoverageDab(benchmark::State& state)
{
    bool const affine = state.range(0) != 0;
    TiledImage<MattePixel> tip(Point<int>(254, 254), true);
    IUDrawCircle(tip, 99, 255, 27);
    TransformMatrix matrix(0.78737619877868303, 4.4735103813552865e-05, -629.94120151429161, 3.8341885064864765e-05,
                           0.78736981157628994, -551.1971914880163, -5.0317448447829115e-08, -5.0320715442941331e-08,
                           0.62003172707575505);
    if (affine)
        matrix = TransformMatrix(1.27, 0.0001, -1016.5, -0.0001, 1.27, -889.3, 0, 0, 1);
    TiledImage<ImagePixel> scratch(Point<int>(2400, 1600), false);
    Rect<int> const area(800, 700, 200, 200);
    scratch.CreateArea(area);
    for (auto _ : state) {
        state.PauseTiming();
        IUFillAlpha(scratch, area, 0);
        state.ResumeTiming();
        IUTransformAlpha(tip, scratch, area, matrix, kBicubicFilter);
    }
    Megapixels(state, double(area.width) * area.height);
}
BENCHMARK(BM_TipCoverageDab)->ArgName("affine")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
