/*
 * Recolours the covered pixels of a rectangle, skipping runs that come back null; the reference
 * form only picks the depth and hands over to the template.
 */
#include "core/images/IUColorArea.h"

#include "core/images/ImageRuns.h"

namespace Tavolin {

template <class P>
void IUColorArea(ImagePixel const& colour, TiledImage<P>& image, Rect<int> const& area)
{
    // Converted once for the whole area, so the loop merely assigns channels of the image's own
    // depth.
    P const c = ConvertPixel<P>(colour);
    runs::ForEachRun(image, ClipToSize(area, image.Size()), [&c](int, int, P* p, int n) {
        if (p)
            for (int i = 0; i < n; ++i)
                if (p[i].a != 0) {
                    // Alpha is left out on purpose: it carries the coverage that must survive.
                    p[i].b = c.b;
                    p[i].g = c.g;
                    p[i].r = c.r;
                }
    });
}

void IUColorArea(ImagePixel const& colour, ImageReference<TiledImage>& image, Rect<int> const& area)
{
    if (auto* i8 = image.Get8())
        IUColorArea(colour, *i8, area);
    else if (auto* i16 = image.Get16())
        IUColorArea(colour, *i16, area);
}

template void IUColorArea<ImagePixel>(ImagePixel const&, TiledImage<ImagePixel>&, Rect<int> const&);
template void IUColorArea<ImagePixel16>(ImagePixel const&, TiledImage<ImagePixel16>&, Rect<int> const&);

} // namespace Tavolin
