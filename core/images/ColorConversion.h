#pragma once
// Integer luma/chroma conversions on which the heal modes are built, and the
// luma scaling that derives lighter or darker grid colours.

#include <cstdint>

#include "core/images/ImagePixel.h"

namespace Tavolin {

// A leading channel the conversions leave alone, then Y, U, V. U and V carry an
// offset of 127 (8 bits) or 16384 (16 bits).
template <class C>
struct YUVColorSpace {
    C a = 0;
    C y = 0;
    C u = 0;
    C v = 0;
    friend bool operator==(YUVColorSpace const&, YUVColorSpace const&) = default;
};

// Alpha of the pixel and the leading channel of the target are untouched.
void RGBtoYUV(ImagePixel const& pixel, YUVColorSpace<std::uint8_t>& yuv);
void RGBtoYUV(ImagePixel16 const& pixel, YUVColorSpace<std::uint16_t>& yuv);
// Sets R, G, B, clamped to the channel range; alpha is untouched.
void YUVtoRGB(YUVColorSpace<std::uint8_t> const& yuv, ImagePixel& pixel);
void YUVtoRGB(YUVColorSpace<std::uint16_t> const& yuv, ImagePixel16& pixel);

// The colour with its luma multiplied by factor (the luma never drops to 0).
RGBColor AdjustColor(RGBColor const& colour, double factor);

} // namespace Tavolin
