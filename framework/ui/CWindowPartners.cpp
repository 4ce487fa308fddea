#include "framework/ui/CWindowPartners.h"

#include <algorithm>
#include <cmath>

#include "framework/controls/native/CTip.h"
#include "framework/drawing/CCursor.h"
#include "framework/ui/CApplication.h"
#include "framework/ui/CDesktop.h"
#include "framework/ui/CDrag.h"
#include "framework/ui/CMouse.h"
#include "framework/ui/CMouseState.h"
#include "framework/ui/CPopup.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CWindow.h"
#include "framework/ui/CallbackGuard.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Screen.h"

namespace Kalvex {

namespace {

// Runs f on the window when there is one; what f throws is reported and the
// fallback answered.
template <typename R, typename F>
R Forward(CWindow* window, R fallback, F&& f)
{
    if (!window)
        return fallback;
    R result = fallback;
    if (!GuardedCall([&] { result = f(*window); }))
        return fallback;
    return result;
}

template <typename F>
void Forward(CWindow* window, F&& f)
{
    if (window)
        GuardedCall([&] { f(*window); });
}

} // namespace

namespace {

THandlerInfo CurrentEventInfo()
{
    THandlerInfo info;
    if (Native::Application* app = Native::Application::Existing())
        info.event = app->CurrentEvent();
    return info;
}

// The window's handler, given the application's current event.
void ForwardEvent(CWindow* window, int (CWindow::*handler)(THandlerInfo&))
{
    Forward(window, [handler](CWindow& w) {
        THandlerInfo info = CurrentEventInfo();
        (w.*handler)(info);
    });
}

bool g_haveStandard = false;
Native::Rect g_standard;

} // namespace

void OrthelionCocoaWindowDelegate::ResetStandardFrame()
{
    g_haveStandard = false;
}

bool OrthelionCocoaWindowDelegate::WindowShouldClose()
{
    // A confirmation that fails keeps the window.
    return Forward(window_, false, [](CWindow& w) { return w.ConfirmClose(); });
}

void OrthelionCocoaWindowDelegate::WindowWillClose()
{
    ForwardEvent(window_, &CWindow::HandleWindowClose);
}

Native::Rect OrthelionCocoaWindowDelegate::WindowWillUseStandardFrame(const Native::Rect& d)
{
    if (!g_haveStandard) {
        g_standard = {{d.origin.x + d.size.width * 0.1, d.origin.y + d.size.height * 0.1},
                      {d.size.width * 0.8, d.size.height * 0.8}};
        g_haveStandard = true;
    }
    const Native::Rect current = window_ && window_->GetOSWindow() ? window_->GetOSWindow()->WindowFrame() : d;
    if (current.size.width == d.size.width && current.size.height == d.size.height) {
        const Native::Rect answer = g_standard;
        g_standard = d;
        return answer;
    }
    g_standard = current;
    return d;
}

bool OrthelionCocoaWindowDelegate::WindowShouldZoom(const Native::Rect& frame)
{
    return Forward(window_, true, [&](CWindow& w) {
        const CPointL max = w.GetMaxSize();
        // The visible frame of the window's own screen; none when it is on no screen.
        Native::ScreenInfo screen;
        Native::Rect visible;
        if (Native::Window* native = w.GetOSWindow();
            native && Native::Screens::ForFrame(native->WindowFrame(), screen))
            visible = screen.visibleFrame;
        const double width = std::min(double(max.h), visible.size.width);
        const double height = std::min(double(max.v), visible.size.height);
        return width >= frame.size.width && height >= frame.size.height;
    });
}

namespace {

void CloseOpenPopups()
{
    if (CPopup::PopupsAreOpen())
        CPopup::CloseAllPopups(true);
}

} // namespace

Native::Size OrthelionCocoaWindowDelegate::WindowWillResizeTo(const Native::Size& size)
{
    return Forward(window_, size, [&](CWindow& w) {
        CloseOpenPopups();
        CTip::ClearCurrentTip();
        const CPointL min = w.GetMinSize(), max = w.GetMaxSize();
        Native::Window* native = w.GetOSWindow();
        const double titleBar = native ? native->WindowFrame().size.height - native->ContentRect().size.height : 0;
        const double minHeight = min.v + titleBar;
        // The minimum wins over a smaller maximum.
        const Native::Size clamped{std::max(double(min.h), std::min(size.width, double(max.h))),
                                   std::max(minHeight, std::min(size.height, double(max.v)))};
        w.SetResizing(true);
        return clamped;
    });
}

void OrthelionCocoaWindowDelegate::WindowDidResize()
{
    Forward(window_, [](CWindow& w) { w.SetResizing(false); });
}

void OrthelionCocoaWindowDelegate::WindowWillMove()
{
    Forward(window_, [](CWindow& w) {
        CloseOpenPopups();
        w.SetMoving(true);
    });
}

void OrthelionCocoaWindowDelegate::WindowDidMove()
{
    Forward(window_, [](CWindow& w) { w.SetMoving(false); });
}

void OrthelionCocoaWindowDelegate::WindowDidBecomeKey()
{
    Forward(window_, [](CWindow& w) {
        w.ActivateAndFocus();
        Native::Window* native = w.GetOSWindow();
        Native::Application* app = Native::Application::Existing();
        auto* content = w.GetOSContentView();
        if (!native || !app || !content)
            return;
        const Native::Point at = app->MouseLocation();
        const Native::Rect f = native->WindowFrame();
        if (at.x < f.origin.x || at.y < f.origin.y || at.x > f.origin.x + f.size.width
            || at.y > f.origin.y + f.size.height)
            return;
        // The view under the pointer learns of it at once, as a move there would tell it.
        Native::Event moved;
        moved.type = Native::EventType::MouseMoved;
        moved.location = native->ConvertScreenToBase(at);
        moved.windowNumber = native->Number();
        content->DoMouseEntered(moved);
    });
}

void OrthelionCocoaWindowDelegate::WindowDidResignKey()
{
    Forward(window_, [](CWindow& w) {
        CloseOpenPopups();
        Native::Window* native = w.GetOSWindow();
        auto* self = native ? dynamic_cast<OrthelionCocoaWindowDelegate*>(native->Delegate()) : nullptr;
        if (!self || !self->WindowCanBecomeMain())
            w.Deactivate();
        THandlerInfo info = CurrentEventInfo();
        w.HandleWindowFocusRelinquish(info);
    });
}

void OrthelionCocoaWindowDelegate::WindowDidResignMain()
{
    Forward(window_, [](CWindow& w) {
        CloseOpenPopups();
        w.Deactivate();
    });
}

void OrthelionCocoaWindowDelegate::WindowDidMiniaturize()
{
    ForwardEvent(window_, &CWindow::HandleWindowCollapsed);
}

void OrthelionCocoaWindowDelegate::WindowDidDeminiaturize()
{
    ForwardEvent(window_, &CWindow::HandleWindowExpanded);
}

void OrthelionCocoaWindowDelegate::WindowDidZoom()
{
    ForwardEvent(window_, &CWindow::HandleWindowZoomed);
}

void OrthelionCocoaWindowDelegate::WindowDidShow()
{
    ForwardEvent(window_, &CWindow::HandleWindowShown);
}

void OrthelionCocoaWindowDelegate::WindowDidHide()
{
    ForwardEvent(window_, &CWindow::HandleWindowHidden);
}

namespace {

// In a plug-in, a window with a window of its own standing on it (its child) is neither
// key nor main.
bool HasChildInPlugin(const Native::Window& native)
{
    return !CApplication::Get() && !native.ChildWindows().empty();
}

// Another window running modally, unless that window is its parent.
bool AnotherIsModal(const Native::Window& native)
{
    Native::Application* app = Native::Application::Existing();
    Native::Window* modal = app ? app->ModalWindow() : nullptr;
    return modal && modal != &native && modal != native.ParentWindow();
}

} // namespace

bool OrthelionCocoaWindowDelegate::WindowCanBecomeKey()
{
    return Forward(window_, false, [this](CWindow& w) {
        Native::Window* native = w.GetOSWindow();
        if (!native || HasChildInPlugin(*native))
            return false;
        if (fForceKeyWindow)
            return true;
        if (AnotherIsModal(*native))
            return false;
        const unsigned style = native->StyleMask();
        const bool framed = style & (Native::kTitledWindowMask | Native::kResizableWindowMask);
        // A floating panel takes the keyboard only with a title or resize bar; any
        // other window without a title bar takes it, and a titled one does.
        if (native->Kind() == Native::WindowKind::Panel && native->IsFloatingPanel())
            return framed;
        return true;
    });
}

bool OrthelionCocoaWindowDelegate::WindowCanBecomeMain()
{
    return Forward(window_, false, [](CWindow& w) {
        Native::Window* native = w.GetOSWindow();
        if (!native || HasChildInPlugin(*native) || AnotherIsModal(*native))
            return false;
        if (native->Kind() == Native::WindowKind::Panel)
            return w.GetWindowStateBits().IsSet(CWindow::kState_Modal);
        return (native->StyleMask() & (Native::kTitledWindowMask | Native::kResizableWindowMask)) != 0;
    });
}

OrthelionCocoaContentView::OrthelionCocoaContentView(CWindow* window, Native::Window& native)
    : window_(window), native_(native)
{
    native_.SetEventHandler([this](const Native::Event& event) { HandleEvent(event); });
    native_.SetKeyHandler([this](const Native::Event& event) { return HandleKey(event); });
    native_.SetContentResponder(
        {[this] { return AcceptsFirstResponder(); }, [this] { return BecomeFirstResponder(); }});
    native_.SetModalInputGate([this](const Native::Event& event) { return IgnoresModalInput(event); });
    native_.SetDrawHandler(
        [this](Native::GraphicsContext& context, const Native::Rect& dirty) { DrawRect(context, dirty); });
    native_.SetBackingChangeHandler([this] { BackingPropertiesChanged(); });
    native_.SetGeometryHandler([this](bool resized) { GeometryChanged(resized); });
    Native::SetDragDestination(&native_, this);
    Native::SetDragSource(&native_, this);
}

OrthelionCocoaContentView::~OrthelionCocoaContentView()
{
    Native::SetDragDestination(&native_, nullptr);
    Native::SetDragSource(&native_, nullptr);
    native_.SetEventHandler(nullptr);
    native_.SetKeyHandler(nullptr);
    native_.SetContentResponder({});
    native_.SetModalInputGate(nullptr);
    native_.SetDrawHandler(nullptr);
    native_.SetBackingChangeHandler(nullptr);
    native_.SetGeometryHandler(nullptr);
}

void OrthelionCocoaContentView::GeometryChanged(bool resized)
{
    Forward(window_, [&](CWindow& w) {
        if (resized) {
            w.UpdateSize();
            native_.SetNeedsDisplay();
        }
        THandlerInfo info = CurrentEventInfo();
        w.HandleWindowBoundsChanged(info);
    });
}

bool OrthelionCocoaContentView::IgnoreEvent() const
{
    // The native flag: the window's own works-when-modal, and every popup window.
    if (!window_ || native_.WorksWhenModal())
        return false;
    Native::Application* app = Native::Application::Existing();
    Native::Window* modal = app ? app->ModalWindow() : nullptr;
    if (!modal)
        return false;
    // The modal window's own, and those of the windows standing on it.
    for (const Native::Window* w = &native_; w; w = w->ParentWindow())
        if (w == modal)
            return false;
    // A popup over the modal window still gets its clicks.
    return !CPopup::PopupsAreOpen();
}

bool OrthelionCocoaContentView::IgnoresModalInput(const Native::Event& event)
{
    // The rest of a click goes where its press went: a press that closed the popups
    // still gets its release.
    if (Native::IsButtonUpType(event.type) || Native::IsDraggedType(event.type)) {
        const bool ignored = !pressTaken_;
        if (Native::IsButtonUpType(event.type))
            pressTaken_ = false;
        return ignored;
    }
    const bool ignored = IgnoreEvent();
    if (Native::IsButtonDownType(event.type))
        pressTaken_ = !ignored;
    return ignored;
}

bool OrthelionCocoaContentView::AcceptsFirstResponder() const
{
    if (!window_)
        return true;
    return Forward(window_, false, [](CWindow& w) {
        Native::Window* native = w.GetOSWindow();
        if (!native || !native->IsVisible())
            return false;
        CPointD at = CMouse::Location();
        w.GlobalToLocal(at);
        CView* under = w.FindViewByLocation(at);
        return under ? under->CanBullseye() : w.CanTarget();
    });
}

bool OrthelionCocoaContentView::BecomeFirstResponder()
{
    return Forward(window_, false, [](CWindow& w) {
        // The focus stays where it is in this window; from elsewhere it comes here.
        CMessenger* focus = CMessenger::Bullseye();
        if (focus && focus->OSWindowTarget() == w.GetOSWindow())
            return w.BecomeTarget(true);
        return w.BecomeBullseye(true);
    });
}

void OrthelionCocoaContentView::BackingPropertiesChanged()
{
    // Views holding data at the old density rescale it; the window is drawn anew anyway.
    Forward(window_, [](CWindow& w) { w.BackingScaleFactorChanged(); });
}

namespace {

// The view under the mouse follows it while the process is in front and the window
// is active and takes the mouse.
void MouseEntered(CWindow& w, const Native::Event& event, bool moved)
{
    CProcess* process = CProcess::Get();
    if (!process || !process->IsFrontProcess() || !w.IsActive() || !w.SupportsMouseEvents())
        return;
    CMouseState state(&event);
    CPointD p = state.GetPosition();
    w.GlobalToLocal(p);
    state.SetPosition(p);
    w.MouseInView(state);
    if (moved)
        w.MouseMove(state);
}

// A drag stays with the view the press went to: it follows the pointer there (its
// cursor, and what it tracks while the button is held) wherever the pointer goes.
void DoMouseDragged(CWindow& w, const Native::Event& event)
{
    CProcess* process = CProcess::Get();
    CView* view = CView::GetMouseView();
    if (!process || !process->IsFrontProcess() || !view || view->GetWindow() != &w)
        return;
    CMouseState state(&event);
    CPointD p = state.GetPosition();
    view->GlobalToLocal(p);
    state.SetPosition(p);
    view->MouseInContent(state);
}

} // namespace

bool OrthelionCocoaContentView::PointInTipFrame()
{
    Native::Application* app = Native::Application::Existing();
    return app && Native::PointInRect(app->MouseLocation(), CTip::GetFrame());
}

void OrthelionCocoaContentView::BringForward()
{
    Native::Application* app = Native::Application::Existing();
    if (app && !app->IsActive())
        Native::SetApplicationActive(true);
    if (!native_.IsKeyWindow())
        native_.MakeKeyAndOrderFront();
}

void OrthelionCocoaContentView::DoMouseEntered(const Native::Event& event)
{
    Forward(window_, [&](CWindow& w) { MouseEntered(w, event, false); });
}

int OrthelionCocoaContentView::HandleEvent(const Native::Event& event)
{
    return Forward(window_, kEventNotHandled, [&](CWindow& w) {
        using T = Native::EventType;
        switch (event.type) {
        case T::MouseEntered:
        case T::FlagsChanged:
            MouseEntered(w, event, false);
            return kEventNotHandled;
        case T::MouseMoved:
            MouseEntered(w, event, true);
            return kEventNotHandled;
        case T::LeftMouseDragged:
        case T::RightMouseDragged:
        case T::OtherMouseDragged:
            DoMouseDragged(w, event);
            break;
        case T::MouseExited:
            // Onto the tip's window: the pointer is still over the view the tip is for.
            if (CTip::GetCurrentTip() && PointInTipFrame())
                return kEventNotHandled;
            ArrowCursor().Set();
            CView::ClearMouseView();
            return kEventNotHandled;
        case T::RightMouseDown:
            if (CApplication::Get())
                BringForward();
            [[fallthrough]];
        case T::LeftMouseDown:
        case T::OtherMouseDown:
            if (IgnoreEvent())
                return 0;
            CTip::ClearCurrentTip();
            // A click outside the open popups closes those above this window first;
            // the topmost popup may keep the click from going on.
            if (CPopup::PopupsAreOpen()) {
                const CPointD at = CMouseState(&event).GetPosition();
                if (!CPopup::PassWindowClick(&w, CPointL(int(std::floor(at.h)), int(std::floor(at.v))))) {
                    pressTaken_ = false;
                    return 0;
                }
            }
            break;
        default:
            break;
        }
        THandlerInfo info;
        info.event = std::make_shared<Native::Event>(event);
        return w.HandleWindowEvent(info);
    });
}

bool OrthelionCocoaContentView::HandleKey(const Native::Event& event)
{
    // Without a framework window the controls act as they would alone.
    return Forward(window_, false, [&](CWindow& w) {
        if (event.type == Native::EventType::KeyDown) {
            if (IgnoreEvent())
                return true;
            MouseEntered(w, event, false);
        }
        THandlerInfo info;
        info.event = std::make_shared<Native::Event>(event);
        bool failed = false;
        const int status = w.HandleWindowEvent(info, failed);
        // A key whose handling failed has been acted on and reported: the buttons must
        // not act on it a second time.
        return failed || status != kEventNotHandled;
    });
}

void OrthelionCocoaContentView::DrawRect(Native::GraphicsContext& context, const Native::Rect& rect)
{
    const double height = native_.ContentRect().size.height;
    // The content view is flipped: y down from its top.
    const Native::Rect flipped{{rect.origin.x, height - (rect.origin.y + rect.size.height)}, rect.size};
    Forward(window_, [&](CWindow& w) {
        if (w.PostponeUpdates()) {
            w.PostponeRect(&native_, rect);
            return;
        }
        // The flip is the content's alone: the native controls paint after it in base space.
        context.SaveGState();
        context.TranslateCTM(0, height);
        context.ScaleCTM(1, -1);
        struct Detach {
            CWindow& w;
            Native::GraphicsContext& context;
            ~Detach()
            {
                w.SetInDraw(false);
                w.AttachOSContext(nullptr);
                context.RestoreGState();
            }
        } detach{w, context};
        w.SetInDraw(true);
        // Not owned: the native window keeps its backing context.
        w.AttachOSContext(std::shared_ptr<Native::GraphicsContext>(std::shared_ptr<void>(), &context));
        THandlerInfo info;
        info.rect = flipped;
        w.HandleWindowDrawContent(info);
    });
}

namespace {

CDesktop* DragDesktop()
{
    return CDesktop::Get(true);
}

void* InfoOf(const Native::DraggingInfo& info)
{
    return const_cast<Native::DraggingInfo*>(&info);
}

} // namespace

unsigned OrthelionCocoaContentView::DraggingEntered(const Native::DraggingInfo& info)
{
    return Forward(window_, 0u, [&](CWindow& w) { return DragDesktop()->HandleDragEntered(&w, InfoOf(info)); });
}

unsigned OrthelionCocoaContentView::DraggingUpdated(const Native::DraggingInfo& info)
{
    return Forward(window_, 0u, [&](CWindow& w) { return DragDesktop()->HandleDragUpdated(&w, InfoOf(info)); });
}

void OrthelionCocoaContentView::DraggingExited(const Native::DraggingInfo& info)
{
    Forward(window_, [&](CWindow& w) { DragDesktop()->HandleDragExited(&w, InfoOf(info)); });
}

bool OrthelionCocoaContentView::PerformDragOperation(const Native::DraggingInfo& info)
{
    return Forward(window_, false, [&](CWindow& w) {
        if (DragDesktop()->HandlePerformDragOperation(&w, InfoOf(info)) == 0)
            return true;
        DragDesktop()->HandleConcludeDragOperation(InfoOf(info));
        return false;
    });
}

void OrthelionCocoaContentView::ConcludeDragOperation(const Native::DraggingInfo& info)
{
    GuardedCall([&] { DragDesktop()->HandleConcludeDragOperation(InfoOf(info)); });
}

void OrthelionCocoaContentView::DraggedImageEnded(Native::Point screen, unsigned operation)
{
    GuardedCall([&] {
        if (auto* drag = dynamic_cast<CDrag*>(CTracker::gTracker))
            drag->DoDragEnded(CPointD(std::trunc(screen.x), std::trunc(screen.y)), operation);
    });
}

} // namespace Kalvex
