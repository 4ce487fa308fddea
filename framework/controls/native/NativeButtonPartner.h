#pragma once
// The partner of the native check and radio buttons: a platform button that hands
// its action to its pane with the dispatched event's modifiers, translated into the
// framework's bits, and time.
#include "platform/ui/Button.h"

namespace Kalvex {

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

} // namespace Kalvex
