#include "core/editing/MultiSurfaceImageDeed.h"

#include "core/images/SourceImage.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/ImageChange.h"
#include "core/model/LineGeometry.h"
#include "core/model/PolygonGeometry.h"
#include "core/model/RectOps.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceBox.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/TransformMatrix.h"

#include <algorithm>
#include <cstdint>

namespace Tavolin {

namespace {

bool Winding(Surface const* plane)
{
    Box<double> const b = plane->GetSurfaceBox().GetBox();
    return Clockwise(b.c0, b.c1, b.c3);
}

// The swapped or negated placement of one pair must not outlive the walk, also
// when a pair fails: a later run would start from it.
class PlacementRestore {
public:
    explicit PlacementRestore(SurfaceSelection& selection)
        : mSelection(selection), mScale(selection.GetDestScale()), mRotation(selection.GetDestRotation())
    {}
    ~PlacementRestore()
    {
        mSelection.SetDestScale(mScale);
        mSelection.SetDestRotation(mRotation);
    }
    PlacementRestore(PlacementRestore const&) = delete;
    PlacementRestore& operator=(PlacementRestore const&) = delete;

    Point<double> Scale() const { return mScale; }
    double Rotation() const { return mRotation; }

private:
    SurfaceSelection& mSelection;
    Point<double> mScale;
    double mRotation;
};

} // namespace

MultiSurfaceImageDeed::MultiSurfaceImageDeed(Document& document, SurfaceSelection const& selection,
                                             ImageReference<TiledImage>* target, bool cloneBlend)
    : ImageDeed(document, target), mSelection(selection), mCloneBlend(cloneBlend)
{}

MultiSurfaceImageDeed::~MultiSurfaceImageDeed() = default;

Rect<int> MultiSurfaceImageDeed::GetChangedSourceArea()
{
    return Rounded(mSelection.GetEnclosingArea(SurfaceSelection::kProxyCoordinates, false));
}

bool MultiSurfaceImageDeed::ShowProgress() const
{
    return !IsPreview();
}

void MultiSurfaceImageDeed::AddChangedArea(Rect<int> const& rect)
{
    if (!HasArea(rect)) {
        return;
    }
    if (!HasArea(mChangedArea)) {
        mChangedArea = rect;
        return;
    }
    std::int64_t const x0 = std::min(mChangedArea.x, rect.x);
    std::int64_t const y0 = std::min(mChangedArea.y, rect.y);
    std::int64_t const x1 =
        std::max<std::int64_t>(std::int64_t(mChangedArea.x) + mChangedArea.width, std::int64_t(rect.x) + rect.width);
    std::int64_t const y1 =
        std::max<std::int64_t>(std::int64_t(mChangedArea.y) + mChangedArea.height, std::int64_t(rect.y) + rect.height);
    mChangedArea =
        Rect<int>(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
}

void MultiSurfaceImageDeed::DoImageOperation()
{
    // The root scope ends with the operation, also when it fails, so that the
    // progress bar is never left standing.
    struct ProgressEnd {
        std::unique_ptr<PlatformProgress>& progress;
        ~ProgressEnd() { progress.reset(); }
    } const progressEnd{mProgress};
    if (ShowProgress()) {
        mProgress.reset();
        mProgress = std::make_unique<PlatformProgress>();
    }
    SetupImageOperation();

    SourceImage const* const document = GetDocument()->GetDocumentData()->GetSourceImage();
    Point<int> const size = document != nullptr ? document->GetSize() : GetTarget()->Size();
    mWorkImage = std::make_unique<ImageReference<TiledImage>>(*GetTarget(), size, false);

    SurfaceSelection::MultiSurfaceInfoList const sources =
        mSelection.GetMultiSurfaceInfoList(SurfaceSelection::kProxyCoordinates, true);
    SurfaceSelection::MultiSurfaceInfoList const destinations =
        mSelection.GetMultiSurfaceInfoList(SurfaceSelection::kProxyCoordinates, false);

    PlacementRestore const placement(mSelection);
    Surface* const sourcePlane = mSelection.GetSourceSurface();
    bool const sourceWinding = sourcePlane != nullptr && Winding(sourcePlane);

    mCompletionShare = CompleteImageOperationComplexity();
    // Every pair gets its own share, so that the pieces together never take
    // more than their part of the bar.
    std::size_t const pairs = sources.size() * destinations.size();
    mPieceShare = pairs > 0 ? (1.0 - mCompletionShare) / static_cast<double>(pairs) : 0.0;

    for (SurfaceSelection::MultiSurfaceInfo const& s : sources) {
        if (s.surface == nullptr) {
            continue;
        }
        Point<double> scale = placement.Scale();
        if (s.surface != sourcePlane && sourcePlane != nullptr) {
            std::size_t const crossings =
                sourcePlane->GetRelations()->GetIntermediateSurfaces(sourcePlane, s.surface).size() + 1;
            if (crossings % 2 == 1) {
                scale = Point<double>(scale.y, scale.x);
            }
        }
        mSelection.SetDestScale(scale);
        mSelection.SetDestRotation(Winding(s.surface) != sourceWinding ? -placement.Rotation() : placement.Rotation());
        for (SurfaceSelection::MultiSurfaceInfo const& d : destinations) {
            if (d.surface == nullptr) {
                continue;
            }
            Point<double> position;
            Transform(s.reference, position, s.surface->DataToSurfaceXForm(nullptr));
            mSelection.SetSourceSurface(s.surface);
            mSelection.SetSourceSurfaceAreaPos(position);
            Point<double> location;
            Transform(d.reference, location, d.surface->DataToSurfaceXForm(s.surface));
            mSelection.SetDestSurface(d.surface);
            mSelection.SetDestLocation(location);
            DoImageOperationOnSurface(ConvertPolyToBox(s.outline), d.outline);
        }
    }
    Point<double> remembered = placement.Scale();
    mSelection.SetDestScale(remembered);
    mSelection.SetDestRotation(placement.Rotation());

    CompleteImageOperation();

    auto change = std::make_unique<ImageChange>(mWorkImage, mChangedArea, Point<int>(mChangedArea.x, mChangedArea.y),
                                                mCloneBlend);
    ImageChange const& applied = *change;
    SetAfterChange(std::move(change));
    applied.ApplyChange(*GetTarget());
}

} // namespace Tavolin
