/*
 * Drives the process from the run loop. Posted events wait in 256 buckets by priority, and
 * occupied_ keeps a bit for each bucket that holds any. The observer calls ObserverPass(), which
 * runs at most one queued event, or follows the mouse when none waits, then closes marked popups
 * and checks whether the running executable should stop. A timer gives idlers their time, and the
 * hooks let other code join in without being named here.
 */
#include "framework/ui/CProcess.h"

#include <cstdio>

#include "framework/foundation/CIdler.h"
#include "framework/ui/CKeyboard.h"
#include "framework/ui/CTimer.h"
#include "framework/ui/CallbackGuard.h"
#include "framework/ui/NativeEvents.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/RunLoop.h"

namespace Kalvex {

namespace {

constexpr double kIdlePeriod = 0.2;

bool KeyIsDown(unsigned int keyCode)
{
    Native::Application* app = Native::Application::Existing();
    return app && app->IsKeyDown(keyCode);
}

} // namespace

CProcess::Hooks& CProcess::GetHooks()
{
    // Made on the first call, so static initializers elsewhere can fill it before a process
    // exists. Entries may be empty and are tested before use.
    static Hooks hooks;
    return hooks;
}

CProcess::CProcess(bool makeApplication) : CExecutable(nullptr, CObjID(), true, true, false, false)
{
    // Set before the observer is added, since ObserverPass() finds the process through Get() and
    // does nothing without one.
    current_ = this;
    if (makeApplication)
        Native::Application::Shared();
    CKeyboard::SetKeyStateSource(&KeyIsDown);
    observer_ = Native::RunLoop::Main().AddObserver(Native::kCommonRunLoopModes, true, 0, &CProcess::ObserverPass);
    idleTimer_ = new CTimer(CSystemTime(kIdlePeriod), &CProcess::IdlerTimerProc, nullptr, nullptr);
    Native::Application* app = Native::Application::Existing();
    processFlags_.Set(kFrontProcess, !app || app->IsActive());
    mouseMovedHook_ = true;
    idleTimer_->StartTicking();
    SetBullseye(true);
}

CProcess::~CProcess()
{
    [this]() noexcept {
        // Events still waiting are deleted without being run. HighestBucket() is asked again after
        // each bit is cleared, and gives -1 when nothing is left.
        for (int b = HighestBucket(); b >= 0; b = HighestBucket()) {
            auto& bucket = queue_[std::size_t(b)];
            for (CProcessEvent* event : bucket)
                delete event;
            bucket.clear();
            occupied_[b >> 6] &= ~(std::uint64_t{1} << (b & 63));
        }
        lastOSEvent_.reset();
        delete idleTimer_;
        idleTimer_ = nullptr;
        Native::RunLoop::Main().RemoveObserver(observer_);
    }();
    // A process made later may have taken current_, and then its pointer must stay.
    if (current_ == this)
        current_ = nullptr;
}

void CProcess::MakeFrontProcess(bool allWindows)
{
    // The application comes to the front (its delegate resumes the process), with
    // all its windows or only its front one.
    const auto bringForward = [allWindows] { Native::ActivateApplication(allWindows); };
    if (GetHooks().restoreFrontWindow)
        GetHooks().restoreFrontWindow(bringForward);
    else
        bringForward();
}

bool CProcess::Pending()
{
    if (NextProcessEvent())
        return true;
    Native::Application& app = Native::Application::Shared();
    const double now = Native::RunLoop::Main().Now();
    // Only looks: the time limit is now, so nothing is waited for, and false leaves the event in
    // the queue.
    return app.NextEvent(Native::kAnyEvent, now, Native::kEventTrackingRunLoopMode, false) != nullptr;
}

bool CProcess::Execute(CFlags<unsigned int> flags)
{
    // A nested run replaces the flags ObserverPass() reads, so the outer run's are put back on the
    // way out. EndlessWait goes on to the caller; other exceptions are reported and the result is
    // still true.
    const CFlags<unsigned int> saved = executeFlags_;
    executeFlags_ = flags;
    try {
        Native::Application::Shared().Run();
    } catch (const Native::EndlessWait&) {
        executeFlags_ = saved;
        throw;
    } catch (...) {
        ReportCaughtException();
    }
    executeFlags_ = saved;
    return true;
}

// Each of the four words covers 64 buckets. For bucket 133, word 2 has bit 5 as its highest, which
// leaves 58 leading zeros, and 2 * 64 + 63 - 58 = 133. A zero word is skipped because
// __builtin_clzll is undefined for 0.
int CProcess::HighestBucket() const
{
    for (int w = 3; w >= 0; --w)
        if (occupied_[w])
            return w * 64 + 63 - __builtin_clzll(occupied_[w]);
    return -1;
}

// Takes ownership of the event, and deletes it if the push fails.
void CProcess::PostProcessEvent(CProcessEvent* event)
{
    if (!event)
        return;
    const signed char priority = event->GetPriority();
    CMutexScope lock(queueLock_);
    try {
        Bucket(priority).push_back(event);
    } catch (...) {
        delete event;
        throw;
    }
    // Priorities -128 to 127 map to buckets 0 to 255: priority 5 gives bucket 133, which is word
    // 2, bit 5. The bit is set only after the push, so a failed push marks nothing.
    const int b = priority + 128;
    occupied_[b >> 6] |= std::uint64_t{1} << (b & 63);
}

// The event stays in the queue, which still owns it; within a priority the oldest comes first.
CProcessEvent* CProcess::NextProcessEvent()
{
    CMutexScope lock(queueLock_);
    const int b = HighestBucket();
    return b < 0 ? nullptr : queue_[std::size_t(b)].front();
}

std::size_t CProcess::CountProcessEvents() const
{
    CMutexScope lock(queueLock_);
    std::size_t count = 0;
    for (const auto& bucket : queue_)
        count += bucket.size();
    return count;
}

void CProcess::DispatchProcessEvent()
{
    CProcessEvent* event = nullptr;
    {
        // The lock covers only the removal, so a running event does not hold up threads that post.
        CMutexScope lock(queueLock_);
        const int b = HighestBucket();
        if (b < 0)
            return;
        auto& bucket = queue_[std::size_t(b)];
        event = bucket.front();
        bucket.pop_front();
        // A bit left set would make HighestBucket() choose an empty bucket, whose front() is
        // undefined.
        if (bucket.empty())
            occupied_[b >> 6] &= ~(std::uint64_t{1} << (b & 63));
    }
    // Deleted also when it throws, before the exception goes on.
    std::unique_ptr<CProcessEvent> owned(event);
    owned->Execute();
}

void CProcess::VoidMessenger(CMessenger* messenger)
{
    CMutexScope lock(queueLock_);
    // From the next to run onwards.
    for (int b = HighestBucket(); b >= 0; --b) {
        auto& bucket = queue_[std::size_t(b)];
        if (bucket.empty())
            continue;
        for (auto it = bucket.begin(); it != bucket.end();) {
            CProcessEvent* event = *it;
            // An event that is no longer valid without the messenger is dropped unrun. One already
            // taken out by DispatchProcessEvent() is not reached here.
            event->VoidMessenger(messenger);
            if (event->IsValid()) {
                ++it;
                continue;
            }
            it = bucket.erase(it);
            delete event;
        }
        if (bucket.empty())
            occupied_[b >> 6] &= ~(std::uint64_t{1} << (b & 63));
    }
}

void CProcess::MouseEvent(const CMouseState&)
{
    Hooks& hooks = GetHooks();
    if (IsFrontProcess() && hooks.arrowCursor)
        hooks.arrowCursor();
    if (hooks.clearMouseView)
        hooks.clearMouseView();
}

double CProcess::MaxEventLoopSleep(bool busy) const
{
    if (IsFrontProcess())
        return busy ? 0 : 1;
    return busy ? 0.5 : 2;
}

void CProcess::Suspend()
{
    // A second call does not suspend the executable again. The front flag is still set during
    // CExecutable::Suspend(), just as Resume() sets it before calling its base.
    if (IsFrontProcess()) {
        CExecutable::Suspend();
        processFlags_.Clear(kFrontProcess);
    }
    if (GetHooks().clearMouseView)
        GetHooks().clearMouseView();
}

void CProcess::Resume(bool activate)
{
    if (IsFrontProcess())
        return;
    processFlags_.Set(kFrontProcess);
    CExecutable::Resume(activate);
    ResumeActivate();
    UpdateMainMenuBar(false, true);
}

CSystemTime CProcess::LastOSEventTime() const
{
    return lastOSEvent_ ? EventTime(*lastOSEvent_) : CSystemTime();
}

CKeyboardMod CProcess::LastOSEventMods() const
{
    return lastOSEvent_ ? EventModifiers(*lastOSEvent_) : CKeyboardMod();
}

float CProcess::GetCurrentEventPressure() const
{
    if (!lastOSEvent_)
        return 0;
    using Native::EventType;
    switch (lastOSEvent_->type) {
    case EventType::LeftMouseDown:
    case EventType::RightMouseDown:
    case EventType::OtherMouseDown:
    case EventType::LeftMouseDragged:
    case EventType::RightMouseDragged:
    case EventType::OtherMouseDragged:
        return lastOSEvent_->pressure;
    default:
        return 0;
    }
}

void CProcess::PerformProcessEvent()
{
    // One event a pass; while any wait, the mouse work below is put off.
    if (NextProcessEvent()) {
        DispatchProcessEvent();
        return;
    }
    if (executeFlags_.IsSet(kExecuteQuiet))
        return;
    Hooks& hooks = GetHooks();
    const bool tracking = hooks.trackerActive && hooks.trackerActive();
    if (tracking && IsFrontProcess() && hooks.trackerIdle)
        hooks.trackerIdle(CSystemTime::Now());
    CProcessMouseWindow* window = nullptr;
    if (!tracking && IsFrontProcess() && !(hooks.menuOpen && hooks.menuOpen()) && hooks.mouseWindow)
        window = hooks.mouseWindow();
    if (!window) {
        // The remembered place is dropped so that the next window to follow the mouse is normally
        // told of a pointer that has not moved.
        lastMouseLocation_ = {};
        return;
    }
    Native::Application& app = Native::Application::Shared();
    Native::EventRef current = app.CurrentEvent();
    CMouseState state(current.get());
    const Native::Point location = app.MouseLocation();
    // A changed modifier counts as a move even when the pointer rests.
    if (location.x == lastMouseLocation_.x && location.y == lastMouseLocation_.y
        && state.GetModifiers().GetFlags() == lastMouseModifiers_.GetFlags())
        return;
    if (Native::PointInRect(location, window->OSWindowFrame())) {
        window->SynthesizedMouseMove(state);
        lastMouseLocation_ = location;
        lastMouseModifiers_ = state.GetModifiers();
    } else {
        lastMouseLocation_ = {};
    }
}

void CProcess::ObserverPass()
{
    CProcess* process = Get();
    if (!process)
        return;
    const CFlags<unsigned int> flags = process->executeFlags_;
    // A throwing process event, tracker or mouse call is reported here: it must not
    // unwind through the run loop, and a modal run has no Execute to catch it.
    GuardedCall([process] { process->PerformProcessEvent(); });
    GuardedCall([] {
        // Not under a tracker: the click it follows may be inside the popup.
        Hooks& hooks = GetHooks();
        if (hooks.closeClosingPopups && !(hooks.trackerActive && hooks.trackerActive()))
            hooks.closeClosingPopups();
    });
    GuardedCall([process, flags] {
        Native::Application& app = Native::Application::Shared();
        CExecutable* running = CExecutable::GetRunning();
        if (!app.ModalWindow() && running) {
            bool force = running->IsClosing();
            if (!running->StillOpen(force)) {
                app.Stop();
                // Stop() takes effect only once an event has been handled, so an empty one is put
                // at the front of the queue to end the run promptly.
                app.PostEvent(Native::MakeApplicationDefinedEvent(), true);
                return;
            }
        }
        // A pass runs one event, so three waiting events need three passes, and the loop must be
        // woken rather than sleep. In a quiet run idlers do not keep it awake.
        if (process->NextProcessEvent())
            Native::RunLoop::Main().WakeUp();
        else if (flags.IsSet(kExecuteQuiet))
            return;
        else if (CIdler::NeedsTime())
            Native::RunLoop::Main().WakeUp();
    });
}

void CProcess::IdlerTimerProc(CTimer&, const CSystemTime&, const CSystemTime&, void*)
{
    Hooks& hooks = GetHooks();
    // Idlers wait while a tracker is active.
    if (!(hooks.trackerActive && hooks.trackerActive()))
        CIdler::ProcessNext();
}

} // namespace Kalvex
