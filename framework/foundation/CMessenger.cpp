#include "framework/foundation/CMessenger.h"

#include "framework/foundation/CAppleEvent.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CMenuMessage.h"
#include "framework/foundation/CProcessInterface.h"
#include "framework/foundation/CValueMessage.h"

namespace Kalvex {

namespace {
CMessenger* g_bullseye = nullptr;
CMessenger::WindowFocus* g_windowFocus = nullptr;

CMessenger* ProcessMessenger()
{
    CProcessInterface* process = CProcessInterface::Get();
    return process ? process->ProcessMessenger() : nullptr;
}
} // namespace

CMessenger::~CMessenger()
{
    if (g_bullseye == this)
        g_bullseye = nullptr;
    if (supervisor_ && supervisor_->target_ == this)
        supervisor_->target_ = nullptr;
    // The process may be this very messenger, partly destroyed: it is asked only while
    // it is a different object.
    if (CProcessInterface* process = CProcessInterface::Get()) {
        if (process->ProcessMessenger() != this)
            process->VoidMessenger(this);
    }
}

void CMessenger::InitCanFlags(bool canTarget, bool canBullseye)
{
    flags_ = (flags_ & ~unsigned(kCanTarget | kCanBullseye)) | (canTarget ? unsigned(kCanTarget) : 0u)
        | (canBullseye ? unsigned(kCanBullseye) : 0u);
}

CMessenger* CMessenger::Locate(CObjID id) const
{
    return ID() == id ? const_cast<CMessenger*>(this) : SubLocate(id);
}

void CMessenger::SetCanTarget(bool on)
{
    if (on) {
        if (flags_ & kCanTarget)
            return;
        flags_ |= kCanTarget;
        Target_Enable();
        if (flags_ & kCanBullseye)
            Bullseye_Enable();
    } else {
        if (!(flags_ & kCanTarget))
            return;
        flags_ &= ~kCanTarget;
        RetireTarget(true);
        if (flags_ & kCanBullseye)
            Bullseye_Disable();
        Target_Disable();
    }
}

void CMessenger::SetCanBullseye(bool on)
{
    if (on) {
        if (flags_ & kCanBullseye)
            return;
        flags_ |= kCanBullseye;
        if (flags_ & kCanTarget)
            Bullseye_Enable();
    } else {
        if (!(flags_ & kCanBullseye))
            return;
        flags_ &= ~kCanBullseye;
        RetireBullseye(true);
        if (flags_ & kCanTarget)
            Bullseye_Disable();
    }
}

CMessenger* CMessenger::GetTargetBullseye()
{
    CMessenger* found = nullptr;
    for (CMessenger* m = target_; m; m = m->target_)
        if (m->CanBullseye())
            found = m;
    return found ? found : GetDefaultBullseye();
}

CMessenger* CMessenger::GetDefaultBullseye()
{
    return CanBullseye() ? this : nullptr;
}

CMessenger* CMessenger::GetReceiverBullseye()
{
    if (CanBullseye())
        return this;
    return supervisor_ ? supervisor_->GetReceiverBullseye() : nullptr;
}

CMessenger* CMessenger::GetRetireBullseye()
{
    if (CanBullseye())
        return this;
    return supervisor_ ? supervisor_->GetRetireBullseye() : nullptr;
}

bool CMessenger::BecomeTarget(bool force)
{
    if (!CanTarget())
        return false;
    if (IsTarget())
        return true;
    CMessenger* bullseye = GetTargetBullseye();
    return bullseye ? bullseye->BecomeBullseye(force) : false;
}

bool CMessenger::BecomeBullseye(bool force)
{
    if (!CanBullseye())
        return BecomeTarget(force);
    if (IsBullseye())
        return true;
    if (target_ && !target_->Surrender(force))
        return false;
    if (supervisor_ && !supervisor_->DirectTarget(this, force))
        return false;
    SetBullseye(true);
    return true;
}

bool CMessenger::DirectTarget(CMessenger* subordinate, bool force)
{
    if (!CanTarget())
        return false;
    if (supervisor_ && !supervisor_->DirectTarget(this, force))
        return false;
    if (target_ && target_ != subordinate && !target_->Surrender(force))
        return false;
    target_ = subordinate;
    SetBullseye(false);
    SetTarget(true);
    return true;
}

bool CMessenger::Surrender(bool force)
{
    if (!IsTarget())
        return true;
    const bool agreed = ConfirmSurrender(force) || force;
    if (agreed && target_ && !target_->Surrender(force))
        return false;
    if (!agreed)
        return false;
    SetTarget(false);
    return true;
}

bool CMessenger::RetireTarget(bool force)
{
    if (!IsTarget())
        return true;
    if (supervisor_) {
        CMessenger* next = supervisor_->GetRetireBullseye();
        if (!next || next == this)
            next = supervisor_->GetReceiverBullseye();
        if (next)
            return next->BecomeBullseye(force);
    }
    CMessenger* process = ProcessMessenger();
    return process ? process->BecomeBullseye(force) : false;
}

bool CMessenger::RetireBullseye(bool force)
{
    return IsBullseye() ? RetireTarget(force) : true;
}

bool CMessenger::ConfirmSurrender(bool)
{
    return true;
}

void CMessenger::ActivateBullseye()
{
    if (g_windowFocus) {
        if (COSWindow window = OSWindowFocus())
            if (!g_windowFocus->IsKeyWindow(window) && g_windowFocus->CanBecomeKey(window))
                g_windowFocus->MakeKeyWindow(window);
    }
    Bullseye_Activate();
    ReportChangedBullseye();
}

void CMessenger::DeactivateBullseye()
{
    Bullseye_Deactivate();
}

void CMessenger::Bullseye_Activate()
{
    if (COSWindow owner = OSWindowOwner())
        if (g_windowFocus)
            g_windowFocus->FocusContentView(owner);
}

bool CMessenger::BecomeBullseyeWithSelect(bool force)
{
    if (!BecomeBullseye(force))
        return false;
    BullseyeSelect();
    return true;
}

COSWindow CMessenger::OSWindowTarget() const
{
    return supervisor_ ? supervisor_->OSWindowTarget() : nullptr;
}
COSWindow CMessenger::OSWindowOwner() const
{
    return supervisor_ ? supervisor_->OSWindowOwner() : nullptr;
}
COSWindow CMessenger::EnclosingOSWindowTarget() const
{
    return supervisor_ ? supervisor_->OSWindowTarget() : nullptr;
}
COSWindow CMessenger::EnclosingOSWindowOwner() const
{
    return supervisor_ ? supervisor_->OSWindowOwner() : nullptr;
}
CExecutable* CMessenger::DefaultWindowOwner() const
{
    return supervisor_ ? supervisor_->DefaultWindowOwner() : nullptr;
}

void CMessenger::PropagateMenuPrepare(CMenu* menu, bool keysOnly)
{
    PrepareMenu(menu, keysOnly);
    if (supervisor_)
        supervisor_->PropagateMenuPrepare(menu, keysOnly);
}

bool CMessenger::Send(const CMessage& message)
{
    return supervisor_ ? supervisor_->Receive(message) : false;
}

bool CMessenger::Receive(const CMessage& message)
{
    if (const auto* m = dynamic_cast<const CMenuMessage*>(&message))
        return ReceiveMenu(*m);
    if (const auto* m = dynamic_cast<const CKeyboardMessage*>(&message))
        return ReceiveKeyboard(*m);
    if (const auto* m = dynamic_cast<const CCommandMessage*>(&message))
        return ReceiveCommand(*m);
    if (const auto* m = dynamic_cast<const CValueMessage*>(&message))
        return ReceiveValue(*m);
    if (const auto* m = dynamic_cast<const CAppleEventMessage*>(&message))
        return ReceiveApple(*m);
    return ReceiveOther(message);
}

// Each kind: Send hands the message to the supervisor; Receive offers it to this
// messenger's handler, then climbs.
#define KALVEX_MESSAGE_KIND(Kind, Type)                                                                                \
    bool CMessenger::Send##Kind(const Type& message)                                                                   \
    {                                                                                                                  \
        return supervisor_ ? supervisor_->Receive##Kind(message) : false;                                              \
    }                                                                                                                  \
    bool CMessenger::Receive##Kind(const Type& message)                                                                \
    {                                                                                                                  \
        if (Handle##Kind(message))                                                                                     \
            return true;                                                                                               \
        return supervisor_ ? supervisor_->Receive##Kind(message) : false;                                              \
    }
KALVEX_MESSAGE_KIND(Command, CCommandMessage)
KALVEX_MESSAGE_KIND(Value, CValueMessage)
KALVEX_MESSAGE_KIND(Keyboard, CKeyboardMessage)
KALVEX_MESSAGE_KIND(Menu, CMenuMessage)
KALVEX_MESSAGE_KIND(Other, CMessage)
#undef KALVEX_MESSAGE_KIND

bool CMessenger::ReceiveApple(const CAppleEventMessage& message)
{
    if (HandleApple(message))
        return true;
    return supervisor_ ? supervisor_->ReceiveApple(message) : false;
}

void CMessenger::SetTarget(bool on)
{
    if (on) {
        if (flags_ & kIsTarget)
            return;
        flags_ |= kIsTarget;
        Target_Activate();
    } else {
        SetBullseye(false);
        if (!(flags_ & kIsTarget))
            return;
        flags_ &= ~kIsTarget;
        Target_Deactivate();
    }
}

void CMessenger::SetBullseye(bool on)
{
    if (on) {
        target_ = nullptr;
        SetTarget(true);
        g_bullseye = this;
        if (!(flags_ & kIsBullseye)) {
            flags_ |= kIsBullseye;
            ActivateBullseye();
        }
    } else {
        if (g_bullseye == this)
            g_bullseye = nullptr;
        if (flags_ & kIsBullseye) {
            flags_ &= ~kIsBullseye;
            DeactivateBullseye();
        }
    }
}

void CMessenger::ReportChangedBullseye()
{
    Keyboard_Activate();
    Bullseye_Changed();
    if (supervisor_)
        supervisor_->ReportChangedBullseye();
}

void CMessenger::VoidTarget(CMessenger* messenger)
{
    if (messenger && target_ == messenger)
        target_ = nullptr;
}

CMessenger* CMessenger::Bullseye()
{
    return g_bullseye ? g_bullseye : ProcessMessenger();
}

bool CMessenger::ConfirmBullseyeSurrender(bool force)
{
    return g_bullseye ? g_bullseye->ConfirmSurrender(force) : true;
}

void CMessenger::SetWindowFocus(WindowFocus* focus)
{
    g_windowFocus = focus;
}

CMessenger::WindowFocus* CMessenger::GetWindowFocus()
{
    return g_windowFocus;
}

} // namespace Kalvex
