/*
 * Turns a drag into plane edits. The press takes a snapshot of the plane's relations; each step
 * past the dead zone restores it, offsets the press box by the whole displacement since the press
 * and hands the result to the planes manager, so steps never add up. The release posts the
 * snapshot as one undo step if the box differs. A probe takes no snapshot, and without one neither
 * steps nor release change the plane.
 */
#include "core/tools/MoveSurfaceTracker.h"

#include "core/editing/MarqueeModeManager.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/EditSurfaceDeed.h"
#include "core/model/MultiUndoer.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsSnapshot.h"
#include "core/model/Transaction.h"
#include "core/tools/EditSurfaceUtils.h"
#include "core/tools/HelperText.h"
#include "core/tools/PlatformCursors.h"
#include "core/tools/PointTolerance.h"
#include "core/tools/SurfacesModeManager.h"

#include <cmath>

namespace Tavolin {

namespace {

// In the units of the mouse points, on either axis: a press at x = 100 starts moving at 104.5 but
// not at 104.
constexpr double kDeadZone = 4.0;

} // namespace

MoveSurfaceTracker::MoveSurfaceTracker(Document* doc, Surface* plane, LayeredView* view)
    : Tracker(view), document(doc), surface(plane), startBox(plane->GetSurfaceBox()),
      dataToSurface(plane->DataToSurfaceXForm(nullptr)), surfaceToData(plane->SurfaceToDataXForm(nullptr))
{}

MoveSurfaceTracker::~MoveSurfaceTracker() = default;

void MoveSurfaceTracker::BeginTracking(EKeyModifiers, Point<double> const& point, bool probe)
{
    startPoint_ = point;
    lastPoint_ = point;
    if (probe) {
        PlatformCursors::SetCursor(kMoveSurfaceCursor);
        if (HelperText* help = HelperText::Get())
            help->SetTrackingHelpText(kHelpMoveSurface, nullptr);
        return;
    }
    snapshot = surface->GetRelations()->SnapshotRelation();
}

void MoveSurfaceTracker::ContinueTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    if (!moving
        && (point.x < startPoint_.x - kDeadZone || point.x > startPoint_.x + kDeadZone
            || point.y < startPoint_.y - kDeadZone || point.y > startPoint_.y + kDeadZone))
        moving = true;
    if (moving && snapshot && !NearlyEqual(point, lastPoint_)) {
        DocumentData* const data = document->GetDocumentData();
        // Done once per drag, at the first real step, so a click that never leaves the dead zone
        // keeps the selection.
        if (!selectionDeleted) {
            data->GetMarqueeModeManager()->DeleteSelection(false);
            selectionDeleted = true;
        }
        Tracker::ContinueTracking(modifiers, point);
        std::unique_ptr<SurfaceChangeList> const restored = surface->GetRelations()->RestoreSnapshot(*snapshot);

        Point<double> p;
        Point<double> s;
        // Both points are mapped before subtracting, because under perspective the same mouse
        // displacement means different plane distances in different places.
        Transform(point, p, dataToSurface);
        Transform(startPoint_, s, dataToSurface);
        Point<double> d = p - s;
        // Shift keeps the larger component in plane coordinates: (5, -3) becomes (5, 0). A tie
        // such as (4, 4) keeps y.
        if (HasModifier(modifiers, kShiftKey)) {
            if (std::fabs(d.x) > std::fabs(d.y))
                d.y = 0;
            else
                d.x = 0;
        }
        SurfaceBox const box = EditSurfaceUtils::OffsetSides(
            startBox, {VanishRay::kRay1, VanishRay::kRay7, VanishRay::kRay5, VanishRay::kRay3}, d, dataToSurface,
            surfaceToData);

        Transaction const transaction(document);
        bool const accepted = data->GetSurfacesModeManager()->ChangeSurface(surface, box, restored.get());
        PlatformCursors::SetCursor(accepted ? kMoveSurfaceCursor : kRefusalCursor);
    }
    lastPoint_ = point;
}

void MoveSurfaceTracker::EndTracking(EKeyModifiers, Point<double> const& point)
{
    // The deed takes the snapshot over, so a second call posts nothing.
    if (snapshot && surface->GetSurfaceBox() != startBox) {
        document->GetDocumentData()->GetMultiUndoer()->PostDeed(
            std::make_shared<EditSurfaceDeed>(*document, std::move(snapshot), surface->GetRelations().get()));
    }
    lastPoint_ = point;
}

} // namespace Tavolin
