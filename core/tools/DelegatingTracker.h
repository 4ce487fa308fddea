#pragma once
// A tool that drags nothing itself: its press decides which tracker handles
// the gesture and hands it over; the rest of the gesture goes to that tracker.
#include "core/tools/Tracker.h"

#include <memory>

namespace Tavolin {

class DelegatingTracker : public Tracker {
public:
    ~DelegatingTracker() override;

    // Forwarded to the delegate; nothing without one.
    void ContinueTracking(EKeyModifiers modifiers, Point<double> const& point) override;
    void EndTracking(EKeyModifiers modifiers, Point<double> const& point) override;

    Tracker* GetDelegate() const { return delegate_.get(); }

protected:
    explicit DelegatingTracker(LayeredView* view);

    // Replaces (and deletes) the tracker the gesture is handed to.
    void SetDelegate(std::unique_ptr<Tracker> delegate);
    // The press, passed on to the delegate; nothing without one.
    void BeginDelegate(EKeyModifiers modifiers, Point<double> const& point, bool probe);

private:
    std::unique_ptr<Tracker> delegate_;
};

} // namespace Tavolin
