#pragma once
// The partner of the native check and radio buttons: a platform button that hands
// its action to its pane with the dispatched event's modifiers, translated into the
// framework's bits, and time.
#include "framework/controls/native/CButtonControl.h"
#include "framework/foundation/CFlags.h"
#include "framework/foundation/CPoint.h"
#include "platform/ui/Button.h"

namespace Kalvex {

class CContext;
class CExpressView;
class CFont;
class CString;
class CSystemButton;
class CSystemPort;
class CKeyboardMod;
class CSystemTime;

class NativeButtonPartner : public Native::Button {
public:
    NativeButtonPartner(const Native::Rect& frame, Kind kind, CSystemButton* pane);
    void PerformAction() override;
    void Detach() { pane_ = nullptr; }

    // The modifiers and time of the event being dispatched.
    static CKeyboardMod CurrentModifiers();
    static CSystemTime CurrentTime();

private:
    CSystemButton* pane_;
};

// The label's width in the font for a measured button.
int LabelWidth(CSystemPort& port, const CString& label, const CFont& font);

// What the native check box and radio button share, apart from their kind and the
// gap their mark leaves before the label.
// A layout's button value, kOff when out of range.
EButtonValue ToggleButtonValue(int value);
// The pane's options: these buttons draw straight into the window, never buffered.
CFlags<unsigned int> ToggleButtonOptions(CFlags<unsigned int> options);
// The value the partner shows (kOff without one).
EButtonValue PartnerButtonValue(const CSystemButton& pane);
// Open sizes: the label's width + "pad_width" + gap, and "pad_height" + height.
void MeasureToggleButton(CContext& context, CExpressView& ev, int labelGap, int height);
// The label's width + gap by height; nothing outside a context.
CPointL ToggleButtonMinSize(const CSystemButton& pane, int labelGap, int height);

} // namespace Kalvex
