/*
 * Runs a check box whose visible state lives in its native partner, while the pane keeps only the
 * last known value. Both constructors end in Construct, which creates and configures the partner.
 * After that SetValue pushes a state to the partner without a message, and a click comes back
 * through ButtonClicked, which reads the partner's new state and sends it with the previous one.
 */
#include "framework/controls/native/CCheckButton.h"

#include "framework/controls/native/CValMsg.h"
#include "framework/controls/native/NativeButtonPartner.h"
#include "framework/foundation/CMessage.h"
#include "framework/layout/LumoReaders.h"

namespace Kalvex {

namespace {

CPaneBuilder<CCheckButton> gCheckButtonBuilder("CCheckButton");

// Measure and GetMinSize share this gap, so a layout's measured width and the control's own
// minimum stay in step.
constexpr int kLabelGap = 21;

} // namespace

CCheckButton::CCheckButton(CView& parent, CExpressView& layout)
    : CSystemButton(parent, LumoFrame(layout, &parent), CRectL(0, 0, 0, 0),
                    ToggleButtonOptions(LumoViewOptions(layout, 0u)), LumoViewBinding(layout, 0u),
                    LumoViewID(layout, CObjID()), LumoControlFont(layout), kCheckButton),
      triState_(LumoTriState(layout, false))
{
    // The base class and triState_ are initialised by now, which Construct depends on.
    Construct(LumoButtonLabel(layout, CString()), ToggleButtonValue(LumoButtonValue(layout, kOff)));
}

CCheckButton::CCheckButton(CView& parent, const CRectL& frame, CFlags<unsigned int> options,
                           CFlags<unsigned int> binding, CObjID id, const CFont& font, const CString& title,
                           EButtonValue value, bool triState)
    : CSystemButton(parent, frame, CRectL(0, 0, 0, 0), ToggleButtonOptions(options), binding, id, font, kCheckButton),
      triState_(triState)
{
    Construct(title, value);
}

CCheckButton::~CCheckButton()
{
    // The partner holds a pointer to this pane, so it is told to let go before the pane is gone.
    if (auto* partner = dynamic_cast<NativeButtonPartner*>(GetPartner()))
        partner->Detach();
}

CPaneBuilder<CCheckButton>* CCheckButton::GetBuilder()
{
    return &gCheckButtonBuilder;
}

CView* CPaneBuilder<CCheckButton>::Build(CView& parent, CExpressView& ev)
{
    return new CCheckButton(parent, ev);
}

void CPaneBuilder<CCheckButton>::Measure(CContext& context, CExpressView& ev)
{
    // The open sizes are worked out before the base class measures, so it sees them filled in.
    MeasureToggleButton(context, ev, kLabelGap, CCheckButton::DefaultHeight());
    CPaneBuilder<CPane>::Measure(context, ev);
}

void CCheckButton::Construct(const CString& title, EButtonValue value)
{
    auto* partner = new NativeButtonPartner(ToNativeRect(ControlRect()), Native::Button::Kind::Check, this);
    // Mixed state is allowed before SetValue below, which may be given kNeutral.
    partner->SetAllowsMixedState(triState_);
    SetPartner(partner);
    InitializeControl();
    // Title and value go to the partner, so both must follow SetPartner.
    SetTitle(title);
    SetValue(value);
    partner->SetEnabled(IsActive() && IsAble());
    SetTargeting(IsTargetView(), IsBullseyeView(), false);
    SetNoFocusOnClick(true);
}

EButtonValue CCheckButton::GetValue() const
{
    return PartnerButtonValue(*this);
}

CPointL CCheckButton::GetMinSize() const
{
    return ToggleButtonMinSize(*this, kLabelGap, DefaultHeight());
}

} // namespace Kalvex

namespace Kalvex {

void CCheckButton::SetValue(EButtonValue value)
{
    // Recorded even when nothing else changes, so the next click reports the right previous value.
    lastValue_ = value;
    auto* partner = dynamic_cast<Native::Button*>(GetPartner());
    if (!partner || GetValue() == value)
        return;
    partner->SetState(int(value));
}

// The partner has already toggled itself.
void CCheckButton::ButtonClicked(const CKeyboardMod& modifiers, const CSystemTime& time)
{
    // The old value must be saved before it is overwritten: after SetValue(kOff), a click that
    // turns the partner on reports kOn with previous kOff.
    const EButtonValue previous = lastValue_;
    lastValue_ = GetValue();
    UpdateContent();
    SendValue(CValMsg<EButtonValue>(this, modifiers, time, ID(), 2, lastValue_, previous, previous));
}

void CCheckButton::DrawButton(CSystemPort* port, const CRectL& area, CWidgetSkin::CB_STATE state, bool pressed,
                              bool enabled, bool focused)
{
    DrawToggleButton(*this, port, area, enabled, [&](CWidgetSkin& skin, const CRectL& local) {
        skin.DrawCheckButton(local, state, enabled, pressed, focused);
    });
}

} // namespace Kalvex
