#pragma once
// A pixel map in one contiguous piece of memory, a single tile covering the
// whole map: plane i starts i x height x row bytes after Base(), rows are padded
// to a multiple of the row alignment. A subclass supplies the memory.
#include "framework/pixels/CPixels.h"
#include "framework/pixels/CPixmap.h"

namespace Kalvex {

class CBasicPixmap : public CPixmap {
public:
    // A row alignment below 1 throws CError.
    CBasicPixmap(int pixBits, int width, int height, int planes, int rowAlign);
    CBasicPixmap(const CBasicPixmap&) = default;
    CBasicPixmap& operator=(const CBasicPixmap&) = default;
    ~CBasicPixmap() override;

    // ceil(width x bits / 8) rounded up to a multiple of rowAlign (at least 1,
    // else CError).
    static int CalcRowBytes(int width, int pixBits, int rowAlign);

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
    int GetPixBytes() const override { return pixBits_ / 8; }
    int GetRowBits() const override { return 8 * rowBytes_; }
    int GetRowBytes() const override { return rowBytes_; }
    int GetPlaneBits() const override { return planes_ < 2 ? 0 : 8 * height_ * rowBytes_; }
    int GetPlaneBytes() const override { return planes_ < 2 ? 0 : height_ * rowBytes_; }
    int GetTileWidth() const override { return width_; }
    int GetTileHeight() const override { return height_; }
    int XTileToPix(int) const override { return originH_; }
    int YTileToPix(int) const override { return originV_; }
    int XPixToTile(int) const override { return 0; }
    int YPixToTile(int) const override { return 0; }
    int XPixToOffset(int x) const override { return x - originH_; }
    int YPixToOffset(int y) const override { return y - originV_; }
    int GetOffsetBits(int dx, int dy) const override { return dx * pixBits_ + dy * 8 * rowBytes_; }
    int GetOffsetBytes(int dx, int dy) const override { return (pixBits_ / 8) * dx + dy * rowBytes_; }
    void SetDimensions(int width, int height) override;

    virtual int Area() const { return width_ * height_; }
    // Address of plane 0's first byte.
    virtual unsigned char* Base() const = 0;
    // A view of every plane of the whole map.
    virtual void Pixels(CPixels& pixels) const;
    // A view of part of the map; x and y are offsets from the top-left pixel and
    // a width or height of 0 or less reaches the map's edge. Nothing is clipped.
    virtual void MakePixels(CPixels& pixels, int x, int y, int width, int height, int firstPlane, int planeCount) const;
    // r in map coordinates, clipped to the bounds; outside gives an empty view.
    virtual void MakeSubPixels(CPixels& pixels, const CRectL& r, int firstPlane, int planeCount) const;

protected:
    int RowAlign() const { return rowAlign_; }
    // Sets the size and its row bytes without any other effect.
    void StoreDimensions(int width, int height, int rowBytes)
    {
        width_ = width;
        height_ = height;
        rowBytes_ = rowBytes;
    }

private:
    int originH_ = 0;
    int originV_ = 0;
    int pixBits_;
    int width_;
    int height_;
    int planes_;
    int rowAlign_;
    int rowBytes_;
};

} // namespace Kalvex
