/*
 * Moves the duplicate by recomputing its destination from the mouse at each step, not by adding up
 * mouse deltas. BeginTracking copies the selection at the press and measures the grab offset;
 * ContinueTracking edits a copy of the manager's current selection and offers it through
 * ModifyDuplicate; EndTracking closes what SetupTrackerBegin opened. The offset and the Shift
 * reference are carried from step to step and change only with an accepted state. pressSelection_
 * doubles as the sign that a drag is running.
 */
#include "core/editing/MoveDuplicateTracker.h"

#include "core/editing/AreaTrackerUtils.h"
#include "core/editing/MarqueeModeManager.h"
#include "core/model/CreateTransMatrix.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/Surface.h"
#include "core/model/ToolID.h"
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

// Destination-plane coordinates that continue the source plane's axes.
TransformMatrix ToDestination(SurfaceSelection const& selection)
{
    return selection.GetDestSurface()->DataToSurfaceXForm(selection.GetSourceSurface());
}

} // namespace

MoveDuplicateTracker::MoveDuplicateTracker(Document* document, LayeredView* view) : Tracker(view), document_(document)
{}

MoveDuplicateTracker::~MoveDuplicateTracker() = default;

void MoveDuplicateTracker::BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe)
{
    startPoint_ = point;
    lastPoint_ = point;
    shiftReference_ = point;
    modifiers_ = modifiers;
    DocumentData* const data = document_->GetDocumentData();
    // A probe leaves before pressSelection_ is set, so it opens no drag and changes nothing in the
    // document.
    if (probe) {
        PlatformCursors::SetCursor(kMoveFloatingCursor);
        if (HelperText* const help = HelperText::Get()) {
            help->SetTrackingHelpText(
                data->GetCurTool() == kToolTransform ? kHelpMoveFloatingTransform : kHelpMoveFloating, nullptr);
        }
        return;
    }
    MarqueeModeManager& marquee = *data->GetMarqueeModeManager();
    SurfaceSelection const* const selection = marquee.GetSelection();
    // Without a destination plane there is nothing to drag; pressSelection_ stays null, and the
    // later calls then leave the manager's selection alone.
    if (selection == nullptr || selection->GetDestSurface() == nullptr) {
        return;
    }
    Surface* const plane = AreaTrackerUtils::FindSurfaceUnderPoint(*document_, point);
    if (plane != nullptr && plane != selection->GetDestSurface()) {
        AreaTrackerUtils::SelectSurfaceAlone(*document_, plane);
        // Within one group the duplicate is re-expressed on the pressed plane before anything is
        // measured; for a plane of another group just the plane selection changes here.
        if (plane->GetRelations() == selection->GetDestSurface()->GetRelations()) {
            SurfaceSelection moved = *selection;
            moved.SwitchSurfaceReorientPosition(plane);
            marquee.SetSelection(moved, true);
        }
    }
    // Read from the manager again, because the branch above may have replaced the selection. The
    // copy keeps the press scale and source frame for later steps, while the manager's selection
    // moves on.
    pressSelection_ = std::make_unique<SurfaceSelection>(*marquee.GetSelection());
    grabOffset_ = Mapped(ToDestination(*pressSelection_), startPoint_) - pressSelection_->GetDestSurfaceAreaPos();
    pressGrabOffset_ = grabOffset_;
    pressSourcePosition_ = pressSelection_->GetSourceSurfaceAreaPos();
    marquee.SetupTrackerBegin(DuplicateSurfaceAreaDeed::kMove,
                              layeredView_ != nullptr ? layeredView_->GetZoomFactor().x : 1.0);
}

void MoveDuplicateTracker::ContinueTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    // The modifiers count as well as the point, so pressing or releasing Shift with the mouse at
    // rest still updates the position.
    if (NearlyEqual(point, lastPoint_) && modifiers == modifiers_) {
        return;
    }
    Tracker::ContinueTracking(modifiers, point);
    MarqueeModeManager& marquee = *document_->GetDocumentData()->GetMarqueeModeManager();
    SurfaceSelection const* const current = marquee.GetSelection();
    if (pressSelection_ && current != nullptr && current->GetDestSurface() != nullptr) {
        Transaction const bracket(document_);
        SurfaceSelection moved = *current;
        // The carried reference and the re-expressed offset hold only once
        // the manager takes the state; a refused one is tried again from the
        // last accepted state.
        Point<double> offset = grabOffset_;
        Point<double> reference = shiftReference_;
        Surface* const plane = AreaTrackerUtils::FindSurfaceUnderPoint(*document_, point);
        if (plane == nullptr) {
            AreaTrackerUtils::DeselectAllSurfaces(*document_);
        } else {
            AreaTrackerUtils::SelectSurfaceAlone(*document_, plane);
        }
        if (plane != nullptr && plane != current->GetDestSurface()) {
            Surface* const from = current->GetDestSurface();
            if (plane->GetRelations() == from->GetRelations()) {
                bool horizontal = false;
                bool vertical = false;
                // The reflections must be read before SetDestSurface and again after it; an axis
                // whose reflection changed on the new plane needs the offset mirrored, or the grab
                // point would jump to the other side of the duplicate.
                moved.GetReflectionsForDestination(horizontal, vertical);
                moved.SetDestSurface(plane);
                reference = AdjustAnchorPointOnSurfaceChange(from, plane, reference);
                bool nowHorizontal = false;
                bool nowVertical = false;
                moved.GetReflectionsForDestination(nowHorizontal, nowVertical);
                if (nowHorizontal != horizontal || nowVertical != vertical) {
                    offset =
                        Mapped(CreateTransMatrix::Flip(nowHorizontal != horizontal, nowVertical != vertical), offset);
                }
            } else {
                // The planes of two groups are not connected, so the reference cannot be carried
                // across; the Shift axis is measured afresh from the point of entry.
                reference = point;
                moved.SetDestSurface(plane);
                if (moved.SourceIsPSClip()) {
                    // The offset was measured in the press source's frame; a
                    // clip re-formed for the new group has a frame of its own.
                    TransformMatrix const fromPress = pressSelection_->GetSourceSurfaceToDataXForm();
                    TransformMatrix const toNow = CreateInverseMatrix(moved.GetSourceSurfaceToDataXForm());
                    // Two points are mapped and then subtracted, because an offset alone cannot be
                    // sent through a transform that may shift or distort perspective. Both start
                    // from the values at the press, not from the carried offset.
                    Point<double> const a = Mapped(toNow, Mapped(fromPress, pressSourcePosition_));
                    Point<double> const b = Mapped(toNow, Mapped(fromPress, pressSourcePosition_ + pressGrabOffset_));
                    offset = b - a;
                }
            }
        }
        // Built after the plane switch above, since the matrix depends on the destination and
        // source planes that moved now holds.
        TransformMatrix const toPlane = ToDestination(moved);
        Point<double> q = Mapped(toPlane, point);
        if (HasModifier(modifiers, kShiftKey)) {
            // The reference goes through the same matrix as the mouse point, so both are compared
            // along the axes of the current plane.
            AreaTrackerUtils::ConstrainToDominantAxis(q, Mapped(toPlane, reference));
        }
        Point<double> const now = moved.GetInterSurfaceScaleFactor();
        Point<double> const then = pressSelection_->GetInterSurfaceScaleFactor();
        // The offset was measured at the press scale and is resized to the present one. With q
        // (200, 90), offset (20, 30) and a scale factor grown from 1 to 2 on both axes, the offset
        // becomes (40, 60) and the location (160, 30).
        moved.SetDestLocation(q - offset * Point<double>(now.x / then.x, now.y / then.y));
        bool const accepted = marquee.ModifyDuplicate(DuplicateSurfaceAreaDeed::kMove, moved, kNearestFilter);
        if (accepted) {
            grabOffset_ = offset;
            shiftReference_ = reference;
        }
        PlatformCursors::SetCursor(accepted ? kMoveFloatingCursor : kRefusalCursor);
    }
    // Stored after a refusal too, so the same refused position is not offered again until the
    // mouse or the modifiers change.
    lastPoint_ = point;
    modifiers_ = modifiers;
}

void MoveDuplicateTracker::EndTracking(EKeyModifiers, Point<double> const& point)
{
    lastPoint_ = point;
    // Closes the drag just when BeginTracking opened one. The release point is recorded, but no
    // further move is computed from it here.
    if (pressSelection_) {
        Transaction const bracket(document_);
        document_->GetDocumentData()->GetMarqueeModeManager()->SetupTrackerEnd(DuplicateSurfaceAreaDeed::kMove);
    }
}

} // namespace Tavolin
