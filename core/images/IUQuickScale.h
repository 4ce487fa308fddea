#pragma once
// Fast nearest-pixel resampling: fills a rectangle of the destination from the
// source through the affine part of a destination-to-source matrix (m6..m8 are
// never read). It serves the live display and builds the proxies. It takes
// the warps' vector path (WarpPath.h); every path gives the same pixels.

#include "core/images/Image.h"
#include "core/images/ImagePixel.h"
#include "core/images/ImageReference.h"
#include "core/images/TiledImage.h"
#include "core/model/Rect.h"
#include "core/model/TransformMatrix.h"

namespace Tavolin {

// area is clipped to the destination. opaque gives every written pixel the
// full alpha (a matte becomes 255 throughout); translateFirst applies m2 and
// m5 before the linear part. Source positions outside the source read its
// default or edge pixels (TiledImage::Get); pixels landing in absent tiles of
// the destination are dropped.
void IUQuickScale(TiledImage<ImagePixel> const& source, TiledImage<ImagePixel>& destination, Rect<int> const& area,
                  TransformMatrix const& matrix, bool opaque, bool translateFirst);
void IUQuickScale(TiledImage<ImagePixel> const& source, Image<ImagePixel>& destination, Rect<int> const& area,
                  TransformMatrix const& matrix, bool opaque, bool translateFirst);
void IUQuickScale(TiledImage<ImagePixel16> const& source, TiledImage<ImagePixel>& destination, Rect<int> const& area,
                  TransformMatrix const& matrix, bool opaque, bool translateFirst);
void IUQuickScale(TiledImage<MattePixel> const& source, TiledImage<MattePixel>& destination, Rect<int> const& area,
                  TransformMatrix const& matrix, bool opaque, bool translateFirst);
void IUQuickScale(TiledImage<ImagePixel> const& source, TiledImage<ImagePixel16>& destination, Rect<int> const& area,
                  TransformMatrix const& matrix, bool opaque, bool translateFirst);
void IUQuickScale(TiledImage<ImagePixel16> const& source, TiledImage<ImagePixel16>& destination, Rect<int> const& area,
                  TransformMatrix const& matrix, bool opaque, bool translateFirst);

// Picks the member for the two depths; an empty reference on either side does nothing.
void IUQuickScale(ImageReference<TiledImage> const& source, ImageReference<TiledImage>& destination,
                  Rect<int> const& area, TransformMatrix const& matrix, bool opaque, bool translateFirst);

} // namespace Tavolin
