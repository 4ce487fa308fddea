/*
 * Moves the source area under the mouse in one of two ways, chosen at the press by the manager's
 * state. BeginTracking measures the grab offset on the pressed plane and, in state 2, opens a
 * duplicate drag and sets floating_. ContinueTracking places the source area from the mouse, then
 * offers the result through ModifyDuplicate for a floating duplicate or CreateNewSelection for a
 * bare marquee. EndTracking closes the matching kind of step. pressSourceSurface_ stays null until
 * a real press finds a selection, and the later calls depend on that.
 */
#include "core/editing/MoveSourceTracker.h"

#include "core/editing/AreaTrackerUtils.h"
#include "core/editing/MarqueeModeManager.h"
#include "core/editing/SurfaceSelection.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/SelectionDeed.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceBox.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/Transaction.h"
#include "core/model/TransformMatrix.h"
#include "core/tools/AdjustAnchorPointOnSurfaceChange.h"
#include "core/tools/HelperText.h"
#include "core/tools/LayeredView.h"
#include "core/tools/PlatformCursors.h"
#include "core/tools/PointTolerance.h"

namespace Tavolin {

using AreaTrackerUtils::Mapped;

namespace {

// Planes that share their relations share a root, so the ratio of two such factors is 1 while the
// drag stays within one group and matters once it enters another.
double RootScaleFactor(Surface const* plane)
{
    return plane->GetRelations()->GetRootSurface()->CalcScaleFactor();
}

} // namespace

MoveSourceTracker::MoveSourceTracker(Document* document, LayeredView* view) : Tracker(view), document_(document) {}

MoveSourceTracker::~MoveSourceTracker() = default;

void MoveSourceTracker::BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe)
{
    startPoint_ = point;
    lastPoint_ = point;
    modifiers_ = modifiers;
    if (probe) {
        PlatformCursors::SetCursor(kMoveSelectionCursor);
        if (HelperText* const help = HelperText::Get()) {
            help->SetTrackingHelpText(kHelpMoveSelection, nullptr);
        }
        return;
    }
    MarqueeModeManager& marquee = *document_->GetDocumentData()->GetMarqueeModeManager();
    SurfaceSelection const* const selection = marquee.GetSelection();
    if (selection == nullptr) {
        return;
    }
    Surface* const plane = AreaTrackerUtils::FindSurfaceUnderPoint(*document_, point);
    if (plane != nullptr && plane != selection->GetSourceSurface()) {
        AreaTrackerUtils::SelectSurfaceAlone(*document_, plane);
        SurfaceSelection moved = *selection;
        // The source area is first re-expressed on the pressed plane, so that the grab offset
        // below is measured on the plane under the mouse.
        moved.SwitchSourceSurfaceReorientPosition(plane);
        if (moved.GetDestSurface() != nullptr) {
            moved.SwitchSurfaceReorientPosition(plane);
            Point<double> const source = Mapped(moved.GetSourceSurfaceToDataXForm(), moved.GetSourceSurfaceAreaPos());
            // An existing destination follows to the same plane and is laid over the source area:
            // the source position is taken to data coordinates and from there back into the
            // destination's own.
            moved.SetDestLocation(Mapped(CreateInverseMatrix(moved.GetDestSurfaceToDataXForm()), source));
        }
        marquee.SetSelection(moved, true);
    }
    marquee.RecordLastSelection();
    // Fetched after the possible switch above, so that the plane and position belong to the
    // selection the manager now holds.
    SurfaceSelection const& pressed = *marquee.GetSelection();
    pressSourceSurface_ = pressed.GetSourceSurface();
    grabOffset_ =
        Mapped(pressSourceSurface_->DataToSurfaceXForm(nullptr), startPoint_) - pressed.GetSourceSurfaceAreaPos();
    restoreAction_ = AreaTrackerUtils::ShowEdgesForDrag(*document_);
    // State 2 means a duplicate is floating. SetupTrackerBegin is called in this case alone, and
    // floating_ remembers it so that EndTracking makes the matching call.
    if (marquee.GetState() == 2) {
        floating_ = true;
        marquee.SetupTrackerBegin(DuplicateSurfaceAreaDeed::kMove,
                                  layeredView_ != nullptr ? layeredView_->GetZoomFactor().x : 1.0);
        SurfaceSelection const& floating = *marquee.GetSelection();
        // Kept in data coordinates, which do not depend on a plane, so each later step can turn
        // the same point into a destination location.
        heldDestPoint_ =
            Mapped(floating.GetSourceSurface()->SurfaceToDataXForm(nullptr), floating.GetSourceSurfaceAreaPos());
    }
}

void MoveSourceTracker::ContinueTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    if (NearlyEqual(point, lastPoint_) && modifiers == modifiers_) {
        return;
    }
    Tracker::ContinueTracking(modifiers, point);
    MarqueeModeManager& marquee = *document_->GetDocumentData()->GetMarqueeModeManager();
    SurfaceSelection const* const current = marquee.GetSelection();
    if (pressSourceSurface_ != nullptr && current != nullptr) {
        Transaction const bracket(document_);
        SurfaceSelection moved = *current;
        Surface* const keptDestination = moved.GetDestSurface();
        // The carried start point holds only once the manager takes the
        // state; a refused one is tried again from the last accepted state.
        Point<double> start = startPoint_;
        Surface* const plane = AreaTrackerUtils::FindSurfaceUnderPoint(*document_, point);
        if (plane == nullptr) {
            AreaTrackerUtils::DeselectAllSurfaces(*document_);
        } else {
            AreaTrackerUtils::SelectSurfaceAlone(*document_, plane);
        }
        if (plane != nullptr && plane != current->GetSourceSurface()) {
            Surface* const from = moved.GetSourceSurface();
            // Within a group the Shift start point is carried from the old plane to the new one;
            // in another group it restarts at the mouse. This must precede SetSourceSurface,
            // though from already holds the old plane.
            start = plane->GetRelations() == from->GetRelations() ? AdjustAnchorPointOnSurfaceChange(from, plane, start)
                                                                  : point;
            moved.SetSourceSurface(plane);
        }
        Surface* const source = moved.GetSourceSurface();
        Point<double> offset = grabOffset_;
        // The comparison is with the plane of the press, because grabOffset_ never changes during
        // the drag. When the flags differ the two axes trade places: an offset of (20, 30) is used
        // as (30, 20).
        if (source->GetSurfaceBox().GetVanishPointsSet() != pressSourceSurface_->GetSurfaceBox().GetVanishPointsSet()) {
            offset = Point<double>(offset.y, offset.x);
        }
        TransformMatrix const toPlane = source->DataToSurfaceXForm(nullptr);
        Point<double> q = Mapped(toPlane, point);
        if (HasModifier(modifiers, kShiftKey)) {
            AreaTrackerUtils::ConstrainToDominantAxis(q, Mapped(toPlane, start));
        }
        // The ratio converts the offset from the root scale of the press plane to that of the
        // current one. With q (200, 90), offset (20, 30) and root factors 1 at the press and 2
        // now, the offset halves to (10, 15) and the area goes to (190, 75).
        moved.SetSourceSurfaceAreaPos(q - offset * (RootScaleFactor(pressSourceSurface_) / RootScaleFactor(source)));
        bool accepted = false;
        if (floating_ && keptDestination != nullptr) {
            // Moving the source can change how the destination relates to the data, so the
            // location is worked out anew from the held point at each step instead of being left
            // as it was.
            moved.SetDestLocation(Mapped(CreateInverseMatrix(moved.GetDestSurfaceToDataXForm()), heldDestPoint_));
            accepted = marquee.ModifyDuplicate(DuplicateSurfaceAreaDeed::kMove, moved, kNearestFilter);
        } else {
            accepted = marquee.CreateNewSelection(moved, true);
        }
        if (accepted) {
            startPoint_ = start;
        }
        PlatformCursors::SetCursor(accepted ? kMoveSelectionCursor : kRefusalCursor);
    }
    lastPoint_ = point;
    modifiers_ = modifiers;
}

void MoveSourceTracker::EndTracking(EKeyModifiers, Point<double> const& point)
{
    lastPoint_ = point;
    // A probe or a press without a selection opened nothing, so there is no step to close.
    if (pressSourceSurface_ == nullptr) {
        return;
    }
    if (floating_) {
        Transaction const bracket(document_);
        document_->GetDocumentData()->GetMarqueeModeManager()->SetupTrackerEnd(DuplicateSurfaceAreaDeed::kMove);
    } else {
        // A bare marquee move had no duplicate drag to end; it is posted as a selection step
        // instead.
        AreaTrackerUtils::PostMergedSelectionStep(*document_, SelectionDeed::kMarqueeMoved);
    }
}

} // namespace Tavolin
