#pragma once
// The coverage half of the perspective warp: a matte, or an image's alpha,
// warped into the alpha of a destination rectangle; colours are never touched.

#include <type_traits>

#include "core/images/IUTransformArea.h"
#include "core/images/ImagePixel.h"
#include "core/images/ImageReference.h"
#include "core/images/TiledImage.h"
#include "core/model/Rect.h"
#include "core/model/TransformMatrix.h"

namespace Tavolin {

template <class Source, class Destination>
inline constexpr bool kIUTransformAlphaMember =
    (std::is_same_v<Source, TiledImage<ImagePixel>> && std::is_same_v<Destination, TiledImage<ImagePixel>>)
    || (std::is_same_v<Source, TiledImage<MattePixel>> && std::is_same_v<Destination, TiledImage<ImagePixel>>)
    || (std::is_same_v<Source, TiledImage<MattePixel>> && std::is_same_v<Destination, TiledImage<MattePixel>>)
    || (std::is_same_v<Source, TiledImage<MattePixel>> && std::is_same_v<Destination, TiledImage<ImagePixel16>>);

// Matrix and area as for IUTransformArea. An affine matrix samples bilinearly
// whatever the filter and replaces the destination value; a projective one
// with the nearest filter replaces it with the rounded-position read; with any
// other filter it keeps the larger of the old value and the bilinear sample.
// 16-bit destinations receive the value widened. Absent destination tiles are
// never written. The rows of a large area may be shared among the row pool's
// threads, which changes no value.
template <class Source, class Destination>
requires kIUTransformAlphaMember<Source, Destination>
void IUTransformAlpha(Source const& source, Destination& destination, Rect<int> const& area,
                      TransformMatrix const& matrix, ImageFilterType filter);

// The member for the depth the reference holds; an empty reference does nothing.
void IUTransformAlpha(TiledImage<MattePixel> const& source, ImageReference<TiledImage>& destination,
                      Rect<int> const& area, TransformMatrix const& matrix, ImageFilterType filter);

} // namespace Tavolin
