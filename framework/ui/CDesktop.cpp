/*
 * Keeps the list of monitors and answers which one a rectangle or point belongs to, holds the
 * installed menu bar, and counts nested modal, dormant and full-screen states. The states act on
 * the outermost enter and leave, so the calls must be paired; modal state also acts at the second
 * level. Free functions convert between native coordinates, which grow upward, and the
 * framework's, which grow downward, using the first screen's height. The drag handlers turn native
 * dragging calls into enter, move, leave and drop calls on views, with the view's shared drag view
 * as the memory between them.
 */
#include "framework/ui/CDesktop.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "framework/drawing/CCursor.h"
#include "framework/foundation/CService.h"
#include "framework/ui/CDrop.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CView.h"
#include "framework/ui/CWindow.h"
#include "platform/ui/DragSession.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace Kalvex {

namespace {

CServiceT<CDesktop>& Holder()
{
    static CServiceT<CDesktop> holder;
    return holder;
}

// The height on which the flips between native and framework coordinates rest; 0 without screens.
double PrimaryHeight()
{
    const std::vector<Native::ScreenInfo> screens = Native::Screens::All();
    return screens.empty() ? 0.0 : screens.front().frame.size.height;
}

// Rectangles that merely share an edge do not intersect. The output is written even when the
// answer is false and is then no usable rectangle.
bool Intersect(const CRectL& a, const CRectL& b, CRectL& out)
{
    out = CRectL(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom));
    return out.left < out.right && out.top < out.bottom;
}

long long Area(const CRectL& r)
{
    // Widened before multiplying, so the product is not limited to the range of int.
    return (long long)(r.right - r.left) * (long long)(r.bottom - r.top);
}

bool IsEmptyRect(const CRectL& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

void UnionInto(CRectL& into, const CRectL& r)
{
    // Empty rectangles are skipped on both sides; otherwise a union started from (0, 0, 0, 0)
    // would stretch to the origin even if every monitor lay elsewhere.
    if (IsEmptyRect(r))
        return;
    if (IsEmptyRect(into)) {
        into = r;
        return;
    }
    into = CRectL(std::min(into.left, r.left), std::min(into.top, r.top), std::max(into.right, r.right),
                  std::max(into.bottom, r.bottom));
}

// Right and bottom edges count as inside, so a point on the border between two monitors belongs to
// both and the caller's first match wins.
bool ContainsWithEdges(const CRectL& r, const CPointL& p)
{
    return p.h >= r.left && p.h <= r.right && p.v >= r.top && p.v <= r.bottom;
}

std::optional<CRectL>& FlippedCache()
{
    static std::optional<CRectL> cache;
    return cache;
}

std::optional<Native::Rect>& UnflippedCache()
{
    static std::optional<Native::Rect> cache;
    return cache;
}

Native::Rect UnionNative(const Native::Rect& a, const Native::Rect& b)
{
    if (a.size.width <= 0 || a.size.height <= 0)
        return b;
    if (b.size.width <= 0 || b.size.height <= 0)
        return a;
    const double l = std::min(a.origin.x, b.origin.x), t = std::min(a.origin.y, b.origin.y);
    const double r = std::max(a.origin.x + a.size.width, b.origin.x + b.size.width);
    // Native y grows upward, so this is the upper edge.
    const double u = std::max(a.origin.y + a.size.height, b.origin.y + b.size.height);
    return {{l, t}, {r - l, u - t}};
}

} // namespace

CDesktop* CDesktop::Get(bool create)
{
    return Holder().Get(create);
}

std::function<Native::Window*()>& CDesktop::TopNonFloaterHook()
{
    static std::function<Native::Window*()> hook;
    return hook;
}

CDesktop::CDesktop()
{
    CreateMonitors();
    // The process reaches the desktop's modes through its hooks.
    CProcess::Hooks& hooks = CProcess::GetHooks();
    // The hooks capture nothing and look the desktop up on each call. Entering a modal state or
    // updating the monitors creates a desktop if needed; asking for the state or leaving it does
    // not.
    hooks.desktopModal = [] {
        CDesktop* d = Get(false);
        return d && d->InModalState();
    };
    hooks.enterModalState = [] { Get(true)->EnterModalState(); };
    hooks.exitModalState = [] {
        if (CDesktop* d = Get(false))
            d->LeaveModalState();
    };
    hooks.updateMonitors = [] { Get(true)->UpdateMonitors(); };
}

CDesktop::~CDesktop()
{
    DeleteMonitors();
    RemoveMenuBar();
}

void CDesktop::DeleteMonitors()
{
    for (CMonitor* m : monitors_)
        delete m;
    monitors_.clear();
}

// Rebuilds the list from scratch, so monitor pointers handed out earlier become invalid.
void CDesktop::CreateMonitors()
{
    DeleteMonitors();
    try {
        const std::vector<Native::ScreenInfo> screens = Native::Screens::All();
        const std::size_t count = std::min<std::size_t>(screens.size(), 100);
        // The first monitor is made without an id, even when no screen is reported; the loop
        // therefore starts at 1 and adds the others by id, up to 100 in total.
        monitors_.push_back(new CMonitor());
        for (std::size_t i = 1; i < count; ++i)
            monitors_.push_back(new CMonitor(screens[i].id));
    } catch (...) {
        // A failure part way leaves an empty list instead of a partial one.
        DeleteMonitors();
        throw;
    }
}

void CDesktop::UpdateMonitors()
{
    // The cached bounds describe the old arrangement and are dropped along with the old monitors.
    InvalidateDisplayBoundsCache();
    CreateMonitors();
}

void CDesktop::GetMonitorsBounds(CRectL& r) const
{
    r = CRectL();
    for (CMonitor* m : monitors_) {
        CRectL b;
        m->GetDeviceBounds(b);
        UnionInto(r, b);
    }
}

// Unlike the bounds, the region keeps the gaps: with monitors of different heights side by side,
// the space below the shorter one is not part of it.
void CDesktop::GetMonitorsRegion(CRegion& r) const
{
    r.SetEmpty();
    for (CMonitor* m : monitors_) {
        CRectL b;
        m->GetDeviceBounds(b);
        CRegion::UnionF(r, CRegion(b), r);
    }
}

void CDesktop::GetWorkBounds(CRectL& r) const
{
    r = CRectL();
    for (CMonitor* m : monitors_) {
        CRectL b;
        m->GetDeviceWork(b);
        UnionInto(r, b);
    }
}

void CDesktop::GetWorkRegion(CRegion& r) const
{
    r.SetEmpty();
    for (CMonitor* m : monitors_) {
        CRectL b;
        m->GetDeviceWork(b);
        CRegion::UnionF(r, CRegion(b), r);
    }
}

void CDesktop::GetDeskBounds(CRectL& r) const
{
    r = CRectL();
    for (CMonitor* m : monitors_) {
        CRectL b;
        m->GetDeskBounds(b);
        UnionInto(r, b);
    }
}

CMonitor* CDesktop::GetMonitor(unsigned int index) const
{
    if (index >= monitors_.size())
        throw std::out_of_range("CDesktop::GetMonitor: no monitor at that index");
    return monitors_[index];
}

// The first monitor stands in when none reports itself as main; null is returned just for an empty
// list.
CMonitor* CDesktop::GetMainMonitor() const
{
    for (CMonitor* m : monitors_)
        if (m->IsMainDisplay())
            return m;
    return monitors_.empty() ? nullptr : monitors_.front();
}

// The kind asked for is ignored.
CMonitor* CDesktop::FindMonitor(EMonitor) const
{
    return GetMainMonitor();
}

unsigned int CDesktop::CountIntersectingMonitors(const CRectL& r) const
{
    unsigned int n = 0;
    for (CMonitor* m : monitors_) {
        CRectL b, common;
        m->GetDeviceBounds(b);
        if (Intersect(b, r, common))
            ++n;
    }
    return n;
}

// The monitor scoring highest among those meeting r (the main display winning
// ties); the main monitor when none meets it.
CMonitor* CDesktop::Best(const CRectL& r, bool (*score)(const CMonitor&, const CRectL&, long long&)) const
{
    CMonitor* best = nullptr;
    long long bestScore = 0;
    for (CMonitor* m : monitors_) {
        long long s = 0;
        // A false answer means the monitor does not meet the rectangle and takes no part.
        if (!score(*m, r, s))
            continue;
        // A later monitor needs a strictly higher score to win, or an equal one if it is the main
        // display and the best so far is not.
        if (!best || s > bestScore || (s == bestScore && m->IsMainDisplay() && !best->IsMainDisplay())) {
            best = m;
            bestScore = s;
        }
    }
    return best ? best : GetMainMonitor();
}

// Scores by shared area: a 100 by 100 rectangle with 60 columns on one monitor and 40 on another
// scores 6000 against 4000, so the first wins.
CMonitor* CDesktop::GetMaximumIntersectingMonitor(const CRectL& r) const
{
    return Best(r, [](const CMonitor& m, const CRectL& rect, long long& s) {
        CRectL b, common;
        m.GetDeviceBounds(b);
        if (!Intersect(b, rect, common))
            return false;
        s = Area(common);
        return true;
    });
}

CMonitor* CDesktop::GetMaximumIntersectingMonitor(const CPointL& topLeft, const CPointL& size) const
{
    // The corner and size become a rectangle in global coordinates: (10, 20) with size (300, 200)
    // gives (10, 20, 310, 220).
    return GetMaximumIntersectingMonitorForGlobalRect(
        CRectL(topLeft.h, topLeft.v, topLeft.h + size.h, topLeft.v + size.v));
}

CMonitor* CDesktop::GetMaximumIntersectingMonitorForDeviceRect(const CRectL& r) const
{
    return GetMaximumIntersectingMonitor(r);
}

CMonitor* CDesktop::GetMaximumIntersectingMonitorForGlobalRect(const CRectL& r) const
{
    // The scale comes from the monitor that the unscaled rectangle meets most. The size is then
    // multiplied while the corner stays: at scale 2, (100, 100, 300, 200) becomes (100, 100, 500,
    // 300), and the search is repeated with that.
    double scale = 1.0;
    ScaleFactorForGlobalBounds(r, 1.0, scale);
    const CRectL device(r.left, r.top, r.left + int((r.right - r.left) * scale),
                        r.top + int((r.bottom - r.top) * scale));
    return GetMaximumIntersectingMonitorForDeviceRect(device);
}

CMonitor* CDesktop::GetLargestIntersectingMonitorForDeviceRect(const CRectL& r) const
{
    return Best(r, [](const CMonitor& m, const CRectL& rect, long long& s) {
        CRectL b, common;
        m.GetDeviceBounds(b);
        if (!Intersect(b, rect, common))
            return false;
        // The monitor's whole area counts here, not the overlap, so a large monitor touched by a
        // small strip beats a smaller one holding the rest.
        s = Area(b);
        return true;
    });
}

CMonitor* CDesktop::GetDeepestIntersectingMonitorForDeviceRect(const CRectL& r) const
{
    return Best(r, [](const CMonitor& m, const CRectL& rect, long long& s) {
        CRectL b, common;
        m.GetDeviceBounds(b);
        if (!Intersect(b, rect, common))
            return false;
        // Colour depth decides; equal depths fall to the tie rule of Best.
        s = m.GetDepth();
        return true;
    });
}

CMonitor* CDesktop::GetMonitorForPoint(const CPointL& p) const
{
    for (CMonitor* m : monitors_) {
        CRectL b;
        m->GetDeviceBounds(b);
        if (ContainsWithEdges(b, p))
            return m;
    }
    return GetMainMonitor();
}

// Takes the first listed monitor that holds the point, else the head of the list, without
// measuring distances. An empty list gives null.
CMonitor* CDesktop::FindNearestDisplay(const std::vector<CMonitor*>& list, const CPointL& p) const
{
    for (CMonitor* m : list) {
        CRectL b;
        m->GetDeviceBounds(b);
        if (ContainsWithEdges(b, p))
            return m;
    }
    return list.empty() ? nullptr : list.front();
}

// The middle argument is unused and the result is true in every case; without a monitor the scale
// is 1.
bool CDesktop::ScaleFactorForGlobalBounds(const CRectL& r, double, double& scale) const
{
    CMonitor* m = GetMaximumIntersectingMonitorForDeviceRect(r);
    scale = m ? m->GetBackingScaleFactor() : 1.0;
    return true;
}

double CDesktop::ScaleFactorForGlobalPoint(const CPointL& p) const
{
    CMonitor* m = GetMonitorForPoint(p);
    return m ? m->GetBackingScaleFactor() : 1.0;
}

void CDesktop::UpdateMenuBar(bool keysOnly, bool menusOnly)
{
    if (menuBar_)
        menuBar_->Update(keysOnly, menusOnly);
}

// The previous bar is unlinked before the new one goes in, and a null bar just removes the old
// one. Bars are not deleted here.
void CDesktop::InstallMenuBar(CMenuBar* bar)
{
    if (bar == menuBar_)
        return;
    RemoveMenuBar();
    if (!bar)
        return;
    // Set before InstallOn, so a call back into this method with the same bar returns at once.
    menuBar_ = bar;
    bar->InstallOn(this);
}

void CDesktop::RemoveMenuBar()
{
    if (!menuBar_)
        return;
    // A bar that has moved to another desktop keeps its link to that one.
    if (menuBar_->GetDesktop() == this)
        menuBar_->SetDesktop(nullptr);
    menuBar_ = nullptr;
}

// The native bar redraws its entries as they change; there is nothing to size.
void CDesktop::RedrawMenuBar(bool) {}

// The first level begins the state and refreshes the menus. The second raises the top window that
// is not a floater to the floating level and remembers its old level.
void CDesktop::EnterModalState()
{
    ++modal_;
    if (modal_ == 1) {
        BeginModalState();
        UpdateMenuBar(false, true);
    }
    if (modal_ == 2 && TopNonFloaterHook()) {
        if (Native::Window* top = TopNonFloaterHook()()) {
            raised_ = top;
            raisedLevel_ = top->Level();
            top->SetLevel(Native::kFloatingWindowLevel);
            top->OrderFront();
        }
    }
}

void CDesktop::LeaveModalState()
{
    // A leave without a matching enter is ignored, which keeps the unsigned count from wrapping.
    if (modal_ == 0)
        return;
    --modal_;
    if (modal_ == 0) {
        EndModalState();
        UpdateMenuBar(false, true);
    }
    // Going from two levels back to one undoes the raise. The pointer is cleared first, so the
    // level is restored once.
    if (modal_ == 1 && raised_) {
        Native::Window* w = raised_;
        raised_ = nullptr;
        w->SetLevel(raisedLevel_);
        w->OrderFront();
    }
}

void CDesktop::EnterDormantState()
{
    if (++dormant_ == 1)
        BeginDormantState();
}

void CDesktop::LeaveDormantState()
{
    if (dormant_ == 0)
        return;
    if (--dormant_ == 0)
        EndDormantState();
}

void CDesktop::EnterFullScreenState(bool suppress)
{
    if (++fullScreen_ == 1) {
        // The outermost call alone decides this; the argument of a nested call has no effect.
        suppressOnHover_ = suppress;
        BeginFullScreenState();
    }
}

void CDesktop::LeaveFullScreenState()
{
    if (fullScreen_ == 0)
        return;
    if (--fullScreen_ == 0)
        EndFullScreenState();
}

// Leaves one level at a time: from a count of 2 it goes to 1 and full screen stays on.
void CDesktop::ToggleFullScreen(bool suppress)
{
    if (fullScreen_ == 0)
        EnterFullScreenState(suppress);
    else
        LeaveFullScreenState();
}

void CDesktop::EnableFullScreen(bool enable)
{
    if (enable == fullScreenEnabled_)
        return;
    fullScreenEnabled_ = enable;
    // The count is kept while full screen is disabled, so enabling it again inside a full-screen
    // state brings the mode back.
    ActivateFullScreen(enable && fullScreen_ != 0);
}

void CDesktop::BeginFullScreenState()
{
    if (fullScreenEnabled_)
        ActivateFullScreen(true);
}

void CDesktop::EndFullScreenState()
{
    ActivateFullScreen(false);
}

void CDesktop::ActivateFullScreen(bool on)
{
    if (on == fullScreenActive_)
        return;
    fullScreenActive_ = on;
    // Leaving passes mode 0; entering passes 4 with suppression and 3 without.
    Native::Screens::SetSystemUIMode(on ? (suppressOnHover_ ? 4 : 3) : 0, 0);
    UpdateMonitors();
}

int CDesktop::GetMainMenuBarHeight() const
{
    return int(Native::Screens::MenuBarHeight());
}

CRectL TranslateUnflippedNSRectToFlippedCRect(const Native::Rect& r)
{
    const double h = PrimaryHeight();
    // The top edge is the distance from the top of the first screen. With a height of 1080, a
    // native rectangle at (100, 200) sized 300 by 400 has top 1080 - 600 = 480 and becomes (100,
    // 480, 400, 880).
    const int left = int(r.origin.x), top = int(h - (r.origin.y + r.size.height));
    return CRectL(left, top, int(left + r.size.width), int(top + r.size.height));
}

Native::Rect TranslateFlippedCRectToUnflippedNSRect(const CRectL& r)
{
    const double h = PrimaryHeight();
    // The native origin is the lower left corner, hence the bottom edge: with a height of 1080,
    // bottom 880 gives y = 200.
    return {{double(r.left), h - r.bottom}, {double(r.right - r.left), double(r.bottom - r.top)}};
}

Native::Point TranslateFlippedCPointToUnflippedNSPoint(const CPointL& p)
{
    return {double(p.h), PrimaryHeight() - p.v};
}

Native::Point TranslateFlippedFloatPointToUnflippedNSPoint(const CPointD& p)
{
    return {p.h, PrimaryHeight() - p.v};
}

CPointD TranslateUnflippedNSPointToFlippedFloatPoint(const Native::Point& p)
{
    return CPointD(p.x, PrimaryHeight() - p.y);
}

CPointL TranslateUnflippedNSPointToFlippedCPoint(const Native::Point& p)
{
    // Fractions are cut toward zero, unlike in the floating-point version.
    return CPointL(int(p.x), int(PrimaryHeight() - p.y));
}

Native::Rect PrimaryScreenRect()
{
    const std::vector<Native::ScreenInfo> screens = Native::Screens::All();
    return screens.empty() ? Native::Rect{} : screens.front().frame;
}

// Computed on first use and kept until InvalidateDisplayBoundsCache, which UpdateMonitors calls.
// At most the first 24 screens are counted.
CRectL GetFlippedAllDisplayBounds()
{
    std::optional<CRectL>& cache = FlippedCache();
    if (!cache) {
        CRectL all;
        const std::vector<Native::ScreenInfo> screens = Native::Screens::All();
        for (std::size_t i = 0; i < screens.size() && i < 24; ++i)
            UnionInto(all, TranslateUnflippedNSRectToFlippedCRect(screens[i].frame));
        cache = all;
    }
    return *cache;
}

Native::Rect GetUnflippedAllDisplayBounds()
{
    std::optional<Native::Rect>& cache = UnflippedCache();
    if (!cache) {
        Native::Rect all{};
        for (const Native::ScreenInfo& s : Native::Screens::All())
            all = UnionNative(all, s.frame);
        cache = all;
    }
    return *cache;
}

void InvalidateDisplayBoundsCache()
{
    FlippedCache().reset();
    UnflippedCache().reset();
}

// Uses the first screen's visible frame, flipped into framework coordinates; empty without
// screens.
void GetMainWindowRectMinusDock(CRectL& r)
{
    const std::vector<Native::ScreenInfo> screens = Native::Screens::All();
    r = screens.empty() ? CRectL() : TranslateUnflippedNSRectToFlippedCRect(screens.front().visibleFrame);
}

namespace {

// Stays -1 until a drag cursor is set.
int gLastDragCursor = -1;

// The drop of the dragging information, made with the default action its source's
// operations choose.
CDrop MakeDrop(void* info)
{
    CDrop drop(static_cast<const Native::DraggingInfo*>(info));
    drop.SetDefaultAction(0);
    return drop;
}

// The view under the drop's point asked for its drop target.
CView* FindDragTarget(CWindow& window, CDrop& drop)
{
    // The drop's position is global; the window looks its views up in local coordinates.
    CPointD p = drop.GetState().GetPosition();
    window.GlobalToLocal(p);
    CView* under = window.FindViewByLocation(p);
    return under ? under->DragTarget(drop) : nullptr;
}

// The drag view only while it lies in this window.
CView* DragViewIn(CWindow& window)
{
    CView* view = CView::GetDragView();
    return view && view->GetContext() == &window ? view : nullptr;
}

} // namespace

unsigned int CDesktop::HandleDragEntered(CWindow* window, void* info)
{
    if (!window)
        return 0;
    CDrop drop = MakeDrop(info);
    CView* target = FindDragTarget(*window, drop);
    // Remembered even when null, so a view left over from an earlier drag is forgotten.
    CView::SetDragView(target);
    if (target) {
        target->DragEnter(drop);
        // The move follows the enter at once, so the target gets the current position without
        // waiting for the next update.
        target->DragMove(drop);
    }
    return drop.GetDragOperation();
}

unsigned int CDesktop::HandleDragUpdated(CWindow* window, void* info)
{
    if (!window)
        return 0;
    CDrop drop = MakeDrop(info);
    CView* previous = DragViewIn(*window);
    CView* target = FindDragTarget(*window, drop);
    // The previous target is asked just when nothing under the point takes the drop. If it refuses
    // to let go, it is asked again for its target with the default action restored, and that
    // answer may still be null.
    if (previous && !target && !previous->DragConfirmLeave(drop)) {
        // The previous target keeps the drag over empty space.
        drop.SetDefaultAction(0);
        target = previous->DragTarget(drop);
    }
    CView::SetDragView(target);
    if (target != previous) {
        // The old target is left before the new one is entered, so two views do not both show the
        // drag.
        if (previous)
            previous->DragLeave(drop);
        if (target) {
            target->DragEnter(drop);
            target->DragMove(drop);
        } else {
            // No target means no action, which also selects the no-drop cursor below.
            drop.SetDropAction(0);
        }
    } else if (target) {
        target->DragMove(drop);
    } else {
        drop.SetDropAction(0);
    }
    SetDragCursor(drop.GetDropAction());
    return drop.GetDragOperation();
}

void CDesktop::HandleDragExited(CWindow* window, void* info)
{
    if (!window)
        return;
    CView* view = CView::GetDragView();
    if (!view)
        return;
    // Cleared before the leave call, so the view is no longer the drag view while it handles it.
    CView::SetDragView(nullptr);
    CDrop drop(static_cast<const Native::DraggingInfo*>(info));
    view->DragLeave(drop);
}

short CDesktop::HandlePerformDragOperation(CWindow* window, void* info)
{
    if (!window)
        return kDragNotAccepted;
    CDrop drop = MakeDrop(info);
    // Looked up afresh from the drop point instead of taken from the drag view.
    CView* target = FindDragTarget(*window, drop);
    if (!target)
        return kDragNotAccepted;
    target->DragDrop(drop);
    // The target decides through the drop action: 0 here reports success, and an action left at
    // zero counts as refused.
    return drop.GetDropAction() != 0 ? 0 : kDragNotAccepted;
}

// Sends the final leave if a drag view is still set, as it can be after a performed drop, so the
// target can clear its drag state.
void CDesktop::HandleConcludeDragOperation(void* info)
{
    CView* view = CView::GetDragView();
    CView::SetDragView(nullptr);
    if (view) {
        CDrop drop(static_cast<const Native::DraggingInfo*>(info));
        view->DragLeave(drop);
    }
}

void CDesktop::SetDragCursor(int action)
{
    gLastDragCursor = action;
    // The project's own cursors stand for the platform's drag cursors.
    switch (action) {
    case 0:
        NoCursor().Set();
        break;
    case 2:
        CopyArrowCursor().Set();
        break;
    case 3:
        ArrowPointCursor().Set();
        break;
    case 4:
        ArrowTimesCursor().Set();
        break;
    // Action 1 and any unlisted value show the plain arrow.
    default:
        ArrowCursor().Set();
        break;
    }
}

int CDesktop::LastDragCursor()
{
    return gLastDragCursor;
}

} // namespace Kalvex
