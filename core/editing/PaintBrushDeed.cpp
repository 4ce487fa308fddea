/*
 * Renders one paint-brush dab in two stages. For each destination piece, DoImageOperationOnSurface
 * maps the brush tip onto the dab's full quad, takes the piece back into tip pixels to see how
 * much of the tip it uses, and adds the resulting coverage to the work image.
 * CompleteImageOperation then runs once over the accumulated changed area, limiting the coverage
 * by the host matte before filling in the colour. The source box is ignored, because paint reads
 * no source pixels.
 */
#include "core/editing/PaintBrushDeed.h"

#include "core/editing/SurfaceSelection.h"
#include "core/images/IUBlendAlpha.h"
#include "core/images/IUColorArea.h"
#include "core/images/IUCopy.h"
#include "core/images/PlatformProgress.h"
#include "core/model/RectOps.h"
#include "core/model/ShellAccess.h"
#include "core/model/TransformMatrix.h"

#include <optional>

namespace Tavolin {

using namespace brushpiece;

PaintBrushDeed::PaintBrushDeed(RGBColor const& color, Document& document, SurfaceSelection const& selection,
                               ImageReference<TiledImage>* target, ImageFilterType filter, bool preview,
                               ImageReference<TiledImage>* strokeRecord, ImageReference<TiledImage>* sourceCopy,
                               ImageReference<TiledImage>* healImage, int width, int hardness, int opacity,
                               int blending)
    : BrushDeed(document, selection, target, filter, preview, strokeRecord, sourceCopy, healImage, width, hardness,
                opacity, blending),
      color_(color)
{}

PaintBrushDeed::~PaintBrushDeed() = default;

void PaintBrushDeed::DoImageOperationOnSurface(Box<double>, std::list<Point<double>> destination)
{
    // The optional holds the nested progress scope until the function returns, early returns
    // included. It stays empty when no progress is shown.
    std::optional<PlatformProgress> progress;
    if (GetProgress() != nullptr) {
        progress.emplace(GetProgress(), GetPieceShare());
    }
    TiledImage<MattePixel> const* const tip = GetCachedBrushMatte();
    SurfaceSelection const& selection = GetSelection();
    if (tip == nullptr || selection.GetDestSurface() == nullptr) {
        return;
    }
    // The outline and the quad arrive in proxy coordinates and must both be scaled by the same
    // factor before they are compared with image pixels. At a factor of 2, a corner at (10, 15)
    // becomes (20, 30).
    double const s = DialogBackingScaleFactor();
    Point<int> const tipSize = tip->Size();

    Scale(destination, s);
    Rect<int> const box = Rounded(Bounds(destination));
    // A piece under 3 pixels in either direction adds nothing: 2 by 40 is skipped, 3 by 3 is
    // painted. The test comes before clipping to the image, so a dab cut thin by the image border
    // still paints.
    if (box.width < 3 || box.height < 3) {
        return;
    }
    Rect<int> const area = Intersection(box, ImageBounds());

    Box<double> destQuad = selection.GetDestDataArea(SurfaceSelection::kProxyCoordinates);
    Scale(destQuad, s);
    // The matrix is built from the whole destination quad, not from this piece, so pieces of one
    // dab on different planes each take their own part of the same tip.
    TransformMatrix const tipToDest = TipToQuad(destQuad, tipSize);
    TransformMatrix const destToTip = CreateInverseMatrix(tipToDest);
    std::list<Point<double>> piece;
    Transform(destination, piece, destToTip);
    Rect<int> const pieceInTip = Rounded(Bounds(piece));

    // Rounding absorbs small errors of the inverse mapping. For a 40 by 40 tip, bounds running
    // from 0.2 to 39.9 still count as the whole tip.
    bool const wholeTip =
        pieceInTip.x == 0 && pieceInTip.y == 0 && pieceInTip.width == tipSize.x && pieceInTip.height == tipSize.y;
    LayPiece(PieceCoverage(area, tipToDest, piece, wholeTip), area, wholeTip);
}

void PaintBrushDeed::CompleteImageOperation()
{
    std::optional<PlatformProgress> progress;
    if (GetProgress() != nullptr) {
        progress.emplace(GetProgress(), GetCompletionShare());
    }
    ImageReference<TiledImage>* const work = GetWorkImage();
    if (work == nullptr) {
        return;
    }
    Rect<int> const changed = GetChangedArea();
    // Without a host matte the coverage stays as the pieces left it.
    if (TiledImage<MattePixel> const* const matte = HostMatte()) {
        IUBlendAlpha(*work, *matte, changed, changed);
    }
    ImagePixel colour;
    colour.b = color_.b;
    colour.g = color_.g;
    colour.r = color_.r;
    colour.a = color_.flag;
    IUColorArea(colour, *work, changed);
    // Runs after the fill, since it gathers the painted colours from the finished work.
    CollectHealColours();
}

double PaintBrushDeed::CompleteImageOperationComplexity() const
{
    return GetHealImage() != nullptr ? 0.05 : 0.0;
}

} // namespace Tavolin
