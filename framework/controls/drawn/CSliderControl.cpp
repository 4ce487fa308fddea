/*
 * Routes the partial setters through the virtual getters into SetValueAndLimits, so a derived
 * class has one place to store the three numbers and refresh itself. ChangeValue uses the same
 * path and then decides whether to send a message.
 */
#include "framework/controls/drawn/CSliderControl.h"

#include <cmath>

#include "framework/controls/native/CValMsg.h"
#include "framework/ui/CPane.h"

namespace Kalvex {

CSliderControl::CSliderControl(CNumber value, CNumber minimum, CNumber maximum)
    : value_(value), minimum_(minimum), maximum_(maximum)
{}

CSliderControl::~CSliderControl() = default;

void CSliderControl::SetValue(CNumber value)
{
    SetValueAndLimits(value, GetMinimum(), GetMaximum());
}

void CSliderControl::SetMinimum(CNumber minimum)
{
    SetValueAndLimits(GetValue(), minimum, GetMaximum());
}

void CSliderControl::SetMaximum(CNumber maximum)
{
    SetValueAndLimits(GetValue(), GetMinimum(), maximum);
}

void CSliderControl::SetLimits(CNumber minimum, CNumber maximum)
{
    SetValueAndLimits(GetValue(), minimum, maximum);
}

void CSliderControl::ChangeValue(CNumber value, bool always)
{
    CNumber old = GetValue();
    SetValueAndLimits(value, GetMinimum(), GetMaximum());
    // Read back, since the set may have pinned the request: with limits 0 to 10 and a value of 10,
    // asking for 15 leaves 10, which counts as no change.
    CNumber now = GetValue();
    if (!always && now == old)
        return;
    auto* pane = dynamic_cast<CPane*>(this);
    if (!pane)
        return;
    pane->SendValue(CValMsg<CNumber>(pane, ID(), 2, now, old, old));
}

void CSliderControl::CheckValues()
{
    if (minimum_ > maximum_)
        maximum_ = minimum_;
    // Not-a-number compares false both ways, so it needs its own test to be caught.
    if (std::isnan(value_.Value()) || value_ < minimum_)
        value_ = minimum_;
    else if (value_ > maximum_)
        value_ = maximum_;
}

} // namespace Kalvex
