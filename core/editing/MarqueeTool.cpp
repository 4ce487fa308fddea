/*
 * Picks one tracker per press and passes the drag on to it. BeginTracking reads the marquee
 * manager's state, move mode and selection, tries its branches in a fixed order and sets the
 * delegate; ContinueTracking and EndTracking record the last point and forward to the base class.
 * A copy is made here, before the delegate begins, so the chosen tracker starts with it in place.
 * A probe walks the same branches but makes no copy and clears no marquee.
 */
#include "core/editing/MarqueeTool.h"

#include "core/editing/AreaTrackerUtils.h"
#include "core/editing/MarqueeModeManager.h"
#include "core/editing/MarqueeRotateTracker.h"
#include "core/editing/MarqueeSelectTracker.h"
#include "core/editing/MoveDuplicateTracker.h"
#include "core/editing/MoveSourceTracker.h"
#include "core/editing/SurfaceSelection.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/Surface.h"
#include "core/model/Transaction.h"
#include "core/tools/PlatformCursors.h"

namespace Tavolin {

MarqueeTool::MarqueeTool(Document* document, LayeredView* view) : DelegatingTracker(view), document_(document) {}

MarqueeTool::~MarqueeTool() = default;

void MarqueeTool::BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe)
{
    startPoint_ = point;
    lastPoint_ = point;
    MarqueeModeManager& marquee = *document_->GetDocumentData()->GetMarqueeModeManager();
    int const state = marquee.GetState();
    int lowest = 0;
    int highest = 0;
    bool const sourceMode = marquee.GetMoveMode(lowest, highest) == 1;
    bool const option = HasModifier(modifiers, kOptionKey);
    bool const copy = HasModifier(modifiers, kCommandKey) || option || sourceMode;
    SurfaceSelection const* const selection = marquee.GetSelection();
    bool const onSelection = selection != nullptr && selection->HitTest(SurfaceSelection::kDataCoordinates, point);

    // In states 1 and 2 a press on the selection is taken before the planes are looked at, so it
    // never starts a new marquee there.
    if (state == 2 && onSelection) {
        if (!copy) {
            SetDelegate(std::make_unique<MoveDuplicateTracker>(document_, layeredView_));
        } else if (probe) {
            AreaTrackerUtils::ShowCopyPressFeedback(sourceMode);
        } else {
            AreaTrackerUtils::DuplicateFloatingForDrag(*document_, sourceMode);
            if (sourceMode) {
                SetDelegate(std::make_unique<MoveSourceTracker>(document_, layeredView_));
            } else {
                SetDelegate(std::make_unique<MoveDuplicateTracker>(document_, layeredView_));
            }
        }
    } else if (state == 2 && option) {
        SetDelegate(std::make_unique<MarqueeRotateTracker>(document_, layeredView_));
    } else if (state == 1 && onSelection) {
        // Option alone makes this false, and the copy is dragged; Command alone, or Option while
        // the move mode is 1, makes it true, and the source area is dragged.
        bool const fill = !option || sourceMode;
        if (!copy) {
            SetDelegate(std::make_unique<MoveSourceTracker>(document_, layeredView_));
        } else if (probe) {
            AreaTrackerUtils::ShowCopyPressFeedback(fill);
        } else {
            marquee.CreateDuplicate(true, fill);
            if (fill) {
                SetDelegate(std::make_unique<MoveSourceTracker>(document_, layeredView_));
            } else {
                SetDelegate(std::make_unique<MoveDuplicateTracker>(document_, layeredView_));
            }
        }
    } else if (Surface* const plane = AreaTrackerUtils::FindSurfaceUnderPoint(*document_, point)) {
        AreaTrackerUtils::SelectSurfaceAlone(*document_, plane);
        SetDelegate(std::make_unique<MarqueeSelectTracker>(document_, plane, layeredView_));
    } else {
        AreaTrackerUtils::DeselectAllSurfaces(*document_);
        // A hover off the planes deselects them but must leave the marquee alone; a real press
        // also clears it, inside a transaction.
        if (!probe) {
            Transaction const bracket(document_);
            marquee.ClearIfSelection();
        }
        PlatformCursors::SetCursor(kArrowCursor);
    }
    // The probe flag goes along, so where a delegate was set the hover feedback comes from the
    // tracker that a press would use.
    BeginDelegate(modifiers, point, probe);
}

void MarqueeTool::ContinueTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    lastPoint_ = point;
    DelegatingTracker::ContinueTracking(modifiers, point);
}

void MarqueeTool::EndTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    lastPoint_ = point;
    DelegatingTracker::EndTracking(modifiers, point);
}

} // namespace Tavolin
