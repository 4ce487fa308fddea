#pragma once
// What a drag offers the window under the pointer: where it is in that window, the
// operations the source allows, the pasteboard that carries it and the window.
#include <string>

#include "platform/system/Geometry.h"
#include "platform/ui/Pasteboard.h"

namespace Native {

class Window;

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

} // namespace Native
