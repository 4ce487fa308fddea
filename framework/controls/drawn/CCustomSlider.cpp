/*
 * Maps a slider's value to a pixel position and back, and turns clicks, keys and tracker calls
 * into value changes, redraws and messages. A subclass supplies the position range, the regions
 * and the painting; the mappings, hit tests and Draw are built on those. State bits, value and
 * position change together in SetState, which redraws everything or just the indicator's old and
 * new places. While kState_Tracking is set the stored position_ rules, otherwise the position is
 * worked out from the value. Key steps and the double-click default store the value first and send
 * the message last.
 */
#include "framework/controls/drawn/CCustomSlider.h"

#include <cmath>

#include "framework/controls/drawn/CSliderTracker.h"
#include "framework/controls/drawn/CViewTracker.h"
#include "framework/controls/native/CValMsg.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"

namespace Kalvex {

namespace {

// Covers the four kState_ flags, 1 + 2 + 4 + 8; SetState leaves higher bits of state_ alone.
constexpr unsigned int kStateBits = 15;

// Converting a NaN or an out-of-range double to int is undefined in C++, so NaN becomes 0 and the
// rest is clamped first: 3e9 gives 2147483647.
int OffsetOf(double x)
{
    if (std::isnan(x))
        return 0;
    return static_cast<int>(std::fmax(-2147483648.0, std::fmin(2147483647.0, x)));
}

CPaneBuilder<CCustomSlider> gCustomSliderBuilder("CCustomSlider");

} // namespace

CPaneBuilder<CCustomSlider>* CCustomSlider::GetBuilder()
{
    return &gCustomSliderBuilder;
}

CCustomSlider::CCustomSlider(CView& parent, CExpressView& layout)
    : CPane(parent, layout, LumoFrame(layout, &parent), LumoViewOptions(layout, 0u), LumoViewBinding(layout, 0u),
            LumoViewID(layout, CObjID())),
      CSliderControl(LumoSliderValue(layout, 0), LumoSliderMin(layout, 0), LumoSliderMax(layout, 0)),
      size_(static_cast<EControlSize>(LumoControlSize(layout, 0))),
      orientation_(static_cast<EControlOrient>(LumoControlOrient(layout, 0)))
{
    SetMultiOnMouseUp(true);
    CNumber defaultValue;
    // Without the entry hasDefault_ stays false, and MultiClick then leaves double clicks
    // unhandled.
    if (layout.Find_CNumber("slider_default", defaultValue))
        SetDoubleClickDefault(defaultValue);
}

void CCustomSlider::Click(const CMouseClick& c)
{
    if (!IsActive() || !IsAble())
        return;
    CSliderTracker tracker(*this);
    if (!InIndicator(c.GetPosition()))
        CView::VoidMultiClick();
    tracker.Track(c);
}

bool CCustomSlider::TrackBegin(CViewTracker& tracker)
{
    // viewDrag_ is a member, unlike the local tracker in Click, because the drag spans separate
    // calls from begin through change and idle to end.
    return viewDrag_.Begin(tracker);
}

bool CCustomSlider::TrackChange(CViewTracker& tracker, bool, bool modifiersChanged)
{
    return viewDrag_.Change(tracker, modifiersChanged);
}

bool CCustomSlider::TrackIdle(CViewTracker& tracker, const CSystemTime&)
{
    return viewDrag_.Idle(tracker);
}

void CCustomSlider::TrackEnd(CViewTracker& tracker, bool cancelled)
{
    viewDrag_.End(tracker, cancelled);
}

CCustomSlider::CCustomSlider(CView& parent, const CRectL& bounds, CFlags<unsigned int> options,
                             CFlags<unsigned int> binding, CObjID id, EControlSize size, EControlOrient orientation,
                             CNumber value, CNumber minimum, CNumber maximum)
    : CPane(parent, bounds, options, binding, id), CSliderControl(value, minimum, maximum), size_(size),
      orientation_(orientation)
{
    SetMultiOnMouseUp(true);
}

CCustomSlider::~CCustomSlider() = default;

void CCustomSlider::SetMapProc(MapProc proc, void* data)
{
    mapProc_ = proc;
    // The data pointer is dropped along with the proc, so no stale pointer stays behind. The
    // slider does not own the data.
    mapData_ = proc ? data : nullptr;
    // A new mapping can move the indicator although the value is the same, so the stored position
    // is worked out again.
    position_ = ValueToPosition(GetValue());
    if (IsVisible())
        InvalidateContent();
}

void CCustomSlider::SetMultiClickProc(MultiClickProc proc, void* data)
{
    multiClickProc_ = proc;
    multiClickData_ = proc ? data : nullptr;
}

void CCustomSlider::SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum)
{
    CNumber oldValue = value_, oldMinimum = minimum_, oldMaximum = maximum_;
    value_ = value;
    minimum_ = minimum;
    maximum_ = maximum;
    // CheckValues works on the stored fields, so the comparison below has to follow it: input that
    // ends up equal to the old numbers causes no redraw.
    CheckValues();
    if (value_ == oldValue && minimum_ == oldMinimum && maximum_ == oldMaximum)
        return;
    position_ = ValueToPosition(value_);
    if (IsVisible())
        InvalidateContent();
}

void CCustomSlider::SetDoubleClickDefault(CNumber value)
{
    default_ = value;
    hasDefault_ = true;
}

void CCustomSlider::SetShiftDoubleClickDefault(CNumber value)
{
    shiftDefault_ = value;
    hasShiftDefault_ = true;
}

bool CCustomSlider::InIndicator(const CPointD& point)
{
    CRegion indicator;
    GetIndicatorRegion(indicator, CurrentPosition());
    return indicator.Contains(point.ToLPointForRectContainment());
}

bool CCustomSlider::InTrack(const CPointD& point)
{
    CRegion track;
    GetTrackRegion(track);
    return track.Contains(point.ToLPointForRectContainment());
}

bool CCustomSlider::InDrag(const CPointD& point)
{
    return SliderGeometry::InDrag(GetBounds(), IsVertical(), point);
}

int CCustomSlider::CurrentPosition()
{
    // During tracking the position comes from SetState and may differ from where the value alone
    // would put the indicator. At other times position_ is not consulted, so it need not be
    // current.
    return state_.IsSet(kState_Tracking) ? position_ : ValueToPosition(GetValue());
}

int CCustomSlider::PinPosition(int position)
{
    int first, last;
    GetPositionRange(first, last);
    return SliderGeometry::PinPosition(position, first, last);
}

int CCustomSlider::ValueToPosition(CNumber value)
{
    int first, last;
    GetPositionRange(first, last);
    // Equal limits would make the division below a division by zero.
    if (GetMaximum() == GetMinimum())
        return first;
    // With positions 10 to 210 and limits 0 to 100, a value of 25 gives 200 * 25 / 100 = 50, so
    // position 60. The cast to double comes before the multiplication, which keeps fractions until
    // RoundF.
    int offset =
        OffsetOf(RoundF(static_cast<double>(last - first) * (value - GetMinimum()) / (GetMaximum() - GetMinimum())));
    if (!mapProc_)
        return OffsetOf(static_cast<double>(first) + offset);
    CNumber copy = value;
    // Only the offset is taken back; whatever the proc writes to the copy is dropped.
    mapProc_(offset, copy, false, *this, last - first, mapData_);
    // A proc may push the offset out of the range. With positions 10 to 210, an offset of -5 gives
    // 10 and one of 250 gives 210 instead of 260.
    if (offset < 0)
        return first;
    return OffsetOf(std::fmin(static_cast<double>(first) + offset, last));
}

CNumber CCustomSlider::PositionToValue(int position)
{
    int first, last;
    GetPositionRange(first, last);
    CNumber value = SliderGeometry::PositionToValue(position, GetMinimum(), GetMaximum(), first, last);
    // With a single position there is no span to offer the proc, so the plain result stands.
    if (last == first || !mapProc_)
        return value;
    int offset = position - first;
    mapProc_(offset, value, true, *this, last - first, mapData_);
    // The proc may write any number into value, so it is pinned again before callers see it.
    value.Pin(GetMinimum(), GetMaximum());
    return value;
}

void CCustomSlider::GetState(CFlags<unsigned int>& state, CNumber& value, int& position)
{
    state = state_;
    value = GetValue();
    position = CurrentPosition();
}

void CCustomSlider::SetState(CFlags<unsigned int> state, CNumber value, int position, bool now)
{
    value.Pin(GetMinimum(), GetMaximum());
    position = PinPosition(position);
    // A changed flag can alter the look of the whole slider, so everything is redrawn and the
    // comparison of positions is skipped.
    if ((state.Value() & kStateBits) != (state_.Value() & kStateBits)) {
        state_ = CFlags<unsigned int>((state_.Value() & ~kStateBits) | (state.Value() & kStateBits));
        value_ = value;
        position_ = position;
        RedrawContent(now);
        return;
    }
    int oldPosition, newPosition;
    if (state.IsSet(kState_Tracking)) {
        oldPosition = position_;
        newPosition = position;
    } else {
        // Without tracking both positions come from values, as CurrentPosition does it. The old
        // one must be taken before value_ is overwritten.
        oldPosition = ValueToPosition(value_);
        newPosition = ValueToPosition(value);
    }
    value_ = value;
    position_ = position;
    if (oldPosition == newPosition || !IsVisible())
        return;
    CRegion before, after, both;
    GetIndicatorRegion(before, oldPosition);
    GetIndicatorRegion(after, newPosition);
    CRegion::UnionF(before, after, both);
    // Negative insets grow the region, here by 5 on each side, so the redraw reaches a little
    // beyond the two indicator shapes.
    both.Inset(-5, -5);
    RedrawContent(both, now);
}

void CCustomSlider::SendNumber(int reason, CNumber value, CNumber oldValue, CNumber startValue)
{
    SendValue(CValMsg<CNumber>(this, ID(), reason, value, oldValue, startValue));
}

void CCustomSlider::Increment(CNumber step)
{
    CNumber old = GetValue();
    // The sign of the step is ignored, so Increment adds even when given -10; Decrement likewise
    // subtracts.
    CNumber next = old + std::fabs(step);
    // Pinned before the comparison: with a maximum of 100, a step of 10 from 95 gives 100, and a
    // further step changes nothing and sends no message.
    next.Pin(GetMinimum(), GetMaximum());
    if (next == old)
        return;
    SetValue(next);
    if (IsVisible())
        UpdateContent();
    SendNumber(3, GetValue(), old, old);
}

void CCustomSlider::Decrement(CNumber step)
{
    CNumber old = GetValue();
    CNumber next = old - std::fabs(step);
    next.Pin(GetMinimum(), GetMaximum());
    if (next == old)
        return;
    SetValue(next);
    if (IsVisible())
        UpdateContent();
    SendNumber(3, GetValue(), old, old);
}

void CCustomSlider::Draw(const CViewState& s)
{
    CRegion left = s.GetDrawArea();
    int position = CurrentPosition();
    CRegion indicator, part;
    GetIndicatorRegion(indicator, position);
    // Paints from front to back. Each painted piece is taken out of left, so the track is not
    // drawn over the indicator and the background fills only what remains.
    if (CRegion::IntersectF(indicator, left, part), !part.IsEmpty()) {
        DrawIndicator(part, indicator, position);
        CRegion::DifferenceF(left, part, left);
    }
    CRegion track;
    GetTrackRegion(track);
    if (CRegion::IntersectF(track, left, part), !part.IsEmpty()) {
        DrawTrack(part, track);
        CRegion::DifferenceF(left, part, left);
    }
    if (!left.IsEmpty())
        DrawBehind(CViewState(s, left));
}

void CCustomSlider::DrawBehind(const CViewState& s)
{
    if (BufferedDrawing()) {
        ApplyEraser();
        if (CSystemPort* port = s.GetPort())
            port->EraseRegion(s.GetDrawArea());
    } else {
        PaintBehind(s);
    }
}

void CCustomSlider::SetRollover(bool on)
{
    CFlags<unsigned int> state = state_;
    state.Set(kState_Rollover, on);
    // Calling this on each mouse move is cheap: once the flag is set, value and position match
    // what is stored and SetState ends without a redraw.
    SetState(state, GetValue(), position_, true);
}

void CCustomSlider::MouseEnter(const CMouseState&)
{
    SetRollover(true);
}

void CCustomSlider::MouseMove(const CMouseState&)
{
    SetRollover(true);
}

void CCustomSlider::MouseMoveContextual(const CMouseState&)
{
    SetRollover(true);
}

void CCustomSlider::MouseLeave()
{
    SetRollover(false);
}

bool CCustomSlider::MultiClick(const CMouseClick& click, unsigned int count)
{
    CPointD point = click.GetPosition();
    GlobalToLocal(point);
    // Settled before the callback runs, so a callback that moves the indicator or clears the
    // default does not change whether this click counts as handled. The callback is called for any
    // count, handled or not.
    bool handled = count == 2 && hasDefault_ && InIndicator(point);
    if (multiClickProc_)
        multiClickProc_(click, count, *this, multiClickData_);
    if (!handled)
        return false;
    // The shift default is an alternative to the plain one, not a substitute: without hasDefault_
    // a shifted double click does not get this far.
    CNumber target = hasShiftDefault_ && click.GetModifiers().Shift() ? shiftDefault_ : default_;
    target.Pin(GetMinimum(), GetMaximum());
    CNumber old = GetValue();
    // The click still counts as handled when the value is already the default, but no message goes
    // out.
    if (target == old)
        return true;
    SetValue(target);
    if (IsVisible())
        UpdateContent();
    SendValue(CValMsg<CNumber>(this, click.GetModifiers(), click.GetTime(), ID(), 5, GetValue(), old, old));
    return true;
}

bool CCustomSlider::HandleKeyboard(const CKeyboardMessage& message)
{
    double step = SliderGeometry::KeyboardStep(GetMinimum(), GetMaximum());
    // Key codes not listed below, and any key while the slider is hidden, inactive or disabled,
    // fall through to CPane.
    if (IsVisible() && IsActive() && IsAble() && message.ID() == kMsg_KeyDown) {
        switch (message.GetKey().GetKeyCode()) {
        case 123:
        case 125:
            Decrement(step);
            return true;
        case 124:
        case 126:
            Increment(step);
            return true;
        default:
            break;
        }
    }
    return CPane::HandleKeyboard(message);
}

} // namespace Kalvex
