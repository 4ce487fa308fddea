#pragma once
// The native scroll bar's own gestures, in place of the scroller's: one step per
// click in the track, and nested loops that follow the mouse through
// CMouse::TrackMouseLocation while the knob is dragged or an arrow is held. Each
// change is stored in the bar's model and reported as a value message; the scroller
// shows it.

#include "framework/controls/drawn/CScrollbarControl.h"
#include "framework/foundation/CPoint.h"

namespace Kalvex::ScrollBarTracking {

// What the gestures need of the scroller on the screen.
class Scroller {
public:
    virtual ~Scroller() = default;
    virtual bool IsVertical() const = 0;
    // The part under a point in flipped screen coordinates: 0 none, 1 page up or left,
    // 2 knob, 3 page down or right, 4 line up or left, 5 line down or right, 6 slot.
    virtual int TestPart(const CPointD& point) const = 0;
    // Lengths along the bar of the knob slot and of the knob.
    virtual double SlotLength() const = 0;
    virtual double KnobLength() const = 0;
    virtual double KnobPosition() const = 0;
    virtual void SetKnobPosition(double position) = 0;
    virtual void SetHitPart(int part) = 0;
    virtual void SetHighlight(bool on) = 0;
};

// The bar the gestures step: its model, a store that bypasses the presentation, and
// the value messages (reason, value, old value, start value) it sends with its id.
class Bar {
public:
    virtual ~Bar() = default;
    virtual const CScrollbarControl& Model() const = 0;
    virtual void StoreValue(CNumber value) = 0;
    virtual void Report(int reason, CNumber value, CNumber oldValue, CNumber startValue) = 0;
};

enum : int { kPageUp = 1, kKnob = 2, kPageDown = 3, kLineUp = 4, kLineDown = 5, kSlot = 6 };

// A click on a page part (1 or 3) steps once by the page increment and reports
// reason 2 when the value moved; no repeat, no reasons 6 or 8.
void PageClick(Scroller& scroller, Bar& bar, int part);
// Reason 6, reason 7 for each value the knob passes, then reasons 2 and 8 on release
// even when nothing moved.
void TrackKnob(Scroller& scroller, Bar& bar);
// Reason 6, reasons 7 and 2 for each step, reason 8 on release.
void TrackScrollButtons(Scroller& scroller, Bar& bar);

} // namespace Kalvex::ScrollBarTracking
