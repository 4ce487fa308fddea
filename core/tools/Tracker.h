#pragma once
// One mouse drag on the canvas. A layer makes it at the mouse-down; the
// canvas adapter calls BeginTracking (probe false) and one ContinueTracking at
// the same point, ContinueTracking for every later movement or modifier change
// while the button is down, EndTracking at the release, and then deletes it.
// Without a pressed button every movement makes a tracker only to call
// BeginTracking with probe true, which sets the cursor (and possibly a help
// text) of what a click would do and changes nothing else.
#include "core/model/Point.h"
#include "core/tools/EKeyModifiers.h"

namespace Tavolin {

class LayeredView;

class Tracker {
public:
    explicit Tracker(LayeredView* view) : layeredView_(view) {}
    Tracker(Tracker const&) = delete;
    Tracker& operator=(Tracker const&) = delete;
    virtual ~Tracker();

    virtual void BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe) = 0;
    // Scrolls the view when the mouse leaves the view port (a 10-unit square
    // around the point is revealed) and tells the platform view where the
    // unmoved mouse now points.
    virtual void ContinueTracking(EKeyModifiers modifiers, Point<double> const& point);
    virtual void EndTracking(EKeyModifiers modifiers, Point<double> const& point) = 0;

protected:
    LayeredView* layeredView_;
    // Left to each tracker: typically the point it handled last and the point
    // of the mouse-down, in data coordinates.
    Point<double> lastPoint_;
    Point<double> startPoint_;
};

} // namespace Tavolin
