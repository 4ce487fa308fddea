#pragma once
// Timing on the run loop's clock (the virtual clock when the loop has one).
#include "framework/foundation/CSystemTime.h"

namespace Kalvex {

// Sixtieths of a second on the loop's clock.
unsigned long SystemTicks();
// Blocks for the time rounded to whole milliseconds; with a virtual clock the clock
// moves on by that much instead, on the main thread only.
void Wait(const CSystemTime& time);

} // namespace Kalvex
