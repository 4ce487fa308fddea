// The port's lines, shapes, regions, frames and theme parts.
#include <cstdint>

#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/drawing/NativeColors.h"
#include "framework/drawing/ThemeMetrics.h"
#include "framework/drawing/XQGRegion.h"
#include "platform/graphics/GraphicsContext.h"

namespace Kalvex {

namespace {

// Rectangle edges pass through single precision on their way to the context.
Native::Rect ToNative(const CRectL& r)
{
    const double x = double(float(r.left)), y = double(float(r.top));
    const double w = double(float(r.right)) - x, h = double(float(r.bottom)) - y;
    return {{x, y}, {w, h}};
}

Native::Rect BoxRect(const XQGRegionBox* box)
{
    return {{box->x1 / 100.0, box->y1 / 100.0}, {(box->x2 - box->x1) / 100.0, (box->y2 - box->y1) / 100.0}};
}

// Walks the region's boxes, handing each to the callback with the context.
void WalkBoxes(const CRegion& region, std::int32_t (*callback)(const XQGRegionBox*, void*),
               Native::GraphicsContext* context)
{
    CXQGRegion* holder = region.GetXqgRgn();
    XQGRegionIterateRects(holder->Region(), callback, context);
    CRegion::Rgn_Dispose(holder);
}

} // namespace

std::int32_t fillRegionRect(const XQGRegionBox* box, void* context)
{
    static_cast<Native::GraphicsContext*>(context)->FillRect(BoxRect(box));
    return 1;
}

std::int32_t strokeRegionRect(const XQGRegionBox* box, void* context)
{
    static_cast<Native::GraphicsContext*>(context)->StrokeRect(BoxRect(box));
    return 1;
}

std::int32_t clearRegionRect(const XQGRegionBox* box, void* context)
{
    static_cast<Native::GraphicsContext*>(context)->FillRect(BoxRect(box));
    return 1;
}

// Lines ---------------------------------------------------------------------------

void CSystemPort::RenderLine(int x1, int y1, int x2, int y2, const CPen& pen)
{
    CTemporaryClipContext clip(this);
    Native::GraphicsContext* c = clip.Context();
    if (!c)
        return;
    SetPen(pen, true, 1.0f);
    c->SetShouldAntialias(false);
    c->BeginPath();
    int ax = std::int16_t(x1), ay = std::int16_t(y1), bx = std::int16_t(x2), by = std::int16_t(y2);
    // One pixel of coverage on the y-downward context.
    if (ay == by)
        (bx >= ax ? bx : ax) += 1;
    if (ax == bx) {
        (by >= ay ? by : ay) += 1;
    } else {
        ay += 1;
        by += 1;
    }
    c->MoveToPoint(ax, ay);
    c->AddLineToPoint(bx, by);
    c->StrokePath();
}

void CSystemPort::MoveTo(int h, int v)
{
    penLocation_ = CPointL(h, v);
}

void CSystemPort::LineTo(int h, int v)
{
    RenderLine(penLocation_.h, penLocation_.v, h, v, pen_);
    penLocation_ = CPointL(h, v);
}

void CSystemPort::Line(int dh, int dv)
{
    const CPointL to(penLocation_.h + dh, penLocation_.v + dv);
    RenderLine(penLocation_.h, penLocation_.v, to.h, to.v, pen_);
    penLocation_ = to;
}

void CSystemPort::DrawLine(int x1, int y1, int x2, int y2)
{
    RenderLine(x1, y1, x2, y2, pen_);
    penLocation_ = CPointL(x2, y2);
}

void CSystemPort::DrawLine(int x1, int y1, int x2, int y2, const CPen& pen)
{
    RenderLine(x1, y1, x2, y2, pen);
    penLocation_ = CPointL(x2, y2);
}

// Shapes --------------------------------------------------------------------------

void CSystemPort::RenderRect(const CRectL& r, const CBrush* brush, const CPen* pen, const CBrush* eraser)
{
    CTemporaryClipContext clip(this);
    Native::GraphicsContext* c = clip.Context();
    if (!c)
        return;
    const Native::Rect n = ToNative(r);
    if (brush) {
        SetBrush(*brush, true);
        c->FillRect(n);
    }
    if (pen) {
        SetPen(*pen, true, 1.0f);
        c->SetShouldAntialias(false);
        c->StrokeRect({{n.origin.x, n.origin.y + 1}, {n.size.width - 1, n.size.height - 1}});
        c->SetShouldAntialias(true);
    }
    if (!brush && !pen && eraser) {
        SetEraser(*eraser, true);
        c->FillRect(n);
    }
}

void CSystemPort::RenderOval(const CRectL& r, const CBrush* brush, const CPen* pen, const CBrush* eraser)
{
    CTemporaryClipContext clip(this);
    Native::GraphicsContext* c = clip.Context();
    const Native::Rect n = ToNative(r);
    if (brush) {
        SetBrush(*brush, true);
        if (c)
            c->FillEllipseInRect(n);
    }
    if (pen) {
        SetPen(*pen, true, 1.0f);
        if (c)
            c->StrokeEllipseInRect(n);
    }
    if (!brush && !pen && eraser) {
        SetEraser(*eraser, true);
        if (c)
            c->FillEllipseInRect(n);
    }
}

void CSystemPort::RenderRoundRect(const CRectL& r, const CBrush* brush, const CPen* pen, const CBrush* eraser, int, int)
{
    CTemporaryClipContext clip(this);
    Native::GraphicsContext* c = clip.Context();
    const double left = r.left, top = r.top, right = r.right, bottom = r.bottom;
    const double rad = (bottom - top) * 0.5;
    auto path = [&] {
        if (!c)
            return;
        c->BeginPath();
        c->MoveToPoint(left + rad, bottom);
        c->AddQuadCurveToPoint(left, bottom, left, top + rad);
        c->AddQuadCurveToPoint(left, top, left + rad, top);
        c->AddLineToPoint(right - rad, top);
        c->AddQuadCurveToPoint(right, top, right, top + rad);
        c->AddQuadCurveToPoint(right, bottom, right - rad, bottom);
        c->AddLineToPoint(left + rad, bottom);
    };
    if (brush) {
        SetBrush(*brush, true);
        path();
        if (c)
            c->FillPath();
    }
    if (pen) {
        SetPen(*pen, true, 1.0f);
        path();
        if (c)
            c->StrokePath();
    }
    if (!brush && !pen && eraser) {
        SetEraser(*eraser, true);
        path();
        if (c)
            c->FillPath();
    }
    if (c)
        c->ClosePath();
}

void CSystemPort::RenderRegion(const CRegion& rgn, const CBrush* brush, const CPen* pen, const CBrush* eraser)
{
    CTemporaryClipContext clip(this);
    Native::GraphicsContext* c = clip.Context();
    if (brush) {
        SetBrush(*brush, true);
        if (c)
            WalkBoxes(rgn, fillRegionRect, c);
    }
    if (pen) {
        SetPen(*pen, true, 1.0f);
        if (c)
            WalkBoxes(rgn, strokeRegionRect, c);
    }
    if (!brush && !pen && eraser) {
        SetEraser(*eraser, true);
        if (c)
            WalkBoxes(rgn, clearRegionRect, c);
    }
}

#define KALVEX_PORT_PICKERS(Name, Shape, ...)                                                                          \
    void CSystemPort::Fill##Name(Shape s __VA_OPT__(, ) __VA_ARGS__)                                                   \
    {                                                                                                                  \
        Render##Name(s, &brush_, nullptr, nullptr KALVEX_EXTRA);                                                       \
    }                                                                                                                  \
    void CSystemPort::Fill##Name(Shape s __VA_OPT__(, ) __VA_ARGS__, const CBrush& b)                                  \
    {                                                                                                                  \
        Render##Name(s, &b, nullptr, nullptr KALVEX_EXTRA);                                                            \
    }                                                                                                                  \
    void CSystemPort::Stroke##Name(Shape s __VA_OPT__(, ) __VA_ARGS__)                                                 \
    {                                                                                                                  \
        Render##Name(s, nullptr, &pen_, nullptr KALVEX_EXTRA);                                                         \
    }                                                                                                                  \
    void CSystemPort::Stroke##Name(Shape s __VA_OPT__(, ) __VA_ARGS__, const CPen& p)                                  \
    {                                                                                                                  \
        Render##Name(s, nullptr, &p, nullptr KALVEX_EXTRA);                                                            \
    }                                                                                                                  \
    void CSystemPort::Draw##Name(Shape s __VA_OPT__(, ) __VA_ARGS__)                                                   \
    {                                                                                                                  \
        Render##Name(s, &brush_, &pen_, nullptr KALVEX_EXTRA);                                                         \
    }                                                                                                                  \
    void CSystemPort::Draw##Name(Shape s __VA_OPT__(, ) __VA_ARGS__, const CBrush& b, const CPen& p)                   \
    {                                                                                                                  \
        Render##Name(s, &b, &p, nullptr KALVEX_EXTRA);                                                                 \
    }                                                                                                                  \
    void CSystemPort::Erase##Name(Shape s __VA_OPT__(, ) __VA_ARGS__)                                                  \
    {                                                                                                                  \
        Render##Name(s, nullptr, nullptr, &eraser_ KALVEX_EXTRA);                                                      \
    }                                                                                                                  \
    void CSystemPort::Erase##Name(Shape s __VA_OPT__(, ) __VA_ARGS__, const CBrush& e)                                 \
    {                                                                                                                  \
        Render##Name(s, nullptr, nullptr, &e KALVEX_EXTRA);                                                            \
    }                                                                                                                  \
    void CSystemPort::Invert##Name(Shape s __VA_OPT__(, ) __VA_ARGS__)                                                 \
    {                                                                                                                  \
        const CBrush invert = CDrawTools::Get(true)->Brush_Invert();                                                   \
        Render##Name(s, &invert, nullptr, nullptr KALVEX_EXTRA);                                                       \
    }

#define KALVEX_EXTRA
KALVEX_PORT_PICKERS(Rect, const CRectL&)
KALVEX_PORT_PICKERS(Oval, const CRectL&)
KALVEX_PORT_PICKERS(Region, const CRegion&)
#undef KALVEX_EXTRA
#define KALVEX_EXTRA , ow, oh
KALVEX_PORT_PICKERS(RoundRect, const CRectL&, int ow, int oh)
#undef KALVEX_EXTRA
#undef KALVEX_PORT_PICKERS

// Frames --------------------------------------------------------------------------

void CSystemPort::Frame(const CRectL& r, const CRectL& i, const CBrush& brush, bool)
{
    const CRectL inner(r.left + i.left, r.top + i.top, r.right - i.right, r.bottom - i.bottom);
    CRegion ring;
    CRegion::DifferenceF(CRegion(r), CRegion(inner), ring);
    FillRegion(ring, brush);
}

void CSystemPort::Frame(const CRectL& r, const CRectL& i, const CBrush* left, const CBrush* top, const CBrush* right,
                        const CBrush* bottom, bool topLeftLast)
{
    const CRectL in(r.left + i.left, r.top + i.top, r.right - i.right, r.bottom - i.bottom);
    auto fill = [&](const CBrush* b, const CRectL& piece) {
        if (b)
            FillRect(piece, *b);
    };
    const CRectL l(r.left, r.top, in.left, r.bottom), t(r.left, r.top, r.right, in.top);
    const CRectL rt(in.right, r.top, r.right, r.bottom), b(r.left, in.bottom, r.right, r.bottom);
    if (topLeftLast) {
        fill(bottom, b);
        fill(right, rt);
        fill(top, t);
        fill(left, l);
    } else {
        fill(top, t);
        fill(left, l);
        fill(bottom, b);
        fill(right, rt);
    }
}

void CSystemPort::Frame(const CRectL& r, const CRectL& i, const CBrush* left, const CBrush* topLeft, const CBrush* top,
                        const CBrush* topRight, const CBrush* right, const CBrush* bottomRight, const CBrush* bottom,
                        const CBrush* bottomLeft)
{
    const CRectL in(r.left + i.left, r.top + i.top, r.right - i.right, r.bottom - i.bottom);
    auto fill = [&](const CBrush* b, const CRectL& piece) {
        if (b)
            FillRect(piece, *b);
    };
    fill(left, CRectL(r.left, in.top, in.left, in.bottom));
    fill(topLeft, CRectL(r.left, r.top, in.left, in.top));
    fill(top, CRectL(in.left, r.top, in.right, in.top));
    fill(topRight, CRectL(in.right, r.top, r.right, in.top));
    fill(right, CRectL(in.right, in.top, r.right, in.bottom));
    fill(bottomRight, CRectL(in.right, in.bottom, r.right, r.bottom));
    fill(bottom, CRectL(in.left, in.bottom, in.right, r.bottom));
    fill(bottomLeft, CRectL(r.left, in.bottom, in.left, r.bottom));
}

// Theme colours and parts -----------------------------------------------------------

void CSystemPort::SetThemeBackground(short brush)
{
    SetCurrent();
    SetFillColor(brush);
}

void CSystemPort::SetThemeForeground(short brush)
{
    SetCurrent();
    SetStrokeColor(brush);
}

void CSystemPort::SetThemeTextColor(short textColor)
{
    SetCurrent();
    SetTextColor(textColor);
}

void CSystemPort::DrawThemeFrame(const CRectL& rect, EThemeFrame kind, unsigned int value, bool contentRect)
{
    void* device = PrepareDevice();
    if (GetOSPort() && kind >= 1 && kind <= 9) {
        CTemporaryClipContext clip(this);
        if (Native::GraphicsContext* c = clip.Context()) {
            const CRectL s = ThemeFrameSize(kind);
            CRectL r = rect;
            const bool grows = kind == 3 || kind == 6 || kind == 7;
            if (kind == 9) {
                r = CRectL(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
            } else if (grows && contentRect) {
                r = CRectL(r.left - s.left, r.top - s.top, r.right + s.right, r.bottom + s.bottom);
            } else if (!grows && kind != 8 && !contentRect) {
                r = CRectL(r.left + s.left, r.top + s.top, r.right - s.right, r.bottom - s.bottom);
            }
            // Focus rings, frames and wells go around the rectangle they are given;
            // placards and group boxes inside it.
            const bool around = kind == 1 || kind == 2 || kind == 4 || kind == 5;
            const CRectL outer(r.left - s.left, r.top - s.top, r.right + s.right, r.bottom + s.bottom);
            c->DrawThemeFrame(ToNative(around ? outer : r), kind, value);
        }
    }
    RestoreDevice(device);
}

void CSystemPort::DrawThemeButton(const CRectL& r, unsigned short kind, unsigned short value, unsigned int state,
                                  unsigned short)
{
    void* device = PrepareDevice();
    if (GetOSPort()) {
        CTemporaryClipContext clip(this);
        if (Native::GraphicsContext* c = clip.Context())
            c->DrawThemeButton(ToNative(r), kind, value, state);
    }
    RestoreDevice(device);
}

} // namespace Kalvex
