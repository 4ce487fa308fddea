#pragma once
// Shared by the perspective warps of colour and alpha: the rounding and inside
// rules for source positions, the guard that holds the source for the call,
// and readers that sample flat and tiled sources straight from their tiles
// with exactly the arithmetic of the images' own samplers.

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "core/images/Image.h"
#include "core/images/ImagePixel.h"
#include "core/images/ImageSampling.h"
#include "core/images/RowPool.h"
#include "core/images/TiledImage.h"

namespace Tavolin {

namespace warp {

// rnd(v): halves away from zero. False when the result would not be an int
// (also for NaN), which the warps sample as outside the source.
inline bool RoundedPosition(double v, int& out)
{
    if (!(v > -2147483648.5 && v < 2147483647.5))
        return false;
    out = static_cast<int>(v > 0 ? v + 0.5 : v - 0.5);
    return true;
}

// sx >= 0, sy >= 0, rnd(sx) < width, rnd(sy) < height; for v >= 0, rnd(v) < n
// exactly when v + 0.5 < n. Not finite is outside.
inline bool InsideSource(double sx, double sy, int width, int height)
{
    return sx >= 0 && sy >= 0 && sx + 0.5 < width && sy + 0.5 < height;
}

// Below this many rows a warp stays on the caller's thread.
inline constexpr int kRowsToShare = 24;

// Rows of a shared warp given to one thread at a time: a thread that walks
// neighbouring rows finds the next row's destination lines, and much of its
// source, in its own cache, so the ranges are as long as leaves the threads
// about eight each to even out their ends.
inline int RowsPerTask(int rows)
{
    return std::clamp(rows / ((RowPool::Helpers() + 1) * 8), 4, 32);
}

// Raises a flat source's use count for the call; a tiled source releases its
// cached tile at the end.
template <class ImageT>
class SourceUse {
public:
    explicit SourceUse(ImageT const& image) : image_(image) { image_.AddReference(); }
    ~SourceUse() { image_.RemoveReference(); }
    SourceUse(SourceUse const&) = delete;
    SourceUse& operator=(SourceUse const&) = delete;

private:
    ImageT const& image_;
};

// Pixel addresses of a source by tile, remembering the last tile so that
// consecutive reads inside one tile skip the lookup.
template <class ImageT>
class Reader;

template <class P>
class Reader<Image<P>> {
public:
    using Pixel = P;
    explicit Reader(Image<P> const& image) : image_(image), size_(image.Size()) {}
    Point<int> Size() const { return size_; }
    // (x, y) inside; stride receives the row step in bytes. Never null.
    P const* Locate(int x, int y, std::ptrdiff_t& stride, int& tileRight, int& tileBottom)
    {
        stride = image_.RowBytes();
        tileRight = size_.x - 1;
        tileBottom = size_.y - 1;
        return image_.At(x, y);
    }
    P Nearest(int x, int y) const { return image_.Get(x, y); }

private:
    Image<P> const& image_;
    Point<int> size_;
};

template <class P>
class Reader<TiledImage<P>> {
public:
    using Pixel = P;
    static constexpr int kTile = TiledImage<P>::kTileSize;
    explicit Reader(TiledImage<P> const& image) : image_(image), size_(image.Size()) {}
    Point<int> Size() const { return size_; }
    // (x, y) inside; null for an absent tile. tileRight and tileBottom receive
    // the last column and row of the tile in image coordinates.
    P const* Locate(int x, int y, std::ptrdiff_t& stride, int& tileRight, int& tileBottom)
    {
        int const col = x / kTile, row = y / kTile;
        if (col != col_ || row != row_) {
            col_ = col;
            row_ = row;
            Image<P> const* tile = image_.GetTile(x, y);
            base_ = tile ? reinterpret_cast<unsigned char const*>(tile->At(0, 0)) : nullptr;
            stride_ = tile ? tile->RowBytes() : 0;
            right_ = col * kTile + (tile ? tile->Size().x : kTile) - 1;
            bottom_ = row * kTile + (tile ? tile->Size().y : kTile) - 1;
        }
        stride = stride_;
        tileRight = right_;
        tileBottom = bottom_;
        if (!base_)
            return nullptr;
        return reinterpret_cast<P const*>(base_ + static_cast<std::ptrdiff_t>(y - row * kTile) * stride_
                                          + static_cast<std::ptrdiff_t>(x - col * kTile) * sizeof(P));
    }
    // Get(int, int), read through this reader rather than the image's own
    // cache, so that threads sharing a warp's rows never contend for it.
    P Nearest(int x, int y)
    {
        if (x < 0 || y < 0 || size_.x <= 0 || size_.y <= 0)
            return PixelTraits<P>::Default();
        if (x < size_.x && y < size_.y)
            return Read(x, y);
        P edge = Read(std::min(x, size_.x - 1), std::min(y, size_.y - 1));
        PixelTraits<P>::SetAlpha(edge, PixelTraits<P>::Alpha(PixelTraits<P>::Default()));
        return edge;
    }

private:
    P Read(int x, int y)
    {
        std::ptrdiff_t stride;
        int right, bottom;
        P const* p = Locate(x, y, stride, right, bottom);
        return p ? *p : PixelTraits<P>::Default();
    }

    TiledImage<P> const& image_;
    Point<int> size_;
    int col_ = -1;
    int row_ = -1;
    unsigned char const* base_ = nullptr;
    std::ptrdiff_t stride_ = 0;
    int right_ = 0;
    int bottom_ = 0;
};

// The pixel at (x, y), inside: the default pixel in an absent tile.
template <class R>
typename R::Pixel PixelAt(R& reader, int x, int y)
{
    std::ptrdiff_t stride;
    int right, bottom;
    auto const* p = reader.Locate(x, y, stride, right, bottom);
    return p ? *p : PixelTraits<typename R::Pixel>::Default();
}

// The four pixels of a bilinear sample: (ix, iy), (ix1, iy), (ix, iy1), (ix1, iy1).
template <class R>
void Neighbours(R& reader, sampling::Bilinear const& s, typename R::Pixel q[4])
{
    using P = typename R::Pixel;
    std::ptrdiff_t stride;
    int right, bottom;
    P const* p = reader.Locate(s.ix, s.iy, stride, right, bottom);
    if (s.ix1 <= right && s.iy1 <= bottom) {
        if (!p) {
            q[0] = q[1] = q[2] = q[3] = PixelTraits<P>::Default();
            return;
        }
        auto const* row1 =
            reinterpret_cast<P const*>(reinterpret_cast<unsigned char const*>(p) + (s.iy1 - s.iy) * stride);
        q[0] = p[0];
        q[1] = p[s.ix1 - s.ix];
        q[2] = row1[0];
        q[3] = row1[s.ix1 - s.ix];
        return;
    }
    q[0] = p ? *p : PixelTraits<P>::Default();
    q[1] = PixelAt(reader, s.ix1, s.iy);
    q[2] = PixelAt(reader, s.ix, s.iy1);
    q[3] = PixelAt(reader, s.ix1, s.iy1);
}

// BilinearGet, read through the reader.
template <class R>
typename R::Pixel Bilinear(R& reader, double x, double y)
{
    using P = typename R::Pixel;
    using C = typename PixelTraits<P>::Channel;
    sampling::Bilinear s;
    if (!sampling::SetupBilinear(x, y, reader.Size().x, reader.Size().y, s))
        return PixelTraits<P>::Default();
    P q[4];
    Neighbours(reader, s, q);
    if constexpr (std::is_same_v<P, MattePixel>) {
        return static_cast<MattePixel>(sampling::Blend(s, q[0], q[1], q[2], q[3]));
    } else {
        P out;
        out.b = static_cast<C>(sampling::Blend(s, q[0].b, q[1].b, q[2].b, q[3].b));
        out.g = static_cast<C>(sampling::Blend(s, q[0].g, q[1].g, q[2].g, q[3].g));
        out.r = static_cast<C>(sampling::Blend(s, q[0].r, q[1].r, q[2].r, q[3].r));
        out.a = static_cast<C>(sampling::Blend(s, q[0].a, q[1].a, q[2].a, q[3].a));
        return out;
    }
}

// The alpha of BilinearGet (a matte's value), computing nothing else.
template <class R>
std::uint32_t BilinearAlpha(R& reader, double x, double y)
{
    sampling::Bilinear s;
    if (!sampling::SetupBilinear(x, y, reader.Size().x, reader.Size().y, s))
        return 0;
    typename R::Pixel q[4];
    Neighbours(reader, s, q);
    using Traits = PixelTraits<typename R::Pixel>;
    return sampling::Blend(s, Traits::Alpha(q[0]), Traits::Alpha(q[1]), Traits::Alpha(q[2]), Traits::Alpha(q[3]));
}

// BicubicGet, read through the reader.
template <class R>
typename R::Pixel Bicubic(R& reader, double x, double y)
{
    using P = typename R::Pixel;
    int const width = reader.Size().x, height = reader.Size().y;
    if (!(x >= 1.0 && x < width - 2.0 && y >= 1.0 && y < height - 2.0))
        return Bilinear(reader, x, y);
    int const ix = static_cast<int>(x);
    int const iy = static_cast<int>(y);
    P window[16];
    std::ptrdiff_t stride;
    int right, bottom;
    P const* p = reader.Locate(ix - 1, iy - 1, stride, right, bottom);
    if (ix + 2 <= right && iy + 2 <= bottom) {
        if (!p)
            std::fill_n(window, 16, PixelTraits<P>::Default());
        for (int j = 0; j < 4 && p; ++j) {
            auto const* row = reinterpret_cast<P const*>(reinterpret_cast<unsigned char const*>(p) + j * stride);
            for (int i = 0; i < 4; ++i)
                window[4 * j + i] = row[i];
        }
    } else {
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
                window[4 * j + i] = PixelAt(reader, ix - 1 + i, iy - 1 + j);
    }
    return sampling::CubicSample(window, x - ix, y - iy);
}

// Get(int, int) at the rounded position; outside the int range the default pixel.
template <class R>
typename R::Pixel Nearest(R& reader, double x, double y)
{
    int ix, iy;
    if (!RoundedPosition(x, ix) || !RoundedPosition(y, iy))
        return PixelTraits<typename R::Pixel>::Default();
    return reader.Nearest(ix, iy);
}

} // namespace warp

} // namespace Tavolin
