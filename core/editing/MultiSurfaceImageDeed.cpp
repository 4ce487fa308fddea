/*
 * Runs one image operation over each pairing of a source plane with a destination plane and
 * gathers the result in a single ImageChange. DoImageOperation lists the planes, points selection_
 * at each pair in turn, adjusts scale and rotation to the source plane, and calls
 * DoImageOperationOnSurface. The pieces share workImage_, and changedArea_, which AddChangedArea
 * grows, sets the area of the change. The original placement is put back before
 * CompleteImageOperation; the change is then stored and applied to the target.
 */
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

// Tells the turning sense from three corners of the plane's box; two planes that give different
// answers are mirrored relative to each other.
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
        : selection_(selection), scale_(selection.GetDestScale()), rotation_(selection.GetDestRotation())
    {}
    // Scale and rotation come back; the planes and positions set during the walk stay as the last
    // pair left them.
    ~PlacementRestore()
    {
        selection_.SetDestScale(scale_);
        selection_.SetDestRotation(rotation_);
    }
    PlacementRestore(PlacementRestore const&) = delete;
    PlacementRestore& operator=(PlacementRestore const&) = delete;

    Point<double> Scale() const { return scale_; }
    double Rotation() const { return rotation_; }

private:
    SurfaceSelection& selection_;
    Point<double> scale_;
    double rotation_;
};

} // namespace

MultiSurfaceImageDeed::MultiSurfaceImageDeed(Document& document, SurfaceSelection const& selection,
                                             ImageReference<TiledImage>* target, bool cloneBlend)
    : ImageDeed(document, target), selection_(selection), cloneBlend_(cloneBlend)
{}

MultiSurfaceImageDeed::~MultiSurfaceImageDeed() = default;

Rect<int> MultiSurfaceImageDeed::GetChangedSourceArea()
{
    return Rounded(selection_.GetEnclosingArea(SurfaceSelection::kProxyCoordinates, false));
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
    // The first area replaces the empty one, since a union with an empty rectangle at the origin
    // would stretch the result to (0, 0). After that the bounding box grows: (10, 10) sized 20 by
    // 20 joined with (40, 5) sized 10 by 10 gives (10, 5) sized 40 by 25.
    if (!HasArea(changedArea_)) {
        changedArea_ = rect;
        return;
    }
    std::int64_t const x0 = std::min(changedArea_.x, rect.x);
    std::int64_t const y0 = std::min(changedArea_.y, rect.y);
    // The right and bottom edges are summed in 64 bits, as position plus width can exceed the
    // range of int.
    std::int64_t const x1 =
        std::max<std::int64_t>(std::int64_t(changedArea_.x) + changedArea_.width, std::int64_t(rect.x) + rect.width);
    std::int64_t const y1 =
        std::max<std::int64_t>(std::int64_t(changedArea_.y) + changedArea_.height, std::int64_t(rect.y) + rect.height);
    changedArea_ =
        Rect<int>(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
}

void MultiSurfaceImageDeed::DoImageOperation()
{
    // The root scope ends with the operation, also when it fails, so that the
    // progress bar is never left standing.
    struct ProgressEnd {
        std::unique_ptr<PlatformProgress>& progress;
        ~ProgressEnd() { progress.reset(); }
    } const progressEnd{progress_};
    if (ShowProgress()) {
        // The old bar is destroyed first; assignment alone would build the new one while the old
        // still existed.
        progress_.reset();
        progress_ = std::make_unique<PlatformProgress>();
    }
    SetupImageOperation();

    SourceImage const* const document = GetDocument()->GetDocumentData()->GetSourceImage();
    Point<int> const size = document != nullptr ? document->GetSize() : GetTarget()->Size();
    workImage_ = std::make_unique<ImageReference<TiledImage>>(*GetTarget(), size, false);

    // Both lists are taken before the walk, because the loop overwrites the planes and positions
    // in selection_ from which they are made.
    SurfaceSelection::MultiSurfaceInfoList const sources =
        selection_.GetMultiSurfaceInfoList(SurfaceSelection::kProxyCoordinates, true);
    SurfaceSelection::MultiSurfaceInfoList const destinations =
        selection_.GetMultiSurfaceInfoList(SurfaceSelection::kProxyCoordinates, false);

    PlacementRestore const placement(selection_);
    // Remembered here because SetSourceSurface replaces the plane during the walk, while each
    // source plane must be compared with the original one.
    Surface* const sourcePlane = selection_.GetSourceSurface();
    bool const sourceWinding = sourcePlane != nullptr && Winding(sourcePlane);

    completionShare_ = CompleteImageOperationComplexity();
    // Every pair gets its own share, so that the pieces together never take
    // more than their part of the bar.
    std::size_t const pairs = sources.size() * destinations.size();
    // With a completion share of 0.1 and three pairs, each piece gets 0.3 of the bar. No pairs
    // gives 0 and avoids a division by zero.
    pieceShare_ = pairs > 0 ? (1.0 - completionShare_) / static_cast<double>(pairs) : 0.0;

    for (SurfaceSelection::MultiSurfaceInfo const& s : sources) {
        if (s.surface == nullptr) {
            continue;
        }
        Point<double> scale = placement.Scale();
        if (s.surface != sourcePlane && sourcePlane != nullptr) {
            // Counts the edges crossed on the way from the original plane. A direct neighbour has
            // no plane between, so one crossing, and a scale of (2, 1) becomes (1, 2); with one
            // plane between there are two crossings and the swaps cancel out.
            std::size_t const crossings =
                sourcePlane->GetRelations()->GetIntermediateSurfaces(sourcePlane, s.surface).size() + 1;
            if (crossings % 2 == 1) {
                scale = Point<double>(scale.y, scale.x);
            }
        }
        selection_.SetDestScale(scale);
        // A mirrored plane turns the other way, so a rotation of 30 is applied as -30. The value
        // is taken from the saved placement each time, so nothing adds up from plane to plane.
        selection_.SetDestRotation(Winding(s.surface) != sourceWinding ? -placement.Rotation() : placement.Rotation());
        for (SurfaceSelection::MultiSurfaceInfo const& d : destinations) {
            if (d.surface == nullptr) {
                continue;
            }
            Point<double> position;
            Transform(s.reference, position, s.surface->DataToSurfaceXForm(nullptr));
            selection_.SetSourceSurface(s.surface);
            selection_.SetSourceSurfaceAreaPos(position);
            Point<double> location;
            // The destination is expressed relative to the current source plane, so it has to be
            // computed anew for each pair.
            Transform(d.reference, location, d.surface->DataToSurfaceXForm(s.surface));
            selection_.SetDestSurface(d.surface);
            selection_.SetDestLocation(location);
            DoImageOperationOnSurface(ConvertPolyToBox(s.outline), d.outline);
        }
    }
    Point<double> remembered = placement.Scale();
    // The guard would restore these at the end of the function, which is too late for
    // CompleteImageOperation; it must see the original placement.
    selection_.SetDestScale(remembered);
    selection_.SetDestRotation(placement.Rotation());

    CompleteImageOperation();

    auto change = std::make_unique<ImageChange>(workImage_, changedArea_, Point<int>(changedArea_.x, changedArea_.y),
                                                cloneBlend_);
    // Taken before the move, which leaves change null. The object itself does not move, so the
    // reference holds as long as SetAfterChange keeps it alive.
    ImageChange const& applied = *change;
    SetAfterChange(std::move(change));
    applied.ApplyChange(*GetTarget());
}

} // namespace Tavolin
