/*
 * Runs one mouse press on a scroll bar from Begin through Change and Idle to End. Begin records
 * the part hit, the start value and the click point, and the later calls measure against these.
 * The bar itself holds the current value: each step sets it there, reads it back and reports what
 * the bar really took. End sends its closing message without checking the part, so it belongs
 * after a Begin that returned true.
 */
#include "framework/controls/drawn/ScrollbarDrag.h"

#include "framework/controls/drawn/CCustomScrollbar.h"
#include "framework/controls/native/CValMsg.h"

namespace Kalvex {

// Tests the current part, not the first one, so clearing current_ pauses the repeat and setting it
// again resumes it.
bool ScrollbarDrag::Repeats() const
{
    return current_ == kScrollbarPart_DecArrow || current_ == kScrollbarPart_IncArrow
        || current_ == kScrollbarPart_PageDec || current_ == kScrollbarPart_PageInc;
}

void ScrollbarDrag::Send(int reason, CNumber value, CNumber oldValue, const CKeyboardMod& modifiers,
                         const CSystemTime& time)
{
    bar_.SendValue(CValMsg<CNumber>(&bar_, modifiers, time, bar_.ID(), reason, value, oldValue, start_));
}

bool ScrollbarDrag::Begin(const CPointD& point, const CKeyboardMod& modifiers, const CSystemTime& time)
{
    repeat_ = ScrollbarGeometry::RepeatTimer(time.GetSeconds());
    click_ = pointer_ = point.ToLPointForRectContainment();
    first_ = current_ = bar_.PointToPart(click_);
    start_ = bar_.GetValue();
    switch (first_) {
    case kScrollbarPart_DecArrow:
    case kScrollbarPart_IncArrow:
    case kScrollbarPart_PageDec:
    case kScrollbarPart_PageInc:
        step_ = ScrollbarGeometry::PartStep(first_, bar_.GetButtonInc(), bar_.GetPageInc(), bar_.GetMinimum(),
                                            bar_.GetMaximum());
        bar_.SetScrollbarState(start_ + step_, kScrollbarPart_None, first_, true);
        // The step may have moved the thumb under the click point. The press then counts as off
        // its part, and Idle stops stepping.
        if (bar_.PointToPart(click_) != first_) {
            current_ = kScrollbarPart_None;
            bar_.SetPartState(kScrollbarPart_None, kScrollbarPart_None, true);
        }
        break;
    case kScrollbarPart_Thumb:
        startThumb_ = bar_.ValueToPosition(start_);
        bar_.SetPressedPart(kScrollbarPart_Thumb, true);
        break;
    default:
        return false;
    }
    // Sent after the bar has already moved, but with the start value, so a receiver sees the start
    // before the first change.
    Send(6, start_, start_, modifiers, time);
    if (bar_.GetValue() != start_)
        Send(7, bar_.GetValue(), start_, modifiers, time);
    return true;
}

bool ScrollbarDrag::Change(const CPointD& point, bool force, const CKeyboardMod& modifiers, const CSystemTime& time)
{
    pointer_ = point.ToLPointForRectContainment();
    if (first_ == kScrollbarPart_Thumb) {
        const int delta = bar_.IsVertical() ? pointer_.v - click_.v : pointer_.h - click_.h;
        // Without movement the exact start value is used, because a trip through whole-pixel
        // positions could return a neighbouring value. Otherwise a thumb that started at 20 and a
        // pointer moved by 7 ask for position 27.
        const CNumber value = delta == 0 ? start_ : bar_.PositionToValue(startThumb_ + delta);
        const CNumber previous = bar_.GetValue();
        bar_.SetScrollbarState(value, kScrollbarPart_None, kScrollbarPart_Thumb, true);
        if (bar_.GetValue() != previous || force)
            Send(7, bar_.GetValue(), previous, modifiers, time);
        return true;
    }
    // Moving on or off the part changes no value and sends nothing; it only decides whether Idle
    // may step.
    current_ = bar_.PointToPart(pointer_) == first_ ? first_ : kScrollbarPart_None;
    bar_.SetPartState(kScrollbarPart_None, current_, true);
    return true;
}

bool ScrollbarDrag::Idle(const CSystemTime& now, const CKeyboardMod& modifiers)
{
    // Due is asked only while the part repeats, since a true answer restarts its wait. Time spent
    // off the part still counts, so a step may be due at once on return.
    if (!Repeats() || !repeat_.Due(now.GetSeconds()))
        return true;
    const CNumber previous = bar_.GetValue();
    bar_.SetScrollbarState(previous + step_, kScrollbarPart_None, current_, true);
    if (bar_.PointToPart(pointer_) != first_) {
        current_ = kScrollbarPart_None;
        bar_.SetPartState(kScrollbarPart_None, kScrollbarPart_None, true);
    }
    if (bar_.GetValue() != previous)
        Send(7, bar_.GetValue(), previous, modifiers, now);
    return true;
}

void ScrollbarDrag::End(bool cancelled, const CKeyboardMod& modifiers, const CSystemTime& time)
{
    const CNumber previous = bar_.GetValue();
    // A drag from 10 to 25 ends with reason 2, then 8. Cancelled at 25, it sends 7 back to 10,
    // then 8, and no 2, provided the bar takes 10 again.
    bar_.SetScrollbarState(cancelled ? start_ : previous, kScrollbarPart_None, kScrollbarPart_None, true);
    const CNumber final = bar_.GetValue();
    if (final != previous)
        Send(7, final, previous, modifiers, time);
    if (final != start_)
        Send(2, final, start_, modifiers, time);
    Send(8, final, start_, modifiers, time);
}

} // namespace Kalvex
