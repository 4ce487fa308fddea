#pragma once
// The model every button carries, native or drawn: a kind fixed for life and a
// three-valued state kept wherever the button's look needs it. Containers talk to
// any button through this without knowing how it is drawn.

#include "framework/foundation/CObjID.h"

namespace Kalvex {

enum EButtonKind { kPushButton = 0, kCheckButton = 1, kRadioButton = 2, kCTAGroupButton = 3 };
enum EButtonValue { kOff = 0, kOn = 1, kNeutral = 2 };

class CButtonControl {
public:
    explicit CButtonControl(EButtonKind kind) : kind_(kind) {}
    virtual ~CButtonControl() = default;

    virtual CObjID ID() const = 0;
    virtual void ID(CObjID id) = 0;
    // Presses the button as a click would; false when it could not be pressed.
    virtual bool SimulatePress() = 0;
    virtual bool IsPerformingAction() { return false; }
    virtual bool HasNeutralValue() const { return false; }
    virtual EButtonValue GetValue() const = 0;
    virtual void SetValue(EButtonValue value) = 0;

    EButtonKind Kind() const { return kind_; }
    // A call-to-action group button acts as a push button everywhere.
    bool IsPushKind() const { return kind_ == kPushButton || kind_ == kCTAGroupButton; }
    bool IsCheckKind() const { return kind_ == kCheckButton; }
    bool IsRadioKind() const { return kind_ == kRadioButton; }
    bool CanBeNeutral() const { return HasNeutralValue(); }

    EButtonValue Value() const { return GetValue(); }
    void Value(EButtonValue value) { SetValue(value); }
    bool IsOn() const { return GetValue() == kOn; }
    bool IsOff() const { return GetValue() == kOff; }
    bool IsNeutral() const { return GetValue() == kNeutral; }
    void Set(bool on) { SetValue(on ? kOn : kOff); }
    void SetOn() { SetValue(kOn); }
    void SetOff() { SetValue(kOff); }
    void SetNeutral() { SetValue(kNeutral); }
    void Toggle() { SetValue(GetValue() == kOn ? kOff : kOn); }

private:
    EButtonKind kind_;
};

} // namespace Kalvex
