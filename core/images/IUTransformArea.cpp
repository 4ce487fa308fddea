#include "core/images/IUTransformArea.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "core/images/ImageRuns.h"
#include "core/images/WarpSampling.h"

namespace Tavolin {

namespace {

// What the warp needs of one call, settled before the walk.
struct WarpSetup {
    Rect<int> area; // clipped
    double m[9];
    bool skipTransparent;
    bool multiplyAlpha;
    PlatformProgress* progress; // null unless reporting
    std::int64_t total;
    std::int64_t step;
};

// Reports at index per the whole-percent steps; keeps next.
class Reporter {
public:
    explicit Reporter(WarpSetup const& s) : mProgress(s.progress), mTotal(s.total), mStep(s.step), mNext(s.step) {}
    // The number of pixels that may be visited before the next report is due.
    std::int64_t Until(std::int64_t index) const
    {
        return mProgress ? std::max<std::int64_t>(mNext - index + 1, 1) : INT64_MAX;
    }
    void After(std::int64_t index)
    {
        if (mProgress && index >= mNext) {
            mProgress->SetProgress(static_cast<double>(mNext) * 100.0 / static_cast<double>(mTotal) / 100.0);
            mNext += mStep;
        }
    }

private:
    PlatformProgress* mProgress;
    std::int64_t mTotal;
    std::int64_t mStep;
    std::int64_t mNext;
};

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

// One stretch of n pixels of a row, X, Y and D advanced for each. pixels is
// null over an absent tile: nothing is written there.
template <int Filter, bool Affine, class R, class DP>
void WarpRun(R& reader, DP* pixels, int n, double& X, double& Y, double& D, WarpSetup const& s)
{
    using C = typename PixelTraits<DP>::Channel;
    constexpr double kMax = PixelTraits<DP>::kMax;
    double const m0 = s.m[0], m3 = s.m[3], m6 = s.m[6];
    int const width = reader.Size().x, height = reader.Size().y;
    for (int k = 0; k < n; ++k) {
        double const sx = Affine ? X : X / D;
        double const sy = Affine ? Y : Y / D;
        X += m0;
        Y += m3;
        if constexpr (!Affine)
            D += m6;
        if (!pixels)
            continue;
        DP& d = pixels[k];
        C const old = d.a;
        if (s.skipTransparent && old == 0)
            continue;
        typename R::Pixel sample;
        if (Sample<Filter>(reader, sx, sy, sample))
            d = ConvertPixel<DP>(sample);
        if (s.multiplyAlpha)
            d.a = static_cast<C>(static_cast<double>(old) / kMax * static_cast<double>(d.a));
        else if (warp::InsideSource(sx, sy, width, height))
            d.a = old;
    }
}

template <int Filter, bool Affine, class Source, class Destination>
void WarpArea(Source const& source, Destination& destination, WarpSetup const& s)
{
    using DP = typename Destination::PixelType;
    warp::Reader<Source> reader(source);
    Reporter reporter(s);
    Rect<int> const& c = s.area;
    std::int64_t index = 0;
    for (int y = c.y; y < c.y + c.height; ++y) {
        // Each row starts from the matrix, so rounding builds up along a row only.
        double X = s.m[0] * c.x + s.m[1] * y + s.m[2];
        double Y = s.m[3] * c.x + s.m[4] * y + s.m[5];
        double D = Affine ? 1.0 : s.m[6] * c.x + s.m[7] * y + s.m[8];
        for (int x = c.x; x < c.x + c.width;) {
            int n = 0;
            DP* run = runs::RowRun(destination, x, y, c.x + c.width - x, n);
            for (int k = 0; k < n;) {
                int const chunk = static_cast<int>(std::min<std::int64_t>(n - k, reporter.Until(index)));
                WarpRun<Filter, Affine>(reader, run ? run + k : nullptr, chunk, X, Y, D, s);
                index += chunk;
                k += chunk;
                reporter.After(index - 1);
            }
            x += n;
        }
    }
}

template <int Filter, class Source, class Destination>
void WarpByPath(Source const& source, Destination& destination, WarpSetup const& s, bool affine)
{
    if (affine)
        WarpArea<Filter, true>(source, destination, s);
    else
        WarpArea<Filter, false>(source, destination, s);
}

} // namespace

template <class Source, class Destination>
    requires kIUTransformAreaMember<Source, Destination>
void IUTransformArea(Source const& source, Destination& destination, Rect<int> const& area,
                     TransformMatrix const& matrix, ImageFilterType filter, bool skipTransparent, bool multiplyAlpha,
                     PlatformProgress* progress)
{
    WarpSetup s;
    s.area = ClipToSize(area, destination.Size());
    for (int i = 0; i < 9; ++i)
        s.m[i] = matrix.m[i];
    s.skipTransparent = skipTransparent;
    s.multiplyAlpha = multiplyAlpha;
    s.progress = filter == kBicubicFilter ? progress : nullptr;
    s.total = std::int64_t(s.area.width) * s.area.height;
    s.step = s.total / 100;
    if (s.progress)
        s.progress->SetProgress(0.0);
    {
        warp::SourceUse<Source> use(source);
        bool const affine = s.m[6] == 0 && s.m[7] == 0 && s.m[8] == 1;
        switch (filter) {
        case kNearestFilter:
            WarpByPath<kNearestFilter>(source, destination, s, affine);
            break;
        case kBilinearFilter:
            WarpByPath<kBilinearFilter>(source, destination, s, affine);
            break;
        case kBicubicFilter:
            WarpByPath<kBicubicFilter>(source, destination, s, affine);
            break;
        default:
            WarpByPath<-1>(source, destination, s, affine);
            break;
        }
    }
    if (s.progress)
        s.progress->SetProgress(1.0);
}

void IUTransformArea(ImageReference<TiledImage> const& source, ImageReference<TiledImage>& destination,
                     Rect<int> const& area, TransformMatrix const& matrix, ImageFilterType filter,
                     bool skipTransparent, bool multiplyAlpha, PlatformProgress* progress)
{
    if (auto* s8 = source.Get8()) {
        if (auto* d8 = destination.Get8())
            IUTransformArea(*s8, *d8, area, matrix, filter, skipTransparent, multiplyAlpha, progress);
        else if (auto* d16 = destination.Get16())
            IUTransformArea(*s8, *d16, area, matrix, filter, skipTransparent, multiplyAlpha, progress);
    } else if (auto* s16 = source.Get16()) {
        if (auto* d8 = destination.Get8())
            IUTransformArea(*s16, *d8, area, matrix, filter, skipTransparent, multiplyAlpha, progress);
        else if (auto* d16 = destination.Get16())
            IUTransformArea(*s16, *d16, area, matrix, filter, skipTransparent, multiplyAlpha, progress);
    }
}

void IUTransformArea(ImageReference<TiledImage> const& source, ImageReference<Image>& destination,
                     Rect<int> const& area, TransformMatrix const& matrix, ImageFilterType filter,
                     bool skipTransparent, bool multiplyAlpha, PlatformProgress* progress)
{
    if (auto* s8 = source.Get8()) {
        if (auto* d8 = destination.Get8())
            IUTransformArea(*s8, *d8, area, matrix, filter, skipTransparent, multiplyAlpha, progress);
        else if (auto* d16 = destination.Get16())
            IUTransformArea(*s8, *d16, area, matrix, filter, skipTransparent, multiplyAlpha, progress);
    } else if (auto* s16 = source.Get16()) {
        if (auto* d8 = destination.Get8())
            IUTransformArea(*s16, *d8, area, matrix, filter, skipTransparent, multiplyAlpha, progress);
        else if (auto* d16 = destination.Get16())
            IUTransformArea(*s16, *d16, area, matrix, filter, skipTransparent, multiplyAlpha, progress);
    }
}

bool IsIdentityOrWholePixelTranslate(TransformMatrix const& matrix)
{
    auto const& m = matrix.m;
    auto whole = [](double v) { return v >= INT_MIN && v <= INT_MAX && v == static_cast<double>(static_cast<int>(v)); };
    return m[0] == 1 && m[1] == 0 && m[3] == 0 && m[4] == 1 && m[6] == 0 && m[7] == 0 && m[8] == 1 && whole(m[2])
        && whole(m[5]);
}

#define TAVOLIN_IUTRANSFORMAREA(S, D)                                                                              \
    template void IUTransformArea<S, D>(S const&, D&, Rect<int> const&, TransformMatrix const&, ImageFilterType,  \
                                        bool, bool, PlatformProgress*);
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
