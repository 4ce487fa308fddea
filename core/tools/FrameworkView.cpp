#include "core/tools/FrameworkView.h"

#include "core/tools/LayeredView.h"
#include "core/tools/Tracker.h"

namespace Tavolin {

FrameworkView::FrameworkView(LayeredView* view) : layeredView_(view) {}

FrameworkView::~FrameworkView()
{
    // The tracker dies before the view, and tells it nothing: the platform
    // part of this view is already gone.
    if (layeredView_ != nullptr && layeredView_->GetFrameworkView() == this)
        layeredView_->SetFrameworkView(nullptr);
    currentTracker_.reset();
}

Rect<double> FrameworkView::ViewPortDataArea() const
{
    Point<double> const position = ViewPortDataPos();
    Point<double> const size = ViewPortDataSize();
    return Rect<double>(position.x, position.y, size.x, size.y);
}

void FrameworkView::SetCurrentTracker(std::unique_ptr<Tracker> tracker)
{
    // The new tracker is in place before the old one dies, so the old one's
    // destructor sees the view as it will stay.
    std::unique_ptr<Tracker> previous = std::move(currentTracker_);
    currentTracker_ = std::move(tracker);
    previous.reset();
}

} // namespace Tavolin
