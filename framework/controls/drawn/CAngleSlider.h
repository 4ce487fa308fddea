#pragma once
// A small round dial whose indicator points in a direction: the value range spread
// over an arc from the angle offset, the angle range long, counter-clockwise unless
// asked otherwise; values outside the limits wrap round or are pinned.

#include "framework/controls/drawn/AngleSliderGeometry.h"
#include "framework/controls/drawn/CSliderControl.h"
#include "framework/ui/CPane.h"

namespace Kalvex {

class CAngleSlider : public CPane, public CSliderControl {
public:
    enum : unsigned int { kState_InTrack = 1, kState_Pressed = 2, kState_Rollover = 4, kState_Tracking = 8 };

    CAngleSlider(CView& parent, const CRectL& frame, CFlags<unsigned int> viewOptions, CFlags<unsigned int> binding,
                 CObjID id, CFlags<unsigned int> options, double angleOffset, double angleRange, CNumber value,
                 CNumber minimum, CNumber maximum);
    ~CAngleSlider() override;

    CPointL GetMinSize() const override { return CPointL(36, 36); }
    CPointL GetDefaultSize() const override { return CPointL(36, 36); }
    void MouseEnter(const CMouseState& m) override;
    void MouseMove(const CMouseState& m) override;
    void MouseMoveContextual(const CMouseState& m) override;
    void MouseLeave() override;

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
};

} // namespace Kalvex
