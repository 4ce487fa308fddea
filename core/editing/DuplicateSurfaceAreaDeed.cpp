/*
 * Draws a placement in stages: alpha from a feathered matte is warped onto the destination and cut
 * to the piece, the host's matte is applied, colour is resampled from the source image, and a
 * closing blend adjusts the result. DoImageOperationOnSurface does this for one pair of planes and
 * gathers the changed area that CompleteImageOperation then works on. RedoSelf and UndoSelf add
 * what surrounds the pixels: releasing the brush preview, suspending the marquee mask and
 * exchanging the linked step.
 */
#include "core/editing/DuplicateSurfaceAreaDeed.h"

#include "core/editing/MarqueeModeManager.h"
#include "core/editing/MaskSuspension.h"
#include "core/images/ClearOutsidePolygon.h"
#include "core/images/IUBlendAlpha.h"
#include "core/images/IUBlendColor.h"
#include "core/images/IUBlendLighting.h"
#include "core/images/IUCopy.h"
#include "core/images/IUFeatherAlpha.h"
#include "core/images/IUTransformAlpha.h"
#include "core/images/SelectionMatte.h"
#include "core/images/SourceImage.h"
#include "core/images/TiledImage.h"
#include "core/model/CreateTransMatrix.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/PolygonGeometry.h"
#include "core/model/RectOps.h"
#include "core/model/Rounding.h"
#include "core/model/ShellAccess.h"
#include "core/model/TransformMatrix.h"

#include <algorithm>
#include <optional>

namespace Tavolin {

namespace {

Box<double> Scaled(Box<double> b, double s)
{
    for (int i = 0; i < 4; ++i) {
        b[i] = b[i] * s;
    }
    return b;
}

// A rounded length taken to pixels: rounded, times s in single precision,
// truncated; never below 0.
int PixelLength(double length, float s)
{
    // Converting an out-of-range float to int is undefined, hence the two tests; 2147483520 is the
    // largest float below 2^31, and NaN fails the first test and gives 0. A length of 10.6 at
    // scale 1.5 gives 11 * 1.5 = 16.5, so 16.
    float const v = static_cast<float>(RoundToInt(length)) * s;
    if (!(v > 0)) {
        return 0;
    }
    return v >= 2147483520.0f ? 2147483520 : static_cast<int>(v);
}

} // namespace

std::unique_ptr<TiledImage<MattePixel>> DuplicateSurfaceAreaDeed::sCachedSquareAreaMatte;
// No opacity from 0 to 100 equals -99, so this value marks the cache as unusable.
int DuplicateSurfaceAreaDeed::sCachedOpacity = -99;
int DuplicateSurfaceAreaDeed::sCachedFeatherWidth = -99;
double DuplicateSurfaceAreaDeed::sCachedFeatherDistance = -99;

DuplicateSurfaceAreaDeed::DuplicateSurfaceAreaDeed(Types kind, Document& document, SurfaceSelection const& selection,
                                                   ImageReference<TiledImage>* target,
                                                   SurfaceSelection const* lastCreated, ImageFilterType filter)
    : MultiSurfaceImageDeed(document, selection, target, false), kind_(kind), filter_(filter),
      lastCreated_(lastCreated != nullptr ? std::make_unique<SurfaceSelection>(*lastCreated) : nullptr)
{}

DuplicateSurfaceAreaDeed::~DuplicateSurfaceAreaDeed() = default;

TiledImage<MattePixel> const* DuplicateSurfaceAreaDeed::GetCachedSquareAreaMatte()
{
    return sCachedSquareAreaMatte.get();
}

void DuplicateSurfaceAreaDeed::RunQuietly(Deed& deed, bool redo)
{
    auto* const image = dynamic_cast<DuplicateSurfaceAreaDeed*>(&deed);
    if (image == nullptr) {
        return;
    }
    ImageDeed::LiveScope const live(*image);
    if (redo) {
        image->RedoSelf();
    } else {
        image->UndoSelf();
    }
}

void DuplicateSurfaceAreaDeed::RedoSelf()
{
    DocumentData* const data = GetDocument()->GetDocumentData();
    data->ReleaseAnyBrushPreview();
    MarqueeModeManager* const marquee = data->GetMarqueeModeManager();
    MaskSuspension const suspended(marquee);
    // The linked step's pixels come out first, so that this step draws on an image without them. A
    // live step skips this, which also keeps a quietly run step from running its own linked step
    // in turn.
    if (!IsPreview() && linkedDeed_) {
        RunQuietly(*linkedDeed_, false);
    }
    ImageDeed::RedoSelf();
    // Only the two creating kinds move the last-create record on, to the selection from before
    // this step; UndoSelf puts the remembered one back for any kind that holds one.
    if (!IsPreview() && lastCreated_ && (kind_ == kDuplicate || kind_ == kDuplicateAndMove)
        && GetSelectionBefore() != nullptr && marquee != nullptr) {
        marquee->SetLastCreateDuplicateSelection(*GetSelectionBefore());
    }
}

void DuplicateSurfaceAreaDeed::UndoSelf()
{
    DocumentData* const data = GetDocument()->GetDocumentData();
    data->ReleaseAnyBrushPreview();
    MarqueeModeManager* const marquee = data->GetMarqueeModeManager();
    MaskSuspension const suspended(marquee);
    // The reverse of RedoSelf: this step's pixels go first, then the linked step's return.
    ImageDeed::UndoSelf();
    if (!IsPreview()) {
        if (linkedDeed_) {
            RunQuietly(*linkedDeed_, true);
        }
        if (lastCreated_ && marquee != nullptr) {
            marquee->SetLastCreateDuplicateSelection(*lastCreated_);
        }
    }
}

void DuplicateSurfaceAreaDeed::SetupImageOperation() {}

bool DuplicateSurfaceAreaDeed::ShowProgress() const
{
    return filter_ == kBicubicFilter;
}

// Zero wherever CompleteImageOperation does nothing, so the two have to be changed together: modes
// 1 and 2 cost work at bicubic quality only.
double DuplicateSurfaceAreaDeed::CompleteImageOperationComplexity() const
{
    if (filter_ != kBicubicFilter) {
        return 0;
    }
    switch (GetSelection().GetAdjustLighting()) {
    case 1:
        return 0.5;
    case 2:
        return 0.7;
    default:
        return 0;
    }
}

TiledImage<MattePixel> const& DuplicateSurfaceAreaDeed::AreaMatte(Point<int> const& size) const
{
    SurfaceSelection const& selection = GetSelection();
    SourceImage const* const source = selection.GetSourceImage();
    bool const hostClip = source != nullptr && source->IsHostClipboard();
    // The host's clip gets no feathering, and on a proxy the distance shrinks with the image: a
    // width of 20 at a proxy scale of 0.25 gives 5.
    double const distance =
        hostClip ? 0.0 : selection.GetFeatherWidth() * (source != nullptr ? source->GetProxyScale() : 1.0);
    if (sCachedSquareAreaMatte && sCachedSquareAreaMatte->Size() == size && sCachedOpacity == selection.GetOpacity()
        && sCachedFeatherWidth == selection.GetFeatherWidth() && sCachedFeatherDistance == distance) {
        return *sCachedSquareAreaMatte;
    }
    sCachedSquareAreaMatte.reset();
    // If building the matte throws, this opacity stays and the half-made matte is not taken for a
    // match later.
    sCachedOpacity = -99;
    sCachedSquareAreaMatte = std::make_unique<TiledImage<MattePixel>>(size, true);
    // Integer division truncates: an opacity of 50 gives 12750 / 100 = 127.
    int const value = std::clamp(selection.GetOpacity() * 255 / 100, 0, 255);
    IUFeatherAlpha(*sCachedSquareAreaMatte, Rect<int>(0, 0, size.x, size.y), static_cast<unsigned char>(value),
                   distance);
    sCachedOpacity = selection.GetOpacity();
    sCachedFeatherWidth = selection.GetFeatherWidth();
    sCachedFeatherDistance = distance;
    return *sCachedSquareAreaMatte;
}

void DuplicateSurfaceAreaDeed::DoImageOperationOnSurface(Box<double> sourceBounds, std::list<Point<double>> destination)
{
    std::optional<PlatformProgress> progress;
    if (GetProgress() != nullptr) {
        progress.emplace(GetProgress(), GetPieceShare());
    }
    DocumentData* const data = GetDocument()->GetDocumentData();
    SurfaceSelection const& selection = GetSelection();
    SourceImage const* const document = data->GetSourceImage();
    SourceImage const* const source = selection.GetSourceImage();
    if (document == nullptr || source == nullptr || source->GetImage() == nullptr) {
        return;
    }
    float const s = DialogBackingScaleFactor();
    for (Point<double>& p : destination) {
        p = p * static_cast<double>(s);
    }
    Box<double> const destQuad = selection.GetDestDataArea(SurfaceSelection::kProxyCoordinates);
    Box<double> const sourceQuad = selection.GetSourceDataArea(SurfaceSelection::kProxyCoordinates);
    Point<int> const full = document->GetSize();

    Rect<int> clip(0, 0, full.x, full.y);
    if (document->HasProxy()) {
        document->ScaleToProxy(clip);
    }
    // An outline without points has no bounds and becomes an empty rectangle, which the area test
    // below turns into an early return.
    Rect<int> const destRect = Intersection(Rounded(BoundsOf(destination).value_or(Rect<double>())), clip);

    // The matte is the source rectangle at pixel resolution, its longer side L.
    Rect<double> const sourceBox = BoundsOf(sourceQuad);
    int const l = std::max(PixelLength(sourceBox.width, s), PixelLength(sourceBox.height, s));
    Rect<double> const area = selection.GetSourceSurfaceArea();
    Point<int> size;
    // The longer side gets l pixels and the other keeps the plane's proportions: an area of 200 by
    // 100 with l = 400 gives a matte of 400 by 200.
    if (area.width > area.height) {
        size = Point<int>(l, static_cast<int>(l / area.width * area.height));
    } else {
        size = Point<int>(area.height > 0 ? static_cast<int>(l / area.height * area.width) : 0, l);
    }
    size = Point<int>(std::min(size.x, full.x), std::min(size.y, full.y));
    if (!HasArea(destRect) || size.x < 1 || size.y < 1) {
        return;
    }

    auto image = std::make_unique<ImageReference<TiledImage>>(*GetTarget(), full, false);
    image->CreateArea(destRect);
    TiledImage<MattePixel> const& matte = AreaMatte(size);

    // Matte pixels are first brought to the unit square, which CreateMatrix spreads over a quad.
    // In a 400 by 200 matte, pixel (200, 100) becomes (0.5, 0.5) and lands where the diagonals of
    // the destination quad cross. Resampling needs the inverse, as it looks up a matte position
    // for a destination pixel.
    TransformMatrix const toMatteUnits = CreateTransMatrix::Scale(1.0 / size.x, 1.0 / size.y);
    TransformMatrix const toDest = CreateMatrix(Scaled(destQuad, s)) * toMatteUnits;
    TransformMatrix const fromDest = CreateInverseMatrix(toDest);
    std::list<Point<double>> inMatte;
    Transform(destination, inMatte, fromDest);
    TransformMatrix const toSource = CreateMatrix(Scaled(sourceQuad, s)) * toMatteUnits;
    Box<double> sourceInMatte;
    Transform(Scaled(sourceBounds, s), sourceInMatte, CreateInverseMatrix(toSource));
    // The piece's source bounds and its destination outline are both in matte pixels here, so
    // their overlap is what this pair may draw. When it fills the whole matte, nothing has to be
    // cleared.
    std::list<Point<double>> const clipped = ClipPolyToRect(BoundsOf(sourceInMatte), inMatte);
    bool const whole = PolyEqualsRect(Rect<int>(0, 0, size.x, size.y), clipped);

    GetWorkImage()->CreateArea(destRect);
    IUTransformAlpha(matte, *image, destRect, fromDest, filter_);
    if (!whole) {
        std::list<Point<double>> back;
        Transform(clipped, back, toDest);
        ClearOutsidePolygon(*image, destRect, back);
    }
    // Read before AddChangedArea, which makes the area non-empty and would turn this false for the
    // first piece too.
    bool const firstPiece = !HasArea(GetChangedArea());
    AddChangedArea(destRect);
    if (SelectionMatte* const host = data->GetSelectionMatte()) {
        if (TiledImage<MattePixel>* const hostMatte = host->GetMatte()) {
            // With the marquee mask suspended by RedoSelf, this limits the piece to the host's own
            // selection.
            IUBlendAlpha(*image, *hostMatte, destRect, destRect);
        }
    }

    Rect<double> const destBox = BoundsOf(destQuad);
    int const w = std::max(PixelLength(destBox.width, s), 1);
    int const h = std::max(PixelLength(destBox.height, s), 1);
    TransformMatrix const pixelUnits = CreateTransMatrix::Scale(1.0 / w, 1.0 / h);
    // The w by h scale stands in both factors and cancels out, so the product leads from a
    // destination pixel through the shared unit square to a source pixel. The lower bound of 1 on
    // w and h keeps the divisions valid.
    TransformMatrix const destToSource = (CreateMatrix(Scaled(sourceQuad, s)) * pixelUnits)
        * CreateInverseMatrix(CreateMatrix(Scaled(destQuad, s)) * pixelUnits);
    IUTransformArea(*source->GetImage(), *image, destRect, destToSource, filter_, true, source->IsHostClipboard(),
                    progress ? &*progress : nullptr);

    // A pair that covers the whole selection is the whole work, unless an
    // earlier pair already drew: then it is merged like any other.
    if (whole && firstPiece) {
        ReplaceWorkImage(std::move(image));
    } else {
        IUCopy(*image, *GetWorkImage(), destRect, destRect, kCopyMasked);
    }
}

void DuplicateSurfaceAreaDeed::CompleteImageOperation()
{
    std::optional<PlatformProgress> progress;
    if (GetProgress() != nullptr) {
        progress.emplace(GetProgress(), GetCompletionShare());
    }
    Rect<int> const changed = GetChangedArea();
    // The changed area is empty when the pieces all returned early, and then there is nothing to
    // blend.
    if (filter_ != kBicubicFilter || !HasArea(changed) || GetWorkImage() == nullptr) {
        return;
    }
    PlatformProgress* const scope = progress ? &*progress : nullptr;
    switch (GetSelection().GetAdjustLighting()) {
    case 1:
        IUBlendLighting(*GetWorkImage(), *GetTarget(), changed, changed, scope);
        break;
    case 2:
        IUBlendColor(*GetWorkImage(), *GetTarget(), changed, changed, scope);
        break;
    default:
        break;
    }
}

} // namespace Tavolin
