#pragma once
// Reading the platform's event records as the framework sees them: modifiers as a
// CKeyboardMod (the space bar from the live key state), times, and positions flipped
// into framework global coordinates.

#include "framework/foundation/CKeyboardMod.h"
#include "framework/foundation/CPoint.h"
#include "framework/foundation/CSystemTime.h"
#include "platform/ui/Event.h"

namespace Kalvex {

CKeyboardMod EventModifiers(const Native::Event& event);
CSystemTime EventTime(const Native::Event& event);
// The event's location on the screen (platform coordinates): in its window converted
// to the screen, as it is without a window.
Native::Point EventScreenLocation(const Native::Event& event);
// A platform screen point in framework global coordinates (y flipped on the first screen).
CPointD FlipScreenPoint(const Native::Point& point);

} // namespace Kalvex
