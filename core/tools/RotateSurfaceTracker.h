#pragma once
// Option-drags a stretch node of a torn-off plane without enabled children:
// the plane turns about the edge it shares with its parent. The mouse, seen
// from that hinge on the plane standing at a right angle to the child, gives
// the angle; Shift snaps it to 15 degrees. The help line shows the angle to
// the parent. Each step starts again from the group's state at the press; the
// drag is one undo step.
#include "core/model/SurfaceBox.h"
#include "core/tools/ECursorID.h"
#include "core/tools/Tracker.h"

#include <memory>

namespace Tavolin {

class Document;
class Surface;
class SurfaceRelationsSnapshot;

class RotateSurfaceTracker : public Tracker {
public:
    RotateSurfaceTracker(Document* document, Surface* surface, LayeredView* view);
    ~RotateSurfaceTracker() override;

    void BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe) override;
    void ContinueTracking(EKeyModifiers modifiers, Point<double> const& point) override;
    void EndTracking(EKeyModifiers modifiers, Point<double> const& point) override;

    // Rounded to whole degrees, then down to a multiple of 15 toward zero.
    static double SnapAngle(double degrees);

    // The cursor the last probe chose; an accepted step shows it again.
    static ECursorID lastRotateCursor;

private:
    // A parent and no enabled child.
    bool CanTurn() const;
    // The angle of the mouse seen from the hinge, in degrees.
    double MouseAngle(Point<double> const& point, Point<double> const& centre) const;

    Document* document;
    Surface* surface;
    SurfaceBox startBox;
    std::unique_ptr<SurfaceRelationsSnapshot> snapshot;
};

} // namespace Tavolin
