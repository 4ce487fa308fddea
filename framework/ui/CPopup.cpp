/*
 * Keeps the open popups in a linked stack running from bottom_ to top_, beside a separate list of
 * the popups made for a view. Popup() places and opens the window, DoOpen() pushes it, and
 * DoClose() unlinks it before sending kMsg_PopupClosed. A cancel key only marks a popup;
 * CloseClosingPopups(), hooked into the process loop, acts on the mark later. PassWindowClick()
 * decides which popups a click elsewhere closes and whether the click goes on.
 */
#include "framework/ui/CPopup.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CMessage.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/layout/LumoWindowFunctions.h"
#include "framework/ui/CMouseState.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CTracker.h"
#include "platform/ui/RunLoop.h"

namespace Kalvex {

CWindow* CWindowBuilder<CPopup>::Build(CExecutable* owner, CExpressView& ev)
{
    return new CPopup(owner, ev);
}

CPopup* CPopup::bottom_ = nullptr;
CPopup* CPopup::top_ = nullptr;

namespace {
CWindowBuilder<CPopup> gBuilder("CPopup");

// The process closes every popup when it leaves the front, and those asked to close
// as its loop comes round.
const bool gPopupHookInstalled = [] {
    // A hook that is already set stays, and the table is made on first use, so this can run before
    // a process exists.
    if (!CProcess::GetHooks().closeAllPopups)
        CProcess::GetHooks().closeAllPopups = [] { CPopup::CloseAllPopups(true); };
    if (!CProcess::GetHooks().closeClosingPopups)
        CProcess::GetHooks().closeClosingPopups = [] { CPopup::CloseClosingPopups(); };
    return true;
}();

// How long an opening popup waits for the process to come to the front.
constexpr double kFrontWait = 0.5;
constexpr int kFrontPasses = 1000;
} // namespace

CWindowBuilder<CPopup>* CPopup::GetBuilder()
{
    return &gBuilder;
}

CPopup::CPopup(CExecutable* owner, CExpressView& layout) : CWindow(owner, kWin_Popup, layout) {}

CPopup::CPopup(CExecutable* owner, CFlags<unsigned int> features, const CWindowState& state, CObjID id)
    : CWindow(owner, kWin_Popup, features, state, id, false)
{}

CPopup::CPopup(CView& ownerView, CFlags<unsigned int> features, const CWindowState& state, CObjID id)
    : CWindow(ownerView.GetExecutable(), kWin_Popup, features, state, id, false), ownerView_(&ownerView)
{
    SetSupervisor(&ownerView);
    // Listed from construction on, so that OwnerViewGone() also reaches a popup that was never
    // opened.
    OwnedPopups().push_back(this);
}

CPopup::~CPopup()
{
    // Closed while still a popup: it leaves the stack and its owner hears of it.
    DestructWindow();
    // Does nothing when the popup is already unlinked; otherwise it keeps the static stack from
    // pointing at a destroyed one.
    Unlink();
    auto& owned = OwnedPopups();
    owned.erase(std::remove(owned.begin(), owned.end(), this), owned.end());
}

std::vector<CPopup*>& CPopup::OwnedPopups()
{
    static std::vector<CPopup*> popups;
    return popups;
}

void CPopup::OwnerViewGone(const CView* view)
{
    for (CPopup* p : OwnedPopups())
        if (p->ownerView_ == view) {
            p->ownerView_ = nullptr;
            p->SetSupervisor(p->GetOwner());
        }
}

// Expects a popup that is not linked yet. With A alone in the stack, pushing B sets B's below_ to
// A, A's above_ to B and top_ to B.
void CPopup::Push()
{
    below_ = top_;
    above_ = nullptr;
    if (top_)
        top_->above_ = this;
    else
        bottom_ = this;
    top_ = this;
}

void CPopup::Unlink()
{
    // A lone popup has no neighbours, so only top_ shows that it is linked.
    const bool linked = below_ || above_ || top_ == this;
    if (!linked)
        return;
    if (below_)
        below_->above_ = above_;
    if (above_)
        above_->below_ = below_;
    if (bottom_ == this)
        bottom_ = above_;
    if (top_ == this)
        top_ = below_;
    below_ = above_ = nullptr;
}

void CPopup::Popup(const CPointL& anchor, double h_, double v_, const std::function<double(double)>& round)
{
    if (IsOpen())
        return;
    // For a size of 100 by 100, an anchor of 300, 200 and fractions 0.5 and 0, left is 300 - 50 =
    // 250 and top is 200. The anchor is widened to 64 bits so that the subtraction cannot overflow
    // before the result is pinned.
    const CPointL size = PopupSize();
    // The anchor fractions may come from layouts: a place beyond any screen is pinned.
    const int left = PinCoordinate(std::int64_t(anchor.h) - PinCoordinateF(round(size.h * h_)));
    const int top = PinCoordinate(std::int64_t(anchor.v) - PinCoordinateF(round(size.v * v_)));
    CProcess* process = CProcess::Get();
    // Asking to come to the front takes effect only as the run loop turns, hence the passes below.
    // When the wait runs out the popup opens all the same.
    if (process && !process->IsFrontProcess()) {
        process->MakeFrontProcess(false);
        // Passes that do not wait, until the process is front or the wait is over: a
        // nested run would only end when its executable closes.
        // The pass count bounds the wait where the clock stands still.
        Native::RunLoop& loop = Native::RunLoop::Main();
        const double until = loop.Now() + kFrontWait;
        for (int pass = 0; pass < kFrontPasses && !process->IsFrontProcess() && loop.Now() < until; ++pass)
            loop.RunOnce(Native::kDefaultRunLoopMode, loop.Now());
    }
    SetWindowState(CWindowState(kWinState_Normal, CRectL(left, top, left + size.h, top + size.v)));
    Open();
    UpdateAll(true);
}

namespace {

// The view's own hooks follow the click where the view tracker is there to give them;
// else the click is only held to its release.
void FollowClick(CView& view, const CMouseClick& click, unsigned int options, bool keyEvents)
{
    if (const auto& track = CProcess::GetHooks().trackView) {
        track(view, click, options, keyEvents);
        return;
    }
    CTracker tracker(view, CFlags<unsigned int>(options));
    tracker.SetKeyEvents(keyEvents);
    tracker.Track(click);
}

} // namespace

void CPopup::Click(const CMouseClick& click)
{
    FollowClick(*this, click, 0, false);
}

bool CPopup::PopupClick(const CMouseClick& click)
{
    CView* view = PopupView();
    if (!view)
        return false;
    // A view that could become the bullseye but refuses gets no tracking; one that cannot is
    // tracked without it.
    if (view->CanBullseye() && !view->IsBullseye() && !view->BecomeBullseye(false))
        return false;
    CMouseClick local(click);
    CPointD p = click.GetPosition();
    view->GlobalToLocal(p);
    local.SetPosition(p);
    view->Orient();
    view->ClipContent();
    if (view->IsAble() && view->IsActive())
        FollowClick(*view, local, CTracker::kTrack_AutoScrollY, true);
    // Counted from the click's own time to the end of tracking, so the time spent opening the
    // popup counts too. With an interval of 0.5 seconds, a press at 10.0 released at 10.7 gives
    // true, one released at 10.3 false.
    return CSystemTime::Now().GetSeconds() - click.GetTime().GetSeconds() > CSystemTime::DoubleClick().GetSeconds();
}

bool CPopup::PopupWithClick(const CMouseClick& click, const CPointL& anchor, double h_, double v_,
                            const std::function<double(double)>& round)
{
    Popup(anchor, h_, v_, round);
    return PopupClick(click);
}

void CPopup::OpenDisplay()
{
    ConfirmOnScreen(false);
    CWindow::OpenDisplay();
}

void CPopup::DoOpen()
{
    CWindow::DoOpen();
    // Pushing the topmost popup again would make it its own below_, and a walk down the stack
    // would never end.
    if (top_ != this && !below_ && !above_)
        Push();
}

void CPopup::DoClose()
{
    // Off the stack first: the loops that close top_ until none is left depend on it, and whoever
    // receives kMsg_PopupClosed finds the stack without this popup.
    Unlink();
    CWindow::DoClose();
    SendCommand(CCommandMessage(this, kMsg_PopupClosed));
}

bool CPopup::HandleKeyboard(const CKeyboardMessage& message)
{
    // Command-period's key-down comes before its character, and past the popup it would
    // reach views that take it for their own (the canvas drops the plane being drawn).
    const bool cancelDown = message.ID() == kMsg_KeyDown && message.GetKey().IsCancelChar(message.GetModifiers());
    if (IsVisible() && IsActive() && IsAble() && (message.IsOK() || message.IsCancel() || cancelDown)) {
        SetClosing(true);
        return true;
    }
    return CWindow::HandleKeyboard(message);
}

int CPopup::OpenPopupCount()
{
    int count = 0;
    for (CPopup* p = bottom_; p; p = p->above_)
        ++count;
    return count;
}

bool CPopup::IsPopupOwner(const CView* view)
{
    // Popups made without a view have a null ownerView_, so null would match them.
    if (!view)
        return false;
    for (CPopup* p = bottom_; p; p = p->above_)
        if (p->ownerView_ == view)
            return true;
    return false;
}

bool CPopup::ShowAllPopups()
{
    bool any = false;
    for (CPopup* p = bottom_; p; p = p->above_)
        if (!p->IsVisible()) {
            p->Show();
            any = true;
        }
    return any;
}

bool CPopup::HideAllPopups()
{
    bool any = false;
    for (CPopup* p = top_; p; p = p->below_)
        if (p->IsVisible()) {
            p->Hide();
            any = true;
        }
    return any;
}

bool CPopup::SetAllPopupsClosing()
{
    if (!top_)
        return false;
    for (CPopup* p = top_; p; p = p->below_)
        p->SetClosing(true);
    return true;
}

bool CPopup::CloseAllPopups(bool redraw)
{
    if (!top_)
        return false;
    while (top_)
        top_->Close();
    if (redraw)
        CWindow::UpdateAllWindows();
    return true;
}

bool CPopup::CloseAllHiddenPopups(bool redraw)
{
    bool any = false;
    for (CPopup* p = top_; p;) {
        // Read before Close(), because unlinking clears the links of the popup that closes.
        CPopup* below = p->below_;
        if (!p->IsVisible()) {
            p->Close();
            any = true;
        }
        p = below;
    }
    if (any && redraw)
        CWindow::UpdateAllWindows();
    return any;
}

bool CPopup::CloseClosingPopups()
{
    bool any = false;
    for (CPopup* p = top_; p;) {
        // Closing a popup closes those opened from it, which lie above it.
        CPopup* below = p->below_;
        if (p->IsClosing()) {
            bool force = true;
            p->StillOpen(force);
            any = true;
        }
        p = below;
    }
    if (any)
        CWindow::UpdateAllWindows();
    return any;
}

// The given popup stays open. In a stack of A, B, C, giving A closes C and then B; null or a popup
// not in the stack closes all three.
bool CPopup::ClosePopupsAbove(CPopup* popup, bool redraw)
{
    bool any = false;
    while (top_ && top_ != popup) {
        top_->Close();
        any = true;
    }
    if (any && redraw)
        CWindow::UpdateAllWindows();
    return any;
}

// Unlike ClosePopupsAbove(), this closes the given popup as well: in A, B, C, giving B closes C
// and B. For a popup not in the stack the whole stack closes.
bool CPopup::ClosePopupsTo(CPopup* popup, bool redraw)
{
    if (!top_)
        return false;
    bool inStack = false;
    for (CPopup* p = top_; p; p = p->below_)
        inStack = inStack || p == popup;
    while (top_) {
        CPopup* closing = top_;
        closing->Close();
        if (inStack && closing == popup)
            break;
    }
    if (redraw)
        CWindow::UpdateAllWindows();
    return true;
}

CPopup* CPopup::PopupFromPoint(const CPointL& global)
{
    if (!top_)
        return nullptr;
    return dynamic_cast<CPopup*>(CWindow::WindowFromPoint(CPointD(global.h, global.v)));
}

bool CPopup::PassWindowClick(CWindow* window, const CPointL& global)
{
    if (!top_ || window == top_)
        return true;
    // A popup that bars clicks behind it uses up the click: it is closed and the click goes no
    // further.
    if (!top_->AllowClicksBehind()) {
        top_->Close();
        return false;
    }
    if (!window) {
        CloseAllPopups(true);
        return true;
    }
    CPointD local(global.h, global.v);
    window->GlobalToLocal(local);
    // A click on a view that owns an open popup closes nothing here, so the view gets it with its
    // popup still open.
    if (IsPopupOwner(window->FindViewByLocation(local)))
        return true;
    // Null for an ordinary window, and then the whole stack closes; for a popup, those above it
    // close.
    auto* popup = dynamic_cast<CPopup*>(window);
    bool any = false;
    while (top_ && top_ != popup) {
        top_->Close();
        any = true;
    }
    if (any)
        CWindow::UpdateAllWindows();
    return true;
}

} // namespace Kalvex
