#include "core/editing/TransformTool.h"

namespace Tavolin {

TransformTool::TransformTool(Document* document, LayeredView* view) : Tracker(view), mDocument(document)
{
}

TransformTool::~TransformTool() = default;

void TransformTool::BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe)
{
    mStartPoint = point;
    mLastPoint = point;
    if (mDelegate) {
        mDelegate->BeginTracking(modifiers, point, probe);
    }
}

void TransformTool::ContinueTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    mLastPoint = point;
    if (mDelegate) {
        mDelegate->ContinueTracking(modifiers, point);
    }
}

void TransformTool::EndTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    mLastPoint = point;
    if (mDelegate) {
        mDelegate->EndTracking(modifiers, point);
    }
}

} // namespace Tavolin
