/*
 * Multiplies a matte into an image's alpha channel in place. The overload for references picks the
 * depth; the template walks both areas as paired runs and reports whether the matte was full
 * anywhere.
 */
#include "core/images/IUBlendAlpha.h"

#include "core/images/ImageRuns.h"

namespace Tavolin {

template <class P>
bool IUBlendAlpha(TiledImage<P>& image, TiledImage<MattePixel> const& matte, Rect<int> const& imageArea,
                  Rect<int> const& matteArea)
{
    using C = typename PixelTraits<P>::Channel;
    bool full = false;
    runs::ForEachClippedPair(image, imageArea, matte, matteArea, [&full](P* p, MattePixel const* m, int n) {
        if (!m) { // an absent matte tile reads as 0
            if (p)
                for (int i = 0; i < n; ++i)
                    p[i].a = 0;
            return;
        }
        for (int i = 0; i < n; ++i) {
            MattePixel const v = m[i];
            if (v == 255) {
                // Noted even where the image has no tile (p null), since the result speaks of the
                // matte and not of pixels changed.
                full = true;
            } else if (p) {
                // The product is truncated, so alpha never rises: 200 under matte 128 gives
                // 100.39, stored as 100.
                p[i].a = v == 0 ? C(0) : C(p[i].a * (v / 255.0));
            }
        }
    });
    return full;
}

bool IUBlendAlpha(ImageReference<TiledImage>& image, TiledImage<MattePixel> const& matte, Rect<int> const& imageArea,
                  Rect<int> const& matteArea)
{
    if (auto* i8 = image.Get8())
        return IUBlendAlpha(*i8, matte, imageArea, matteArea);
    if (auto* i16 = image.Get16())
        return IUBlendAlpha(*i16, matte, imageArea, matteArea);
    return false;
}

template bool IUBlendAlpha<ImagePixel>(TiledImage<ImagePixel>&, TiledImage<MattePixel> const&, Rect<int> const&,
                                       Rect<int> const&);
template bool IUBlendAlpha<ImagePixel16>(TiledImage<ImagePixel16>&, TiledImage<MattePixel> const&, Rect<int> const&,
                                         Rect<int> const&);

} // namespace Tavolin
