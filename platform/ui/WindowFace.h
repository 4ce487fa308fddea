#pragma once
// A window's content as the framework's window ports see it: a flipped content
// view (y down from the content's top-left corner) whose frame is the whole
// content, the content rectangle on the screen, and scrolling of its pixels.
// A null window has no content view: empty frames, nothing scrolls.
#include "platform/system/Geometry.h"

namespace Native {

class Window;

bool HasContentView(const Window* window);
// The content view's frame in the window: (0, 0, width, height).
Rect ContentViewFrame(const Window* window);
// The content rectangle for the window's frame, in screen coordinates (y up).
Rect ContentRectOnScreen(const Window* window);
// Moves the pixels of r (content view coordinates, y down) by (dh, dv), dv down.
void ScrollContentView(Window* window, const Rect& r, double dh, double dv);

} // namespace Native
