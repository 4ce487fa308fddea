// The perspective warp side by side with OpenCV's warpPerspective, one thread
// each, on the same 3840 x 2160 four-channel picture and matrix: ours from a
// tiled source into a tiled destination, OpenCV's between plain matrices. Each
// iteration times both, so that the two see the same machine; the counters
// give each one's megapixels per second and ours over OpenCV's, over all the
// iterations (ratio) and between each one's fastest (best_ratio), which a
// machine shared with others disturbs less.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <type_traits>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "core/images/IUTransformArea.h"
#include "core/images/ImagePixel.h"
#include "core/images/TiledImage.h"
#include "core/model/Box.h"
#include "core/model/TransformMatrix.h"

using namespace Tavolin;

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;

// A picture with detail at every scale: gradients and a fine texture, in the
// depth's own range (8 bits 0 .. 255, 16 bits 0 .. 32768).
template <class P>
P PaintedAt(int x, int y)
{
    using C = typename PixelTraits<P>::Channel;
    double const max = PixelTraits<P>::kMax;
    auto level = [max](double f) { return static_cast<C>(f * max); };
    return P{level(double(x) / (kWidth - 1)), level(double((x ^ y) & 255) / 255.0), level(double(y) / (kHeight - 1)),
             level(0.8)};
}

// A plane seen in perspective: the destination rectangle onto a quad of the source.
TransformMatrix PerspectiveMatrix()
{
    Box<double> const quad({310.0, 180.0}, {3525.0, 95.0}, {140.0, 2030.0}, {3700.0, 2110.0});
    Box<double> const rect({0, 0}, {double(kWidth), 0}, {0, double(kHeight)}, {double(kWidth), double(kHeight)});
    return CreateMatrix(quad) * CreateInverseMatrix(CreateMatrix(rect));
}

int OpenCVFilter(ImageFilterType filter)
{
    switch (filter) {
    case kNearestFilter:
        return cv::INTER_NEAREST;
    case kBilinearFilter:
        return cv::INTER_LINEAR;
    default:
        return cv::INTER_CUBIC;
    }
}

template <class P>
void Side(benchmark::State& state, ImageFilterType filter)
{
    cv::setNumThreads(1);
    constexpr int kType = std::is_same_v<P, ImagePixel> ? CV_8UC4 : CV_16UC4;
    using C = typename PixelTraits<P>::Channel;
    TiledImage<P> source(Point<int>(kWidth, kHeight), true);
    TiledImage<P> destination(Point<int>(kWidth, kHeight), true);
    cv::Mat from(kHeight, kWidth, kType);
    cv::Mat to(kHeight, kWidth, kType);
    for (int y = 0; y < kHeight; ++y) {
        C* row = from.ptr<C>(y);
        for (int x = 0; x < kWidth; ++x) {
            P const p = PaintedAt<P>(x, y);
            source.Set(p, x, y);
            row[4 * x] = p.b;
            row[4 * x + 1] = p.g;
            row[4 * x + 2] = p.r;
            row[4 * x + 3] = p.a;
        }
    }
    TransformMatrix const m = PerspectiveMatrix();
    cv::Mat const matrix =
        (cv::Mat_<double>(3, 3) << m.m[0], m.m[1], m.m[2], m.m[3], m.m[4], m.m[5], m.m[6], m.m[7], m.m[8]);
    int const flags = OpenCVFilter(filter) | cv::WARP_INVERSE_MAP;

    using Clock = std::chrono::steady_clock;
    double ours = 0, theirs = 0;
    double oursBest = 1e300, theirsBest = 1e300;
    for (auto _ : state) {
        auto const a = Clock::now();
        IUTransformArea(source, destination, destination.Bounds(), m, filter, false, false, nullptr);
        auto const b = Clock::now();
        cv::warpPerspective(from, to, matrix, to.size(), flags, cv::BORDER_CONSTANT);
        auto const c = Clock::now();
        double const o = std::chrono::duration<double>(b - a).count();
        double const t = std::chrono::duration<double>(c - b).count();
        ours += o;
        theirs += t;
        oursBest = std::min(oursBest, o);
        theirsBest = std::min(theirsBest, t);
        benchmark::DoNotOptimize(to.data);
    }
    double const pixels = double(kWidth) * kHeight * double(state.iterations()) * 1e-6;
    state.counters["ours_Mpix/s"] = ours > 0 ? pixels / ours : 0;
    state.counters["opencv_Mpix/s"] = theirs > 0 ? pixels / theirs : 0;
    state.counters["ratio"] = ours > 0 ? theirs / ours : 0;
    state.counters["best_ratio"] = oursBest > 0 && oursBest < 1e300 ? theirsBest / oursBest : 0;
}

void BM_Warp8_Nearest(benchmark::State& state)
{
    Side<ImagePixel>(state, kNearestFilter);
}
void BM_Warp8_Bilinear(benchmark::State& state)
{
    Side<ImagePixel>(state, kBilinearFilter);
}
void BM_Warp8_Bicubic(benchmark::State& state)
{
    Side<ImagePixel>(state, kBicubicFilter);
}
void BM_Warp16_Nearest(benchmark::State& state)
{
    Side<ImagePixel16>(state, kNearestFilter);
}
void BM_Warp16_Bilinear(benchmark::State& state)
{
    Side<ImagePixel16>(state, kBilinearFilter);
}
void BM_Warp16_Bicubic(benchmark::State& state)
{
    Side<ImagePixel16>(state, kBicubicFilter);
}
BENCHMARK(BM_Warp8_Nearest)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Warp8_Bilinear)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Warp8_Bicubic)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Warp16_Nearest)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Warp16_Bilinear)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Warp16_Bicubic)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace
