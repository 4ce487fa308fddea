#pragma once
// The native push button: a click sends a command of the button's id. It knows
// whether it is its window's OK or Cancel button and keeps the window's default
// button bookkeeping in step; its partner draws it in the framework's flat look,
// as a capsule in a row of call-to-action buttons and as a small-cornered
// rectangle elsewhere.
#include "framework/controls/native/CSystemButton.h"
#include "framework/layout/CViewBuilder.h"

namespace Kalvex {

class CPushButton;
class CExpressView;
class CFontMetrics;
class CSystemPort;

template <>
class CPaneBuilder<CPushButton> : public CPaneBuilder<CSystemButton> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CSystemButton>(className) {}
    // Open sizes: the label's width + "pad_width", the font's height + "pad_height".
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CPushButton : public CSystemButton {
public:
    CPushButton(CView& parent, CExpressView& layout);
    CPushButton(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                CObjID id, const CFont& font, const CString& title, bool isOK, bool isCancel);
    ~CPushButton() override;

    static CPaneBuilder<CPushButton>* GetBuilder();

    virtual bool IsOKButton() const { return isOK_; }
    virtual bool IsCancelButton() const { return isCancel_; }
    // Asks the window to make this its one OK or Cancel button.
    virtual void MakeOKButton();
    virtual void MakeCancelButton();
    virtual void SetOKButton(bool on) { isOK_ = on; }
    virtual void SetCancelButton(bool on) { isCancel_ = on; }
    // Whether this is the window's highlighted default; Return presses it natively.
    virtual void SetDefaultState(bool on);
    bool DefaultState() const { return defaultState_; }
    bool IsHovering() const { return hover_; }
    void Bullseye_Activate() override;
    void Bullseye_Deactivate() override;
    EButtonValue GetValue() const override { return kOff; }
    void SetValue(EButtonValue) override {}

    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override;
    void Draw(const CViewState& s) override;
    void MouseEnter(const CMouseState& m) override;
    void MouseLeave() override;
    void DestructPane() override;
    void ClickControl(const CMouseClick& c) override;
    void ButtonClicked(const CKeyboardMod& modifiers, const CSystemTime& time) override;

    // OK, Cancel, a call-to-action kind, or a sibling push button that is OK or Cancel.
    bool IsButtonInCTAGroup() const;
    // The look through the widget painter into port (the context's when null).
    void DrawButton(CSystemPort* port, const CRectL& bounds, const CRectL& area, bool pressed, bool enabled,
                    bool focused, bool showHover);

    static CRectL DefaultOutset(bool) { return CRectL(6, 6, 6, 6); }
    static int DefaultWidth(bool);
    static int DefaultHeight(const CFontMetrics& m, bool);
    static int DefaultHeight(bool, bool small) { return small ? 8 : 12; }

private:
    void Construct(const CString& title);
    void Unregister();

    bool isOK_;
    bool isCancel_;
    bool defaultState_ = false;
    bool hover_ = false;
    bool registered_ = false;
};

} // namespace Kalvex
