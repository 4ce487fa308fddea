/*
 * Maps a value range onto whole scroll positions and back, and does the arithmetic of knob drags
 * and arrow presses. ScrollMax sets how many positions a range gets, and the other position
 * conversions scale by it, so a value turned into a position and back lands on the nearest step
 * and not always on itself. The free functions keep no state. KnobDrag and ArrowRepeat each hold
 * the state of one gesture, and ArrowRepeat takes the time from its caller.
 */
#include "framework/controls/native/ScrollBarScale.h"

#include <algorithm>
#include <cmath>

#include "framework/foundation/KalvexMath.h"

namespace Kalvex::ScrollBarScale {

namespace {

constexpr int kLargest = 32767;

double Pinned(double value, double minimum, double maximum)
{
    // Written as a negated test so that a NaN also ends at the minimum.
    if (!(value >= minimum))
        return minimum;
    return value > maximum ? maximum : value;
}

} // namespace

int ScrollMax(double minimum, double maximum)
{
    double range = std::fabs(maximum - minimum);
    if (!(range > 0))
        return 0;
    // Capping before the cast keeps a huge or infinite range from overflowing the int.
    if (range >= kLargest)
        return kLargest;
    // A range of 2.5 gets 3 positions and one of 0.4 still gets 1, so a range that is not empty
    // can always scroll.
    return static_cast<int>(std::ceil(range));
}

int ValueToScroll(double value, double minimum, double maximum)
{
    double range = maximum - minimum;
    int scrollMax = ScrollMax(minimum, maximum);
    if (range == 0 || scrollMax == 0)
        return 0;
    // Value 1 in 0 to 2.5 gives 3 x 1 / 2.5 = 1.2, so position 1; ScrollToValue turns that into
    // about 0.83.
    double position = RoundF(scrollMax * (value - minimum) / range);
    // Catches NaN as well as values before the minimum. The upper limit is also tested as a
    // double, before the cast.
    if (!(position > 0))
        return 0;
    return position >= scrollMax ? scrollMax : static_cast<int>(position);
}

double ScrollToValue(double position, double minimum, double maximum)
{
    int scrollMax = ScrollMax(minimum, maximum);
    if (scrollMax < 1)
        return minimum;
    return Pinned(minimum + position * (maximum - minimum) / scrollMax, minimum, maximum);
}

int ScrollPage(double page, double minimum, double maximum)
{
    double range = std::fabs(maximum - minimum);
    if (!(range > 0))
        return 0;
    // A page of 10 in 0 to 100000 gives 32767 x 10 / 100000 = 3.28, so 3 positions.
    double pages = RoundF(ScrollMax(minimum, maximum) * page / range);
    if (std::isnan(pages))
        return 0;
    // Converting a double outside the int range is undefined, hence the clamp first.
    return static_cast<int>(std::clamp(pages, -2147483648.0, 2147483647.0));
}

double KnobPosition(double value, double minimum, double maximum)
{
    int scrollMax = ScrollMax(minimum, maximum);
    return scrollMax == 0 ? 0 : static_cast<double>(ValueToScroll(value, minimum, maximum)) / scrollMax;
}

double KnobProportion(double page, double minimum, double maximum)
{
    // A page of 25 over 0 to 100 gives 25 / 125, a knob a fifth of the slot long.
    double sum = page + (maximum - minimum);
    return sum > 0 ? page / sum : 1;
}

double KnobValue(double fraction, double minimum, double maximum)
{
    // std::clamp would let a NaN through, so it is replaced first.
    double clamped = std::clamp(std::isnan(fraction) ? 0.0 : fraction, 0.0, 1.0);
    return ScrollToValue(TruncF(RoundF(clamped * ScrollMax(minimum, maximum))), minimum, maximum);
}

KnobCapsule KnobShape(const CRectD& knob, bool vertical)
{
    const int l = static_cast<int>(TruncF(knob.left)), t = static_cast<int>(TruncF(knob.top));
    const int r = static_cast<int>(TruncF(knob.right)), b = static_cast<int>(TruncF(knob.bottom));
    if (vertical) {
        // The control points lie on the end edge, so each curve reaches only three quarters of h
        // past the straight part. A knob 16 wide gives h = 9, and its round end stops 2.25 short
        // of the edge.
        const int h = static_cast<int>(0.75 * ((r - 2) - (l + 2)));
        return {{r - 2, t + h}, {r - 2, b - h}, {r - 2, b}, {l + 2, b},
                {l + 2, b - h}, {l + 2, t + h}, {l + 2, t}, {r - 2, t}};
    }
    const int h = static_cast<int>(0.75 * ((b - 2) - (t + 2)));
    return {{l + h, t + 2}, {r - h, t + 2}, {r, t + 2}, {r, b - 2},
            {r - h, b - 2}, {l + h, b - 2}, {l, b - 2}, {l, t + 2}};
}

KnobDrag::KnobDrag(double trackLength, double knobLength, double startFraction)
    : free_(trackLength - knobLength), running_(startFraction)
{}

double KnobDrag::Move(double delta)
{
    // The test also avoids dividing by zero. With 100 free and a start of 0.9, a move of 20 makes
    // running_ 1.1 and answers 1; moving back 5 leaves 1.05, still 1.
    if (free_ > 0)
        running_ += delta / free_;
    return Fraction();
}

double KnobDrag::Fraction() const
{
    return std::clamp(running_, 0.0, 1.0);
}

ArrowRepeat::ArrowRepeat(double buttonInc, double value, double minimum, double maximum)
    : value_(value), previous_(value), minimum_(minimum), maximum_(maximum)
{
    double step = TruncF(RoundF(buttonInc));
    step_ = std::isnan(step) ? 0 : static_cast<int>(std::clamp(step, -2147483647.0, 2147483647.0));
    // The cap limits a step to 50 or a 300th of the range, whichever is larger, but always allows
    // doubling. A step of 5 over 0 to 30000 may grow 20 times, to 100.
    cap_ = step_ == 0 ? 1 : std::max(2.0, std::max(50.0, (maximum - minimum) / 300) / step_);
}

bool ArrowRepeat::Pass(int part, double now)
{
    // Coming onto a different part never waits, so returning to an arrow steps at once, with the
    // interval already reached.
    bool repeat = part == previousPart_;
    if (repeat && stepped_ && now - lastStep_ < interval_)
        return false;
    double before = value_;
    double next = value_;
    if (part == kLineDown || part == kLineUp) {
        double amount = step_ * multiplier_;
        next += part == kLineDown ? amount : -amount;
        highlighted_ = part;
    } else {
        highlighted_ = 0;
    }
    // Noted even when the value stays put, so passes at a limit keep the same pace.
    lastStep_ = now;
    stepped_ = true;
    previousPart_ = part;
    next = Pinned(next, minimum_, maximum_);
    if (next == before)
        return false;
    previous_ = before;
    value_ = next;
    // The first step of a press on an arrow comes at once and leaves the 0.375 s wait
    // for the second; only repeats shorten it.
    if (repeat) {
        // 0.375 s becomes 0.25, then 0.167 and so on; the eighth repeat falls below 1/60 s, and
        // from there on the multiplier grows.
        interval_ /= 1.5;
        if (interval_ < 1.0 / 60) {
            multiplier_ = std::min(multiplier_ * 1.25, cap_);
            interval_ = 1.0 / 60;
        }
    }
    return true;
}

} // namespace Kalvex::ScrollBarScale
