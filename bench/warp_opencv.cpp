// The perspective warp side by side with OpenCV's warpPerspective on the same
// 3840 x 2160 four-channel picture and matrix: ours from a tiled source into a
// tiled destination (and, for 8 bits, from a flat picture into a flat one:
// the _Flat runs), OpenCV's between plain matrices. Each filter and depth
// runs twice: one thread each (IUTransformArea), and eight each
// (IUTransformCovered over every row, which shares them among the row pool's
// threads, against OpenCV with cv::setNumThreads(8)). Each iteration times
// both, so that the two see the same machine; the counters give each one's
// megapixels per second and ours over OpenCV's, over all the iterations
// (ratio) and between each one's fastest (best_ratio), which a machine shared
// with others disturbs less. Ours takes the walk chosen for the processor, or
// the one ORTH_WARP_WALK names (sse2, avx2, avx2-128, avx512); the label says
// which ran. The _AVX2 runs force the AVX2 one, for a processor with AVX-512.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "core/images/IUTransformArea.h"
#include "core/images/Image.h"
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

std::unique_ptr<ImageReference<TiledImage>> Reference(std::unique_ptr<TiledImage<ImagePixel>> image)
{
    return std::make_unique<ImageReference<TiledImage>>(std::move(image), nullptr);
}
std::unique_ptr<ImageReference<TiledImage>> Reference(std::unique_ptr<TiledImage<ImagePixel16>> image)
{
    return std::make_unique<ImageReference<TiledImage>>(nullptr, std::move(image));
}

// Threads on each side for the threaded runs.
constexpr int kThreads = 8;

// The walk ORTH_WARP_WALK names, or the automatic one.
warp::VectorPath NamedWalk()
{
    static warp::VectorPath const walk = [] {
        warp::VectorPath path = warp::VectorPath::kAuto;
        char const* name = std::getenv("ORTH_WARP_WALK");
        if (name && *name && !warp::ParsePath(name, path))
            std::fprintf(stderr,
                         "ORTH_WARP_WALK: no walk '%s' (sse2, avx2, avx2-128, avx512); the automatic one runs\n", name);
        return path;
    }();
    return walk;
}

// The source and destination of a run, as ours reads and writes them, filled
// from the picture; to is OpenCV's copy of it.
template <class P>
struct TiledPictures {
    using Source = TiledImage<P>;
    static std::unique_ptr<Source> Make() { return std::make_unique<Source>(Point<int>(kWidth, kHeight), true); }
};
template <class P>
struct FlatPictures {
    using Source = Image<P>;
    static std::unique_ptr<Source> Make() { return std::make_unique<Source>(Point<int>(kWidth, kHeight), true); }
};

template <class P, class Pictures>
void Side(benchmark::State& state, ImageFilterType filter, bool threaded, warp::VectorPath walk)
{
    cv::setNumThreads(threaded ? kThreads : 1);
    constexpr int kType = std::is_same_v<P, ImagePixel> ? CV_8UC4 : CV_16UC4;
    constexpr bool kFlat = std::is_same_v<typename Pictures::Source, Image<P>>;
    using C = typename PixelTraits<P>::Channel;
    auto source = Pictures::Make();
    auto destination = Pictures::Make();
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
    auto& into = *destination;
    std::unique_ptr<ImageReference<TiledImage>> sourceRef, destinationRef;
    if constexpr (!kFlat) {
        sourceRef = Reference(std::move(source));
        destinationRef = Reference(std::move(destination));
    }
    std::vector<std::pair<int, int>> const spans(kHeight, {0, kWidth - 1});
    TransformMatrix const m = PerspectiveMatrix();
    cv::Mat const matrix =
        (cv::Mat_<double>(3, 3) << m.m[0], m.m[1], m.m[2], m.m[3], m.m[4], m.m[5], m.m[6], m.m[7], m.m[8]);
    int const flags = OpenCVFilter(filter) | cv::WARP_INVERSE_MAP;
    warp::ForceVectorPath(walk);
    std::string label = std::string("walk ") + warp::PathName(warp::CurrentPath());
    if (threaded && RowPool::Helpers() + 1 < kThreads)
        label += ", the row pool has only " + std::to_string(RowPool::Helpers() + 1) + " threads here";
    state.SetLabel(label);

    using Clock = std::chrono::steady_clock;
    double ours = 0, theirs = 0;
    double oursBest = 1e300, theirsBest = 1e300;
    for (auto _ : state) {
        auto const a = Clock::now();
        if constexpr (kFlat)
            IUTransformArea(*source, into, into.Bounds(), m, filter, false, false, nullptr);
        else if (threaded)
            IUTransformCovered(*sourceRef, *destinationRef, into.Bounds(), spans, m, filter);
        else
            IUTransformArea(*sourceRef, *destinationRef, into.Bounds(), m, filter, false, false, nullptr);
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
    warp::ForceVectorPath(warp::VectorPath::kAuto);
    double const pixels = double(kWidth) * kHeight * double(state.iterations()) * 1e-6;
    state.counters["ours_Mpix/s"] = ours > 0 ? pixels / ours : 0;
    state.counters["opencv_Mpix/s"] = theirs > 0 ? pixels / theirs : 0;
    state.counters["ratio"] = ours > 0 ? theirs / ours : 0;
    state.counters["best_ratio"] = oursBest > 0 && oursBest < 1e300 ? theirsBest / oursBest : 0;
}

template <class P, ImageFilterType Filter, bool Threaded>
void BM_Warp(benchmark::State& state)
{
    Side<P, TiledPictures<P>>(state, Filter, Threaded, NamedWalk());
}

template <ImageFilterType Filter>
void BM_WarpFlat(benchmark::State& state)
{
    Side<ImagePixel, FlatPictures<ImagePixel>>(state, Filter, false, NamedWalk());
}

template <class P, ImageFilterType Filter, bool Threaded>
void BM_WarpAVX2(benchmark::State& state)
{
    if (!warp::HasAVX2()) {
        state.SkipWithError("no AVX2 here");
        return;
    }
    Side<P, TiledPictures<P>>(state, Filter, Threaded, warp::VectorPath::kAVX2);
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
#define ORTH_WARP_FLAT_BENCH(FILTER, NAME)                                                                             \
    BENCHMARK(BM_WarpFlat<FILTER>)->Name(NAME)->Unit(benchmark::kMillisecond)->MinTime(2)
ORTH_WARP_FLAT_BENCH(kNearestFilter, "BM_Warp8_Nearest_Flat");
ORTH_WARP_FLAT_BENCH(kBilinearFilter, "BM_Warp8_Bilinear_Flat");
ORTH_WARP_FLAT_BENCH(kBicubicFilter, "BM_Warp8_Bicubic_Flat");
#undef ORTH_WARP_FLAT_BENCH
#define ORTH_WARP_AVX2_BENCH(P, FILTER, THREADED, NAME)                                                                \
    BENCHMARK(BM_WarpAVX2<P, FILTER, THREADED>)->Name(NAME)->Unit(benchmark::kMillisecond)->MinTime(2)
ORTH_WARP_AVX2_BENCH(ImagePixel, kBicubicFilter, false, "BM_Warp8_Bicubic_AVX2");
ORTH_WARP_AVX2_BENCH(ImagePixel, kBicubicFilter, true, "BM_Warp8_Bicubic_Threaded_AVX2");
ORTH_WARP_AVX2_BENCH(ImagePixel16, kBilinearFilter, false, "BM_Warp16_Bilinear_AVX2");
ORTH_WARP_AVX2_BENCH(ImagePixel16, kBicubicFilter, false, "BM_Warp16_Bicubic_AVX2");
ORTH_WARP_AVX2_BENCH(ImagePixel16, kBicubicFilter, true, "BM_Warp16_Bicubic_Threaded_AVX2");
#undef ORTH_WARP_AVX2_BENCH

} // namespace
