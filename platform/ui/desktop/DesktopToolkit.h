#pragma once
// The desktop back end beside the toolkit whose file and colour choosers are the save
// and colour panels: the toolkit makes itself the display's event handler when it
// starts, so the back end takes the events back and hands on those for windows that
// are not ours.
#include <functional>

#include "platform/system/Geometry.h"
#include "platform/ui/Event.h"

namespace Native {

class Window;

// Starts the toolkit once, on the display the back end opened; false when it cannot.
bool ToolkitReady();
// Shows a toolkit dialog (a GtkWidget*) over the front normal window, as a sheet would
// be; answers that window's display window (a GdkWindow*, held: unref it), or null.
void* PresentOverFrontWindow(void* dialog);
// Hides the dialog; the window it was over (a GdkWindow*, or null) takes the keyboard
// back, as it would from a sheet.
void HideFromWindow(void* dialog, void* over);
// Where a shown toolkit dialog is on the screen (screen coordinates).
bool ShownFrameOf(void* dialog, Rect& frame);
// While one lives, a shown toolkit dialog (its GdkWindow*) asks the user, over the window
// it was shown over (a GdkWindow*, or null): a window of ours the display gives the
// keyboard meanwhile hands it on to the dialog, and the dialog is kept in front of that
// window, whatever the window manager does with it.
class ToolkitDialogAsking {
public:
    ToolkitDialogAsking(void* dialog, void* over);
    ~ToolkitDialogAsking();
    ToolkitDialogAsking(const ToolkitDialogAsking&) = delete;
    ToolkitDialogAsking& operator=(const ToolkitDialogAsking&) = delete;

private:
    void* dialog_; // held while it asks, so that one destroyed meanwhile is only seen as gone
    void* outerDialog_;
    void* outerOver_;
};

// The display's key event (a GdkEvent*, to be freed) for a key typed ahead into the
// display window given (a GdkWindow*), as the display would have given it there; null
// for an event that is no key or came from no display.
void* ToolkitKeyEvent(const Event& event, void* window);
// Runs the loop until answered() or the toolkit dialog (a GtkWidget*) can no longer
// answer: destroyed, hidden, or never shown. Meanwhile it asks over the window it was
// shown over (a GdkWindow*, or null; see ToolkitDialogAsking), and the keys typed ahead
// go to it. Answers answered(): false for a dialog that went without an answer.
bool RunToolkitDialog(void* dialog, void* over, const std::function<bool()>& answered);

// Makes the back end the event handler again; events for windows that are not its
// own go to handler (with the GdkEvent*).
void ShareEventsWithToolkit(void (*handler)(void* gdkEvent));
// The display's window (a GdkWindow*) that shows one of ours, or null.
void* DisplayWindowOf(const Window& window);

} // namespace Native
