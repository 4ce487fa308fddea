#pragma once
// The few things the desktop back end asks the X server directly, kept apart from
// it: Xlib's names would clash with ours.
#include <gdk/gdk.h>

#include <functional>
#include <vector>

namespace Native {

// Whether the keyboard focus lies with a window of another client: the application
// has lost it to someone. False while it lies with one of ours or with nobody (the
// root window, or a window manager that lets the focus follow the pointer).
// Ours answers whether a window GDK knows is one of the application's.
bool FocusWithAnotherClient(GdkDisplay* display, const std::function<bool(GdkWindow*)>& ours);
// Whether the display has left the keyboard with no window at all (as when the window
// holding it goes with no window to revert to); not so when it follows the pointer.
bool FocusWithNoWindow(GdkDisplay* display);
// Gives the keyboard focus to the window, which must be shown, at the time the server
// gives for now (so that a change the window manager asked for earlier, from an event
// before this one, does not take it away again); an X error (the window not yet
// viewable) is ignored.
void FocusWindow(GdkWindow* window);
// Tells changed() of each restacking, move, mapping, unmapping or destruction among the
// display's top-level windows (the window manager's frames), whoever made it, gone true
// for one that left the screen; null stops.
void WatchTopLevels(GdkDisplay* display, void (*changed)(bool gone));
// Hands keys() each key the display sends to a window of the program it no longer has
// (one destroyed with keys typed into it still on their way, which GDK drops): its key
// value, key code, modifier state and whether it went down; null stops.
void WatchKeysOfGoneWindows(GdkDisplay* display,
                            void (*keys)(unsigned keyval, unsigned keycode, unsigned state, bool press));
// Where each window's frame (the window manager's, or the window itself when it has
// none) stands among the display's top-level windows, 0 at the bottom; -1 for a window
// not shown there.
std::vector<int> StackingOf(GdkDisplay* display, const std::vector<GdkWindow*>& windows);
// Waits, up to the time given, until the window manager has put the window on the
// screen (it maps a window when it has framed it); answers whether it is there.
bool WaitUntilViewable(GdkWindow* window, double seconds);
// How far the window manager's frame (its title bar and border) reaches above the
// window's content, in pixels; 0 when no window manager frames it.
int FrameAbove(GdkWindow* window);
// The same for a window the window manager would frame now, learned from a small one
// it is given off the screen for the purpose (waiting up to the time given); 0 when
// no window manager runs.
int ProbeFrameAbove(GdkDisplay* display, double seconds);
// Names the window the parent's transient (WM_TRANSIENT_FOR), or none for a null parent.
void SetTransientFor(GdkWindow* window, GdkWindow* parent);
// The display's key codes of the keys held down now, whichever window has the
// keyboard; false when the display cannot say.
bool KeysHeld(GdkDisplay* display, std::vector<unsigned>& keycodes);

} // namespace Native
