#pragma once
// The stroke tracker of both brushes. At the press it begins a stroke through
// the brush manager; every movement paints one dab at once under the pointer
// and queues the position; idle time fills the segments between queued
// positions with dabs a tenth of the dab's own extent apart, in slices that
// end after the first segment finishing 101 ms or more after the slice began;
// the release renders the rest and ends the stroke. With the multi-plane flag
// every dab looks for the plane under it, so a stroke runs on across
// connected planes. A cursor probe moves the preview dab under the pointer.
#include "core/editing/SurfaceSelection.h"
#include "core/model/Point.h"
#include "core/tools/IdleTracker.h"

#include <cstdint>
#include <list>
#include <memory>

namespace Tavolin {

class BrushModeManager;
class Document;
class Surface;

class CloneBrushingTracker : public IdleTracker {
public:
    // The Shift constraint of a stroke.
    enum AxisState : std::int32_t {
        kAxisUndecided = 0,
        kAxisHorizontal = 1,
        kAxisVertical = 2,
        kAxisReleased = 3,
    };

    CloneBrushingTracker(Document* document, LayeredView* view, IdleLayer* layer, BrushModeManager* manager);
    ~CloneBrushingTracker() override;

    void BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe) override;
    void ContinueTracking(EKeyModifiers modifiers, Point<double> const& point) override;
    // Renders what is left under the wait cursor, ends the stroke (a failure
    // is reported once the canvas is redrawn) and redraws the whole canvas.
    void EndTracking(EKeyModifiers modifiers, Point<double> const& point) override;
    // One slice of queued segments; true when nothing is left to render.
    bool ProcessIdleTime() override;

    // The dabs strictly between two queued points.
    void BrushLine(Point<double> from, Point<double> to, bool immediate);
    // The plane under the data point (made the only selected plane when it is
    // not selected), else the selection's destination plane, else its source plane.
    Surface* TestForSurfaceChange(Point<double> const& point);

    int GetAxisState() const { return axisState_; }
    std::list<Point<double>> const& GetPointQueue() const { return pointQueue_; }

protected:
    // The queue starts with the press point; with Shift, the end of the
    // previous stroke follows it.
    void StartQueue(EKeyModifiers modifiers, Point<double> const& point);
    // Plane coordinates following the axes of the brush selection's source plane.
    Point<double> ToPlane(Surface* plane, Point<double> const& point) const;
    Point<double> ToData(Surface* plane, Point<double> const& point) const;

    Document* document_;
    // A copy of the brush selection taken at a real press.
    std::unique_ptr<SurfaceSelection> strokeSelection_;
    std::int32_t axisState_ = kAxisUndecided;
    std::list<Point<double>> pointQueue_;
    std::list<Point<double>>::iterator renderCursor_;
    BrushModeManager* manager_;
};

// Inside the quad whose corners 0, 1, 3, 2 make the polygon (winding number).
bool PtInBox(Box<double> const& box, Point<double> const& point);

} // namespace Tavolin
