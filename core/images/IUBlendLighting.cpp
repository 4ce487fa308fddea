/*
 * Both forms hand over to the shared heal code, with the colour flag off so that the luma alone is
 * corrected.
 */
#include "core/images/IUBlendLighting.h"

#include "core/images/HealMaps.h"

namespace Tavolin {

template <class T>
void IUBlendLighting(T const& source, T& target, Rect<int> const& sourceArea, Rect<int> const& targetArea,
                     PlatformProgress* progress)
{
    heal::Area(source, target, sourceArea, targetArea, progress, false);
}

template <class T>
void IUBlendLighting(T const& source, T& target, T& destination, PlatformProgress* progress)
{
    heal::ThreeImage(source, target, destination, progress, false);
}

// One line covers both forms for a type. The bodies are visible only in this file, so a type not
// listed below would compile at the caller but not link.
#define TAVOLIN_IUBLENDLIGHTING(T)                                                                                     \
    template void IUBlendLighting<T>(T const&, T&, Rect<int> const&, Rect<int> const&, PlatformProgress*);             \
    template void IUBlendLighting<T>(T const&, T&, T&, PlatformProgress*);
TAVOLIN_IUBLENDLIGHTING(TiledImage<ImagePixel>)
TAVOLIN_IUBLENDLIGHTING(TiledImage<ImagePixel16>)
TAVOLIN_IUBLENDLIGHTING(ImageReference<TiledImage>)
#undef TAVOLIN_IUBLENDLIGHTING

} // namespace Tavolin
