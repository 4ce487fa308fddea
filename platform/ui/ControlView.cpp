/*
 * Keeps a record for each window of its child controls, first responder, mouse target and display
 * depth, and paints and routes events from it. Controls hold a pointer back to their window, and
 * AddToWindow, RemoveFromSuperview and DetachControls keep the two sides in step. Changes to a
 * control mark its rectangle in the window, and PaintControls later draws it. DispatchToControls
 * sends a press to the control under it, which then receives the drags and the release, and sends
 * keys to the first responder before any button equivalent.
 */
#include "platform/ui/ControlView.h"

#include <algorithm>
#include <map>

#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Event.h"
#include "platform/ui/Window.h"

namespace Native {

namespace {

struct Content {
    std::vector<ControlView*> children;
    ControlView* firstResponder = nullptr;
    // The content itself took the responder; a control made one takes it back.
    bool contentResponds = false;
    // The control that took the last press; it gets the drags and the release even when the
    // pointer has left its frame.
    ControlView* mouseTarget = nullptr;
    // A depth rather than a flag, so that the end of a nested display pass does not end the outer
    // one.
    int displaying = 0;
};

std::map<const Window*, Content>& Contents()
{
    static std::map<const Window*, Content> contents;
    return contents;
}

// Looks up without creating a record, unlike indexing Contents(), so a query leaves no entry
// behind for a window that has no controls.
Content* Find(const Window* window)
{
    auto it = Contents().find(window);
    return it == Contents().end() ? nullptr : &it->second;
}

unsigned gModifiers = 0;
double gTime = 0;

bool Contains(const Rect& r, Point p)
{
    // The far edges are excluded, so a point on the border of two adjoining controls belongs to
    // just one of them.
    return p.x >= r.origin.x && p.y >= r.origin.y && p.x < r.origin.x + r.size.width
        && p.y < r.origin.y + r.size.height;
}

// The frame in the window's base space (y up).
Rect BaseFrame(const Window& window, const Rect& frame)
{
    // With content 200 high, a frame at y 10 and 30 high gets the base origin y 200 - 10 - 30 =
    // 160 and so spans 160 to 190.
    const double height = window.ContentRect().size.height;
    return {{frame.origin.x, height - frame.origin.y - frame.size.height}, frame.size};
}

Point ContentPoint(const Window& window, Point base)
{
    return {base.x, window.ContentRect().size.height - base.y};
}

} // namespace

double SystemFontSize()
{
    return kSystemFontSize;
}
double SmallSystemFontSize()
{
    return kSmallSystemFontSize;
}

ControlView::ControlView(const Rect& frame) : frame_(frame)
{
    frame_.size.width = std::max(0.0, frame.size.width);
    frame_.size.height = std::max(0.0, frame.size.height);
}

ControlView::~ControlView()
{
    RemoveFromSuperview();
}

void ControlView::MarkWindow() const
{
    if (window_ && frame_.size.width > 0 && frame_.size.height > 0)
        window_->SetNeedsDisplayInRect(BaseFrame(*window_, frame_));
}

void ControlView::SetFrame(const Rect& frame)
{
    Rect f = frame;
    f.size.width = std::max(0.0, f.size.width);
    f.size.height = std::max(0.0, f.size.height);
    if (f.origin.x == frame_.origin.x && f.origin.y == frame_.origin.y && f.size.width == frame_.size.width
        && f.size.height == frame_.size.height)
        return;
    // The old place is marked before frame_ changes and the new one after it, so both the
    // uncovered area and the new area are repainted.
    if (!hidden_)
        MarkWindow();
    frame_ = f;
    if (!hidden_)
        SetNeedsDisplay(true);
}

void ControlView::SetHidden(bool hidden)
{
    if (hidden == hidden_)
        return;
    hidden_ = hidden;
    // Calls MarkWindow directly because SetNeedsDisplay marks nothing for a hidden control, and
    // hiding has to repaint what was underneath.
    MarkWindow();
    if (hidden && window_) {
        Content* c = Find(window_);
        // A control hidden in the middle of a drag gets neither the remaining drags nor the
        // release.
        if (c && c->mouseTarget == this)
            c->mouseTarget = nullptr;
    }
    if (!hidden)
        needsDisplay_ = true;
}

void ControlView::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    SetNeedsDisplay(true);
}

void ControlView::SetTitle(const std::string& title)
{
    if (title == title_)
        return;
    title_ = title;
    SetNeedsDisplay(true);
}

void ControlView::SetNeedsDisplay(bool needs)
{
    // A hidden control only remembers the flag; passing false clears the flag but does not
    // withdraw a rectangle already marked in the window.
    needsDisplay_ = needs;
    if (needs && !hidden_)
        MarkWindow();
}

void ControlView::DisplayIfNeeded()
{
    if (!needsDisplay_ || hidden_ || !window_ || IsWindowDisplaying(window_))
        return;
    MarkWindow();
    window_->DisplayIfNeeded();
}

void ControlView::PerformAction()
{
    if (action_)
        action_(*this);
}

void ControlView::Draw(GraphicsContext&, const Rect&) {}

void ControlView::MouseDown(const Event&) {}

void ControlView::AddToWindow(Window* window)
{
    if (window == window_)
        return;
    // Leaves the former window first, so a control is in one child list at a time; a null window
    // therefore just detaches it. The control is then appended, which makes it the last painted
    // and the topmost for clicks.
    RemoveFromSuperview();
    if (!window)
        return;
    window_ = window;
    Contents()[window].children.push_back(this);
    needsDisplay_ = true;
    if (!hidden_)
        MarkWindow();
}

void ControlView::RemoveFromSuperview()
{
    if (!window_)
        return;
    if (!hidden_)
        MarkWindow();
    // Clears every pointer the record holds to this control, which the destructor relies on.
    // ResignFirstResponder is not called, so a responder being removed cannot refuse.
    if (Content* c = Find(window_)) {
        c->children.erase(std::remove(c->children.begin(), c->children.end(), this), c->children.end());
        if (c->firstResponder == this)
            c->firstResponder = nullptr;
        if (c->mouseTarget == this)
            c->mouseTarget = nullptr;
    }
    window_ = nullptr;
}

Point ControlView::ConvertFromBase(Point base) const
{
    if (!window_)
        return base;
    // With content 200 high and a frame origin of (20, 10), the base point (25, 185) is (25, 15)
    // in the content and (5, 5) in the control. An unattached control returns the point unchanged.
    const Point p = ContentPoint(*window_, base);
    return {p.x - frame_.origin.x, p.y - frame_.origin.y};
}

std::vector<ControlView*> ControlsOf(const Window* window)
{
    const Content* c = Find(window);
    return c ? c->children : std::vector<ControlView*>{};
}

ControlView* ControlAt(const Window* window, Point p)
{
    const Content* c = Find(window);
    if (!c)
        return nullptr;
    // Runs backwards because later children are painted on top. Disabled controls are passed over,
    // so a press on one can reach an enabled control beneath it.
    for (auto it = c->children.rbegin(); it != c->children.rend(); ++it)
        if (!(*it)->IsHidden() && (*it)->IsEnabled() && Contains((*it)->Frame(), p))
            return *it;
    return nullptr;
}

ControlView* FirstResponder(const Window* window)
{
    const Content* c = Find(window);
    return c ? c->firstResponder : nullptr;
}

bool MakeFirstResponder(Window* window, ControlView* control)
{
    if (!window || (control && control->GetWindow() != window))
        return false;
    Content& c = Contents()[window];
    if (c.firstResponder == control)
        return true;
    // A refusal here changes nothing. Once the old responder has resigned it is not restored: if
    // the new control then refuses, the window has no control as responder.
    if (c.firstResponder && !c.firstResponder->ResignFirstResponder())
        return false;
    c.firstResponder = nullptr;
    if (control) {
        c.contentResponds = false;
        if (!control->BecomeFirstResponder())
            return false;
    }
    c.firstResponder = control;
    return true;
}

bool MakeContentFirstResponder(Window* window)
{
    if (!window)
        return false;
    if (ContentIsFirstResponder(window))
        return true;
    if (!MakeFirstResponder(window, nullptr))
        return false;
    const Window::ContentResponder& content = window->GetContentResponder();
    // A missing become hook counts as acceptance. The function returns true even when the content
    // refuses, since the control has already given up the responder.
    Contents()[window].contentResponds = !content.become || content.become();
    return true;
}

bool ContentIsFirstResponder(const Window* window)
{
    const Content* c = Find(window);
    return c && c->contentResponds;
}

namespace {

// A press on no control: the content takes the responder when it accepts it. A control
// that will not resign keeps it; the press goes on either way.
void PressOnContent(Window& window)
{
    const Window::ContentResponder& content = window.GetContentResponder();
    if (content.accepts && !ContentIsFirstResponder(&window) && content.accepts())
        MakeContentFirstResponder(&window);
}

} // namespace

bool IsWindowDisplaying(const Window* window)
{
    const Content* c = Find(window);
    return c && c->displaying > 0;
}

void PaintControls(Window& window, GraphicsContext& context)
{
    Content* c = Find(&window);
    if (!c)
        return;
    const double height = window.ContentRect().size.height;
    // A copy: a control's drawing may not change the list, but a hook might.
    const std::vector<ControlView*> children = c->children;
    for (ControlView* control : children) {
        if (control->IsHidden())
            continue;
        const Rect frame = control->Frame();
        // Written as a negation so that a NaN size is skipped too.
        if (!(frame.size.width > 0) || !(frame.size.height > 0)) {
            control->needsDisplay_ = false;
            continue;
        }
        const bool flipped = context.IsFlipped();
        context.SaveGState();
        // The clip is given in base space, so it must come before the transform. With content 200
        // high and a frame at y 10, local y 0 then maps to 190 and local y 30 to 160.
        context.ClipToRect(BaseFrame(window, frame));
        context.TranslateCTM(frame.origin.x, height - frame.origin.y);
        context.ScaleCTM(1, -1);
        context.SetFlipped(true);
        // Cleared before Draw, so a control that asks for another display while drawing keeps its
        // request.
        control->needsDisplay_ = false;
        control->Draw(context, control->Bounds());
        context.SetFlipped(flipped);
        context.RestoreGState();
    }
}

bool DispatchToControls(Window& window, const Event& event)
{
    // Runs before the record is looked up because giving the content the responder may create that
    // record.
    if (IsButtonDownType(event.type) && !ControlAt(&window, ContentPoint(window, event.location)))
        PressOnContent(window);
    Content* c = Find(&window);
    if (!c)
        return false;
    // While a control holds the drag, its cursor stays, whatever the pointer passes over.
    if (event.type == EventType::MouseMoved || IsButtonDownType(event.type)
        || (IsDraggedType(event.type) && !c->mouseTarget)) {
        const ControlView* under = ControlAt(&window, ContentPoint(window, event.location));
        window.SetControlCursor(under ? under->OwnCursor() : std::nullopt);
    }
    if (IsButtonDownType(event.type)) {
        ControlView* hit = ControlAt(&window, ContentPoint(window, event.location));
        if (!hit)
            return false;
        // The result is ignored: the control gets the press even if the current responder will not
        // resign.
        if (hit->AcceptsFirstResponder())
            MakeFirstResponder(&window, hit);
        c->mouseTarget = hit;
        hit->MouseDown(event);
        return true;
    }
    if (IsDraggedType(event.type) && c->mouseTarget) {
        c->mouseTarget->MouseDragged(event);
        return true;
    }
    if (IsButtonUpType(event.type) && c->mouseTarget) {
        ControlView* target = c->mouseTarget;
        // Cleared before the call, so the handler runs with the drag already over.
        c->mouseTarget = nullptr;
        target->MouseUp(event);
        return true;
    }
    if (event.type == EventType::KeyDown || event.type == EventType::KeyUp) {
        ControlView* responder = c->firstResponder;
        if (responder && !responder->IsHidden() && responder->IsEnabled()
            && (event.type == EventType::KeyDown ? responder->KeyDown(event) : responder->KeyUp(event)))
            return true;
        // A key the responder leaves may press the default button or a key equivalent.
        return Button::PressForKey(window, event);
    }
    return false;
}

void DetachControls(Window* window)
{
    auto it = Contents().find(window);
    if (it == Contents().end())
        return;
    // Controls are not owned here, only unlinked; with window_ null, their later destruction does
    // not touch the window.
    for (ControlView* control : it->second.children)
        control->window_ = nullptr;
    Contents().erase(it);
}

unsigned DispatchedEventModifiers()
{
    return gModifiers;
}
double DispatchedEventTime()
{
    return gTime;
}

EventDispatchScope::EventDispatchScope(const Event& event) : modifiers_(gModifiers), time_(gTime)
{
    // The previous values are kept in the scope, so an event dispatched inside another one gives
    // the outer event's modifiers and time back when it ends.
    gModifiers = event.modifiers;
    gTime = event.timestamp;
}

EventDispatchScope::~EventDispatchScope()
{
    gModifiers = modifiers_;
    gTime = time_;
}

DisplayPassScope::DisplayPassScope(const Window* window) : window_(window)
{
    ++Contents()[window].displaying;
}

DisplayPassScope::~DisplayPassScope()
{
    // Looked up again because DetachControls may have erased the record during the pass; indexing
    // would create a new one with a depth of -1.
    if (Content* c = Find(window_))
        --c->displaying;
}

} // namespace Native
