#include "core/editing/CloneBrushDeed.h"

#include "core/editing/SurfaceSelection.h"
#include "core/images/IUBlendAlpha.h"
#include "core/images/IUClearIfAlreadySet.h"
#include "core/images/IUTransformAlpha.h"
#include "core/images/PlatformProgress.h"
#include "core/images/RowPool.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/PolygonGeometry.h"
#include "core/model/RectOps.h"
#include "core/model/ShellAccess.h"
#include "core/model/TransformMatrix.h"

#include <optional>

namespace Tavolin {

using namespace brushpiece;

namespace {

// Rows of a dab that one thread takes from the coverage to the colours.
constexpr int kBandRows = 8;

} // namespace

CloneBrushDeed::~CloneBrushDeed() = default;

void CloneBrushDeed::DoImageOperationOnSurface(Box<double> sourceBounds, std::list<Point<double>> destination)
{
    std::optional<PlatformProgress> progress;
    if (GetProgress() != nullptr) {
        progress.emplace(GetProgress(), GetPieceShare());
    }
    TiledImage<MattePixel> const* const tip = GetCachedBrushMatte();
    SurfaceSelection const& selection = GetSelection();
    if (tip == nullptr || selection.GetDestSurface() == nullptr || selection.GetSourceSurface() == nullptr) {
        return;
    }
    double const s = DialogBackingScaleFactor();
    Point<int> const tipSize = tip->Size();
    ImageReference<TiledImage>& target = *GetTarget();

    Box<double> destQuad = selection.GetDestDataArea(SurfaceSelection::kProxyCoordinates);
    Scale(destQuad, s);
    Scale(destination, s);
    Rect<int> const box = Rounded(Bounds(destination));
    if (box.width < 3 || box.height < 3) {
        return;
    }
    Rect<int> const area = Intersection(box, ImageBounds());

    TransformMatrix const tipToDest = TipToQuad(destQuad, tipSize);
    TransformMatrix const destToTip = CreateInverseMatrix(tipToDest);
    std::list<Point<double>> piece;
    Transform(destination, piece, destToTip);

    Box<double> sourceQuad = selection.GetSourceDataArea(SurfaceSelection::kProxyCoordinates);
    Scale(sourceQuad, s);
    Scale(sourceBounds, s);
    Box<double> sourceInTip;
    Transform(sourceBounds, sourceInTip, CreateInverseMatrix(TipToQuad(sourceQuad, tipSize)));
    piece = ClipPolyToRect(BoundsOf(sourceInTip), piece);
    bool const wholeTip = PolyEqualsRect(Rect<int>(0, 0, tipSize.x, tipSize.y), piece);

    TransformMatrix const destToSource = CreateMatrix(sourceQuad) * CreateInverseMatrix(CreateMatrix(destQuad));
    ImageReference<TiledImage> const* from = &target;
    if (ImageReference<TiledImage>* const copy = GetSourceCopy()) {
        Rect<int> const read = Rounded(BoundsOf(sourceQuad));
        copy->RecordArea(target, Rect<int>(read.x - 1, read.y - 1, read.width + 2, read.height + 2), false);
        from = copy;
    }
    TiledImage<MattePixel> const* const matte = HostMatte();
    ImageFilterType const filter = GetFilter();
    // Coverage, the host's matte, the clearing of what the stroke already
    // covers and the resampling, one band of rows after another.
    auto bands = [&](ImageReference<TiledImage>& scratch, Rect<int> const& band, PlatformProgress* bandProgress) {
        if (matte != nullptr) {
            IUBlendAlpha(scratch, *matte, band, band);
        }
        if (!IsPreviewDab()) {
            // Pixels the stroke already covers as strongly are not resampled.
            IUClearIfAlreadySet(scratch, target, band, band);
        }
        ResampleCovered(*from, scratch, band, destToSource, filter, bandProgress);
    };
    std::unique_ptr<ImageReference<TiledImage>> scratch;
    if (wholeTip && !progress && (filter == kBilinearFilter || filter == kBicubicFilter)) {
        // Every step works pixel by pixel and every row of the warps starts
        // from its matrix, so bands give the pixels the whole area gives;
        // worked on the row pool's threads, each band stays with one thread
        // from the coverage to the colours.
        scratch = PieceScratch(area, wholeTip);
        RowPool::ForEachRange(area.height, kBandRows, [&](int first, int end) {
            Rect<int> const band(area.x, area.y + first, area.width, end - first);
            IUTransformAlpha(*tip, *scratch, band, destToTip, filter);
            bands(*scratch, band, nullptr);
        });
    } else {
        scratch = PieceCoverage(area, tipToDest, piece, wholeTip);
        bands(*scratch, area, progress ? &*progress : nullptr);
    }
    LayPiece(std::move(scratch), area, wholeTip);
}

void CloneBrushDeed::CompleteImageOperation()
{
    std::optional<PlatformProgress> progress;
    if (GetProgress() != nullptr) {
        progress.emplace(GetProgress(), GetCompletionShare());
    }
    CollectHealColours();
}

double CloneBrushDeed::CompleteImageOperationComplexity() const
{
    return GetHealImage() != nullptr ? 0.05 : 0.0;
}

} // namespace Tavolin
