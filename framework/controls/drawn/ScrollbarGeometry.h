#pragma once
// The drawn scroll bar's styles and geometry: four integer boxes (track, thumb and
// the two arrows) worked out from the frame, the style and the value model, the
// parts a point hits, the value a thumb position stands for, and the auto-repeat
// timing of arrow and page presses.

#include "framework/drawing/CColor.h"
#include "framework/foundation/CPoint.h"
#include "framework/foundation/CRect.h"

namespace Kalvex {

enum EScrollbarStyle : int {
    kScrollbarStyle_Default = 0,
    kScrollbarStyle_Outline = 1,
    kScrollbarStyle_Spanwell = 2,
    kScrollbarStyle_SpanwellMini = 3,
};

enum EScrollbarPart : int {
    kScrollbarPart_None = 0,
    kScrollbarPart_Track = 1,
    kScrollbarPart_Thumb = 2,
    kScrollbarPart_DecArrow = 3,
    kScrollbarPart_IncArrow = 4,
    kScrollbarPart_PageDec = 5,
    kScrollbarPart_PageInc = 6,
};

namespace ScrollbarGeometry {

// The style table. The default style's thickness and overlap are the native bar's,
// given by the caller; an unknown style measures as the Outline one.
int Thickness(EScrollbarStyle style, int nativeThickness);
int Overlap(EScrollbarStyle style, int nativeOverlap);
int ArrowLength(EScrollbarStyle style);
int MinThumbLength(EScrollbarStyle style);
constexpr int kDefaultLength = 64;

struct Boxes {
    CRectL track, thumb, decArrow, incArrow;
};

bool IsEmpty(const CRectL& r);
// An empty range gives the whole frame as track, no thumb and no arrows. A track
// shorter than the minimum thumb still gets a thumb of that length.
Boxes Calc(const CRectL& frame, bool vertical, EScrollbarStyle style, double value, double minimum, double maximum,
           double page);
// The thumb's offset from the start of the track; 0 without a thumb.
int ValueToPosition(const Boxes& boxes, bool vertical);
// The value whose thumb starts this far into the track (clamped to the thumb's
// travel), rounded half away from zero when whole values are asked; the minimum
// when the thumb cannot travel.
double PositionToValue(const CRectL& frame, bool vertical, EScrollbarStyle style, double minimum, double maximum,
                       double page, int position, bool wholeValues);
// A part's rectangle; the page areas run to the thumb's edge, or to its centre when
// asked, and are empty without a thumb.
CRectL PartBounds(const Boxes& boxes, bool vertical, EScrollbarPart part, bool toThumbCentre);
// Thumb, arrows, page areas, then the track; rectangles hold their left and top
// edges only.
EScrollbarPart PointToPart(const Boxes& boxes, bool vertical, CPointL point);

// The Spanwell arrows' chevron: two 1-pixel lines from the tip to both ends, sized
// from the arrow box's width.
struct Chevron {
    CPointL tip, end1, end2;
};
Chevron ArrowChevron(const CRectL& arrowBox, bool vertical, bool increment);
// The flat colours of the Default and Outline looks (pressed wins over rollover);
// false for a page area drawn in neither state.
bool PartColor(EScrollbarPart part, bool rollover, bool pressed, CColor& color);

// The step of a press on the part: the button increment on an arrow, the page
// increment on a page area, negative toward the decrement end, and turned round for
// a range that runs downward; 0 for the other parts.
double PartStep(EScrollbarPart part, double buttonInc, double pageInc, double minimum, double maximum);

// Auto-repeat of an arrow or page press: the second step 0.333 s after the click,
// then each twice as soon, down to 0.001 s.
class RepeatTimer {
public:
    explicit RepeatTimer(double clickTime) : last_(clickTime) {}
    // Whether a step is due now; a due step restarts the wait, halved.
    bool Due(double now);
    double Delay() const { return delay_; }

    static constexpr double kInitialDelay = 0.333;
    static constexpr double kMinimumDelay = 0.001;

private:
    double last_;
    double delay_ = kInitialDelay;
};

} // namespace ScrollbarGeometry

} // namespace Kalvex
