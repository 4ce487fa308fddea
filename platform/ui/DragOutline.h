#pragma once
// An outline shown over every window while something is dragged: the union of
// rectangles (screen coordinates, y up), drawn in alternate black and white points so
// that it reads on any ground, in a window of its own shaped to the rectangles that
// takes no clicks. Main thread only.
#include <memory>
#include <vector>

#include "platform/system/Geometry.h"

namespace Native {

class Window;

class DragOutline {
public:
    DragOutline();
    ~DragOutline();
    DragOutline(const DragOutline&) = delete;
    DragOutline& operator=(const DragOutline&) = delete;

    // Shows the rectangles in place of what showed; none hides the outline.
    void Show(const std::vector<Rect>& rects);
    void Hide();
    bool IsShown() const;
    // The window that shows it, null while hidden.
    const Window* OutlineWindow() const;

private:
    std::unique_ptr<Window> window_;
    std::vector<Rect> rects_; // base coordinates of the window
};

} // namespace Native
