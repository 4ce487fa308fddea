#include "framework/controls/drawn/CMenuPopup.h"

#include "framework/drawing/CRegion.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CMouseState.h"

namespace Kalvex {

namespace {

CPaneBuilder<CMenuPopup> gMenuPopupBuilder("CMenuPopup");

} // namespace

CPointL PopupPoint(const CRectL& bounds, double fx, double fy)
{
    // The fractions come from layouts: a point beyond any screen is the farthest coordinate.
    return CPointL(PinCoordinateF(bounds.left + (double(bounds.right) - bounds.left) * fx),
                   PinCoordinateF(bounds.top + (double(bounds.bottom) - bounds.top) * fy));
}

void CMenuPopupClick::Run(CPane& control, CMenu* menu, const CMouseClick& click) const
{
    if (!menu || !control.IsActive() || !control.IsAble())
        return;
    if (menu->BeforeClosed(click.GetTime()))
        return;
    CMouseClick at(click);
    const CRectL bounds = control.GetBounds();
    CPointL where(bounds.left, bounds.bottom);
    double menuX = 0.0, menuY = 0.0;
    calcLocation(bounds, where, menuX, menuY);
    control.LocalToGlobal(where);
    at.SetPosition(CPointD(where.h, where.v));

    const CFlags<unsigned int> before = getState();
    CFlags<unsigned int> pressed = before;
    pressed.Set(CMenuPopup::kPressed);
    setState(pressed, true);
    CFlags<unsigned int> after = before;
    after.Clear(CMenuPopup::kRollover);
    try {
        menu->Popup(&control, at, menuX, menuY, nullptr);
    } catch (...) {
        setState(after, true);
        throw;
    }
    setState(after, true);
}

CPaneBuilder<CMenuPopup>* CMenuPopup::GetBuilder()
{
    return &gMenuPopupBuilder;
}

CView* CPaneBuilder<CMenuPopup>::Build(CView& parent, CExpressView& ev)
{
    return new CMenuPopup(parent, ev);
}

CMenuPopup::CMenuPopup(CView& parent, CExpressView& layout)
    : CPane(parent, layout), popupX_(LumoPopupPosX(layout, 0.0)), popupY_(LumoPopupPosY(layout, 1.0)),
      menuX_(LumoMenuPosX(layout, 0.0)), menuY_(LumoMenuPosY(layout, 0.0))
{}

CMenuPopup::CMenuPopup(CView& parent, CExpressView& layout, const CRectL& frame, CFlags<unsigned int> options,
                       CFlags<unsigned int> binding, CObjID id, CMenu* menu)
    : CPane(parent, layout, frame, options, binding, id), menu_(menu), popupX_(LumoPopupPosX(layout, 0.0)),
      popupY_(LumoPopupPosY(layout, 1.0)), menuX_(LumoMenuPosX(layout, 0.0)), menuY_(LumoMenuPosY(layout, 0.0))
{}

CMenuPopup::CMenuPopup(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                       CObjID id, CMenu* menu)
    : CPane(parent, frame, options, binding, id), menu_(menu)
{}

CMenuPopup::~CMenuPopup() = default;

void CMenuPopup::SetMenu(CMenu* menu)
{
    if (menu == menu_)
        return;
    menu_ = menu;
    RedrawContent(false);
}

void CMenuPopup::SetPosition(double popupX, double popupY, double menuX, double menuY)
{
    popupX_ = popupX;
    popupY_ = popupY;
    menuX_ = menuX;
    menuY_ = menuY;
}

void CMenuPopup::SetState(CFlags<unsigned int> state, bool now)
{
    constexpr unsigned int kBits = kPressed | kRollover;
    if ((state.Value() & kBits) == (state_.Value() & kBits))
        return;
    state_ = CFlags<unsigned int>((state_.Value() & ~kBits) | (state.Value() & kBits));
    if (IsVisible()) {
        CRegion r;
        GetPopupRegion(r);
        RedrawContent(r, now);
    }
}

bool CMenuPopup::IsPressLocation(const CPointL& p) const
{
    CRegion r;
    GetViewRegion(r);
    return r.Contains(p);
}

void CMenuPopup::GetPopupRegion(CRegion& r) const
{
    r.SetRectangle(GetBounds());
}

void CMenuPopup::CalcPopupLocation(const CRectL& bounds, CPointL& where, double& menuX, double& menuY)
{
    where = PopupPoint(bounds, popupX_, popupY_);
    menuX = menuX_;
    menuY = menuY_;
}

void CMenuPopup::SetRollover(bool on)
{
    CFlags<unsigned int> s = state_;
    s.Set(kRollover, on);
    SetState(s, true);
}

void CMenuPopup::MouseEnter(const CMouseState&)
{
    SetRollover(true);
}
void CMenuPopup::MouseMove(const CMouseState&)
{
    SetRollover(true);
}
void CMenuPopup::MouseMoveContextual(const CMouseState&)
{
    SetRollover(true);
}
void CMenuPopup::MouseLeave()
{
    SetRollover(false);
}

void CMenuPopup::Click(const CMouseClick& c)
{
    CMenuPopupClick click{[this] { return state_; }, [this](CFlags<unsigned int> s, bool now) { SetState(s, now); },
                          [this](const CRectL& b, CPointL& w, double& x, double& y) { CalcPopupLocation(b, w, x, y); }};
    click.Run(*this, menu_, c);
}

} // namespace Kalvex
