#pragma once
// Draws the marquee: a rectangle in the coordinates of one plane from the
// press point to the mouse (square with Shift), following the mouse onto
// other unselected planes of the same group, with its size in measure units
// in the help line, and recorded as one marquee step at the release; a run of
// such steps is one undo step.
#include "core/tools/ScopedAction.h"
#include "core/tools/Tracker.h"

#include <memory>

namespace Tavolin {

class Document;
class Surface;

class MarqueeSelectTracker : public Tracker {
public:
    MarqueeSelectTracker(Document* document, Surface* plane, LayeredView* view);
    // Switches the plane edges off again when the drag switched them on.
    ~MarqueeSelectTracker() override;

    void BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe) override;
    void ContinueTracking(EKeyModifiers modifiers, Point<double> const& point) override;
    void EndTracking(EKeyModifiers modifiers, Point<double> const& point) override;

    Surface* GetSurface() const { return surface_; }

private:
    // Moves the drag onto the plane under the point when that is another,
    // unselected plane of the marquee's group.
    void FollowOntoSurface(Point<double> const& point);
    void ShowSize(Point<double> const& corner) const;

    Document* document_;
    Surface* surface_;
    std::unique_ptr<ScopedAction> restoreAction_;
};

} // namespace Tavolin
