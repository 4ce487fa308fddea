/*
 * Dragging draws a new rectangular selection on a plane, replacing the one from the step before. A
 * real press records and clears the old selection; each later move may first carry the drag to a
 * related plane, then builds the rectangle in that plane's coordinates and shows its measured
 * size. surface_ and startPoint_ are shared by these steps and must change together, since the
 * start point is mapped through that plane. The release posts a selection step that depends on
 * whether a selection exists by then.
 */
#include "core/editing/MarqueeSelectTracker.h"

#include "core/editing/AreaTrackerUtils.h"
#include "core/editing/MarqueeModeManager.h"
#include "core/editing/SurfaceSelection.h"
#include "core/model/CreateTransMatrix.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/SelectionDeed.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/model/Transaction.h"
#include "core/tools/FloatToLocalizedString.h"
#include "core/tools/GetWrappedPointOnDestSurface.h"
#include "core/tools/HelperText.h"
#include "core/tools/PlatformCursors.h"
#include "core/tools/PointTolerance.h"
#include "core/tools/SurfaceGeometry.h"
#include "core/tools/SurfacesModeManager.h"

#include <cmath>
#include <list>
#include <string>

namespace Tavolin {

using AreaTrackerUtils::Mapped;

namespace {

// Shift: both sides take the magnitude of the smaller one (the height when
// they are equal), each keeping its own sign; a zero side takes the sign of
// the smaller one.
Point<double> Squared(Point<double> const& d)
{
    // For (30, -20) the smaller side is -20, so the result is (20, -20). A drag exactly along one
    // axis gives zero for both sides.
    double const s = std::fabs(d.x) < std::fabs(d.y) ? d.x : d.y;
    double const m = std::fabs(s);
    auto const side = [&](double v) { return (v > 0 || (v == 0 && s >= 0)) ? m : -m; };
    return Point<double>(side(d.x), side(d.y));
}

} // namespace

MarqueeSelectTracker::MarqueeSelectTracker(Document* document, Surface* plane, LayeredView* view)
    : Tracker(view), document_(document), surface_(plane)
{}

MarqueeSelectTracker::~MarqueeSelectTracker() = default;

void MarqueeSelectTracker::BeginTracking(EKeyModifiers, Point<double> const& point, bool probe)
{
    startPoint_ = point;
    lastPoint_ = point;
    // A probe changes the cursor and leaves the existing selection alone.
    if (probe) {
        PlatformCursors::SetCursor(kCloneSourceCursor);
        return;
    }
    MarqueeModeManager& marquee = *document_->GetDocumentData()->GetMarqueeModeManager();
    Transaction const bracket(document_);
    // Recording has to come before clearing, while the old selection is still there to record.
    marquee.RecordLastSelection();
    marquee.ClearIfSelection();
    restoreAction_ = AreaTrackerUtils::ShowEdgesForDrag(*document_);
}

// Moves the drag to the first suitable plane under the point, in hit-test order. Does nothing
// while no selection exists, as after a press that cleared it and before a rectangle is drawn.
void MarqueeSelectTracker::FollowOntoSurface(Point<double> const& point)
{
    MarqueeModeManager& marquee = *document_->GetDocumentData()->GetMarqueeModeManager();
    SurfaceSelection const* const current = marquee.GetSelection();
    if (current == nullptr) {
        return;
    }
    TransformMatrix const identity = CreateTransMatrix::Identity();
    for (Surface* const plane : document_->GetDocumentData()->GetSurfacesModeManager()->GetHitTestOrderedList()) {
        if (!SurfaceGeometry(*plane, identity, identity).PtInBox(point)) {
            continue;
        }
        // Reaching the plane already drawn on ends the search, so planes later in the list cannot
        // take over the drag.
        if (plane == current->GetSourceSurface()) {
            return;
        }
        // Planes of another group, and planes already selected, are passed over rather than ending
        // the search.
        if (plane->GetRelations() != current->GetOriginSurface()->GetRelations() || plane->selected) {
            continue;
        }
        Surface* const from = current->GetSourceSurface();
        surface_ = plane;
        AreaTrackerUtils::SelectSurfaceAlone(*document_, plane);
        SurfaceSelection moved = *current;
        moved.SwitchSurfaceReorientPosition(plane);
        // The start point is carried from the old plane to the new one, so that ContinueTracking
        // can map it with the new surface_.
        startPoint_ = GetWrappedPointOnDestSurface(from, plane, startPoint_);
        marquee.SetSelection(moved, true);
        return;
    }
}

void MarqueeSelectTracker::ContinueTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    if (NearlyEqual(point, lastPoint_)) {
        return;
    }
    Tracker::ContinueTracking(modifiers, point);
    // This must run before the mapping below, as it can change both surface_ and startPoint_.
    FollowOntoSurface(point);

    DocumentData* const data = document_->GetDocumentData();
    MarqueeModeManager& marquee = *data->GetMarqueeModeManager();
    TransformMatrix const toPlane = surface_->DataToSurfaceXForm(nullptr);
    Point<double> const a = Mapped(toPlane, startPoint_);
    // The sides are signed: a start at (40, 40) and a mouse at (10, 60) in the plane give (-30,
    // 20), and the rectangle is built from these values as they are.
    Point<double> d = Mapped(toPlane, point) - a;
    if (HasModifier(modifiers, kShiftKey)) {
        d = Squared(d);
    }
    // The selection is built with an empty clipboard pointer, its source and destination image
    // being the same.
    std::shared_ptr<PseudoClipboard> none;
    SurfaceSelection const drawn(data->GetSourceImage(), data->GetSourceImage(), surface_,
                                 Rect<double>(a.x, a.y, d.x, d.y), none, marquee.GetDoMultiSurfaceSelection(),
                                 marquee.GetClipEditsToSurface());
    {
        Transaction const bracket(document_);
        // The result of CreateNewSelection picks the cursor, so a rectangle it turns down shows as
        // a refusal while the drag goes on.
        PlatformCursors::SetCursor(marquee.CreateNewSelection(drawn, true) ? kCloneSourceCursor : kRefusalCursor);
    }
    // Measures to a + d rather than to the mouse, so that with Shift the size shown is that of the
    // squared rectangle.
    ShowSize(Mapped(surface_->SurfaceToDataXForm(nullptr), a + d));
    lastPoint_ = point;
}

// Leaves the help text untouched when there is no helper or the plane has no projection data to
// measure with.
void MarqueeSelectTracker::ShowSize(Point<double> const& corner) const
{
    HelperText* const help = HelperText::Get();
    SurfaceProjectionData const* const measuring =
        surface_->GetRelations()->GetProjectionData().GetProjectionData(surface_);
    if (help == nullptr || measuring == nullptr) {
        return;
    }
    std::list<std::wstring> sizes;
    // The distances keep the order FindDistance returns them in; the vanishing point paired with
    // each is not shown.
    for (auto const& [vanishPoint, distance] : measuring->FindDistance(startPoint_, corner, kMeasureTicks, false)) {
        sizes.push_back(FloatToLocalizedString(distance, 2, false));
    }
    help->SetTrackingHelpText(kHelpSelectionMeasurement, &sizes);
}

void MarqueeSelectTracker::EndTracking(EKeyModifiers, Point<double> const& point)
{
    MarqueeModeManager const& marquee = *document_->GetDocumentData()->GetMarqueeModeManager();
    // The step kind follows from the selection at release. A click without a drag draws nothing
    // after the press has cleared the old selection, so it is posted as cleared.
    AreaTrackerUtils::PostMergedSelectionStep(
        *document_, marquee.GetSelection() != nullptr ? SelectionDeed::kMarqueeDrawn : SelectionDeed::kMarqueeCleared);
    if (HelperText* const help = HelperText::Get()) {
        help->ClearTrackingHelpText();
    }
    lastPoint_ = point;
}

} // namespace Tavolin
