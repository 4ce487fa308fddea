#include "framework/controls/native/NativeButtonPartner.h"

#include "framework/controls/native/CRadioButton.h"
#include "framework/controls/native/CSystemButton.h"
#include "framework/drawing/CFont.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/foundation/CString.h"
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

} // namespace Kalvex
