#pragma once
// Debugging hooks between the steps of the heal operations; they do nothing.

#include "core/images/Image.h"
#include "core/images/ImagePixel.h"
#include "core/images/PixelMap.h"
#include "core/images/TiledImage.h"

namespace Tavolin {

template <class T>
inline void pixelMapDumper(PixelMap<T> const&, char const* /*label*/)
{}

template <class ImageT>
inline void matteDumper(ImageT const&, char const* /*label*/)
{}

} // namespace Tavolin
