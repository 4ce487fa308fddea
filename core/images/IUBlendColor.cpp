#include "core/images/IUBlendColor.h"

#include "core/images/HealMaps.h"

namespace Tavolin {

template <class T>
void IUBlendColor(T const& source, T& target, Rect<int> const& sourceArea, Rect<int> const& targetArea,
                  PlatformProgress* progress)
{
    if constexpr (std::is_same_v<T, ImageReference<TiledImage>>) {
        if (auto* s8 = source.Get8()) {
            if (auto* t8 = target.Get8())
                heal::AreaForm(*s8, *t8, sourceArea, targetArea, progress, true);
        } else if (auto* s16 = source.Get16()) {
            if (auto* t16 = target.Get16())
                heal::AreaForm(*s16, *t16, sourceArea, targetArea, progress, true);
        }
    } else {
        heal::AreaForm(source, target, sourceArea, targetArea, progress, true);
    }
}

template <class T>
void IUBlendColor(T const& source, T& target, T& destination, PlatformProgress* progress)
{
    if constexpr (std::is_same_v<T, ImageReference<TiledImage>>) {
        if (auto* s8 = source.Get8()) {
            auto* t8 = target.Get8();
            auto* d8 = destination.Get8();
            if (t8 && d8)
                heal::ThreeImageForm(*s8, *t8, *d8, progress, true);
        } else if (auto* s16 = source.Get16()) {
            auto* t16 = target.Get16();
            auto* d16 = destination.Get16();
            if (t16 && d16)
                heal::ThreeImageForm(*s16, *t16, *d16, progress, true);
        }
    } else {
        heal::ThreeImageForm(source, target, destination, progress, true);
    }
}

template void IUBlendColor<TiledImage<ImagePixel>>(TiledImage<ImagePixel> const&, TiledImage<ImagePixel>&,
                                                   Rect<int> const&, Rect<int> const&, PlatformProgress*);
template void IUBlendColor<TiledImage<ImagePixel16>>(TiledImage<ImagePixel16> const&, TiledImage<ImagePixel16>&,
                                                     Rect<int> const&, Rect<int> const&, PlatformProgress*);
template void IUBlendColor<ImageReference<TiledImage>>(ImageReference<TiledImage> const&,
                                                       ImageReference<TiledImage>&, Rect<int> const&,
                                                       Rect<int> const&, PlatformProgress*);
template void IUBlendColor<TiledImage<ImagePixel>>(TiledImage<ImagePixel> const&, TiledImage<ImagePixel>&,
                                                   TiledImage<ImagePixel>&, PlatformProgress*);
template void IUBlendColor<TiledImage<ImagePixel16>>(TiledImage<ImagePixel16> const&, TiledImage<ImagePixel16>&,
                                                     TiledImage<ImagePixel16>&, PlatformProgress*);
template void IUBlendColor<ImageReference<TiledImage>>(ImageReference<TiledImage> const&,
                                                       ImageReference<TiledImage>&, ImageReference<TiledImage>&,
                                                       PlatformProgress*);

} // namespace Tavolin
