#pragma once
// A compact numeric control: a frameless number field with a drop-down button at
// its right that pops a small horizontal slider up under the control. Typing, the
// arrow keys, scrubbing and the slider change one value, which the control reports
// under its own id, so its owner sees one control.
#include <memory>

#include "framework/controls/drawn/CSliderControl.h"
#include "framework/controls/drawn/SliderGeometry.h"
#include "framework/drawing/CFont.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CPane.h"

namespace Kalvex {

class CEditNumber;
class CEditPopupSlider;
class CFontMetrics;
class CSliderPopup;

extern const CObjID kID_EditPopupSliderEdit;
extern const CObjID kID_EditPopupSliderPopup;

template <>
class CPaneBuilder<CEditPopupSlider> : public CPaneBuilder<CPane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CPane>(className) {}
    // Open sizes: one framed line of the font, and room for the limits' digits.
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CEditPopupSlider : public CPane, public CSliderControl {
public:
    CEditPopupSlider(CView& parent, CExpressView& layout);
    CEditPopupSlider(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                     CObjID id, const CFont& font, ETextAlign align, int maxCharacters, CFlags<unsigned int> format,
                     int digits, int sliderPositions, CNumber value, CNumber minimum, CNumber maximum,
                     CNumber minorIncrement, CNumber majorIncrement);
    ~CEditPopupSlider() override;

    static CPaneBuilder<CEditPopupSlider>* GetBuilder();

    CObjID ID() const override { return CMessenger::ID(); }
    void ID(CObjID id) override { CMessenger::ID(id); }
    // Sends nothing.
    void SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum) override;
    virtual bool GetMixed() const;
    virtual void SetMixed(bool mixed);
    virtual void Increment(bool major);
    virtual void Decrement(bool major);
    // The field part, the field inside its frame band, and the button part.
    virtual CRectL GetItemFrame() const;
    virtual CRectL GetItemRect() const;
    virtual CRectL GetPopupRect() const;
    virtual void HandlePopupRollover(const CMouseState& m);
    CMessenger* GetDefaultBullseye() override;
    CMessenger* GetRetireBullseye() override;
    bool HandleCommand(const CCommandMessage& message) override;
    bool HandleValue(const CValueMessage& message) override;

    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override;
    void Draw(const CViewState& s) override;
    void MouseEnter(const CMouseState& m) override { HandlePopupRollover(m); }
    void MouseMove(const CMouseState& m) override { HandlePopupRollover(m); }
    void MouseMoveContextual(const CMouseState& m) override { HandlePopupRollover(m); }
    void MouseLeave() override;
    void Click(const CMouseClick& click) override;
    bool HandleKeyboard(const CKeyboardMessage& message) override;
    bool HandleHotKey(const CKeyboardMessage& message) override;
    bool CanScrub() const override;
    void Scrub(const CMouseState& m, double amount, int reason) override;
    void DestructPane() override;

    static int GetPopupWidth(int height);
    static int DefaultWidth(int height);
    static int DefaultHeight(const CFontMetrics& m);

    CEditNumber* GetEditField() const { return edit_; }
    CSliderPopup* GetPopup() const { return popup_.get(); }
    bool IsPressed() const { return pressed_; }

private:
    void Construct(const CFont& font, ETextAlign align, int maxCharacters, CFlags<unsigned int> format, int digits);
    void RedrawButton();
    bool FocusesField() const;

    CEditNumber* edit_ = nullptr;
    std::unique_ptr<CSliderPopup> popup_;
    CFont font_;
    int sliderPositions_ = 101;
    CNumber minorIncrement_ = 1.0;
    CNumber majorIncrement_ = 10.0;
    ESliderTicks ticks_ = kTicks_None;
    CNumber tickLocation_ = 0.0;
    bool rollover_ = false;
    bool pressed_ = false;
};

} // namespace Kalvex
