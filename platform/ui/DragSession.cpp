/*
 * Registers drag sources and destinations by window and runs one drag at a time as a nested event
 * loop. Inside Run, the offer step moves the image window and turns each pointer position into
 * entered, updated and exited calls on the destination below. The last answer, cut down to what
 * the source allows, decides whether the release tries a drop. The running flag, the last
 * operation and the image window are shared state that the static queries read.
 */
#include "platform/ui/DragSession.h"

#include <map>

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/Event.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Window.h"

namespace Native {

namespace {

// The maps hold plain pointers and own nothing. An entry stays until null is set for its window,
// so it has to be forgotten before the window or the handler goes away.
std::map<const Window*, DragDestination*>& Destinations()
{
    static std::map<const Window*, DragDestination*> map;
    return map;
}

std::map<const Window*, DragSource*>& Sources()
{
    static std::map<const Window*, DragSource*> map;
    return map;
}

bool gRunning = false;
unsigned gLastOperation = kDragOperationNone;
const Window* gImageWindow = nullptr;

constexpr unsigned short kKeyEscape = 53;
constexpr double kPass = 1.0 / 60;

// The left and bottom edges belong to the rectangle, the right and top ones do not, so a point on
// the edge two adjacent frames share lies in one of them only.
bool Inside(const Rect& r, Point p)
{
    return p.x >= r.origin.x && p.y >= r.origin.y && p.x < r.origin.x + r.size.width
        && p.y < r.origin.y + r.size.height;
}

// The frontmost of our windows with a destination under a screen point, the image's
// own window aside.
Window* WindowUnder(Point screen, const Window* image)
{
    for (Window* w : OrderedWindows())
        if (w != image && w->IsVisible() && DragDestinationOf(w) && Inside(w->Frame(), screen))
            return w;
    return nullptr;
}

// An event that names a window has its location in that window's base coordinates; with no window,
// or a number no longer found, the location is taken as a screen point.
Point ScreenPoint(const Event& e)
{
    if (e.windowNumber != 0)
        if (const Window* w = Application::Shared().WindowWithNumber(e.windowNumber))
            return w->ConvertBaseToScreen(e.location);
    return e.location;
}

} // namespace

void SetDragDestination(const Window* window, DragDestination* destination)
{
    if (destination)
        Destinations()[window] = destination;
    else
        Destinations().erase(window);
}

DragDestination* DragDestinationOf(const Window* window)
{
    auto it = Destinations().find(window);
    return it == Destinations().end() ? nullptr : it->second;
}

void SetDragSource(const Window* window, DragSource* source)
{
    if (source)
        Sources()[window] = source;
    else
        Sources().erase(window);
}

DragSource* DragSourceOf(const Window* window)
{
    auto it = Sources().find(window);
    return it == Sources().end() ? nullptr : it->second;
}

bool DragSession::IsRunning()
{
    return gRunning;
}

unsigned DragSession::LastOperation()
{
    return gLastOperation;
}

const Window* DragSession::ImageWindow()
{
    return gImageWindow;
}

bool DragSession::Run(Window& window, const Image* image, Point at, Size offset, const Event& mouseDown,
                      const std::string& pasteboard, bool slideBack)
{
    DragSource* source = DragSourceOf(&window);
    if (!source || gRunning)
        return false;
    Application& app = Application::Shared();
    RunLoop& loop = RunLoop::Main();
    gRunning = true;
    gLastOperation = kDragOperationNone;
    // Resets the shared state however Run is left, by an exception too; a flag left set would
    // refuse every later drag.
    struct Running {
        ~Running()
        {
            gRunning = false;
            gImageWindow = nullptr;
        }
    } running;

    const Size size = image ? Size{double(image->Width()), double(image->Height())} : Size{1, 1};
    // The image's bottom-left corner in screen coordinates, kept at the same distance
    // from the pointer as at the start.
    const double height = window.ContentRect().size.height;
    // Both at.y and the offset's height count downwards while base coordinates count upwards: with
    // a content height of 400, at.y 100 and an offset height of 20 the corner lies at 280.
    const Point base{at.x + offset.width, height - at.y - offset.height};
    const Point origin = window.ConvertBaseToScreen(base);
    const Point start = ScreenPoint(mouseDown);
    const Point grip{start.x - origin.x, start.y - origin.y};

    std::shared_ptr<Image> picture;
    if (image)
        picture = image->MakeSubImage({{0, 0}, size});
    Window imageWindow(Rect{origin, size}, kBorderlessWindowMask, WindowKind::Panel);
    imageWindow.SetFloatingHelper(true);
    imageWindow.SetOpaque(false);
    imageWindow.SetLevel(kStatusWindowLevel);
    imageWindow.SetDrawHandler([picture, size](GraphicsContext& g, const Rect&) {
        if (picture)
            g.DrawImage({{0, 0}, size}, *picture);
    });
    imageWindow.OrderFront();
    imageWindow.Display();
    gImageWindow = &imageWindow;

    DraggingInfo info;
    info.sourceMask = source->SourceOperationMask(true);
    info.pasteboard = pasteboard;
    Window* over = nullptr;
    Point pointer = start;
    bool dropped = false, cancelled = false;
    auto offer = [&](Point screen) {
        pointer = screen;
        imageWindow.SetFrame({{screen.x - grip.x, screen.y - grip.y}, size});
        imageWindow.DisplayIfNeeded();
        Window* now = WindowUnder(screen, &imageWindow);
        // The old destination hears of the exit before the new one is entered, with info pointing
        // at the old window for that call. It is looked up again because it may have been
        // unregistered since the last offer.
        if (now != over && over) {
            info.destination = over;
            info.location = over->ConvertScreenToBase(screen);
            if (DragDestination* d = DragDestinationOf(over))
                d->DraggingExited(info);
            gLastOperation = kDragOperationNone;
        }
        if (!now) {
            over = nullptr;
            return;
        }
        info.destination = now;
        info.location = now->ConvertScreenToBase(screen);
        DragDestination* d = DragDestinationOf(now);
        // Bits the source does not allow are dropped: an answer of copy and move (17) against a
        // mask of copy (1) leaves 1.
        gLastOperation = (now != over ? d->DraggingEntered(info) : d->DraggingUpdated(info)) & info.sourceMask;
        over = now;
    };
    offer(start);

    const EventMask mask = MaskOf(EventType::LeftMouseDragged) | MaskOf(EventType::MouseMoved)
        | MaskOf(EventType::LeftMouseUp) | MaskOf(EventType::KeyDown);
    double lastEvent = loop.Now();
    while (!dropped && !cancelled) {
        // Each wait is limited to one pass, so that a headless drag that gets no events still
        // reaches the idle check.
        EventRef e = app.NextEvent(mask, loop.Now() + kPass, kEventTrackingRunLoopMode, true);
        if (!e) {
            if (app.IsHeadless() && loop.Now() - lastEvent > kIdleLimit)
                cancelled = true;
            continue;
        }
        lastEvent = loop.Now();
        if (e->type == EventType::KeyDown) {
            cancelled = e->keyCode == kKeyEscape;
            continue;
        }
        // The release is offered like a motion before it ends the loop, so the drop is judged
        // where the button went up.
        offer(ScreenPoint(*e));
        if (e->type == EventType::LeftMouseUp)
            dropped = true;
    }

    unsigned operation = kDragOperationNone;
    if (over) {
        DragDestination* d = DragDestinationOf(over);
        info.destination = over;
        info.location = over->ConvertScreenToBase(pointer);
        // A cancelled or refused drag ends with an exit. Otherwise Perform is called only after
        // Prepare agreed, and Conclude only after Perform succeeded; a refusal by either leaves
        // the operation at none.
        if (cancelled || gLastOperation == kDragOperationNone) {
            d->DraggingExited(info);
        } else if (d->PrepareForDragOperation(info) && d->PerformDragOperation(info)) {
            operation = gLastOperation;
            d->ConcludeDragOperation(info);
        }
    }
    Point end{pointer.x - grip.x, pointer.y - grip.y};
    // A refused drag slides its image back to where it came from.
    if (operation == kDragOperationNone && slideBack)
        end = origin;
    // The image is gone and the result stored before the source is told. The running flag is still
    // set during that call, so a drag started from within it is refused.
    imageWindow.OrderOut();
    gImageWindow = nullptr;
    gLastOperation = operation;
    source->DraggedImageEnded(end, operation);
    return true;
}

} // namespace Native
