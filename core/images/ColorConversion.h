#pragma once
// Integer luma/chroma conversions on which the heal modes are built, and the
// luma scaling that derives lighter or darker grid colours.

#include <algorithm>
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

namespace yuvsteps {

// The three steps shared by both depths; divisions truncate toward zero.
struct YUV {
    int y, u, v;
};

inline YUV ToYUV(int r, int g, int b, int offset, int max)
{
    int y = (299 * r + 587 * g + 114 * b) / 1000;
    int u = (b - y) * 495 / 1000 + offset;
    int v = std::clamp((r - y) * 877 / 1000 + offset, 0, max);
    return {y, u, v};
}

struct RGB {
    int r, g, b;
};

inline RGB ToRGB(int y, int u, int v, int offset, int max)
{
    int du = u - offset;
    int dv = v - offset;
    return {std::clamp((1140 * dv + 1000 * y) / 1000, 0, max),
            std::clamp((1000 * y - 395 * du - 580 * dv) / 1000, 0, max),
            std::clamp((2032 * du + 1000 * y) / 1000, 0, max)};
}

// 16-bit sums reach about 2032 * 32768 * 2: still inside int.
constexpr int kOffset8 = 127;
constexpr int kOffset16 = 16384;

} // namespace yuvsteps

// Alpha of the pixel and the leading channel of the target are untouched.
// Inline: the heal converts every pixel it corrects.
inline void RGBtoYUV(ImagePixel const& p, YUVColorSpace<std::uint8_t>& yuv)
{
    yuvsteps::YUV c = yuvsteps::ToYUV(p.r, p.g, p.b, yuvsteps::kOffset8, 255);
    yuv.y = static_cast<std::uint8_t>(c.y);
    yuv.u = static_cast<std::uint8_t>(c.u);
    yuv.v = static_cast<std::uint8_t>(c.v);
}

inline void RGBtoYUV(ImagePixel16 const& p, YUVColorSpace<std::uint16_t>& yuv)
{
    yuvsteps::YUV c = yuvsteps::ToYUV(p.r, p.g, p.b, yuvsteps::kOffset16, 32768);
    yuv.y = static_cast<std::uint16_t>(c.y);
    yuv.u = static_cast<std::uint16_t>(c.u);
    yuv.v = static_cast<std::uint16_t>(c.v);
}

// Sets R, G, B, clamped to the channel range; alpha is untouched.
inline void YUVtoRGB(YUVColorSpace<std::uint8_t> const& yuv, ImagePixel& p)
{
    yuvsteps::RGB c = yuvsteps::ToRGB(yuv.y, yuv.u, yuv.v, yuvsteps::kOffset8, 255);
    p.r = static_cast<std::uint8_t>(c.r);
    p.g = static_cast<std::uint8_t>(c.g);
    p.b = static_cast<std::uint8_t>(c.b);
}

inline void YUVtoRGB(YUVColorSpace<std::uint16_t> const& yuv, ImagePixel16& p)
{
    yuvsteps::RGB c = yuvsteps::ToRGB(yuv.y, yuv.u, yuv.v, yuvsteps::kOffset16, 32768);
    p.r = static_cast<std::uint16_t>(c.r);
    p.g = static_cast<std::uint16_t>(c.g);
    p.b = static_cast<std::uint16_t>(c.b);
}

// The colour with its luma multiplied by factor (the luma never drops to 0).
RGBColor AdjustColor(RGBColor const& colour, double factor);

} // namespace Tavolin
