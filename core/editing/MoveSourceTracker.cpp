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

double RootScaleFactor(Surface const* plane)
{
    return plane->GetRelations()->GetRootSurface()->CalcScaleFactor();
}

} // namespace

MoveSourceTracker::MoveSourceTracker(Document* document, LayeredView* view) : Tracker(view), mDocument(document) {}

MoveSourceTracker::~MoveSourceTracker() = default;

void MoveSourceTracker::BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe)
{
    mStartPoint = point;
    mLastPoint = point;
    mModifiers = modifiers;
    if (probe) {
        PlatformCursors::SetCursor(kMoveSelectionCursor);
        if (HelperText* const help = HelperText::Get()) {
            help->SetTrackingHelpText(kHelpMoveSelection, nullptr);
        }
        return;
    }
    MarqueeModeManager& marquee = *mDocument->GetDocumentData()->GetMarqueeModeManager();
    SurfaceSelection const* const selection = marquee.GetSelection();
    if (selection == nullptr) {
        return;
    }
    Surface* const plane = AreaTrackerUtils::FindSurfaceUnderPoint(*mDocument, point);
    if (plane != nullptr && plane != selection->GetSourceSurface()) {
        AreaTrackerUtils::SelectSurfaceAlone(*mDocument, plane);
        SurfaceSelection moved = *selection;
        moved.SwitchSourceSurfaceReorientPosition(plane);
        if (moved.GetDestSurface() != nullptr) {
            moved.SwitchSurfaceReorientPosition(plane);
            Point<double> const source = Mapped(moved.GetSourceSurfaceToDataXForm(), moved.GetSourceSurfaceAreaPos());
            moved.SetDestLocation(Mapped(CreateInverseMatrix(moved.GetDestSurfaceToDataXForm()), source));
        }
        marquee.SetSelection(moved, true);
    }
    marquee.RecordLastSelection();
    SurfaceSelection const& pressed = *marquee.GetSelection();
    mPressSourceSurface = pressed.GetSourceSurface();
    mGrabOffset =
        Mapped(mPressSourceSurface->DataToSurfaceXForm(nullptr), mStartPoint) - pressed.GetSourceSurfaceAreaPos();
    mRestoreAction = AreaTrackerUtils::ShowEdgesForDrag(*mDocument);
    if (marquee.GetState() == 2) {
        mFloating = true;
        marquee.SetupTrackerBegin(DuplicateSurfaceAreaDeed::kMove,
                                  mLayeredView != nullptr ? mLayeredView->GetZoomFactor().x : 1.0);
        SurfaceSelection const& floating = *marquee.GetSelection();
        mHeldDestPoint =
            Mapped(floating.GetSourceSurface()->SurfaceToDataXForm(nullptr), floating.GetSourceSurfaceAreaPos());
    }
}

void MoveSourceTracker::ContinueTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    if (NearlyEqual(point, mLastPoint) && modifiers == mModifiers) {
        return;
    }
    Tracker::ContinueTracking(modifiers, point);
    MarqueeModeManager& marquee = *mDocument->GetDocumentData()->GetMarqueeModeManager();
    SurfaceSelection const* const current = marquee.GetSelection();
    if (mPressSourceSurface != nullptr && current != nullptr) {
        Transaction const bracket(mDocument);
        SurfaceSelection moved = *current;
        Surface* const keptDestination = moved.GetDestSurface();
        // The carried start point holds only once the manager takes the
        // state; a refused one is tried again from the last accepted state.
        Point<double> start = mStartPoint;
        Surface* const plane = AreaTrackerUtils::FindSurfaceUnderPoint(*mDocument, point);
        if (plane == nullptr) {
            AreaTrackerUtils::DeselectAllSurfaces(*mDocument);
        } else {
            AreaTrackerUtils::SelectSurfaceAlone(*mDocument, plane);
        }
        if (plane != nullptr && plane != current->GetSourceSurface()) {
            Surface* const from = moved.GetSourceSurface();
            start = plane->GetRelations() == from->GetRelations() ? AdjustAnchorPointOnSurfaceChange(from, plane, start)
                                                                  : point;
            moved.SetSourceSurface(plane);
        }
        Surface* const source = moved.GetSourceSurface();
        Point<double> offset = mGrabOffset;
        if (source->GetSurfaceBox().GetVanishPointsSet() != mPressSourceSurface->GetSurfaceBox().GetVanishPointsSet()) {
            offset = Point<double>(offset.y, offset.x);
        }
        TransformMatrix const toPlane = source->DataToSurfaceXForm(nullptr);
        Point<double> q = Mapped(toPlane, point);
        if (HasModifier(modifiers, kShiftKey)) {
            AreaTrackerUtils::ConstrainToDominantAxis(q, Mapped(toPlane, start));
        }
        moved.SetSourceSurfaceAreaPos(q - offset * (RootScaleFactor(mPressSourceSurface) / RootScaleFactor(source)));
        bool accepted = false;
        if (mFloating && keptDestination != nullptr) {
            moved.SetDestLocation(Mapped(CreateInverseMatrix(moved.GetDestSurfaceToDataXForm()), mHeldDestPoint));
            accepted = marquee.ModifyDuplicate(DuplicateSurfaceAreaDeed::kMove, moved, kNearestFilter);
        } else {
            accepted = marquee.CreateNewSelection(moved, true);
        }
        if (accepted) {
            mStartPoint = start;
        }
        PlatformCursors::SetCursor(accepted ? kMoveSelectionCursor : kRefusalCursor);
    }
    mLastPoint = point;
    mModifiers = modifiers;
}

void MoveSourceTracker::EndTracking(EKeyModifiers, Point<double> const& point)
{
    mLastPoint = point;
    if (mPressSourceSurface == nullptr) {
        return;
    }
    if (mFloating) {
        Transaction const bracket(mDocument);
        mDocument->GetDocumentData()->GetMarqueeModeManager()->SetupTrackerEnd(DuplicateSurfaceAreaDeed::kMove);
    } else {
        AreaTrackerUtils::PostMergedSelectionStep(*mDocument, SelectionDeed::kMarqueeMoved);
    }
}

} // namespace Tavolin
