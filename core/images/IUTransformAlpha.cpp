#include "core/images/IUTransformAlpha.h"

#include "core/images/ImageRuns.h"
#include "core/images/WarpSampling.h"

namespace Tavolin {

namespace {

enum class AlphaRule { kAffine, kNearest, kMaximum };

template <AlphaRule Rule, class Source, class Destination>
void WarpAlpha(Source const& source, Destination& destination, Rect<int> const& c, TransformMatrix const& matrix)
{
    using SP = typename Source::PixelType;
    using DP = typename Destination::PixelType;
    auto const& m = matrix.m;
    warp::Reader<Source> reader(source);
    for (int y = c.y; y < c.y + c.height; ++y) {
        double X = m[0] * c.x + m[1] * y + m[2];
        double Y = m[3] * c.x + m[4] * y + m[5];
        double D = Rule == AlphaRule::kAffine ? 1.0 : m[6] * c.x + m[7] * y + m[8];
        for (int x = c.x; x < c.x + c.width;) {
            int n = 0;
            DP* run = runs::RowRun(destination, x, y, c.x + c.width - x, n);
            for (int k = 0; k < n; ++k) {
                double const sx = Rule == AlphaRule::kAffine ? X : X / D;
                double const sy = Rule == AlphaRule::kAffine ? Y : Y / D;
                X += m[0];
                Y += m[3];
                if constexpr (Rule != AlphaRule::kAffine)
                    D += m[6];
                if (!run)
                    continue;
                std::uint32_t v;
                if constexpr (Rule == AlphaRule::kNearest)
                    v = PixelTraits<SP>::Alpha(warp::Nearest(reader, sx, sy));
                else
                    v = warp::BilinearAlpha(reader, sx, sy);
                if constexpr (std::is_same_v<DP, ImagePixel16>)
                    v = Widen8To16(v);
                DP& d = run[k];
                if (Rule != AlphaRule::kMaximum || v > PixelTraits<DP>::Alpha(d))
                    PixelTraits<DP>::SetAlpha(d, v);
            }
            x += n;
        }
    }
}

} // namespace

template <class Source, class Destination>
    requires kIUTransformAlphaMember<Source, Destination>
void IUTransformAlpha(Source const& source, Destination& destination, Rect<int> const& area,
                      TransformMatrix const& matrix, ImageFilterType filter)
{
    warp::SourceUse<Source> use(source);
    Rect<int> const c = ClipToSize(area, destination.Size());
    auto const& m = matrix.m;
    if (m[6] == 0 && m[7] == 0 && m[8] == 1)
        WarpAlpha<AlphaRule::kAffine>(source, destination, c, matrix);
    else if (filter == kNearestFilter)
        WarpAlpha<AlphaRule::kNearest>(source, destination, c, matrix);
    else
        WarpAlpha<AlphaRule::kMaximum>(source, destination, c, matrix);
}

void IUTransformAlpha(TiledImage<MattePixel> const& source, ImageReference<TiledImage>& destination,
                      Rect<int> const& area, TransformMatrix const& matrix, ImageFilterType filter)
{
    if (auto* d8 = destination.Get8())
        IUTransformAlpha(source, *d8, area, matrix, filter);
    else if (auto* d16 = destination.Get16())
        IUTransformAlpha(source, *d16, area, matrix, filter);
}

#define TAVOLIN_IUTRANSFORMALPHA(S, D)                                                                             \
    template void IUTransformAlpha<S, D>(S const&, D&, Rect<int> const&, TransformMatrix const&, ImageFilterType);
TAVOLIN_IUTRANSFORMALPHA(TiledImage<ImagePixel>, TiledImage<ImagePixel>)
TAVOLIN_IUTRANSFORMALPHA(TiledImage<MattePixel>, TiledImage<ImagePixel>)
TAVOLIN_IUTRANSFORMALPHA(TiledImage<MattePixel>, TiledImage<MattePixel>)
TAVOLIN_IUTRANSFORMALPHA(TiledImage<MattePixel>, TiledImage<ImagePixel16>)
#undef TAVOLIN_IUTRANSFORMALPHA

} // namespace Tavolin
