#pragma once
// A button with an icon that opens a slider popup beside itself: the popup's slider
// changes the button's value, and the button sends the popup's value messages on
// under its own id. It shows pressed while its popup is open.
#include <memory>

#include "framework/controls/drawn/CButtonGraphic.h"
#include "framework/controls/drawn/CSliderControl.h"
#include "framework/controls/drawn/SliderGeometry.h"
#include "framework/layout/CViewBuilder.h"
#include "framework/pixels/CIconSet.h"
#include "framework/ui/CPane.h"

namespace Kalvex {

class CPopupSlider;
class CSliderPopup;

extern const CObjID kID_PopupSliderPopup;

template <>
class CPaneBuilder<CPopupSlider> : public CPaneBuilder<CPane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CPane>(className) {}
    // Open sizes: the look's interior plus its outset.
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CPopupSlider : public CPane, public CSliderControl {
public:
    enum : unsigned int { kPressed = 2, kRollover = 4 };

    CPopupSlider(CView& parent, CExpressView& layout);
    CPopupSlider(CView& parent, const CRectL& bounds, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                 CObjID id, EControlSize size, EControlOrient orientation, ESliderTicks ticks, CNumber tickLocation,
                 EButtonStyle style, int sliderPositions, CNumber value, CNumber minimum, CNumber maximum,
                 CNumber minorIncrement, CNumber majorIncrement);
    CPopupSlider(CView& parent, const CRectL& bounds, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                 CObjID id, EControlSize size, EControlOrient orientation, ESliderTicks ticks, CNumber tickLocation,
                 EButtonStyle style, const CIconSet& icon, const CPointL& iconOffset, int sliderPositions,
                 CNumber value, CNumber minimum, CNumber maximum, CNumber minorIncrement, CNumber majorIncrement);
    ~CPopupSlider() override;

    static CPaneBuilder<CPopupSlider>* GetBuilder();

    CObjID ID() const override { return CMessenger::ID(); }
    void ID(CObjID id) override { CMessenger::ID(id); }
    void SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum) override;
    virtual void SetPosition(double pointX, double pointY, double anchorX, double anchorY);
    virtual void GetState(CFlags<unsigned int>& state) const { state = state_; }
    // Takes only the pressed and rollover bits; redraws when either changed.
    virtual void SetState(CFlags<unsigned int> state, bool redraw);
    virtual void DrawInterior(const CRegion& region, const CRectL& interior);
    bool HandleCommand(const CCommandMessage& message) override;
    bool HandleValue(const CValueMessage& message) override;
    // Where the popup goes: the fractions of rect, and which point of the popup.
    virtual void CalcPopupLocation(const CRectL& rect, CPointL& point, double& anchorX, double& anchorY);

    void DestructPane() override;
    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override { return GetMinSize(); }
    void Draw(const CViewState& s) override;
    void MouseEnter(const CMouseState& m) override;
    void MouseMove(const CMouseState& m) override;
    void MouseMoveContextual(const CMouseState& m) override;
    void MouseLeave() override;
    void Click(const CMouseClick& click) override;

    CSliderPopup* GetPopup() const { return popup_.get(); }
    CButtonGraphic* GetLook() const { return look_.get(); }

private:
    void Init();

    std::unique_ptr<CButtonGraphic> look_;
    EControlSize size_ = kControlSize_Normal;
    EControlOrient orientation_ = kControlOrient_Default;
    ESliderTicks ticks_ = kTicks_None;
    CNumber tickLocation_ = 0.0;
    EButtonStyle style_ = EButtonStyle(0);
    CIconSet icon_;
    CPointL iconOffset_ = CPointL(0, 0);
    CFlags<unsigned int> state_;
    double pointX_ = 0.0, pointY_ = 1.0, anchorX_ = 0.0, anchorY_ = 0.0;
    std::unique_ptr<CSliderPopup> popup_;
    int sliderPositions_ = 101;
    CNumber minorIncrement_ = 1.0;
    CNumber majorIncrement_ = 10.0;
};

} // namespace Kalvex
