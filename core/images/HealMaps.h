#pragma once
// The machinery of the heal operations: the covered region's mask, channel
// maps copied outward from the region's border, and a coarse-to-fine masked
// box-blur relaxation that leaves a smooth surface through the border values.

#include "core/images/ImagePixel.h"
#include "core/images/PixelMap.h"
#include "core/images/PlatformProgress.h"
#include "core/images/TiledImage.h"
#include "core/model/Point.h"
#include "core/model/Rect.h"

namespace Tavolin {

// Shrinks area to the pixels where the target has a tile and the destination's
// alpha is not 0; left as it was when there is none.
template <class P>
void FindHealArea(TiledImage<P> const& destination, TiledImage<P> const& target, Rect<int>& area);

// The start radius for a mask: its erosion depth in passes, measured on a copy
// reduced by 2, 4, 8 or 16 for shorter sides above 100, 200, 400 and 800
// pixels, and scaled back by that factor.
int CalcHealRadius(PixelMap<unsigned char>& mask);

// Fills the maps outside the mask (all the mask's size; b and c may be null) from
// the nearest border pixel along rows and columns, then fills the ends of rows
// that no walk reached from the first pixel inward that has a value.
template <class M>
void ExtendMapsOutward(M** a, M** b, M** c, PixelMap<unsigned char>& mask);

// Relaxes the map inside the mask: masked box blurs from radius down, each
// level repeated until no sample moves by threshold or more, the first levels
// on a reduced copy when the shorter side exceeds 200; then one pass of radius
// 1 over the whole map. Values are truncated back into the map.
// coarseMask, when given, is the mask already reduced for the coarse level
// (mask.CreateScaledPixelMap(1 / CalcScaleFactor(size), null)): the maps of
// one heal share their mask and so its reduction.
template <class M>
void SmoothMapInMask(PixelMap<M>& map, PixelMap<unsigned char>& mask, int radius, double threshold,
                     PixelMap<unsigned char>* coarseMask = nullptr);

// 1 for a shorter side up to 200, 2 up to 400, 4 above.
double CalcScaleFactor(Point<int> const& size);

// The most box-blur passes one relaxation level runs; far beyond what any
// real region needs, so that no input can keep a level going for ever.
inline constexpr int kHealPassesPerLevel = 256;

namespace heal {

// The luma of n 8-bit pixels into luma (as RGBtoYUV gives it).
void LumaRun(ImagePixel const* pixels, unsigned char* luma, int n);
// Each 8-bit pixel whose mask byte is not 0 takes the luma Y + target - source
// (clamped to 0..255) with its own U and V (RGBtoYUV, YUVtoRGB); alpha and
// the other pixels are untouched.
void ShiftLumaRun(ImagePixel* pixels, unsigned char const* mask, unsigned char const* target,
                  unsigned char const* source, int n);

// The two forms of both heal strengths for T = TiledImage<ImagePixel>,
// TiledImage<ImagePixel16> or ImageReference<TiledImage> (which picks the
// depth, doing nothing for mixed depths or empty references).
template <class T>
void Area(T const& source, T& target, Rect<int> const& sourceArea, Rect<int> const& targetArea,
          PlatformProgress* progress, bool colour);
template <class T>
void ThreeImage(T const& source, T& target, T& destination, PlatformProgress* progress, bool colour);

// The two forms of both heal strengths on one depth.
template <class P>
void AreaForm(TiledImage<P> const& source, TiledImage<P> const& target, Rect<int> sourceArea, Rect<int> targetArea,
              PlatformProgress* progress, bool colour);
template <class P>
void ThreeImageForm(TiledImage<P> const& source, TiledImage<P> const& target, TiledImage<P>& destination,
                    PlatformProgress* progress, bool colour);

} // namespace heal

} // namespace Tavolin
