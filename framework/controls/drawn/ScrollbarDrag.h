#pragma once
// The steps of one click on a drawn scroll bar, for the tracker that follows the
// mouse: an arrow or page press steps at once and repeats on idle time, sooner each
// time, while the pointer stays over the part first hit (a page press stops once
// the thumb reaches the pointer); a thumb drag follows the pointer along the bar.
// Reasons 6 at the start, 7 per change, 2 at the end when the value differs from the
// start, 8 always. Points are in the bar's local coordinates.

#include "framework/controls/drawn/CNumber.h"
#include "framework/controls/drawn/ScrollbarGeometry.h"
#include "framework/foundation/CKeyboardMod.h"
#include "framework/foundation/CPoint.h"
#include "framework/foundation/CSystemTime.h"

namespace Kalvex {

class CCustomScrollbar;

class ScrollbarDrag {
public:
    explicit ScrollbarDrag(CCustomScrollbar& bar) : bar_(bar), repeat_(0) {}
    // False when the click hit no part that tracks; nothing is sent then.
    bool Begin(const CPointD& point, const CKeyboardMod& modifiers, const CSystemTime& time);
    bool Change(const CPointD& point, bool force, const CKeyboardMod& modifiers, const CSystemTime& time);
    bool Idle(const CSystemTime& now, const CKeyboardMod& modifiers);
    // A cancelled drag goes back to the start value.
    void End(bool cancelled, const CKeyboardMod& modifiers, const CSystemTime& time);

    EScrollbarPart FirstPart() const { return first_; }
    EScrollbarPart CurrentPart() const { return current_; }

private:
    bool Repeats() const;
    void Send(int reason, CNumber value, CNumber oldValue, const CKeyboardMod& modifiers, const CSystemTime& time);

    CCustomScrollbar& bar_;
    EScrollbarPart first_ = kScrollbarPart_None;
    EScrollbarPart current_ = kScrollbarPart_None;
    CNumber start_;
    int startThumb_ = 0;
    CNumber step_;
    ScrollbarGeometry::RepeatTimer repeat_;
    CPointL click_;
    CPointL pointer_;
};

} // namespace Kalvex
