#pragma once
// Drags one corner of a selected plane. Each of the two edges meeting there
// stays on a line through the vanishing point it shares with its opposite
// edge, so the plane's vanishing points follow the corner and the group
// carries the change to the connected planes or refuses it. Every step starts
// again from the group's state at the press; the drag is one undo step.
// Command+Option at the press switches calculated projection off until the
// tracker dies.
#include "core/model/Point.h"
#include "core/model/TransformMatrix.h"
#include "core/tools/ScopedAction.h"
#include "core/tools/SurfaceGeometry.h"
#include "core/tools/Tracker.h"

#include <memory>

namespace Tavolin {

class Document;
class Surface;
class SurfaceRelationsSnapshot;

class EditSurfaceTracker : public Tracker {
public:
    // constrained: the group's two planes stand at a right angle, so every
    // drag is held to one axis as Shift would hold it.
    EditSurfaceTracker(Document* document, Surface* plane, LayeredView* view, bool constrained);
    ~EditSurfaceTracker() override;

    void BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe) override;
    void ContinueTracking(EKeyModifiers modifiers, Point<double> const& point) override;
    void EndTracking(EKeyModifiers modifiers, Point<double> const& point) override;

private:
    Point<double> Offset(EKeyModifiers modifiers, Point<double> const& point) const;

    Document* document;
    Surface* plane;
    EKeyModifiers lastModifiers = kNoModifiers;
    SurfaceGeometry::EditNode node = SurfaceGeometry::kNoNode;
    Point<double> nodePosition;
    bool constrained;
    std::unique_ptr<SurfaceRelationsSnapshot> snapshot;
    TransformMatrix dataToSurface;
    TransformMatrix surfaceToData;
    std::unique_ptr<ScopedAction> restoreAction;
};

} // namespace Tavolin
