#pragma once
// A number field at the top right over a small horizontal slider along the whole
// width, both showing one value. The pane keeps them in step, steps the value with
// the up and down arrows, lends a label inside it its hot key and its scrubbing, and
// sends each child's value messages on under its own id.
#include "framework/controls/drawn/CSliderControl.h"
#include "framework/controls/drawn/CVelmoraSlider.h"
#include "framework/drawing/CFont.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CPane.h"

namespace Kalvex {

class CEditNumber;
class CEditSlider;

extern const CObjID kID_EditSliderEdit;
extern const CObjID kID_EditSliderSlider;

template <>
class CPaneBuilder<CEditSlider> : public CPaneBuilder<CPane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CPane>(className) {}
    // Open sizes: the slider's length or the field with its indent, and the slider,
    // "edit_gap" and the field stacked.
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CEditSlider : public CPane, public CSliderControl {
public:
    CEditSlider(CView& parent, CExpressView& layout);
    CEditSlider(CView& parent, const CRectL& bounds, const CRectL& margins, CFlags<unsigned int> options,
                CFlags<unsigned int> binding, CObjID id, const CFont& font, int fieldWidth, int indent,
                ETextAlign align, int maxCharacters, CFlags<unsigned int> numberFormat, int decimalDigits,
                CNumber value, CNumber minimum, CNumber maximum, CNumber minorIncrement, CNumber majorIncrement);
    ~CEditSlider() override;

    static CPaneBuilder<CEditSlider>* GetBuilder();

    CObjID ID() const override { return CMessenger::ID(); }
    void ID(CObjID id) override { CMessenger::ID(id); }
    virtual void SetFill(ESliderFill fill, const CColor& color1, const CColor& color2,
                         CVelmoraSlider::FillFunction function, void* data, bool redraw);
    virtual void SetFillFunction(CVelmoraSlider::FillFunction function, void* data, bool redraw);
    virtual void RemoveFill(bool redraw);
    virtual void InvalidateFill(bool redraw);
    virtual void SetTickMarks(ESliderTicks ticks, CNumber location, bool redraw);
    virtual void SetMapProc(CCustomSlider::MapProc proc, void* data);
    void SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum) override;
    virtual void SetDoubleClickDefault(CNumber value);
    virtual void ClearDoubleClickDefault();
    virtual void SetShiftDoubleClickDefault(CNumber value);
    virtual void ClearShiftDoubleClickDefault();
    virtual void SetMinorInc(CNumber inc);
    virtual void SetMajorInc(CNumber inc);
    virtual bool GetMixed() const;
    virtual void SetMixed(bool mixed);
    bool HandleValue(const CValueMessage& message) override;

    void InitializeView() override;
    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override;
    // Beside the field, where a label may go: 0 and 1 left of it, 2 and 3 right of
    // it; 1 and 3 as high as the field, 0 and 2 down to the slider.
    void GetInterior(CRectL& r, unsigned int part) const override;
    void SetWantsTrackIdleMessages() override;
    bool HandleKeyboard(const CKeyboardMessage& message) override;
    bool HandleHotKey(const CKeyboardMessage& message) override;
    bool CanScrub() const override;
    void Scrub(const CMouseState& m, double amount, int reason) override;

    CEditNumber* GetField() const { return field_; }
    CVelmoraSlider* GetSlider() const { return slider_; }

private:
    void BuildChildren(const CRectL& margins, const CFont& font, int fieldWidth, int fieldHeight, int indent,
                       ETextAlign align, int maxCharacters, CFlags<unsigned int> format, int digits, ESliderStyle style,
                       ESliderTicks ticks, CNumber tickLocation);

    CEditNumber* field_ = nullptr;
    CVelmoraSlider* slider_ = nullptr;
    CNumber minorIncrement_ = 1.0;
    CNumber majorIncrement_ = 10.0;
    int halfIndicator_ = 0;
    int fieldLeft_ = 0, fieldRight_ = 0, fieldHeight_ = 0, sliderTop_ = 0;
};

} // namespace Kalvex
