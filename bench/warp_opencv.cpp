// The perspective warp side by side with OpenCV's warpPerspective on the same
// 3840 x 2160 four-channel picture and matrix: ours from a tiled source into a
// tiled destination, OpenCV's between plain matrices. Each filter and depth
// runs twice: one thread each (IUTransformArea), and eight each
// (IUTransformCovered over every row, which shares them among the row pool's
// threads, against OpenCV with cv::setNumThreads(8)). Each iteration times
// both, so that the two see the same machine; the counters give each one's
// megapixels per second and ours over OpenCV's, over all the iterations
// (ratio) and between each one's fastest (best_ratio), which a machine shared
// with others disturbs less. Ours takes the widest vector path the processor
// has; the _AVX2 runs force the AVX2 one, for a processor with AVX-512.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "core/images/IUTransformArea.h"
#include "core/images/ImagePixel.h"
#include "core/images/ImageReference.h"
#include "core/images/RowPool.h"
#include "core/images/TiledImage.h"
#include "core/images/WarpPath.h"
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

ImageReference<TiledImage> Reference(std::unique_ptr<TiledImage<ImagePixel>> image)
{
    return ImageReference<TiledImage>(std::move(image), nullptr);
}
ImageReference<TiledImage> Reference(std::unique_ptr<TiledImage<ImagePixel16>> image)
{
    return ImageReference<TiledImage>(nullptr, std::move(image));
}

// Threads on each side for the threaded runs.
constexpr int kThreads = 8;

template <class P>
void Side(benchmark::State& state, ImageFilterType filter, bool threaded)
{
    cv::setNumThreads(threaded ? kThreads : 1);
    constexpr int kType = std::is_same_v<P, ImagePixel> ? CV_8UC4 : CV_16UC4;
    using C = typename PixelTraits<P>::Channel;
    auto source = std::make_unique<TiledImage<P>>(Point<int>(kWidth, kHeight), true);
    auto destination = std::make_unique<TiledImage<P>>(Point<int>(kWidth, kHeight), true);
    cv::Mat from(kHeight, kWidth, kType);
    cv::Mat to(kHeight, kWidth, kType);
    for (int y = 0; y < kHeight; ++y) {
        C* row = from.ptr<C>(y);
        for (int x = 0; x < kWidth; ++x) {
            P const p = PaintedAt<P>(x, y);
            source->Set(p, x, y);
            // Covered everywhere, so that the covered warp visits every pixel;
            // every pixel maps inside the source and keeps this alpha.
            destination->Set(P{0, 0, 0, static_cast<C>(PixelTraits<P>::kMax)}, x, y);
            row[4 * x] = p.b;
            row[4 * x + 1] = p.g;
            row[4 * x + 2] = p.r;
            row[4 * x + 3] = p.a;
        }
    }
    TiledImage<P>& into = *destination;
    ImageReference<TiledImage> const sourceRef = Reference(std::move(source));
    ImageReference<TiledImage> destinationRef = Reference(std::move(destination));
    std::vector<std::pair<int, int>> const spans(kHeight, {0, kWidth - 1});
    TransformMatrix const m = PerspectiveMatrix();
    cv::Mat const matrix =
        (cv::Mat_<double>(3, 3) << m.m[0], m.m[1], m.m[2], m.m[3], m.m[4], m.m[5], m.m[6], m.m[7], m.m[8]);
    int const flags = OpenCVFilter(filter) | cv::WARP_INVERSE_MAP;
    if (threaded && RowPool::Helpers() + 1 < kThreads)
        state.SetLabel("the row pool has only " + std::to_string(RowPool::Helpers() + 1) + " threads here");

    using Clock = std::chrono::steady_clock;
    double ours = 0, theirs = 0;
    double oursBest = 1e300, theirsBest = 1e300;
    for (auto _ : state) {
        auto const a = Clock::now();
        if (threaded)
            IUTransformCovered(sourceRef, destinationRef, into.Bounds(), spans, m, filter);
        else
            IUTransformArea(sourceRef, destinationRef, into.Bounds(), m, filter, false, false, nullptr);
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

template <class P, ImageFilterType Filter, bool Threaded>
void BM_Warp(benchmark::State& state)
{
    Side<P>(state, Filter, Threaded);
}

template <class P, ImageFilterType Filter, bool Threaded>
void BM_WarpAVX2(benchmark::State& state)
{
    if (!warp::HasAVX2()) {
        state.SkipWithError("no AVX2 here");
        return;
    }
    warp::ForceVectorPath(warp::VectorPath::kAVX2);
    Side<P>(state, Filter, Threaded);
    warp::ForceVectorPath(warp::VectorPath::kAuto);
}

#define ORTH_WARP_BENCH(P, FILTER, THREADED, NAME)                                                                     \
    BENCHMARK(BM_Warp<P, FILTER, THREADED>)->Name(NAME)->Unit(benchmark::kMillisecond)->MinTime(2)
ORTH_WARP_BENCH(ImagePixel, kNearestFilter, false, "BM_Warp8_Nearest");
ORTH_WARP_BENCH(ImagePixel, kBilinearFilter, false, "BM_Warp8_Bilinear");
ORTH_WARP_BENCH(ImagePixel, kBicubicFilter, false, "BM_Warp8_Bicubic");
ORTH_WARP_BENCH(ImagePixel16, kNearestFilter, false, "BM_Warp16_Nearest");
ORTH_WARP_BENCH(ImagePixel16, kBilinearFilter, false, "BM_Warp16_Bilinear");
ORTH_WARP_BENCH(ImagePixel16, kBicubicFilter, false, "BM_Warp16_Bicubic");
ORTH_WARP_BENCH(ImagePixel, kNearestFilter, true, "BM_Warp8_Nearest_Threaded");
ORTH_WARP_BENCH(ImagePixel, kBilinearFilter, true, "BM_Warp8_Bilinear_Threaded");
ORTH_WARP_BENCH(ImagePixel, kBicubicFilter, true, "BM_Warp8_Bicubic_Threaded");
ORTH_WARP_BENCH(ImagePixel16, kNearestFilter, true, "BM_Warp16_Nearest_Threaded");
ORTH_WARP_BENCH(ImagePixel16, kBilinearFilter, true, "BM_Warp16_Bilinear_Threaded");
ORTH_WARP_BENCH(ImagePixel16, kBicubicFilter, true, "BM_Warp16_Bicubic_Threaded");
#undef ORTH_WARP_BENCH
#define ORTH_WARP_AVX2_BENCH(P, FILTER, THREADED, NAME)                                                                \
    BENCHMARK(BM_WarpAVX2<P, FILTER, THREADED>)->Name(NAME)->Unit(benchmark::kMillisecond)->MinTime(2)
ORTH_WARP_AVX2_BENCH(ImagePixel, kBicubicFilter, false, "BM_Warp8_Bicubic_AVX2");
ORTH_WARP_AVX2_BENCH(ImagePixel, kBicubicFilter, true, "BM_Warp8_Bicubic_Threaded_AVX2");
ORTH_WARP_AVX2_BENCH(ImagePixel16, kBilinearFilter, false, "BM_Warp16_Bilinear_AVX2");
ORTH_WARP_AVX2_BENCH(ImagePixel16, kBicubicFilter, false, "BM_Warp16_Bicubic_AVX2");
ORTH_WARP_AVX2_BENCH(ImagePixel16, kBicubicFilter, true, "BM_Warp16_Bicubic_Threaded_AVX2");
#undef ORTH_WARP_AVX2_BENCH

} // namespace
