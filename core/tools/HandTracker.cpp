#include "core/tools/HandTracker.h"

#include "core/tools/FrameworkView.h"
#include "core/tools/LayeredView.h"
#include "core/tools/PlatformCursors.h"
#include "core/tools/PointTolerance.h"

namespace Tavolin {

void HandTracker::BeginTracking(EKeyModifiers, Point<double> const& point, bool probe)
{
    if (probe) {
        PlatformCursors::SetCursor(kHandCursor);
        return;
    }
    mStartPoint = point;
    mLastPoint = point;
    if (FrameworkView* view = mLayeredView->GetFrameworkView())
        mViewPortStart = view->ViewPortDataPos();
}

void HandTracker::ContinueTracking(EKeyModifiers, Point<double> const& point)
{
    FrameworkView* const view = mLayeredView->GetFrameworkView();
    if (view == nullptr)
        return;
    // The mouse point as it would be had the view port not moved since the press.
    Point<double> const q = point + (mViewPortStart - view->ViewPortDataPos());
    if (NearlyEqual(q, mLastPoint))
        return;
    view->ViewPortDataPos(mViewPortStart + mStartPoint - q, true);
    mLastPoint = q;
}

void HandTracker::EndTracking(EKeyModifiers, Point<double> const&) {}

} // namespace Tavolin
