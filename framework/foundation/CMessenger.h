#pragma once
// The root of everything that receives messages. Messengers form a tree through their
// supervisor links: messages climb it until a handler consumes them, and the keyboard
// focus descends it along the target links to the bullseye, the one messenger that
// holds the focus. Main thread only.

#include "framework/foundation/CObjID.h"

namespace Kalvex {

class CMessage;
class CCommandMessage;
class CValueMessage;
class CKeyboardMessage;
class CMenuMessage;
class CAppleEventMessage;
class CMenu;
class CExecutable;

// The platform's window, seen by the framework only as a handle.
using COSWindow = void*;

class CMessenger {
public:
    enum : unsigned int { kCanTarget = 1, kCanBullseye = 2, kIsTarget = 4, kIsBullseye = 8 };

    CMessenger() = default;
    CMessenger(const CMessenger&) = delete;
    CMessenger& operator=(const CMessenger&) = delete;
    virtual ~CMessenger();

    virtual CObjID ID() const { return id_; }
    virtual void ID(CObjID id) { id_ = id; }
    virtual CMessenger* Locate(CObjID id) const;
    virtual CMessenger* SubLocate(CObjID) const { return nullptr; }

    virtual bool CanTarget() const { return flags_ & kCanTarget; }
    virtual bool CanBullseye() const { return (flags_ & (kCanTarget | kCanBullseye)) == (kCanTarget | kCanBullseye); }
    virtual bool IsTarget() const { return flags_ & kIsTarget; }
    virtual bool IsBullseye() const { return flags_ & kIsBullseye; }
    virtual void SetCanTarget(bool on);
    virtual void SetCanBullseye(bool on);
    virtual CMessenger* GetTargetBullseye();
    virtual CMessenger* GetDefaultBullseye();
    virtual CMessenger* GetReceiverBullseye();
    virtual CMessenger* GetRetireBullseye();
    virtual bool BecomeTarget(bool force);
    virtual bool BecomeBullseye(bool force);
    virtual bool RetireTarget(bool force);
    virtual bool RetireBullseye(bool force);
    virtual bool ConfirmSurrender(bool force);
    virtual void ActivateBullseye();
    virtual void DeactivateBullseye();
    virtual void BullseyeSelect() {}
    virtual bool BecomeBullseyeWithSelect(bool force);

    virtual COSWindow OSWindowTarget() const;
    virtual COSWindow OSWindowFocus() const { return OSWindowTarget(); }
    virtual COSWindow OSWindowOwner() const;
    virtual COSWindow EnclosingOSWindowTarget() const;
    virtual COSWindow EnclosingOSWindowOwner() const;
    virtual CExecutable* DefaultWindowOwner() const;
    virtual void PropagateMenuPrepare(CMenu* menu, bool keysOnly);

    virtual bool Send(const CMessage& message);
    virtual bool Receive(const CMessage& message);
    virtual bool SendCommand(const CCommandMessage& message);
    virtual bool ReceiveCommand(const CCommandMessage& message);
    virtual bool HandleCommand(const CCommandMessage&) { return false; }
    virtual bool SendValue(const CValueMessage& message);
    virtual bool ReceiveValue(const CValueMessage& message);
    virtual bool HandleValue(const CValueMessage&) { return false; }
    virtual bool SendKeyboard(const CKeyboardMessage& message);
    virtual bool ReceiveKeyboard(const CKeyboardMessage& message);
    virtual bool HandleKeyboard(const CKeyboardMessage&) { return false; }
    virtual bool SendMenu(const CMenuMessage& message);
    virtual bool ReceiveMenu(const CMenuMessage& message);
    virtual bool HandleMenu(const CMenuMessage&) { return false; }
    virtual bool SendOther(const CMessage& message);
    virtual bool ReceiveOther(const CMessage& message);
    virtual bool HandleOther(const CMessage&) { return false; }
    virtual bool ReceiveApple(const CAppleEventMessage& message);
    virtual bool HandleApple(const CAppleEventMessage&) { return false; }

    virtual void SetTarget(bool on);
    virtual void SetBullseye(bool on);
    virtual bool Surrender(bool force);
    virtual bool DirectTarget(CMessenger* subordinate, bool force);
    virtual void ReportChangedBullseye();

    virtual void Target_Enable() {}
    virtual void Target_Disable() {}
    virtual void Bullseye_Enable() {}
    virtual void Bullseye_Disable() {}
    virtual void Target_Activate() {}
    virtual void Target_Deactivate() {}
    virtual void Bullseye_Activate();
    virtual void Bullseye_Deactivate() {}
    virtual void Bullseye_Changed() {}
    virtual void Keyboard_Activate() {}
    virtual void PrepareMenu(CMenu*, bool) {}

    void VoidTarget(CMessenger* messenger);
    CMessenger* GetSupervisor() const { return supervisor_; }
    CMessenger* GetTarget() const { return target_; }
    unsigned int GetFlags() const { return flags_; }

    // The messenger holding the focus; the process when nobody does; null without a process.
    static CMessenger* Bullseye();
    static bool ConfirmBullseyeSurrender(bool force);

    // How the platform layer reaches native windows for the focus; without it nothing
    // native is touched.
    struct WindowFocus {
        virtual ~WindowFocus() = default;
        virtual bool IsKeyWindow(COSWindow window) = 0;
        virtual bool CanBecomeKey(COSWindow window) = 0;
        virtual void MakeKeyWindow(COSWindow window) = 0;
        virtual void FocusContentView(COSWindow window) = 0;
    };
    static void SetWindowFocus(WindowFocus* focus);
    static WindowFocus* GetWindowFocus();

protected:
    void SetSupervisor(CMessenger* supervisor) { supervisor_ = supervisor; }
    // Subclasses set the two "can" flags at construction, without the focus hooks.
    void InitCanFlags(bool canTarget, bool canBullseye);

private:
    CMessenger* supervisor_ = nullptr;
    CMessenger* target_ = nullptr;
    CObjID id_;
    unsigned int flags_ = 0;
};

} // namespace Kalvex
