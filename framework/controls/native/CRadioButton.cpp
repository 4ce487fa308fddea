#include "framework/controls/native/CRadioButton.h"

#include "framework/controls/native/CValMsg.h"
#include "framework/controls/native/NativeButtonPartner.h"
#include "framework/foundation/CMessage.h"
#include "framework/layout/LumoReaders.h"

namespace Kalvex {

namespace {

CPaneBuilder<CRadioButton> gRadioButtonBuilder("CRadioButton");

constexpr int kLabelGap = 27;

} // namespace

CRadioButton::CRadioButton(CView& parent, CExpressView& layout)
    : CSystemButton(parent, LumoFrame(layout, &parent), CRectL(0, 0, 0, 0),
                    ToggleButtonOptions(LumoViewOptions(layout, 0u)), LumoViewBinding(layout, 0u),
                    LumoViewID(layout, CObjID()), LumoControlFont(layout), kRadioButton),
      triState_(LumoTriState(layout, false))
{
    Construct(LumoButtonLabel(layout, CString()), ToggleButtonValue(LumoButtonValue(layout, kOff)));
}

CRadioButton::CRadioButton(CView& parent, const CRectL& frame, CFlags<unsigned int> options,
                           CFlags<unsigned int> binding, CObjID id, const CFont& font, const CString& title,
                           EButtonValue value, bool triState)
    : CSystemButton(parent, frame, CRectL(0, 0, 0, 0), ToggleButtonOptions(options), binding, id, font, kRadioButton),
      triState_(triState)
{
    Construct(title, value);
}

CRadioButton::~CRadioButton()
{
    if (auto* partner = dynamic_cast<NativeButtonPartner*>(GetPartner()))
        partner->Detach();
}

CPaneBuilder<CRadioButton>* CRadioButton::GetBuilder()
{
    return &gRadioButtonBuilder;
}

CView* CPaneBuilder<CRadioButton>::Build(CView& parent, CExpressView& ev)
{
    return new CRadioButton(parent, ev);
}

void CPaneBuilder<CRadioButton>::Measure(CContext& context, CExpressView& ev)
{
    MeasureToggleButton(context, ev, kLabelGap, CRadioButton::DefaultHeight());
    CPaneBuilder<CPane>::Measure(context, ev);
}

void CRadioButton::Construct(const CString& title, EButtonValue value)
{
    auto* partner = new NativeButtonPartner(ToNativeRect(ControlRect()), Native::Button::Kind::Radio, this);
    partner->SetAllowsMixedState(triState_);
    SetPartner(partner);
    InitializeControl();
    SetTitle(title);
    SetValue(value);
    partner->SetEnabled(IsActive() && IsAble());
    SetTargeting(IsTargetView(), IsBullseyeView(), false);
    SetNoFocusOnClick(true);
}

EButtonValue CRadioButton::GetValue() const
{
    return PartnerButtonValue(*this);
}

CPointL CRadioButton::GetMinSize() const
{
    return ToggleButtonMinSize(*this, kLabelGap, DefaultHeight());
}

} // namespace Kalvex

namespace Kalvex {

void CRadioButton::SetValue(EButtonValue value)
{
    auto* partner = dynamic_cast<Native::Button*>(GetPartner());
    if (!partner || GetValue() == value)
        return;
    partner->SetState(int(value));
}

void CRadioButton::ButtonClicked(const CKeyboardMod& modifiers, const CSystemTime& time)
{
    SendCommand(CCommandMessage(this, modifiers, time, ID()));
}

void CRadioButton::DrawButton(CSystemPort* port, const CRectL& area, bool on, bool pressed, bool enabled, bool focused)
{
    DrawToggleButton(*this, port, area, enabled, [&](CWidgetSkin& skin, const CRectL& local) {
        skin.DrawRadioButton(local, on, enabled, pressed, focused);
    });
}

} // namespace Kalvex
