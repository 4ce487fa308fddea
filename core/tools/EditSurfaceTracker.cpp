/*
 * Reshapes a plane while one of its corners is dragged. BeginTracking finds the corner and takes a
 * snapshot of the group; each ContinueTracking restores it, lets Offset turn the mouse position
 * into a shift of the corner, moves the two rays that meet there and offers the new box to the
 * plane manager. EndTracking hands the snapshot to an undo deed. The snapshot also marks a real
 * press: without one, the later calls return at once.
 */
#include "core/tools/EditSurfaceTracker.h"

#include "core/editing/MarqueeModeManager.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/EditSurfaceDeed.h"
#include "core/model/MultiUndoer.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/model/SurfaceRelationsSnapshot.h"
#include "core/model/Transaction.h"
#include "core/tools/EditSurfaceUtils.h"
#include "core/tools/HelperText.h"
#include "core/tools/LayeredView.h"
#include "core/tools/PlatformCursors.h"
#include "core/tools/PointTolerance.h"
#include "core/tools/SurfacesModeManager.h"

#include <cmath>
#include <utility>

namespace Tavolin {

// Both transforms are taken once, from the plane as it stands now, so Offset keeps measuring along
// the original axes while the plane changes shape.
EditSurfaceTracker::EditSurfaceTracker(Document* doc, Surface* surface, LayeredView* view, bool constrain)
    : Tracker(view), document(doc), plane(surface), constrained(constrain),
      dataToSurface(surface->DataToSurfaceXForm(nullptr)), surfaceToData(surface->SurfaceToDataXForm(nullptr))
{}

// The calculated-projection switch runs before the snapshot goes.
EditSurfaceTracker::~EditSurfaceTracker()
{
    restoreAction.reset();
}

void EditSurfaceTracker::BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe)
{
    startPoint_ = point;
    lastPoint_ = point;
    lastModifiers = modifiers;
    if (probe) {
        PlatformCursors::SetCursor(kMoveNodeCursor);
        if (HelperText* help = HelperText::Get())
            help->SetTrackingHelpText(kHelpReformSurface, nullptr);
        return;
    }
    DocumentData* const data = document->GetDocumentData();
    // The keys are read only at the press; pressing them later in the drag does not switch the
    // projection.
    if (HasModifier(modifiers, kCommandKey) && HasModifier(modifiers, kOptionKey)) {
        data->SetCalcProjection(false);
        restoreAction = std::make_unique<ScopedAction>([data] { data->SetCalcProjection(true); });
    }
    TransformMatrix const identity;
    SurfaceGeometry const geometry(*plane, identity, identity);
    node = geometry.FindNode(point, layeredView_->GetZoomFactor().x);
    nodePosition = geometry.GetPosition(node);
    snapshot = plane->GetRelations()->SnapshotRelation();
    data->GetMarqueeModeManager()->DeleteSelection(false);
}

// Returns the shift of the corner in data coordinates, always measured from the press. Without a
// valid projection it is the plain mouse movement; with one, the distances moved along the plane's
// directions are applied to the corner itself.
Point<double> EditSurfaceTracker::Offset(EKeyModifiers modifiers, Point<double> const& point) const
{
    Point<double> const s = startPoint_;
    Point<double> p = point;
    bool const axis = constrained || HasModifier(modifiers, kShiftKey);
    SurfaceProjectionData const* const projection = plane->GetRelations()->GetProjectionData().GetProjectionData(plane);
    if (projection == nullptr || !projection->valid) {
        // The larger movement in the plane's own coordinates wins: from (2,3) to (7,4) the steps
        // are 5 and 1, so y is held at 3 and the corner slides along x.
        if (axis) {
            Point<double> ps;
            Point<double> ss;
            Transform(p, ps, dataToSurface);
            Transform(s, ss, dataToSurface);
            // A tie holds the vertical.
            if (std::fabs(ps.x - ss.x) > std::fabs(ps.y - ss.y))
                ps.y = ss.y;
            else
                ps.x = ss.x;
            Transform(ps, p, surfaceToData);
        }
        return p - s;
    }
    DistanceMap distances = projection->FindDistance(s, p, kGridTicks, true);
    // With two directions the smaller distance is dropped, compared without sign: of -30 and 12,
    // the 12 becomes 0. A tie drops the first entry.
    if (axis && distances.size() == 2) {
        auto first = distances.begin();
        auto second = std::next(first);
        if (std::fabs(second->second) < std::fabs(first->second))
            second->second = 0;
        else
            first->second = 0;
    }
    // The distances are laid off from the corner, not from the press point, which may lie slightly
    // beside it.
    Point<double> const q = projection->FindLocation(nodePosition, distances, kGridTicks);
    return q - nodePosition;
}

void EditSurfaceTracker::ContinueTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    // A change of modifiers alone is enough to continue, so pressing or releasing Shift takes
    // effect without moving the mouse.
    if (!snapshot || (NearlyEqual(point, lastPoint_) && modifiers == lastModifiers))
        return;
    Tracker::ContinueTracking(modifiers, point);
    std::shared_ptr<SurfaceRelations> const group = plane->GetRelations();
    // Offsets count from the press, so the previous step has to be taken back first. Otherwise a
    // move to 5 and then to 8 would shift the corner by 13.
    std::unique_ptr<SurfaceChangeList> const restored = group->RestoreSnapshot(*snapshot);

    auto const found = snapshot->GetDataMap().find(plane);
    SurfaceBox const box0 = found != snapshot->GetDataMap().end() ? found->second : plane->GetSurfaceBox();
    VanishRay r1 = box0.GetVanishRay(VanishRay::kRay1);
    VanishRay r7 = box0.GetVanishRay(VanishRay::kRay7);
    VanishRay r5 = box0.GetVanishRay(VanishRay::kRay5);
    VanishRay r3 = box0.GetVanishRay(VanishRay::kRay3);
    // Copies from before any move: the calls that shift rays 1 and 5 need rays 3 and 7 as they
    // were at the press, even where r3 and r7 have just been moved.
    VanishRay const ray3 = r3;
    VanishRay const ray7 = r7;
    Point<double> const offset = Offset(modifiers, point);

    bool f73 = false;
    bool f15 = false;
    using EditSurfaceUtils::MoveEndPoint;
    using EditSurfaceUtils::MoveOrigin;
    // The choice of call follows the direction of the rays: ray 1 runs from corner 0 to 1, ray 3
    // from 1 to 3, ray 5 from 2 to 3 and ray 7 from 0 to 2. Corner 1 is therefore the end of ray 1
    // and the origin of ray 3. The second argument is the opposite ray.
    switch (node) {
    case SurfaceGeometry::kCorner0:
        f73 = MoveOrigin(r7, r3, r5, r1, box0, offset);
        f15 = MoveOrigin(r1, r5, ray3, ray7, box0, offset);
        break;
    case SurfaceGeometry::kCorner1:
        f15 = MoveEndPoint(r1, r5, ray3, ray7, box0, offset);
        f73 = MoveOrigin(r3, r7, r5, r1, box0, offset);
        break;
    case SurfaceGeometry::kCorner3:
        f73 = MoveEndPoint(r3, r7, r5, r1, box0, offset);
        f15 = MoveEndPoint(r5, r1, ray3, ray7, box0, offset);
        break;
    case SurfaceGeometry::kCorner2:
        f15 = MoveOrigin(r5, r1, ray3, ray7, box0, offset);
        f73 = MoveEndPoint(r7, r3, r5, r1, box0, offset);
        break;
    // Any other node leaves the rays as they were at the press.
    default:
        break;
    }
    // Corner 0 must stay the common origin of rays 1 and 7.
    if (f73)
        std::swap(r1.id, r5.id);
    // The flags work crosswise: a true result from moving one pair of rays makes the other pair
    // trade ids.
    if (f15)
        std::swap(r7.id, r3.id);

    {
        Transaction const transaction(document);
        // The location comes from the moved rays, so it follows the drag, while the angle and the
        // choice of rotated vanishing point stay as at the press.
        Point<double> const rotated = r1.vp == box0.GetRotatedVP() ? r1.location : r7.location;
        SurfaceBox const box(box0.GetAngle(), box0.GetRotatedVP(), rotated, r1, r5, r7, r3);
        bool const accepted =
            document->GetDocumentData()->GetSurfacesModeManager()->ChangeSurface(plane, box, restored.get());
        PlatformCursors::SetCursor(accepted ? kMoveNodeCursor : kRefusalCursor);
    }
    lastPoint_ = point;
    lastModifiers = modifiers;
}

void EditSurfaceTracker::EndTracking(EKeyModifiers, Point<double> const&)
{
    if (!snapshot)
        return;
    auto const found = snapshot->GetDataMap().find(plane);
    // A press that leaves the box as it was posts no deed, so a plain click adds no undo step.
    if (found == snapshot->GetDataMap().end() || plane->GetSurfaceBox() == found->second)
        return;
    // The deed takes over the snapshot, which leaves the tracker without one and ends the drag for
    // any later call.
    document->GetDocumentData()->GetMultiUndoer()->PostDeed(
        std::make_shared<EditSurfaceDeed>(*document, std::move(snapshot), plane->GetRelations().get()));
}

} // namespace Tavolin
