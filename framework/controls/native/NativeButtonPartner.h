#pragma once
// The partner of the native check and radio buttons: a platform button that hands
// its action to its pane with the dispatched event's modifiers, translated into the
// framework's bits, and time.
#include <functional>

#include "framework/controls/native/CButtonControl.h"
#include "framework/foundation/CFlags.h"
#include "framework/foundation/CPoint.h"
#include "framework/foundation/CRect.h"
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
class CWidgetSkin;

class NativeButtonPartner : public Native::Button {
public:
    NativeButtonPartner(const Native::Rect& frame, Kind kind, CSystemButton* pane);
    void PerformAction() override;
    void Detach() { pane_ = nullptr; }
    // Check boxes and radio buttons draw themselves through their pane.
    bool DrawRect(Native::GraphicsContext& context, const Native::Rect& bounds);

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
// A check box's or radio button's look into port (the context's when null), in the
// pane's own coordinates: the mark the painter draws, then the label 21 points in.
void DrawToggleButton(const CSystemButton& pane, CSystemPort* port, const CRectL& area, bool enabled,
                      const std::function<void(CWidgetSkin& skin, const CRectL& local)>& mark);

} // namespace Kalvex
