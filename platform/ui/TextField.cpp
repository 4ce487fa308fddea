/*
 * Wraps one TextEditor in a control: mouse, key and first-responder calls are passed to the
 * editor, and the field marks itself for redisplay where its look may have changed. The editor
 * answers through delegate callbacks set in the constructor, which run the action, redraw, or move
 * the focus to the control NextKeyControl finds. The editor has bounds of its own, so the frame's
 * size is copied to it before drawing, a press or a key.
 */
#include "platform/ui/TextField.h"

#include <algorithm>

#include "platform/ui/Event.h"

namespace Native {

TextField::TextField(const Rect& frame) : ControlView(frame)
{
    editor_.SetBounds(frame.size);
    TextEditor::Delegate& d = editor_.GetDelegate();
    d.action = [this] { PerformAction(); };
    d.textChanged = [this] { SetNeedsDisplay(true); };
    d.tabOut = [this](bool backward) {
        if (ControlView* next = NextKeyControl(GetWindow(), this, backward))
            MakeFirstResponder(GetWindow(), next);
    };
}

TextField::~TextField() = default;

void TextField::SetStringValue(const std::string& utf8)
{
    editor_.SetString(utf8);
    SetNeedsDisplay(true);
}

void TextField::SyncBounds()
{
    const Size s = Frame().size;
    // Resizes the editor on a real change of size; a field that has merely moved leaves it alone.
    if (s.width != editor_.Bounds().width || s.height != editor_.Bounds().height)
        editor_.SetBounds(s);
}

void TextField::Draw(GraphicsContext& context, const Rect&)
{
    SyncBounds();
    editor_.Draw(context, {0, 0});
}

void TextField::MouseDown(const Event& event)
{
    if (!selectable_)
        return;
    SyncBounds();
    editor_.MouseDown(ConvertFromBase(event.location), (event.modifiers & kShiftKey) != 0);
    SetNeedsDisplay(true);
}

void TextField::MouseDragged(const Event& event)
{
    if (!selectable_)
        return;
    // The true takes the place of the shift flag, so a drag follows the same path as a
    // shift-click.
    editor_.MouseDown(ConvertFromBase(event.location), true);
    SetNeedsDisplay(true);
}

bool TextField::KeyDown(const Event& event)
{
    if (!IsEnabled())
        return false;
    SyncBounds();
    const bool taken = editor_.KeyDown(event);
    if (taken)
        SetNeedsDisplay(true);
    return taken;
}

bool TextField::KeyUp(const Event& event)
{
    return IsEnabled() && editor_.KeyUp(event);
}

std::optional<CursorShape> TextField::OwnCursor() const
{
    if (selectable_ || IsEditable())
        return CursorShape::IBeam;
    return std::nullopt;
}

bool TextField::AcceptsFirstResponder() const
{
    return IsEnabled() && !IsHidden() && (selectable_ || IsEditable());
}

bool TextField::BecomeFirstResponder()
{
    editor_.BecomeFirstResponder();
    SetNeedsDisplay(true);
    return true;
}

bool TextField::ResignFirstResponder()
{
    if (!editor_.ResignFirstResponder())
        return false;
    SetNeedsDisplay(true);
    return true;
}

SecureTextField::SecureTextField(const Rect& frame) : TextField(frame)
{
    editor_.SetSecure(true);
}

TextView::TextView(const Rect& frame) : TextField(frame)
{
    editor_.SetFieldEditor(false);
    editor_.SetWraps(true);
}

double TextView::ContentHeight() const
{
    return editor_.LineCount() * editor_.LineHeight();
}

ControlView* NextKeyControl(const Window* window, const ControlView* from, bool backward)
{
    std::vector<ControlView*> order;
    // The starting control is kept even if it accepts no focus now, because its place in the order
    // is where the search begins.
    for (ControlView* c : ControlsOf(window))
        if (c == from || c->AcceptsFirstResponder())
            order.push_back(c);
    std::stable_sort(order.begin(), order.end(), [](const ControlView* a, const ControlView* b) {
        if (a->Frame().origin.y != b->Frame().origin.y)
            return a->Frame().origin.y < b->Frame().origin.y;
        return a->Frame().origin.x < b->Frame().origin.x;
    });
    const auto at = std::find(order.begin(), order.end(), from);
    if (order.empty())
        return nullptr;
    const std::ptrdiff_t n = std::ptrdiff_t(order.size());
    // A start that is not in the list lies just outside it: forward, -1 + 1 gives the first
    // control; backward, 0 - 1 wraps to the last.
    std::ptrdiff_t i = at == order.end() ? (backward ? 0 : -1) : at - order.begin();
    for (std::ptrdiff_t step = 1; step <= n; ++step) {
        // In C++ % keeps the sign, hence the added n: with n = 3, i = 0 and one step back, -1 % 3
        // + 3 gives 2.
        ControlView* c = order[std::size_t(((i + (backward ? -step : step)) % n + n) % n)];
        if (c != from && c->AcceptsFirstResponder())
            return c;
    }
    return nullptr;
}

} // namespace Native
