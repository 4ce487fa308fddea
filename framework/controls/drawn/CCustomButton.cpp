#include "framework/controls/drawn/CCustomButton.h"

#include <chrono>
#include <thread>

#include "framework/controls/drawn/CButtonGraphic.h"
#include "framework/controls/native/CValMsg.h"
#include "framework/controls/native/CWidgetSkin.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CPen.h"
#include "framework/drawing/CRegion.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/foundation/CMessage.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/ui/CContext.h"
#include "framework/ui/CMouseState.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CViewState.h"

namespace Kalvex {

namespace {

CPaneBuilder<CCustomButton> gCustomButtonBuilder("CCustomButton");

// Out-of-range layout values fall back to the defaults rather than becoming
// enumerators the model does not know.
EButtonKind KindOf(int k)
{
    return k >= kPushButton && k <= kCTAGroupButton ? EButtonKind(k) : kPushButton;
}
EButtonValue ValueOf(int v)
{
    return v >= kOff && v <= kNeutral ? EButtonValue(v) : kOff;
}

} // namespace

CPaneBuilder<CCustomButton>* CCustomButton::GetBuilder()
{
    return &gCustomButtonBuilder;
}

void CPaneBuilder<CCustomButton>::Measure(CContext& context, CExpressView& ev)
{
    CLumoMetrics& m = ev.Metrics();
    if (!CLumoMetrics::IsSet(m.width))
        m.width = 18;
    if (!CLumoMetrics::IsSet(m.height))
        m.height = 18;
    CPaneBuilder<CPane>::Measure(context, ev);
}

CView* CPaneBuilder<CCustomButton>::Build(CView& parent, CExpressView& ev)
{
    return new CCustomButton(parent, ev);
}

CCustomButton::CCustomButton(CView& parent, CExpressView& layout)
    : CPane(parent, layout), CButtonControl(KindOf(LumoButtonKind(layout, kPushButton))),
      value_(ValueOf(LumoButtonValue(layout, kOff))), label_(LumoButtonLabel(layout, CString()))
{}

CCustomButton::CCustomButton(CView& parent, CExpressView& layout, const CRectL& frame, CFlags<unsigned int> options,
                             CFlags<unsigned int> binding, CObjID id, EButtonKind kind, EButtonValue value)
    : CPane(parent, layout, frame, options, binding, id), CButtonControl(kind), value_(value),
      label_(LumoButtonLabel(layout, CString()))
{}

CCustomButton::CCustomButton(CView& parent, const CRectL& frame, CFlags<unsigned int> options,
                             CFlags<unsigned int> binding, CObjID id, EButtonKind kind, EButtonValue value)
    : CPane(parent, frame, options, binding, id), CButtonControl(kind), value_(value)
{}

CCustomButton::~CCustomButton() = default;

bool CCustomButton::IsPressLocation(const CPointD& p) const
{
    CRegion r;
    GetViewRegion(r);
    return r.Contains(p.ToLPointForRectContainment());
}

bool CCustomButton::ButtonClicked(const CKeyboardMod& modifiers, const CSystemTime& time)
{
    switch (Kind()) {
    case kPushButton:
    case kRadioButton:
        UpdateContent();
        SendCommand(CCommandMessage(this, modifiers, time, ID()));
        break;
    case kCheckButton: {
        const EButtonValue before = GetValue();
        Toggle();
        UpdateContent();
        SendValue(CValMsg<EButtonValue>(this, modifiers, time, ID(), 2, GetValue(), before, before));
        break;
    }
    case kCTAGroupButton:
        break;
    }
    return true;
}

bool CCustomButton::SimulatePress()
{
    if (!IsVisible() || !IsActive() || !IsAble())
        return false;
    const CFlags<unsigned int> before = state_;
    CFlags<unsigned int> pressed = state_;
    pressed.Set(kPressed);
    SetState(value_, pressed, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    SetState(value_, before, true);
    CProcess* process = CProcess::Get();
    ButtonClicked(process ? process->LastOSEventMods() : CKeyboardMod(),
                  process ? process->LastOSEventTime() : CSystemTime::Now());
    return true;
}

EButtonState CCustomButton::ButtonState() const
{
    return MakeButtonState(IsAble(), IsActive(), state_.IsSet(kPressed), state_.IsSet(kRollover));
}

void CCustomButton::GetState(EButtonValue& value, CFlags<unsigned int>& state) const
{
    value = value_;
    state = state_;
}

void CCustomButton::SetState(EButtonValue value, CFlags<unsigned int> state, bool now)
{
    constexpr unsigned int kBits = kTracked | kPressed | kRollover;
    if (value == value_ && (state.Value() & kBits) == (state_.Value() & kBits))
        return;
    value_ = value;
    state_ = CFlags<unsigned int>((state_.Value() & ~kBits) | (state.Value() & kBits));
    if (IsVisible()) {
        CRegion r;
        GetButtonRegion(r);
        RedrawContent(r, now);
    }
}

void CCustomButton::SetValue(EButtonValue value)
{
    if (value == value_)
        return;
    value_ = value;
    if (IsVisible()) {
        CRegion r;
        GetButtonRegion(r);
        InvalidateView(r);
    }
}

void CCustomButton::GetButtonRegion(CRegion& r) const
{
    r.SetRectangle(GetBounds());
}

void CCustomButton::Bullseye_Activate()
{
    CMessenger::Bullseye_Activate();
    focused_ = true;
    InvalidatePane();
    UpdatePane();
}

void CCustomButton::Bullseye_Deactivate()
{
    CMessenger::Bullseye_Deactivate();
    focused_ = false;
    InvalidatePane();
    UpdatePane();
}

void CCustomButton::Draw(const CViewState& s)
{
    PaintBehind(s);
    const CRegion& area = s.GetDrawArea();
    CRectL bounds = s.GetDrawBounds();
    const CRectL interior(bounds.left + 2, bounds.top + 2, bounds.right - 2, bounds.bottom - 2);
    {
        CWidgetSkin skin(this, area.GetBounds(), s.GetPort());
        skin.DrawRoundedRectButton(bounds, IsEnabled() && IsActive(), state_.IsSet(kPressed), focused_, false,
                                   state_.IsSet(kRollover));
    }
    DrawInterior(area, interior);
}

void CCustomButton::DrawInterior(const CRegion&, const CRectL& interior)
{
    if (label_.Bytes() == 0)
        return;
    CSystemPort* port = BufferedDrawing() ? GetPort() : static_cast<CSystemPort*>(GetContext());
    if (!port)
        return;
    const bool live = IsEnabled() && IsActive();
    if (live) {
        if (IsForegroundColorSet(true))
            port->SetPen(GetPen());
        else
            port->SetPen(CPen(CDrawTools::Get()->Color_3DTextNormal(), 1, 1, kDrawCopy));
    }
    const CFont font = GetParent() ? GetParent()->ControlFont() : ControlFont();
    port->DrawString(label_, interior, font, kAlign_Center, kAlign_Center, CFlags<unsigned int>(live ? 0x10u : 0x02u));
}

void CCustomButton::SetRollover(bool on)
{
    CFlags<unsigned int> state = state_;
    state.Set(kRollover, on);
    SetState(value_, state, true);
}

void CCustomButton::MouseEnter(const CMouseState&)
{
    SetRollover(true);
    InvalidatePane();
    UpdatePane();
}

void CCustomButton::MouseLeave()
{
    SetRollover(false);
    InvalidatePane();
    UpdatePane();
}

void CCustomButton::MouseMove(const CMouseState&)
{
    SetRollover(true);
}
void CCustomButton::MouseMoveContextual(const CMouseState&)
{
    SetRollover(true);
}

void CCustomButton::Click(const CMouseClick& c)
{
    if (!IsActive() || !IsAble())
        return;
    CButtonTracker tracker(*this);
    tracker.Track(c);
}

void CCustomButton::ClickContextual(const CMouseClick& c)
{
    Click(c);
}

// The tracker.

CButtonTracker::CButtonTracker(CCustomButton& button) : CTracker(button, CFlags<unsigned int>()), button_(&button) {}

bool CButtonTracker::TrackBegin()
{
    button_->GetState(startValue_, startState_);
    inside_ = true;
    CFlags<unsigned int> state = startState_;
    state.Set(CCustomButton::kTracked | CCustomButton::kPressed);
    button_->SetState(startValue_, state, true);
    return true;
}

bool CButtonTracker::TrackChange(bool, bool)
{
    const bool inside = button_->IsPressLocation(GetCurrentState().GetPosition());
    if (inside == inside_)
        return true;
    inside_ = inside;
    EButtonValue value;
    CFlags<unsigned int> state;
    button_->GetState(value, state);
    state.Set(CCustomButton::kPressed, inside);
    button_->SetState(value, state, true);
    return true;
}

void CButtonTracker::TrackEnd(bool)
{
    EButtonValue value;
    CFlags<unsigned int> state;
    button_->GetState(value, state);
    state.Clear(CCustomButton::kTracked | CCustomButton::kPressed);
    if (inside_) {
        button_->SetState(value, state, false);
        button_->ButtonClicked(GetCurrentState().GetModifiers(), GetCurrentState().GetTime());
    } else {
        button_->SetState(value, state, true);
    }
}

} // namespace Kalvex
