/*
 * Turns a slider value into an arc position and then a pixel on the dial, and a mouse direction
 * back into a position, keeping no state between calls. A mouse point goes through
 * MouseToPosition, which ends in PinPosition so that the dead arc is handled in one place. Angles
 * are in degrees; only the trigonometry works in radians.
 */
#include "framework/controls/drawn/AngleSliderGeometry.h"

#include <algorithm>
#include <cmath>

#include "framework/foundation/KalvexMath.h"

namespace Kalvex::AngleSliderGeometry {

namespace {

double Circle(double degrees)
{
    double a = std::fmod(degrees, 360.0);
    return a < 0 ? a + 360 : a;
}

int ToInt(double x)
{
    // Casting not-a-number or an out-of-range double to int is undefined, so both are dealt with
    // before the cast.
    if (std::isnan(x))
        return 0;
    return static_cast<int>(std::clamp(TruncF(x), -2147483648.0, 2147483647.0));
}

} // namespace

double NormalizeOffset(double degrees)
{
    return std::isfinite(degrees) ? std::fmod(degrees, 360.0) : 0;
}

double NormalizeRange(double degrees)
{
    // The negated test also catches not-a-number, which fails the comparison.
    if (!(degrees > 0))
        return 0;
    return std::min(degrees, 360.0);
}

double ValueToPosition(double value, double minimum, double maximum, double range)
{
    if (maximum == minimum)
        return 0;
    return range * (value - minimum) / (maximum - minimum);
}

double PositionToValue(double position, double minimum, double maximum, double range)
{
    if (range == 0)
        return minimum;
    return (maximum - minimum) * position / range + minimum;
}

double PinValue(double value, double minimum, double maximum, bool pin)
{
    double lo = std::min(minimum, maximum), hi = std::max(minimum, maximum);
    if (pin) {
        if (std::isnan(value))
            return lo;
        return std::clamp(value, lo, hi);
    }
    if (lo == hi)
        return minimum;
    if (value >= lo && value <= hi)
        return value;
    // fmod of an infinite or undefined value has no answer to wrap to.
    if (!std::isfinite(value))
        return lo;
    double span = hi - lo;
    // fmod keeps the sign of its dividend: with limits 0 and 100, -30 gives -30 here and 70 once
    // the span is added.
    double r = std::fmod(value - lo, span);
    if (r < 0)
        r += span;
    return lo + r;
}

double PinPosition(double position, double range)
{
    if (!std::isfinite(position))
        return 0;
    double a = Circle(position);
    // With a range of 270 the dead arc is 90 long: 300 is 30 past the end and snaps to 270, while
    // 330 is 60 past and snaps to 0.
    if (a > range)
        return a - range > (360 - range) * 0.5 ? 0 : range;
    return a;
}

CPointL Centre(const CRectL& bounds)
{
    return CPointL(bounds.left + (bounds.right - bounds.left) / 2, bounds.top + (bounds.bottom - bounds.top) / 2);
}

CPointL IndicatorPoint(const CRectL& bounds, double offset, double position, bool clockwise)
{
    CPointL c = Centre(bounds);
    double theta = NormalizeOffset(offset) + position;
    if (clockwise)
        theta = -theta;
    double radius = ((bounds.right - bounds.left) / 2 - 1) * 0.6;
    double radians = DegreesToRadians(std::isfinite(theta) ? std::fmod(theta, 360.0) : 0);
    return CPointL(c.h + ToInt(RoundF(std::cos(radians) * radius)), c.v + ToInt(RoundF(-std::sin(radians) * radius)));
}

double MouseToPosition(const CRectL& bounds, double offset, double range, bool clockwise, CPointL mouse)
{
    CPointL c = Centre(bounds);
    // v grows downwards, so dy is centre minus mouse to make up positive; doubles keep the
    // subtraction from overflowing.
    double dy = static_cast<double>(c.v) - mouse.v, dx = static_cast<double>(mouse.h) - c.h;
    double a = dx == 0 && dy == 0 ? 0 : Circle(RadiansToDegrees(std::atan2(dy, dx)));
    if (clockwise)
        a = 360 - a;
    return PinPosition(a - Circle(NormalizeOffset(offset)), range);
}

} // namespace Kalvex::AngleSliderGeometry
