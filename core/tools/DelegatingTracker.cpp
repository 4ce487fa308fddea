/*
 * Owns at most one tracker and passes the gesture's calls on to it unchanged. A subclass has to
 * call SetDelegate before BeginDelegate, or the press reaches no tracker or the previous one.
 */
#include "core/tools/DelegatingTracker.h"

namespace Tavolin {

DelegatingTracker::DelegatingTracker(LayeredView* view) : Tracker(view) {}

DelegatingTracker::~DelegatingTracker() = default;

// Passing null drops the current tracker, after which the forwarding methods do nothing.
void DelegatingTracker::SetDelegate(std::unique_ptr<Tracker> delegate)
{
    if (delegate.get() != delegate_.get()) {
        delegate_ = std::move(delegate);
    }
}

void DelegatingTracker::BeginDelegate(EKeyModifiers modifiers, Point<double> const& point, bool probe)
{
    if (delegate_) {
        delegate_->BeginTracking(modifiers, point, probe);
    }
}

void DelegatingTracker::ContinueTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    if (delegate_) {
        delegate_->ContinueTracking(modifiers, point);
    }
}

void DelegatingTracker::EndTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    if (delegate_) {
        delegate_->EndTracking(modifiers, point);
    }
}

} // namespace Tavolin
