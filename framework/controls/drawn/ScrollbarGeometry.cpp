/*
 * Turns a scroll bar's frame, style and values into pixel boxes, and mouse points and thumb
 * positions back into parts and values. Calc is the centre: drawing and hit testing work on its
 * Boxes, and PositionToValue calls it again to learn how far the thumb can travel. Start, End and
 * Span hide the bar's direction, so the same arithmetic serves vertical and horizontal bars. Apart
 * from RepeatTimer, which remembers its last step and current delay, nothing here keeps state.
 */
#include "framework/controls/drawn/ScrollbarGeometry.h"

#include <algorithm>
#include <cmath>

#include "framework/foundation/KalvexMath.h"

namespace Kalvex::ScrollbarGeometry {

namespace {

// Start and end of a rectangle along the bar's axis.
int Start(const CRectL& r, bool vertical)
{
    return vertical ? r.top : r.left;
}
int End(const CRectL& r, bool vertical)
{
    return vertical ? r.bottom : r.right;
}

CRectL Span(const CRectL& across, bool vertical, int start, int end)
{
    return vertical ? CRectL(across.left, start, across.right, end) : CRectL(start, across.top, end, across.bottom);
}

// Right and bottom edges are outside, so a pixel on the border of two adjoining boxes belongs to
// just one of them.
bool Contains(const CRectL& r, CPointL p)
{
    return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

// The clamp comes before the cast because converting an out-of-range double to int is undefined.
int RoundToInt(double x)
{
    double r = RoundF(x);
    if (std::isnan(r))
        return 0;
    return static_cast<int>(std::clamp(r, -2147483648.0, 2147483647.0));
}

} // namespace

int Thickness(EScrollbarStyle style, int nativeThickness)
{
    switch (style) {
    case kScrollbarStyle_Default:
        return nativeThickness;
    case kScrollbarStyle_SpanwellMini:
        return 11;
    default:
        return 15;
    }
}

int Overlap(EScrollbarStyle style, int nativeOverlap)
{
    return style == kScrollbarStyle_Default ? nativeOverlap : 0;
}

int ArrowLength(EScrollbarStyle style)
{
    switch (style) {
    case kScrollbarStyle_Spanwell:
        return 14;
    case kScrollbarStyle_SpanwellMini:
        return 10;
    default:
        return 18;
    }
}

int MinThumbLength(EScrollbarStyle style)
{
    switch (style) {
    case kScrollbarStyle_Spanwell:
        return 15;
    case kScrollbarStyle_SpanwellMini:
        return 8;
    default:
        return 18;
    }
}

// Inverted rectangles count as empty too, which covers a track whose frame is shorter than its two
// arrows.
bool IsEmpty(const CRectL& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// Example: a vertical Outline frame from 0 to 236 has 18-pixel arrows and a track from 18 to 218.
// With value 50 in 0 to 100 and page 25, the thumb is 25/125 of 200, so 40 long. Half of the
// remaining 160 puts it at 98 to 138.
Boxes Calc(const CRectL& frame, bool vertical, EScrollbarStyle style, double value, double minimum, double maximum,
           double page)
{
    Boxes boxes;
    double range = maximum - minimum;
    double extent = std::fabs(range);
    // Written as a negated test so that a not-a-number range also ends here, before the divisions
    // by extent.
    if (!(extent > 0)) {
        boxes.track = frame;
        return boxes;
    }
    double pageExtent = std::fabs(page);
    double proportion = std::min(1.0, pageExtent / (extent + pageExtent));
    // Distance is measured from the minimum in either direction: in a range from 100 down to 0,
    // value 75 is 25 along. The clamp below pins values outside the range to the ends.
    double distance = range > 0 ? value - minimum : minimum - value;
    double fraction = std::clamp(std::isnan(distance) ? 0.0 : distance, 0.0, extent) / extent;

    int a = ArrowLength(style);
    int from = Start(frame, vertical), to = End(frame, vertical);
    boxes.decArrow = Span(frame, vertical, from, from + a);
    boxes.incArrow = Span(frame, vertical, to - a, to);
    boxes.track = Span(frame, vertical, from + a, to - a);

    int n = End(boxes.track, vertical) - Start(boxes.track, vertical);
    int k = RoundToInt(n * (std::isnan(proportion) ? 1.0 : proportion));
    int m = MinThumbLength(style);
    // The minimum wins over the track length, so n - k can be negative on a very short bar.
    // PositionToValue then finds no travel.
    k = k < m ? m : std::min(k, n);
    int s = Start(boxes.track, vertical) + RoundToInt(fraction * (n - k));
    boxes.thumb = Span(frame, vertical, s, s + k);
    return boxes;
}

int ValueToPosition(const Boxes& boxes, bool vertical)
{
    if (IsEmpty(boxes.thumb))
        return 0;
    return Start(boxes.thumb, vertical) - Start(boxes.track, vertical);
}

double PositionToValue(const CRectL& frame, bool vertical, EScrollbarStyle style, double minimum, double maximum,
                       double page, int position, bool wholeValues)
{
    // The thumb's position at the maximum is the full travel, taken from Calc so that both
    // directions share the same rounding.
    Boxes atEnd = Calc(frame, vertical, style, maximum, minimum, maximum, page);
    int largest = ValueToPosition(atEnd, vertical);
    // This also protects the clamp, which needs ordered bounds, and the division below.
    if (IsEmpty(atEnd.thumb) || largest <= 0)
        return minimum;
    int p = std::clamp(position, 0, largest);
    // With travel 160 and a range of 0 to 100, position 80 gives 50. The signed span makes ranges
    // that run downward work as well.
    double value = minimum + (maximum - minimum) * p / largest;
    return wholeValues ? RoundF(value) : value;
}

CRectL PartBounds(const Boxes& boxes, bool vertical, EScrollbarPart part, bool toThumbCentre)
{
    int thumbStart = Start(boxes.thumb, vertical), thumbEnd = End(boxes.thumb, vertical);
    int centre = thumbStart + (thumbEnd - thumbStart) / 2;
    switch (part) {
    case kScrollbarPart_Track:
        return boxes.track;
    case kScrollbarPart_Thumb:
        return boxes.thumb;
    case kScrollbarPart_DecArrow:
        return boxes.decArrow;
    case kScrollbarPart_IncArrow:
        return boxes.incArrow;
    case kScrollbarPart_PageDec:
        if (IsEmpty(boxes.thumb))
            return CRectL();
        // For a track from 18 to 218 and a thumb from 98 to 138, this area ends at 98, or at 118
        // when asked for the centre.
        return Span(boxes.track, vertical, Start(boxes.track, vertical), toThumbCentre ? centre : thumbStart);
    case kScrollbarPart_PageInc:
        if (IsEmpty(boxes.thumb))
            return CRectL();
        return Span(boxes.track, vertical, toThumbCentre ? centre : thumbEnd, End(boxes.track, vertical));
    default:
        return CRectL();
    }
}

EScrollbarPart PointToPart(const Boxes& boxes, bool vertical, CPointL point)
{
    // The order settles overlaps. The thumb goes first because on a short bar it can reach over
    // the arrows, and the track last because it contains the page areas and would hide them.
    const EScrollbarPart order[] = {kScrollbarPart_Thumb,   kScrollbarPart_DecArrow, kScrollbarPart_IncArrow,
                                    kScrollbarPart_PageDec, kScrollbarPart_PageInc,  kScrollbarPart_Track};
    for (EScrollbarPart part : order)
        if (Contains(PartBounds(boxes, vertical, part, false), point))
            return part;
    return kScrollbarPart_None;
}

// The half width h serves both axes, and increment arrows measure from the far edge. In a 14 by 14
// box at the origin, the vertical increment arrow has its tip at (7, 7) and its ends at (4, 4) and
// (10, 4).
Chevron ArrowChevron(const CRectL& box, bool vertical, bool increment)
{
    const int L = box.left, T = box.top, R = box.right, B = box.bottom;
    const int h = (R - L) / 2;
    if (vertical) {
        if (increment)
            return {{L + h, B - h}, {L + h - 3, B - h - 3}, {L + h + 3, B - h - 3}};
        return {{L + h, T + h - 3}, {L + h - 3, T + h}, {L + h + 3, T + h}};
    }
    if (increment)
        return {{R - h, T + h}, {R - h - 3, T + h + 3}, {R - h - 3, T + h - 3}};
    return {{L + h - 3, T + h}, {L + h, T + h + 3}, {L + h, T + h - 3}};
}

// Only the return value tells whether to paint: with no part, a pressed or rollover call still
// writes the colour before returning false.
bool PartColor(EScrollbarPart part, bool rollover, bool pressed, CColor& color)
{
    if (pressed) {
        color = 0xFF00FF;
        return part != kScrollbarPart_None;
    }
    if (rollover) {
        color = 0x00FF00;
        return part != kScrollbarPart_None;
    }
    switch (part) {
    case kScrollbarPart_Track:
        color = 0xFFFF00;
        return true;
    case kScrollbarPart_DecArrow:
    case kScrollbarPart_IncArrow:
        color = 0x0000FF;
        return true;
    case kScrollbarPart_Thumb:
        color = 0xFF0000;
        return true;
    default:
        return false;
    }
}

double PartStep(EScrollbarPart part, double buttonInc, double pageInc, double minimum, double maximum)
{
    double step;
    switch (part) {
    case kScrollbarPart_DecArrow:
    case kScrollbarPart_IncArrow:
        step = buttonInc;
        break;
    case kScrollbarPart_PageDec:
    case kScrollbarPart_PageInc:
        step = pageInc;
        break;
    default:
        return 0;
    }
    // The two sign changes are independent and can cancel out. With a range from 100 down to 0 and
    // increment 5, the increment arrow gives -5 and the decrement arrow 5.
    if (minimum > maximum)
        step = -step;
    if (part == kScrollbarPart_DecArrow || part == kScrollbarPart_PageDec)
        step = -step;
    return step;
}

bool RepeatTimer::Due(double now)
{
    if (now - last_ < delay_)
        return false;
    // The wait restarts from now, not from when the step was due, so late idle calls give one step
    // each and no burst to catch up. The waits run 0.333, 0.1665, 0.08325 and so on down to the
    // floor.
    last_ = now;
    delay_ = std::max(delay_ / 2, kMinimumDelay);
    return true;
}

} // namespace Kalvex::ScrollbarGeometry
