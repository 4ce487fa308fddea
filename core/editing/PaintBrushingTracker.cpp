/*
 * Starts paint strokes and keeps the preview dab under the pointer. A probe picks a plane, makes
 * sure the manager has a brush selection in that plane's group, and enters brushing in preview
 * mode. A press relies on the selection already being there: it copies it for the stroke and
 * enters brushing on its destination plane without searching for a plane again. Points are
 * converted to plane coordinates before they reach the manager.
 */
#include "core/editing/PaintBrushingTracker.h"

#include "core/editing/PaintBrushModeManager.h"
#include "core/editing/SurfaceSelection.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceBox.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/TransformMatrix.h"
#include "core/tools/PlatformCursors.h"
#include "core/tools/SurfaceGeometry.h"
#include "core/tools/SurfacesModeManager.h"

#include <memory>

namespace Tavolin {

PaintBrushingTracker::PaintBrushingTracker(Document* document, LayeredView* view, IdleLayer* layer)
    : CloneBrushingTracker(document, view, layer, document->GetDocumentData()->GetPaintBrushModeManager())
{}

PaintBrushingTracker::~PaintBrushingTracker() = default;

void PaintBrushingTracker::BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe)
{
    startPoint_ = point;
    lastPoint_ = point;
    DocumentData* const data = document_->GetDocumentData();
    if (!probe) {
        // The previous stroke's copy is dropped first, so a press without a selection cannot go on
        // with an old one.
        strokeSelection_.reset();
        if (SurfaceSelection const* const selection = manager_->GetSelection()) {
            // The stroke keeps its own copy, separate from the selection the manager holds.
            strokeSelection_ = std::make_unique<SurfaceSelection>(*selection);
        }
        if (!strokeSelection_) {
            PlatformCursors::SetCursor(kRefusalCursor);
            return;
        }
        Surface* const dest = strokeSelection_->GetDestSurface();
        // The null test comes first, so a selection without a destination plane never reaches
        // ToPlane and ends with the refusal cursor.
        bool const begun = dest != nullptr && manager_->EnterBrushing(dest, ToPlane(dest, point), false);
        PlatformCursors::SetCursor(begun ? kCrossHairCursor : kRefusalCursor);
        StartQueue(modifiers, point);
        return;
    }

    SurfacesModeManager* const planes = data->GetSurfacesModeManager();
    std::list<Surface*> const order = planes->GetHitTestOrderedList();
    SurfaceSelection const* selection = manager_->GetSelection();
    // The fallback for a pointer over no plane: the current selection's destination, or the first
    // plane in hit-test order if there is no selection. It stays null when there are no planes
    // either, or when the selection has no destination.
    Surface* plane = selection != nullptr ? selection->GetDestSurface() : (order.empty() ? nullptr : order.front());
    // The first plane in the list that contains the point wins, so the list order decides between
    // overlapping planes. The plane is selected only if it isn't already, which avoids a needless
    // selection change on each probe.
    for (Surface* candidate : order) {
        if (SurfaceGeometry(*candidate, TransformMatrix(), TransformMatrix()).PtInBox(point)) {
            plane = candidate;
            if (!candidate->selected) {
                planes->Select(std::list<Selectable*>{candidate});
            }
            break;
        }
    }
    if (plane == nullptr) {
        PlatformCursors::SetCursor(kCrossHairCursor);
        return;
    }
    // Groups are compared, not planes: moving between two planes of one group keeps the selection,
    // and entering another group makes a new one.
    if (selection == nullptr || selection->GetSourceSurface() == nullptr
        || selection->GetSourceSurface()->GetRelations() != plane->GetRelations()) {
        // Sized on the root plane, as SetBrushWidth does, so that a new selection and a re-sized
        // one agree.
        Surface* const root = plane->GetRelations()->GetRootSurface();
        Surface* const sizing = root != nullptr ? root : plane;
        Point<double> const size =
            manager_->CalcBrushSizeOnSurface(sizing->GetSurfaceBox().GetBox().c0, manager_->GetBrushWidth(), sizing);
        // The pointer in plane units becomes the centre of the new area, which is why half the
        // size is subtracted on each axis.
        Point<double> p;
        Transform(point, p, plane->DataToSurfaceXForm(nullptr));
        std::shared_ptr<PseudoClipboard> noClip;
        SurfaceSelection const made(data->GetSourceImage(), data->GetSourceImage(), plane,
                                    Rect<double>(p.x - size.x / 2, p.y - size.y / 2, size.x, size.y), noClip,
                                    manager_->GetDoMultiSurfaceSelection(), manager_->GetClipEditsToSurface());
        manager_->CreateNewSelection(made);
    }
    // The last argument is true for the probe's preview and false for a press that begins a
    // stroke.
    bool const shown = manager_->EnterBrushing(plane, ToPlane(plane, point), true);
    PlatformCursors::SetCursor(shown ? kCrossHairCursor : kRefusalCursor);
}

} // namespace Tavolin
