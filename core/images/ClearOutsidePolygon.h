#pragma once
// Clears the coverage of every pixel of a rectangle that lies outside a
// polygon, row by row with a scanline rule.

#include <list>
#include <type_traits>

#include "core/images/ImagePixel.h"
#include "core/images/ImageReference.h"
#include "core/images/TiledImage.h"
#include "core/model/Point.h"
#include "core/model/Rect.h"

namespace Tavolin {

template <class ImageT>
inline constexpr bool kClearOutsidePolygonMember =
    std::is_same_v<
        ImageT,
        TiledImage<
            MattePixel>> || std::is_same_v<ImageT, TiledImage<ImagePixel>> || std::is_same_v<ImageT, TiledImage<ImagePixel16>>;

// Vertices lying exactly on a row are first nudged by 1e-6 away from the
// area's middle row. On each row the columns from one column left of a
// crossing pair's first crossing to its second keep their alpha; the rest of
// the row within the area gets alpha 0. A row without crossings is cleared.
template <class ImageT>
requires kClearOutsidePolygonMember<ImageT>
void ClearOutsidePolygon(ImageT& image, Rect<int> const& area, std::list<Point<double>> polygon);

// Either depth; an empty reference does nothing.
void ClearOutsidePolygon(ImageReference<TiledImage>& image, Rect<int> const& area, std::list<Point<double>> polygon);

} // namespace Tavolin
