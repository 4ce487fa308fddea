/*
 * Compares a dab with the stroke pixel by pixel and clears the dab's alpha where it would add no
 * coverage. The overload for references picks the depth, and the template walks the clipped areas
 * as paired runs. At 8 bits, SSE2 handles groups of four and the plain loop finishes the run; both
 * must follow the same rule.
 */
#include "core/images/IUClearIfAlreadySet.h"

#include <type_traits>

#include "core/images/ImageRuns.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tavolin {

template <class P>
void IUClearIfAlreadySet(TiledImage<P>& dab, TiledImage<P> const& stroke, Rect<int> const& dabArea,
                         Rect<int> const& strokeArea)
{
    runs::ForEachClippedPair(dab, dabArea, stroke, strokeArea, [](P* d, P const* s, int n) {
        if (!d)
            return;
        // An absent stroke tile still has to be compared, so the default pixels stand in for it.
        s = s ? s : runs::DefaultRun<P>();
        int i = 0;
#if defined(__SSE2__)
        // The vector path relies on alpha being the top byte of a 32-bit pixel, which holds for
        // the 8-bit type only.
        if constexpr (std::is_same_v<P, ImagePixel>) {
            // Four at a time: the dab's alpha goes where it does not exceed
            // the stroke's (saturating difference 0); colours stay.
            __m128i const alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
            for (; i + 4 <= n; i += 4) {
                __m128i* const dp = reinterpret_cast<__m128i*>(d + i);
                __m128i const dv = _mm_loadu_si128(dp);
                __m128i const sv = _mm_loadu_si128(reinterpret_cast<__m128i const*>(s + i));
                // Dab 100 against stroke 120 saturates to 0, so the lane becomes all ones and the
                // alpha is cleared; dab 120 against stroke 100 leaves 20 and is kept. Equal alphas
                // also give 0, matching the >= below.
                __m128i const covered =
                    _mm_cmpeq_epi32(_mm_and_si128(_mm_subs_epu8(dv, sv), alpha), _mm_setzero_si128());
                _mm_storeu_si128(dp, _mm_andnot_si128(_mm_and_si128(covered, alpha), dv));
            }
        }
#endif
        // Takes the up to three pixels left over, or the whole run at 16 bits or without SSE2.
        for (; i < n; ++i)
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

template void IUClearIfAlreadySet<ImagePixel>(TiledImage<ImagePixel>&, TiledImage<ImagePixel> const&, Rect<int> const&,
                                              Rect<int> const&);
template void IUClearIfAlreadySet<ImagePixel16>(TiledImage<ImagePixel16>&, TiledImage<ImagePixel16> const&,
                                                Rect<int> const&, Rect<int> const&);

} // namespace Tavolin
