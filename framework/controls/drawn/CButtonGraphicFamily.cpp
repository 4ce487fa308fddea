#include "framework/controls/drawn/CButtonGraphicFamily.h"

#include <initializer_list>

#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/pixels/CIconSet.h"
#include "framework/ui/CContext.h"

namespace Kalvex {

namespace {

void Inset(CRectL& r, const CRectL& by, int l, int t, int rt, int b)
{
    r = CRectL(by.left + l, by.top + t, by.right - rt, by.bottom - b);
}

bool InAnyState(EButtonState s, std::initializer_list<EButtonState> states)
{
    for (EButtonState one : states)
        if (s == one)
            return true;
    return false;
}

} // namespace

// Bevel.

void CBevelButtonGraphic::GetInterior(CRectL& r) const
{
    Inset(r, GetBounds(), 2, 2, 2, 2);
}
void CBevelButtonGraphic::GetOutset(CRectL& r) const
{
    r = CRectL(2, 2, 2, 2);
}

bool CBevelButtonGraphic::TransparentButton() const
{
    return InAnyState(GetState(), {kButtonState_Inactive, kButtonState_Disabled, kButtonState_Disactive});
}

void CBevelButtonGraphic::BevelFace(CSystemPort& port, bool pressed, bool enabled) const
{
    // Offscreen ports get nothing: the face belongs on the window.
    if (!dynamic_cast<CContext*>(&port))
        return;
    port.FillRect(GetBounds(), CDrawTools::Get()->Brush_WindowFace());
    RoundedFace(port, false, pressed, enabled, false, false);
}

void CBevelButtonGraphic::DrawNormalOff(CSystemPort& port) const
{
    BevelFace(port, false, true);
}
void CBevelButtonGraphic::DrawNormalOn(CSystemPort& port) const
{
    BevelFace(port, true, true);
}
void CBevelButtonGraphic::DrawInactiveOn(CSystemPort& port) const
{
    BevelFace(port, true, false);
}

// Tool.

void CToolButtonGraphic::GetInterior(CRectL& r) const
{
    if (GetState() == kButtonState_Pressed)
        Inset(r, GetBounds(), 3, 3, 1, 1);
    else
        Inset(r, GetBounds(), 2, 2, 2, 2);
}

void CToolButtonGraphic::GetOutset(CRectL& r) const
{
    r = CRectL(2, 2, 2, 2);
}

void CToolButtonGraphic::DrawNormalOff(CSystemPort& port) const
{
    port.FillRect(GetBounds(), CDrawTools::Get()->Brush_WindowFace());
}

void CToolButtonGraphic::DrawInactiveOff(CSystemPort& port) const
{
    CToolButtonGraphic::DrawNormalOff(port);
}
void CToolButtonGraphic::DrawNormalOn(CSystemPort& port) const
{
    RoundedFace(port, false, true, true, false, false);
}
void CToolButtonGraphic::DrawRolloverOff(CSystemPort& port) const
{
    RoundedFace(port, false, false, true, false, true);
}
void CToolButtonGraphic::DrawRolloverOn(CSystemPort& port) const
{
    RoundedFace(port, false, true, true, false, true);
}
void CToolButtonGraphic::DrawInactiveOn(CSystemPort& port) const
{
    RoundedFace(port, false, false, false, false, false);
}

// Disclosure.

void CDisclosureButtonGraphic::GetInterior(CRectL& r) const
{
    CRectL o;
    GetOutset(o);
    Inset(r, GetBounds(), o.left, o.top, o.right, o.bottom);
}

void CDisclosureButtonGraphic::GetOutset(CRectL& r) const
{
    r = CRectL(1, 1, 1, 1);
}
void CDisclosureButtonGraphic::GetCushion(CRectL& r) const
{
    r = CRectL(0, 0, 0, 0);
}

void CDisclosureButtonGraphic::Chevron(CSystemPort& port, bool up) const
{
    CDrawTools& tools = *CDrawTools::Get();
    const CIconSet& set = up ? tools.IconSet_DiscloseChevronUp() : tools.IconSet_DiscloseChevronDown();
    port.Plot(set.ButtonState(GetState()), GetBounds());
}

void CDisclosureButtonGraphic::DrawNormalOff(CSystemPort& port) const
{
    CButtonGraphic::DrawNormalOff(port);
    Chevron(port, false);
}

void CDisclosureButtonGraphic::DrawNormalOn(CSystemPort& port) const
{
    CButtonGraphic::DrawNormalOff(port);
    Chevron(port, true);
}

void CDisclosureButtonGraphic::DrawPressOff(CSystemPort& port) const
{
    CDisclosureButtonGraphic::DrawNormalOff(port);
}
void CDisclosureButtonGraphic::DrawPressOn(CSystemPort& port) const
{
    CDisclosureButtonGraphic::DrawNormalOn(port);
}

void CDisclosureButtonGraphic::DrawInactiveOff(CSystemPort& port) const
{
    CButtonGraphic::DrawInactiveOff(port);
    Chevron(port, false);
}

void CDisclosureButtonGraphic::DrawInactiveOn(CSystemPort& port) const
{
    CButtonGraphic::DrawInactiveOff(port);
    Chevron(port, true);
}

// Empty.

void CEmptyButtonGraphic::GetInterior(CRectL& r) const
{
    Inset(r, GetBounds(), 2, 2, 2, 2);
}
void CEmptyButtonGraphic::GetOutset(CRectL& r) const
{
    r = CRectL(2, 2, 2, 2);
}

} // namespace Kalvex
