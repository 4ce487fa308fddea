/*
 * Derives a port's bounds, screen position and visible region from the content rectangle of its
 * native window, and resets origin and clip when a drawing context is handed in.
 */
#include "framework/ui/CContextPort.h"

#include "framework/foundation/ScreenTranslation.h"
#include "platform/ui/Window.h"

namespace Kalvex {

CContextPort::~CContextPort() = default;

void CContextPort::SetOSPort(std::shared_ptr<Native::GraphicsContext> context)
{
  os_ = std::move(context);
  InitOriginAndClip();
}

void CContextPort::GetPortBounds(CRectL& r) const
{
  r = CRectL();
  if (const Native::Window* w = GetOSWindow()) {
    const Native::Rect f = w->ContentRect();
    // Fractions are cut off: a width of 799.6 gives 799.
    r = CRectL(0, 0, int(f.size.width), int(f.size.height));
  }
}

void CContextPort::GetDrawBounds(CRectL& r) const
{
  GetPortBounds(r);
  const CPointL o = GetOrigin();
  // With origin (10, 20), an 800 by 600 content gives (10, 20, 810, 620).
  r = CRectL(r.left + o.h, r.top + o.v, r.right + o.h, r.bottom + o.v);
}

CPointL CContextPort::GetGlobalOrigin() const
{
  const Native::Window* w = GetOSWindow();
  const CRectL r = TranslateScreenCGtoCRect(w ? w->ContentRect() : Native::Rect());
  return CPointL(r.left, r.top);
}

void CContextPort::GetGlobalBounds(CRectL& r) const
{
  GetPortBounds(r);
  const CPointL o = PortToGlobalOffset();
  r = CRectL(r.left + o.h, r.top + o.v, r.right + o.h, r.bottom + o.v);
}

void CContextPort::GetVisibleRegion(CRegion& r) const
{
  CRectL b;
  GetPortBounds(b);
  r.SetRectangle(b);
}

}  // namespace Kalvex
