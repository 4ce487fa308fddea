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
    : Tracker(view), mDocument(document), mSurface(plane)
{}

SetCloneBrushSourceTracker::~SetCloneBrushSourceTracker() = default;

void SetCloneBrushSourceTracker::BeginTracking(EKeyModifiers, Point<double> const& point, bool probe)
{
    mStartPoint = point;
    mLastPoint = point;
    if (probe) {
        PlatformCursors::SetCursor(kCloneSourceCursor);
        return;
    }
    Transaction const transaction(mDocument);
    mDocument->GetDocumentData()->GetCloneBrushModeManager()->ReleasePreview(true, true);
}

void SetCloneBrushSourceTracker::ContinueTracking(EKeyModifiers modifiers, Point<double> const& point)
{
    Tracker::ContinueTracking(modifiers, point);
    if (mSurface == nullptr) {
        return;
    }
    if (mPlaced && std::fabs(point.x - mLastPoint.x) <= kPointTolerance
        && std::fabs(point.y - mLastPoint.y) <= kPointTolerance) {
        return;
    }
    DocumentData* const data = mDocument->GetDocumentData();
    CloneBrushModeManager* const manager = data->GetCloneBrushModeManager();
    Point<double> const size = manager->CalcBrushSizeOnSurface(point, manager->GetBrushWidth(), mSurface);
    Point<double> p;
    Transform(point, p, mSurface->DataToSurfaceXForm(nullptr));
    std::shared_ptr<PseudoClipboard> noClip;
    SurfaceSelection const source(data->GetSourceImage(), data->GetSourceImage(), mSurface,
                                  Rect<double>(p.x - size.x / 2, p.y - size.y / 2, size.x, size.y), noClip,
                                  manager->GetDoMultiSurfaceSelection(), manager->GetClipEditsToSurface());
    Transaction const transaction(mDocument);
    manager->CreateNewSelection(source);
    mPlaced = true;
    mLastPoint = point;
}

void SetCloneBrushSourceTracker::EndTracking(EKeyModifiers, Point<double> const&) {}

} // namespace Tavolin
