#pragma once
// A small round dial whose indicator points in a direction: the value range spread
// over an arc from the angle offset, the angle range long, counter-clockwise unless
// asked otherwise; values outside the limits wrap round or are pinned.

#include "framework/controls/drawn/AngleSliderGeometry.h"
#include "framework/controls/drawn/CSliderControl.h"
#include "framework/controls/drawn/SliderDrag.h"
#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CPane.h"

namespace Kalvex {

class CAngleSlider;

// An unset width or height is 36.
template <>
class CPaneBuilder<CAngleSlider> : public CPaneBuilder<CPane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CPane>(className) {}
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CAngleSlider : public CPane, public CSliderControl {
public:
    enum : unsigned int { kState_InTrack = 1, kState_Pressed = 2, kState_Rollover = 4, kState_Tracking = 8 };

    CAngleSlider(CView& parent, const CRectL& frame, CFlags<unsigned int> viewOptions, CFlags<unsigned int> binding,
                 CObjID id, CFlags<unsigned int> options, double angleOffset, double angleRange, CNumber value,
                 CNumber minimum, CNumber maximum);
    // From a layout: the three numbers, "angle_slider_options" and its booleans,
    // "angle_offset" and "angle_range" (360).
    CAngleSlider(CView& parent, CExpressView& layout);
    ~CAngleSlider() override;
    static CPaneBuilder<CAngleSlider>* GetBuilder();

    CPointL GetMinSize() const override { return CPointL(36, 36); }
    CPointL GetDefaultSize() const override { return CPointL(36, 36); }
    void MouseEnter(const CMouseState& m) override;
    void MouseMove(const CMouseState& m) override;
    void MouseMoveContextual(const CMouseState& m) override;
    void MouseLeave() override;
    void Draw(const CViewState& s) override;
    // Only active and able; the view tracker hands the drag to the hooks below.
    void Click(const CMouseClick& c) override;
    void ClickContextual(const CMouseClick& c) override { Click(c); }
    bool TrackBegin(CViewTracker& tracker) override;
    bool TrackChange(CViewTracker& tracker, bool moved, bool modifiersChanged) override;
    void TrackEnd(CViewTracker& tracker, bool cancelled) override;

    CObjID ID() const override { return CMessenger::ID(); }
    void ID(CObjID id) override { CMessenger::ID(id); }
    void SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum) override;
    virtual bool InTrack(const CPointL& point) const;
    virtual bool InDrag(const CPointL&) const { return true; }
    virtual double CurrentPosition() const;
    virtual CNumber PinValue(CNumber value) const;
    virtual double PinPosition(double position) const;
    virtual double ValueToPosition(CNumber value) const;
    virtual CNumber PositionToValue(double position) const;
    virtual void GetState(CFlags<unsigned int>& state, CNumber& value, double& position) const;
    virtual void SetState(CFlags<unsigned int> state, CNumber value, double position, bool now);
    virtual void Increment(CNumber step);
    virtual void Decrement(CNumber step);
    void CheckValues() override;
    virtual void GetPositionRange(double& first, double& last) const;

    CFlags<unsigned int> GetOptions() const { return options_; }
    double GetAngleOffset() const { return offset_; }
    double GetAngleRange() const { return range_; }
    // Where the indicator points, in local coordinates.
    CPointL IndicatorPoint() const;

private:
    bool Clockwise() const { return options_.IsSet(kAngleSlider_CW); }
    void SetRollover(bool on);

    CFlags<unsigned int> options_;
    double offset_;
    double range_;
    CFlags<unsigned int> state_;
    double position_ = 0;
    AngleSliderDrag drag_{*this};
};

} // namespace Kalvex
