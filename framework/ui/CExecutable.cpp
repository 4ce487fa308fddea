/*
 * Runs the lifecycle of a tree of executables: opening goes from owner to children, closing from
 * children to owner. Run opens the executable, repeats the process's execute step until StillOpen
 * reports it closed, then closes whatever is left. A close can be direct through Close, or
 * requested through the closing bit, which StillOpen picks up after a step and which ConfirmClose
 * or a child may refuse. Children register with their owner on construction and unregister on
 * destruction, so the child list can shrink while it is being walked.
 */
#include "framework/ui/CExecutable.h"

#include "framework/foundation/CError.h"
#include "framework/ui/CProcess.h"

namespace Kalvex {

namespace {
// Set only while a RunExecute is active; nested runs save and restore it.
CExecutable* g_running = nullptr;

// The platform's autorelease pool: nothing to release here, kept as the run's frame.
struct AutoreleasePool {
    ~AutoreleasePool() {}
};
} // namespace

CExecutable::CExecutable(bool autoOpen, bool autoDelete) : children_(16 * sizeof(CExecutable*))
{
    flags_.Set(kAutoOpen, autoOpen);
    flags_.Set(kAutoDelete, autoDelete);
}

CExecutable::CExecutable(CExecutable* owner, bool autoOpen, bool autoDelete) : CExecutable(autoOpen, autoDelete)
{
    Attach(owner);
}

CExecutable::CExecutable(CExecutable* owner, CObjID id, bool canTarget, bool canBullseye, bool autoOpen,
                         bool autoDelete)
    : CExecutable(autoOpen, autoDelete)
{
    Attach(owner);
    CMessenger::ID(id);
    InitCanFlags(canTarget, canBullseye);
}

void CExecutable::Attach(CExecutable* owner)
{
    owner_ = owner;
    if (!owner)
        return;
    SetSupervisor(owner);
    owner->AddExecutable(this);
}

// Virtual calls made from here no longer reach subclass overrides, so a subclass that needs its
// own DoClose must be closed before its destructor finishes. Children that the close did not
// delete outlive this object and are told to forget it; otherwise their owner and supervisor
// pointers would dangle.
CExecutable::~CExecutable()
{
    // A destructor lets nothing out; a failing close ends the program here.
    [this]() noexcept { CExecutable::Close(); }();
    for (std::uint64_t i = 0; i < children_.Count(); ++i)
        children_[i]->VoidOwner(this);
    if (owner_)
        owner_->RemoveExecutable(this);
    if (g_running == this)
        g_running = nullptr;
}

CMessenger* CExecutable::SubLocate(CObjID id) const
{
    for (std::uint64_t i = 0; i < children_.Count(); ++i)
        if (CMessenger* found = children_[i]->Locate(id))
            return found;
    return nullptr;
}

// The floater and document owners lead here too, so overriding this one redirects all three unless
// they are overridden themselves.
CExecutable* CExecutable::DefaultWindowOwner() const
{
    return const_cast<CExecutable*>(this);
}
CExecutable* CExecutable::DefaultFloaterOwner() const
{
    return DefaultWindowOwner();
}
CExecutable* CExecutable::DefaultDocumentOwner() const
{
    return DefaultWindowOwner();
}

// Walks up to the root, not down into the children.
void CExecutable::SetAllClosing(bool on)
{
    SetClosing(on);
    if (owner_)
        owner_->SetAllClosing(on);
}

void CExecutable::Open()
{
    // Opening something already open only withdraws a pending close request; DoOpen and the
    // children are not run again.
    const bool wasClosed = IsClosed();
    flags_.Set(kOpen);
    flags_.Clear(kClosing);
    if (!wasClosed)
        return;
    try {
        DoOpen();
        // DoOpen may have closed this executable or asked it to close, in which case the children
        // stay as they are.
        if (!IsOpen() || flags_.IsSet(kClosing))
            return;
        for (std::uint64_t i = 0; i < children_.Count(); ++i)
            if (children_[i]->AutoOpen())
                children_[i]->Open();
    } catch (...) {
        flags_.Clear(kOpen | kClosing);
        throw;
    }
}

void CExecutable::Close()
{
    // Clears both bits on every way out, including an exception. Until then the executable still
    // counts as open, so DoClose and the children see an open owner.
    struct ClearBits {
        CFlags<unsigned int>& flags;
        ~ClearBits() { flags.Clear(kOpen | kClosing); }
    } clear{flags_};
    if (!IsOpen())
        return;
    // Backwards, because a deleted child removes itself from the list and moves the later entries
    // down; the indices still to visit stay valid.
    for (std::uint64_t i = children_.Count(); i > 0; --i) {
        if (i > children_.Count())
            continue; // a close removed more than one child
        CExecutable* child = children_[i - 1];
        const bool autoDelete = child->AutoDelete();
        if (child->IsOpen()) {
            child->Close();
            JustClosed(child);
        }
        // Auto-delete children go even if they were not open.
        if (autoDelete)
            delete child;
    }
    DoClose();
}

void CExecutable::SetOpenState(bool open)
{
    if (open)
        Open();
    else
        Close();
}

// On entry force demands a close; on return false in it tells the caller that this executable
// refused.
bool CExecutable::StillOpen(bool& force)
{
    if (!IsOpen())
        return false;
    bool decision = force || IsClosing();
    if (decision && !ConfirmClose())
        decision = false;
    // The children are asked even without a decision to close, since one may have its own request
    // pending. A child that stays open sets the decision to false, which keeps this executable
    // open as well.
    CheckClose(decision);
    if (IsClosed())
        return false;
    if (decision) {
        Close();
        return false;
    }
    SetAllClosing(false);
    force = false;
    return true;
}

void CExecutable::CheckClose(bool& force)
{
    // A refusal affects the children still to be asked. With three forced children, if the last
    // closes and the middle one refuses, the first is asked with force false and closes only if it
    // has its own request; the last stays closed.
    for (std::uint64_t i = children_.Count(); i > 0; --i) {
        if (i > children_.Count())
            continue;
        CExecutable* child = children_[i - 1];
        const bool wasOpen = child->IsOpen();
        const bool autoDelete = child->AutoDelete();
        if (!child->StillOpen(force) && wasOpen) {
            JustClosed(child);
            if (autoDelete)
                delete child;
        }
    }
}

// Children are suspended before their owner and resumed after it, so a child's DoSuspend and
// DoResume run while the owner is active.
void CExecutable::Suspend()
{
    for (std::uint64_t i = 0; i < children_.Count(); ++i)
        children_[i]->Suspend();
    DoSuspend();
}

void CExecutable::Resume(bool activate)
{
    DoResume(activate);
    for (std::uint64_t i = 0; i < children_.Count(); ++i)
        children_[i]->Resume(activate);
}

void CExecutable::RunExecute()
{
    CProcess* process = CProcess::Get();
    if (!process)
        throw CError("$$$/Kalvex/Executable/NoProcess=There is no process to run in.");
    // Saves the outer executable before the assignment below and puts it back even when a step
    // throws.
    struct Restore {
        CExecutable* saved = g_running;
        ~Restore() { g_running = saved; }
    } restore;
    g_running = this;
    for (;;) {
        process->Execute(CFlags<unsigned int>());
        bool force = IsClosing();
        if (!StillOpen(force))
            break;
    }
}

void CExecutable::Run()
{
    AutoreleasePool pool;
    Open();
    try {
        if (RunStart()) {
            RunExecute();
            RunEnd();
        }
        // Usually finds nothing to do after RunExecute, whose loop ends once the executable is
        // closed; it matters when RunStart returned false. If this call throws, the bits are
        // already cleared, so the Close in the handler returns at once and the exception passes
        // on.
        Close();
    } catch (...) {
        Close();
        throw;
    }
}

CExecutable* CExecutable::GetRunning()
{
    return g_running;
}

} // namespace Kalvex
