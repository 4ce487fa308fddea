/*
 * Picks the tracker that handles a mouse position in planes mode. BeginTracking offers the point
 * to the planes in hit-test order until VisitSurface claims it, which may install a delegate, set
 * a cursor or change the selection; BeginDelegate then starts the chosen delegate. Hovering and
 * pressing share this path: with probe set, the code here leaves the selection and the root plane
 * alone.
 */
#include "core/tools/SurfacesTool.h"

#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/tools/CreateSurfaceTracker.h"
#include "core/tools/EditSurfaceTracker.h"
#include "core/tools/HelperText.h"
#include "core/tools/LayeredView.h"
#include "core/tools/MoveSurfaceTracker.h"
#include "core/tools/PlatformCursors.h"
#include "core/tools/ResizeSurfaceTracker.h"
#include "core/tools/RotateSurfaceTracker.h"
#include "core/tools/SurfaceGeometry.h"
#include "core/tools/SurfacesModeManager.h"
#include "core/tools/TearOffSurfaceTool.h"

namespace Tavolin {

namespace {

// The group's status and the plane's own data are both needed, since the group may hold no entry
// for this plane.
bool ProjectionAllowsRotation(Surface const* plane)
{
    SurfaceRelationsProjectionData const& group = plane->GetRelations()->GetProjectionData();
    SurfaceProjectionData const* const own = group.GetProjectionData(plane);
    return group.projectionType == 0 && own != nullptr && own->valid;
}

} // namespace

SurfacesTool::SurfacesTool(Document* doc, LayeredView* view) : DelegatingTracker(view), document(doc) {}

SurfacesTool::~SurfacesTool() = default;

// True means that the plane claims the point and the search ends, even when all it does is show a
// refusal cursor. False passes the point on to the next plane.
bool SurfacesTool::VisitSurface(Surface* plane, EKeyModifiers modifiers, Point<double> const& point, bool probe)
{
    DocumentData* const data = document->GetDocumentData();
    SurfacesModeManager* const planes = data->GetSurfacesModeManager();
    TransformMatrix const identity;
    // Identity both ways keeps the geometry in the plane's own data coordinates, so the point must
    // be in them too. The zoom is therefore handed to FindNode separately.
    SurfaceGeometry const geometry(*plane, identity, identity);
    bool const command = HasModifier(modifiers, kCommandKey);
    bool const option = HasModifier(modifiers, kOptionKey);
    bool const shift = HasModifier(modifiers, kShiftKey);
    SurfaceRelations* const group = plane->GetRelations().get();

    if (!plane->selected) {
        // An unselected plane reacts to its area alone; its nodes are not tested until it is
        // selected.
        if (!geometry.PtInBox(point))
            return false;
        if (probe) {
            PlatformCursors::SetCursor(kSelectSurfaceCursor);
            if (HelperText* help = HelperText::Get())
                help->SetTrackingHelpText(kHelpSelectSurface, nullptr);
            return true;
        }
        PlatformCursors::SetCursor(kArrowCursor);
        std::list<Selectable*> const one{plane};
        if (shift)
            planes->ToggleState(one);
        else
            planes->Select(one);
        // The press that selects a plane also installs the move tracker, so one drag can select
        // and move. Groups with another constraint are just selected.
        if (group->GetConstraint() == 0)
            SetDelegate(std::make_unique<MoveSurfaceTracker>(document, plane, layeredView_));
        return true;
    }

    SurfaceGeometry::EditNode const node = geometry.FindNode(point, layeredView_->GetZoomFactor().x);
    bool const hit = node != SurfaceGeometry::kNoNode;

    if (command || data->GetCurTool() == kToolCreatePlane) {
        if (hit) {
            SetDelegate(std::make_unique<TearOffSurfaceTool>(document, plane, layeredView_));
            return true;
        }
        // Returning false lets the search go on; with the create tool and no other taker,
        // BeginTracking then starts a new plane at this point.
        if (group->GetRootSurface() == plane || !option)
            return false;
        if (!probe) {
            group->ChangeRootSurface(plane);
            Point<int> const size = layeredView_->DataSize();
            // The root change is not announced through the plane manager here, so the whole data
            // area is refreshed directly.
            layeredView_->UpdateDataRect(Rect<double>(0, 0, size.x, size.y), true);
        }
        return true;
    }

    // Odd nodes resize, or rotate with Option; even nodes go to the edit tracker below. Testing
    // hit first keeps kNoNode out of the parity test.
    if (hit && (node % 2) == 1) {
        if (!option)
            SetDelegate(std::make_unique<ResizeSurfaceTracker>(document, plane, layeredView_));
        else if (ProjectionAllowsRotation(plane))
            SetDelegate(std::make_unique<RotateSurfaceTracker>(document, plane, layeredView_));
        else
            PlatformCursors::SetCursor(kRefusalCursor);
        return true;
    }
    if (hit) {
        int const constraint = group->GetConstraint();
        // Constraint 1 still allows the edit but is passed on to the tracker. Other values refuse,
        // yet the point stays claimed so that no plane further down the order reacts.
        if (constraint == 0 || constraint == 1)
            SetDelegate(std::make_unique<EditSurfaceTracker>(document, plane, layeredView_, constraint == 1));
        else
            PlatformCursors::SetCursor(kRefusalCursor);
        return true;
    }
    if (!geometry.PtInBox(point))
        return false;
    if (shift) {
        if (probe)
            PlatformCursors::SetCursor(kSelectSurfaceCursor);
        else
            planes->ToggleState(std::list<Selectable*>{plane});
        return true;
    }
    if (group->GetConstraint() == 0)
        SetDelegate(std::make_unique<MoveSurfaceTracker>(document, plane, layeredView_));
    else if (probe)
        PlatformCursors::SetCursor(kArrowCursor);
    // A press on a constrained plane moves nothing but is still claimed, which keeps the selection
    // from being cleared as on empty ground.
    return true;
}

void SurfacesTool::BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe)
{
    startPoint_ = point;
    lastPoint_ = point;
    DocumentData* const data = document->GetDocumentData();
    SurfacesModeManager* const planes = data->GetSurfacesModeManager();

    // While a plane is being created its corners come first, so existing planes are not asked at
    // all.
    if (!planes->creationPoints.empty()) {
        SetDelegate(std::make_unique<CreateSurfaceTracker>(document, layeredView_));
    } else {
        bool decided = false;
        // The first claim wins. Selected planes lead the list, so their nodes can be grabbed even
        // where an unselected plane lies at the same point.
        for (Surface* plane : planes->GetHitTestOrderedList()) {
            if (VisitSurface(plane, modifiers, point, probe)) {
                decided = true;
                break;
            }
        }
        if (!decided && GetDelegate() == nullptr) {
            ToolID const tool = data->GetCurTool();
            if (tool == kToolCreatePlane) {
                SetDelegate(std::make_unique<CreateSurfaceTracker>(document, layeredView_));
            } else if (tool == kToolEditPlane) {
                PlatformCursors::SetCursor(kArrowCursor);
                // Pressing on empty ground with the edit tool clears the selection; hovering there
                // just shows the arrow.
                if (!probe)
                    planes->DeselectAll();
            }
        }
    }
    // Must come last, after the branches above have settled which delegate, if any, is to receive
    // the event.
    BeginDelegate(modifiers, point, probe);
}

} // namespace Tavolin
