#include "core/editing/MarqueeTool.h"

namespace Tavolin {

MarqueeTool::MarqueeTool(Document* document, LayeredView* view) : Tracker(view), mDocument(document)
{
}

MarqueeTool::~MarqueeTool() = default;

void MarqueeTool::BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe)
{
    mStartPoint = point;
    mLastPoint = point;
    if (mDelegate) {
        mDelegate->BeginTracking(modifiers, point, probe);
    }
}

void MarqueeTool::ContinueTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    mLastPoint = point;
    if (mDelegate) {
        mDelegate->ContinueTracking(modifiers, point);
    }
}

void MarqueeTool::EndTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    mLastPoint = point;
    if (mDelegate) {
        mDelegate->EndTracking(modifiers, point);
    }
}

} // namespace Tavolin
