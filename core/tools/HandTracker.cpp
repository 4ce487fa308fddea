/*
 * Pans the view port while a drag lasts, so that the data point first pressed stays under the
 * mouse. BeginTracking stores the press point and the view port position, and ContinueTracking
 * works from these fixed values, so rounding does not add up over a long drag. Nothing is left to
 * do at the end, because each move is applied at once.
 */
#include "core/tools/HandTracker.h"

#include "core/tools/FrameworkView.h"
#include "core/tools/LayeredView.h"
#include "core/tools/PlatformCursors.h"
#include "core/tools/PointTolerance.h"

namespace Tavolin {

void HandTracker::BeginTracking(EKeyModifiers, Point<double> const& point, bool probe)
{
    // A probe only shows the cursor; the stored drag state stays untouched.
    if (probe) {
        PlatformCursors::SetCursor(kHandCursor);
        return;
    }
    startPoint_ = point;
    lastPoint_ = point;
    if (FrameworkView* view = layeredView_->GetFrameworkView())
        viewPortStart_ = view->ViewPortDataPos();
}

void HandTracker::ContinueTracking(EKeyModifiers, Point<double> const& point)
{
    FrameworkView* const view = layeredView_->GetFrameworkView();
    if (view == nullptr)
        return;
    // The mouse point as it would be had the view port not moved since the press.
    Point<double> const q = point + (viewPortStart_ - view->ViewPortDataPos());
    if (NearlyEqual(q, lastPoint_))
        return;
    // Start 100, press at 150, mouse now at 160: the view port goes to 90. The same mouse position
    // then reads as 150, q is again 160, and the call stops at the test above.
    view->ViewPortDataPos(viewPortStart_ + startPoint_ - q, true);
    lastPoint_ = q;
}

void HandTracker::EndTracking(EKeyModifiers, Point<double> const&) {}

} // namespace Tavolin
