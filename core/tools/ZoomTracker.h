#pragma once
// The zoom tool: a click zooms one step in (out with Option) about the click;
// a drag beyond the click tolerance draws a rectangle and zooms so that it
// fills the view port.
#include "core/tools/Tracker.h"

namespace Tavolin {

class ZoomTracker : public Tracker {
public:
    explicit ZoomTracker(LayeredView* view) : Tracker(view) {}

    void BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe) override;
    // Tracks the zoom rectangle, redrawing what the old outline covered.
    void ContinueTracking(EKeyModifiers modifiers, Point<double> const& point) override;
    void EndTracking(EKeyModifiers modifiers, Point<double> const& point) override;

private:
    bool dragging_ = false;
    bool zoomOut_ = false;
};

} // namespace Tavolin
