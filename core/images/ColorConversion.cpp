#include "core/images/ColorConversion.h"

#include <algorithm>

namespace Tavolin {

namespace {

// The three steps shared by both depths; divisions truncate toward zero.
struct YUV {
    int y, u, v;
};

YUV ToYUV(int r, int g, int b, int offset, int max)
{
    int y = (299 * r + 587 * g + 114 * b) / 1000;
    int u = (b - y) * 495 / 1000 + offset;
    int v = std::clamp((r - y) * 877 / 1000 + offset, 0, max);
    return {y, u, v};
}

struct RGB {
    int r, g, b;
};

RGB ToRGB(int y, int u, int v, int offset, int max)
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

} // namespace

void RGBtoYUV(ImagePixel const& p, YUVColorSpace<std::uint8_t>& yuv)
{
    YUV c = ToYUV(p.r, p.g, p.b, kOffset8, 255);
    yuv.y = static_cast<std::uint8_t>(c.y);
    yuv.u = static_cast<std::uint8_t>(c.u);
    yuv.v = static_cast<std::uint8_t>(c.v);
}

void RGBtoYUV(ImagePixel16 const& p, YUVColorSpace<std::uint16_t>& yuv)
{
    YUV c = ToYUV(p.r, p.g, p.b, kOffset16, 32768);
    yuv.y = static_cast<std::uint16_t>(c.y);
    yuv.u = static_cast<std::uint16_t>(c.u);
    yuv.v = static_cast<std::uint16_t>(c.v);
}

void YUVtoRGB(YUVColorSpace<std::uint8_t> const& yuv, ImagePixel& p)
{
    RGB c = ToRGB(yuv.y, yuv.u, yuv.v, kOffset8, 255);
    p.r = static_cast<std::uint8_t>(c.r);
    p.g = static_cast<std::uint8_t>(c.g);
    p.b = static_cast<std::uint8_t>(c.b);
}

void YUVtoRGB(YUVColorSpace<std::uint16_t> const& yuv, ImagePixel16& p)
{
    RGB c = ToRGB(yuv.y, yuv.u, yuv.v, kOffset16, 32768);
    p.r = static_cast<std::uint16_t>(c.r);
    p.g = static_cast<std::uint16_t>(c.g);
    p.b = static_cast<std::uint16_t>(c.b);
}

RGBColor AdjustColor(RGBColor const& colour, double factor)
{
    YUV c = ToYUV(colour.r, colour.g, colour.b, kOffset8, 255);
    double scaled = c.y * factor;
    // Compared as a double first, so that huge or NaN factors convert safely.
    int y = scaled > 255.0 ? 255 : scaled >= 1.0 ? static_cast<int>(scaled) : 1;
    // U is stored in a byte (unclamped, but always within 16..238).
    RGB out = ToRGB(y, static_cast<std::uint8_t>(c.u), c.v, kOffset8, 255);
    return RGBColor{colour.flag, static_cast<std::uint8_t>(out.r), static_cast<std::uint8_t>(out.g),
                    static_cast<std::uint8_t>(out.b)};
}

} // namespace Tavolin
