/*
 * Pairs a pixmap with a view into it and keeps the two in step. Each constructor and each call
 * that changes the map's geometry rebuilds the view straight afterwards, which discards any
 * narrower rectangle or plane range set before. Reset and Readjust move only the buffer's own
 * view, and the Make functions fill a caller's view and leave the buffer's alone.
 */
#include "framework/pixels/CPixBuffer.h"

namespace Kalvex {

CPixBuffer::CPixBuffer(int pixBits, int planes, int rowAlign, unsigned int quantum)
    : pixmap_(pixBits, planes, rowAlign, quantum)
{
    pixmap_.Pixels(view_);
}

CPixBuffer::CPixBuffer(int pixBits, int width, int height, int planes, int rowAlign, unsigned int quantum)
    : pixmap_(pixBits, width, height, planes, rowAlign, quantum)
{
    pixmap_.Pixels(view_);
}

CPixBuffer::CPixBuffer(int pixBits, int left, int top, int width, int height, int planes, int rowAlign,
                       unsigned int quantum)
    : pixmap_(pixBits, left, top, width, height, planes, rowAlign, quantum)
{
    pixmap_.Pixels(view_);
}

CPixBuffer::CPixBuffer(const CRectL& bounds, int pixBits, int planes, int rowAlign, unsigned int quantum)
    : pixmap_(bounds, pixBits, planes, rowAlign, quantum)
{
    pixmap_.Pixels(view_);
}

CPixBuffer::CPixBuffer(const CPixBuffer& other) : pixmap_(other.pixmap_)
{
    // The view is rebuilt, not copied, because a copy would still point at the other buffer's
    // pixels.
    CopyViewOf(other);
}

CPixBuffer& CPixBuffer::operator=(const CPixBuffer& other)
{
    if (this == &other)
        return *this;
    // The pixmap goes first, as CopyViewOf cuts the new view out of it.
    pixmap_ = other.pixmap_;
    CopyViewOf(other);
    return *this;
}

CPixBuffer::~CPixBuffer() = default;

// The same rectangle and planes, over this buffer's own pixels.
void CPixBuffer::CopyViewOf(const CPixBuffer& other)
{
    // A view without planes is emptied directly and never reaches MakeSubPixels.
    if (other.view_.planeCount <= 0) {
        view_.SetEmpty();
        return;
    }
    pixmap_.MakeSubPixels(view_, other.view_.GetBounds(), other.view_.firstPlane, other.view_.planeCount);
}

void CPixBuffer::SetOrigin(const CPointL& origin)
{
    pixmap_.SetOrigin(origin);
    pixmap_.Pixels(view_);
}

void CPixBuffer::SetBounds(const CRectL& bounds)
{
    pixmap_.SetBounds(bounds);
    pixmap_.Pixels(view_);
}

void CPixBuffer::SetSize(const CPointL& size)
{
    pixmap_.SetSize(size);
    pixmap_.Pixels(view_);
}

void CPixBuffer::SetEmpty()
{
    pixmap_.SetEmpty();
    view_.SetEmpty();
}

void CPixBuffer::Reset(const CRectL& r)
{
    pixmap_.MakeSubPixels(view_, r, 0, -1);
}

// Starts from the map again, where Readjust with the same arguments keeps the view's current
// rectangle.
void CPixBuffer::Reset(int firstPlane, int planeCount)
{
    pixmap_.MakePixels(view_, 0, 0, 0, 0, firstPlane, planeCount);
}

void CPixBuffer::Readjust(int firstPlane, int planeCount)
{
    // Copied out first, because MakeSubPixels writes into the view the rectangle comes from.
    CRectL r = view_.GetBounds();
    pixmap_.MakeSubPixels(view_, r, firstPlane, planeCount);
}

void CPixBuffer::Readjust(const CRectL& r, int firstPlane, int planeCount)
{
    pixmap_.MakeSubPixels(view_, r, firstPlane, planeCount);
}

void CPixBuffer::Make(CPixels& out, const CRectL& r) const
{
    pixmap_.MakeSubPixels(out, r, 0, -1);
}

void CPixBuffer::Make(CPixels& out, int firstPlane, int planeCount) const
{
    pixmap_.MakePixels(out, 0, 0, 0, 0, firstPlane, planeCount);
}

void CPixBuffer::Make(CPixels& out, const CRectL& r, int firstPlane, int planeCount) const
{
    pixmap_.MakeSubPixels(out, r, firstPlane, planeCount);
}

} // namespace Kalvex
