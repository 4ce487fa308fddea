/*
 * Computes where a drawn slider's parts lie, how values map to indicator positions, how long
 * sliders are and what colour a fill has. GetMetrics supplies the pixel constants; PositionRange
 * turns them and a Frame into the first and last positions, and ValueToPosition and
 * PositionToValue map between those and the limits. The rectangle functions pass their offsets
 * through Band, so orientation and flip are handled in one place. The functions share no mutable
 * state. The mappings do not pin, so a caller that needs a position inside the track applies
 * PinPosition.
 */
#include "framework/controls/drawn/SliderGeometry.h"

#include <algorithm>
#include <cmath>

#include "framework/foundation/KalvexMath.h"
#include "framework/pixels/ColorOps8.h"

namespace Kalvex::SliderGeometry {

namespace {

// Converting a double outside int's range is undefined in C++, so the value is clamped first: 3e9
// gives 2147483647. NaN needs its own test because std::clamp would let it through.
int ClampToInt(double x)
{
    if (std::isnan(x))
        return 0;
    return static_cast<int>(std::clamp(x, -2147483648.0, 2147483647.0));
}

} // namespace

// from and to are absolute coordinates on the axis, near and far distances from the base edge:
// bottom or right, or top or left when flipped. With top 0, bottom 20, near 4 and far 14, the band
// runs from 6 to 16, or from 4 to 14 when flipped.
CRectL Band(const Frame& f, int from, int to, int near, int far)
{
    const CRectL& b = f.bounds;
    if (f.vertical) {
        if (f.flipped)
            return CRectL(b.left + near, from, b.left + far, to);
        return CRectL(b.right - far, from, b.right - near, to);
    }
    if (f.flipped)
        return CRectL(from, b.top + near, to, b.top + far);
    return CRectL(from, b.bottom - far, to, b.bottom - near);
}

int AxisStart(const Frame& f)
{
    return f.vertical ? f.bounds.top : f.bounds.left;
}
int AxisEnd(const Frame& f)
{
    return f.vertical ? f.bounds.bottom : f.bounds.right;
}

namespace {

int Start(const Frame& f)
{
    return AxisStart(f);
}
int End(const Frame& f)
{
    return AxisEnd(f);
}

// Reversed limits count the same, as only the distance matters: 0 to 100 gives 101. Infinite
// limits of the same sign subtract to NaN and count as one position.
double PositionCount(double minimum, double maximum)
{
    double n = std::fabs(RoundF(maximum) - RoundF(minimum)) + 1;
    return std::isnan(n) ? 1 : n;
}

int LengthFor(ESliderStyle style, EControlSize size, double positions)
{
    return GetMetrics(style, size).length + ClampToInt(positions) - 1;
}

// Blends one channel. A t outside 0..1 can overshoot, so the result is clamped before the cast: a
// 200, b 100, t -1 gives 300, stored as 255.
unsigned char Channel(unsigned a, unsigned b, double t)
{
    double c = RoundF(a * (1 - t) + b * t);
    return static_cast<unsigned char>(std::isnan(c) ? 128 : std::clamp(c, 0.0, 255.0));
}

} // namespace

// With limits 0 to 100 and positions 6 to 106, value 25 gives 6 + 25 = 31, and value 150 gives
// 156, beyond last.
int ValueToPosition(double value, double minimum, double maximum, int first, int last)
{
    if (maximum == minimum)
        return first;
    double offset = RoundF(static_cast<double>(last - first) * (value - minimum) / (maximum - minimum));
    return ClampToInt(static_cast<double>(first) + ClampToInt(offset));
}

double PositionToValue(int position, double minimum, double maximum, int first, int last)
{
    if (last == first)
        return minimum;
    return (maximum - minimum) * (static_cast<double>(position) - first) / (static_cast<double>(last) - first)
        + minimum;
}

int PinPosition(int position, int first, int last)
{
    if (position < first)
        return first;
    if (position > last)
        return last;
    return position;
}

double KeyboardStep(double minimum, double maximum)
{
    double range = maximum - minimum;
    double step = range / 100;
    // A range of 50 would step by 0.5 and is raised to 1; a range of 4 keeps its step of 0.04.
    if (range > 5 && step < 1)
        step = 1;
    return step;
}

bool InDrag(const CRectL& bounds, bool vertical, CPointD point)
{
    double h = TruncF(point.h), v = TruncF(point.v);
    // These are the growths in h and in v, so a vertical slider gets 50 sideways and 100 up and
    // down.
    int along = vertical ? 50 : 100, across = vertical ? 100 : 50;
    return h >= bounds.left - along && h < bounds.right + along && v >= bounds.top - across
        && v < bounds.bottom + across;
}

// The numbers fill Metrics in field order, so reordering its fields changes their meaning. Size
// matters only for Standard, where Small shares the Normal column; an unknown style is treated as
// Standard. In each column length equals positionInset + (positionInset | 1), which LengthFor and
// PositionRange rely on to agree.
Metrics GetMetrics(ESliderStyle style, EControlSize size)
{
    switch (style) {
    case kSlider_Block:
        return {4, 3, 6, 10, 4, 4, 5, 16, 4, 5, 16, 0, 18, 4, 7, 9, 16, 16, 9};
    case kSlider_Solvane:
        return {6, 4, 3, 9, 7, 6, 7, 12, 6, 7, 12, 0, 14, 6, 6, 8, 12, 12, 13};
    default:
        if (size == kControlSize_Large)
            return {8, 4, 4, 9, 8, 7, 8, 13, 6, 7, 15, 1, 18, 8, 5, 8, 16, 16, 17};
        return {6, 2, 2, 7, 6, 5, 6, 9, 4, 5, 11, 1, 14, 4, 3, 6, 12, 12, 13};
    }
}

void PositionRange(const Frame& frame, const Metrics& m, int& first, int& last)
{
    first = Start(frame) + m.positionInset;
    // For Standard at normal size with bounds 0 to 113, first is 6 and last is 113 - 7 = 106: 101
    // positions, just what LengthFor allots 113 pixels to. In short bounds last falls back to
    // first.
    last = std::max(first, End(frame) - (m.positionInset | 1));
}

CRectL TrackRect(const Frame& frame, const Metrics& m)
{
    return Band(frame, Start(frame) + m.trackEnd, End(frame) - m.trackEnd, m.trackNear, m.trackFar);
}

CRectL IndicatorRect(const Frame& frame, const Metrics& m, int position)
{
    // In each column after is one more than before, so the position is the middle pixel: 5 and 6
    // cover 11 pixels.
    return Band(frame, position - m.indicatorBefore, position + m.indicatorAfter, 0, m.indicatorDepth);
}

CRectL IndicatorIconRect(const Frame& frame, const Metrics& m, int position)
{
    return Band(frame, position - m.iconBefore, position + m.iconAfter, m.iconGap, m.iconDepth);
}

CRectL TickRect(const Frame& frame, const Metrics& m, int position)
{
    return Band(frame, position, position + 1, 0, m.tickDepth);
}

CRectL TrackFillRect(const Frame& frame, const Metrics& m)
{
    return Band(frame, Start(frame) + m.fillEnd, End(frame) - m.fillEnd, m.fillNear, m.fillFar);
}

bool IndicatorFillRect(const Frame& frame, ESliderStyle style, int position, CRectL& rect)
{
    if (style != kSlider_Block)
        return false;
    rect = Band(frame, position - 1, position + 2, 4, 14);
    return true;
}

bool InTrack(const Frame& frame, const Metrics& m, CPointD point)
{
    // hitDepth may exceed the slider's thickness (14 against 12 for normal Standard), so the band
    // is cut back to the bounds.
    CRectL band = Band(frame, Start(frame), End(frame), 0, m.hitDepth);
    const CRectL& b = frame.bounds;
    band.left = std::max(band.left, b.left);
    band.top = std::max(band.top, b.top);
    band.right = std::min(band.right, b.right);
    band.bottom = std::min(band.bottom, b.bottom);
    double h = TruncF(point.h), v = TruncF(point.v);
    return h >= band.left && h < band.right && v >= band.top && v < band.bottom;
}

int MinLength(ESliderStyle style, EControlSize size, double minimum, double maximum)
{
    return LengthFor(style, size, std::min(PositionCount(minimum, maximum), 101.0));
}

int DefaultLength(ESliderStyle style, EControlSize size, double minimum, double maximum)
{
    return LengthFor(style, size, std::clamp(PositionCount(minimum, maximum), 51.0, 201.0));
}

int CalcDefaultLength(ESliderStyle style, EControlSize size, double minimum, double maximum, const int* positions)
{
    // Given positions are taken unclamped. The sum below is made in doubles, so a huge count
    // saturates instead of overflowing.
    double count = positions ? *positions : std::clamp(PositionCount(minimum, maximum), 33.0, 303.0);
    int length = GetMetrics(style, size).length;
    if (count <= 0)
        return length;
    return ClampToInt(static_cast<double>(length) + count - 1);
}

double StripT(int i, int n)
{
    return n <= 1 ? 0 : static_cast<double>(i) / (n - 1);
}

void FillColor(ESliderFill fill, CColor color1, CColor color2, double t, unsigned char& r, unsigned char& g,
               unsigned char& b)
{
    switch (fill) {
    case kSliderFill_SolidRGB:
    case kSliderFill_SolidCMY:
    case kSliderFill_SolidHSV:
        // A solid fill is a gradient held at its start, so color2 has no effect.
        t = 0;
        break;
    case kSliderFill_GradientRGB:
    case kSliderFill_GradientCMY:
    case kSliderFill_GradientHSV:
        break;
    default:
        r = g = b = 128;
        return;
    }
    r = Channel(color1.Red(), color2.Red(), t);
    g = Channel(color1.Green(), color2.Green(), t);
    b = Channel(color1.Blue(), color2.Blue(), t);
    // The colours' channels are blended as CMY or HSV components first and converted to RGB only
    // afterwards; converting earlier would give a different gradient.
    if (fill == kSliderFill_SolidCMY || fill == kSliderFill_GradientCMY) {
        r = 255 - r;
        g = 255 - g;
        b = 255 - b;
    } else if (fill == kSliderFill_SolidHSV || fill == kSliderFill_GradientHSV) {
        HSVToRGB_8(r, g, b);
    }
}

CPointL PopupSize(EControlSize size, EControlOrient orientation, int positions)
{
    const Metrics m = GetMetrics(kSlider_Standard, size);
    // The 5 is two end margins of 3 less the one pixel the first position does not add. Normal
    // size with 101 positions gives 119, leaving PopupSliderRect 113.
    int length = ClampToInt(static_cast<double>(m.length) + positions + 5);
    int thickness = m.thickness + 9;
    return IsVertical(orientation) ? CPointL(thickness, length) : CPointL(length, thickness);
}

CRectL PopupSliderRect(const CRectL& w, EControlSize size, EControlOrient orientation)
{
    int t = GetMetrics(kSlider_Standard, size).thickness;
    switch (orientation) {
    case kControlOrient_Vertical:
    case kControlOrient_Left:
        // The thickness has 9 pixels to spare, split 6 and 3: the 6 lies left or above here and in
        // the default case, right or below for Right and Down.
        return CRectL(w.left + 6, w.top + 3, w.left + 6 + t, w.bottom - 3);
    case kControlOrient_Right:
        return CRectL(w.left + 3, w.top + 3, w.left + 3 + t, w.bottom - 3);
    case kControlOrient_Down:
        return CRectL(w.left + 3, w.top + 3, w.right - 3, w.top + 3 + t);
    default:
        return CRectL(w.left + 3, w.top + 6, w.right - 3, w.top + 6 + t);
    }
}

int PopupArrowStep(EControlOrient orientation, int keyCode)
{
    switch (keyCode) {
    case 123:
        return -1;
    case 124:
        return 1;
    case 125:
        return IsVertical(orientation) ? 1 : -1;
    case 126:
        return IsVertical(orientation) ? -1 : 1;
    default:
        return 0;
    }
}

} // namespace Kalvex::SliderGeometry
