/*
 * Resamples a source picture into a rectangle of a destination through a 3 x 3 matrix. The public
 * functions settle one call into a WarpSetup, Warp picks the walk for the current vector path, and
 * the walks come from one .inl compiled in several namespaces for different instruction sets. The
 * shared pieces above them step a position along a row by adding matrix entries, sample the source
 * there and settle alpha. Reporter turns pixel indexes into progress, and column spans narrow the
 * visit for the covered variant.
 */
#include "core/images/IUTransformArea.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/images/ImageRuns.h"
#include "core/images/RowPool.h"
#include "core/images/WarpKernels.h"
#include "core/images/WarpPath.h"
#include "core/images/WarpSampling.h"

namespace Tavolin {

namespace {

// What the warp needs of one call, settled before the walk.
struct WarpSetup {
    Rect<int> area; // clipped
    // Row by row: 0 to 2 give X, 3 to 5 give Y and 6 to 8 the divisor D.
    double m[9];
    bool skipTransparent;
    bool multiplyAlpha;
    PlatformProgress* progress; // null unless reporting
    bool share; // the rows may go to the row pool
    std::int64_t total;
    // Pixels per reported percent; 0 when the clipped area has fewer than 100 pixels.
    std::int64_t step;
};

// Reports at index per the whole-percent steps; keeps next.
class Reporter {
public:
    explicit Reporter(WarpSetup const& s) : progress_(s.progress), total_(s.total), step_(s.step), next_(s.step) {}
    // The number of pixels that may be visited before the next report is due.
    std::int64_t Until(std::int64_t index) const
    {
        // The pixel at next_ itself counts, hence the + 1: with next_ 10 and index 0 a run may
        // take 11 pixels, 0 to 10. The floor of 1 keeps the answer positive, and without progress
        // there is no practical limit.
        return progress_ ? std::max<std::int64_t>(next_ - index + 1, 1) : INT64_MAX;
    }
    void After(std::int64_t index)
    {
        // One call moves next_ by a single step, so runs must stay within Until or reports fall
        // behind. With total 1000 and step 10, index 10 reports 10 * 100 / 1000 / 100 = 0.01 and
        // next_ becomes 20.
        if (progress_ && index >= next_) {
            progress_->SetProgress(static_cast<double>(next_) * 100.0 / static_cast<double>(total_) / 100.0);
            next_ += step_;
        }
    }

private:
    PlatformProgress* progress_;
    std::int64_t total_;
    std::int64_t step_;
    std::int64_t next_;
};

// The filter is a template argument, so no choice is made per pixel. False means out was not
// written and must not be read.
template <int Filter, class R>
inline bool Sample(R& reader, double sx, double sy, typename R::Pixel& out)
{
    if constexpr (Filter == kNearestFilter)
        out = warp::Nearest(reader, sx, sy);
    else if constexpr (Filter == kBilinearFilter)
        out = warp::Bilinear(reader, sx, sy);
    else if constexpr (Filter == kBicubicFilter)
        out = warp::Bicubic(reader, sx, sy);
    else
        return false;
    return true;
}

// Steps b to f for one destination pixel whose source position is (sx, sy).
template <int Filter, class R, class DP>
inline void WarpPixel(R& reader, DP& d, double sx, double sy, WarpSetup const& s)
{
    using C = typename PixelTraits<DP>::Channel;
    constexpr double kMax = PixelTraits<DP>::kMax;
    // Read before the sample overwrites d, since the skip test and both alpha rules need the
    // earlier value.
    C const old = d.a;
    if (s.skipTransparent && old == 0)
        return;
    typename R::Pixel sample;
    if (Sample<Filter>(reader, sx, sy, sample))
        d = ConvertPixel<DP>(sample);
    // With a maximum of 255, old 128 and sampled alpha 200 give 100.39, cut to 100. In the other
    // branch a position outside the source keeps the alpha that came with the sample.
    if (s.multiplyAlpha)
        d.a = static_cast<C>(static_cast<double>(old) / kMax * static_cast<double>(d.a));
    else if (warp::InsideSource(sx, sy, reader.Size().x, reader.Size().y))
        d.a = old;
}

// One stretch of n pixels of a row, X, Y and D advanced for each. pixels is
// null over an absent tile: nothing is written there.
template <int Filter, bool Affine, class R, class DP>
void WarpRun(R& reader, DP* pixels, int n, double& X, double& Y, double& D, WarpSetup const& s)
{
    double const m0 = s.m[0], m3 = s.m[3], m6 = s.m[6];
    for (int k = 0; k < n; ++k) {
        // The position is taken before the step, so X, Y and D enter at the run's first pixel and
        // leave at the pixel after it, ready for the next run.
        double const sx = Affine ? X : X / D;
        double const sy = Affine ? Y : Y / D;
        X += m0;
        Y += m3;
        if constexpr (!Affine)
            D += m6;
        if (pixels)
            WarpPixel<Filter>(reader, pixels[k], sx, sy, s);
    }
}

// Over an absent destination tile only the position moves on.
template <bool Affine>
void SkipRun(int n, double& X, double& Y, double& D, WarpSetup const& s)
{
    // Added one step at a time, as in WarpRun: a single n * m0 could round differently and shift
    // every sample after the gap.
    for (int k = 0; k < n; ++k) {
        X += s.m[0];
        Y += s.m[3];
        if constexpr (!Affine)
            D += s.m[6];
    }
}

// The columns of each row of the area to visit, [first, last], first > last
// for none; null for every column.
using ColumnSpans = std::vector<std::pair<int, int>>;

namespace sse2 {
#include "core/images/WarpWalks.inl"
} // namespace sse2

#if TAVOLIN_WARP_DISPATCH
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma,bmi2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma,bmi2")
#endif
// The macro holds while the .inl is read, and the namespace keeps this copy's functions apart from
// the same names built for other targets.
#define TAVOLIN_WARP_AVX2 1
namespace avx2 {
#include "core/images/WarpWalks.inl"
} // namespace avx2
#define TAVOLIN_WARP_HALVES 1
namespace halves {
#include "core/images/WarpWalks.inl"
} // namespace halves
#undef TAVOLIN_WARP_HALVES
#undef TAVOLIN_WARP_AVX2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw,avx512dq,avx512vl,avx2,fma,bmi2"))),              \
                             apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512dq,avx512vl,avx2,fma,bmi2")
// GCC 12's AVX-512 intrinsics start some results from an undefined register,
// which it then takes for a variable read uninitialised.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// Defined again because the previous block ended by undefining it; here the .inl sees both macros.
#define TAVOLIN_WARP_AVX2 1
#define TAVOLIN_WARP_AVX512 1
namespace avx512 {
#include "core/images/WarpWalks.inl"
} // namespace avx512
#undef TAVOLIN_WARP_AVX512
#undef TAVOLIN_WARP_AVX2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC diagnostic pop
#pragma GCC pop_options
#endif
#endif

template <class Source, class Destination>
void Warp(Source const& source, Destination& destination, WarpSetup const& s, ImageFilterType filter,
          ColumnSpans const* spans)
{
#if TAVOLIN_WARP_DISPATCH
    // The path is chosen at run time, so a build that holds the AVX-512 walk can still take
    // another. Values without a case leave the switch for the sse2 call below.
    switch (warp::CurrentPath()) {
    case warp::VectorPath::kAVX512:
        avx512::WarpOn(source, destination, s, filter, spans);
        return;
    case warp::VectorPath::kAVX2:
        avx2::WarpOn(source, destination, s, filter, spans);
        return;
    case warp::VectorPath::kAVX2Halves:
        halves::WarpOn(source, destination, s, filter, spans);
        return;
    default:
        break;
    }
#endif
    sse2::WarpOn(source, destination, s, filter, spans);
}

WarpSetup Setup(Rect<int> const& area, Point<int> size, TransformMatrix const& matrix, bool skipTransparent,
                bool multiplyAlpha, PlatformProgress* progress)
{
    WarpSetup s;
    // Clipped first, because total and step count the clipped pixels.
    s.area = ClipToSize(area, size);
    for (int i = 0; i < 9; ++i)
        s.m[i] = matrix.m[i];
    s.skipTransparent = skipTransparent;
    s.multiplyAlpha = multiplyAlpha;
    s.progress = progress;
    s.share = false;
    // Widened before multiplying: 50000 x 50000 is 2.5 billion, past the int range.
    s.total = std::int64_t(s.area.width) * s.area.height;
    s.step = s.total / 100;
    return s;
}

} // namespace

template <class Source, class Destination>
requires kIUTransformAreaMember<Source, Destination>
void IUTransformArea(Source const& source, Destination& destination, Rect<int> const& area,
                     TransformMatrix const& matrix, ImageFilterType filter, bool skipTransparent, bool multiplyAlpha,
                     PlatformProgress* progress)
{
    // Dropping progress here for the other filters silences the Reporter as well as the two calls
    // below.
    WarpSetup const s = Setup(area, destination.Size(), matrix, skipTransparent, multiplyAlpha,
                              filter == kBicubicFilter ? progress : nullptr);
    if (s.progress)
        s.progress->SetProgress(0.0);
    Warp(source, destination, s, filter, nullptr);
    // Sent even when the clipped area is empty, so a bicubic caller sees both ends.
    if (s.progress)
        s.progress->SetProgress(1.0);
}

void IUTransformArea(ImageReference<TiledImage> const& source, ImageReference<TiledImage>& destination,
                     Rect<int> const& area, TransformMatrix const& matrix, ImageFilterType filter, bool skipTransparent,
                     bool multiplyAlpha, PlatformProgress* progress)
{
    // Inside the lambda s and d are concrete images, so the call resolves to the template and not
    // back to this overload.
    runs::WithPictures(source, destination, [&](auto const& s, auto& d) {
        IUTransformArea(s, d, area, matrix, filter, skipTransparent, multiplyAlpha, progress);
    });
}

void IUTransformArea(ImageReference<TiledImage> const& source, ImageReference<Image>& destination,
                     Rect<int> const& area, TransformMatrix const& matrix, ImageFilterType filter, bool skipTransparent,
                     bool multiplyAlpha, PlatformProgress* progress)
{
    runs::WithPictures(source, destination, [&](auto const& s, auto& d) {
        IUTransformArea(s, d, area, matrix, filter, skipTransparent, multiplyAlpha, progress);
    });
}

void IUTransformCovered(ImageReference<TiledImage> const& source, ImageReference<TiledImage>& destination,
                        Rect<int> const& area, std::vector<std::pair<int, int>> const& spans,
                        TransformMatrix const& matrix, ImageFilterType filter)
{
    runs::WithPictures(source, destination, [&](auto const& from, auto& to) {
        WarpSetup s = Setup(area, to.Size(), matrix, true, false, nullptr);
        s.share = true;
        // Spans are counted from the top of the unclipped area. With area.y = -3 clipped to 0,
        // spans[0] would still describe row -3 and each row would get the wrong columns, so any
        // clipping drops the spans.
        bool const fits = s.area == area && spans.size() == static_cast<std::size_t>(area.height);
        Warp(from, to, s, filter, fits ? &spans : nullptr);
    });
}

bool IsIdentityOrWholePixelTranslate(TransformMatrix const& matrix)
{
    auto const& m = matrix.m;
    // The range test must come before the cast, since converting a double outside the int range is
    // undefined; NaN fails it too. 3.0 passes, while 3.5 becomes 3 and differs.
    auto whole = [](double v) { return v >= INT_MIN && v <= INT_MAX && v == static_cast<double>(static_cast<int>(v)); };
    // Exact comparison without tolerance: 1.0000001 on the diagonal fails, while minus zero passes
    // as zero.
    return m[0] == 1 && m[1] == 0 && m[3] == 0 && m[4] == 1 && m[6] == 0 && m[7] == 0 && m[8] == 1 && whole(m[2])
        && whole(m[5]);
}

#define TAVOLIN_IUTRANSFORMAREA(S, D)                                                                                  \
    template void IUTransformArea<S, D>(S const&, D&, Rect<int> const&, TransformMatrix const&, ImageFilterType, bool, \
                                        bool, PlatformProgress*);
// The template body is visible just in this file, so a pair added to kIUTransformAreaMember needs
// its line here too, or callers fail to link.
TAVOLIN_IUTRANSFORMAREA(Image<ImagePixel>, Image<ImagePixel>)
TAVOLIN_IUTRANSFORMAREA(TiledImage<ImagePixel>, TiledImage<ImagePixel>)
TAVOLIN_IUTRANSFORMAREA(TiledImage<ImagePixel>, Image<ImagePixel>)
TAVOLIN_IUTRANSFORMAREA(TiledImage<ImagePixel16>, TiledImage<ImagePixel16>)
TAVOLIN_IUTRANSFORMAREA(TiledImage<ImagePixel>, TiledImage<ImagePixel16>)
TAVOLIN_IUTRANSFORMAREA(TiledImage<ImagePixel16>, TiledImage<ImagePixel>)
TAVOLIN_IUTRANSFORMAREA(TiledImage<ImagePixel>, Image<ImagePixel16>)
TAVOLIN_IUTRANSFORMAREA(TiledImage<ImagePixel16>, Image<ImagePixel>)
TAVOLIN_IUTRANSFORMAREA(TiledImage<ImagePixel16>, Image<ImagePixel16>)
#undef TAVOLIN_IUTRANSFORMAREA

} // namespace Tavolin
