#pragma once
// The value model of both scroll bars: the slider model plus the page (the visible
// amount, which sizes the knob) and the arrow and track steps. Every change of value,
// limits or page ends in SetParameters, which the bar implements to update its look;
// the model itself sends nothing.

#include "framework/controls/drawn/CSliderControl.h"

namespace Kalvex {

class CScrollbarControl : public CSliderControl {
public:
    // Checked at once, without SetParameters: the bar's presentation does not exist yet.
    CScrollbarControl(CNumber value, CNumber minimum, CNumber maximum, CNumber page, CNumber buttonInc,
                      CNumber pageInc);
    ~CScrollbarControl() override;

    void SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum) override;

    virtual CNumber GetPage() const { return page_; }
    virtual CNumber GetButtonInc() const { return buttonInc_; }
    virtual CNumber GetPageInc() const { return pageInc_; }
    virtual void SetPage(CNumber page);
    // Stored only: nothing redraws, no gesture under way changes its step.
    virtual void SetButtonInc(CNumber inc) { buttonInc_ = inc; }
    virtual void SetPageInc(CNumber inc) { pageInc_ = inc; }
    // Store all four, check them, and when something changed update the look. No message.
    virtual void SetParameters(CNumber value, CNumber minimum, CNumber maximum, CNumber page) = 0;

protected:
    // The storing half of SetParameters: stores and checks the four and answers whether
    // any differs from before.
    bool StoreParameters(CNumber value, CNumber minimum, CNumber maximum, CNumber page);

    CNumber page_;
    CNumber buttonInc_;
    CNumber pageInc_;
};

} // namespace Kalvex
