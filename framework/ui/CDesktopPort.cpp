#include "framework/ui/CDesktopPort.h"

#include "framework/ui/CDesktop.h"

namespace Kalvex {

CDesktopPort::CDesktopPort()
{
    CDesktop* desktop = CDesktop::Get(true);
    desktop->UpdateMonitors();
    desktop->GetMonitorsBounds(bounds_);
}

CDesktopPort::CDesktopPort(const CRectL& bounds) : bounds_(bounds)
{
    CDesktop::Get(true)->UpdateMonitors();
}

void CDesktopPort::GetPortBounds(CRectL& r) const
{
    r = CRectL(0, 0, bounds_.right - bounds_.left, bounds_.bottom - bounds_.top);
}

void CDesktopPort::GetDrawBounds(CRectL& r) const
{
    GetPortBounds(r);
    const CPointL o = PortToDrawOffset();
    r = CRectL(r.left + o.h, r.top + o.v, r.right + o.h, r.bottom + o.v);
}

} // namespace Kalvex
