#pragma once
// The angle slider's arithmetic: its value range spread over an arc of the dial that
// starts at the angle offset and is the angle range long, counter-clockwise unless
// asked otherwise, values outside the limits wrapped round or pinned, and the
// directions between the dial's centre, its indicator and the mouse.

#include "framework/foundation/CPoint.h"
#include "framework/foundation/CRect.h"

namespace Kalvex {

enum : unsigned int {
    kAngleSlider_Default = 0,
    kAngleSlider_CCW = 0,
    kAngleSlider_CW = 1,
    kAngleSlider_BiDirectional = 2,
    kAngleSlider_PinValue = 4,
};

namespace AngleSliderGeometry {

// The stored offset: fmod(given, 360), keeping its sign; 0 when not finite.
double NormalizeOffset(double degrees);
// The stored range: clamped to [0, 360]; negative or not-a-number gives 0.
double NormalizeRange(double degrees);

// Positions are degrees from the start of the arc, 0 to the range, unrounded.
double ValueToPosition(double value, double minimum, double maximum, double range);
double PositionToValue(double position, double minimum, double maximum, double range);
// Pinned into the limits (either may be the lower), or wrapped round them; a value
// that is not finite becomes the lower limit, and equal limits give the minimum.
double PinValue(double value, double minimum, double maximum, bool pin);
// The position on the circle, with the dead arc beyond the range split in the
// middle between its two ends.
double PinPosition(double position, double range);

// The dial's centre: integer halves of the bounds.
CPointL Centre(const CRectL& bounds);
// Where the indicator points: the offset plus the position from 3 o'clock,
// counter-clockwise on the screen (clockwise when asked), 0.6 of the half width
// less one from the centre.
CPointL IndicatorPoint(const CRectL& bounds, double offset, double position, bool clockwise);
// The arc position of the mouse's direction from the centre.
double MouseToPosition(const CRectL& bounds, double offset, double range, bool clockwise, CPointL mouse);

} // namespace AngleSliderGeometry

} // namespace Kalvex
