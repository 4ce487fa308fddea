#include "core/tools/DelegatingTracker.h"

namespace Tavolin {

DelegatingTracker::DelegatingTracker(LayeredView* view) : Tracker(view) {}

DelegatingTracker::~DelegatingTracker() = default;

void DelegatingTracker::SetDelegate(std::unique_ptr<Tracker> delegate)
{
    if (delegate.get() != mDelegate.get()) {
        mDelegate = std::move(delegate);
    }
}

void DelegatingTracker::BeginDelegate(EKeyModifiers modifiers, Point<double> const& point, bool probe)
{
    if (mDelegate) {
        mDelegate->BeginTracking(modifiers, point, probe);
    }
}

void DelegatingTracker::ContinueTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    if (mDelegate) {
        mDelegate->ContinueTracking(modifiers, point);
    }
}

void DelegatingTracker::EndTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    if (mDelegate) {
        mDelegate->EndTracking(modifiers, point);
    }
}

} // namespace Tavolin
