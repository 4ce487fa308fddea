#include "platform/ui/WindowFace.h"

#include "platform/ui/Window.h"

namespace Native {

bool HasContentView(const Window* window)
{
    return window != nullptr;
}

Rect ContentViewFrame(const Window* window)
{
    if (!window)
        return {};
    return {{0, 0}, window->ContentRect().size};
}

Rect ContentRectOnScreen(const Window* window)
{
    return window ? window->ContentRect() : Rect{};
}

void ScrollContentView(Window* window, const Rect& r, double dh, double dv)
{
    if (!window)
        return;
    const double height = window->ContentRect().size.height;
    // The window scrolls in its own base space, y up from the bottom.
    window->ScrollRect({{r.origin.x, height - (r.origin.y + r.size.height)}, r.size}, dh, -dv);
}

} // namespace Native
