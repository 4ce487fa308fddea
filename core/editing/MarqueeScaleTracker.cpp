#include "core/editing/MarqueeScaleTracker.h"

#include "core/editing/AreaTrackerUtils.h"
#include "core/editing/MarqueeModeManager.h"
#include "core/editing/MarqueeRotateTracker.h"
#include "core/editing/SurfaceSelectionGeometry.h"
#include "core/model/CreateTransMatrix.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/RectOps.h"
#include "core/model/Surface.h"
#include "core/model/TransformMatrix.h"
#include "core/tools/GetWrappedPointOnDestSurface.h"
#include "core/tools/HelperText.h"
#include "core/tools/LayeredView.h"
#include "core/tools/PlatformCursors.h"
#include "core/tools/PointTolerance.h"

#include <algorithm>

namespace Tavolin {

using AreaTrackerUtils::Mapped;

namespace {

struct NodeFlags {
    bool xFixed, yFixed, xNegated, yNegated;
};

// By grabbed node: corners on even numbers, edge midpoints on odd ones, 8 none.
constexpr NodeFlags kNodeFlags[9] = {
    {false, false, true, true},  {true, false, false, true},   {false, false, false, true},
    {false, true, false, false}, {false, false, false, false}, {true, false, false, false},
    {false, false, true, false}, {false, true, true, false},   {false, false, false, false},
};

// By the sector of the direction from the area's centre.
constexpr ECursorID kResizeCursors[8] = {
    kResizeLeftRightCursor, kResizeTopLeftBottomRightCursor, kResizeTopBottomCursor, kResizeBottomLeftTopRightCursor,
    kResizeLeftRightCursor, kResizeTopLeftBottomRightCursor, kResizeTopBottomCursor, kResizeBottomLeftTopRightCursor,
};

double Zoom(LayeredView const* view)
{
    return view != nullptr ? view->GetZoomFactor().x : 1.0;
}

} // namespace

MarqueeScaleTracker::MarqueeScaleTracker(Document* document, LayeredView* view) : Tracker(view), mDocument(document) {}

MarqueeScaleTracker::~MarqueeScaleTracker() = default;

Surface* MarqueeScaleTracker::OtherSurfaceUnder(SurfaceSelection const& selection, Point<double> const& point,
                                                bool selectAlways)
{
    Surface* const plane =
        AreaTrackerUtils::FindSurfaceUnderPoint(*mDocument, point, selection.GetOriginSurface()->GetRelations().get());
    if (plane == nullptr) {
        return nullptr;
    }
    if (selectAlways) {
        AreaTrackerUtils::SelectSurfaceAlone(*mDocument, plane);
    }
    if (plane == selection.GetDestSurface()) {
        return nullptr;
    }
    AreaTrackerUtils::SelectSurfaceAlone(*mDocument, plane);
    if (mLayeredView != nullptr) {
        mLayeredView->UpdateDataRect(BoundsOf(selection.GetDestDataArea(SurfaceSelection::kDataCoordinates)), true);
    }
    return plane;
}

void MarqueeScaleTracker::BeginTracking(EKeyModifiers, Point<double> const& point, bool probe)
{
    mStartPoint = point;
    mLastPoint = point;
    MarqueeModeManager& marquee = *mDocument->GetDocumentData()->GetMarqueeModeManager();
    SurfaceSelection const* const selection = marquee.GetSelection();
    if (selection == nullptr || selection->GetDestSurface() == nullptr) {
        return;
    }
    TransformMatrix const identity = CreateTransMatrix::Identity();
    SurfaceSelectionGeometry const pressed(*selection, identity, identity, false);
    mNode = pressed.FindNode(point, Zoom(mLayeredView));

    if (Surface* const plane = OtherSurfaceUnder(*selection, point, true)) {
        SurfaceSelection moved = *selection;
        moved.SwitchDestSurfaceReorientPosition(plane);
        marquee.SetSelection(moved, true);
    }
    Box<double> const quad = marquee.GetSelection()->GetDestDataArea(SurfaceSelection::kDataCoordinates);
    PlatformCursors::SetCursor(kResizeCursors[MarqueeRotateTracker::Sector(point - (quad.c0 + quad.c3) * 0.5)]);
    if (mNode != SurfaceSelection::kNoNode) {
        if (HelperText* const help = HelperText::Get()) {
            help->SetTrackingHelpText(kHelpScaleFloating, nullptr);
        }
    }
    if (probe) {
        return;
    }
    NodeFlags const& flags = kNodeFlags[mNode];
    mXFixed = flags.xFixed;
    mYFixed = flags.yFixed;
    mXNegated = flags.xNegated;
    mYNegated = flags.yNegated;
    mBegun = true;
    marquee.SetupTrackerBegin(DuplicateSurfaceAreaDeed::kScale, Zoom(mLayeredView));
    mNode = (mNode + 4) % 8;
    mAnchor = pressed.GetPosition(static_cast<SurfaceSelection::EditNode>(mNode), false);
}

void MarqueeScaleTracker::ContinueTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    if (NearlyEqual(point, mLastPoint) && modifiers == mModifiers) {
        return;
    }
    Tracker::ContinueTracking(modifiers, point);
    bool const uniform = HasModifier(modifiers, kShiftKey) && !mXFixed && !mYFixed;
    mModifiers = modifiers;
    mLastPoint = point;
    MarqueeModeManager& marquee = *mDocument->GetDocumentData()->GetMarqueeModeManager();
    SurfaceSelection const* const current = marquee.GetSelection();
    if (!mBegun || current == nullptr || current->GetDestSurface() == nullptr) {
        return;
    }
    if (!mPressSelection) {
        mPressSelection = std::make_unique<SurfaceSelection>(*current);
    }

    if (Surface* const plane = OtherSurfaceUnder(*current, point, false)) {
        Surface* const from = current->GetDestSurface();
        mStartPoint = GetWrappedPointOnDestSurface(from, plane, mStartPoint);
        mAnchor = GetWrappedPointOnDestSurface(from, plane, mAnchor);
        SurfaceSelection moved = *current;
        moved.SwitchDestSurfaceReorientPosition(plane);
        marquee.SetSelection(moved, false);
        mPressSelection->SwitchDestSurfaceReorientPosition(plane);
    }

    SurfaceSelection const& now = *marquee.GetSelection();
    TransformMatrix const toPlane = CreateInverseMatrix(now.GetDestSurfaceToDataXForm());
    Point<double> d = Mapped(toPlane, point) - Mapped(toPlane, mStartPoint);
    if (HasModifier(modifiers, kOptionKey)) {
        d = d * 2.0;
    }
    if (mXNegated) {
        d.x = -d.x;
    }
    if (mYNegated) {
        d.y = -d.y;
    }
    Point<double> const size = mPressSelection->GetDestSurfaceAreaSize();
    Point<double> const pressScale = mPressSelection->GetDestScale();
    Point<double> scale;
    if (uniform) {
        double const m = std::min(d.x, d.y);
        double const factor = d.y > d.x ? 1 + m / size.x : 1 + m / size.y;
        double const s = std::max(pressScale.x, pressScale.y) * factor;
        scale = Point<double>(s, s);
    } else {
        if (mXFixed) {
            d.x = 0;
        }
        if (mYFixed) {
            d.y = 0;
        }
        scale = Point<double>(pressScale.x * (size.x + d.x) / size.x, pressScale.y * (size.y + d.y) / size.y);
    }
    mScale = scale;
    SurfaceSelection scaled = *mPressSelection;
    scaled.SetDestScale(scale);

    if (HasModifier(modifiers, kOptionKey)) {
        scaled.SetDestLocation(scaled.GetDestLocation()
                               + (mPressSelection->GetDestSurfaceAreaPos() - scaled.GetDestSurfaceAreaPos()));
    } else {
        TransformMatrix const identity = CreateTransMatrix::Identity();
        Point<double> const moved = SurfaceSelectionGeometry(scaled, identity, identity, false)
                                        .GetPosition(static_cast<SurfaceSelection::EditNode>(mNode), false);
        TransformMatrix const onPlane = scaled.GetDestSurface()->DataToSurfaceXForm(scaled.GetSourceSurface());
        scaled.SetDestLocation(scaled.GetDestLocation() + (Mapped(onPlane, mAnchor) - Mapped(onPlane, moved)));
    }
    marquee.ModifyDuplicate(DuplicateSurfaceAreaDeed::kScale, scaled, kNearestFilter);
}

void MarqueeScaleTracker::EndTracking(EKeyModifiers, Point<double> const& point)
{
    mLastPoint = point;
    if (mBegun) {
        mDocument->GetDocumentData()->GetMarqueeModeManager()->SetupTrackerEnd(DuplicateSurfaceAreaDeed::kScale);
    }
}

} // namespace Tavolin
