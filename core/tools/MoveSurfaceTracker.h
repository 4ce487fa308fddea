#pragma once
// Drags a whole plane across the image in its own perspective: the mouse's
// displacement is measured in the plane's coordinates as they were at the
// press and every edge slides by it, so the quad keeps its vanishing points
// and grid angle. Each step starts again from the group's state at the press;
// a refused step leaves the press state and shows the refusal cursor. The
// release posts one undo step for the whole move.
#include "core/model/SurfaceBox.h"
#include "core/model/TransformMatrix.h"
#include "core/tools/Tracker.h"

#include <memory>

namespace Tavolin {

class Document;
class Surface;
class SurfaceRelationsSnapshot;

class MoveSurfaceTracker : public Tracker {
public:
    MoveSurfaceTracker(Document* document, Surface* surface, LayeredView* view);
    ~MoveSurfaceTracker() override;

    void BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe) override;
    void ContinueTracking(EKeyModifiers modifiers, Point<double> const& point) override;
    void EndTracking(EKeyModifiers modifiers, Point<double> const& point) override;

private:
    Document* document;
    Surface* surface;
    SurfaceBox startBox;
    std::unique_ptr<SurfaceRelationsSnapshot> snapshot;
    TransformMatrix dataToSurface;
    TransformMatrix surfaceToData;
    bool moving = false;
    bool selectionDeleted = false;
};

} // namespace Tavolin
