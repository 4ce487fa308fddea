/*
 * Routes a press by the parity of the node under it: an odd node starts a tear-off, an even one an
 * edit of the plane itself. BeginTracking makes the choice, and the drag and the release go to the
 * delegate it made; without a delegate they do nothing.
 */
#include "core/tools/TearOffSurfaceTool.h"

#include "core/model/Surface.h"
#include "core/model/SurfaceRelations.h"
#include "core/tools/EditSurfaceTracker.h"
#include "core/tools/LayeredView.h"
#include "core/tools/PlatformCursors.h"
#include "core/tools/SurfaceGeometry.h"
#include "core/tools/TearOffSurfaceTracker.h"

namespace Tavolin {

TearOffSurfaceTool::TearOffSurfaceTool(Document* doc, Surface* plane, LayeredView* view)
    : Tracker(view), document(doc), surface(plane)
{}

TearOffSurfaceTool::~TearOffSurfaceTool() = default;

void TearOffSurfaceTool::BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe)
{
    startPoint_ = point;
    lastPoint_ = point;
    TransformMatrix const identity;
    SurfaceGeometry::EditNode const node =
        SurfaceGeometry(*surface, identity, identity).FindNode(point, layeredView_->GetZoomFactor().x);
    if (node == SurfaceGeometry::kNoNode)
        return;
    if ((node % 2) == 1) {
        delegate = std::make_unique<TearOffSurfaceTracker>(document, surface, layeredView_);
    } else {
        // Constraints 0 and 1 both allow the edit, with 1 handed on as a flag. From 2 on only the
        // refusal cursor is set, and no delegate is made for the drag.
        int const constraint = surface->GetRelations()->GetConstraint();
        if (constraint < 2)
            delegate = std::make_unique<EditSurfaceTracker>(document, surface, layeredView_, constraint == 1);
        else
            PlatformCursors::SetCursor(kRefusalCursor);
    }
    // A tear-off delegate finds the node again by itself, from the same plane, point and zoom.
    if (delegate)
        delegate->BeginTracking(modifiers, point, probe);
}

void TearOffSurfaceTool::ContinueTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    if (delegate)
        delegate->ContinueTracking(modifiers, point);
}

void TearOffSurfaceTool::EndTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    if (delegate)
        delegate->EndTracking(modifiers, point);
}

} // namespace Tavolin
