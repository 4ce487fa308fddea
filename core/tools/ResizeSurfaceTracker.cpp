/*
 * Stretches a plane by the node under the pointer. The press finds that node, takes a snapshot of
 * the relations and deletes the marquee selection; each step restores the snapshot, builds a box
 * from the press box and the whole displacement, and submits it to the planes manager. The release
 * posts one undo step through a free function. A probe only picks the cursor and the help text,
 * and the accepted steps of a drag reuse that cursor.
 */
#include "core/tools/ResizeSurfaceTracker.h"

#include "core/editing/MarqueeModeManager.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/EditSurfaceDeed.h"
#include "core/model/MultiUndoer.h"
#include "core/model/Rounding.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/model/SurfaceRelationsSnapshot.h"
#include "core/model/Transaction.h"
#include "core/tools/EditSurfaceUtils.h"
#include "core/tools/FloatToLocalizedString.h"
#include "core/tools/HelperText.h"
#include "core/tools/LayeredView.h"
#include "core/tools/PlatformCursors.h"
#include "core/tools/PointTolerance.h"
#include "core/tools/SurfacesModeManager.h"

#include <cmath>
#include <list>
#include <string>

namespace Tavolin {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// Opposite octants share a cursor: 2 and 6 both give the top-bottom one. k must not be negative,
// since -1 % 4 is -1 and would fall to the default.
ECursorID StretchCursorForOctant(int k)
{
    switch (k % 4) {
    case 0:
        return kResizeLeftRightCursor;
    case 1:
        return kResizeTopLeftBottomRightCursor;
    case 2:
        return kResizeTopBottomCursor;
    default:
        return kResizeBottomLeftTopRightCursor;
    }
}

} // namespace

// Shared by all trackers: a probe sets it, and a later drag shows it again after a refused step.
ECursorID ResizeSurfaceTracker::lastStretchCursor = kRefusalCursor;

// Numbers the eight 45-degree sectors around the middle of the c0-c3 diagonal, from 0 at positive
// x towards positive y. An offset of (10, 10) is at 45 degrees and gives 1.
int ResizeSurfaceTracker::ProbeOctant(Surface const& surface, Point<double> const& point)
{
    Box<double> const box = surface.GetSurfaceBox().GetBox();
    Point<double> const centre((box.c0.x + box.c3.x) / 2, (box.c0.y + box.c3.y) / 2);
    double const dx = point.x - centre.x;
    double const dy = point.y - centre.y;
    double const angle = dx == 0 && dy == 0 ? 0 : std::atan2(dy, dx) * kDegreesPerRadian;
    // The remainder keeps its sign in C++: an offset of (0, -20) is at -90 degrees and gives -2,
    // which the next line turns into 6.
    int const k = RoundToInt(angle / 45) % 8;
    return k < 0 ? k + 8 : k;
}

ResizeSurfaceTracker::ResizeSurfaceTracker(Document* doc, Surface* plane, LayeredView* view)
    : Tracker(view), document(doc), surface(plane), startBox(plane->GetSurfaceBox()),
      dataToSurface(plane->DataToSurfaceXForm(nullptr)), surfaceToData(plane->SurfaceToDataXForm(nullptr))
{}

ResizeSurfaceTracker::~ResizeSurfaceTracker() = default;

void ResizeSurfaceTracker::BeginTracking(EKeyModifiers, Point<double> const& point, bool probe)
{
    startPoint_ = point;
    lastPoint_ = point;
    TransformMatrix const identity;
    // Found once for the whole drag, so the steps do not switch nodes as the box changes under the
    // pointer.
    node = SurfaceGeometry(*surface, identity, identity).FindNode(point, layeredView_->GetZoomFactor().x);
    if (!probe) {
        snapshot = surface->GetRelations()->SnapshotRelation();
        document->GetDocumentData()->GetMarqueeModeManager()->DeleteSelection(false);
        return;
    }
    lastStretchCursor = StretchCursorForOctant(ProbeOctant(*surface, point));
    PlatformCursors::SetCursor(lastStretchCursor);
    if (HelperText* help = HelperText::Get())
        help->SetTrackingHelpText(kHelpStretchSurface, nullptr);
}

void ResizeSurfaceTracker::ContinueTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    // Compared with the step handled last, so that coming back to the press
    // point is a step of its own that puts the press box back.
    if (!snapshot || NearlyEqual(point, lastPoint_))
        return;
    Tracker::ContinueTracking(modifiers, point);
    std::unique_ptr<SurfaceChangeList> const restored = surface->GetRelations()->RestoreSnapshot(*snapshot);

    SurfaceBox box = startBox;
    if (!NearlyEqual(point, startPoint_)) {
        Point<double> p;
        Point<double> s;
        // The matrices date from construction, so the displacement is measured in the plane as it
        // was before the drag changed it.
        Transform(point, p, dataToSurface);
        Transform(startPoint_, s, dataToSurface);
        Point<double> const d = p - s;
        Point<double> const vertical(0, d.y);
        Point<double> const horizontal(d.x, 0);
        auto const moved = [&](std::initializer_list<VanishRay::EBoxVanishRay> rays, Point<double> const& by) {
            return EditSurfaceUtils::OffsetSides(startBox, rays, by, dataToSurface, surfaceToData);
        };
        // Nodes 1 and 5 follow only the vertical part of the displacement, 3 and 7 only the
        // horizontal: for d = (6, 2) node 5 passes on (0, 2) and node 3 passes on (6, 0).
        switch (node) {
        case SurfaceGeometry::kStretch1:
            box = moved({VanishRay::kRay1, VanishRay::kRay7, VanishRay::kRay3}, vertical);
            break;
        case SurfaceGeometry::kStretch3:
            box = moved({VanishRay::kRay3}, horizontal);
            break;
        case SurfaceGeometry::kStretch5:
            box = moved({VanishRay::kRay5}, vertical);
            break;
        case SurfaceGeometry::kStretch7:
            box = moved({VanishRay::kRay7, VanishRay::kRay1, VanishRay::kRay5}, horizontal);
            break;
        default:
            box = moved({}, d);
            break;
        }
    }

    {
        Transaction const transaction(document);
        SurfacesModeManager* const planes = document->GetDocumentData()->GetSurfacesModeManager();
        // The group refuses a box it already has; back at the press box the
        // step stands all the same.
        bool const accepted = planes->ChangeSurface(surface, box, restored.get()) || surface->GetSurfaceBox() == box;
        PlatformCursors::SetCursor(accepted ? lastStretchCursor : kRefusalCursor);

        // Comes after the change because it reads the plane's current data, not the box asked for.
        ShowSurfaceSize(surface);
    }
    lastPoint_ = point;
}

void ResizeSurfaceTracker::EndTracking(EKeyModifiers, Point<double> const& point)
{
    EndStretchOrRotate(document, surface, startBox, snapshot);
    lastPoint_ = point;
}

void ShowSurfaceSize(Surface* surface)
{
    SurfaceProjectionData const* const data = surface->GetRelations()->GetProjectionData().GetProjectionData(surface);
    HelperText* const help = HelperText::Get();
    if (data == nullptr || !data->valid || help == nullptr)
        return;
    std::list<std::wstring> size;
    // Extents are given in grid ticks: an edge length of 250 at a tick of 100 gives 2.5.
    double const tick = data->GetTicks(kGridTicks);
    for (EVanishPoint vp : surface->GetSurfaceBox().GetVanishPointsSet()) {
        auto const length = data->edgeLengths.find(vp);
        // A vanishing point without a stored edge length counts as 0, so the list keeps one entry
        // per vanishing point.
        double const extent = length != data->edgeLengths.end() ? length->second : 0.0;
        size.push_back(FloatToLocalizedString(extent / tick, 2, false));
    }
    help->SetTrackingHelpText(kHelpSurfaceMeasurement, &size);
}

void EndStretchOrRotate(Document* document, Surface* surface, SurfaceBox const& startBox,
                        std::unique_ptr<SurfaceRelationsSnapshot>& snapshot)
{
    // The snapshot is moved out of the caller's pointer, so a second call posts nothing. A drag
    // that ends on the press box posts nothing either.
    if (snapshot && surface->GetSurfaceBox() != startBox) {
        document->GetDocumentData()->GetMultiUndoer()->PostDeed(
            std::make_shared<EditSurfaceDeed>(*document, std::move(snapshot), surface->GetRelations().get()));
    }
    // Cleared whether or not an undo step was posted, since even a drag that changed nothing may
    // have shown a size.
    if (HelperText* help = HelperText::Get())
        help->ClearTrackingHelpText();
}

} // namespace Tavolin
