#pragma once
// The hand tool: drags the image under the mouse, keeping the data point
// grabbed at the mouse-down under the pointer.
#include "core/tools/Tracker.h"

namespace Tavolin {

class HandTracker : public Tracker {
public:
    explicit HandTracker(LayeredView* view) : Tracker(view) {}

    void BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe) override;
    // Pans; it does not auto-scroll.
    void ContinueTracking(EKeyModifiers modifiers, Point<double> const& point) override;
    void EndTracking(EKeyModifiers modifiers, Point<double> const& point) override;

private:
    // The last point is kept in the frame of the view port as it was here.
    Point<double> viewPortStart_;
};

} // namespace Tavolin
