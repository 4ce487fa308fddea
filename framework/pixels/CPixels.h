#pragma once
// A light view of a rectangle of one or more planes of a pixel map: one pointer
// per plane at the view's top-left sample, with its bounds and steps. The pixel
// operations read and write the fields directly. The view owns its pointer
// array, never the pixels, and stays valid only while the pixels stay put.
#include "framework/foundation/CRect.h"

namespace Kalvex {

class CPixels {
public:
    CPixels() = default;
    CPixels(const CPixels& other);
    // A copy moved onto r as Readjust moves it.
    CPixels(const CPixels& other, const CRectL& r);
    CPixels& operator=(const CPixels& other);
    ~CPixels();

    // Byte size of the pointer array for that many planes (groups of four).
    static int PlanesToArraySize(int planes);

    // Every pointer null; a negative count is 0.
    void SetPlanes(int firstPlane, int count);
    unsigned char* GetPtr(int plane) const { return planes ? planes[plane] : nullptr; }
    void SetPtr(int plane, unsigned char* p)
    {
        if (planes)
            planes[plane] = p;
    }
    void ClearPointers();
    // No array, every field 0.
    void SetEmpty();

    void GetBounds(CRectL& r) const { r = CRectL(left, top, left + width, top + height); }
    CRectL GetBounds() const { return CRectL(left, top, left + width, top + height); }
    void SetBounds(const CRectL& r);

    void SetRowBits(int bits)
    {
        rowBits = bits;
        rowBytes = bits / 8;
    }
    void SetRowBytes(int bytes)
    {
        rowBytes = bytes;
        rowBits = 8 * bytes;
    }
    void SetColumnBits(int bits)
    {
        columnBits = bits;
        columnBytes = bits / 8;
    }
    void SetColumnBytes(int bytes)
    {
        columnBytes = bytes;
        columnBits = 8 * bytes;
    }

    // Moves the view onto r of the same planes; r is not tested against the map.
    void Readjust(const CRectL& r);

    unsigned char** planes = nullptr;
    int bitOffset = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int firstPlane = 0;
    int planeCount = 0;
    int rowBits = 0;
    int rowBytes = 0;
    int columnBits = 0;
    int columnBytes = 0;

private:
    void ResizeArray(int count);
};

} // namespace Kalvex
