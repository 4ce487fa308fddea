#include "framework/pixels/CPixmap.h"

namespace Kalvex {

CPixmap::~CPixmap() = default;

CPointL CPixmap::Origin() const
{
    CPointL p;
    GetOrigin(p);
    return p;
}

CRectL CPixmap::Bounds() const
{
    CRectL r;
    GetBounds(r);
    return r;
}

void CPixmap::SetBounds(const CRectL& r)
{
    SetDimensions(r.right - r.left, r.bottom - r.top);
    SetOriginXY(r.left, r.top);
}

CPointL CPixmap::Size() const
{
    CPointL p;
    GetSize(p);
    return p;
}

void CPixmap::SetSize(const CPointL& size)
{
    SetDimensions(size.h, size.v);
}

void CPixmap::SetEmpty()
{
    SetDimensions(0, 0);
    SetOriginXY(0, 0);
}

} // namespace Kalvex
