#pragma once
// How the native scroll bar shows its value model on the scroller, whose knob runs
// over whole scroll positions 0 to the scroll maximum (at most 32767), and the step
// arithmetic of its knob and arrow tracking. Every value made from a position is
// pinned into the limits, so wide or fractional ranges neither move the knob off its
// slot nor yield values past the maximum.

#include "framework/foundation/CPoint.h"
#include "framework/foundation/CRect.h"

namespace Kalvex::ScrollBarScale {

// The smaller of 32767 and the ceiling of |maximum - minimum|; 0 for an empty range.
int ScrollMax(double minimum, double maximum);
// The value's whole scroll position, rounded half away from zero, within
// [0, ScrollMax]; 0 for an empty range.
int ValueToScroll(double value, double minimum, double maximum);
// minimum + position x range / ScrollMax, pinned into the limits; the minimum when
// the scroll maximum is below 1.
double ScrollToValue(double position, double minimum, double maximum);
// The page in scroll positions, rounded; 0 for an empty range.
int ScrollPage(double page, double minimum, double maximum);

// The knob's place, 0 at the top or left to 1 at the other end: scroll position over
// scroll maximum.
double KnobPosition(double value, double minimum, double maximum);
// Knob length over slot length: page / (page + range); 1 (no knob) when that sum is
// not positive.
double KnobProportion(double page, double minimum, double maximum);
// The value a knob at this fraction of the slot stands for: the fraction, clamped to
// [0, 1], made a whole scroll position and turned back into a value.
double KnobValue(double fraction, double minimum, double maximum);

// The knob's capsule inside its rectangle (edges truncated to integers), 2 pixels in
// from the long sides: from `start` a line to `lineEnd1`, a cubic curve through
// `control1a` and `control1b` to `curveEnd1`, a line to `lineEnd2`, a cubic curve
// through `control2a` and `control2b` back to the start.
struct KnobCapsule {
    CPointL start, lineEnd1, control1a, control1b, curveEnd1, lineEnd2, control2a, control2b;
};
KnobCapsule KnobShape(const CRectD& knob, bool vertical);

// The knob drag: the pointer's travel along the bar over the free track (slot minus
// knob) moves an unclamped fraction, so a pointer that overshot an end must come back
// over the overshoot before the knob moves again. Without free track the knob stays.
class KnobDrag {
public:
    KnobDrag(double trackLength, double knobLength, double startFraction);
    // Adds a movement along the bar; answers the knob's fraction, clamped to [0, 1].
    double Move(double delta);
    double Fraction() const;

private:
    double free_;
    double running_;
};

// The arrow press: the first step at once, the second after 0.375 s, each further
// one 1.5 times sooner until steps come every 1/60 s, when the step starts growing by
// 1.25 per step up to a cap. The step is the whole part of the rounded button
// increment read once at the press; with a step of 0 nothing ever steps.
class ArrowRepeat {
public:
    enum : int { kLineUp = 4, kLineDown = 5 };

    ArrowRepeat(double buttonInc, double value, double minimum, double maximum);
    // One pass of the tracking loop with the pointer over the part at this time.
    // Answers whether the value changed.
    bool Pass(int part, double now);

    double Value() const { return value_; }
    // The value before the last change.
    double Previous() const { return previous_; }
    // The arrow shown pressed: the part of the last pass when it was an arrow, else 0.
    int Highlighted() const { return highlighted_; }
    int Step() const { return step_; }

private:
    double value_, previous_, minimum_, maximum_;
    int step_;
    double cap_;
    double multiplier_ = 1;
    double interval_ = 0.375;
    double lastStep_ = 0;
    bool stepped_ = false;
    int previousPart_ = -1;
    int highlighted_ = 0;
};

} // namespace Kalvex::ScrollBarScale
