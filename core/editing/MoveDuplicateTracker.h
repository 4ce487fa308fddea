#pragma once
// Drags the floating duplicate to a new destination, on its plane or across
// the edges of connected planes and onto planes of other groups, keeping the
// grab point under the mouse; Shift keeps the move to one axis. Live steps on
// proxies while dragging, one final-quality step at the release.
#include "core/editing/SurfaceSelection.h"
#include "core/tools/Tracker.h"

#include <memory>

namespace Tavolin {

class Document;

class MoveDuplicateTracker : public Tracker {
public:
    MoveDuplicateTracker(Document* document, LayeredView* view);
    ~MoveDuplicateTracker() override;

    void BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe) override;
    void ContinueTracking(EKeyModifiers modifiers, Point<double> const& point) override;
    void EndTracking(EKeyModifiers modifiers, Point<double> const& point) override;

    // Plane units: the press point on the destination plane minus the
    // duplicate's destination position.
    Point<double> GetGrabOffset() const { return grabOffset_; }

private:
    Document* document_;
    std::unique_ptr<SurfaceSelection> pressSelection_;
    Point<double> grabOffset_;
    Point<double> shiftReference_;
    Point<double> pressSourcePosition_;
    Point<double> pressGrabOffset_;
    EKeyModifiers modifiers_ = kNoModifiers;
};

} // namespace Tavolin
