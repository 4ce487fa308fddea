/*
 * Draws the dial and keeps its value, its drag position and its state bits in step. Clicks run
 * through a view tracker into the drag helper, and rollover goes through SetState, which decides
 * whether a redraw is needed. The virtual conversions between value and position add this slider's
 * limits, range and options to the stateless arithmetic in AngleSliderGeometry. Outside tracking
 * the value decides where the indicator points; during tracking the stored position does.
 */
#include "framework/controls/drawn/CAngleSlider.h"

#include "framework/controls/drawn/CViewTracker.h"
#include "framework/controls/native/CValMsg.h"
#include "framework/controls/native/CWidgetSkin.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"

namespace Kalvex {

namespace {

// Covers the four kState_ flags, 1 + 2 + 4 + 8; a new flag needs a wider mask or SetState will
// ignore it.
constexpr unsigned int kStateBits = 15;

CPaneBuilder<CAngleSlider> gAngleSliderBuilder("CAngleSlider");

// GetMinSize and GetDefaultSize repeat this number as a literal, so change them together.
constexpr int kDialSize = 36;

} // namespace

CPaneBuilder<CAngleSlider>* CAngleSlider::GetBuilder()
{
    return &gAngleSliderBuilder;
}

void CPaneBuilder<CAngleSlider>::Measure(CContext& context, CExpressView& ev)
{
    // Open sizes are filled in before the base class measures, so that it works with the dial's
    // own size.
    CLumoMetrics& m = ev.Metrics();
    if (!CLumoMetrics::IsSet(m.width))
        m.width = kDialSize;
    if (!CLumoMetrics::IsSet(m.height))
        m.height = kDialSize;
    CPaneBuilder<CPane>::Measure(context, ev);
}

CView* CPaneBuilder<CAngleSlider>::Build(CView& parent, CExpressView& ev)
{
    return new CAngleSlider(parent, ev);
}

CAngleSlider::CAngleSlider(CView& parent, CExpressView& layout)
    : CPane(parent, layout),
      CSliderControl(LumoSliderValue(layout, 0), LumoSliderMin(layout, 0), LumoSliderMax(layout, 0)),
      options_(LumoAngleSliderOptions(layout, 0u)),
      offset_(AngleSliderGeometry::NormalizeOffset(LumoAngleOffset(layout, 0))),
      range_(AngleSliderGeometry::NormalizeRange(LumoAngleRange(layout, 360)))
{
    SetDrawBuffer(true);
    // Runs in the body because pinning reads options_ and the limits, which must be initialised
    // first.
    CheckValues();
}

void CAngleSlider::Draw(const CViewState& s)
{
    // A buffered drawing starts by erasing the draw area with the view's eraser; an unbuffered one
    // has what lies behind the pane painted instead. Either way the dial goes on top.
    if (BufferedDrawing()) {
        ApplyEraser();
        if (CSystemPort* port = s.GetPort())
            port->EraseRegion(s.GetDrawArea());
    } else {
        PaintBehind(s);
    }
    CWidgetSkin skin(this, s.GetDrawArea().GetBounds(), s.GetPort());
    skin.DrawAngleControl(GetBounds(), IndicatorPoint());
}

void CAngleSlider::Click(const CMouseClick& c)
{
    if (!IsActive() || !IsAble())
        return;
    CViewTracker tracker(*this, CFlags<unsigned int>(), nullptr);
    tracker.TrackView(c, nullptr);
}

bool CAngleSlider::TrackBegin(CViewTracker& tracker)
{
    // The drag starts from the click that opened the tracking, not from the current mouse state,
    // and the drag's answer is handed back to the tracker.
    const CMouseClick& c = tracker.GetStartClick();
    return drag_.Begin(c.GetPosition().ToLPointForRectContainment(), c.GetModifiers(), c.GetTime());
}

bool CAngleSlider::TrackChange(CViewTracker& tracker, bool, bool modifiersChanged)
{
    const CMouseState& m = tracker.GetCurrentState();
    return drag_.Change(m.GetPosition().ToLPointForRectContainment(), modifiersChanged, m.GetModifiers(), m.GetTime());
}

void CAngleSlider::TrackEnd(CViewTracker& tracker, bool cancelled)
{
    const CMouseState& m = tracker.GetCurrentState();
    drag_.End(cancelled, m.GetModifiers(), m.GetTime());
}

CAngleSlider::CAngleSlider(CView& parent, const CRectL& frame, CFlags<unsigned int> viewOptions,
                           CFlags<unsigned int> binding, CObjID id, CFlags<unsigned int> options, double angleOffset,
                           double angleRange, CNumber value, CNumber minimum, CNumber maximum)
    : CPane(parent, frame, viewOptions, binding, id), CSliderControl(value, minimum, maximum), options_(options),
      offset_(AngleSliderGeometry::NormalizeOffset(angleOffset)),
      range_(AngleSliderGeometry::NormalizeRange(angleRange))
{
    SetDrawBuffer(true);
    CheckValues();
}

CAngleSlider::~CAngleSlider() = default;

// The position conversions below use only the end of this range, so an arc position counts from 0
// whatever first holds.
void CAngleSlider::GetPositionRange(double& first, double& last) const
{
    first = 0;
    last = AngleSliderGeometry::NormalizeRange(range_);
}

bool CAngleSlider::InTrack(const CPointL& point) const
{
    const CRectL b = GetBounds();
    // Left and top are inside, right and bottom are not: a dial from 0 to 36 takes 0 to 35.
    return point.h >= b.left && point.h < b.right && point.v >= b.top && point.v < b.bottom;
}

double CAngleSlider::CurrentPosition() const
{
    return state_.IsSet(kState_Tracking) ? position_ : ValueToPosition(GetValue());
}

CNumber CAngleSlider::PinValue(CNumber value) const
{
    return AngleSliderGeometry::PinValue(value, GetMinimum(), GetMaximum(), options_.IsSet(kAngleSlider_PinValue));
}

double CAngleSlider::PinPosition(double position) const
{
    double first, last;
    GetPositionRange(first, last);
    return AngleSliderGeometry::PinPosition(position, last);
}

double CAngleSlider::ValueToPosition(CNumber value) const
{
    double first, last;
    GetPositionRange(first, last);
    return AngleSliderGeometry::ValueToPosition(value, GetMinimum(), GetMaximum(), last);
}

CNumber CAngleSlider::PositionToValue(double position) const
{
    double first, last;
    GetPositionRange(first, last);
    return AngleSliderGeometry::PositionToValue(position, GetMinimum(), GetMaximum(), last);
}

void CAngleSlider::GetState(CFlags<unsigned int>& state, CNumber& value, double& position) const
{
    state = state_;
    value = GetValue();
    position = CurrentPosition();
}

// Pins the stored value without redrawing or sending a message; callers do that themselves.
void CAngleSlider::CheckValues()
{
    value_ = PinValue(value_);
}

void CAngleSlider::SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum)
{
    CNumber oldValue = value_, oldMinimum = minimum_, oldMaximum = maximum_;
    // All three are stored before the check, because pinning the new value against the old limits
    // would give a wrong result.
    value_ = value;
    minimum_ = minimum;
    maximum_ = maximum;
    CheckValues();
    // Compared after pinning: with limits 0 and 100 and wrapping on, 450 becomes 50, so nothing is
    // redrawn if the value already was 50.
    if (value_ == oldValue && minimum_ == oldMinimum && maximum_ == oldMaximum)
        return;
    position_ = ValueToPosition(value_);
    if (IsVisible())
        InvalidateContent();
}

// Takes over state, value and position together, each pinned first. A changed state bit redraws
// unconditionally; otherwise only a moved indicator does. No value message is sent from here.
void CAngleSlider::SetState(CFlags<unsigned int> state, CNumber value, double position, bool now)
{
    value = PinValue(value);
    position = PinPosition(position);
    if ((state.Value() & kStateBits) != (state_.Value() & kStateBits)) {
        // Bits outside the mask keep their stored setting, whatever the caller passes.
        state_ = CFlags<unsigned int>((state_.Value() & ~kStateBits) | (state.Value() & kStateBits));
        value_ = value;
        position_ = position;
        RedrawContent(now);
        return;
    }
    double oldPosition, newPosition;
    // Both positions are worked out before the members are overwritten. While tracking, the raw
    // positions are compared, since those are what is drawn; otherwise the positions that follow
    // from the two values are.
    if (state.IsSet(kState_Tracking)) {
        oldPosition = position_;
        newPosition = position;
    } else {
        oldPosition = ValueToPosition(value_);
        newPosition = ValueToPosition(value);
    }
    value_ = value;
    position_ = position;
    if (oldPosition != newPosition)
        RedrawContent(now);
}

void CAngleSlider::Increment(CNumber step)
{
    CNumber old = GetValue();
    // With limits 0 and 100, 95 plus 10 wraps to 5, or stops at 100 when the value is pinned. A
    // step that ends where it began sends no message.
    CNumber next = PinValue(old + step);
    if (next == old)
        return;
    SetValue(next);
    if (IsVisible())
        UpdateContent();
    // Sent last, after the new value is stored and a visible dial has been updated.
    SendValue(CValMsg<CNumber>(this, ID(), 3, GetValue(), old, old));
}

void CAngleSlider::Decrement(CNumber step)
{
    // The negated step wraps the other way: 5 less 10 gives 95 with limits 0 and 100.
    Increment(-step);
}

CPointL CAngleSlider::IndicatorPoint() const
{
    return AngleSliderGeometry::IndicatorPoint(GetBounds(), offset_, CurrentPosition(), Clockwise());
}

void CAngleSlider::SetRollover(bool on)
{
    // Only the rollover bit is changed in a copy. Repeated mouse moves therefore reach SetState
    // with equal bits and an unmoved indicator, and cause no redraw.
    CFlags<unsigned int> state = state_;
    state.Set(kState_Rollover, on);
    SetState(state, GetValue(), position_, true);
}

void CAngleSlider::MouseEnter(const CMouseState&)
{
    SetRollover(true);
}

void CAngleSlider::MouseMove(const CMouseState&)
{
    SetRollover(true);
}

void CAngleSlider::MouseMoveContextual(const CMouseState&)
{
    SetRollover(true);
}

void CAngleSlider::MouseLeave()
{
    SetRollover(false);
}

} // namespace Kalvex
