#pragma once
// The value model every slider-like control mixes in beside its pane or window base:
// a value between a minimum and a maximum, kept in order, and the one way a user's
// change of it becomes a value message (reason 2) up the owner's supervisor chain.
// The control stores the numbers and updates what it shows in SetValueAndLimits.

#include "framework/controls/drawn/CNumber.h"
#include "framework/foundation/CObjID.h"

namespace Kalvex {

class CSliderControl {
public:
    // Stored as passed, unchecked.
    CSliderControl(CNumber value, CNumber minimum, CNumber maximum);
    virtual ~CSliderControl();

    virtual CObjID ID() const = 0;
    virtual void ID(CObjID id) = 0;

    virtual CNumber GetValue() const { return value_; }
    virtual CNumber GetMinimum() const { return minimum_; }
    virtual CNumber GetMaximum() const { return maximum_; }
    // Each ends in SetValueAndLimits with the other numbers as stored; none sends.
    virtual void SetValue(CNumber value);
    virtual void SetMinimum(CNumber minimum);
    virtual void SetMaximum(CNumber maximum);
    virtual void SetLimits(CNumber minimum, CNumber maximum);
    // Stores the three, runs CheckValues and brings the presentation up to date.
    virtual void SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum) = 0;
    // A change made by the user: pinned into the limits, then reported with reason 2
    // when the value moved or always is set. Only a control that is a pane sends; for
    // another (a window's) it is a plain set.
    virtual void ChangeValue(CNumber value, bool always);
    // A maximum below the minimum is raised to it; then the value, not-a-number
    // included, is pinned into the limits.
    virtual void CheckValues();

protected:
    CNumber value_;
    CNumber minimum_;
    CNumber maximum_;
};

} // namespace Kalvex
