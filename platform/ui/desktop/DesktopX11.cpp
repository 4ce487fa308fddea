/*
 * Puts questions and requests to the X server that GDK has no call for, and relays two kinds of
 * event through GDK filters. Each public function first checks that the display is an X11 one, and
 * otherwise gives a neutral answer or falls back on GDK. Requests naming windows that may vanish
 * at any moment run inside a GDK error trap, because an untrapped X error ends the program. The
 * two watchers keep their callback in a file-level pointer that the filter reads at each event, so
 * a later call can swap or silence it while the filter stays in place.
 */
#include "platform/ui/desktop/DesktopX11.h"

// After ours: Xlib's macros (None, Bool, ...) would rewrite our names.
#include <X11/extensions/XInput2.h>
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
    // None and PointerRoot are special values rather than window ids, so they must be sorted out
    // before the walk queries the tree.
    if (focus == None || focus == PointerRoot || focus == root)
        return false;
    // The focused window may belong to another client and be destroyed during the walk; XQueryTree
    // then raises an error that must not reach the default handler.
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
        // A window that vanished ends the walk with mine false, which counts as focus held by
        // another client.
        if (!XQueryTree(x, w, &rootReturn, &parent, &children, &count))
            break;
        // Xlib allocates the list even though just the parent is wanted; it is null for a window
        // without children.
        if (children)
            XFree(children);
        w = parent;
    }
    gdk_x11_display_error_trap_pop_ignored(display);
    return !mine;
}

bool FocusWithNoWindow(GdkDisplay* display)
{
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return false;
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(gdk_x11_display_get_xdisplay(display), &focus, &revert);
    return focus == None;
}

// The window must have property changes in its event mask: gdk_x11_get_server_time waits for such
// an event and would hang without it.
void FocusWindow(GdkWindow* window)
{
    GdkDisplay* display = gdk_window_get_display(window);
    if (!GDK_IS_X11_DISPLAY(display)) {
        gdk_window_focus(window, GDK_CURRENT_TIME);
        return;
    }
    // The time of a change to the window's own properties, which the server answers.
    const guint32 now = gdk_x11_get_server_time(window);
    gdk_x11_display_error_trap_push(display);
    // The server drops a focus request whose time is earlier than the last focus change or later
    // than its own clock, hence its own time here. RevertToParent hands the focus to the nearest
    // viewable ancestor if this window goes away.
    XSetInputFocus(gdk_x11_display_get_xdisplay(display), gdk_x11_window_get_xid(window), RevertToParent, now);
    gdk_x11_display_error_trap_pop_ignored(display);
}

namespace {

// Null until the first WatchTopLevels and again after a null one; the filter then runs but tells
// nobody.
void (*g_topLevelsChanged)(bool gone) = nullptr;

// The root hears of its children: a window's report of its own changes is not among them.
GdkFilterReturn TopLevelsChanged(GdkXEvent* xevent, GdkEvent*, gpointer)
{
    const auto* e = static_cast<const XEvent*>(xevent);
    ::Window subject = 0;
    bool gone = false;
    // Each of these structures names both the window that got the report and the window that
    // changed; the second lies in a field of its own type. Other events leave subject at 0 and are
    // passed over below.
    switch (e->type) {
    case ConfigureNotify:
        subject = e->xconfigure.window;
        break;
    case MapNotify:
        subject = e->xmap.window;
        break;
    case UnmapNotify:
        subject = e->xunmap.window;
        gone = true;
        break;
    case DestroyNotify:
        subject = e->xdestroywindow.window;
        gone = true;
        break;
    case CirculateNotify:
        subject = e->xcirculate.window;
        break;
    default:
        break;
    }
    // The xany.window field is the window the report was sent to, here the root. A frame F that
    // moves gives subject F and passes; the root's own resize gives the root twice and is skipped.
    if (subject && subject != e->xany.window && g_topLevelsChanged)
        g_topLevelsChanged(gone);
    return GDK_FILTER_CONTINUE;
}

} // namespace

void WatchTopLevels(GdkDisplay* display, void (*changed)(bool gone))
{
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return;
    static bool watching = false;
    // Later calls, a null callback included, change just the pointer below.
    if (!watching) {
        GdkWindow* root = gdk_screen_get_root_window(gdk_display_get_default_screen(display));
        // Setting the events replaces the whole mask, so what GDK already selected on the root is
        // read first and kept.
        gdk_window_set_events(root, GdkEventMask(gdk_window_get_events(root) | GDK_SUBSTRUCTURE_MASK));
        gdk_window_add_filter(root, &TopLevelsChanged, nullptr);
        watching = true;
    }
    g_topLevelsChanged = changed;
}

namespace {

void (*g_goneKeys)(unsigned, unsigned, unsigned, bool) = nullptr;
// The major opcode that marks XInput events among the generic ones. At -1 it matches none, as real
// opcodes are positive.
int g_inputOpcode = -1;

GdkFilterReturn KeysOfGoneWindows(GdkXEvent* native, GdkEvent*, gpointer data)
{
    const auto* e = static_cast<const XEvent*>(native);
    ::Window window = 0;
    unsigned code = 0, state = 0;
    bool press = false;
    // Keys arrive as core events or, where GDK uses XInput 2, as generic ones; both are brought to
    // the same window, code, state and direction.
    if (e->type == KeyPress || e->type == KeyRelease) {
        window = e->xkey.window;
        code = e->xkey.keycode;
        state = e->xkey.state;
        press = e->type == KeyPress;
    } else if (e->type == GenericEvent && e->xcookie.extension == g_inputOpcode && e->xcookie.data
               && (e->xcookie.evtype == XI_KeyPress || e->xcookie.evtype == XI_KeyRelease)) {
        const auto* d = static_cast<const XIDeviceEvent*>(e->xcookie.data);
        window = d->event;
        code = unsigned(d->detail);
        // The core state's layout: the modifiers, and the group in bits 13 and 14.
        state = (unsigned(d->mods.effective) & 0xFF) | (unsigned(d->group.effective & 3) << 13);
        press = e->xcookie.evtype == XI_KeyPress;
    } else {
        return GDK_FILTER_CONTINUE;
    }
    auto* display = static_cast<GdkDisplay*>(data);
    // GDK knows a window it destroyed until the server confirms it.
    GdkWindow* known = window ? gdk_x11_window_lookup_for_display(display, window) : nullptr;
    // A live window GDK knows gets its keys the usual way. What goes on from here is a window GDK
    // no longer knows, or one it has destroyed but still lists.
    if (!g_goneKeys || !window || (known && !gdk_window_is_destroyed(known)))
        return GDK_FILTER_CONTINUE;
    GdkKeymap* keymap = gdk_keymap_get_for_display(display);
    guint keyval = 0;
    // Modifiers and group go in separately: a state of 0x2001 gives Shift (0x1) and, under XKB,
    // group 1 from bit 13. A key code without a key value is left to GDK.
    if (!gdk_keymap_translate_keyboard_state(keymap, code, GdkModifierType(state & 0xFF),
                                             gdk_x11_keymap_get_group_for_state(keymap, state), &keyval, nullptr,
                                             nullptr, nullptr))
        return GDK_FILTER_CONTINUE;
    // The group is not passed on, since the key value already reflects it.
    g_goneKeys(keyval, code, state & 0xFF, press);
    return GDK_FILTER_REMOVE;
}

} // namespace

void WatchKeysOfGoneWindows(GdkDisplay* display,
                            void (*keys)(unsigned keyval, unsigned keycode, unsigned state, bool press))
{
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return;
    static GdkDisplay* watched = nullptr;
    if (watched != display) {
        int event = 0, error = 0;
        // The server assigns extension opcodes at run time, so this one has to be asked for.
        // Without the extension just core key events are matched.
        if (!XQueryExtension(gdk_x11_display_get_xdisplay(display), "XInputExtension", &g_inputOpcode, &event, &error))
            g_inputOpcode = -1;
        gdk_window_add_filter(nullptr, &KeysOfGoneWindows, display);
        watched = display;
    }
    g_goneKeys = keys;
}

std::vector<int> StackingOf(GdkDisplay* display, const std::vector<GdkWindow*>& windows)
{
    // Results run parallel to the input: a null entry, or a window whose query fails, keeps its
    // -1.
    std::vector<int> out(windows.size(), -1);
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return out;
    Display* x = gdk_x11_display_get_xdisplay(display);
    const ::Window root = DefaultRootWindow(x);
    gdk_x11_display_error_trap_push(display);
    ::Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    // The server lists children from the bottom up, so an index in this one list is the stacking
    // position. With root children P, F1, F2, a window framed by F1 gets 1.
    if (XQueryTree(x, root, &rootReturn, &parent, &children, &count)) {
        for (std::size_t i = 0; i < windows.size(); ++i) {
            // The window's ancestor that is a child of the root.
            ::Window frame = windows[i] ? gdk_x11_window_get_xid(windows[i]) : 0;
            // Climbs until the parent is the root. A window without a frame is its own answer at
            // the first step; a failed query sets frame to 0, which skips the search below.
            while (frame) {
                ::Window r = 0, up = 0, *below = nullptr;
                unsigned n = 0;
                if (!XQueryTree(x, frame, &r, &up, &below, &n)) {
                    frame = 0;
                    break;
                }
                if (below)
                    XFree(below);
                if (up == root)
                    break;
                frame = up;
            }
            for (unsigned j = 0; frame && j < count; ++j)
                if (children[j] == frame)
                    out[i] = int(j);
        }
        if (children)
            XFree(children);
    }
    gdk_x11_display_error_trap_pop_ignored(display);
    return out;
}

// Blocks the calling thread and polls, reading no events, so GDK's queue stays as it was.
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
        // Trapped on each round, as the window can be destroyed while this waits; the failed query
        // then ends the wait with false.
        gdk_x11_display_error_trap_push(display);
        const Status got = XGetWindowAttributes(x, xid, &a);
        gdk_x11_display_error_trap_pop_ignored(display);
        if (!got)
            return false;
        // Viewable means that all ancestors are mapped too, so a window mapped inside a still
        // unmapped frame does not count yet.
        if (a.map_state == IsViewable)
            return true;
        // Tested after the look, so a time of 0 still checks once.
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

namespace {

// How far the frame around the window (the root's child holding it) reaches above its
// content; errors must be trapped by the caller.
int FrameAboveOf(Display* x, ::Window window)
{
    const ::Window root = DefaultRootWindow(x);
    ::Window frame = window;
    for (;;) {
        ::Window rootReturn = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(x, frame, &rootReturn, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        if (parent == root || !parent)
            break;
        frame = parent;
    }
    XWindowAttributes f{};
    int contentX = 0, contentY = 0;
    ::Window child = 0;
    // A window that is itself the root's child has no frame, and the answer is 0 without further
    // requests.
    if (frame == window || !XGetWindowAttributes(x, frame, &f)
        || !XTranslateCoordinates(x, window, root, 0, 0, &contentX, &contentY, &child))
        return 0;
    // Both values are in root coordinates: a frame at y 100 with content starting at y 137 gives
    // 37.
    const int above = contentY - f.y; // to the frame's outer edge, its border included
    return above > 0 ? above : 0;
}

} // namespace

int FrameAbove(GdkWindow* window)
{
    GdkDisplay* display = gdk_window_get_display(window);
    if (!GDK_IS_X11_DISPLAY(display))
        return 0;
    gdk_x11_display_error_trap_push(display);
    const int above = FrameAboveOf(gdk_x11_display_get_xdisplay(display), gdk_x11_window_get_xid(window));
    gdk_x11_display_error_trap_pop_ignored(display);
    return above;
}

int ProbeFrameAbove(GdkDisplay* display, double seconds)
{
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return 0;
    Display* ours = gdk_x11_display_get_xdisplay(display);
    // A window manager is the client that redirects the root's children to itself.
    XWindowAttributes root{};
    // The root's all_event_masks joins the selections of all clients, so another client's
    // redirection shows up here.
    if (!XGetWindowAttributes(ours, DefaultRootWindow(ours), &root)
        || !(root.all_event_masks & SubstructureRedirectMask))
        return 0;
    // A connection of its own: the probe's events stay out of the toolkit's queue.
    Display* x = XOpenDisplay(DisplayString(ours));
    if (!x)
        return 0;
    XSetWindowAttributes a{};
    // Far off the screen, where the window manager is asked to leave it.
    const ::Window probe = XCreateWindow(x, DefaultRootWindow(x), -4000, -4000, 64, 64, 0, CopyFromParent, InputOutput,
                                         CopyFromParent, 0, &a);
    XSizeHints size{};
    size.flags = USPosition | PPosition | PWinGravity;
    size.x = size.y = -4000;
    size.win_gravity = StaticGravity;
    XSetWMNormalHints(x, probe, &size);
    XWMHints hints{};
    // Declares that the probe takes no keyboard input, so that the window manager has no cause to
    // move the focus to it.
    hints.flags = InputHint;
    hints.input = False;
    XSetWMHints(x, probe, &hints);
    XMapWindow(x, probe);
    XSync(x, False);
    int above = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        XWindowAttributes p{};
        if (!XGetWindowAttributes(x, probe, &p))
            break;
        // The frame can be measured only now: before the window manager has reparented the probe,
        // it would still look unframed and give 0.
        if (p.map_state == IsViewable) {
            above = FrameAboveOf(x, probe);
            break;
        }
        // On a timeout above stays 0, the same answer as for no frame.
        if (std::chrono::steady_clock::now() >= until)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    XDestroyWindow(x, probe);
    XCloseDisplay(x);
    return above;
}

void SetTransientFor(GdkWindow* window, GdkWindow* parent)
{
    GdkDisplay* display = gdk_window_get_display(window);
    if (!GDK_IS_X11_DISPLAY(display)) {
        if (parent)
            gdk_window_set_transient_for(window, parent);
        return;
    }
    Display* x = gdk_x11_display_get_xdisplay(display);
    // Either window may already be gone on the server; the resulting error is dropped.
    gdk_x11_display_error_trap_push(display);
    // The hint cannot be set to nothing: it is taken away instead.
    if (parent)
        XSetTransientForHint(x, gdk_x11_window_get_xid(window), gdk_x11_window_get_xid(parent));
    else
        XDeleteProperty(x, gdk_x11_window_get_xid(window), XInternAtom(x, "WM_TRANSIENT_FOR", False));
    gdk_x11_display_error_trap_pop_ignored(display);
}

bool KeysHeld(GdkDisplay* display, std::vector<unsigned>& keycodes)
{
    // Cleared before the checks, so a false answer leaves the list empty.
    keycodes.clear();
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return false;
    char keys[32] = {};
    XQueryKeymap(gdk_x11_display_get_xdisplay(display), keys);
    // The server answers with 256 bits, one for each key code: code 38 is bit 6 of byte 4. The
    // codes come out in ascending order.
    for (unsigned code = 0; code < 256; ++code)
        if (keys[code >> 3] & (1 << (code & 7)))
            keycodes.push_back(code);
    return true;
}

} // namespace Native
