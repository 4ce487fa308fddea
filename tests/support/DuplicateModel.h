#pragma once
// What a floating duplicate on one plane should leave in an 8-bit image,
// worked out pixel by pixel from the plane's own mapping rather than through
// the duplicate code: every pixel is taken back onto the plane, turned back by
// the flips and the rotation about the destination location, and found in the
// source rectangle; a covered pixel takes the source sampled there (nearest,
// or cubic convolution with a = -0.5, truncated) with full alpha, any other
// pixel keeps the image under it. The feather is 0 and the opacity 100, so
// the coverage matte is full everywhere.
//
// Pixels whose outcome hangs on the last bits of the arithmetic (a coverage
// edge, a nearest read half-way, a cubic sum at a whole number) are marked
// fragile and left out of the comparison.
#include "core/images/ImagePixel.h"
#include "core/images/TiledImage.h"
#include "core/model/Point.h"
#include "core/model/Rect.h"
#include "core/model/Rounding.h"
#include "core/model/Surface.h"
#include "core/model/TransformMatrix.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace support {

struct Placement {
    Tavolin::Surface* plane = nullptr;
    // The source rectangle on the plane (plane units).
    Tavolin::Rect<double> area;
    // The destination's centre on the same plane.
    Tavolin::Point<double> location;
    double rotation = 0; // degrees
    bool hFlip = false;
    bool vFlip = false;
};

enum class Sampling { kNearest, kCubic };

struct ExpectedImage {
    int size = 0;
    std::vector<Tavolin::ImagePixel> pixels;
    std::vector<bool> fragile;
    int covered = 0;

    // FNV-1a over the firm pixels of an image of this size.
    std::uint64_t Checksum(std::vector<Tavolin::ImagePixel> const& image) const
    {
        std::uint64_t h = 1469598103934665603ull;
        auto const add = [&h](std::uint64_t v) {
            h ^= v;
            h *= 1099511628211ull;
        };
        for (std::size_t i = 0; i < image.size(); ++i) {
            if (fragile[i]) {
                continue;
            }
            add(i);
            add((std::uint64_t(image[i].b) << 24) | (std::uint64_t(image[i].g) << 16) | (image[i].r << 8) | image[i].a);
        }
        return h;
    }
    int FragileCount() const { return static_cast<int>(std::count(fragile.begin(), fragile.end(), true)); }
};

inline std::vector<Tavolin::ImagePixel> ReadPixels(Tavolin::TiledImage<Tavolin::ImagePixel> const& image)
{
    std::vector<Tavolin::ImagePixel> out;
    Tavolin::Point<int> const size = image.Size();
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            out.push_back(image.Get(x, y));
        }
    }
    return out;
}

namespace detail {

constexpr double kEdge = 1e-6;

inline bool NearWhole(double v)
{
    return std::fabs(v - std::round(v)) < kEdge;
}

inline void CubicWeights(double t, double w[4])
{
    w[0] = -0.5 * t * t * t + t * t - 0.5 * t;
    w[1] = 1.5 * t * t * t - 2.5 * t * t + 1;
    w[2] = -1.5 * t * t * t + 2 * t * t + 0.5 * t;
    w[3] = 0.5 * t * t * t - 0.5 * t * t;
}

inline Tavolin::Point<double> Map(Tavolin::TransformMatrix const& m, Tavolin::Point<double> const& p)
{
    double const d = m.m[6] * p.x + m.m[7] * p.y + m.m[8];
    return Tavolin::Point<double>((m.m[0] * p.x + m.m[1] * p.y + m.m[2]) / d,
                                  (m.m[3] * p.x + m.m[4] * p.y + m.m[5]) / d);
}

// p rotated by the angle (degrees) about the origin.
inline Tavolin::Point<double> Turned(Tavolin::Point<double> const& p, double degrees)
{
    double const a = degrees * 3.141592653589793 / 180;
    return Tavolin::Point<double>(p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a));
}

} // namespace detail

// under: the image the duplicate is laid on; source: the image it is read
// from; both size x size, row by row.
inline ExpectedImage ExpectDuplicate(std::vector<Tavolin::ImagePixel> const& under,
                                     std::vector<Tavolin::ImagePixel> const& source, int size, Placement const& placed,
                                     Sampling sampling)
{
    using namespace Tavolin;
    using detail::kEdge;
    ExpectedImage e;
    e.size = size;
    e.pixels = under;
    e.fragile.assign(under.size(), false);

    TransformMatrix const toData = placed.plane->SurfaceToDataXForm(nullptr);
    TransformMatrix const toPlane = CreateInverseMatrix(toData);
    Point<double> const half(placed.area.width / 2, placed.area.height / 2);
    Point<double> const sourceCentre(placed.area.x + half.x, placed.area.y + half.y);
    Point<double> const L = placed.location;
    double const fx = placed.hFlip ? -1 : 1;
    double const fy = placed.vFlip ? -1 : 1;

    // The pixels visited: the destination quad's bounds, each value rounded.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (Point<double> const corner : {Point<double>(-half.x, -half.y), Point<double>(half.x, -half.y),
                                       Point<double>(-half.x, half.y), Point<double>(half.x, half.y)}) {
        Point<double> const turned = detail::Turned(corner, placed.rotation);
        Point<double> const d = detail::Map(toData, Point<double>(L.x + fx * turned.x, L.y + fy * turned.y));
        x0 = std::min(x0, d.x);
        y0 = std::min(y0, d.y);
        x1 = std::max(x1, d.x);
        y1 = std::max(y1, d.y);
    }
    int const rx = RoundToInt(x0);
    int const ry = RoundToInt(y0);
    int const rw = RoundToInt(x1 - x0);
    int const rh = RoundToInt(y1 - y0);

    // The matte: the source rectangle at pixel size, its longer side L.
    double sx0 = 1e300, sy0 = 1e300, sx1 = -1e300, sy1 = -1e300;
    for (Point<double> const corner : {Point<double>(-half.x, -half.y), Point<double>(half.x, -half.y),
                                       Point<double>(-half.x, half.y), Point<double>(half.x, half.y)}) {
        Point<double> const d = detail::Map(toData, sourceCentre + corner);
        sx0 = std::min(sx0, d.x);
        sy0 = std::min(sy0, d.y);
        sx1 = std::max(sx1, d.x);
        sy1 = std::max(sy1, d.y);
    }
    int const side = std::max(static_cast<int>(static_cast<float>(RoundToInt(sx1 - sx0))),
                              static_cast<int>(static_cast<float>(RoundToInt(sy1 - sy0))));
    double const aw = placed.area.width;
    double const ah = placed.area.height;
    int mw = aw > ah ? side : static_cast<int>(side / ah * aw);
    int mh = aw > ah ? static_cast<int>(side / aw * ah) : side;
    mw = std::min(mw, size);
    mh = std::min(mh, size);

    auto const at = [&](int x, int y) { return source[static_cast<std::size_t>(y) * size + x]; };
    for (int y = std::max(ry, 0); y < std::min(ry + rh, size); ++y) {
        for (int x = std::max(rx, 0); x < std::min(rx + rw, size); ++x) {
            std::size_t const index = static_cast<std::size_t>(y) * size + x;
            Point<double> const p0 = detail::Map(toPlane, Point<double>(x, y));
            Point<double> const back =
                detail::Turned(Point<double>(fx * (p0.x - L.x), fy * (p0.y - L.y)), -placed.rotation);
            double const u = (back.x + half.x) / aw * mw;
            double const v = (back.y + half.y) / ah * mh;
            double const lo = sampling == Sampling::kNearest ? -0.5 : -1.0 / 256;
            double const hiU = sampling == Sampling::kNearest ? mw - 0.5 : mw;
            double const hiV = sampling == Sampling::kNearest ? mh - 0.5 : mh;
            if (std::fabs(u - lo) < kEdge || std::fabs(u - hiU) < kEdge || std::fabs(v - lo) < kEdge
                || std::fabs(v - hiV) < kEdge) {
                e.fragile[index] = true;
                continue;
            }
            if (!(u > lo && u < hiU && v > lo && v < hiV)) {
                continue;
            }
            ++e.covered;
            Point<double> const q = detail::Map(toData, sourceCentre + back);
            ImagePixel out;
            if (sampling == Sampling::kNearest) {
                if (std::fabs(q.x - std::floor(q.x) - 0.5) < kEdge || std::fabs(q.y - std::floor(q.y) - 0.5) < kEdge) {
                    e.fragile[index] = true;
                    continue;
                }
                out = at(RoundToInt(q.x), RoundToInt(q.y));
            } else {
                int const ix = static_cast<int>(q.x);
                int const iy = static_cast<int>(q.y);
                if (!(ix > 0 && iy > 0 && ix + 2 < size && iy + 2 < size)) {
                    e.fragile[index] = true;
                    continue;
                }
                double wx[4], wy[4];
                detail::CubicWeights(q.x - ix, wx);
                detail::CubicWeights(q.y - iy, wy);
                double sb = 0, sg = 0, sr = 0;
                for (int j = 0; j < 4; ++j) {
                    for (int i = 0; i < 4; ++i) {
                        ImagePixel const s = at(ix - 1 + i, iy - 1 + j);
                        sb += s.b * wx[i] * wy[j];
                        sg += s.g * wx[i] * wy[j];
                        sr += s.r * wx[i] * wy[j];
                    }
                }
                if (detail::NearWhole(sb) || detail::NearWhole(sg) || detail::NearWhole(sr)) {
                    e.fragile[index] = true;
                    continue;
                }
                auto const channel = [](double v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0)); };
                out = ImagePixel{channel(sb), channel(sg), channel(sr), 0};
            }
            out.a = 255;
            e.pixels[index] = out;
        }
    }
    return e;
}

} // namespace support
