/*
 * A press clears the old preview, and each later move that counts builds a fresh SurfaceSelection
 * around the pointer and hands it to the CloneBrushModeManager inside its own transaction, while
 * the tracker remembers the last placed point and whether it has placed anything yet.
 */
#include "core/editing/SetCloneBrushSourceTracker.h"

#include "core/editing/CloneBrushModeManager.h"
#include "core/editing/SurfaceSelection.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/Surface.h"
#include "core/model/Transaction.h"
#include "core/model/TransformMatrix.h"
#include "core/tools/PlatformCursors.h"

#include <cmath>
#include <memory>

namespace Tavolin {

namespace {

constexpr double kPointTolerance = 1.1920928955078125e-07;

} // namespace

SetCloneBrushSourceTracker::SetCloneBrushSourceTracker(Document* document, Surface* plane, LayeredView* view)
    : Tracker(view), document_(document), surface_(plane)
{}

SetCloneBrushSourceTracker::~SetCloneBrushSourceTracker() = default;

void SetCloneBrushSourceTracker::BeginTracking(EKeyModifiers, Point<double> const& point, bool probe)
{
    startPoint_ = point;
    lastPoint_ = point;
    if (probe) {
        PlatformCursors::SetCursor(kCloneSourceCursor);
        return;
    }
    Transaction const transaction(document_);
    document_->GetDocumentData()->GetCloneBrushModeManager()->ReleasePreview(true, true);
}

void SetCloneBrushSourceTracker::ContinueTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    Tracker::ContinueTracking(modifiers, point);
    if (surface_ == nullptr) {
        return;
    }
    // BeginTracking has already set lastPoint_ to the press point, so without placed_ a drag that
    // has not left that spot would be skipped and no source would be set.
    if (placed_ && std::fabs(point.x - lastPoint_.x) <= kPointTolerance
        && std::fabs(point.y - lastPoint_.y) <= kPointTolerance) {
        return;
    }
    DocumentData* const data = document_->GetDocumentData();
    CloneBrushModeManager* const manager = data->GetCloneBrushModeManager();
    // The size is asked for again at each placement because it depends on the point as well as on
    // the brush width.
    Point<double> const size = manager->CalcBrushSizeOnSurface(point, manager->GetBrushWidth(), surface_);
    Point<double> p;
    Transform(point, p, surface_->DataToSurfaceXForm(nullptr));
    std::shared_ptr<PseudoClipboard> noClip;
    // With p at (50, 40) and a size of 20 by 10, the rectangle starts at (40, 35), which keeps the
    // pointer at its centre.
    SurfaceSelection const source(data->GetSourceImage(), data->GetSourceImage(), surface_,
                                  Rect<double>(p.x - size.x / 2, p.y - size.y / 2, size.x, size.y), noClip,
                                  manager->GetDoMultiSurfaceSelection(), manager->GetClipEditsToSurface());
    Transaction const transaction(document_);
    manager->CreateNewSelection(source);
    placed_ = true;
    lastPoint_ = point;
}

void SetCloneBrushSourceTracker::EndTracking(EKeyModifiers, Point<double> const&) {}

} // namespace Tavolin
