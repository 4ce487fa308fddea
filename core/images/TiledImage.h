#pragma once
// A sparse picture cut into 256 x 256 tiles, each a flat Image held by a shared
// pointer or absent. An absent tile reads as the default pixel and drops writes;
// tiles appear only through CreateArea, the recording operations or the
// constructors, and are never shared between two tiled images by these
// operations. Undo records are tiled images holding only the tiles an edit
// touched: the first recording of a tile wins.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include "core/images/Image.h"
#include "core/images/ImagePixel.h"
#include "core/images/ImageRect.h"
#include "core/images/bad_alloc_image.h"
#include "core/model/Point.h"
#include "core/model/Rect.h"

namespace Tavolin {

template <class T>
class TiledImage {
public:
    using PixelType = T;
    using Tile = Image<T>;
    class Iterator;

    static constexpr int kTileSize = 256;

    // allocateAll makes every tile at once for a caller that fills the whole
    // image; otherwise every tile is absent. Negative sizes: bad_alloc_image.
    TiledImage(Point<int> size, bool allocateAll);
    // With copy every tile is recorded from the image, otherwise all absent.
    TiledImage(Image<T> const& image, bool copy);
    // With copy a deep copy (absent tiles of other become tiles of default
    // pixels); otherwise all tiles absent.
    TiledImage(TiledImage const& other, bool copy);
    TiledImage(TiledImage const&) = delete;
    TiledImage& operator=(TiledImage const&) = delete;
    ~TiledImage();

    // Sizes the tile grid from the size; added entries are absent.
    void Init();

    Point<int> Size() const { return mSize; }
    Rect<int> Bounds() const { return Rect<int>(0, 0, mSize.x, mSize.y); }
    static Point<int> LastPixelPosition(Rect<int> const& r) { return LastPixelOf(r); }
    int TileRows() const { return mTileRows; }
    int TileColumns() const { return mTileColumns; }

    // The cropped size of tile (row, col).
    Point<int> GetTileSize(int row, int col) const
    {
        return Point<int>(std::min(kTileSize, mSize.x - col * kTileSize),
                          std::min(kTileSize, mSize.y - row * kTileSize));
    }
    // Tiles touched by r clipped to the image: rows firstRow <= row < endRow,
    // columns firstCol <= col < endCol; all 0 when nothing is left.
    void SetupTileRange(Rect<int> r, int& firstRow, int& endRow, int& firstCol, int& endCol) const;
    // The tile holding (x, y); null outside the image or for an absent tile.
    Tile* GetTile(int x, int y) const;
    // The n-th tile position of range's tile block in row-major order, with the
    // part of range it covers in image (inImage) and tile (inTile) coordinates;
    // null past the block or for an absent tile.
    Tile* GetTileInRange(Rect<int> range, int n, Rect<int>& inTile, Rect<int>& inImage) const;
    // Smallest rectangle of whole (cropped) tiles holding every present tile;
    // (999999, 999999, -999999, -999999) when there is none.
    Rect<int> GetMinEnclosingRect() const;

    // Inside points only. An absent tile gives a scratch copy of the default
    // pixel (writes through it are lost).
    T* At(int x, int y) const;
    // Left of or above the image the default pixel; right of or below it the
    // nearest edge pixel with the default alpha; inside the pixel or, in an
    // absent tile, the default pixel.
    T Get(int x, int y) const;
    // Dropped outside the image and in absent tiles.
    void Set(T pixel, int x, int y);
    void AddReference() const {}
    // Releases the tile that pixel access keeps pinned.
    void RemoveReference() const;

    T Get(double x, double y) const;
    T BicubicGet(double x, double y) const;

    // Makes every absent tile touched by r (clipped), filled with zero bytes.
    void CreateArea(Rect<int> r);
    // Makes every absent tile touched by r and fills the whole tile from the
    // source at the same image coordinates. Present tiles are kept.
    void RecordArea(Image<T> const& source, Rect<int> r);
    // The same from a tiled source of the same size (its absent tiles give
    // default pixels); with clear, right after a tile is recorded the alpha of
    // the source's tile there becomes 0 (a matte's every value).
    void RecordArea(TiledImage const& source, Rect<int> r, bool clear);
    // For every position where cover has a tile and this image none, a tile is
    // recorded from source.
    void RecordArea(TiledImage const& source, TiledImage const& cover);
    // Copies every present tile touched by r whole into the flat target.
    void WriteArea(Image<T>& target, Rect<int> r) const;
    // Copies every present tile whole into the target (its absent tiles drop
    // them). Returns the whole 256-pixel cells from the first to the last row
    // and column with a tile, not cropped; (2559744, 2559744, -2559488,
    // -2559488) when there is none.
    Rect<int> Draw(TiledImage& target) const;
    // Where both have a tile: the target's alpha becomes the union of both
    // coverages; colour is untouched.
    void BlendAlpha(TiledImage& target) const;

    Iterator begin(Rect<int> const& r);
    Iterator begin() { return begin(Bounds()); }
    Iterator end(Rect<int> const& r);
    Iterator end() { return end(Bounds()); }

private:
    std::size_t Index(int row, int col) const
    {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(mTileColumns) + static_cast<std::size_t>(col);
    }
    Tile* TileAt(int row, int col) const { return mTiles[Index(row, col)].get(); }
    bool Inside(int x, int y) const
    {
        return static_cast<unsigned>(x) < static_cast<unsigned>(mSize.x)
            && static_cast<unsigned>(y) < static_cast<unsigned>(mSize.y);
    }
    // The cached tile changes hands atomically, the cache's reference moving
    // with it, so that threads sharing one operation's rows can read the image.
    void Cache(Tile* tile) const
    {
        if (mCache.load(std::memory_order_relaxed) == tile)
            return;
        if (tile)
            tile->AddReference();
        if (Tile* const old = mCache.exchange(tile, std::memory_order_relaxed))
            old->RemoveReference();
    }
    // The pixel at (x, y) inside the image; the default pixel in an absent tile.
    T Read(int x, int y) const;
    std::shared_ptr<Tile> MakeTile(int row, int col, bool clear) const;
    // Fills tile (row, col) from a source at the same image coordinates.
    void FillFrom(Tile& tile, int row, int col, Image<T> const& source) const;
    void FillFrom(Tile& tile, int row, int col, TiledImage const& source) const;
    template <class Source>
    void RecordBlock(Source const& source, Rect<int> r, TiledImage const* clearSource);

    std::vector<std::shared_ptr<Tile>> mTiles;
    Point<int> mSize;
    Point<int> mTileSize{kTileSize, kTileSize};
    int mTileRows = 0;
    int mTileColumns = 0;
    mutable std::atomic<Tile*> mCache{nullptr};
    T mDefault = PixelTraits<T>::Default();
    mutable T mScratch = PixelTraits<T>::Default();

public:
    // Walks a rectangle in row-major order. Inside a present tile it steps a
    // run (up to the tile's or the rectangle's last column) by pointer
    // increments; absent tiles and positions outside the image are stepped one
    // at a time and read as the default pixel.
    class Iterator {
    public:
        // r is used as given (not clipped); an empty r gives the end.
        Iterator(TiledImage* image, Rect<int> const& r, Point<int> const& start);
        Iterator(Iterator const& o);
        Iterator& operator=(Iterator const& o);
        ~Iterator() { Release(); }

        // The current pixel, or a scratch copy of the default pixel where
        // there is none (writes there are lost).
        T* operator*()
        {
            if (mCurrent)
                return mCurrent;
            mScratch = mImage ? mImage->mDefault : PixelTraits<T>::Default();
            return &mScratch;
        }
        Iterator& operator++()
        {
            if (mCurrent && mCurrent != mRunEnd) {
                ++mCurrent;
                return *this;
            }
            if (!mCurrent && mMarker == kPastEnd)
                return *this;
            if (mPos.x < mLast.x) {
                ++mPos.x;
            } else {
                mPos.x = mBounds.x;
                ++mPos.y;
            }
            SetupForNextTile();
            return *this;
        }
        bool operator==(Iterator const& o) const
        {
            return mCurrent == o.mCurrent && (mCurrent != nullptr || mMarker == o.mMarker);
        }
        bool operator!=(Iterator const& o) const { return !(*this == o); }
        Rect<int> Bounds() const { return mBounds; }
        Point<int> Position() const { return mPos; }
        bool onTile() const { return mTile != nullptr; }
        // Settles tile, pixel address and run at the current position.
        void SetupForNextTile();

    private:
        friend class TiledImage;
        enum Marker { kNoTile = 0, kPastEnd = 1 };
        void Release()
        {
            if (mTile)
                mTile->RemoveReference();
            mTile = nullptr;
        }

        Rect<int> mBounds;
        Point<int> mPos;
        Point<int> mLast;
        TiledImage* mImage;
        Tile* mTile = nullptr;
        T* mCurrent = nullptr;
        int mMarker = kPastEnd;
        T* mRunEnd = nullptr;
        T mScratch = PixelTraits<T>::Default();
    };
};

// ---- construction -------------------------------------------------------

template <class T>
TiledImage<T>::TiledImage(Point<int> size, bool allocateAll) : mSize(size)
{
    Init();
    if (allocateAll)
        for (int row = 0; row < mTileRows; ++row)
            for (int col = 0; col < mTileColumns; ++col)
                // Cleared although every caller fills the image: cheap, and no
                // stale memory can ever reach a picture.
                mTiles[Index(row, col)] = MakeTile(row, col, true);
}

template <class T>
TiledImage<T>::TiledImage(Image<T> const& image, bool copy) : mSize(image.Size())
{
    Init();
    if (copy)
        RecordArea(image, Bounds());
}

template <class T>
TiledImage<T>::TiledImage(TiledImage const& other, bool copy) : mSize(other.mSize)
{
    Init();
    if (copy)
        RecordArea(other, Bounds(), false);
}

template <class T>
TiledImage<T>::~TiledImage()
{
    RemoveReference();
}

template <class T>
void TiledImage<T>::Init()
{
    if (mSize.x < 0 || mSize.y < 0)
        throw bad_alloc_image();
    mTileSize = Point<int>(kTileSize, kTileSize);
    mTileRows = static_cast<int>((static_cast<std::int64_t>(mSize.y) + kTileSize - 1) / kTileSize);
    mTileColumns = static_cast<int>((static_cast<std::int64_t>(mSize.x) + kTileSize - 1) / kTileSize);
    try {
        mTiles.resize(static_cast<std::size_t>(mTileRows) * static_cast<std::size_t>(mTileColumns));
    } catch (std::bad_alloc const&) {
        throw bad_alloc_image();
    } catch (std::length_error const&) {
        throw bad_alloc_image();
    }
}

template <class T>
std::shared_ptr<Image<T>> TiledImage<T>::MakeTile(int row, int col, bool clear) const
{
    try {
        return std::make_shared<Tile>(GetTileSize(row, col), clear);
    } catch (bad_alloc_image const&) {
        throw;
    } catch (std::bad_alloc const&) {
        throw bad_alloc_image();
    }
}

// ---- queries ------------------------------------------------------------

template <class T>
void TiledImage<T>::SetupTileRange(Rect<int> r, int& firstRow, int& endRow, int& firstCol, int& endCol) const
{
    Rect<int> c = ClipToSize(r, mSize);
    if (IsEmptyRect(c)) {
        firstRow = endRow = firstCol = endCol = 0;
        return;
    }
    firstRow = c.y / kTileSize;
    endRow = static_cast<int>((static_cast<std::int64_t>(c.y) + c.height + kTileSize - 1) / kTileSize);
    firstCol = c.x / kTileSize;
    endCol = static_cast<int>((static_cast<std::int64_t>(c.x) + c.width + kTileSize - 1) / kTileSize);
}

template <class T>
Image<T>* TiledImage<T>::GetTile(int x, int y) const
{
    if (!Inside(x, y))
        return nullptr;
    return TileAt(y / kTileSize, x / kTileSize);
}

template <class T>
Image<T>* TiledImage<T>::GetTileInRange(Rect<int> range, int n, Rect<int>& inTile, Rect<int>& inImage) const
{
    int firstRow, endRow, firstCol, endCol;
    SetupTileRange(range, firstRow, endRow, firstCol, endCol);
    int const columns = endCol - firstCol;
    if (columns <= 0 || endRow <= firstRow || n < 0)
        return nullptr;
    int const row = firstRow + n / columns;
    int const col = firstCol + n % columns;
    if (row >= endRow)
        return nullptr;
    Tile* tile = TileAt(row, col);
    if (!tile)
        return nullptr;
    int const ox = col * kTileSize, oy = row * kTileSize;
    Point<int> const ts = GetTileSize(row, col);
    inImage.x = std::max(range.x, ox);
    inImage.y = std::max(range.y, oy);
    inImage.width =
        static_cast<int>(std::min<std::int64_t>(ox + ts.x, std::int64_t(range.x) + range.width) - inImage.x);
    inImage.height =
        static_cast<int>(std::min<std::int64_t>(oy + ts.y, std::int64_t(range.y) + range.height) - inImage.y);
    inTile = Rect<int>(inImage.x - ox, inImage.y - oy, inImage.width, inImage.height);
    return tile;
}

template <class T>
Rect<int> TiledImage<T>::GetMinEnclosingRect() const
{
    int minX = 999999, minY = 999999, maxX = 0, maxY = 0;
    for (int row = 0; row < mTileRows; ++row)
        for (int col = 0; col < mTileColumns; ++col)
            if (TileAt(row, col)) {
                Point<int> const ts = GetTileSize(row, col);
                minX = std::min(minX, col * kTileSize);
                minY = std::min(minY, row * kTileSize);
                maxX = std::max(maxX, col * kTileSize + ts.x);
                maxY = std::max(maxY, row * kTileSize + ts.y);
            }
    return Rect<int>(minX, minY, maxX - minX, maxY - minY);
}

// ---- pixel access -------------------------------------------------------

template <class T>
inline T* TiledImage<T>::At(int x, int y) const
{
    Tile* tile = TileAt(y / kTileSize, x / kTileSize);
    if (!tile) {
        mScratch = mDefault;
        return &mScratch;
    }
    Cache(tile);
    return tile->At(x % kTileSize, y % kTileSize);
}

template <class T>
inline T TiledImage<T>::Get(int x, int y) const
{
    // An empty image has no edge pixel to continue.
    if (x < 0 || y < 0 || mSize.x <= 0 || mSize.y <= 0)
        return mDefault;
    if (x >= mSize.x || y >= mSize.y) {
        T edge = Read(std::min(x, mSize.x - 1), std::min(y, mSize.y - 1));
        PixelTraits<T>::SetAlpha(edge, PixelTraits<T>::Alpha(mDefault));
        return edge;
    }
    return Read(x, y);
}

template <class T>
inline T TiledImage<T>::Read(int x, int y) const
{
    Tile* tile = TileAt(y / kTileSize, x / kTileSize);
    if (!tile)
        return mDefault;
    Cache(tile);
    return *tile->At(x % kTileSize, y % kTileSize);
}

template <class T>
inline void TiledImage<T>::Set(T pixel, int x, int y)
{
    if (!Inside(x, y))
        return;
    Tile* tile = TileAt(y / kTileSize, x / kTileSize);
    if (!tile)
        return;
    Cache(tile);
    *tile->At(x % kTileSize, y % kTileSize) = pixel;
}

template <class T>
void TiledImage<T>::RemoveReference() const
{
    Cache(nullptr);
}

template <class T>
T TiledImage<T>::Get(double x, double y) const
{
    if constexpr (std::is_same_v<T, MattePixel>)
        return BilinearGetMatte(*this, x, y);
    else
        return BilinearGet<TiledImage<T>, T>(*this, x, y);
}

template <class T>
T TiledImage<T>::BicubicGet(double x, double y) const
{
    if constexpr (std::is_same_v<T, MattePixel>)
        return BilinearGetMatte(*this, x, y);
    else
        return Tavolin::BicubicGet<TiledImage<T>, T>(*this, x, y);
}

// ---- area operations ----------------------------------------------------

namespace tiles {

// Whole-pixel copy of a w x h block between two flat images.
template <class T>
void CopyBlock(Image<T> const& from, int fx, int fy, Image<T>& to, int tx, int ty, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    for (int j = 0; j < h; ++j)
        std::memcpy(to.At(tx, ty + j), from.At(fx, fy + j), static_cast<std::size_t>(w) * sizeof(T));
}

template <class T>
void Fill(Image<T>& image, T value)
{
    Point<int> const s = image.Size();
    for (int j = 0; j < s.y; ++j)
        std::fill_n(image.At(0, j), s.x, value);
}

} // namespace tiles

template <class T>
void TiledImage<T>::FillFrom(Tile& tile, int row, int col, Image<T> const& source) const
{
    int const ox = col * kTileSize, oy = row * kTileSize;
    Point<int> const ts = tile.Size();
    Rect<int> const covered = ClipToSize(Rect<int>(ox, oy, ts.x, ts.y), source.Size());
    if (covered.width < ts.x || covered.height < ts.y)
        tiles::Fill(tile, mDefault);
    tiles::CopyBlock(source, covered.x, covered.y, tile, covered.x - ox, covered.y - oy, covered.width, covered.height);
}

template <class T>
void TiledImage<T>::FillFrom(Tile& tile, int row, int col, TiledImage const& source) const
{
    // Both grids start at the origin, so tile (row, col) meets only the
    // source's tile (row, col).
    Tile* from = row < source.mTileRows && col < source.mTileColumns ? source.TileAt(row, col) : nullptr;
    Point<int> const ts = tile.Size();
    Point<int> const fs = from ? from->Size() : Point<int>();
    if (!from || fs.x < ts.x || fs.y < ts.y)
        tiles::Fill(tile, mDefault);
    if (from)
        tiles::CopyBlock(*from, 0, 0, tile, 0, 0, std::min(ts.x, fs.x), std::min(ts.y, fs.y));
}

template <class T>
template <class Source>
void TiledImage<T>::RecordBlock(Source const& source, Rect<int> r, TiledImage const* clearSource)
{
    int firstRow, endRow, firstCol, endCol;
    SetupTileRange(r, firstRow, endRow, firstCol, endCol);
    for (int row = firstRow; row < endRow; ++row)
        for (int col = firstCol; col < endCol; ++col) {
            if (TileAt(row, col))
                continue;
            std::shared_ptr<Tile> tile = MakeTile(row, col, false);
            FillFrom(*tile, row, col, source);
            mTiles[Index(row, col)] = std::move(tile);
            if (clearSource && row < clearSource->mTileRows && col < clearSource->mTileColumns)
                if (Tile* s = clearSource->TileAt(row, col)) {
                    Point<int> const ss = s->Size();
                    for (int j = 0; j < ss.y; ++j) {
                        T* p = s->At(0, j);
                        for (int i = 0; i < ss.x; ++i)
                            PixelTraits<T>::SetAlpha(p[i], 0);
                    }
                }
        }
}

template <class T>
void TiledImage<T>::CreateArea(Rect<int> r)
{
    int firstRow, endRow, firstCol, endCol;
    SetupTileRange(r, firstRow, endRow, firstCol, endCol);
    for (int row = firstRow; row < endRow; ++row)
        for (int col = firstCol; col < endCol; ++col)
            if (!TileAt(row, col))
                mTiles[Index(row, col)] = MakeTile(row, col, true);
}

template <class T>
void TiledImage<T>::RecordArea(Image<T> const& source, Rect<int> r)
{
    RecordBlock(source, r, nullptr);
}

template <class T>
void TiledImage<T>::RecordArea(TiledImage const& source, Rect<int> r, bool clear)
{
    RecordBlock(source, r, clear ? &source : nullptr);
}

template <class T>
void TiledImage<T>::RecordArea(TiledImage const& source, TiledImage const& cover)
{
    for (int row = 0; row < mTileRows; ++row)
        for (int col = 0; col < mTileColumns; ++col) {
            if (TileAt(row, col) || row >= cover.mTileRows || col >= cover.mTileColumns || !cover.TileAt(row, col))
                continue;
            std::shared_ptr<Tile> tile = MakeTile(row, col, false);
            FillFrom(*tile, row, col, source);
            mTiles[Index(row, col)] = std::move(tile);
        }
}

template <class T>
void TiledImage<T>::WriteArea(Image<T>& target, Rect<int> r) const
{
    int firstRow, endRow, firstCol, endCol;
    SetupTileRange(r, firstRow, endRow, firstCol, endCol);
    for (int row = firstRow; row < endRow; ++row)
        for (int col = firstCol; col < endCol; ++col)
            if (Tile* tile = TileAt(row, col)) {
                int const ox = col * kTileSize, oy = row * kTileSize;
                Rect<int> const dst = ClipToSize(Rect<int>(ox, oy, tile->Size().x, tile->Size().y), target.Size());
                tiles::CopyBlock(*tile, dst.x - ox, dst.y - oy, target, dst.x, dst.y, dst.width, dst.height);
            }
}

template <class T>
Rect<int> TiledImage<T>::Draw(TiledImage& target) const
{
    int minRow = 9999, minCol = 9999, maxRow = 0, maxCol = 0;
    for (int row = 0; row < mTileRows; ++row)
        for (int col = 0; col < mTileColumns; ++col) {
            Tile* tile = TileAt(row, col);
            if (!tile)
                continue;
            minRow = std::min(minRow, row);
            minCol = std::min(minCol, col);
            maxRow = std::max(maxRow, row);
            maxCol = std::max(maxCol, col);
            Tile* to = row < target.mTileRows && col < target.mTileColumns ? target.TileAt(row, col) : nullptr;
            if (!to || to == tile)
                continue;
            tiles::CopyBlock(*tile, 0, 0, *to, 0, 0, std::min(tile->Size().x, to->Size().x),
                             std::min(tile->Size().y, to->Size().y));
        }
    return Rect<int>(minCol * kTileSize, minRow * kTileSize, (maxCol + 1 - minCol) * kTileSize,
                     (maxRow + 1 - minRow) * kTileSize);
}

template <class T>
void TiledImage<T>::BlendAlpha(TiledImage& target) const
{
    constexpr std::uint32_t kFull = PixelTraits<T>::kMax;
    for (int row = 0; row < mTileRows; ++row)
        for (int col = 0; col < mTileColumns; ++col) {
            Tile* tile = TileAt(row, col);
            Tile* to = tile && row < target.mTileRows && col < target.mTileColumns ? target.TileAt(row, col) : nullptr;
            if (!to)
                continue;
            int const w = std::min(tile->Size().x, to->Size().x);
            int const h = std::min(tile->Size().y, to->Size().y);
            for (int j = 0; j < h; ++j) {
                T const* src = tile->At(0, j);
                T* dst = to->At(0, j);
                for (int i = 0; i < w; ++i) {
                    std::uint32_t const a = PixelTraits<T>::Alpha(src[i]);
                    std::uint32_t const t = PixelTraits<T>::Alpha(dst[i]);
                    std::uint32_t u;
                    if (t == 0)
                        u = a;
                    else if constexpr (kFull == 32768)
                        u = ((kFull - t) * a + kFull * t) >> 15;
                    else
                        u = ((kFull - t) * a + kFull * t) / kFull;
                    PixelTraits<T>::SetAlpha(dst[i], u);
                }
            }
        }
}

// ---- iteration ----------------------------------------------------------

template <class T>
typename TiledImage<T>::Iterator TiledImage<T>::begin(Rect<int> const& r)
{
    Rect<int> const c = ClipToSize(r, mSize);
    return Iterator(this, c, Point<int>(c.x, c.y));
}

template <class T>
typename TiledImage<T>::Iterator TiledImage<T>::end(Rect<int> const& r)
{
    Rect<int> const c = ClipToSize(r, mSize);
    Iterator it(this, c, LastPixelOf(c));
    ++it;
    return it;
}

template <class T>
TiledImage<T>::Iterator::Iterator(TiledImage* image, Rect<int> const& r, Point<int> const& start)
    : mBounds(r), mPos(start), mLast(LastPixelOf(r)), mImage(image)
{
    if (IsEmptyRect(r) || !image)
        return; // at the end
    SetupForNextTile();
}

template <class T>
TiledImage<T>::Iterator::Iterator(Iterator const& o)
    : mBounds(o.mBounds), mPos(o.mPos), mLast(o.mLast), mImage(o.mImage), mTile(o.mTile), mCurrent(o.mCurrent),
      mMarker(o.mMarker), mRunEnd(o.mRunEnd), mScratch(o.mScratch)
{
    if (mTile)
        mTile->AddReference();
}

template <class T>
typename TiledImage<T>::Iterator& TiledImage<T>::Iterator::operator=(Iterator const& o)
{
    if (o.mTile)
        o.mTile->AddReference();
    Release();
    mBounds = o.mBounds;
    mPos = o.mPos;
    mLast = o.mLast;
    mImage = o.mImage;
    mTile = o.mTile;
    mCurrent = o.mCurrent;
    mMarker = o.mMarker;
    mRunEnd = o.mRunEnd;
    mScratch = o.mScratch;
    return *this;
}

template <class T>
void TiledImage<T>::Iterator::SetupForNextTile()
{
    Release();
    mCurrent = nullptr;
    mRunEnd = nullptr;
    if (static_cast<std::int64_t>(mPos.y) >= static_cast<std::int64_t>(mBounds.y) + mBounds.height) {
        mMarker = kPastEnd;
        return;
    }
    Tile* tile = mImage->Inside(mPos.x, mPos.y) ? mImage->TileAt(mPos.y / kTileSize, mPos.x / kTileSize) : nullptr;
    if (!tile) {
        mMarker = kNoTile;
        return;
    }
    mTile = tile;
    mTile->AddReference();
    int const col = mPos.x / kTileSize;
    int const runEnd = std::min(col * kTileSize + tile->Size().x - 1, mLast.x);
    int const ty = mPos.y % kTileSize;
    mCurrent = tile->At(mPos.x % kTileSize, ty);
    mRunEnd = tile->At(runEnd - col * kTileSize, ty);
    mPos.x = runEnd;
}

extern template class TiledImage<ImagePixel>;
extern template class TiledImage<ImagePixel16>;
extern template class TiledImage<MattePixel>;

} // namespace Tavolin
