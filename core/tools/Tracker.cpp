/*
 * Scrolls the view after the mouse during a drag and reports the mouse's new data position.
 */
#include "core/tools/Tracker.h"

#include "core/tools/FrameworkView.h"
#include "core/tools/LayeredView.h"

namespace Tavolin {

Tracker::~Tracker() = default;

void Tracker::ContinueTracking(EKeyModifiers, Point<double> const& point)
{
    FrameworkView* const view = layeredView_ != nullptr ? layeredView_->GetFrameworkView() : nullptr;
    if (view == nullptr)
        return;
    Point<double> const before = view->ViewPortDataPos();
    if (!layeredView_->RevealRect(Rect<double>(point.x - 5, point.y - 5, 10, 10)))
        return;
    Point<double> const after = view->ViewPortDataPos();
    // A scroll from (0, 0) to (20, 0) turns point (100, 50) into (120, 50).
    view->PostAutoScroll(point + (after - before));
}

} // namespace Tavolin
