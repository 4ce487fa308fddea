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

MoveDuplicateTracker::MoveDuplicateTracker(Document* document, LayeredView* view) : Tracker(view), mDocument(document)
{}

MoveDuplicateTracker::~MoveDuplicateTracker() = default;

void MoveDuplicateTracker::BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe)
{
    mStartPoint = point;
    mLastPoint = point;
    mShiftReference = point;
    mModifiers = modifiers;
    DocumentData* const data = mDocument->GetDocumentData();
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
    if (selection == nullptr || selection->GetDestSurface() == nullptr) {
        return;
    }
    Surface* const plane = AreaTrackerUtils::FindSurfaceUnderPoint(*mDocument, point);
    if (plane != nullptr && plane != selection->GetDestSurface()) {
        AreaTrackerUtils::SelectSurfaceAlone(*mDocument, plane);
        if (plane->GetRelations() == selection->GetDestSurface()->GetRelations()) {
            SurfaceSelection moved = *selection;
            moved.SwitchSurfaceReorientPosition(plane);
            marquee.SetSelection(moved, true);
        }
    }
    mPressSelection = std::make_unique<SurfaceSelection>(*marquee.GetSelection());
    mGrabOffset = Mapped(ToDestination(*mPressSelection), mStartPoint) - mPressSelection->GetDestSurfaceAreaPos();
    mPressGrabOffset = mGrabOffset;
    mPressSourcePosition = mPressSelection->GetSourceSurfaceAreaPos();
    marquee.SetupTrackerBegin(DuplicateSurfaceAreaDeed::kMove,
                              mLayeredView != nullptr ? mLayeredView->GetZoomFactor().x : 1.0);
}

void MoveDuplicateTracker::ContinueTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    if (NearlyEqual(point, mLastPoint) && modifiers == mModifiers) {
        return;
    }
    Tracker::ContinueTracking(modifiers, point);
    MarqueeModeManager& marquee = *mDocument->GetDocumentData()->GetMarqueeModeManager();
    SurfaceSelection const* const current = marquee.GetSelection();
    if (mPressSelection && current != nullptr && current->GetDestSurface() != nullptr) {
        Transaction const bracket(mDocument);
        SurfaceSelection moved = *current;
        // The carried reference and the re-expressed offset hold only once
        // the manager takes the state; a refused one is tried again from the
        // last accepted state.
        Point<double> offset = mGrabOffset;
        Point<double> reference = mShiftReference;
        Surface* const plane = AreaTrackerUtils::FindSurfaceUnderPoint(*mDocument, point);
        if (plane == nullptr) {
            AreaTrackerUtils::DeselectAllSurfaces(*mDocument);
        } else {
            AreaTrackerUtils::SelectSurfaceAlone(*mDocument, plane);
        }
        if (plane != nullptr && plane != current->GetDestSurface()) {
            Surface* const from = current->GetDestSurface();
            if (plane->GetRelations() == from->GetRelations()) {
                bool horizontal = false;
                bool vertical = false;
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
                reference = point;
                moved.SetDestSurface(plane);
                if (moved.SourceIsPSClip()) {
                    // The offset was measured in the press source's frame; a
                    // clip re-formed for the new group has a frame of its own.
                    TransformMatrix const fromPress = mPressSelection->GetSourceSurfaceToDataXForm();
                    TransformMatrix const toNow = CreateInverseMatrix(moved.GetSourceSurfaceToDataXForm());
                    Point<double> const a = Mapped(toNow, Mapped(fromPress, mPressSourcePosition));
                    Point<double> const b = Mapped(toNow, Mapped(fromPress, mPressSourcePosition + mPressGrabOffset));
                    offset = b - a;
                }
            }
        }
        TransformMatrix const toPlane = ToDestination(moved);
        Point<double> q = Mapped(toPlane, point);
        if (HasModifier(modifiers, kShiftKey)) {
            AreaTrackerUtils::ConstrainToDominantAxis(q, Mapped(toPlane, reference));
        }
        Point<double> const now = moved.GetInterSurfaceScaleFactor();
        Point<double> const then = mPressSelection->GetInterSurfaceScaleFactor();
        moved.SetDestLocation(q - offset * Point<double>(now.x / then.x, now.y / then.y));
        bool const accepted = marquee.ModifyDuplicate(DuplicateSurfaceAreaDeed::kMove, moved, kNearestFilter);
        if (accepted) {
            mGrabOffset = offset;
            mShiftReference = reference;
        }
        PlatformCursors::SetCursor(accepted ? kMoveFloatingCursor : kRefusalCursor);
    }
    mLastPoint = point;
    mModifiers = modifiers;
}

void MoveDuplicateTracker::EndTracking(EKeyModifiers, Point<double> const& point)
{
    mLastPoint = point;
    if (mPressSelection) {
        Transaction const bracket(mDocument);
        mDocument->GetDocumentData()->GetMarqueeModeManager()->SetupTrackerEnd(DuplicateSurfaceAreaDeed::kMove);
    }
}

} // namespace Tavolin
