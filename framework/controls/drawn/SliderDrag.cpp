/*
 * Carries a mouse drag through a slider or an angle slider, as Begin, any number of Change calls
 * and End. Begin saves the slider's state, value and position, which is what a cancelled drag
 * returns to. The flag inTrack_ decides whether the drag counts: it may turn true in Begin or in a
 * later Change, does not turn false again before the next Begin, and until then no start, change
 * or end message goes out. Values are read back from the slider after each SetState, so messages
 * report what it really holds.
 */
#include "framework/controls/drawn/SliderDrag.h"

#include "framework/controls/drawn/CAngleSlider.h"
#include "framework/controls/drawn/CCustomSlider.h"
#include "framework/controls/native/CValMsg.h"
#include "framework/ui/CTracker.h"

namespace Kalvex {

namespace {

// Bits of the slider's own state word. They are set and cleared one by one so that its other bits
// survive a drag.
constexpr unsigned int kInTrack = 1, kPressed = 2, kTracking = 8;

} // namespace

// Uses the same whole-pixel conversion on every call, so differences between two coordinates are
// exact.
int SliderDrag::Coordinate(const CPointD& point) const
{
    CPointL p = point.ToLPointForRectContainment();
    return slider_.IsHorizontal() ? p.h : p.v;
}

void SliderDrag::Send(int reason, CNumber value, CNumber oldValue, CNumber startValue, const CKeyboardMod& modifiers,
                      const CSystemTime& time)
{
    slider_.SendValue(CValMsg<CNumber>(&slider_, modifiers, time, slider_.ID(), reason, value, oldValue, startValue));
}

bool SliderDrag::Begin(const CPointD& point, const CKeyboardMod& modifiers, const CSystemTime& time)
{
    slider_.GetState(startState_, startValue_, startPosition_);
    const int coordinate = Coordinate(point);
    // Keeps the indicator from jumping when it is caught off its position. With the indicator at
    // 50 and a click at 53, grab_ is -3, so a pointer at 60 later gives 57. Elsewhere on the track
    // it is 0 and the indicator goes to the pointer.
    grab_ = slider_.InIndicator(point) ? slider_.CurrentPosition() - coordinate : 0;
    inTrack_ = slider_.InTrack(point);
    // A click outside the track never starts as a drag, even where InDrag would accept the point.
    inDrag_ = inTrack_ && slider_.InDrag(point);
    int position = startPosition_;
    CNumber value = startValue_;
    if (inDrag_) {
        position = slider_.PinPosition(coordinate + grab_);
        value = slider_.PositionToValue(position);
    }
    CFlags<unsigned int> flags = startState_;
    flags.Set(kInTrack, inTrack_);
    flags.Set(kPressed, inDrag_);
    // Set even for a click outside the track, because the drag goes on and Change may still reach
    // the track.
    flags.Set(kTracking);
    slider_.SetState(flags, value, position, true);
    if (inTrack_) {
        Send(6, startValue_, startValue_, startValue_, modifiers, time);
        if (slider_.GetValue() != startValue_)
            Send(7, slider_.GetValue(), startValue_, startValue_, modifiers, time);
    }
    return true;
}

bool SliderDrag::Change(const CPointD& point, bool modifiersChanged, const CKeyboardMod& modifiers,
                        const CSystemTime& time)
{
    CFlags<unsigned int> state;
    CNumber before;
    int beforePosition;
    // Read before anything changes, so that before can serve as the old value in the change
    // message.
    slider_.GetState(state, before, beforePosition);
    bool justReached = false;
    if (!inTrack_) {
        if (slider_.InTrack(point)) {
            inTrack_ = justReached = true;
        } else {
            // Still not on the track: the slider is held at its start and nothing is sent.
            inDrag_ = false;
            state.Clear(kInTrack | kPressed);
            slider_.SetState(state, startValue_, startPosition_, true);
            return true;
        }
    }
    inDrag_ = slider_.InDrag(point);
    state.Set(kInTrack);
    state.Set(kPressed, inDrag_);
    // These defaults send the slider home when the pointer leaves the drag area. If it started at
    // 10 and stands at 40, leaving sends reason 7 with 10 as the new and 40 as the old value.
    // Coming back picks up the pointer again with the same grab_.
    int position = startPosition_;
    CNumber value = startValue_;
    if (inDrag_) {
        position = slider_.PinPosition(Coordinate(point) + grab_);
        value = slider_.PositionToValue(position);
    }
    slider_.SetState(state, value, position, true);
    // The start message was held back in Begin, so it goes out here, ahead of the first change.
    if (justReached)
        Send(6, startValue_, startValue_, startValue_, modifiers, time);
    // A modifier change is reported even at an unchanged value, since the message carries the
    // modifiers.
    if (slider_.GetValue() != before || modifiersChanged)
        Send(7, slider_.GetValue(), before, startValue_, modifiers, time);
    return true;
}

// Carries no value and does not look at inTrack_, so it is sent during a drag that has not reached
// the track as well.
bool SliderDrag::Idle(const CKeyboardMod& modifiers, const CSystemTime& time)
{
    slider_.SendValue(CValueMessage(&slider_, modifiers, time, slider_.ID(), 9));
    return true;
}

void SliderDrag::End(bool cancelled, const CKeyboardMod& modifiers, const CSystemTime& time)
{
    CFlags<unsigned int> state;
    CNumber current;
    int currentPosition;
    slider_.GetState(state, current, currentPosition);
    // No start message was sent for this drag, so it closes silently with everything put back.
    if (!inTrack_) {
        slider_.SetState(startState_, startValue_, startPosition_, false);
        return;
    }
    CNumber final = cancelled ? startValue_ : current;
    int finalPosition = cancelled ? startPosition_ : currentPosition;
    // Restoring the saved state also returns the pressed and tracking bits to what they were
    // before the click.
    slider_.SetState(startState_, final, finalPosition, true);
    final = slider_.GetValue();
    // Normally this fires for a cancelled drag, since otherwise the slider's current value is
    // simply set again.
    if (final != current)
        Send(7, final, current, startValue_, modifiers, time);
    if (final != startValue_)
        Send(2, final, startValue_, startValue_, modifiers, time);
    Send(8, final, startValue_, startValue_, modifiers, time);
}

// Takes the start click and not the current state, as the mouse may have moved since the button
// went down.
bool SliderDrag::Begin(const CTracker& tracker)
{
    const CMouseClick& c = tracker.GetStartClick();
    return Begin(c.GetPosition(), c.GetModifiers(), c.GetTime());
}

bool SliderDrag::Change(const CTracker& tracker, bool modifiersChanged)
{
    const CMouseState& m = tracker.GetCurrentState();
    return Change(m.GetPosition(), modifiersChanged, m.GetModifiers(), m.GetTime());
}

bool SliderDrag::Idle(const CTracker& tracker)
{
    const CMouseState& m = tracker.GetCurrentState();
    return Idle(m.GetModifiers(), m.GetTime());
}

void SliderDrag::End(const CTracker& tracker, bool cancelled)
{
    const CMouseState& m = tracker.GetCurrentState();
    End(cancelled, m.GetModifiers(), m.GetTime());
}

// The value is derived from the position, never straight from the mouse, so the two always agree.
void AngleSliderDrag::FromMouse(const CPointL& point, double& position, CNumber& value) const
{
    position =
        AngleSliderGeometry::MouseToPosition(slider_.GetBounds(), slider_.GetAngleOffset(), slider_.GetAngleRange(),
                                             slider_.GetOptions().IsSet(kAngleSlider_CW), point);
    value = slider_.PositionToValue(position);
}

void AngleSliderDrag::Send(int reason, CNumber value, CNumber oldValue, CNumber startValue,
                           const CKeyboardMod& modifiers, const CSystemTime& time)
{
    slider_.SendValue(CValMsg<CNumber>(&slider_, modifiers, time, slider_.ID(), reason, value, oldValue, startValue));
}

bool AngleSliderDrag::Begin(const CPointL& point, const CKeyboardMod& modifiers, const CSystemTime& time)
{
    slider_.GetState(startState_, startValue_, startPosition_);
    inTrack_ = slider_.InTrack(point);
    inDrag_ = inTrack_ && slider_.InDrag(point);
    CFlags<unsigned int> flags = startState_;
    flags.Set(kInTrack, inTrack_);
    if (inDrag_)
        flags.Set(kPressed);
    else
        flags.Clear(kPressed | kTracking);
    double position = startPosition_;
    CNumber value = startValue_;
    // A press in the drag area turns the indicator to the mouse at once; there is no grab offset
    // as in SliderDrag.
    if (inDrag_)
        FromMouse(point, position, value);
    flags.Set(kTracking);
    slider_.SetState(flags, value, position, true);
    if (inTrack_) {
        Send(6, startValue_, startValue_, startValue_, modifiers, time);
        if (slider_.GetValue() != startValue_)
            Send(7, slider_.GetValue(), startValue_, startValue_, modifiers, time);
    }
    return true;
}

// Differs from SliderDrag once the track is reached: leaving the drag area does not restore the
// start value, and each call takes a new position from the mouse.
bool AngleSliderDrag::Change(const CPointL& point, bool modifiersChanged, const CKeyboardMod& modifiers,
                             const CSystemTime& time)
{
    CFlags<unsigned int> state;
    CNumber before;
    double beforePosition;
    slider_.GetState(state, before, beforePosition);
    bool justReached = false;
    if (!inTrack_) {
        if (slider_.InTrack(point)) {
            inTrack_ = justReached = true;
        } else {
            inDrag_ = false;
            state.Clear(kInTrack | kPressed);
            // Until the dial is touched, the start value and position are set again on each move.
            slider_.SetState(state, startValue_, startPosition_, true);
            return true;
        }
    }
    inDrag_ = slider_.InDrag(point);
    state.Set(kInTrack | kPressed);
    double position;
    CNumber value;
    FromMouse(point, position, value);
    slider_.SetState(state, value, position, true);
    if (justReached)
        Send(6, startValue_, startValue_, startValue_, modifiers, time);
    if (slider_.GetValue() != before || modifiersChanged)
        Send(7, slider_.GetValue(), before, startValue_, modifiers, time);
    return true;
}

void AngleSliderDrag::End(bool cancelled, const CKeyboardMod& modifiers, const CSystemTime& time)
{
    CFlags<unsigned int> state;
    CNumber current;
    double currentPosition;
    slider_.GetState(state, current, currentPosition);
    if (!inTrack_) {
        slider_.SetState(startState_, startValue_, startPosition_, false);
        return;
    }
    // Cancelling a turn from 30 to 90 sets 30 again and sends 7 with 30 and 90, then 8. A normal
    // release sends 2 with 90 and 30, then 8.
    CNumber final = cancelled ? startValue_ : current;
    double finalPosition = cancelled ? startPosition_ : currentPosition;
    slider_.SetState(startState_, final, finalPosition, true);
    final = slider_.GetValue();
    if (final != current)
        Send(7, final, current, startValue_, modifiers, time);
    if (final != startValue_)
        Send(2, final, startValue_, startValue_, modifiers, time);
    Send(8, final, startValue_, startValue_, modifiers, time);
}

} // namespace Kalvex
