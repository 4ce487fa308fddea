#pragma once
// The steps of one drag on a drawn slider or an angle slider, for the tracker that
// follows the mouse: the begin, each move or change of the modifier keys, idle
// time and the end, with the value messages of each step (6 began in the track, 7
// changed or modifiers changed, 2 changed at the end, 8 ended, 9 idle). Points are in
// the slider's local coordinates; the messages carry the given modifiers and time.

#include "framework/controls/drawn/CNumber.h"
#include "framework/foundation/CFlags.h"
#include "framework/foundation/CKeyboardMod.h"
#include "framework/foundation/CPoint.h"
#include "framework/foundation/CSystemTime.h"

namespace Kalvex {

class CAngleSlider;
class CCustomSlider;
class CTracker;

class SliderDrag {
public:
    explicit SliderDrag(CCustomSlider& slider) : slider_(slider) {}
    // A click on the track, not the indicator, makes the indicator jump to the mouse.
    bool Begin(const CPointD& point, const CKeyboardMod& modifiers, const CSystemTime& time);
    // Outside the drag area the slider goes back to where the drag began.
    bool Change(const CPointD& point, bool modifiersChanged, const CKeyboardMod& modifiers, const CSystemTime& time);
    bool Idle(const CKeyboardMod& modifiers, const CSystemTime& time);
    // A cancelled drag puts back the start value.
    void End(bool cancelled, const CKeyboardMod& modifiers, const CSystemTime& time);

    // The same steps where the tracker's mouse is: its start click for the begin, its
    // current state after. Whichever tracker follows the slider, the drag is this one.
    bool Begin(const CTracker& tracker);
    bool Change(const CTracker& tracker, bool modifiersChanged);
    bool Idle(const CTracker& tracker);
    void End(const CTracker& tracker, bool cancelled);

    bool InTrack() const { return inTrack_; }
    bool InDrag() const { return inDrag_; }

private:
    int Coordinate(const CPointD& point) const;
    void Send(int reason, CNumber value, CNumber oldValue, CNumber startValue, const CKeyboardMod& modifiers,
              const CSystemTime& time);

    CCustomSlider& slider_;
    CFlags<unsigned int> startState_;
    CNumber startValue_;
    int startPosition_ = 0;
    int grab_ = 0;
    bool inTrack_ = false;
    bool inDrag_ = false;
};

// Once the drag has touched the dial, the indicator follows the mouse's direction
// wherever the mouse goes.
class AngleSliderDrag {
public:
    explicit AngleSliderDrag(CAngleSlider& slider) : slider_(slider) {}
    bool Begin(const CPointL& point, const CKeyboardMod& modifiers, const CSystemTime& time);
    bool Change(const CPointL& point, bool modifiersChanged, const CKeyboardMod& modifiers, const CSystemTime& time);
    void End(bool cancelled, const CKeyboardMod& modifiers, const CSystemTime& time);

    bool InTrack() const { return inTrack_; }

private:
    void FromMouse(const CPointL& point, double& position, CNumber& value) const;
    void Send(int reason, CNumber value, CNumber oldValue, CNumber startValue, const CKeyboardMod& modifiers,
              const CSystemTime& time);

    CAngleSlider& slider_;
    CFlags<unsigned int> startState_;
    CNumber startValue_;
    double startPosition_ = 0;
    bool inTrack_ = false;
    bool inDrag_ = false;
};

} // namespace Kalvex
