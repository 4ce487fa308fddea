/*
 * Declares a tree node whose state is four bits and whose behaviour subclasses supply through
 * hooks. Open, Close, Suspend, Resume and Run do the walking and ordering, and call DoOpen,
 * DoClose, DoSuspend, DoResume, RunStart and RunEnd at the fitting moment. Subclasses normally
 * override those hooks and leave the walking alone.
 */
#pragma once
// Everything that can be opened, closed, suspended, resumed and run: the process,
// windows and documents. Executables form an ownership tree whose owner is also the
// messenger supervisor; Run frames every run of the system.

#include "framework/foundation/CBlock.h"
#include "framework/foundation/CFlags.h"
#include "framework/foundation/CList.h"
#include "framework/foundation/CMessenger.h"

namespace Kalvex {

class CExecutable : public virtual CMessenger {
public:
    // kClosing is a request, not a state: it counts only together with kOpen, and StillOpen acts
    // on it.
    enum : unsigned int { kOpen = 0x1, kClosing = 0x2, kAutoOpen = 0x4, kAutoDelete = 0x8 };

    CExecutable(bool autoOpen, bool autoDelete);
    CExecutable(CExecutable* owner, bool autoOpen, bool autoDelete);
    CExecutable(CExecutable* owner, CObjID id, bool canTarget, bool canBullseye, bool autoOpen, bool autoDelete);
    ~CExecutable() override;

    CMessenger* SubLocate(CObjID id) const override;
    CExecutable* DefaultWindowOwner() const override;
    virtual CExecutable* DefaultFloaterOwner() const;
    virtual CExecutable* DefaultDocumentOwner() const;

    virtual bool IsOpen() const { return flags_.IsSet(kOpen); }
    virtual bool IsClosed() const { return !flags_.IsSet(kOpen); }
    virtual bool IsClosing() const { return flags_.AllSet(kOpen | kClosing); }
    virtual bool AutoOpen() const { return flags_.IsSet(kAutoOpen); }
    virtual bool AutoDelete() const { return flags_.IsSet(kAutoDelete); }
    virtual void SetClosing(bool on) { flags_.Set(kClosing, on); }
    virtual void SetAllClosing(bool on);
    virtual void SetAutoOpen(bool on) { flags_.Set(kAutoOpen, on); }
    virtual void SetAutoDelete(bool on) { flags_.Set(kAutoDelete, on); }
    virtual void Open();
    virtual void Close();
    virtual void SetOpenState(bool open);
    virtual void ToggleOpenState() { SetOpenState(!IsOpen()); }
    // Returning false vetoes a forced or requested close of this executable.
    virtual bool ConfirmClose() { return true; }
    virtual void CheckClose(bool& force);
    // Called after the child has closed and before an auto-delete child is deleted, so the pointer
    // is valid during the call but should not be kept.
    virtual void JustClosed(CExecutable*) {}
    virtual bool StillOpen(bool& force);
    virtual void Suspend();
    virtual void Resume(bool activate);
    // False skips RunExecute and RunEnd; Run still closes the executable.
    virtual bool RunStart() { return true; }
    virtual void RunExecute();
    virtual void RunEnd() {}
    virtual void Run();
    virtual void DoOpen() {}
    virtual void DoClose() {}
    virtual void DoSuspend() {}
    virtual void DoResume(bool) {}

    // These two change the list only. The child's owner and supervisor are set in its constructor,
    // so adding a child here does not make this its owner.
    void AddExecutable(CExecutable* child) { children_.Append(child); }
    void RemoveExecutable(CExecutable* child) { children_.RemoveItem(child); }
    // Forgets a dying owner, which is also the supervisor.
    void VoidOwner(CExecutable* owner)
    {
        if (owner_ != owner)
            return;
        owner_ = nullptr;
        // A supervisor that was changed to another messenger since construction is left in place.
        if (GetSupervisor() == owner)
            SetSupervisor(nullptr);
    }
    CExecutable* GetOwner() const { return owner_; }
    std::uint64_t CountExecutables() const { return children_.Count(); }
    CExecutable* GetExecutable(std::uint64_t index) const { return children_.Get(index); }

    // The executable whose base execute step is active; null outside any.
    static CExecutable* GetRunning();

private:
    void Attach(CExecutable* owner);

    // Not owned; the owner's destructor resets it through VoidOwner.
    CExecutable* owner_ = nullptr;
    // Plain pointers in order of registration; a child is deleted from here only when its
    // auto-delete bit is set.
    CList<CExecutable, CObjectBlock> children_;
    CFlags<unsigned int> flags_;
};

} // namespace Kalvex
