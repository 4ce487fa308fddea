/*
 * Turns a press into one delegate tracker, chosen from the marquee state, the move mode, the
 * modifier keys and where the point falls. State 2 tests the handles first, then the outside, then
 * the inside; state 1 starts a drag only from inside, and other states choose nothing. The
 * delegate is set before BeginDelegate passes the press on, and later moves and the release go
 * through the base class.
 */
#include "core/editing/TransformTool.h"

#include "core/editing/AreaTrackerUtils.h"
#include "core/editing/MarqueeModeManager.h"
#include "core/editing/MarqueeRotateTracker.h"
#include "core/editing/MarqueeScaleTracker.h"
#include "core/editing/MoveDuplicateTracker.h"
#include "core/editing/MoveSourceTracker.h"
#include "core/editing/SurfaceSelection.h"
#include "core/editing/SurfaceSelectionGeometry.h"
#include "core/model/CreateTransMatrix.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/tools/LayeredView.h"
#include "core/tools/PlatformCursors.h"

namespace Tavolin {

TransformTool::TransformTool(Document* document, LayeredView* view) : DelegatingTracker(view), document_(document) {}

TransformTool::~TransformTool() = default;

void TransformTool::BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe)
{
    startPoint_ = point;
    lastPoint_ = point;
    MarqueeModeManager& marquee = *document_->GetDocumentData()->GetMarqueeModeManager();
    int lowest = 0;
    int highest = 0;
    bool const sourceMode = marquee.GetMoveMode(lowest, highest) == 1;
    // Move mode 1 counts as a copy by itself, so a press inside the selection duplicates even with
    // no key held.
    bool const copy = HasModifier(modifiers, kCommandKey) || HasModifier(modifiers, kOptionKey) || sourceMode;
    // States 1 and 2 dereference this pointer, so the manager must hold a selection in both.
    SurfaceSelection const* const selection = marquee.GetSelection();
    auto const mover = [&]() -> std::unique_ptr<Tracker> {
        if (sourceMode) {
            return std::make_unique<MoveSourceTracker>(document_, layeredView_);
        }
        return std::make_unique<MoveDuplicateTracker>(document_, layeredView_);
    };

    switch (marquee.GetState()) {
    case 2: {
        TransformMatrix const identity = CreateTransMatrix::Identity();
        double const zoom = layeredView_ != nullptr ? layeredView_->GetZoomFactor().x : 1.0;
        // Handles straddle the outline, so they are tested before HitTest; otherwise their outer
        // half would rotate and their inner half would move. The identity transform keeps them in
        // data coordinates, like the point.
        if (SurfaceSelectionGeometry(*selection, identity, identity, false).FindNode(point, zoom)
            != SurfaceSelection::kNoNode) {
            SetDelegate(std::make_unique<MarqueeScaleTracker>(document_, layeredView_));
        } else if (!selection->HitTest(SurfaceSelection::kDataCoordinates, point)) {
            SetDelegate(std::make_unique<MarqueeRotateTracker>(document_, layeredView_));
        } else if (!copy) {
            SetDelegate(std::make_unique<MoveDuplicateTracker>(document_, layeredView_));
        } else if (probe) {
            // A probe must leave the document unchanged, so it shows feedback and makes no
            // duplicate.
            AreaTrackerUtils::ShowCopyPressFeedback(sourceMode);
        } else {
            AreaTrackerUtils::DuplicateFloatingForDrag(*document_, sourceMode);
            // The tracker is created only after the duplicate exists, so it starts from the new
            // floating state.
            SetDelegate(mover());
        }
        break;
    }
    case 1:
        if (!selection->HitTest(SurfaceSelection::kDataCoordinates, point)) {
            if (probe) {
                PlatformCursors::SetCursor(kArrowCursor);
            }
        } else if (!copy) {
            SetDelegate(std::make_unique<MoveSourceTracker>(document_, layeredView_));
        } else if (probe) {
            AreaTrackerUtils::ShowCopyPressFeedback(sourceMode);
        } else {
            marquee.CreateDuplicate(true, sourceMode);
            SetDelegate(mover());
        }
        break;
    default:
        break;
    }
    BeginDelegate(modifiers, point, probe);
}

void TransformTool::ContinueTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    // Recorded first, so the point is current while the delegate runs.
    lastPoint_ = point;
    DelegatingTracker::ContinueTracking(modifiers, point);
}

void TransformTool::EndTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    lastPoint_ = point;
    DelegatingTracker::EndTracking(modifiers, point);
}

} // namespace Tavolin
