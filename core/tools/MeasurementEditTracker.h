#pragma once
// One drag of the measure tool: draws a new measurement, or moves, copies,
// stretches or turns an existing one, live through the measurement manager.
// The history gets one step per drag. A whole line dragged onto an adjacent
// plane is folded across the direction the two planes share.
#include "core/model/MeasurePointProjection.h"
#include "core/model/Point.h"
#include "core/tools/Tracker.h"

#include <memory>

namespace Tavolin {

class Document;
class Measurement;
class ScopedAction;
class Surface;

class MeasurementEditTracker : public Tracker {
public:
    // With a measurement its plane is the drag's plane; without one the drag
    // draws a new measurement on plane.
    MeasurementEditTracker(Document* document, LayeredView* view, Measurement* measurement, Surface* plane);
    // Switches show-measurements back off when the drag switched it on.
    ~MeasurementEditTracker() override;

    void BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe) override;
    void ContinueTracking(EKeyModifiers modifiers, Point<double> const& point) override;
    void EndTracking(EKeyModifiers modifiers, Point<double> const& point) override;

private:
    void DragWhole(EKeyModifiers modifiers, Point<double> p);
    void DragEnd(EKeyModifiers modifiers, Point<double> const& p);

    Document* document;
    bool started = false;
    Measurement* measurement;
    Surface* surface;
    Point<double> startAtPress;
    Point<double> endAtPress;
    bool moveWhole = false;
    bool dragEnd = true;
    DistanceMap grabOffset;
    int lastModifiers = 0;
    std::unique_ptr<ScopedAction> restoreAction;
    bool isNew;
    bool copyOnDrag = false;
};

// Carries plane distances from one plane to an adjacent one: the entry along
// from's other direction moves, negated, to to's other direction; the entry
// along the shared direction stays. Planes that share no vanishing point, or
// one plane given twice, leave the map as it is.
void AdjustDistanceMapOnSurfaceChange(Surface const* from, Surface const* to, DistanceMap& distances);

} // namespace Tavolin
