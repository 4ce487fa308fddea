#pragma once
// Sampling at fractional positions, shared by flat and tiled images: bilinear
// in fixed point with 8 fraction bits (colour and matte), bicubic in double
// precision (colour). Pixel (i, j) sits at the position (i, j). Pixels are read
// through At, so the image class needs Size() and At(int, int).

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/images/ImagePixel.h"

namespace Tavolin {

namespace sampling {

// The fixed-point position of a coordinate, or false when it lies outside
// 0 .. extent (truncation toward zero: -1/256 < v < 0 still counts as 0).
inline bool FixedPosition(double v, int extent, std::int64_t& fixed)
{
    double scaled = v * 256.0;
    if (!(scaled > -1.0 && scaled < static_cast<double>(extent) * 256.0))
        return false;
    fixed = static_cast<std::int64_t>(scaled);
    return true;
}

struct Bilinear {
    int ix, iy, ix1, iy1;
    std::uint32_t w00, w10, w01, w11;
};

inline bool SetupBilinear(double x, double y, int width, int height, Bilinear& s)
{
    std::int64_t fx = 0, fy = 0;
    if (!FixedPosition(x, width, fx) || !FixedPosition(y, height, fy))
        return false;
    s.ix = static_cast<int>(fx >> 8);
    s.iy = static_cast<int>(fy >> 8);
    s.ix1 = std::min(s.ix + 1, width - 1);
    s.iy1 = std::min(s.iy + 1, height - 1);
    auto ax = static_cast<std::uint32_t>(fx & 255);
    auto ay = static_cast<std::uint32_t>(fy & 255);
    s.w00 = (256 - ax) * (256 - ay);
    s.w10 = ax * (256 - ay);
    s.w01 = (256 - ax) * ay;
    s.w11 = ax * ay;
    return true;
}

inline std::uint32_t Blend(Bilinear const& s, std::uint32_t c00, std::uint32_t c10, std::uint32_t c01,
                           std::uint32_t c11)
{
    return (c00 * s.w00 + c10 * s.w10 + c01 * s.w01 + c11 * s.w11) >> 16;
}

// Cubic convolution weights with a = -0.5.
inline void CubicWeights(double t, double w[4])
{
    double t2 = t * t, t3 = t2 * t;
    w[0] = -0.5 * t3 + t2 - 0.5 * t;
    w[1] = 1.5 * t3 - 2.5 * t2 + 1;
    w[2] = -1.5 * t3 + 2 * t2 + 0.5 * t;
    w[3] = 0.5 * t3 - 0.5 * t2;
}

// One channel of the bicubic sample of a 4 x 4 window (row by row): the sums
// channel * wx[i] * wy[j], clamped to 0 .. max and truncated. A channel that
// is level over the window is that level: the weights sum to 1 only up to
// rounding, and about a third of all positions would otherwise truncate a
// flat area's c to c - 1.
template <class T, class Channel>
Channel CubicChannel(T const window[16], Channel T::*channel, double const wx[4], double const wy[4], double max)
{
    Channel const first = window[0].*channel;
    bool level = true;
    for (int k = 1; k < 16; ++k)
        level &= window[k].*channel == first;
    if (level)
        return first;
    double sum = 0;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            sum += window[4 * j + i].*channel * wx[i] * wy[j];
    return static_cast<Channel>(std::clamp(sum, 0.0, max));
}

// The bicubic sample of a 4 x 4 window whose fractions are tx and ty.
template <class T>
T CubicSample(T const window[16], double tx, double ty)
{
    double wx[4], wy[4];
    CubicWeights(tx, wx);
    CubicWeights(ty, wy);
    double const max = PixelTraits<T>::kMax;
    T out;
    out.b = CubicChannel(window, &T::b, wx, wy, max);
    out.g = CubicChannel(window, &T::g, wx, wy, max);
    out.r = CubicChannel(window, &T::r, wx, wy, max);
    out.a = CubicChannel(window, &T::a, wx, wy, max);
    return out;
}

} // namespace sampling

// Outside the image: the pixel type's default value.
template <class ImageT, class T>
T BilinearGet(ImageT const& image, double x, double y)
{
    using Channel = typename PixelTraits<T>::Channel;
    sampling::Bilinear s;
    if (!sampling::SetupBilinear(x, y, image.Size().x, image.Size().y, s))
        return PixelTraits<T>::Default();
    T const p00 = *image.At(s.ix, s.iy);
    T const p10 = *image.At(s.ix1, s.iy);
    T const p01 = *image.At(s.ix, s.iy1);
    T const p11 = *image.At(s.ix1, s.iy1);
    T out;
    out.b = static_cast<Channel>(sampling::Blend(s, p00.b, p10.b, p01.b, p11.b));
    out.g = static_cast<Channel>(sampling::Blend(s, p00.g, p10.g, p01.g, p11.g));
    out.r = static_cast<Channel>(sampling::Blend(s, p00.r, p10.r, p01.r, p11.r));
    out.a = static_cast<Channel>(sampling::Blend(s, p00.a, p10.a, p01.a, p11.a));
    return out;
}

template <class ImageT>
MattePixel BilinearGetMatte(ImageT const& image, double x, double y)
{
    sampling::Bilinear s;
    if (!sampling::SetupBilinear(x, y, image.Size().x, image.Size().y, s))
        return 0;
    return static_cast<MattePixel>(sampling::Blend(s, *image.At(s.ix, s.iy), *image.At(s.ix1, s.iy),
                                                   *image.At(s.ix, s.iy1), *image.At(s.ix1, s.iy1)));
}

// Bicubic only where the whole 4 x 4 window lies inside; elsewhere bilinear.
template <class ImageT, class T>
T BicubicGet(ImageT const& image, double x, double y)
{
    int const width = image.Size().x;
    int const height = image.Size().y;
    // ix > 0 and ix + 2 < width with ix = trunc(x), written so that NaN and
    // huge values fall back without converting them.
    if (!(x >= 1.0 && x < width - 2.0 && y >= 1.0 && y < height - 2.0))
        return BilinearGet<ImageT, T>(image, x, y);
    int const ix = static_cast<int>(x);
    int const iy = static_cast<int>(y);
    T window[16];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            window[4 * j + i] = *image.At(ix - 1 + i, iy - 1 + j);
    return sampling::CubicSample(window, x - ix, y - iy);
}

} // namespace Tavolin
