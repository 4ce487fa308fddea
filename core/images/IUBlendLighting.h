#pragma once
// Heal: shifts brought pixels by a smooth correction so that at the edge of
// the covered region they take on their surroundings' values while keeping
// their own detail; this strength corrects the luma only, leaving each pixel's chroma.

#include "core/images/ImagePixel.h"
#include "core/images/ImageReference.h"
#include "core/images/PlatformProgress.h"
#include "core/images/TiledImage.h"
#include "core/model/Rect.h"

namespace Tavolin {

// T is TiledImage<ImagePixel>, TiledImage<ImagePixel16> or
// ImageReference<TiledImage> (both of one depth, else nothing happens).

// Area form: the source pixels inside sourceArea (masked by their alpha) are
// corrected in place toward the target pixels of the corresponding
// targetArea; the areas are clipped as a pair and the target is only read.
template <class T>
void IUBlendLighting(T const& source, T& target, Rect<int> const& sourceArea, Rect<int> const& targetArea,
                     PlatformProgress* progress);

// Three-image form, the images sharing coordinates: where the target has a
// tile and the destination's alpha is set, the source is corrected in place
// and the destination's colour becomes the corrected source over the target
// by that alpha; the destination's alpha and the target are unchanged.
template <class T>
void IUBlendLighting(T const& source, T& target, T& destination, PlatformProgress* progress);

} // namespace Tavolin
