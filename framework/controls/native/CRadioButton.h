#pragma once
// The native radio button: its click only reports itself with a command of its id;
// turning it on, and its siblings off, is its group's. Clicking it does not take
// the keyboard focus.
#include "framework/controls/native/CSystemButton.h"
#include "framework/controls/native/CWidgetSkin.h"
#include "framework/layout/CViewBuilder.h"

namespace Kalvex {

class CRadioButton;
class CExpressView;

template <>
class CPaneBuilder<CRadioButton> : public CPaneBuilder<CPane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CPane>(className) {}
    // Open sizes: the label's width + "pad_width" + 27, and "pad_height" + 16.
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CRadioButton : public CSystemButton {
public:
    CRadioButton(CView& parent, CExpressView& layout);
    CRadioButton(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                 CObjID id, const CFont& font, const CString& title, EButtonValue value, bool triState);
    ~CRadioButton() override;

    static CPaneBuilder<CRadioButton>* GetBuilder();
    static int DefaultWidth() { return 21; }
    static int DefaultHeight() { return 16; }

    // True while the partner's click is being handled.
    bool IsPerformingAction() override { return performing_; }
    bool HasNeutralValue() const override { return triState_; }
    EButtonValue GetValue() const override;
    void SetValue(EButtonValue value) override;
    void ButtonClicked(const CKeyboardMod& modifiers, const CSystemTime& time) override;
    CPointL GetMinSize() const override;
    // The look into port (the context's when null): the painter's mark, then the label.
    void DrawButton(CSystemPort* port, const CRectL& area, bool on, bool pressed, bool enabled, bool focused);
    CPointL GetDefaultSize() const override { return GetMinSize(); }

    void SetPerforming(bool on) { performing_ = on; }

private:
    void Construct(const CString& title, EButtonValue value);

    bool triState_;
    bool performing_ = false;
};

} // namespace Kalvex
