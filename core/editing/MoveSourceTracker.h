#pragma once
// Drags the source side of the marquee selection: with a floating duplicate
// the duplicate stays where it is and the area it shows follows the mouse
// (filling the selection from elsewhere in the image); without one the
// marquee itself moves, one undo step for a run of such moves. Follows the
// mouse across planes; Shift keeps the move to one axis.
#include "core/tools/ScopedAction.h"
#include "core/tools/Tracker.h"

#include <memory>

namespace Tavolin {

class Document;
class Surface;

class MoveSourceTracker : public Tracker {
public:
    MoveSourceTracker(Document* document, LayeredView* view);
    // Switches the plane edges off again when the drag switched them on.
    ~MoveSourceTracker() override;

    void BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe) override;
    void ContinueTracking(EKeyModifiers modifiers, Point<double> const& point) override;
    void EndTracking(EKeyModifiers modifiers, Point<double> const& point) override;

    // Plane units: the press point on the source plane minus the source
    // area's position.
    Point<double> GetGrabOffset() const { return grabOffset_; }

private:
    Document* document_;
    Point<double> grabOffset_;
    Point<double> heldDestPoint_;
    EKeyModifiers modifiers_ = kNoModifiers;
    std::unique_ptr<ScopedAction> restoreAction_;
    Surface* pressSourceSurface_ = nullptr;
    // The press found a floating duplicate and opened the drag bracket.
    bool floating_ = false;
};

} // namespace Tavolin
