/*
 * Draws a framed well with a pop-down part at its right end and turns presses into a command or a
 * menu. GetItemRect and GetPopupRect divide the bounds, and the hit tests that Click relies on are
 * built on them. A press on the well goes to a CWellPopupTracker, one on the pop-down part to a
 * CMenuPopupClick that gets at the pane through callbacks. Both kinds of press and the rollover
 * share state_, so a caller reads the state, changes its own bits and hands the result to
 * SetState.
 */
#include "framework/controls/drawn/CWellPopup.h"

#include <chrono>
#include <thread>

#include "framework/controls/drawn/CMenuPopup.h"
#include "framework/controls/native/CWidgetSkin.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/drawing/ThemeMetrics.h"
#include "framework/foundation/CMessage.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CProcess.h"

namespace Kalvex {

namespace {

CPaneBuilder<CWellPopup> gWellPopupBuilder("CWellPopup");

// Floors before the cast, since a cast alone rounds toward zero: -0.5 becomes -1 here and misses a
// pane that starts at 0, where a bare cast would give 0 and hit it.
CPointL IntegerPoint(const CPointD& p)
{
    return CPointL(int(FloorF(p.h)), int(FloorF(p.v)));
}

} // namespace

CPaneBuilder<CWellPopup>* CWellPopup::GetBuilder()
{
    return &gWellPopupBuilder;
}

CView* CPaneBuilder<CWellPopup>::Build(CView& parent, CExpressView& ev)
{
    return new CWellPopup(parent, ev);
}

CWellPopup::CWellPopup(CView& parent, CExpressView& layout)
    : CPane(parent, layout), popupX_(LumoPopupPosX(layout, 0.0)), popupY_(LumoPopupPosY(layout, 1.0)),
      menuX_(LumoMenuPosX(layout, 0.0)), menuY_(LumoMenuPosY(layout, 0.0))
{}

CWellPopup::CWellPopup(CView& parent, CExpressView& layout, const CRectL& frame, CFlags<unsigned int> options,
                       CFlags<unsigned int> binding, CObjID id, CMenu* menu)
    : CPane(parent, layout, frame, options, binding, id), menu_(menu), popupX_(LumoPopupPosX(layout, 0.0)),
      popupY_(LumoPopupPosY(layout, 1.0)), menuX_(LumoMenuPosX(layout, 0.0)), menuY_(LumoMenuPosY(layout, 0.0))
{}

CWellPopup::CWellPopup(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                       CObjID id, CMenu* menu)
    : CPane(parent, frame, options, binding, id), menu_(menu)
{}

CWellPopup::~CWellPopup() = default;

int CWellPopup::GetPopupWidth(int height)
{
    return DropDownButtonWidth(height);
}

CPointL CWellPopup::CalcDefaultSize(int width, int height)
{
    return CPointL(width + DropDownButtonWidth(height + 4) + 4, height + 3);
}

void CWellPopup::SetMenu(CMenu* menu)
{
    if (menu == menu_)
        return;
    // Just the pointer is kept and the destructor deletes nothing, so the menu has to stay alive
    // for as long as it is set here.
    menu_ = menu;
    RedrawContent(false);
}

// Needs no redraw: the four values don't affect the drawing and are read by CalcPopupLocation when
// a menu is about to be placed.
void CWellPopup::SetPosition(double popupX, double popupY, double menuX, double menuY)
{
    popupX_ = popupX;
    popupY_ = popupY;
    menuX_ = menuX;
    menuY_ = menuY;
}

void CWellPopup::CalcPopupLocation(const CRectL& bounds, CPointL& where, double& menuX, double& menuY)
{
    where = PopupPoint(bounds, popupX_, popupY_);
    menuX = menuX_;
    menuY = menuY_;
}

// With bounds 0, 0, 100, 20 and a pop-down part 16 wide, the frame is 0, 0, 84, 20 and GetItemRect
// makes 2, 2, 82, 18 of it.
CRectL CWellPopup::GetItemFrame() const
{
    const CRectL b = GetBounds();
    return CRectL(b.left, b.top, b.right - GetPopupWidth(b.bottom - b.top), b.bottom);
}

CRectL CWellPopup::GetItemRect() const
{
    const CRectL f = GetItemFrame();
    return CRectL(f.left + 2, f.top + 2, f.right - 2, f.bottom - 2);
}

CRectL CWellPopup::GetPopupRect() const
{
    const CRectL b = GetBounds();
    return CRectL(b.right - GetPopupWidth(b.bottom - b.top), b.top, b.right, b.bottom);
}

void CWellPopup::GetRolloverRegion(CRegion& r) const
{
    r.SetRectangle(GetBounds());
}

void CWellPopup::GetPopupRegion(CRegion& r) const
{
    r.SetRectangle(GetPopupRect());
}

void CWellPopup::GetButtonRegion(CRegion& r) const
{
    r.SetRectangle(GetItemRect());
}

bool CWellPopup::IsRolloverLocation(const CPointL& p) const
{
    CRegion r;
    GetRolloverRegion(r);
    return r.Contains(p);
}

bool CWellPopup::IsPopupLocation(const CPointL& p) const
{
    CRegion r;
    GetPopupRegion(r);
    return r.Contains(p);
}

bool CWellPopup::IsButtonLocation(const CPointL& p) const
{
    CRegion r;
    GetButtonRegion(r);
    return r.Contains(p);
}

void CWellPopup::SetState(CFlags<unsigned int> state, bool now)
{
    // Just these two bits are compared and stored; kTracked is dropped. From kRollover (0x4), a
    // call with 0x7 stores 0x6 and redraws, and a second call with 0x7 changes nothing and returns
    // early.
    constexpr unsigned int kBits = kPressed | kRollover;
    if ((state.Value() & kBits) == (state_.Value() & kBits))
        return;
    state_ = CFlags<unsigned int>((state_.Value() & ~kBits) | (state.Value() & kBits));
    RedrawContent(now);
}

void CWellPopup::DrawWell(const CViewState& s, const CRectL& r)
{
    if (CSystemPort* port = s.GetPort())
        port->EraseRect(r, CDrawTools::Get()->Brush_White());
}

bool CWellPopup::ButtonClicked(const CKeyboardMod& modifiers, const CSystemTime& time)
{
    UpdateContent();
    return SendCommand(CCommandMessage(this, modifiers, time, ID()));
}

// Shows a press without a mouse and then sends the command. It blocks the calling thread for the
// 200 ms, and the result tells whether the pane could be pressed, not whether the command was
// handled.
bool CWellPopup::SimulatePress()
{
    if (!IsVisible() || !IsActive() || !IsAble())
        return false;
    const CFlags<unsigned int> before = state_;
    CFlags<unsigned int> pressed = state_;
    pressed.Set(kPressed);
    // Redrawn at once, because a delayed redraw would have no chance to show before the sleep
    // ends.
    SetState(pressed, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Goes back to the saved state instead of clearing kPressed, so a rollover that was on stays
    // on.
    SetState(before, true);
    CProcess* process = CProcess::Get();
    ButtonClicked(process ? process->LastOSEventMods() : CKeyboardMod(),
                  process ? process->LastOSEventTime() : CSystemTime::Now());
    return true;
}

void CWellPopup::Draw(const CViewState& s)
{
    PaintBehind(s);
    CWidgetSkin skin(this, s.GetDrawBounds(), GetPort());
    const CRectL b = GetBounds();
    skin.DrawPopDownWithFrame(b, GetPopupWidth(b.bottom - b.top), IsAble() && IsActive(), state_.IsSet(kPressed),
                              false);
    // Drawn after the skin so that the content lies on top of what the skin painted.
    DrawWell(s, GetItemRect());
}

void CWellPopup::SetRollover(bool on)
{
    CFlags<unsigned int> s = state_;
    s.Set(kRollover, on);
    SetState(s, true);
}

void CWellPopup::MouseEnter(const CMouseState&)
{
    SetRollover(true);
}

void CWellPopup::MouseMove(const CMouseState&)
{
    // Repeated moves cost no drawing, since SetState returns when the bits are unchanged.
    SetRollover(true);
}

void CWellPopup::MouseMoveContextual(const CMouseState&)
{
    SetRollover(true);
}

void CWellPopup::MouseLeave()
{
    SetRollover(false);
}

void CWellPopup::Click(const CMouseClick& c)
{
    if (!IsActive() || !IsAble())
        return;
    const CPointL p = IntegerPoint(c.GetPosition());
    // The well is tested first. The two-pixel border around it belongs to neither part, so a press
    // there does nothing, as does one on the pop-down part while no menu is set.
    if (IsButtonLocation(p)) {
        CWellPopupTracker tracker(*this);
        tracker.Track(c);
    } else if (IsPopupLocation(p) && menu_) {
        CMenuPopupClick click{[this] { return state_; }, [this](CFlags<unsigned int> s, bool now) { SetState(s, now); },
                              [this](const CRectL& bounds, CPointL& where, double& mx, double& my) {
                                  CalcPopupLocation(bounds, where, mx, my);
                              }};
        click.Run(*this, menu_, c);
    }
}

// --- CWellPopupTracker

CWellPopupTracker::CWellPopupTracker(CWellPopup& well) : CTracker(well, CFlags<unsigned int>()), well_(&well) {}

CWellPopupTracker::~CWellPopupTracker() = default;

bool CWellPopupTracker::TrackBegin()
{
    well_->GetState(saved_);
    // Click starts this tracker just for a press within the well, so the mouse counts as inside
    // from the start.
    inside_ = true;
    CFlags<unsigned int> s = saved_;
    s.Set(CWellPopup::kTracked | CWellPopup::kPressed);
    well_->SetState(s, true);
    return true;
}

bool CWellPopupTracker::TrackChange(bool, bool)
{
    const bool now = well_->IsButtonLocation(IntegerPoint(GetCurrentState().GetPosition()));
    // Goes on only when the mouse crosses the edge of the well; the pressed look then follows it
    // out and back in.
    if (now == inside_)
        return true;
    inside_ = now;
    CFlags<unsigned int> s;
    // Read afresh and not taken from saved_, so that a rollover change during the track is kept.
    well_->GetState(s);
    s.Set(CWellPopup::kPressed, now);
    well_->SetState(s, true);
    return true;
}

void CWellPopupTracker::TrackEnd(bool)
{
    CFlags<unsigned int> s;
    well_->GetState(s);
    s.Clear(CWellPopup::kTracked | CWellPopup::kPressed);
    if (inside_) {
        // The pressed look is taken off before the command goes out, so whoever handles the
        // command finds the well released.
        well_->SetState(s, false);
        well_->ButtonClicked(GetCurrentState().GetModifiers(), GetCurrentState().GetTime());
    } else {
        well_->SetState(s, true);
    }
}

} // namespace Kalvex
