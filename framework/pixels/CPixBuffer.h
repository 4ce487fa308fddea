#pragma once
// Scratch pixels for pixel operations: a memory pixmap with a ready view of it,
// normally every plane of the whole map. Rectangles are in map coordinates and
// are clipped to the map; a rectangle outside gives an empty view.
#include "framework/pixels/CMemoryPixmap.h"
#include "framework/pixels/CPixels.h"

namespace Kalvex {

class CPixBufPool;

class CPixBuffer {
public:
    CPixBuffer(int pixBits, int planes, int rowAlign, unsigned int quantum);
    CPixBuffer(int pixBits, int width, int height, int planes, int rowAlign, unsigned int quantum);
    CPixBuffer(int pixBits, int left, int top, int width, int height, int planes, int rowAlign, unsigned int quantum);
    CPixBuffer(const CRectL& bounds, int pixBits, int planes, int rowAlign, unsigned int quantum);
    // The pixels are copied; the links stay the target's.
    CPixBuffer(const CPixBuffer& other);
    CPixBuffer& operator=(const CPixBuffer& other);
    ~CPixBuffer();

    CMemoryPixmap& Pixmap() { return pixmap_; }
    const CMemoryPixmap& Pixmap() const { return pixmap_; }
    CPixels& View() { return view_; }
    const CPixels& View() const { return view_; }

    // The map's operation of that name, then the view over the whole map.
    void SetOrigin(const CPointL& origin);
    void SetBounds(const CRectL& bounds);
    void SetSize(const CPointL& size);
    void SetEmpty();

    void Reset(const CRectL& r);
    void Reset(int firstPlane, int planeCount);
    void Readjust(int firstPlane, int planeCount);
    void Readjust(const CRectL& r, int firstPlane, int planeCount);

    void Make(CPixels& out, const CRectL& r) const;
    void Make(CPixels& out, int firstPlane, int planeCount) const;
    void Make(CPixels& out, const CRectL& r, int firstPlane, int planeCount) const;

private:
    friend class CPixBufPool;
    void CopyViewOf(const CPixBuffer& other);

    CPixBuffer* previous_ = nullptr;
    CPixBuffer* next_ = nullptr;
    CMemoryPixmap pixmap_;
    CPixels view_;
};

} // namespace Kalvex
