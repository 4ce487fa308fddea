#pragma once
// Takes out of a brush dab every pixel that the stroke so far already covers
// at least as much as the dab does.

#include "core/images/ImagePixel.h"
#include "core/images/ImageReference.h"
#include "core/images/TiledImage.h"
#include "core/model/Rect.h"

namespace Tavolin {

// Where the stroke's alpha is at least the dab's, the dab's alpha becomes 0;
// colours are never touched. Areas are clipped as a pair.
template <class P>
void IUClearIfAlreadySet(TiledImage<P>& dab, TiledImage<P> const& stroke, Rect<int> const& dabArea,
                         Rect<int> const& strokeArea);

// Both 8-bit or both 16-bit; mixed depths and empty references do nothing.
void IUClearIfAlreadySet(ImageReference<TiledImage>& dab, ImageReference<TiledImage> const& stroke,
                         Rect<int> const& dabArea, Rect<int> const& strokeArea);

} // namespace Tavolin
