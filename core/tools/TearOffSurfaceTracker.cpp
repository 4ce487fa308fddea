/*
 * Picks the construction for a tear-off from the projection types of the group and of the parent
 * plane and from whether the pressed side is spoofed. The outcomes differ in which of the new
 * plane's two directions converge: the torn edges, the shared edge, both or neither. BeginTracking
 * decides, and the drag and the release pass straight on to the chosen tracker.
 */
#include "core/tools/TearOffSurfaceTracker.h"

#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/PerspectiveGeometry.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceRelations.h"
#include "core/tools/LayeredView.h"
#include "core/tools/SurfaceGeometry.h"
#include "core/tools/SurfacesModeManager.h"
#include "core/tools/TearOffParallelSurfaceTracker.h"
#include "core/tools/TearOffTo2VanishPointsTracker.h"
#include "core/tools/TearOffToVanishPointTracker.h"

namespace Tavolin {

TearOffSurfaceTracker::TearOffSurfaceTracker(Document* doc, Surface* plane, LayeredView* view)
    : Tracker(view), document(doc), surface(plane)
{}

TearOffSurfaceTracker::~TearOffSurfaceTracker() = default;

void TearOffSurfaceTracker::BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe)
{
    startPoint_ = point;
    lastPoint_ = point;
    // This comes before the node test, so the clicked points are dropped even when the press
    // misses a side.
    document->GetDocumentData()->GetSurfacesModeManager()->creationPoints.clear();
    TransformMatrix const identity;
    SurfaceGeometry const geometry(*surface, identity, identity);
    SurfaceGeometry::EditNode const node = geometry.FindNode(point, layeredView_->GetZoomFactor().x);
    if (node == SurfaceGeometry::kNoNode || (node % 2) == 0)
        return;
    VanishRay const side = geometry.GetSide(node);
    SurfaceBox const& box = surface->GetSurfaceBox();
    EVanishPoint const m = GetOtherVP(box);
    int const g = surface->GetRelations()->GetProjectionType();
    int const p = box.GetProjectionType();

    // Torn edges converge where the group locates M; the shared edge's own
    // vanishing point decides the rest.
    auto const toM = [&] {
        return std::make_unique<TearOffToVanishPointTracker>(document, surface, layeredView_, m, node, true);
    };
    auto const toSide = [&] {
        return std::make_unique<TearOffToVanishPointTracker>(document, surface, layeredView_, side.vp, node, false);
    };
    auto const toBoth = [&] {
        return std::make_unique<TearOffTo2VanishPointsTracker>(document, surface, layeredView_, side.vp, m, node);
    };
    switch (g) {
    case 0:
        delegate = toM();
        break;
    // The group locates one point. A parent of type 0 does not use it, so the torn edges can run
    // to it. A parent of type 1 does, which leaves none for the torn edges: they are parallel, and
    // the shared edge converges unless it is spoofed.
    case 1:
        if (p == 0)
            delegate = toM();
        else if (p == 1)
            delegate = side.spoofed ? std::unique_ptr<Tracker>(
                           std::make_unique<TearOffParallelSurfaceTracker>(document, surface, layeredView_, m, node))
                                    : std::unique_ptr<Tracker>(toSide());
        break;
    // A parent of type 1 uses one of the two located points and leaves m for the torn edges. A
    // parent of type 2 uses both, so its torn edges are parallel, and toSide ends in HorizonBox.
    case 2:
        if (p == 1)
            delegate = side.spoofed ? std::unique_ptr<Tracker>(toM()) : std::unique_ptr<Tracker>(toBoth());
        else if (p == 2)
            delegate = toSide();
        break;
    // With three located points both directions converge, whatever the parent's type.
    case 3:
        delegate = toBoth();
        break;
    default:
        break;
    }
    // Beginning a construction sets only its points, the cursor and the help text, so a probe can
    // pass through here without adding a plane.
    if (delegate)
        delegate->BeginTracking(modifiers, point, probe);
}

void TearOffSurfaceTracker::ContinueTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    if (delegate)
        delegate->ContinueTracking(modifiers, point);
}

void TearOffSurfaceTracker::EndTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    if (delegate)
        delegate->EndTracking(modifiers, point);
}

} // namespace Tavolin
