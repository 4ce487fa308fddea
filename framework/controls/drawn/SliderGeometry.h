#pragma once
// The drawn sliders' kinds and arithmetic: control sizes and orientations, the
// styled slider's looks, ticks and fills, the linear mapping between values and
// indicator positions, the arrow-key step, the drag area, the styled slider's
// regions per style and size, its lengths, and its fill colours.

#include "framework/drawing/CColor.h"
#include "framework/foundation/CPoint.h"
#include "framework/foundation/CRect.h"

namespace Kalvex {

enum EControlSize : int { kControlSize_Normal = 0, kControlSize_Small = 1, kControlSize_Large = 2 };

enum EControlOrient : int {
    kControlOrient_Default = 0,
    kControlOrient_Horizontal = 1,
    kControlOrient_Vertical = 2,
    kControlOrient_Left = 3,
    kControlOrient_Right = 4,
    kControlOrient_Up = 5,
    kControlOrient_Down = 6,
};

// Vertical, Left and Right are vertical; Right and Down lie against the far edge.
constexpr bool IsVertical(EControlOrient o)
{
    return o == kControlOrient_Vertical || o == kControlOrient_Left || o == kControlOrient_Right;
}
constexpr bool IsHorizontal(EControlOrient o)
{
    return !IsVertical(o);
}
constexpr bool IsFlipped(EControlOrient o)
{
    return o == kControlOrient_Right || o == kControlOrient_Down;
}

enum ESliderOrient : int { kSlider_AutoOrient = 0, kSlider_Horizontal = 1, kSlider_Vertical = 2 };

enum ESliderStyle : int { kSlider_Standard = 0, kSlider_Block = 1, kSlider_Solvane = 2 };

enum ESliderTicks : int { kTicks_None = 0, kTicks_OneLoc = 1 };

enum ESliderFill : int {
    kSliderFill_None = 0,
    kSliderFill_Custom = 1,
    kSliderFill_SolidRGB = 2,
    kSliderFill_SolidCMY = 3,
    kSliderFill_SolidHSV = 4,
    kSliderFill_GradientRGB = 5,
    kSliderFill_GradientCMY = 6,
    kSliderFill_GradientHSV = 7,
};

namespace SliderGeometry {

// first + RoundF((last - first) x (v - minimum) / (maximum - minimum)), not pinned;
// first for an empty range.
int ValueToPosition(double value, double minimum, double maximum, int first, int last);
// The linear value of a position, unrounded and not pinned; the minimum when the
// positions are one.
double PositionToValue(int position, double minimum, double maximum, int first, int last);
int PinPosition(int position, int first, int last);
// One arrow key's step: a hundredth of the range, but at least 1 when the range
// exceeds 5.
double KeyboardStep(double minimum, double maximum);
// The drag area: the bounds grown by 100 along the track and 50 across it, the point
// truncated toward zero.
bool InDrag(const CRectL& bounds, bool vertical, CPointD point);

// The styled slider's constants for a style and size (Standard has a Large column).
struct Metrics {
    int positionInset;
    int trackEnd, trackNear, trackFar;
    int capLength;
    int indicatorBefore, indicatorAfter, indicatorDepth;
    int iconBefore, iconAfter, iconDepth, iconGap;
    int hitDepth;
    int fillEnd, fillNear, fillFar;
    int tickDepth;
    int thickness;
    int length;
};
Metrics GetMetrics(ESliderStyle style, EControlSize size);

// Where a styled slider lies: its bounds, its axis and the edge it stands on.
struct Frame {
    CRectL bounds;
    bool vertical;
    bool flipped;
};

// The ends of the track's axis (left and right, or top and bottom), and a band
// along it from `from` to `to`, `near` to `far` pixels inside the base edge.
int AxisStart(const Frame& frame);
int AxisEnd(const Frame& frame);
CRectL Band(const Frame& frame, int from, int to, int near, int far);

// first = start + p; last = end - (p | 1), never before first.
void PositionRange(const Frame& frame, const Metrics& m, int& first, int& last);
CRectL TrackRect(const Frame& frame, const Metrics& m);
CRectL IndicatorRect(const Frame& frame, const Metrics& m, int position);
CRectL IndicatorIconRect(const Frame& frame, const Metrics& m, int position);
CRectL TickRect(const Frame& frame, const Metrics& m, int position);
// Empty when the bounds leave no room.
CRectL TrackFillRect(const Frame& frame, const Metrics& m);
// Only the Block style has one: answers false for the others.
bool IndicatorFillRect(const Frame& frame, ESliderStyle style, int position, CRectL& rect);
// The whole length of the bounds, within the hit depth of the base edge.
bool InTrack(const Frame& frame, const Metrics& m, CPointD point);

// Lengths along the track: the style's default length plus one pixel per position
// beyond the first, the positions counted as |RoundF(maximum) - RoundF(minimum)| + 1
// in doubles and clamped, so wide limits cannot overflow the count.
int MinLength(ESliderStyle style, EControlSize size, double minimum, double maximum); // at most 101 positions
int DefaultLength(ESliderStyle style, EControlSize size, double minimum, double maximum); // 51 to 201 positions
// The builder's length: the given positions, else the count clamped to 33..303; no
// positions added when the count is not positive.
int CalcDefaultLength(ESliderStyle style, EControlSize size, double minimum, double maximum, const int* positions);

// t along a strip of n pixels: i / (n - 1), 0 for a single pixel.
double StripT(int i, int n);
// The fill colour at t for the fills computed from the two colours; None, Custom and
// unknown fills give grey 128 (a Custom fill's own function is the caller's).
void FillColor(ESliderFill fill, CColor color1, CColor color2, double t, unsigned char& r, unsigned char& g,
               unsigned char& b);

// The slider popup window: a Standard slider of the given number of positions with
// room around it, and where the slider stands in the window's bounds.
CPointL PopupSize(EControlSize size, EControlOrient orientation, int positions);
CRectL PopupSliderRect(const CRectL& window, EControlSize size, EControlOrient orientation);
// Which way an arrow key (virtual codes 123 left, 124 right, 125 down, 126 up) steps
// the popup's slider: +1 increment, -1 decrement, 0 not an arrow. A vertical slider's
// values grow downward, so its keys follow the indicator.
int PopupArrowStep(EControlOrient orientation, int keyCode);

} // namespace SliderGeometry

} // namespace Kalvex
