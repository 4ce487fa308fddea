#pragma once
// The desktop back end beside the toolkit whose file chooser is the save panel: the
// toolkit makes itself the display's event handler when it starts, so the back end
// takes the events back and hands on those for windows that are not ours.
namespace Native {

class Window;

// Makes the back end the event handler again; events for windows that are not its
// own go to handler (with the GdkEvent*).
void ShareEventsWithToolkit(void (*handler)(void* gdkEvent));
// The display's window (a GdkWindow*) that shows one of ours, or null.
void* DisplayWindowOf(const Window& window);

} // namespace Native
