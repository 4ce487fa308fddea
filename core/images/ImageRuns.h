#pragma once
// Row runs shared by the image operations: a rectangle of a flat or tiled image
// is visited row by row as runs of contiguous pixels, each run a pointer into
// one tile row, or null where the tile is absent. Walking by runs keeps the
// per-pixel work to a pointer step; the visiting order is the iterators' order.

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/images/IUClipRects.h"
#include "core/images/Image.h"
#include "core/images/ImagePixel.h"
#include "core/images/ImageReference.h"
#include "core/images/TiledImage.h"
#include "core/model/Rect.h"

namespace Tavolin {

namespace runs {

constexpr int kTile = TiledImage<ImagePixel>::kTileSize;

// A tile row's worth of default pixels, standing in for an absent source tile.
template <class T>
T const* DefaultRun()
{
    static std::array<T, kTile> const run = [] {
        std::array<T, kTile> a;
        a.fill(PixelTraits<T>::Default());
        return a;
    }();
    return run.data();
}

// The run of image at (x, y), inside the image, of at most maxLength pixels;
// length receives its length. Null for an absent tile.
template <class T>
T* RowRun(Image<T> const& image, int x, int y, int maxLength, int& length)
{
    length = maxLength;
    return image.At(x, y);
}

template <class T>
T* RowRun(TiledImage<T> const& image, int x, int y, int maxLength, int& length)
{
    length = std::min(maxLength, kTile - (x & (kTile - 1)));
    Image<T>* tile = image.GetTile(x, y);
    return tile ? tile->At(x & (kTile - 1), y & (kTile - 1)) : nullptr;
}

// Calls f(y, x, pixels, n) for every run of r, which must lie inside the image;
// pixels is null in absent tiles.
template <class ImageT, class F>
void ForEachRun(ImageT const& image, Rect<int> const& r, F&& f)
{
    for (int j = 0; j < r.height; ++j) {
        int const y = r.y + j;
        for (int i = 0; i < r.width;) {
            int n = 0;
            auto* p = RowRun(image, r.x + i, y, r.width - i, n);
            f(y, r.x + i, p, n);
            i += n;
        }
    }
}

// Walks two rectangles of the same size (each inside its image) in step, the
// k-th pixel of one paired with the k-th of the other, calling
// f(a, b, n) for each stretch of n pairs over which neither side changes tile.
// Either pointer is null where its tile is absent.
template <class A, class B, class F>
void ForEachPairRun(A const& a, Rect<int> const& ra, B const& b, Rect<int> const& rb, F&& f)
{
    for (int j = 0; j < ra.height; ++j) {
        for (int i = 0; i < ra.width;) {
            int na = 0, nb = 0;
            auto* pa = RowRun(a, ra.x + i, ra.y + j, ra.width - i, na);
            auto* pb = RowRun(b, rb.x + i, rb.y + j, ra.width - i, nb);
            int const n = std::min(na, nb);
            f(pa, pb, n);
            i += n;
        }
    }
}

// Clips copies of the two areas against their images (IUClipRects) and walks
// them in step as ForEachPairRun does.
template <class A, class B, class F>
void ForEachClippedPair(A const& a, Rect<int> ra, B const& b, Rect<int> rb, F&& f)
{
    IUClipRects(a.Bounds(), b.Bounds(), ra, rb);
    ForEachPairRun(a, ra, b, rb, f);
}

// Calls f(s, d) with the pictures two references hold, of whatever depths;
// nothing when either is empty.
template <class SourceRef, class DestinationRef, class F>
void WithPictures(SourceRef const& source, DestinationRef& destination, F&& f)
{
    if (auto* s8 = source.Get8()) {
        if (auto* d8 = destination.Get8())
            f(*s8, *d8);
        else if (auto* d16 = destination.Get16())
            f(*s8, *d16);
    } else if (auto* s16 = source.Get16()) {
        if (auto* d8 = destination.Get8())
            f(*s16, *d8);
        else if (auto* d16 = destination.Get16())
            f(*s16, *d16);
    }
}

} // namespace runs

} // namespace Tavolin
