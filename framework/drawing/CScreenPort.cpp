/*
 * Converts coordinates between port, draw and global space, and measures and scrolls a window's
 * content view. The conversions add or subtract one of two offsets that come from virtual methods,
 * so a subclass that overrides an offset changes its conversions too. Window geometry is read from
 * the native window at each call, not cached. Scrolling borrows the port through the guard classes
 * of CSystemPort and then reports the exposed part.
 */
#include "framework/drawing/CScreenPort.h"

#include <algorithm>
#include <cmath>

#include "framework/foundation/ScreenTranslation.h"
#include "platform/ui/WindowFace.h"

namespace Kalvex {

namespace {

template <typename P>
void Move(P& p, const CPointL& d, int sign)
{
    p.h += sign * d.h;
    p.v += sign * d.v;
}

// The unused last int keeps this overload apart from the point version; with equal parameter lists
// a call would match both templates.
template <typename R>
void Move(R& r, const CPointL& d, int sign, int)
{
    r.left += sign * d.h;
    r.right += sign * d.h;
    r.top += sign * d.v;
    r.bottom += sign * d.v;
}

// Drops the fraction, so 10.9 gives 10 and -3.7 gives -3; infinities and NaN give 0. The clamp
// must precede the cast, as converting a double outside int's range is undefined.
int Truncated(double v)
{
    return std::isfinite(v) ? int(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0)) : 0;
}

} // namespace

void CScreenPort::GetGlobalBounds(CRectL& r) const
{
    GetPortBounds(r);
    Move(r, PortToGlobalOffset(), 1, 0);
}

// With global origin (200, 100) and origin (0, 30) the offset is (200, 70): draw point (5, 40)
// becomes (205, 110), the same place as port point (5, 10).
CPointL CScreenPort::DrawToGlobalOffset() const
{
    const CPointL g = GetGlobalOrigin(), o = GetOrigin();
    return CPointL(g.h - o.h, g.v - o.v);
}

// Defines one conversion for five argument types. A conversion and its inverse must name the same
// OFFSET and differ only in sign.
#define KALVEX_CONVERSIONS(Name, OFFSET, sign)                                                                         \
    void CScreenPort::Name(CPointL& p) const                                                                           \
    {                                                                                                                  \
        Move(p, OFFSET(), sign);                                                                                       \
    }                                                                                                                  \
    void CScreenPort::Name(CPointD& p) const                                                                           \
    {                                                                                                                  \
        Move(p, OFFSET(), sign);                                                                                       \
    }                                                                                                                  \
    void CScreenPort::Name(CRectL& r) const                                                                            \
    {                                                                                                                  \
        Move(r, OFFSET(), sign, 0);                                                                                    \
    }                                                                                                                  \
    void CScreenPort::Name(CRectD& r) const                                                                            \
    {                                                                                                                  \
        Move(r, OFFSET(), sign, 0);                                                                                    \
    }                                                                                                                  \
    void CScreenPort::Name(CRegion& r) const                                                                           \
    {                                                                                                                  \
        const CPointL d = OFFSET();                                                                                    \
        r.Offset(sign* d.h, sign* d.v);                                                                                \
    }
KALVEX_CONVERSIONS(PortToGlobal, PortToGlobalOffset, 1)
KALVEX_CONVERSIONS(GlobalToPort, PortToGlobalOffset, -1)
KALVEX_CONVERSIONS(DrawToGlobal, DrawToGlobalOffset, 1)
KALVEX_CONVERSIONS(GlobalToDraw, DrawToGlobalOffset, -1)
#undef KALVEX_CONVERSIONS

void CWindowPort::GetPortBounds(CRectL& r) const
{
    const Native::Window* w = GetOSWindow();
    if (!Native::HasContentView(w)) {
        r = CRectL();
        return;
    }
    const Native::Rect f = Native::ContentViewFrame(w);
    r = CRectL(0, 0, Truncated(f.size.width), Truncated(f.size.height));
}

// Edges are truncated after adding, so the width can differ from that of GetPortBounds: x 0.6 and
// width 10.6 give left 0 and right 11, where the port width is 10.
void CWindowPort::GetDrawBounds(CRectL& r) const
{
    const Native::Window* w = GetOSWindow();
    if (!Native::HasContentView(w)) {
        r = CRectL();
        return;
    }
    const Native::Rect f = Native::ContentViewFrame(w);
    r = CRectL(Truncated(f.origin.x), Truncated(f.origin.y), Truncated(f.origin.x + f.size.width),
               Truncated(f.origin.y + f.size.height));
}

CPointL CWindowPort::GetGlobalOrigin() const
{
    const CRectL r = TranslateScreenCGtoCRect(Native::ContentRectOnScreen(GetOSWindow()));
    return CPointL(r.left, r.top);
}

void CWindowPort::GetVisibleRegion(CRegion& region) const
{
    CRectL r;
    GetDrawBounds(r);
    region = CRegion(r);
}

void CWindowPort::Scroll(const CRectL& r, int dh, int dv, CRegion& update)
{
    // Narrowed to the part of r that moved pixels still cover. For r = (0, 0, 100, 50) and dh =
    // 10, keep becomes (10, 0, 100, 50) and update (0, 0, 10, 50); a negative dh pulls in the
    // right edge instead.
    CRegion keep(r);
    if (dh != 0) {
        CRectL t = r;
        (dh > 0 ? t.left : t.right) += dh;
        CRegion::IntersectF(keep, CRegion(t), keep);
    }
    if (dv != 0) {
        CRectL t = r;
        (dv > 0 ? t.top : t.bottom) += dv;
        CRegion::IntersectF(keep, CRegion(t), keep);
    }
    {
        // With the origin brought to zero the context works in port coordinates, hence r less the
        // old origin below. At the end of the block clip restores the graphics state first, while
        // the context is still attached; then guard puts back origin and clip.
        CSaveGraphicsPort guard(this);
        const CPointL o = GetOrigin();
        SubOrigin(o);
        CTemporaryClipContext clip(this);
        Native::ScrollContentView(
            GetOSWindow(),
            {{double(r.left - o.h), double(r.top - o.v)}, {double(r.right - r.left), double(r.bottom - r.top)}}, dh,
            dv);
    }
    CRegion::DifferenceF(CRegion(r), keep, update);
}

} // namespace Kalvex
