#pragma once
// Chooses how a torn-off plane is constructed from how many vanishing points
// the group and the parent plane really have, and hands the gesture to that
// construction. Even a probe abandons a plane whose corners were being
// clicked.
#include "core/tools/Tracker.h"

#include <memory>

namespace Tavolin {

class Document;
class Surface;

class TearOffSurfaceTracker : public Tracker {
public:
    TearOffSurfaceTracker(Document* document, Surface* surface, LayeredView* view);
    ~TearOffSurfaceTracker() override;

    void BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe) override;
    void ContinueTracking(EKeyModifiers modifiers, Point<double> const& point) override;
    void EndTracking(EKeyModifiers modifiers, Point<double> const& point) override;

    // Null for a combination without a construction.
    Tracker* GetDelegate() const { return delegate.get(); }

private:
    Document* document;
    Surface* surface;
    std::unique_ptr<Tracker> delegate;
};

} // namespace Tavolin
