/*
 * Shared steps for trackers that drag areas and planes: hit testing, plane selection, temporary
 * plane edges, merged selection steps, the axis constraint and the duplicate a copy press makes.
 * The functions keep no state of their own; they reach the document's data and its mode managers
 * anew on each call, so every effect lands in the document, its undo history or the cursor and
 * help text. Steps that touch the history depend on order: the old step is undone before the new
 * one is posted, and a duplicate is created before it is committed.
 */
#include "core/editing/AreaTrackerUtils.h"

#include "core/editing/MarqueeModeManager.h"
#include "core/editing/SurfaceSelection.h"
#include "core/model/CreateTransMatrix.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/MultiUndoer.h"
#include "core/model/RectOps.h"
#include "core/model/Surface.h"
#include "core/model/Transaction.h"
#include "core/tools/HelperText.h"
#include "core/tools/PlatformCursors.h"
#include "core/tools/PointTolerance.h"
#include "core/tools/SurfaceGeometry.h"
#include "core/tools/SurfacesModeManager.h"

#include <cmath>
#include <typeinfo>

namespace Tavolin::AreaTrackerUtils {

Point<double> Mapped(TransformMatrix const& matrix, Point<double> const& point)
{
    Point<double> out;
    Transform(point, out, matrix);
    return out;
}

Surface* FindSurfaceUnderPoint(Document& document, Point<double> const& point, SurfaceRelations const* group)
{
    TransformMatrix const identity = CreateTransMatrix::Identity();
    for (Surface* const plane : document.GetDocumentData()->GetSurfacesModeManager()->GetHitTestOrderedList()) {
        // Groups are compared by address, so planes count as one group only when they share the
        // same relations object.
        if (group != nullptr && plane->GetRelations().get() != group) {
            continue;
        }
        if (SurfaceGeometry(*plane, identity, identity).PtInBox(point)) {
            return plane;
        }
    }
    return nullptr;
}

void SelectSurfaceAlone(Document& document, Surface* plane)
{
    // A plane that is already selected keeps the others selected with it; a null plane changes
    // nothing.
    if (plane != nullptr && !plane->selected) {
        document.GetDocumentData()->GetSurfacesModeManager()->Select(std::list<Selectable*>{plane});
    }
}

void DeselectAllSurfaces(Document& document)
{
    document.GetDocumentData()->GetSurfacesModeManager()->DeselectAll();
}

std::unique_ptr<ScopedAction> ShowEdgesForDrag(Document& document)
{
    DocumentData* const data = document.GetDocumentData();
    if (data->GetShowEdges()) {
        return nullptr;
    }
    data->SetShowEdges(true);
    // The action holds a bare pointer to the document's data, so it must not outlive the document.
    // A second call during the drag returns null, which leaves the switching off to the first
    // holder.
    return std::make_unique<ScopedAction>([data] { data->SetShowEdges(false); });
}

void PostMergedSelectionStep(Document& document, SelectionDeed::SelectionTypes type)
{
    MultiUndoer* const history = document.GetDocumentData()->GetMultiUndoer();
    Deed* const top = history->GetCurrent();
    // The exact type is compared, so a step of a class derived from SelectionDeed is never merged.
    if (top != nullptr && typeid(*top) == typeid(SelectionDeed)) {
        auto* const previous = static_cast<SelectionDeed*>(top);
        if (previous->GetSelectionType() == type) {
            // The flag must be set before Undo, which is what reads it to bring back the earlier
            // selection.
            previous->SetUndoRestoresLastSelection(true);
            history->Undo();
        }
    }
    history->PostDeed(std::make_shared<SelectionDeed>(document, type, false));
}

// With the reference at (0, 0), a point at (10, 10) becomes (0, 10), since 10 is not greater than
// 10 plus the tolerance.
void ConstrainToDominantAxis(Point<double>& point, Point<double> const& reference)
{
    // Distances that differ only by the rounding of the plane mapping count
    // as equal, so a diagonal drag keeps to the vertical.
    if (std::fabs(point.x - reference.x) > std::fabs(point.y - reference.y) + kPointTolerance) {
        point.y = reference.y;
    } else {
        point.x = reference.x;
    }
}

void DuplicateFloatingForDrag(Document& document, bool fromPlace)
{
    MarqueeModeManager& marquee = *document.GetDocumentData()->GetMarqueeModeManager();
    SurfaceSelection const* const floating = marquee.GetSelection();
    if (floating == nullptr || floating->GetDestSurface() == nullptr) {
        return;
    }
    // Lives until the function returns, so creating and committing the duplicate fall within one
    // transaction.
    Transaction const bracket(&document);
    // A copy by value: the edits below leave the floating selection itself untouched.
    SurfaceSelection copy = *floating;
    marquee.RecordLastSelection();
    if (fromPlace) {
        // The quad is taken before the source moves: it is where the duplicate
        // lies now.
        Surface* const plane = copy.GetDestSurface();
        Box<double> quad;
        Transform(copy.GetDestDataArea(SurfaceSelection::kDataCoordinates), quad, plane->DataToSurfaceXForm(nullptr));
        copy.SetSourceSurface(plane);
        // The quad may be turned or skewed; the origin area is the upright rectangle around it.
        copy.SetOriginSurfaceArea(BoundsOf(quad));
    }
    marquee.CreateDuplicate(DuplicateSurfaceAreaDeed::kDuplicateAndMove, copy, kNearestFilter, false);
    marquee.CommitDuplicate();
}

void ShowCopyPressFeedback(bool fill)
{
    PlatformCursors::SetCursor(fill ? kFillFromSourceCursor : kCopyArrowCursor);
    if (HelperText* const help = HelperText::Get()) {
        help->SetTrackingHelpText(fill ? kHelpSourceDuplicateSelection : kHelpCreateFloating, nullptr);
    }
}

} // namespace Tavolin::AreaTrackerUtils
