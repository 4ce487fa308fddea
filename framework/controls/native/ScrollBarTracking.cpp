/*
 * Runs the three mouse gestures of the scroll bar between a Scroller, which shows the knob, and a
 * Bar, which owns the value. ScrollBarScale does the arithmetic; each new value is stored before
 * it is reported, so the model is already current when a message goes out. The limits are read
 * once at the start of a gesture, and an empty range ends it before any message.
 */
#include "framework/controls/native/ScrollBarTracking.h"

#include "framework/controls/native/ScrollBarScale.h"
#include "framework/foundation/CSystemTime.h"
#include "framework/ui/CMouse.h"

namespace Kalvex::ScrollBarTracking {

namespace {

// Equal to the shortest interval ArrowRepeat reaches.
constexpr double kWait = 1.0 / 60;

} // namespace

void PageClick(Scroller& scroller, Bar& bar, int part)
{
    const CScrollbarControl& model = bar.Model();
    double minimum = model.GetMinimum(), maximum = model.GetMaximum();
    if (maximum - minimum == 0 || (part != kPageUp && part != kPageDown))
        return;
    CNumber old = model.GetValue();
    double step = model.GetPageInc();
    CNumber next = old + (part == kPageUp ? -step : step);
    // From 95 with a page of 10 and a maximum of 100 this gives 100; another click then finds no
    // change and stays silent.
    next.Pin(minimum, maximum);
    if (next == old)
        return;
    bar.StoreValue(next);
    scroller.SetKnobPosition(ScrollBarScale::KnobPosition(next, minimum, maximum));
    bar.Report(2, next, old, old);
}

void TrackKnob(Scroller& scroller, Bar& bar)
{
    const CScrollbarControl& model = bar.Model();
    const double minimum = model.GetMinimum(), maximum = model.GetMaximum();
    if (maximum - minimum == 0)
        return;
    const CNumber start = model.GetValue();
    const bool vertical = scroller.IsVertical();
    // Starts from the knob's place on the screen, not from the model's value, so the knob does not
    // jump when the drag begins.
    ScrollBarScale::KnobDrag drag(scroller.SlotLength(), scroller.KnobLength(), scroller.KnobPosition());

    CPointD previous;
    // Gets the point from which the first movement is measured; its answer is not needed here.
    CMouse::TrackMouseLocation(kWait, previous);
    bar.Report(6, start, start, start);
    CNumber last = start;
    CPointD now;
    while (CMouse::TrackMouseLocation(kWait, now)) {
        double fraction = drag.Move(vertical ? now.v - previous.v : now.h - previous.h);
        previous = now;
        // The knob follows the pointer smoothly while the value moves in whole scroll positions,
        // so several moves can give the same value and only a new one is stored.
        scroller.SetKnobPosition(fraction);
        CNumber value = ScrollBarScale::KnobValue(fraction, minimum, maximum);
        if (value != last) {
            bar.StoreValue(value);
            bar.Report(7, value, last, start);
            last = value;
        }
    }
    // The old value here is the start, which makes the whole drag one change; the reason 7
    // messages carried the steps between.
    bar.Report(2, last, start, start);
    bar.Report(8, last, last, start);
}

void TrackScrollButtons(Scroller& scroller, Bar& bar)
{
    const CScrollbarControl& model = bar.Model();
    const double minimum = model.GetMinimum(), maximum = model.GetMaximum();
    if (maximum - minimum == 0)
        return;
    const CNumber start = model.GetValue();
    ScrollBarScale::ArrowRepeat repeat(model.GetButtonInc(), start, minimum, maximum);
    bar.Report(6, start, start, start);

    // The place is read without waiting and the loop makes its first pass before tracking, so even
    // a very short click steps once.
    CPointD mouse = CMouse::Location();
    bool down = true;
    while (down) {
        int part = scroller.TestPart(mouse);
        bool stepped = repeat.Pass(part, CSystemTime::Now().GetSeconds());
        // Set on every pass, stepped or not, so the highlight goes off as soon as the pointer
        // leaves the arrow.
        scroller.SetHitPart(part);
        scroller.SetHighlight(repeat.Highlighted() != 0);
        if (stepped) {
            CNumber value = repeat.Value(), previous = repeat.Previous();
            bar.StoreValue(value);
            scroller.SetKnobPosition(ScrollBarScale::KnobPosition(value, minimum, maximum));
            bar.Report(7, value, previous, start);
            // Unlike a knob drag, each arrow step is a finished change of its own, with the value
            // before it as both old and start.
            bar.Report(2, value, previous, previous);
        }
        down = CMouse::TrackMouseLocation(kWait, mouse);
    }
    // Read from the model and not from repeat, so the last message carries what the bar holds at
    // release.
    CNumber final = model.GetValue();
    bar.Report(8, final, final, start);
}

} // namespace Kalvex::ScrollBarTracking
