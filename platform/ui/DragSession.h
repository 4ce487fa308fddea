#pragma once
// Drags between the program's own windows. A drag starts from a window's content
// with an image, where the image goes, a mouse-down and a pasteboard, and runs its
// own loop in the event-tracking mode until the button goes up or Escape is pressed:
// the image follows the pointer in a window of its own, the window under the pointer
// is offered the drag through the destination its content registered, and at the end
// the source learns where the image ended and which operation the destination took.
// On the desktop the button's implicit grab keeps the pointer's motion coming to the
// source window; the headless back end is steered by the events a test queues.
#include <memory>
#include <string>

#include "platform/system/Geometry.h"
#include "platform/ui/Pasteboard.h"

namespace Native {

class Image;
class Window;
struct Event;

// Operation bits of a drag.
enum DragOperation : unsigned {
    kDragOperationNone = 0,
    kDragOperationCopy = 1,
    kDragOperationLink = 2,
    kDragOperationGeneric = 4,
    kDragOperationMove = 16,
    kDragOperationDelete = 32,
};

struct DraggingInfo {
    Point location; // in the destination window's base coordinates
    unsigned sourceMask = kDragOperationNone;
    std::string pasteboard = Pasteboard::kDrag;
    Window* destination = nullptr;
};

// What a window's content answers a drag over it.
class DragDestination {
public:
    virtual ~DragDestination() = default;
    // The operation the destination would take.
    virtual unsigned DraggingEntered(const DraggingInfo&) { return kDragOperationNone; }
    virtual unsigned DraggingUpdated(const DraggingInfo&) { return kDragOperationNone; }
    virtual void DraggingExited(const DraggingInfo&) {}
    virtual bool PrepareForDragOperation(const DraggingInfo&) { return true; }
    virtual bool PerformDragOperation(const DraggingInfo&) { return false; }
    virtual void ConcludeDragOperation(const DraggingInfo&) {}
};

// What a window's content answers as the source of a drag.
class DragSource {
public:
    virtual ~DragSource() = default;
    virtual unsigned SourceOperationMask(bool local) = 0;
    // Where the image's bottom-left corner ended (screen coordinates, y up) and the
    // operation taken; none when the drag was refused or cancelled.
    virtual void DraggedImageEnded(Point screen, unsigned operation) = 0;
};

// The window's content registers itself for drags over it and from it; null forgets.
void SetDragDestination(const Window* window, DragDestination* destination);
DragDestination* DragDestinationOf(const Window* window);
void SetDragSource(const Window* window, DragSource* source);
DragSource* DragSourceOf(const Window* window);

class DragSession {
public:
    // Runs a drag from the window's registered source: the image's bottom-left corner
    // at `at` in the window's content (y down from the top) plus offset. Returns once
    // the drag ended; false when the window has no source or a drag is running.
    static bool Run(Window& window, const Image* image, Point at, Size offset, const Event& mouseDown,
                    const std::string& pasteboard, bool slideBack);
    static bool IsRunning();
    // The running or last drag: the operation its destination answered last and the
    // window of the image.
    static unsigned LastOperation();
    static const Window* ImageWindow();
    // Without events the headless loop gives up after this much of its clock.
    static constexpr double kIdleLimit = 60;
};

} // namespace Native
