#pragma once
// The perspective warp: fills a rectangle of the destination with the source
// sampled, pixel by pixel, at the position a projective matrix gives, then
// settles each pixel's alpha by one of two rules.

#include <type_traits>
#include <utility>
#include <vector>

#include "core/images/Image.h"
#include "core/images/ImagePixel.h"
#include "core/images/ImageReference.h"
#include "core/images/PlatformProgress.h"
#include "core/images/TiledImage.h"
#include "core/model/Rect.h"
#include "core/model/TransformMatrix.h"

namespace Tavolin {

// The resampling filter. Other values sample nothing.
enum ImageFilterType : int {
    kNearestFilter = 0,
    kBilinearFilter = 1,
    kBicubicFilter = 2,
};

template <class Source, class Destination>
inline constexpr bool kIUTransformAreaMember =
    (std::is_same_v<Source, Image<ImagePixel>> && std::is_same_v<Destination, Image<ImagePixel>>)
    || (std::is_same_v<Source, TiledImage<ImagePixel>> && std::is_same_v<Destination, TiledImage<ImagePixel>>)
    || (std::is_same_v<Source, TiledImage<ImagePixel>> && std::is_same_v<Destination, Image<ImagePixel>>)
    || (std::is_same_v<Source, TiledImage<ImagePixel16>> && std::is_same_v<Destination, TiledImage<ImagePixel16>>)
    || (std::is_same_v<Source, TiledImage<ImagePixel>> && std::is_same_v<Destination, TiledImage<ImagePixel16>>)
    || (std::is_same_v<Source, TiledImage<ImagePixel16>> && std::is_same_v<Destination, TiledImage<ImagePixel>>)
    || (std::is_same_v<Source, TiledImage<ImagePixel>> && std::is_same_v<Destination, Image<ImagePixel16>>)
    || (std::is_same_v<Source, TiledImage<ImagePixel16>> && std::is_same_v<Destination, Image<ImagePixel>>)
    || (std::is_same_v<Source, TiledImage<ImagePixel16>> && std::is_same_v<Destination, Image<ImagePixel16>>);

// matrix maps destination pixel (x, y) to the source position
// ((m0 x + m1 y + m2) / D, (m3 x + m4 y + m5) / D), D = m6 x + m7 y + m8, the
// divide left out when m6 = m7 = 0 and m8 = 1. area is clipped to the
// destination. Each written pixel takes the sample, converted to the
// destination's depth; then, with multiplyAlpha, alpha = trunc(old / max * a);
// without it, a pixel whose position lies inside the source gets its old alpha
// back. With skipTransparent, pixels of alpha 0 are left untouched. Pixels of
// absent destination tiles are never written. Positions that are not finite or
// beyond the int range sample as outside the source. progress, when given, is
// reported only with the bicubic filter: 0, each whole percent, then 1.
template <class Source, class Destination>
requires kIUTransformAreaMember<Source, Destination>
void IUTransformArea(Source const& source, Destination& destination, Rect<int> const& area,
                     TransformMatrix const& matrix, ImageFilterType filter, bool skipTransparent, bool multiplyAlpha,
                     PlatformProgress* progress);

// Picks the member for the depths the references hold; an empty reference on
// either side does nothing.
void IUTransformArea(ImageReference<TiledImage> const& source, ImageReference<TiledImage>& destination,
                     Rect<int> const& area, TransformMatrix const& matrix, ImageFilterType filter, bool skipTransparent,
                     bool multiplyAlpha, PlatformProgress* progress);
void IUTransformArea(ImageReference<TiledImage> const& source, ImageReference<Image>& destination,
                     Rect<int> const& area, TransformMatrix const& matrix, ImageFilterType filter, bool skipTransparent,
                     bool multiplyAlpha, PlatformProgress* progress);

// The clone stamp's resampling of a dab: IUTransformArea with skipTransparent
// and neither multiplyAlpha nor progress, visiting of row area.y + r only the
// columns spans[r].first to spans[r].second (none when first > second). The
// positions still step from the area's left edge, so every visited pixel comes
// out exactly as in the walk over the whole area; where all pixels outside the
// spans have alpha 0 the two give the same image. An area reaching outside the
// destination, or spans not one per row, have the whole area walked. The
// rows are shared among the row pool's threads, which changes no pixel; the
// source and the destination must be distinct images.
void IUTransformCovered(ImageReference<TiledImage> const& source, ImageReference<TiledImage>& destination,
                        Rect<int> const& area, std::vector<std::pair<int, int>> const& spans,
                        TransformMatrix const& matrix, ImageFilterType filter);

// m0 = 1, m1 = 0, m3 = 0, m4 = 1, m6 = 0, m7 = 0, m8 = 1 exactly, and m2 and m5
// whole numbers that fit an int. NaN anywhere gives false.
bool IsIdentityOrWholePixelTranslate(TransformMatrix const& matrix);

} // namespace Tavolin
