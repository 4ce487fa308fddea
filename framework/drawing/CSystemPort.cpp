/*
 * Keeps a port's origin, clip and drawing tools, and readies its platform context for drawing. The
 * clip is stored in draw coordinates, so a change of origin has to carry it along, and code that
 * sets both sets the origin first. Nothing here pushes origin or clip to the context when they
 * change; CTemporaryClipContext reads them when it is set up and translates and clips the context
 * then. CSaveGraphicsPort wraps around that when the port may have no context yet.
 */
#include "framework/drawing/CSystemPort.h"

#include <cmath>
#include <vector>

#include "framework/drawing/CDrawState.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"

namespace Kalvex {

CGraphicsPort::~CGraphicsPort() = default;

// The tools are only stored; GetOSPort is still pure virtual here, so nothing can be applied to a
// context during construction.
CSystemPort::CSystemPort()
    : brush_(CColor(0u), kDrawCopy), pen_(CColor(0u), 1, -1, kDrawCopy), eraser_(CColor(0xFFFFFFu), kDrawCopy),
      font_(kTextTransparent)
{}

CSystemPort::~CSystemPort() = default;

void CSystemPort::SetDefaults()
{
    DefaultOrigin();
    ClipAll();
    DefaultDrawState();
}

// The clip moves by new minus old, so it must be shifted before origin_ is overwritten. Going from
// (0, 0) to (0, 30) turns a clip from 0 to 100 down into 30 to 130, still port rows 0 to 100.
void CSystemPort::SetOrigin(const CPointL& p)
{
    clip_.Offset(p.h - origin_.h, p.v - origin_.v);
    origin_ = p;
}

void CSystemPort::AddOrigin(const CPointL& d)
{
    const CPointL o = GetOrigin();
    SetOrigin(CPointL(o.h + d.h, o.v + d.v));
}

void CSystemPort::SubOrigin(const CPointL& d)
{
    const CPointL o = GetOrigin();
    SetOrigin(CPointL(o.h - d.h, o.v - d.v));
}

void CSystemPort::DefaultOrigin()
{
    SetOrigin(CPointL(0, 0));
}

std::shared_ptr<Native::Image> CSystemPort::GetOffscreenImage(bool, Native::ColorSpace) const
{
    return nullptr;
}

void CSystemPort::ClipAll()
{
    CRectL bounds;
    GetDrawBounds(bounds);
    SetClipRegion(CRegion(bounds));
}

void CSystemPort::GetOriginAndClip(CPointL& origin, CRegion& clip) const
{
    origin = GetOrigin();
    GetClipRegion(clip);
}

// The origin goes first: SetOrigin shifts the current clip, and would displace the new one if that
// were already set.
void CSystemPort::SetOriginAndClip(const CPointL& origin, const CRegion& clip)
{
    secondPoint_ = CPointL(0, 0);
    SetOrigin(origin);
    SetClipRegion(clip);
}

void CSystemPort::DefaultOriginAndClipAll()
{
    DefaultOrigin();
    ClipAll();
}

void CSystemPort::GetDrawState(CDrawState& state) const
{
    state.Record(*this);
}

void CSystemPort::SetDrawState(const CDrawState& state)
{
    state.Apply(*this);
}

// The member changes last, so if applying throws, the port still holds the former brush. The other
// tool setters keep the same order.
void CSystemPort::SetBrush(const CBrush& brush, bool apply)
{
    if (apply)
        brush.Data().Apply(*this);
    brush_ = brush;
}

void CSystemPort::SetPen(const CPen& pen, bool apply, float scale)
{
    if (apply)
        pen.Data().Apply(*this, scale);
    pen_ = pen;
}

void CSystemPort::SetBrushWithPen(const CBrush& brush, const CPen& pen, bool apply)
{
    if (apply)
        brush.Data().ApplyWithPen(*this, pen);
    brush_ = brush;
    pen_ = pen;
}

void CSystemPort::SetEraser(const CBrush& eraser, bool apply)
{
    if (apply)
        eraser.Data().ApplyErase(*this);
    eraser_ = eraser;
}

void CSystemPort::SetFont(const CFont& font, bool apply, float scale)
{
    if (apply)
        font.Data().Apply(*this, double(scale));
    font_ = font;
}

void CSystemPort::FlushPortBuffer()
{
    if (Native::GraphicsContext* os = GetOSPort())
        os->Flush();
}

void CSystemPort::PortToDraw(CPointL& p) const
{
    const CPointL d = PortToDrawOffset();
    p.h += d.h;
    p.v += d.v;
}

void CSystemPort::PortToDraw(CRectL& r) const
{
    const CPointL d = PortToDrawOffset();
    r = CRectL(r.left + d.h, r.top + d.v, r.right + d.h, r.bottom + d.v);
}

void CSystemPort::PortToDraw(CRegion& r) const
{
    const CPointL d = PortToDrawOffset();
    r.Offset(d.h, d.v);
}

void CSystemPort::DrawToPort(CPointL& p) const
{
    const CPointL d = PortToDrawOffset();
    p.h -= d.h;
    p.v -= d.v;
}

void CSystemPort::DrawToPort(CRectL& r) const
{
    const CPointL d = PortToDrawOffset();
    r = CRectL(r.left - d.h, r.top - d.v, r.right - d.h, r.bottom - d.v);
}

void CSystemPort::DrawToPort(CRegion& r) const
{
    const CPointL d = PortToDrawOffset();
    r.Offset(-d.h, -d.v);
}

// Bypasses SetOrigin and its clip shift. Until a clip is set again, CTemporaryClipContext treats
// the port as fully clipped.
void CSystemPort::InitOriginAndClip()
{
    clip_.SetEmpty();
    origin_ = CPointL(0, 0);
}

float CSystemPort::GetBackingScaleFactor() const
{
    Native::GraphicsContext* os = GetOSPort();
    if (!os)
        return 1.0f;
    return static_cast<float>(os->ConvertRectToDeviceSpace({{0, 0}, {1, 1}}).size.width);
}

// Halves round up, also below zero: v 3, factor 1.5 and unit 0.5 give 5 x 0.5 = 2.5, while v -3
// gives -4 x 0.5 = -2.
float CSystemPort::ToREALPixelAligned(int v, float factor, float unit)
{
    const float scaled = float(v) * factor;
    return static_cast<float>(double(unit) * std::floor(double(scaled) + 0.5));
}

CTemporaryClipContext::CTemporaryClipContext(CSystemPort* port)
{
    InitializeWithClip(port);
}

CTemporaryClipContext::~CTemporaryClipContext()
{
    Restore();
}

void CTemporaryClipContext::Restore() noexcept
{
    if (!context_)
        return;
    context_->RestoreGState();
    context_ = nullptr;
}

void CTemporaryClipContext::InitializeWithClip(CSystemPort* port)
{
    // Undoes an earlier setup, so that each saved state is restored once when the object is used
    // again.
    Restore();
    if (!port)
        return;
    Native::GraphicsContext* os = port->GetOSPort();
    if (!os)
        return;
    context_ = os;
    os->SaveGState();
    const CPointL origin = port->GetOrigin();
    const Native::AffineTransform t = os->GetCTM();
    CRectL bounds;
    port->GetPortBounds(bounds);
    // The translation counts in device units; on a dense screen those are smaller than
    // the user units the port's origin and bounds are in.
    const double sx = std::fabs(t.a) > 0 ? std::fabs(t.a) : 1.0, sy = std::fabs(t.d) > 0 ? std::fabs(t.d) : 1.0;
    // Cancels the translation already in the context, then applies the origin. With a = 2, d = -2,
    // tx = 0, ty = 1200, a port 600 high and origin (0, 30), dy is 600 - 600 - 30 = -30, which
    // puts draw row 30 at the port's top.
    const double dx = -double(origin.h) - t.tx / sx;
    const double dy = t.ty / sy - double(bounds.bottom - bounds.top) - double(origin.v);
    if (std::fabs(dx) > 0.01 || std::fabs(dy) > 0.01)
        os->TranslateCTM(dx, dy);
    CRegion clip;
    port->GetClipRegion(clip);
    // Clipping to no rectangle at all would clip nothing away.
    if (clip.IsEmpty())
        clip = CRegion(65534, 65534, 65535, 65535);
    // The first call only counts the boxes, the second fills the array. They are in draw
    // coordinates, so clipping has to follow the translation.
    const int count = clip.GetCGRects(nullptr, 0);
    std::vector<Native::Rect> rects(count > 0 ? std::size_t(count) : 0);
    if (count > 0)
        clip.GetCGRects(rects.data(), count);
    os->ClipToRects(rects.data(), rects.size());
}

CSaveGraphicsPort::CSaveGraphicsPort(CSystemPort* port) : port_(port)
{
    if (!port_)
        return;
    // Taken before attaching, which may reset both. A port that already has a context keeps it, so
    // a nested guard leaves detaching to the outer one.
    port_->GetOriginAndClip(origin_, clip_);
    if (port_->GetOSPort())
        return;
    attached_ = true;
    port_->LockFocus();
    // Read after LockFocus, so that a context made current by an override is the one attached.
    port_->SetOSPort(Native::GraphicsContext::Current());
    // Attaching resets the origin; the clip stays as attaching left it.
    port_->origin_ = origin_;
}

CSaveGraphicsPort::~CSaveGraphicsPort()
{
    if (!port_)
        return;
    // Flushing needs the context still attached, and origin and clip come last because dropping
    // the context may reset them. An exception leaving a destructor would end the program, so it
    // stops here.
    try {
        if (attached_) {
            port_->FlushPortBuffer();
            port_->UnlockFocus();
            port_->SetOSPort(nullptr);
        }
        port_->SetOriginAndClip(origin_, clip_);
    } catch (...) {}
}

} // namespace Kalvex
