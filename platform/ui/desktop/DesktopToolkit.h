#pragma once
// The desktop back end beside the toolkit whose file and colour choosers are the save
// and colour panels: the toolkit makes itself the display's event handler when it
// starts, so the back end takes the events back and hands on those for windows that
// are not ours.
#include "platform/system/Geometry.h"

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
    void* outerDialog_;
    void* outerOver_;
};

// Makes the back end the event handler again; events for windows that are not its
// own go to handler (with the GdkEvent*).
void ShareEventsWithToolkit(void (*handler)(void* gdkEvent));
// The display's window (a GdkWindow*) that shows one of ours, or null.
void* DisplayWindowOf(const Window& window);

} // namespace Native
