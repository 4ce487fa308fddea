#pragma once
// A pixel map whose samples live in virtual tiles: the map is cut into tiles of a
// fixed pixel shape, one tile per plane per tile position, each a slot of a
// CVirtualData loaded, swapped out and written back by the virtual heap. Pixel code
// checks one tile out at a time (the pixel iterators do) and never addresses the
// whole map. Tile coordinates and planes are the caller's to keep inside the map.
#include "framework/pixels/CPixmap.h"
#include "framework/pixels/CVirtualData.h"

namespace Kalvex {

class CVirtualBlock;
class CVirtualTile;

class CVirtualPixmap : public CPixmap {
public:
    static constexpr int kMaxExponent = 5;
    static constexpr int kMaxSizeClass = 15;
    static constexpr int kFirstCode = 128; // 128 + k: square tiles of 64 << k
    static constexpr int kLastCode = 132;

    // Samples of 1 << exponent bits. tileClass is a size class (0..15) or a code
    // 128..132; an exponent above 5 or any other class throws CError before
    // anything is made. With allocate every tile is acquired now.
    CVirtualPixmap(unsigned char exponent, int width, int height, int planes, unsigned char tileClass, bool interleaved,
                   bool allocate);
    // The same geometry, origin and order, without tiles: samples are not copied.
    CVirtualPixmap(const CVirtualPixmap& other);
    CVirtualPixmap& operator=(const CVirtualPixmap& other);
    ~CVirtualPixmap() override;

    // Tile width and height for a size class and sample exponent, from the table.
    static int TileWidthFor(int sizeClass, int exponent);
    static int TileHeightFor(int sizeClass, int exponent);
    // The size class a code 128..132 stands for.
    static int CodeSizeClass(int code, int exponent);

    CPointL Origin() const override { return CPointL(originH_, originV_); }
    void GetOrigin(CPointL& origin) const override { origin = CPointL(originH_, originV_); }
    void SetOrigin(const CPointL& origin) override { SetOriginXY(origin.h, origin.v); }
    void SetOriginXY(int h, int v) override
    {
        originH_ = h;
        originV_ = v;
    }
    CRectL Bounds() const override { return CRectL(originH_, originV_, originH_ + width_, originV_ + height_); }
    void GetBounds(CRectL& bounds) const override { bounds = Bounds(); }
    CPointL Size() const override { return CPointL(width_, height_); }
    void GetSize(CPointL& size) const override { size = CPointL(width_, height_); }
    int GetWidth() const override { return width_; }
    int GetHeight() const override { return height_; }
    int GetPlanes() const override { return planes_; }
    int GetPixBits() const override { return pixBits_; }
    int GetPixBytes() const override { return pixBytes_; }
    int GetRowBits() const override { return tileRowBits_; }
    int GetRowBytes() const override { return tileRowBytes_; }
    int GetPlaneBits() const override { return 0; }
    int GetPlaneBytes() const override { return 0; }
    int GetTileWidth() const override { return tileWidth_; }
    int GetTileHeight() const override { return tileHeight_; }
    int XTileToPix(int tx) const override { return tx * tileWidth_ + originH_; }
    int YTileToPix(int ty) const override { return ty * tileHeight_ + originV_; }
    int XPixToTile(int x) const override { return (x - originH_) / tileWidth_; }
    int YPixToTile(int y) const override { return (y - originV_) / tileHeight_; }
    int XPixToOffset(int x) const override { return (x - originH_) % tileWidth_; }
    int YPixToOffset(int y) const override { return (y - originV_) % tileHeight_; }
    int GetOffsetBits(int dx, int dy) const override { return dx * pixBits_ + dy * tileRowBits_; }
    int GetOffsetBytes(int dx, int dy) const override { return dx * pixBytes_ + dy * tileRowBytes_; }
    // Every tile is acquired afterwards; a failure restores the old geometry.
    void SetDimensions(int width, int height) override;

    // Recomputes the tile counts and strides; answers the plane stride.
    int CalcTileArray();
    int TileXYZToIndex(int tx, int ty, int plane) const { return tx * xStride_ + ty * yStride_ + plane * planeStride_; }
    CVirtualTile* GetTile(int tx, int ty, int plane) const { return tiles_.GetTile(TileXYZToIndex(tx, ty, plane)); }
    // Stores a tile from the heap; the tile that was there is not released.
    void SetTile(int tx, int ty, int plane, CVirtualTile* tile) { tiles_.SetTile(TileXYZToIndex(tx, ty, plane), tile); }
    void Allocate() { tiles_.Allocate(); }
    void TouchTile(int tx, int ty, int plane) { tiles_.TouchTile(TileXYZToIndex(tx, ty, plane)); }
    void ChangedTile(int tx, int ty, int plane) { tiles_.ChangedTile(TileXYZToIndex(tx, ty, plane)); }
    void FlushTile(int tx, int ty, int plane) { tiles_.FlushTile(TileXYZToIndex(tx, ty, plane)); }
    // The block holds tile height rows of GetRowBytes() bytes of one plane until the
    // matching CheckIn; an empty slot first gets a tile.
    void CheckOut(int tx, int ty, int plane, CVirtualBlock*& block, bool touch)
    {
        tiles_.CheckOut(TileXYZToIndex(tx, ty, plane), block, touch);
    }
    void CheckIn(int tx, int ty, int plane, CVirtualBlock*& block, bool changed, bool touch)
    {
        tiles_.CheckIn(TileXYZToIndex(tx, ty, plane), block, changed, touch);
    }

    int GetTilesAcross() const { return tilesAcross_; }
    int GetTilesDown() const { return tilesDown_; }
    int GetSizeClass() const { return tiles_.GetBlockClass(); }
    unsigned char GetExponent() const { return exponent_; }
    bool IsInterleaved() const { return interleaved_; }
    const CVirtualData& Tiles() const { return tiles_; }

private:
    unsigned int SlotCount() const;

    CVirtualData tiles_;
    int originH_ = 0;
    int originV_ = 0;
    int pixBits_ = 0;
    int pixBytes_ = 0;
    int planes_ = 0;
    int width_ = 0;
    int height_ = 0;
    int tilesAcross_ = 0;
    int tilesDown_ = 0;
    int tileWidth_ = 0;
    int tileHeight_ = 0;
    int tileRowBits_ = 0;
    int tileRowBytes_ = 0;
    int xStride_ = 0;
    int yStride_ = 0;
    int planeStride_ = 0;
    unsigned char exponent_ = 0;
    bool interleaved_ = false;
};

} // namespace Kalvex
