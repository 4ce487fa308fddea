/*
 * Runs a modal mouse track: Track sets up the state, then calls CProcess::ExecuteTracker until
 * something clears kInLoop. Each such call takes one native event, or makes an idle pass, and
 * hands it to a Handle method, which updates the state and calls the matching Track hook. A hook
 * that returns false ends the loop through MouseUp. The origin, clip and visible region are the
 * tracker's own copies and must follow each scroll, since Orient puts them back on the port.
 * CPanner replaces the mouse step with one that scrolls the view by the distance dragged.
 */
#include "framework/ui/CTracker.h"

#include <algorithm>
#include <cmath>

#include "framework/foundation/CIdler.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/ui/CContext.h"
#include "framework/ui/CMouse.h"
#include "framework/ui/CPane.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/NativeEvents.h"
#include "platform/ui/Application.h"
#include "platform/ui/RunLoop.h"

namespace Kalvex {

CTracker* CTracker::gTracker = nullptr;

namespace {

// Measured on the run loop's clock, the one ExecuteTracker compares it with.
double g_lastIdlePass = 0;

// Mouse downs, ups, moves and drags of every button, key downs and ups and
// modifier changes.
constexpr Native::EventMask kTrackingMask = 0xE001CFE;
// In seconds, and used twice: as the longest wait for an event and as the shortest gap between two
// idle passes.
constexpr double kTrackingWait = 0.03;

// Fills only hooks that are still empty, so later trackers change nothing. The lambdas look up
// gTracker when called and so serve whichever tracker is current then.
void InstallProcessHooks()
{
    CProcess::Hooks& hooks = CProcess::GetHooks();
    if (!hooks.trackerActive)
        hooks.trackerActive = [] { return CTracker::gTracker != nullptr; };
    if (!hooks.trackerIdle)
        hooks.trackerIdle = [](const CSystemTime& now) {
            CTracker* t = CTracker::gTracker;
            if (t && t->TakesIdleCalls())
                t->HandleIdle(now);
        };
}

CKeyboardMessage KeyMessageOf(const Native::Event& event)
{
    const CObjID kind = event.type == Native::EventType::KeyUp ? kMsg_KeyUp : kMsg_KeyDown;
    // Only the first character is passed on; an event without characters gives 0.
    const unsigned int character = event.characters.empty() ? 0 : event.characters[0];
    return CKeyboardMessage(kind, CKeyboardKey(event.keyCode, character), EventModifiers(event), EventTime(event), 1,
                            event.isRepeat);
}

// One axis of an auto-scroll step.
int StepAxis(int x, int low, int high, int minimum)
{
    // The range includes low but not high. With 0 to 100 and a minimum of 8, x = -3 gives -8, x =
    // 99 gives 0, x = 100 gives 8 (1 raised to the minimum) and x = 120 gives 21.
    if (x < low)
        return -std::max(low - x, minimum);
    if (x >= high)
        return std::max(x - high + 1, minimum);
    return 0;
}

} // namespace

double CTracker::LastIdlePass()
{
    return g_lastIdlePass;
}

void CTracker::SetLastIdlePass(double t)
{
    g_lastIdlePass = t;
}

CTracker::CTracker(CView& view, CFlags<unsigned int> options) : view_(&view), context_(view.GetContext())
{
    ApplyOptions(options);
}

CTracker::CTracker(CView& view, CFlags<unsigned int> options, const CPointL& autoScrollMinimum)
    : view_(&view), context_(view.GetContext()), autoScrollMin_(autoScrollMinimum)
{
    ApplyOptions(options);
}

// Without a view, ApplyOptions leaves auto-scroll and pinning off whatever the options say, and
// positions are not converted to drawing coordinates.
CTracker::CTracker(CFlags<unsigned int> options, CContext* context) : context_(context)
{
    ApplyOptions(options);
}

CTracker::~CTracker()
{
    // Keeps gTracker and the view's paint tracker from pointing at a destroyed object.
    if (gTracker == this)
        StopBeingCurrent();
}

void CTracker::ApplyOptions(CFlags<unsigned int> options)
{
    InstallProcessHooks();
    SetAutoScroll(options.IsSet(kTrack_AutoScrollX), options.IsSet(kTrack_AutoScrollY));
    SetKeyEvents(options.IsSet(kTrack_KeyEvents));
    SetClickEvents(options.IsSet(kTrack_ClickEvents));
    SetIdleEvents(options.IsSet(kTrack_IdleEvents));
    SetPinMouseToBounds(options.IsSet(kTrack_PinToBounds));
    SetSmoothMouse(options.IsSet(kTrack_SmoothMouse));
}

// An axis is turned on only if the view can scroll along it at the time of this call. kAutoScroll
// sums up both axes, so the mouse code has a single flag to test.
void CTracker::SetAutoScroll(bool horizontal, bool vertical)
{
    const bool x = view_ && horizontal && view_->XScrollable();
    const bool y = view_ && vertical && view_->YScrollable();
    flags_.Set(kAutoScrollX, x);
    flags_.Set(kAutoScrollY, y);
    flags_.Set(kAutoScroll, x || y);
}

void CTracker::SetPinMouseToBounds(bool on)
{
    flags_.Set(kPinToBounds, on && view_);
}

bool CTracker::WantsKeyEvents() const
{
    return flags_.IsSet(kKeyEvents) && (!view_ || view_->IsBullseye());
}

void CTracker::BecomeCurrent()
{
    gTracker = this;
    CView::SetPaintTracker(this);
}

// Each pointer is cleared only if it still names this tracker, so one that has since become
// current is left in place.
void CTracker::StopBeingCurrent()
{
    if (gTracker == this)
        gTracker = nullptr;
    if (CView::GetPaintTracker() == this)
        CView::SetPaintTracker(nullptr);
}

void CTracker::Orient()
{
    if (view_ && context_)
        context_->SetOriginAndClip(origin_, clip_);
}

void CTracker::Pin(CPointD& p) const
{
    if (!view_)
        return;
    const CRectL b = view_->GetBounds();
    // The upper limit comes first and the lower one last, so bounds narrower than one unit give
    // the left or top edge. With 0 to 100, 150 becomes 99 and -5 becomes 0.
    if (p.h > b.right - 1.0)
        p.h = b.right - 1.0;
    if (p.h < b.left)
        p.h = b.left;
    if (p.v > b.bottom - 1.0)
        p.v = b.bottom - 1.0;
    if (p.v < b.top)
        p.v = b.top;
}

void CTracker::ClipToVisible()
{
    // Starts again from visible_, not from the old clip, so places that child views no longer
    // cover come back.
    clip_ = visible_;
    if (view_)
        view_->SubtractChildRegions(clip_, nullptr);
}

// The flags kInitialized, kBegun and kCaptured are set once their step has succeeded and cleared
// just before it is undone. Cancel can therefore run at any point, from a hook or the catch block,
// and undo only what was done, once. If TrackBegin refuses, TrackEnd is not called but
// TrackDispose is.
void CTracker::Track(const CMouseClick& click)
{
    CProcess* process = CProcess::Get();
    Native::Application& app = Native::Application::Shared();
    // Put back on every way out: the early return, the normal end and the rethrow.
    const bool coalescing = app.IsMouseCoalescingEnabled();
    if (flags_.IsSet(kSmoothMouse))
        app.SetMouseCoalescingEnabled(false);
    // Idle passes replay the last event's mouse state, so one from before this track must not
    // remain.
    if (process)
        process->ClearLastOSEvent();
    BecomeCurrent();
    if (!context_) {
        // Nothing to track in; staying current would silence the process's mouse moves.
        StopBeingCurrent();
        app.SetMouseCoalescingEnabled(coalescing);
        return;
    }
    CSaveGraphicsPort save(context_);
    try {
        flags_.Clear(kInLoop | kInitialized | kBegun | kCaptured | kTracking | kCancelled);
        flags_.Set(kInLoop | kTracking);
        start_ = click;
        if (view_) {
            context_->GetOriginAndClip(origin_, clip_);
            if (view_->HasChildren())
                view_->GetVisibleView(visible_);
            else
                visible_ = clip_;
            // Done before start_ is copied, so the previous and current states begin inside the
            // bounds too.
            if (flags_.IsSet(kPinToBounds)) {
                CPointD p = start_.GetPosition();
                Pin(p);
                start_.SetPosition(p);
            }
        }
        previous_ = start_;
        current_ = start_;
        Orient();
        TrackInitialize();
        flags_.Set(kInitialized);
        Orient();
        if (TrackBegin()) {
            flags_.Set(kBegun);
            context_->CaptureMouse();
            flags_.Set(kCaptured);
            // MouseUp and Cancel end this loop by clearing kInLoop; without a process it ends on
            // its first round.
            while (flags_.IsSet(kInLoop)) {
                if (process)
                    process->ExecuteTracker(*this);
                else
                    flags_.Clear(kInLoop);
            }
            // Lets TrackEnd read the time of the end from the current state.
            current_.SetTime(CSystemTime::Now());
            // A hook may have called Cancel during the loop; the flags are then already clear and
            // the clean-up below is skipped.
            if (flags_.IsSet(kCaptured)) {
                flags_.Clear(kCaptured);
                context_->ReleaseMouse();
            }
            if (flags_.IsSet(kBegun)) {
                flags_.Clear(kBegun);
                Orient();
                TrackEnd(false);
            }
        } else {
            flags_.Clear(kTracking);
        }
        if (flags_.IsSet(kInitialized)) {
            flags_.Clear(kInitialized);
            Orient();
            TrackDispose();
        }
        StopBeingCurrent();
        flags_.Clear(kInLoop);
    } catch (...) {
        // Still inside the scope of save, so the hooks that Cancel calls run before the port is
        // restored.
        Cancel();
        app.SetMouseCoalescingEnabled(coalescing);
        throw;
    }
    app.SetMouseCoalescingEnabled(coalescing);
}

void CTracker::Cancel()
{
    // Comes before the hooks, so TrackEnd and TrackDispose run when this is no longer the current
    // tracker. TrackEnd gets true here and false after a normal loop.
    StopBeingCurrent();
    flags_.Clear(kInLoop | kTracking);
    flags_.Set(kCancelled);
    ReleaseMouseCapture();
    if (flags_.IsSet(kBegun)) {
        flags_.Clear(kBegun);
        Orient();
        TrackEnd(true);
    }
    if (flags_.IsSet(kInitialized)) {
        flags_.Clear(kInitialized);
        Orient();
        TrackDispose();
    }
}

void CTracker::ReleaseMouseCapture()
{
    if (!flags_.IsSet(kCaptured))
        return;
    flags_.Clear(kCaptured);
    if (context_)
        context_->ReleaseMouse();
}

bool CTracker::IsAutoScrollLocation(const CPointL& p)
{
    return view_ && view_->IsAutoScrollLocation(CPointD(p.h, p.v), this);
}

CPointL CTracker::AutoScrollStep(const CPointD& p) const
{
    const CRectL v = view_->GetView();
    const int x = int(p.h), y = int(p.v);
    return CPointL(flags_.IsSet(kAutoScrollX) ? StepAxis(x, v.left, v.right, autoScrollMin_.h) : 0,
                   flags_.IsSet(kAutoScrollY) ? StepAxis(y, v.top, v.bottom, autoScrollMin_.v) : 0);
}

// Works out the same step as HandleMouse without scrolling. The step is pinned to the scroll
// range: if the range ends at 100, a step of 8 from 95 reaches 100 and gives true, while from 100
// nothing changes and the answer is false.
bool CTracker::WouldAutoScroll(const CPointL& global)
{
    if (!view_ || !flags_.IsSet(kAutoScroll))
        return false;
    CPointL local = global;
    view_->GlobalToLocal(local);
    if (!IsAutoScrollLocation(local))
        return false;
    const CPointL step = AutoScrollStep(CPointD(local.h, local.v));
    const CPointL now = view_->GetScrollPosition();
    CPointL next(now.h + step.h, now.v + step.v);
    view_->PinScrollPosition(next);
    return next != now;
}

// Needs both a view and a context, which HandleMouse checks. If scrolling moves the view, the
// origin and visible region shift with it. If not, the stored positions shift the other way to
// stay on the same content: with dy = 10, a start at v = 50 becomes 40.
void CTracker::AutoScrollBy(int dx, int dy)
{
    PreAutoScroll(dx, dy);
    {
        CSaveGraphicsPort save(context_);
        // Scrolls under the whole visible region, because clip_ leaves out the child views.
        context_->SetClipRegion(visible_);
        view_->ScrollView(dx, dy, true, true);
        if (view_->ScrollingMovesView()) {
            origin_ = CPointL(origin_.h + dx, origin_.v + dy);
            visible_.Offset(dx, dy);
        } else {
            start_.SetPosition(CPointD(start_.GetPosition().h - dx, start_.GetPosition().v - dy));
            previous_.SetPosition(CPointD(previous_.GetPosition().h - dx, previous_.GetPosition().v - dy));
            OffsetLocalCoordinates(-dx, -dy);
        }
        // The scroll may have moved child views, so the clip is worked out again before
        // PostAutoScroll can draw.
        ClipToVisible();
        context_->SetOriginAndClip(origin_, clip_);
        PostAutoScroll(dx, dy);
    }
}

bool CTracker::HandleMouse(const CMouseState& state)
{
    current_ = state;
    bool moved = false;
    if (view_ && context_) {
        bool scrolled = false;
        {
            CSaveGraphicsPort save(context_);
            // The mouse position is converted with the tracker's own origin, whatever the port
            // held before.
            context_->SetOriginAndClip(origin_, clip_);
            CPointD p = current_.GetPosition();
            context_->GlobalToDraw(p);
            current_.SetPosition(p);
            if (flags_.IsSet(kAutoScroll) && IsAutoScrollLocation(p.ToLPointForRectContainment())) {
                const CPointL step = AutoScrollStep(p);
                const CPointL now = view_->GetScrollPosition();
                CPointL next(now.h + step.h, now.v + step.v);
                view_->PinScrollPosition(next);
                // At the end of the scroll range the pinned position equals the present one, and
                // no scroll is made.
                if (next != now) {
                    AutoScrollBy(next.h - now.h, next.v - now.v);
                    scrolled = true;
                }
            }
            if (flags_.IsSet(kPinToBounds)) {
                CPointD q = current_.GetPosition();
                Pin(q);
                current_.SetPosition(q);
            }
        }
        // A scroll counts as a move even if the mouse is still, because other content now lies
        // under it.
        moved = scrolled || current_.GetPosition() != previous_.GetPosition();
    } else {
        moved = current_.GetPosition() != previous_.GetPosition();
    }
    const bool changed = current_.GetModifiers().GetFlags() != previous_.GetModifiers().GetFlags();
    if (moved || changed) {
        if (!TrackChange(moved, changed)) {
            flags_.Clear(kTracking);
            MouseUp();
        }
        // Updated after TrackChange, so the hook can compare the old state with the new one.
        previous_ = current_;
    }
    return moved || changed;
}

// HandleClick and HandleIdle follow the same pattern: orient the port, ask the hook, and on false
// clear kTracking and leave through MouseUp. IsTracking can then tell a refusal by a hook from a
// plain button release.
bool CTracker::HandleKeyboard(const CKeyboardMessage& message)
{
    Orient();
    const bool go = TrackKeyboard(message);
    if (!go) {
        flags_.Clear(kTracking);
        MouseUp();
    }
    return go;
}

bool CTracker::HandleClick(const CMouseClick& click)
{
    Orient();
    const bool go = TrackClick(click);
    if (!go) {
        flags_.Clear(kTracking);
        MouseUp();
    }
    return go;
}

bool CTracker::HandleIdle(const CSystemTime& now)
{
    Orient();
    const bool go = TrackIdle(now);
    if (!go) {
        flags_.Clear(kTracking);
        MouseUp();
    }
    return go;
}

void CTracker::DrawPane(const CViewState& s)
{
    // Only panes have this step; the cast gives null for other views and for no view.
    if (CPane* pane = dynamic_cast<CPane*>(view_))
        pane->DrawPane(s);
}

void CTracker::DrawFrame(const CViewState& s)
{
    if (CPane* pane = dynamic_cast<CPane*>(view_))
        pane->DrawFrame(s);
}

void CTracker::DrawView(const CViewState& s)
{
    if (view_)
        view_->DrawView(s);
}

void CTracker::DrawContent(const CViewState& s)
{
    if (view_)
        view_->DrawContent(s);
}

void CTracker::Draw(const CViewState& s)
{
    if (view_)
        view_->Draw(s);
}

void CTracker::DrawBounds(const CViewState& s)
{
    if (view_)
        view_->DrawBounds(s);
}

void CTracker::DrawBackground(const CViewState& s)
{
    if (view_)
        view_->DrawBackground(s);
}

// Does one round of the loop. True means an event was taken; false means an idle pass was made or
// it was too early for one.
bool CProcess::ExecuteTracker(CTracker& tracker)
{
    Native::Application& app = Native::Application::Shared();
    Native::RunLoop& loop = Native::RunLoop::Main();
    const CPointD mouse = CMouse::Location();
    const bool scrolling = tracker.WouldAutoScroll(CPointL(int(std::lround(mouse.h)), int(std::lround(mouse.v))));
    // With idle calls wanted, a scroll possible or idlers waiting, the deadline of 0 has already
    // passed, so NextEvent does not block.
    const bool noWait = tracker.TakesIdleCalls() || scrolling || CIdler::NeedsTime();
    const double deadline = noWait ? 0.0 : loop.Now() + kTrackingWait;
    Native::EventRef event = app.NextEvent(kTrackingMask, deadline, Native::kEventTrackingRunLoopMode, true);
    if (event) {
        // Kept for the idle passes below, which use its mouse state again.
        SetLastOSEvent(event);
        using T = Native::EventType;
        switch (event->type) {
        case T::LeftMouseDown:
        case T::RightMouseDown:
        case T::OtherMouseDown:
            if (tracker.GetFlags().IsSet(CTracker::kClickEvents))
                tracker.HandleClick(CMouseClick(event.get(), kMsg_MouseDown));
            break;
        case T::LeftMouseUp:
        case T::RightMouseUp:
        case T::OtherMouseUp: {
            const CMouseClick up(event.get(), kMsg_MouseDown);
            // Only the button that began the track ends it; the release of another button is
            // dropped.
            if (up.GetButton() == tracker.GetStartClick().GetButton()) {
                tracker.MouseUp();
                // The view's own mouse-up handling sees it after the loop.
                app.PostEvent(event, true);
            }
            break;
        }
        case T::MouseMoved:
        case T::LeftMouseDragged:
        case T::RightMouseDragged:
        case T::OtherMouseDragged:
        // A modifier change goes the same way as a move, so TrackChange hears of it while the
        // mouse is still.
        case T::FlagsChanged:
            tracker.HandleMouse(CMouseState(event.get()));
            break;
        case T::KeyDown:
            if (tracker.WantsKeyEvents()) {
                CKeyboardMessage key = KeyMessageOf(*event);
                tracker.HandleKeyboard(key);
                // One key press is handed over twice, first as a key down and then as a character.
                key.ID(kMsg_KeyChar);
                tracker.HandleKeyboard(key);
            }
            break;
        case T::KeyUp:
            if (tracker.WantsKeyEvents())
                tracker.HandleKeyboard(KeyMessageOf(*event));
            break;
        default:
            app.SendEvent(event);
            break;
        }
        return true;
    }
    const double now = loop.Now();
    // Keeps rounds that don't wait from making idle passes too often: after a pass at 10.00, a
    // round at 10.02 returns here and one at 10.04 goes on.
    if (now - CTracker::LastIdlePass() <= kTrackingWait)
        return false;
    Native::EventRef last;
    GetLastOSEvent(last);
    const bool idle = tracker.TakesIdleCalls();
    // Replaying the last mouse state keeps auto-scroll going while the mouse rests outside the
    // view. A last event without a mouse position leaves only the idle call.
    if (last && CMouseState::HasValidMousePosition(last.get())) {
        const CMouseState state(last.get());
        if (CView* view = tracker.GetView())
            view->SetCursor(state);
        // Idle time is given only if the mouse step changed nothing and did not end the loop.
        if (!tracker.HandleMouse(state) && idle && tracker.InLoop())
            tracker.HandleIdle(CSystemTime::Now());
    } else if (idle && tracker.InLoop()) {
        tracker.HandleIdle(CSystemTime::Now());
    }
    CIdler::ProcessNext();
    CTracker::SetLastIdlePass(now);
    return false;
}

// The options can't go straight to the base class: kHorizontalOnly and kVerticalOnly have the same
// bits, 0x1 and 0x2, as kTrack_AutoScrollX and kTrack_AutoScrollY. The base gets none, and the
// three event options are set here.
CPanner::CPanner(CView& view, CFlags<unsigned int> options) : CTracker(view, CFlags<unsigned int>(0u))
{
    SetKeyEvents(options.IsSet(kTrack_KeyEvents));
    SetClickEvents(options.IsSet(kTrack_ClickEvents));
    SetIdleEvents(options.IsSet(kTrack_IdleEvents));
    SetConstraints(options.IsSet(kHorizontalOnly), options.IsSet(kVerticalOnly));
}

void CPanner::SetConstraints(bool horizontalOnly, bool verticalOnly)
{
    constraints_.Set(kHorizontalOnly, horizontalOnly);
    constraints_.Set(kVerticalOnly, verticalOnly);
}

// One constraint alone fixes the axis, and none leaves the movement free. With both set it is free
// until Shift is down: Option then picks horizontal, Command vertical, and otherwise the larger
// distance wins, so (12, -30) gives (0, -30). A tie goes to vertical.
CPointD CPanner::Movement(CFlags<unsigned int> constraints, const CKeyboardMod& mods, const CPointD& d)
{
    const bool h = constraints.IsSet(kHorizontalOnly), v = constraints.IsSet(kVerticalOnly);
    if (h && !v)
        return CPointD(d.h, 0);
    if (v && !h)
        return CPointD(0, d.v);
    if (!h && !v)
        return d;
    if (!mods.Shift())
        return d;
    if (mods.Option())
        return CPointD(d.h, 0);
    if (mods.Command())
        return CPointD(0, d.v);
    return std::fabs(d.h) > std::fabs(d.v) ? CPointD(d.h, 0) : CPointD(0, d.v);
}

// The starting origin and scroll position must be stored before the base class runs the loop,
// since HandleMouse measures from them.
void CPanner::Track(const CMouseClick& click)
{
    if (CContext* c = GetContext())
        startOrigin_ = c->GetOrigin();
    if (CView* v = GetView()) {
        const CPointL p = v->GetScrollPosition();
        startPosition_ = lastPosition_ = targetPosition_ = CPointD(p.h, p.v);
    }
    CTracker::Track(click);
}

bool CPanner::HandleMouse(const CMouseState& state)
{
    Current() = state;
    CView* view = GetView();
    CContext* context = GetContext();
    if (!view || !context)
        return false;
    {
        CSaveGraphicsPort save(context);
        // Uses the origin from the start of the track, so the panner's own scrolling doesn't alter
        // the distance measured.
        context->SetOrigin(startOrigin_);
        CPointD p = Current().GetPosition();
        context->GlobalToDraw(p);
        Current().SetPosition(p);
    }
    // Start less current makes the content follow the mouse: a drag from h = 100 to 80 gives 20,
    // and a scroll position of 50 becomes 70.
    const CPointD d(GetStartClick().GetPosition().h - Current().GetPosition().h,
                    GetStartClick().GetPosition().v - Current().GetPosition().v);
    const CPointD move = Movement(constraints_, Current().GetModifiers(), d);
    // Worked out from the start each time, so a drag past the scroll limit adds up no error and
    // the view follows again once the mouse comes back.
    targetPosition_ = CPointD(startPosition_.h + move.h, startPosition_.v + move.v);
    view->PinScrollPosition(targetPosition_);
    if (targetPosition_ == lastPosition_)
        return false;
    const double dx = targetPosition_.h - lastPosition_.h, dy = targetPosition_.v - lastPosition_.v;
    {
        CSaveGraphicsPort save(context);
        view->ScrollView(dx, dy, true, false);
    }
    if (view->ScrollingMovesView()) {
        const int ix = int(dx), iy = int(dy);
        Origin() = CPointL(Origin().h + ix, Origin().v + iy);
        VisibleRegion().Offset(ix, iy);
    }
    ClipToVisible();
    Orient();
    // TrackPan stands in for TrackChange here; a false result ends the loop, but the scroll
    // already made is still recorded below.
    if (!TrackPan())
        MouseUp();
    lastPosition_ = targetPosition_;
    return true;
}

CPreserveMouseSmoothing::CPreserveMouseSmoothing(bool disable)
    : wasEnabled_(Native::Application::Shared().IsMouseCoalescingEnabled())
{
    if (disable)
        Native::Application::Shared().SetMouseCoalescingEnabled(false);
}

CPreserveMouseSmoothing::~CPreserveMouseSmoothing()
{
    // Restores the saved setting even if the constructor changed nothing, so changes made within
    // the scope are undone too.
    Native::Application::Shared().SetMouseCoalescingEnabled(wasEnabled_);
}

} // namespace Kalvex
