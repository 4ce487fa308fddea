#include "core/images/IUClearIfAlreadySet.h"

#include "core/images/ImageRuns.h"

namespace Tavolin {

template <class P>
void IUClearIfAlreadySet(TiledImage<P>& dab, TiledImage<P> const& stroke, Rect<int> const& dabArea,
                         Rect<int> const& strokeArea)
{
    runs::ForEachClippedPair(dab, dabArea, stroke, strokeArea, [](P* d, P const* s, int n) {
        if (!d)
            return;
        s = s ? s : runs::DefaultRun<P>();
        for (int i = 0; i < n; ++i)
            if (s[i].a >= d[i].a)
                d[i].a = 0;
    });
}

void IUClearIfAlreadySet(ImageReference<TiledImage>& dab, ImageReference<TiledImage> const& stroke,
                         Rect<int> const& dabArea, Rect<int> const& strokeArea)
{
    if (auto* d8 = dab.Get8()) {
        if (auto* s8 = stroke.Get8())
            IUClearIfAlreadySet(*d8, *s8, dabArea, strokeArea);
    } else if (auto* d16 = dab.Get16()) {
        if (auto* s16 = stroke.Get16())
            IUClearIfAlreadySet(*d16, *s16, dabArea, strokeArea);
    }
}

template void IUClearIfAlreadySet<ImagePixel>(TiledImage<ImagePixel>&, TiledImage<ImagePixel> const&,
                                              Rect<int> const&, Rect<int> const&);
template void IUClearIfAlreadySet<ImagePixel16>(TiledImage<ImagePixel16>&, TiledImage<ImagePixel16> const&,
                                                Rect<int> const&, Rect<int> const&);

} // namespace Tavolin
