#include "framework/controls/native/NativeButtonPartner.h"

#include "framework/controls/native/CRadioButton.h"
#include "framework/controls/native/CSystemButton.h"
#include "framework/drawing/CFont.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/foundation/CString.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/ui/CContext.h"
#include "framework/ui/NativeEvents.h"

namespace Kalvex {

NativeButtonPartner::NativeButtonPartner(const Native::Rect& frame, Kind kind, CSystemButton* pane)
    : Native::Button(frame, kind), pane_(pane)
{}

CKeyboardMod NativeButtonPartner::CurrentModifiers()
{
    Native::Event e;
    e.modifiers = Native::DispatchedEventModifiers();
    return EventModifiers(e);
}

CSystemTime NativeButtonPartner::CurrentTime()
{
    return CSystemTime(Native::DispatchedEventTime());
}

void NativeButtonPartner::PerformAction()
{
    PartnerCall([this] {
        if (!pane_)
            return;
        auto* radio = dynamic_cast<CRadioButton*>(pane_);
        if (radio)
            radio->SetPerforming(true);
        struct Done {
            CRadioButton* radio;
            ~Done()
            {
                if (radio)
                    radio->SetPerforming(false);
            }
        } done{radio};
        pane_->ButtonClicked(CurrentModifiers(), CurrentTime());
    });
    Native::Button::PerformAction();
}

int LabelWidth(CSystemPort& port, const CString& label, const CFont& font)
{
    CString text(label);
    text.ConvertTokstring();
    text.RemoveAccelerator();
    return port.StringWidth(text, font, CFlags<unsigned int>());
}

EButtonValue ToggleButtonValue(int value)
{
    return value >= kOff && value <= kNeutral ? EButtonValue(value) : kOff;
}

CFlags<unsigned int> ToggleButtonOptions(CFlags<unsigned int> options)
{
    options.Clear(kView_DrawBuffer);
    return options;
}

EButtonValue PartnerButtonValue(const CSystemButton& pane)
{
    auto* partner = dynamic_cast<Native::Button*>(pane.GetPartner());
    if (!partner)
        return kOff;
    const int v = partner->State();
    return v == 1 ? kOn : v == 2 ? kNeutral : kOff;
}

void MeasureToggleButton(CContext& context, CExpressView& ev, int labelGap, int height)
{
    CLumoMetrics& m = ev.Metrics();
    if (!CLumoMetrics::IsSet(m.width))
        m.width =
            LabelWidth(context, LumoButtonLabel(ev, CString()), LumoControlFont(ev)) + LumoPadWidth(ev, 0) + labelGap;
    if (!CLumoMetrics::IsSet(m.height))
        m.height = LumoPadHeight(ev, 0) + height;
}

CPointL ToggleButtonMinSize(const CSystemButton& pane, int labelGap, int height)
{
    CContext* context = pane.GetContext();
    if (!context)
        return CPointL(0, 0);
    return CPointL(LabelWidth(*context, pane.Title(), pane.GetFont()) + labelGap, height);
}

} // namespace Kalvex
