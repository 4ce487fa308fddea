#pragma once
// The native check box: a native button pane whose partner toggles itself on each
// click; the pane reports the change with a value message of the new and the last
// reported value. Clicking it does not take the keyboard focus.
#include "framework/controls/native/CSystemButton.h"
#include "framework/controls/native/CWidgetSkin.h"
#include "framework/layout/CViewBuilder.h"

namespace Kalvex {

class CCheckButton;
class CExpressView;

template <>
class CPaneBuilder<CCheckButton> : public CPaneBuilder<CPane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CPane>(className) {}
    // Open sizes: the label's width + "pad_width" + 21, and "pad_height" + 16.
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CCheckButton : public CSystemButton {
public:
    CCheckButton(CView& parent, CExpressView& layout);
    CCheckButton(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                 CObjID id, const CFont& font, const CString& title, EButtonValue value, bool triState);
    ~CCheckButton() override;

    static CPaneBuilder<CCheckButton>* GetBuilder();
    static int DefaultWidth() { return 21; }
    static int DefaultHeight() { return 16; }

    bool HasNeutralValue() const override { return triState_; }
    EButtonValue GetValue() const override;
    // Silent: no message.
    void SetValue(EButtonValue value) override;
    void ButtonClicked(const CKeyboardMod& modifiers, const CSystemTime& time) override;
    CPointL GetMinSize() const override;
    // The look into port (the context's when null): the painter's mark, then the label.
    void DrawButton(CSystemPort* port, const CRectL& area, CWidgetSkin::CB_STATE state, bool pressed, bool enabled,
                    bool focused);
    CPointL GetDefaultSize() const override { return GetMinSize(); }

private:
    void Construct(const CString& title, EButtonValue value);

    bool triState_;
    EButtonValue lastValue_ = kOff;
};

} // namespace Kalvex
