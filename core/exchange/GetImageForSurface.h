#pragma once
// A plane's texture: the part of the working picture that the plane covers,
// rectified as if seen head-on.

#include <memory>

#include "core/images/ImageReference.h"
#include "core/images/PlatformProgress.h"
#include "core/model/Document.h"
#include "core/model/Surface.h"

namespace Tavolin {

// The largest texture side and pixel count; beyond them the resampling would
// ask for gigabytes for a strongly foreshortened plane.
inline constexpr int kMaxTextureSide = 16384;
inline constexpr long long kMaxTexturePixels = 8192LL * 8192LL;

// A new flat picture of the working picture's depth whose width and height
// are those of the plane's area rectified onto a head-on plane, resampled
// bicubically in perspective. progress (may be null) follows the resampling;
// scale has no effect. A texture over the limits throws export_error before
// anything is allocated.
std::unique_ptr<ImageReference<Image>> GetImageForSurface(Document& document, Surface& plane,
                                                          PlatformProgress* progress, float scale);

} // namespace Tavolin
