#include "core/editing/CloneBrushDeed.h"

#include "core/editing/SurfaceSelection.h"
#include "core/images/ClearOutsidePolygon.h"
#include "core/images/IUBlendAlpha.h"
#include "core/images/IUClearIfAlreadySet.h"
#include "core/images/IUCopy.h"
#include "core/images/IUTransformAlpha.h"
#include "core/images/PlatformProgress.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/PolygonGeometry.h"
#include "core/model/ShellAccess.h"
#include "core/model/TransformMatrix.h"

#include <optional>

namespace Tavolin {

using namespace brushpiece;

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
    piece = ClipPolyToRect(Bounds(sourceInTip), piece);
    bool const wholeTip = PolyEqualsRect(Rect<int>(0, 0, tipSize.x, tipSize.y), piece);

    // A scratch image that becomes the work image needs no tiles of its own there.
    bool const replaces = wholeTip && WorkImageEmpty();
    ImageReference<TiledImage>& work = *GetWorkImage();
    if (!replaces) {
        work.CreateArea(area);
    }
    std::unique_ptr<ImageReference<TiledImage>> scratch = MakeScratch(area);
    IUTransformAlpha(*tip, *scratch, area, destToTip, GetFilter());
    if (!wholeTip) {
        std::list<Point<double>> outline;
        Transform(piece, outline, tipToDest);
        ClearOutsidePolygon(*scratch, area, outline);
    }
    AddChangedArea(area);
    if (TiledImage<MattePixel> const* const matte = HostMatte()) {
        IUBlendAlpha(*scratch, *matte, area, area);
    }
    if (!IsPreviewDab()) {
        // Pixels the stroke already covers as strongly are not resampled.
        IUClearIfAlreadySet(*scratch, target, area, area);
    }

    TransformMatrix const destToSource =
        CreateMatrix(sourceQuad) * CreateInverseMatrix(CreateMatrix(destQuad));
    ImageReference<TiledImage> const* from = &target;
    if (ImageReference<TiledImage>* const copy = GetSourceCopy()) {
        Rect<int> const read = Rounded(Bounds(sourceQuad));
        copy->RecordArea(target, Rect<int>(read.x - 1, read.y - 1, read.width + 2, read.height + 2), false);
        from = copy;
    }
    ResampleCovered(*from, *scratch, area, destToSource, GetFilter(), progress ? &*progress : nullptr);

    if (replaces) {
        ReplaceWorkImage(std::move(scratch));
    } else {
        IUCopy(*scratch, work, area, area, kCopyMasked);
    }
    PieceDrawn();
}

void CloneBrushDeed::CompleteImageOperation()
{
    std::optional<PlatformProgress> progress;
    if (GetProgress() != nullptr) {
        progress.emplace(GetProgress(), GetCompletionShare());
    }
    ImageReference<TiledImage>* const heal = GetHealImage();
    if (heal == nullptr || GetWorkImage() == nullptr) {
        return;
    }
    Rect<int> const changed = GetChangedArea();
    heal->RecordArea(*GetTarget(), changed, false);
    IUCopy(*GetWorkImage(), *heal, changed, changed, kCopyMaskedOpaque);
}

double CloneBrushDeed::CompleteImageOperationComplexity() const
{
    return GetHealImage() != nullptr ? 0.05 : 0.0;
}

} // namespace Tavolin
