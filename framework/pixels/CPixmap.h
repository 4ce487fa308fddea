#pragma once
// The abstract planar pixel map: origin, size, planes of samples of one width,
// row and plane steps, and a geometry of tiles counted from the origin (tile
// index x tile size + origin is a tile's first pixel).
#include "framework/foundation/CPoint.h"
#include "framework/foundation/CRect.h"

namespace Kalvex {

class CPixmap {
public:
    virtual ~CPixmap();

    virtual CPointL Origin() const;
    virtual void GetOrigin(CPointL& origin) const = 0;
    virtual void SetOrigin(const CPointL& origin) = 0;
    virtual void SetOriginXY(int h, int v) = 0;
    virtual CRectL Bounds() const;
    virtual void GetBounds(CRectL& bounds) const = 0;
    virtual void SetBounds(const CRectL& bounds);
    virtual CPointL Size() const;
    virtual void GetSize(CPointL& size) const = 0;
    virtual void SetSize(const CPointL& size);
    virtual void SetEmpty();
    // Zeroes every sample of every plane.
    virtual void Clear();
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual int GetPlanes() const = 0;
    virtual int GetPixBits() const = 0;
    virtual int GetPixBytes() const = 0;
    virtual int GetRowBits() const = 0;
    virtual int GetRowBytes() const = 0;
    virtual int GetPlaneBits() const = 0;
    virtual int GetPlaneBytes() const = 0;
    virtual int GetTileWidth() const = 0;
    virtual int GetTileHeight() const = 0;
    virtual int XTileToPix(int tile) const = 0;
    virtual int YTileToPix(int tile) const = 0;
    virtual int XPixToTile(int x) const = 0;
    virtual int YPixToTile(int y) const = 0;
    virtual int XPixToOffset(int x) const = 0;
    virtual int YPixToOffset(int y) const = 0;
    virtual int GetOffsetBits(int dx, int dy) const = 0;
    virtual int GetOffsetBytes(int dx, int dy) const = 0;
    virtual void SetDimensions(int width, int height) = 0;

protected:
    CPixmap() = default;
    CPixmap(const CPixmap&) = default;
    CPixmap& operator=(const CPixmap&) = default;
};

} // namespace Kalvex
