/*
 * Turns presses, keys and direct calls into a button's highlight, state change and action. A press
 * starts tracking, drags move the highlight with the pointer, and a release inside runs Clicked
 * before PerformAction, so the action sees the new state. PressForKey reaches the same pair
 * through PerformClick.
 */
#include "platform/ui/Button.h"

#include <map>

#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Event.h"

namespace Native {

namespace {

std::map<const Window*, Button*>& Defaults()
{
    static std::map<const Window*, Button*> defaults;
    return defaults;
}

} // namespace

Button::Button(const Rect& frame, Kind kind) : ControlView(frame), kind_(kind) {}

Button::~Button()
{
    // One button can be the default of several windows, so the whole map is searched.
    for (auto it = Defaults().begin(); it != Defaults().end();) {
        if (it->second == this)
            it = Defaults().erase(it);
        else
            ++it;
    }
}

void Button::SetState(int state)
{
    // Values other than kOff and kMixed count as on: 5 stores 1, while 2 stores 2 only if mixed is
    // allowed, else 1.
    const int next = state == kMixed ? (allowsMixed_ ? kMixed : kOn) : state == kOff ? kOff : kOn;
    if (next == state_)
        return;
    state_ = next;
    SetNeedsDisplay(true);
}

void Button::SetAllowsMixedState(bool on)
{
    allowsMixed_ = on;
    if (!on && state_ == kMixed)
        SetState(kOn);
}

void Button::SetHighlighted(bool on)
{
    if (on == highlighted_)
        return;
    highlighted_ = on;
    SetNeedsDisplay(true);
}

void Button::Clicked()
{
    if (kind_ == Kind::Check)
        SetState(state_ == kOn ? kOff : kOn);
}

void Button::PerformClick()
{
    if (IsHidden() || !IsEnabled())
        return;
    SetHighlighted(true);
    // Asks for the display while the highlight is set; later it would already be cleared again.
    DisplayIfNeeded();
    SetHighlighted(false);
    Clicked();
    PerformAction();
}

void Button::Draw(GraphicsContext& context, const Rect& bounds)
{
    if (drawHook && drawHook(context, bounds))
        return;
    ControlView::Draw(context, bounds);
}

bool Button::Inside(const Event& event) const
{
    const Point p = ConvertFromBase(event.location);
    const Rect b = Bounds();
    return p.x >= 0 && p.y >= 0 && p.x < b.size.width && p.y < b.size.height;
}

void Button::MouseDown(const Event& event)
{
    // A press the hook takes does not start tracking, so the drags and release that follow leave
    // the button alone.
    if (mouseHook && mouseHook(event))
        return;
    if (!IsEnabled())
        return;
    tracking_ = true;
    SetHighlighted(true);
}

void Button::MouseDragged(const Event& event)
{
    if (tracking_)
        SetHighlighted(Inside(event));
}

void Button::MouseUp(const Event& event)
{
    if (!tracking_)
        return;
    tracking_ = false;
    SetHighlighted(false);
    if (!Inside(event))
        return;
    Clicked();
    PerformAction();
}

void Button::SetDefaultButton(Window* window, Button* button)
{
    if (button)
        Defaults()[window] = button;
    else
        Defaults().erase(window);
}

Button* Button::DefaultButton(const Window* window)
{
    auto it = Defaults().find(window);
    return it == Defaults().end() ? nullptr : it->second;
}

bool Button::PressForKey(Window& window, const Event& event)
{
    if (event.type != EventType::KeyDown)
        return false;
    auto usable = [](const Button* b) { return b && !b->IsHidden() && b->IsEnabled() && b->GetWindow(); };
    if (event.keyCode == kKeyReturn || event.keyCode == kKeyEnter) {
        Button* d = DefaultButton(&window);
        // The map may name a button that has since moved to another window. When this test fails,
        // the key can still match an equivalent below.
        if (usable(d) && d->GetWindow() == &window) {
            d->PerformClick();
            return true;
        }
    }
    for (ControlView* c : ControlsOf(&window)) {
        auto* b = dynamic_cast<Button*>(c);
        // Zero means no equivalent, so key code 0 presses nothing here; among equal equivalents
        // the earliest child wins.
        if (usable(b) && b->keyEquivalent_ != 0 && b->keyEquivalent_ == event.keyCode) {
            b->PerformClick();
            return true;
        }
    }
    return false;
}

} // namespace Native
