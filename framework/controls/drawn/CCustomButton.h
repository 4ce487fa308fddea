#pragma once
// The framework's own button: a pane drawn with the widget painter that follows
// the mouse with its own tracker and carries the button model. Push and radio
// buttons send their id as a command (a radio leaves its switching to its group);
// check buttons toggle and send a value message. Looks, icons and tools derive from
// it, replacing the drawing and keeping the model, tracking and messages.
#include "framework/controls/native/CButtonControl.h"
#include "framework/foundation/CFlags.h"
#include "framework/foundation/CString.h"
#include "framework/layout/CViewBuilder.h"
#include "framework/pixels/CIconSet.h"
#include "framework/ui/CPane.h"
#include "framework/ui/CTracker.h"

namespace Kalvex {

class CExpressView;
class CKeyboardMod;
class CSystemTime;
class CCustomButton;

template <>
class CPaneBuilder<CCustomButton> : public CPaneBuilder<CPane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CPane>(className) {}
    // 18 by 18 where the layout gives no size.
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CCustomButton : public CPane, public CButtonControl {
public:
    // State bits.
    enum : unsigned int { kTracked = 0x1, kPressed = 0x2, kRollover = 0x4 };

    CCustomButton(CView& parent, CExpressView& layout);
    CCustomButton(CView& parent, CExpressView& layout, const CRectL& frame, CFlags<unsigned int> options,
                  CFlags<unsigned int> binding, CObjID id, EButtonKind kind, EButtonValue value);
    CCustomButton(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                  CObjID id, EButtonKind kind, EButtonValue value);
    ~CCustomButton() override;

    static CPaneBuilder<CCustomButton>* GetBuilder();

    CObjID ID() const override { return CPane::ID(); }
    void ID(CObjID id) override { CPane::ID(id); }
    virtual bool IsPressLocation(const CPointD& p) const;
    virtual bool ButtonClicked(const CKeyboardMod& modifiers, const CSystemTime& time);
    // Shows pressed for 0.2 s, then acts; false when hidden, inactive or unable.
    bool SimulatePress() override;
    virtual EButtonState ButtonState() const;
    virtual void GetState(EButtonValue& value, CFlags<unsigned int>& state) const;
    // Only the three state bits are taken; a visible button redraws on a change.
    virtual void SetState(EButtonValue value, CFlags<unsigned int> state, bool now);
    void Bullseye_Activate() override;
    void Bullseye_Deactivate() override;
    virtual void DrawInterior(const CRegion& area, const CRectL& interior);
    EButtonValue GetValue() const override { return value_; }
    void SetValue(EButtonValue value) override;
    virtual void GetButtonRegion(CRegion& r) const;

    void Draw(const CViewState& s) override;
    void MouseEnter(const CMouseState& m) override;
    void MouseMove(const CMouseState& m) override;
    void MouseMoveContextual(const CMouseState& m) override;
    void MouseLeave() override;
    void Click(const CMouseClick& c) override;
    void ClickContextual(const CMouseClick& c) override;

    CFlags<unsigned int> GetButtonFlags() const { return state_; }
    const CString& GetLabel() const { return label_; }
    void SetLabel(const CString& label) { label_ = label; }
    bool IsFocused() const { return focused_; }

private:
    void SetRollover(bool on);

    EButtonValue value_;
    CFlags<unsigned int> state_;
    CString label_;
    bool focused_ = false;
};

// Follows one click on a drawn button: pressed while the mouse is over it, a click
// when released there.
class CButtonTracker : public CTracker {
public:
    explicit CButtonTracker(CCustomButton& button);
    bool TrackBegin() override;
    bool TrackChange(bool moved, bool modifiersChanged) override;
    void TrackEnd(bool cancelled) override;

private:
    CCustomButton* button_ = nullptr;
    EButtonValue startValue_ = kOff;
    CFlags<unsigned int> startState_;
    bool inside_ = false;
};

} // namespace Kalvex
