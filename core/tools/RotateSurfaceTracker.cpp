/*
 * Turns a plane about the edge it shares with its parent while the mouse is dragged. A press takes
 * a snapshot of the plane's group, each step restores that snapshot and builds a new box from the
 * press state, and the release passes the snapshot on to the ending shared with the resize drag.
 * Since no step builds on the one before, rounding does not add up over a long drag. The snapshot
 * also marks a live drag: without it a step changes nothing.
 */
#include "core/tools/RotateSurfaceTracker.h"

#include "core/editing/MarqueeModeManager.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/MeasurePointProjection.h"
#include "core/model/PerspectiveGeometry.h"
#include "core/model/Rounding.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/model/SurfaceRelationsSnapshot.h"
#include "core/model/Transaction.h"
#include "core/tools/EditSurfaceUtils.h"
#include "core/tools/FloatToLocalizedString.h"
#include "core/tools/HelperText.h"
#include "core/tools/PlatformCursors.h"
#include "core/tools/PointTolerance.h"
#include "core/tools/ResizeSurfaceTracker.h"
#include "core/tools/SurfacesModeManager.h"

#include <list>
#include <string>

namespace Tavolin {

namespace {

constexpr int kSnapDegrees = 15;

} // namespace

ECursorID RotateSurfaceTracker::lastRotateCursor = kRefusalCursor;

// The integer division does the snapping: 29.6 rounds to 30 and stays 30, 29.4 rounds to 29 and
// drops to 15, and -20 becomes -15.
double RotateSurfaceTracker::SnapAngle(double degrees)
{
    return static_cast<double>(RoundToInt(degrees) / kSnapDegrees * kSnapDegrees);
}

RotateSurfaceTracker::RotateSurfaceTracker(Document* doc, Surface* plane, LayeredView* view)
    : Tracker(view), document(doc), surface(plane), startBox(plane->GetSurfaceBox())
{}

RotateSurfaceTracker::~RotateSurfaceTracker() = default;

bool RotateSurfaceTracker::CanTurn() const
{
    return surface->GetCalibrationSurface() != nullptr && surface->GetCalibratedSurfaces(true).empty();
}

void RotateSurfaceTracker::BeginTracking(EKeyModifiers, Point<double> const& point, bool probe)
{
    startPoint_ = point;
    lastPoint_ = point;
    bool const canTurn = CanTurn();
    // A press does not choose a cursor; it relies on the one left by the probe. When the plane
    // cannot turn, no snapshot is taken, and that alone keeps the later steps idle.
    if (!probe) {
        if (!canTurn)
            return;
        snapshot = surface->GetRelations()->SnapshotRelation();
        document->GetDocumentData()->GetMarqueeModeManager()->DeleteSelection(false);
        return;
    }
    // The octant is added to the first rotate cursor, so the eight rotate cursors must stay
    // consecutive in the enum and in octant order. A point below the middle, octant 2, gives
    // kRotateRightCursor + 2.
    lastRotateCursor = canTurn
        ? static_cast<ECursorID>(kRotateRightCursor + ResizeSurfaceTracker::ProbeOctant(*surface, point))
        : kRefusalCursor;
    PlatformCursors::SetCursor(lastRotateCursor);
    if (HelperText* help = HelperText::Get())
        help->SetTrackingHelpText(kHelpRotateSurface, nullptr);
}

double RotateSurfaceTracker::MouseAngle(Point<double> const& point, Point<double> const& centre) const
{
    Surface const* const parent = surface->GetCalibrationSurface();
    VanishRay const shared = startBox.GetVanishRay(FindCommonRayForMeasureBar(parent, surface).second);

    // The press point carried along the plane's other direction onto the
    // shared edge's line.
    VanishPointMap vanishPoints;
    MeasurePointMap measurePoints;
    MeasureBarMap measureBars;
    GetMapsForBox(centre, startBox, vanishPoints, measurePoints, measureBars);
    PositionMBMapForSurface(*surface, measureBars);
    DistanceMap distances =
        FindDistance(startBox, vanishPoints, measureBars, measurePoints, shared.origin, startPoint_, 1.0, true);
    // Distances of 3 along the shared edge and 5 along the other direction become 3 and 0, so only
    // the travel along the edge is left. Both calls must use the same origin and scale for this to
    // hold.
    distances[GetOtherVP(startBox.GetVanishPointsSet(), shared.vp)] = 0;
    Point<double> const hinge =
        FindLocation(startBox, vanishPoints, measureBars, measurePoints, shared.origin, distances, 1.0);

    Point<double> offset;
    SurfaceBox const perpendicular = EditSurfaceUtils::GetPerpendicularBoxForMeasure(*surface, offset);
    return FindAngleWithBarAt(centre, perpendicular, offset, hinge, point);
}

void RotateSurfaceTracker::ContinueTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    // Compared with the step handled last, so that coming back to the press
    // point is a step of its own that puts the press box back.
    if (NearlyEqual(point, lastPoint_))
        return;
    Tracker::ContinueTracking(modifiers, point);
    if (!CanTurn() || !snapshot) {
        lastPoint_ = point;
        return;
    }
    std::shared_ptr<SurfaceRelations> const group = surface->GetRelations();
    // This must come before the centre and the angle are worked out, because both read the live
    // group and plane, which still carry the previous step's turn.
    std::unique_ptr<SurfaceChangeList> const restored = group->RestoreSnapshot(*snapshot);
    Point<double> const centre = group->GetProjectionData().centre;

    SurfaceBox box = startBox;
    if (!NearlyEqual(point, startPoint_)) {
        double angle = MouseAngle(point, centre);
        if (HasModifier(modifiers, kShiftKey))
            angle = SnapAngle(angle);
        box = EditSurfaceUtils::CreateRotatedBox(surface, angle, centre);
    }

    {
        Transaction const transaction(document);
        DocumentData* const data = document->GetDocumentData();
        // The group refuses a box it already has; back at the press box the
        // step stands all the same.
        bool const accepted = data->GetSurfacesModeManager()->ChangeSurface(surface, box, restored.get())
            || surface->GetSurfaceBox() == box;
        PlatformCursors::SetCursor(accepted ? lastRotateCursor : kRefusalCursor);
        // The angle is read after the change was tried, so the help line shows what the plane
        // really has, even when the new box was refused.
        std::list<std::wstring> const shown{FloatToLocalizedString(CalcDisplayAngle(surface), 2, false)};
        if (HelperText* help = HelperText::Get())
            help->SetTrackingHelpText(kHelpSurfaceAngle, &shown);
        data->BroadcastGenericKickControls();
    }
    lastPoint_ = point;
}

void RotateSurfaceTracker::EndTracking(EKeyModifiers, Point<double> const& point)
{
    EndStretchOrRotate(document, surface, startBox, snapshot);
    lastPoint_ = point;
}

} // namespace Tavolin
