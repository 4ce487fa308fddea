/*
 * Both forms hand over to the shared heal code, with the flag that selects the colour strength.
 */
#include "core/images/IUBlendColor.h"

#include "core/images/HealMaps.h"

namespace Tavolin {

template <class T>
void IUBlendColor(T const& source, T& target, Rect<int> const& sourceArea, Rect<int> const& targetArea,
                  PlatformProgress* progress)
{
    // The last argument is the only thing that sets this call apart from the one IUBlendLighting
    // makes; changes to the heal itself belong in heal::Area.
    heal::Area(source, target, sourceArea, targetArea, progress, true);
}

template <class T>
void IUBlendColor(T const& source, T& target, T& destination, PlatformProgress* progress)
{
    heal::ThreeImage(source, target, destination, progress, true);
}

#define TAVOLIN_IUBLENDCOLOR(T)                                                                                        \
    template void IUBlendColor<T>(T const&, T&, Rect<int> const&, Rect<int> const&, PlatformProgress*);                \
    template void IUBlendColor<T>(T const&, T&, T&, PlatformProgress*);
TAVOLIN_IUBLENDCOLOR(TiledImage<ImagePixel>)
TAVOLIN_IUBLENDCOLOR(TiledImage<ImagePixel16>)
TAVOLIN_IUBLENDCOLOR(ImageReference<TiledImage>)
#undef TAVOLIN_IUBLENDCOLOR

} // namespace Tavolin
