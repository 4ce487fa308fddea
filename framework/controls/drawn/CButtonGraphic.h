#pragma once
// Button looks: small drawable faces for one look state and one button value,
// drawn by dispatching on the two to one of eighteen face operations. Fallback
// faces call other faces virtually, so a derived look's override changes them too.
// The style registry maps a look's class name to its factory, so that layouts can
// name looks; the plain look is the answer to every name it does not know.
#include "framework/controls/native/CButtonControl.h"
#include "framework/drawing/CGraphic.h"
#include "framework/foundation/CRect.h"
#include "framework/pixels/CIconSet.h"

namespace Kalvex {

class CExpressView;
class CView;

enum EButtonStyle : int {
    kButtonStyle_Default = 0,
    kButtonStyle_Bevel = 1,
    kButtonStyle_Push = 2,
    kButtonStyle_Check = 3,
    kButtonStyle_Radio = 4,
    kButtonStyle_Round = 5,
    kButtonStyle_SmallCheck = 6,
    kButtonStyle_SmallRadio = 7,
    kButtonStyle_SmallRound = 8,
    kButtonStyle_Disclosure = 9,
    kButtonStyle_Tool = 10,
    kButtonStyle_None = 11,
};

// The look state from four flags: ability and activation first, then pressed over
// rollover.
EButtonState MakeButtonState(bool enabled, bool active, bool pressed, bool rollover);

class CButtonGraphic : public CGraphic {
public:
    using Factory = CButtonGraphic* (*)();

    CButtonGraphic(EButtonState state = kButtonState_Normal, EButtonValue value = kOff);
    CButtonGraphic(const CRectL& bounds, EButtonState state, EButtonValue value);
    CButtonGraphic(const CRectL& bounds, EButtonValue value, bool enabled, bool active, bool pressed, bool rollover);
    CButtonGraphic(const CButtonGraphic& other) = default;
    // The owner stays the target's own.
    CButtonGraphic& operator=(const CButtonGraphic& other);
    ~CButtonGraphic() override = default;

    static CButtonGraphic* Make();

    void Draw(CSystemPort& port) const override;
    virtual void GetInterior(CRectL& r) const;
    virtual void GetOutset(CRectL& r) const;
    virtual void GetCushion(CRectL& r) const;
    virtual int DefaultWidth() const;
    virtual int DefaultHeight() const;
    virtual int DefaultInteriorWidth() const;
    virtual int DefaultInteriorHeight() const;
    virtual bool TransparentButton() const;
    virtual void DrawDefaulted(CSystemPort& port) const;

    virtual void DrawNormalOff(CSystemPort& port) const;
    virtual void DrawNormalOn(CSystemPort& port) const;
    virtual void DrawNormalNeutral(CSystemPort& port) const;
    virtual void DrawPressOff(CSystemPort& port) const;
    virtual void DrawPressOn(CSystemPort& port) const;
    virtual void DrawPressNeutral(CSystemPort& port) const;
    virtual void DrawRolloverOff(CSystemPort& port) const;
    virtual void DrawRolloverOn(CSystemPort& port) const;
    virtual void DrawRolloverNeutral(CSystemPort& port) const;
    virtual void DrawInactiveOff(CSystemPort& port) const;
    virtual void DrawInactiveOn(CSystemPort& port) const;
    virtual void DrawInactiveNeutral(CSystemPort& port) const;
    virtual void DrawDisabledOff(CSystemPort& port) const;
    virtual void DrawDisabledOn(CSystemPort& port) const;
    virtual void DrawDisabledNeutral(CSystemPort& port) const;
    virtual void DrawDisactiveOff(CSystemPort& port) const;
    virtual void DrawDisactiveOn(CSystemPort& port) const;
    virtual void DrawDisactiveNeutral(CSystemPort& port) const;

    // The defaulted flag holds only in the three enabled-and-active states.
    void SetState(bool enabled, bool active, bool pressed, bool rollover, bool defaulted);

    CRectL Interior() const;
    CRectL Outset() const;
    CRectL Cushion() const;

    const CRectL& GetBounds() const { return bounds_; }
    void SetBounds(const CRectL& r) { bounds_ = r; }
    EButtonState GetState() const { return state_; }
    void SetState(EButtonState s) { state_ = s; }
    EButtonValue GetValue() const { return value_; }
    void SetValue(EButtonValue v) { value_ = v; }
    bool IsDefaulted() const { return defaulted_; }
    void SetDefaulted(bool d) { defaulted_ = d; }
    CView* GetOwner() const { return owner_; }
    void SetOwner(CView* owner) { owner_ = owner; }

    // The style registry. A second registration of a name keeps the first factory.
    static void RegisterStyle(const char* name, Factory factory);
    static void UnregisterStyle(const char* name);
    // A new look from the registered factory (which may answer null), else a plain one.
    static CButtonGraphic* MakeStyle(const char* name);
    static CButtonGraphic* MakeStyle(EButtonStyle style);
    // By "button_style_class" when the layout names one, else by "button_style".
    static CButtonGraphic* MakeStyle(CExpressView& layout);
    static CRectL StyleCushion(EButtonStyle style);
    static CRectL StyleCushion(CExpressView& layout);

protected:
    // The owner's eraser over the bounds, or the theme's face without an owner.
    void FlatFill(CSystemPort& port) const;
    // The widget painter's rounded button over the bounds, clipped to what the
    // owner shows.
    void RoundedFace(CSystemPort& port, bool ok, bool pressed, bool enabled, bool focused, bool rollover) const;

private:
    CRectL bounds_;
    EButtonState state_;
    EButtonValue value_;
    bool defaulted_ = false;
    CView* owner_ = nullptr;
};

} // namespace Kalvex
