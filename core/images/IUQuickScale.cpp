#include "core/images/IUQuickScale.h"

#include "core/model/Rounding.h"

namespace Tavolin {

namespace {

// Reads source pixels as TiledImage::Get does, remembering the last tile so
// that consecutive reads inside one tile skip the table lookup. Kept in locals:
// pixel stores may alias anything, and locals are not reloaded after them.
template <class P>
class NearestReader {
public:
    explicit NearestReader(TiledImage<P> const& source)
        : mSource(source), mWidth(source.Size().x), mHeight(source.Size().y)
    {}

    P Read(int x, int y)
    {
        if (static_cast<unsigned>(x) >= static_cast<unsigned>(mWidth)
            || static_cast<unsigned>(y) >= static_cast<unsigned>(mHeight))
            return mSource.Get(x, y); // default and edge pixels
        int const col = x >> 8, row = y >> 8;
        if (col != mCol || row != mRow) {
            mCol = col;
            mRow = row;
            mTile = mSource.GetTile(x, y);
            if (mTile) {
                mBase = reinterpret_cast<unsigned char const*>(mTile->At(0, 0));
                mRowBytes = mTile->RowBytes();
            }
        }
        if (!mTile)
            return PixelTraits<P>::Default();
        return *reinterpret_cast<P const*>(mBase + static_cast<std::size_t>(y & 255) * mRowBytes
                                           + static_cast<std::size_t>(x & 255) * sizeof(P));
    }

private:
    TiledImage<P> const& mSource;
    int const mWidth;
    int const mHeight;
    int mCol = -1;
    int mRow = -1;
    Image<P> const* mTile = nullptr;
    unsigned char const* mBase = nullptr;
    std::size_t mRowBytes = 0;
};

template <class Source, class Destination>
void QuickScale(Source const& source, Destination& destination, Rect<int> const& area, TransformMatrix const& matrix,
                bool opaque, bool translateFirst)
{
    using DP = typename Destination::PixelType;
    double const m0 = matrix.m[0], m1 = matrix.m[1], m2 = matrix.m[2];
    double const m3 = matrix.m[3], m4 = matrix.m[4], m5 = matrix.m[5];
    NearestReader<typename Source::PixelType> reader(source);
    auto it = destination.begin(area);
    auto const end = destination.end(area);
    Rect<int> const clipped = it.Bounds();
    int const right = clipped.x + clipped.width - 1;
    for (int y = clipped.y; it != end; ++y) {
        // Each row starts afresh, so rounding errors do not build up down the area.
        double const x0 = clipped.x, yy = y;
        double u, v;
        if (translateFirst) {
            u = m0 * (x0 + m2) + m1 * (yy + m5);
            v = m3 * (x0 + m2) + m4 * (yy + m5);
        } else {
            u = m0 * x0 + m1 * yy + m2;
            v = m3 * x0 + m4 * yy + m5;
        }
        for (int x = clipped.x; x <= right && it != end; ++x, ++it) {
            DP pixel = ConvertPixel<DP>(reader.Read(RoundToInt(u), RoundToInt(v)));
            if (opaque)
                PixelTraits<DP>::SetAlpha(pixel, PixelTraits<DP>::kMax);
            **it = pixel;
            u += m0;
            v += m3;
        }
    }
    source.RemoveReference();
}

} // namespace

void IUQuickScale(TiledImage<ImagePixel> const& s, TiledImage<ImagePixel>& d, Rect<int> const& a,
                  TransformMatrix const& m, bool opaque, bool translateFirst)
{
    QuickScale(s, d, a, m, opaque, translateFirst);
}

void IUQuickScale(TiledImage<ImagePixel> const& s, Image<ImagePixel>& d, Rect<int> const& a, TransformMatrix const& m,
                  bool opaque, bool translateFirst)
{
    QuickScale(s, d, a, m, opaque, translateFirst);
}

void IUQuickScale(TiledImage<ImagePixel16> const& s, TiledImage<ImagePixel>& d, Rect<int> const& a,
                  TransformMatrix const& m, bool opaque, bool translateFirst)
{
    QuickScale(s, d, a, m, opaque, translateFirst);
}

void IUQuickScale(TiledImage<MattePixel> const& s, TiledImage<MattePixel>& d, Rect<int> const& a,
                  TransformMatrix const& m, bool opaque, bool translateFirst)
{
    QuickScale(s, d, a, m, opaque, translateFirst);
}

void IUQuickScale(TiledImage<ImagePixel> const& s, TiledImage<ImagePixel16>& d, Rect<int> const& a,
                  TransformMatrix const& m, bool opaque, bool translateFirst)
{
    QuickScale(s, d, a, m, opaque, translateFirst);
}

void IUQuickScale(TiledImage<ImagePixel16> const& s, TiledImage<ImagePixel16>& d, Rect<int> const& a,
                  TransformMatrix const& m, bool opaque, bool translateFirst)
{
    QuickScale(s, d, a, m, opaque, translateFirst);
}

void IUQuickScale(ImageReference<TiledImage> const& s, ImageReference<TiledImage>& d, Rect<int> const& a,
                  TransformMatrix const& m, bool opaque, bool translateFirst)
{
    if (auto* s8 = s.Get8()) {
        if (auto* d8 = d.Get8())
            IUQuickScale(*s8, *d8, a, m, opaque, translateFirst);
        else if (auto* d16 = d.Get16())
            IUQuickScale(*s8, *d16, a, m, opaque, translateFirst);
    } else if (auto* s16 = s.Get16()) {
        if (auto* d8 = d.Get8())
            IUQuickScale(*s16, *d8, a, m, opaque, translateFirst);
        else if (auto* d16 = d.Get16())
            IUQuickScale(*s16, *d16, a, m, opaque, translateFirst);
    }
}

} // namespace Tavolin
