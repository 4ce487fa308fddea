#include "platform/ui/desktop/DesktopX11.h"

// After ours: Xlib's macros (None, Bool, ...) would rewrite our names.
#include <gdk/gdkx.h>

#include <chrono>
#include <thread>

namespace Native {

bool FocusWithAnotherClient(GdkDisplay* display, const std::function<bool(GdkWindow*)>& ours)
{
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return false;
    Display* x = gdk_x11_display_get_xdisplay(display);
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(x, &focus, &revert);
    const ::Window root = DefaultRootWindow(x);
    if (focus == None || focus == PointerRoot || focus == root)
        return false;
    gdk_x11_display_error_trap_push(display);
    bool mine = false;
    // GDK may focus a child of its toplevel: the walk up meets our window first. GDK
    // knows other clients' windows too (drags, selections): only ours count.
    for (::Window w = focus; w && w != root;) {
        GdkWindow* known = gdk_x11_window_lookup_for_display(display, w);
        if (known && ours(known)) {
            mine = true;
            break;
        }
        ::Window rootReturn = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(x, w, &rootReturn, &parent, &children, &count))
            break;
        if (children)
            XFree(children);
        w = parent;
    }
    gdk_x11_display_error_trap_pop_ignored(display);
    return !mine;
}

void FocusWindow(GdkWindow* window)
{
    GdkDisplay* display = gdk_window_get_display(window);
    if (!GDK_IS_X11_DISPLAY(display)) {
        gdk_window_focus(window, GDK_CURRENT_TIME);
        return;
    }
    gdk_x11_display_error_trap_push(display);
    XSetInputFocus(gdk_x11_display_get_xdisplay(display), gdk_x11_window_get_xid(window), RevertToParent, CurrentTime);
    gdk_x11_display_error_trap_pop_ignored(display);
}

bool WaitUntilViewable(GdkWindow* window, double seconds)
{
    GdkDisplay* display = gdk_window_get_display(window);
    if (!GDK_IS_X11_DISPLAY(display))
        return true;
    Display* x = gdk_x11_display_get_xdisplay(display);
    const ::Window xid = gdk_x11_window_get_xid(window);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        XWindowAttributes a{};
        gdk_x11_display_error_trap_push(display);
        const Status got = XGetWindowAttributes(x, xid, &a);
        gdk_x11_display_error_trap_pop_ignored(display);
        if (!got)
            return false;
        if (a.map_state == IsViewable)
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool KeysHeld(GdkDisplay* display, std::vector<unsigned>& keycodes)
{
    keycodes.clear();
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return false;
    char keys[32] = {};
    XQueryKeymap(gdk_x11_display_get_xdisplay(display), keys);
    for (unsigned code = 0; code < 256; ++code)
        if (keys[code >> 3] & (1 << (code & 7)))
            keycodes.push_back(code);
    return true;
}

} // namespace Native
