// Real input through the X server's test extension, for the event player. Kept apart
// from the back end: Xlib's names would clash with ours.
#include <cmath>

#include "platform/ui/Application.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/Window.h"
#include "platform/ui/desktop/DesktopToolkit.h"

// After ours: Xlib's macros (None, Bool, ...) would rewrite our names.
#include <gdk/gdk.h>
#include <gdk/gdkx.h>

#include <X11/extensions/XTest.h>

namespace Native {

namespace {

Display* TestDisplay()
{
    Application* app = Application::Existing();
    if (!app || app->IsHeadless())
        return nullptr;
    GdkDisplay* gdk = gdk_display_get_default();
    if (!gdk || !GDK_IS_X11_DISPLAY(gdk))
        return nullptr;
    Display* x = gdk_x11_display_get_xdisplay(gdk);
    int event = 0, error = 0, major = 0, minor = 0;
    return XTestQueryExtension(x, &event, &error, &major, &minor) ? x : nullptr;
}

} // namespace

bool PlayPointer(const Window& window, Point at)
{
    Display* x = TestDisplay();
    if (!x)
        return false;
    // Screen coordinates run up from the first monitor's bottom; the server's down from its top.
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* first = gdk_display_get_primary_monitor(display);
    if (!first)
        first = gdk_display_get_monitor(display, 0);
    GdkRectangle g{0, 0, 0, 0};
    if (first)
        gdk_monitor_get_geometry(first, &g);
    const Rect& frame = window.Frame();
    const int px = int(std::lround(frame.origin.x + at.x));
    const int py = int(std::lround(double(g.y + g.height) - (frame.origin.y + at.y)));
    XTestFakeMotionEvent(x, -1, px, py, CurrentTime);
    // Once the server has made the events, the player can tell they are still to come.
    XSync(x, False);
    return true;
}

bool PlayButton(unsigned button, bool press)
{
    Display* x = TestDisplay();
    if (!x)
        return false;
    XTestFakeButtonEvent(x, button, press ? True : False, CurrentTime);
    XSync(x, False);
    return true;
}

bool PlayKey(unsigned keysym, bool press)
{
    Display* x = TestDisplay();
    if (!x)
        return false;
    const KeyCode code = XKeysymToKeycode(x, KeySym(keysym));
    if (!code)
        return false;
    XTestFakeKeyEvent(x, code, press ? True : False, CurrentTime);
    XSync(x, False);
    return true;
}

bool PlayCloseRequest(const Window& window)
{
    return PlayCloseRequestTo(DisplayWindowOf(window));
}

bool PlayCloseRequestTo(void* window)
{
    Application* app = Application::Existing();
    if (!app || app->IsHeadless())
        return false;
    GdkDisplay* gdk = gdk_display_get_default();
    auto* shown = static_cast<GdkWindow*>(window);
    if (!gdk || !GDK_IS_X11_DISPLAY(gdk) || !shown || gdk_window_is_destroyed(shown))
        return false;
    Display* x = gdk_x11_display_get_xdisplay(gdk);
    const ::Window id = gdk_x11_window_get_xid(shown);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = id;
    e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(x, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, id, False, NoEventMask, &e);
    XSync(x, False);
    return true;
}

} // namespace Native
