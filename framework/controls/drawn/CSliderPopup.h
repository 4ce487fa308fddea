#pragma once
// The small popup window a popup slider or an edit field opens beside its button:
// one Standard styled slider of the opener's number of positions. It keeps its own
// copy of the value, steps the slider with the arrow keys (the major increment with
// Shift), and passes each of its slider's value messages on under its own id.
#include "framework/controls/drawn/CSliderControl.h"
#include "framework/controls/drawn/SliderGeometry.h"
#include "framework/ui/CPopup.h"

namespace Kalvex {

class CVelmoraSlider;

extern const CObjID kID_SliderPopupSlider;

class CSliderPopup : public CPopup, public CSliderControl {
public:
    CSliderPopup(CView& opener, int sliderLength, CObjID id, EControlSize size, EControlOrient orientation,
                 ESliderTicks ticks, CNumber tickLocation, CNumber value, CNumber minimum, CNumber maximum,
                 CNumber minorIncrement, CNumber majorIncrement);
    ~CSliderPopup() override;

    bool HandleKeyboard(const CKeyboardMessage& message) override;
    void DoBuild() override;
    void DoDispose() override;
    CView* PopupView() const override;
    // The slider's default length plus the positions and 5, by its thickness plus 9.
    CPointL PopupSize() const override;

    CObjID ID() const override { return CMessenger::ID(); }
    void ID(CObjID id) override { CMessenger::ID(id); }
    // Stores and checks the three, and hands them on to the slider when it exists.
    void SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum) override;
    bool HandleValue(const CValueMessage& message) override;

    CVelmoraSlider* GetSlider() const { return slider_; }
    int GetSliderLength() const { return sliderLength_; }

private:
    bool Vertical() const;

    CVelmoraSlider* slider_ = nullptr;
    int sliderLength_;
    CNumber minorIncrement_;
    CNumber majorIncrement_;
    EControlSize size_;
    EControlOrient orientation_;
    ESliderTicks ticks_;
    CNumber tickLocation_;
};

} // namespace Kalvex
