#pragma once
// Pictures of what is shown, for tests that compare the desktop with the headless
// render: premultiplied 0xAARRGGBB words, the top row first.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/Geometry.h"

namespace Native {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

class Window;

// The window's backing surface.
Picture WindowPicture(const Window& window);
// The surface with the visible windows in front of it (popups, tool tips) laid over
// where they cover it: the window as the screen shows it, in its pixels.
Picture ShownPicture(const Window& window);
// What the display shows in the screen rectangle (screen coordinates, y up); an
// empty picture on the headless back end or when the display refuses.
Picture CaptureScreen(const Rect& frame);
// Writes the picture as a PNG file, which replaces what is at the path (a link itself,
// not its target) only once it is whole; false when it cannot.
bool WritePNG(const std::string& path, const Picture& picture);

// Has the display deliver a button press or release at a point of the window (base
// coordinates), or a key (an X key symbol) with GDK's modifier state bits; the events
// then arrive through the loop like the user's. False on the headless back end.
bool SimulateButton(const Window& window, Point at, unsigned button, bool press, unsigned gdkState = 0);
bool SimulateKey(const Window& window, unsigned keysym, bool press, unsigned gdkState = 0);

// Real input through the display's input test extension, as a user's hand would
// give it: the pointer to a point of the window (base coordinates), a button (1 left,
// 3 right) or a key (an X key symbol) pressed or released where the pointer is. False
// on the headless back end or when the display lacks the extension.
bool PlayPointer(const Window& window, Point at);
bool PlayButton(unsigned button, bool press);
bool PlayKey(unsigned keysym, bool press);
// Sends the window the window manager's request to close it (WM_DELETE_WINDOW), which
// comes back through the display as the window manager's would. False on the
// headless back end or before the window is on the display.
bool PlayCloseRequest(const Window& window);
// The same request to a display window that is none of ours (a GdkWindow*, a toolkit
// dialog's). False on the headless back end or for a window not on the display.
bool PlayCloseRequestTo(void* window);

} // namespace Native
