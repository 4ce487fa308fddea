#include "framework/pixels/CPixels.h"

#include <cstdint>

#include "framework/foundation/Memory.h"

namespace Kalvex {

CPixels::CPixels(const CPixels& other)
{
    *this = other;
}

CPixels::CPixels(const CPixels& other, const CRectL& r)
{
    *this = other;
    Readjust(r);
}

CPixels& CPixels::operator=(const CPixels& other)
{
    if (this == &other)
        return *this;
    ResizeArray(other.planeCount);
    for (int i = 0; i < other.planeCount; ++i)
        planes[i] = other.planes[i];
    bitOffset = other.bitOffset;
    left = other.left;
    top = other.top;
    width = other.width;
    height = other.height;
    firstPlane = other.firstPlane;
    planeCount = other.planeCount;
    rowBits = other.rowBits;
    rowBytes = other.rowBytes;
    columnBits = other.columnBits;
    columnBytes = other.columnBytes;
    return *this;
}

CPixels::~CPixels()
{
    if (planes)
        ObjFree(planes, static_cast<std::uint64_t>(PlanesToArraySize(planeCount)));
}

int CPixels::PlanesToArraySize(int count)
{
    if (count <= 0)
        return 0;
    return ((count + 3) / 4) * 4 * static_cast<int>(sizeof(unsigned char*));
}

// The array is remade only when its rounded size changes; planeCount is left
// to the caller, who sets it right after.
void CPixels::ResizeArray(int count)
{
    if (count < 0)
        count = 0;
    int oldSize = PlanesToArraySize(planeCount);
    int newSize = PlanesToArraySize(count);
    if (oldSize == newSize && (planes != nullptr) == (newSize != 0))
        return;
    if (planes) {
        ObjFree(planes, static_cast<std::uint64_t>(oldSize));
        planes = nullptr;
        planeCount = 0;
    }
    if (newSize != 0)
        planes = static_cast<unsigned char**>(ObjAlloc(static_cast<std::uint64_t>(newSize)));
}

void CPixels::SetPlanes(int first, int count)
{
    if (count < 0)
        count = 0;
    ResizeArray(count);
    firstPlane = first;
    planeCount = count;
    ClearPointers();
}

void CPixels::ClearPointers()
{
    for (int i = 0; planes && i < planeCount; ++i)
        planes[i] = nullptr;
}

void CPixels::SetEmpty()
{
    ResizeArray(0);
    bitOffset = left = top = width = height = 0;
    firstPlane = planeCount = 0;
    rowBits = rowBytes = columnBits = columnBytes = 0;
}

void CPixels::SetBounds(const CRectL& r)
{
    left = r.left;
    top = r.top;
    width = r.right - r.left;
    height = r.bottom - r.top;
}

namespace {
int FloorDiv8(int d)
{
    return d >= 0 ? d / 8 : -((-d + 7) / 8);
}
} // namespace

void CPixels::Readjust(const CRectL& r)
{
    int d = (r.left - left) * columnBits + bitOffset;
    int wholeBytes = FloorDiv8(d);
    std::intptr_t step = static_cast<std::intptr_t>(r.top - top) * rowBytes + wholeBytes;
    bitOffset = d - 8 * wholeBytes;
    SetBounds(r);
    for (int i = 0; planes && i < planeCount; ++i)
        planes[i] += step;
}

} // namespace Kalvex
