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

    Point<int> Size() const { return size_; }
    Rect<int> Bounds() const { return Rect<int>(0, 0, size_.x, size_.y); }
    static Point<int> LastPixelPosition(Rect<int> const& r) { return LastPixelOf(r); }
    int TileRows() const { return tileRows_; }
    int TileColumns() const { return tileColumns_; }

    // The cropped size of tile (row, col).
    Point<int> GetTileSize(int row, int col) const
    {
        return Point<int>(std::min(kTileSize, size_.x - col * kTileSize),
                          std::min(kTileSize, size_.y - row * kTileSize));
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
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(tileColumns_) + static_cast<std::size_t>(col);
    }
    Tile* TileAt(int row, int col) const { return tiles_[Index(row, col)].get(); }
    bool Inside(int x, int y) const
    {
        return static_cast<unsigned>(x) < static_cast<unsigned>(size_.x)
            && static_cast<unsigned>(y) < static_cast<unsigned>(size_.y);
    }
    // The cached tile changes hands atomically, the cache's reference moving
    // with it, so that threads sharing one operation's rows can read the image.
    void Cache(Tile* tile) const
    {
        if (cache_.load(std::memory_order_relaxed) == tile)
            return;
        if (tile)
            tile->AddReference();
        if (Tile* const old = cache_.exchange(tile, std::memory_order_relaxed))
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

    std::vector<std::shared_ptr<Tile>> tiles_;
    Point<int> size_;
    Point<int> tileSize_{kTileSize, kTileSize};
    int tileRows_ = 0;
    int tileColumns_ = 0;
    mutable std::atomic<Tile*> cache_{nullptr};
    T default_ = PixelTraits<T>::Default();
    mutable T scratch_ = PixelTraits<T>::Default();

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
            if (current_)
                return current_;
            scratch_ = image_ ? image_->default_ : PixelTraits<T>::Default();
            return &scratch_;
        }
        Iterator& operator++()
        {
            if (current_ && current_ != runEnd_) {
                ++current_;
                return *this;
            }
            if (!current_ && marker_ == kPastEnd)
                return *this;
            if (pos_.x < last_.x) {
                ++pos_.x;
            } else {
                pos_.x = bounds_.x;
                ++pos_.y;
            }
            SetupForNextTile();
            return *this;
        }
        bool operator==(Iterator const& o) const
        {
            return current_ == o.current_ && (current_ != nullptr || marker_ == o.marker_);
        }
        bool operator!=(Iterator const& o) const { return !(*this == o); }
        Rect<int> Bounds() const { return bounds_; }
        Point<int> Position() const { return pos_; }
        bool onTile() const { return tile_ != nullptr; }
        // Settles tile, pixel address and run at the current position.
        void SetupForNextTile();

    private:
        friend class TiledImage;
        enum Marker { kNoTile = 0, kPastEnd = 1 };
        void Release()
        {
            if (tile_)
                tile_->RemoveReference();
            tile_ = nullptr;
        }

        Rect<int> bounds_;
        Point<int> pos_;
        Point<int> last_;
        TiledImage* image_;
        Tile* tile_ = nullptr;
        T* current_ = nullptr;
        int marker_ = kPastEnd;
        T* runEnd_ = nullptr;
        T scratch_ = PixelTraits<T>::Default();
    };
};

// ---- construction -------------------------------------------------------

template <class T>
TiledImage<T>::TiledImage(Point<int> size, bool allocateAll) : size_(size)
{
    Init();
    if (allocateAll)
        for (int row = 0; row < tileRows_; ++row)
            for (int col = 0; col < tileColumns_; ++col)
                // Cleared although every caller fills the image: cheap, and no
                // stale memory can ever reach a picture.
                tiles_[Index(row, col)] = MakeTile(row, col, true);
}

template <class T>
TiledImage<T>::TiledImage(Image<T> const& image, bool copy) : size_(image.Size())
{
    Init();
    if (copy)
        RecordArea(image, Bounds());
}

template <class T>
TiledImage<T>::TiledImage(TiledImage const& other, bool copy) : size_(other.size_)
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
    if (size_.x < 0 || size_.y < 0)
        throw bad_alloc_image();
    tileSize_ = Point<int>(kTileSize, kTileSize);
    tileRows_ = static_cast<int>((static_cast<std::int64_t>(size_.y) + kTileSize - 1) / kTileSize);
    tileColumns_ = static_cast<int>((static_cast<std::int64_t>(size_.x) + kTileSize - 1) / kTileSize);
    try {
        tiles_.resize(static_cast<std::size_t>(tileRows_) * static_cast<std::size_t>(tileColumns_));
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
    Rect<int> c = ClipToSize(r, size_);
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
    for (int row = 0; row < tileRows_; ++row)
        for (int col = 0; col < tileColumns_; ++col)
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
        scratch_ = default_;
        return &scratch_;
    }
    Cache(tile);
    return tile->At(x % kTileSize, y % kTileSize);
}

template <class T>
inline T TiledImage<T>::Get(int x, int y) const
{
    // An empty image has no edge pixel to continue.
    if (x < 0 || y < 0 || size_.x <= 0 || size_.y <= 0)
        return default_;
    if (x >= size_.x || y >= size_.y) {
        T edge = Read(std::min(x, size_.x - 1), std::min(y, size_.y - 1));
        PixelTraits<T>::SetAlpha(edge, PixelTraits<T>::Alpha(default_));
        return edge;
    }
    return Read(x, y);
}

template <class T>
inline T TiledImage<T>::Read(int x, int y) const
{
    Tile* tile = TileAt(y / kTileSize, x / kTileSize);
    if (!tile)
        return default_;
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
        tiles::Fill(tile, default_);
    tiles::CopyBlock(source, covered.x, covered.y, tile, covered.x - ox, covered.y - oy, covered.width, covered.height);
}

template <class T>
void TiledImage<T>::FillFrom(Tile& tile, int row, int col, TiledImage const& source) const
{
    // Both grids start at the origin, so tile (row, col) meets only the
    // source's tile (row, col).
    Tile* from = row < source.tileRows_ && col < source.tileColumns_ ? source.TileAt(row, col) : nullptr;
    Point<int> const ts = tile.Size();
    Point<int> const fs = from ? from->Size() : Point<int>();
    if (!from || fs.x < ts.x || fs.y < ts.y)
        tiles::Fill(tile, default_);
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
            tiles_[Index(row, col)] = std::move(tile);
            if (clearSource && row < clearSource->tileRows_ && col < clearSource->tileColumns_)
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
                tiles_[Index(row, col)] = MakeTile(row, col, true);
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
    for (int row = 0; row < tileRows_; ++row)
        for (int col = 0; col < tileColumns_; ++col) {
            if (TileAt(row, col) || row >= cover.tileRows_ || col >= cover.tileColumns_ || !cover.TileAt(row, col))
                continue;
            std::shared_ptr<Tile> tile = MakeTile(row, col, false);
            FillFrom(*tile, row, col, source);
            tiles_[Index(row, col)] = std::move(tile);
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
    for (int row = 0; row < tileRows_; ++row)
        for (int col = 0; col < tileColumns_; ++col) {
            Tile* tile = TileAt(row, col);
            if (!tile)
                continue;
            minRow = std::min(minRow, row);
            minCol = std::min(minCol, col);
            maxRow = std::max(maxRow, row);
            maxCol = std::max(maxCol, col);
            Tile* to = row < target.tileRows_ && col < target.tileColumns_ ? target.TileAt(row, col) : nullptr;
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
    for (int row = 0; row < tileRows_; ++row)
        for (int col = 0; col < tileColumns_; ++col) {
            Tile* tile = TileAt(row, col);
            Tile* to = tile && row < target.tileRows_ && col < target.tileColumns_ ? target.TileAt(row, col) : nullptr;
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
    Rect<int> const c = ClipToSize(r, size_);
    return Iterator(this, c, Point<int>(c.x, c.y));
}

template <class T>
typename TiledImage<T>::Iterator TiledImage<T>::end(Rect<int> const& r)
{
    Rect<int> const c = ClipToSize(r, size_);
    Iterator it(this, c, LastPixelOf(c));
    ++it;
    return it;
}

template <class T>
TiledImage<T>::Iterator::Iterator(TiledImage* image, Rect<int> const& r, Point<int> const& start)
    : bounds_(r), pos_(start), last_(LastPixelOf(r)), image_(image)
{
    if (IsEmptyRect(r) || !image)
        return; // at the end
    SetupForNextTile();
}

template <class T>
TiledImage<T>::Iterator::Iterator(Iterator const& o)
    : bounds_(o.bounds_), pos_(o.pos_), last_(o.last_), image_(o.image_), tile_(o.tile_), current_(o.current_),
      marker_(o.marker_), runEnd_(o.runEnd_), scratch_(o.scratch_)
{
    if (tile_)
        tile_->AddReference();
}

template <class T>
typename TiledImage<T>::Iterator& TiledImage<T>::Iterator::operator=(Iterator const& o)
{
    if (o.tile_)
        o.tile_->AddReference();
    Release();
    bounds_ = o.bounds_;
    pos_ = o.pos_;
    last_ = o.last_;
    image_ = o.image_;
    tile_ = o.tile_;
    current_ = o.current_;
    marker_ = o.marker_;
    runEnd_ = o.runEnd_;
    scratch_ = o.scratch_;
    return *this;
}

template <class T>
void TiledImage<T>::Iterator::SetupForNextTile()
{
    Release();
    current_ = nullptr;
    runEnd_ = nullptr;
    if (static_cast<std::int64_t>(pos_.y) >= static_cast<std::int64_t>(bounds_.y) + bounds_.height) {
        marker_ = kPastEnd;
        return;
    }
    Tile* tile = image_->Inside(pos_.x, pos_.y) ? image_->TileAt(pos_.y / kTileSize, pos_.x / kTileSize) : nullptr;
    if (!tile) {
        marker_ = kNoTile;
        return;
    }
    tile_ = tile;
    tile_->AddReference();
    int const col = pos_.x / kTileSize;
    int const runEnd = std::min(col * kTileSize + tile->Size().x - 1, last_.x);
    int const ty = pos_.y % kTileSize;
    current_ = tile->At(pos_.x % kTileSize, ty);
    runEnd_ = tile->At(runEnd - col * kTileSize, ty);
    pos_.x = runEnd;
}

extern template class TiledImage<ImagePixel>;
extern template class TiledImage<ImagePixel16>;
extern template class TiledImage<MattePixel>;

} // namespace Tavolin
