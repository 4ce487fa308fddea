#include "framework/pixels/CBasicPixmap.h"

#include <algorithm>
#include <cstdint>

#include "framework/foundation/CError.h"

namespace Kalvex {

namespace {
const char kBadRowAlignment[] =
    "$$$/Kalvex/Pixmap/Error/RowAlignment=The row alignment of a pixel map must be at least one byte.";
} // namespace

CBasicPixmap::CBasicPixmap(int pixBits, int width, int height, int planes, int rowAlign)
    : pixBits_(pixBits), width_(width), height_(height), planes_(planes), rowAlign_(rowAlign),
      rowBytes_(CalcRowBytes(width, pixBits, rowAlign))
{}

CBasicPixmap::~CBasicPixmap() = default;

int CBasicPixmap::CalcRowBytes(int width, int pixBits, int rowAlign)
{
    if (rowAlign < 1)
        throw CError(kBadRowAlignment);
    // 32-bit results as the formula gives them; the wide intermediates only keep
    // the arithmetic defined.
    std::int64_t bits = static_cast<std::int64_t>(width) * pixBits;
    std::int64_t bytes = (bits + 7) / 8;
    std::int64_t padded = bytes + rowAlign - 1 - ((bytes + rowAlign - 1) % rowAlign);
    return static_cast<int>(padded);
}

void CBasicPixmap::SetDimensions(int width, int height)
{
    if (width == width_ && height == height_)
        return;
    StoreDimensions(width, height, CalcRowBytes(width, pixBits_, rowAlign_));
}

void CBasicPixmap::Pixels(CPixels& pixels) const
{
    pixels.bitOffset = 0;
    pixels.left = originH_;
    pixels.top = originV_;
    pixels.width = width_;
    pixels.height = height_;
    pixels.SetRowBytes(rowBytes_);
    pixels.SetColumnBits(pixBits_);
    pixels.SetPlanes(0, planes_);
    unsigned char* base = Base();
    std::intptr_t planeStep = static_cast<std::intptr_t>(height_) * rowBytes_;
    for (int i = 0; i < planes_; ++i)
        pixels.SetPtr(i, base + i * planeStep);
}

void CBasicPixmap::MakePixels(CPixels& pixels, int x, int y, int w, int h, int firstPlane, int planeCount) const
{
    if (planes_ <= 0) {
        pixels.SetEmpty();
        return;
    }
    int first = firstPlane < 0 ? 0 : std::min(firstPlane, planes_ - 1);
    int remaining = planes_ - first;
    int count = (planeCount < 0 || planeCount > remaining) ? remaining : planeCount;
    if (count <= 0) {
        pixels.SetEmpty();
        return;
    }
    std::int64_t bitPos = static_cast<std::int64_t>(pixBits_) * x;
    int bitOffset = static_cast<int>(bitPos & 7);
    std::intptr_t byteOffset =
        static_cast<std::intptr_t>((bitPos & ~std::int64_t{7}) / 8) + static_cast<std::intptr_t>(y) * rowBytes_;

    pixels.bitOffset = bitOffset;
    pixels.left = originH_ + x;
    pixels.top = originV_ + y;
    pixels.width = w > 0 ? w : width_ - x;
    pixels.height = h > 0 ? h : height_ - y;
    pixels.SetRowBytes(rowBytes_);
    pixels.SetColumnBits(pixBits_);
    pixels.SetPlanes(first, count);
    unsigned char* base = Base();
    std::intptr_t planeStep = static_cast<std::intptr_t>(height_) * rowBytes_;
    for (int i = 0; i < count; ++i)
        pixels.SetPtr(i, base + (first + i) * planeStep + byteOffset);
}

void CBasicPixmap::MakeSubPixels(CPixels& pixels, const CRectL& r, int firstPlane, int planeCount) const
{
    CRectL b = Bounds();
    int left = std::max(r.left, b.left);
    int top = std::max(r.top, b.top);
    int right = std::min(r.right, b.right);
    int bottom = std::min(r.bottom, b.bottom);
    if (right <= left || bottom <= top) {
        pixels.SetEmpty();
        return;
    }
    // The intersection's own corner: a rectangle reaching left of or above the
    // map starts its view at the map's edge.
    MakePixels(pixels, left - originH_, top - originV_, right - left, bottom - top, firstPlane, planeCount);
}

} // namespace Kalvex
