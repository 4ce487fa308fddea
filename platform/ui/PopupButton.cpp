/*
 * Ties a menu to one selected index that changes in two ways: silently through SelectItemAtIndex,
 * or through PopUp, which also fires the action. A mouse-down reaches PopUp only if the hook
 * declines it and the control is enabled.
 */
#include "platform/ui/PopupButton.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

namespace Native {

PopupButton::PopupButton(const Rect& frame) : ControlView(frame), menu_(std::make_shared<Menu>(u" "))
{
    menu_->SetAutoenablesItems(false);
}

PopupButton::~PopupButton() = default;

int PopupButton::NumberOfItems() const
{
    return menu_->NumberOfItems();
}

void PopupButton::SelectItemAtIndex(int index)
{
    const int next = index >= 0 && index < NumberOfItems() ? index : -1;
    if (next == selected_)
        return;
    selected_ = next;
    SetNeedsDisplay(true);
}

int PopupButton::PopUp()
{
    Window* window = GetWindow();
    if (!window)
        return -1;
    // The content view is y down; the menu wants the window's base space, y up.
    const double height = window->ContentRect().size.height;
    // The frame's bottom edge, flipped: with a content height of 400, y 100 and height 20, the
    // menu goes to 400 - 120 = 280.
    const Point below{Frame().origin.x, height - (Frame().origin.y + Frame().size.height)};
    const int picked = menu_->PopUpContextMenu(*window, below);
    if (picked < 0 || picked >= NumberOfItems())
        return -1;
    // Stored before the action fires, so its handler reads the new index. Picking the already
    // selected item fires the action too.
    selected_ = picked;
    SetNeedsDisplay(true);
    PerformAction();
    return picked;
}

void PopupButton::Draw(GraphicsContext& context, const Rect& bounds)
{
    if (drawHook && drawHook(context, bounds))
        return;
    // A plain face: only seen without a partner.
    context.SetFillColor(Color{0.93, 0.93, 0.93, 1});
    context.FillRect(Bounds());
    context.SetStrokeColor(Color{0.5, 0.5, 0.5, 1});
    context.StrokeRect(Bounds());
}

void PopupButton::MouseDown(const Event& event)
{
    if (mouseHook && mouseHook(event))
        return;
    if (IsEnabled())
        PopUp();
}

} // namespace Native
