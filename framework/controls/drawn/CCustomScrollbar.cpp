/*
 * Draws a scroll bar, hit-tests it and keeps its look in step with the model it inherits from
 * CScrollbarControl. The class stores no boxes: GetBoxes feeds the current numbers to CalcBoxes,
 * which asks ScrollbarGeometry afresh, and drawing, hit tests and part redraws start from that
 * result. Mouse moves run through TrackRollover to ChangeParts, which marks what changed, and
 * FinishUpdate then makes one update if asked. A click hands control to a CScrollbarTracker.
 * Construct settles vertical_ at the end of either constructor, and sizes and mappings rely on it
 * from then on.
 */
#include "framework/controls/drawn/CCustomScrollbar.h"

#include <cmath>

#include "framework/controls/drawn/CScrollbarTracker.h"
#include "framework/drawing/CCursor.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"

namespace Kalvex {

namespace {

// What the native bar measures when the platform gives no metrics.
constexpr int kNativeThickness = 15;
constexpr int kNativeOverlap = 0;

// Has static lifetime, and GetBuilder hands out its address, so callers must not delete it.
CPaneBuilder<CCustomScrollbar> gCustomScrollbarBuilder("CCustomScrollbar");

} // namespace

CPaneBuilder<CCustomScrollbar>* CCustomScrollbar::GetBuilder()
{
    return &gCustomScrollbarBuilder;
}

void CPaneBuilder<CCustomScrollbar>::Measure(CContext& context, CExpressView& ev)
{
    // A reference into ev: the sizes filled in below must be there before the base class measures
    // with the same ev.
    CLumoMetrics& m = ev.Metrics();
    if (!CLumoMetrics::IsSet(m.width) || !CLumoMetrics::IsSet(m.height)) {
        const auto style = static_cast<EScrollbarStyle>(LumoScrollbarStyle(ev, kScrollbarStyle_Default));
        const int orientation = LumoSliderOrientation(ev, kSlider_AutoOrient);
        const int thickness = CCustomScrollbar::DefaultThickness(style);
        const int length = CCustomScrollbar::DefaultLength(style);
        // With a thickness of 15 and a length of 64, a vertical bar gets 15 by 64 and a horizontal
        // one 64 by 15. Automatic orientation matches neither test, so both sides get 15.
        const int width = orientation == kSlider_Horizontal ? length : thickness;
        const int height = orientation == kSlider_Vertical ? length : thickness;
        // Each side is tested by itself, so a size given by the layout survives: a vertical bar
        // with width 20 and no height becomes 20 by 64.
        if (!CLumoMetrics::IsSet(m.width))
            m.width = width;
        if (!CLumoMetrics::IsSet(m.height))
            m.height = height;
    }
    CPaneBuilder<CPane>::Measure(context, ev);
}

CView* CPaneBuilder<CCustomScrollbar>::Build(CView& parent, CExpressView& ev)
{
    return new CCustomScrollbar(parent, ev);
}

CCustomScrollbar::CCustomScrollbar(CView& parent, CExpressView& layout)
    : CPane(parent, layout, LumoFrame(layout, &parent), LumoViewOptions(layout, 0u), LumoViewBinding(layout, 0u),
            LumoViewID(layout, CObjID())),
      CScrollbarControl(LumoSliderValue(layout, 0), LumoSliderMin(layout, 0), LumoSliderMax(layout, 0),
                        LumoScrollPage(layout, 0), LumoScrollButtonInc(layout, 1), LumoScrollPageInc(layout, 10)),
      style_(static_cast<EScrollbarStyle>(LumoScrollbarStyle(layout, kScrollbarStyle_Default))), wholeValues_(true)
{
    SetInvalidOnActivate(true);
    SetDrawBuffer(true);
    CheckValues();
    // The frame is needed again because automatic orientation is decided from its shape.
    Construct(LumoFrame(layout, &parent),
              static_cast<ESliderOrient>(LumoSliderOrientation(layout, kSlider_AutoOrient)));
}

void CCustomScrollbar::SetCursor(const CMouseState&)
{
    ArrowCursor().Set();
}

void CCustomScrollbar::SetContextualCursor(const CMouseState&)
{
    ArrowCursor().Set();
}

void CCustomScrollbar::Click(const CMouseClick& c)
{
    if (!HasValidRange() || !IsActive() || !IsAble())
        return;
    // The tracker is a local object that dies when Click returns, so nothing may hold on to it
    // afterwards.
    CScrollbarTracker tracker(*this);
    tracker.Track(c);
}

CCustomScrollbar::CCustomScrollbar(CView& super, const CRectL& frame, CFlags<unsigned int> viewOptions,
                                   CFlags<unsigned int> bindings, CObjID id, EScrollbarStyle style,
                                   ESliderOrient orientation, CNumber value, CNumber minimum, CNumber maximum,
                                   CNumber page, bool wholeValues)
    : CPane(super, frame, viewOptions, bindings, id), CScrollbarControl(value, minimum, maximum, page, 1, 10),
      style_(style), wholeValues_(wholeValues)
{
    SetInvalidOnActivate(true);
    SetDrawBuffer(true);
    CheckValues();
    Construct(frame, orientation);
}

CCustomScrollbar::~CCustomScrollbar() = default;

void CCustomScrollbar::Construct(const CRectL& frame, ESliderOrient orientation)
{
    // An explicit orientation wins over the shape of the frame. Otherwise a 15 by 200 frame gives
    // a vertical bar, while a square one, 20 by 20, gives a horizontal bar because the comparison
    // is strict.
    if (orientation == kSlider_Vertical)
        vertical_ = true;
    else if (orientation == kSlider_Horizontal)
        vertical_ = false;
    else
        vertical_ = frame.bottom - frame.top > frame.right - frame.left;
}

int CCustomScrollbar::DefaultThickness(EScrollbarStyle style)
{
    return ScrollbarGeometry::Thickness(style, kNativeThickness);
}

int CCustomScrollbar::DefaultLength(EScrollbarStyle)
{
    return ScrollbarGeometry::kDefaultLength;
}

int CCustomScrollbar::DefaultOverlap(EScrollbarStyle style)
{
    return ScrollbarGeometry::Overlap(style, kNativeOverlap);
}

// Follows vertical_ and not the present bounds, so resizing the pane later does not swap the two
// sides.
CPointL CCustomScrollbar::GetMinSize() const
{
    int thickness = DefaultThickness(style_), length = DefaultLength(style_);
    return vertical_ ? CPointL(thickness, length) : CPointL(length, thickness);
}

bool CCustomScrollbar::HasValidRange() const
{
    // False when both limits are equal, as with 0 and 0; Click then does nothing and TrackRollover
    // clears the rollover part. The absolute value makes this a test of distance, not of order.
    return std::fabs(GetMaximum() - GetMinimum()) > 0;
}

void CCustomScrollbar::SetParameters(CNumber value, CNumber minimum, CNumber maximum, CNumber page)
{
    // StoreParameters has to stay on the left of the &&, so that a hidden bar still takes the new
    // numbers and skips only the redraw.
    if (StoreParameters(value, minimum, maximum, page) && IsVisible())
        InvalidateContent();
}

// The numbers are arguments so that a caller can ask about a value the bar does not hold. Each
// output pointer may be null when that box is not wanted.
void CCustomScrollbar::CalcBoxes(CNumber value, CNumber minimum, CNumber maximum, CNumber page, CRectL* track,
                                 CRectL* thumb, CRectL* decArrow, CRectL* incArrow) const
{
    ScrollbarGeometry::Boxes boxes =
        ScrollbarGeometry::Calc(GetBounds(), vertical_, style_, value, minimum, maximum, page);
    if (track)
        *track = boxes.track;
    if (thumb)
        *thumb = boxes.thumb;
    if (decArrow)
        *decArrow = boxes.decArrow;
    if (incArrow)
        *incArrow = boxes.incArrow;
}

void CCustomScrollbar::GetBoxes(CRectL* track, CRectL* thumb, CRectL* decArrow, CRectL* incArrow) const
{
    CalcBoxes(GetValue(), GetMinimum(), GetMaximum(), GetPage(), track, thumb, decArrow, incArrow);
}

int CCustomScrollbar::ValueToPosition(CNumber value) const
{
    ScrollbarGeometry::Boxes boxes;
    // Only the value is replaced; limits and page come from the model, and nothing is stored or
    // redrawn.
    CalcBoxes(value, GetMinimum(), GetMaximum(), GetPage(), &boxes.track, &boxes.thumb, &boxes.decArrow,
              &boxes.incArrow);
    return ScrollbarGeometry::ValueToPosition(boxes, vertical_);
}

CNumber CCustomScrollbar::PositionToValue(int position) const
{
    // Works from the bounds directly and not through CalcBoxes. A subclass that overrides
    // CalcBoxes must therefore override this too if positions and boxes are to agree.
    return ScrollbarGeometry::PositionToValue(GetBounds(), vertical_, style_, GetMinimum(), GetMaximum(), GetPage(),
                                              position, wholeValues_);
}

void CCustomScrollbar::GetPartBounds(EScrollbarPart part, CRectL& rect, bool toThumbCentre) const
{
    ScrollbarGeometry::Boxes boxes;
    GetBoxes(&boxes.track, &boxes.thumb, &boxes.decArrow, &boxes.incArrow);
    rect = ScrollbarGeometry::PartBounds(boxes, vertical_, part, toThumbCentre);
}

CRectL CCustomScrollbar::PartBounds(EScrollbarPart part, bool toThumbCentre) const
{
    CRectL rect;
    // Goes through the virtual GetPartBounds, so an override there also decides what RedrawPart
    // marks.
    GetPartBounds(part, rect, toThumbCentre);
    return rect;
}

EScrollbarPart CCustomScrollbar::PointToPart(const CPointL& point) const
{
    ScrollbarGeometry::Boxes boxes;
    GetBoxes(&boxes.track, &boxes.thumb, &boxes.decArrow, &boxes.incArrow);
    return ScrollbarGeometry::PointToPart(boxes, vertical_, point);
}

void CCustomScrollbar::RedrawPart(EScrollbarPart part, bool update)
{
    if (part == kScrollbarPart_None)
        return;
    // Passes true for the thumb centre, as the flat look in Draw does, so the area marked for a
    // page part is the area painted for it.
    CRectL rect = PartBounds(part, true);
    if (ScrollbarGeometry::IsEmpty(rect))
        return;
    RedrawContent(CRegion(rect.left, rect.top, rect.right, rect.bottom), update);
}

bool CCustomScrollbar::ChangeParts(EScrollbarPart rollover, EScrollbarPart pressed)
{
    bool changed = false;
    if (rollover != rollover_) {
        // The old part is marked while rollover_ still names it, the new one after the change;
        // moving from the thumb to an arrow marks two rectangles. kScrollbarPart_None is ignored
        // by RedrawPart, so entering and leaving need no special case.
        RedrawPart(rollover_, false);
        rollover_ = rollover;
        RedrawPart(rollover_, false);
        changed = true;
    }
    if (pressed != pressed_) {
        RedrawPart(pressed_, false);
        pressed_ = pressed;
        RedrawPart(pressed_, false);
        changed = true;
    }
    return changed;
}

void CCustomScrollbar::FinishUpdate(bool changed, bool update)
{
    // The parts were marked with update false, so this is the single point where a state change
    // asks for an update, however many parts it touched.
    if (changed && update && IsVisible())
        UpdateContent();
}

void CCustomScrollbar::SetRolloverPart(EScrollbarPart part, bool update)
{
    FinishUpdate(ChangeParts(part, pressed_), update);
}

void CCustomScrollbar::SetPressedPart(EScrollbarPart part, bool update)
{
    FinishUpdate(ChangeParts(rollover_, part), update);
}

void CCustomScrollbar::SetPartState(EScrollbarPart rollover, EScrollbarPart pressed, bool update)
{
    FinishUpdate(ChangeParts(rollover, pressed), update);
}

void CCustomScrollbar::SetScrollbarState(CNumber value, EScrollbarPart rollover, EScrollbarPart pressed, bool update)
{
    // Pinning comes before the comparison: with limits 0 and 100 and the bar at 100, a value of
    // 120 becomes 100 and counts as no change.
    value.Pin(GetMinimum(), GetMaximum());
    bool changed = ChangeParts(rollover, pressed);
    if (value != GetValue()) {
        value_ = value;
        // The whole track is marked because a new value moves the thumb and with it the border
        // between the page areas.
        RedrawPart(kScrollbarPart_Track, false);
        changed = true;
    }
    FinishUpdate(changed, update);
}

void CCustomScrollbar::Draw(const CViewState& s)
{
    CSystemPort* port = s.GetPort();
    if (!port)
        return;
    ScrollbarGeometry::Boxes boxes;
    GetBoxes(&boxes.track, &boxes.thumb, &boxes.decArrow, &boxes.incArrow);
    const bool thumb = !ScrollbarGeometry::IsEmpty(boxes.thumb);
    CDrawTools& tools = *CDrawTools::Get();
    if (style_ == kScrollbarStyle_Spanwell || style_ == kScrollbarStyle_SpanwellMini) {
        // These two styles ignore rollover_ and pressed_: background first, then an arrow of two
        // lines from the tip for each box that is not empty, then the thumb.
        port->FillRegion(s.GetDrawArea(), CBrush(tools.Color_ScrollBarBackground(), kDrawCopy));
        const CPen arrowPen(tools.Color_ScrollBarArrow(), 1, 1, kDrawCopy);
        for (bool increment : {false, true}) {
            const CRectL& box = increment ? boxes.incArrow : boxes.decArrow;
            if (ScrollbarGeometry::IsEmpty(box))
                continue;
            ScrollbarGeometry::Chevron c = ScrollbarGeometry::ArrowChevron(box, vertical_, increment);
            port->DrawLine(c.tip, c.end1, arrowPen);
            port->DrawLine(c.tip, c.end2, arrowPen);
        }
        if (thumb)
            port->FillRect(boxes.thumb, CBrush(tools.Color_ScrollBarKnob(), kDrawCopy));
        return;
    }
    // The flat look, each part in the colour of its state; the page areas meet at the
    // thumb's centre.
    const EScrollbarPart order[] = {kScrollbarPart_Track,    kScrollbarPart_PageDec,  kScrollbarPart_PageInc,
                                    kScrollbarPart_DecArrow, kScrollbarPart_IncArrow, kScrollbarPart_Thumb};
    // Painted in array order, so the thumb must come last: the page areas run up to its centre and
    // would otherwise cover it.
    for (EScrollbarPart part : order) {
        CRectL rect = ScrollbarGeometry::PartBounds(boxes, vertical_, part, true);
        CColor color;
        // PartColor both fills in the colour and answers whether the part is painted at all, so
        // color is used only after it returns true.
        if (ScrollbarGeometry::IsEmpty(rect)
            || !ScrollbarGeometry::PartColor(part, rollover_ == part, pressed_ == part, color))
            continue;
        port->FillRect(rect, CBrush(color, kDrawCopy));
    }
}

void CCustomScrollbar::TrackRollover(const CMouseState& m)
{
    CPointD p = m.GetPosition();
    // The mouse position is converted to the pane's own coordinates first, since PointToPart
    // compares it with boxes made from GetBounds.
    GlobalToLocal(p);
    SetRolloverPart(HasValidRange() ? PointToPart(p.ToLPointForRectContainment()) : kScrollbarPart_None, true);
}

void CCustomScrollbar::MouseEnter(const CMouseState& m)
{
    TrackRollover(m);
}

void CCustomScrollbar::MouseMove(const CMouseState& m)
{
    TrackRollover(m);
}

void CCustomScrollbar::MouseMoveContextual(const CMouseState& m)
{
    TrackRollover(m);
}

void CCustomScrollbar::MouseLeave()
{
    // Clears only the rollover part; a pressed part stays as it is when the mouse leaves.
    SetRolloverPart(kScrollbarPart_None, true);
}

} // namespace Kalvex
