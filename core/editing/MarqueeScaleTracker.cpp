/*
 * A drag turns mouse travel, measured in the destination plane, into a scale relative to the
 * selection as it was when the drag started, then shifts the result so that a chosen point stays
 * in place. BeginTracking finds the grabbed node, derives the axis flags and the opposite anchor
 * from it, and opens a bracket that EndTracking closes. ContinueTracking recomputes scale and
 * location from the press copy at each effective step. When the mouse reaches another plane of the
 * group, the start point, anchor and press copy must move there together, or the travel and the
 * sizes would belong to different planes.
 */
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

// A fixed axis ignores the mouse; a negated one grows when the mouse moves towards smaller
// coordinates. Node 7, for instance, fixes y and negates x, so dragging it left widens the area.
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

MarqueeScaleTracker::MarqueeScaleTracker(Document* document, LayeredView* view) : Tracker(view), document_(document) {}

MarqueeScaleTracker::~MarqueeScaleTracker() = default;

// Changes the plane selection as well as answering the query. A null result means either no plane
// under the point or the current destination plane.
Surface* MarqueeScaleTracker::OtherSurfaceUnder(SurfaceSelection const& selection, Point<double> const& point,
                                                bool selectAlways)
{
    Surface* const plane =
        AreaTrackerUtils::FindSurfaceUnderPoint(*document_, point, selection.GetOriginSurface()->GetRelations().get());
    if (plane == nullptr) {
        return nullptr;
    }
    if (selectAlways) {
        AreaTrackerUtils::SelectSurfaceAlone(*document_, plane);
    }
    if (plane == selection.GetDestSurface()) {
        return nullptr;
    }
    AreaTrackerUtils::SelectSurfaceAlone(*document_, plane);
    if (layeredView_ != nullptr) {
        // The area is invalidated here while the selection still lies on its former plane; the
        // callers switch it after the return.
        layeredView_->UpdateDataRect(BoundsOf(selection.GetDestDataArea(SurfaceSelection::kDataCoordinates)), true);
    }
    return plane;
}

void MarqueeScaleTracker::BeginTracking(EKeyModifiers, Point<double> const& point, bool probe)
{
    startPoint_ = point;
    lastPoint_ = point;
    MarqueeModeManager& marquee = *document_->GetDocumentData()->GetMarqueeModeManager();
    SurfaceSelection const* const selection = marquee.GetSelection();
    if (selection == nullptr || selection->GetDestSurface() == nullptr) {
        return;
    }
    TransformMatrix const identity = CreateTransMatrix::Identity();
    SurfaceSelectionGeometry const pressed(*selection, identity, identity, false);
    // The node is looked up before a possible plane switch, on the area as it stood when the mouse
    // went down.
    node_ = pressed.FindNode(point, Zoom(layeredView_));

    if (Surface* const plane = OtherSurfaceUnder(*selection, point, true)) {
        SurfaceSelection moved = *selection;
        moved.SwitchDestSurfaceReorientPosition(plane);
        marquee.SetSelection(moved, true);
    }
    // Read again from the manager, because the switch above may have replaced the selection.
    Box<double> const quad = marquee.GetSelection()->GetDestDataArea(SurfaceSelection::kDataCoordinates);
    PlatformCursors::SetCursor(kResizeCursors[MarqueeRotateTracker::Sector(point - (quad.c0 + quad.c3) * 0.5)]);
    if (node_ != SurfaceSelection::kNoNode) {
        if (HelperText* const help = HelperText::Get()) {
            help->SetTrackingHelpText(kHelpScaleFloating, nullptr);
        }
    }
    if (probe) {
        return;
    }
    // The flags depend on the grabbed node, so they must be read before node_ is changed to the
    // opposite one below.
    NodeFlags const& flags = kNodeFlags[node_];
    xFixed_ = flags.xFixed;
    yFixed_ = flags.yFixed;
    xNegated_ = flags.xNegated;
    yNegated_ = flags.yNegated;
    begun_ = true;
    marquee.SetupTrackerBegin(DuplicateSurfaceAreaDeed::kScale, Zoom(layeredView_));
    // Opposite nodes are four apart: corner 0 is held by 4, and edge 5 by 1.
    node_ = (node_ + 4) % 8;
    anchor_ = pressed.GetPosition(static_cast<SurfaceSelection::EditNode>(node_), false);
}

void MarqueeScaleTracker::ContinueTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    if (NearlyEqual(point, lastPoint_) && modifiers == modifiers_) {
        return;
    }
    Tracker::ContinueTracking(modifiers, point);
    // Edge nodes have one fixed axis, so Shift has no effect on them.
    bool const uniform = HasModifier(modifiers, kShiftKey) && !xFixed_ && !yFixed_;
    modifiers_ = modifiers;
    lastPoint_ = point;
    MarqueeModeManager& marquee = *document_->GetDocumentData()->GetMarqueeModeManager();
    SurfaceSelection const* const current = marquee.GetSelection();
    if (!begun_ || current == nullptr || current->GetDestSurface() == nullptr) {
        return;
    }
    // The copy is made at the first step that gets this far and then kept as the base for the rest
    // of the drag.
    if (!pressSelection_) {
        pressSelection_ = std::make_unique<SurfaceSelection>(*current);
    }

    if (Surface* const plane = OtherSurfaceUnder(*current, point, false)) {
        Surface* const from = current->GetDestSurface();
        // Both points are carried over from the old plane, so from has to be read before the
        // selection is switched.
        startPoint_ = GetWrappedPointOnDestSurface(from, plane, startPoint_);
        anchor_ = GetWrappedPointOnDestSurface(from, plane, anchor_);
        SurfaceSelection moved = *current;
        moved.SwitchDestSurfaceReorientPosition(plane);
        marquee.SetSelection(moved, false);
        pressSelection_->SwitchDestSurfaceReorientPosition(plane);
    }

    // The selection is fetched anew since SetSelection may have just replaced it.
    SurfaceSelection const& now = *marquee.GetSelection();
    TransformMatrix const toPlane = CreateInverseMatrix(now.GetDestSurfaceToDataXForm());
    Point<double> d = Mapped(toPlane, point) - Mapped(toPlane, startPoint_);
    if (HasModifier(modifiers, kOptionKey)) {
        // With the centre held, both sides move by the travel, so 10 units of mouse movement
        // change the size by 20.
        d = d * 2.0;
    }
    if (xNegated_) {
        d.x = -d.x;
    }
    if (yNegated_) {
        d.y = -d.y;
    }
    Point<double> const size = pressSelection_->GetDestSurfaceAreaSize();
    Point<double> const pressScale = pressSelection_->GetDestScale();
    Point<double> scale;
    if (uniform) {
        double const m = std::min(d.x, d.y);
        // The smaller travel is divided by the size along its own axis. For a size of (100, 50)
        // and d of (20, 5), the factor is 1 + 5 / 50 = 1.1. Both axes then get the larger press
        // scale times this factor.
        double const factor = d.y > d.x ? 1 + m / size.x : 1 + m / size.y;
        double const s = std::max(pressScale.x, pressScale.y) * factor;
        scale = Point<double>(s, s);
    } else {
        if (xFixed_) {
            d.x = 0;
        }
        if (yFixed_) {
            d.y = 0;
        }
        // A press scale of 2 on a side of 100 with a travel of 25 gives 2 * 125 / 100 = 2.5. A
        // fixed axis has zero travel and so keeps its press scale.
        scale = Point<double>(pressScale.x * (size.x + d.x) / size.x, pressScale.y * (size.y + d.y) / size.y);
    }
    scale_ = scale;
    SurfaceSelection scaled = *pressSelection_;
    scaled.SetDestScale(scale);

    if (HasModifier(modifiers, kOptionKey)) {
        // Scaling may shift the area's position, so the location is moved back by the same
        // difference.
        scaled.SetDestLocation(scaled.GetDestLocation()
                               + (pressSelection_->GetDestSurfaceAreaPos() - scaled.GetDestSurfaceAreaPos()));
    } else {
        TransformMatrix const identity = CreateTransMatrix::Identity();
        // Finds where the held node lands after scaling, then moves the location by its distance
        // from the anchor. Both points are mapped to the plane first, because the location is a
        // plane offset: an anchor at x 10 and a node landing at 4 add 6.
        Point<double> const moved = SurfaceSelectionGeometry(scaled, identity, identity, false)
                                        .GetPosition(static_cast<SurfaceSelection::EditNode>(node_), false);
        TransformMatrix const onPlane = scaled.GetDestSurface()->DataToSurfaceXForm(scaled.GetSourceSurface());
        scaled.SetDestLocation(scaled.GetDestLocation() + (Mapped(onPlane, anchor_) - Mapped(onPlane, moved)));
    }
    marquee.ModifyDuplicate(DuplicateSurfaceAreaDeed::kScale, scaled, kNearestFilter);
}

// Does no scaling of its own, so the last step's scale and location stand. Without a bracket from
// the press there is nothing to close.
void MarqueeScaleTracker::EndTracking(EKeyModifiers, Point<double> const& point)
{
    lastPoint_ = point;
    if (begun_) {
        document_->GetDocumentData()->GetMarqueeModeManager()->SetupTrackerEnd(DuplicateSurfaceAreaDeed::kScale);
    }
}

} // namespace Tavolin
