#include "framework/controls/drawn/CAngleSlider.h"

#include "framework/controls/native/CValMsg.h"

namespace Kalvex {

namespace {

constexpr unsigned int kStateBits = 15;

} // namespace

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

void CAngleSlider::GetPositionRange(double& first, double& last) const
{
    first = 0;
    last = AngleSliderGeometry::NormalizeRange(range_);
}

bool CAngleSlider::InTrack(const CPointL& point) const
{
    const CRectL b = GetBounds();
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

void CAngleSlider::CheckValues()
{
    value_ = PinValue(value_);
}

void CAngleSlider::SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum)
{
    CNumber oldValue = value_, oldMinimum = minimum_, oldMaximum = maximum_;
    value_ = value;
    minimum_ = minimum;
    maximum_ = maximum;
    CheckValues();
    if (value_ == oldValue && minimum_ == oldMinimum && maximum_ == oldMaximum)
        return;
    position_ = ValueToPosition(value_);
    if (IsVisible())
        InvalidateContent();
}

void CAngleSlider::SetState(CFlags<unsigned int> state, CNumber value, double position, bool now)
{
    value = PinValue(value);
    position = PinPosition(position);
    if ((state.Value() & kStateBits) != (state_.Value() & kStateBits)) {
        state_ = CFlags<unsigned int>((state_.Value() & ~kStateBits) | (state.Value() & kStateBits));
        value_ = value;
        position_ = position;
        RedrawContent(now);
        return;
    }
    double oldPosition, newPosition;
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
    CNumber next = PinValue(old + step);
    if (next == old)
        return;
    SetValue(next);
    if (IsVisible())
        UpdateContent();
    SendValue(CValMsg<CNumber>(this, ID(), 3, GetValue(), old, old));
}

void CAngleSlider::Decrement(CNumber step)
{
    Increment(-step);
}

CPointL CAngleSlider::IndicatorPoint() const
{
    return AngleSliderGeometry::IndicatorPoint(GetBounds(), offset_, CurrentPosition(), Clockwise());
}

void CAngleSlider::SetRollover(bool on)
{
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
