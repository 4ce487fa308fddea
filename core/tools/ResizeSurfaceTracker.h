#pragma once
// Drags a stretch node of a selected plane: the node's edge moves across the
// plane, perpendicular to itself in plane coordinates, so the plane grows or
// shrinks on that side while every edge keeps its vanishing point. The help
// line shows the plane's size. Each step starts again from the group's state
// at the press; the drag is one undo step.
#include "core/model/SurfaceBox.h"
#include "core/model/TransformMatrix.h"
#include "core/tools/ECursorID.h"
#include "core/tools/SurfaceGeometry.h"
#include "core/tools/Tracker.h"

#include <memory>

namespace Tavolin {

class Document;
class Surface;
class SurfaceRelationsSnapshot;

class ResizeSurfaceTracker : public Tracker {
public:
    ResizeSurfaceTracker(Document* document, Surface* surface, LayeredView* view);
    ~ResizeSurfaceTracker() override;

    void BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe) override;
    void ContinueTracking(EKeyModifiers modifiers, Point<double> const& point) override;
    void EndTracking(EKeyModifiers modifiers, Point<double> const& point) override;

    // Which of eight directions the point lies in seen from the middle of the
    // plane's diagonal from corner 0 to corner 3: 0 right, 2 below, 4 left, 6
    // above (data y grows downward).
    static int ProbeOctant(Surface const& surface, Point<double> const& point);

    // The cursor the last probe chose; an accepted step shows it again.
    static ECursorID lastStretchCursor;

private:
    Document* document;
    Surface* surface;
    SurfaceGeometry::EditNode node = SurfaceGeometry::kNoNode;
    SurfaceBox startBox;
    TransformMatrix dataToSurface;
    TransformMatrix surfaceToData;
    std::unique_ptr<SurfaceRelationsSnapshot> snapshot;
};

// Help text 27 with the plane's extent along each of its vanishing points in
// grid units; nothing while its measuring data is not valid.
void ShowSurfaceSize(Surface* surface);

// The common release of the resize and rotate drags: one undo step when the
// plane's box is no longer the press box (the deed takes the snapshot), and
// the tracking help text cleared in every case.
void EndStretchOrRotate(Document* document, Surface* surface, SurfaceBox const& startBox,
                        std::unique_ptr<SurfaceRelationsSnapshot>& snapshot);

} // namespace Tavolin
